#pragma once
// One bill split into payable installments, to the cent.
#include "parcelas/uParcelasPlanejar.h"

class TformModuloPagarParcelas : public TParcelasPlanejar
{
    Q_OBJECT
public:
    explicit TformModuloPagarParcelas(const TSessao &sessao, QWidget *pai = nullptr);

    QLineEdit *&ed_codigo_fornecedor = ed_codigo_contraparte;
    QLineEdit *&ed_nome_fornecedor = ed_nome_contraparte;
    QLabel *&ImageFornecedor = ImageContraparte;
};
