#pragma once
// Pieces the receivables windows share: the account list, the status
// statements and the row colours of installment grids.
#include <QColor>
#include <QString>
#include <QVariant>

class QComboBox;
class TDataSet;
class TGridModel;

namespace uReceberComum {

// The account of the current row without the padding of its fixed-width column.
QString conta(const TDataSet *ds);

// What is still to receive of an installment: total less received while it is open,
// nothing once settled (a receipt with interest takes the received amount past the total).
double emAberto(double total, double recebido);
// The calculated column REC_VR_ABERTO ("Em Aberto") of a data set over RECEBER.
void declararEmAberto(TDataSet *ds);

// Fills a list with the accounts already used in RECEBER; errors leave it as far as it got.
void preencherContas(QComboBox *lista);

// Row colours of installment grids: overdue, in time, settled, and the selected row.
QColor corAtrasada();   // RGB 255,191,191
QColor corEmDias();     // RGB 255,231,185
QColor corQuitada();    // RGB 213,255,213
QColor corSelecionada();// RGB 0,128,255
// Background of an installment: open and past due, open, or settled.
QColor corParcela(double total, double pago, const QVariant &vencimento, const QDate &hoje);

// Installment grids on qReceber paint their rows by status.
void colorirParcelas(TGridModel *modelo);

extern const QString kNenhumResultado;

} // namespace uReceberComum
