#include "core/uIni.h"

#include "core/uGlobais.h"
#include "platform/uAmbiente.h"

#include <QFile>
#include <QSettings>

#include <optional>

namespace uIni {

const QString senhaPadrao = QStringLiteral("pinecrown");
const QString protocoloPadrao = QStringLiteral("firebird-2.5");

QString caminho() { return ambiente::pastaPrograma() + QStringLiteral("config-local.ini"); }

QString ler(const QString &secao, const QString &chave, const QString &padrao)
{
    QSettings s(caminho(), QSettings::IniFormat);
    const QString v = s.value(secao + QLatin1Char('/') + chave).toString();
    return v.isEmpty() ? padrao : v;
}

bool gravar(const QString &secao, const QString &chave, const QString &valor)
{
    QSettings s(caminho(), QSettings::IniFormat);
    s.setValue(secao + QLatin1Char('/') + chave, valor);
    s.sync();
    // It may hold the database password: readable by its owner only.
    QFile::setPermissions(caminho(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return s.status() == QSettings::NoError;
}

namespace {
std::optional<QString> &senhaDigitada()
{
    static std::optional<QString> s;
    return s;
}
} // namespace

bool lembrarSenhaBanco() { return ler(QStringLiteral("Banco_Dados"), QStringLiteral("LembrarSenha")) != QLatin1String("nao"); }

void informarSenhaBanco(const QString &senha) { senhaDigitada() = senha; }

bool senhaBancoInformada() { return senhaDigitada().has_value(); }

ConfigBanco lerConfigBanco()
{
    // An empty host means the embedded engine on this machine: one machine needs no server.
    ConfigBanco c;
    c.database = ler(QStringLiteral("Banco_Dados"), QStringLiteral("Database"), globais::caminhoBancoPadrao());
    c.hostName = ler(QStringLiteral("Banco_Dados"), QStringLiteral("HostName"));
    c.port = ler(QStringLiteral("Banco_Dados"), QStringLiteral("Port"), QStringLiteral("0"));
    c.user = ler(QStringLiteral("Banco_Dados"), QStringLiteral("User"), QStringLiteral("SYSDBA"));
    // Not kept: the one typed at this start; the embedded engine checks none, so its default serves.
    c.password = lembrarSenhaBanco() ? ler(QStringLiteral("Banco_Dados"), QStringLiteral("Password"), senhaPadrao)
                                     : senhaDigitada().value_or(c.hostName.isEmpty() ? senhaPadrao : QString());
    c.protocol = ler(QStringLiteral("Banco_Dados"), QStringLiteral("Protocol"), protocoloPadrao);
    return c;
}

} // namespace uIni
