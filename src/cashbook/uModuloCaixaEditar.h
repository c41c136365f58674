#pragma once
// Adding a manual cash entry or correcting one, on the current row of qCaixa.
#include "dados/uSessao.h"
#include "platform/uJanela.h"

class QComboBox;
class TDataSet;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TformModuloCaixaEditar : public TJanelaEdicao
{
    Q_OBJECT
public:
    // `caixa`: the cash book's entries, on the row being added or edited.
    TformModuloCaixaEditar(const TSessao &sessao, TDataSet *caixa, QWidget *pai = nullptr);

    // The opener's sequences once the cash book has checked the permission (and, for an
    // edit, that there is a row): presets or password, the window, and what is left
    // pending afterwards. Both return true when an entry was saved.
    static bool adicionar(QWidget *pai, const TSessao &sessao, TDataSet *caixa);
    static bool editar(QWidget *pai, const TSessao &sessao, TDataSet *caixa);

    bool e_adicionar = false;
    double caixa_valor_atual_antes = 0;

    QLineEdit *DBEdit1;
    QComboBox *ed_conta;
    QLineEdit *ed_documento, *ed_dt_emissao, *ed_hr_emissao, *ed_Vr_Custo, *ed_entrada, *ed_saida,
        *ed_juros_recebidos, *ed_juros_pagos, *ed_saldo_caixa, *ed_funcionario_codigo, *ed_comissao;
    QComboBox *ed_funcionario, *ed_pagamento;
    QLabel *PesquisarCliente;
    QPlainTextEdit *ed_obs;
    QPushButton *bntConfirmar, *bntCancelar;

    void bntConfirmarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void descartar() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void recalcularSaldo();
    void pesquisarFuncionario();
    bool m_mostrado = false;

private:
    TSessao m_sessao;
    TDataSet *m_caixa;
};
