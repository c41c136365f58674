#pragma once
// Amounts in integer cents: one type, one rounding, one comparison.
// Rounding is to the nearest cent with exact halves away from zero, after the
// binary noise of a double is trimmed to 15 significant digits, so 1,005 is
// 1,01 and 0,1 + 0,2 is 0,30, as a person reads them.
#include <QVariant>
#include <QtGlobal>

class TDinheiro
{
public:
    constexpr TDinheiro() = default;
    static constexpr TDinheiro deCentavos(qint64 c) { return TDinheiro(c); }
    static TDinheiro deReais(double v);
    // Null or empty is 0; doubles round as deReais; integers are whole reais; text uses "."
    // as the decimal separator (",", when it is the only separator, counts as one too).
    // Text that does not read gives 0 and *ok false.
    static TDinheiro deVariant(const QVariant &v, bool *ok = nullptr);

    constexpr qint64 centavos() const { return m_c; }
    double reais() const;
    // What to bind into a DECIMAL(15,2) column.
    QVariant paraBanco() const;
    bool cabeNaColuna() const { return m_c >= -kMaximoCentavos && m_c <= kMaximoCentavos; }
    static constexpr qint64 kMaximoCentavos = 999999999999999; // 9.999.999.999.999,99

    // this * numerador / denominador rounded to the cent (denominador != 0).
    TDinheiro parte(qint64 numerador, qint64 denominador) const;
    // The share `de / sobre` of this amount (cost or commission carried by a payment);
    // nothing when `sobre` is zero.
    TDinheiro proporcao(TDinheiro de, TDinheiro sobre) const;

    constexpr bool isZero() const { return m_c == 0; }
    constexpr bool positivo() const { return m_c > 0; }
    constexpr bool negativo() const { return m_c < 0; }

    constexpr TDinheiro operator-() const { return TDinheiro(-m_c); }
    constexpr TDinheiro operator+(TDinheiro o) const { return TDinheiro(m_c + o.m_c); }
    constexpr TDinheiro operator-(TDinheiro o) const { return TDinheiro(m_c - o.m_c); }
    TDinheiro &operator+=(TDinheiro o) { m_c += o.m_c; return *this; }
    TDinheiro &operator-=(TDinheiro o) { m_c -= o.m_c; return *this; }
    constexpr bool operator==(TDinheiro o) const { return m_c == o.m_c; }
    constexpr bool operator!=(TDinheiro o) const { return m_c != o.m_c; }
    constexpr bool operator<(TDinheiro o) const { return m_c < o.m_c; }
    constexpr bool operator<=(TDinheiro o) const { return m_c <= o.m_c; }
    constexpr bool operator>(TDinheiro o) const { return m_c > o.m_c; }
    constexpr bool operator>=(TDinheiro o) const { return m_c >= o.m_c; }

    static constexpr TDinheiro menor(TDinheiro a, TDinheiro b) { return a < b ? a : b; }

private:
    constexpr explicit TDinheiro(qint64 c) : m_c(c) {}
    qint64 m_c = 0;
};

Q_DECLARE_METATYPE(TDinheiro)
