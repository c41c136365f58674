/*
 * Settles one amount against all the open installments of a single counterparty. The header fields
 * are bound to the window's own counterparty query, and the grid to the list built by criarLista.
 * On the first show, bntVerificarClick loads the counterparty, its open installments and their
 * totals, and enables the settlement inputs only when something is owed. Edits to the amounts
 * propose charges and rewrite the button caption. bntQuitarClick checks the permission and every
 * field, asks for confirmation, splits cost and commission proportionally, and passes everything
 * to uContaOperacoes::distribuir, then reloads.
 */
#include "parcelas/uParcelasPorContraparte.h"

#include "contas/uContaConsultas.h"
#include "contas/uCaixa.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uPermissoes.h"
#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"
#include "parcelas/uParcelasComum.h"
#include "platform/comportamentoCampo.h"
#include "platform/uDataSource.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using uParcelasComum::kTitulo;

namespace {
// "R$ 4321,50": the amount grouped, then every "." removed.
QString semPontos(const TDinheiro &v) { return funcaoMoeda::valorParaTextoAgrupado(v.reais()).remove(QLatin1Char('.')); }

// The label of a field as its refusals name it ("Valor Pago:" names "Valor Pago").
QString nomeCampo(const char *rotulo) { return QString::fromUtf8(rotulo).remove(QLatin1Char(':')); }
} // namespace

TParcelasPorContraparte::TParcelasPorContraparte(const TSessao &sessao, const TConta &conta, const TPorContraparteTextos &t,
                                                 const QVariant &contraparte, QWidget *pai)
    : TJanelaEdicao(pai), m_sessao(sessao), m_conta(conta), m_textos(t), m_codigo(contraparte),
      m_contraparte(new TDataSet(sessao.conexao(), QStringLiteral("qContraparte"), this)),
      m_lista(uParcelasComum::criarLista(conta, sessao.conexao(), this))
{
    setObjectName(QString::fromLatin1(t.objeto));
    setWindowTitle(QString::fromUtf8(t.titulo));
    resize(980, 620);
    auto lido = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        return e;
    };
    ed_codigo = lido("ed_codigo");
    ed_nome = lido(t.edNome);
    ed_apelido = lido("ed_apelido");
    ed_doc_fin = lido("ed_doc_fin");
    TVinculo::vincular(ed_codigo, m_contraparte, conta.cContraparteCodigo);
    TVinculo::vincular(ed_nome, m_contraparte, conta.cContraparteNome);
    TVinculo::vincular(ed_apelido, m_contraparte, QString::fromLatin1(t.colunaApelido));
    TVinculo::vincular(ed_doc_fin, m_contraparte, QString::fromLatin1(t.colunaDocFin));

    ExibeDados = new TGrade(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setFonte(m_lista.fonte, t.colunas);
    uParcelasComum::colorirParcelas(conta, m_lista.fonte->modelo());

    grupoQuitacao = new QGroupBox(QString::fromUtf8(t.grupo), this);
    edValorDevido = new QLineEdit(grupoQuitacao);
    edValorDevido->setObjectName(QStringLiteral("edValorDevido"));
    edValorDevido->setReadOnly(true);
    // The read-only balance takes focus only by mouse, so Tab passes over it. If it is entered
    // anyway, aoEntrar hands the focus on to the amount.
    edValorDevido->setFocusPolicy(Qt::ClickFocus);
    comportamentoCampo::somenteLeitura(edValorDevido);
    edAgora = new QLineEdit(QStringLiteral("0,00"), grupoQuitacao);
    edAgora->setObjectName(QString::fromLatin1(t.edAgora));
    edJuros = new QLineEdit(QStringLiteral("0,00"), grupoQuitacao);
    edJuros->setObjectName(QString::fromLatin1(t.edJuros));
    edMulta = new QLineEdit(QStringLiteral("0,00"), grupoQuitacao);
    edMulta->setObjectName(QStringLiteral("edMulta"));
    auto combo = [this](const char *nome) {
        auto *c = new QComboBox(grupoQuitacao);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    ed_pagamento = combo("ed_pagamento");
    ed_pagamento->addItems(uCaixa::formasPagamento());
    edContaLacamento = combo("edContaLacamento");
    ed_documento = new QLineEdit(grupoQuitacao);
    ed_documento->setObjectName(QStringLiteral("ed_documento"));
    ed_obs = new QPlainTextEdit(grupoQuitacao);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    ed_obs->setMaximumHeight(60);
    // What goes into the cash row's text columns fits them.
    controles::limitarAColuna(ed_pagamento, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_FPAGAMENTO"));
    controles::limitarAColuna(edContaLacamento, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_CONTA"));
    controles::limitarAColuna(ed_documento, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_DOCUMENTO"));
    // The notes are capped at 255 characters.
    controles::limitarTexto(ed_obs, 255);
    auto *gr = new QGridLayout(grupoQuitacao);
    gr->addWidget(new QLabel(QStringLiteral("Saldo Devedor:"), grupoQuitacao), 0, 0);
    gr->addWidget(new QLabel(QString::fromUtf8(t.rotuloAgora), grupoQuitacao), 0, 1);
    gr->addWidget(new QLabel(QString::fromUtf8(t.rotuloJuros), grupoQuitacao), 0, 2);
    gr->addWidget(new QLabel(QStringLiteral("Multa:"), grupoQuitacao), 0, 3);
    gr->addWidget(new QLabel(QStringLiteral("Forma de Pagamento:"), grupoQuitacao), 0, 4);
    gr->addWidget(edValorDevido, 1, 0);
    gr->addWidget(edAgora, 1, 1);
    gr->addWidget(edJuros, 1, 2);
    gr->addWidget(edMulta, 1, 3);
    gr->addWidget(ed_pagamento, 1, 4);
    gr->addWidget(new QLabel(QStringLiteral("Conta de Lançamento:"), grupoQuitacao), 2, 0, 1, 2);
    gr->addWidget(new QLabel(QStringLiteral("Documento:"), grupoQuitacao), 2, 2);
    gr->addWidget(edContaLacamento, 3, 0, 1, 2);
    gr->addWidget(ed_documento, 3, 2, 1, 3);
    gr->addWidget(new QLabel(QStringLiteral("Observações/Descrição/Motivo:"), grupoQuitacao), 4, 0, 1, 5);
    gr->addWidget(ed_obs, 5, 0, 1, 5);

    // The caption starts at R$ 0,00. atualizarBotao rewrites it with the sum of the amount,
    // interest and fine.
    bntQuitar = new QPushButton(QString::fromUtf8(t.textoQuitar) + QStringLiteral(" (R$ 0,00)"), this);
    bntQuitar->setObjectName(QString::fromLatin1(t.bntQuitar));
    bntFechar = new QPushButton(QStringLiteral("Fechar"), this);
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    bntVerificar = new QPushButton(this);
    bntVerificar->setObjectName(QString::fromLatin1(t.bntVerificar));
    // Hidden: the reload runs by calling bntVerificarClick directly from showEvent, after a
    // settlement and after a failed one.
    bntVerificar->setVisible(false);
    for (QPushButton *b : {bntQuitar, bntFechar, bntVerificar})
        b->setAutoDefault(false);

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    topo->addWidget(new QLabel(QStringLiteral("Nome / Razão Social"), this), 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Apelido / Nome Fantasia"), this), 0, 2);
    topo->addWidget(new QLabel(QString::fromUtf8(t.rotuloDocFin), this), 0, 3);
    topo->addWidget(ed_codigo, 1, 0);
    topo->addWidget(ed_nome, 1, 1);
    topo->addWidget(ed_apelido, 1, 2);
    topo->addWidget(ed_doc_fin, 1, 3);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntQuitar);
    botoes->addWidget(bntFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(ExibeDados, 1);
    v->addWidget(grupoQuitacao);
    v->addLayout(botoes);
    v->addWidget(bntVerificar);

    controles::maiusculas(ed_pagamento);
    controles::maiusculas(edContaLacamento);
    controles::maiusculas(ed_documento);
    comportamentoCampo::campoValor(edAgora, comportamentoCampo::EstiloValor::Prefixado, nomeCampo(t.rotuloAgora));
    comportamentoCampo::campoValor(edJuros, comportamentoCampo::EstiloValor::Prefixado, nomeCampo(t.rotuloJuros));
    comportamentoCampo::campoValor(edMulta, comportamentoCampo::EstiloValor::Prefixado, QStringLiteral("Multa"));
    comportamentoCampo::campos({edContaLacamento, ed_documento, ed_obs});
    comportamentoCampo::campo(ed_pagamento);
    comportamentoCampo::aoEntrar(edValorDevido, [this] {
        if (edAgora->isEnabled())
            edAgora->setFocus();
    });
    // These edits do nothing while the amount is disabled, which is the case when nothing is owed.
    // An emptied field goes back to "0,00", selected, so typing replaces it. Charges are proposed
    // before the caption is updated, and the proposal overwrites interest or a fine typed earlier.
    for (QLineEdit *e : {edAgora, edJuros, edMulta}) {
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            if (!edAgora->isEnabled())
                return;
            if (e->text().isEmpty()) {
                e->setText(QStringLiteral("0,00"));
                e->selectAll();
            }
            // A new amount settles other installments: its charges are proposed again.
            if (e == edAgora)
                proporEncargos();
            atualizarBotao();
        });
    }
    connect(bntVerificar, &QPushButton::clicked, this, &TParcelasPorContraparte::bntVerificarClick);
    connect(bntQuitar, &QPushButton::clicked, this, &TParcelasPorContraparte::bntQuitarClick);
    connect(bntFechar, &QPushButton::clicked, this, &QWidget::close);
}

QString TParcelasPorContraparte::pergunta() const { return QString::fromUtf8(m_textos.perguntaFechar); }

// This version proposes default charges whatever the amount is.
uReceberCalculos::TEncargos TParcelasPorContraparte::encargosPropostos(const TDinheiro &) { return {}; }

// An amount that does not read as money leaves the interest and fine as they are. Setting them
// fires their own textChanged, which updates the button caption.
void TParcelasPorContraparte::proporEncargos()
{
    bool ok = false;
    const TDinheiro a = funcaoMoeda::moedaParaDinheiro(edAgora->text(), &ok);
    if (!ok)
        return;
    const uReceberCalculos::TEncargos e = encargosPropostos(a);
    edJuros->setText(funcaoMoeda::valorParaTexto(e.juros));
    edMulta->setText(funcaoMoeda::valorParaTexto(e.multa));
}

// The caption is left unchanged while the button is disabled or while any of the three fields does
// not read as money. Example: 100,00 + 2,00 + 1,50 gives "(R$ 103,50)", and a sum of 1.234,00
// shows as 1234,00.
void TParcelasPorContraparte::atualizarBotao()
{
    if (!bntQuitar->isEnabled())
        return;
    bool okA = false, okJ = false, okM = false;
    const TDinheiro a = funcaoMoeda::moedaParaDinheiro(edAgora->text(), &okA);
    const TDinheiro j = funcaoMoeda::moedaParaDinheiro(edJuros->text(), &okJ);
    const TDinheiro m = funcaoMoeda::moedaParaDinheiro(edMulta->text(), &okM);
    if (!okA || !okJ || !okM)
        return;
    bntQuitar->setText(QString::fromUtf8(m_textos.textoQuitar) + QStringLiteral(" (R$ ") + semPontos(a + j + m) + QLatin1Char(')'));
}

// Every input and the settle button follow whether anything is owed. The balance field is not in
// the list.
void TParcelasPorContraparte::habilitar(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{edAgora, bntQuitar, edJuros, edMulta, ed_pagamento, edContaLacamento,
                                                        ed_documento, ed_obs})
        w->setEnabled(sim);
}

// Reloads the counterparty, its open installments, the totals used later for the cost and
// commission shares, and the installments in order. On a database error it shows the message and
// returns, keeping the previous values and the enabled state. The inputs are enabled only when the
// amount in the open installments is above zero; otherwise they are disabled and the counterparty
// is told it owes nothing.
void TParcelasPorContraparte::bntVerificarClick()
{
    TDataSet *contas = m_lista.contas;
    try {
        const QVariant codigo = m_codigo;
        m_contraparte->reabrir(uContaConsultas::contraparte(m_conta, codigo));
        contas->reabrir(uContaConsultas::abertasDaContraparte(m_conta, codigo));
        const uContaOperacoes::TResumoAberto resumo = uContaOperacoes::resumoAberto(m_conta, codigo, m_sessao);
        valor_devido = resumo.emAberto;
        soma_totais = resumo.total;
        soma_custos = resumo.custo;
        soma_comissoes = resumo.comissao;
        m_abertas = uContaOperacoes::abertasEmOrdem(m_conta, codigo, m_sessao);
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return;
    }
    edValorDevido->setText(funcaoMoeda::valorParaMoedaExibicao(valor_devido.reais()));
    if (valor_devido.positivo()) {
        habilitar(true);
    } else {
        habilitar(false);
        mensagem::informacao(kTitulo, QString::fromUtf8(m_textos.semDividaAntes)
                                          + m_contraparte->fieldTexto(m_conta.cContraparteNome)
                                          + QString::fromUtf8(m_textos.semDividaDepois));
    }
}

// Runs its body only on the first show. bntVerificarClick runs before the fields are reset, so the
// "0,00" written here reaches the amount handlers only when something is owed. The account list is
// filled and then left blank, so a settlement has to name its account.
void TParcelasPorContraparte::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    bntVerificarClick();
    if (edAgora->isEnabled())
        edAgora->setFocus();
    edAgora->setText(QStringLiteral("0,00"));
    edJuros->setText(QStringLiteral("0,00"));
    edMulta->setText(QStringLiteral("0,00"));
    ed_pagamento->setEditText(QString());
    ed_documento->clear();
    ed_obs->clear();
    uParcelasComum::preencherContas(m_conta, edContaLacamento);
    edContaLacamento->setEditText(QString());
}

// The checks run in order and the first failure stops: permission, amounts readable, a positive
// amount, not above the balance, no negative charge, the four text fields filled, and then the
// confirmation. Example: with 500,00 owed, 600,00 is refused as above the open amount.
void TParcelasPorContraparte::bntQuitarClick()
{
    // Settling here is what the browser's receiving or paying does: the same key.
    if (!uPermissoes::verificar(m_sessao, m_conta.chaveQuitar, kTitulo))
        return;
    // Amounts are read as every money field reads them; what is no amount, or no money column
    // holds, is refused naming the field before anything is asked.
    if (!controles::lerValor(edAgora, nomeCampo(m_textos.rotuloAgora), &valor)
        || !controles::lerValor(edJuros, nomeCampo(m_textos.rotuloJuros), &juros)
        || !controles::lerValor(edMulta, QStringLiteral("Multa"), &multa))
        return;
    if (!valor.positivo()) {
        mensagem::aviso(kTitulo, QStringLiteral("Informe um valor positivo."));
        edAgora->setFocus();
        return;
    }
    if (valor > valor_devido) {
        mensagem::aviso(kTitulo, m_conta.recusaAcimaDoAbertoContraparte);
        edAgora->setFocus();
        return;
    }
    if (juros < TDinheiro()) {
        mensagem::aviso(kTitulo, QStringLiteral("Os juros não podem ser negativos."));
        edJuros->setFocus();
        return;
    }
    if (multa.negativo()) {
        mensagem::aviso(kTitulo, QStringLiteral("A multa não pode ser negativa."));
        edMulta->setFocus();
        return;
    }
    const std::pair<QWidget *, const char *> vazios[] = {
        {ed_pagamento, "Informe a forma de pagamento"},
        {edContaLacamento, "Informe a conta de lançamento."},
        {ed_documento, "Informe o campo \"Documento\"."},
        {ed_obs, "Informe o motivo (descrição) do lançamento."}};
    for (const auto &[campo, texto] : vazios) {
        if (comportamentoCampo::textoDe(campo).trimmed().isEmpty()) {
            mensagem::aviso(kTitulo, QString::fromUtf8(texto));
            campo->setFocus();
            return;
        }
    }
    const QString nome = m_contraparte->fieldTexto(m_conta.cContraparteNome);
    if (!mensagem::pergunta(kTitulo, QString::fromUtf8(m_textos.inicioPergunta)
                                         + funcaoMoeda::valorParaTextoAgrupado(valor.reais())
                                         + QStringLiteral(" com juros de: R$ ")
                                         + funcaoMoeda::valorParaTextoAgrupado(juros.reais())
                                         + (multa.positivo() ? QStringLiteral(" e Multa: R$ ") + funcaoMoeda::valorParaTextoAgrupado(multa.reais())
                                                             : QString())
                                         + QString::fromUtf8(m_textos.contrapartePergunta) + nome)) {
        mensagem::aviso(kTitulo, QStringLiteral("Operação cancelada!"));
        return;
    }
    // Cost and commission shares at the average rates of everything open.
    valor_de_custo = soma_totais.isZero() ? TDinheiro() : valor.parte(soma_custos.centavos(), soma_totais.centavos());
    comissao = soma_totais.isZero() ? TDinheiro() : valor.parte(soma_comissoes.centavos(), soma_totais.centavos());
    uContaOperacoes::TDistribuicao d;
    d.contraparte = m_codigo;
    d.valor = valor;
    // The fine is booked as interest received, as the single installment's receipt books it.
    d.juros = juros + multa;
    d.formaPagamento = ed_pagamento->currentText();
    d.contaLancamento = edContaLacamento->currentText();
    d.documento = ed_documento->text();
    d.obs = ed_obs->toPlainText();
    d.quando = QDateTime::currentDateTime();
    d.custo = valor_de_custo;
    d.comissao = comissao;
    const TResultado r = uContaOperacoes::distribuir(m_conta, d, m_sessao);
    // A refusal without a database error is shown as a warning, and a database error as an error
    // with the account's settle message. Either way the reload shows what is actually stored.
    if (!r.ok) {
        if (r.erroBanco.isEmpty())
            mensagem::aviso(kTitulo, r.recusa);
        else
            mensagem::erro(kTitulo, controles::textoErro(m_conta.erroQuitar, r.erroBanco));
        bntVerificarClick();
        return;
    }
    // Setting "0,00" fires the amount handler, which proposes charges for zero. The balance shown
    // right away is the old balance minus the amount paid, and the reload at the end replaces it
    // with the stored figures.
    edAgora->setText(QStringLiteral("0,00"));
    edJuros->setText(QStringLiteral("0,00"));
    edMulta->setText(QStringLiteral("0,00"));
    edValorDevido->setText(funcaoMoeda::valorParaMoedaExibicao((valor_devido - valor).reais()));
    mensagem::informacao(kTitulo, QStringLiteral("Operação concluída com sucesso!"));
    bntFechar->setFocus();
    fechar = true;
    bntVerificarClick();
}
