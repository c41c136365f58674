/*
 * A modal history of employee payments over the datasets from uFolhaDados, which the window owns.
 * `abrir` opens them before showing the window and cancels an unsaved observation afterwards. The
 * date, employee and "all" filters all go through `filtrar`, which drops a pending edit before
 * reloading. The grid and the observations box share the payments dataset, so the observation text
 * follows the selected row and is written by Salvar. A reversal checks the permission and the
 * password, reads which cash rows would go, asks, then calls uFolha::estornar and refreshes the
 * list.
 */
#include "payroll/uModuloFuncionariosPagamentos.h"

#include "contas/uFolha.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uImpressao.h"
#include "core/uLancadores.h"
#include "core/uModuloPedirSenha.h"
#include "core/uPermissoes.h"
#include "core/uPesquisas.h"
#include "dados/uDataSet.h"
#include "payroll/uFolhaDados.h"
#include "platform/comportamentoCampo.h"
#include "platform/uDataSource.h"
#include "platform/uDbControles.h"
#include "platform/uGrade.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QCursor>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");
const QString kNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
const QString kDicaFuncionario = QStringLiteral("CLIQUE AQUI PARA ALTERAR O FUNCIONARIO...");

// Buttons are built without auto-default, so Enter typed in a field does not press whichever
// button last had focus.
QPushButton *botao(QWidget *pai, const char *nome, const char *texto)
{
    auto *b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}
} // namespace

TformModuloFuncionariosPagamentos::TformModuloFuncionariosPagamentos(const TSessao &sessao, QWidget *pai)
    : QDialog(pai), m_sessao(sessao), m_dados(uFolhaDados::criar(sessao.conexao(), this))
{
    setObjectName(QStringLiteral("formModuloFuncionariosPagamentos"));
    setWindowTitle(QStringLiteral(".:: Funcionários - Pagamentos ::."));
    resize(900, 560);

    // grupoDatas writes the two date edits and the filter button through the given pointers. The
    // button exists only after this call, so the next line must follow it.
    QGroupBox *gDatas = controles::grupoDatas(this, QStringLiteral("Filtro entre Datas..."), &datainicial, &datafinal,
                                              {{&bntFiltrarDatas, "bntFiltrarDatas", "Pesquisar..."}});
    bntFiltrarDatas->setAutoDefault(false);
    auto *gFunc = new QGroupBox(QStringLiteral("Pesquisar por Funcionário..."), this);
    // The box is read-only and its text is set only from a search result. The event filter below
    // turns a click on it into the employee search.
    ed_funcionario_nome = new QLineEdit(kDicaFuncionario, gFunc);
    ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
    ed_funcionario_nome->setReadOnly(true);
    comportamentoCampo::somenteLeitura(ed_funcionario_nome);
    ed_funcionario_nome->installEventFilter(this);
    bntPesquisarFuncionario = botao(gFunc, "bntPesquisarFuncionario", "Pesquisar...");
    auto *lf = new QHBoxLayout(gFunc);
    lf->addWidget(ed_funcionario_nome, 1);
    lf->addWidget(bntPesquisarFuncionario);

    ExibeDados = new TGrade(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    // FUNCIONARIO_NOME is one of the employee columns looked up through
    // uFolha::declararFuncionario. The rest are the payment's own FPAG_ columns.
    ExibeDados->setFonte(m_dados.fonte, {{"FPAG_FUNCIONARIO", 40, true, "Código"},
                                                               {"FUNCIONARIO_NOME", 259, false, "Nome do Funcionário"},
                                                               {"FPAG_DATA_PAG", 90, true},
                                                               {"FPAG_HORA_PAG", 78, true},
                                                               {"FPAG_DT_INICIAL", 80, true},
                                                               {"FPAG_DT_FINAL", 80, true},
                                                               {"FPAG_SALARIO", 70, true},
                                                               {"FPAG_CUSTO", 75, true}});
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    ed_obs->setMaximumHeight(90);
    // The observation box edits FPAG_OBS of whichever payment row is current, through the same
    // dataset the grid shows.
    TVinculo::vincular(ed_obs, pagamentos(), QStringLiteral("FPAG_OBS"));

    bntSalvar = botao(this, "bntSalvar", "Salvar Observações");
    bntImprimirComprovante = botao(this, "bntImprimirComprovante", "Imprimir Comprovante");
    bntEntornoCancelamento = botao(this, "bntEntornoCancelamento", "Entorno/Cancelamento");
    bntTodos = botao(this, "bntTodos", "Exibir Todos");
    bntRelatorios = botao(this, "bntRelatorios", "Relatórios");
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    // Only this report has a handler. The next two entries are added hidden.
    PopRelatorios->addAction(QStringLiteral("Lista Simplificada..."), this, &TformModuloFuncionariosPagamentos::listaSimplificada);
    PopRelatorios->addAction(QStringLiteral("Lista Detalhada..."))->setVisible(false);
    PopRelatorios->addAction(QStringLiteral("Ficha Completa.."))->setVisible(false);

    auto *topo = new QHBoxLayout;
    topo->addWidget(gDatas);
    topo->addWidget(gFunc, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(bntSalvar);
    rodape->addStretch();
    for (QPushButton *b : {bntImprimirComprovante, bntEntornoCancelamento, bntTodos, bntRelatorios})
        rodape->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(ExibeDados, 1);
    v->addWidget(new QLabel(QStringLiteral("Observações"), this));
    v->addWidget(ed_obs);
    v->addLayout(rodape);

    comportamentoCampo::campo(datainicial);
    comportamentoCampo::cores(datafinal);
    // Enter in the end date runs the same date filter as the button.
    comportamentoCampo::enterPesquisa(datafinal, [this] { bntFiltrarDatasClick(); });
    comportamentoCampo::cores(ed_obs);
    // The row is put in edit state on entry, so the first key typed is not lost to the
    // reload that the change of state brings.
    comportamentoCampo::aoEntrar(ed_obs, [this] {
        TDataSet *p = pagamentos();
        try {
            // Edit state is entered only from browsing and with a row present. An error is
            // swallowed, so entering the box never raises a message.
            if (p->estado() == TDataSet::Navegando && !p->isEmpty())
                p->edit();
        } catch (const EBancoErro &) {
        }
    });

    connect(bntFiltrarDatas, &QPushButton::clicked, this, &TformModuloFuncionariosPagamentos::bntFiltrarDatasClick);
    connect(bntPesquisarFuncionario, &QPushButton::clicked, this,
            &TformModuloFuncionariosPagamentos::bntPesquisarFuncionarioClick);
    connect(bntSalvar, &QPushButton::clicked, this, &TformModuloFuncionariosPagamentos::bntSalvarClick);
    connect(bntImprimirComprovante, &QPushButton::clicked, this,
            &TformModuloFuncionariosPagamentos::bntImprimirComprovanteClick);
    connect(bntEntornoCancelamento, &QPushButton::clicked, this,
            &TformModuloFuncionariosPagamentos::bntEntornoCancelamentoClick);
    connect(bntTodos, &QPushButton::clicked, this, &TformModuloFuncionariosPagamentos::bntTodosClick);
    // The menu opens where the mouse is, not under the button.
    connect(bntRelatorios, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
}

namespace {
// The menu item's key, asked wherever the history is reached and before a reversal: true when
// held; otherwise the refusal (or the database error reading it).
bool permitido(const TSessao &sessao)
{
    try {
        return uPermissoes::verificar(sessao, QStringLiteral("ConsultarPagamentosDeFuncionarios"), kTitulo);
    } catch (const EBancoErro &e) {
        // The database error is reported here, so callers only ever see false.
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Não foi possível executar esta ação."), e.mensagem()));
        return false;
    }
}
} // namespace

void TformModuloFuncionariosPagamentos::abrirComPermissao(QWidget *pai, const TSessao &sessao)
{
    if (permitido(sessao))
        abrir(pai, sessao);
}

void TformModuloFuncionariosPagamentos::abrir(QWidget *pai, const TSessao &sessao)
{
    // The window lives on the stack, and its datasets are its children, so they are destroyed when
    // this function returns.
    TformModuloFuncionariosPagamentos f(sessao, pai);
    try {
        // The data is opened before the window is shown. On failure the message appears and the
        // window never opens.
        uFolhaDados::abrir(f.m_dados);
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
        return;
    }
    executarModal(&f);
    // Observations typed and not saved are dropped with the window.
    if (f.pagamentos()->estado() == TDataSet::Editando)
        f.pagamentos()->cancel();
}

void TformModuloFuncionariosPagamentos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt calls showEvent on every show. The flag keeps the default period and the focus to the
    // first show only.
    if (m_mostrado)
        return;
    m_mostrado = true;
    // Sets both date fields through controles::periodoDoMes. The list itself is not filtered by
    // this.
    controles::periodoDoMes(datainicial, datafinal);
    datainicial->setFocus();
    // Amounts are shown with "R$": the titles' widths alone would cut them.
    ExibeDados->ajustarColunas();
}

bool TformModuloFuncionariosPagamentos::eventFilter(QObject *o, QEvent *e)
{
    // Acts on the button's release, not its press, and consumes the event, so the read-only box
    // never handles the click itself.
    if (o == ed_funcionario_nome && e->type() == QEvent::MouseButtonRelease) {
        bntPesquisarFuncionarioClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

bool TformModuloFuncionariosPagamentos::filtrar(const uCondicoes::TConsulta &consulta, QWidget *focoSeVazio)
{
    TDataSet *p = pagamentos();
    try {
        // A pending observation edit is cancelled, not saved, before the reload. Otherwise it
        // would be carried into a different statement or lost in the reload.
        if (p->estado() == TDataSet::Editando)
            p->cancel();
        p->reabrir(consulta);
        // With no rows, the caller's chosen widget gets the focus, and the grid keeps its current
        // widths.
        if (p->isEmpty()) {
            focoSeVazio->setFocus();
            mensagem::informacao(kTitulo, kNenhum);
            return false;
        }
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro realizar o filtro"), e.mensagem()));
        return false;
    }
    // Column widths are refitted only when rows were loaded.
    ExibeDados->ajustarColunas();
    return true;
}

void TformModuloFuncionariosPagamentos::bntFiltrarDatasClick()
{
    // Both dates must pass verificarData before any query. A failure leaves the list as it was.
    if (!controles::verificarData(datainicial) || !controles::verificarData(datafinal))
        return;
    filtrar(uFolha::pagamentosEntre(datainicial->date(), datafinal->date()), datainicial);
}

void TformModuloFuncionariosPagamentos::bntPesquisarFuncionarioClick()
{
    // A cancelled search leaves both the name box and the list untouched.
    const auto e = uPesquisas::escolherFuncionario(this, m_sessao);
    if (!e)
        return;
    // The name is shown before filtering, so it stays even when that employee has no payments and
    // the list comes back empty.
    ed_funcionario_nome->setText(e->nome);
    filtrar(uFolha::pagamentosDoFuncionario(e->codigo), ed_funcionario_nome);
}

void TformModuloFuncionariosPagamentos::bntTodosClick()
{
    ed_funcionario_nome->setText(kDicaFuncionario);
    // Lists every payment again. When even that is empty, the focus goes to the start date.
    filtrar(uFolha::pagamentos(), datainicial);
}

// Returns the current row's FPAG_CODIGO. It returns an invalid QVariant when the dataset is closed
// or empty, or after a database error, and the error case shows the error rather than the
// no-results text.
QVariant TformModuloFuncionariosPagamentos::selecionado(QWidget *focoSeVazio)
{
    TDataSet *p = pagamentos();
    try {
        if (p->isOpen() && !p->isEmpty())
            return p->field(QStringLiteral("FPAG_CODIGO"));
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
        return QVariant();
    }
    if (focoSeVazio)
        focoSeVazio->setFocus();
    mensagem::informacao(kTitulo, kNenhum);
    return QVariant();
}

void TformModuloFuncionariosPagamentos::bntSalvarClick()
{
    // Checking the selection first gives the no-results message when there is no row to save into.
    if (!selecionado().isValid())
        return;
    TDataSet *p = pagamentos();
    try {
        // Only a row in edit state is posted. Without a pending edit nothing is written, and the
        // success message follows directly.
        if (p->estado() == TDataSet::Editando)
            p->post();
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro ao salvar as observações"), e.mensagem()));
        return;
    }
    mensagem::informacao(kTitulo, QStringLiteral("Dados salvos com sucesso!"));
}

void TformModuloFuncionariosPagamentos::bntImprimirComprovanteClick()
{
    const QVariant codigo = selecionado();
    if (!codigo.isValid())
        return;
    // An unsaved observation is discarded before the dataset is handed to printing.
    if (pagamentos()->estado() == TDataSet::Editando)
        pagamentos()->cancel();
    // The list narrows to the payment, which the voucher prints.
    uImpressao::imprimir(uImpressao::Relatorio::ReciboFuncionario, this, m_sessao, pagamentos(), codigo);
}

void TformModuloFuncionariosPagamentos::listaSimplificada()
{
    // Prints the dataset as it stands, so the list follows whichever filter was last applied.
    uImpressao::imprimir(uImpressao::Relatorio::FuncionariosPagamentos, this, m_sessao, pagamentos());
}

void TformModuloFuncionariosPagamentos::bntEntornoCancelamentoClick()
{
    // A reversal deletes another employee's payment and cash exit: only for those who may consult them.
    if (!permitido(m_sessao) || !TformModuloPedirSenha::confirmar(this, m_sessao))
        return;
    TDataSet *p = pagamentos();
    // With no rows, the focus goes to the start date along with the no-results message.
    const QVariant codigo = selecionado(datainicial);
    if (!codigo.isValid())
        return;
    // What the reversal would remove is said before anything is asked: a payment with no cash row
    // of its own removes nothing, and one made before origins were kept names the row it would take.
    uFolha::TLancamentosDoPagamento achados;
    try {
        achados = uFolha::lancamentosDoPagamento(codigo, m_sessao.conexao());
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro ao estornar este pagamento"), e.mensagem()));
        return;
    }
    // Nothing that could be removed was found, so the user is told and no question is asked.
    if (achados.vazio()) {
        mensagem::aviso(kTitulo, QStringLiteral("Nenhum lançamento do caixa deste pagamento foi encontrado (foi excluído ou "
                                                "alterado). Nada foi removido."));
        return;
    }
    // A payment with only an older row (no rows of its own) asks with that row's description, so
    // the user can check it. Otherwise the general warning covers every linked row.
    const QString pergunta = achados.proprios.isEmpty()
        ? QStringLiteral("Este pagamento foi feito antes de o programa guardar a origem dos lançamentos do caixa.\n\n"
                         "Ao clicar em sim o pagamento e o lançamento %1 do caixa serão excluídos. Confira se esse "
                         "lançamento é mesmo deste pagamento. Deseja estornar?")
              .arg(achados.descricaoAntigo)
        : QStringLiteral("Tem certeza que deseja estornar este pagamento?\n\nAo clicar em sim todos os "
                         "lançamentos no caixa que tiverem relação com este pagamento também serão excluídos!");
    if (!mensagem::pergunta(kTitulo, pergunta))
        return;
    // The cash entries and the payment go together, or neither does.
    int removidos = 0;
    // The older row found above is passed along with the payment code. `removidos` receives how
    // many cash rows were deleted.
    const TResultado r = uFolha::estornar(codigo, m_sessao, &removidos, achados.antigo);
    if (!r.ok) {
        // A non-empty erroBanco means the database failed. Otherwise `recusa` holds a refusal text
        // and is shown only as information.
        if (!r.erroBanco.isEmpty())
            mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro ao estornar este pagamento"), r.erroBanco));
        else
            mensagem::informacao(kTitulo, r.recusa);
        return;
    }
    // The reversal is already done at this point. A failure to refresh only adds an error, and the
    // success message still follows.
    try {
        if (p->estado() == TDataSet::Editando)
            p->cancel();
        p->refresh();
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
    // Singular and plural texts: 1 gives "Foi removido 1 lançamento", and 3 gives "Foram removidos
    // 3 lançamentos".
    mensagem::informacao(kTitulo, removidos == 1 ? QStringLiteral("Este pagamento foi estornado! Foi removido 1 lançamento no "
                                                                  "\"Caixa\" que estava a ele relacionado!")
                                                 : QStringLiteral("Este pagamento foi estornado! Foram removidos %1 lançamentos no "
                                                                  "\"Caixa\" que estavam a ele relacionados!")
                                                       .arg(removidos));
}

// This menu entry calls abrir directly, not abrirComPermissao.
TQ_REGISTRAR_LANCADOR("MenuConsultarPagamentos", [](QWidget *pai, const TSessao &sessao) { TformModuloFuncionariosPagamentos::abrir(pai, sessao); })
