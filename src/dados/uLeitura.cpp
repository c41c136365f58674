/*
 * Runs a SELECT through the Firebird client API directly, on the attachment that Qt's QIBASE
 * driver already holds, but in a transaction of its own. abrir starts that transaction and
 * prepares the statement. It returns null for anything that is not a plain select, or whose
 * parameters or columns it cannot bind, and otherwise binds the parameters through preencher and
 * fetches the first row. proxima then hands out rows converted by Dados::valor, reading blobs on
 * the same transaction. Each Dados with a live statement sits in a process-wide list, so
 * encerrarLeituras can end every reading on one attachment before its connection closes.
 */
#include "dados/uLeitura.h"

#include "dados/uDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDriver>
#include <QSqlField>
#include <QTime>
#include <cmath>
#include <cstring>
#include <utility>
#include <ibase.h>

namespace {

const QDate kDataBase(1858, 11, 17); // the engine's day zero

// One column's or parameter's buffer: sqldata points into dados, and sqlind points to nulo, where
// a negative value means NULL. dados must not be resized after sqldata is taken from it, or the
// pointer is left on freed bytes.
struct Coluna {
    QByteArray dados;
    short nulo = 0;
};

// XSQLDA blocks come from calloc in novoXsqlda, so they are released with free.
struct XsqldaLivre {
    void operator()(XSQLDA *x) const { std::free(x); }
};
using Xsqlda = std::unique_ptr<XSQLDA, XsqldaLivre>;

// A zeroed descriptor with room for n variables, at least one so an empty parameter list still
// gets a valid block. Example: novoXsqlda(0) gives sqln 1. The engine reports in sqld how many
// variables it really needs, which may exceed sqln.
Xsqlda novoXsqlda(int n)
{
    n = std::max(1, n);
    auto *x = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    x->version = SQLDA_VERSION1;
    x->sqln = short(n);
    return Xsqlda(x);
}

// The vector holds an error when its first pair is isc_arg_gds with a non-zero code.
bool temErro(const ISC_STATUS *st) { return st[0] == 1 && st[1] > 0; }

bool contem(const ISC_STATUS *st, ISC_STATUS codigo)
{
    // The vector is pairs of (kind, value) ending in isc_arg_end.
    for (const ISC_STATUS *p = st; *p != isc_arg_end;) {
        const ISC_STATUS tipo = *p++;
        if (tipo == isc_arg_gds && *p == codigo)
            return true;
        // A C-string argument takes two slots after its kind (a length and a pointer); every other
        // kind takes one.
        p += tipo == isc_arg_cstring ? 2 : 1;
    }
    return false;
}

// The engine's text as the driver gives it: its lines joined by " - ", and its SQLCODE.
[[noreturn]] void lancar(const ISC_STATUS *st)
{
    // The SQLCODE is taken from the untouched vector. fb_interpret then moves p one message at a
    // time and returns zero when none is left, so the loop joins every message in order.
    const int codigo = int(isc_sqlcode(st));
    QString texto;
    char buf[512];
    const ISC_STATUS *p = st;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" - ");
        texto += QString::fromUtf8(buf);
    }
    throw EBancoErro(texto, codigo);
}

// The driver's attachment: its handle() holds the client's isc_db_handle (an unsigned int).
isc_db_handle anexo(const QSqlDatabase &db)
{
    // Anything but an open QIBASE driver yields 0, which callers read as no attachment.
    if (db.driverName() != QLatin1String("QIBASE") || !db.driver())
        return 0;
    const QVariant h = db.driver()->handle();
    // The handle is read only when the variant is exactly as wide as isc_db_handle; any other
    // width yields 0.
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        return 0;
    return *static_cast<const isc_db_handle *>(h.constData());
}

// The registry of Dados that still hold a statement. The TLeitura constructor adds to it and
// encerrar removes from it; it is built on first use.
QList<TLeitura::Dados *> &vivas()
{
    static QList<TLeitura::Dados *> v;
    return v;
}

} // namespace

// One reading. The attachment is borrowed from the driver and never detached here. The transaction
// and statement belong to this reading, the output descriptor's sqlvar point into colunas, and st
// is the status vector for every call except cleanup.
struct TLeitura::Dados {
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0;
    isc_stmt_handle comando = 0;
    Xsqlda saida;
    QVector<Coluna> colunas;
    ISC_STATUS_ARRAY st{};
    bool linhaPronta = false; // the first row, fetched when the statement ran

    // Destroying a reading mid-list still drops its statement and ends its transaction.
    ~Dados() { encerrar(); }

    // Can be called repeatedly: handles are zeroed once released, so a second call only
    // unregisters again. It uses its own status vector, so an error already in st survives it.
    // Nothing was written, so a commit is tried first, and the transaction is rolled back only if
    // the commit fails.
    void encerrar()
    {
        vivas().removeAll(this);
        ISC_STATUS_ARRAY s{};
        if (comando)
            isc_dsql_free_statement(s, &comando, DSQL_drop);
        comando = 0;
        if (transacao && isc_commit_transaction(s, &transacao))
            isc_rollback_transaction(s, &transacao);
        transacao = 0;
    }

    // Reads the whole blob into memory in 32 KiB pieces on this reading's transaction. A full
    // segment (0) and a partial one (isc_segment) are both appended. Any other result ends the
    // loop, and only end-of-blob counts as success. The blob is closed with a separate vector so
    // that the error in st reaches lancar.
    QByteArray lerBlob(ISC_QUAD id)
    {
        isc_blob_handle blob = 0;
        if (isc_open_blob2(st, &banco, &transacao, &blob, &id, 0, nullptr))
            lancar(st);
        QByteArray r;
        char buf[32768];
        for (;;) {
            unsigned short lido = 0;
            const ISC_STATUS s = isc_get_segment(st, &blob, &lido, sizeof buf, buf);
            if (s != 0 && s != isc_segment)
                break;
            r.append(buf, lido);
        }
        const bool fim = st[1] == isc_segstr_eof;
        ISC_STATUS_ARRAY s2{};
        isc_close_blob(s2, &blob);
        if (!fim)
            lancar(st);
        return r;
    }

    // Column i of the last fetched row as a QVariant. A NULL in a nullable column gives a null
    // variant of the same type the non-null path produces, so a column's type never changes with
    // its values.
    QVariant valor(int i)
    {
        const XSQLVAR &v = saida->sqlvar[i];
        // The low bit of sqltype marks the column as nullable; masking it off leaves the base
        // type.
        const int tipo = v.sqltype & ~1;
        const char *b = colunas[i].dados.constData();
        if ((v.sqltype & 1) && colunas[i].nulo < 0) {
            switch (tipo) {
            case SQL_VARYING: case SQL_TEXT: return QVariant(QMetaType::fromType<QString>());
            case SQL_SHORT: case SQL_LONG: case SQL_INT64:
                if (v.sqlscale < 0)
                    return QVariant(QMetaType::fromType<double>());
                return QVariant(tipo == SQL_INT64 ? QMetaType::fromType<qlonglong>() : QMetaType::fromType<int>());
            case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: return QVariant(QMetaType::fromType<double>());
            case SQL_TIMESTAMP: return QVariant(QMetaType::fromType<QDateTime>());
            case SQL_TYPE_DATE: return QVariant(QMetaType::fromType<QDate>());
            case SQL_TYPE_TIME: return QVariant(QMetaType::fromType<QTime>());
            case SQL_BLOB: return QVariant(QMetaType::fromType<QByteArray>());
            case SQL_BOOLEAN: return QVariant(QMetaType::fromType<bool>());
            default: return QVariant();
            }
        }
        // Scaled integers become double: a column stored as 12345 with sqlscale -2 yields 123.45.
        // Unscaled integers stay integral.
        const auto escala = [&v](qint64 x) -> QVariant {
            if (v.sqlscale >= 0)
                return x;
            return double(x) * std::pow(10.0, v.sqlscale);
        };
        switch (tipo) {
        case SQL_VARYING: {
            short n;
            std::memcpy(&n, b, sizeof n);
            // A VARYING buffer starts with its byte length as a short, followed by the text.
            return QString::fromUtf8(b + sizeof(short), n);
        }
        case SQL_TEXT:
            // CHAR text spans the whole declared length, trailing padding included.
            return QString::fromUtf8(b, v.sqllen);
        case SQL_SHORT: {
            short x;
            std::memcpy(&x, b, sizeof x);
            return v.sqlscale < 0 ? escala(x) : QVariant(int(x));
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, b, sizeof x);
            return v.sqlscale < 0 ? escala(x) : QVariant(int(x));
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, b, sizeof x);
            return v.sqlscale < 0 ? escala(x) : QVariant(qlonglong(x));
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, b, sizeof x);
            return double(x);
        }
        case SQL_DOUBLE: case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, b, sizeof x);
            return x;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP t;
            std::memcpy(&t, b, sizeof t);
            // The engine counts time in ten-thousandths of a second since midnight; dividing by 10
            // gives milliseconds. Example: 10:00 is 360000000, which becomes 36000000 ms.
            return QDateTime(kDataBase.addDays(t.timestamp_date), QTime(0, 0).addMSecs(int(t.timestamp_time / 10)));
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, b, sizeof d);
            return kDataBase.addDays(d);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, b, sizeof t);
            return QTime(0, 0).addMSecs(int(t / 10));
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, b, sizeof id);
            // The blob is read on the spot, so the row holds its full content and not its id.
            return lerBlob(id);
        }
        case SQL_BOOLEAN:
            return *reinterpret_cast<const FB_BOOLEAN *>(b) != FB_FALSE;
        default:
            return QVariant();
        }
    }
};

namespace {

// The statement's kind, from the engine.
int tipoDoComando(ISC_STATUS *st, isc_stmt_handle *comando)
{
    // The reply is the item code, a two-byte little-endian length, then a value of that length,
    // which isc_vax_integer decodes. Returns -1 when the call fails or the reply starts with
    // another item.
    char item = isc_info_sql_stmt_type;
    char buf[16] = {};
    if (isc_dsql_sql_info(st, comando, 1, &item, sizeof buf, buf) || buf[0] != isc_info_sql_stmt_type)
        return -1;
    const short n = short(isc_vax_integer(buf + 1, 2));
    return int(isc_vax_integer(buf + 3, n));
}

template<typename T>
void escrever(QByteArray &dados, T valor)
{
    // The buffer becomes exactly the raw bytes of valor.
    dados.resize(sizeof(T));
    std::memcpy(dados.data(), &valor, sizeof(T));
}

// A parameter into the buffer of its described type; false when this reader does not write it.
bool preencher(XSQLVAR &v, Coluna &c, const QVariant &valor)
{
    const int tipo = v.sqltype & ~1;
    // Every parameter is marked nullable, so sqlind can carry NULL for any type.
    v.sqltype |= 1;
    v.sqlind = &c.nulo;
    if (valor.isNull() || !valor.isValid()) {
        c.nulo = -1;
        // Even a NULL gets a buffer of at least 8 bytes. Blob and array parameters are refused
        // whether NULL or not, so the driver binds them instead.
        c.dados = QByteArray(std::max<int>(v.sqllen, 8), '\0');
        v.sqldata = c.dados.data();
        return tipo != SQL_BLOB && tipo != SQL_ARRAY;
    }
    c.nulo = 0;
    const auto inteiro = [&]() -> qint64 {
        if (v.sqlscale < 0)
            return qint64(std::llround(valor.toDouble() * std::pow(10.0, -v.sqlscale)));
        return valor.toLongLong();
    };
    switch (tipo) {
    case SQL_VARYING:
    case SQL_TEXT:
    case SQL_NULL: {
        // As the driver: a text longer than the parameter is cut to its length (on a character),
        // and the engine says whether that still fits.
        QByteArray t = valor.toString().toUtf8();
        if (tipo != SQL_NULL && t.size() > v.sqllen) {
            int n = v.sqllen;
            // Steps back over UTF-8 continuation bytes so the cut falls at the start of a
            // character. Example: "abé" is 4 bytes; with sqllen 3, byte 3 is a continuation byte,
            // so n becomes 2 and "ab" is kept.
            while (n > 0 && (uchar(t.at(n)) & 0xC0) == 0x80)
                --n;
            t.truncate(n);
        }
        if (tipo == SQL_VARYING) {
            // VARYING is a short length followed by the bytes, in a buffer of the full declared
            // size.
            c.dados = QByteArray(int(sizeof(short)) + v.sqllen, '\0');
            const short n = short(t.size());
            std::memcpy(c.dados.data(), &n, sizeof n);
            std::memcpy(c.dados.data() + sizeof n, t.constData(), size_t(t.size()));
        } else if (tipo == SQL_TEXT) {
            // CHAR is padded with spaces to the declared length.
            c.dados = t.leftJustified(v.sqllen, ' ');
        } else {
            // A parameter the engine could not type is sent as text of exactly its own length.
            c.dados = t;
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(t.size());
        }
        break;
    }
    case SQL_SHORT: escrever<short>(c.dados, short(inteiro())); break;
    case SQL_LONG: escrever<ISC_LONG>(c.dados, ISC_LONG(inteiro())); break;
    case SQL_INT64: escrever<ISC_INT64>(c.dados, inteiro()); break;
    case SQL_FLOAT: escrever<float>(c.dados, float(valor.toDouble())); break;
    case SQL_DOUBLE: case SQL_D_FLOAT: escrever<double>(c.dados, valor.toDouble()); break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = valor.toDateTime();
        ISC_TIMESTAMP t;
        t.timestamp_date = ISC_DATE(kDataBase.daysTo(dt.date()));
        // Milliseconds times 10 give the engine's ten-thousandths of a second.
        t.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
        escrever(c.dados, t);
        break;
    }
    case SQL_TYPE_DATE:
        escrever<ISC_DATE>(c.dados, ISC_DATE(kDataBase.daysTo(valor.toDate())));
        break;
    case SQL_TYPE_TIME:
        escrever<ISC_TIME>(c.dados, ISC_TIME(valor.toTime().msecsSinceStartOfDay()) * 10);
        break;
    case SQL_BOOLEAN:
        escrever<FB_BOOLEAN>(c.dados, valor.toBool() ? FB_TRUE : FB_FALSE);
        break;
    default:
        // Blob, array and any other type are not written here, so abrir hands the statement back
        // to the driver.
        return false;
    }
    // sqldata is taken only after dados has its final size, because a resize may move the bytes.
    v.sqldata = c.dados.data();
    return true;
}

} // namespace

TLeitura::TLeitura(std::unique_ptr<Dados> dados) : d(std::move(dados))
{
    // Only a reading whose statement is still open is registered. One whose first fetch found no
    // row was already ended in abrir.
    if (d->comando)
        vivas().append(d.get());
}

TLeitura::~TLeitura() = default;

int TLeitura::colunas() const { return d->colunas.size(); }

// Uses the same type mapping as valor, so the field types match the values proxima delivers. The
// precision is the negated scale (2 for sqlscale -2), and the required status follows the nullable
// bit.
QSqlRecord TLeitura::registro() const
{
    QSqlRecord r;
    if (!d->saida)
        return r;
    for (int i = 0; i < d->saida->sqld; ++i) {
        const XSQLVAR &v = d->saida->sqlvar[i];
        QMetaType tipo;
        switch (v.sqltype & ~1) {
        case SQL_VARYING: case SQL_TEXT: tipo = QMetaType::fromType<QString>(); break;
        case SQL_SHORT: case SQL_LONG: tipo = v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<int>(); break;
        case SQL_INT64: tipo = v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>(); break;
        case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: tipo = QMetaType::fromType<double>(); break;
        case SQL_TIMESTAMP: tipo = QMetaType::fromType<QDateTime>(); break;
        case SQL_TYPE_DATE: tipo = QMetaType::fromType<QDate>(); break;
        case SQL_TYPE_TIME: tipo = QMetaType::fromType<QTime>(); break;
        case SQL_BLOB: tipo = QMetaType::fromType<QByteArray>(); break;
        case SQL_BOOLEAN: tipo = QMetaType::fromType<bool>(); break;
        default: break;
        }
        QSqlField f(QString::fromUtf8(v.aliasname, v.aliasname_length), tipo,
                    QString::fromUtf8(v.relname, v.relname_length));
        f.setLength(v.sqllen);
        f.setPrecision(-v.sqlscale);
        f.setRequiredStatus((v.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
        r.append(f);
    }
    return r;
}

void TLeitura::fechar() { d->encerrar(); }

int TLeitura::abertas() { return vivas().size(); }

void TLeitura::encerrarLeituras(const QSqlDatabase &db)
{
    // Readings are matched by attachment handle, so only this connection's readings are ended. A
    // database that is not QIBASE yields 0 and nothing happens.
    const isc_db_handle banco = anexo(db);
    if (!banco)
        return;
    // The loop runs over a copy because encerrar removes each reading from the list.
    for (Dados *l : QList<Dados *>(vivas()))
        if (l->banco == banco)
            l->encerrar();
}

std::unique_ptr<TLeitura> TLeitura::abrir(const QSqlDatabase &db, const QString &sql, const QVariantList &parametros)
{
    // Returns null for anything it will not read, so the caller can fall back to the driver; only
    // engine errors throw.
    if (db.driverName() != QLatin1String("QIBASE") || !db.isOpen())
        return nullptr;
    auto d = std::make_unique<Dados>();
    d->banco = anexo(db);
    if (!d->banco)
        return nullptr;
    ISC_STATUS *st = d->st;

    // Read-only and read committed with record versions: a row a writer holds is read in its last
    // committed version. nowait means the transaction raises an error on a conflict instead of
    // blocking.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    // From here on, any early return destroys d, whose destructor drops the statement and commits
    // the transaction.
    if (isc_start_transaction(st, &d->transacao, 1, &d->banco, short(sizeof tpb), tpb))
        lancar(st);
    if (isc_dsql_allocate_statement(st, &d->banco, &d->comando))
        lancar(st);
    // Prepared with room for 16 columns; a wider select is described again below, once sqld gives
    // the real count.
    d->saida = novoXsqlda(16);
    const QByteArray texto = sql.toUtf8();
    if (isc_dsql_prepare(st, &d->transacao, &d->comando, 0, texto.constData(), SQL_DIALECT_V6, d->saida.get()))
        lancar(st);
    const int tipo = tipoDoComando(st, &d->comando);
    if (tipo != isc_info_sql_stmt_select)
        return nullptr; // writes, procedures executed, FOR UPDATE: the driver, in its transaction
    if (d->saida->sqld > d->saida->sqln) {
        d->saida = novoXsqlda(d->saida->sqld);
        if (isc_dsql_describe(st, &d->comando, SQL_DIALECT_V6, d->saida.get()))
            lancar(st);
    }

    // Bound descriptor with at least one slot; it is described again when the statement has more
    // markers than values were given.
    Xsqlda entrada = novoXsqlda(std::max<int>(1, parametros.size()));
    if (isc_dsql_describe_bind(st, &d->comando, SQL_DIALECT_V6, entrada.get()))
        lancar(st);
    if (entrada->sqld > entrada->sqln) {
        entrada = novoXsqlda(entrada->sqld);
        if (isc_dsql_describe_bind(st, &d->comando, SQL_DIALECT_V6, entrada.get()))
            lancar(st);
    }
    if (entrada->sqld != parametros.size())
        return nullptr; // the driver says what is wrong with the count
    QVector<Coluna> valores(entrada->sqld);
    for (int i = 0; i < entrada->sqld; ++i)
        if (!preencher(entrada->sqlvar[i], valores[i], parametros.at(i)))
            return nullptr;

    const int n = d->saida->sqld;
    d->colunas.resize(n);
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = d->saida->sqlvar[i];
        const int t = v.sqltype & ~1;
        if (t == SQL_ARRAY)
            return nullptr;
        // Each buffer holds the declared length, plus the length prefix for VARYING, plus 8 spare
        // bytes.
        d->colunas[i].dados = QByteArray(v.sqllen + (t == SQL_VARYING ? int(sizeof(short)) : 0) + 8, '\0');
        v.sqldata = d->colunas[i].dados.data();
        v.sqlind = &d->colunas[i].nulo;
    }
    // The first row is fetched here: a selectable procedure runs when fetched, and one that
    // writes goes to the driver, in a transaction that may.
    ISC_STATUS r = isc_dsql_execute(st, &d->transacao, &d->comando, SQL_DIALECT_V6, entrada->sqld ? entrada.get() : nullptr);
    if (r == 0)
        r = isc_dsql_fetch(st, &d->comando, SQL_DIALECT_V6, d->saida.get());
    // Execute failing skips the fetch. A fetch result of 100 means there is no row.
    if (r != 0 && r != 100) {
        // An engine refusal because the transaction is read-only means the statement writes, so it
        // goes to the driver instead of raising.
        if (contem(st, isc_read_only_trans))
            return nullptr;
        lancar(st);
    }
    d->linhaPronta = r == 0;
    // An empty result ends the statement and transaction at once, but the reading is still
    // returned, and its first proxima returns false.
    if (r == 100)
        d->encerrar();
    return std::unique_ptr<TLeitura>(new TLeitura(std::move(d)));
}

bool TLeitura::proxima(QVector<QVariant> &linha)
{
    if (!d->comando)
        return false;
    // The row fetched in abrir is delivered first without a fetch. std::exchange clears the flag
    // so that later calls fetch.
    const ISC_STATUS r = std::exchange(d->linhaPronta, false) ? 0 : isc_dsql_fetch(d->st, &d->comando, SQL_DIALECT_V6, d->saida.get());
    if (r == 100) {
        d->encerrar();
        return false;
    }
    if (r != 0) {
        ISC_STATUS_ARRAY erro;
        // The status is copied before encerrar, so the error that is thrown describes the failed
        // fetch.
        std::memcpy(erro, d->st, sizeof erro);
        d->encerrar();
        lancar(erro);
    }
    // Only the first min(colunas(), linha.size()) entries are written; any entries beyond that are
    // left as they were.
    const int n = std::min<int>(d->colunas.size(), linha.size());
    for (int i = 0; i < n; ++i)
        linha[i] = d->valor(i);
    return true;
}
