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

// The database password is kept in the file only when the person asked for it ("LembrarSenha"
// not "nao"); otherwise it is asked at each start and kept in memory for this run alone.
bool lembrarSenhaBanco();
void informarSenhaBanco(const QString &senha); // the password typed at this start
bool senhaBancoInformada();

extern const QString senhaPadrao;      // the server administrator's default password
extern const QString protocoloPadrao;

} // namespace uIni
