#include "helpers/uDinheiro.h"

#include <QString>
#include <cmath>

namespace {

// Amounts no column can hold come out as this (with their sign), so cabeNaColuna() refuses them
// and sums of a few of them still cannot overflow.
constexpr qint64 kForaDaFaixa = 100000000000000000LL; // 10^17 cents

qint64 potencia10(int k)
{
    qint64 p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

// m / 10^k to the nearest integer, halves away from zero (m >= 0).
qint64 dividirArredondando(qint64 m, int k)
{
    if (k <= 0)
        return m;
    if (k > 17)
        return 0;
    const qint64 p = potencia10(k);
    const qint64 q = m / p;
    return (m % p) * 2 >= p ? q + 1 : q;
}

// Exact reading of "123", "-12.345", "0,5": the decimal digits themselves, never a double.
bool lerDecimal(const QString &t, qint64 *centavos)
{
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negativo = t[i++] == QLatin1Char('-');
    qint64 inteiro = 0;
    int digitos = 0, significativos = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digitos) {
        if (significativos > 0 || t[i] != QLatin1Char('0'))
            ++significativos;
        if (significativos > 16)
            return false;
        inteiro = inteiro * 10 + t[i].digitValue();
    }
    qint64 fracao = 0;
    bool meio = false;
    if (i < t.size() && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) {
        ++i;
        int k = 0;
        for (; i < t.size() && t[i].isDigit(); ++i, ++k, ++digitos) {
            if (k < 2)
                fracao = fracao * 10 + t[i].digitValue();
            else if (k == 2)
                meio = t[i].digitValue() >= 5;
        }
        // "1.5" holds one decimal digit: five tenths are fifty cents.
        if (k == 1)
            fracao *= 10;
    }
    if (i != t.size() || digitos == 0)
        return false;
    qint64 c = inteiro * 100 + fracao + (meio ? 1 : 0);
    *centavos = negativo ? -c : c;
    return true;
}

} // namespace

TDinheiro TDinheiro::deReais(double v)
{
    if (std::isnan(v))
        return TDinheiro(kForaDaFaixa);
    if (!std::isfinite(v) || std::fabs(v) >= 1e15)
        return TDinheiro(v < 0 ? -kForaDaFaixa : kForaDaFaixa);
    // 15 significant digits: d.dddddddddddddde±x, i.e. mantissa m (15 digits) x 10^(x-14).
    const QString t = QString::number(std::fabs(v), 'e', 14);
    const int e = t.indexOf(QLatin1Char('e'));
    QString digitos = t.left(e);
    digitos.remove(QLatin1Char('.'));
    const qint64 m = digitos.toLongLong();
    const int expoente = t.mid(e + 1).toInt();
    // Cents = m x 10^(expoente - 12).
    const int k = expoente - 12;
    const qint64 c = k >= 0 ? m * potencia10(k) : dividirArredondando(m, -k);
    return TDinheiro(v < 0 ? -c : c);
}

TDinheiro TDinheiro::deVariant(const QVariant &v, bool *ok)
{
    if (ok)
        *ok = true;
    if (v.isNull())
        return TDinheiro();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return deReais(v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        const qint64 r = v.toLongLong();
        return r > kForaDaFaixa / 100 || r < -kForaDaFaixa / 100 ? TDinheiro(r < 0 ? -kForaDaFaixa : kForaDaFaixa)
                                                                  : TDinheiro(r * 100);
    }
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return TDinheiro();
    qint64 c = 0;
    if (lerDecimal(t, &c))
        return TDinheiro(c);
    bool lido = false;
    const double d = t.toDouble(&lido); // exponent notation and the like
    if (lido)
        return deReais(d);
    if (ok)
        *ok = false;
    return TDinheiro();
}

double TDinheiro::reais() const { return double(m_c) / 100.0; }

QVariant TDinheiro::paraBanco() const
{
    // An exact integer over exact 100 is the double nearest the decimal amount; the driver's
    // floor(0.5 + x * 100) gives the same cents back for either sign.
    return QVariant(reais());
}

TDinheiro TDinheiro::parte(qint64 numerador, qint64 denominador) const
{
    if (denominador == 0)
        return TDinheiro();
    const __int128 p = static_cast<__int128>(m_c) * numerador;
    __int128 q = p / denominador;
    __int128 r = p % denominador;
    if (r < 0)
        r = -r;
    const __int128 d = denominador < 0 ? -static_cast<__int128>(denominador) : denominador;
    if (r * 2 >= d)
        q += ((p < 0) != (denominador < 0)) ? -1 : 1;
    return TDinheiro(static_cast<qint64>(q));
}

TDinheiro TDinheiro::proporcao(TDinheiro de, TDinheiro sobre) const
{
    return sobre.isZero() ? TDinheiro() : parte(de.m_c, sobre.m_c);
}
