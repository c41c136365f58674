#pragma once
// The cash book's running balance. Every writer of CAIXA posts through here:
// the previous balance is read inside the writer's own transaction, after the
// cash book is locked against every other writer on every machine, so two
// entries can never be built on the same previous balance.
#include "helpers/uDinheiro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;

namespace uCaixa {

// The payment-method list, in order.
QStringList formasPagamento();

// "Exibindo valores com base nos laçamentos entre as datas: d1 e d2." for the balance windows.
QString legendaPeriodo(const QDate &inicio, const QDate &fim);

// Latest balance (0 when the book is empty), for display only.
double saldoAnterior(const QString &conexao = QString());

// Balance after an entry: previous + (in + interest received) - (out + interest paid).
double saldoApos(double anterior, double entrada, double rjuros, double saida, double pjuros);
TDinheiro saldoApos(TDinheiro anterior, TDinheiro entrada, TDinheiro rjuros, TDinheiro saida, TDinheiro pjuros);

// Runs `unidade` in one transaction holding the cash book lock; it receives the
// previous balance read under the lock. Update conflicts with another writer are
// retried a few times; anything else (or a conflict that persists) is thrown.
void comSaldo(const std::function<void(double saldoAnterior)> &unidade, const QString &conexao = QString());

// Posts the cash row pending in `ds` (an insert on CAIXA) with CAIXA_VATUAL computed
// at this moment; `junto` writes what belongs with it, in the same transaction,
// before the cash row (it may also set columns of the cash row).
void postarLancamento(TDataSet *ds, const std::function<void()> &junto = {});

} // namespace uCaixa
