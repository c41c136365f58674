#pragma once
// One row of RECEBER edited directly: a new single entry or a correction.
#include "platform/uJanela.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TformModuloReceberEditar : public TJanelaEdicao
{
    Q_OBJECT
public:
    explicit TformModuloReceberEditar(QWidget *pai = nullptr);

    QComboBox *ed_conta, *ed_nome_cliente, *ed_funcionario_nome;
    QLineEdit *ed_parcela, *ed_documento, *ed_codigo_cliente, *ed_dt_emissao, *ed_hr_emissao, *ed_dt_vencimento,
        *ed_dt_recebimento, *ed_hr_recimento, *ed_valor_custo, *ed_valor_total, *valor_recebido, *ed_vr_comissao,
        *ed_funcionario_codigo;
    QLabel *Image1, *Image2;
    QPlainTextEdit *ed_obs;
    QPushButton *bntConfirmar, *bntCancelar;

    void bntConfirmarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void descartar() override;

private:
    void pesquisarCliente();
    void pesquisarFuncionario();
    bool m_mostrado = false;
};
