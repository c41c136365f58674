// The cash book on a million entries, against bare QSqlQuery statements doing the same work:
//   - opening the book (newest first) with its first page in the grid;
//   - filtering one month, every row of it fetched;
//   - checking the running balance of every row (Conferir Saldos do Caixa) against reading
//     every row's code, balance and movement;
//   - writing a new entry under the cash lock (the baseline of the writes) against a bare INSERT;
//   - editing and deleting an entry of the latest month, and editing the first entry, ten years
//     back: every later balance is rewritten, against one bare UPDATE of those balances.
// The edit and delete figures are also given as ratios to the new entry (wall and CPU time) and
// to the bare UPDATE, with the rows after the entry and the progress the window hears.
// Run: build/bench/bench_caixa  (first run generates the data, kept in /tmp/tq-bench; the
// benchmarks work on a copy of it, and the writes leave the copy as they found it). The two
// "Primeiro" ones rewrite the whole book several times over: minutes, not seconds.
#include "contas/uCaixa.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "dados/uDataSet.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uGridModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>

namespace {
const QString kTodos = QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC");
// The window's statement, which is also the best bare one for the month: read through
// the date index and sorted (the code index would walk ten years for one month).
const QString kMes = QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO + 0 DESC");
const QDate kInicio(2021, 3, 1), kFim(2021, 3, 31);
const QString kMovimento = QStringLiteral(
    "COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0) - COALESCE(CAIXA_SAIDA, 0) - COALESCE(CAIXA_PJUROS, 0)");

QSqlDatabase banco() { return formBanco->banco(); }

// The process's CPU time: the embedded engine works in this process, its helper threads too.
qint64 cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// One write's mean time: the wall time a user waits (mostly the disk on a commit that
// rewrites many rows) and the CPU time, steadier on a machine shared with other work.
struct Tempo {
    double paredeMs = 0, cpuMs = 0;
};

// Times what runs between comecar and parar, adding up over the iterations; the progress
// as the window hears it: how many reports and the longest time the bar stands still.
struct Relogio {
    QElapsedTimer relogio;
    qint64 ultimo = 0, cpuInicio = 0, maiorParadaNs = 0, paredeNs = 0, cpuTotalNs = 0;
    int avisos = 0;
    void comecar()
    {
        cpuInicio = cpuNs();
        relogio.start();
        ultimo = 0;
    }
    void marcar()
    {
        const qint64 agora = relogio.nsecsElapsed();
        maiorParadaNs = std::max(maiorParadaNs, agora - ultimo);
        ultimo = agora;
    }
    void parar()
    {
        marcar();
        paredeNs += relogio.nsecsElapsed();
        cpuTotalNs += cpuNs() - cpuInicio;
    }
    std::function<void(double)> ouvir()
    {
        return [this](double) {
            ++avisos;
            marcar();
        };
    }
    Tempo media(qint64 iteracoes) const { return {paredeNs / 1e6 / double(iteracoes), cpuTotalNs / 1e6 / double(iteracoes)}; }
};

QVariant escalar(const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q(banco());
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec() || !q.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(0);
}

// A bare write in its own transaction.
void escrever(const QString &sql, const QVariantList &params)
{
    QSqlDatabase db = banco();
    db.transaction();
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    db.commit();
}

struct Ambiente {
    QTemporaryDir pasta;
    qlonglong primeiro = 0, ultimo = 0;
    // The first entry of the latest month that moves the balance: every later row of the
    // month and none before it is rewritten when it changes.
    qlonglong doMes = 0;
    Tempo inserir;              // a new entry's mean time, once measured
    QHash<qlonglong, Tempo> puro; // the bare rewrite from a code on, when it ran
    Ambiente()
    {
        gerador::abrirCopia(pasta.path(), gerador::bancoComCaixa(1000000), QStringLiteral("caixa.fdb"));
        formBanco->qFuncionarios->open();
        primeiro = escalar(QStringLiteral("SELECT MIN(CAIXA_CODIGO) FROM CAIXA")).toLongLong();
        ultimo = escalar(QStringLiteral("SELECT MAX(CAIXA_CODIGO) FROM CAIXA")).toLongLong();
        const QDate fim = escalar(QStringLiteral("SELECT MAX(CAIXA_DATA) FROM CAIXA")).toDate();
        doMes = escalar(QStringLiteral("SELECT MIN(CAIXA_CODIGO) FROM CAIXA WHERE CAIXA_DATA >= ? AND %1 <> 0").arg(kMovimento),
                        {QDate(fim.year(), fim.month(), 1)})
                    .toLongLong();
    }
};
Ambiente &amb()
{
    static Ambiente a;
    return a;
}

// What the rows from `de` on hold: their count and the sum of their balances. A write that
// leaves the book as it found it gives the same after as before.
QString marca(qlonglong de)
{
    QSqlQuery q(banco());
    q.prepare(QStringLiteral("SELECT COUNT(*), CAST(SUM(CAIXA_VATUAL) AS VARCHAR(30)) FROM CAIXA WHERE CAIXA_CODIGO >= ?"));
    q.addBindValue(de);
    if (!q.exec() || !q.next())
        qFatal("marca: %s", qPrintable(q.lastError().text()));
    return q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
}

void conferirIgual(benchmark::State &st, qlonglong de, const QString &antes)
{
    const QString depois = marca(de);
    if (depois != antes)
        st.SkipWithError(qPrintable(QStringLiteral("o livro não voltou a ser como era: %1, antes %2").arg(depois, antes)));
}

// A new entry the way every writer makes one, dated now.
uCaixa::TLancamentoCaixa novoLancamento()
{
    uCaixa::TLancamentoCaixa l;
    l.conta = QStringLiteral("VENDAS");
    l.documento = QStringLiteral("DOC");
    l.forma = QStringLiteral("DINHEIRO");
    l.quando = QDateTime::currentDateTime();
    l.custo = TDinheiro::deReais(1);
    l.entrada = TDinheiro::deReais(40);
    l.saida = TDinheiro::deReais(3);
    l.funcionario = 1;
    l.origens = {uCaixa::TOrigem{QString::fromLatin1(uCaixa::origem::kManual), {}, {}, {}, {}}};
    return l;
}

void inserirUm(const uCaixa::TLancamentoCaixa &l)
{
    uCaixa::comSaldo([&](double) { uCaixa::gravar(l, formBanco->Banco()); }, formBanco->Banco());
}

// The rows added at the end of the book go: no balance before them changes.
void removerApos(qlonglong ultimo)
{
    escrever(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO > ?"), {ultimo});
}

// A new entry's mean time: the baseline's own figure when it ran, else measured here.
Tempo inserir()
{
    Ambiente &a = amb();
    if (a.inserir.paredeMs <= 0) {
        const uCaixa::TLancamentoCaixa l = novoLancamento();
        const int n = 100;
        Relogio r;
        for (int i = 0; i < n; ++i) {
            r.comecar();
            inserirUm(l);
            r.parar();
        }
        a.inserir = r.media(n);
        removerApos(a.ultimo);
    }
    return a.inserir;
}


void BM_SqlPuro_AbrirLivro(benchmark::State &st)
{
    amb();
    for (auto _ : st) {
        QSqlQuery q(banco());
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
    // Its open cursor would hold back the engine's clean-up of the versions the writes leave.
    formBanco->qCaixa->close();
}

void BM_SqlPuro_FiltrarMes(benchmark::State &st)
{
    amb();
    int lidas = 0;
    for (auto _ : st) {
        QSqlQuery q(banco());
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
    c->close();
}

// The plainest check: every row's code, balance and movement read in order, the chain
// followed in cents.
void BM_SqlPuro_ConferirSaldos(benchmark::State &st)
{
    amb();
    qlonglong quebra = 0;
    int lidas = 0;
    for (auto _ : st) {
        QSqlQuery q(banco());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT CAIXA_CODIGO, CAIXA_VATUAL, %1 FROM CAIXA ORDER BY CAIXA_CODIGO").arg(kMovimento));
        q.exec();
        qint64 saldo = 0;
        quebra = 0;
        lidas = 0;
        while (q.next()) {
            ++lidas;
            saldo += std::llround(q.value(2).toDouble() * 100);
            if (quebra == 0 && std::llround(q.value(1).toDouble() * 100) != saldo)
                quebra = q.value(0).toLongLong();
        }
    }
    st.counters["linhas"] = lidas;
    st.counters["quebra"] = quebra;
}

void BM_Caixa_ConferirSaldos(benchmark::State &st)
{
    amb();
    qlonglong quebra = -1;
    int avisos = 0;
    for (auto _ : st) {
        avisos = 0;
        quebra = uCaixa::primeiraQuebra(formBanco->Banco(), nullptr, [&](double) { ++avisos; });
    }
    st.counters["quebra"] = quebra; // 0: the chain is exact
    st.counters["avisos_de_progresso"] = avisos;
}

void BM_SqlPuro_Inserir(benchmark::State &st)
{
    Ambiente &a = amb();
    const QString antes = marca(a.primeiro);
    const QDateTime agora = QDateTime::currentDateTime();
    QSqlDatabase db = banco();
    for (auto _ : st) {
        db.transaction();
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, "
                                     "CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VATUAL, CAIXA_FPAGAMENTO, "
                                     "CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_OBS, CAIXA_VPAGAMENTO) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant &v : QVariantList{QStringLiteral("VENDAS"), QStringLiteral("DOC"), agora.date(), agora.time(),
                                                  1.0, 40.0, 3.0, 0.0, 0.0, 37.0, QStringLiteral("DINHEIRO"), 1, 0.0,
                                                  QVariant(), QVariant()})
                q.addBindValue(v);
            if (!q.exec())
                qFatal("inserir: %s", qPrintable(q.lastError().text()));
        }
        db.commit();
    }
    removerApos(a.ultimo);
    conferirIgual(st, a.primeiro, antes);
}

// The baseline of the writes: the lock, the previous balance, the row and its origin, one transaction.
void BM_Caixa_Inserir(benchmark::State &st)
{
    Ambiente &a = amb();
    const QString antes = marca(a.primeiro);
    const uCaixa::TLancamentoCaixa l = novoLancamento();
    Relogio r;
    for (auto _ : st) {
        r.comecar();
        inserirUm(l);
        r.parar();
    }
    a.inserir = r.media(st.iterations());
    st.counters["cpu_ms"] = a.inserir.cpuMs;
    removerApos(a.ultimo);
    conferirIgual(st, a.primeiro, antes);
}

// Rows rewritten, time per row, and the ratios: to a new entry (wall and CPU) and to the bare
// UPDATE of the same balances when it ran (`nome`: "alterar" or "excluir").
void contadores(benchmark::State &st, qlonglong codigo, const Relogio &r, const char *nome)
{
    const Tempo t = r.media(st.iterations());
    const qlonglong depois = amb().ultimo - codigo;
    const Tempo base = inserir();
    const std::string n(nome);
    st.counters["linhas_depois"] = double(depois);
    st.counters["us_por_linha"] = depois > 0 ? t.paredeMs * 1000.0 / double(depois) : 0.0;
    st.counters["cpu_ms"] = t.cpuMs;
    st.counters[n + "/inserir"] = t.paredeMs / base.paredeMs;
    st.counters[n + "/inserir_cpu"] = t.cpuMs / base.cpuMs;
    const auto puro = amb().puro.constFind(codigo);
    if (puro != amb().puro.constEnd())
        st.counters[n + "/sql_puro"] = t.paredeMs / puro->paredeMs;
    st.counters["avisos_de_progresso"] = double(r.avisos) / double(st.iterations());
    st.counters["maior_parada_ms"] = r.maiorParadaNs / 1e6;
}

// The amount of entry `codigo` changed as the cash entry window changes it; every later
// balance follows. Each iteration moves it by 10 and back, so the book ends as it began.
void alterar(benchmark::State &st, qlonglong codigo)
{
    Ambiente &a = amb();
    const QString antes = marca(a.primeiro);
    uCaixa::TLancamentoCaixa l = uCaixa::lancamento(codigo, formBanco->Banco());
    const TDinheiro original = l.entrada;
    bool mudado = false;
    Relogio r;
    for (auto _ : st) {
        r.comecar();
        l.entrada = mudado ? original : original + TDinheiro::deCentavos(1000);
        uCaixa::alterar(codigo, l, nullptr, formBanco->Banco(), r.ouvir());
        r.parar();
        mudado = !mudado;
    }
    if (mudado) {
        l.entrada = original;
        uCaixa::alterar(codigo, l, nullptr, formBanco->Banco());
    }
    contadores(st, codigo, r, "alterar");
    conferirIgual(st, a.primeiro, antes);
}

// The least any edit of a stored running balance costs: the amount and every later balance
// moved by one bare UPDATE each, in one transaction.
void alterarPuro(benchmark::State &st, qlonglong codigo)
{
    Ambiente &a = amb();
    const QString antes = marca(a.primeiro);
    QSqlDatabase db = banco();
    double delta = 10;
    Relogio r;
    for (auto _ : st) {
        r.comecar();
        db.transaction();
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE CAIXA SET CAIXA_ENTRADA = CAIXA_ENTRADA + ? WHERE CAIXA_CODIGO = ?"));
            q.addBindValue(delta);
            q.addBindValue(codigo);
            if (!q.exec())
                qFatal("alterar: %s", qPrintable(q.lastError().text()));
            q.prepare(QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL + ? WHERE CAIXA_CODIGO >= ?"));
            q.addBindValue(delta);
            q.addBindValue(codigo);
            if (!q.exec())
                qFatal("alterar: %s", qPrintable(q.lastError().text()));
        }
        db.commit();
        r.parar();
        delta = -delta;
    }
    if (delta < 0) {
        escrever(QStringLiteral("UPDATE CAIXA SET CAIXA_ENTRADA = CAIXA_ENTRADA - 10 WHERE CAIXA_CODIGO = ?"), {codigo});
        escrever(QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL - 10 WHERE CAIXA_CODIGO >= ?"), {codigo});
    }
    a.puro[codigo] = r.media(st.iterations());
    st.counters["linhas_depois"] = double(a.ultimo - codigo);
    st.counters["cpu_ms"] = a.puro[codigo].cpuMs;
    conferirIgual(st, a.primeiro, antes);
}

void BM_SqlPuro_AlterarMesAtual(benchmark::State &st) { alterarPuro(st, amb().doMes); }
void BM_Caixa_AlterarMesAtual(benchmark::State &st) { alterar(st, amb().doMes); }
// An entry with the given number of rows after it: where the rewrite overtakes the rest of the edit.
void BM_Caixa_AlterarComDepois(benchmark::State &st) { alterar(st, amb().ultimo - st.range(0)); }

// Deleting the entry, as the book's Apagar does; between iterations (not timed) it is put back
// with its own code and origins, and the later balances follow it again.
void BM_Caixa_ExcluirMesAtual(benchmark::State &st)
{
    Ambiente &a = amb();
    const qlonglong codigo = a.doMes;
    const QString antes = marca(a.primeiro);
    QSqlRecord linha;
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = ?"));
        q.addBindValue(codigo);
        if (!q.exec() || !q.next())
            qFatal("ler: %s", qPrintable(q.lastError().text()));
        linha = q.record();
    }
    const QVector<uCaixa::TOrigem> origens = uCaixa::origens(codigo, formBanco->Banco());
    QStringList colunas, marcas;
    QVariantList valores;
    for (int i = 0; i < linha.count(); ++i) {
        colunas << linha.fieldName(i);
        marcas << QStringLiteral("?");
        valores << linha.value(i);
    }
    const QString repor =
        QStringLiteral("INSERT INTO CAIXA (%1) VALUES (%2)").arg(colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    Relogio r;
    for (auto _ : st) {
        r.comecar();
        const TResultado feito = uContaOperacoes::excluirLancamento(codigo, false, gerador::sessaoBench(), r.ouvir());
        r.parar();
        st.PauseTiming();
        if (!feito.ok) {
            st.ResumeTiming();
            st.SkipWithError(qPrintable(feito.erroBanco + feito.recusa));
            break;
        }
        uCaixa::comSaldo([&](double) {
            TDataSet cmd(formBanco->Banco(), QStringLiteral("qRepor"));
            cmd.setSQL(repor, valores);
            cmd.execSQL();
            uCaixa::registrarOrigens(codigo, origens, formBanco->Banco());
            uCaixa::refazerSaldos(uCaixa::posicao(codigo, formBanco->Banco()), formBanco->Banco());
        }, formBanco->Banco());
        st.ResumeTiming();
    }
    contadores(st, codigo, r, "excluir");
    conferirIgual(st, a.primeiro, antes);
}

void BM_SqlPuro_AlterarPrimeiro(benchmark::State &st) { alterarPuro(st, amb().primeiro); }
void BM_Caixa_AlterarPrimeiro(benchmark::State &st) { alterar(st, amb().primeiro); }
} // namespace

// Reads first, then the writes: the full rewrites last, since the versions they leave
// behind slow whatever reads the book until the engine has cleaned them up.
BENCHMARK(BM_SqlPuro_AbrirLivro)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Livro_AbrirComGrade)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SqlPuro_FiltrarMes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Livro_FiltrarMes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SqlPuro_ConferirSaldos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Caixa_ConferirSaldos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqlPuro_Inserir)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Caixa_Inserir)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SqlPuro_AlterarMesAtual)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Caixa_AlterarMesAtual)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Caixa_AlterarComDepois)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50)->Arg(0)->Arg(100)->Arg(1000);
BENCHMARK(BM_Caixa_ExcluirMesAtual)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_SqlPuro_AlterarPrimeiro)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Caixa_AlterarPrimeiro)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
