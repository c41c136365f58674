/*
 * Gives a receivable installment its row colour by turning its total and paid amounts from reais
 * into money values and passing them, with the due date and today, to the shared installment
 * colouring.
 */
#include "receivables/uReceberComum.h"

#include "helpers/uDinheiro.h"
#include "parcelas/uParcelasComum.h"

namespace uReceberComum {

QColor corParcela(double total, double pago, const QVariant &vencimento, const QDate &hoje)
{
    return uParcelasComum::corParcela(TDinheiro::deReais(total), TDinheiro::deReais(pago), vencimento, hoje);
}

} // namespace uReceberComum
