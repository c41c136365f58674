#pragma once
// The late charges a receipt proposes: interest pro rata over a 30.5-day month
// and the fine once, both on the open balance, in cents.
#include "helpers/uDinheiro.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace uReceberCalculos {

// Percentages in ten-thousandths of a point: 1,00 % is 10000.
constexpr qint64 kUmPorCento = 10000;
// The consumer code's ceiling on the late fine.
constexpr qint64 kMultaMaxima = 2 * kUmPorCento;

struct TRegraAtraso {
    qint64 jurosMensal = 0; // per month
    qint64 multa = 0;       // once
    int carencia = 0;       // days after the due date without charges
};

struct TEncargos {
    TDinheiro juros, multa;
    qint64 dias = 0; // days late
};

// Nothing on or before the due date, nor within the days of grace; after them, interest
// counts from the due date: open x rate / 30.5 x days, and the fine: open x fine.
TEncargos encargos(TDinheiro aberto, const TRegraAtraso &regra, const QDate &vencimento, const QDate &hoje);

// An open installment as a spread walks it: what is open of it and its due date.
struct TAberta {
    TDinheiro aberto;
    QDate vencimento;
};
// The charges on what `valor` settles of `abertas`, walked in their order as a spread settles
// them (oldest first): each share by `encargos`, with its own installment's due date.
TEncargos encargosDoRateio(const QVector<TAberta> &abertas, TDinheiro valor, const TRegraAtraso &regra, const QDate &hoje);

// "1", "1,5", "1.5", "2,00 %" read as a percentage; false when not a non-negative number
// (at most four decimals).
bool lerPercentual(const QString &texto, qint64 *dezmilesimos);
// "2,00", "0,033": two decimals at least.
QString percentualTexto(qint64 dezmilesimos);
// "Após o vencimento: multa de 2,00 % e juros de 1,00 % ao mês"; empty when neither is charged.
QString instrucao(const TRegraAtraso &regra);

// Reads the rate setting (decimal comma); 0 when empty or not a number.
double taxaDoTexto(const QString &texto);

} // namespace uReceberCalculos
