#pragma once
// Data generators for the benchmarks: databases are built once and kept in
// a cache folder, since a million rows take a while to insert.
#include "dados/uSessao.h"
#include <QString>
#include <QStringList>
#include <functional>

class QSqlQuery;
class TDataSource;

namespace gerador {
// A database with `linhas` receivables (and 1,000 clients), restored from the
// built template; returns its path. Reused when already there.
QString bancoComReceber(int linhas);
// A shop's database as it is after ten years: a dozen accounts, 10,000 clients (client 1
// with one installment in a hundred), `linhas` receivables and `linhas` cash entries over
// ten years, the older ones settled, and a tenth as many payables.
QString bancoDaLoja(int linhas);
// The statements that fill bancoDaLoja (the first one adds the default employee alone).
QStringList blocosDaLoja(int linhas);
// A database with `linhas` cash entries spread over ten years (about 270 a day).
QString bancoComCaixa(int linhas);
// A database restored from the empty template and filled by the given statements,
// kept under `nome` in the data folder and reused when already there.
QString gerar(const QString &nome, const QStringList &blocos);
// Peak resident memory of this process so far, in MiB.
double picoMemoriaMiB();
// Folder where generated databases are kept (TQ_BENCH_DADOS or /tmp/tq-bench).
QString pastaDados();
// The built report designs copied into `pasta`/relatorios.
void copiarDesenhos(const QString &pasta);
// Makes `pasta` the program's folder, with config-local.ini pointing at the database and
// temp.db beside it, and connects formBanco there.
void abrirPrograma(const QString &pasta, const QString &banco);
// Employee 1 logged in on the connected database, as the login makes it.
TSessao sessaoBench();
// A private, writable copy of `origem` named `nome` in `pasta`, with the report designs
// beside it, opened as the program's database; returns the copy's path.
QString abrirCopia(const QString &pasta, const QString &origem, const QString &nome);
// What a grid does on opening: the statement reopened and rows fetched until `linhas` show.
void abrirNaGrade(TDataSource *fonte, const QString &sql, int linhas);
// The bare way of reading a result: up to `limite` rows, every column's value taken.
int lerLinhas(QSqlQuery &q, int limite);
// A benchmark program's main: the registered benchmarks under a widget application on the
// offscreen platform (unless another is set); `antesDeSair` frees what must go before the
// application does, then the data module goes.
int executar(int argc, char **argv, const std::function<void()> &antesDeSair = {});

// The three databases a window is measured on, side by side: empty, a shop's ten years
// (bancoDaLoja(linhasGrandes())) and a small shop (the same 10,000 clients with a thousand
// receivables and cash entries).
enum Base { Vazio = 0, Grande = 1, Pequeno = 2 };
int linhasGrandes(); // TQ_BENCH_LINHAS, 1,000,000 by default
// Connects the program to `base` (employee 1 logged in, the notices on); nothing when it already is.
void usarBase(int base);
int baseAtual();
// Peak memory (MiB) the empty database added, and the big one beyond it, so far.
double memoriaVazio();
double memoriaGrande();
// A main for benchmarks registered by `registrar` with the base as their argument: runs them
// and prints each one's time on the three databases with the ratios; `depois` runs before
// the data module goes. Message boxes are printed instead of shown; nothing may end the
// process or run a script.
// How the side-by-side table is printed: the first column's title, the time under which a
// big-database figure counts as within whatever its ratio, and what to do as each benchmark's
// time on a database arrives (its name and the base).
struct TTabela {
    const char *coluna = "medida";
    double dentroMs = 25.0;
    std::function<void(const QString &nome, int base)> aoMedir;
};
int executarPorBase(int argc, char **argv, const std::function<void()> &registrar,
                    const std::function<void()> &depois = {}, const TTabela &tabela = {});
}
