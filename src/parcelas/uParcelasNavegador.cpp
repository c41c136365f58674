/*
 * Lists the installments of one account kind and lets the user filter them by status, due or
 * emission date range, document, account and counterparty, then add, edit, settle or delete them.
 * The grid and the data set `m_q` both come from the list built by `uParcelasComum::criarLista`,
 * and every filter ends in `recarregar`, which reopens `m_q` with a query from `uContaConsultas`.
 * `bntOpcoesFiltroClick` turns the ticked status boxes into `situacao_filtro`, `exibe_filtro` and
 * `campo_filtro`, which the searches then read, so most searches call it first. Adding and editing
 * run a `TParcelasEditar` modally on `m_q`'s current row and cancel any unposted change
 * afterwards.
 */
#include "parcelas/uParcelasNavegador.h"
#include "contas/uContaOperacoes.h"

#include "contas/uConta.h"
#include "contas/uContaConsultas.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uPermissoes.h"
#include "core/uPesquisas.h"
#include "platform/comportamentoCampo.h"
#include "helpers/uDinheiro.h"
#include "parcelas/uParcelasComum.h"
#include "parcelas/uParcelasEditar.h"
#include "platform/uDataSource.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using uConta::Situacao;
using uParcelasComum::kTitulo;

namespace {
// Builds a read-only, unfocusable colour key for the footer: the caption sits on a background of
// the given colour, capped at 110 pixels wide.
QLineEdit *legenda(QWidget *pai, const char *nome, const QString &texto, const QColor &cor)
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaximumWidth(110);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, cor);
    e->setPalette(p);
    return e;
}

// The five status boxes in the order the filter-options routine visits them, with their captions.
struct Status {
    Situacao situacao;
    const char *legenda; // after "Exibindo todas as contas "
};
} // namespace

// Builds the filter groups, the grid, the colour legend and the action buttons, lays them out in
// four rows, and wires Enter keys, mouse clicks and button signals to the search and action slots.
TParcelasNavegador::TParcelasNavegador(const TSessao &sessao, const TConta &conta, const TNavegadorTextos &t, QWidget *pai)
    : QDialog(pai), m_sessao(sessao), m_conta(conta), m_textos(t), m_lista(uParcelasComum::criarLista(conta, sessao.conexao(), this)),
      m_q(m_lista.contas)
{
    setObjectName(QString::fromLatin1(t.objeto));
    setWindowTitle(QString::fromUtf8(t.titulo));
    resize(1100, 680);

    // Each status box starts enabled only if it starts ticked. Only "Todas" starts usable, and the
    // other five become usable once it is unticked (see `statusClicado`).
    auto caixa = [this](const char *nome, const QString &texto, bool marcada) {
        auto *c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(marcada);
        c->setEnabled(marcada);
        return c;
    };
    checaTodas = caixa("checaTodas", QStringLiteral("Todas"), true);
    checaAberta = caixa(t.checaAberta, conta.textoAberto, false);
    checaQuitada = caixa(t.checaQuitada, conta.textoQuitado, false);
    ChecaAtrasadas = caixa("ChecaAtrasadas", QStringLiteral("Atrasadas"), false);
    checaVenceHoje = caixa("checaVenceHoje", QStringLiteral("Vence Hoje"), false);
    checaEmDias = caixa("checaEmDias", QStringLiteral("Em dias"), false);
    auto *grupoStatus = new QGroupBox(QStringLiteral("Status"), this);
    auto *ls = new QHBoxLayout(grupoStatus);
    // The boxes are created with the dialog as parent, so they are reparented into the group
    // before the layout takes them.
    for (QCheckBox *c : {checaTodas, checaAberta, checaQuitada, ChecaAtrasadas, checaVenceHoje, checaEmDias}) {
        c->setParent(grupoStatus);
        ls->addWidget(c);
    }

    // Creates the two date edits and the due-date and emission filter buttons, and writes their
    // addresses into `datainicial`, `datafinal`, `bntFiltrarDatas` and `bntFiltrarEmissao`.
    QGroupBox *grupoDatas = controles::grupoDatas(
        this, QStringLiteral("Filtro entre Datas (Vencimento/Emissão)..."), &datainicial, &datafinal,
        {{&bntFiltrarDatas, "bntFiltrarDatas", "Vencimento"}, {&bntFiltrarEmissao, "bntFiltrarEmissao", "Emissão"}});
    QGroupBox *grupoDoc = controles::grupoPesquisa(this, QStringLiteral("Pesquisar por Documento..."), "ed_documento",
                                                   QStringLiteral("Documento..."), &ed_documento, "bntPesquisaNumero",
                                                   &bntPesquisaNumero);

    auto *grupoConta = new QGroupBox(QStringLiteral("Pesquisar por Conta..."), this);
    ed_conta = new QComboBox(grupoConta);
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    ed_conta->setEditable(true);
    ed_conta->setInsertPolicy(QComboBox::NoInsert);
    ed_conta->setMinimumWidth(180);
    PesquisarConta = controles::imagemPesquisa(grupoConta, "PesquisarConta", QStringLiteral("Pesquisar por conta"));
    auto *lc = new QHBoxLayout(grupoConta);
    lc->addWidget(ed_conta);
    lc->addWidget(PesquisarConta);

    auto *grupoContraparte = new QGroupBox(QString::fromUtf8(t.grupoContraparte), this);
    ed_contraparte_nome = new QLineEdit(QString::fromUtf8(t.textoContraparte), grupoContraparte);
    ed_contraparte_nome->setObjectName(QString::fromLatin1(t.edContraparte));
    ed_contraparte_nome->setReadOnly(true);
    ed_contraparte_nome->setMinimumWidth(260);
    PesquisarContraparte = controles::imagemPesquisa(grupoContraparte, t.imagemContraparte, QString::fromUtf8(t.grupoContraparte));
    auto *lcl = new QHBoxLayout(grupoContraparte);
    lcl->addWidget(ed_contraparte_nome);
    lcl->addWidget(PesquisarContraparte);

    ExibeDados = new TGrade(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    // The grid shows the list's shared source with the columns named by the texts, and the rows
    // are coloured by the kind's rules on that same model.
    ExibeDados->setFonte(m_lista.fonte, t.colunas);
    uParcelasComum::colorirParcelas(conta, m_lista.fonte->modelo());

    exibindo = new QLabel(this);
    exibindo->setObjectName(QStringLiteral("exibindo"));
    exibindo->setAlignment(Qt::AlignCenter);
    exibindo->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    Atrasadas = legenda(this, "Atrasadas", QStringLiteral("  Atrasadas"), uParcelasComum::corAtrasada());
    Em_Dias = legenda(this, "Em_Dias", QStringLiteral("  Em Dias"), uParcelasComum::corEmDias());
    Recebidas = legenda(this, "Recebidas", QString::fromUtf8(t.legendaQuitada), uParcelasComum::corQuitada());

    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    bntQuitar = botao(t.bntQuitar, QString::fromUtf8(t.textoQuitar));
    bntAdicionar = botao("bntAdicionar", QStringLiteral("Adicionar"));
    bntEditar = botao("bntEditar", QStringLiteral("Editar"));
    bntApagar = botao("bntApagar", QStringLiteral("Apagar"));
    bntTodos = botao("bntTodos", QStringLiteral("Exibir Todos"));
    Button5 = botao("Button5", QStringLiteral("Relatórios"));
    // The filter-options button is never shown, so its recomputation runs mostly through the
    // direct calls from the status, date and search handlers.
    bntOpcoesFiltro = botao("bntOpcoesFiltro", QString());
    bntOpcoesFiltro->setVisible(false);

    PopAdicionar = new QMenu(this);
    PopAdicionar->setObjectName(QStringLiteral("PopAdicionar"));
    PopAdicionar->addAction(QStringLiteral("Adicionar Apenas Um Lançamento"), this, &TParcelasNavegador::adicionarUmLancamento);
    PopAdicionar->addAction(QStringLiteral("Adicionar Lançamentos em Parcelas"), this, &TParcelasNavegador::adicionarParcelas);
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    PopRelatorios->addAction(QStringLiteral("Lista Simplificada..."), this, [this] { listaSimplificada(); });
    // These two report entries are hidden and have no handler, so only the simplified list can be
    // chosen.
    PopRelatorios->addAction(QStringLiteral("Lista Detalhada..."))->setVisible(false);
    PopRelatorios->addAction(QStringLiteral("Ficha Completa.."))->setVisible(false);

    auto *topo = new QHBoxLayout;
    topo->addWidget(grupoStatus);
    topo->addWidget(grupoDatas);
    auto *meio = new QHBoxLayout;
    meio->addWidget(grupoDoc);
    meio->addWidget(grupoConta);
    meio->addWidget(grupoContraparte);
    m_rodape = new QHBoxLayout;
    m_rodape->addWidget(Atrasadas);
    m_rodape->addWidget(Em_Dias);
    m_rodape->addWidget(Recebidas);
    m_rodape->addStretch();
    for (QPushButton *b : {bntQuitar, bntAdicionar, bntEditar, bntApagar, bntTodos, Button5})
        m_rodape->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(meio);
    v->addWidget(exibindo);
    v->addWidget(ExibeDados, 1);
    v->addLayout(m_rodape);
    v->addWidget(bntOpcoesFiltro);

    controles::maiusculas(ed_documento);
    controles::maiusculas(ed_conta);
    comportamentoCampo::campos({checaTodas, checaAberta, checaQuitada, ChecaAtrasadas, checaVenceHoje, checaEmDias,
                                datainicial, datafinal});
    comportamentoCampo::cores(ed_documento);
    comportamentoCampo::cores(ed_conta);
    comportamentoCampo::enterPesquisa(ed_documento, [this] { bntPesquisaNumeroClick(); });
    // With `enterNaContaSegue`, Enter in the account box searches and also moves to the next
    // field. Otherwise it only searches.
    if (t.enterNaContaSegue)
        comportamentoCampo::enterPesquisaEProximo(ed_conta, [this] { PesquisarContaClick(); });
    else
        comportamentoCampo::enterPesquisa(ed_conta, [this] { PesquisarContaClick(); });
    if (t.enterNaContraparte)
        comportamentoCampo::enterPesquisa(ed_contraparte_nome, [this] { PesquisarContraparteClick(); });
    // The search images and the read-only counterparty name are clickable only through
    // `eventFilter`, which turns a mouse release on them into a search.
    PesquisarConta->installEventFilter(this);
    PesquisarContraparte->installEventFilter(this);
    ed_contraparte_nome->installEventFilter(this);

    // One connection per box, so `statusClicado` knows which box changed and whether it is now
    // ticked.
    for (QCheckBox *c : {checaTodas, checaAberta, checaQuitada, ChecaAtrasadas, checaVenceHoje, checaEmDias})
        connect(c, &QCheckBox::toggled, this, [this, c](bool marcada) { statusClicado(c, marcada); });
    connect(bntOpcoesFiltro, &QPushButton::clicked, this, &TParcelasNavegador::bntOpcoesFiltroClick);
    connect(bntFiltrarDatas, &QPushButton::clicked, this, &TParcelasNavegador::bntFiltrarDatasClick);
    connect(bntFiltrarEmissao, &QPushButton::clicked, this, &TParcelasNavegador::bntFiltrarEmissaoClick);
    connect(bntPesquisaNumero, &QPushButton::clicked, this, &TParcelasNavegador::bntPesquisaNumeroClick);
    connect(bntTodos, &QPushButton::clicked, this, &TParcelasNavegador::bntTodosClick);
    connect(bntQuitar, &QPushButton::clicked, this, &TParcelasNavegador::bntQuitarClick);
    connect(bntEditar, &QPushButton::clicked, this, &TParcelasNavegador::bntEditarClick);
    connect(bntApagar, &QPushButton::clicked, this, &TParcelasNavegador::bntApagarClick);
    // The add menu appears only if the session may add or edit this kind. Otherwise nothing pops
    // up.
    connect(bntAdicionar, &QPushButton::clicked, this, [this] {
        if (uPermissoes::verificar(m_sessao, m_conta.chaveAdicionarEditar, kTitulo))
            PopAdicionar->popup(QCursor::pos());
    });
    connect(Button5, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
}

// Maps a stored status word to that status's listing SQL by exact, case-sensitive comparison. For
// example, "ATRASADAS" gives the overdue query. The open and settled words come from the texts.
// Any other value, including an empty one, gives an empty string.
QString TParcelasNavegador::sqlStatus(const QString &valor) const
{
    const std::pair<QString, Situacao> valores[] = {
        {QStringLiteral("TODAS"), Situacao::Todas},
        {QString::fromUtf8(m_textos.valorAberta), Situacao::Aberta},
        {QString::fromUtf8(m_textos.valorQuitada), Situacao::Quitada},
        {QStringLiteral("ATRASADAS"), Situacao::Atrasada},
        {QStringLiteral("VENCENDO HOJE"), Situacao::VenceHoje},
        {QStringLiteral("EM DIAS"), Situacao::EmDias}};
    for (const auto &[texto, s] : valores)
        if (texto == valor)
            return uContaConsultas::situacao(m_conta, s).sql;
    return QString();
}

void TParcelasNavegador::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Nothing below runs unless `abrirNoMes` returns true. It receives `m_mostrado` and the two
    // date edits.
    if (!controles::abrirNoMes(m_mostrado, datainicial, datafinal))
        return;
    // A missing or unknown choice lists every installment.
    QString sql = sqlStatus(uConfiguracoes::consultarInline(QString::fromLatin1(m_textos.chaveInicial)));
    if (sql.isEmpty())
        sql = uContaConsultas::situacao(m_conta, Situacao::Todas).sql;
    const uParcelasComum::TFontes f = uParcelasComum::fontes(m_conta);
    // Both data sets are closed before their SQL is replaced and then opened in turn. If any step
    // throws, the remaining opens are skipped and the error is shown, but the caption and the
    // account list below are still filled in.
    try {
        f.contrapartes->close();
        m_q->close();
        const uContaConsultas::TConsulta contrapartes = uContaConsultas::contrapartes(m_conta);
        f.contrapartes->setSQL(contrapartes.sql, contrapartes.parametros);
        m_q->setSQL(sql);
        f.contrapartes->open();
        m_q->open();
        // The employee table is needed only for kinds with a commission, and it is opened only if
        // it is not already open.
        if (m_conta.temComissao && !formBanco->qFuncionarios->isOpen())
            formBanco->qFuncionarios->open();
        f.temp->open();
    } catch (const EBancoErro &erro) {
        mensagem::erro(globais::tituloMensagem(), erro.mensagem());
    }
    exibindo->setText(QStringLiteral("Exibindo todas as contas ") + m_conta.textoAberto + QLatin1Char('.'));
    uParcelasComum::preencherContas(m_conta, ed_conta);
    // Filling the account list can leave an entry in the edit text. Clearing it means no account
    // search starts preselected.
    ed_conta->setEditText(QString());
}

bool TParcelasNavegador::eventFilter(QObject *o, QEvent *e)
{
    // Returning true consumes the release, so the click goes no further once the search has run.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == PesquisarConta) {
            PesquisarContaClick();
            return true;
        }
        if (o == PesquisarContraparte || o == ed_contraparte_nome) {
            PesquisarContraparteClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Reopens `m_q` with the given query. It returns true only when the reload succeeds and finds
// rows. On a database error it shows the message and returns false. When `foco` is non-null and
// nothing is found, focus goes back to that field and the no-result message is shown.
bool TParcelasNavegador::recarregar(const uCondicoes::TConsulta &consulta, QWidget *foco)
{
    try {
        m_q->reabrir(consulta);
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return false;
    }
    // Searches report an empty result; plain reloads (no field to return to) do not.
    if (m_q->isEmpty() && foco) {
        foco->setFocus();
        mensagem::informacao(kTitulo, uParcelasComum::kNenhumResultado);
        return false;
    }
    return !m_q->isEmpty();
}

// Recomputes the active status filter from the boxes. If "Todas" is ticked, the status stays
// `Todas`. Otherwise every ticked box is visited in order and the last one wins. For example, with
// only `checaQuitada` ticked, `situacao_filtro` becomes `Quitada` and the caption ends in the
// kind's settled text.
void TParcelasNavegador::bntOpcoesFiltroClick()
{
    situacao_filtro = Situacao::Todas;
    if (checaTodas->isChecked()) {
        exibe_filtro = QStringLiteral("Exibindo todas as contas existentes");
    } else {
        const std::pair<QCheckBox *, Status> caixas[] = {
            {checaAberta, {Situacao::Aberta, nullptr}},
            {checaQuitada, {Situacao::Quitada, nullptr}},
            {ChecaAtrasadas, {Situacao::Atrasada, "Atrasadas"}},
            {checaVenceHoje, {Situacao::VenceHoje, "Vencendo Hoje"}},
            {checaEmDias, {Situacao::EmDias, "Em Dias"}}};
        for (const auto &[caixa, status] : caixas) {
            if (!caixa->isChecked())
                continue;
            situacao_filtro = status.situacao;
            exibe_filtro = QStringLiteral("Exibindo todas as contas ")
                           + (status.legenda ? QString::fromUtf8(status.legenda)
                              : caixa == checaAberta ? m_conta.textoAberto
                                                     : m_conta.textoQuitado);
        }
    }
    // The filter fragment always follows the status chosen above, so it is `Todas` whenever
    // "Todas" is ticked.
    campo_filtro = uContaConsultas::filtro(m_conta, situacao_filtro);
}

// Keeps the six status boxes consistent and reloads the list for a newly ticked status. Unticking
// a box other than "Todas" only recomputes the filter and does not reload.
void TParcelasNavegador::statusClicado(QCheckBox *caixa, bool marcada)
{
    QCheckBox *const outras[] = {checaAberta, checaQuitada, ChecaAtrasadas, checaVenceHoje, checaEmDias};
    if (caixa == checaTodas) {
        // While "Todas" is ticked the individual statuses cannot be chosen, and unticking it
        // enables them all again.
        for (QCheckBox *c : outras)
            c->setEnabled(!marcada);
        if (marcada)
            recarregar(uContaConsultas::situacao(m_conta, Situacao::Todas), nullptr);
        bntOpcoesFiltroClick();
        exibindo->setText(exibe_filtro + QLatin1Char('.'));
        return;
    }
    if (!marcada) {
        bntOpcoesFiltroClick();
        return;
    }
    // Ticking one status leaves it the only one.
    checaTodas->setChecked(false);
    for (QCheckBox *c : outras)
        if (c != caixa)
            c->setChecked(false);
    const Situacao s = caixa == checaAberta      ? Situacao::Aberta
                       : caixa == checaQuitada   ? Situacao::Quitada
                       : caixa == ChecaAtrasadas ? Situacao::Atrasada
                       : caixa == checaVenceHoje ? Situacao::VenceHoje
                                                 : Situacao::EmDias;
    // Only now, after the other boxes are cleared, is the list reloaded with the chosen status. If
    // that status has no rows, focus returns to its box.
    recarregar(uContaConsultas::situacao(m_conta, s), caixa);
    bntOpcoesFiltroClick();
    exibindo->setText(exibe_filtro + QLatin1Char('.'));
    bntOpcoesFiltroClick();
}

// Reloads the installments whose given date column lies between the two date edits, within the
// current status filter, and describes the range in the caption using day/month/four-digit-year
// dates.
void TParcelasNavegador::filtrarDatas(const QString &coluna, const QString &texto)
{
    // A day range and the due-today filter exclude each other.
    if (!checaTodas->isChecked())
        checaVenceHoje->setChecked(false);
    // Recomputed after the due-today box may have been cleared, so `situacao_filtro` no longer
    // holds `VenceHoje` when the query is built.
    bntOpcoesFiltroClick();
    const QDate d1 = datainicial->date();
    const QDate d2 = datafinal->date();
    recarregar(uContaConsultas::entreDatas(m_conta, coluna, d1, d2, situacao_filtro), datainicial);
    exibindo->setText(exibe_filtro + texto + d1.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" e ")
                      + d2.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'));
}

// Ranges over the due-date column.
void TParcelasNavegador::bntFiltrarDatasClick() { filtrarDatas(m_conta.cDtVencimento, QStringLiteral(" que vencerá entre: ")); }

// Ranges over the emission-date column.
void TParcelasNavegador::bntFiltrarEmissaoClick() { filtrarDatas(m_conta.cDtEmissao, QStringLiteral(" que foram Emitidas entre: ")); }

// Searches by the typed document within the current status. If nothing matches, focus goes back to
// the document field.
void TParcelasNavegador::bntPesquisaNumeroClick()
{
    bntOpcoesFiltroClick();
    const QString documento = ed_documento->text();
    recarregar(uContaConsultas::porDocumento(m_conta, documento, situacao_filtro), ed_documento);
    exibindo->setText(exibe_filtro + QStringLiteral(" com o Documento: ") + documento + QLatin1Char('.'));
}

// Reuses the `situacao_filtro` left by the last recomputation instead of recomputing it. The text
// is the combo's current text, whether typed or picked.
void TParcelasNavegador::PesquisarContaClick()
{
    const QString conta = ed_conta->currentText();
    recarregar(uContaConsultas::porConta(m_conta, conta, situacao_filtro), ed_conta);
    exibindo->setText(exibe_filtro + QStringLiteral(" para a conta: ") + conta + QLatin1Char('.'));
}

void TParcelasNavegador::PesquisarContraparteClick()
{
    // An empty result means the user picked nothing, and then the name, the list and the caption
    // are all left as they were.
    const auto e = uParcelasComum::escolherContraparte(m_conta, this, m_sessao);
    if (!e)
        return;
    ed_contraparte_nome->setText(e->nome);
    // The name is only shown in the field, while the query matches on the chosen counterparty's
    // code.
    recarregar(uContaConsultas::porContraparte(m_conta, e->codigo, situacao_filtro), ed_contraparte_nome);
    exibindo->setText(exibe_filtro + QString::fromUtf8(m_textos.rotuloContraparte) + e->nome + QLatin1Char('.'));
}

// Reloads every status without touching the status boxes or the caption.
void TParcelasNavegador::bntTodosClick() { recarregar(uContaConsultas::situacao(m_conta, Situacao::Todas), nullptr); }

// Returns true, after moving focus to the start date and showing the no-result message, when `m_q`
// is closed or has no rows. Callers stop in that case.
bool TParcelasNavegador::semLinhas()
{
    if (m_q->isOpen() && !m_q->isEmpty())
        return false;
    datainicial->setFocus();
    mensagem::informacao(kTitulo, uParcelasComum::kNenhumResultado);
    return true;
}

// Checks run in order: settle permission, then that there is a row, then that the current row is
// still open according to its total and settled amounts. An already settled row is refused with
// the kind's own message before `quitarSelecionada` runs.
void TParcelasNavegador::bntQuitarClick()
{
    if (!uPermissoes::verificar(m_sessao, m_conta.chaveQuitar, kTitulo) || semLinhas())
        return;
    if (!uConta::aberta(TDinheiro::deVariant(m_q->field(m_conta.cVrTotal)),
                        TDinheiro::deVariant(m_q->field(m_conta.cVrQuitado)))) {
        mensagem::aviso(kTitulo, m_conta.recusaJaQuitada);
        return;
    }
    quitarSelecionada();
}

// The editor is created before the row is appended. The account choice is enabled for a new entry.
void TParcelasNavegador::adicionarUmLancamento()
{
    try {
        std::unique_ptr<TParcelasEditar> f(criarEditor());
        f->ed_conta->setEnabled(true);
        // The new row starts with the current date and time as its emission, as the single
        // installment "1/1", and with cost, total and settled amount at zero. `preencherNovo` then
        // adds the kind-specific defaults.
        m_q->append();
        const QDateTime agora = QDateTime::currentDateTime();
        m_q->setField(m_conta.cDtEmissao, agora.date());
        m_q->setField(m_conta.cHrEmissao, agora.time());
        m_q->setField(m_conta.cParcela, QStringLiteral("1/1"));
        m_q->setField(m_conta.cVrCusto, 0.0);
        m_q->setField(m_conta.cVrTotal, 0.0);
        m_q->setField(m_conta.cVrQuitado, 0.0);
        preencherNovo(m_q);
        executarModal(f.get());
        // Dropping whatever the editor left unposted, then refreshing and moving to the first row,
        // leaves the grid on saved data.
        m_q->cancel();
        m_q->refresh();
        m_q->first();
    } catch (const EBancoErro &e) {
        m_q->cancel();
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}

// The planning dialog lives in its own scope, so it is destroyed before the list is refreshed to
// show any installments it created.
void TParcelasNavegador::adicionarParcelas()
{
    {
        std::unique_ptr<QDialog> f(criarPlanejamento());
        executarModal(f.get());
    }
    try {
        m_q->refresh();
        m_q->first();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}

// Puts the current row into edit mode before the editor opens, and cancels afterwards so an
// unconfirmed change is not kept. The same cancel runs when a database error is caught.
void TParcelasNavegador::bntEditarClick()
{
    if (!uPermissoes::verificar(m_sessao, m_conta.chaveAdicionarEditar, kTitulo) || semLinhas())
        return;
    try {
        std::unique_ptr<TParcelasEditar> f(criarEditor());
        m_q->edit();
        executarModal(f.get());
        m_q->cancel();
    } catch (const EBancoErro &e) {
        m_q->cancel();
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}

// Asks for delete permission, a row and the user's confirmation before `excluirParcela` runs on
// the current row.
void TParcelasNavegador::bntApagarClick()
{
    if (!uPermissoes::verificar(m_sessao, m_conta.chaveExcluir, kTitulo) || semLinhas())
        return;
    if (!mensagem::pergunta(kTitulo, QString::fromUtf8(m_textos.perguntaApagar)))
        return;
    const TResultado r = uContaOperacoes::excluirParcela(m_conta, m_q, m_sessao);
    // A failure is reported by its cause: a refused permission shows the operation's refusal text
    // as a warning, and any other failure shows the database error.
    if (!r.ok) {
        if (r.motivo == TResultado::Motivo::SemPermissao)
            mensagem::aviso(kTitulo, r.recusa);
        else
            mensagem::erro(globais::tituloMensagem(), r.erroBanco);
        return;
    }
    mensagem::informacao(kTitulo, QStringLiteral("Conta excluída com sucesso!"));
}
