#pragma once
// Paying one bill: one outgoing cash entry naming the logged-in user, and the
// installment's paid amount (interest not counted), written together.
#include "parcelas/uParcelasQuitar.h"

class TDataSet;

class TformModuloPagarPagar : public TParcelasQuitar
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TformModuloPagarPagar(const TSessao &sessao, TDataSet *contas, QWidget *pai = nullptr);

    QLineEdit *&ed_valor_pago = ed_valor;
    QLineEdit *&ed_juros_pagos = ed_juros;
    QLineEdit *ed_nome_fornecedor;
};
