#pragma once
// The row colour of a receivable by its amounts.
#include <QColor>
#include <QDate>
#include <QVariant>

namespace uReceberComum {

// Background of an installment: open and past due, open, or settled.
QColor corParcela(double total, double pago, const QVariant &vencimento, const QDate &hoje);

} // namespace uReceberComum
