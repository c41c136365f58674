/*
 * Runs the cash book search window over the qCaixa entries, shown in a grid tinted by whether each
 * entry is a credit, debit or neutral. The constructor builds the filters, grid, legend and
 * buttons and wires clicks and Enter keys to the handlers. On showing, showEvent loads clients,
 * employees and all entries. The date, document and observation searches all reopen m_caixa
 * through abrir. Add, edit and delete check a permission first; edit and delete also need rows
 * (semLinhas), and delete asks for a password and confirmation before uContaOperacoes removes the
 * entry.
 */
#include "cashbook/uModuloCaixaLivro.h"

#include "cashbook/uModuloCaixaConferir.h"
#include "cashbook/uModuloCaixaEditar.h"
#include "cashbook/uModuloCaixaSaldo.h"
#include "contas/uCaixaConsultas.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uImpressao.h"
#include "core/uLancadores.h"
#include "core/uModuloPedirSenha.h"
#include "core/uPermissoes.h"
#include "core/uPesquisas.h"
#include "dados/uDataSet.h"
#include "platform/comportamentoCampo.h"
#include "platform/uDataSource.h"
#include "platform/uDbControles.h"
#include "platform/uGrade.h"
#include "platform/uGridModel.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "platform/uProgresso.h"

#include <QCursor>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");
const QString kNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

// Builds a legend swatch: a borderless, bold, read-only line edit that never takes focus, capped
// at 100 pixels wide, with its background set through the Base palette role.
QLineEdit *legenda(QWidget *pai, const char *nome, const QString &texto, const QColor &cor)
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFrame(false);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaximumWidth(100);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, cor);
    e->setPalette(p);
    return e;
}

} // namespace

// Picks the row tint by comparing the two amounts: green when entrada exceeds saida, red when it
// is smaller, amber when they are equal. For example (50, 20) gives green, and (0, 0) gives amber.
QColor TformModuloCaixaLivro::corLancamento(double entrada, double saida)
{
    if (entrada > saida)
        return QColor(213, 255, 213);
    if (entrada < saida)
        return QColor(255, 191, 191);
    return QColor(255, 231, 185);
}

// m_caixa and m_fonte are children of this dialog, so the data set and its grid source live
// exactly as long as the window.
TformModuloCaixaLivro::TformModuloCaixaLivro(const TSessao &sessao, QWidget *pai)
    : QDialog(pai), m_sessao(sessao), m_caixa(new TDataSet(sessao.conexao(), QStringLiteral("qCaixa"), this)),
      m_fonte(new TDataSource(m_caixa, QStringLiteral("dsCaixa"), this))
{
    m_caixa->setTabela(QStringLiteral("CAIXA"));
    // Ties m_caixa to formBanco->qFuncionarios, the shared employee set that showEvent closes and
    // reopens with its own ordering.
    uCaixaConsultas::declararFuncionario(m_caixa, formBanco->qFuncionarios);
    setObjectName(QStringLiteral("formModuloCaixaLivro"));
    setWindowTitle(QStringLiteral(".:: Livro do Caixa - Pesquisa ::."));
    resize(794, 568);

    QGroupBox *gDatas = controles::grupoDatas(this, QStringLiteral("Filtro entre Datas..."), &datainicial, &datafinal,
                                              {{&bntFiltrarDatas, "bntFiltrarDatas", "Filtrar"}});

    QGroupBox *gDoc = controles::grupoPesquisa(this, QStringLiteral("Pesquisar por Documento..."), "ed_documento",
                                               QStringLiteral("Documento..."), &ed_documento, "bntPesquisaNumero",
                                               &bntPesquisaNumero);
    QGroupBox *gObs = controles::grupoPesquisa(this, QStringLiteral("Pesquisar por Observação/Descrição..."), "obs",
                                               QStringLiteral("Pesquisar por Observações..."), &obs,
                                               "bntPesquisarCliente", &bntPesquisarCliente);

    ExibeDados = new TGrade(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    // Columns in display order, each with its field name and width; FuncionarioNome is not a
    // CAIXA_ column of the table.
    ExibeDados->setFonte(m_fonte, {{"CAIXA_CODIGO", 50, true},
                                              {"CAIXA_CONTA", 200},
                                              {"CAIXA_DOCUMENTO", 100},
                                              {"CAIXA_DATA", 80, true},
                                              {"CAIXA_HORA", 80, true},
                                              {"CAIXA_VCUSTO", 80, true},
                                              {"CAIXA_ENTRADA", 80, true},
                                              {"CAIXA_SAIDA", 80, true},
                                              {"CAIXA_RJUROS", 80, true},
                                              {"CAIXA_PJUROS", 80, true},
                                              {"CAIXA_VATUAL", 80, true},
                                              {"CAIXA_FPAGAMENTO", 200},
                                              {"FuncionarioNome", 250, true},
                                              {"CAIXA_VCOMISSAO", 80}});
    // Supplies only background colors; every other role returns an empty QVariant so the grid
    // keeps its defaults. Field indices are looked up on each call, and a result set lacking
    // either amount column is left untinted.
    m_fonte->modelo()->setColorir([](const TDataSet *ds, int linha, int papel) -> QVariant {
        if (papel != Qt::BackgroundRole)
            return QVariant();
        const int ie = ds->indiceCampo(QStringLiteral("CAIXA_ENTRADA"));
        const int is = ds->indiceCampo(QStringLiteral("CAIXA_SAIDA"));
        if (ie < 0 || is < 0)
            return QVariant();
        return corLancamento(ds->valor(linha, ie).toDouble(), ds->valor(linha, is).toDouble());
    });
    // The legend calls corLancamento with (1, 0), (0, 1) and (0, 0), so each swatch is exactly the
    // grid's credit, debit and neutral tint.
    Credito = legenda(this, "Credito", QStringLiteral("  Crédito"), corLancamento(1, 0));
    Debito = legenda(this, "Debito", QStringLiteral("  Débito"), corLancamento(0, 1));
    Neutro = legenda(this, "Neutro", QStringLiteral("  Neutro"), corLancamento(0, 0));

    auto botao = [this](const char *nome, const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromUtf8(nome));
        // With autoDefault off, none of these buttons becomes the dialog's default button. Enter
        // in a filter field therefore reaches the handler set by enterPesquisa instead of pressing
        // one of them.
        b->setAutoDefault(false);
        return b;
    };
    bntNovaEntrada = botao("bntNovaEntrada", "Adicionar");
    bntEditar = botao("bntEditar", "Editar");
    bntApagar = botao("bntApagar", "Apagar");
    bntBalanco = botao("bntBalanço", "Balanço");
    bntTodos = botao("bntTodos", "Exibir Todos");
    bntRelatorios = botao("bntRelatórios", "Relatórios");

    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    // Each report action prints from the current m_caixa, so it covers whatever filter is active.
    // It is disabled when uImpressao reports that report as unavailable.
    auto relatorio = [this](const char *texto, uImpressao::Relatorio r) {
        PopRelatorios->addAction(QString::fromUtf8(texto), this, [this, r] { uImpressao::imprimir(r, this, m_sessao, m_caixa); })
            ->setEnabled(uImpressao::disponivel(r));
    };
    relatorio("Lista Simplificada...", uImpressao::Relatorio::CaixaLista);
    // These two entries are added hidden and have no handler.
    PopRelatorios->addAction(QStringLiteral("Lista Detalhada..."))->setVisible(false);
    PopRelatorios->addAction(QStringLiteral("Ficha Completa.."))->setVisible(false);
    relatorio("Lista por Conta...", uImpressao::Relatorio::CaixaPorConta);
    relatorio("Lista por Forma de Pagamento...", uImpressao::Relatorio::CaixaPorForma);

    auto *topo = new QHBoxLayout;
    topo->addWidget(gDatas);
    topo->addWidget(gDoc);
    topo->addWidget(gObs);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(Credito);
    rodape->addWidget(Debito);
    rodape->addWidget(Neutro);
    rodape->addStretch();
    for (QPushButton *b : {bntNovaEntrada, bntEditar, bntApagar, bntBalanco, bntTodos, bntRelatorios})
        rodape->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(ExibeDados, 1);
    v->addLayout(rodape);

    controles::maiusculas(ed_documento);
    controles::maiusculas(obs);
    comportamentoCampo::campo(datainicial);
    comportamentoCampo::cores(datafinal);
    comportamentoCampo::enterPesquisa(datafinal, [this] { bntFiltrarDatasClick(); });
    comportamentoCampo::cores(ed_documento);
    comportamentoCampo::enterPesquisa(ed_documento, [this] { bntPesquisaNumeroClick(); });
    comportamentoCampo::cores(obs);
    comportamentoCampo::enterPesquisa(obs, [this] { bntPesquisarClienteClick(); });

    connect(bntFiltrarDatas, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntFiltrarDatasClick);
    connect(bntPesquisaNumero, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntPesquisaNumeroClick);
    connect(bntPesquisarCliente, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntPesquisarClienteClick);
    connect(bntTodos, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntTodosClick);
    connect(bntNovaEntrada, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntNovaEntradaClick);
    connect(bntEditar, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntEditarClick);
    connect(bntApagar, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntApagarClick);
    connect(bntBalanco, &QPushButton::clicked, this, &TformModuloCaixaLivro::bntBalancoClick);
    connect(bntRelatorios, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
}

// Returns without loading unless controles::abrirNoMes, given m_mostrado and the two date edits,
// allows it.
void TformModuloCaixaLivro::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!controles::abrirNoMes(m_mostrado, datainicial, datafinal))
        return;
    try {
        TDataSet *c = formBanco->qClientes, *f = formBanco->qFuncionarios, *cx = m_caixa;
        // All three sets are closed before their SQL is replaced and are opened only afterwards.
        // An EBancoErro at any step shows its message and leaves every set from that step on
        // closed.
        c->close();
        f->close();
        cx->close();
        c->setSQL(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        f->setSQL(QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_NOME"));
        const uCaixaConsultas::TConsulta todos = uCaixaConsultas::todos();
        cx->setSQL(todos.sql, todos.parametros);
        c->open();
        f->open();
        cx->open();
    } catch (const EBancoErro &erro) {
        mensagem::erro(globais::tituloMensagem(), erro.mensagem());
    }
}

// Reopens m_caixa with the given query and returns true only when it ran and either found rows or
// no foco was given. errosSimples picks a plain message with context over the standard error box.
bool TformModuloCaixaLivro::abrir(const uCondicoes::TConsulta &consulta, QWidget *foco, bool errosSimples)
{
    TDataSet *c = m_caixa;
    try {
        c->reabrir(consulta);
    } catch (const EBancoErro &e) {
        if (errosSimples)
            mensagem::simples(kTitulo, controles::textoErro(QStringLiteral("Erro realizar o filtro"), e.mensagem()));
        else
            mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return false;
    }
    // An empty result with a foco moves focus to that field and tells the user nothing was found.
    // bntTodosClick passes nullptr, so an empty full list is accepted silently.
    if (c->isEmpty() && foco) {
        foco->setFocus();
        mensagem::informacao(kTitulo, kNenhum);
        return false;
    }
    return true;
}

void TformModuloCaixaLivro::bntFiltrarDatasClick()
{
    const QDate inicio = datainicial->date(), fim = datafinal->date();
    abrir(uCaixaConsultas::periodo(inicio, fim), datainicial, false);
}

void TformModuloCaixaLivro::bntPesquisaNumeroClick()
{
    abrir(uCaixaConsultas::porDocumento(ed_documento->text()), ed_documento, true);
}

void TformModuloCaixaLivro::bntPesquisarClienteClick()
{
    abrir(uCaixaConsultas::porObs(obs->text()), obs, true);
}

void TformModuloCaixaLivro::bntTodosClick() { abrir(uCaixaConsultas::todos(), nullptr, false); }

// Returns true, after focusing the start date and telling the user nothing was found, when m_caixa
// is closed or has no rows. Returns false, leaving the current row to act on, otherwise.
bool TformModuloCaixaLivro::semLinhas()
{
    if (m_caixa->isOpen() && !m_caixa->isEmpty())
        return false;
    datainicial->setFocus();
    mensagem::informacao(kTitulo, kNenhum);
    return true;
}

void TformModuloCaixaLivro::bntNovaEntradaClick()
{
    // Adding needs only the permission, not an existing row.
    if (uPermissoes::verificar(m_sessao, QStringLiteral("AdicionarEditarValoresNoCaixa"), kTitulo))
        TformModuloCaixaEditar::adicionar(this, m_sessao, m_caixa);
}

void TformModuloCaixaLivro::bntEditarClick()
{
    // The permission is checked before semLinhas, so a user without it never sees the empty-list
    // message.
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("AdicionarEditarValoresNoCaixa"), kTitulo) || semLinhas())
        return;
    TformModuloCaixaEditar::editar(this, m_sessao, m_caixa);
}

void TformModuloCaixaLivro::bntApagarClick()
{
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("ApagarMovimentacoesDoCaixa"), kTitulo) || semLinhas())
        return;
    if (!TformModuloPedirSenha::confirmar(this, m_sessao))
        return;
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Tem certeza que deseja apagar definivamente esta movimentação? Isso "
                                                    "poderá causar erros na sua previsão de lucro!")))
        return;
    TDataSet *c = m_caixa;
    // The code is read from the current grid row after the dialogs, and everything below acts on
    // that one entry.
    const qlonglong codigo = c->field(QStringLiteral("CAIXA_CODIGO")).toLongLong();
    // Stays false unless the entry settled installments and the user chooses to undo those
    // settlements too.
    bool desfazer = false;
    try {
        // An entry that settled installments can take its settlement with it.
        if (!uContaOperacoes::quitacoesDoLancamento(codigo, m_sessao).isEmpty())
            desfazer = mensagem::pergunta(
                kTitulo, QStringLiteral("Esta movimentação quitou parcelas de contas a receber ou a pagar. Deseja desfazer "
                                        "também a quitação dessas parcelas?\n\nAo clicar em sim, os valores desta "
                                        "movimentação serão retirados das parcelas que ela quitou."));
    } catch (const EBancoErro &e) {
        // If the settlement lookup fails, the method stops here, before anything is deleted.
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return;
    }
    // The deletion and the balance recalculation run inside uContaOperacoes, with a progress bar
    // parented to this window.
    const TResultado r = uContaOperacoes::excluirLancamento(
        codigo, desfazer, m_sessao, progresso::barra(this, QStringLiteral("Recalculando os saldos do caixa...")));
    if (!r.ok) {
        // A QuebraAdiante refusal offers the correction flow of TformModuloCaixaConferir.
        // Otherwise a database error is shown as an error, and any other refusal as a warning.
        if (r.motivo == TResultado::Motivo::QuebraAdiante)
            TformModuloCaixaConferir::oferecerCorrecao(this, m_sessao, kTitulo, r.recusa);
        else if (!r.erroBanco.isEmpty())
            mensagem::erro(globais::tituloMensagem(), r.erroBanco);
        else
            mensagem::aviso(kTitulo, r.recusa);
        return;
    }
    // The balances after it changed: the list shows them as stored.
    try {
        // A failed refresh is ignored, because the deletion has already succeeded and the success
        // message should still appear.
        c->refresh();
    } catch (const EBancoErro &) {
    }
    mensagem::informacao(kTitulo, QStringLiteral("Movimentação excluída com sucesso!"));
}

void TformModuloCaixaLivro::bntBalancoClick()
{
    // The balance dialog is a stack object shown modally, so it is destroyed when executarModal
    // returns.
    TformModuloCaixaSaldo f(m_sessao, this);
    executarModal(&f);
}

// Registers the launcher under "MenuCaixa"; each launch builds a fresh window on the stack and
// runs it modally.
TQ_REGISTRAR_LANCADOR("MenuCaixa", [](QWidget *pai, const TSessao &sessao) {
    TformModuloCaixaLivro f(sessao, pai);
    executarModal(&f);
})
