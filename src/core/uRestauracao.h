#pragma once
// Copying the database out with gbak and putting a copy back. A copy is never restored
// over the live file: it is restored into a new file beside it, checked as the upgrade
// checks a database, and swapped in by rename while nothing holds the live file (every
// connection of this program closed first, and the file's engine lock taken). At any
// moment the file under the database's name is the old database or the new one, whole;
// the old one is kept under a "_falhou_" name until the swap is done.
//
// Every outside tool runs with no standard input (it can never wait on a question at a
// console nobody sees) and a time limit.
#include "core/uScriptComando.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace uRestauracao {

struct Ferramenta {
    bool ok = false;
    bool tempoEsgotado = false;
    bool discoCheio = false;
    QString saida; // what it wrote, both channels, or why it did not run
};
// Runs a tool with its standard input closed and a time limit (ended when it runs out).
Ferramenta executar(const QString &programa, const QStringList &args, int limiteMs);
// gbak with the program's time limit.
Ferramenta gbak(const QStringList &args);
// The time limit of a gbak run.
int limiteGbakMs();

// The database's file as this machine reaches it: the embedded engine's path, or the path of
// a server on this machine when the file is there; empty when this machine cannot reach it.
QString arquivoLocal(const uScriptComando::Conexao &c);

// Whether some engine (this process's included) holds the file open as a database.
bool emUso(const QString &arquivo);

// Closes every connection of this program to the database at c, ends the attachments that a
// failed commit left open in this process, and checks that nothing of this machine holds the
// file any more. False, with *erro saying what still holds it, otherwise.
bool fecharConexoes(const uScriptComando::Conexao &c, QString *erro);

// What stands at c before something replaces it or the program leaves it for another.
enum class Presenca {
    Nenhum,       // no database there: nothing of anyone's would be lost
    Aberto,       // read on the connection named by the caller, left open for it
    EmOutraCopia, // another copy of the program holds it (the embedded engine's lock, or,
                  // when `exclusivo`, attachments of other processes through a server)
    Ilegivel,     // there, but it could not be opened (*erro says why)
};
// Opens the database at c on connection `nome` to read who may act on it; nothing is written.
// The caller ends the connection with fecharLeitura(nome), whatever the answer.
Presenca abrirParaLer(const uScriptComando::Conexao &c, const QString &nome, bool exclusivo, QString *erro);
void fecharLeitura(const QString &nome);

// Bytes the database's pages take, read on the connection; 0 when it cannot be told.
qint64 tamanhoBanco(const QString &conexao);
// Says that `pasta` lacks room for `bytes` (with both figures); empty when there is room
// or when it cannot be told.
QString faltaDeEspaco(const QString &pasta, qint64 bytes);

// Whether this machine reaches the folder of the database's file (the embedded engine, or a
// server on this machine), so that a restored file can be swapped in by rename here.
bool alcancavel(const uScriptComando::Conexao &c);

// The name beside `arquivo` for a file of that kind: dir/name + "_" + tipo + "_" + stamp + .ext
QString aoLado(const QString &arquivo, const QString &tipo, const QDateTime &quando = QDateTime::currentDateTime());

struct Resultado {
    bool ok = false;
    bool intocado = true; // the live file was not touched (always so when !ok)
    QString erro;
};
// Puts the gbak copy `copia` in place of the database at c. The program's connections to it
// must be closed (fecharConexoes); reopening them is the caller's. `versaoEsperada` > 0 asks
// the restored database to be of that version.
Resultado colocarCopia(const uScriptComando::Conexao &c, const QString &copia, int versaoEsperada = 0);

// What a restore stopped midway (the program killed, the machine off) left beside the database
// at c: its new file not yet swapped in ("<nome>_restaurando_<data>") and the old file's second
// name ("<nome>_falhou_<data>"), each removed when no engine holds it. Only these names of this
// database's own; the live file is never touched. Returns the files removed.
QStringList limparSobras(const uScriptComando::Conexao &c);

// Of the copies in `pasta` whose names start with `prefixo` and go on with a date and time,
// only the newest `manter` stay.
void podar(const QString &pasta, const QString &prefixo, int manter);

} // namespace uRestauracao
