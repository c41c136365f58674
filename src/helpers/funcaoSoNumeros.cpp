/*
 * Copies only the characters 0 to 9, keeping their order.
 */
#include "helpers/funcaoSoNumeros.h"

namespace funcaoSoNumeros {
QString soNumeros(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}
} // namespace funcaoSoNumeros
