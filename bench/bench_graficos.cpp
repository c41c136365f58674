// The charts of the "Gráficos" menu on an empty database, a small shop (1,000 receivables
// and cash entries) and a shop's ten years (TQ_BENCH_LINHAS receivables and cash entries,
// 1,000,000 by default): each window from its creation to its series filled, the bare
// statement it runs now over the kept totals ("Guardado_") and the full scan it ran
// before ("Antigo_"), read with a QSqlQuery. A table at the end puts the three databases
// side by side with the big/empty ratio.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_graficos  (the databases are generated on the
// first run and kept in /tmp/tq-bench, or TQ_BENCH_DADOS)
#include "charts/uModuloGraficoCaixa.h"
#include "charts/uModuloGraficoInadimplencia.h"
#include "core/uBanco.h"
#include "gerador.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>

namespace {

// The old statements: the same sums over every entry or installment.
const QString kSomas = QStringLiteral(
    "SUM(CAIXA_ENTRADA) AS E, SUM(CAIXA_SAIDA) AS S, SUM(CAIXA_RJUROS) AS RJ, SUM(CAIXA_PJUROS) AS PJ, "
    "SUM((CAIXA_ENTRADA+CAIXA_RJUROS)-(CAIXA_VCUSTO+CAIXA_PJUROS)) AS L");
const QString kAntigoAnual = QStringLiteral("SELECT EXTRACT(YEAR FROM CAIXA_DATA), %1 FROM CAIXA WHERE CAIXA_DATA IS NOT NULL "
                                            "GROUP BY 1 ORDER BY 1").arg(kSomas);
const QString kAntigoMensal = QStringLiteral("SELECT EXTRACT(MONTH FROM CAIXA_DATA), %1 FROM CAIXA WHERE CAIXA_DATA >= ? AND "
                                             "CAIXA_DATA < ? GROUP BY 1 ORDER BY 1").arg(kSomas);
const QString kAntigoDiario = QStringLiteral("SELECT D.*, C.CAIXA_VATUAL FROM (SELECT EXTRACT(DAY FROM CAIXA_DATA) AS DIA, %1, "
                                             "MAX(CAIXA_CODIGO) AS ULTIMO FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA < ? "
                                             "GROUP BY 1) D JOIN CAIXA C ON C.CAIXA_CODIGO = D.ULTIMO ORDER BY 1").arg(kSomas);
const QString kAntigoInadimplencia = QStringLiteral(
    "SELECT G.*, CL.CLI_NOME FROM (SELECT REC_CLIENTE AS CLIENTE, CASE WHEN REC_DT_VENCIMENTO IS NULL OR "
    "REC_DT_VENCIMENTO >= CURRENT_DATE THEN 0 WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 30 THEN 1 "
    "WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 60 THEN 2 WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 90 THEN 3 ELSE 4 END AS FAIXA, "
    "COUNT(*) AS N, SUM(REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0)) AS ABERTO FROM RECEBER "
    "WHERE COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL GROUP BY 1, 2) G LEFT JOIN CLIENTES CL ON CL.CLI_CODIGO = G.CLIENTE");

// The new ones, over the kept totals (the windows run these).
const QString kKept = QStringLiteral("SUM(CD_ENTRADA) AS E, SUM(CD_SAIDA) AS S, SUM(CD_RJUROS) AS RJ, SUM(CD_PJUROS) AS PJ, "
                                     "SUM(CD_LUCRO) AS L");
const QString kGuardadoAnual = QStringLiteral("SELECT EXTRACT(YEAR FROM CD_DIA), %1 FROM CAIXA_DIAS GROUP BY 1 "
                                              "HAVING SUM(CD_LANCAMENTOS) > 0 ORDER BY 1").arg(kKept);
const QString kGuardadoMensal = QStringLiteral("SELECT EXTRACT(MONTH FROM CD_DIA), %1 FROM CAIXA_DIAS WHERE CD_DIA >= ? AND "
                                               "CD_DIA < ? GROUP BY 1 HAVING SUM(CD_LANCAMENTOS) > 0 ORDER BY 1").arg(kKept);
const QString kGuardadoDiario = QStringLiteral("SELECT D.*, C.CAIXA_VATUAL FROM (SELECT EXTRACT(DAY FROM CD_DIA) AS DIA, %1, "
                                               "MAX(CD_ULTIMO) AS ULTIMO FROM CAIXA_DIAS WHERE CD_DIA >= ? AND CD_DIA < ? "
                                               "GROUP BY 1) D LEFT JOIN CAIXA C ON C.CAIXA_CODIGO = D.ULTIMO ORDER BY 1").arg(kKept);
// Bands from the open amounts per due date, then the largest debtors per client (ten read).
const QString kGuardadoFaixas = QStringLiteral(
    "SELECT CASE WHEN CV_VENCIMENTO IS NULL OR CV_VENCIMENTO >= CURRENT_DATE THEN 0 "
    "WHEN CURRENT_DATE - CV_VENCIMENTO <= 30 THEN 1 WHEN CURRENT_DATE - CV_VENCIMENTO <= 60 THEN 2 "
    "WHEN CURRENT_DATE - CV_VENCIMENTO <= 90 THEN 3 ELSE 4 END, SUM(CV_PARCELAS), SUM(CV_ABERTO) "
    "FROM CONTAS_VENCIMENTOS WHERE CV_TABELA = 'RECEBER' GROUP BY 1");
// As the window reads it: clients from the largest open amount down, each one's past-due
// part from its own due dates, until no client left can owe more than the tenth.
const QString kGuardadoDevedores = QStringLiteral(
    "SELECT T.RCT_CLIENTE, T.RCT_ABERTO, (SELECT SUM(A.RAC_ABERTO) FROM RECEBER_ABERTO_CLIENTE A "
    "WHERE A.RAC_CLIENTE IS NOT DISTINCT FROM T.RCT_CLIENTE AND A.RAC_VENCIMENTO + 0 < CURRENT_DATE), CL.CLI_NOME "
    "FROM RECEBER_CLIENTE_TOTAL T LEFT JOIN CLIENTES CL ON CL.CLI_CODIGO = T.RCT_CLIENTE ORDER BY T.RCT_ABERTO DESC");

// A month and a year the generated book covers in full.
const int kAno = 2021, kMes = 3;

int bare(const QString &sql, const QVariantList &params, int limite = 1 << 30)
{
    QSqlQuery q(formBanco->banco());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return gerador::lerLinhas(q, limite);
}

void bareBM(benchmark::State &st, const QString &sql, const QVariantList &params = {})
{
    gerador::usarBase(int(st.range(0)));
    int linhas = 0;
    for (auto _ : st)
        linhas = bare(sql, params);
    st.counters["linhas"] = linhas;
}

template <class Preparar>
void janela(benchmark::State &st, Preparar preparar)
{
    gerador::usarBase(int(st.range(0)));
    int barras = 0;
    for (auto _ : st) {
        auto f = preparar();
        f->show();   // the first show reads the figures and fills the chart
        barras = 0;
        for (QAbstractSeries *s : f->chart()->series())
            if (auto *b = qobject_cast<QBarSeries *>(s))
                for (QBarSet *c : b->barSets())
                    barras += c->count();
        benchmark::DoNotOptimize(barras);
        // Closing the window is not part of opening it.
        st.PauseTiming();
        f.reset();
        st.ResumeTiming();
    }
    st.counters["barras"] = barras;
}

std::unique_ptr<TformModuloGraficoCaixa> caixaEm(TformModuloGraficoCaixa::Periodo p)
{
    auto f = std::make_unique<TformModuloGraficoCaixa>(gerador::sessaoBench(), p);
    if (f->ed_ano)
        f->ed_ano->setCurrentIndex(f->ed_ano->findData(kAno));
    if (f->ed_mes)
        f->ed_mes->setCurrentIndex(f->ed_mes->findData(kMes));
    return f;
}

const QVariantList kAnoInteiro{QDate(kAno, 1, 1), QDate(kAno + 1, 1, 1)};
const QVariantList kMesInteiro{QDate(kAno, kMes, 1), QDate(kAno, kMes, 1).addMonths(1)};

void BM_Janela_Anual(benchmark::State &st) { janela(st, [] { return caixaEm(TformModuloGraficoCaixa::Periodo::Anual); }); }
void BM_Guardado_Anual(benchmark::State &st) { bareBM(st, kGuardadoAnual); }
void BM_Antigo_Anual(benchmark::State &st) { bareBM(st, kAntigoAnual); }
void BM_Janela_Mensal(benchmark::State &st) { janela(st, [] { return caixaEm(TformModuloGraficoCaixa::Periodo::Mensal); }); }
void BM_Guardado_Mensal(benchmark::State &st) { bareBM(st, kGuardadoMensal, kAnoInteiro); }
void BM_Antigo_Mensal(benchmark::State &st) { bareBM(st, kAntigoMensal, kAnoInteiro); }
void BM_Janela_Diario(benchmark::State &st) { janela(st, [] { return caixaEm(TformModuloGraficoCaixa::Periodo::Diario); }); }
void BM_Guardado_Diario(benchmark::State &st) { bareBM(st, kGuardadoDiario, kMesInteiro); }
void BM_Antigo_Diario(benchmark::State &st) { bareBM(st, kAntigoDiario, kMesInteiro); }
void BM_Janela_Inadimplencia(benchmark::State &st)
{
    janela(st, [] { return std::make_unique<TformModuloGraficoInadimplencia>(gerador::sessaoBench()); });
}
void BM_Guardado_Inadimplencia(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
    // As many rows as the window reads on this database.
    int limiteDevedores = 0;
    {
        QSqlQuery q(formBanco->banco());
        q.setForwardOnly(true);
        q.exec(kGuardadoDevedores);
        QVector<double> maiores;
        while (q.next()) {
            ++limiteDevedores;
            if (maiores.size() >= 10 && q.value(1).toDouble() < maiores[9])
                break;
            if (!q.isNull(2)) {
                maiores << q.value(2).toDouble();
                std::sort(maiores.begin(), maiores.end(), std::greater<double>());
            }
        }
    }
    st.counters["linhas"] = limiteDevedores;
    for (auto _ : st) {
        bare(kGuardadoFaixas, {});
        // The window reads as far as the tenth past-due amount and the clients tied with it.
        bare(kGuardadoDevedores, {}, limiteDevedores);
    }
}
void BM_Antigo_Inadimplencia(benchmark::State &st) { bareBM(st, kAntigoInadimplencia); }

} // namespace

int main(int argc, char **argv)
{
    const std::pair<const char *, void (*)(benchmark::State &)> lista[] = {
        {"BM_Janela_Anual", BM_Janela_Anual},
        {"BM_Guardado_Anual", BM_Guardado_Anual},
        {"BM_Antigo_Anual", BM_Antigo_Anual},
        {"BM_Janela_Mensal", BM_Janela_Mensal},
        {"BM_Guardado_Mensal", BM_Guardado_Mensal},
        {"BM_Antigo_Mensal", BM_Antigo_Mensal},
        {"BM_Janela_Diario", BM_Janela_Diario},
        {"BM_Guardado_Diario", BM_Guardado_Diario},
        {"BM_Antigo_Diario", BM_Antigo_Diario},
        {"BM_Janela_Inadimplencia", BM_Janela_Inadimplencia},
        {"BM_Guardado_Inadimplencia", BM_Guardado_Inadimplencia},
        {"BM_Antigo_Inadimplencia", BM_Antigo_Inadimplencia},
    };
    return gerador::executarPorBase(argc, argv, [&] {
        // All on one database, then all on the next: one switch each.
        for (int base : {gerador::Vazio, gerador::Grande, gerador::Pequeno})
            for (const auto &b : lista)
                benchmark::RegisterBenchmark(b.first, b.second)->Arg(base)->Unit(benchmark::kMillisecond)->MinTime(0.5);
    });
}
