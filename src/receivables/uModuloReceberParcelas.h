#pragma once
// One sale split into installments rounded to 0,05, with the seller's commission.
#include "parcelas/uParcelasPlanejar.h"

class TDataSet;

class TformModuloReceberParcelas : public TParcelasPlanejar
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TformModuloReceberParcelas(const TSessao &sessao, TDataSet *contas, QWidget *pai = nullptr);

    QLineEdit *&ed_codigo_cliente = ed_codigo_contraparte;
    QLineEdit *&ed_nome_cliente = ed_nome_contraparte;
    QLabel *&ImageCliente = ImageContraparte;
};
