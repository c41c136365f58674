#pragma once
#include <QString>

namespace funcaoVerificarEmail {
// True when there is an "@" that is not first, the first "." after it comes at
// least two places after it and something follows that "."; the name before
// the "@" may hold dots.
bool verificarEmail(const QString &email);
}
