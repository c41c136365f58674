#pragma once
// "comando.sh": the script the program writes beside itself and runs to end
// this process, run a tool (gbak) and start the program again.
#include <QString>
#include <QStringList>

namespace uScriptComando {

QString caminho();                       // program's folder + "comando.sh"
QString aspas(const QString &valor);     // one shell word, whatever the value holds
QString caminhoGbak();                   // gbak beside the program, else the one on PATH
// host + ":" + path through a server; the bare path for the embedded engine.
QString alvoBanco(const QString &host, const QString &database);

QStringList linhasEncerrar();            // end this process (by id) and the other program
QString linhaIniciar();                  // start the program again, detached
QString linhaGbakRestaurar(const QString &user, const QString &password, const QString &backup,
                           const QString &host, const QString &database);
QString linhaGbakCopiar(const QString &user, const QString &password, const QString &host,
                        const QString &database, const QString &backup);

// The whole first-run script: restore the empty template, start again.
QStringList scriptPrimeiraExecucao();
// A plain restart.
QStringList scriptReiniciar();

// Writes the lines to comando.sh and runs it; false when either failed.
bool gravarEExecutar(const QStringList &linhas);

} // namespace uScriptComando
