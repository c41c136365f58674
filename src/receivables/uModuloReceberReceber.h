#pragma once
// Receiving money on one installment: one cash entry naming the seller, and the
// installment's received amount (interest included), written together.
#include "parcelas/uParcelasQuitar.h"

class TDataSet;

class TformModuloReceberReceber : public TParcelasQuitar
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TformModuloReceberReceber(const TSessao &sessao, TDataSet *contas, QWidget *pai = nullptr);

    // The browser's side once permission and status are checked.
    static void receber(QWidget *pai, const TSessao &sessao, TDataSet *contas);

    QLineEdit *&ed_valor_recebido = ed_valor;
    QLineEdit *&ed_juros_recebidos = ed_juros;
    QLineEdit *ed_nome_cliente;

protected:
    // Late interest from the rate setting: (open / 100) x (monthly rate / 30.5) x days late.
    uReceberCalculos::TEncargos encargosPropostos(const TDinheiro &aberto) override;
};
