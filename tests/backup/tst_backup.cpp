// Backup and restore through the real comando.sh: the script's lines, a whole
// backup → change → restore round trip, a restore of a broken file that keeps
// every row, the backup when closing, and what the next start tells the user.
#include "backup/uModuloBackup.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uModuloConfig.h"
#include "core/uModuloConfigBanco.h"
#include "core/uLancadores.h"
#include "core/uPermissoes.h"
#include "core/uScriptComando.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "support/uBancoTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>

using namespace tqteste;
using uScriptComando::Conexao;
using uScriptComando::CopiaAnterior;

namespace {

// Processes started by the test must not inherit the database file the embedded engine
// keeps locked through one of this process's descriptors, as the program's own runner ensures.
void semHerdarArquivos()
{
    // Lists this process's open descriptors through /proc; where that folder cannot be opened the
    // function returns and children inherit descriptors as before.
    DIR *d = ::opendir("/proc/self/fd");
    if (!d)
        return;
    // Entries "." and ".." come back too; atoi turns them into 0, so the fd > 2 test skips them
    // along with standard input, output and error, which children must keep.
    while (const dirent *e = ::readdir(d)) {
        const int fd = std::atoi(e->d_name);
        // The current flags are read and OR'ed with FD_CLOEXEC so only close-on-exec is added: the
        // descriptor stays open here and closes in any program a child execs, so the child cannot
        // hold the database file.
        if (fd > 2)
            ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    ::closedir(d);
}

// The outside world of a test: scripts are kept, not run; dialogs answer what the test says;
// the process the scripts end is a throw-away one, never this test.
struct Mundo {
    // The path of each script handed to the executarScript hook, in order; tests check its size to
    // prove exactly one script per click, and read its lines.
    QStringList scripts;
    // What the save and open dialogs answer; a test sets these before the click that opens the
    // dialog.
    QString salvar, abrir;
    // The third argument of each save-dialog call, the suggested folder and name, so a test can
    // check the suggestion.
    QStringList pastasSalvar;
    // Counts open-dialog calls; the permission test expects 0 to show the refusal comes before any
    // dialog.
    int dialogosAbrir = 0;

    Mundo()
    {
        // renovar runs before the hooks so that processoAtual already names the throw-away process
        // when the first script is built; every script kills that process number.
        renovar();
        auto &g = ambiente::ganchos();
        // Records the script instead of running it and answers true, so the caller goes on as if
        // the script were launched; tests run it later with rodarComoOPrograma.
        g.executarScript = [this](const QString &c) {
            scripts << c;
            return true;
        };
        // Keeps the suggested folder and answers with whatever salvar holds at the moment of the
        // call.
        g.arquivoSalvar = [this](QWidget *, const QString &, const QString &pasta, const QString &) {
            pastasSalvar << pasta;
            return salvar;
        };
        // Counts the call and answers with abrir, read at call time, not when the hook was
        // installed.
        g.arquivoAbrir = [this](QWidget *, const QString &, const QString &, const QString &) {
            ++dialogosAbrir;
            return abrir;
        };
        // The program's request to end is ignored, so the test process survives what would close
        // the program.
        g.encerrarPrograma = [] {};
    }
    ~Mundo()
    {
        // The sleep left from the last renovar is killed so none outlives the test; pid > 0 guards
        // against kill(0), which would signal the whole process group.
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    }
    // A new throw-away process for the next script to end; detached, so that once
    // killed it is reaped at once and not left waiting for this test to notice.
    void renovar()
    {
        // The previous sleep may already be dead, killed by a script; kill then only fails, and
        // being detached it needs no reaping here.
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        // Marked before starting sleep, so that sleep does not keep the database file open for ten
        // minutes.
        semHerdarArquivos();
        // Ten minutes outlives any script the test runs (each is given at most 240 s); the new
        // process number is written into pid.
        QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("600")}, QString(), &pid);
        // The lambda gets a copy of the number, not this, so the hook stays valid after this Mundo
        // is destroyed.
        const qint64 p = pid;
        // From here on ambiente::processoAtual gives the sleep's number, so a script's "kill -9"
        // ends it and not the test.
        ambiente::ganchos().processoAtual = [p] { return p; };
    }
    // 0 until the first renovar; every kill above is guarded by pid > 0.
    qint64 pid = 0;
};

// Runs comando.sh as the program's runner does (no console, output into comando.log),
// with the database released as the ended program would release it; then connects again.
void rodarComoOPrograma(const QString &pasta)
{
    // Deleting the form closes the connection, so the embedded engine releases the file as an
    // ended program would; the script's gbak and flock steps need it free.
    delete formBanco;
    formBanco = nullptr;
    // Done again because connections and files opened since the last call added descriptors a
    // child could inherit.
    semHerdarArquivos();
    QProcess sh;
    // No console: standard input is the null device, so a command that reads input gets end of
    // file at once instead of waiting.
    sh.setStandardInputFile(QProcess::nullDevice());
    // Error output joins standard output, so gbak's error lines reach comando.log, which the next
    // start's report reads.
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.setStandardOutputFile(pasta + QStringLiteral("comando.log"));
    // The script is run by path through /bin/sh, so it needs no execute permission.
    sh.start(QStringLiteral("/bin/sh"), {pasta + QStringLiteral("comando.sh")});
    QVERIFY2(sh.waitForStarted(10000), "o sh não iniciou");
    // After 240 s the shell is killed and waited for before the failure, so no script keeps
    // running into the next test.
    if (!sh.waitForFinished(240000)) {
        sh.kill();
        sh.waitForFinished();
        QFAIL("comando.sh não terminou em 240 s");
    }
    // A normal exit with code 0 is required even from scripts whose operation fails: failures are
    // told through the markers in comando.log, not the exit code.
    QCOMPARE(sh.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sh.exitCode(), 0);
    // A new form reconnects as a started program would; a connection error fails the test with the
    // engine's message.
    formBanco = new TformBanco();
    try {
        formBanco->conectar();
    } catch (const EBancoErro &e) {
        QFAIL(qPrintable(QStringLiteral("sem conexão depois do script: ") + e.mensagem()));
    }
}

// Anyone but the owner.
constexpr QFile::Permissions kOutros = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                       | QFile::WriteOther | QFile::ExeOther;

// The working folder a script names (a folder of the system's temporary folder); "" when none.
QString pastaDeTrabalho(const QStringList &linhas)
{
    // Matches a quoted absolute path ending in that fixed folder prefix, six letters or digits and
    // a slash, the shape mkdtemp gives a template's six trailing characters; static, so compiled
    // once.
    static const QRegularExpression r(QStringLiteral("'(/[^']*/tq_zidevore_riradizazi_[A-Za-z0-9]{6}/)"));
    // The first matching line wins; group 1 drops the quotes and keeps the final slash, so file
    // names can be appended directly.
    for (const QString &l : linhas)
        if (const QRegularExpressionMatch m = r.match(l); m.hasMatch())
            return m.captured(1);
    // An empty string when no line names such a folder, as in scripts without compression;
    // idaEVoltaEm compares isEmpty() with !compactado.
    return QString();
}

void popular(BancoTeste &b)
{
    // One client group, then three clients whose names carry accents and an apostrophe, so UTF-8
    // and quoting must survive the round trip; they are passed as parameters, not in the text.
    b.executar(QStringLiteral("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES (?)"), {QStringLiteral("VAREJO")});
    for (const char *nome : {"ANA SOUZA", "JOÃO DA SILVA", "MARIA D'ÁVILA"})
        b.executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_SALARIO) VALUES (?, ?)"),
                   {QString::fromUtf8(nome), 1234.56});
    // Three receivables with totals 26.65, 53.30 and 79.95 (26.65 × i) and parcels "1/3" to "3/3";
    // mudarDados later deletes "2/3".
    for (int i = 1; i <= 3; ++i)
        b.executar(QStringLiteral("INSERT INTO RECEBER (REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, REC_PARCELA) "
                                  "VALUES ('2026-05-01', '10:00', ?, ?)"),
                   {26.65 * i, QStringLiteral("%1/3").arg(i)});
    // A settings row too, so the configuration table holds data in every snapshot compared.
    uConfiguracoes::gravar(QStringLiteral("BRASIL"), QStringLiteral("formClientesCadastro_PAIS"));
}

// Every user table's rows, in key order.
QMap<QString, QVector<QVariantList>> retrato(BancoTeste &b)
{
    // Keyed by table name; QMap keeps keys sorted, so two snapshots compare equal whatever order
    // the catalog returns the tables in.
    QMap<QString, QVector<QVariantList>> r;
    // RDB$SYSTEM_FLAG = 0 leaves out the engine's own tables and a null RDB$VIEW_BLR leaves out
    // views, so only user tables are read.
    const auto tabelas = b.linhas(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                 "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"));
    for (const auto &t : tabelas) {
        // TRIM because the catalog's relation names come padded with blanks to a fixed length.
        const QString nome = t.first().toString();
        // ORDER BY 1 sorts each table by its first column, so row order does not depend on how a
        // restore stored them.
        r.insert(nome, b.linhas(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(nome)));
    }
    return r;
}

void mudarDados(BancoTeste &b)
{
    // One update, one delete and one insert, so a restore must undo each kind of change before the
    // snapshot matches again.
    b.executar(QStringLiteral("UPDATE CLIENTES SET CLI_NOME = 'MUDADO' WHERE CLI_NOME = 'ANA SOUZA'"));
    b.executar(QStringLiteral("DELETE FROM RECEBER WHERE REC_PARCELA = '2/3'"));
    b.executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME) VALUES ('NOVO DEPOIS DO BACKUP')"));
}

QStringList lerLinhas(const QString &arquivo)
{
    QFile f(arquivo);
    // The open's result is not checked; a file that cannot be opened reads as nothing and gives an
    // empty list.
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    // SkipEmptyParts drops blank lines, including the empty piece after the final newline.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// An empty string when no message was shown, instead of calling last() on an empty list.
QString ultimaMensagem(const Mensagens &m) { return m.vistas().isEmpty() ? QString() : m.vistas().last().texto; }

// The log lines a report shows.
QStringList linhasMostradas(const QString &texto)
{
    // Built with the same log path the report uses, so the search finds the exact header.
    const QString cabeca = QStringLiteral("Últimas linhas do registro (") + uScriptComando::caminhoLog() + QStringLiteral("):\n");
    const int a = texto.indexOf(cabeca);
    const int b = texto.indexOf(QStringLiteral("\n\nO que fazer: "));
    // b < a covers a missing closing marker (-1) and one that comes before the header; both give
    // an empty list, which callers treat as failure.
    if (a < 0 || b < a)
        return {};
    // The text between the header and the "O que fazer" marker, one element per log line; the last
    // element is the last line shown.
    return texto.mid(a + cabeca.size(), b - a - cabeca.size()).split(QLatin1Char('\n'));
}

// A backup of the test's database taken with the program's own gbak line, while the database is released.
void copiarComGbak(const QString &arquivo)
{
    // The connection is closed first for the same reason as in rodarComoOPrograma: the copy reads
    // the file while nothing holds it.
    delete formBanco;
    formBanco = nullptr;
    semHerdarArquivos();
    QProcess sh;
    // Runs the program's own gbak command from linhaGbakCopiar with the ini's connection through
    // sh -c, so its quoting is exercised as the scripts would use it.
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), uScriptComando::linhaGbakCopiar(uScriptComando::conexaoIni(), arquivo)});
    QVERIFY(sh.waitForFinished(120000));
    // On a non-zero exit the shell's error output becomes the failure message.
    QVERIFY2(sh.exitCode() == 0, sh.readAllStandardError().constData());
    formBanco = new TformBanco();
    // Reconnected so the rest of the test finds formBanco as before.
    formBanco->conectar();
}

// A valid Firebird backup of a database that is not quite this program's: a new one, or an empty
// one of this program, changed by the statements.
void backupDeOutroBanco(const QString &pasta, bool doPrograma, const QString &sql, const QString &fbk)
{
    // Both the database and the isql script live in the test's folder, so they go away with it.
    const QString fdb = pasta + QStringLiteral("outro.fdb");
    const QString roteiro = pasta + QStringLiteral("outro.sql");
    QString texto;
    // doPrograma starts from the program's empty database and connects to it; otherwise a bare
    // database is created with UTF8 as its default character set.
    if (doPrograma) {
        criarBancoVazio(fdb);
        texto = QStringLiteral("CONNECT '%1' USER 'SYSDBA' PASSWORD 'x';\n").arg(fdb);
    } else {
        texto = QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'x' DEFAULT CHARACTER SET UTF8;\n").arg(fdb);
    }
    QFile f(roteiro);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The script is the connect or create line, the statements, then COMMIT, so isql keeps what
    // they did.
    f.write((texto + sql + QStringLiteral("\nCOMMIT;\n")).toUtf8());
    f.close();
    semHerdarArquivos();
    // isql runs quietly (-q), stops at the first failing statement (-b) and reads the file (-i),
    // given 60 s; any failure fails the test with its description.
    ResultadoFerramenta r = executarFerramenta(uScriptComando::caminhoIsql(),
                                               {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), roteiro}, 60000);
    QVERIFY2(r.ok, qPrintable(r.descricao));
    // gbak -b writes the finished database into fbk, the file the window's open dialog then
    // answers with.
    r = executarFerramenta(uScriptComando::caminhoGbak(),
                           {QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                            QStringLiteral("x"), fdb, fbk},
                           60000);
    QVERIFY2(r.ok, qPrintable(r.descricao));
}

// A gbak beside the program that cannot write a backup for want of space and leaves its last line
// open, as gbak does; it restores with the real one.
void gbakSemEspaco(const QString &pasta)
{
    // The real gbak is looked up on PATH; the wrapper hands every call that is not a backup to it.
    const QString real = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    QVERIFY(!real.isEmpty());
    QFile f(pasta + QStringLiteral("gbak"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // " $* " is padded with spaces so the pattern matches -b only as a whole argument, first and
    // last included; a backup call prints three lines with no final newline and exits 1, any other
    // call execs the real gbak with its arguments unchanged.
    f.write(QStringLiteral("#!/bin/sh\n"
                           "case \" $* \" in\n"
                           "*\" -b \"*) printf '%s\\n%s\\n%s' 'gbak:readied database for backup' "
                           "'gbak: ERROR:I/O error during \"write\" operation for file' "
                           "'gbak: ERROR:    No space left on device'; exit 1 ;;\n"
                           "esac\n"
                           "exec %1 \"$@\"\n")
                .arg(uScriptComando::aspas(real))
                .toUtf8());
    f.close();
    // Execute bits are added for the owner so the wrapper can be run by name.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace

class TstBackup : public QObject
{
    Q_OBJECT

private slots:

    // Values reach the shell as one word each, whatever they hold.
    void aspasUmaPalavra_data()
    {
        // Each row holds a value with a character the shell would split, expand or run; the empty
        // row checks that an empty value still becomes exactly one word.
        QTest::addColumn<QString>("valor");
        QTest::newRow("brancos") << QStringLiteral("/tmp/minha pasta/backup 1.fbk");
        QTest::newRow("aspas simples") << QStringLiteral("D'ÁVILA's");
        QTest::newRow("aspas duplas") << QStringLiteral("a\"b\"c");
        QTest::newRow("cifrão e crase") << QStringLiteral("$HOME `id` $(id)");
        QTest::newRow("ponto e vírgula") << QStringLiteral("x; rm -rf /");
        QTest::newRow("vazio") << QString();
    }
    void aspasUmaPalavra()
    {
        QFETCH(QString, valor);
        QProcess sh;
        // printf '%s|' prints each argument followed by "|": one intact word prints the value and
        // a single "|", while splitting or expansion changes the output.
        sh.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("printf '%s|' ") + uScriptComando::aspas(valor)});
        QVERIFY(sh.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), valor + QLatin1Char('|'));
    }

    void nomes()
    {
        QCOMPARE(uScriptComando::nomeBase(), QStringLiteral("tq_zidevore_riradizazi_1_5"));
        // The suggested name is the base name, "_backup_" and the date as year_month_day with
        // zero-padded month and day.
        QCOMPARE(uScriptComando::nomeSugerido(QDate(2017, 7, 31)),
                 QStringLiteral("tq_zidevore_riradizazi_1_5_backup_2017_07_31"));
    }

    // Each script's lines, in order: fragments that must appear at increasing lines, and ones that must not.
    void linhasDosScripts_data()
    {
        // Per row: the script's lines, fragments that must appear on increasing lines, and
        // fragments that must appear on no line.
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("emOrdem");
        QTest::addColumn<QStringList>("ausentes");
        // The tool's path quoted as the scripts quote it, so expected fragments match the text
        // exactly.
        const QString gbak = uScriptComando::aspas(uScriptComando::caminhoGbak());
        const Conexao local{QString(), QStringLiteral("0"), QStringLiteral("/dados/FIN.FDB"), QStringLiteral("SYSDBA"),
                            QStringLiteral("pinecrown")};
        // The server connection's password holds a single quote, so its rows expect the '\'' form
        // that ends, escapes and reopens a quoted word.
        const Conexao servidor{QStringLiteral("127.0.0.1"), QStringLiteral("3051"), QStringLiteral("/nao_alcancavel/FIN.FDB"),
                               QStringLiteral("SYSDBA"), QStringLiteral("se'nha")};
        // The private working folder of a compressed copy, whatever name it was given.
        const QString w = QStringLiteral("<trabalho>");
        // Taken in the same data function that builds the scripts, so both see the same process
        // number.
        const QString pid = QString::number(ambiente::processoAtual());
        // The line that starts with setsid; every row expects it except the closing backup, which
        // lists it among the absent fragments.
        const QString inicio = QStringLiteral("setsid ");
        // A mark echoed straight would land on the end of a tool's open last line.
        const QStringList nunca{QStringLiteral("pkill"), QStringLiteral("set -x"), QStringLiteral("WinRAR"),
                                QStringLiteral("echo '### TQ-"), QStringLiteral("echo \"### TQ-")};
        // The result marker followed by the quoted $r, expected in scripts that report how they
        // ended.
        const QString resultado = QStringLiteral("'### TQ-RESULTADO: ' \"$r\"");

        // Order expected: end the program, detach input, mark the operation, gbak into a .parcial
        // file, move it onto the chosen name, report, start again, exit; nothing about zip.
        QTest::newRow("backup") << uScriptComando::scriptBackup(local, QStringLiteral("/b/minha cópia.fbk"), false)
                                << QStringList{QStringLiteral("kill -9 ") + pid, QStringLiteral("exec </dev/null"),
                                               QStringLiteral("### TQ-OPERACAO: backup"),
                                               gbak + QStringLiteral(" -b -v -t -user 'SYSDBA' -password 'pinecrown' "
                                                                     "'/dados/FIN.FDB' '/b/minha cópia.fbk.parcial'"),
                                               QStringLiteral("mv -f '/b/minha cópia.fbk.parcial' '/b/minha cópia.fbk'"),
                                               resultado, inicio, QStringLiteral("exit 0")}
                                << (nunca + QStringList{QStringLiteral("zip"), QStringLiteral(" -r ")});
        // Compressed: gbak writes into the private working folder, zip -j packs it without folder
        // names, the .parcial zip is moved into place, and the folder is removed.
        QTest::newRow("backup compactado")
            << uScriptComando::scriptBackup(local, QStringLiteral("/b/c.zip"), true)
            << QStringList{QStringLiteral("'/dados/FIN.FDB' '") + w + QStringLiteral("tq_zidevore_riradizazi_backup.fbk'"),
                           QStringLiteral("zip -j '") + w + QStringLiteral("pacote.zip' '") + w
                               + QStringLiteral("tq_zidevore_riradizazi_backup.fbk'"),
                           QStringLiteral("mv -f '/b/c.zip.parcial' '/b/c.zip'"), QStringLiteral("rm -rf '") + w + QLatin1Char('\''),
                           inicio}
            << nunca;
        // Restored beside the live file, checked there, and swapped in by rename under the engine's lock.
        QTest::newRow("restauração")
            << uScriptComando::scriptRestauracao(local, QStringLiteral("/b/c.fbk"), false, CopiaAnterior::Exigir)
            << QStringList{QStringLiteral("kill -9 ") + pid, QStringLiteral("### TQ-OPERACAO: restauracao"),
                           QStringLiteral("-b -v -t -user 'SYSDBA' -password 'pinecrown' '/dados/FIN.FDB' '")
                               + uScriptComando::pastaBackups() + QStringLiteral("tq_zidevore_riradizazi_1_5_antes_da_restauracao_"),
                           QStringLiteral("r=copia_falhou"), QStringLiteral("tail -n +11"),
                           QStringLiteral("rm -f '/dados/FIN_restaurando_"),
                           gbak + QStringLiteral(" -r -v -c -user 'SYSDBA' -password 'pinecrown' '/b/c.fbk' '/dados/FIN_restaurando_"),
                           QStringLiteral("### TQ-PASSO: verificacao"),
                           uScriptComando::aspas(uScriptComando::caminhoIsql()) + QStringLiteral(" -q -user 'SYSDBA' -password "
                                                                                                 "'pinecrown' '/dados/FIN_restaurando_"),
                           QStringLiteral("r=outro_banco"), QStringLiteral("### TQ-PASSO: troca"),
                           QStringLiteral("flock -w 10 -E 75 -x '/dados/FIN.FDB' sh -c"), QStringLiteral("r=em_uso"),
                           QStringLiteral("rm -f '/dados/FIN_falhou_"), resultado, inicio}
            << (nunca + QStringList{QStringLiteral("unzip"), QStringLiteral("-REP"), QStringLiteral("desfazer")});
        // Compressed restore: unzip -o -j pulls only the named entry into the working folder
        // first; a failure there is extracao_falhou, before any copy of the database is taken.
        QTest::newRow("restauração compactada")
            << uScriptComando::scriptRestauracao(local, QStringLiteral("/b/c.zip"), true, CopiaAnterior::Exigir)
            << QStringList{QStringLiteral("unzip -o -j '/b/c.zip' 'tq_zidevore_riradizazi_backup.fbk' -d '") + w + QLatin1Char('\''),
                           QStringLiteral("r=extracao_falhou"), QStringLiteral("_antes_da_restauracao_"),
                           QStringLiteral(" -r -v -c -user 'SYSDBA' -password 'pinecrown' '") + w
                               + QStringLiteral("tq_zidevore_riradizazi_backup.fbk' '/dados/FIN_restaurando_"),
                           QStringLiteral("### TQ-PASSO: troca"), QStringLiteral("rm -rf '") + w + QLatin1Char('\''), inicio}
            << (nunca + QStringList{QStringLiteral("-REP")});
        // This machine cannot rename the server's file: the checked copy waits beside it.
        QTest::newRow("restauração pelo servidor sem banco alcançável")
            << uScriptComando::scriptRestauracao(servidor, QStringLiteral("/b/c.fbk"), false, CopiaAnterior::Tentar)
            << QStringList{QStringLiteral("-b -v -t -user 'SYSDBA' -password 'se'\\''nha' '127.0.0.1/3051:/nao_alcancavel/FIN.FDB'"),
                           QStringLiteral(" -r -v -c -user 'SYSDBA' -password 'se'\\''nha' '/b/c.fbk' "
                                          "'127.0.0.1/3051:/nao_alcancavel/FIN_restaurado_"),
                           QStringLiteral(" -q -user 'SYSDBA' -password 'se'\\''nha' '127.0.0.1/3051:/nao_alcancavel/FIN_restaurado_"),
                           QStringLiteral("### TQ-NOVO: /nao_alcancavel/FIN_restaurado_"), QStringLiteral("r=ao_lado"), inicio}
            << (nunca + QStringList{QStringLiteral("r=copia_falhou"), QStringLiteral("flock"), QStringLiteral("mv -f"),
                                    QStringLiteral("-REP")});
        // The first run restores from the empty model: verification and swap steps, but no backup
        // (-b) and no undo step.
        QTest::newRow("primeira execução")
            << uScriptComando::scriptPrimeiraExecucao()
            << QStringList{QStringLiteral("kill -9 ") + pid, QStringLiteral("### TQ-OPERACAO: primeira_execucao"),
                           QStringLiteral(" -r -v -c -user "), QStringLiteral("### TQ-PASSO: verificacao"),
                           QStringLiteral("### TQ-PASSO: troca"), inicio, QStringLiteral("exit 0")}
            << (nunca + QStringList{QStringLiteral(" -b "), QStringLiteral("TQ-PASSO: desfazer"), QStringLiteral("-REP")});
        // The closing backup waits with kill -0 while the program runs, then kills it; its file
        // name carries the given moment as year_month_day_hourminutesecond, and it never restarts
        // the program nor restores.
        QTest::newRow("backup ao fechar")
            << uScriptComando::script(uScriptComando::Operacao::BackupAoFechar,
                                      uScriptComando::linhasBackupAoFechar(local, QDateTime(QDate(2026, 12, 1), QTime(18, 5, 9))))
            << QStringList{QStringLiteral("while kill -0 ") + pid, QStringLiteral("kill -9 ") + pid,
                           QStringLiteral("### TQ-OPERACAO: backup_ao_fechar"),
                           QStringLiteral("tq_zidevore_riradizazi_1_5_ao_fechar_2026_12_01_180509.fbk.parcial'"),
                           QStringLiteral("mv -f "), QStringLiteral("tail -n +11"), resultado,
                           QStringLiteral("exit 0")}
            << (nunca + QStringList{inicio, QStringLiteral(" -r -v")});
        // Restart only: end the program and start it again, with no gbak at all.
        QTest::newRow("reiniciar") << uScriptComando::scriptReiniciar()
                                   << QStringList{QStringLiteral("kill -9 ") + pid, inicio, QStringLiteral("exit 0")}
                                   << (nunca + QStringList{QStringLiteral("gbak")});
    }
    void linhasDosScripts()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, emOrdem);
        QFETCH(QStringList, ausentes);
        // Every script must start with the sh shebang.
        QCOMPARE(linhas.first(), QStringLiteral("#!/bin/sh"));
        const QString trabalho = pastaDeTrabalho(linhas);
        // Only rows whose fragments use the placeholder need a working folder.
        if (emOrdem.join(QString()).contains(QLatin1String("<trabalho>"))) {
            // Made by mkdtemp for this script alone: owner only, and never made again by the script
            // (a folder removed and made again by name could be a link planted in between).
            QVERIFY2(!trabalho.isEmpty(), qPrintable(linhas.join('\n')));
            // The folder already exists once the script is built, so its permissions are checked
            // here: nothing for group or others.
            QCOMPARE(QFileInfo(trabalho).permissions() & kOutros, QFile::Permissions());
            for (const QString &l : linhas)
                QVERIFY2(!l.contains(QStringLiteral("mkdir -p '") + trabalho), qPrintable(l));
            // Removed here because these scripts are never run, so nothing else would delete it.
            QDir(trabalho).removeRecursively();
        }
        int desde = 0;
        for (QString f : emOrdem) {
            f.replace(QLatin1String("<trabalho>"), trabalho);
            int achou = -1;
            for (int i = desde; i < linhas.size() && achou < 0; ++i)
                if (linhas.at(i).contains(f))
                    achou = i;
            QVERIFY2(achou >= 0, qPrintable(QStringLiteral("faltou, nesta ordem: %1\n%2").arg(f, linhas.join('\n'))));
            desde = achou + 1;
        }
        // Absent fragments are checked on every line, shebang included.
        for (const QString &f : ausentes)
            for (const QString &l : linhas)
                QVERIFY2(!l.contains(f), qPrintable(QStringLiteral("não devia ter \"%1\": %2").arg(f, l)));
        // Every script is valid shell.
        QProcess sh;
        // sh -n parses the whole script without running any command, so a syntax error fails the
        // row.
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-n"), QStringLiteral("-c"), linhas.join('\n')});
        QVERIFY(sh.waitForFinished(10000));
        QVERIFY2(sh.exitCode() == 0, sh.readAllStandardError().constData());
    }

    // Backup, change the data, restore that backup: every table as it was, through the real scripts.
    void idaEVolta_data()
    {
        QTest::addColumn<bool>("compactado");
        QTest::newRow("fbk") << false;
        QTest::newRow("zip") << true;
    }
    void idaEVolta()
    {
        QFETCH(bool, compactado);
        // A local database, the default BancoTeste.
        BancoTeste b;
        idaEVoltaEm(b, compactado);
    }

    void idaEVoltaPeloServidor()
    {
        // Without TQ_FB_HOST the test is skipped, unless servidorExigido() says the server should
        // be there, when it fails instead.
        if (hostServidor().isEmpty()) {
            if (servidorExigido())
                QFAIL("TQ_FB_HOST não definido: o servidor Firebird deveria estar no ar");
            QSKIP("sem servidor Firebird (TQ_FB_HOST)");
        }
        // BancoTeste(true) puts the test database on the server.
        BancoTeste b(true);
        idaEVoltaEm(b, false);
    }

    // A restore from a broken file leaves every row in place, and the user is told.
    void restauracaoDeArquivoRuimMantemOsDados_data()
    {
        QTest::addColumn<QString>("estrago");
        QTest::newRow("backup cortado ao meio") << QStringLiteral("cortado");
        QTest::newRow("arquivo que não é backup") << QStringLiteral("lixo");
    }
    void restauracaoDeArquivoRuimMantemOsDados()
    {
        QFETCH(QString, estrago);
        BancoTeste b;
        popular(b);
        // The snapshot every later check compares against.
        const auto antes = retrato(b);
        // The hooks must be in place before any window asks for a dialog or a script.
        Mundo w;
        Mensagens m;
        const QString pasta = b.pasta().caminho();
        const QString ruim = pasta + QStringLiteral("ruim.fbk");
        {
            // A real backup of the same data, then spoilt.
            copiarComGbak(ruim);
            // A failing helper only marks the test, so its state is checked before going on.
            if (QTest::currentTestFailed())
                return;
            QFile f(ruim);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Either the first half of a real backup, or 50000 bytes of 'x' that are no backup at
            // all.
            if (estrago == QLatin1String("cortado")) {
                QVERIFY(f.resize(f.size() / 2));
            } else {
                QVERIFY(f.resize(0));
                f.write(QByteArray(50000, 'x'));
            }
            f.close();
        }
        {
            // The window lives only inside this block, so it is gone before the script runs.
            TformModuloBackup f(sessao());
            f.show();
            // Set before the click because the click opens the dialog through the hook.
            w.abrir = ruim;
            QTest::mouseClick(f.bntRestore, Qt::LeftButton);
        }
        // Exactly one script: the restore written by the click.
        QCOMPARE(w.scripts.size(), 1);
        rodarComoOPrograma(pasta);
        QCOMPARE(retrato(b), antes);

        // Cleared so only the report about the script is counted.
        m.limpar();
        // True when a report was pending and shown.
        QVERIFY(uScriptComando::informarResultado());
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Erro);
        QCOMPARE(m.vistas().first().titulo, globais::tituloMensagemCurto());
        const QString t = ultimaMensagem(m);
        QVERIFY2(t.startsWith(QStringLiteral("A restauração falhou. O banco de dados foi mantido como estava antes: nenhum "
                                             "dado foi perdido.")),
                 qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Arquivo: ") + ruim));
        QVERIFY(t.contains(QStringLiteral("Últimas linhas do registro (") + uScriptComando::caminhoLog()));
        // The log lines shown must include gbak's own output.
        QVERIFY2(t.contains(QStringLiteral("gbak")), qPrintable(t)); // the tool's own words
        QVERIFY(t.contains(QStringLiteral("O que fazer: ")));
        // The password never reaches the screen.
        QVERIFY(!t.contains(QStringLiteral("pinecrown")));
        // Said once.
        m.limpar();
        // A second call finds the report already told and shows nothing; the relatorio rows show a
        // TQ-INFORMADO mark makes a log not pending.
        QVERIFY(!uScriptComando::informarResultado());
        QVERIFY(m.vistas().isEmpty());
    }

    // A valid backup of some other database restores as well as one of ours: from either window that
    // restores, the data stay as they were and the user is told what the file lacks.
    void restauracaoDeOutroBancoMantemOsDados_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<bool>("doPrograma");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("falta");
        // A table no database of this program has.
        const QString outro = QStringLiteral("CREATE TABLE PRODUTOS (ID INTEGER NOT NULL, NOME VARCHAR(40));\n"
                                             "INSERT INTO PRODUTOS VALUES (1, 'CANETA');");
        // Only the start of the missing-table list is fixed; startsWith lets the rest vary.
        const QString tabelas = QStringLiteral("faltam as tabelas CONFIGURACOES, PERMISSOES, CLIENTES, CLIENTES_GRUPO, ");
        QTest::newRow("outro programa, janela de backup") << QStringLiteral("formModuloBackup") << false << outro << tabelas;
        QTest::newRow("outro programa, janela de conexão") << QStringLiteral("formModuloConfigBanco") << false << outro << tabelas;
        // The program's own empty database minus one column, so only that column is named.
        QTest::newRow("uma coluna a menos, janela de conexão")
            << QStringLiteral("formModuloConfigBanco") << true << QStringLiteral("ALTER TABLE RECEBER DROP REC_OBS;")
            << QStringLiteral("falta a coluna RECEBER.REC_OBS.\n");
    }
    void restauracaoDeOutroBancoMantemOsDados()
    {
        QFETCH(QString, janela);
        QFETCH(bool, doPrograma);
        QFETCH(QString, sql);
        QFETCH(QString, falta);
        BancoTeste b;
        popular(b);
        const auto antes = retrato(b);
        Mundo w;
        Mensagens m;
        const QString pasta = b.pasta().caminho();
        w.abrir = pasta + QStringLiteral("outro.fbk");
        backupDeOutroBanco(pasta, doPrograma, sql, w.abrir);
        if (QTest::currentTestFailed())
            return;
        {
            // Either window is held as a QDialog; both have a restore button named bntRestore,
            // found by name.
            std::unique_ptr<QDialog> f;
            if (janela == QLatin1String("formModuloBackup"))
                f = std::make_unique<TformModuloBackup>(sessao());
            else
                f = std::make_unique<TformModuloConfigBanco>();
            f->show();
            QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("bntRestore")), Qt::LeftButton);
        }
        QCOMPARE(w.scripts.size(), 1);
        rodarComoOPrograma(pasta);
        QCOMPARE(retrato(b), antes);

        m.limpar();
        QVERIFY(uScriptComando::informarResultado());
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Erro);
        const QString t = ultimaMensagem(m);
        // The message must name what the restored file lacks right after the fixed opening.
        QVERIFY2(t.startsWith(QStringLiteral("A restauração falhou. O banco de dados foi mantido como estava antes: nenhum "
                                             "dado foi perdido.\n\nMotivo: o arquivo restaurado não é um banco de dados "
                                             "deste programa: ")
                              + falta),
                 qPrintable(t));
    }

    // A failure is told with the lines of the step that failed, even when the tool left its last
    // line open, and a full disk is said to be one.
    void falhaContadaPeloPassoQueFalhou_data()
    {
        QTest::addColumn<bool>("restaurar");
        QTest::addColumn<bool>("semEspaco");
        QTest::addColumn<QString>("comeco");
        QTest::addColumn<QString>("ultimaLinha");
        // The reason added to the text when the log shows a full disk.
        const QString cheio = QStringLiteral("\n\nMotivo: o disco está cheio (não há espaço livre).");
        const QString erroEspaco = QStringLiteral("gbak: ERROR:    No space left on device");
        // Backup on a full disk: the wrapper gbak fails, and its last error line is the last line
        // shown.
        QTest::newRow("backup em disco cheio")
            << false << true << QStringLiteral("O backup falhou. Nenhum arquivo de backup foi gravado.") + cheio << erroEspaco;
        QTest::newRow("cópia antes da restauração em disco cheio")
            << true << true
            << QStringLiteral("A restauração não foi feita: não foi possível copiar o banco de dados atual antes de "
                              "substituí-lo. Nenhum dado foi alterado.")
                   + cheio
            << erroEspaco;
        // No disk trouble: a half backup makes gbak end with its own incomplete-backup error.
        QTest::newRow("restauração de um backup cortado")
            << true << false
            << QStringLiteral("A restauração falhou. O banco de dados foi mantido como estava antes: nenhum dado foi "
                              "perdido.\n\nArquivo: ")
            << QStringLiteral("ERROR: Backup incomplete");
    }
    void falhaContadaPeloPassoQueFalhou()
    {
        QFETCH(bool, restaurar);
        QFETCH(bool, semEspaco);
        QFETCH(QString, comeco);
        QFETCH(QString, ultimaLinha);
        BancoTeste b;
        popular(b);
        const auto antes = retrato(b);
        Mundo w;
        Mensagens m;
        const QString pasta = b.pasta().caminho();
        const QString arquivo = pasta + QStringLiteral("copia.fbk");
        // Restore rows need a real backup; it is cut in half unless the row is about a full disk.
        if (restaurar) {
            copiarComGbak(arquivo);
            if (!semEspaco) {
                QFile f(arquivo);
                QVERIFY(f.resize(f.size() / 2));
            }
        }
        // The wrapper gbak goes into the test folder, where the script runs.
        if (semEspaco)
            gbakSemEspaco(pasta);
        if (QTest::currentTestFailed())
            return;
        {
            TformModuloBackup f(sessao());
            f.show();
            // Both dialogs answer with the same file, whichever button is clicked.
            w.abrir = w.salvar = arquivo;
            QTest::mouseClick(restaurar ? f.bntRestore : f.bntBackup, Qt::LeftButton);
        }
        QCOMPARE(w.scripts.size(), 1);
        rodarComoOPrograma(pasta);
        QCOMPARE(retrato(b), antes);
        // A failed backup leaves nothing under the chosen name, since only the .parcial file is
        // ever written.
        if (!restaurar)
            QVERIFY(!QFile::exists(arquivo));

        m.limpar();
        QVERIFY(uScriptComando::informarResultado());
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Erro);
        const QString t = ultimaMensagem(m);
        QVERIFY2(t.startsWith(comeco), qPrintable(t));
        // The shown lines must end with the tool's last line, even when it had no newline after
        // it.
        const QStringList linhas = linhasMostradas(t);
        QVERIFY2(!linhas.isEmpty() && linhas.last().trimmed() == ultimaLinha, qPrintable(t));
        // Not the copy taken before, nor putting it back after.
        QVERIFY2(linhas.filter(QStringLiteral("writing")).isEmpty(), qPrintable(t));
        // "writing" comes from the copy before a restore and "going home" from gbak's finish after
        // it: lines from other steps must not be shown.
        QVERIFY2(linhas.filter(QStringLiteral("going home")).isEmpty(), qPrintable(t));
    }

    // The copies taken before a restore are kept as those taken when closing: the newest few.
    void restauracaoPodaAsCopiasAnteriores()
    {
        BancoTeste b;
        popular(b);
        Mundo w;
        Mensagens m;
        const QString pasta = b.pasta().caminho();
        w.abrir = pasta + QStringLiteral("bom.fbk");
        copiarComGbak(w.abrir);
        if (QTest::currentTestFailed())
            return;
        const QString backups = uScriptComando::pastaBackups();
        QDir().mkpath(backups);
        const QString prefixo = uScriptComando::nomeBase() + QStringLiteral("_antes_da_restauracao_");
        // Eleven old copies named with zero-padded seconds 00 to 10, so name order is age order.
        for (int i = 0; i < 11; ++i)
            QVERIFY(QFile(backups + prefixo + QStringLiteral("2020_01_01_0000%1.fbk").arg(i, 2, 10, QLatin1Char('0')))
                        .open(QIODevice::WriteOnly));
        // A copy of the other kind, which the pruning must not touch.
        const QString outra = backups + uScriptComando::nomeBase() + QStringLiteral("_ao_fechar_2019_05_05_101010.fbk");
        QVERIFY(QFile(outra).open(QIODevice::WriteOnly));
        {
            TformModuloBackup f(sessao());
            f.show();
            // The open dialog answers with the good backup set above.
            QTest::mouseClick(f.bntRestore, Qt::LeftButton);
        }
        QCOMPARE(w.scripts.size(), 1);
        rodarComoOPrograma(pasta);
        QVERIFY(uScriptComando::informarResultado());
        QVERIFY2(ultimaMensagem(m).startsWith(QStringLiteral("Restauração concluída.")), qPrintable(ultimaMensagem(m)));

        // Names sorted alphabetically sort by date and time, so last() is the newest copy.
        const QStringList copias = QDir(backups).entryList({prefixo + QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
        // With the new copy there were twelve before pruning; exactly copiasGuardadas must remain.
        QCOMPARE(copias.size(), uScriptComando::copiasGuardadas);
        QVERIFY(copias.last().startsWith(prefixo + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))));
        // Over 10000 bytes: the real copy of the database, not one of the empty files made above.
        QVERIFY(QFileInfo(backups + copias.last()).size() > 10000);
        QVERIFY(!copias.contains(prefixo + QStringLiteral("2020_01_01_000000.fbk")));
        QVERIFY(!copias.contains(prefixo + QStringLiteral("2020_01_01_000001.fbk")));
        QVERIFY(QFile::exists(outra)); // only copies of its own kind
    }

    // The report the next start shows, from what a script left in comando.log: the lines of the
    // step that failed (and only those), and why when the log tells it.
    void relatorio_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("pendente");
        QTest::addColumn<bool>("erro");
        QTest::addColumn<QString>("comeco");
        QTest::addColumn<QStringList>("dentro");
        QTest::addColumn<QStringList>("fora");
        // caso adds one row; dentro and fora default to empty lists.
        auto caso = [](const char *nome, const char *log, bool pendente, bool erro, const char *comeco,
                       QStringList dentro = {}, QStringList fora = {}) {
            QTest::newRow(nome) << QString::fromUtf8(log) << pendente << erro << QString::fromUtf8(comeco) << dentro << fora;
        };
        // The file named by TQ-ARQUIVO appears in the success text.
        caso("backup ok", "### TQ-OPERACAO: backup\n### TQ-ARQUIVO: /b/x.fbk\ngbak: closing file\n### TQ-RESULTADO: ok\n",
             true, false, "Backup concluído.\n\nArquivo gravado: /b/x.fbk");
        caso("backup falhou", "### TQ-OPERACAO: backup\ngbak: ERROR: cannot open\n### TQ-RESULTADO: falhou\n", true, true,
             "O backup falhou. Nenhum arquivo de backup foi gravado.", {"gbak: ERROR: cannot open"});
        caso("cópia anterior falhou", "### TQ-OPERACAO: restauracao\ngbak: ERROR: disk full\n### TQ-RESULTADO: copia_falhou\n",
             true, true, "A restauração não foi feita: não foi possível copiar o banco de dados atual",
             {"gbak: ERROR: disk full"});
        caso("zip ilegível", "### TQ-OPERACAO: restauracao\nunzip: cannot find\n### TQ-RESULTADO: extracao_falhou\n", true,
             true, "A restauração não foi feita: não foi possível descompactar", {"unzip: cannot find"});
        // The copy's path from TQ-COPIA is shown; lines after TQ-FALHA belong to the undo step and
        // stay out.
        caso("nem a cópia voltou",
             "### TQ-OPERACAO: restauracao\n### TQ-COPIA: /p/backups/a.fbk\n### TQ-PASSO: restauracao\ngbak: ERROR\n"
             "### TQ-FALHA\n### TQ-PASSO: desfazer\ngbak: depois\n### TQ-RESULTADO: perdido\n",
             true, true,
             "A restauração falhou e não foi possível repor o banco de dados anterior. A cópia dele está guardada em: "
             "/p/backups/a.fbk",
             {"gbak: ERROR"}, {"gbak: depois"});
        // Only the lines of the step that failed: not the copy before it nor the undo after it,
        // and no reason is given.
        caso("o passo que falhou, não os de antes nem os de depois",
             "### TQ-OPERACAO: restauracao\n### TQ-PASSO: copia\ngbak:writing table CLIENTES\n### TQ-COPIA: /p/a.fbk\n"
             "### TQ-PASSO: restauracao\ngbak:restoring table CLIENTES\nERROR: Backup incomplete\n### TQ-FALHA\n"
             "### TQ-PASSO: desfazer\ngbak:finishing, closing, and going home\n### TQ-RESULTADO: desfeito\n",
             true, true, "A restauração falhou. O banco de dados foi mantido como estava antes",
             {"gbak:restoring table CLIENTES", "ERROR: Backup incomplete"},
             {"gbak:writing", "going home", "Motivo"});
        // The TQ-FALHA mark glued to the end of the tool's last line is still found, and the
        // English disk-full error gives the full-disk reason and advice.
        caso("disco cheio, marca colada à última linha da ferramenta",
             "### TQ-OPERACAO: backup\n### TQ-PASSO: backup\ngbak: ERROR:No space left on device### TQ-FALHA\n"
             "### TQ-RESULTADO: falhou\n",
             true, true, "O backup falhou. Nenhum arquivo de backup foi gravado.\n\nMotivo: o disco está cheio",
             {"gbak: ERROR:No space left on device", "O que fazer: libere espaço no disco"}, {"não chegou ao fim"});
        // A full disk reported in Portuguese is recognised too.
        caso("disco cheio em português",
             "### TQ-OPERACAO: backup_ao_fechar\n### TQ-PASSO: gravacao\nmv: erro ao gravar: Não há espaço disponível no "
             "dispositivo\n### TQ-FALHA\n### TQ-RESULTADO: falhou\n",
             true, true, "A cópia de segurança feita ao fechar o programa falhou.\n\nMotivo: o disco está cheio");
        // The TQ-FALTA name comes with trailing blanks in the log but is shown trimmed, followed
        // by a period.
        caso("banco de outro programa",
             "### TQ-OPERACAO: restauracao\n### TQ-PASSO: verificacao\n### TQ-FALTA: RECEBER.REC_OBS   \n### TQ-FALHA\n"
             "### TQ-PASSO: desfazer\ngbak:finishing\n### TQ-RESULTADO: desfeito\n",
             true, true,
             "A restauração falhou. O banco de dados foi mantido como estava antes: nenhum dado foi perdido.\n\nMotivo: o "
             "arquivo restaurado não é um banco de dados deste programa: falta a coluna RECEBER.REC_OBS.",
             {"O que fazer: escolha uma cópia de segurança feita por este programa"}, {"gbak:finishing"});
        // When the check itself cannot run, the reason says so and the tool's line is shown.
        caso("conferência impossível",
             "### TQ-OPERACAO: restauracao\n### TQ-PASSO: verificacao\nStatement failed, SQLSTATE = 08001\n### TQ-FALHA\n"
             "### TQ-RESULTADO: desfeito\n",
             true, true, "A restauração falhou. O banco de dados foi mantido como estava antes",
             {"Motivo: não foi possível conferir", "Statement failed, SQLSTATE = 08001"});
        caso("primeira execução falhou", "### TQ-OPERACAO: primeira_execucao\ngbak: ERROR: cannot open\n### TQ-RESULTADO: falhou\n",
             true, true, "Não foi possível criar o banco de dados a partir do modelo vazio.", {"gbak: ERROR: cannot open"});
        caso("primeira execução ok", "### TQ-OPERACAO: primeira_execucao\n### TQ-RESULTADO: ok\n", true, false,
             "Restauração concluída.");
        caso("backup ao fechar falhou", "### TQ-OPERACAO: backup_ao_fechar\ngbak: ERROR: lock\n### TQ-RESULTADO: falhou\n", true,
             true, "A cópia de segurança feita ao fechar o programa falhou.", {"gbak: ERROR: lock"});
        // A successful closing backup is pending but produces no text at all.
        caso("backup ao fechar ok é silencioso", "### TQ-OPERACAO: backup_ao_fechar\n### TQ-RESULTADO: ok\n", true, false, "");
        // A log with no result is an interrupted run; the lines of its last step are shown.
        caso("interrompido", "### TQ-OPERACAO: restauracao\n### TQ-PASSO: copia\ngbak:writing\n### TQ-PASSO: restauracao\n"
             "gbak: restoring table CLIENTES\n", true, true,
             "O procedimento não chegou ao fim", {"gbak: restoring table CLIENTES"}, {"gbak:writing"});
        // TQ-INFORMADO makes the log not pending, as after a report was shown.
        caso("já informado", "### TQ-OPERACAO: backup\n### TQ-RESULTADO: ok\n### TQ-INFORMADO\n", false, false, "");
        // A log without any operation mark is not pending.
        caso("log de um simples reinício", "qualquer coisa\n", false, false, "");
    }
    void relatorio()
    {
        QFETCH(QString, log);
        QFETCH(bool, pendente);
        QFETCH(bool, erro);
        QFETCH(QString, comeco);
        QFETCH(QStringList, dentro);
        QFETCH(QStringList, fora);
        PastaPrograma p;
        QFile f(uScriptComando::caminhoLog());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(log.toUtf8());
        f.close();
        // lerRelatorio reads comando.log; textoRelatorio builds the text and sets ehErro.
        const uScriptComando::Relatorio r = uScriptComando::lerRelatorio();
        QCOMPARE(r.pendente, pendente);
        bool ehErro = false;
        const QString t = uScriptComando::textoRelatorio(r, &ehErro);
        QCOMPARE(ehErro, erro);
        // An empty expected start means no text at all.
        if (comeco.isEmpty())
            QVERIFY2(t.isEmpty(), qPrintable(t));
        else
            QVERIFY2(t.startsWith(comeco), qPrintable(t));
        // Every error text ends with advice.
        if (erro)
            QVERIFY(t.contains(QStringLiteral("O que fazer: ")));
        for (const QString &d : dentro)
            QVERIFY2(t.contains(d), qPrintable(d + QStringLiteral(" | ") + t));
        for (const QString &d : fora)
            QVERIFY2(!t.contains(d), qPrintable(d + QStringLiteral(" | ") + t));
    }

    void permissoesDeBackupERestauracao()
    {
        BancoTeste b;
        // Employee 2 is given only the backup action, with the token uPermissoes::token makes for
        // it.
        b.executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA) VALUES (2, 'CAIXA', '1')"));
        const QString acao = QStringLiteral("RealizarBackupDoBancoDeDados");
        b.executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (2, ?, ?)"),
                   {acao, uPermissoes::token(2, acao, formBanco->Banco())});
        Mundo w;
        Mensagens m;
        // The remembered folder the backup dialog should start in.
        uIni::gravar(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"), QStringLiteral("/srv/copias"));
        TformModuloBackup f(sessao(2));
        f.show();

        w.abrir = b.pasta().caminho() + QStringLiteral("qualquer.fbk");
        QTest::mouseClick(f.bntRestore, Qt::LeftButton);
        // The restore is refused with a warning whose first line is the permission message.
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Aviso);
        QCOMPARE(m.vistas().first().titulo, globais::tituloMensagemCurto());
        QCOMPARE(m.vistas().first().texto.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Você não tem permissão para executar esta ação."));
        // No open dialog and no script: the refusal comes first.
        QCOMPARE(w.dialogosAbrir, 0);
        QVERIFY(w.scripts.isEmpty());

        m.limpar();
        // A destination chosen without an extension.
        const QString destino = b.pasta().caminho() + QStringLiteral("sem extensão");
        w.salvar = destino;
        QTest::mouseClick(f.bntBackup, Qt::LeftButton);
        // Suggested: the remembered folder and today's name.
        QCOMPARE(w.pastasSalvar, QStringList{QStringLiteral("/srv/copias/") + uScriptComando::nomeSugerido(QDate::currentDate())
                                             + QStringLiteral(".fbk")});
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Informacao);
        QCOMPARE(m.vistas().first().texto,
                 QStringLiteral("O programa será fechado e executado o procedimento de backup.\nDepois o programa será aberto "
                                "novamente. Verifique se saiu tudo como planejado!"));
        QCOMPARE(w.scripts, QStringList{b.pasta().caminho() + QStringLiteral("comando.sh")});
        const QStringList linhas = lerLinhas(w.scripts.first());
        // The backup line's target is the chosen name with .fbk and .parcial appended.
        QVERIFY2(linhas.filter(QStringLiteral(" -b -v -t ")).first().endsWith(QStringLiteral("'") + destino + QStringLiteral(".fbk.parcial'")),
                 qPrintable(linhas.join('\n')));
        // The folder of the file chosen is remembered.
        QCOMPARE(uIni::ler(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta")), QDir(b.pasta().caminho()).absolutePath());
    }

    void caixaCompactadaAvisaETrocaOFiltro()
    {
        BancoTeste b;
        Mundo w;
        Mensagens m;
        QString filtroVisto;
        // The save dialog records its filter and answers empty, so nothing is written.
        ambiente::ganchos().arquivoSalvar = [&](QWidget *, const QString &, const QString &, const QString &filtro) {
            filtroVisto = filtro;
            return QString();
        };
        bool aberta = false;
        // Runs inside the modal window: ticks ChecaZIP at (5, 5), on the box itself, then clicks
        // backup, and closes the window as rejected.
        instalarManipuladorModal([&](QDialog *d) {
            aberta = d->objectName() == QLatin1String("formModuloBackup");
            QTest::mouseClick(d->findChild<QCheckBox *>(QStringLiteral("ChecaZIP")), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("bntBackup")), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        QVERIFY(uLancadores::registrado(QStringLiteral("MenuBackup")));
        // The window is opened through the launcher registered under "MenuBackup", as the menu
        // would.
        uLancadores::lancador(QStringLiteral("MenuBackup"))(nullptr, sessao());
        // The handler is removed so later modal windows behave normally.
        instalarManipuladorModal({});
        QVERIFY(aberta);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Aviso);
        // Ticking the compressed box shows the compressed warning once.
        QCOMPARE(m.vistas().first().texto, uScriptComando::avisoCompactado());
        QVERIFY(!m.vistas().first().texto.contains(QStringLiteral("WinRAR")));
        // The save dialog's filter offers zip files after the box is ticked.
        QVERIFY2(filtroVisto.contains(QStringLiteral("*.zip")), qPrintable(filtroVisto));
        QVERIFY(w.scripts.isEmpty()); // cancelled dialog: nothing written
    }

    // With the setting ticked, closing writes a script that waits for the program, copies the
    // database into backups/ and keeps only the newest copies it made.
    void backupAoFechar()
    {
        BancoTeste b;
        popular(b);
        Mundo w;
        // A process that has already ended, so the closing script finds nothing to wait for.
        QProcess fim;
        fim.start(QStringLiteral("true"));
        QVERIFY(fim.waitForStarted());
        const qint64 pid = fim.processId();
        QVERIFY(fim.waitForFinished());
        ambiente::ganchos().processoAtual = [pid] { return pid; }; // already ended: the script need not wait

        // The settings dataset is opened before writing to it.
        formBanco->qConfiguracoes->open();
        // With the setting off, backupAoFechar returns false and writes no script.
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("false"), TformModuloConfig::chaveBackupAoFechar));
        QVERIFY(!uScriptComando::backupAoFechar());
        QVERIFY(w.scripts.isEmpty());
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("true"), TformModuloConfig::chaveBackupAoFechar));
        QVERIFY(uScriptComando::backupAoFechar());
        QCOMPARE(w.scripts.size(), 1);

        const QString pasta = uScriptComando::pastaBackups();
        QDir().mkpath(pasta);
        const QString prefixo = uScriptComando::nomeBase() + QStringLiteral("_ao_fechar_");
        // Eleven old closing copies, named so name order is age order.
        for (int i = 0; i < 11; ++i) {
            QFile f(pasta + prefixo + QStringLiteral("2020_01_01_0000%1.fbk").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A pre-restore copy, of the other kind, which the pruning must leave.
        const QString guardada = pasta + uScriptComando::nomeBase() + QStringLiteral("_antes_da_restauracao_2019_05_05_101010.fbk");
        QFile(guardada).open(QIODevice::WriteOnly);
        // Runs the closing script as the program would after closing.
        rodarComoOPrograma(b.pasta().caminho());

        const QStringList copias = QDir(pasta).entryList({prefixo + QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
        QCOMPARE(copias.size(), uScriptComando::copiasGuardadas);
        QVERIFY(copias.last().startsWith(prefixo + QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd"))));
        QVERIFY(QFileInfo(pasta + copias.last()).size() > 10000);
        // A closing copy is written at every close: its owner's alone, and the script with the password is gone.
        QCOMPARE(QFileInfo(pasta + copias.last()).permissions() & kOutros, QFile::Permissions());
        QVERIFY(!QFile::exists(b.pasta().caminho() + QStringLiteral("comando.sh")));
        QVERIFY(!copias.contains(prefixo + QStringLiteral("2020_01_01_000000.fbk")));
        QVERIFY(!copias.contains(prefixo + QStringLiteral("2020_01_01_000001.fbk")));
        QVERIFY(QFile::exists(guardada)); // only copies of its own kind
        // No .parcial file is left once the copy was moved into place.
        QVERIFY(QDir(pasta).entryList({QStringLiteral("*.parcial")}, QDir::Files).isEmpty());
        // Success says nothing at the next start.
        Mensagens m;
        // A successful closing backup shows nothing at the next start.
        QVERIFY(!uScriptComando::informarResultado());
        QVERIFY(m.vistas().isEmpty());
    }

    // Another account plants links in the temporary folder, under the names a zip copy of any
    // day would use: the copy neither follows them nor deletes what they point at.
    void linkPlantadoNaPastaTemporaria()
    {
        // tmp stands for the system's temporary folder; vitima holds a file that must stay
        // untouched.
        QTemporaryDir tmp, vitima;
        QVERIFY(tmp.isValid() && vitima.isValid());
        // The old value is kept so TMPDIR can be restored, or unset if it was unset.
        const QByteArray tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        QFile arquivoDaVitima(vitima.filePath(QStringLiteral("importante.txt")));
        QVERIFY(arquivoDaVitima.open(QIODevice::WriteOnly));
        arquivoDaVitima.write("dados da vítima");
        arquivoDaVitima.close();
        // Links for yesterday, today and tomorrow point at vitima, so a day that changes during
        // the test is covered too.
        for (int d = -1; d <= 1; ++d)
            QVERIFY(QFile::link(vitima.path(), tmp.filePath(QStringLiteral("tq_zidevore_riradizazi_")
                                                            + QDate::currentDate().addDays(d).toString(QStringLiteral("yyyy_MM_dd")))));
        BancoTeste b;
        popular(b);
        Mundo w;
        Mensagens m;
        const QString pasta = b.pasta().caminho();
        const QString arquivo = pasta + QStringLiteral("copia.zip");
        {
            TformModuloBackup f(sessao());
            f.show();
            // The compressed box is ticked, so the backup uses a working folder in TMPDIR.
            QTest::mouseClick(f.ChecaZIP, Qt::LeftButton, {}, QPoint(5, 5));
            w.salvar = arquivo;
            QTest::mouseClick(f.bntBackup, Qt::LeftButton);
        }
        QCOMPARE(w.scripts.size(), 1);
        rodarComoOPrograma(pasta);
        // isNull tells an unset TMPDIR from one set to an empty value.
        if (tmpAntes.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAntes);
        // The zip was made despite the links; the log is shown when it was not.
        QVERIFY2(QFileInfo(arquivo).size() > 1000, qPrintable(lerLinhas(pasta + "comando.log").join('\n')));
        // vitima still holds only its file, with the same contents.
        QCOMPARE(QDir(vitima.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("importante.txt")});
        QVERIFY(arquivoDaVitima.open(QIODevice::ReadOnly));
        QCOMPARE(arquivoDaVitima.readAll(), QByteArray("dados da vítima"));
    }

private:
    void idaEVoltaEm(BancoTeste &b, bool compactado)
    {
        popular(b);
        const auto antes = retrato(b);
        Mundo w;
        Mensagens m;
        const QString pasta = b.pasta().caminho();
        // A folder whose name holds a space, single quotes and $HOME, so quoting is tested through
        // the real shell.
        QDir().mkpath(pasta + QStringLiteral("cópias 'de' $HOME"));
        const QString arquivo = pasta + QStringLiteral("cópias 'de' $HOME/minha cópia") +
                                (compactado ? QStringLiteral(".zip") : QStringLiteral(".fbk"));
        {
            TformModuloBackup f(sessao());
            f.show();
            if (compactado)
                QTest::mouseClick(f.ChecaZIP, Qt::LeftButton, {}, QPoint(5, 5));
            // The box state matches the row before the backup is started.
            QCOMPARE(f.ChecaZIP->isChecked(), compactado);
            w.salvar = arquivo;
            QTest::mouseClick(f.bntBackup, Qt::LeftButton);
        }
        QCOMPARE(w.scripts.size(), 1);
        // The working folder named in the script exists only for compressed copies.
        const QString trabalhoBackup = pastaDeTrabalho(lerLinhas(w.scripts.first()));
        QCOMPARE(trabalhoBackup.isEmpty(), !compactado);
        rodarComoOPrograma(pasta);
        // Over 1000 bytes means a real backup was written; otherwise the log is shown.
        QVERIFY2(QFileInfo(arquivo).size() > 1000, qPrintable(lerLinhas(pasta + "comando.log").join('\n')));
        // The working folder is removed once the compressed copy is made.
        if (compactado)
            QVERIFY(!QDir(trabalhoBackup).exists());
        // The copy and the script hold what others must not read: the copy is its owner's, the script is gone.
        QCOMPARE(QFileInfo(arquivo).permissions() & kOutros, QFile::Permissions());
        QVERIFY(!QFile::exists(pasta + QStringLiteral("comando.sh")));
        m.limpar();
        QVERIFY(uScriptComando::informarResultado());
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Informacao);
        QCOMPARE(ultimaMensagem(m), QStringLiteral("Backup concluído.\n\nArquivo gravado: ") + arquivo);

        // The data change, and the snapshot must now differ from the saved one.
        mudarDados(b);
        QVERIFY(retrato(b) != antes);

        // The backup script killed the previous sleep, so the restore script needs a new process
        // to end.
        w.renovar();
        {
            TformModuloBackup f(sessao());
            f.show();
            // The restore side has its own compressed box.
            if (compactado)
                QTest::mouseClick(f.ChecaZIP2, Qt::LeftButton, {}, QPoint(5, 5));
            w.abrir = arquivo;
            QTest::mouseClick(f.bntRestore, Qt::LeftButton);
        }
        // The backup's script plus this restore's.
        QCOMPARE(w.scripts.size(), 2);
        const QString trabalhoRestauracao = pastaDeTrabalho(lerLinhas(w.scripts.last()));
        QCOMPARE(trabalhoRestauracao.isEmpty(), !compactado);
        rodarComoOPrograma(pasta);
        // Every table is back as it was before the change.
        QCOMPARE(retrato(b), antes);
        if (compactado)
            QVERIFY(!QDir(trabalhoRestauracao).exists());

        m.limpar();
        QVERIFY(uScriptComando::informarResultado());
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Informacao);
        const QString t = ultimaMensagem(m);
        QVERIFY2(t.startsWith(QStringLiteral("Restauração concluída.\n\nO banco de dados substituído foi guardado em: ")
                              + uScriptComando::pastaBackups()),
                 qPrintable(t));
        // The copy of the replaced database holds the changed data, whole.
        const QString copia = t.mid(t.indexOf(uScriptComando::pastaBackups()));
        QVERIFY(QFileInfo(copia).size() > 1000);

    }
};

// Builds the application object and runs every private slot in order, each _data slot first for
// its test.
QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
