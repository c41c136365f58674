// Payables on a million installments, against bare queries doing the same work:
//   - paying one installment (the open amount read, the cash row with its running
//     balance under the cash book lock, the installment raised, one transaction);
//   - opening the payables browser with its first rows shown (suppliers, the list
//     newest first, the account list).
// Run: build/bench/bench_pagar  (first run generates the data, kept in /tmp/tq-bench)
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "gerador.h"
#include "payables/uModuloPagar.h"
#include "platform/uDataSource.h"
#include "platform/uGrade.h"
#include "platform/uGridModel.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// The bare browser benchmark fetches only the first 100 rows, so it measures how long the
// newest-first head of a million rows takes to arrive.
const QString kLista = QStringLiteral("SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC");

// Runs three blocks in order: 200 suppliers, linhas bills and one opening cash row. For example,
// I=7 gives account CONTA 7, installment 8/12, supplier 8 and nothing paid because 7 is odd. Its
// date is 2026-11-24.
QString bancoComPagar(int linhas)
{
    // The count is ours, not user input.
    const char *blocos[] = {
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
        "INSERT INTO FORNECEDORES (FOR_NOME, FOR_APELIDO) VALUES ('FORNECEDOR ' || :I, 'F' || :I); I = I + 1; END END",
        // Bills over ten years, half paid, fifty accounts; the last one stays open for the payments.
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER = %1; DECLARE D DATE; BEGIN "
        "WHILE (I < N) DO BEGIN D = DATE '2026-12-01' - MOD(I, 3650); "
        "INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, "
        "PAG_DT_VENCIMENTO, PAG_VR_CUSTO, PAG_VR_TOTAL, PAG_VR_PAGO, PAG_OBS) VALUES "
        "('CONTA ' || MOD(:I, 50), CAST(MOD(:I, 12) + 1 AS VARCHAR(2)) || '/12', 'NF' || :I, MOD(:I, 200) + 1, :D, '10:30:00', "
        ":D + 30, 40.10, IIF(:I = :N - 1, 9999999999.99, 80.20), IIF(MOD(:I, 2) = 0, 80.20, 0), NULL); I = I + 1; END END",
        "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', 1000000, 1000000)"};
    // Only the bills block takes the count. The count is also in the file name, so each size is
    // cached separately.
    return gerador::gerar(QStringLiteral("pagar_%1.fdb").arg(linhas),
                          {QString::fromUtf8(blocos[0]), QString::fromUtf8(blocos[1]).arg(linhas), QString::fromUtf8(blocos[2])});
}

// Built once per process and shared by all four benchmarks, so payments add up across them.
struct Ambiente {
    QTemporaryDir pasta;
    qlonglong parcela = 0;
    Ambiente()
    {
        // Runs on the first amb() call, before any timed loop, so generating the data is never
        // measured.
        gerador::abrirPrograma(pasta.path(), bancoComPagar(1000000));
        QSqlQuery q(formBanco->banco());
        // The highest code is taken as the last bill inserted, whose 9999999999.99 total stays
        // open under repeated one-cent payments.
        q.exec(QStringLiteral("SELECT MAX(PAG_CODIGO) FROM PAGAR"));
        q.next();
        parcela = q.value(0).toLongLong();
    }
};
Ambiente &amb()
{
    // A function-local static is built on first call and lives until exit.
    static Ambiente a;
    return a;
}

// The same unit by hand: lock, read, insert, update, commit.
void BM_SqlPuro_PagarUmaParcela(benchmark::State &st)
{
    Ambiente &a = amb();
    QSqlDatabase db = formBanco->banco();
    for (auto _ : st) {
        // One transaction holds the whole unit, as a payment does.
        db.transaction();
        {
            QSqlQuery trava(db);
            // The update takes the row lock on the counter row, so another transaction doing the
            // same waits until this one commits. That makes the balance read below safe from
            // interleaving.
            trava.exec(QStringLiteral("UPDATE CAIXA_TRAVA SET TRAVA_CONTADOR = TRAVA_CONTADOR + 1 WHERE TRAVA_ID = 1"));
            QSqlQuery p(db);
            p.prepare(QStringLiteral("SELECT PAG_VR_TOTAL, PAG_VR_PAGO, PAG_CONTA, PAG_DOCUMENTO, PAG_OBS, PAG_VR_CUSTO "
                                     "FROM PAGAR WHERE PAG_CODIGO = ?"));
            p.addBindValue(a.parcela);
            p.exec();
            p.next();
            // Only the paid amount is used in arithmetic. The other columns are read to match the
            // payment's own fetch and to fill the cash row.
            const double pago = p.value(1).toDouble();
            QSqlQuery s(db);
            // The newest cash row holds the running balance.
            s.exec(QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC ROWS 1"));
            s.next();
            const double saldo = s.value(0).toDouble();
            QSqlQuery c(db);
            c.prepare(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, "
                                     "CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_OBS) "
                                     "VALUES (?, ?, CURRENT_DATE, CURRENT_TIME, 0, 0.01, 0, ?, 'DINHEIRO', 1, ?)"));
            c.addBindValue(p.value(2));
            c.addBindValue(p.value(3));
            // The new balance is the old one minus the one-cent outflow, so the first iteration
            // turns 1000000 into 999999.99.
            c.addBindValue(saldo - 0.01);
            c.addBindValue(p.value(4));
            c.exec();
            QSqlQuery u(db);
            u.prepare(QStringLiteral("UPDATE PAGAR SET PAG_VR_PAGO = ?, PAG_DT_PAGAMENTO = CURRENT_DATE, "
                                     "PAG_HR_PAGAMENTO = CURRENT_TIME WHERE PAG_CODIGO = ?"));
            // The paid amount grows by one cent per iteration and never reaches the open total.
            u.addBindValue(pago + 0.01);
            u.addBindValue(a.parcela);
            u.exec();
        }
        db.commit();
    }
    // This is the peak of the whole process so far, not of this benchmark alone.
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

void BM_Pagar_QuitarUmaParcela(benchmark::State &st)
{
    Ambiente &a = amb();
    for (auto _ : st) {
        uContaOperacoes::TQuitacao q;
        q.codigoParcela = a.parcela;
        // Pays one cent, so the installment never closes during the run.
        q.valor = TDinheiro::deCentavos(1);
        q.formaPagamento = QStringLiteral("DINHEIRO");
        const TResultado r = uContaOperacoes::quitar(contaPagar(), q, gerador::sessaoBench());
        // A refusal or database error fails the run with its message instead of timing a payment
        // that did not happen.
        if (!r.ok)
            st.SkipWithError(qPrintable(r.erroBanco + r.recusa));
    }
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

// What the browser reads on opening, by hand: suppliers, the first 100 rows, the account list.
void BM_SqlPuro_AbrirNavegador(benchmark::State &st)
{
    // Called only to make sure the database and connection exist.
    amb();
    for (auto _ : st) {
        QSqlQuery f(formBanco->banco());
        // Forward-only, so rows are not kept after they are read.
        f.setForwardOnly(true);
        f.exec(QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_NOME"));
        // 1 << 30 works as a limit that is never reached, so every row is read.
        benchmark::DoNotOptimize(gerador::lerLinhas(f, 1 << 30));
        QSqlQuery p(formBanco->banco());
        p.setForwardOnly(true);
        p.exec(kLista);
        benchmark::DoNotOptimize(gerador::lerLinhas(p, 100));
        QSqlQuery c(formBanco->banco());
        c.setForwardOnly(true);
        // Grouping returns the distinct account names, 50 in this data.
        c.exec(QStringLiteral("SELECT PAG_CONTA FROM PAGAR GROUP BY PAG_CONTA"));
        benchmark::DoNotOptimize(gerador::lerLinhas(c, 1 << 30));
    }
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

void BM_Navegador_AbrirComPrimeirasLinhas(benchmark::State &st)
{
    amb();
    int linhas = 0;
    for (auto _ : st) {
        // The browser's own list, as it shows it.
        TformModuloPagar f(gerador::sessaoBench());
        // The window loads its data when shown.
        f.show();
        TGridModel *m = f.ExibeDados->fonte()->modelo();
        // Fetches batch by batch until 100 rows or the end, as scrolling to fill the first screen
        // would.
        while (m->rowCount() < 100 && m->canFetchMore(QModelIndex()))
            m->fetchMore(QModelIndex());
        linhas = m->rowCount();
        benchmark::DoNotOptimize(linhas);
    }
    // The last iteration's count can exceed 100 when a batch brings more rows.
    st.counters["linhas_no_modelo"] = linhas;
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}
} // namespace

// Each benchmark repeats for at least two seconds and reports milliseconds.
BENCHMARK(BM_SqlPuro_PagarUmaParcela)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pagar_QuitarUmaParcela)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SqlPuro_AbrirNavegador)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Navegador_AbrirComPrimeirasLinhas)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
