// Two machines on one database: editing the first of 20,000 cash entries (every later
// balance rewritten), alone and while another attachment keeps the cash book open on its
// first page, as a window does:
//   - Sozinho: the edit with nothing else open (the baseline);
//   - ComListaAberta: the other attachment's list read as the program reads it (its own
//     read-only, read-committed transaction); the ratio to the baseline is printed;
//   - ComCursorDoDriver: the same list through a bare driver cursor (a write snapshot kept
//     open), what every list did before; its ratio too.
// Each edit changes the entry's amount back and forth, so the book ends as it began.
// Run: build/bench/bench_maquinas  (first run generates the data, kept in /tmp/tq-bench)
#include "contas/uCaixa.h"
#include "core/uBanco.h"
#include "dados/uDataSet.h"
#include "gerador.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kLista = QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC");
const QString kOutra = QStringLiteral("maquinaA");

struct Ambiente {
    QTemporaryDir pasta;
    qlonglong primeiro = 0;
    double sozinhoMs = 0;
    Ambiente()
    {
        gerador::abrirCopia(pasta.path(), gerador::bancoComCaixa(20000), QStringLiteral("maquinas.fdb"));
        primeiro = TDataSet::valorUnico(formBanco->Banco(), QStringLiteral("SELECT MIN(CAIXA_CODIGO) FROM CAIXA")).toLongLong();
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(formBanco->banco(), kOutra);
        if (!outra.open())
            qFatal("outra máquina: não conectou");
    }
};

Ambiente &amb()
{
    static Ambiente a;
    return a;
}

// The edits timed, the amount moving by one real and back; mean milliseconds per edit.
double editar(benchmark::State &st)
{
    Ambiente &a = amb();
    uCaixa::TLancamentoCaixa l = uCaixa::lancamento(a.primeiro, formBanco->Banco());
    const TDinheiro original = l.entrada;
    QElapsedTimer r;
    qint64 ns = 0, n = 0;
    for (auto _ : st) {
        l.entrada = n % 2 ? original : original + TDinheiro::deCentavos(100);
        r.start();
        uCaixa::alterar(a.primeiro, l, nullptr, formBanco->Banco());
        ns += r.nsecsElapsed();
        ++n;
    }
    if (n % 2) {
        l.entrada = original;
        uCaixa::alterar(a.primeiro, l, nullptr, formBanco->Banco());
    }
    return n ? ns / 1e6 / double(n) : 0;
}

void BM_Alterar_Sozinho(benchmark::State &st)
{
    amb().sozinhoMs = editar(st);
}

void BM_Alterar_ComListaAberta(benchmark::State &st)
{
    TDataSet lista(kOutra, QStringLiteral("qCaixa"));
    lista.setSQL(kLista);
    lista.open();
    const double ms = editar(st);
    st.counters["razao_sozinho"] = amb().sozinhoMs > 0 ? ms / amb().sozinhoMs : 0;
    st.counters["lista_aberta"] = lista.todasCarregadas() ? 0 : 1;
    lista.close();
}

void BM_Alterar_ComCursorDoDriver(benchmark::State &st)
{
    QSqlQuery q(QSqlDatabase::database(kOutra, false));
    q.setForwardOnly(true);
    q.exec(kLista);
    q.next();
    const double ms = editar(st);
    st.counters["razao_sozinho"] = amb().sozinhoMs > 0 ? ms / amb().sozinhoMs : 0;
}

} // namespace

BENCHMARK(BM_Alterar_Sozinho)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Alterar_ComListaAberta)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Alterar_ComCursorDoDriver)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char **argv)
{
    return gerador::executar(argc, argv, [] {
        TLeitura::encerrarLeituras(QSqlDatabase::database(kOutra, false));
        QSqlDatabase::database(kOutra, false).close();
        QSqlDatabase::removeDatabase(kOutra);
    });
}
