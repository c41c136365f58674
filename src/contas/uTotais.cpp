/*
 * Checks each kept total against a full recount of its source rows, rebuilds all of them through a
 * stored procedure, and sums the kept due-date totals for the notices. pares() builds two SQL
 * statements for each kept total, and both return a key K1, K2 and the figures V0..Vn. ler() runs
 * one statement into a map from a readable key to its figures and drops rows whose figures are all
 * zero. conferir() merges the keys of both maps and reports every key whose figures differ.
 * Amounts are compared as whole centavos held in BIGINT, not as decimal values.
 */
#include "contas/uTotais.h"

#include "contas/uCaixa.h"
#include "dados/uDataSet.h"

#include <QDate>
#include <QMap>
#include <QStringList>

namespace uTotais {
namespace {

// A kept total and its recount: both give the key (K1, K2) and the figures V0..Vn, in centavos.
struct TPar {
    // Label copied into TDiferenca::total.
    const char *nome;
    // Number of figure columns both statements return. ler reads V0 up to V(valores-1), so caixa
    // uses 8 (V0..V7) and the due-date totals use 3.
    int valores;
    // guardado reads the kept table and contado recounts from the rows. Their figures must come in
    // the same order, because they are compared position by position.
    QString guardado, contado;
};

// Wraps a sum as column V<i> in centavos. A NULL sum over no rows becomes 0, and 12.34 becomes
// 1234. For example, c("SUM(X)", 2) gives "CAST(COALESCE(SUM(X), 0) * 100 AS BIGINT) AS V2".
QString c(const QString &soma, int i)
{
    return QStringLiteral("CAST(COALESCE(%1, 0) * 100 AS BIGINT) AS V%2").arg(soma).arg(i);
}

// Builds the five kept totals, each with its pair of statements.
QVector<TPar> pares()
{
    // The recounts are the charts' and notices' own sums over every row.
    const QString caixaGuardado = QStringLiteral("SELECT CD_DIA AS K1, NULL AS K2, SUM(CD_LANCAMENTOS) AS V0, ")
        + QStringList{c(QStringLiteral("SUM(CD_CUSTO)"), 1), c(QStringLiteral("SUM(CD_ENTRADA)"), 2),
                      c(QStringLiteral("SUM(CD_SAIDA)"), 3), c(QStringLiteral("SUM(CD_RJUROS)"), 4),
                      c(QStringLiteral("SUM(CD_PJUROS)"), 5), c(QStringLiteral("SUM(CD_LUCRO)"), 6)}
              .join(QStringLiteral(", "))
        + QStringLiteral(", MAX(CD_ULTIMO) AS V7 FROM CAIXA_DIAS GROUP BY CD_DIA");
    // V6 recomputes the profit as (entrada + rjuros) - (custo + pjuros). V7 picks the code of the
    // day's last entry to match the kept MAX(CD_ULTIMO). Rows without a date are left out, just as
    // the kept table keys by day.
    const QString caixaContado = QStringLiteral("SELECT CAIXA_DATA AS K1, NULL AS K2, COUNT(*) AS V0, ")
        + QStringList{c(QStringLiteral("SUM(CAIXA_VCUSTO)"), 1), c(QStringLiteral("SUM(CAIXA_ENTRADA)"), 2),
                      c(QStringLiteral("SUM(CAIXA_SAIDA)"), 3), c(QStringLiteral("SUM(CAIXA_RJUROS)"), 4),
                      c(QStringLiteral("SUM(CAIXA_PJUROS)"), 5),
                      c(QStringLiteral("SUM((CAIXA_ENTRADA+CAIXA_RJUROS)-(CAIXA_VCUSTO+CAIXA_PJUROS))"), 6)}
              .join(QStringLiteral(", "))
        // The day's last entry in the book's order.
        + QStringLiteral(", (SELECT FIRST 1 U.CAIXA_CODIGO FROM CAIXA U WHERE U.CAIXA_DATA = CAIXA.CAIXA_DATA ORDER BY ")
        + uCaixa::ordem(true, QStringLiteral("U"))
        + QStringLiteral(") AS V7 FROM CAIXA WHERE CAIXA_DATA IS NOT NULL GROUP BY CAIXA_DATA");
    // Filters the shared kept table by CV_TABELA. V1 is the open amount and V2 the total.
    const auto vencimentos = [](const char *tabela) {
        return QStringLiteral("SELECT CV_VENCIMENTO AS K1, NULL AS K2, SUM(CV_PARCELAS) AS V0, ")
            + c(QStringLiteral("SUM(CV_ABERTO)"), 1) + QStringLiteral(", ") + c(QStringLiteral("SUM(CV_TOTAL)"), 2)
            + QStringLiteral(" FROM CONTAS_VENCIMENTOS WHERE CV_TABELA = '%1' GROUP BY CV_VENCIMENTO")
                  .arg(QString::fromLatin1(tabela));
    };
    // Open as the overdue chart counts it (nothing settled counts as 0); the notices' total
    // is that of the installments whose settled amount is below the total.
    const auto abertas = [](const char *p, const char *quitado, const char *grupo, const char *por) {
        // Column names come from the prefix: "REC" with "VR_RECEBIDO" gives REC_VR_TOTAL and
        // REC_VR_RECEBIDO.
        const QString t = QString::fromLatin1(p) + QStringLiteral("_VR_TOTAL");
        const QString q = QString::fromLatin1(p) + QLatin1Char('_') + QString::fromLatin1(quitado);
        // The table is picked by the prefix's first letter: 'R' gives RECEBER and anything else
        // gives PAGAR. grupo supplies the K1, K2 select list and por supplies the GROUP BY.
        return QStringLiteral("SELECT %1, COUNT(*) AS V0, ").arg(QString::fromLatin1(grupo))
            + c(QStringLiteral("SUM(%1 - COALESCE(%2, 0))").arg(t, q), 1) + QStringLiteral(", ")
            + c(QStringLiteral("SUM(CASE WHEN %2 < %1 THEN %1 ELSE 0 END)").arg(t, q), 2)
            + QStringLiteral(" FROM %1 WHERE COALESCE(%2, 0) < %3 GROUP BY %4")
                  .arg(QString::fromLatin1(p[0] == 'R' ? "RECEBER" : "PAGAR"), q, t, QString::fromLatin1(por));
    };
    // The per-client totals carry only two figures, the count and the open amount, so valores is
    // 2.
    return {
        {"caixa por dia", 8, caixaGuardado, caixaContado},
        {"receber por vencimento", 3, vencimentos("RECEBER"),
         abertas("REC", "VR_RECEBIDO", "REC_DT_VENCIMENTO AS K1, NULL AS K2", "REC_DT_VENCIMENTO")},
        {"pagar por vencimento", 3, vencimentos("PAGAR"), abertas("PAG", "VR_PAGO", "PAG_DT_VENCIMENTO AS K1, NULL AS K2", "PAG_DT_VENCIMENTO")},
        {"receber por cliente e vencimento", 2,
         QStringLiteral("SELECT RAC_VENCIMENTO AS K1, RAC_CLIENTE AS K2, SUM(RAC_PARCELAS) AS V0, ")
             + c(QStringLiteral("SUM(RAC_ABERTO)"), 1)
             + QStringLiteral(" FROM RECEBER_ABERTO_CLIENTE GROUP BY RAC_VENCIMENTO, RAC_CLIENTE"),
         abertas("REC", "VR_RECEBIDO", "REC_DT_VENCIMENTO AS K1, REC_CLIENTE AS K2",
                 "REC_DT_VENCIMENTO, REC_CLIENTE")},
        {"receber por cliente", 2,
         QStringLiteral("SELECT NULL AS K1, RCT_CLIENTE AS K2, SUM(RCT_PARCELAS) AS V0, ") + c(QStringLiteral("SUM(RCT_ABERTO)"), 1)
             + QStringLiteral(" FROM RECEBER_CLIENTE_TOTAL GROUP BY RCT_CLIENTE"),
         abertas("REC", "VR_RECEBIDO", "NULL AS K1, REC_CLIENTE AS K2", "REC_CLIENTE")},
    };
}

// "05/03/2021", "sem vencimento", "05/03/2021, cliente 7", "cliente 7"
QString chave(const QVariant &data, const QVariant &cliente, bool comData, bool comCliente)
{
    // Both statements of a pair go through this function with the same flags, so equal keys match
    // as text. QMap then sorts them as strings, day first.
    QStringList t;
    if (comData)
        t << (data.isNull() ? QStringLiteral("sem vencimento") : data.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (comCliente)
        t << QStringLiteral("cliente ") + (cliente.isNull() ? QStringLiteral("nenhum") : cliente.toString());
    return t.join(QStringLiteral(", "));
}

// Keys whose figures are all zero stand for nothing (a key whose rows cancelled out).
QMap<QString, QVector<qint64>> ler(const QString &conexao, const QString &sql, int valores, bool comData, bool comCliente)
{
    // Each call opens its own dataset named qTotais on the given connection and closes it before
    // returning.
    TDataSet q(conexao, QStringLiteral("qTotais"));
    q.setSQL(sql);
    q.open();
    QMap<QString, QVector<qint64>> r;
    for (q.first(); !q.eof(); q.next()) {
        // Sized to valores so that both sides of a pair give vectors of equal length.
        QVector<qint64> v(valores);
        bool algum = false;
        for (int i = 0; i < valores; ++i) {
            v[i] = q.field(QStringLiteral("V%1").arg(i)).toLongLong();
            algum = algum || v[i] != 0;
        }
        const QString k = chave(q.field(QStringLiteral("K1")), q.field(QStringLiteral("K2")), comData, comCliente);
        // Skipping all-zero rows makes them the same as absent keys. conferir fills absent keys
        // with zeros, so such keys compare equal.
        if (algum)
            r.insert(k, v);
    }
    q.close();
    return r;
}

} // namespace

// Reads one pair at a time, both sides on the same connection, and collects the differences in the
// order the pairs are listed.
QVector<TDiferenca> conferir(const QString &conexaoPedida, const std::function<void(double)> &progresso)
{
    const QString &conexao = conexaoPedida;
    const QVector<TPar> lista = pares();
    QVector<TDiferenca> r;
    for (int i = 0; i < lista.size(); ++i) {
        const TPar &p = lista[i];
        // The key shape is inferred from the kept statement. "receber por cliente" starts with
        // "SELECT NULL AS K1", so it has no date, and it contains RCT_CLIENTE, so it has a client.
        // "caixa por dia" has a date and no client.
        const bool comData = !p.guardado.startsWith(QLatin1String("SELECT NULL AS K1"));
        const bool comCliente = p.guardado.contains(QLatin1String("_CLIENTE"));
        const auto guardado = ler(conexao, p.guardado, p.valores, comData, comCliente);
        const auto contado = ler(conexao, p.contado, p.valores, comData, comCliente);
        // Union of both sides' keys. A key found on one side only is compared against a zero
        // vector, so kept figures with no rows behind them are reported with zeros as the recount.
        QStringList chaves = guardado.keys() + contado.keys();
        chaves.removeDuplicates();
        for (const QString &k : std::as_const(chaves)) {
            const QVector<qint64> g = guardado.value(k, QVector<qint64>(p.valores)),
                                  n = contado.value(k, QVector<qint64>(p.valores));
            if (g != n)
                r.append({QString::fromLatin1(p.nome), k, g, n});
        }
        // Called after each pair, so the five pairs report 0.2, 0.4, 0.6, 0.8 and 1.0.
        if (progresso)
            progresso(double(i + 1) / lista.size());
    }
    return r;
}

// Joins each vector with " / ". For example, total "caixa por dia", key "05/03/2021", guardado {3,
// 1500} and contado {2, 1000} give "caixa por dia, 05/03/2021: guardado 3 / 1500, recontado 2 /
// 1000".
QString descrever(const TDiferenca &d)
{
    const auto numeros = [](const QVector<qint64> &v) {
        QStringList t;
        for (qint64 x : v)
            t << QString::number(x);
        return t.join(QStringLiteral(" / "));
    };
    return QStringLiteral("%1, %2: guardado %3, recontado %4").arg(d.total, d.chave, numeros(d.guardado), numeros(d.contado));
}

// Runs TOTAIS_REFAZER inside a TTransacao. If executar throws, the commit is never reached.
void refazer(const QString &conexaoPedida)
{
    const QString &conexao = conexaoPedida;
    TTransacao t(conexao);
    TDataSet::executar(conexao, QStringLiteral("EXECUTE PROCEDURE TOTAIS_REFAZER"));
    t.commit();
}

// Sums the kept CV_TOTAL for tabela whose due date is the server's current date.
TDinheiro aVencerHoje(const QString &tabela, const QString &conexao)
{
    // Today's due date is one kept row.
    return TDinheiro::deVariant(TDataSet::valorUnico(
        conexao,
        QStringLiteral("SELECT SUM(CV_TOTAL) FROM CONTAS_VENCIMENTOS WHERE CV_TABELA = ? AND CV_VENCIMENTO = CURRENT_DATE"),
        {tabela}));
}

// EXTRACT(MONTH) ignores the year, so a given month of every year adds up together.
TDinheiro aVencerNoMes(const QString &tabela, int mes, const QString &conexao)
{
    // The month of any year: a few hundred kept rows.
    return TDinheiro::deVariant(TDataSet::valorUnico(
        conexao,
        QStringLiteral("SELECT SUM(CV_TOTAL) FROM CONTAS_VENCIMENTOS WHERE CV_TABELA = ? AND EXTRACT(MONTH FROM CV_VENCIMENTO) = ?"),
        {tabela, mes}));
}

} // namespace uTotais
