#pragma once
// One row of PAGAR edited directly: the installment editor with the supplier
// and without employee or commission.
#include "parcelas/uParcelasEditar.h"

class TDataSet;

class TformModuloPagarEditar : public TParcelasEditar
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TformModuloPagarEditar(const TSessao &sessao, TDataSet *contas, QWidget *pai = nullptr);

    QLineEdit *&ed_for_codigo = ed_codigo_contraparte;
    QComboBox *&ed_nome_fornecedor = ed_nome_contraparte;
    QLineEdit *&ed_dt_pagamento = ed_dt_quitacao;
    QLineEdit *&ed_hr_pagamento = ed_hr_quitacao;
    QLineEdit *&valor_pago = valor_quitado;
};
