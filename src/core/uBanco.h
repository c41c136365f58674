#pragma once
// The data module: both connections and one shared data set per table. Windows
// own the data sets they show; these serve the names other lists look up
// (clients, suppliers, employees, groups), the settings, the company row every
// print's frame reads, the "Relatórios" menu and the plan's scratch tables.
#include "dados/uDataSet.h"
#include "platform/uDataSource.h"

#include <QObject>
#include <QSqlDatabase>

class TformBanco : public QObject
{
    Q_OBJECT
public:
    // Reads the connection values from config-local.ini and opens the scratch file.
    explicit TformBanco(QObject *pai = nullptr);
    ~TformBanco() override;

    // Connection names of Banco (Firebird) and ConexaoTemp (SQLite temp.db).
    QString Banco() const { return m_banco; }
    QString ConexaoTemp() const { return m_temp; }
    QSqlDatabase banco() const { return QSqlDatabase::database(m_banco, false); }
    QSqlDatabase temp() const { return QSqlDatabase::database(m_temp, false); }

    // Connects Banco; throws EBancoErro with the engine's text on failure.
    void conectar();
    void desconectar();
    bool conectado() const;
    // Non-empty when "Port" in the INI file is not a number: connecting then fails.
    QString portaInvalida() const { return m_portaInvalida; }
    QString descricaoConexao() const; // host:path as the engine sees it

    TDataSet *qConfiguracoes, *qPermissoes, *qFuncionarios, *qClientes, *qClientesGrupo, *qFornecedores,
        *qEmpresa, *qReceber, *qPagar, *qCaixa, *qCaixaStatus, *qFuncionariosPagamentos;
    TDataSet *qTempReceber, *qTempPagar;
    TDataSet *qExecuta, *qExecuta2, *TempoQuery;

    TDataSource *dsClientes, *dsFornecedores, *dsClientesGrupo, *dsCaixa, *dsFuncionarios, *dsReceber, *dsEmpresa,
        *dsConfiguracoes, *dsCaixaStatus, *dsPermissoes, *dsTempReceber, *dsTempPagar;

    // Statements the shared datasets start with (windows may restore them).
    static const QString sqlCaixaStatus;

private:
    void criarDataSets();
    void abrirTemp();

    QString m_banco;
    QString m_temp;
    QString m_portaInvalida;
};

// The one data module of the run; null until the connect step creates it.
extern TformBanco *formBanco;
