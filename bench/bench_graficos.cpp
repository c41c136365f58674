// The charts of the "Gráficos" menu over 1,000,000 cash entries and 1,000,000
// receivables: each window from its creation to its series filled, against the
// bare grouped query read with a QSqlQuery.
// Run: build/bench/bench_graficos  (first run generates the data, kept in /tmp/tq-bench)
#include "charts/uModuloGraficoCaixa.h"
#include "charts/uModuloGraficoInadimplencia.h"
#include "core/uBanco.h"
#include "gerador.h"

#include <QAbstractSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// The cash book and the receivables live in the generator's two databases; the
// program is connected to the one the benchmark reads.
void usar(const QString &banco)
{
    static QString atual;
    static QTemporaryDir *pasta = nullptr;
    if (atual == banco)
        return;
    delete formBanco;
    formBanco = nullptr;
    delete pasta;
    pasta = new QTemporaryDir;
    gerador::abrirPrograma(pasta->path(), banco);
    atual = banco;
}
void caixa() { usar(gerador::bancoComCaixa(1000000)); }
void receber() { usar(gerador::bancoComReceber(1000000)); }

// The plain statements: the same sums, grouped the same way.
const QString kSomas = QStringLiteral(
    "SUM(CAIXA_ENTRADA) AS E, SUM(CAIXA_SAIDA) AS S, SUM(CAIXA_RJUROS) AS RJ, SUM(CAIXA_PJUROS) AS PJ, "
    "SUM((CAIXA_ENTRADA+CAIXA_RJUROS)-(CAIXA_VCUSTO+CAIXA_PJUROS)) AS L");
const QString kAnual = QStringLiteral("SELECT EXTRACT(YEAR FROM CAIXA_DATA), %1 FROM CAIXA WHERE CAIXA_DATA IS NOT NULL "
                                      "GROUP BY 1 ORDER BY 1").arg(kSomas);
const QString kMensal = QStringLiteral("SELECT EXTRACT(MONTH FROM CAIXA_DATA), %1 FROM CAIXA WHERE CAIXA_DATA >= ? AND "
                                       "CAIXA_DATA < ? GROUP BY 1 ORDER BY 1").arg(kSomas);
const QString kDiario = QStringLiteral("SELECT D.*, C.CAIXA_VATUAL FROM (SELECT EXTRACT(DAY FROM CAIXA_DATA) AS DIA, %1, "
                                       "MAX(CAIXA_CODIGO) AS ULTIMO FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA < ? "
                                       "GROUP BY 1) D JOIN CAIXA C ON C.CAIXA_CODIGO = D.ULTIMO ORDER BY 1").arg(kSomas);
const QString kInadimplencia = QStringLiteral(
    "SELECT G.*, CL.CLI_NOME FROM (SELECT REC_CLIENTE AS CLIENTE, CASE WHEN REC_DT_VENCIMENTO IS NULL OR "
    "REC_DT_VENCIMENTO >= CURRENT_DATE THEN 0 WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 30 THEN 1 "
    "WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 60 THEN 2 WHEN CURRENT_DATE - REC_DT_VENCIMENTO <= 90 THEN 3 ELSE 4 END AS FAIXA, "
    "COUNT(*) AS N, SUM(REC_VR_TOTAL - COALESCE(REC_VR_RECEBIDO, 0)) AS ABERTO FROM RECEBER "
    "WHERE COALESCE(REC_VR_RECEBIDO, 0) < REC_VR_TOTAL GROUP BY 1, 2) G LEFT JOIN CLIENTES CL ON CL.CLI_CODIGO = G.CLIENTE");
// A month and a year the generated book covers in full.
const int kAno = 2021, kMes = 3;

void bare(benchmark::State &st, const QString &sql, const QVariantList &params)
{
    int linhas = 0;
    for (auto _ : st) {
        QSqlQuery q(formBanco->banco());
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec()) {
            st.SkipWithError(qPrintable(q.lastError().text()));
            return;
        }
        linhas = gerador::lerLinhas(q, 1 << 30);
    }
    st.counters["linhas"] = linhas;
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

template <class Preparar>
void janela(benchmark::State &st, Preparar preparar)
{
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
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

std::unique_ptr<TformModuloGraficoCaixa> caixaEm(TformModuloGraficoCaixa::Periodo p)
{
    auto f = std::make_unique<TformModuloGraficoCaixa>(p);
    if (f->ed_ano)
        f->ed_ano->setCurrentIndex(f->ed_ano->findData(kAno));
    if (f->ed_mes)
        f->ed_mes->setCurrentIndex(f->ed_mes->findData(kMes));
    return f;
}

void BM_SqlPuro_Anual(benchmark::State &st)
{
    caixa();
    bare(st, kAnual, {});
}
void BM_Janela_Anual(benchmark::State &st)
{
    caixa();
    janela(st, [] { return caixaEm(TformModuloGraficoCaixa::Periodo::Anual); });
}
void BM_SqlPuro_Mensal(benchmark::State &st)
{
    caixa();
    bare(st, kMensal, {QDate(kAno, 1, 1), QDate(kAno + 1, 1, 1)});
}
void BM_Janela_Mensal(benchmark::State &st)
{
    caixa();
    janela(st, [] { return caixaEm(TformModuloGraficoCaixa::Periodo::Mensal); });
}
void BM_SqlPuro_Diario(benchmark::State &st)
{
    caixa();
    bare(st, kDiario, {QDate(kAno, kMes, 1), QDate(kAno, kMes, 1).addMonths(1)});
}
void BM_Janela_Diario(benchmark::State &st)
{
    caixa();
    janela(st, [] { return caixaEm(TformModuloGraficoCaixa::Periodo::Diario); });
}
void BM_SqlPuro_Inadimplencia(benchmark::State &st)
{
    receber();
    bare(st, kInadimplencia, {});
}
void BM_Janela_Inadimplencia(benchmark::State &st)
{
    receber();
    janela(st, [] { return std::make_unique<TformModuloGraficoInadimplencia>(); });
}
} // namespace

BENCHMARK(BM_SqlPuro_Anual)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Janela_Anual)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SqlPuro_Mensal)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Janela_Mensal)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SqlPuro_Diario)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Janela_Diario)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SqlPuro_Inadimplencia)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Janela_Inadimplencia)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
