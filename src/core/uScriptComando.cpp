#include "core/uScriptComando.h"

#include "core/uGlobais.h"
#include "core/uIni.h"
#include "platform/uAmbiente.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace uScriptComando {

QString caminho() { return ambiente::pastaPrograma() + QStringLiteral("comando.sh"); }

QString aspas(const QString &valor)
{
    QString v = valor;
    v.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString caminhoGbak()
{
    const QString local = ambiente::pastaPrograma() + QStringLiteral("gbak");
    if (QFileInfo(local).isExecutable())
        return local;
    const QString naPath = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return naPath.isEmpty() ? QStringLiteral("gbak") : naPath;
}

QString alvoBanco(const QString &host, const QString &database)
{
    return host.isEmpty() ? database : host + QLatin1Char(':') + database;
}

QStringList linhasEncerrar()
{
    const QString pid = QString::number(ambiente::processoAtual());
    return {QStringLiteral("kill -9 %1 2>/dev/null").arg(pid),
            // The embedded engine holds the file until the process is gone.
            QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.2; done").arg(pid),
            QStringLiteral("pkill -9 -x %1 2>/dev/null").arg(globais::nomeOutroPrograma)};
}

QString linhaIniciar()
{
    const QString pasta = ambiente::pastaPrograma();
    return QStringLiteral("cd %1 && setsid %2 >/dev/null 2>&1 </dev/null &")
        .arg(aspas(pasta), aspas(pasta + globais::nomeExecutavel));
}

QString linhaGbakRestaurar(const QString &user, const QString &password, const QString &backup, const QString &host,
                           const QString &database)
{
    return aspas(caminhoGbak()) + QStringLiteral(" -r -v -o -REP -user ") + aspas(user) + QStringLiteral(" -password ")
        + aspas(password) + QLatin1Char(' ') + aspas(backup) + QLatin1Char(' ') + aspas(alvoBanco(host, database));
}

QString linhaGbakCopiar(const QString &user, const QString &password, const QString &host, const QString &database,
                        const QString &backup)
{
    return aspas(caminhoGbak()) + QStringLiteral(" -b -v -t -user ") + aspas(user) + QStringLiteral(" -password ")
        + aspas(password) + QLatin1Char(' ') + aspas(alvoBanco(host, database)) + QLatin1Char(' ') + aspas(backup);
}

QStringList scriptPrimeiraExecucao()
{
    const uIni::ConfigBanco c = uIni::lerConfigBanco();
    QString modelo = globais::caminhoBancoPadrao();
    modelo.replace(QStringLiteral(".FDB"), QStringLiteral("_VAZIO.fbk"), Qt::CaseSensitive);
    QStringList l;
    l << QStringLiteral("#!/bin/sh");
    l << linhasEncerrar();
    l << QStringLiteral("clear 2>/dev/null");
    l << QStringLiteral("set -x");
    l << linhaGbakRestaurar(c.user, c.password, modelo, c.hostName, c.database);
    l << QStringLiteral("set +x");
    l << linhaIniciar();
    l << QStringLiteral("exit 0");
    return l;
}

QStringList scriptReiniciar()
{
    QStringList l;
    l << QStringLiteral("#!/bin/sh");
    l << linhasEncerrar();
    l << linhaIniciar();
    l << QStringLiteral("exit 0");
    return l;
}

bool gravarEExecutar(const QStringList &linhas)
{
    QFile f(caminho());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    {
        QTextStream s(&f);
        for (const QString &l : linhas)
            s << l << '\n';
    }
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return ambiente::executarScript(f.fileName());
}

} // namespace uScriptComando
