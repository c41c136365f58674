#pragma once
// Everything the business owes one supplier, and one payment spread over the
// supplier's open bills, oldest first, with one outgoing cash row.
#include "parcelas/uParcelasPorContraparte.h"

class TformModuloPagarFornecedor : public TParcelasPorContraparte
{
    Q_OBJECT
public:
    explicit TformModuloPagarFornecedor(const TSessao &sessao, const QVariant &fornecedor, QWidget *pai = nullptr);

    QLineEdit *&ed_nome_fornecedor = ed_nome;
    QLineEdit *&edPagarAgora = edAgora;
    QLineEdit *&edJurosPagar = edJuros;
    QPushButton *&bntPagar = bntQuitar;
    QPushButton *&bntVerificarFornecedor = bntVerificar;
};
