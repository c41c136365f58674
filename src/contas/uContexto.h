#pragma once
// What the account operations take from the running program: the connection
// a call works on when it names none, and the user who is logged in (a cash
// row names that user when the kind of account says so). The data module
// installs both, so this floor never reaches up into it.
#include <QString>
#include <QVariant>
#include <functional>

namespace uContas {

struct TContexto {
    std::function<QString()> conexao;
    std::function<QVariant()> usuario;
};

TContexto &contexto();

// `pedida`, or the program's connection when it is empty.
QString conexao(const QString &pedida);
QVariant usuario();

} // namespace uContas
