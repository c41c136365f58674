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
#include "core/uInicial.h"
#include "contas/uListaContas.h"
#include "dados/uDataSet.h"
#include "gerador.h"
#include "receivables/uModuloReceber.h"
#include "receivables/uModuloReceberCliente.h"
#include "receivables/uModuloReceberParcelas.h"
#include "registers/uModuloClientesPesquisa.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <functional>

namespace {

// What the big database added by the time its last window closed, before the former
// statements (one sorts a million rows) run on it.
double memoriaGrandeJanelas = 0;

void pintar() { QApplication::processEvents(); }

template <class J, class... A>
void abrirJanelaCom(benchmark::State &st, const std::function<void(J &)> &depois, const A &...argumentos)
{
    gerador::usarBase(int(st.range(0)));
    for (auto _ : st) {
        J j(gerador::sessaoBench(), argumentos...);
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
void BM_Planejar(benchmark::State &st) { abrirJanelaCom<TformModuloReceberParcelas>(st, {}, formBanco->qReceber); }

void BM_ReceberCliente(benchmark::State &st)
{
    // The client with a hundredth of the installments (10,000 of a million).
    abrirJanelaCom<TformModuloReceberCliente>(st, {}, QVariant(1));
}

void BM_CaixaEditar(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
    formBanco->qCaixa->close();
    formBanco->qCaixa->setSQL(QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
    formBanco->qCaixa->open();
    abrirJanelaCom<TformModuloCaixaEditar>(st, {}, formBanco->qCaixa);
}

void BM_CaixaLivro(benchmark::State &st) { abrirJanela<TformModuloCaixaLivro>(st); }

void BM_CaixaLivroMes(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
    TformModuloCaixaLivro j(gerador::sessaoBench());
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
    gerador::usarBase(int(st.range(0)));
    QSqlQuery q(formBanco->banco());
    q.exec(QStringLiteral("SELECT FIRST 1 CAIXA_DATA FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
    const QDate ultima = q.next() && !q.isNull(0) ? q.value(0).toDate() : QDate::currentDate();
    const QDate inicio(ultima.year(), ultima.month(), 1);
    TformModuloCaixaLivro j(gerador::sessaoBench());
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
    gerador::usarBase(int(st.range(0)));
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
    gerador::usarBase(int(st.range(0)));
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT REC_CONTA FROM RECEBER GROUP BY REC_CONTA"));
}

void BM_Agora_ListaContas(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
    TDataSet *q = formBanco->qExecuta;
    for (auto _ : st) {
        uListaContas::abrir(q, QStringLiteral("RECEBER"), QStringLiteral("REC_CONTA"));
        benchmark::DoNotOptimize(q->recordCount());
        q->close();
    }
}

void BM_Antes_Avisos(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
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
    gerador::usarBase(int(st.range(0)));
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
    gerador::usarBase(int(st.range(0)));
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
    gerador::usarBase(int(st.range(0)));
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
    gerador::usarBase(int(st.range(0)));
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
    gerador::usarBase(int(st.range(0)));
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO FROM RECEBER "
                               "WHERE REC_CLIENTE = ? AND REC_VR_RECEBIDO < REC_VR_TOTAL"),
                {1});
}

void BM_Agora_DevidoDoCliente(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
    const TConta &c = contaReceber();
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO FROM RECEBER WHERE ")
                    + uConta::abertasDaContraparte(c),
                {1, 1});
}

void BM_Antes_LivroMes(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO DESC"),
                {QDate(2021, 3, 1), QDate(2021, 3, 31)});
}

// The best bare statement for the month's rows: read through the date index, sorted.
void BM_SqlPuro_LivroMes(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
    for (auto _ : st)
        lerTudo(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO + 0 DESC"),
                {QDate(2021, 3, 1), QDate(2021, 3, 31)});
}

// What the window needs of those rows before it can show them: the month read and sorted,
// then one screen fetched. The window's time over this one is what it adds to the engine.
void BM_SqlPuro_LivroMesTela(benchmark::State &st)
{
    gerador::usarBase(int(st.range(0)));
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

} // namespace

int main(int argc, char **argv)
{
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
    gerador::TTabela tabela;
    tabela.coluna = "janela";
    tabela.dentroMs = 15.0;
    tabela.aoMedir = [](const QString &nome, int base) {
        static const QStringList antigas{QStringLiteral("BM_Antes_"), QStringLiteral("BM_Agora_"), QStringLiteral("BM_SqlPuro_"),
                                         QStringLiteral("BM_Antigo_"), QStringLiteral("BM_Guardado_")};
        if (base == gerador::Grande
            && std::none_of(antigas.begin(), antigas.end(), [&](const QString &p) { return nome.startsWith(p); }))
            memoriaGrandeJanelas = gerador::memoriaGrande();
    };
    return gerador::executarPorBase(
        argc, argv,
        [&] {
            for (int base : {gerador::Vazio, gerador::Grande, gerador::Pequeno})
                for (const auto &j : janelas)
                    benchmark::RegisterBenchmark(j.first, j.second)->Arg(base)->Unit(benchmark::kMillisecond)->MinTime(0.5);
        },
        [] {
            std::printf("memória de pico: vazio +%.1f MiB; grande +%.1f MiB além do vazio com as janelas, +%.1f MiB com as "
                        "consultas antigas\n",
                        gerador::memoriaVazio(), memoriaGrandeJanelas, gerador::memoriaGrande());
        },
        tabela);
}
