#pragma once
#include <QString>

namespace funcaoSoNumeros {
// The text with every character other than "0" to "9" removed.
QString soNumeros(const QString &texto);
}
