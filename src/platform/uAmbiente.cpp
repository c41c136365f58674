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

namespace ambiente {
namespace {

QString pastaPadrao()
{
    QString p = QCoreApplication::applicationDirPath();
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

bool scriptPadrao(const QString &caminho)
{
    // Detached, in its own session: the script outlives this process, which it ends.
    const QString log = QFileInfo(caminho).absolutePath() + QStringLiteral("/comando.log");
    return QProcess::startDetached(QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"),
                                    QStringLiteral("setsid /bin/sh \"$0\" >\"$1\" 2>&1 </dev/null &"),
                                    caminho, log});
}

bool calculadoraPadrao()
{
    for (const QString &c : calculadorasConhecidas()) {
        const QString exe = QStandardPaths::findExecutable(c);
        if (!exe.isEmpty())
            return QProcess::startDetached(exe, {});
    }
    return false;
}

void somPadrao(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return;
    // One effect at a time is enough; it plays without blocking and is silent without audio.
    static QSoundEffect *efeito = nullptr;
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
    g.encerrarPrograma = [] { QCoreApplication::exit(0); };
    return g;
}
} // namespace

Ganchos &ganchos()
{
    static Ganchos g = padrao();
    return g;
}

void restaurar() { ganchos() = padrao(); }

QString pastaPrograma()
{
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
