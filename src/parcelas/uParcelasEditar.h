#pragma once
// One installment row edited directly: a new single entry or a correction,
// bound to the kind's shared data set.
#include "dados/uSessao.h"
#include "platform/uJanela.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataSet;
struct TConta;

struct TEditarTextos {
    const char *objeto, *titulo;
    const char *edCodigo, *rotuloCodigo;   // the counterparty's code
    const char *edNome, *rotuloNome;       // and its name
    const char *dicaImagem;
    const char *edDtQuitacao, *edHrQuitacao, *rotuloDtQuitacao, *rotuloHrQuitacao;
    int tamanhoDtQuitacao;                 // 0: no limit
    bool quitacaoMudaFoco;                 // typing in the settlement date or time moves on to the cost
    const char *rotuloCusto, *rotuloTotal, *rotuloQuitado, *edQuitado;
    const char *avisoQuitado;              // shown on clicking the settled amount; nullptr: nothing
    const char *informeContraparte;
};

class TParcelasEditar : public TJanelaEdicao
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TParcelasEditar(const TSessao &sessao, const TConta &conta, const TEditarTextos &textos, TDataSet *contas, QWidget *pai = nullptr);

    QComboBox *ed_conta, *ed_nome_contraparte;
    QLineEdit *ed_parcela, *ed_documento, *ed_codigo_contraparte, *ed_dt_emissao, *ed_hr_emissao, *ed_dt_vencimento,
        *ed_dt_quitacao, *ed_hr_quitacao, *ed_valor_custo, *ed_valor_total, *valor_quitado;
    // Only for accounts with a commission; nullptr otherwise.
    QComboBox *ed_funcionario_nome = nullptr;
    QLineEdit *ed_vr_comissao = nullptr, *ed_funcionario_codigo = nullptr;
    QLabel *Image1, *Image2 = nullptr;
    QPlainTextEdit *ed_obs;
    QPushButton *bntConfirmar, *bntCancelar;

    void bntConfirmarClick();

protected:
    // Who works here: permissions, searches and the operations ask it.
    TSessao m_sessao;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void descartar() override;

private:
    void pesquisarContraparte();
    void pesquisarFuncionario();
    const TConta &m_conta;
    const TEditarTextos &m_textos;
    TDataSet *m_q;
    bool m_mostrado = false;
};
