/*
 * Builds the data module. It has one connection through the QIBASE driver and one to an SQLite
 * scratch file, each registered under a name numbered per instance, plus the shared datasets and
 * data sources on them. The constructor reads the INI settings, records a bad port instead of
 * failing, opens the scratch file and creates the datasets. conectar() opens the main connection
 * later and turns engine failures into EBancoErro. Teardown closes datasets before connections,
 * because their queries use the connections, and then removes both names from Qt's registry.
 */
#include "core/uBanco.h"

#include "contas/uCaixaConsultas.h"
#include "contas/uConta.h"
#include "contas/uFolha.h"
#include "core/uEsquema.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "platform/uAmbiente.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

// Cleared by the destructor only when it points to the instance being destroyed.
TformBanco *formBanco = nullptr;

// The statement qCaixaStatus is created with.
const QString TformBanco::sqlCaixaStatus = uCaixaConsultas::sqlTotais();

namespace {
// Numbers each instance's connection names; for example, the second instance uses Banco_2 and
// ConexaoTemp_2.
int contadorInstancias = 0;
}

TformBanco::TformBanco(QObject *pai) : QObject(pai)
{
    setObjectName(QStringLiteral("formBanco"));
    uEsquema::registrar();
    const int n = ++contadorInstancias;
    m_banco = QStringLiteral("Banco_%1").arg(n);
    m_temp = QStringLiteral("ConexaoTemp_%1").arg(n);

    const uIni::ConfigBanco cfg = uIni::lerConfigBanco();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_banco);
    db.setDatabaseName(cfg.database);
    db.setUserName(cfg.user);
    db.setPassword(cfg.password);
    // Asks the server for UTF-8 text on this connection.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    bool ok = false;
    // " 3050 " trims to 3050. "abc" or 70000 is kept in m_portaInvalida, and conectar then throws
    // before opening. An empty value also fails to parse but leaves m_portaInvalida empty, so it
    // raises no error.
    const int porta = cfg.port.trimmed().toInt(&ok);
    if (!ok || porta < 0 || porta > 65535)
        m_portaInvalida = cfg.port;
    // Without a host name the database path is opened directly and no port is set.
    if (!cfg.hostName.isEmpty()) {
        db.setHostName(cfg.hostName);
        // 0 is the server's standard port.
        db.setPort(ok && porta > 0 ? porta : -1);
    }

    // The scratch connection uses temp.db in the program's folder.
    QSqlDatabase t = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_temp);
    t.setDatabaseName(ambiente::pastaPrograma() + QStringLiteral("temp.db"));
    abrirTemp();
    criarDataSets();
}

TformBanco::~TformBanco()
{
    // Datasets hold queries on the connections: they go first.
    const auto filhos = findChildren<TDataSet *>();
    // Datasets are closed first; then the data sources are deleted before the datasets they wrap.
    for (TDataSet *d : filhos)
        d->close();
    qDeleteAll(findChildren<TDataSource *>());
    qDeleteAll(filhos);
    {
        // The false argument fetches the handle without opening it.
        QSqlDatabase b = QSqlDatabase::database(m_banco, false);
        TLeitura::encerrarLeituras(b); // lists of windows still open: the engine detaches only without them
        if (b.isOpen())
            b.close();
        QSqlDatabase t = QSqlDatabase::database(m_temp, false);
        if (t.isOpen())
            t.close();
    }
    // Runs after the block's QSqlDatabase handles are gone, because Qt warns when a connection is
    // removed while a handle to it still exists.
    QSqlDatabase::removeDatabase(m_banco);
    QSqlDatabase::removeDatabase(m_temp);
    if (formBanco == this)
        formBanco = nullptr;
}

// Returns silently if the file cannot be opened. Only RECEBER_TEMP is probed: when it exists, the
// other table is taken as present too.
void TformBanco::abrirTemp()
{
    QSqlDatabase t = temp();
    if (!t.open())
        return;
    // The file is shipped with both tables; a missing one is made again here.
    QSqlQuery q(t);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name='RECEBER_TEMP'"));
    const bool temTabelas = q.next();
    q.finish();
    if (temTabelas)
        return;
    QFile f(QStringLiteral(":/db/temp.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString sql = QString::fromUtf8(f.readAll());
    // Runs the bundled script one ';'-separated statement at a time, dropping lines that start
    // with "--".
    for (const QString &cmd : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString limpo;
        for (const QString &l : cmd.split(QLatin1Char('\n')))
            if (!l.trimmed().startsWith(QLatin1String("--")))
                limpo += l + QLatin1Char('\n');
        // Skips pieces left blank, such as the text after the last ';'.
        if (!limpo.trimmed().isEmpty())
            q.exec(limpo);
    }
}

// With host "servidor" and path "/dados/banco.fdb" this gives "servidor:/dados/banco.fdb"; with no
// host it gives just the path.
QString TformBanco::descricaoConexao() const
{
    const QSqlDatabase db = banco();
    if (db.hostName().isEmpty())
        return db.databaseName();
    return db.hostName() + QLatin1Char(':') + db.databaseName();
}

void TformBanco::criarDataSets()
{
    // Creates a dataset on Banco owned by this module. When tabela is null, as for qCaixaStatus,
    // no table is set.
    auto q = [this](const char *nome, const QString &sql, const char *tabela) {
        auto *d = new TDataSet(m_banco, QString::fromLatin1(nome), this);
        d->setSQL(sql);
        if (tabela)
            d->setTabela(QString::fromLatin1(tabela));
        return d;
    };
    qConfiguracoes = q("qConfiguracoes", QStringLiteral("SELECT * FROM CONFIGURACOES ORDER BY CHAVE"), "CONFIGURACOES");
    qPermissoes = q("qPermissoes", QStringLiteral("SELECT * FROM PERMISSOES ORDER BY PER_ACAO"), "PERMISSOES");
    qFuncionarios = q("qFuncionarios", QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"), "FUNCIONARIOS");
    qClientes = q("qClientes", QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"), "CLIENTES");
    qClientesGrupo = q("qClientesGrupo", QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"), "CLIENTES_GRUPO");
    qFornecedores = q("qFornecedores", QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO"), "FORNECEDORES");
    qEmpresa = q("qEmpresa", QStringLiteral("SELECT * FROM EMPRESA ORDER BY EMP_NOME"), "EMPRESA");
    qReceber = q("qReceber", QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC"), "RECEBER");
    qPagar = q("qPagar", QStringLiteral("SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC"), "PAGAR");
    qCaixa = q("qCaixa", uCaixaConsultas::todos().sql, "CAIXA");
    qFuncionariosPagamentos = q("qFuncionariosPagamentos",
                                QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC"),
                                "FUNCIONARIOS_PAGAMENTOS");
    qCaixaStatus = q("qCaixaStatus", sqlCaixaStatus, nullptr);
    uCaixaConsultas::declararTotais(qCaixaStatus);
    qExecuta = new TDataSet(m_banco, QStringLiteral("qExecuta"), this);
    qExecuta2 = new TDataSet(m_banco, QStringLiteral("qExecuta2"), this);

    qTempReceber = new TDataSet(m_temp, QStringLiteral("qTempReceber"), this);
    qTempReceber->setTabelaInteira(QStringLiteral("RECEBER_TEMP"));
    qTempPagar = new TDataSet(m_temp, QStringLiteral("qTempPagar"), this);
    qTempPagar->setTabelaInteira(QStringLiteral("PAGAR_TEMP"));
    TempoQuery = new TDataSet(m_temp, QStringLiteral("TempoQuery"), this);

    // These lookup links run after every dataset they name has been created.
    uCaixaConsultas::declararFuncionario(qCaixa, qFuncionarios);
    uConta::declararColunas(qReceber, contaReceber(), qClientes, qFuncionarios);
    uConta::declararColunas(qPagar, contaPagar(), qFornecedores, qFuncionarios);
    uFolha::declararFuncionario(qFuncionariosPagamentos, qFuncionarios);

    auto ds = [this](TDataSet *d, const char *nome) { return new TDataSource(d, QString::fromLatin1(nome), this); };
    dsClientes = ds(qClientes, "dsClientes");
    dsFornecedores = ds(qFornecedores, "dsFornecedores");
    dsClientesGrupo = ds(qClientesGrupo, "dsClientesGrupo");
    dsCaixa = ds(qCaixa, "dsCaixa");
    dsFuncionarios = ds(qFuncionarios, "dsFuncionarios");
    dsReceber = ds(qReceber, "dsReceber");
    dsEmpresa = ds(qEmpresa, "dsEmpresa");
    dsConfiguracoes = ds(qConfiguracoes, "dsConfiguracoes");
    dsCaixaStatus = ds(qCaixaStatus, "dsCaixaStatus");
    dsPermissoes = ds(qPermissoes, "dsPermissoes");
    dsTempReceber = ds(qTempReceber, "dsTempReceber");
    dsTempPagar = ds(qTempPagar, "dsTempPagar");
}

// Closes first so that a second call starts from a closed connection. The port check runs before
// any open attempt.
void TformBanco::conectar()
{
    desconectar();
    TDataSet::esquecerDescricoes();
    if (!m_portaInvalida.isEmpty())
        throw EBancoErro(QStringLiteral("O valor de \"Port\" em config-local.ini não é um número de porta válido: \"%1\".")
                             .arg(m_portaInvalida));
    QSqlDatabase db = banco();
    if (!db.open()) {
        const QSqlError e = db.lastError();
        // Prefers the engine's own text and falls back to Qt's text. A native code that is not
        // numeric becomes 0.
        QString texto = e.databaseText().trimmed();
        if (texto.isEmpty())
            texto = e.text().trimmed();
        throw EBancoErro(texto, e.nativeErrorCode().toInt());
    }
}

// Closes only the datasets on Banco; the scratch datasets stay open.
void TformBanco::desconectar()
{
    for (TDataSet *d : findChildren<TDataSet *>())
        if (d->nomeConexao() == m_banco)
            d->close();
    QSqlDatabase db = banco();
    TLeitura::encerrarLeituras(db);
    if (db.isOpen())
        db.close();
}

bool TformBanco::conectado() const { return banco().isOpen(); }
