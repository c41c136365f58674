#include "helpers/funcaoVerificarEmail.h"

namespace funcaoVerificarEmail {
bool verificarEmail(const QString &email)
{
    const int arroba = email.indexOf(QLatin1Char('@'));
    // Dots in the name before the "@" are common (juliana.costa@...): only the
    // domain needs a "." with something on both sides.
    const int ponto = arroba < 0 ? -1 : email.indexOf(QLatin1Char('.'), arroba);
    return arroba >= 1 && ponto >= arroba + 2 && email.size() > ponto + 1;
}
} // namespace funcaoVerificarEmail
