#pragma once
// Data generators for the benchmarks: databases are built once and kept in
// a cache folder, since a million rows take a while to insert.
#include <QString>
#include <QStringList>

namespace gerador {
// A database with `linhas` receivables (and 1,000 clients), restored from the
// built template; returns its path. Reused when already there.
QString bancoComReceber(int linhas);
// A database with `linhas` cash entries spread over ten years (about 270 a day).
QString bancoComCaixa(int linhas);
// A database restored from the empty template and filled by the given statements,
// kept under `nome` in the data folder and reused when already there.
QString gerar(const QString &nome, const QStringList &blocos);
// Peak resident memory of this process so far, in MiB.
double picoMemoriaMiB();
// Folder where generated databases are kept (TQ_BENCH_DADOS or /tmp/tq-bench).
QString pastaDados();
// Points config-local.ini of a temporary program folder at the database.
void prepararPastaPrograma(const QString &pasta, const QString &banco);
}
