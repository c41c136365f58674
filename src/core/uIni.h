#pragma once
// Per-machine settings in "config-local.ini" beside the program. Every value is
// read and written on its own, so a write is on disk at once.
#include <QString>

namespace uIni {

QString caminho();   // program's folder + "config-local.ini"
QString ler(const QString &secao, const QString &chave, const QString &padrao = QString());
bool gravar(const QString &secao, const QString &chave, const QString &valor);

// The connection values, each missing or empty one replaced by its default.
struct ConfigBanco {
    QString database;
    QString hostName;
    QString port;
    QString user;
    QString password;
    QString protocol;
};
ConfigBanco lerConfigBanco();

extern const QString senhaPadrao;      // the server administrator's default password
extern const QString protocoloPadrao;

} // namespace uIni
