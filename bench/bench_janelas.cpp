// Every window a shop opens daily, on an empty database, on a small shop (the same
// 10,000 clients, a thousand receivables and cash entries) and on a shop's ten years
// (a dozen accounts, 10,000 clients, TQ_BENCH_LINHAS receivables and cash entries,
// 1,000,000 by default), each from its construction to its first rows painted.
// At the end a table gives each window's big/empty and big/small ratios and the peak
// memory the databases added. The "Antes_" rows time the statements these windows ran
// before (account lists grouped over the whole table, notices by the text of the date,
// every client read for the names of a grid, all of a client's installments read for what
// is open, the month of the cash book walking the code index) against the ones they run
// now (the "Agora_" names include reopening the receivables page they are read for).
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_janelas  (the databases are generated on
// the first run and kept in /tmp/tq-bench; on a busy machine add --benchmark_repetitions=5
// and the table takes the medians)
#include "cashbook/uModuloBalancoReceberPagar.h"
#include "cashbook/uModuloCaixaEditar.h"
#include "cashbook/uModuloCaixaLivro.h"
#include "cashbook/uModuloCaixaSaldo.h"
#include "contas/uConta.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uInicial.h"
#include "core/uListaContas.h"
#include "dados/uDataSet.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "receivables/uModuloReceber.h"
#include "receivables/uModuloReceberCliente.h"
#include "receivables/uModuloReceberParcelas.h"
#include "registers/uModuloClientesPesquisa.h"

#include <QApplication>
#include <QDateEdit>
#include <QMap>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

int linhasGrandes()
{
    const int n = qEnvironmentVariableIntValue("TQ_BENCH_LINHAS");
    return n > 0 ? n : 1000000;
}

// The databases each window opens on: empty, a small shop, and ten years of a big one.
enum Base { Vazio = 0, Grande = 1, Pequeno = 2 };

// A small shop: the same 10,000 clients and accounts with a thousand receivables and cash
// entries, so the windows have rows to show; it tells the time the rows shown take from
// the time the size of the database takes.
int linhasPequenas() { return 1000; }

// One program folder per database; formBanco is connected to one at a time.
struct Ambiente {
    std::unique_ptr<QTemporaryDir> pasta;
    int atual = -1;
    double memoriaAntes = 0, memoriaVazio = 0, memoriaGrande = 0;
    // What the big database added by the time its last window closed, before the former
    // statements (one sorts a million rows) run on it.
    double memoriaGrandeJanelas = 0;

    void usar(int base)
    {
        if (atual == base)
            return;
        if (atual == Vazio)
            memoriaVazio = gerador::picoMemoriaMiB() - memoriaAntes;
        if (atual == Grande)
            memoriaGrande = gerador::picoMemoriaMiB() - memoriaAntes - memoriaVazio;
        delete formBanco;
        formBanco = nullptr;
        const QString banco = base == Grande    ? gerador::bancoDaLoja(linhasGrandes())
                              : base == Pequeno ? gerador::bancoDaLoja(linhasPequenas())
                                                : gerador::gerar(QStringLiteral("vazio.fdb"), {gerador::blocosDaLoja(0).first()});
        pasta = std::make_unique<QTemporaryDir>();
        gerador::abrirPrograma(pasta->path(), banco);
        globais::usuarioCodigo = 1;
        formBanco->qConfiguracoes->open();
        uConfiguracoes::gravar(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS"));
        if (atual < 0)
            memoriaAntes = gerador::picoMemoriaMiB();
        atual = base;
    }
} g;

void pintar() { QApplication::processEvents(); }

template <class J, class... A>
void abrirJanelaCom(benchmark::State &st, const std::function<void(J &)> &depois, const A &...argumentos)
{
    g.usar(int(st.range(0)));
    for (auto _ : st) {
        J j(argumentos...);
        j.show();
        pintar();
        if (depois)
            depois(j);
        j.close();
    }
}

template <class J> void abrirJanela(benchmark::State &st, const std::function<void(J &)> &depois = {})
{
    abrirJanelaCom<J>(st, depois);
}

void BM_Receber(benchmark::State &st) { abrirJanela<TformModuloReceber>(st); }
void BM_Planejar(benchmark::State &st) { abrirJanela<TformModuloReceberParcelas>(st); }

void BM_ReceberCliente(benchmark::State &st)
{
    // The client with a hundredth of the installments (10,000 of a million).
    abrirJanelaCom<TformModuloReceberCliente>(st, {}, QVariant(1));
}

void BM_CaixaEditar(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    formBanco->qCaixa->close();
    formBanco->qCaixa->setSQL(QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
    formBanco->qCaixa->open();
    abrirJanela<TformModuloCaixaEditar>(st);
}

void BM_CaixaLivro(benchmark::State &st) { abrirJanela<TformModuloCaixaLivro>(st); }

void BM_CaixaLivroMes(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    TformModuloCaixaLivro j;
    j.show();
    pintar();
    j.datainicial->setDate(QDate(2021, 3, 1));
    j.datafinal->setDate(QDate(2021, 3, 31));
    for (auto _ : st) {
        j.bntFiltrarDatas->click();
        pintar();
    }
    st.counters["linhas"] = formBanco->qCaixa->recordCount();
}

// The month of the last entry posted (the current month on an empty database): the latest
// period, which the code index reads a screen of without sorting the month.
void BM_CaixaLivroMesRecente(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    QSqlQuery q(formBanco->banco());
    q.exec(QStringLiteral("SELECT FIRST 1 CAIXA_DATA FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
    const QDate ultima = q.next() && !q.isNull(0) ? q.value(0).toDate() : QDate::currentDate();
    const QDate inicio(ultima.year(), ultima.month(), 1);
    TformModuloCaixaLivro j;
    j.show();
    pintar();
    j.datainicial->setDate(inicio);
    j.datafinal->setDate(inicio.addMonths(1).addDays(-1));
    for (auto _ : st) {
        j.bntFiltrarDatas->click();
        pintar();
    }
}

void BM_CaixaSaldo(benchmark::State &st) { abrirJanela<TformModuloCaixaSaldo>(st); }
void BM_BalancoReceberPagar(benchmark::State &st) { abrirJanela<TformModuloBalancoReceberPagar>(st); }

void BM_ClientesExibirTodos(benchmark::State &st)
{
    abrirJanela<TformModuloClientesPesquisa>(st, [](TformModuloClientesPesquisa &j) {
        j.findChild<QPushButton *>(QStringLiteral("bntTodos"))->click();
        pintar();
    });
}

void BM_Avisos(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    // Not shown: showing the main window starts the login.
    TformInicial j;
    for (auto _ : st) {
        j.atualizarAvisos();
        pintar();
    }
}

// The statements as they were, for the before/after table.
void lerTudo(const QString &sql, const QVariantList &p = {})
{
    QSqlQuery q(formBanco->banco());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : p)
        q.addBindValue(v);
    q.exec();
    benchmark::DoNotOptimize(gerador::lerLinhas(q, 1 << 30));
}

void BM_Antes_ListaContas(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT REC_CONTA FROM RECEBER GROUP BY REC_CONTA"));
}

void BM_Agora_ListaContas(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    TDataSet *q = formBanco->qExecuta;
    for (auto _ : st) {
        uListaContas::abrir(q, QStringLiteral("RECEBER"), QStringLiteral("REC_CONTA"));
        benchmark::DoNotOptimize(q->recordCount());
        q->close();
    }
}

void BM_Antes_Avisos(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    const QString mm = QDate::currentDate().toString(QStringLiteral("MM"));
    const QString dd = QDate::currentDate().toString(QStringLiteral("dd"));
    for (auto _ : st) {
        lerTudo(QStringLiteral("SELECT * FROM CLIENTES WHERE CAST(CLI_NASCIMENTO AS VARCHAR(10)) LIKE ?"),
                {QStringLiteral("%") + mm + QLatin1Char('-') + dd + QStringLiteral("%")});
        lerTudo(QStringLiteral("SELECT * FROM CLIENTES WHERE CAST(CLI_NASCIMENTO AS VARCHAR(10)) LIKE ?"),
                {QStringLiteral("%-") + mm + QStringLiteral("-%")});
        lerTudo(QStringLiteral("SELECT SUM(REC_VR_TOTAL) FROM RECEBER WHERE REC_VR_RECEBIDO < REC_VR_TOTAL AND "
                               "CAST(REC_DT_VENCIMENTO AS VARCHAR(10)) LIKE ?"),
                {QStringLiteral("%-") + mm + QStringLiteral("-%")});
        lerTudo(QStringLiteral("SELECT SUM(PAG_VR_TOTAL) FROM PAGAR WHERE PAG_VR_PAGO < PAG_VR_TOTAL AND "
                               "CAST(PAG_DT_VENCIMENTO AS VARCHAR(10)) LIKE ?"),
                {QStringLiteral("%-") + mm + QStringLiteral("-%")});
    }
}

// The four sums of the notices as the previous build read them (the open installments of the
// month through the index of open rows, today's through the due-date index) and as they are
// read now, from the totals kept per due date.
void BM_Antigo_AvisosContas(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    const int mm = QDate::currentDate().month();
    for (auto _ : st) {
        lerTudo(QStringLiteral("SELECT SUM(REC_VR_TOTAL) FROM RECEBER WHERE REC_VR_RECEBIDO < REC_VR_TOTAL AND "
                               "REC_DT_VENCIMENTO = CURRENT_DATE"));
        lerTudo(QStringLiteral("SELECT SUM(REC_VR_TOTAL) FROM RECEBER WHERE IIF(REC_VR_RECEBIDO < REC_VR_TOTAL, "
                               "EXTRACT(MONTH FROM REC_DT_VENCIMENTO), NULL) = ?"),
                {mm});
        lerTudo(QStringLiteral("SELECT SUM(PAG_VR_TOTAL) FROM PAGAR WHERE PAG_VR_PAGO < PAG_VR_TOTAL AND "
                               "PAG_DT_VENCIMENTO = CURRENT_DATE"));
        lerTudo(QStringLiteral("SELECT SUM(PAG_VR_TOTAL) FROM PAGAR WHERE IIF(PAG_VR_PAGO < PAG_VR_TOTAL, "
                               "EXTRACT(MONTH FROM PAG_DT_VENCIMENTO), NULL) = ?"),
                {mm});
    }
}

void BM_Guardado_AvisosContas(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    const int mm = QDate::currentDate().month();
    for (auto _ : st)
        for (const char *t : {"RECEBER", "PAGAR"}) {
            lerTudo(QStringLiteral("SELECT SUM(CV_TOTAL) FROM CONTAS_VENCIMENTOS WHERE CV_TABELA = ? AND "
                                   "CV_VENCIMENTO = CURRENT_DATE"),
                    {QString::fromLatin1(t)});
            lerTudo(QStringLiteral("SELECT SUM(CV_TOTAL) FROM CONTAS_VENCIMENTOS WHERE CV_TABELA = ? AND "
                                   "EXTRACT(MONTH FROM CV_VENCIMENTO) = ?"),
                    {QString::fromLatin1(t), mm});
        }
}

// What a grid of receivables did on its first paint to show client names: every client read.
void BM_Antes_NomesDosClientes(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    TDataSet *c = formBanco->qClientes;
    for (auto _ : st) {
        c->close();
        c->setSQL(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        c->open();
        benchmark::DoNotOptimize(c->recordCount());
    }
    c->close();
}

// The names of the first page of the receivables browser as the lookups read them now.
void BM_Agora_NomesDosClientes(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    TDataSet *r = formBanco->qReceber;
    r->close();
    r->setSQL(QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC"));
    r->open();
    r->carregarMais(100);
    const int nome = r->indiceCampo(QStringLiteral("ClienteNome"));
    for (auto _ : st) {
        r->refresh(); // forgets the names read
        r->carregarMais(100);
        for (int i = 0; i < r->linhasCarregadas(); ++i)
            benchmark::DoNotOptimize(r->valor(i, nome));
    }
    r->close();
}

// What one client owes, read as before: every installment of the client, open or not.
void BM_Antes_DevidoDoCliente(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO FROM RECEBER "
                               "WHERE REC_CLIENTE = ? AND REC_VR_RECEBIDO < REC_VR_TOTAL"),
                {1});
}

void BM_Agora_DevidoDoCliente(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    const TConta &c = contaReceber();
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO FROM RECEBER WHERE ")
                    + uConta::abertasDaContraparte(c),
                {1, 1});
}

void BM_Antes_LivroMes(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO DESC"),
                {QDate(2021, 3, 1), QDate(2021, 3, 31)});
}

// The best bare statement for the month's rows: read through the date index, sorted.
void BM_SqlPuro_LivroMes(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO + 0 DESC"),
                {QDate(2021, 3, 1), QDate(2021, 3, 31)});
}

// What the window needs of those rows before it can show them: the month read and sorted,
// then one screen fetched. The window's time over this one is what it adds to the engine.
void BM_SqlPuro_LivroMesTela(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    for (auto _ : st) {
        QSqlQuery q(formBanco->banco());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO + 0 DESC"));
        q.addBindValue(QDate(2021, 3, 1));
        q.addBindValue(QDate(2021, 3, 31));
        q.exec();
        benchmark::DoNotOptimize(gerador::lerLinhas(q, 40));
    }
}

// Collects each window's time on the three databases and prints the ratios at the end.
// Wall time is what a user waits; on a machine shared with other work it swings with the
// load, so the ratio of this thread's CPU time is printed beside it.
class Razoes : public benchmark::ConsoleReporter
{
public:
    struct Tempos {
        std::array<double, 3> parede{}, cpu{};
    };
    QMap<QString, Tempos> tempos;
    QStringList ordem;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // With --benchmark_repetitions the median stands for the window; the other
            // aggregates are not times.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            // "BM_X/<base>/min_time:..."
            const QStringList partes = QString::fromStdString(r.benchmark_name()).split(QLatin1Char('/'));
            const QString base = partes.value(0);
            const double escala = r.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6;
            if (!ordem.contains(base))
                ordem << base;
            const int b = qBound(0, partes.value(1).toInt(), 2);
            if (b == Grande && !base.startsWith(QLatin1String("BM_Antes_")) && !base.startsWith(QLatin1String("BM_Agora_"))
                && !base.startsWith(QLatin1String("BM_SqlPuro_")) && !base.startsWith(QLatin1String("BM_Antigo_"))
                && !base.startsWith(QLatin1String("BM_Guardado_")))
                g.memoriaGrandeJanelas = gerador::picoMemoriaMiB() - g.memoriaAntes - g.memoriaVazio;
            tempos[base].parede[b] = r.GetAdjustedRealTime() * escala;
            tempos[base].cpu[b] = r.GetAdjustedCPUTime() * escala;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto razao = [](double a, double d) { return d > 0 ? a / d : 0.0; };
        std::printf("\n%-26s %10s %12s %11s %13s %17s %15s\n", "janela", "vazio (ms)", "pequeno (ms)", "grande (ms)",
                    "grande/vazio", "grande/vazio cpu", "grande/pequeno");
        for (const QString &b : ordem) {
            const Tempos &t = tempos[b];
            // Under 15 ms counts as within, whatever the ratio.
            std::printf("%-26s %10.2f %12.2f %11.2f %13.2f %17.2f %15.2f%s\n", qPrintable(b), t.parede[Vazio],
                        t.parede[Pequeno], t.parede[Grande], razao(t.parede[Grande], t.parede[Vazio]),
                        razao(t.cpu[Grande], t.cpu[Vazio]), razao(t.parede[Grande], t.parede[Pequeno]),
                        t.parede[Grande] < 15.0 ? "  (< 15 ms)" : "");
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A box would stop the run: its text goes to the log instead.
    mensagem::instalarRespondedor([](mensagem::Tipo, const QString &, const QString &texto) {
        std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
        return true;
    });
    // Nothing here may end or restart the process, nor run a script.
    ambiente::ganchos().executarScript = [](const QString &) { return false; };
    ambiente::ganchos().encerrarPrograma = [] {};
    benchmark::Initialize(&argc, argv);
    const std::pair<const char *, void (*)(benchmark::State &)> janelas[] = {
        {"BM_Receber", BM_Receber},
        {"BM_ReceberCliente", BM_ReceberCliente},
        {"BM_Planejar", BM_Planejar},
        {"BM_CaixaEditar", BM_CaixaEditar},
        {"BM_CaixaLivro", BM_CaixaLivro},
        {"BM_CaixaLivroMes", BM_CaixaLivroMes},
        {"BM_CaixaLivroMesRecente", BM_CaixaLivroMesRecente},
        {"BM_CaixaSaldo", BM_CaixaSaldo},
        {"BM_BalancoReceberPagar", BM_BalancoReceberPagar},
        {"BM_ClientesExibirTodos", BM_ClientesExibirTodos},
        {"BM_Avisos", BM_Avisos},
        {"BM_Antes_ListaContas", BM_Antes_ListaContas},
        {"BM_Agora_ListaContas", BM_Agora_ListaContas},
        {"BM_Antes_Avisos", BM_Antes_Avisos},
        {"BM_Antigo_AvisosContas", BM_Antigo_AvisosContas},
        {"BM_Guardado_AvisosContas", BM_Guardado_AvisosContas},
        {"BM_Antes_NomesDosClientes", BM_Antes_NomesDosClientes},
        {"BM_Agora_NomesDosClientes", BM_Agora_NomesDosClientes},
        {"BM_Antes_DevidoDoCliente", BM_Antes_DevidoDoCliente},
        {"BM_Agora_DevidoDoCliente", BM_Agora_DevidoDoCliente},
        {"BM_Antes_LivroMes", BM_Antes_LivroMes},
        {"BM_SqlPuro_LivroMes", BM_SqlPuro_LivroMes},
        {"BM_SqlPuro_LivroMesTela", BM_SqlPuro_LivroMesTela},
    };
    // All on one database, then all on the next: one switch each. The big one follows the
    // empty one, so the peak memory it adds is its own.
    for (int base : {Vazio, Grande, Pequeno})
        for (const auto &j : janelas)
            benchmark::RegisterBenchmark(j.first, j.second)->Arg(base)->Unit(benchmark::kMillisecond)->MinTime(0.5);
    Razoes r;
    benchmark::RunSpecifiedBenchmarks(&r);
    if (g.atual == Grande)
        g.memoriaGrande = gerador::picoMemoriaMiB() - g.memoriaAntes - g.memoriaVazio;
    std::printf("memória de pico: vazio +%.1f MiB; grande +%.1f MiB além do vazio com as janelas, +%.1f MiB com as "
                "consultas antigas\n",
                g.memoriaVazio, g.memoriaGrandeJanelas, g.memoriaGrande);
    benchmark::Shutdown();
    delete formBanco;
    return 0;
}
