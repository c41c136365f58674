/*
 * Reads the figures the charts draw from the database and formats them for display. The cash book
 * is summed per year, per month of a year or per day of a month into TMovimento rows, with amounts
 * kept as whole centavos until moeda() turns them into reais text. Receivables are split into age
 * bands and the clients owing the most past-due money are ranked. The remaining helpers give the
 * first year of the book, the company name, month names and the period text shown in a chart's
 * title.
 */
#include "charts/uGraficosDados.h"

#include "core/uBanco.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDataSet.h"

#include <QHash>
#include <algorithm>

namespace uGraficosDados {
namespace {

// Sums in centavos: a DECIMAL(15,2) sum times 100 is exact, and so is its BIGINT.
QString centavos(const QString &expressao, const QString &nome)
{
    // COALESCE turns the sum of a group with no values into 0 instead of NULL; a sum of 12.34 is
    // read back as 1234.
    return QStringLiteral("CAST(COALESCE(SUM(%1), 0) * 100 AS BIGINT) AS %2").arg(expressao, nome);
}

// The money columns of the cash book summed per `grupo`, in the order TMovimento holds them.
// The profit is the cash balance window's expression, so both windows agree on any period.
QString sqlMovimento(const QString &grupo, const QString &onde)
{
    // `grupo` is written twice, as the PERIODO column and in GROUP BY, and `onde` may hold ?
    // placeholders that the caller binds. The profit subtracts CAIXA_VCUSTO, the cost, not
    // CAIXA_SAIDA.
    return QStringLiteral("SELECT %1 AS PERIODO, ").arg(grupo)
           + QStringList{centavos(QStringLiteral("CAIXA_ENTRADA"), QStringLiteral("ENTRADA")),
                         centavos(QStringLiteral("CAIXA_SAIDA"), QStringLiteral("SAIDA")),
                         centavos(QStringLiteral("CAIXA_RJUROS"), QStringLiteral("RJUROS")),
                         centavos(QStringLiteral("CAIXA_PJUROS"), QStringLiteral("PJUROS")),
                         centavos(QStringLiteral("(CAIXA_ENTRADA+CAIXA_RJUROS)-(CAIXA_VCUSTO+CAIXA_PJUROS)"),
                                  QStringLiteral("LUCRO"))}
                     .join(QStringLiteral(", "))
           + QStringLiteral(" FROM CAIXA WHERE %1 GROUP BY %2").arg(onde, grupo);
}

// PERIODO is a year, a month (1 to 12) or a day (1 to 31), depending on the `grupo` the query was
// built with.
TMovimento lerMovimento(const TDataSet &q)
{
    TMovimento m;
    m.periodo = q.field(QStringLiteral("PERIODO")).toInt();
    m.entrada = q.field(QStringLiteral("ENTRADA")).toLongLong();
    m.saida = q.field(QStringLiteral("SAIDA")).toLongLong();
    m.rjuros = q.field(QStringLiteral("RJUROS")).toLongLong();
    m.pjuros = q.field(QStringLiteral("PJUROS")).toLongLong();
    m.lucro = q.field(QStringLiteral("LUCRO")).toLongLong();
    return m;
}

// Rows come back in the query's own order. With `comSaldo` the query must also return a SALDO
// column; a NULL SALDO leaves temSaldo false.
QVector<TMovimento> movimentos(const QString &sql, const QVariantList &parametros, bool comSaldo = false)
{
    TDataSet q(formBanco->Banco(), QStringLiteral("qGrafico"));
    q.setSQL(sql, parametros);
    q.open();
    QVector<TMovimento> r;
    for (q.first(); !q.eof(); q.next()) {
        TMovimento m = lerMovimento(q);
        if (comSaldo) {
            const QVariant s = q.field(QStringLiteral("SALDO"));
            m.temSaldo = !s.isNull();
            m.saldo = s.toLongLong();
        }
        r << m;
    }
    return r;
}

// Dates bound as [inicio, fim): the date index serves the period.
const QString kNoPeriodo = QStringLiteral("CAIXA_DATA >= ? AND CAIXA_DATA < ?");

} // namespace

QVector<TMovimento> caixaPorAno()
{
    // Rows without a date are left out, since their year would be NULL. ORDER BY 1 sorts by year,
    // so the caller can take the first and last rows as the range of years.
    return movimentos(sqlMovimento(QStringLiteral("EXTRACT(YEAR FROM CAIXA_DATA)"), QStringLiteral("CAIXA_DATA IS NOT NULL"))
                          + QStringLiteral(" ORDER BY 1"),
                      {});
}

QVector<TMovimento> caixaPorMes(int ano)
{
    // For 2023 this binds [2023-01-01, 2024-01-01). Months with no entries return no row.
    const QDate inicio(ano, 1, 1);
    return movimentos(sqlMovimento(QStringLiteral("EXTRACT(MONTH FROM CAIXA_DATA)"), kNoPeriodo) + QStringLiteral(" ORDER BY 1"),
                      {inicio, inicio.addYears(1)});
}

QVector<TMovimento> caixaPorDia(int ano, int mes)
{
    // The replace slips MAX(CAIXA_CODIGO) in as ULTIMO just before FROM, so the highest code of
    // each day is taken as that day's last entry. For month 2 of 2024 the bounds are [2024-02-01,
    // 2024-03-01).
    const QDate inicio(ano, mes, 1);
    // The day's balance is the one its last entry left; the join reads one row per day.
    const QString dias = sqlMovimento(QStringLiteral("EXTRACT(DAY FROM CAIXA_DATA)"), kNoPeriodo)
                             .replace(QStringLiteral(" FROM CAIXA "), QStringLiteral(", MAX(CAIXA_CODIGO) AS ULTIMO FROM CAIXA "));
    // D.* carries the summed columns and ULTIMO. The join fetches that one row's CAIXA_VATUAL in
    // centavos as SALDO, read because comSaldo is true.
    return movimentos(QStringLiteral("SELECT D.*, CAST(C.CAIXA_VATUAL * 100 AS BIGINT) AS SALDO FROM (%1) D "
                                     "JOIN CAIXA C ON C.CAIXA_CODIGO = D.ULTIMO ORDER BY D.PERIODO")
                          .arg(dias),
                      {inicio, inicio.addMonths(1)}, true);
}

int primeiroAnoCaixa()
{
    TDataSet q(formBanco->Banco(), QStringLiteral("qGrafico"));
    q.setSQL(QStringLiteral("SELECT MIN(CAIXA_DATA) AS PRIMEIRA FROM CAIXA"));
    q.open();
    const QDate d = q.field(QStringLiteral("PRIMEIRA")).toDate();
    // An empty book gives a NULL minimum, hence an invalid date and 0, which tells the caller
    // there is no first year.
    return d.isValid() ? d.year() : 0;
}

// The sum of the kFaixas past-due bands; money not yet due is not included.
qint64 TInadimplencia::atrasado() const
{
    qint64 t = 0;
    for (qint64 v : faixas)
        t += v;
    return t;
}

double TInadimplencia::percentual() const
{
    // For example, 2500 past due out of 10000 open gives 25.0. When nothing is open the result is
    // 0 rather than a division by zero.
    const qint64 total = aberto();
    return total > 0 ? 100.0 * double(atrasado()) / double(total) : 0.0;
}

// Band 0 is open money with no due date or not yet due. Bands 1 to 4 are 1 to 30, 31 to 60, 61 to
// 90 and more than 90 days late, counted by subtracting dates. GROUP BY 1, 2 groups by client and
// band.
TInadimplencia inadimplencia(int limite)
{
    // Open balance per client and age band (0: not yet due), names joined after grouping.
    // An installment is open while received < total, so each balance is above zero;
    // nothing received yet counts as 0 received.
    static const QString sql = QStringLiteral(
        "SELECT G.CLIENTE, CL.CLI_NOME, G.FAIXA, G.PARCELAS, G.ABERTO FROM ("
        "SELECT REC_CLIENTE AS CLIENTE, "
        "CASE WHEN REC_DT_VENCIMENTO IS NULL OR REC_DT_VENCIMENTO >= CURRENT_DATE THEN 0 "
        "WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 30 THEN 1 "
        "WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 60 THEN 2 "
        "WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 90 THEN 3 ELSE 4 END AS FAIXA, "
        "COUNT(*) AS PARCELAS, "
        "CAST(SUM(REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0)) * 100 AS BIGINT) AS ABERTO "
        "FROM RECEBER WHERE COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL GROUP BY 1, 2"
        ") G LEFT JOIN CLIENTES CL ON CL.CLI_CODIGO = G.CLIENTE");
    TDataSet q(formBanco->Banco(), QStringLiteral("qGrafico"));
    q.setSQL(sql);
    q.open();
    TInadimplencia r;
    QHash<QString, TDevedor> devedores;
    for (q.first(); !q.eof(); q.next()) {
        const int faixa = q.field(QStringLiteral("FAIXA")).toInt();
        const qint64 aberto = q.field(QStringLiteral("ABERTO")).toLongLong();
        const int parcelas = q.field(QStringLiteral("PARCELAS")).toInt();
        // Money not yet due, and any band outside 1 to kFaixas, adds only to the on-time totals,
        // so the debtor list holds past-due money alone.
        if (faixa <= 0 || faixa > TInadimplencia::kFaixas) {
            r.emDia += aberto;
            r.parcelasEmDia += parcelas;
            continue;
        }
        r.faixas[faixa - 1] += aberto;
        r.parcelasFaixa[faixa - 1] += parcelas;
        const QVariant cliente = q.field(QStringLiteral("CLIENTE"));
        // Every row without a client shares the empty key, so those rows add up to one "(SEM
        // CLIENTE)" debtor.
        TDevedor &d = devedores[cliente.isNull() ? QString() : cliente.toString()];
        d.cliente = cliente;
        d.nome = cliente.isNull() ? QStringLiteral("(SEM CLIENTE)")
                 : q.fieldNulo(QStringLiteral("CLI_NOME"))
                     ? QStringLiteral("(CLIENTE %1 NÃO CADASTRADO)").arg(cliente.toString())
                     : q.fieldTexto(QStringLiteral("CLI_NOME")).trimmed();
        d.atrasado += aberto;
        d.parcelas += parcelas;
    }
    r.maiores = devedores.values();
    // Biggest past-due amount first, with ties ordered by name, so the order does not depend on
    // the hash.
    std::sort(r.maiores.begin(), r.maiores.end(), [](const TDevedor &a, const TDevedor &b) {
        return a.atrasado != b.atrasado ? a.atrasado > b.atrasado : a.nome < b.nome;
    });
    // Keeps at most `limite` debtors, for example the top 10.
    if (r.maiores.size() > limite)
        r.maiores.resize(limite);
    return r;
}

QString nomeEmpresa()
{
    TDataSet q(formBanco->Banco(), QStringLiteral("qGrafico"));
    q.setSQL(QStringLiteral("SELECT FIRST 1 EMP_NOME FROM EMPRESA"));
    q.open();
    // Without an EMPRESA row the name is an empty string.
    return q.isEmpty() ? QString() : q.fieldTexto(QStringLiteral("EMP_NOME")).trimmed();
}

QString moeda(qint64 centavos)
{
    // For example, 123456 centavos is formatted as the value 1234.56.
    return funcaoMoeda::valorParaMoedaExibicao(double(centavos) / 100.0);
}

QString nomeMes(int mes)
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Any month outside 1 to 12 gives an empty string. The names are UTF-8 because of "Março".
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QString nomeMesCurto(int mes)
{
    // Gives "Jan", "Fev", "Mar" and so on, or empty for an invalid month.
    return nomeMes(mes).left(3);
}

QString textoPeriodo(const QDate &inicio, const QDate &fim)
{
    // For example, "01/02/2024 a 29/02/2024".
    return inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace uGraficosDados
