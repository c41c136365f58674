#pragma once
// Everything one client owes, and one payment spread over the client's open
// installments, oldest first, with one cash row for the whole receipt.
#include "parcelas/uParcelasPorContraparte.h"

class TformModuloReceberCliente : public TParcelasPorContraparte
{
    Q_OBJECT
public:
    explicit TformModuloReceberCliente(const TSessao &sessao, const QVariant &cliente, QWidget *pai = nullptr);

    QLineEdit *&ed_nome_cliente = ed_nome;
    QLineEdit *&edReceberAgora = edAgora;
    QLineEdit *&edJurosReceber = edJuros;
    QPushButton *&bntReceber = bntQuitar;
    QPushButton *&bntVerificarCliente = bntVerificar;
    QGroupBox *&grupoRecebimento = grupoQuitacao;

protected:
    // Late interest pro rata and the fine once on each installment the amount settles.
    uReceberCalculos::TEncargos encargosPropostos(const TDinheiro &valor) override;
};
