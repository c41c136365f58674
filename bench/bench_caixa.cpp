// The cash book browser's two reads on a million entries, against a bare QSqlQuery:
//   - opening the book (newest first) with its first page in the grid;
//   - filtering one month, every row of it fetched.
// Run: build/bench/bench_caixa  (first run generates the data, kept in /tmp/tq-bench)
#include "core/uBanco.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uGridModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
const QString kTodos = QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC");
// The window's statement, which is also the best bare one for the month: read through
// the date index and sorted (the code index would walk ten years for one month).
const QString kMes = QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO + 0 DESC");
const QDate kInicio(2021, 3, 1), kFim(2021, 3, 31);

struct Ambiente {
    QTemporaryDir pasta;
    Ambiente()
    {
        gerador::abrirPrograma(pasta.path(), gerador::bancoComCaixa(1000000));
        formBanco->qFuncionarios->open();
    }
};
Ambiente &amb()
{
    static Ambiente a;
    return a;
}


void BM_SqlPuro_AbrirLivro(benchmark::State &st)
{
    amb();
    for (auto _ : st) {
        QSqlQuery q(formBanco->banco());
        q.setForwardOnly(true);
        q.prepare(kTodos);
        q.exec();
        benchmark::DoNotOptimize(gerador::lerLinhas(q, 100));
    }
}

void BM_Livro_AbrirComGrade(benchmark::State &st)
{
    amb();
    for (auto _ : st)
        gerador::abrirNaGrade(formBanco->dsCaixa, kTodos, 100);
    st.counters["linhas_no_modelo"] = formBanco->dsCaixa->modelo()->rowCount();
}

void BM_SqlPuro_FiltrarMes(benchmark::State &st)
{
    amb();
    int lidas = 0;
    for (auto _ : st) {
        QSqlQuery q(formBanco->banco());
        q.setForwardOnly(true);
        q.prepare(kMes);
        q.addBindValue(kInicio);
        q.addBindValue(kFim);
        q.exec();
        lidas = gerador::lerLinhas(q, 1 << 30);
    }
    st.counters["linhas"] = lidas;
}

void BM_Livro_FiltrarMes(benchmark::State &st)
{
    amb();
    TDataSet *c = formBanco->qCaixa;
    for (auto _ : st) {
        c->close();
        c->setSQL(kMes, {kInicio, kFim});
        c->open();
        benchmark::DoNotOptimize(c->recordCount());
    }
    st.counters["linhas"] = c->recordCount();
}
} // namespace

BENCHMARK(BM_SqlPuro_AbrirLivro)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Livro_AbrirComGrade)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SqlPuro_FiltrarMes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Livro_FiltrarMes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
