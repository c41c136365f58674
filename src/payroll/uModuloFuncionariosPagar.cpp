/*
 * Records one employee payment by editing a single new payments row. `abrir` opens the datasets
 * and appends that row before the window is shown, and cancels it if it is still being inserted
 * afterwards. Typing or picking an employee code sets FPAG_FUNCIONARIO. The dataset's campoMudou
 * signal then reloads the employee fields and proposes the salary, and entering an empty
 * commission field computes the commission over the date range. Confirm reads the three amounts
 * from the fields, checks them, asks, and hands them to uFolha::pagar, which writes the payment
 * and its cash exit. Then the list is reopened on the employee's payments of today and the
 * confirmation window is shown.
 */
#include "payroll/uModuloFuncionariosPagar.h"

#include "contas/uFolha.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uPesquisas.h"
#include "dados/uDataSet.h"
#include "payroll/uFolhaDados.h"
#include "payroll/uModuloFuncionariosPagarConfirmar.h"
#include "platform/comportamentoCampo.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");

// Read-only fields also lose focus, so Tab skips them and only the editable fields take part in
// the tab order.
QLineEdit *novoEdit(QWidget *pai, const char *nome, bool somenteLeitura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        comportamentoCampo::somenteLeitura(e);
    }
    return e;
}

// Bold at 1.6 times the current size, so a 9 pt font becomes 14.4 pt.
void grande(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    w->setFont(f);
}
} // namespace

// True while the row is being inserted or edited. The handlers that write to the row check it
// first, so after the row is cancelled they do nothing.
bool TformModuloFuncionariosPagar::editando() const
{
    const TDataSet::Estado e = pagamentos()->estado();
    return e == TDataSet::Inserindo || e == TDataSet::Editando;
}

TformModuloFuncionariosPagar::TformModuloFuncionariosPagar(const TSessao &sessao, QWidget *pai)
    : TJanelaEdicao(pai), m_sessao(sessao), m_dados(uFolhaDados::criar(sessao.conexao(), this))
{
    setObjectName(QStringLiteral("formModuloFuncionariosPagar"));
    setWindowTitle(QStringLiteral(".:: Funcionários - Realizar Pagamento ::."));
    TDataSet *p = pagamentos();

    ed_codigo_funcionario = novoEdit(this, "ed_codigo_funcionario", false);
    ed_funcionario = novoEdit(this, "ed_funcionario", true);
    DBEdit3 = novoEdit(this, "DBEdit3", true);
    xxxxxx = novoEdit(this, "xxxxxx", true);
    DBEdit6 = novoEdit(this, "DBEdit6", true);
    DBEdit7 = novoEdit(this, "DBEdit7", true);
    DBEdit8 = novoEdit(this, "DBEdit8", true);
    // A search image, not a button. The event filter turns its mouse release into the employee
    // search.
    bntPesquisarFuncionario = controles::imagemPesquisa(this, "bntPesquisarFuncionario", QStringLiteral("Pesquisar funcionário"));
    bntPesquisarFuncionario->installEventFilter(this);
    // grupoDatas fills in datainicial, datafinal and bntFiltrarDatas through the pointers. The
    // button is used only after this.
    QGroupBox *gDatas = controles::grupoDatas(this, QStringLiteral("Calcular Comissão Entre as Datas:"), &datainicial, &datafinal,
                                              {{&bntFiltrarDatas, "bntFiltrarDatas", "Calcular Comissão Entre as Datas"}});
    bntFiltrarDatas->setAutoDefault(false);
    ed_salario = novoEdit(this, "ed_salario", false);
    ed_comissao = novoEdit(this, "ed_comissao", false);
    ed_extras = novoEdit(this, "ed_extras", false);
    // The three amount fields are the ones the user checks before paying, so they are shown large.
    for (QLineEdit *e : {ed_salario, ed_comissao, ed_extras})
        grande(e);
    // Salary and commission are proposed by the window; the user reaches them by clicking.
    ed_salario->setFocusPolicy(Qt::ClickFocus);
    ed_comissao->setFocusPolicy(Qt::ClickFocus);
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    bntCancelarEdicao = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelarEdicao->setObjectName(QStringLiteral("bntCancelarEdicao"));
    bntConfirmar = new QPushButton(QStringLiteral("Realizar Pagamento"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    for (QPushButton *b : {bntCancelarEdicao, bntConfirmar})
        b->setAutoDefault(false);

    // A five-column grid (0 to 4). `l` moves down only after the last widget of each row, so each
    // labels row sits directly above its fields.
    auto *g = new QGridLayout(this);
    auto rotulo = [this](const QString &t) { return new QLabel(t, this); };
    int l = 0;
    g->addWidget(rotulo(QStringLiteral("Cod. Ved.")), l, 0);
    g->addWidget(rotulo(QStringLiteral("Nome do Funcionário")), l, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("CPF")), l++, 4);
    g->addWidget(ed_codigo_funcionario, l, 0);
    g->addWidget(ed_funcionario, l, 1, 1, 2);
    g->addWidget(bntPesquisarFuncionario, l, 3);
    g->addWidget(DBEdit3, l++, 4);
    g->addWidget(rotulo(QStringLiteral("Salário")), l, 0);
    g->addWidget(rotulo(QStringLiteral("Dt. Admissão")), l, 1);
    g->addWidget(rotulo(QStringLiteral("Carteira de Trabalho")), l, 2, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Número do PIS")), l++, 4);
    g->addWidget(xxxxxx, l, 0);
    g->addWidget(DBEdit6, l, 1);
    g->addWidget(DBEdit7, l, 2, 1, 2);
    g->addWidget(DBEdit8, l++, 4);
    g->addWidget(gDatas, l++, 0, 1, 5);
    g->addWidget(rotulo(QStringLiteral("Salário ($)")), l, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Comissão ($)")), l, 2, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Custos Extras ($)")), l++, 4);
    g->addWidget(ed_salario, l, 0, 1, 2);
    g->addWidget(ed_comissao, l, 2, 1, 2);
    g->addWidget(ed_extras, l++, 4);
    g->addWidget(rotulo(QStringLiteral("Observações")), l++, 0, 1, 5);
    g->addWidget(ed_obs, l++, 0, 1, 5);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntCancelarEdicao);
    botoes->addWidget(bntConfirmar);
    g->addLayout(botoes, l, 0, 1, 5);
    // The width is at least 640, and the height is what the layout asks for. The window cannot be
    // resized.
    setFixedSize(sizeHint().expandedTo(QSize(640, 0)));

    TVinculo::vincular(ed_codigo_funcionario, p, QStringLiteral("FPAG_FUNCIONARIO"));
    // The employee's data follow the code typed or picked.
    m_dadosFuncionario = {TVinculo::vincular(ed_funcionario, p, QStringLiteral("FUNCIONARIO_NOME")),
                          TVinculo::vincular(DBEdit3, p, QStringLiteral("FUNCIONARIO_CPF")),
                          TVinculo::vincular(xxxxxx, p, QStringLiteral("FUNCIONARIO_SALARIO")),
                          TVinculo::vincular(DBEdit6, p, QStringLiteral("FUNCIONARIO_ADMISSAO")),
                          TVinculo::vincular(DBEdit7, p, QStringLiteral("FUNCIONARIO_CARTEIRA")),
                          TVinculo::vincular(DBEdit8, p, QStringLiteral("FUNCIONARIO_PIS"))};
    TVinculo::vincular(ed_salario, p, QStringLiteral("FPAG_SALARIO"));
    TVinculo::vincular(ed_comissao, p, QStringLiteral("FPAG_COMISSAO"));
    TVinculo::vincular(ed_extras, p, QStringLiteral("FPAG_CUSTO"));
    TVinculo::vincular(ed_obs, p, QStringLiteral("FPAG_OBS"));
    controles::maiusculas(ed_codigo_funcionario);

    comportamentoCampo::cores(ed_codigo_funcionario);
    // The filter catches Enter in the code field. See eventFilter.
    ed_codigo_funcionario->installEventFilter(this);
    // Leaving the code field runs the unknown-code check in codigoSaiu.
    comportamentoCampo::aoSair(ed_codigo_funcionario, [this] { codigoSaiu(); });
    comportamentoCampo::campos({datainicial, ed_salario, ed_comissao, ed_extras, ed_obs});
    comportamentoCampo::cores(datafinal);
    // Enter in the end date computes the commission, as the button does.
    comportamentoCampo::enterPesquisa(datafinal, [this] { bntFiltrarDatasClick(); });
    // An empty salary or extras field gets 0 when entered, selected, so the first key typed
    // replaces it.
    comportamentoCampo::aoEntrar(ed_salario, [this] { zerarSeVazio(ed_salario, "FPAG_SALARIO"); });
    comportamentoCampo::aoEntrar(ed_extras, [this] { zerarSeVazio(ed_extras, "FPAG_CUSTO"); });
    comportamentoCampo::aoEntrar(ed_comissao, [this] {
        // The commission is computed on entry only while FPAG_COMISSAO is null. Once it holds a
        // value, even 0, entering the field again keeps it, and the button must be used to
        // recompute.
        if (!editando() || !pagamentos()->fieldNulo(QStringLiteral("FPAG_COMISSAO")))
            return;
        bntFiltrarDatasClick();
        comportamentoCampo::selecionarTudo(ed_comissao);
    });

    // Only a change of the employee code reloads the employee data. Other columns changing do
    // nothing here.
    connect(p, &TDataSet::campoMudou, this, [this](const QString &nome) {
        if (nome == QLatin1String("FPAG_FUNCIONARIO"))
            funcionarioMudou();
    });
    connect(bntFiltrarDatas, &QPushButton::clicked, this, &TformModuloFuncionariosPagar::bntFiltrarDatasClick);
    connect(bntConfirmar, &QPushButton::clicked, this, &TformModuloFuncionariosPagar::bntConfirmarClick);
    // Cancelar only closes the window. What happens to the row is up to TJanelaEdicao and abrir.
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &QWidget::close);
}

void TformModuloFuncionariosPagar::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    // Only the first show sets the dates and focus.
    if (m_mostrado)
        return;
    m_mostrado = true;
    const QDate hoje = QDate::currentDate();
    // The commission period defaults to one month before today through today.
    datainicial->setDate(hoje.addMonths(-1));
    datafinal->setDate(hoje);
    ed_codigo_funcionario->setFocus();
}

bool TformModuloFuncionariosPagar::eventFilter(QObject *o, QEvent *e)
{
    if (o == bntPesquisarFuncionario && e->type() == QEvent::MouseButtonRelease) {
        pesquisarFuncionario();
        return true;
    }
    if (o == ed_codigo_funcionario && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Enter in the code field moves the focus to the commission button and is consumed, so it
        // never reaches the dialog.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            bntFiltrarDatas->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TJanelaEdicao::eventFilter(o, e);
}

void TformModuloFuncionariosPagar::codigoSaiu()
{
    // A code nobody has: the search lets the user pick the employee instead.
    if (!editando() || ed_codigo_funcionario->text().trimmed().isEmpty()
        || !pagamentos()->fieldTexto(QStringLiteral("FUNCIONARIO_NOME")).isEmpty())
        return;
    mensagem::informacao(kTitulo, QStringLiteral("Não foi localizada nenhum funcionario com o código informado, será exibida "
                                                 "a tela de pesquisa para você selecionar o funcionario"));
    ed_codigo_funcionario->setFocus();
    pesquisarFuncionario();
}

void TformModuloFuncionariosPagar::pesquisarFuncionario()
{
    // A cancelled search changes nothing. A chosen employee is written to FPAG_FUNCIONARIO, the
    // column the campoMudou handler listens for.
    const auto e = uPesquisas::escolherFuncionario(this, m_sessao);
    try {
        if (e && editando())
            pagamentos()->setField(QStringLiteral("FPAG_FUNCIONARIO"), e->codigo);
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
}

void TformModuloFuncionariosPagar::funcionarioMudou()
{
    // The employee fields are reloaded even outside editing, so they always show the row's current
    // lookup.
    for (TVinculo *v : std::as_const(m_dadosFuncionario))
        v->carregar();
    if (!editando())
        return;
    const QVariant salario = pagamentos()->field(QStringLiteral("FUNCIONARIO_SALARIO"));
    // Proposes the employee's salary and replaces any salary typed before. A null salary becomes
    // 0.0, so the field never stays empty.
    pagamentos()->setField(QStringLiteral("FPAG_SALARIO"), salario.isNull() ? QVariant(0.0) : salario);
}

void TformModuloFuncionariosPagar::zerarSeVazio(QLineEdit *campo, const char *coluna)
{
    // Acts only on an empty field during editing. A field that already shows a value, even 0, is
    // left alone.
    if (!editando() || !campo->text().trimmed().isEmpty())
        return;
    pagamentos()->setField(QString::fromLatin1(coluna), 0.0);
    comportamentoCampo::selecionarTudo(campo);
}

void TformModuloFuncionariosPagar::bntFiltrarDatasClick()
{
    // Outside editing there is no row to write the commission into, so the button does nothing.
    if (!editando())
        return;
    if (!controles::verificarData(datainicial) || !controles::verificarData(datafinal))
        return;
    TDinheiro comissao;
    try {
        comissao = uFolha::comissao(pagamentos()->field(QStringLiteral("FPAG_FUNCIONARIO")), datainicial->date(),
                                    datafinal->date(), m_sessao.conexao());
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro ao calcular a comissão"), e.mensagem()));
        return;
    }
    // The result is stored even when it is zero, which marks the field as computed for the
    // on-entry check.
    pagamentos()->setField(QStringLiteral("FPAG_COMISSAO"), comissao.paraBanco());
    // A zero or negative total means no commission was found. The focus goes back to the start
    // date so the period can be changed.
    if (!comissao.positivo()) {
        datainicial->setFocus();
        mensagem::informacao(kTitulo, QStringLiteral("Não foram encontradas nenhuma comissão durante o período selecionado. "
                                                     "Certifique que o funcionario é comissionado ou se as datas informadas "
                                                     "estão corretas!"));
    }
}

void TformModuloFuncionariosPagar::bntConfirmarClick()
{
    TDataSet *p = pagamentos();
    if (!editando())
        return;
    // Each entry ties a field to its column, the amount read from it, and the column's label used
    // in messages.
    struct Valor {
        QLineEdit *campo;
        const char *coluna;
        TDinheiro v;
        QString nome;
    };
    Valor valores[] = {{ed_salario, "FPAG_SALARIO", {}, {}}, {ed_comissao, "FPAG_COMISSAO", {}, {}},
                       {ed_extras, "FPAG_CUSTO", {}, {}}};
    // The amounts as typed, read as every money field reads them (what the fields show is
    // what is stored and asked about); refused naming the field as the field itself refuses.
    for (Valor &v : valores) {
        // The dataset's own label names the field, both in the refusal and in the confirmation
        // text.
        v.nome = p->campo(QString::fromLatin1(v.coluna)).rotulo;
        if (!controles::lerValor(v.campo, v.nome, &v.v))
            return;
    }
    uFolha::TPagamento pg;
    pg.funcionario = p->field(QStringLiteral("FPAG_FUNCIONARIO"));
    pg.nomeFuncionario = p->fieldTexto(QStringLiteral("FUNCIONARIO_NOME"));
    pg.salario = valores[0].v;
    pg.comissao = valores[1].v;
    pg.custo = valores[2].v;
    // The employee is checked only after the amounts have been read. The lookup name stays empty
    // until a known code is set.
    if (pg.nomeFuncionario.isEmpty()) {
        mensagem::informacao(kTitulo, QStringLiteral("Você presia selecionar um funcionario."));
        ed_codigo_funcionario->setFocus();
        return;
    }
    // A negative amount would hide part of the payment inside the sum.
    for (const Valor &v : valores) {
        if (v.v.negativo()) {
            controles::recusarCampo(v.campo, QStringLiteral("Os valores não podem ser negativos."));
            return;
        }
    }
    // Extras are not counted here. Salary 0 with commission 0 is refused, while salary 0 with
    // commission 50 passes.
    if (!(pg.salario + pg.comissao).positivo()) {
        mensagem::informacao(kTitulo, QStringLiteral("A soma do salário+comissão não pode ser igual ou menor que zero."));
        ed_salario->setFocus();
        return;
    }
    // The dates are checked again because they are stored with the payment as its period.
    if (!controles::verificarData(datainicial) || !controles::verificarData(datafinal))
        return;
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Confirmar salvamento de dados desta conta?")
                                         + controles::textoValores({{valores[0].nome, pg.salario},
                                                                    {valores[1].nome, pg.comissao},
                                                                    {valores[2].nome, pg.custo},
                                                                    {QStringLiteral("Total"), pg.total()}})))
        return;
    // The period, observation, user and time are filled in only after the user has confirmed.
    pg.inicial = datainicial->date();
    pg.final = datafinal->date();
    pg.obs = p->fieldTexto(QStringLiteral("FPAG_OBS"));
    pg.usuario = m_sessao.usuario();
    pg.quando = QDateTime::currentDateTime();

    // The payment and its cash exit are written together: a failure leaves neither.
    QVariant codigo;
    // `codigo` receives the new payment's code, used below to find the row and for the
    // confirmation window.
    const TResultado r = uFolha::pagar(pg, m_sessao, &codigo);
    if (!r.ok) {
        if (!r.erroBanco.isEmpty())
            mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro ao contabilizar este valor no caixa"), r.erroBanco));
        else
            controles::recusarCampo(r.motivo == TResultado::Motivo::Nenhum ? static_cast<QWidget *>(ed_codigo_funcionario)
                                                                           : static_cast<QWidget *>(ed_salario),
                                    r.recusa);
        return;
    }
    fechar = true;
    try {
        // The payment was written by uFolha::pagar, not by posting this row, so the inserted row
        // is dropped. The list is then reopened on the employee's payments of today and placed on
        // the new one.
        p->cancel();
        p->reabrir(uFolha::pagamentosDeHoje(pg.funcionario));
        p->locate(QStringLiteral("FPAG_CODIGO"), codigo);
    } catch (const EBancoErro &e) {
        // The payment is recorded; only the list failed to show it.
        mensagem::erro(kTitulo, e.mensagem());
    }
    // The confirmation gets the code, the total in reais and the name. The payment window closes
    // after it.
    TformModuloFuncionariosPagarConfirmar c(m_sessao, this);
    c.codigo_pagamento = codigo;
    c.valor_pagamento = pg.total().reais();
    c.st_funcionario_nome = pg.nomeFuncionario;
    executarModal(&c);
    close();
}

// Drops the new row without writing anything.
void TformModuloFuncionariosPagar::descartar() { pagamentos()->cancel(); }

void TformModuloFuncionariosPagar::abrir(QWidget *pai, const TSessao &sessao)
{
    TformModuloFuncionariosPagar f(sessao, pai);
    try {
        uFolhaDados::abrir(f.m_dados);
        // The new row is appended before the window is shown, so the fields have a row to edit
        // from the start.
        f.pagamentos()->append();
    } catch (const EBancoErro &e) {
        // Opening errors use the global message title, not this file's title.
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return;
    }
    executarModal(&f);
    // After a successful payment the row was already cancelled. After a plain close it is still
    // being inserted and is cancelled here.
    if (f.pagamentos()->estado() == TDataSet::Inserindo)
        f.pagamentos()->cancel();
}

// The menu entry opens the window with no check of its own.
TQ_REGISTRAR_LANCADOR("MenuPagarFuncionarios", &TformModuloFuncionariosPagar::abrir)
