#pragma once
// Everything one counterparty has open, and one amount spread over those
// installments, oldest first, with one cash row for the whole of it.
#include "dados/uSessao.h"
#include "contas/uReceberCalculos.h"
#include "parcelas/uParcelasComum.h"
#include "helpers/uDinheiro.h"
#include "platform/uGrade.h"
#include "platform/uJanela.h"

#include <QVector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataSet;
struct TConta;

struct TPorContraparteTextos {
    const char *objeto, *titulo;
    const char *edNome, *colunaApelido, *colunaDocFin, *rotuloDocFin;
    const char *edAgora, *rotuloAgora, *edJuros, *rotuloJuros;
    const char *bntQuitar, *textoQuitar;            // the button reads textoQuitar + " (R$ 0,00)"
    const char *bntVerificar, *grupo;
    const char *semDividaAntes, *semDividaDepois;   // around the name in double quotes
    const char *inicioPergunta, *contrapartePergunta;
    const char *perguntaFechar;
    QVector<TGrade::Coluna> colunas;
};

class TParcelasPorContraparte : public TJanelaEdicao
{
    Q_OBJECT
public:
    // `contraparte`: the code of the client or supplier, as a picker returns it.
    TParcelasPorContraparte(const TSessao &sessao, const TConta &conta, const TPorContraparteTextos &textos, const QVariant &contraparte,
                            QWidget *pai = nullptr);

    // Sum of the open balances, and the sums of totals, costs and commissions of the open installments.
    TDinheiro valor_devido, soma_totais, soma_custos, soma_comissoes;
    TDinheiro valor, juros, multa, valor_de_custo, comissao;

    QLineEdit *ed_codigo, *ed_nome, *ed_apelido, *ed_doc_fin;
    TGrade *ExibeDados;
    QLineEdit *edValorDevido, *edAgora, *edJuros, *ed_documento;
    QLineEdit *edMulta; // the late fine, booked with the interest
    QComboBox *ed_pagamento, *edContaLacamento;
    QPlainTextEdit *ed_obs;
    QPushButton *bntQuitar, *bntFechar, *bntVerificar;
    QGroupBox *grupoQuitacao;

    void bntVerificarClick();
    void bntQuitarClick();

protected:
    // Who works here: permissions, searches and the operations ask it.
    TSessao m_sessao;
    void showEvent(QShowEvent *e) override;
    QString pergunta() const override;
    // Late interest and fine proposed for an amount: nothing unless the kind of account has a rule.
    virtual uReceberCalculos::TEncargos encargosPropostos(const TDinheiro &valor);
    // The open installments in the order the amount settles them, as the last check read them.
    const QVector<uReceberCalculos::TAberta> &abertas() const { return m_abertas; }

private:
    void atualizarBotao();
    void proporEncargos();
    QVector<uReceberCalculos::TAberta> m_abertas;
    void habilitar(bool sim);
    const TConta &m_conta;
    const TPorContraparteTextos &m_textos;
    const QVariant m_codigo;
    TDataSet *m_contraparte; // the one row shown at the top
    uParcelasComum::TLista m_lista; // its open installments: its own
    bool m_mostrado = false;

public:
    TDataSet *contas() const { return m_lista.contas; }
};
