#include "helpers/funcaoVerificarEmail.h"

namespace funcaoVerificarEmail {
bool verificarEmail(const QString &email)
{
    const int arroba = email.indexOf(QLatin1Char('@'));
    const int ponto = email.indexOf(QLatin1Char('.'));
    return arroba >= 1 && ponto >= arroba + 2 && email.size() > ponto + 1;
}
} // namespace funcaoVerificarEmail
