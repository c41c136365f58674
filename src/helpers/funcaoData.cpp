/*
 * Accepts only valid dates from 1900 to 2099 and builds the warning that quotes the typed text.
 */
#include "helpers/funcaoData.h"

namespace funcaoData {

bool dataAceita(const QDate &data)
{
    return data.isValid() && data >= QDate(1900, 1, 1) && data <= QDate(2099, 12, 31);
}

QString mensagemData(const QString &digitado)
{
    return QLatin1Char('"') + digitado
        + QStringLiteral("\" não é uma data válida. Informe uma data entre 01/01/1900 e 31/12/2099.");
}

} // namespace funcaoData
