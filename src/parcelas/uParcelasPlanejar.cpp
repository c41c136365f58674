/*
 * Splits one bill or sale into installments: the plan is built in the kind's scratch table, shown,
 * and then saved. The constructor lays out the header, the plan options and a grid over the
 * scratch table. The commission fields exist only when the account has a commission, and the
 * down-payment fields only for incoming accounts. Generating checks the fields, asks
 * uContaOperacoes::planejar for the plan, writes each installment to the scratch table in one
 * transaction and locks the header. Clearing deletes every scratch row and unlocks it. Confirming
 * passes the kept plan and the header to salvarPlano and closes the window only when that
 * succeeds.
 */
#include "parcelas/uParcelasPlanejar.h"

#include "contas/uCaixa.h"
#include "contas/uConta.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uPesquisas.h"
#include "platform/comportamentoCampo.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/uDinheiro.h"
#include "parcelas/uParcelasComum.h"
#include "platform/uDataSource.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using uParcelasComum::kTitulo;

TParcelasPlanejar::TParcelasPlanejar(const TSessao &sessao, const TConta &conta, const TPlanejarTextos &t, TDataSet *contas, QWidget *pai)
    : TJanelaEdicao(pai), m_sessao(sessao), m_contas(contas), m_conta(conta), m_textos(t)
{
    setObjectName(QString::fromLatin1(t.objeto));
    setWindowTitle(QString::fromUtf8(t.titulo));
    auto edit = [](QWidget *pai, const char *nome) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    // One validator shared by the counterparty and employee code fields; it takes only digits and
    // lets the field be empty, so an empty code is caught later by the generate checks.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);

    ed_conta = new QComboBox(this);
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    ed_conta->setEditable(true);
    ed_conta->setInsertPolicy(QComboBox::NoInsert);
    ed_documento = edit(this, "ed_documento");
    ed_codigo_contraparte = edit(this, t.edCodigo);
    ed_codigo_contraparte->setPlaceholderText(QStringLiteral("Código..."));
    ed_codigo_contraparte->setValidator(digitos);
    ed_nome_contraparte = edit(this, t.edNome);
    ed_nome_contraparte->setReadOnly(true);
    ImageContraparte = controles::imagemPesquisa(this, t.imagem, QString::fromUtf8(t.dicaImagem));
    ed_valor_custo = edit(this, "ed_valor_custo");
    ed_valor_total = edit(this, "ed_valor_total");
    // The commission fields and ImageFuncionario are built only here. Everywhere else they are
    // tested for nullptr before use.
    if (conta.temComissao) {
        ed_vr_comissao = edit(this, "ed_vr_comissao");
        ed_funcionario_codigo = edit(this, "ed_funcionario_codigo");
        ed_funcionario_codigo->setValidator(digitos);
        ed_funcionario_nome = edit(this, "ed_funcionario_nome");
        ed_funcionario_nome->setReadOnly(true);
        ImageFuncionario = controles::imagemPesquisa(this, "ImageFuncionario", QStringLiteral("Pesquisar funcionário"));
    }
    // ed_vr_comissao is nullptr for accounts without a commission, so the loop skips it.
    for (QLineEdit *e : {ed_valor_custo, ed_valor_total, ed_vr_comissao})
        if (e)
            e->setText(QStringLiteral("0,00"));
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    ed_obs->setMaximumHeight(60);

    grupo_parcelado = new QGroupBox(
        QStringLiteral("Configure as opções abaixo para gerar pagamento parcelado para esta Venda"), this);
    grupo_parcelado->setObjectName(QStringLiteral("grupo_parcelado"));
    parcelas = edit(grupo_parcelado, "parcelas");
    parcelas->setText(QStringLiteral("1"));
    parcelas->setPlaceholderText(QStringLiteral("N° Parc."));
    parcelas->setMaximumWidth(50);
    vencimento = new QDateEdit(grupo_parcelado);
    vencimento->setObjectName(QStringLiteral("vencimento"));
    vencimento->setCalendarPopup(true);
    vencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    bntAddPagmento = new QPushButton(QStringLiteral("Confirmar Parcelas"), grupo_parcelado);
    bntAddPagmento->setObjectName(QStringLiteral("bntAddPagmento"));
    bntLimpar = new QPushButton(QStringLiteral("Limpar Parcelas (Excluir Tudo)"), grupo_parcelado);
    bntLimpar->setObjectName(QStringLiteral("bntLimpar"));
    auto *gp = new QHBoxLayout(grupo_parcelado);
    gp->addWidget(new QLabel(QStringLiteral("Parc.:"), grupo_parcelado));
    gp->addWidget(parcelas);
    if (t.rotuloVencimento)
        gp->addWidget(new QLabel(QString::fromUtf8(t.rotuloVencimento), grupo_parcelado));
    gp->addWidget(vencimento);
    // Only incoming accounts get a down payment. For the others, ed_entrada and ed_forma_entrada
    // stay nullptr, and generating skips the down-payment checks.
    if (conta.sentido == TConta::Sentido::Entrada) {
        ed_entrada = edit(grupo_parcelado, "ed_entrada");
        ed_entrada->setText(QStringLiteral("0,00"));
        ed_entrada->setMaximumWidth(110);
        ed_forma_entrada = new QComboBox(grupo_parcelado);
        ed_forma_entrada->setObjectName(QStringLiteral("ed_forma_entrada"));
        ed_forma_entrada->setEditable(true);
        ed_forma_entrada->setInsertPolicy(QComboBox::NoInsert);
        ed_forma_entrada->addItems(uCaixa::formasPagamento());
        // No form of payment is chosen at first, so a positive down payment must have one picked
        // before the plan is made.
        ed_forma_entrada->setCurrentIndex(-1);
        controles::maiusculas(ed_forma_entrada);
        controles::limitarAColuna(ed_forma_entrada, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_FPAGAMENTO"));
        gp->addWidget(new QLabel(QStringLiteral("Entrada:"), grupo_parcelado));
        gp->addWidget(ed_entrada);
        gp->addWidget(ed_forma_entrada);
    }
    gp->addWidget(bntAddPagmento);
    gp->addWidget(bntLimpar);

    DBGrid1 = new TGrade(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid shows the kind's scratch table, the same table that generating writes into and
    // Limpar empties.
    DBGrid1->setFonte(uParcelasComum::fontes(conta).dsTemp, t.colunas);
    lbTotalPlano = new QLabel(this);
    lbTotalPlano->setObjectName(QStringLiteral("lbTotalPlano"));
    bntConfirmar = new QPushButton(QStringLiteral("Confirmar (Salvar)"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntConfirmar->setEnabled(false);
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    // With auto-default off, Enter in a field does not press one of these buttons.
    for (QPushButton *b : {bntAddPagmento, bntLimpar, bntConfirmar, bntCancelar})
        b->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    using uParcelasComum::TLinhaCabecalho;
    // Without a commission this row is empty, so no employee line is laid out.
    const TLinhaCabecalho funcionario =
        conta.temComissao
            ? TLinhaCabecalho{{{"Funcionario", ed_funcionario_codigo}, {"Nome do Funcionario", ed_funcionario_nome, 2}}, ImageFuncionario}
            : TLinhaCabecalho{};
    QVector<uParcelasComum::TCampoCabecalho> quantias{{"Vr. de Custo", ed_valor_custo}, {"Vr. Total", ed_valor_total}};
    if (conta.temComissao)
        quantias.append({"Comissão", ed_vr_comissao});
    // The value returned is used as the first grid row below the header. The plan group, the grid
    // and the button row go in the three rows from there.
    const int linha = uParcelasComum::montarCabecalho(
        this, g,
        {{{{"Conta", ed_conta, 2}, {"Documento", ed_documento}}},
         {{{t.rotuloCodigo, ed_codigo_contraparte}, {t.rotuloNome, ed_nome_contraparte, 2}}, ImageContraparte},
         {quantias},
         funcionario},
        ed_obs);
    g->addWidget(grupo_parcelado, linha, 0, 1, 4);
    g->addWidget(DBGrid1, linha + 1, 0, 1, 4);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lbTotalPlano);
    botoes->addStretch();
    botoes->addWidget(bntConfirmar);
    botoes->addWidget(bntCancelar);
    g->addLayout(botoes, linha + 2, 0, 1, 4);
    resize(720, 620);

    controles::maiusculas(ed_conta);
    controles::maiusculas(ed_documento);
    // The texts go to the plan and then to the account's own columns: the narrower of the two
    // (a payable's document takes 10 characters), so saving never stops on a length.
    for (const auto &[campo, coluna] : {std::pair<QWidget *, QString>{ed_conta, conta.cConta}, {ed_documento, conta.cDocumento}}) {
        // Example: a column of 10 in the account table and 20 in the scratch table limits the
        // field to 10. If either size comes back as 0 or less, the other size is used on its own.
        const int final = controles::tamanhoColuna(conta.tabela, coluna);
        const int plano = controles::tamanhoColuna(conta.tabelaTemp, temp(coluna));
        controles::limitarTexto(campo, final > 0 && plano > 0 ? std::min(final, plano) : std::max(final, plano));
    }
    comportamentoCampo::campos({ed_conta, ed_documento, ed_codigo_contraparte, ed_obs, parcelas, vencimento});
    for (const auto &[e, nome] : valores())
        comportamentoCampo::campoValor(e, comportamentoCampo::EstiloValor::Simples, QString::fromUtf8(nome));
    // The down-payment amount gets the same value behaviour as the other amounts, and it is named
    // "Entrada" in warnings.
    if (ed_entrada) {
        comportamentoCampo::campoValor(ed_entrada, comportamentoCampo::EstiloValor::Simples, QStringLiteral("Entrada"));
        comportamentoCampo::campo(ed_forma_entrada);
    }
    // Typed keys are digits; a pasted count is checked with the rest when the plan is made.
    comportamentoCampo::filtroDigitos(parcelas, 2);
    controles::campoData(vencimento);
    // Clicking the search image runs the counterparty search through eventFilter.
    ImageContraparte->installEventFilter(this);
    // Each edit of the code looks the counterparty up again and refreshes the name beside it.
    connect(ed_codigo_contraparte, &QLineEdit::textChanged, this, &TParcelasPlanejar::contraparteMudou);
    if (conta.temComissao) {
        comportamentoCampo::campo(ed_funcionario_codigo);
        ImageFuncionario->installEventFilter(this);
        connect(ed_funcionario_codigo, &QLineEdit::textChanged, this, &TParcelasPlanejar::funcionarioMudou);
    }
    connect(bntAddPagmento, &QPushButton::clicked, this, &TParcelasPlanejar::bntAddPagmentoClick);
    connect(bntLimpar, &QPushButton::clicked, this, &TParcelasPlanejar::bntLimparClick);
    connect(bntConfirmar, &QPushButton::clicked, this, &TParcelasPlanejar::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QWidget::close);
}

// The order total, cost, commission is relied on by bntAddPagmentoClick, which reads these fields
// into lidos[0..2] by position.
QVector<std::pair<QLineEdit *, const char *>> TParcelasPlanejar::valores() const
{
    QVector<std::pair<QLineEdit *, const char *>> v{{ed_valor_total, "Vr. Total"}, {ed_valor_custo, "Vr. de Custo"}};
    if (ed_vr_comissao)
        v.append({ed_vr_comissao, "Comissão"});
    return v;
}

// Runs its body only on the first show. It proposes a first due date one month ahead, so a window
// opened on 15/03 proposes 15/04. It opens the lookup tables, and an opening error is ignored, so
// later code lookups simply find nothing. It then clears any scratch rows left in the table before
// the accounts are listed.
void TParcelasPlanejar::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    ed_conta->setFocus();
    vencimento->setDate(QDate::currentDate().addMonths(1));
    try {
        TDataSet *c = uParcelasComum::fontes(m_conta).contrapartes;
        if (!c->isOpen())
            c->open();
        if (m_conta.temComissao && !formBanco->qFuncionarios->isOpen())
            formBanco->qFuncionarios->open();
    } catch (const EBancoErro &) {
    }
    bntLimparClick();
    uParcelasComum::preencherContas(m_conta, ed_conta);
}

bool TParcelasPlanejar::eventFilter(QObject *o, QEvent *e)
{
    // After generating, habilitarEntradas disables both images, so a click on them no longer opens
    // a search.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QWidget *>(o)->isEnabled()) {
        if (o == ImageContraparte) {
            pesquisarContraparte();
            return true;
        }
        if (ImageFuncionario && o == ImageFuncionario) {
            pesquisarFuncionario();
            return true;
        }
    }
    return TJanelaEdicao::eventFilter(o, e);
}

// The name shown is "name (nickname)" from the counterparty table. If the code is not a number,
// the table is closed, the code is not found or a database error occurs, the name is cleared and
// the code selected, so the next key typed replaces it.
void TParcelasPlanejar::contraparteMudou()
{
    // Nothing is looked up before the window is shown, since the counterparty table is opened only
    // in showEvent.
    if (!isVisible())
        return;
    TDataSet *c = uParcelasComum::fontes(m_conta).contrapartes;
    try {
        bool ok = false;
        const qlonglong codigo = ed_codigo_contraparte->text().toLongLong(&ok);
        if (ok && c->isOpen() && c->locate(m_conta.cContraparteCodigo, codigo, true)) {
            ed_nome_contraparte->setText(c->fieldTexto(m_conta.cContraparteNome) + QStringLiteral(" (")
                                         + c->fieldTexto(QString::fromLatin1(m_textos.colunaApelido)) + QLatin1Char(')'));
            return;
        }
    } catch (const EBancoErro &) {
    }
    ed_nome_contraparte->clear();
    ed_codigo_contraparte->selectAll();
}

// Same as contraparteMudou for the employee table, but with the plain name and no nickname.
void TParcelasPlanejar::funcionarioMudou()
{
    if (!isVisible())
        return;
    TDataSet *f = formBanco->qFuncionarios;
    try {
        bool ok = false;
        const qlonglong codigo = ed_funcionario_codigo->text().toLongLong(&ok);
        if (ok && f->isOpen() && f->locate(QStringLiteral("FUN_CODIGO"), codigo)) {
            ed_funcionario_nome->setText(f->fieldTexto(QStringLiteral("FUN_NOME")));
            return;
        }
    } catch (const EBancoErro &) {
    }
    ed_funcionario_nome->clear();
    ed_funcionario_codigo->selectAll();
}

// The code is set first, which fires contraparteMudou. The search's own name is set afterwards, so
// it is what stays in the field.
void TParcelasPlanejar::pesquisarContraparte()
{
    if (const auto e = uParcelasComum::escolherContraparte(m_conta, this, m_sessao)) {
        ed_codigo_contraparte->setText(e->codigo.toString());
        ed_nome_contraparte->setText(e->nome);
    }
}

void TParcelasPlanejar::pesquisarFuncionario()
{
    if (const auto e = uPesquisas::escolherFuncionario(this, m_sessao)) {
        ed_funcionario_codigo->setText(e->codigo.toString());
        ed_funcionario_nome->setText(e->nome);
    }
}

// Locks or unlocks the header so it keeps matching a generated plan. parcelas and vencimento are
// not in the list and stay editable. Null entries (absent commission or down-payment fields) are
// skipped.
void TParcelasPlanejar::habilitarEntradas(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ed_conta, ed_documento, ed_codigo_contraparte, ed_nome_contraparte,
                                                        ImageContraparte, ed_valor_custo, ed_valor_total, ed_obs,
                                                        ed_vr_comissao, ed_funcionario_codigo, ed_funcionario_nome,
                                                        ImageFuncionario, ed_entrada, ed_forma_entrada})
        if (w)
            w->setEnabled(sim);
}

// Checks the fields in a fixed order, and the first failure warns and focuses its field. If a plan
// already exists, the user is sent to Limpar. Otherwise the amounts are read, the plan is made,
// its rows are written to the scratch table, and the header is locked until Limpar.
void TParcelasPlanejar::bntAddPagmentoClick()
{
    struct Checagem {
        bool falhou;
        const char *mensagem;
        QWidget *foco;
    };
    // A missing widget never counts as empty, so the commission and employee checks pass for
    // accounts that lack those fields.
    auto vazio = [](const QWidget *w) { return w && comportamentoCampo::textoDe(w).trimmed().isEmpty(); };
    bool okTotal = false;
    const TDinheiro totalLido = TDinheiro::deReais(funcaoMoeda::moedaParaValor(ed_valor_total->text(), &okTotal));
    // One or two digits, at least 1: "-5", "1e9" or "abc" pasted in are no count.
    static const QRegularExpression contagem(QStringLiteral("^[0-9]{1,2}$"));
    const QString textoParcelas = parcelas->text().trimmed();
    // Examples: "05" gives 5; "0", "100" and "-5" give 0 and are refused below. The text itself,
    // not this number, is what planejar receives.
    const int quantidade = contagem.match(textoParcelas).hasMatch() ? textoParcelas.toInt() : 0;
    const char *informeFuncionario = "Informe o funcionário responsável por este lançamento.";
    const Checagem checagens[] = {
        {vazio(ed_conta), "Preencha a conta de lançamento.", ed_conta},
        {vazio(ed_documento), "Preencha o campo \"Documento\".", ed_documento},
        {vazio(ed_codigo_contraparte), m_textos.informeContraparte, ed_codigo_contraparte},
        {vazio(ed_nome_contraparte), m_textos.informeContraparte, ed_codigo_contraparte},
        {vazio(ed_valor_custo), "Informe se houve valor de custo, ou deixe zerado!", ed_valor_custo},
        {vazio(ed_valor_total) || (okTotal && !totalLido.positivo()), "Informe o valor total da dívida.", ed_valor_total},
        {vazio(ed_vr_comissao), "Informe se houve valor de comissão, ou deixe zerado!", ed_vr_comissao},
        {vazio(ed_obs), "Informe o motivo do lançamento.", ed_obs},
        {vazio(ed_funcionario_codigo), informeFuncionario, ed_funcionario_codigo},
        {vazio(ed_funcionario_nome), informeFuncionario, ed_funcionario_codigo},
        // A count of 0 would divide by nothing: refused like an empty one.
        {quantidade <= 0, "Informe a quantidade de parcelas que queira dividir.", parcelas},
    };
    for (const Checagem &k : checagens) {
        if (k.falhou) {
            mensagem::aviso(kTitulo, QString::fromUtf8(k.mensagem));
            k.foco->setFocus();
            return;
        }
    }
    // A second Generate never adds rows on top of an existing plan. It warns, and it also relocks
    // the header in case it was left open.
    if (esta_gerado) {
        mensagem::aviso(kTitulo, QStringLiteral("ATENÇÃO: As parcelas para esta venda já foram geradas, caso deseje mudar "
                                                "clique em \"Limpar Parcelas (Excluir Tudo)\" e gere novamente!"));
        bntLimpar->setFocus();
        habilitarEntradas(false);
        return;
    }
    // Amounts that do not read as numbers, or that no money column holds, stop here,
    // before anything is written; so does a first due date out of range.
    TDinheiro lidos[3];
    int i = 0;
    for (const auto &[campo, nome] : valores())
        if (!controles::lerValor(campo, QString::fromUtf8(nome), &lidos[i++]))
            return;
    if (!controles::verificarData(vencimento))
        return;
    uContaOperacoes::TOpcoesPlano opcoes;
    if (ed_entrada) {
        if (!controles::lerValor(ed_entrada, QStringLiteral("Entrada"), &opcoes.entrada))
            return;
        // The refusals are tested in order. Example with a total of 100,00: a down payment of
        // -1,00 is refused as negative, 100,00 as not below the total, and 30,00 with no form of
        // payment asks for the form.
        const char *recusa = opcoes.entrada.negativo()                         ? "A entrada não pode ser negativa."
                             : opcoes.entrada.positivo() && opcoes.entrada >= lidos[0] ? "A entrada deve ser menor que o valor total."
                             : opcoes.entrada.positivo() && ed_forma_entrada->currentText().trimmed().isEmpty()
                                 ? "Informe a forma de pagamento da entrada."
                                 : nullptr;
        if (recusa) {
            mensagem::aviso(kTitulo, QString::fromUtf8(recusa));
            (opcoes.entrada.positivo() && opcoes.entrada < lidos[0] ? static_cast<QWidget *>(ed_forma_entrada) : ed_entrada)->setFocus();
            return;
        }
    }
    // Receivables round to R$ 0,05 unless the shop chose installments to the cent (the remainder on the last).
    if (m_conta.arredondamento == TConta::Arredondamento::CincoCentavos
        && uConfiguracoes::consultarInline(uConfiguracoes::kChaveMultiplos005) == QLatin1String("false"))
        opcoes.arredondamento = TConta::Arredondamento::Centavo;
    // lidos: total, cost, commission, in the order of valores().
    m_plano = uContaOperacoes::planejar(m_conta, lidos[0], lidos[1], lidos[2], textoParcelas, vencimento->date(), opcoes);
    // One timestamp for every row, so all installments of the plan share the same emission date
    // and time.
    const QDateTime agora = QDateTime::currentDateTime();
    TDataSet *t = uParcelasComum::fontes(m_conta).temp;
    // A null value when there is no employee field. That case also skips the commission columns
    // below.
    const QVariant funcionario = ed_funcionario_codigo ? QVariant(ed_funcionario_codigo->text().toLongLong()) : QVariant();
    try {
        if (!t->isOpen())
            t->open();
        // The rows are committed together. If the database fails partway, the pending row is
        // cancelled, the error is shown, and Limpar empties the scratch table and resets the plan.
        TTransacao transacao(formBanco->ConexaoTemp());
        for (const TParcelaPlano &p : m_plano) {
            t->append();
            t->setField(temp(m_conta.cConta), ed_conta->currentText());
            t->setField(temp(m_conta.cParcela), p.parcela);
            t->setField(temp(m_conta.cDocumento), ed_documento->text());
            t->setField(temp(m_conta.cContraparte), ed_codigo_contraparte->text().toLongLong());
            t->setField(temp(m_conta.cDtEmissao), agora.date());
            t->setField(temp(m_conta.cHrEmissao), agora.time());
            t->setField(temp(m_conta.cDtVencimento), p.vencimento);
            t->setField(temp(m_conta.cVrCusto), p.custo.reais());
            t->setField(temp(m_conta.cVrTotal), p.total.reais());
            // A row the plan marks as settled is written fully paid. The others start with nothing
            // paid.
            t->setField(temp(m_conta.cVrQuitado), p.quitada ? p.total.reais() : 0.0);
            if (m_conta.temComissao) {
                t->setField(temp(m_conta.cFuncionario), funcionario);
                t->setField(temp(m_conta.cComissao), p.comissao.reais());
            }
            t->setField(temp(m_conta.cObs), ed_obs->toPlainText());
            t->post();
        }
        transacao.commit();
    } catch (const EBancoErro &e) {
        t->cancel();
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro ao gerar parcelas, verifique suas informações."),
                                                     e.mensagem()));
        bntLimparClick();
        return;
    }
    // The plan is marked generated and Confirm is enabled only after the commit has succeeded.
    esta_gerado = true;
    bntConfirmar->setEnabled(true);
    try {
        // The grid is refreshed to show the new rows. A failure here is ignored, since the rows
        // are already committed.
        t->refresh();
    } catch (const EBancoErro &) {
    }
    // The date picker moves to the first unsettled installment's due date.
    for (const TParcelaPlano &p : std::as_const(m_plano))
        if (!p.quitada) {
            vencimento->setDate(p.vencimento);
            break;
        }
    mostrarTotais(lidos[0]);
    habilitarEntradas(false);
}

// Shows the sum of the plan beside the sale's total. When they differ, it adds the absolute
// difference in red bold; for example, a plan of 99,95 against a sale of 100,00 shows a difference
// of 0,05.
void TParcelasPlanejar::mostrarTotais(TDinheiro venda)
{
    const TDinheiro plano = uContaOperacoes::totalDoPlano(m_plano);
    QString t = QStringLiteral("Total das parcelas: R$ %1 - Total da venda: R$ %2")
                    .arg(funcaoMoeda::valorParaTextoAgrupado(plano.reais()), funcaoMoeda::valorParaTextoAgrupado(venda.reais()));
    if (plano != venda) {
        const TDinheiro d = plano > venda ? plano - venda : venda - plano;
        t += QStringLiteral(" (diferença de R$ %1)").arg(funcaoMoeda::valorParaTextoAgrupado(d.reais()));
    }
    lbTotalPlano->setText(t);
    lbTotalPlano->setStyleSheet(plano != venda ? QStringLiteral("color: #B00000; font-weight: bold;") : QString());
}

// Deletes every row of the kind's scratch table and reopens it so the grid empties. A database
// error is shown, but the plan, the total label and the generated flag are reset anyway, and the
// header is unlocked.
void TParcelasPlanejar::bntLimparClick()
{
    try {
        TDataSet *tq = formBanco->TempoQuery;
        tq->close();
        tq->setSQL(QStringLiteral("DELETE FROM %1;").arg(m_conta.tabelaTemp));
        tq->execSQL();
        TDataSet *t = uParcelasComum::fontes(m_conta).temp;
        t->close();
        t->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
    m_plano.clear();
    lbTotalPlano->clear();
    esta_gerado = false;
    bntConfirmar->setEnabled(false);
    habilitarEntradas(true);
}

// Nothing is saved until a plan has been generated. The header is read from the fields, which stay
// locked while a plan exists, so they still match the plan. The emission time is taken at saving,
// not at generating.
void TParcelasPlanejar::bntConfirmarClick()
{
    if (!esta_gerado) {
        mensagem::aviso(kTitulo, QStringLiteral("ATENÇÃO: Você precisa gerar as parcelas para continuar"));
        parcelas->setFocus();
        return;
    }
    uContaOperacoes::TCabecalhoPlano cab;
    cab.conta = ed_conta->currentText();
    cab.documento = ed_documento->text();
    cab.contraparte = ed_codigo_contraparte->text().toLongLong();
    if (ed_funcionario_codigo)
        cab.funcionario = ed_funcionario_codigo->text().toLongLong();
    cab.obs = ed_obs->toPlainText();
    cab.emissao = QDateTime::currentDateTime();
    if (ed_forma_entrada)
        cab.formaEntrada = ed_forma_entrada->currentText().trimmed();
    // The whole plan or nothing: a bill or a sale is never left half registered.
    const TResultado r = uContaOperacoes::salvarPlano(m_conta, cab, m_plano, m_sessao);
    // On failure the window stays open with the plan and its scratch rows intact, so Confirm can
    // be tried again.
    if (!r.ok) {
        mensagem::erro(kTitulo, uParcelasComum::textoFalha(QStringLiteral("Erro salvar dados. Nenhuma parcela foi gravada."),
                                                          r.erroBanco, r.recusa));
        return;
    }
    // fechar is set only after salvarPlano has succeeded.
    fechar = true;
    close();
}

// Cancels any pending change on the list whose current row this window was given.
void TParcelasPlanejar::descartar() { m_contas->cancel(); }

// Leaves no scratch rows or plan behind: it runs the same reset as the Limpar button.
void TParcelasPlanejar::aoFechar() { bntLimparClick(); }
