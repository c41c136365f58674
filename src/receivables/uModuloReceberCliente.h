#pragma once
// Everything one client owes, and one payment spread over the client's open
// installments, oldest first, with one cash row for the whole receipt.
#include "platform/uJanela.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TGrade;

class TformModuloReceberCliente : public TJanelaEdicao
{
    Q_OBJECT
public:
    explicit TformModuloReceberCliente(QWidget *pai = nullptr);

    double valor_devido = 0, valor_de_custo_p = 0, comissao_funcionario_p = 0, valor_recebido = 0,
           juros_recebido = 0, valor_de_custo = 0, comissao_funcionario = 0;

    QLineEdit *ed_codigo, *ed_nome_cliente, *ed_apelido, *ed_doc_fin;
    TGrade *ExibeDados;
    QLineEdit *edValorDevido, *edReceberAgora, *edJurosReceber, *ed_documento;
    QComboBox *ed_pagamento, *edContaLacamento;
    QPlainTextEdit *ed_obs;
    QPushButton *bntReceber, *bntFechar, *bntVerificarCliente;
    QGroupBox *grupoRecebimento;

    void bntVerificarClienteClick();
    void bntReceberClick();

protected:
    void showEvent(QShowEvent *e) override;
    QString pergunta() const override;

private:
    void atualizarBotao();
    void habilitar(bool sim);
    bool m_mostrado = false;
};
