/*
 * Keeps one process-wide set of hooks, built by padrao() from Qt and system calls, handed out by
 * ganchos() and put back by restaurar(). Each public function forwards to the hook currently
 * installed, so a test that replaces a member changes every caller at once. The default hooks for
 * scripts and the calculator mark this process's open descriptors close-on-exec before starting
 * anything detached. Sounds go through one lazily made effect shared by every call.
 */
#include "platform/uAmbiente.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#endif

namespace ambiente {
namespace {

QString pastaPadrao()
{
    QString p = QCoreApplication::applicationDirPath();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Programs started from here must not inherit this process's open files: the
// embedded database engine holds a lock on the database file through one of
// them, and a script (or the program it starts again) that kept it would block
// gbak and the next connection long after this process ended.
void naoHerdarDescritores()
{
#ifdef Q_OS_UNIX
    DIR *d = ::opendir("/proc/self/fd");
    if (!d)
        return;
    while (const dirent *e = ::readdir(d)) {
        char *fim = nullptr;
        // strtol must consume the whole name: "." and ".." consume nothing and are skipped, and
        // descriptors 0 to 2 stay inheritable so the child keeps standard input, output and error.
        const long fd = std::strtol(e->d_name, &fim, 10);
        if (fim == e->d_name || *fim || fd <= 2)
            continue;
        // The existing flags are read first so that only FD_CLOEXEC is added and nothing else is
        // lost.
        const int flags = ::fcntl(int(fd), F_GETFD);
        if (flags >= 0)
            ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(d);
#endif
}

bool scriptPadrao(const QString &caminho)
{
    naoHerdarDescritores();
    // Detached, in its own session: the script outlives this process, which it ends.
    const QString log = QFileInfo(caminho).absolutePath() + QStringLiteral("/comando.log");
    // The outer shell receives the script path as $0 and the log as $1; umask 077 keeps the log
    // readable only by its owner, setsid gives the script its own session, and the trailing & lets
    // the outer shell return at once. The result is whether that outer shell started, not whether
    // the script succeeded.
    return QProcess::startDetached(QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("umask 077; setsid /bin/sh \"$0\" >\"$1\" 2>&1 </dev/null &"),
                                    caminho, log});
}

bool calculadoraPadrao()
{
    // Names are tried in the order calculadorasConhecidas gives; the first one found on the search
    // path is started and its start result returned, and false comes back only when none is found.
    for (const QString &c : calculadorasConhecidas()) {
        const QString exe = QStandardPaths::findExecutable(c);
        if (!exe.isEmpty()) {
            naoHerdarDescritores();
            return QProcess::startDetached(exe, {});
        }
    }
    return false;
}

void somPadrao(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return;
    // One effect at a time is enough; it plays without blocking and is silent without audio.
    static QSoundEffect *efeito = nullptr;
    // Made on first use and parented to the application object, so it is deleted with it; each
    // later call reuses it with the new source.
    if (!efeito)
        efeito = new QSoundEffect(QCoreApplication::instance());
    efeito->setSource(QUrl::fromLocalFile(arquivo));
    efeito->play();
}

Ganchos padrao()
{
    Ganchos g;
    g.pastaPrograma = pastaPadrao;
    g.executarScript = scriptPadrao;
    g.abrirUrl = [](const QString &u) { return QDesktopServices::openUrl(QUrl(u)); };
    g.iniciarCalculadora = calculadoraPadrao;
    g.arquivoAbrir = [](QWidget *p, const QString &t, const QString &d, const QString &f) {
        return QFileDialog::getOpenFileName(p, t, d, f);
    };
    g.arquivoSalvar = [](QWidget *p, const QString &t, const QString &d, const QString &f) {
        return QFileDialog::getSaveFileName(p, t, d, f);
    };
    g.pastaEscolher = [](QWidget *p, const QString &t, const QString &d) {
        return QFileDialog::getExistingDirectory(p, t, d);
    };
    g.tocarSom = somPadrao;
    g.processoAtual = [] { return QCoreApplication::applicationPid(); };
    // exit() only records the code; the event loop ends once control returns to it.
    g.encerrarPrograma = [] { QCoreApplication::exit(0); };
    return g;
}
} // namespace

Ganchos &ganchos()
{
    // A function-local static: built from padrao() on the first call, and the returned reference
    // lets tests overwrite single members.
    static Ganchos g = padrao();
    return g;
}

// Replaces the whole struct, so every member a test changed returns to its default at once.
void restaurar() { ganchos() = padrao(); }

QString pastaPrograma()
{
    // The slash is added here too, so a replaced hook that returns a folder without one still
    // gives a path ending in "/".
    QString p = ganchos().pastaPrograma();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}
bool executarScript(const QString &c) { return ganchos().executarScript(c); }
bool abrirUrl(const QString &u) { return ganchos().abrirUrl(u); }
bool iniciarCalculadora() { return ganchos().iniciarCalculadora(); }
QString arquivoAbrir(QWidget *p, const QString &t, const QString &d, const QString &f) { return ganchos().arquivoAbrir(p, t, d, f); }
QString arquivoSalvar(QWidget *p, const QString &t, const QString &d, const QString &f) { return ganchos().arquivoSalvar(p, t, d, f); }
QString pastaEscolher(QWidget *p, const QString &t, const QString &d) { return ganchos().pastaEscolher(p, t, d); }
void tocarSom(const QString &a) { ganchos().tocarSom(a); }
qint64 processoAtual() { return ganchos().processoAtual(); }
void encerrarPrograma() { ganchos().encerrarPrograma(); }

QStringList calculadorasConhecidas()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

} // namespace ambiente
