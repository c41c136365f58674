/*
 * Replaces each character found in com by the letter at the same position in sem, so both strings
 * must stay aligned.
 */
#include "helpers/funcaoRemoverAcentos.h"

namespace funcaoRemoverAcentos {
QString removerAcentos(const QString &texto)
{
    static const QString com = QStringLiteral("áàâäãéèêëíìîïóòôöõúùûüñçÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÑÇ");
    static const QString sem = QStringLiteral("aaaaaeeeeiiiiooooouuuuncAAAAAEEEEIIIIOOOOOUUUUNC");
    QString r = texto;
    for (QChar &c : r) {
        const int i = com.indexOf(c);
        if (i >= 0)
            c = sem.at(i);
    }
    return r;
}
} // namespace funcaoRemoverAcentos
