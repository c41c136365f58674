#pragma once
#include <QString>

namespace funcaoVerificarEmail {
// True when there is an "@" that is not first, the text's first "." comes at
// least two places after it and something follows that ".".
bool verificarEmail(const QString &email);
}
