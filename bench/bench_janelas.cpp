// Every window a shop opens daily, on an empty database and on a shop's ten years
// (a dozen accounts, 10,000 clients, TQ_BENCH_LINHAS receivables and cash entries,
// 1,000,000 by default), each from its construction to its first rows painted.
// At the end a table gives each window's big/empty ratio and the peak memory each
// database added. The "Antes_" rows time the statements these windows ran before
// (account lists grouped over the whole table, notices by the text of the date, the
// month of the cash book walking the code index) against the ones they run now.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_janelas  (the big database is
// generated on the first run and kept in /tmp/tq-bench)
#include "cashbook/uModuloBalancoReceberPagar.h"
#include "cashbook/uModuloCaixaEditar.h"
#include "cashbook/uModuloCaixaLivro.h"
#include "cashbook/uModuloCaixaSaldo.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uInicial.h"
#include "core/uListaContas.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uDataSet.h"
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

// One program folder per database; formBanco is connected to one at a time.
struct Ambiente {
    std::unique_ptr<QTemporaryDir> pasta;
    int atual = -1;
    double memoriaAntes = 0, memoriaVazio = 0, memoriaGrande = 0;

    void usar(int grande)
    {
        if (atual == grande)
            return;
        if (atual == 0)
            memoriaVazio = gerador::picoMemoriaMiB() - memoriaAntes;
        delete formBanco;
        formBanco = nullptr;
        const QString banco = grande ? gerador::bancoDaLoja(linhasGrandes())
                                     : gerador::gerar(QStringLiteral("vazio.fdb"), {gerador::blocosDaLoja(0).first()});
        pasta = std::make_unique<QTemporaryDir>();
        gerador::abrirPrograma(pasta->path(), banco);
        globais::usuarioCodigo = 1;
        formBanco->qConfiguracoes->open();
        uConfiguracoes::gravar(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS"));
        if (atual < 0)
            memoriaAntes = gerador::picoMemoriaMiB();
        atual = grande;
    }
} g;

void pintar() { QApplication::processEvents(); }

template <class J> void abrirJanela(benchmark::State &st, const std::function<void(J &)> &depois = {})
{
    g.usar(int(st.range(0)));
    for (auto _ : st) {
        J j;
        j.show();
        pintar();
        if (depois)
            depois(j);
        j.close();
    }
}

void BM_Receber(benchmark::State &st) { abrirJanela<TformModuloReceber>(st); }
void BM_Planejar(benchmark::State &st) { abrirJanela<TformModuloReceberParcelas>(st); }

void BM_ReceberCliente(benchmark::State &st)
{
    g.usar(int(st.range(0)));
    // The client with a hundredth of the installments (10,000 of a million).
    formBanco->qClientes->close();
    formBanco->qClientes->setSQL(QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_CODIGO = 1"));
    formBanco->qClientes->open();
    abrirJanela<TformModuloReceberCliente>(st);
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

// Collects each window's time on both databases and prints the ratios at the end.
class Razoes : public benchmark::ConsoleReporter
{
public:
    QMap<QString, QPair<double, double>> tempos;
    QStringList ordem;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // "BM_X/<0 or 1>/min_time:..."
            const QStringList partes = QString::fromStdString(r.benchmark_name()).split(QLatin1Char('/'));
            const QString base = partes.value(0);
            const double ms = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
            if (!ordem.contains(base))
                ordem << base;
            (partes.value(1) == QLatin1String("0") ? tempos[base].first : tempos[base].second) = ms;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %8s\n", "janela", "vazio (ms)", "grande (ms)", "grande/vazio");
        for (const QString &b : ordem) {
            const auto t = tempos.value(b);
            // Under 15 ms counts as within, whatever the ratio.
            std::printf("%-28s %12.2f %12.2f %8.2f%s\n", qPrintable(b), t.first, t.second,
                        t.first > 0 ? t.second / t.first : 0.0, t.second < 15.0 ? "  (< 15 ms)" : "");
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
        {"BM_CaixaSaldo", BM_CaixaSaldo},
        {"BM_BalancoReceberPagar", BM_BalancoReceberPagar},
        {"BM_ClientesExibirTodos", BM_ClientesExibirTodos},
        {"BM_Avisos", BM_Avisos},
        {"BM_Antes_ListaContas", BM_Antes_ListaContas},
        {"BM_Agora_ListaContas", BM_Agora_ListaContas},
        {"BM_Antes_Avisos", BM_Antes_Avisos},
        {"BM_Antes_LivroMes", BM_Antes_LivroMes},
        {"BM_SqlPuro_LivroMes", BM_SqlPuro_LivroMes},
    };
    // All on the empty database first, then all on the big one: one switch.
    for (int grande : {0, 1})
        for (const auto &j : janelas)
            benchmark::RegisterBenchmark(j.first, j.second)->Arg(grande)->Unit(benchmark::kMillisecond)->MinTime(0.5);
    Razoes r;
    benchmark::RunSpecifiedBenchmarks(&r);
    g.memoriaGrande = gerador::picoMemoriaMiB() - g.memoriaAntes - g.memoriaVazio;
    std::printf("memória de pico: vazio +%.1f MiB, grande +%.1f MiB além do vazio\n", g.memoriaVazio, g.memoriaGrande);
    benchmark::Shutdown();
    delete formBanco;
    return 0;
}
