#pragma once
// The version of the business database's tables and the steps that bring an older
// database up to date. The same steps build the empty template, so a new database
// and an upgraded one are made by the same statements.
//
// A step is a file of statements under db/esquema/. Its definitions (CREATE, ALTER)
// are run in one transaction and skip what the database already has, so a database
// made by any earlier build, holding some of a step's objects, takes the rest; its
// rows (INSERT, UPDATE, MERGE) follow in a second transaction together with the new
// version number, since Firebird lets no statement touch a table created in the
// transaction still open.
#include "dados/uSessao.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace uVersaoBanco {

struct Passo {
    int versao;
    QString arquivo;   // resource holding the statements
    QString descricao; // for progress and messages
    // What the statements cannot do (a hash, a key), run with the step's rows, in their
    // transaction; none for most steps.
    std::function<void(const QString &conexao)> codigo = {};
    // The rows it rewrote must leave no trace in the file: the engine keeps old versions of
    // rows in the pages' free space, so the file is rebuilt from a copy once the upgrade is done.
    bool reescreverArquivo = false;
};
const QVector<Passo> &passos();
int versaoPrograma(); // the version the steps reach
// From this version on passwords are hashes and permission tokens are keyed with the database's secret.
constexpr int versaoSenhasProtegidas = 9;

// The statements of a script, in order, with SET TERM honoured and dropped.
QStringList instrucoes(const QString &script);

// 0: none of the program's tables (an empty or foreign database); 1: the tables
// without the version table (the first version or an earlier build); otherwise the
// version recorded. Throws EBancoErro.
int versao(const QString &conexao);

// Runs the steps after `de` up to `ate`, each committed on its own; `progresso`, when
// given, hears each step before it runs. Throws EBancoErro naming the step and the
// statement that failed.
void aplicar(const QString &conexao, int de, int ate,
             const std::function<void(const Passo &)> &progresso = {});

// Copies the connected database with gbak into the backups folder, its name telling why
// ("antes_da_atualizacao"); the embedded engine lets go of the file meanwhile. False, with
// *erro saying why, when the copy failed (nothing is left of it then).
bool copiaDeSeguranca(const QString &motivo, QString *arquivo, QString *erro);

// At connection: a database of the current version passes untouched; an older one
// is copied with gbak first and then brought up to date; a newer one, or one that is
// not this program's, is refused with a message and left as it is. False when the
// program cannot go on with this database (the message was shown).
bool atualizarAoConectar();

// After the login that follows an upgrade: checks the cash book's balances once and, where the
// earlier program left a break, tells it and offers its correction (with a copy first) to an
// employee who holds the cash book's key; to another, says who may correct it.
void conferirSaldosAposAtualizar(const TSessao &sessao);

} // namespace uVersaoBanco
