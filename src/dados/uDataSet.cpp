/*
 * Runs a SELECT on a named connection, reads its rows into memory a page at a time, and exposes a
 * current row plus an edit buffer. Edits are written back as INSERT, UPDATE or DELETE statements
 * built from a registry of table columns. Each column's description is merged from the driver, the
 * registry and labels set on the data set, with lookup and calculated columns appended after the
 * database columns and filled on demand from per-source caches. Every write goes through escrever,
 * which opens its own transaction unless a TTransacao is active on the connection. Inside a
 * TTransacao, each data set that writes saves its state and an undo list, and a rollback or failed
 * commit uses them to restore its rows. Navigation posts any pending edit first and fetches
 * further pages as it moves past the rows already loaded.
 */
#include "dados/uDataSet.h"

#include "helpers/funcaoData.h"
#include "helpers/funcaoMoeda.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <cmath>

// The message is kept both as the std::runtime_error text and as a QString, together with the
// driver's native error code (0 when there is none).
EBancoErro::EBancoErro(const QString &mensagem, int codigo)
    : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem), m_codigo(codigo)
{
}

namespace {

// Only this many rows are fetched before open returns. Later rows come in as navigation, locate,
// recordCount or carregarMais ask for them.
const int kPaginaInicial = 1;

// A registered table: its key column name in upper case, and its column descriptions keyed by
// upper-case column name.
struct TabelaRegistrada {
    QString chave;
    QHash<QString, TCampo> campos;
};

// A function-local static, so the registry exists before the first registrarTabela call, whenever
// that call happens.
QHash<QString, TabelaRegistrada> &registro()
{
    static QHash<QString, TabelaRegistrada> r;
    return r;
}

// Column name -> description, for columns read outside their table (aggregates, joins).
QHash<QString, TCampo> &registroPorNome()
{
    static QHash<QString, TCampo> r;
    return r;
}

// Takes the database's own text first, then the driver's text, then the given context. A native
// code that is not a number becomes 0.
[[noreturn]] void lancar(const QSqlError &e, const QString &contexto = QString())
{
    QString texto = e.databaseText().trimmed();
    if (texto.isEmpty())
        texto = e.text().trimmed();
    if (texto.isEmpty())
        texto = contexto;
    bool ok = false;
    const int codigo = e.nativeErrorCode().toInt(&ok);
    throw EBancoErro(texto, ok ? codigo : 0);
}

// Used only for a column found neither under this data set's table nor by name in the registry.
// Any type not listed here, such as strings or bool, falls back to Texto.
TTipoCampo tipoDoDriver(const QSqlField &f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
        return TTipoCampo::Inteiro;
    case QMetaType::LongLong:
        return TTipoCampo::InteiroGrande;
    case QMetaType::Double:
    case QMetaType::Float:
        return TTipoCampo::Real;
    case QMetaType::QDate:
        return TTipoCampo::Data;
    case QMetaType::QTime:
        return TTipoCampo::Hora;
    case QMetaType::QDateTime:
        return TTipoCampo::DataHora;
    case QMetaType::QByteArray:
        return TTipoCampo::Blob;
    default:
        return TTipoCampo::Texto;
    }
}

// Key text for the lookup caches, so that a key read as int, long long or double lands on one
// entry. For example, 42, 42LL and 42.0 all give "42", while 42.5 gives "42.5" (up to 15
// significant digits). Null gives an empty string.
QString chaveTexto(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole values under 1e15 print as integers, so a DECIMAL key returned as a double matches
        // the same key read as an integer.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

// Covers the numeric metatypes that valoresIguais compares by value instead of by text.
bool ehNumero(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The match rule behind locate. A null sought value matches only a null cell, and a null cell
// matches nothing else.
bool valoresIguais(const QVariant &linha, const QVariant &procurado, bool ignorarCaixa, bool parcial)
{
    if (procurado.isNull())
        return linha.isNull();
    if (linha.isNull())
        return false;
    // Both sides numeric: compared as doubles, so 3 finds 3.0.
    if (ehNumero(linha) && ehNumero(procurado))
        return linha.toDouble() == procurado.toDouble();
    // Text sought in a numeric column is parsed first: "12" finds 12, while "12a" finds nothing
    // rather than comparing as text.
    if (ehNumero(linha) && procurado.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const double d = procurado.toString().toDouble(&ok);
        return ok && d == linha.toDouble();
    }
    const QString a = linha.toString();
    const QString b = procurado.toString();
    const Qt::CaseSensitivity cs = ignorarCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Everything else is compared as text. With parcial set, a prefix is enough: "ANA" finds "ANA
    // CLÁUDIA".
    return parcial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
}

// Table named after the first FROM of a simple statement.
QString tabelaDoSQL(const QString &sql)
{
    // Captures the first plain identifier after a FROM, upper-cased: "select * from clientes c"
    // gives "CLIENTES". When no FROM is followed by an identifier, the result is empty, and post
    // then refuses to write.
    static const QRegularExpression re(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// Data sets that wrote inside the open transaction of each connection.
QHash<QString, QList<QPointer<TDataSet>>> &tocados()
{
    // Filled by lembrarAntesDeGravar and emptied by TTransacao's commit or rollback. QPointer lets
    // a data set destroyed in between be skipped instead of dereferenced.
    static QHash<QString, QList<QPointer<TDataSet>>> t;
    return t;
}

// Holds 1 for a connection while a TTransacao is open on it. The entry is removed, not set to 0,
// when that transaction ends.
QHash<QString, int> &transacoesAtivas()
{
    static QHash<QString, int> t;
    return t;
}

// What the driver tells of a statement's columns. The Firebird driver reads the catalogue
// once for every DECIMAL column of the statement, on every open; the columns of a statement
// stay as they are while the connection and the tables do, so each is described once.
QHash<QString, QSqlRecord> &descricoes()
{
    static QHash<QString, QSqlRecord> d;
    return d;
}

// Only QIBASE results are cached; any other driver calls ler on every open. The key joins
// connection name, host, database, the driver object's address and the exact SQL text, so a
// reconnection with a new driver object, or a different statement text, is described again.
QSqlRecord descricao(const QSqlDatabase &db, const QString &sql, const std::function<QSqlRecord()> &ler)
{
    if (db.driverName() != QLatin1String("QIBASE"))
        return ler();
    const QChar sep(0x1f);
    // The 0x1f separator keeps the parts from running together: connection "a" with host "bc"
    // cannot collide with connection "ab" and host "c".
    const QString chave = db.connectionName() + sep + db.hostName() + sep + db.databaseName() + sep
        + QString::number(quintptr(db.driver()), 16) + sep + sql;
    QHash<QString, QSqlRecord> &d = descricoes();
    auto i = d.constFind(chave);
    if (i != d.cend())
        return *i;
    // Past 2000 statements the whole cache starts again rather than dropping single entries, which
    // keeps its memory bounded.
    if (d.size() > 2000)
        d.clear();
    return *d.insert(chave, ler());
}

// A command that may change what a table's columns are.
bool mudaEstrutura(const QString &sql)
{
    // Matches statements that begin with these words, ignoring leading blanks and case. execSQL
    // uses it to clear the cached descriptions, since column types may change.
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

} // namespace

// Clears the description cache for every connection and statement. Anything that changes a table's
// columns without going through execSQL needs this call before the next open.
void TDataSet::esquecerDescricoes() { descricoes().clear(); }

// ---------------------------------------------------------------------------

void TDataSet::registrarTabela(const QString &tabela, const QString &chave, const QVector<TCampo> &campos)
{
    // Table, key and column names are all upper-cased, so later lookups ignore case. Registering a
    // table again replaces it. A column name used by several tables keeps, in registroPorNome, the
    // description from the last registration.
    TabelaRegistrada t;
    t.chave = chave.toUpper();
    for (const TCampo &c : campos) {
        t.campos.insert(c.nome.toUpper(), c);
        registroPorNome().insert(c.nome.toUpper(), c);
    }
    registro().insert(tabela.toUpper(), t);
}

// Returns a pointer into the registry's hash. It stays usable only until that table is registered
// again.
const TCampo *TDataSet::campoRegistrado(const QString &tabela, const QString &nome)
{
    auto it = registro().constFind(tabela.toUpper());
    if (it == registro().constEnd())
        return nullptr;
    auto c = it->campos.constFind(nome.toUpper());
    return c == it->campos.constEnd() ? nullptr : &c.value();
}

QString TDataSet::chaveRegistrada(const QString &tabela)
{
    auto it = registro().constFind(tabela.toUpper());
    return it == registro().constEnd() ? QString() : it->chave;
}

// The name becomes objectName, which prefixes the error messages this class raises.
TDataSet::TDataSet(const QString &nomeConexao, const QString &nome, QObject *pai)
    : QObject(pai), m_conexao(nomeConexao)
{
    setObjectName(nome);
    // Rows read again show the names as they are now.
    connect(this, &TDataSet::aberto, this, &TDataSet::invalidarCaches);
}

TDataSet::~TDataSet() { fecharCursor(); }

// Passing false means the connection is not opened here. open and escrever test isOpen and throw
// when it is closed.
QSqlDatabase TDataSet::banco() const { return QSqlDatabase::database(m_conexao, false); }

// Closes first, so a pending insert or edit is dropped with the buffer. The data set then reopens
// on the new statement and its values.
void TDataSet::reabrir(const uCondicoes::TConsulta &consulta)
{
    close();
    setSQL(consulta.sql, consulta.parametros);
    open();
}

// Leaves m_tabela and m_chave untouched, so a table set earlier through setTabela stays the target
// of post and remove.
void TDataSet::setSQL(const QString &sql, const QVariantList &parametros)
{
    m_sql = sql;
    m_parametros = parametros;
    m_tabelaInteira = false;
}

// The key comes only from the registry. For an unregistered table it is empty, and post and remove
// then identify the row by all its stored values.
void TDataSet::setTabelaInteira(const QString &tabela)
{
    m_sql = QStringLiteral("SELECT * FROM ") + tabela;
    m_parametros.clear();
    m_tabelaInteira = true;
    m_tabela = tabela.toUpper();
    m_chave = chaveRegistrada(m_tabela);
}

// An empty chave takes the key registered for the table, if there is one.
void TDataSet::setTabela(const QString &tabela, const QString &chave)
{
    m_tabela = tabela.toUpper();
    m_chave = chave.isEmpty() ? chaveRegistrada(m_tabela) : chave.toUpper();
}

// An explicit table wins. Otherwise the table is read from the SQL text on every call.
QString TDataSet::tabela() const { return m_tabela.isEmpty() ? tabelaDoSQL(m_sql) : m_tabela; }

QString TDataSet::chave() const
{
    if (!m_tabela.isEmpty())
        return m_chave;
    return chaveRegistrada(tabela());
}

// Navegando, Inserindo and Editando all count as open; only Inativo is refused.
void TDataSet::exigirAberto() const
{
    if (m_estado == Inativo)
        throw EBancoErro(QStringLiteral("%1: operação não permitida com o conjunto de dados fechado.").arg(objectName()));
}

void TDataSet::exigirCampo(int i, const QString &nome) const
{
    if (i < 0)
        throw EBancoErro(QStringLiteral("%1: campo '%2' não encontrado.").arg(objectName(), nome));
}

// Releases whichever reader open created. It runs at the end of the rows and on read errors as
// well as on close, so a half-read set keeps its loaded rows without holding a reader.
void TDataSet::fecharCursor()
{
    if (m_cursor) {
        m_cursor->finish();
        m_cursor.reset();
    }
    m_leitura.reset();
}

// Reopening an open data set drops its rows and any pending edit through close. A closed
// connection throws before anything is read.
void TDataSet::open()
{
    // Goes through close so that fechado is emitted and a transaction's undo list is dropped
    // before new rows arrive.
    if (m_estado != Inativo)
        close();
    QSqlDatabase db = banco();
    if (!db.isOpen())
        throw EBancoErro(QStringLiteral("%1: sem conexão com o banco de dados.").arg(objectName()));

    // Outside a transaction of the program a list is read in a read-only, read-committed one of
    // its own, which holds back nothing on any machine however long the grid keeps its cursor.
    if (!TTransacao::ativa(m_conexao)) {
        // When TLeitura::abrir gives no reader, m_leitura stays empty and the branch below runs
        // the statement on the connection directly. Inside a TTransacao that branch always runs,
        // so the reads see the transaction's own writes.
        if (std::unique_ptr<TLeitura> l = TLeitura::abrir(db, m_sql, m_parametros)) {
            montarCampos(descricao(db, m_sql, [&l] { return l->registro(); }));
            m_leitura = std::move(l);
        }
    }
    // Prepared and executed with the values bound in order. Any driver error is thrown with the
    // database's text.
    if (!m_leitura) {
        // A fresh query for every read: a re-executed prepared select can keep an old snapshot.
        auto q = std::make_unique<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(m_sql))
            lancar(q->lastError());
        for (const QVariant &p : std::as_const(m_parametros))
            q->addBindValue(p);
        if (!q->exec())
            lancar(q->lastError());
        // A command that returns no rows is refused here; such commands belong in execSQL.
        if (!q->isSelect())
            throw EBancoErro(QStringLiteral("%1: o comando não retorna registros.").arg(objectName()));
        montarCampos(descricao(db, m_sql, [&q] { return q->record(); }));
        m_cursor = std::move(q);
    }
    // The rows are cleared only after the fields are built, then the first page is read through
    // buscar.
    m_linhas.clear();
    m_estado = Navegando;
    buscar(kPaginaInicial);
    // With rows, the current row is 0 and bof is set. With none, the current row is -1 and both
    // bof and eof are set.
    m_atual = m_linhas.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_linhas.isEmpty();
    // aberto also clears the lookup caches, through the connection made in the constructor.
    emit aberto();
    emit estadoMudou(m_estado);
    emit linhaAtualMudou(m_atual);
}

// Rebuilds every column list on each open. Columns beyond the statement's own come from m_lookups.
// Index i in m_campos matches column i of the query for the first m_colunasBanco entries.
void TDataSet::montarCampos(const QSqlRecord &r)
{
    const QString tab = tabela();
    const bool sqlite = banco().driverName() == QLatin1String("QSQLITE");
    m_campos.clear();
    m_indice.clear();
    m_converter.clear();
    m_gravavel.clear();
    for (int i = 0; i < r.count(); ++i) {
        const QSqlField f = r.field(i);
        const QString nome = f.name().toUpper();
        TCampo c;
        bool daTabela = false;
        // A column of this data set's own table takes its registered description and is the only
        // kind marked writable in m_gravavel.
        if (const TCampo *reg = campoRegistrado(tab, nome)) {
            c = *reg;
            daTabela = true;
        } else if (registroPorNome().contains(nome)) {
            // The same name registered under another table, as in a join or an alias, keeps its
            // type, mask and label. It becomes read-only and not required.
            c = registroPorNome().value(nome);
            c.obrigatorio = false;
            c.somenteLeitura = true;
        } else {
            // Unknown to the registry: the driver's type and length are used, and the column is
            // read-only.
            c.tipo = tipoDoDriver(f);
            c.tamanho = f.length() > 0 ? f.length() : 0;
            c.somenteLeitura = true;
        }
        c.nome = nome;
        if (m_rotulos.contains(nome))
            c.rotulo = m_rotulos.value(nome);
        if (c.rotulo.isEmpty())
            c.rotulo = nome;
        m_indice.insert(nome, m_campos.size());
        m_campos.append(c);
        m_gravavel.append(daTabela);
        // Columns whose raw driver value must pass through converterValor on every read. These are
        // Memo and TextoFixo, every typed non-text column on SQLite, and Valor columns not
        // delivered as double.
        const bool precisa = c.tipo == TTipoCampo::Memo || c.tipo == TTipoCampo::TextoFixo
            || (sqlite && c.tipo != TTipoCampo::Texto && c.tipo != TTipoCampo::TextoFixo && c.tipo != TTipoCampo::Blob)
            || (c.tipo == TTipoCampo::Valor && f.metaType().id() != QMetaType::Double);
        if (precisa)
            m_converter.append(i);
    }
    // The boundary between stored columns and declared ones. Loops that read, validate or write
    // stop here.
    m_colunasBanco = m_campos.size();
    // Lookup and calculated columns go after the database columns. They are never writable, and
    // their labels can be overridden the same way.
    for (const TCampo &l : std::as_const(m_lookups)) {
        TCampo c = l;
        if (m_rotulos.contains(c.nome))
            c.rotulo = m_rotulos.value(c.nome);
        m_indice.insert(c.nome, m_campos.size());
        m_campos.append(c);
        m_gravavel.append(false);
    }
}

QVariant TDataSet::converterLido(int coluna, const QVariant &v) const { return converterValor(m_campos.at(coluna), v); }

// Null passes through unchanged. The other cases bring a driver value to the type the description
// names.
QVariant TDataSet::converterValor(const TCampo &c, const QVariant &v)
{
    if (v.isNull())
        return v;
    switch (c.tipo) {
    case TTipoCampo::TextoFixo: {
        // The driver pads to the byte length (four per character in UTF8).
        const QString t = v.toString();
        // Fixed-width text is cut or padded to tamanho characters: with tamanho 5, "ABC" becomes
        // "ABC  ". With tamanho 0, the text is left as read.
        return c.tamanho > 0 ? t.left(c.tamanho).leftJustified(c.tamanho, QLatin1Char(' ')) : t;
    }
    case TTipoCampo::Memo:
        // A memo delivered as bytes is decoded as UTF-8.
        return v.metaType().id() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(v.toByteArray())) : QVariant(v.toString());
    case TTipoCampo::Data:
        if (v.metaType().id() == QMetaType::QDate)
            return v;
        // Only the first ten characters are parsed, so text holding a date and a time keeps its
        // date part.
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    case TTipoCampo::Hora:
        if (v.metaType().id() == QMetaType::QTime)
            return v;
        // ISO text with milliseconds is tried first, then ISO text without them.
        return QTime::fromString(v.toString(), Qt::ISODateWithMs).isValid()
            ? QVariant(QTime::fromString(v.toString(), Qt::ISODateWithMs))
            : QVariant(QTime::fromString(v.toString(), Qt::ISODate));
    case TTipoCampo::DataHora:
        return v.metaType().id() == QMetaType::QDateTime ? v : QVariant(QDateTime::fromString(v.toString(), Qt::ISODate));
    case TTipoCampo::Valor:
    case TTipoCampo::Real:
        return v.toDouble();
    case TTipoCampo::Inteiro:
        return v.toInt();
    case TTipoCampo::InteiroGrande:
        return v.toLongLong();
    default:
        return v;
    }
}

// Turns a value typed into the buffer into what the column takes. Null stays null, and empty text
// becomes null for every numeric, date and time type.
QVariant TDataSet::converterGravar(int coluna, const QVariant &v) const
{
    const TCampo &c = m_campos.at(coluna);
    if (v.isNull())
        return QVariant();
    // Only an actual empty QString counts here; a null variant was already handled above.
    const bool textoVazio = v.metaType().id() == QMetaType::QString && v.toString().isEmpty();
    switch (c.tipo) {
    case TTipoCampo::Valor: {
        if (textoVazio)
            return QVariant();
        // Text is read as every money field reads it.
        bool ok = false;
        const double d = v.metaType().id() == QMetaType::QString ? funcaoMoeda::moedaParaValor(v.toString(), &ok)
                                                                  : v.toDouble(&ok);
        if (!ok)
            throw EBancoErro(QStringLiteral("'%1' não é um valor válido para o campo \"%2\".").arg(v.toString(), c.rotulo));
        // Nothing the column cannot hold to the cent is ever sent.
        qint64 centavos = 0;
        // The amount goes through whole cents, so the value sent is the one deCentavos builds from
        // them. An amount outside what paraCentavos accepts throws.
        if (!funcaoMoeda::paraCentavos(d, &centavos))
            throw EBancoErro(funcaoMoeda::mensagemLimite(c.rotulo));
        return funcaoMoeda::deCentavos(centavos);
    }
    case TTipoCampo::Real:
        return textoVazio ? QVariant() : QVariant(v.toDouble());
    case TTipoCampo::Inteiro:
    case TTipoCampo::InteiroGrande: {
        if (textoVazio)
            return QVariant();
        bool ok = false;
        // "12" gives 12; "1.5" and "12a" fail and throw.
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            throw EBancoErro(QStringLiteral("'%1' não é um número inteiro válido para o campo \"%2\".").arg(v.toString(), c.rotulo));
        return c.tipo == TTipoCampo::Inteiro ? QVariant(int(n)) : QVariant(n);
    }
    case TTipoCampo::Data: {
        if (textoVazio)
            return QVariant();
        // A QDate is used as is. Text is tried as dd/MM/yyyy and then as ISO, and only typed text
        // is also held to funcaoData::dataAceita.
        QDate d = v.toDate();
        const bool texto = v.metaType().id() == QMetaType::QString;
        if (!d.isValid() && texto) {
            d = QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(v.toString(), Qt::ISODate);
        }
        // A typed date is held to the same range as the date fields.
        if (!d.isValid() || (texto && !funcaoData::dataAceita(d)))
            throw EBancoErro(QStringLiteral("'%1' não é uma data válida para o campo \"%2\".").arg(v.toString(), c.rotulo));
        return d;
    }
    case TTipoCampo::Hora: {
        if (textoVazio)
            return QVariant();
        QTime t = v.toTime();
        if (!t.isValid())
            throw EBancoErro(QStringLiteral("'%1' não é uma hora válida para o campo \"%2\".").arg(v.toString(), c.rotulo));
        return t;
    }
    case TTipoCampo::Blob:
        return v.toByteArray();
    default:
        return v.toString();
    }
}

// Reads up to quantidade rows into m_linhas and returns how many it read, 0 when there is no
// reader left. Each row vector has a slot for every column, lookup ones included, left null until
// valor computes them.
int TDataSet::buscar(int quantidade)
{
    if (!temCursor())
        return 0;
    int lidas = 0;
    const int n = m_colunasBanco;
    const int total = m_campos.size();
    while (lidas < quantidade) {
        // The lookup and calculated slots past m_colunasBanco stay null in the stored row.
        QVector<QVariant> linha(total);
        if (m_leitura) {
            bool tem = false;
            try {
                tem = m_leitura->proxima(linha);
            } catch (const EBancoErro &) {
                // The reader is released before the error is rethrown. The rows read so far stay,
                // and later reads find no reader.
                fecharCursor();
                throw;
            }
            if (!tem) {
                fecharCursor();
                break;
            }
        } else {
            // next() returning false means either the end of the rows or an error. Only a real
            // error is thrown, and in both cases the reader is released.
            if (!m_cursor->next()) {
                const QSqlError e = m_cursor->lastError();
                fecharCursor();
                if (e.isValid() && e.type() != QSqlError::NoError)
                    lancar(e);
                break;
            }
            for (int i = 0; i < n; ++i)
                linha[i] = m_cursor->value(i);
        }
        // Only the columns listed by montarCampos are converted; the others keep the driver's
        // value.
        for (int i : std::as_const(m_converter))
            linha[i] = converterLido(i, linha[i]);
        m_linhas.append(std::move(linha));
        ++lidas;
    }
    return lidas;
}

// Emits the range of the new rows. With 100 rows loaded and 30 more read, the signal is
// linhasAdicionadas(100, 129).
int TDataSet::carregarMais(int quantidade)
{
    if (m_estado == Inativo || !temCursor())
        return 0;
    const int antes = m_linhas.size();
    const int lidas = buscar(quantidade);
    if (lidas > 0)
        emit linhasAdicionadas(antes, antes + lidas - 1);
    return lidas;
}

// Reads pages of 4096 rows until the reader is gone.
void TDataSet::carregarTudo()
{
    while (temCursor())
        carregarMais(4096);
}

// Clears the rows, the buffer and the position and emits fechado, even in the middle of an edit;
// nothing is posted.
void TDataSet::close()
{
    if (m_estado == Inativo)
        return;
    // Rows read again later cannot be undone row by row: the rollback reloads them instead.
    if (m_antes) {
        // The undo entries point at row positions of the rows now dropped. Once reopened, a
        // rollback reloads through refresh instead of undoing row by row.
        m_desfazer.clear();
        m_reabertoNaTransacao = true;
    }
    fecharCursor();
    m_linhas.clear();
    m_linhas.squeeze();
    m_buffer.clear();
    m_alterados.clear();
    m_linhaEditada = -1;
    m_atual = -1;
    m_eof = m_bof = true;
    m_estado = Inativo;
    emit fechado();
    emit estadoMudou(m_estado);
}

// Remembers the key value of the current row, reopens, and locates that row again. Without a key,
// a key column or a current row, the data set ends on its first row.
void TDataSet::refresh()
{
    const QString k = chave();
    QVariant valorChave;
    if (isOpen() && !k.isEmpty() && temCampo(k) && m_atual >= 0)
        valorChave = field(k);
    close();
    open();
    if (valorChave.isValid() && !valorChave.isNull())
        locate(k, valorChave);
}

// Runs one writing statement. Without a TTransacao on the connection, and when the driver supports
// transactions, it opens a transaction of its own.
void TDataSet::escrever(const QString &sql, const QVariantList &params,
                        const std::function<void(QSqlQuery &)> &aposExecutar)
{
    QSqlDatabase db = banco();
    if (!db.isOpen())
        throw EBancoErro(QStringLiteral("%1: sem conexão com o banco de dados.").arg(objectName()));
    // Inside a TTransacao, the write joins it. An error then propagates without any rollback here,
    // and the TTransacao's owner decides.
    const bool propria = !TTransacao::ativa(m_conexao) && db.driver()->hasFeature(QSqlDriver::Transactions);
    if (propria && !db.transaction())
        lancar(db.lastError());
    try {
        QSqlQuery q(db);
        bool ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &p : params)
                q.addBindValue(p);
            ok = q.exec();
        }
        if (!ok) {
            const QSqlError e = q.lastError();
            // The statement is released before the error is thrown, and so before any rollback,
            // commit or next statement.
            q.clear();
            lancar(e);
        }
        if (aposExecutar)
            aposExecutar(q);
        q.clear();
    } catch (...) {
        // Any exception, including one thrown by aposExecutar, rolls back only a transaction
        // opened here.
        if (propria)
            db.rollback();
        throw;
    }
    // A failed commit is rolled back and thrown with the commit's error.
    if (propria && !db.commit()) {
        const QSqlError e = db.lastError();
        db.rollback();
        lancar(e);
    }
}

// Runs the current SQL as a command and returns the affected row count the driver reports. Only
// double and float parameters are checked against the money columns' range.
int TDataSet::execSQL()
{
    // A command binds its amounts itself: one that no money column can hold is refused
    // before it is sent, as post refuses it.
    for (const QVariant &p : std::as_const(m_parametros)) {
        const int tipo = p.metaType().id();
        if ((tipo == QMetaType::Double || tipo == QMetaType::Float) && !funcaoMoeda::cabeNaColuna(p.toDouble()))
            throw EBancoErro(funcaoMoeda::mensagemLimite(funcaoMoeda::valorParaMoedaExibicao(p.toDouble())));
    }
    int afetadas = 0;
    // A CREATE, ALTER, DROP or RECREATE drops every cached description before it runs.
    if (mudaEstrutura(m_sql))
        esquecerDescricoes();
    escrever(m_sql, m_parametros, [&afetadas](QSqlQuery &q) { afetadas = q.numRowsAffected(); });
    return afetadas;
}

// Reads every remaining row first. A row being inserted counts as one more.
int TDataSet::recordCount()
{
    if (m_estado == Inativo)
        return 0;
    carregarTudo();
    return m_linhas.size() + (m_estado == Inserindo ? 1 : 0);
}

// Looks only at rows already loaded, which is enough because open fetches the first page.
bool TDataSet::isEmpty()
{
    if (m_estado == Inativo)
        return true;
    return m_linhas.isEmpty() && m_estado != Inserindo;
}

// Emits only when the row actually changes. post and remove set m_atual to -2 first, which forces
// the signal.
void TDataSet::moverPara(int linha)
{
    if (m_atual == linha)
        return;
    m_atual = linha;
    emit linhaAtualMudou(m_atual);
}

// Zero-based. The edit is posted first, then pages of 256 are read until the row exists. Out of
// range returns false with the position unchanged.
bool TDataSet::setRecNo(int linha)
{
    exigirAberto();
    if (m_estado == Inserindo || m_estado == Editando)
        post();
    // With 64 rows loaded, setRecNo(600) reads 256 rows at a time until at least 601 are loaded or
    // the rows run out.
    while (linha >= m_linhas.size() && temCursor())
        carregarMais(256);
    if (linha < 0 || linha >= m_linhas.size())
        return false;
    m_bof = m_eof = false;
    moverPara(linha);
    return true;
}

// bof is set; eof is set only when there are no rows.
void TDataSet::first()
{
    exigirAberto();
    if (m_estado == Inserindo || m_estado == Editando)
        post();
    m_bof = true;
    m_eof = m_linhas.isEmpty();
    moverPara(m_linhas.isEmpty() ? -1 : 0);
}

// Past the last loaded row, one more page is tried first. On the true last row, eof is set and the
// current row stays.
void TDataSet::next()
{
    exigirAberto();
    if (m_estado == Inserindo || m_estado == Editando)
        post();
    if (m_atual + 1 >= m_linhas.size() && temCursor())
        carregarMais(256);
    if (m_atual + 1 < m_linhas.size()) {
        m_bof = false;
        m_eof = false;
        moverPara(m_atual + 1);
    } else {
        // The current row is not moved past the end, so field still reads the last row.
        m_eof = true;
    }
}

void TDataSet::prior()
{
    exigirAberto();
    if (m_estado == Inserindo || m_estado == Editando)
        post();
    if (m_atual > 0) {
        m_eof = false;
        m_bof = false;
        moverPara(m_atual - 1);
    } else {
        m_bof = true;
    }
}

// Reads all the rows. With none, the current row is -1 and both bof and eof are set.
void TDataSet::last()
{
    exigirAberto();
    if (m_estado == Inserindo || m_estado == Editando)
        post();
    carregarTudo();
    m_eof = true;
    m_bof = m_linhas.isEmpty();
    moverPara(m_linhas.size() - 1);
}

// "A;B" becomes two fields, and valor must then hold a list of two values. A single name wraps
// valor in a one-element list.
bool TDataSet::locate(const QString &campos, const QVariant &valor, bool ignorarCaixa, bool parcial)
{
    const QStringList nomes = campos.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (nomes.size() > 1)
        return locate(nomes, valor.toList(), ignorarCaixa, parcial);
    return locate(nomes, QVariantList{valor}, ignorarCaixa, parcial);
}

// Every field is checked before scanning, so an unknown name throws even when there are no rows. A
// count of values that differs from the count of fields also throws.
bool TDataSet::locate(const QStringList &campos, const QVariantList &valores, bool ignorarCaixa, bool parcial)
{
    exigirAberto();
    if (m_estado == Inserindo || m_estado == Editando)
        post();
    QVector<int> idx;
    for (const QString &n : campos) {
        const int i = indiceCampo(n);
        exigirCampo(i, n);
        idx.append(i);
    }
    if (idx.size() != valores.size())
        throw EBancoErro(QStringLiteral("%1: número de valores diferente do número de campos.").arg(objectName()));
    // Scans from row 0, reading 1024 more rows whenever the loaded ones run out. Without a match
    // it returns false and leaves the position where it was.
    for (int linha = 0;; ++linha) {
        if (linha >= m_linhas.size()) {
            // The scan ends when no reader is left or a page brings nothing.
            if (!temCursor() || carregarMais(1024) == 0)
                return false;
        }
        bool todos = true;
        for (int k = 0; k < idx.size() && todos; ++k)
            todos = valoresIguais(valor(linha, idx[k]), valores[k], ignorarCaixa, parcial);
        if (todos) {
            m_bof = m_eof = false;
            moverPara(linha);
            return true;
        }
    }
}

int TDataSet::indiceCampo(const QString &nome) const { return m_indice.value(nome.toUpper(), -1); }

// Returns the first column of the first row, or null when there are no rows. The data set lives
// only for this call.
QVariant TDataSet::valorUnico(const QString &conexao, const QString &sql, const QVariantList &parametros)
{
    TDataSet q(conexao, QStringLiteral("qValorUnico"));
    q.setSQL(sql, parametros);
    q.open();
    const QVariant v = q.isEmpty() ? QVariant() : q.field(q.campo(0).nome);
    q.close();
    return v;
}

int TDataSet::executar(const QString &conexao, const QString &sql, const QVariantList &parametros)
{
    TDataSet cmd(conexao, QStringLiteral("qExecutar"));
    cmd.setSQL(sql, parametros);
    return cmd.execSQL();
}

bool TDataSet::campoAlterado(const QString &nome) const { return m_alterados.contains(indiceCampo(nome)); }

const TCampo &TDataSet::campo(const QString &nome) const
{
    const int i = indiceCampo(nome);
    exigirCampo(i, nome);
    return m_campos.at(i);
}

// Returns a reference into m_campos, which montarCampos rebuilds on every open, so a change lasts
// until the next open.
TCampo &TDataSet::campoEditavel(const QString &nome)
{
    const int i = indiceCampo(nome);
    exigirCampo(i, nome);
    return m_campos[i];
}

QStringList TDataSet::nomesCampos() const
{
    QStringList l;
    for (const TCampo &c : m_campos)
        l << c.nome;
    return l;
}

namespace {
// A column declared on the data set rather than read from the statement: display only.
TCampo campoDeclarado(const QString &nome, const QString &rotulo, TTipoCampo tipo)
{
    TCampo c;
    c.nome = nome.toUpper();
    c.rotulo = rotulo;
    c.tipo = tipo;
    // Calculated columns are also marked lookup, so valor and field send both kinds through
    // valorLookup, and setField refuses both.
    c.lookup = true;
    c.somenteLeitura = true;
    return c;
}
} // namespace

// Takes effect at the next open, when montarCampos appends m_lookups. One cache is kept per source
// and source key column, and a new result column on it clears the cache so every entry holds all
// its columns.
void TDataSet::adicionarLookup(const QString &nome, const QString &rotulo, TDataSet *origem,
                               const QString &chaveLocal, const QString &chaveOrigem, const QString &resultado,
                               TTipoCampo tipo, int tamanho, const QString &mascara)
{
    TCampo c = campoDeclarado(nome, rotulo, tipo);
    c.tamanho = tamanho;
    c.mascara = mascara;
    c.lookupOrigem = origem;
    c.lookupChaveLocal = chaveLocal.toUpper();
    c.lookupChaveOrigem = chaveOrigem.toUpper();
    c.lookupResultado = resultado.toUpper();
    m_lookups.append(c);
    bool conectado = false;
    // The source's signals are connected once per source, the first time it appears among the
    // caches.
    for (const CacheLookup &cl : std::as_const(m_caches))
        conectado = conectado || cl.origem == origem;
    if (!conectado) {
        // Rows posted, changed or re-read in the source may change what a key shows.
        auto invalida = [this] { invalidarCaches(); };
        // Any signal from the source clears every cache of this data set, not only the source's.
        connect(origem, &TDataSet::aberto, this, invalida);
        connect(origem, &TDataSet::fechado, this, invalida);
        connect(origem, &TDataSet::linhasAdicionadas, this, invalida);
        connect(origem, &TDataSet::linhaAlterada, this, invalida);
        connect(origem, &TDataSet::linhaRemovida, this, invalida);
    }
    // A second lookup on the same source and key only adds its result column to the existing
    // cache.
    for (CacheLookup &cl : m_caches) {
        if (cl.origem == origem && cl.chave == c.lookupChaveOrigem) {
            if (!cl.colunas.contains(c.lookupResultado)) {
                cl.colunas << c.lookupResultado;
                cl.valores.clear();
            }
            return;
        }
    }
    m_caches.append(CacheLookup{origem, c.lookupChaveOrigem, {c.lookupResultado}, {}});
}

// Also takes effect only at the next open. The function receives a reader that gives the value of
// a database column by name.
void TDataSet::adicionarCalculado(const QString &nome, const QString &rotulo, TTipoCampo tipo, TCalculo calculo)
{
    TCampo c = campoDeclarado(nome, rotulo, tipo);
    c.calculo = std::move(calculo);
    m_lookups.append(c);
}

// Keeps the caches and their columns and drops only the values read.
void TDataSet::invalidarCaches()
{
    for (CacheLookup &c : m_caches)
        c.valores.clear();
}

namespace {
// Rows whose keys one lookup reads at once: a couple of screens of a grid (painting asks
// for the rows on screen only).
const int kLoteLookup = 64;
// Past this many keys a lookup cache starts again, so a long report keeps memory flat.
const int kLimiteCacheLookup = 50000;

// The source's statement without its final ordering, which the lookup does not need
// (an ordering that keeps only some rows stays).
QString semOrdenacao(const QString &sql)
{
    // Removes a trailing ORDER BY that has no parenthesis, placeholder or quote after it.
    static const QRegularExpression ordem(QStringLiteral("\\bORDER\\s+BY\\b[^()?']*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limite(QStringLiteral("\\b(FIRST|SKIP|ROWS|LIMIT|OFFSET|FETCH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    // FIRST, SKIP, ROWS, LIMIT, OFFSET or FETCH anywhere leaves the statement whole, since the
    // ordering then decides which rows remain.
    if (limite.match(sql).hasMatch())
        return sql;
    QString s = sql;
    return s.remove(ordem);
}
} // namespace

// A null key gives null. For an integer local column, text is trimmed and parsed: " 12 " gives 12,
// and "12a" gives null, so it is never sent.
QVariant TDataSet::chaveDeLookup(const TCampo &c, const QVariant &k) const
{
    if (k.isNull())
        return QVariant();
    const int iLocal = indiceCampo(c.lookupChaveLocal);
    const TTipoCampo t = iLocal >= 0 ? m_campos.at(iLocal).tipo : TTipoCampo::Texto;
    // A code typed into an edit arrives as text: only a number can find anything.
    if ((t == TTipoCampo::Inteiro || t == TTipoCampo::InteiroGrande) && k.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qlonglong n = k.toString().trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    return k;
}

// Fills the cache for the key asked for plus up to 63 following loaded rows whose keys are neither
// cached nor already requested. linha -1, from an edit buffer, asks for that one key only.
void TDataSet::buscarLookup(CacheLookup &cl, const TCampo &c, int linha, const QVariant &chave) const
{
    // The key asked for, then the keys of the rows that follow it not yet known: the rows
    // a grid paints next or a report prints next.
    QVariantList chaves{chave};
    // Duplicates are skipped by their key text, so 12 and 12.0 are asked for once.
    QSet<QString> pedidas{chaveTexto(chave)};
    const int iLocal = indiceCampo(c.lookupChaveLocal);
    // With linha 10 and 200 rows loaded, rows 11 to 73 are looked at.
    if (linha >= 0 && iLocal >= 0) {
        const int fim = qMin(int(m_linhas.size()), linha + kLoteLookup);
        for (int r = linha + 1; r < fim; ++r) {
            const QVariant k = chaveDeLookup(c, m_linhas.at(r).at(iLocal));
            if (k.isNull())
                continue;
            const QString t = chaveTexto(k);
            if (cl.valores.contains(t) || pedidas.contains(t))
                continue;
            pedidas.insert(t);
            chaves << k;
        }
    }
    // When the new keys would push the cache past 50000, all its values are dropped first.
    if (cl.valores.size() + chaves.size() > kLimiteCacheLookup)
        cl.valores.clear();

    QHash<QString, QVector<QVariant>> achadas;
    TDataSet *origem = cl.origem;
    const QString tabela = origem->tabela();
    QSqlDatabase db = origem->banco();
    if (!tabela.isEmpty() && db.isOpen()) {
        // An open source narrows what a key finds to its own rows; a closed one is the whole table.
        QString de = tabela;
        QVariantList params;
        // An open source contributes its own statement and values as a subquery, so only its rows
        // can be found. A closed source is queried as its whole table.
        if (origem->isOpen()) {
            de = QLatin1Char('(') + semOrdenacao(origem->sql()) + QLatin1Char(')');
            params = origem->parametros();
        }
        QStringList colunas{QStringLiteral("L.") + cl.chave};
        for (const QString &r : std::as_const(cl.colunas))
            colunas << QStringLiteral("L.") + r;
        // One key per execution of one prepared statement: the engine prepares a list of
        // keys (IN (?, ?, ...)) in time that grows with the list, several times this.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 L WHERE L.%3 = ?")
                                .arg(colunas.join(QStringLiteral(", ")), de, cl.chave);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        // Result columns registered under the source's table are converted as that table describes
        // them. The rest keep the driver's value.
        QVector<const TCampo *> registrados;
        for (const QString &r : std::as_const(cl.colunas))
            registrados << campoRegistrado(tabela, r);
        // The source's values take the first placeholders, and the key takes the last one, after
        // them.
        const int posChave = int(params.size());
        for (int i = 0; ok && i < posChave; ++i)
            q.bindValue(i, params.at(i));
        for (const QVariant &k : std::as_const(chaves)) {
            if (!ok)
                break;
            q.bindValue(posChave, k);
            ok = q.exec();
            while (ok && q.next()) {
                QVector<QVariant> v(cl.colunas.size());
                for (int i = 0; i < v.size(); ++i)
                    v[i] = registrados.at(i) ? converterValor(*registrados.at(i), q.value(i + 1)) : q.value(i + 1);
                // Stored under the key text of the key the database returns, which chaveTexto
                // makes match the text of the key sent.
                achadas.insert(chaveTexto(q.value(0)), v);
            }
        }
        // A failure only warns. The keys asked for are still recorded below, as not found.
        if (!ok)
            qWarning("%s: lookup em %s falhou: %s", qPrintable(objectName()), qPrintable(tabela),
                     qPrintable(q.lastError().text()));
    }
    // Keys not found are remembered too (as empty), so a grid does not ask for them on every paint.
    for (const QVariant &k : std::as_const(chaves)) {
        const QString t = chaveTexto(k);
        // A key not returned gets an empty vector, which valorLookup reads as null.
        cl.valores.insert(t, achadas.value(t));
    }
}

// Gives the value of a calculated or lookup column for a loaded row, or for the edit buffer when
// linha is the row being edited or -1.
QVariant TDataSet::valorLookup(int linha, const TCampo &c) const
{
    if (c.calculo) {
        // A calculated column reads the buffer while a row is inserted or edited, so its value
        // follows what is being typed.
        const bool doBuffer = (linha == m_linhaEditada || linha < 0) && !m_buffer.isEmpty();
        return c.calculo([this, linha, doBuffer](const QString &coluna) {
            const int i = indiceCampo(coluna);
            if (i < 0 || i >= m_colunasBanco)
                return QVariant();
            return doBuffer ? m_buffer.value(i) : m_linhas.value(linha).value(i);
        });
    }
    if (!c.lookupOrigem)
        return QVariant();
    // A lookup whose local key column is not among the fields gives null.
    const int iLocal = indiceCampo(c.lookupChaveLocal);
    if (iLocal < 0)
        return QVariant();
    const bool doBuffer = (linha == m_linhaEditada || linha < 0) && !m_buffer.isEmpty();
    const QVariant k = chaveDeLookup(c, doBuffer ? m_buffer.value(iLocal) : m_linhas.at(linha).value(iLocal));
    if (k.isNull())
        return QVariant();
    const QString texto = chaveTexto(k);
    for (CacheLookup &cl : m_caches) {
        if (cl.origem != c.lookupOrigem || cl.chave != c.lookupChaveOrigem)
            continue;
        auto it = cl.valores.constFind(texto);
        // The row being edited asks again for a key not found: its register may have
        // been made meanwhile.
        if (it == cl.valores.constEnd() || (doBuffer && it->isEmpty())) {
            buscarLookup(cl, c, doBuffer ? -1 : linha, k);
            it = cl.valores.constFind(texto);
        }
        // The result column's position in the cache entry. A missing column or a short entry gives
        // null.
        const int j = cl.colunas.indexOf(c.lookupResultado);
        if (it == cl.valores.constEnd() || j < 0 || j >= it->size())
            return QVariant();
        return it->at(j);
    }
    return QVariant();
}

// Returns the value at a row and column, taken from the buffer for the row being edited. Rows not
// loaded and bad indices give null.
QVariant TDataSet::valor(int linha, int coluna) const
{
    if (linha < 0 || coluna < 0 || coluna >= m_campos.size())
        return QVariant();
    const TCampo &c = m_campos.at(coluna);
    if (c.lookup) {
        // A lookup on a row beyond the loaded ones gives null, unless that row is the one being
        // edited.
        if (linha >= m_linhas.size() && linha != m_linhaEditada)
            return QVariant();
        return valorLookup(linha, c);
    }
    // The row being edited shows its buffer, so grids paint unposted changes.
    if (linha == m_linhaEditada && !m_buffer.isEmpty())
        return m_buffer.at(coluna);
    if (linha >= m_linhas.size())
        return QVariant();
    return m_linhas.at(linha).at(coluna);
}

// Gives the value of a field of the current row. While inserting or editing, it always comes from
// the buffer, even when no row is current.
QVariant TDataSet::field(const QString &nome) const
{
    exigirAberto();
    const int i = indiceCampo(nome);
    exigirCampo(i, nome);
    // Without a current row outside an edit, the result is null.
    if (m_estado == Inserindo || m_estado == Editando) {
        if (m_campos.at(i).lookup)
            return valorLookup(-1, m_campos.at(i));
        return m_buffer.at(i);
    }
    if (m_atual < 0)
        return QVariant();
    return valor(m_atual, i);
}

// Text form for editing: dates as dd/MM/yyyy, times as HH:mm:ss, and amounts through
// funcaoMoeda::valorParaTexto. Other types use toString without masks.
QString TDataSet::fieldTexto(const QString &nome) const
{
    const QVariant v = field(nome);
    if (v.isNull())
        return QString();
    const TCampo &c = campo(nome);
    switch (c.tipo) {
    case TTipoCampo::Data:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TTipoCampo::Hora:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TTipoCampo::Valor:
        return funcaoMoeda::valorParaTexto(v.toDouble());
    default:
        return v.toString();
    }
}

QString TDataSet::fieldExibicao(const QString &nome) const
{
    return textoExibicao(campo(nome), field(nome));
}

QString TDataSet::exibicao(int linha, int coluna) const
{
    if (coluna < 0 || coluna >= m_campos.size())
        return QString();
    return textoExibicao(m_campos.at(coluna), valor(linha, coluna));
}

// Only the count of zeros in the format matters; other characters are ignored. With "000000", 42
// gives "000042" and -42 gives "-000042".
QString TDataSet::formatarInteiro(qlonglong v, const QString &formato)
{
    if (formato.isEmpty())
        return QString::number(v);
    // A count smaller than the digits never cuts them, since rightJustified does not truncate.
    const int zeros = formato.count(QLatin1Char('0'));
    const QString n = QString::number(std::llabs(v)).rightJustified(zeros, QLatin1Char('0'));
    return v < 0 ? QStringLiteral("-") + n : n;
}

// Text shown in grids and reports: integers through their format, dates, times, amounts and reals
// in fixed forms, and blobs as nothing.
QString TDataSet::textoExibicao(const TCampo &c, const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (c.tipo) {
    case TTipoCampo::Inteiro:
    case TTipoCampo::InteiroGrande:
        return formatarInteiro(v.toLongLong(), c.formato);
    case TTipoCampo::Data:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TTipoCampo::Hora:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TTipoCampo::DataHora:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case TTipoCampo::Valor:
        return funcaoMoeda::valorParaMoedaExibicao(v.toDouble());
    case TTipoCampo::Real:
        return funcaoMoeda::valorParaTextoAgrupado(v.toDouble());
    case TTipoCampo::Blob:
        return QString();
    default: {
        const QString t = v.toString();
        // Masked columns without stored literals show the mask's literals.
        if (!c.mascara.isEmpty()) {
            // A mask with "0" as its second part marks text stored without the mask's literals.
            // The literals are put back for display.
            const QStringList partes = c.mascara.split(QLatin1Char(';'));
            if (partes.size() >= 2 && partes.at(1) == QLatin1String("0")) {
                const QString padrao = partes.at(0);
                QString saida;
                int k = 0;
                for (QChar ch : padrao) {
                    if (ch == QLatin1Char('9') || ch == QLatin1Char('0') || ch == QLatin1Char('A') || ch == QLatin1Char('L')) {
                        if (k < t.size())
                            saida += t.at(k++);
                    } else if (k < t.size()) {
                        saida += ch;
                    }
                }
                // "99999-999;0" with "12345678" gives "12345-678". If the text is longer than the
                // mask's placeholders, the raw text is shown instead.
                if (k == t.size())
                    return saida;
            }
        }
        return t;
    }
    }
}

// Writes into the buffer, starting an edit when the data set is navigating. Lookup and calculated
// columns are refused.
void TDataSet::setField(const QString &nome, const QVariant &valorNovo)
{
    exigirAberto();
    const int i = indiceCampo(nome);
    exigirCampo(i, nome);
    const TCampo &c = m_campos.at(i);
    if (c.lookup)
        throw EBancoErro(QStringLiteral("O campo \"%1\" não pode ser modificado.").arg(c.rotulo));
    if (m_estado == Navegando)
        edit();
    QVariant v = valorNovo;
    // Empty text for a non-text column becomes null, so clearing a numeric or date edit stores
    // nothing rather than failing at post.
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty() && c.tipo != TTipoCampo::Texto
        && c.tipo != TTipoCampo::TextoFixo && c.tipo != TTipoCampo::Memo)
        v = QVariant();
    m_buffer[i] = v;
    m_alterados.insert(i);
    // linhaAlterada lets grids repaint an edited row. A row being inserted has no row number yet,
    // so only campoMudou is emitted.
    if (m_linhaEditada >= 0)
        emit linhaAlterada(m_linhaEditada);
    emit campoMudou(c.nome);
}

// Posts any pending edit first. It then starts an all-null buffer that is not tied to any row.
void TDataSet::append()
{
    exigirAberto();
    if (m_estado == Inserindo || m_estado == Editando)
        post();
    // The buffer has a slot for every column, declared ones included.
    m_buffer = QVector<QVariant>(m_campos.size());
    m_alterados.clear();
    m_linhaEditada = -1;
    m_estado = Inserindo;
    emit estadoMudou(m_estado);
}

// Copies the current row into the buffer. Calling it again during an insert or an edit does
// nothing.
void TDataSet::edit()
{
    exigirAberto();
    if (m_estado == Inserindo || m_estado == Editando)
        return;
    if (m_atual < 0)
        throw EBancoErro(QStringLiteral("%1: não há registro para editar.").arg(objectName()));
    m_buffer = m_linhas.at(m_atual);
    m_alterados.clear();
    m_linhaEditada = m_atual;
    m_estado = Editando;
    emit estadoMudou(m_estado);
}

// The stored rows are untouched. linhaAlterada makes views repaint the edited row without its
// buffer.
void TDataSet::cancel()
{
    if (m_estado != Inserindo && m_estado != Editando)
        return;
    const int linha = m_linhaEditada;
    m_buffer.clear();
    m_alterados.clear();
    m_linhaEditada = -1;
    m_estado = Navegando;
    // Only an edited row is repainted; a cancelled insert has no row to repaint.
    if (linha >= 0)
        emit linhaAlterada(linha);
    emit estadoMudou(m_estado);
    emit linhaAtualMudou(m_atual);
}

// Checks only required columns that are writable. Text holding only blanks counts as empty.
void TDataSet::validarObrigatorios() const
{
    for (int i = 0; i < m_colunasBanco; ++i) {
        const TCampo &c = m_campos.at(i);
        if (!c.obrigatorio || !m_gravavel.value(i))
            continue;
        const QVariant &v = m_buffer.at(i);
        const bool vazio = v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty());
        if (vazio)
            throw EBancoErro(QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(c.rotulo));
    }
}

// The column names of this data set's own table, in statement order.
QStringList TDataSet::colunasTabela() const
{
    QStringList l;
    for (int i = 0; i < m_colunasBanco; ++i)
        if (m_gravavel.value(i))
            l << m_campos.at(i).nome;
    return l;
}

// Reads the single RETURNING row, converting each value by its column's description, in the order
// of colunas. No row gives an empty result, which post reads as a row not found.
QVector<QVariant> TDataSet::executarRetorno(QSqlQuery &q, const QVector<int> &colunas)
{
    QVector<QVariant> r;
    if (colunas.isEmpty() || !q.isSelect())
        return r;
    if (q.next()) {
        for (int k = 0; k < colunas.size(); ++k)
            r.append(converterLido(colunas[k], q.value(k)));
    }
    return r;
}

// Builds the WHERE clause for a row, using the row as read rather than the buffer, and appends its
// values to params. A key gives "K = ?".
QString TDataSet::ondeLinha(const QVector<QVariant> &original, QVariantList &params) const
{
    const QString k = chave();
    const int iChave = k.isEmpty() ? -1 : indiceCampo(k);
    if (iChave >= 0) {
        params << original.at(iChave);
        return k + QStringLiteral(" = ?");
    }
    // No key column: the row is the one whose stored values are all still these.
    QStringList onde;
    // Without a key, every writable column except memos and blobs must still hold its read value,
    // and nulls are matched with IS NULL. With no such column the clause is empty, and remove
    // refuses to delete.
    for (int i = 0; i < m_colunasBanco; ++i) {
        const TTipoCampo t = m_campos.at(i).tipo;
        if (!m_gravavel.value(i) || t == TTipoCampo::Memo || t == TTipoCampo::Blob)
            continue;
        if (original.at(i).isNull()) {
            onde << m_campos.at(i).nome + QStringLiteral(" IS NULL");
        } else {
            onde << m_campos.at(i).nome + QStringLiteral(" = ?");
            params << original.at(i);
        }
    }
    return onde.join(QStringLiteral(" AND "));
}

// Writes the buffer: an INSERT of the changed writable columns, or an UPDATE of them on the row as
// read. The returned values then replace the buffer in the stored rows.
void TDataSet::post()
{
    if (m_estado != Inserindo && m_estado != Editando)
        return;
    // Needs a table, either set explicitly or read from the SQL.
    const QString tab = tabela();
    if (tab.isEmpty())
        throw EBancoErro(QStringLiteral("%1: não é possível gravar: tabela desconhecida.").arg(objectName()));
    validarObrigatorios();

    // Convert before touching the database: a bad value must not leave half a write.
    QVector<int> enviar;
    QVariantList valores;
    // Only writable columns that setField touched are sent. All of them are converted before
    // anything reaches the database, so a bad value throws with nothing written.
    for (int i = 0; i < m_colunasBanco; ++i) {
        if (!m_gravavel.value(i) || !m_alterados.contains(i))
            continue;
        enviar.append(i);
        valores.append(converterGravar(i, m_buffer.at(i)));
    }
    // Columns read back as stored (padding, defaults, codes); blobs stay as sent.
    QVector<int> retorno;
    QStringList nomesRetorno;
    // Every writable column except memos and blobs is read back, so defaults, padding and
    // generated keys show as stored.
    for (int i = 0; i < m_colunasBanco; ++i) {
        if (!m_gravavel.value(i))
            continue;
        const TTipoCampo t = m_campos.at(i).tipo;
        if (t == TTipoCampo::Memo || t == TTipoCampo::Blob)
            continue;
        retorno.append(i);
        nomesRetorno << m_campos.at(i).nome;
    }
    const QString k = chave();
    const int iChave = k.isEmpty() ? -1 : indiceCampo(k);

    QString sql;
    // The placeholders are in order: the SET or VALUES values first, then the WHERE values that
    // ondeLinha appends.
    QVariantList params = valores;
    if (m_estado == Inserindo) {
        QStringList cols, marcas;
        for (int i : std::as_const(enviar)) {
            cols << m_campos.at(i).nome;
            marcas << QStringLiteral("?");
        }
        // An insert with nothing typed lets the table fill every column.
        if (cols.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tab);
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tab, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    } else {
        if (enviar.isEmpty()) {
            // Nothing changed: nothing to send.
            const int linha = m_linhaEditada;
            m_buffer.clear();
            m_linhaEditada = -1;
            m_estado = Navegando;
            emit linhaAlterada(linha);
            emit estadoMudou(m_estado);
            return;
        }
        QStringList sets;
        for (int i : std::as_const(enviar))
            sets << m_campos.at(i).nome + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(tab, sets.join(QStringLiteral(", ")), ondeLinha(m_linhas.at(m_linhaEditada), params));
    }
    // RETURNING is asked for on every insert and on updates with a key. An update without a key is
    // checked by its affected row count instead.
    const bool comRetorno = !nomesRetorno.isEmpty() && (iChave >= 0 || m_estado == Inserindo);
    if (comRetorno)
        sql += QStringLiteral(" RETURNING ") + nomesRetorno.join(QStringLiteral(", "));

    QVector<QVariant> lidos;
    const bool editando = m_estado == Editando;
    // The state is saved before the write, so a rollback of a TTransacao can bring this edit back.
    lembrarAntesDeGravar();
    escrever(sql, params, [&](QSqlQuery &q) {
        int afetadas = -1;
        if (comRetorno)
            lidos = executarRetorno(q, retorno);
        else
            afetadas = q.numRowsAffected();
        // An update that finds no row throws inside escrever, so a transaction of its own is
        // rolled back.
        if (editando && ((comRetorno && lidos.isEmpty()) || (!comRetorno && afetadas == 0)))
            throw EBancoErro(QStringLiteral("O registro não foi encontrado no banco de dados: foi alterado ou excluído por outro usuário."));
    });

    // The stored row is the buffer with the sent values in their converted form and the returned
    // values laid over them.
    QVector<QVariant> linha = m_buffer;
    for (int i : std::as_const(enviar))
        linha[i] = converterGravar(i, m_buffer.at(i));
    for (int j = 0; j < lidos.size(); ++j)
        linha[retorno[j]] = lidos[j];
    // Lookup and calculated slots are nulled in the stored row, so they are computed again from
    // the new key.
    for (int i = m_colunasBanco; i < linha.size(); ++i)
        linha[i] = QVariant();
    if (m_estado == Inserindo) {
        m_linhas.append(linha);
        const int nova = m_linhas.size() - 1;
        // The new row goes at the end of the loaded rows and becomes the current row.
        anotar({Desfazer::Inserida, nova, {}});
        m_buffer.clear();
        m_alterados.clear();
        m_estado = Navegando;
        m_bof = m_eof = false;
        emit linhasAdicionadas(nova, nova);
        emit estadoMudou(m_estado);
        m_atual = -2; // force the signal
        moverPara(nova);
    } else {
        const int l = m_linhaEditada;
        // The row as it was before the update is kept for undo, then replaced.
        anotar({Desfazer::Alterada, l, m_linhas.at(l)});
        m_linhas[l] = linha;
        m_buffer.clear();
        m_alterados.clear();
        m_linhaEditada = -1;
        m_estado = Navegando;
        emit linhaAlterada(l);
        emit estadoMudou(m_estado);
    }
}

// Deletes the current row. During an insert it only cancels, and during an edit it discards the
// buffer and then deletes.
void TDataSet::remove()
{
    exigirAberto();
    if (m_estado == Inserindo) {
        cancel();
        return;
    }
    if (m_estado == Editando)
        cancel();
    if (m_atual < 0)
        throw EBancoErro(QStringLiteral("%1: não há registro para excluir.").arg(objectName()));
    QVariantList params;
    // The row as stored locates the record, by key or by all its values.
    const QString onde = ondeLinha(m_linhas.at(m_atual), params);
    if (onde.isEmpty())
        throw EBancoErro(QStringLiteral("%1: não é possível excluir sem chave.").arg(objectName()));
    lembrarAntesDeGravar();
    escrever(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela(), onde), params);
    const int linha = m_atual;
    anotar({Desfazer::Removida, linha, m_linhas.at(linha)});
    m_linhas.removeAt(linha);
    emit linhaRemovida(linha);
    // When the last loaded row goes but more remain to be read, one is fetched so the data set
    // does not look empty.
    if (m_linhas.isEmpty() && temCursor())
        buscar(1);
    m_eof = m_linhas.isEmpty();
    m_bof = m_linhas.isEmpty();
    m_atual = -2;
    // The position stays at the same index, or moves to the new last row. Removing row 4 of five
    // rows makes row 3 current, and removing the only row leaves -1.
    moverPara(qMin(linha, int(m_linhas.size()) - 1));
}

// ---------------------------------------------------------------------------

void TDataSet::lembrarAntesDeGravar()
{
    // Only the first write inside a TTransacao saves the state. Outside a transaction nothing is
    // saved or recorded.
    if (m_antes || !TTransacao::ativa(m_conexao))
        return;
    m_antes.reset(new Antes{m_estado, m_buffer, m_alterados, m_linhaEditada, m_atual});
    m_desfazer.clear();
    m_reabertoNaTransacao = false;
    tocados()[m_conexao].append(this);
}

// After a reopen inside the transaction nothing more is recorded, since row positions no longer
// match.
void TDataSet::anotar(Desfazer d)
{
    if (m_antes && !m_reabertoNaTransacao)
        m_desfazer.append(std::move(d));
}

// Called after a successful commit, and after a restore, to drop the saved state.
void TDataSet::esquecer()
{
    m_antes.reset();
    m_desfazer.clear();
    m_reabertoNaTransacao = false;
}

// Undoes this data set's writes of a transaction that was rolled back or failed to commit. Rows
// are put back from the undo list, or reloaded when the set was reopened meanwhile.
void TDataSet::restaurar()
{
    if (!m_antes)
        return;
    const Antes antes = *m_antes;
    const bool recarregar = m_reabertoNaTransacao;
    // A single row being confirmed comes back in its edit, so the window can correct it and
    // confirm again; after a series of rows the data set is simply browsed again.
    if (!recarregar && m_desfazer.isEmpty()) {
        esquecer(); // nothing reached the rows (the write itself failed): the edit is still pending
        return;
    }
    // The edit is brought back only when a single write was recorded, the data set is navigating
    // again, and the saved state was an insert, or an edit of a row that still exists.
    const bool voltarEdicao = !recarregar && m_desfazer.size() == 1 && m_estado == Navegando
        && (antes.estado == Inserindo || (antes.estado == Editando && antes.linhaEditada < m_linhas.size()));
    // The entries are undone newest first, so the positions recorded for earlier steps are right
    // again when they are reached.
    for (int i = m_desfazer.size() - 1; i >= 0; --i) {
        const Desfazer &d = m_desfazer.at(i);
        if (d.tipo == Desfazer::Inserida && d.linha < m_linhas.size())
            m_linhas.removeAt(d.linha);
        else if (d.tipo == Desfazer::Alterada && d.linha < m_linhas.size())
            m_linhas[d.linha] = d.valores;
        else if (d.tipo == Desfazer::Removida && d.linha <= m_linhas.size())
            m_linhas.insert(d.linha, d.valores);
    }
    esquecer();
    // A refresh that fails leaves the rows as they are without an error.
    if (recarregar && isOpen()) {
        try {
            refresh();
        } catch (const EBancoErro &) {
            // The rows stay as read; the window shows them and the next refresh corrects them.
        }
    } else if (isOpen()) {
        // Without a reload, the old position is kept within range, and aberto makes views reread
        // the rows and clears the lookup caches.
        m_bof = m_eof = m_linhas.isEmpty();
        m_atual = m_linhas.isEmpty() ? -1 : qBound(0, antes.atual, int(m_linhas.size()) - 1);
        emit aberto();
    }
    if (!isOpen())
        return;
    // The buffer, the changed columns and the edited row return as they were before the write, so
    // the same post can be tried again.
    if (voltarEdicao) {
        m_estado = antes.estado;
        m_buffer = antes.buffer;
        m_alterados = antes.alterados;
        m_linhaEditada = antes.estado == Editando ? antes.linhaEditada : -1;
    } else if (m_estado == Inserindo || m_estado == Editando) {
        // A later row was being written when it failed: its edit goes with the rest.
        m_estado = Navegando;
        m_buffer.clear();
        m_alterados.clear();
        m_linhaEditada = -1;
    }
    emit estadoMudou(m_estado);
    emit linhaAtualMudou(m_atual);
}

// Only one TTransacao can be open per connection: a second one throws before touching the
// database.
TTransacao::TTransacao(const QString &nomeConexao) : m_conexao(nomeConexao)
{
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    // The count is set only after the database starts the transaction, so a failed start leaves
    // the connection free.
    if (transacoesAtivas().value(m_conexao) > 0)
        throw EBancoErro(QStringLiteral("Já existe uma transação aberta nesta conexão."));
    if (!db.transaction())
        lancar(db.lastError(), QStringLiteral("Não foi possível iniciar a transação."));
    transacoesAtivas()[m_conexao] = 1;
    m_aberta = true;
}

TTransacao::~TTransacao()
{
    if (m_aberta)
        rollback();
}

// A second commit, or a commit after rollback, does nothing.
void TTransacao::commit()
{
    if (!m_aberta)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
    // The transaction is marked closed and its data sets are taken before the commit, so a failed
    // commit neither leaves the connection marked active nor rolls back again in the destructor.
    m_aberta = false;
    transacoesAtivas().remove(m_conexao);
    const QList<QPointer<TDataSet>> ds = tocados().take(m_conexao);
    // On failure every touched data set restores its rows before the error is thrown. On success
    // each one drops its saved state.
    if (!db.commit()) {
        const QSqlError e = db.lastError();
        db.rollback();
        for (const QPointer<TDataSet> &d : ds)
            if (d)
                d->restaurar();
        lancar(e);
    }
    for (const QPointer<TDataSet> &d : ds)
        if (d)
            d->esquecer();
}

// The destructor calls this when neither commit nor rollback has run. The touched data sets then
// restore their rows.
void TTransacao::rollback()
{
    if (!m_aberta)
        return;
    m_aberta = false;
    transacoesAtivas().remove(m_conexao);
    QSqlDatabase::database(m_conexao, false).rollback();
    for (const QPointer<TDataSet> &d : tocados().take(m_conexao))
        if (d)
            d->restaurar();
}

// True only while a TTransacao is open on this connection.
bool TTransacao::ativa(const QString &nomeConexao) { return transacoesAtivas().value(nomeConexao) > 0; }

// Prepares once on the connection, without opening it. Preparation errors throw immediately.
TPreparada::TPreparada(const QString &nomeConexao, const QString &sql) : m_q(QSqlDatabase::database(nomeConexao, false))
{
    m_q.setForwardOnly(true);
    if (!m_q.prepare(sql))
        lancar(m_q.lastError());
}

// Binds the values by position and runs again, then returns the same query for reading its rows.
// Positions not given keep their earlier values.
QSqlQuery &TPreparada::executar(const QVariantList &parametros)
{
    for (int i = 0; i < parametros.size(); ++i)
        m_q.bindValue(i, parametros.at(i));
    if (!m_q.exec())
        lancar(m_q.lastError());
    return m_q;
}
