#pragma once
// Pieces of receivables outside the windows: the open amount column of the
// shared data set, and the row colour of an installment by its amounts.
#include <QColor>
#include <QDate>
#include <QVariant>

class TDataSet;

namespace uReceberComum {

// What is still to receive of an installment: total less received while it is open,
// nothing once settled (a receipt with interest takes the received amount past the total).
double emAberto(double total, double recebido);
// The calculated column REC_VR_ABERTO ("Em Aberto") of a data set over RECEBER.
void declararEmAberto(TDataSet *ds);

// Background of an installment: open and past due, open, or settled.
QColor corParcela(double total, double pago, const QVariant &vencimento, const QDate &hoje);

} // namespace uReceberComum
