#pragma once
// One bill split into payable installments, to the cent.
#include "parcelas/uParcelasPlanejar.h"

class TDataSet;

class TformModuloPagarParcelas : public TParcelasPlanejar
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TformModuloPagarParcelas(const TSessao &sessao, TDataSet *contas, QWidget *pai = nullptr);

    QLineEdit *&ed_codigo_fornecedor = ed_codigo_contraparte;
    QLineEdit *&ed_nome_fornecedor = ed_nome_contraparte;
    QLabel *&ImageFornecedor = ImageContraparte;
};
