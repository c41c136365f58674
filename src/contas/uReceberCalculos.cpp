/*
 * Turns an open balance, a due date and a late-charge rule into interest and a fine in cents.
 * Products are taken in 128-bit integers so they cannot overflow before the division.
 * encargosDoRateio splits a payment across installments in their given order and adds up what
 * encargos yields for each share. The text helpers read and print percentages held in
 * ten-thousandths of a point, the unit the rule's fields use.
 */
#include "contas/uReceberCalculos.h"

#include <QRegularExpression>
#include <cmath>

namespace uReceberCalculos {

namespace {
// a x b / c rounded half up, for non-negative a and b and positive c, without overflow.
qint64 proporcao(qint64 a, qint64 b, qint64 c)
{
    const __int128 p = static_cast<__int128>(a) * b;
    // Adding c before dividing by 2c rounds half up: 150 × 1 / 100 gives (300 + 100) / 200 = 2.
    return static_cast<qint64>((p * 2 + c) / (c * 2));
}
} // namespace

TEncargos encargos(TDinheiro aberto, const TRegraAtraso &regra, const QDate &vencimento, const QDate &hoje)
{
    TEncargos e;
    if (!vencimento.isValid() || !hoje.isValid() || !aberto.positivo())
        return e;
    const qint64 dias = vencimento.daysTo(hoje);
    // Grace only delays when charges start; once past it, dias still counts from the due date.
    if (dias <= 0 || dias <= regra.carencia)
        return e;
    e.dias = dias;
    // open x (rate / 100) / 30.5 x days = open x rate x days x 2 / (61 x 100 x 10000)
    const __int128 juros = static_cast<__int128>(aberto.centavos()) * qMax<qint64>(0, regra.jurosMensal) * dias * 2;
    const __int128 divisor = static_cast<__int128>(61) * 100 * kUmPorCento;
    // For 10000 cents at 1 % over 30 days: 10000 × 10000 × 30 × 2 / 61000000 ≈ 98.4, which rounds
    // to 98 cents; the next line caps it at TDinheiro's maximum.
    const __int128 j = (juros * 2 + divisor) / (divisor * 2);
    e.juros = TDinheiro::deCentavos(static_cast<qint64>(qMin<__int128>(j, TDinheiro::kMaximoCentavos)));
    // 2 % (20000) on 10000 cents gives 10000 × 20000 / 1000000 = 200 cents.
    e.multa = TDinheiro::deCentavos(proporcao(aberto.centavos(), qMax<qint64>(0, regra.multa), 100 * kUmPorCento));
    return e;
}

TEncargos encargosDoRateio(const QVector<TAberta> &abertas, TDinheiro valor, const TRegraAtraso &regra, const QDate &hoje)
{
    TEncargos total;
    TDinheiro resto = valor;
    for (const TAberta &a : abertas) {
        if (!resto.positivo())
            break;
        if (!a.aberto.positivo())
            continue;
        // Paying 150 against 100 and 80 open charges on shares of 100 and 50; the largest delay
        // among the shares is kept.
        const TDinheiro parte = TDinheiro::menor(resto, a.aberto);
        const TEncargos e = encargos(parte, regra, a.vencimento, hoje);
        total.juros += e.juros;
        total.multa += e.multa;
        total.dias = qMax(total.dias, e.dias);
        resto -= parte;
    }
    return total;
}

bool lerPercentual(const QString &texto, qint64 *dezmilesimos)
{
    QString t = texto.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    t = t.trimmed();
    if (t.isEmpty()) {
        *dezmilesimos = 0;
        return true;
    }
    // A comma is the decimal separator when there is one; otherwise a point is.
    if (t.contains(QLatin1Char(',')))
        t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^(\\d{1,6})(?:\\.(\\d{0,4}))?$"));
    const QRegularExpressionMatch m = numero.match(t);
    if (!m.hasMatch())
        return false;
    // Decimals are right-padded to four digits, so "1,5" reads as 1 × 10000 + 5000 = 15000.
    const QString decimais = (m.captured(2) + QStringLiteral("0000")).left(4);
    *dezmilesimos = m.captured(1).toLongLong() * kUmPorCento + decimais.toLongLong();
    return true;
}

QString percentualTexto(qint64 v)
{
    // 330 becomes "0330", is trimmed to "033", and gives "0,033"; two decimals always stay.
    QString dec = QStringLiteral("%1").arg(v % kUmPorCento, 4, 10, QLatin1Char('0'));
    while (dec.size() > 2 && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    return QString::number(v / kUmPorCento) + QLatin1Char(',') + dec;
}

QString instrucao(const TRegraAtraso &r)
{
    QStringList partes;
    if (r.multa > 0)
        partes << QStringLiteral("multa de %1 %").arg(percentualTexto(r.multa));
    if (r.jurosMensal > 0)
        partes << QStringLiteral("juros de %1 % ao mês").arg(percentualTexto(r.jurosMensal));
    if (partes.isEmpty())
        return QString();
    return QStringLiteral("Após o vencimento: ") + partes.join(QStringLiteral(" e "));
}

double taxaDoTexto(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return 0.0;
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A failed parse or an infinite or NaN value yields 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace uReceberCalculos
