/*
 * Edits the client-group table and lets a caller pick one group from it. The window runs its own
 * dataset on CLIENTES_GRUPO, which the grid model, the two bound line edits and every button
 * handler share. The buttons move that dataset between browsing, adding and editing, and botoes
 * keeps the enabled buttons in step with the state. Searches reopen the dataset with a new query,
 * while saves and deletes also refresh the data module's groups list through lerCompartilhada. A
 * click on a grid row while browsing asks for confirmation, sets selecionado and accepts the
 * dialog.
 */
#include "registers/uModuloClientesGrupos.h"

#include "core/uBanco.h"
#include "platform/comportamentoCampo.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uPermissoes.h"
#include "core/uPesquisas.h"
#include "dados/uCondicoes.h"
#include "platform/uDbControles.h"
#include "platform/uGridModel.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "registers/uCadastroBase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace cc = comportamentoCampo;

namespace {
// Title of the message boxes here, except the search error, which uses the program title, and the
// delete confirmation, which has its own.
const QString kTitulo = QStringLiteral("Mensagem");
// Key of the row in the data module's configuration table whose VALOR chooses the initial search
// field in FormShow.
const QString kChave = QStringLiteral("formClientesGrupos_ORDENAR");
// Shared by Editar and Excluir when the list has no rows.
const QString kNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
// The data module's groups list, which the client form and the search choose from.
void lerCompartilhada()
{
    // Refreshes only when the list is already open, so a list that nothing has opened yet stays
    // closed.
    if (formBanco->qClientesGrupo->isOpen())
        formBanco->qClientesGrupo->refresh();
}
} // namespace

// The dataset is created in the initializer list because the grid model and the field bindings
// below all take grupos(), which must not be null by then.
TformModuloClientesGrupos::TformModuloClientesGrupos(const TSessao &sessao, QWidget *pai)
    : QDialog(pai), m_sessao(sessao), m_grupos(new TDataSet(sessao.conexao(), QStringLiteral("qClientesGrupo"), this))
{
    m_grupos->setTabela(QStringLiteral("CLIENTES_GRUPO"));
    setObjectName(QStringLiteral("formModuloClientesGrupos"));
    setWindowTitle(QStringLiteral(".:: Grupos de Clientes ::."));
    auto *v = new QVBoxLayout(this);

    auto *dados = new QGridLayout;
    codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("codigo"));
    // The code comes from the table, so the user can never type or tab into it.
    codigo->setReadOnly(true);
    codigo->setFocusPolicy(Qt::NoFocus);
    codigo->setMaximumWidth(70);
    comportamentoCampo::somenteLeitura(codigo);
    nome = new QLineEdit(this);
    nome->setObjectName(QStringLiteral("nome"));
    cadastro::aplicarCaixa(nome, cadastro::Caixa::Maiusculas);
    // Disabled until Adicionar or Editar; botoes switches it with the state.
    nome->setEnabled(false);
    dados->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    dados->addWidget(new QLabel(QStringLiteral("Nome do Grupo de Clientes"), this), 0, 1);
    dados->addWidget(codigo, 1, 0);
    dados->addWidget(nome, 1, 1);
    v->addLayout(dados);

    auto *busca = new QHBoxLayout;
    ComboCampo = new QComboBox(this);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    ComboCampo->addItems({QStringLiteral("CÓDIGO"), QStringLiteral("NOME")});
    // Index 1 is NOME. It is set before the currentIndexChanged connection below, so it neither
    // clears the search text nor runs ajustarTexto. FormShow may still change it from the saved
    // setting.
    ComboCampo->setCurrentIndex(1);
    TextoPesquisa = new QLineEdit(this);
    TextoPesquisa->setObjectName(QStringLiteral("TextoPesquisa"));
    TextoPesquisa->setPlaceholderText(QStringLiteral("Texto da sua pesquisa..."));
    bntPesquisar = new QPushButton(QStringLiteral("Pesquisar..."), this);
    bntPesquisar->setObjectName(QStringLiteral("bntPesquisar"));
    busca->addWidget(new QLabel(QStringLiteral("Campo"), this));
    busca->addWidget(ComboCampo);
    busca->addWidget(TextoPesquisa, 1);
    busca->addWidget(bntPesquisar);
    v->addLayout(busca);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new TGridModel(grupos(), this);
    // The grid shows only these two columns of the SELECT * result.
    m_modelo->setColunas({QStringLiteral("CLI_GRUPO_ID"), QStringLiteral("CLI_GRUPO_NOME")});
    DBGrid1->setModel(m_modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    cadastro::ligarGrade(DBGrid1, grupos());
    v->addWidget(DBGrid1, 1);

    auto *acoes = new QHBoxLayout;
    // Helper for the action buttons. autoDefault is off so that Enter pressed in a field triggers
    // none of them.
    auto botao = [this, acoes](QPushButton *&b, const char *nomeObj, const QString &texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nomeObj));
        b->setAutoDefault(false);
        acoes->addWidget(b);
    };
    botao(bntAdicionar, "bntAdicionar", QStringLiteral("Adicionar"));
    botao(bntEditar, "bntEditar", QStringLiteral("Editar"));
    botao(bntSalvar, "bntSalvar", QStringLiteral("Salvar"));
    botao(bntExcluir, "bntExcluir", QStringLiteral("Excluir"));
    botao(bntCancelar, "bntCancelar", QStringLiteral("Cancelar"));
    // Enter in the search box searches through enterPesquisa, not through this button as a default
    // button.
    bntPesquisar->setAutoDefault(false);
    v->addLayout(acoes);
    resize(520, 420);

    TVinculo::vincular(codigo, grupos(), QStringLiteral("CLI_GRUPO_ID"));
    TVinculo::vincular(nome, grupos(), QStringLiteral("CLI_GRUPO_NOME"));
    cc::campos({nome, ComboCampo, TextoPesquisa});
    // Enter in the search box runs the same search as the button.
    cc::enterPesquisa(TextoPesquisa, [this] { bntPesquisarClick(); });
    cc::aoEntrar(TextoPesquisa, [this] { ajustarTexto(); });

    // Any change of the text shown, typed or from another row, may be saved.
    connect(nome, &QLineEdit::textChanged, this, [this] { bntSalvar->setEnabled(true); });
    // Switching field clears the old text, so text typed for one field is never searched in the
    // other, and then swaps the input rule.
    connect(ComboCampo, &QComboBox::currentIndexChanged, this, [this] {
        TextoPesquisa->clear();
        ajustarTexto();
        TextoPesquisa->setFocus(Qt::OtherFocusReason);
    });
    connect(bntPesquisar, &QPushButton::clicked, this, &TformModuloClientesGrupos::bntPesquisarClick);
    connect(bntAdicionar, &QPushButton::clicked, this, &TformModuloClientesGrupos::bntAdicionarClick);
    connect(bntEditar, &QPushButton::clicked, this, &TformModuloClientesGrupos::bntEditarClick);
    connect(bntSalvar, &QPushButton::clicked, this, &TformModuloClientesGrupos::bntSalvarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &TformModuloClientesGrupos::bntCancelarClick);
    connect(bntExcluir, &QPushButton::clicked, this, &TformModuloClientesGrupos::bntExcluirClick);
    connect(DBGrid1, &QTableView::clicked, this, &TformModuloClientesGrupos::DBGrid1CellClick);
}

// CÓDIGO accepts only digits: "12" passes and "1a" is refused, so the code query's toLongLong gets
// a number. Any other field is forced to upper case, the same case that nome enforces on entry.
void TformModuloClientesGrupos::ajustarTexto()
{
    if (ComboCampo->currentText() == QStringLiteral("CÓDIGO"))
        TextoPesquisa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), TextoPesquisa));
    else
        cadastro::aplicarCaixa(TextoPesquisa, cadastro::Caixa::Maiusculas);
}

// FormShow runs only on the first show, so hiding and showing the window again neither reloads the
// list nor resets the search field.
void TformModuloClientesGrupos::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TformModuloClientesGrupos::FormShow()
{
    TextoPesquisa->setFocus(Qt::OtherFocusReason);
    // On a refusal the dialog closes on the next event-loop turn, after showEvent has returned.
    // The qualified QDialog::done skips this class's done override, so no cancel runs, and the
    // list has not been opened here yet.
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("PesquisarGruposDeClientes"), kTitulo)) {
        QTimer::singleShot(0, this, [this] { QDialog::done(QDialog::Rejected); });
        return;
    }
    try {
        // Reloads the whole table ordered by name and moves to its first row.
        grupos()->close();
        grupos()->setSQL(QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_NOME"));
        grupos()->open();
        grupos()->first();
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
    // Enters browse state even if loading failed, so the buttons match whatever the list holds.
    botoes(Estado::Navegando);
    // Found: "NOME" keeps the name search, anything else searches by code.
    try {
        // Errors while reading the setting are ignored. The combo then keeps NOME from the
        // constructor.
        TDataSet *q = formBanco->qConfiguracoes;
        if (q->isOpen() && q->locate(QStringLiteral("CHAVE"), kChave, true))
            ComboCampo->setCurrentText(q->fieldTexto(QStringLiteral("VALOR")) == QStringLiteral("NOME") ? QStringLiteral("NOME")
                                                                                                    : QStringLiteral("CÓDIGO"));
        else
            uConfiguracoes::consultarInline(kChave);
    } catch (const EBancoErro &) {
    }
    // Called directly because setting the combo to its current item emits no currentIndexChanged,
    // so the validator or case rule would otherwise not be applied.
    ajustarTexto();
    TextoPesquisa->setFocus(Qt::OtherFocusReason);
}

// Navegando turns Adicionar, Editar and Excluir on and Cancelar and nome off. Adicionando turns
// those three off and Cancelar and nome on. Editando does the same as Adicionando, except that
// Editar keeps whatever state it had. In every state Salvar starts off, and only a change of
// nome's text turns it on.
void TformModuloClientesGrupos::botoes(Estado e)
{
    const bool navegando = e == Estado::Navegando;
    bntAdicionar->setEnabled(navegando);
    if (e != Estado::Editando)
        bntEditar->setEnabled(navegando);
    bntSalvar->setEnabled(false);
    bntExcluir->setEnabled(navegando);
    bntCancelar->setEnabled(!navegando);
    nome->setEnabled(!navegando);
}

// Shared ending of save, cancel and delete: the window returns to browse state with focus on the
// search box.
void TformModuloClientesGrupos::voltarPesquisa()
{
    nome->setEnabled(false);
    TextoPesquisa->setFocus(Qt::OtherFocusReason);
    botoes(Estado::Navegando);
}

// An empty text is refused before the list is closed, so the current rows stay shown.
void TformModuloClientesGrupos::bntPesquisarClick()
{
    const QString t = TextoPesquisa->text();
    if (t.isEmpty()) {
        mensagem::informacao(kTitulo, QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
        TextoPesquisa->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        grupos()->close();
        QVariantList p;
        // NOME builds its condition through uCondicoes::contem and fills p. CÓDIGO binds the
        // number: "42" becomes 42 for CLI_GRUPO_ID = CAST(? AS BIGINT).
        if (ComboCampo->currentText() == QStringLiteral("NOME"))
            grupos()->setSQL(QStringLiteral("SELECT * FROM CLIENTES_GRUPO WHERE ")
                                 + uCondicoes::contem(QStringLiteral("CLI_GRUPO_NOME"), t, &p)
                                 + QStringLiteral(" ORDER BY CLI_GRUPO_NOME"),
                             p);
        else // a code past the column's range selects nothing rather than wrapping around
            grupos()->setSQL(QStringLiteral("SELECT * FROM CLIENTES_GRUPO WHERE CLI_GRUPO_ID = CAST(? AS BIGINT) ORDER BY CLI_GRUPO_ID"),
                             {t.toLongLong()});
        // If setSQL or open fails, the list has already been closed before the error message.
        grupos()->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloPrograma, e.mensagem());
    }
}

// Appends a blank row and enters Adicionando. botoes runs after append, so Salvar is turned off
// after whatever the new row puts into nome, and it comes back on at the first keystroke.
void TformModuloClientesGrupos::bntAdicionarClick()
{
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("CadastrarGruposDeClientes"), kTitulo))
        return;
    try {
        grupos()->append();
    } catch (const EBancoErro &) {
        mensagem::erro(kTitulo, QStringLiteral("Não foi possível adicionar mais um registro!"));
        return;
    }
    botoes(Estado::Adicionando);
    nome->setFocus(Qt::OtherFocusReason);
}

void TformModuloClientesGrupos::bntEditarClick()
{
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("CadastrarGruposDeClientes"), kTitulo))
        return;
    // Editing needs a current row, so an empty list is refused with the no-result message.
    if (grupos()->isEmpty()) {
        TextoPesquisa->setFocus(Qt::OtherFocusReason);
        mensagem::informacao(kTitulo, kNenhum);
        return;
    }
    try {
        grupos()->edit();
    } catch (const EBancoErro &) {
        mensagem::erro(kTitulo, QStringLiteral("Não foi possível colocar os dados em edição!"));
        return;
    }
    botoes(Estado::Editando);
    nome->setFocus(Qt::OtherFocusReason);
}

// Posts the pending insert or edit, reloads this window's list so the grid shows the stored row,
// and then refreshes the data module's list. On any failure the row stays in insert or edit with
// the buttons unchanged, so the user can correct it and save again.
void TformModuloClientesGrupos::bntSalvarClick()
{
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("CadastrarGruposDeClientes"), kTitulo))
        return;
    try {
        grupos()->post();
        grupos()->refresh();
        lerCompartilhada();
    } catch (const EBancoErro &) {
        mensagem::informacao(kTitulo, QStringLiteral("Descuple o transtorno, mas houve um erro ao tentar salvar!"
                                                     "\n\n**** Verifique se os campos estão preenchidos corretamene"
                                                     "\n\n**** Verifique se realmente algum dado foi modificado"
                                                     "\n\n**** Verifique também a sua conexão com o Banco de Dados"));
        return;
    }
    // Locks the name before the message box; voltarPesquisa then restores browse state.
    nome->setEnabled(false);
    mensagem::informacao(kTitulo, QStringLiteral("Dados salvos com sucesso!"));
    voltarPesquisa();
}

void TformModuloClientesGrupos::bntCancelarClick()
{
    // Drops the pending insert or edit, so the bound fields show the stored row again.
    grupos()->cancel();
    voltarPesquisa();
}

void TformModuloClientesGrupos::bntExcluirClick()
{
    // The checks run in this order: permission, a non-empty list, no client using the group, the
    // user's confirmation, and only then the delete.
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("ExcluirGruposDeClientes"), kTitulo))
        return;
    if (grupos()->isEmpty()) {
        TextoPesquisa->setFocus(Qt::OtherFocusReason);
        mensagem::informacao(kTitulo, kNenhum);
        return;
    }
    try {
        // Uses the data module's general query and closes it right after reading, so it is left
        // closed for its next user. FIRST 1 stops at the first matching client.
        TDataSet *q = formBanco->qExecuta;
        q->close();
        q->setSQL(QStringLiteral("SELECT FIRST 1 CLI_CODIGO FROM CLIENTES WHERE CLI_GRUPO = ?"),
                  {grupos()->field(QStringLiteral("CLI_GRUPO_ID"))});
        q->open();
        const bool usado = !q->isEmpty();
        q->close();
        if (usado) {
            mensagem::erro(kTitulo, QStringLiteral("Não é possível excluir. Pois existem clientes cadastrados com este grupo."));
            return;
        }
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, QStringLiteral("Não foi possível excluir este registro!") + cadastro::dadosTecnicos(e.mensagem()));
        return;
    }
    if (!mensagem::pergunta(QStringLiteral("Confirmar exclusão de dados"),
                            QStringLiteral("Tem certeza que deseja excluir este registro?")))
        return;
    try {
        // The shared list is refreshed only after a successful remove. A failure leaves the window
        // in its current state.
        grupos()->remove();
        lerCompartilhada();
    } catch (const EBancoErro &) {
        mensagem::erro(kTitulo, QStringLiteral("Não foi possível excluir este registro!"));
        return;
    }
    voltarPesquisa();
}

// Picking works only in browse state. A click during an add or edit returns before accept, so a
// pending row is never handed back.
void TformModuloClientesGrupos::DBGrid1CellClick()
{
    try {
        if (grupos()->isEmpty()) {
            mensagem::informacao(kTitulo, QStringLiteral("Nenhum grupo/categoria foi encontrado, realize uma nova pesquisa!"));
            TextoPesquisa->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (grupos()->estado() != TDataSet::Navegando)
            return;
        if (mensagem::pergunta(kTitulo, QStringLiteral("Deseja selecionar o grupo/categoria ")
                                            + grupos()->fieldTexto(QStringLiteral("CLI_GRUPO_NOME")) + QStringLiteral("?"))) {
            // Set before accept so that the caller can read it once the modal run ends.
            selecionado = true;
            accept();
        }
    } catch (const EBancoErro &) {
        mensagem::informacao(kTitulo, QStringLiteral("Certifique se realmente há um grupo/categoria selecionado!"));
    }
}

// Accept, reject and the close button all end here, except the qualified QDialog::done call in
// FormShow.
void TformModuloClientesGrupos::done(int r)
{
    // Leaving the window drops a pending insert or edit.
    grupos()->cancel();
    QDialog::done(r);
}

// The window lives on the lambda's stack and is destroyed when the lambda ends.
TQ_REGISTRAR_LANCADOR("MenuGrupoClientes", [](QWidget *pai, const TSessao &sessao) {
    TformModuloClientesGrupos f(sessao, pai);
    executarModal(&f);
})
