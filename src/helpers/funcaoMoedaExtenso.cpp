/*
 * Spells an amount of reais in Portuguese words. valorPorExtenso handles zero, NaN and the sign.
 * positivo splits the rest into whole reais and rounded centavos. It walks the reais three digits
 * at a time from the lowest group, spells each group with grupo and ate99, adds the scale word,
 * then appends the currency word and the centavos.
 */
#include "helpers/funcaoMoedaExtenso.h"

#include <QStringList>
#include <cmath>

namespace funcaoMoedaExtenso {
namespace {

// Indexed by the number itself, 1 to 19; slot 0 is never read, since callers only pass non-zero
// values.
const char *const unidades[20] = {nullptr, "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove",
                                  "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                                  "dezoito", "dezenove"};
const char *const centenas[10] = {nullptr, "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
                                  "seiscentos", "setecentos", "oitocentos", "novecentos"};
const char *const dezenas[10] = {nullptr, nullptr, "vinte", "trinta", "quarenta", "cinquenta",
                                 "sessenta", "setenta", "oitenta", "noventa"};
const char *const escalaSingular[5] = {nullptr, "mil", "milhão", "bilhão", "trilhão"};
const char *const escalaPlural[5] = {nullptr, "mil", "milhões", "bilhões", "trilhões"};

// Amounts at or above 10^15 are refused, so the group index in positivo never goes past 4, the
// last slot of the scale tables.
const qint64 limite = 1000000000000000LL; // 16 digits no longer fit the tables

QString palavra(const char *p) { return QString::fromUtf8(p); }

// 1..99 in words: "dezenove", "vinte", "vinte e um".
QString ate99(int r)
{
    if (r <= 19)
        return palavra(unidades[r]);
    QString w = palavra(dezenas[r / 10]);
    if (r % 10 != 0)
        w += QStringLiteral(" e ") + palavra(unidades[r % 10]);
    return w;
}

// 1..999 in words.
QString grupo(int g)
{
    // Exactly 100 is "cem"; 101 to 199 take "cento" from the table, as in "cento e um".
    if (g == 100)
        return QStringLiteral("cem");
    QString w;
    if (g / 100 != 0)
        w = palavra(centenas[g / 100]);
    const int r = g % 100;
    if (r != 0) {
        if (!w.isEmpty())
            w += QStringLiteral(" e ");
        w += ate99(r);
    }
    return w;
}

QString positivo(double valor)
{
    // The negated comparison also refuses infinity and NaN.
    if (!(valor < double(limite)))
        return QStringLiteral("Erro: valor superior a 999 trilhões.");
    qint64 n = qint64(valor);
    const double fracao = valor - double(n);
    // Example: 2,999 gives 99,9 hundredths, rounded to 100, which the next step carries into a
    // third real.
    int centavos = int(std::nearbyint(fracao * 100.0)); // a half goes to the even centavo
    if (centavos >= 100) { // 0,995 and above: one real more
        ++n;
        centavos -= 100;
    }
    if (n >= limite)
        return QStringLiteral("Erro: valor superior a 999 trilhões.");

    QString r;
    bool singular = false;
    bool algumReal = false;
    for (int i = 0; n > 0; ++i, n /= 1000) {
        const int g = int(n % 1000);
        if (g != 0) {
            QString w = grupo(g);
            // Only the lowest group decides "real": 1001 is "um mil, um real", 2001 is "dois mil,
            // um real".
            if (g == 1) {
                if (i == 0)
                    singular = true;
                else
                    w += QLatin1Char(' ') + palavra(escalaSingular[i]);
            } else if (i >= 1) {
                w += QLatin1Char(' ') + palavra(escalaPlural[i]);
            }
            // Higher groups go in front, separated by a comma.
            r = r.isEmpty() ? w : w + QStringLiteral(", ") + r;
        }
        // Set once a group below the millions has words; without one the amount takes "de reais":
        // 2.000.000 is "dois milhões de reais", 1.000.500 is "um milhão, quinhentos reais".
        if (i <= 1 && !r.isEmpty())
            algumReal = true;
    }
    if (!r.isEmpty())
        r += singular ? QStringLiteral(" real") : algumReal ? QStringLiteral(" reais") : QStringLiteral(" de reais");

    // With no whole reais the centavos stand alone, as in "cinquenta centavos".
    if (centavos != 0) {
        if (!r.isEmpty())
            r += QStringLiteral(" e ");
        r += centavos == 1 ? QStringLiteral("um centavo") : ate99(centavos) + QStringLiteral(" centavos");
    }
    return r;
}

} // namespace

QString valorPorExtenso(double valor)
{
    if (valor == 0)
        return QStringLiteral("zero");
    if (std::isnan(valor))
        return QString();
    if (valor < 0) {
        const QString r = positivo(-valor);
        // An amount that rounds to no centavo says nothing, with or without sign.
        return r.isEmpty() || r.startsWith(QLatin1String("Erro")) ? r : QStringLiteral("menos ") + r;
    }
    return positivo(valor);
}

} // namespace funcaoMoedaExtenso
