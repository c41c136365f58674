/*
 * Builds and runs the window that settles money on the current row of a list of installments.
 * executar puts that row in edit state, fills the amount with the open balance and the proposed
 * interest and fine, then shows the window modally. ConfirmarClick checks the payment form and the
 * amounts, asks for confirmation, and hands one settlement to uContaOperacoes::quitar, with the
 * fine booked inside the interest. The fechar flag is set only after a stored settlement: it keeps
 * executar from cancelling the row and keeps valorSaiu from warning while the window closes. The
 * texts and the account are held by reference, so they must outlive the window.
 */
#include "parcelas/uParcelasQuitar.h"

#include "contas/uCaixa.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "platform/comportamentoCampo.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/uDinheiro.h"
#include "parcelas/uParcelasComum.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using uParcelasComum::kTitulo;

namespace {
// A field's label without its colon, as refusals name it.
QString rotulo(const char *texto) { return QString::fromUtf8(texto).remove(QLatin1Char(':')); }
} // namespace

TParcelasQuitar::TParcelasQuitar(const TSessao &sessao, const TConta &conta, const TQuitarTextos &t, TDataSet *contas, QWidget *pai)
    : TJanelaEdicao(pai), m_sessao(sessao), m_contas(contas), m_conta(conta), m_textos(t)
{
    setObjectName(QString::fromLatin1(t.objeto));
    setWindowTitle(QString::fromUtf8(t.titulo));
    TDataSet *r = m_contas;

    auto *info = new QGroupBox(QStringLiteral("Informações da Conta"), this);
    auto *gi = new QGridLayout(info);
    int i = 0;
    for (const TQuitarTextos::Campo &k : t.informacoes) {
        auto *e = new QLineEdit(info);
        e->setObjectName(QString::fromLatin1(k.nome));
        e->setReadOnly(true);
        informacoes.append(e);
        // Fields go five to a row, each label directly above its field: the seventh field (i = 6)
        // gets its label in grid row 2 and its field in row 3, column 1.
        gi->addWidget(new QLabel(QString::fromUtf8(k.rotulo), info), (i / 5) * 2, i % 5);
        gi->addWidget(e, (i / 5) * 2 + 1, i % 5);
        TVinculo::vincular(e, r, QString::fromLatin1(k.coluna));
        ++i;
    }
    // A disabled group also keeps its read-only fields out of the focus chain, so Tab moves
    // straight to the amounts.
    info->setEnabled(false);

    ed_valor = new QLineEdit(this);
    ed_valor->setObjectName(QString::fromLatin1(t.edValor));
    ed_juros = new QLineEdit(this);
    ed_juros->setObjectName(QString::fromLatin1(t.edJuros));
    ed_multa = new QLineEdit(this);
    ed_multa->setObjectName(QStringLiteral("ed_multa"));
    QFont grande = font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 6);
    ed_valor->setFont(grande);
    ed_juros->setFont(grande);
    ed_multa->setFont(grande);
    ed_valor->setStyleSheet(QStringLiteral("color: green;"));
    ed_juros->setStyleSheet(QStringLiteral("color: blue;"));
    ed_multa->setStyleSheet(QStringLiteral("color: blue;"));
    // The amounts are this window's own values, read when confirmed: nothing is read back
    // from a shared cash row.
    fpagamento = new QComboBox(this);
    fpagamento->setObjectName(QStringLiteral("fpagamento"));
    fpagamento->setEditable(true);
    fpagamento->setInsertPolicy(QComboBox::NoInsert);
    fpagamento->addItems(uCaixa::formasPagamento());
    // With no item chosen, the editable combo starts empty, so the user must pick or type a form;
    // ConfirmarClick refuses an empty one.
    fpagamento->setCurrentIndex(-1);
    controles::maiusculas(fpagamento);
    controles::limitarAColuna(fpagamento, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_FPAGAMENTO"));
    Confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    Confirmar->setObjectName(QStringLiteral("Confirmar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    Confirmar->setAutoDefault(false);
    bntCancelar->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    g->addWidget(info, 0, 0, 1, 4);
    g->addWidget(new QLabel(QString::fromUtf8(t.rotuloValor), this), 1, 0);
    g->addWidget(new QLabel(QString::fromUtf8(t.rotuloJuros), this), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Multa:"), this), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Forma de Pagamento:"), this), 1, 3);
    g->addWidget(ed_valor, 2, 0);
    g->addWidget(ed_juros, 2, 1);
    g->addWidget(ed_multa, 2, 2);
    g->addWidget(fpagamento, 2, 3);
    g->addWidget(Confirmar, 3, 2);
    g->addWidget(bntCancelar, 3, 3);

    comportamentoCampo::campos({ed_valor, ed_juros, ed_multa, fpagamento});
    // The proposed amount is selected on entry, so typing replaces it. Leaving the field runs
    // valorSaiu, which warns when the amount is above the open balance.
    comportamentoCampo::selecionarTudo(ed_valor);
    comportamentoCampo::aoEntrar(ed_valor, [this] { comportamentoCampo::selecionarTudo(ed_valor); });
    comportamentoCampo::aoSair(ed_valor, [this] { valorSaiu(); });
    connect(Confirmar, &QPushButton::clicked, this, &TParcelasQuitar::ConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QWidget::close);
}

// A linear search by object name. It returns nullptr when no information field has that name, and
// ConfirmarClick copes with that.
QLineEdit *TParcelasQuitar::informacao(const char *nome) const
{
    for (QLineEdit *e : informacoes)
        if (e->objectName() == QLatin1String(nome))
            return e;
    return nullptr;
}

// The balance is worked out from the current row's total and settled columns, which m_conta names.
// It is read again on each call, so it follows whichever row is current.
TDinheiro TParcelasQuitar::emAberto() const
{
    TDataSet *r = m_contas;
    return uConta::emAberto(TDinheiro::deVariant(r->field(m_conta.cVrTotal)),
                            TDinheiro::deVariant(r->field(m_conta.cVrQuitado)));
}

// The base proposes the default TEncargos. executar shows whatever an override returns as the
// starting interest and fine.
uReceberCalculos::TEncargos TParcelasQuitar::encargosPropostos(const TDinheiro &) { return {}; }

void TParcelasQuitar::showEvent(QShowEvent *e)
{
    // The account's data shown whole (a supplier's full name, not its last letters).
    for (QLineEdit *i : std::as_const(informacoes))
        controles::mostrarTextoInteiro(i);
    TJanelaEdicao::showEvent(e);
    // Focus is set after the base handler has run, so it lands on the amount once the window is
    // shown.
    ed_valor->setFocus();
}

void TParcelasQuitar::valorSaiu()
{
    // A window that is closing or hidden gives no warning when the field loses focus.
    if (fechar || !isVisible())
        return;
    bool ok = false;
    const TDinheiro valor = funcaoMoeda::moedaParaDinheiro(ed_valor->text(), &ok);
    // Text that does not read is ignored here; ConfirmarClick refuses it. This is only a warning:
    // the typed amount stays and can still be confirmed down to the balance.
    if (ok && valor > emAberto()) {
        mensagem::simples(kTitulo, QString::fromUtf8(m_textos.avisoAcima));
        ed_valor->setFocus();
        ed_valor->selectAll();
    }
}

void TParcelasQuitar::ConfirmarClick()
{
    TDataSet *r = m_contas;
    // Trimming means spaces alone count as no payment form.
    if (fpagamento->currentText().trimmed().isEmpty()) {
        mensagem::aviso(kTitulo, QStringLiteral("Informe a forma de pagamento."));
        fpagamento->setFocus();
        return;
    }
    // Amounts that do not read or that no money column holds are refused as the fields refuse them.
    TDinheiro valor, juros, multa;
    if (!controles::lerValor(ed_valor, rotulo(m_textos.rotuloValor), &valor)
        || !controles::lerValor(ed_juros, rotulo(m_textos.rotuloJuros), &juros)
        || !controles::lerValor(ed_multa, QStringLiteral("Multa"), &multa))
        return;
    // The amount is checked against the balance before its sign. With 100,00 open, 150,00 is
    // refused with the account's own message.
    if (valor > emAberto()) {
        mensagem::aviso(kTitulo, m_conta.recusaAcimaDoAberto);
        ed_valor->setFocus();
        return;
    }
    // Nothing, or less than nothing, would write an empty or negative cash entry.
    if (!valor.positivo()) {
        mensagem::aviso(kTitulo, QStringLiteral("Informe um valor positivo."));
        ed_valor->setFocus();
        return;
    }
    // Zero interest and zero fine are accepted; only negatives are refused.
    if (juros.negativo()) {
        mensagem::aviso(kTitulo, QStringLiteral("Os juros não podem ser negativos."));
        ed_juros->setFocus();
        return;
    }
    if (multa.negativo()) {
        mensagem::aviso(kTitulo, QStringLiteral("A multa não pode ser negativa."));
        ed_multa->setFocus();
        return;
    }
    // This may be null if the texts name no such field. The question then ends without a name.
    const QLineEdit *nome = informacao(m_textos.edNomeContraparte);
    // The question shows the amounts that will be stored.
    if (!mensagem::pergunta(QString::fromUtf8(m_textos.tituloPergunta),
                            QString::fromUtf8(m_textos.inicioPergunta) + funcaoMoeda::valorParaTexto(valor)
                                + QStringLiteral(" e Juros: R$ ") + funcaoMoeda::valorParaTexto(juros)
                                + (multa.positivo() ? QStringLiteral(" e Multa: R$ ") + funcaoMoeda::valorParaTexto(multa) : QString())
                                + QString::fromUtf8(m_textos.contrapartePergunta) + (nome ? nome->text() : QString())))
        return;

    // The settlement names the installment by its code column on the current row.
    uContaOperacoes::TQuitacao q;
    q.codigoParcela = r->field(m_conta.cCodigo);
    q.valor = valor;
    // The fine is money received for the delay, as the interest is: one column, every total stays right.
    q.juros = juros + multa;
    q.formaPagamento = fpagamento->currentText();
    // The time of the settlement is the local clock at the moment of confirmation.
    q.quando = QDateTime::currentDateTime();
    const TResultado res = uContaOperacoes::quitar(m_conta, q, m_sessao);
    if (!res.ok) {
        // Nothing was stored; the window stays as it was.
        if (res.erroBanco.isEmpty()) {
            // An empty erroBanco means the core refused the settlement. Focus goes to the interest
            // only when the refusal is about negative interest, otherwise to the amount.
            mensagem::aviso(kTitulo, res.recusa);
            (res.motivo == TResultado::Motivo::JurosNegativo ? ed_juros : ed_valor)->setFocus();
        } else {
            // A database error is shown with the account's text for a failed settlement.
            // falhaComoErro picks whether the box uses an error icon or an information icon.
            const QString texto = controles::textoErro(m_conta.erroQuitar, res.erroBanco);
            m_textos.falhaComoErro ? mensagem::erro(kTitulo, texto) : mensagem::informacao(kTitulo, texto);
        }
        return;
    }
    // The window keeps showing this payment until it is gone.
    mensagem::informacao(kTitulo, QStringLiteral("Operação concluída com sucesso!"));
    // fechar is set before close, so valorSaiu stays quiet during the close and executar does not
    // cancel again.
    fechar = true;
    close();
    // The core wrote both rows: the pending installment gives way to what is stored.
    try {
        // Cancelling drops the edit state opened in executar, and the refresh reloads what the
        // core stored. A failure to reload is swallowed because the settlement is already written.
        r->cancel();
        r->refresh();
    } catch (const EBancoErro &) {
    }
}

void TParcelasQuitar::descartar()
{
    // Cancelling the row discards whatever edits were pending on the installment.
    m_contas->cancel();
}

void TParcelasQuitar::executar()
{
    TDataSet *r = m_contas;
    try {
        // The row stays in edit state for as long as the window is open. The balance is read after
        // edit() from the same current row.
        r->edit();
        const TDinheiro aberto = emAberto();
        ed_valor->setText(funcaoMoeda::valorParaTexto(aberto));
        const uReceberCalculos::TEncargos e = encargosPropostos(aberto);
        ed_juros->setText(funcaoMoeda::valorParaTexto(e.juros));
        ed_multa->setText(funcaoMoeda::valorParaTexto(e.multa));
        executarModal(this);
        // Closing without a stored settlement leaves the row as it was.
        if (!fechar)
            r->cancel();
    } catch (const EBancoErro &e) {
        // A database error at any step, including before the window is shown, cancels the edit and
        // reports the error's message.
        r->cancel();
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}
