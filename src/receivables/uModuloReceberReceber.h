#pragma once
// Receiving money on one installment: one cash entry and the installment's
// received amount, written together.
#include "platform/uJanela.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TformModuloReceberReceber : public TJanelaEdicao
{
    Q_OBJECT
public:
    explicit TformModuloReceberReceber(QWidget *pai = nullptr);

    // The browser's side once permission and status are checked: the day's cash rows,
    // the installment in edit state, a new cash row with the open balance and the
    // proposed late interest, then the window.
    static void receber(QWidget *pai);

    QLineEdit *ed_conta, *ed_parcela, *DBEdit4, *ed_nome_cliente, *ed_nome_funcionario, *ed_dt_emissao, *ed_hr_emissao,
        *ed_dt_vencimento, *ed_vr_comissao, *DBEdit12, *ed_valor_recebido, *ed_juros_recebidos;
    QComboBox *fpagamento;
    QPushButton *Confirmar, *bntCancelar;

    void ConfirmarClick();
    double emAberto() const;

protected:
    void showEvent(QShowEvent *e) override;
    void descartar() override;

private:
    void valorRecebidoSaiu();
};
