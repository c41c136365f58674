#pragma once
// Paying one bill: one outgoing cash entry naming the logged-in user, and the
// installment's paid amount (interest not counted), written together.
#include "parcelas/uParcelasQuitar.h"

class TformModuloPagarPagar : public TParcelasQuitar
{
    Q_OBJECT
public:
    explicit TformModuloPagarPagar(const TSessao &sessao, QWidget *pai = nullptr);

    QLineEdit *&ed_valor_pago = ed_valor;
    QLineEdit *&ed_juros_pagos = ed_juros;
    QLineEdit *ed_nome_fornecedor;
};
