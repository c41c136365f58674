#pragma once
// One row of RECEBER edited directly: the installment editor with the client,
// the seller and the commission.
#include "parcelas/uParcelasEditar.h"

class TDataSet;

class TformModuloReceberEditar : public TParcelasEditar
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TformModuloReceberEditar(const TSessao &sessao, TDataSet *contas, QWidget *pai = nullptr);

    QLineEdit *&ed_codigo_cliente = ed_codigo_contraparte;
    QComboBox *&ed_nome_cliente = ed_nome_contraparte;
    QLineEdit *&ed_dt_recebimento = ed_dt_quitacao;
    QLineEdit *&ed_hr_recimento = ed_hr_quitacao;
    QLineEdit *&valor_recebido = valor_quitado;
};
