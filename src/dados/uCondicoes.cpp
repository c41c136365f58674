#include "dados/uCondicoes.h"

namespace uCondicoes {

namespace {
// The widest text a UTF8 VARCHAR can hold (32765 bytes, 4 per character).
constexpr int kMaxVarchar = 8191;

// The parameter as wide as the text (a UTF-16 unit never needs more than one
// character of the cast); past what a VARCHAR holds, a text blob, which LIKE
// and = take as well.
QString parametro(const QString &texto)
{
    if (texto.size() <= kMaxVarchar)
        return QStringLiteral("CAST(? AS VARCHAR(%1) CHARACTER SET UTF8)").arg(qMax(1, int(texto.size())));
    return QStringLiteral("CAST(? AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)");
}
} // namespace

QString contem(const QString &coluna, const QString &texto, QVariantList *parametros)
{
    // A run of "%" matches what one does: folding them keeps the rows and the width.
    QString padrao;
    padrao.reserve(texto.size() + 2);
    for (const QChar c : QStringLiteral("%") + texto + QStringLiteral("%"))
        if (c != QLatin1Char('%') || !padrao.endsWith(QLatin1Char('%')))
            padrao += c;
    *parametros << padrao;
    // "claudia" finds "ANA CLÁUDIA": both sides compared without case or accents.
    return coluna + QStringLiteral(" COLLATE UNICODE_CI_AI LIKE ") + parametro(padrao);
}

QString igual(const QString &coluna, const QString &texto, QVariantList *parametros)
{
    // Text comparison pads the shorter side with blanks: trailing blanks never count.
    QString t = texto;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    *parametros << t;
    return coluna + QStringLiteral(" = ") + parametro(t);
}

} // namespace uCondicoes
