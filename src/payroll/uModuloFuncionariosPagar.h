#pragma once
// Paying an employee: salary, the commission earned in a period and extra costs,
// on a new row of its own payments data set; the payment and its cash exit are
// written together when the user confirms.
#include "dados/uSessao.h"
#include "payroll/uFolhaDados.h"
#include "platform/uJanela.h"

#include <QVector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TVinculo;

class TformModuloFuncionariosPagar : public TJanelaEdicao
{
    Q_OBJECT
public:
    explicit TformModuloFuncionariosPagar(const TSessao &sessao, QWidget *pai = nullptr);

    QLineEdit *ed_codigo_funcionario, *ed_funcionario, *DBEdit3, *xxxxxx, *DBEdit6, *DBEdit7, *DBEdit8, *ed_salario,
        *ed_comissao, *ed_extras;
    QLabel *bntPesquisarFuncionario;
    QDateEdit *datainicial, *datafinal;
    QPushButton *bntFiltrarDatas, *bntCancelarEdicao, *bntConfirmar;
    QPlainTextEdit *ed_obs;

    void bntFiltrarDatasClick();
    void bntConfirmarClick();

    // The payment being typed (its own data, with the employee's columns).
    TDataSet *pagamentos() const { return m_dados.pagamentos; }
    // Opens its data on a new payment and shows it modally (the menu item).
    static void abrir(QWidget *pai, const TSessao &sessao);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void descartar() override;

private:
    void pesquisarFuncionario();
    void codigoSaiu();
    void funcionarioMudou();
    void zerarSeVazio(QLineEdit *campo, const char *coluna);
    QVector<TVinculo *> m_dadosFuncionario;
    bool m_mostrado = false;

private:
    bool editando() const;

    TSessao m_sessao;
    uFolhaDados::TDados m_dados;
};
