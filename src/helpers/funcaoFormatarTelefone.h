#pragma once
#include <QString>

namespace funcaoFormatarTelefone {
// "(98) 76543210": area code in brackets, a blank, then at most nine digits.
QString formatarTelefone(const QString &texto);
}
