#pragma once
// The browser of one kind of installment account: the list by status, period,
// document, account and counterparty, and the way into planning, editing,
// settling and deleting. A kind gives its descriptor and a short table of the
// names and texts in which its window differs.
#include "contas/uConta.h"
#include "dados/uCondicoes.h"
#include "dados/uSessao.h"
#include "parcelas/uParcelasComum.h"
#include "platform/uGrade.h"

#include <QDialog>
#include <QVariantList>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDataSet;
class TParcelasEditar;

struct TNavegadorTextos {
    const char *objeto, *titulo;
    const char *checaAberta, *checaQuitada;                 // object names of the open and settled boxes
    const char *legendaQuitada;                             // text of the settled legend box
    const char *grupoContraparte, *edContraparte, *textoContraparte, *imagemContraparte;
    const char *rotuloContraparte;                          // " para o cliente: "
    const char *bntQuitar, *textoQuitar;
    const char *chaveInicial;                               // settings key of the initial list
    const char *valorAberta, *valorQuitada;                 // its values for open and settled
    const char *perguntaApagar;
    bool enterNaContraparte;                                // Enter in the name runs the search
    QVector<TGrade::Coluna> colunas;
    bool enterNaContaSegue = false;                         // Enter in the account searches and moves on
};

class TParcelasNavegador : public QDialog
{
    Q_OBJECT
public:
    TParcelasNavegador(const TSessao &sessao, const TConta &conta, const TNavegadorTextos &textos, QWidget *pai = nullptr);

    // The situation the status boxes keep, and what it adds to a search's statement.
    uConta::Situacao situacao_filtro = uConta::Situacao::Todas;
    QString campo_filtro;
    QString exibe_filtro;

    QCheckBox *checaTodas, *checaAberta, *checaQuitada, *ChecaAtrasadas, *checaVenceHoje, *checaEmDias;
    QDateEdit *datainicial, *datafinal;
    QPushButton *bntFiltrarDatas, *bntFiltrarEmissao, *bntPesquisaNumero;
    QLineEdit *ed_documento, *ed_contraparte_nome;
    QComboBox *ed_conta;
    QLabel *PesquisarConta, *PesquisarContraparte, *exibindo;
    QLineEdit *Atrasadas, *Em_Dias, *Recebidas;
    TGrade *ExibeDados;
    QPushButton *bntQuitar, *bntAdicionar, *bntEditar, *bntApagar, *bntTodos, *Button5, *bntOpcoesFiltro;
    QMenu *PopAdicionar, *PopRelatorios;

    // The installments it lists (its own, on the session's connection).
    TDataSet *contas() const { return m_q; }

    // The statement of a status box or of the initial-list setting; empty for an unknown value.
    QString sqlStatus(const QString &valor) const;

    void bntOpcoesFiltroClick();
    void bntFiltrarDatasClick();
    void bntFiltrarEmissaoClick();
    void bntPesquisaNumeroClick();
    void PesquisarContaClick();
    void PesquisarContraparteClick();
    void bntTodosClick();
    void bntQuitarClick();
    void adicionarUmLancamento();
    void adicionarParcelas();
    void bntEditarClick();
    void bntApagarClick();

protected:
    // Who works here: permissions, searches and the operations ask it.
    TSessao m_sessao;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

    // The kind's windows.
    virtual TParcelasEditar *criarEditor() = 0;
    virtual QDialog *criarPlanejamento() = 0;
    virtual void quitarSelecionada() = 0;
    // Columns of a new single entry beyond the common ones.
    virtual void preencherNovo(TDataSet *) {}
    virtual void listaSimplificada() {}

    // Reloads the list; when nothing came back and a field is given, focuses it and shows the no-results message.
    bool recarregar(const uCondicoes::TConsulta &consulta, QWidget *foco);
    bool semLinhas();

    const TConta &m_conta;
    const TNavegadorTextos &m_textos;
    uParcelasComum::TLista m_lista;
    TDataSet *m_q; // the installments it lists: its own
    QHBoxLayout *m_rodape;

private:
    void statusClicado(QCheckBox *caixa, bool marcada);
    void filtrarDatas(const QString &coluna, const QString &texto);
    bool m_mostrado = false;
};
