#pragma once
// "comando.sh": the script the program writes beside itself and runs to end
// this process, run the tools (gbak, zip, unzip) and start the program again.
// The script's output goes to "comando.log"; it marks there what it did and how
// it ended, and the next start of the program reads that and tells the user.
//
// A restore never destroys the data it replaces: the current database is copied
// with gbak into "backups/" first; the backup is restored into a new file beside
// the database, checked (its tables and columns), and swapped in by rename only
// while nothing holds the database's file.
//
// Every mark starts on a line of its own (a tool's last line may lack its line
// break), and each step the script takes is marked, so that a failure is told
// with the lines of the step that failed.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace uScriptComando {

QString caminho();                       // program's folder + "comando.sh"
QString caminhoLog();                    // program's folder + "comando.log"
QString aspas(const QString &valor);     // one shell word, whatever the value holds
QString caminhoGbak();                   // gbak beside the program, else the one on PATH
QString caminhoIsql();                   // isql beside the program, else isql-fb on PATH
// host + ":" + path through a server; the bare path for the embedded engine.
QString alvoBanco(const QString &host, const QString &database);
// With a port other than 0 the server is reached at host/port.
QString alvoBanco(const QString &host, const QString &port, const QString &database);

// Where and how to reach a database (an empty host is the embedded engine).
struct Conexao {
    QString hostName;
    QString port;
    QString database;
    QString user;
    QString password;
};
Conexao conexaoIni();                    // the INI values with their defaults
Conexao conexaoAtual();                  // the live connection Banco (the INI values without one)

QStringList linhasEncerrar();            // end this process (by its id) and wait until it is gone
QString linhaIniciar();                  // start the program again, detached
QString linhaGbakCopiar(const QString &user, const QString &password, const QString &host,
                        const QString &database, const QString &backup);
QString linhaGbakCopiar(const Conexao &c, const QString &backup);
// Restores into a new file (gbak refuses to replace one).
QString linhaGbakCriar(const Conexao &c, const QString &backup);

// Names of backup files.
QString nomeBase();                          // "tq_zidevore_riradizazi_1_5"
QString nomeSugerido(const QDate &dia);      // base + "_backup_" + "yyyy_MM_dd"
QString pastaBackups();                      // program's folder + "backups/"
QString pastaTrabalho();                    // a new private folder (0700) under the system's temporary folder; "" when none could be made
extern const QString nomeInterno;            // the backup inside a compressed file
// The warning shown when a compressed backup is chosen.
QString avisoCompactado();
// Copies kept in "backups/" of each kind (made when closing, made before a restore).
extern const int copiasGuardadas;

enum class Operacao { Backup, Restauracao, PrimeiraExecucao, BackupAoFechar };

// What to do with the database a restore replaces.
enum class CopiaAnterior {
    Nenhuma,   // there is none (first run, a new location)
    Tentar,    // copy when it can be reached; restore anyway when not
    Exigir     // it exists: no copy, no restore
};

// The tool lines of each operation (they set r to what went wrong).
QStringList linhasBackup(const Conexao &c, const QString &arquivo, bool compactado);
QStringList linhasRestauracao(const Conexao &c, const QString &arquivo, bool compactado, CopiaAnterior copia,
                              const QDateTime &agora);
QStringList linhasBackupAoFechar(const Conexao &c, const QDateTime &agora);

// A whole script: end the program, mark the operation, the tool lines, mark
// the result, start the program again (except the backup when closing, which
// waits for the program to end and starts nothing).
QStringList script(Operacao op, const QStringList &comandos);

QStringList scriptBackup(const Conexao &c, const QString &arquivo, bool compactado);
QStringList scriptRestauracao(const Conexao &c, const QString &arquivo, bool compactado, CopiaAnterior copia);
// The first-run script: restore the empty template, start again.
QStringList scriptPrimeiraExecucao();
// A plain restart.
QStringList scriptReiniciar();

// Writes the lines to comando.sh and runs it; false when either failed.
bool gravarEExecutar(const QStringList &linhas);
// True once a script that ends this process has been started.
bool scriptEmAndamento();

// When the main window has closed: with the setting ticked and the database
// connected, starts the script that backs it up once this process has ended.
// False when nothing was started.
bool backupAoFechar();

// What the last script reported in comando.log and the user has not been told yet.
struct Relatorio {
    bool pendente = false;
    Operacao operacao = Operacao::Backup;
    // "ok", "falhou", "desfeito", "perdido", "copia_falhou", "extracao_falhou", "outro_banco" (not this
    // program's database), "verificacao_falhou" (it could not be told), "em_uso" (something held the
    // database), "ao_lado" (restored beside a server's file this machine does not reach); "" unfinished
    QString resultado;
    QString arquivo;            // the backup written or read
    QString copia;              // the copy of the database a restore replaced
    QString novo;               // a restored file left beside the database ("ao_lado")
    QString passoFalhou;        // the step that failed ("backup", "copia", "restauracao", "verificacao", ...)
    QStringList ultimasLinhas;  // the last lines of that step (of the last step when none is marked as failed)
    QStringList faltas;         // "TABELA.COLUNA" a restored database lacks
    bool discoCheio = false;    // the step failed for want of space
};
// Whether a tool's lines say the disk is full.
bool discoCheio(const QStringList &linhas);
Relatorio lerRelatorio();
// The message for a report; `erro` tells its icon. Empty when nothing is to be said.
QString textoRelatorio(const Relatorio &r, bool *erro = nullptr);
// Shows the pending report once (the log is marked as told); true when one was shown.
bool informarResultado();
// The file the last close-time backup wrote, while its good end is not yet told (read it before
// informarResultado); empty otherwise.
QString copiaAoFecharGravada();

} // namespace uScriptComando
