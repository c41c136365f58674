/*
 * Keeps only the digits, brackets the first two and drops anything past eleven digits.
 */
#include "helpers/funcaoFormatarTelefone.h"

#include "helpers/funcaoSoNumeros.h"

namespace funcaoFormatarTelefone {
QString formatarTelefone(const QString &texto)
{
    const QString d = funcaoSoNumeros::soNumeros(texto);
    // For example, "98 7654-3210" becomes "(98) 76543210".
    return QLatin1Char('(') + d.left(2) + QStringLiteral(") ") + d.mid(2, 9);
}
} // namespace funcaoFormatarTelefone
