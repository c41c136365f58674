/*
 * An add-and-edit window for one cash book entry, with its widgets bound to the columns of a data
 * set that adicionar or editar has put into append or edit mode. While adding, each change to an
 * amount works the balance out again from the latest balance read on the first show.
 * bntConfirmarClick checks the fields in screen order, reads every amount, asks with a summary,
 * and hands the entry as values to uContaOperacoes to post it or change it. adicionar and editar
 * then cancel the data set's own change and return the fechar flag that a successful save sets.
 */
#include "cashbook/uModuloCaixaEditar.h"

#include "cashbook/uModuloCaixaConferir.h"

#include "contas/uCaixa.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "contas/uListaContas.h"
#include "core/uGlobais.h"
#include "core/uModuloPedirSenha.h"
#include "core/uPesquisas.h"
#include "platform/comportamentoCampo.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "platform/uProgresso.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>

namespace {
// Title of the warnings and questions raised in this window.
const QString kTitulo = QStringLiteral("Mensagem");

// Builds a line edit owned by pai and named so that it can be found by object name.
QLineEdit *novoEdit(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// Works on a copy of the widget's font, which is then set back in bold.
void negrito(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}
} // namespace

TformModuloCaixaEditar::TformModuloCaixaEditar(const TSessao &sessao, TDataSet *caixa, QWidget *pai)
    : TJanelaEdicao(pai), m_sessao(sessao), m_caixa(caixa)
{
    setObjectName(QStringLiteral("formModuloCaixaEditar"));
    setWindowTitle(QStringLiteral(".:: Livro do Caixa - Adicionar/Editar  ::."));
    TDataSet *c = m_caixa;

    auto *g = new QGridLayout(this);
    g->setContentsMargins(8, 8, 8, 8);
    auto rotulo = [this](const QString &t) { return new QLabel(t, this); };

    // The code column is shown, but it can be neither typed into nor reached by focus.
    DBEdit1 = novoEdit(this, "DBEdit1");
    DBEdit1->setEnabled(false);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    comportamentoCampo::somenteLeitura(DBEdit1);
    ed_conta = new QComboBox(this);
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    // Editable with no insert policy: the user may type an account that is not in the list, and
    // the typed text is not added to the list.
    ed_conta->setEditable(true);
    ed_conta->setInsertPolicy(QComboBox::NoInsert);
    negrito(ed_conta);
    ed_documento = novoEdit(this, "ed_documento");
    negrito(ed_documento);
    ed_dt_emissao = novoEdit(this, "ed_dt_emissao");
    ed_hr_emissao = novoEdit(this, "ed_hr_emissao");
    // Date and hour are filled by adicionar and kept read-only; ClickFocus keeps them out of the
    // Tab chain.
    for (QLineEdit *e : {ed_dt_emissao, ed_hr_emissao}) {
        e->setFocusPolicy(Qt::ClickFocus);
        comportamentoCampo::somenteLeitura(e);
    }
    ed_Vr_Custo = novoEdit(this, "ed_Vr_Custo");
    ed_entrada = novoEdit(this, "ed_entrada");
    ed_saida = novoEdit(this, "ed_saida");
    ed_juros_recebidos = novoEdit(this, "ed_juros_recebidos");
    ed_juros_pagos = novoEdit(this, "ed_juros_pagos");
    ed_saldo_caixa = novoEdit(this, "ed_saldo_caixa");
    ed_funcionario_codigo = novoEdit(this, "ed_funcionario_codigo");
    ed_funcionario = new QComboBox(this);
    ed_funcionario->setObjectName(QStringLiteral("ed_funcionario"));
    PesquisarCliente = controles::imagemPesquisa(this, "PesquisarCliente", QStringLiteral("Pesquisar funcionário"));
    // The event filter below turns a mouse release on this image into a staff search.
    PesquisarCliente->installEventFilter(this);
    ed_comissao = novoEdit(this, "ed_comissao");
    for (QLineEdit *e : {ed_Vr_Custo, ed_entrada, ed_saida, ed_comissao})
        negrito(e);
    ed_pagamento = new QComboBox(this);
    ed_pagamento->setObjectName(QStringLiteral("ed_pagamento"));
    ed_pagamento->setEditable(true);
    ed_pagamento->setInsertPolicy(QComboBox::NoInsert);
    ed_pagamento->addItems(uCaixa::formasPagamento());
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    // Tab leaves the notes field instead of being typed into it.
    ed_obs->setTabChangesFocus(true);
    bntConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    negrito(bntConfirmar);
    negrito(bntCancelar);
    bntConfirmar->setAutoDefault(false);
    bntCancelar->setAutoDefault(false);

    int l = 0;
    g->addWidget(rotulo(QStringLiteral("Código")), l, 0);
    g->addWidget(rotulo(QStringLiteral("Conta")), l, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Documento")), l, 3);
    g->addWidget(rotulo(QStringLiteral("Dt. Emissão")), l, 4);
    g->addWidget(rotulo(QStringLiteral("Hr. Emissão")), l++, 5);
    g->addWidget(DBEdit1, l, 0);
    g->addWidget(ed_conta, l, 1, 1, 2);
    g->addWidget(ed_documento, l, 3);
    g->addWidget(ed_dt_emissao, l, 4);
    g->addWidget(ed_hr_emissao, l++, 5);
    // Six captions sit on one row with their six fields right below, in columns 0 to 5; both lists
    // must keep the same length and order.
    const QStringList valores{QStringLiteral("Valor Custo"), QStringLiteral("Entrada de Caixa"), QStringLiteral("Saída de Caixa"),
                              QStringLiteral("Juros Rececidos"), QStringLiteral("Juros Pagos"), QStringLiteral("Saldo em Caixa")};
    const QList<QLineEdit *> campos{ed_Vr_Custo, ed_entrada, ed_saida, ed_juros_recebidos, ed_juros_pagos, ed_saldo_caixa};
    for (int i = 0; i < valores.size(); ++i) {
        g->addWidget(rotulo(valores[i]), l, i);
        g->addWidget(campos[i], l + 1, i);
    }
    l += 2;
    g->addWidget(rotulo(QStringLiteral("Cod. Fun.")), l, 0);
    g->addWidget(rotulo(QStringLiteral("Nome do Funcionario")), l, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Comissão")), l, 4);
    g->addWidget(rotulo(QStringLiteral("Forma de Pagamento")), l++, 5);
    g->addWidget(ed_funcionario_codigo, l, 0);
    g->addWidget(ed_funcionario, l, 1, 1, 2);
    g->addWidget(PesquisarCliente, l, 3);
    g->addWidget(ed_comissao, l, 4);
    g->addWidget(ed_pagamento, l++, 5);
    g->addWidget(rotulo(QStringLiteral("Observações/Descrição/Motivo")), l++, 0, 1, 6);
    g->addWidget(ed_obs, l++, 0, 1, 6);
    g->addWidget(bntConfirmar, l, 4);
    g->addWidget(bntCancelar, l, 5);
    // The size is fixed, and the window is at least 760 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(760, 0)));

    // Tab walks the editable fields in screen order and ends on the two buttons.
    setTabOrder(ed_conta, ed_documento);
    setTabOrder(ed_documento, ed_Vr_Custo);
    setTabOrder(ed_Vr_Custo, ed_entrada);
    setTabOrder(ed_entrada, ed_saida);
    setTabOrder(ed_saida, ed_juros_recebidos);
    setTabOrder(ed_juros_recebidos, ed_juros_pagos);
    setTabOrder(ed_juros_pagos, ed_saldo_caixa);
    setTabOrder(ed_saldo_caixa, ed_funcionario_codigo);
    setTabOrder(ed_funcionario_codigo, ed_funcionario);
    setTabOrder(ed_funcionario, ed_comissao);
    setTabOrder(ed_comissao, ed_pagamento);
    setTabOrder(ed_pagamento, ed_obs);
    setTabOrder(ed_obs, bntConfirmar);
    setTabOrder(bntConfirmar, bntCancelar);

    TVinculo::vincular(DBEdit1, c, QStringLiteral("CAIXA_CODIGO"));
    TVinculo::vincular(ed_conta, c, QStringLiteral("CAIXA_CONTA"));
    TVinculo::vincular(ed_documento, c, QStringLiteral("CAIXA_DOCUMENTO"));
    TVinculo::vincular(ed_dt_emissao, c, QStringLiteral("CAIXA_DATA"));
    TVinculo::vincular(ed_hr_emissao, c, QStringLiteral("CAIXA_HORA"));
    TVinculo::vincular(ed_Vr_Custo, c, QStringLiteral("CAIXA_VCUSTO"));
    TVinculo::vincular(ed_entrada, c, QStringLiteral("CAIXA_ENTRADA"));
    TVinculo::vincular(ed_saida, c, QStringLiteral("CAIXA_SAIDA"));
    TVinculo::vincular(ed_juros_recebidos, c, QStringLiteral("CAIXA_RJUROS"));
    TVinculo::vincular(ed_juros_pagos, c, QStringLiteral("CAIXA_PJUROS"));
    TVinculo::vincular(ed_saldo_caixa, c, QStringLiteral("CAIXA_VATUAL"));
    TVinculo::vincular(ed_funcionario_codigo, c, QStringLiteral("CAIXA_FUNCIONARIO"));
    // Bound to the same CAIXA_FUNCIONARIO column as the code edit, through FUN_CODIGO and FUN_NOME
    // of qFuncionarios.
    TVinculo::vincularLookup(ed_funcionario, c, QStringLiteral("CAIXA_FUNCIONARIO"), formBanco->qFuncionarios,
                             QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
    TVinculo::vincular(ed_comissao, c, QStringLiteral("CAIXA_VCOMISSAO"));
    TVinculo::vincular(ed_pagamento, c, QStringLiteral("CAIXA_FPAGAMENTO"));
    TVinculo::vincular(ed_obs, c, QStringLiteral("CAIXA_OBS"));
    controles::maiusculas(ed_conta);
    controles::maiusculas(ed_documento);
    controles::maiusculas(ed_pagamento);

    comportamentoCampo::campos({ed_conta, ed_documento, ed_Vr_Custo, ed_entrada, ed_saida, ed_juros_recebidos,
                                ed_juros_pagos, ed_saldo_caixa, ed_funcionario_codigo, ed_funcionario, ed_comissao,
                                ed_pagamento, ed_obs});
    for (QLineEdit *e : {ed_Vr_Custo, ed_entrada, ed_saida, ed_juros_recebidos, ed_juros_pagos, ed_comissao})
        comportamentoCampo::selecionarAoClicar(e);

    // A typed cost becomes the default amount paid out.
    comportamentoCampo::aoEntrar(ed_saida, [this] {
        // Acts only while the entry is being inserted or edited. Example: a cost of 80.00 with an
        // empty or zero outflow gives 80.00 on entering the field, while an outflow of 50.00 is
        // left alone.
        TDataSet *c = m_caixa;
        if (c->estado() == TDataSet::Navegando || c->estado() == TDataSet::Inativo)
            return;
        const QVariant saida = c->field(QStringLiteral("CAIXA_SAIDA"));
        // A refused amount stays as typed (text): it is no empty field to fill.
        if (saida.isNull() || (saida.metaType().id() != QMetaType::QString && saida.toDouble() <= 0))
            c->setField(QStringLiteral("CAIXA_SAIDA"), c->field(QStringLiteral("CAIXA_VCUSTO")));
    });
    // Only the five amount columns trigger a new balance. CAIXA_VATUAL is not among them, so the
    // balance that recalcularSaldo writes does not trigger it again.
    connect(c, &TDataSet::campoMudou, this, [this](const QString &nome) {
        static const QStringList dinheiro{QStringLiteral("CAIXA_VCUSTO"), QStringLiteral("CAIXA_ENTRADA"),
                                          QStringLiteral("CAIXA_SAIDA"), QStringLiteral("CAIXA_RJUROS"),
                                          QStringLiteral("CAIXA_PJUROS")};
        if (dinheiro.contains(nome))
            recalcularSaldo();
    });
    connect(bntConfirmar, &QPushButton::clicked, this, &TformModuloCaixaEditar::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TformModuloCaixaEditar::recalcularSaldo()
{
    TDataSet *c = m_caixa;
    // Works only while adding a row that is still being inserted; an edit's balance is worked out
    // in bntConfirmarClick.
    if (!e_adicionar || c->estado() != TDataSet::Inserindo)
        return;
    auto v = [c](const char *n) { return c->field(QString::fromLatin1(n)).toDouble(); };
    // An amount refused as typed stays in its column as text: no balance is worked out of it.
    for (const char *n : {"CAIXA_ENTRADA", "CAIXA_RJUROS", "CAIXA_SAIDA", "CAIXA_PJUROS"})
        if (c->field(QString::fromLatin1(n)).metaType().id() == QMetaType::QString)
            return;
    // Applies the book's rule: with 1000.00 before, 200.00 in, 10.00 interest received, 50.00 out
    // and 5.00 interest paid, the balance shown becomes 1155.00.
    c->setField(QStringLiteral("CAIXA_VATUAL"),
                uCaixa::saldoApos(caixa_valor_atual_antes, v("CAIXA_ENTRADA"), v("CAIXA_RJUROS"), v("CAIXA_SAIDA"),
                                  v("CAIXA_PJUROS")));
}

void TformModuloCaixaEditar::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    // The preparation below runs on the first show only.
    if (m_mostrado)
        return;
    m_mostrado = true;
    ed_conta->setFocus();
    TDataSet *c = m_caixa;
    if (e_adicionar) {
        // A new entry's balance is the latest one plus its amounts, taken when it is posted:
        // shown, never typed.
        ed_saldo_caixa->setReadOnly(true);
        ed_saldo_caixa->setFocusPolicy(Qt::NoFocus);
        comportamentoCampo::somenteLeitura(ed_saldo_caixa);
        // A failed read is passed over, and the balance keeps the zero that adicionar wrote.
        try {
            caixa_valor_atual_antes = uCaixa::saldoAnterior(m_sessao.conexao());
            c->setField(QStringLiteral("CAIXA_VATUAL"), caixa_valor_atual_antes);
        } catch (const EBancoErro &) {
        }
    }
    // The account list; whatever fails leaves it partly filled, the user can type any account.
    const QString texto = ed_conta->currentText();
    // The typed text is saved first because clear empties it; signals are blocked so that clearing
    // and refilling report no change.
    ed_conta->blockSignals(true);
    ed_conta->clear();
    try {
        // The shared qExecuta query is closed once the list has been read.
        TDataSet *q = formBanco->qExecuta;
        uListaContas::abrir(q, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_CONTA"));
        for (q->first(); !q->eof(); q->next())
            ed_conta->addItem(q->fieldTexto(QStringLiteral("CAIXA_CONTA")));
        // An empty result still leaves one empty item in the list.
        if (q->isEmpty())
            ed_conta->addItem(QString());
        q->close();
    } catch (const EBancoErro &) {
    }
    // The text held before the clear comes back, then signals are let through again.
    ed_conta->setEditText(texto);
    ed_conta->blockSignals(false);
}

bool TformModuloCaixaEditar::eventFilter(QObject *o, QEvent *e)
{
    // Only a release on the search image is handled here; it is consumed, and every other event
    // goes to the base class.
    if (o == PesquisarCliente && e->type() == QEvent::MouseButtonRelease) {
        pesquisarFuncionario();
        return true;
    }
    return TJanelaEdicao::eventFilter(o, e);
}

void TformModuloCaixaEditar::pesquisarFuncionario()
{
    const auto e = uPesquisas::escolherFuncionario(this, m_sessao);
    // If nothing is chosen, the staff member stays as it was.
    if (!e)
        return;
    try {
        // A failure to write the code is shown with the database message.
        m_caixa->setField(QStringLiteral("CAIXA_FUNCIONARIO"), e->codigo);
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
}

void TformModuloCaixaEditar::bntConfirmarClick()
{
    // A field and the warning shown when its text is empty.
    struct Checagem {
        QWidget *campo;
        const char *mensagem;
    };
    const Checagem checagens[] = {
        {ed_conta, "Preencha a conta de lançamento."},
        {ed_documento, "Preencha o campo \"Documento\"."},
        {ed_dt_emissao, "Informe da data de emissão."},
        {ed_hr_emissao, "Informe da hora de emissão."},
        {ed_Vr_Custo, "Informe o valor de custo, ou deixe zerado!"},
        {ed_entrada, "Informe o valor de entrada, ou deixe zerado!"},
        {ed_saida, "Informe o valor de saída, ou deixe zerado!"},
        {ed_juros_recebidos, "Informe os juros recebidos, ou deixe zerado!"},
        {ed_juros_pagos, "Informe os juros pagos, ou deixe zerado!"},
        {ed_funcionario_codigo, "Informe o funcionário."},
    };
    // The first empty field in the list wins: its warning is shown, it takes the focus, and
    // nothing after it is checked.
    for (const Checagem &k : checagens) {
        if (comportamentoCampo::textoDe(k.campo).trimmed().isEmpty()) {
            mensagem::aviso(kTitulo, QString::fromUtf8(k.mensagem));
            k.campo->setFocus();
            return;
        }
    }
    // A staff code with no name selected in the combo is refused as if it were empty.
    if (ed_funcionario->currentIndex() < 0) {
        mensagem::aviso(kTitulo, QStringLiteral("Informe o funcionário."));
        ed_funcionario_codigo->setFocus();
        return;
    }
    // These checks are kept apart so that the combo test falls between them, in screen order.
    const Checagem fim[] = {
        {ed_comissao, "Informe se houve valor de comissão, ou deixe zerado!"},
        {ed_pagamento, "Informe a forma de pagamento"},
        {ed_obs, "Informe o motivo do lançamento."},
    };
    for (const Checagem &k : fim) {
        if (comportamentoCampo::textoDe(k.campo).trimmed().isEmpty()) {
            mensagem::aviso(kTitulo, QString::fromUtf8(k.mensagem));
            k.campo->setFocus();
            return;
        }
    }
    TDataSet *c = m_caixa;
    // Every amount read as every money field reads it, refused naming the field before
    // anything is asked; the question shows what will be stored.
    struct Valor {
        QLineEdit *campo;
        const char *coluna;
        TDinheiro v;
    };
    // Later code reaches these by position: 0 inflow, 1 outflow, 2 interest received, 3 interest
    // paid, 4 cost, 5 commission, 6 balance.
    Valor valores[] = {{ed_entrada, "CAIXA_ENTRADA", {}},         {ed_saida, "CAIXA_SAIDA", {}},
                       {ed_juros_recebidos, "CAIXA_RJUROS", {}},  {ed_juros_pagos, "CAIXA_PJUROS", {}},
                       {ed_Vr_Custo, "CAIXA_VCUSTO", {}},         {ed_comissao, "CAIXA_VCOMISSAO", {}},
                       {ed_saldo_caixa, "CAIXA_VATUAL", {}}};
    QVector<QPair<QString, TDinheiro>> pergunta;
    for (Valor &v : valores) {
        // Each amount is named by its column's caption, both in a refusal and in the question.
        const QString nome = c->campo(QString::fromLatin1(v.coluna)).rotulo;
        if (!controles::lerValor(v.campo, nome, &v.v))
            return;
        // A new entry's balance is worked out when it is posted; amounts left at zero say nothing.
        if (!v.v.isZero() && v.campo != ed_saldo_caixa)
            pergunta.append({nome, v.v});
    }
    // An edit stores the balance typed, or else the balance before this entry plus its new amounts:
    // the question shows that one, not what the field showed before the amounts changed.
    const bool saldoDigitado = !e_adicionar && c->campoAlterado(QStringLiteral("CAIXA_VATUAL"));
    if (!e_adicionar) {
        // The field's own value is the fallback, used when the balance was typed or when the
        // lookup below fails.
        TDinheiro saldo = valores[6].v;
        if (!saldoDigitado) {
            try {
                const qlonglong codigo = c->field(QStringLiteral("CAIXA_CODIGO")).toLongLong();
                const uCaixa::TLancamentoCaixa antes = uCaixa::lancamento(codigo, m_sessao.conexao());
                // The balance before this entry is its stored balance less its own old amounts.
                // Example: a stored 1155.00 built from 200.00 in, 10.00 and 5.00 interest and
                // 50.00 out leaves 1000.00 before; a new inflow of 300.00 then gives 1255.00.
                const TDinheiro anterior = uCaixa::saldoGravado(codigo, m_sessao.conexao())
                                           - uCaixa::saldoApos(TDinheiro(), antes.entrada, antes.rjuros, antes.saida, antes.pjuros);
                saldo = uCaixa::saldoApos(anterior, valores[0].v, valores[2].v, valores[1].v, valores[3].v);
            } catch (const EBancoErro &) {
            }
        }
        pergunta.append({c->campo(QStringLiteral("CAIXA_VATUAL")).rotulo, saldo});
    }
    // At least one of inflow and outflow must be above zero; interest alone, or both at zero, is
    // refused.
    if (!valores[0].v.positivo() && !valores[1].v.positivo()) {
        mensagem::aviso(kTitulo, QStringLiteral("ATENÇÃO: O valor de Entrada ou Saída tem que ser maior que zero!"));
        return;
    }
    // The question lists each non-zero amount and, in an edit, the balance that will be stored.
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Confirmar salvamento de dados desta conta?") + controles::textoValores(pergunta)))
        return;
    // The row as values: the one writer takes them, never this window's data set.
    uCaixa::TLancamentoCaixa l;
    l.conta = c->field(QStringLiteral("CAIXA_CONTA")).toString();
    l.documento = c->field(QStringLiteral("CAIXA_DOCUMENTO")).toString();
    // Date and hour come from two columns and are joined into one moment.
    l.quando = QDateTime(c->field(QStringLiteral("CAIXA_DATA")).toDate(), c->field(QStringLiteral("CAIXA_HORA")).toTime());
    l.entrada = valores[0].v;
    l.saida = valores[1].v;
    l.rjuros = valores[2].v;
    l.pjuros = valores[3].v;
    l.custo = valores[4].v;
    l.comissao = valores[5].v;
    l.forma = c->field(QStringLiteral("CAIXA_FPAGAMENTO")).toString();
    // The staff code and CAIXA_VPAGAMENTO go as raw values; CAIXA_VPAGAMENTO has no widget in this
    // window.
    l.funcionario = c->field(QStringLiteral("CAIXA_FUNCIONARIO"));
    l.obs = c->fieldTexto(QStringLiteral("CAIXA_OBS"));
    l.vpagamento = c->field(QStringLiteral("CAIXA_VPAGAMENTO"));
    // A new entry's balance is taken at this moment from the latest entry, whatever was shown.
    // A change brings every later balance in line with it; a balance typed here is kept.
    TResultado r;
    // Posting needs both the add flag and a row still being inserted; anything else goes as a
    // change to the existing code.
    if (e_adicionar && c->estado() == TDataSet::Inserindo) {
        // A new entry is marked as typed by hand, with its other origin members left empty.
        l.origens = {{QString::fromLatin1(uCaixa::origem::kManual), {}, {}, {}, {}}};
        r = uContaOperacoes::novoLancamento(l, m_sessao);
    } else {
        // The typed balance is passed only when its column was changed; otherwise the null pointer
        // leaves the balance to be worked out.
        r = uContaOperacoes::alterarLancamento(c->field(QStringLiteral("CAIXA_CODIGO")).toLongLong(), l,
                                               saldoDigitado ? &valores[6].v : nullptr, m_sessao,
                                               progresso::barra(this, QStringLiteral("Recalculando os saldos do caixa...")));
    }
    // On any refusal or error the window stays open with what was typed. A refusal because later
    // balances were already broken offers the check dialog, missing permission gives a warning,
    // and anything else shows the database error.
    if (!r.ok) {
        if (r.motivo == TResultado::Motivo::QuebraAdiante)
            TformModuloCaixaConferir::oferecerCorrecao(this, m_sessao, kTitulo, r.recusa);
        else if (r.motivo == TResultado::Motivo::SemPermissao)
            mensagem::aviso(kTitulo, r.recusa);
        else
            mensagem::erro(globais::tituloMensagem(), r.erroBanco);
        return;
    }
    // adicionar and editar read this as their result once the window closes.
    fechar = true;
    mensagem::simples(kTitulo, QStringLiteral("Dados salvos com sucesso!"));
    close();
}

// Drops the data set's pending change, leaving the stored row as it was.
void TformModuloCaixaEditar::descartar() { m_caixa->cancel(); }

// Opens the data set if needed, appends a row dated now with every amount at zero and the session
// user as staff, and runs the window modally. Returns whether the entry was saved.
bool TformModuloCaixaEditar::adicionar(QWidget *pai, const TSessao &sessao, TDataSet *caixa)
{
    TDataSet *c = caixa;
    bool salvo = false;
    try {
        if (!c->isOpen())
            c->open();
        c->append();
        const QDateTime agora = QDateTime::currentDateTime();
        c->setField(QStringLiteral("CAIXA_DATA"), agora.date());
        c->setField(QStringLiteral("CAIXA_HORA"), agora.time());
        for (const char *n : {"CAIXA_VCUSTO", "CAIXA_ENTRADA", "CAIXA_SAIDA", "CAIXA_RJUROS", "CAIXA_PJUROS",
                              "CAIXA_VATUAL", "CAIXA_VCOMISSAO"})
            c->setField(QString::fromLatin1(n), 0.0);
        c->setField(QStringLiteral("CAIXA_FUNCIONARIO"), sessao.usuario());
        TformModuloCaixaEditar f(sessao, caixa, pai);
        f.e_adicionar = true;
        executarModal(&f);
        salvo = f.fechar;
        // The appended row is always cancelled, even after a save, because the entry was stored
        // through uContaOperacoes; refresh then reads it back as stored before moving to the first
        // row.
        c->cancel();
        c->refresh();
        c->first();
    } catch (const EBancoErro &e) {
        // On a database error the append is undone before the message is shown.
        c->cancel();
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
    return salvo;
}

// Asks for the password first; a refusal returns false and leaves the data set untouched.
bool TformModuloCaixaEditar::editar(QWidget *pai, const TSessao &sessao, TDataSet *caixa)
{
    TDataSet *c = caixa;
    if (!TformModuloPedirSenha::confirmar(pai, sessao))
        return false;
    bool salvo = false;
    try {
        // Puts the data set's current row into edit mode before the window binds to it.
        c->edit();
        TformModuloCaixaEditar f(sessao, caixa, pai);
        f.e_adicionar = false;
        executarModal(&f);
        salvo = f.fechar;
        // What was saved is read back as stored, with the balances after it.
        c->cancel();
        if (salvo)
            c->refresh();
    } catch (const EBancoErro &e) {
        c->cancel();
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
    return salvo;
}
