#pragma once
// Settling money on one installment: one cash entry and the installment's
// settled amount, written together by the core.
#include "dados/uSessao.h"
#include "contas/uReceberCalculos.h"
#include "platform/uJanela.h"

#include <QVector>

class QComboBox;
class TDataSet;
class QLineEdit;
class QPushButton;
class TDinheiro;
struct TConta;

struct TQuitarTextos {
    struct Campo {
        const char *nome, *rotulo, *coluna;
    };
    const char *objeto, *titulo;
    const char *edValor, *rotuloValor, *edJuros, *rotuloJuros;
    const char *avisoAcima;              // plain message on leaving an amount above the open balance
    const char *inicioPergunta;          // "Confirmar Pagamento de: R$ "
    const char *contrapartePergunta;     // " do fornecedor: "
    const char *tituloPergunta;
    bool falhaComoErro;                  // the failure box: error icon, or information
    const char *edNomeContraparte;       // the information field whose text names the counterparty
    QVector<Campo> informacoes;          // the read-only fields of "Informações da Conta"
};

class TParcelasQuitar : public TJanelaEdicao
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TParcelasQuitar(const TSessao &sessao, const TConta &conta, const TQuitarTextos &textos, TDataSet *contas, QWidget *pai = nullptr);

    // The browser's side once permission and status are checked: the day's cash rows, the
    // installment in edit state, a new cash row with the open balance and the proposed
    // interest, then the window.
    void executar();

    QVector<QLineEdit *> informacoes;    // in the order of the table
    QLineEdit *ed_valor, *ed_juros;
    QLineEdit *ed_multa; // the late fine, booked with the interest
    QComboBox *fpagamento;
    QPushButton *Confirmar, *bntCancelar;

    void ConfirmarClick();
    TDinheiro emAberto() const;
    QLineEdit *informacao(const char *nome) const;

protected:
    // Who works here: permissions, searches and the operations ask it.
    TSessao m_sessao;
    TDataSet *m_contas;
    void showEvent(QShowEvent *e) override;
    void descartar() override;
    // Late interest and fine proposed when the window opens.
    virtual uReceberCalculos::TEncargos encargosPropostos(const TDinheiro &aberto);

private:
    void valorSaiu();
    const TConta &m_conta;
    const TQuitarTextos &m_textos;
};
