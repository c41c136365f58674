// The client search on 100,000 clients, against the plainest way of doing the
// same work (a bare QSqlQuery reading every row and measuring every cell):
//   - "Exibir Todos" with the columns fitted;
//   - opening the window (first list and fitting);
//   - a name search, and one with a 10,000-character text.
// Run: build/bench/bench_cadastros  (first run generates the data, kept in /tmp/tq-bench)
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "gerador.h"
#include "platform/funcaoAjustaStatusBar.h"
#include "platform/uAmbiente.h"
#include "platform/uGridModel.h"
#include "platform/uMensagem.h"
#include "registers/uModuloClientesPesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>

namespace {

const int kClientes = 100000;

QString bancoComClientes(int n)
{
    // The count is ours, not user input.
    return gerador::gerar(QStringLiteral("clientes_%1.fdb").arg(n), {QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                "INSERT INTO CLIENTES (CLI_NOME, CLI_APELIDO, CLI_SEXO, CLI_CIVIL, CLI_DOC_FIN, CLI_NASCIMENTO, "
                "CLI_TELEFONE, CLI_EMAIL, CLI_CASA, CLI_SALARIO, CLI_LIMITE, CLI_CADASTRO, CLI_LOGADOURO, CLI_NUMERO, "
                "CLI_BAIRRO, CLI_CEP, CLI_CIDADE, CLI_ESTADO, CLI_PAIS, CLI_MAE, CLI_STATUS) VALUES ("
                "'CLIENTE ' || :I || IIF(MOD(:I, 7) = 0, ' DE SOUZA E SILVA', ''), 'APELIDO ' || :I, "
                "IIF(MOD(:I, 2) = 0, 'MASCULINO', 'FEMININO'), 'CASADO(A)', LPAD(:I, 11, '0'), "
                "DATE '1960-01-01' + MOD(:I, 15000), '98' || LPAD(:I, 9, '0'), 'cliente' || :I || '@exemplo.com.br', "
                "'PRÓPRIA', 1000 + MOD(:I, 5000), 300, DATE '2020-01-01' + MOD(:I, 1500), 'RUA ' || MOD(:I, 900), "
                "MOD(:I, 3000), 'BAIRRO ' || MOD(:I, 80), '65' || LPAD(MOD(:I, 999999), 6, '0'), "
                "IIF(MOD(:I, 3) = 0, 'SÃO LUÍS', 'RECIFE'), 'MA', 'BRASIL', 'MÃE DO CLIENTE ' || :I, 1); "
                "I = I + 1; END END").arg(n)});
}

struct Ambiente {
    QTemporaryDir pasta;
    std::unique_ptr<TformModuloClientesPesquisa> janela;
    Ambiente()
    {
        gerador::abrirPrograma(pasta.path(), bancoComClientes(kClientes));
        formBanco->qConfiguracoes->open();
        janela = std::make_unique<TformModuloClientesPesquisa>(gerador::sessaoBench());
        janela->show();
    }
};

Ambiente *g_ambiente = nullptr;

Ambiente &amb()
{
    if (!g_ambiente)
        g_ambiente = new Ambiente;
    return *g_ambiente;
}

// The plainest way: rows read, every cell measured, widths set; with the argument 200 it reads
// as many rows as the window fits on, with 0 every row.
void BM_SqlPuro_ExibirTodosAjustando(benchmark::State &st)
{
    const int limite = st.range(0) > 0 ? int(st.range(0)) : std::numeric_limits<int>::max();
    Ambiente &a = amb();
    const QFont fonte = a.janela->ExibeDados->font();
    const QStringList colunas = TformModuloClientesPesquisa::configuracao().colunasGrade;
    for (auto _ : st) {
        QSqlQuery q(formBanco->banco());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO ASC"));
        q.exec();
        QVector<int> indices;
        for (const QString &c : colunas)
            indices << q.record().indexOf(c);
        QVector<int> larguras(indices.size(), 0);
        int linhas = 0;
        while (linhas < limite && q.next()) {
            for (int i = 0; i < indices.size(); ++i)
                larguras[i] = qMax(larguras[i], funcaoAjustaStatusBar::larguraTexto(fonte, q.value(indices[i]).toString()));
            ++linhas;
        }
        for (int i = 0; i < larguras.size(); ++i)
            a.janela->ExibeDados->setColumnWidth(i, larguras[i] + 10);
        benchmark::DoNotOptimize(linhas);
    }
}

void BM_Pesquisa_ExibirTodos(benchmark::State &st)
{
    Ambiente &a = amb();
    for (auto _ : st) {
        a.janela->bntTodosClick();
        benchmark::DoNotOptimize(a.janela->modelo()->rowCount());
    }
    st.counters["linhas_lidas"] = formBanco->qClientes->linhasCarregadas();
}

void BM_Pesquisa_Abrir(benchmark::State &st)
{
    amb();
    for (auto _ : st) {
        TformModuloClientesPesquisa f(gerador::sessaoBench());
        f.show();
        benchmark::DoNotOptimize(f.modelo()->rowCount());
        f.close();
    }
}

void BM_Pesquisa_NomeContem(benchmark::State &st)
{
    Ambiente &a = amb();
    a.janela->ComboCampo->setCurrentText(QStringLiteral("NOME/RAZÃO SOCIAL"));
    for (auto _ : st) {
        a.janela->TextoPesquisa->setEditText(QStringLiteral("SOUZA"));
        a.janela->bntPesquisarClick();
        benchmark::DoNotOptimize(a.janela->modelo()->rowCount());
    }
}

// The plainest name search: the pattern bound as a plain parameter, the rows the window
// fits its columns on read. Its ratio to the window's search shows what the window adds.
void BM_SqlPuro_NomeContem(benchmark::State &st)
{
    amb();
    for (auto _ : st) {
        QSqlQuery q(formBanco->banco());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_NOME LIKE ? ORDER BY CLI_CODIGO ASC"));
        q.addBindValue(QStringLiteral("%SOUZA%"));
        q.exec();
        benchmark::DoNotOptimize(gerador::lerLinhas(q, 200));
    }
}

// A 10,000-character search text: found nothing, without an engine error.
void BM_Pesquisa_NomeLongo(benchmark::State &st)
{
    Ambiente &a = amb();
    a.janela->ComboCampo->setCurrentText(QStringLiteral("NOME/RAZÃO SOCIAL"));
    const QString longo(10000, QLatin1Char('A'));
    int avisos = 0;
    mensagem::instalarRespondedor([&avisos](mensagem::Tipo, const QString &, const QString &) {
        ++avisos; // the no-results notice, answered at once
        return true;
    });
    for (auto _ : st) {
        a.janela->TextoPesquisa->setEditText(longo);
        a.janela->bntPesquisarClick();
        benchmark::DoNotOptimize(a.janela->modelo()->rowCount());
    }
    mensagem::instalarRespondedor({});
    st.counters["avisos"] = avisos;
}

} // namespace

BENCHMARK(BM_SqlPuro_ExibirTodosAjustando)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlPuro_ExibirTodosAjustando)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pesquisa_ExibirTodos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesquisa_Abrir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesquisa_NomeContem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlPuro_NomeContem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesquisa_NomeLongo)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Windows go before the application does.
    return gerador::executar(argc, argv, [] { delete g_ambiente; });
}
