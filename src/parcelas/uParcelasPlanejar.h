#pragma once
// One bill or sale split into installments: the plan is built in the kind's
// scratch table, shown, and saved as a whole.
#include "dados/uSessao.h"
#include "contas/uContaOperacoes.h"
#include "platform/uGrade.h"
#include "platform/uJanela.h"

#include <QVector>

class QComboBox;
class TDataSet;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

struct TPlanejarTextos {
    const char *objeto, *titulo;
    const char *edCodigo, *edNome, *imagem, *dicaImagem;
    const char *rotuloCodigo, *rotuloNome;
    const char *colunaApelido;           // shown after the name found by code
    const char *informeContraparte;
    const char *rotuloVencimento;        // nullptr: the picker has no label
    QVector<TGrade::Coluna> colunas;
};

class TParcelasPlanejar : public TJanelaEdicao
{
    Q_OBJECT
public:
    // `contas`: the list whose current row it works on.
    TParcelasPlanejar(const TSessao &sessao, const TConta &conta, const TPlanejarTextos &textos, TDataSet *contas, QWidget *pai = nullptr);

    bool esta_gerado = false;

    QComboBox *ed_conta;
    QLineEdit *ed_documento, *ed_codigo_contraparte, *ed_nome_contraparte, *ed_valor_custo, *ed_valor_total, *parcelas;
    // Only for accounts with a commission; nullptr otherwise.
    QLineEdit *ed_vr_comissao = nullptr, *ed_funcionario_codigo = nullptr, *ed_funcionario_nome = nullptr;
    QLabel *ImageContraparte, *ImageFuncionario = nullptr;
    QPlainTextEdit *ed_obs;
    QGroupBox *grupo_parcelado;
    QDateEdit *vencimento;
    QPushButton *bntAddPagmento, *bntLimpar, *bntConfirmar, *bntCancelar;
    TGrade *DBGrid1;
    // Receivables only (nullptr otherwise): the down payment received now and how it was paid.
    QLineEdit *ed_entrada = nullptr;
    QComboBox *ed_forma_entrada = nullptr;
    // The plan's total beside the sale's, and whether they differ.
    QLabel *lbTotalPlano;

    void bntAddPagmentoClick();
    void bntLimparClick();
    void bntConfirmarClick();

protected:
    // Who works here: permissions, searches and the operations ask it.
    TSessao m_sessao;
    TDataSet *m_contas;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void descartar() override;
    void aoFechar() override;

private:
    void contraparteMudou();
    void funcionarioMudou();
    void pesquisarContraparte();
    void pesquisarFuncionario();
    void habilitarEntradas(bool sim);
    void mostrarTotais(TDinheiro venda);
    // The amount fields with the names their warnings give: total, cost, and the commission when there is one.
    QVector<std::pair<QLineEdit *, const char *>> valores() const;
    QString temp(const QString &coluna) const { return QStringLiteral("T_") + coluna; }
    const TConta &m_conta;
    const TPlanejarTextos &m_textos;
    QVector<TParcelaPlano> m_plano;
    bool m_mostrado = false;
};
