// The dataset against a bare QSqlQuery on a million receivables:
//   - opening qReceber and having its first 100 rows in the grid model;
//   - fetching 100,000 rows through the dataset.
// Run: build/bench/bench_dados  (first run generates the data, kept in /tmp/tq-bench)
#include "core/uBanco.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uGridModel.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Number of receivables generated into the database; the 100-row and 100,000-row reads cover only
// a small part of it.
const int kLinhas = 1000000;
// The bare query and the dataset both run this one statement, so each pair of timings measures the
// same query.
const QString kSql = QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC");

// Holds the temporary folder that the program is opened from. Clients and employees are opened
// once here, outside every timed loop, so opening them never counts toward a timing.
struct Ambiente {
    QTemporaryDir pasta;
    Ambiente()
    {
        gerador::abrirPrograma(pasta.path(), gerador::bancoComReceber(kLinhas));
        formBanco->qClientes->open();
        formBanco->qFuncionarios->open();
    }
};

// The function-local static is built on the first call only. Every benchmark therefore shares one
// generated database, and each one calls amb() before its loop so the setup is never timed.
Ambiente &amb()
{
    static Ambiente a;
    return a;
}


void BM_SqlPuro_Primeiras100(benchmark::State &st)
{
    amb();
    for (auto _ : st) {
        QSqlQuery q(formBanco->banco());
        // Forward-only, so the driver need not keep read rows for moving backwards, as a bare read
        // would normally be written.
        q.setForwardOnly(true);
        q.prepare(kSql);
        q.exec();
        benchmark::DoNotOptimize(gerador::lerLinhas(q, 100));
    }
}

void BM_DataSet_Primeiras100NaGrade(benchmark::State &st)
{
    amb();
    TDataSet *r = formBanco->qReceber;
    TGridModel *m = formBanco->dsReceber->modelo();
    for (auto _ : st) {
        gerador::abrirNaGrade(formBanco->dsReceber, kSql, 100);
        // st.range(0) is the Arg: 0 times only opening the dataset into the grid, 1 also reads the
        // display data of every cell.
        if (st.range(0)) {
            // What a grid then paints: the display text of every cell, lookups included.
            for (int l = 0; l < 100; ++l)
                for (int c = 0; c < m->columnCount(); ++c)
                    benchmark::DoNotOptimize(m->data(m->index(l, c)));
        }
    }
    // The counters are taken after the loop, so they show what the last iteration left in the
    // model and the dataset.
    st.counters["linhas_no_modelo"] = m->rowCount();
    st.counters["linhas_no_dataset"] = r->linhasCarregadas();
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

void BM_SqlPuro_100mil(benchmark::State &st)
{
    amb();
    for (auto _ : st) {
        QSqlQuery q(formBanco->banco());
        q.setForwardOnly(true);
        q.prepare(kSql);
        q.exec();
        benchmark::DoNotOptimize(gerador::lerLinhas(q, 100000));
    }
}

void BM_DataSet_100mil(benchmark::State &st)
{
    amb();
    TDataSet *r = formBanco->qReceber;
    for (auto _ : st) {
        // Closing first makes each iteration reload from nothing instead of reusing rows already
        // loaded.
        r->close();
        r->setSQL(kSql);
        r->open();
        // Asks only for the remainder, e.g. 40,000 loaded asks for 60,000. The loop also stops
        // when carregarMais returns 0, so a shorter result cannot spin forever.
        while (r->linhasCarregadas() < 100000 && r->carregarMais(100000 - r->linhasCarregadas()) > 0) {
        }
        benchmark::DoNotOptimize(r->linhasCarregadas());
    }
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
    // Leaves qReceber closed, so its 100,000 rows are not held for any benchmark that runs after
    // this one.
    r->close();
}

} // namespace

BENCHMARK(BM_SqlPuro_Primeiras100)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Two runs: Arg(0) without reading the cells, Arg(1) with it.
BENCHMARK(BM_DataSet_Primeiras100NaGrade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SqlPuro_100mil)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DataSet_100mil)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
