/*
 * Shared base of the generator dialogs. Each instance gets its own SQLite connection to
 * gerador_dados.db3 in the program folder, under a name made unique by a process-wide counter, and
 * on first connect it runs a bundled script to make any missing tables. The methods keep one
 * payer, a set of installments and receipts in that file, running each write inside a TTransacao
 * committed at the end. Printing clears the report, registers its sources, loads a template XML,
 * prepares a document and shows it in a modal preview. Helpers round amounts in cents to multiples
 * of 5, build widgets, and read or write choices in config.ini.
 */
#include "documents/uGeradorBase.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "documents/uPix.h"
#include "helpers/funcaoMoeda.h"
#include "platform/comportamentoCampo.h"
#include "platform/uAmbiente.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "platform/uRelatorioPreview.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <atomic>
#include <cmath>

// Template paths are relative to the program folder; preparar puts ambiente::pastaPrograma() in
// front of them.
const QString TformGeradorBase::arqCarne01 = QStringLiteral("relatorios/gerador/Carne01.xml");
const QString TformGeradorBase::arqPromissoria = QStringLiteral("relatorios/gerador/Promissoria.xml");
const QString TformGeradorBase::arqDuplicata = QStringLiteral("relatorios/gerador/Duplicata.xml");
const QString TformGeradorBase::arqRecibo01 = QStringLiteral("relatorios/gerador/Recibo01.xml");
const QString TformGeradorBase::arqRecibo02 = QStringLiteral("relatorios/gerador/Recibo02.xml");

// pagador reads these payer columns and gravarPagador writes them. The values list and the "?"
// placeholders are built by walking this same list, so their order always matches the column
// order.
const QStringList TformGeradorBase::colunasPagador = {
    QStringLiteral("CLI_NOME"),        QStringLiteral("CLI_DOC_FIN"), QStringLiteral("CLI_DOC_ID"),
    QStringLiteral("CLI_LOGADOURO"),   QStringLiteral("CLI_NUMERO"),  QStringLiteral("CLI_COMPLEMENTO"),
    QStringLiteral("CLI_BAIRRO"),      QStringLiteral("CLI_CEP"),     QStringLiteral("CLI_CIDADE"),
    QStringLiteral("CLI_ESTADO"),      QStringLiteral("CLI_AV1"),     QStringLiteral("CLI_AV2")};

namespace {

// Gives each dialog a distinct connection name, so two open generators never share, close or
// remove each other's QSqlDatabase entry.
std::atomic<int> contadorConexoes{0};

// The driver's own text comes first, and Qt's combined text is the fallback when it is blank; a
// native code that is not numeric becomes 0 through toInt.
[[noreturn]] void lancar(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    throw EBancoErro(t, e.nativeErrorCode().toInt());
}

// Prepares the statement, binds params positionally in order and executes it; any failure throws
// through lancar, so callers never check a result flag. The query is forward-only because every
// caller reads it once, in order.
QSqlQuery executar(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        lancar(q.lastError());
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        lancar(q.lastError());
    return q;
}

// An invalid date becomes a null QString rather than text; a valid one becomes yyyy-MM-dd, the
// form the readers cut back with left(10).
QString dataIso(const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

// Column kinds of the generator's tables, by name, for the report sources.
TCampo campoPorNome(const QString &nome)
{
    // Kinds are decided by upper-cased column name, with these lists as exceptions to the prefix
    // rules. The tests run in order: "_CODIGO" or a listed integer, then dates, hours and values.
    // For example REC_VR_TOTAL gives Valor and REC_DT_VENCIMENTO gives Data. An alias such as
    // ClienteNome matches none of them and is converted as trimmed text.
    static const QStringList inteiros = {QStringLiteral("REC_CLIENTE"),   QStringLiteral("RECIBO_CLIENTE"),
                                         QStringLiteral("REC_FUNCIONARIO"), QStringLiteral("CLI_GRUPO"),
                                         QStringLiteral("CLI_STATUS"),    QStringLiteral("RECIBO_NUMERO")};
    static const QStringList datas = {QStringLiteral("CLI_NASCIMENTO"), QStringLiteral("CLI_CADASTRO"),
                                      QStringLiteral("CLI_ALTERACAO"), QStringLiteral("RECIBO_DATA")};
    static const QStringList valores = {QStringLiteral("REC_COMISSAO"), QStringLiteral("RECIBO_VALOR"),
                                        QStringLiteral("CLI_SALARIO"), QStringLiteral("CLI_LIMITE")};
    // Every field is read-only and labelled with its raw column name.
    TCampo c;
    c.nome = nome;
    c.rotulo = nome;
    c.somenteLeitura = true;
    const QString n = nome.toUpper();
    if (n.endsWith(QLatin1String("_CODIGO")) || inteiros.contains(n))
        c.tipo = TTipoCampo::Inteiro;
    else if (n.startsWith(QLatin1String("REC_DT_")) || datas.contains(n))
        c.tipo = TTipoCampo::Data;
    else if (n.startsWith(QLatin1String("REC_HR_")))
        c.tipo = TTipoCampo::Hora;
    else if (n.startsWith(QLatin1String("REC_VR_")) || valores.contains(n))
        c.tipo = TTipoCampo::Valor;
    // Only the payer's code gets a display format, four digits padded with zeros.
    if (n == QLatin1String("CLI_CODIGO"))
        c.formato = QStringLiteral("0000");
    return c;
}

// Null stays null, so the report sees an empty value. A date takes its first 10 characters, so
// text with a time appended still parses; text that does not parse gives an invalid QDate.
QVariant converter(const TCampo &c, const QVariant &v)
{
    if (v.isNull())
        return v;
    switch (c.tipo) {
    case TTipoCampo::Inteiro:
        return v.toLongLong();
    case TTipoCampo::Data:
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    case TTipoCampo::Hora:
        return QTime::fromString(v.toString(), Qt::ISODate);
    case TTipoCampo::Valor:
        return v.toDouble();
    default:
        return v.toString().trimmed();
    }
}

// The rows of a statement on the data file, held in memory for one print.
std::shared_ptr<relatorio::FonteMemoria> fonteConsulta(const QSqlDatabase &db, const QString &sql,
                                                       const QVariantList &params = {})
{
    // Field kinds come from the result's column names, so the aliases in a SELECT decide how a
    // column is converted. All rows are read at once into memory, so later writes to the file do
    // not change a prepared source.
    QSqlQuery q = executar(db, sql, params);
    const QSqlRecord r = q.record();
    QVector<TCampo> campos;
    for (int i = 0; i < r.count(); ++i)
        campos.append(campoPorNome(r.fieldName(i)));
    QVector<QVector<QVariant>> linhas;
    while (q.next()) {
        QVector<QVariant> l(campos.size());
        for (int i = 0; i < campos.size(); ++i)
            l[i] = converter(campos.at(i), q.value(i));
        linhas.append(l);
    }
    return std::make_shared<relatorio::FonteMemoria>(campos, linhas);
}

// config.ini sits in the program folder, the same folder as the data file.
QString caminhoConfig() { return ambiente::pastaPrograma() + QStringLiteral("config.ini"); }

} // namespace

TformGeradorBase::TformGeradorBase(QWidget *pai) : QDialog(pai)
{
    // The counter is incremented before use, so the first dialog gets the name suffix _1.
    m_conexao = QStringLiteral("ConexaoGerador_%1").arg(++contadorConexoes);
    FastProjeto = new relatorio::Relatorio(this);
    FastProjeto->setObjectName(QStringLiteral("FastProjeto"));
}

TformGeradorBase::~TformGeradorBase()
{
    delete FastProjeto;   // its sources hold nothing of the connection, but go first anyway
    FastProjeto = nullptr;
    {
        // The handle lives in an inner scope so it is destroyed before removeDatabase runs; Qt
        // expects no QSqlDatabase copy to be alive when a connection is removed.
        QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_conexao);
}

// Passing false means the lookup never opens the connection, and an unregistered name gives an
// invalid database, which reports false.
bool TformGeradorBase::conectado() const { return QSqlDatabase::database(m_conexao, false).isOpen(); }

void TformGeradorBase::conectar()
{
    if (conectado())
        return;
    // A connection that is registered but closed, for example after a failed open, is reused
    // instead of being added twice under the same name.
    QSqlDatabase db = QSqlDatabase::contains(m_conexao) ? QSqlDatabase::database(m_conexao, false)
                                                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexao);
    // Always the file beside the program, whatever the working folder is.
    db.setDatabaseName(ambiente::pastaPrograma() + QStringLiteral("gerador_dados.db3"));
    if (!db.open())
        lancar(db.lastError());
    // The file ships with its tables; any that is missing is made again.
    QFile f(QStringLiteral(":/db/gerador.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw EBancoErro(QStringLiteral("Estrutura do arquivo gerador_dados.db3 não encontrada."));
    const QString sql = QString::fromUtf8(f.readAll());
    // The script is split on semicolons, and lines starting with "--" are dropped, so a chunk
    // holding only comments is skipped. The script runs on every first connection of a dialog, so
    // its statements must succeed when the tables already exist.
    for (const QString &cmd : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString limpo;
        for (const QString &linha : cmd.split(QLatin1Char('\n')))
            if (!linha.trimmed().startsWith(QLatin1String("--")))
                limpo += linha + QLatin1Char('\n');
        if (!limpo.trimmed().isEmpty())
            executar(db, limpo);
    }
}

void TformGeradorBase::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // showEvent fires on every show, but connecting and opening the company dataset happen once
    // per dialog. A failure is only reported; later calls to conectar try again and throw.
    if (m_mostrada)
        return;
    m_mostrada = true;
    try {
        conectar();
        // qEmpresa is opened here so that registrarFontes finds it open when printing.
        if (formBanco && !formBanco->qEmpresa->isOpen())
            formBanco->qEmpresa->open();
    } catch (const EBancoErro &erro) {
        mensagem::erro(globais::tituloMensagem(), QStringLiteral("Erro ao abrir os dados do gerador.")
                                                      + mensagem::dadosTecnicos(erro.mensagem()));
    }
}

// ---------------------------------------------------------------- amounts

qint64 TformGeradorBase::arredondar05(qint64 c)
{
    // Works in cents. A remainder of 2 to 4 rounds up to the next multiple of 5, and 0 or 1 rounds
    // down: 12 gives 15 (12+3=15), 14 gives 15 (17 then 15), 11 gives 10. Zero and negatives are
    // returned unchanged.
    if (c <= 0)
        return c;
    if (c % 5 >= 2)
        c += 3;
    return c / 5 * 5;
}

double TformGeradorBase::Round_05(double valor)
{
    // The test !(valor > 0) also catches NaN. Non-positive, infinite and out-of-range values come
    // back unrounded. Example: 12.34 becomes 1234 cents, remainder 4, 1237, 1235, so 12.35.
    if (!(valor > 0) || !std::isfinite(valor))
        return valor;
    const TDinheiro d = TDinheiro::deReais(valor);
    if (!d.cabeNaColuna())
        return valor;
    return double(arredondar05(d.centavos())) / 100.0;
}

TDinheiro TformGeradorBase::valorParcela(TDinheiro total, int quantidade)
{
    // A count of zero or less gives the default TDinheiro. The integer division truncates before
    // rounding: 100.00 in 3 parts gives 10000/3 = 3333, then 3335, so 33.35 each, and the parts
    // add up to 100.05.
    if (quantidade <= 0)
        return TDinheiro();
    return TDinheiro::deCentavos(arredondar05(total.centavos() / quantidade));
}

bool TformGeradorBase::parcelaValida(TDinheiro valor) { return valor.positivo() && valor.cabeNaColuna(); }

bool TformGeradorBase::lerValor(QLineEdit *campo, const QString &nome, TDinheiro &valor)
{
    // When verificarValor rejects the field, valor is left untouched. Otherwise valor is always
    // overwritten, and the return value says whether the conversion succeeded.
    if (!controles::verificarValor(campo, nome))
        return false;
    bool ok = false;
    valor = funcaoMoeda::moedaParaDinheiro(campo->text().trimmed(), &ok);
    return ok;
}

// ---------------------------------------------------------------- payer

QVariantMap TformGeradorBase::pagador()
{
    QVariantMap m;
    conectar();
    // Only the row with the lowest code counts as the payer. An empty table gives an empty map;
    // the code keeps its stored type, and the other columns come back as strings.
    QSqlQuery q = executar(QSqlDatabase::database(m_conexao, false),
                           QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO LIMIT 1"));
    if (q.next()) {
        m.insert(QStringLiteral("CLI_CODIGO"), q.value(QStringLiteral("CLI_CODIGO")));
        for (const QString &c : colunasPagador)
            m.insert(c, q.value(c).toString());
    }
    return m;
}

qlonglong TformGeradorBase::gravarPagador(const QVariantMap &dados)
{
    conectar();
    const QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    QVariantList valores;
    for (const QString &c : colunasPagador)
        valores.append(dados.value(c).toString().trimmed());
    // The lowest existing code is reused: that row is updated and every other row deleted, so at
    // most one payer is left. With no rows, a new one is inserted and its new id returned. Missing
    // keys in dados are stored as empty strings.
    TTransacao t(m_conexao);
    QSqlQuery q = executar(db, QStringLiteral("SELECT MIN(CLI_CODIGO) FROM CLIENTES"));
    qlonglong codigo = q.next() && !q.value(0).isNull() ? q.value(0).toLongLong() : 0;
    // Releases the read before the writes on the same connection.
    q.finish();
    if (codigo > 0) {
        QStringList sets;
        for (const QString &c : colunasPagador)
            sets.append(c + QStringLiteral(" = ?"));
        QVariantList p = valores;
        p.append(codigo);
        executar(db, QStringLiteral("UPDATE CLIENTES SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE CLI_CODIGO = ?"), p);
        // One payer at a time: anything else left in the table is stale.
        executar(db, QStringLiteral("DELETE FROM CLIENTES WHERE CLI_CODIGO <> ?"), {codigo});
    } else {
        QStringList marcas;
        for (int i = 0; i < colunasPagador.size(); ++i)
            marcas.append(QStringLiteral("?"));
        QSqlQuery ins = executar(db, QStringLiteral("INSERT INTO CLIENTES (") + colunasPagador.join(QStringLiteral(", "))
                                         + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                 valores);
        codigo = ins.lastInsertId().toLongLong();
    }
    t.commit();
    return codigo;
}

QStringList TformGeradorBase::nomesClientesAtivos()
{
    QStringList nomes;
    // Names come from the company database through formBanco, listing only customers whose
    // CLI_STATUS is not 0. With no connection, or on a database error, the list comes back empty.
    if (!formBanco || !formBanco->conectado())
        return nomes;
    try {
        TDataSet q(formBanco->Banco(), QStringLiteral("qClientesBusca"));
        q.setSQL(QStringLiteral("SELECT CLI_NOME FROM CLIENTES WHERE CLI_STATUS <> 0 ORDER BY CLI_NOME"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            nomes.append(q.fieldTexto(QStringLiteral("CLI_NOME")));
    } catch (const EBancoErro &) {
        // The list is a convenience; any name may be typed.
    }
    return nomes;
}

bool TformGeradorBase::buscarClientePrincipal(const QString &nome, QVariantMap &dados)
{
    // The name must match exactly but without regard to case, and the customer must be active;
    // among duplicates the lowest code wins. Only the document and address keys are written into
    // dados, replacing those keys and leaving the rest. It returns false for a blank name, no
    // connection, no match or an error.
    if (!formBanco || !formBanco->conectado() || nome.trimmed().isEmpty())
        return false;
    static const QStringList copiadas = {QStringLiteral("CLI_DOC_FIN"),     QStringLiteral("CLI_LOGADOURO"),
                                         QStringLiteral("CLI_NUMERO"),      QStringLiteral("CLI_COMPLEMENTO"),
                                         QStringLiteral("CLI_BAIRRO"),      QStringLiteral("CLI_CEP"),
                                         QStringLiteral("CLI_CIDADE"),      QStringLiteral("CLI_ESTADO")};
    try {
        TDataSet q(formBanco->Banco(), QStringLiteral("qClientesBusca"));
        q.setSQL(QStringLiteral("SELECT ") + copiadas.join(QStringLiteral(", "))
                     + QStringLiteral(" FROM CLIENTES WHERE CLI_STATUS <> 0 AND UPPER(CLI_NOME) = UPPER(?) ORDER BY CLI_CODIGO"),
                 {nome.trimmed()});
        q.open();
        if (q.isEmpty())
            return false;
        for (const QString &c : copiadas)
            dados.insert(c, q.fieldTexto(c));
        return true;
    } catch (const EBancoErro &) {
        return false;
    }
}

// ---------------------------------------------------------------- installments

void TformGeradorBase::substituirParcelas(qlonglong cliente, const QVector<Parcela> &parcelas)
{
    conectar();
    const QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    // The time is taken once, so every installment in a batch gets the same emission date and
    // time.
    const QDateTime agora = QDateTime::currentDateTime();
    TTransacao t(m_conexao);
    // Every existing installment is deleted first, so RECEBER holds only this batch. Each row gets
    // fixed values: account "COMPRA PARCELADA", cost 0, received 0, employee 1 and commission 0.
    executar(db, QStringLiteral("DELETE FROM RECEBER"));
    for (const Parcela &p : parcelas)
        executar(db,
                 QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, "
                                "REC_FUNCIONARIO, REC_COMISSAO, REC_OBS) VALUES (?,?,?,?,?,?,?,0,?,0,1,0,?)"),
                 {QStringLiteral("COMPRA PARCELADA"), p.parcela, p.documento, cliente, dataIso(agora.date()),
                  agora.time().toString(QStringLiteral("HH:mm:ss")), dataIso(p.vencimento), double(p.centavos) / 100.0,
                  p.extenso});
    t.commit();
}

QVector<TformGeradorBase::Parcela> TformGeradorBase::parcelas()
{
    conectar();
    QVector<Parcela> r;
    QSqlQuery q = executar(QSqlDatabase::database(m_conexao, false),
                           QStringLiteral("SELECT REC_CODIGO, REC_PARCELA, REC_DOCUMENTO, REC_DT_VENCIMENTO, REC_VR_TOTAL, "
                                          "REC_OBS FROM RECEBER ORDER BY REC_CODIGO ASC"));
    // Ordering by REC_CODIGO returns the installments in insertion order. The amount goes through
    // TDinheiro::deVariant to get back to cents.
    while (q.next()) {
        Parcela p;
        p.codigo = q.value(0).toLongLong();
        p.parcela = q.value(1).toString();
        p.documento = q.value(2).toString();
        p.vencimento = QDate::fromString(q.value(3).toString().left(10), Qt::ISODate);
        p.centavos = TDinheiro::deVariant(q.value(4)).centavos();
        p.extenso = q.value(5).toString();
        r.append(p);
    }
    return r;
}

void TformGeradorBase::atualizarParcelas(const QVector<Parcela> &parcelas)
{
    conectar();
    const QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    TTransacao t(m_conexao);
    // Rows are matched by codigo; a Parcela whose code is no longer in the table changes nothing.
    for (const Parcela &p : parcelas)
        executar(db, QStringLiteral("UPDATE RECEBER SET REC_DT_VENCIMENTO = ?, REC_VR_TOTAL = ?, REC_OBS = ? WHERE REC_CODIGO = ?"),
                 {dataIso(p.vencimento), double(p.centavos) / 100.0, p.extenso, p.codigo});
    t.commit();
}

// ---------------------------------------------------------------- receipts

qlonglong TformGeradorBase::proximoNumeroRecibo()
{
    conectar();
    // Takes the highest of the receipts' numbers and the kept high-water mark, so a number once
    // used is not handed out again even after its receipt is renumbered. With both tables empty,
    // MAX gives NULL, which toLongLong reads as 0, so the result is 1. With a receipt max of 7 and
    // a mark of 10, it gives 11.
    QSqlQuery q = executar(QSqlDatabase::database(m_conexao, false),
                           QStringLiteral("SELECT MAX(N) FROM (SELECT MAX(RECIBO_NUMERO) AS N FROM RECIBOS "
                                          "UNION ALL SELECT MAX(ULTIMO) FROM RECIBOS_NUMERACAO)"));
    const qlonglong maior = q.next() ? q.value(0).toLongLong() : 0;
    return maior + 1;
}

void TformGeradorBase::gravarRecibo(Recibo &r)
{
    conectar();
    const QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    // A number of zero or less is stored as a typed NULL.
    const QVariantList valores = {r.numero > 0 ? QVariant(r.numero) : QVariant(QMetaType(QMetaType::LongLong)),
                                  double(r.centavos) / 100.0, r.cliente, r.extenso, dataIso(r.data), r.referente};
    TTransacao t(m_conexao);
    // A positive codigo updates that receipt; otherwise a row is inserted and r.codigo is set to
    // its new id.
    if (r.codigo > 0) {
        QVariantList p = valores;
        p.append(r.codigo);
        executar(db, QStringLiteral("UPDATE RECIBOS SET RECIBO_NUMERO = ?, RECIBO_VALOR = ?, RECIBO_CLIENTE = ?, "
                                    "RECIBO_EXTENSO = ?, RECIBO_DATA = ?, RECIBO_REFERENTE = ? WHERE RECIBO_CODIGO = ?"),
                 p);
    } else {
        QSqlQuery q = executar(db, QStringLiteral("INSERT INTO RECIBOS (RECIBO_NUMERO, RECIBO_VALOR, RECIBO_CLIENTE, "
                                                  "RECIBO_EXTENSO, RECIBO_DATA, RECIBO_REFERENTE) VALUES (?,?,?,?,?,?)"),
                               valores);
        r.codigo = q.lastInsertId().toLongLong();
    }
    // RECIBOS_NUMERACAO keeps a single high-water row. Rows lower than the new number are deleted,
    // and the insert happens only when the table is then empty. With a mark of 10: number 12
    // deletes 10 and inserts 12, while number 8 leaves 10 in place.
    if (r.numero > 0) {
        executar(db, QStringLiteral("DELETE FROM RECIBOS_NUMERACAO WHERE ULTIMO < ?"), {r.numero});
        executar(db, QStringLiteral("INSERT INTO RECIBOS_NUMERACAO (ULTIMO) SELECT ? WHERE NOT EXISTS "
                                    "(SELECT 1 FROM RECIBOS_NUMERACAO)"),
                 {r.numero});
    }
    t.commit();
}

// ---------------------------------------------------------------- printing

void TformGeradorBase::registrarFontes(qlonglong codigoRecibo)
{
    const QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    // Without formBanco the report error is thrown. The Empresa source reads formBanco through a
    // lambda each time the report asks, while the other sources are snapshots taken now.
    if (!formBanco)
        throw ERelatorioErro(QStringLiteral("Não há conexão com o banco de dados."));
    TDataSet *empresa = formBanco->qEmpresa;
    if (!empresa->isOpen())
        empresa->open();
    FastProjeto->registrarFonte(QStringLiteral("Empresa"), std::make_shared<relatorio::FonteDataSet>([]() -> TDataSet * {
                                    return formBanco ? formBanco->qEmpresa : nullptr;
                                }));
    // Installments joined with their payer, wrapped in the Pix source. The LEFT JOIN keeps
    // installments whose payer row is gone.
    FastProjeto->registrarFonte(
        QStringLiteral("Receber"),
        std::make_shared<uPix::TFontePix>(fonteConsulta(
            db, QStringLiteral("SELECT R.*, C.CLI_NOME AS ClienteNome, C.CLI_DOC_FIN, C.CLI_DOC_ID, C.CLI_LOGADOURO, "
                               "C.CLI_NUMERO, C.CLI_COMPLEMENTO, C.CLI_BAIRRO, C.CLI_CEP, C.CLI_CIDADE, C.CLI_ESTADO, "
                               "C.CLI_AV1, C.CLI_AV2 FROM RECEBER R LEFT JOIN CLIENTES C ON C.CLI_CODIGO = R.REC_CLIENTE "
                               "ORDER BY R.REC_CODIGO ASC"))));
    FastProjeto->registrarFonte(QStringLiteral("Clientes"),
                                fonteConsulta(db, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO")));
    // Only the requested receipt is included; a code of 0 or an unknown code gives an empty
    // source.
    FastProjeto->registrarFonte(QStringLiteral("Recibos"),
                                fonteConsulta(db, QStringLiteral("SELECT * FROM RECIBOS WHERE RECIBO_CODIGO = ?"),
                                              {codigoRecibo}));
}

bool TformGeradorBase::preparar(const QString &arquivoRelativo, relatorio::Documento &doc, qlonglong codigoRecibo)
{
    // Clearing first keeps sources and the template of an earlier print out of this one. Both
    // error kinds are shown and make the method return false; doc is assigned only on success.
    FastProjeto->limpar();
    try {
        conectar();
        registrarFontes(codigoRecibo);
        FastProjeto->carregarDoArquivo(ambiente::pastaPrograma() + arquivoRelativo);
        doc = FastProjeto->preparar();
    } catch (const ERelatorioErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return false;
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao ler os dados do relatório.") + mensagem::dadosTecnicos(e.mensagem()));
        return false;
    }
    return true;
}

bool TformGeradorBase::imprimir(const QString &arquivoRelativo, qlonglong codigoRecibo)
{
    relatorio::Documento doc;
    if (!preparar(arquivoRelativo, doc, codigoRecibo))
        return false;
    // The preview gets the report and the prepared document, and the call blocks until the preview
    // closes.
    TRelatorioPreview preview(FastProjeto, std::move(doc), this);
    executarModal(&preview);
    return true;
}

void TformGeradorBase::maiusculas(QLineEdit *campo)
{
    // Reacts only to user edits, since setText does not emit textEdited, so this cannot loop. The
    // cursor position is restored because setText moves the cursor to the end, and text that is
    // already upper case is left alone.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString &t) {
        const QString m = t.toUpper();
        if (m == t)
            return;
        const int pos = campo->cursorPosition();
        campo->setText(m);
        campo->setCursorPosition(pos);
    });
}

QComboBox *TformGeradorBase::campoNomePagador(QWidget *pai, std::function<void(const QVariantMap &)> encontrado)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("ed_nome"));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    c->addItems(nomesClientesAtivos());
    c->setCurrentIndex(-1);
    // The combo starts blank and without a selection, even though the list is filled.
    c->setEditText(QString());
    // A name picked from the list must not be completed into another one.
    c->setCompleter(nullptr);
    maiusculas(c->lineEdit());
    comportamentoCampo::campo(c);
    // On leaving the field, the active customer with that name is looked up, and the callback runs
    // only when one is found.
    comportamentoCampo::aoSair(c, [c, encontrado] {
        QVariantMap dados;
        if (buscarClientePrincipal(c->currentText(), dados))
            encontrado(dados);
    });
    return c;
}

QVBoxLayout *TformGeradorBase::montarJanela(QDialog *janela, const char *nome, const QString &titulo,
                                               const QStringList &modelos, QComboBox **ed_modelo, QGridLayout **grade)
{
    janela->setObjectName(QLatin1String(nome));
    janela->setWindowTitle(titulo);
    auto *raiz = new QVBoxLayout(janela);
    raiz->setContentsMargins(16, 16, 16, 16);
    // The window takes the size of its contents. The model combo and the grid are created in the
    // group box and handed back through the out-parameters for the caller to place its fields; the
    // caller adds the rest to the returned layout.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    auto *g = new QGroupBox(QStringLiteral("ESCOLHA DO MODELO"), janela);
    *grade = new QGridLayout(g);
    *ed_modelo = new QComboBox(g);
    (*ed_modelo)->setObjectName(QStringLiteral("ed_modelo"));
    (*ed_modelo)->addItems(modelos);
    raiz->addWidget(g);
    return raiz;
}

QLineEdit *TformGeradorBase::novoCampo(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QPushButton *TformGeradorBase::botaoConfirmar(QWidget *pai, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QStringLiteral("bntConfirmar"));
    // Keeps the button from becoming the dialog's default button when it gets focus.
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(11);
    b->setFont(f);
    return b;
}

void TformGeradorBase::avisar(QWidget *campo, const QString &texto)
{
    // After the warning, focus moves to the field that must be corrected.
    mensagem::aviso(globais::tituloMensagemSimples(), texto);
    campo->setFocus();
}

int TformGeradorBase::lerEscolha(const QString &secao, const QString &chave, int padrao)
{
    QSettings s(caminhoConfig(), QSettings::IniFormat);
    bool ok = false;
    // The key is "section/key" inside the INI file. The value is read as text because
    // gravarEscolha stores it as text; a missing or non-numeric value gives padrao.
    const int v = s.value(secao + QLatin1Char('/') + chave).toString().toInt(&ok);
    return ok ? v : padrao;
}

void TformGeradorBase::gravarEscolha(const QString &secao, const QString &chave, int valor)
{
    QSettings s(caminhoConfig(), QSettings::IniFormat);
    s.setValue(secao + QLatin1Char('/') + chave, QString::number(valor));
}
