/*
 * Edit window for the current row of an installment list, m_q. The constructor builds the fields
 * with names and captions from the texts t and lays them out with montarCabecalho. It binds each
 * field to a column of m_q through TVinculo and sets how each field behaves. On first show,
 * showEvent fills the account list and unlocks the settlement date and time when something is
 * already settled. eventFilter handles the search pictures and clicks on the settled amount.
 * Confirming checks the required fields in order, then saves with uContaOperacoes::salvarParcela.
 */
#include "parcelas/uParcelasEditar.h"
#include "contas/uContaOperacoes.h"

#include "contas/uConta.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uPesquisas.h"
#include "platform/comportamentoCampo.h"
#include "helpers/uDinheiro.h"
#include "parcelas/uParcelasComum.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

using uParcelasComum::kTitulo;

// The window edits contas in place: its fields read and write the current row through the bindings
// set below.
TParcelasEditar::TParcelasEditar(const TSessao &sessao, const TConta &conta, const TEditarTextos &t, TDataSet *contas, QWidget *pai)
    : TJanelaEdicao(pai), m_sessao(sessao), m_conta(conta), m_textos(t), m_q(contas)
{
    setObjectName(QString::fromLatin1(t.objeto));
    setWindowTitle(QString::fromUtf8(t.titulo));
    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    // NoInsert keeps typed text from being added as a new list item.
    auto combo = [this](const char *nome, bool editavel) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(editavel);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto imagem = [this](const char *nome, const QString &dica) {
        QLabel *l = controles::imagemPesquisa(this, nome, dica);
        // Clicks on the pictures reach eventFilter through this filter.
        l->installEventFilter(this);
        return l;
    };
    ed_conta = combo("ed_conta", true);
    ed_parcela = edit("ed_parcela");
    ed_documento = edit("ed_documento");
    ed_codigo_contraparte = edit(t.edCodigo);
    ed_nome_contraparte = combo(t.edNome, false);
    Image1 = imagem("Image1", QString::fromUtf8(t.dicaImagem));
    ed_dt_emissao = edit("ed_dt_emissao");
    ed_hr_emissao = edit("ed_hr_emissao");
    ed_dt_vencimento = edit("ed_dt_vencimento");
    ed_dt_quitacao = edit(t.edDtQuitacao);
    ed_hr_quitacao = edit(t.edHrQuitacao);
    ed_valor_custo = edit("ed_valor_custo");
    ed_valor_total = edit("ed_valor_total");
    valor_quitado = edit(t.edQuitado);
    // Commission fields exist only for accounts with commission; every later use is guarded by
    // temComissao or a null test.
    if (conta.temComissao) {
        ed_vr_comissao = edit("ed_vr_comissao");
        ed_funcionario_codigo = edit("ed_funcionario_codigo");
        ed_funcionario_nome = combo("ed_funcionario_nome", false);
        Image2 = imagem("Image2", QStringLiteral("Pesquisar funcionário"));
    }
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    ed_obs->setMaximumHeight(70);
    bntConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    bntConfirmar->setAutoDefault(false);
    bntCancelar->setAutoDefault(false);

    // Emission date, emission hour and settled amount take focus only by click.
    for (QLineEdit *e : {ed_dt_emissao, ed_hr_emissao, valor_quitado}) {
        e->setFocusPolicy(Qt::ClickFocus);
        comportamentoCampo::somenteLeitura(e);
    }
    // The settlement date and hour stay read-only until showEvent unlocks them.
    for (QLineEdit *e : {ed_dt_quitacao, ed_hr_quitacao}) {
        e->setReadOnly(true);
        comportamentoCampo::somenteLeitura(e);
    }
    // A length limit applies only when the texts give a positive one.
    if (t.tamanhoDtQuitacao > 0)
        ed_dt_quitacao->setMaxLength(t.tamanhoDtQuitacao);
    // Lets a click on the settled amount show avisoQuitado.
    valor_quitado->installEventFilter(this);

    auto *g = new QGridLayout(this);
    using uParcelasComum::TLinhaCabecalho;
    const TLinhaCabecalho funcionario =
        conta.temComissao ? TLinhaCabecalho{{{"Funcionario", ed_funcionario_codigo}, {"Nome do Funcionario", ed_funcionario_nome, 3}}, Image2}
                          : TLinhaCabecalho{};
    QVector<uParcelasComum::TCampoCabecalho> quantias{
        {t.rotuloCusto, ed_valor_custo}, {t.rotuloTotal, ed_valor_total}, {t.rotuloQuitado, valor_quitado}};
    if (conta.temComissao)
        quantias.append({"Comissão", ed_vr_comissao});
    // Rows: account, counterparty with its search picture, dates, amounts, employee; the returned
    // row holds the buttons.
    const int linha = uParcelasComum::montarCabecalho(
        this, g,
        {{{{"Conta", ed_conta, 2}, {"Parc.", ed_parcela}, {"Documento", ed_documento}}},
         {{{t.rotuloCodigo, ed_codigo_contraparte}, {t.rotuloNome, ed_nome_contraparte, 3}}, Image1},
         {{{"Dt. Emissão", ed_dt_emissao}, {"Hr. Emissão", ed_hr_emissao}, {"Dt. Vencimento", ed_dt_vencimento},
           {t.rotuloDtQuitacao, ed_dt_quitacao}, {t.rotuloHrQuitacao, ed_hr_quitacao}}},
         {quantias},
         funcionario},
        ed_obs);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(bntConfirmar);
    b->addWidget(bntCancelar);
    g->addLayout(b, linha, 0, 1, 5);

    TDataSet *r = m_q;
    TVinculo::vincular(ed_conta, r, conta.cConta);
    TVinculo::vincular(ed_parcela, r, conta.cParcela);
    TVinculo::vincular(ed_documento, r, conta.cDocumento);
    TVinculo::vincular(ed_codigo_contraparte, r, conta.cContraparte);
    // The name combo follows cContraparte, finding it as cContraparteCodigo in the shared
    // counterparties and showing cContraparteNome.
    TVinculo::vincularLookup(ed_nome_contraparte, r, conta.cContraparte, uParcelasComum::fontes(conta).contrapartes,
                             conta.cContraparteCodigo, conta.cContraparteNome);
    TVinculo::vincular(ed_dt_emissao, r, conta.cDtEmissao);
    TVinculo::vincular(ed_hr_emissao, r, conta.cHrEmissao);
    TVinculo::vincular(ed_dt_vencimento, r, conta.cDtVencimento);
    TVinculo::vincular(ed_dt_quitacao, r, conta.cDtQuitacao);
    TVinculo::vincular(ed_hr_quitacao, r, conta.cHrQuitacao);
    TVinculo::vincular(ed_valor_custo, r, conta.cVrCusto);
    TVinculo::vincular(ed_valor_total, r, conta.cVrTotal);
    TVinculo::vincular(valor_quitado, r, conta.cVrQuitado);
    TVinculo::vincular(ed_obs, r, conta.cObs);
    if (conta.temComissao) {
        TVinculo::vincular(ed_vr_comissao, r, conta.cComissao);
        TVinculo::vincular(ed_funcionario_codigo, r, conta.cFuncionario);
        // Same lookup for the employee, on FUN_CODIGO and FUN_NOME of formBanco->qFuncionarios.
        TVinculo::vincularLookup(ed_funcionario_nome, r, conta.cFuncionario, formBanco->qFuncionarios,
                                 QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
    }
    // The settled amount changes only by settling; the dates are unlocked on showing when it is above 0.
    valor_quitado->setReadOnly(true);
    controles::maiusculas(ed_conta);
    controles::maiusculas(ed_parcela);
    controles::maiusculas(ed_documento);

    comportamentoCampo::campos({ed_conta, ed_parcela, ed_documento, ed_codigo_contraparte, ed_nome_contraparte,
                                ed_dt_vencimento, ed_valor_custo, ed_valor_total, ed_obs});
    if (conta.temComissao)
        comportamentoCampo::campos({ed_vr_comissao, ed_funcionario_codigo, ed_funcionario_nome});
    // Enter moves on from the settlement fields even while they are read-only.
    comportamentoCampo::enterProximo(ed_dt_quitacao);
    comportamentoCampo::enterProximo(ed_hr_quitacao);
    // While inserting or editing, an empty due date becomes today plus one month; QDate clamps a
    // day past the shorter month's end to its last day.
    comportamentoCampo::aoEntrar(ed_dt_vencimento, [this] {
        if (m_q->estado() != TDataSet::Navegando && m_q->field(m_conta.cDtVencimento).isNull())
            m_q->setField(m_conta.cDtVencimento, QDate::currentDate().addMonths(1));
        comportamentoCampo::selecionarTudo(ed_dt_vencimento);
    });
    comportamentoCampo::aoEntrar(ed_valor_total, [this] {
        // A refused amount stays as typed (text): it is no empty total to fill.
        const QVariant total = m_q->field(m_conta.cVrTotal);
        // So a new installment's total starts equal to its cost; a null or numerically zero total
        // is replaced, a text one is not.
        if (m_q->estado() != TDataSet::Navegando
            && (total.isNull() || (total.metaType().id() != QMetaType::QString && TDinheiro::deVariant(total).isZero())))
            m_q->setField(m_conta.cVrTotal, m_q->field(m_conta.cVrCusto));
        comportamentoCampo::selecionarTudo(ed_valor_total);
    });
    // When the texts ask, a typed change in either settlement field sends focus to the cost field
    // while the window is visible.
    if (t.quitacaoMudaFoco) {
        for (QLineEdit *e : {ed_dt_quitacao, ed_hr_quitacao}) {
            connect(e, &QLineEdit::textEdited, this, [this] {
                if (isVisible())
                    ed_valor_custo->setFocus();
            });
        }
    }
    connect(bntConfirmar, &QPushButton::clicked, this, &TParcelasEditar::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TParcelasEditar::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    // Runs only on the first show, so showing again does not refill the list or reset the account
    // text.
    if (m_mostrado)
        return;
    m_mostrado = true;
    ed_conta->setFocus();
    uParcelasComum::preencherContas(m_conta, ed_conta);
    // preencherContas puts back the combo's previous text, so the row's account is set again
    // afterwards, trimmed.
    ed_conta->setEditText(m_q->fieldTexto(m_conta.cConta).trimmed());
    // Only a settled amount above zero unlocks the settlement date and hour, with their editable
    // colours.
    if (TDinheiro::deVariant(m_q->field(m_conta.cVrQuitado)).positivo()) {
        for (QLineEdit *d : {ed_dt_quitacao, ed_hr_quitacao}) {
            d->setReadOnly(false);
            comportamentoCampo::cores(d);
        }
    }
}

bool TParcelasEditar::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == Image1) {
            pesquisarContraparte();
            // Returning true consumes the release after the search.
            return true;
        }
        if (Image2 && o == Image2) {
            pesquisarFuncionario();
            return true;
        }
        // The warning appears only when the texts give one; focus then leaves the settled field
        // for the commission, or the observation when there is none.
        if (o == valor_quitado && isVisible() && m_textos.avisoQuitado) {
            mensagem::aviso(kTitulo, QString::fromUtf8(m_textos.avisoQuitado));
            (ed_vr_comissao ? static_cast<QWidget *>(ed_vr_comissao) : ed_obs)->setFocus();
            return true;
        }
    }
    return TJanelaEdicao::eventFilter(o, e);
}

void TParcelasEditar::pesquisarContraparte()
{
    const auto e = uParcelasComum::escolherContraparte(m_conta, this, m_sessao);
    // A cancelled search leaves the row unchanged.
    if (!e)
        return;
    try {
        // Only the code is written; the name combo follows through its lookup binding.
        m_q->setField(m_conta.cContraparte, e->codigo);
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
}

void TParcelasEditar::pesquisarFuncionario()
{
    const auto e = uPesquisas::escolherFuncionario(this, m_sessao);
    if (!e)
        return;
    try {
        m_q->setField(m_conta.cFuncionario, e->codigo);
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
}

void TParcelasEditar::bntConfirmarClick()
{
    struct Checagem {
        bool vazio;
        const char *mensagem;
        QWidget *foco;
    };
    // Text is trimmed, so a field holding only spaces counts as empty.
    auto vazio = [](QWidget *w) { return comportamentoCampo::textoDe(w).trimmed().isEmpty(); };
    const char *informe = m_textos.informeContraparte;
    const char *informeFuncionario = "Informe o funcionário responsável por este lançamento.";
    const bool comissao = m_conta.temComissao;
    // Checked in this order; the first failure shows its message and focuses its widget. A name
    // with no list entry sends focus to the code field, since the name combo cannot be typed into.
    const Checagem checagens[] = {
        {vazio(ed_conta), "Preencha a conta de lançamento.", ed_conta},
        {vazio(ed_parcela), "Peencha o campo parcela.", ed_parcela},
        {vazio(ed_documento), "Preencha o campo \"Documento\".", ed_documento},
        {vazio(ed_codigo_contraparte), informe, ed_codigo_contraparte},
        {ed_nome_contraparte->currentIndex() < 0, informe, ed_codigo_contraparte},
        {vazio(ed_dt_emissao), "Informe da data de emissão.", ed_dt_emissao},
        {vazio(ed_hr_emissao), "Informe da hora de emissão.", ed_hr_emissao},
        {vazio(ed_dt_vencimento), "Informe da data de vencimento.", ed_dt_vencimento},
        {vazio(ed_valor_custo), "Informe se houve valor de custo, ou deixe zerado!", ed_valor_custo},
        {vazio(ed_valor_total), "Informe o valor total da dívida.", ed_valor_total},
        {comissao && vazio(ed_vr_comissao), "Informe se houve valor de comissão, ou deixe zerado!", ed_vr_comissao},
        {comissao && vazio(ed_funcionario_codigo), informeFuncionario, ed_funcionario_codigo},
        {comissao && ed_funcionario_nome->currentIndex() < 0, informeFuncionario, ed_funcionario_codigo},
        {vazio(ed_obs), "Informe o motivo do lançamento.", ed_obs},
    };
    for (const Checagem &k : checagens) {
        if (k.vazio) {
            mensagem::aviso(kTitulo, QString::fromUtf8(k.mensagem));
            k.foco->setFocus();
            return;
        }
    }
    // The total is read from the data set; zero, negative or unreadable text, which deVariant
    // reads as 0, is refused.
    if (!TDinheiro::deVariant(m_q->field(m_conta.cVrTotal)).positivo()) {
        mensagem::informacao(kTitulo, QStringLiteral("ATENÇÃO: O \"Valor Total\" não ser ser igual ou menor a zero!"));
        return;
    }
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Confirmar salvamento de dados desta conta?")))
        return;
    // A permission refusal is shown as a warning with its reason, and any other failure as an
    // error with the engine's message.
    const TResultado r = uContaOperacoes::salvarParcela(m_conta, m_q, m_sessao);
    if (!r.ok) {
        if (r.motivo == TResultado::Motivo::SemPermissao)
            mensagem::aviso(kTitulo, r.recusa);
        else
            mensagem::erro(globais::tituloMensagem(), r.erroBanco);
        return;
    }
    fechar = true;
    mensagem::informacao(kTitulo, QStringLiteral("Dados salvos com sucesso!"));
    close();
}

// Drops the unsaved changes of m_q's current row.
void TParcelasEditar::descartar() { m_q->cancel(); }
