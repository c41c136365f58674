/*
 * Shared search window behind each register search. A TConfigPesquisa names the table, columns,
 * searchable fields, permissions, messages and hooks, and this class builds the filter bar, result
 * grid and action buttons from it. A search turns the chosen field and text into a parameterized
 * WHERE through condicao and ordem. abrir then reloads the window's own TDataSet, which the grid
 * model reads and the register forms edit in place. While a load runs, m_ajustando keeps per-row
 * column measuring off; callers then run ajustarColunas, and rows the grid fetches later widen the
 * columns through medirLinhas. Clicking a row either edits it or records a pick for escolherLinha,
 * depending on editar.
 */
#include "registers/uPesquisaBase.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uPermissoes.h"
#include "core/uPesquisas.h"
#include "dados/uCondicoes.h"
#include "dados/uDataSet.h"
#include "platform/funcaoAjustaStatusBar.h"
#include "platform/uGrade.h"
#include "platform/uGridModel.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDateEdit>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using namespace pesquisa;
namespace cc = comportamentoCampo;

namespace {
const QString kTitulo = QStringLiteral("Mensagem");
const QString kNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
const QString kTodas = QStringLiteral("TODAS AS CATEGORIAS");
// Rows whose text the columns are fitted to when a result opens: about what the
// grid shows at first; the rest widen them as the grid fetches them.
const int kLinhasAjuste = 40;
// Text widths in the grids' font, kept for the program's run: every search window fits its
// columns to the same names, towns and dates again.
struct Medidas {
    QFont fonte;
    QHash<QString, int> larguras;
};
// Function-local static, built on first use and shared by every search window.
Medidas &medidas()
{
    static Medidas m;
    return m;
}

// Beyond any DECIMAL(15,2) amount.
const double kMaiorValor = 1e13;
// An always-false condition, used when a typed number cannot fit the column, so the query runs and
// lists nothing.
const QString kNenhumaLinha = QStringLiteral("1 = 0");

// Digits with an optional sign and point: when such a text does not convert, it overflowed.
bool pareceNumero(const QString &t)
{
    // Example: "-12.5" and "99999999999999999999" pass. "12a" fails the pattern, and "." fails for
    // having no digit.
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*$"));
    return t.contains(QRegularExpression(QStringLiteral("[0-9]"))) && numero.match(t).hasMatch();
}
} // namespace

TformPesquisaBase::TformPesquisaBase(const TSessao &sessao, const TConfigPesquisa &config, QWidget *pai)
    : QDialog(pai), m_sessao(sessao), m_config(config)
{
    // The dataset is the window's own and is parented to it, so Qt deletes it with the window.
    // m_config.cadastro.ds is pointed at it too, replacing the null the search modules pass, so
    // register forms edit the very rows the grid shows.
    m_config.ds = new TDataSet(sessao.conexao(), m_config.nomeDados, this);
    m_config.ds->setTabela(m_config.tabela);
    m_config.cadastro.ds = m_config.ds;
    setObjectName(config.objeto);
    setWindowTitle(config.titulo);
    auto *v = new QVBoxLayout(this);

    auto *filtros = new QGridLayout;
    int col = 0;
    // Each call puts its label in row 0 and its widget in row 1 of the next free column, then
    // advances by largura.
    auto par = [&](const QString &rotulo, QWidget *w, int largura = 1) {
        filtros->addWidget(new QLabel(rotulo, this), 0, col, 1, largura);
        filtros->addWidget(w, 1, col, 1, largura);
        col += largura;
    };
    QStringList nomes;
    for (const TCampoPesquisa &c : m_config.campos)
        nomes << c.nome;
    // The category combo exists only when the settings ask for groups; condicao and
    // preencherGrupos test the pointer before using it.
    if (config.grupos) {
        clientes_grupos = new QComboBox(this);
        clientes_grupos->setObjectName(QStringLiteral("clientes_grupos"));
        par(QStringLiteral("Na seguinte categoria:"), clientes_grupos);
    }
    ComboCampo = new QComboBox(this);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    ComboCampo->addItems(nomes);
    // setCurrentText selects only an existing item, so a name missing from campos leaves the first
    // item chosen.
    ComboCampo->setCurrentText(config.campoInicial);
    par(QStringLiteral("Pesquisar no campo:"), ComboCampo);
    ComboOrdenar = new QComboBox(this);
    ComboOrdenar->setObjectName(QStringLiteral("ComboOrdenar"));
    ComboOrdenar->addItems(nomes);
    ComboOrdenar->setCurrentText(config.ordenarInicial);
    par(QStringLiteral("Odernar por:"), ComboOrdenar);
    ComboFOdernacao = new QComboBox(this);
    ComboFOdernacao->setObjectName(QStringLiteral("ComboFOdernacao"));
    ComboFOdernacao->addItems({QStringLiteral("ASC"), QStringLiteral("DESC")});
    par(QStringLiteral("De Forma:"), ComboFOdernacao);
    v->addLayout(filtros);

    auto *busca = new QGridLayout;
    busca->addWidget(new QLabel(QStringLiteral("Texto da sua pesquisa:"), this), 0, 0);
    TextoPesquisa = new QComboBox(this);
    TextoPesquisa->setObjectName(QStringLiteral("TextoPesquisa"));
    TextoPesquisa->setEditable(true);
    // NoInsert keeps typed searches out of the item list, which holds only the field's suggested
    // values.
    TextoPesquisa->setInsertPolicy(QComboBox::NoInsert);
    cadastro::aplicarCaixa(TextoPesquisa->lineEdit(), cadastro::Caixa::Maiusculas);
    PesquisaData = new QDateEdit(QDate::currentDate(), this);
    PesquisaData->setObjectName(QStringLiteral("PesquisaData"));
    PesquisaData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PesquisaData->setCalendarPopup(true);
    // Starts hidden; ComboCampoChange shows it for date fields.
    PesquisaData->hide();
    bntPesquisar = new QPushButton(QStringLiteral("Pesquisar..."), this);
    bntPesquisar->setObjectName(QStringLiteral("bntPesquisar"));
    busca->addWidget(TextoPesquisa, 1, 0);
    busca->addWidget(PesquisaData, 1, 0); // over the search text while shown
    busca->addWidget(bntPesquisar, 1, 1);
    busca->setColumnStretch(0, 1);
    v->addLayout(busca);

    ExibeDados = new QTableView(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    TCabecalho::instalar(ExibeDados);
    m_modelo = new TGridModel(m_config.ds, this);
    m_modelo->setColunas(config.colunasGrade);
    ExibeDados->setModel(m_modelo);
    ExibeDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExibeDados->setSelectionMode(QAbstractItemView::SingleSelection);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->verticalHeader()->setDefaultSectionSize(ExibeDados->fontMetrics().height() + 6);
    ExibeDados->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    cadastro::ligarGrade(ExibeDados, m_config.ds);
    v->addWidget(ExibeDados, 1);

    auto *acoes = new QHBoxLayout;
    // autoDefault is off so that Enter in the dialog does not press a button; the search runs from
    // Enter through enterPesquisa instead.
    auto botao = [this, acoes](QPushButton *&b, const char *nome, const QString &texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        acoes->addWidget(b);
    };
    botao(bntCadastrar, "bntCadastrar", QStringLiteral("Cadastar"));
    botao(bntEditar, "bntEditar", QStringLiteral("Editar"));
    botao(bntApagar, "bntApagar", QStringLiteral("Apagar"));
    botao(bntTodos, "bntTodos", QStringLiteral("Exibir Todos"));
    botao(bntRelatorios, "bntRelatorios", QStringLiteral("Relatórios"));
    bntPesquisar->setAutoDefault(false);
    v->addLayout(acoes);
    resize(900, 560);

    menuRelatorios = new QMenu(QStringLiteral("Relatórios..."), this);
    menuRelatorios->setObjectName(QStringLiteral("menuRelatorios"));
    acaoListaSimplificada = menuRelatorios->addAction(QStringLiteral("Lista Simplificada..."));
    acaoListaSimplificada->setObjectName(QStringLiteral("acaoListaSimplificada"));
    // The list report over the rows listed now.
    acaoListaSimplificada->setEnabled(uImpressao::disponivel(config.relatorio));
    connect(acaoListaSimplificada, &QAction::triggered, this, [this] { uImpressao::imprimir(m_config.relatorio, this, m_sessao, m_config.ds); });
    menuEnter = new QMenu(this);
    menuEnter->setObjectName(QStringLiteral("menuEnter"));
    // eventFilter pops this menu at the cursor when Enter is pressed on the grid.
    auto item = [this](const char *nome, const QString &texto, std::function<void()> f) {
        QAction *a = menuEnter->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, f);
    };
    item("acaoFecharContinuar", QStringLiteral("Fechar e Continuar..."), [this] { close(); });
    item("acaoCadastrar", QStringLiteral("Cadastrar..."), [this] { bntCadastrarClick(); });
    item("acaoEditar", QStringLiteral("Editar..."), [this] { bntEditarClick(); });
    item("acaoApagar", QStringLiteral("Apagar..."), [this] { bntApagarClick(); });
    item("acaoExibirTodos", QStringLiteral("Exibir Todos..."), [this] { bntTodosClick(); });
    menuEnter->addMenu(menuRelatorios);

    cc::campos({ComboCampo, ComboOrdenar, ComboFOdernacao, TextoPesquisa});
    if (clientes_grupos)
        cc::campo(clientes_grupos);
    cc::cores(PesquisaData);
    cc::enterPesquisa(TextoPesquisa, [this] { bntPesquisarClick(); });
    // With enterNaData false, Enter in the date editor moves on instead of searching.
    if (config.enterNaData)
        cc::enterPesquisa(PesquisaData, [this] { bntPesquisarClick(); });
    else
        cc::enterProximo(PesquisaData);
    // The filter sees keys typed into the search box and Enter on the grid; see eventFilter.
    TextoPesquisa->installEventFilter(this);
    ExibeDados->installEventFilter(this);

    connect(ComboCampo, &QComboBox::currentIndexChanged, this, &TformPesquisaBase::ComboCampoChange);
    // The date editor writes its date into the search text as yyyy-MM-dd, the ISO form condicao
    // parses for date columns.
    connect(PesquisaData, &QDateEdit::dateChanged, this,
            [this](const QDate &d) { TextoPesquisa->setEditText(d.toString(QStringLiteral("yyyy-MM-dd"))); });
    connect(bntPesquisar, &QPushButton::clicked, this, &TformPesquisaBase::bntPesquisarClick);
    // Text fields filter as the person types, a moment after the last key.
    m_digitando = new QTimer(this);
    m_digitando->setSingleShot(true);
    m_digitando->setInterval(250);
    connect(TextoPesquisa->lineEdit(), &QLineEdit::textEdited, this, [this] {
        const TCampoPesquisa *c = campoAtual();
        if (c && c->condicao == Condicao::Contem)
            m_digitando->start();
    });
    connect(m_digitando, &QTimer::timeout, this, &TformPesquisaBase::filtrarDigitando);
    connect(bntTodos, &QPushButton::clicked, this, &TformPesquisaBase::bntTodosClick);
    connect(bntCadastrar, &QPushButton::clicked, this, &TformPesquisaBase::bntCadastrarClick);
    connect(bntEditar, &QPushButton::clicked, this, &TformPesquisaBase::bntEditarClick);
    connect(bntApagar, &QPushButton::clicked, this, &TformPesquisaBase::bntApagarClick);
    connect(bntRelatorios, &QPushButton::clicked, this, [this] { menuRelatorios->popup(QCursor::pos()); });
    connect(ExibeDados, &QTableView::clicked, this, &TformPesquisaBase::ExibeDadosCellClick);
    // Rows the model gains after a load widen the columns. During a load m_ajustando is true, and
    // the caller measures everything at once instead.
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int primeira, int ultima) {
                if (!m_ajustando)
                    medirLinhas(primeira, ultima);
            });
}

// Returns the entry of campos matching the combo, which was filled from campos in the same order;
// null when nothing is chosen.
const TCampoPesquisa *TformPesquisaBase::campoAtual() const
{
    const int i = ComboCampo->currentIndex();
    return i >= 0 && i < m_config.campos.size() ? &m_config.campos.at(i) : nullptr;
}

const TCampoPesquisa *TformPesquisaBase::campoOrdem() const
{
    const int i = ComboOrdenar->currentIndex();
    return i >= 0 && i < m_config.campos.size() ? &m_config.campos.at(i) : nullptr;
}

void TformPesquisaBase::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // FormShow runs only on the first show, even if the dialog is shown again.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TformPesquisaBase::FormShow()
{
    TextoPesquisa->setFocus(Qt::OtherFocusReason);
    // Without the search permission, the dialog is rejected from a queued call, after the show in
    // progress finishes.
    if (!uPermissoes::verificar(m_sessao, m_config.permPesquisar, kTitulo)) {
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    try {
        TDataSet *ds = m_config.ds;
        // The shared groups dataset is closed and reopened so the category list is read again.
        if (m_config.grupos)
            formBanco->qClientesGrupo->close();
        ds->close();
        ds->setSQL(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(m_config.tabela, m_config.colunaNome));
        if (m_config.grupos)
            formBanco->qClientesGrupo->open();
        // Held through open and preencherGrupos; the columns are fitted once at the end.
        const QScopedValueRollback<bool> ajustando(m_ajustando, true); // fitted below
        ds->open();
        preencherGrupos();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloPrograma, e.mensagem());
    }
    // Runs even after an error; ajustarColunas returns at once when the dataset did not open.
    aplicarConfiguracoes();
    ajustarColunas();
}

void TformPesquisaBase::preencherGrupos()
{
    if (!clientes_grupos)
        return;
    TDataSet *g = formBanco->qClientesGrupo;
    clientes_grupos->clear();
    clientes_grupos->addItem(kTodas);
    // Each item shows the id and name and carries the id as data, which condicao passes as the
    // CLI_GRUPO parameter. Item 0 stands for all categories and adds no filter.
    for (g->first(); !g->eof(); g->next())
        clientes_grupos->addItem(g->fieldExibicao(QStringLiteral("CLI_GRUPO_ID")) + QStringLiteral(" - ")
                                     + g->fieldTexto(QStringLiteral("CLI_GRUPO_NOME")),
                                 g->field(QStringLiteral("CLI_GRUPO_ID")));
    clientes_grupos->setCurrentIndex(0);
    // Leaves the shared groups dataset on its first row.
    g->first();
}

void TformPesquisaBase::aplicarConfiguracoes()
{
    // Each setting on its own: one that fails leaves the others. Choosing
    // here does not run the field-change step.
    const QSignalBlocker b1(ComboCampo);
    for (auto [sufixo, combo] : {std::pair{"_CAMPO", ComboCampo}, std::pair{"_ORDENAR", ComboOrdenar}}) {
        try {
            const QString v = uConfiguracoes::consultarInline(m_config.prefixoChave + QString::fromLatin1(sufixo));
            // The saved text must match an item exactly, case included; an empty or unknown value
            // keeps the current choice.
            const int i = combo->findText(v, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (!v.isEmpty() && i >= 0)
                combo->setCurrentIndex(i);
        } catch (...) {
        }
    }
    try {
        // Only DESC changes the direction; anything else keeps ASC, the first item.
        if (uConfiguracoes::consultarInline(m_config.prefixoChave + QStringLiteral("_FORMA")) == QStringLiteral("DESC"))
            ComboFOdernacao->setCurrentText(QStringLiteral("DESC"));
    } catch (...) {
    }
}

void TformPesquisaBase::ComboCampoChange()
{
    const TCampoPesquisa *c = campoAtual();
    if (!c)
        return;
    // clear drops the previous field's suggested values, and the case rule follows the new field.
    TextoPesquisa->clear();
    TextoPesquisa->setEditText(QString());
    cadastro::aplicarCaixa(TextoPesquisa->lineEdit(), c->minusculas ? cadastro::Caixa::Minusculas : cadastro::Caixa::Maiusculas);
    // Date fields show the date editor over the text box and start at today, written as
    // yyyy-MM-dd.
    if (c->data) {
        PesquisaData->show();
        PesquisaData->raise();
        PesquisaData->setDate(QDate::currentDate());
        TextoPesquisa->setEditText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        PesquisaData->hide();
    }
    TextoPesquisa->addItems(c->valores);
    // No suggestion is preselected, and the text is then set again: empty, or today's date for
    // date fields.
    TextoPesquisa->setCurrentIndex(-1);
    TextoPesquisa->setEditText(c->data ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

// Returns true to swallow a key. Free fields, non-printing keys and ASCII digits always pass, and
// digit fields swallow everything else. Under the other key rules, a point passes only if the text
// has none yet, and a sign passes only at position 0, counting from the selection start when text
// is selected. Example: on a number field holding "12" with the cursor at 2, '-' is swallowed and
// '.' passes.
bool TformPesquisaBase::filtrarTecla(QKeyEvent *k)
{
    const TCampoPesquisa *c = campoAtual();
    const QString t = k->text();
    // Typed characters only: arrows, Delete, backspace and shortcuts pass.
    if (!c || c->teclas == Teclas::Livre || t.size() != 1 || t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7f)
        return false;
    const QChar ch = t.at(0);
    if (ch.isDigit() && ch.unicode() < 0x80)
        return false;
    if (c->teclas == Teclas::Digitos)
        return true;
    QLineEdit *e = TextoPesquisa->lineEdit();
    if (ch == QLatin1Char('.'))
        return e->text().contains(QLatin1Char('.'));
    if (ch == QLatin1Char('+') || ch == QLatin1Char('-'))
        return (e->hasSelectedText() ? e->selectionStart() : e->cursorPosition()) != 0;
    return true;
}

bool TformPesquisaBase::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter is not filtered here, so the search box's own Enter action still runs.
        if (o == TextoPesquisa && !enter)
            return filtrarTecla(k);
        // Enter on the grid opens the action menu and is consumed.
        if (o == ExibeDados && enter) {
            menuEnter->popup(QCursor::pos());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

QString TformPesquisaBase::ordem() const
{
    // With no order field, the order falls back to the code column. The direction is only ever ASC
    // or DESC, never the combo's raw text. Example: NOME with DESC gives " ORDER BY FUN_NOME
    // DESC".
    const TCampoPesquisa *c = campoOrdem();
    const QString coluna = c ? c->coluna : m_config.colunaCodigo;
    return QStringLiteral(" ORDER BY ") + coluna + QLatin1Char(' ')
        + (ComboFOdernacao->currentText() == QStringLiteral("DESC") ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

// Builds the WHERE text for the chosen field and appends its values to parametros in placeholder
// order; throws EBancoErro when there is no field or the value cannot be read.
QString TformPesquisaBase::condicao(QVariantList *parametros) const
{
    const TCampoPesquisa *c = campoAtual();
    if (!c)
        throw EBancoErro(QStringLiteral("Nenhum campo de pesquisa escolhido."));
    const QString t = TextoPesquisa->currentText();
    QString sql;
    switch (c->condicao) {
    case Condicao::Contem:
        sql = uCondicoes::contem(c->coluna, t, parametros);
        break;
    // Matches day and month in any year, taken from the date editor rather than from the text.
    case Condicao::Aniversario: {
        const QDate d = PesquisaData->date();
        sql = QStringLiteral("(EXTRACT(DAY FROM %1) = ? AND EXTRACT(MONTH FROM %1) = ?)").arg(c->coluna);
        *parametros << d.day() << d.month();
        break;
    }
    case Condicao::Igual: {
        // The text compared as the column's own type, as the database would read it.
        const TCampo *info = TDataSet::campoRegistrado(m_config.tabela, c->coluna);
        const TTipoCampo tipo = info ? info->tipo : TTipoCampo::Texto;
        const bool inteiro = tipo == TTipoCampo::Inteiro || tipo == TTipoCampo::InteiroGrande;
        const bool valor = tipo == TTipoCampo::Valor || tipo == TTipoCampo::Real;
        // Texts longer than 40 characters are cut in the message.
        const QString invalido = QStringLiteral("'%1' não é um valor válido para o campo \"%2\".")
                                     .arg(t.size() > 40 ? t.left(40) + QStringLiteral("...") : t, c->nome);
        if (inteiro || valor) {
            bool ok = false;
            const QVariant v = inteiro ? QVariant(t.toLongLong(&ok)) : QVariant(t.toDouble(&ok));
            // Text that neither converts nor looks like a number is an error. A number too big to
            // convert, or an amount of 1e13 or more, becomes kNenhumaLinha. Example: "42" on an
            // integer column gives "COL = CAST(? AS BIGINT)" with 42 as the parameter.
            if (!ok && !pareceNumero(t))
                throw EBancoErro(invalido);
            // A number no column of the kind can hold selects nothing, rather than overflowing the parameter.
            if (!ok || (valor && std::abs(v.toDouble()) >= kMaiorValor)) {
                sql = kNenhumaLinha;
                break;
            }
            sql = c->coluna + (inteiro ? QStringLiteral(" = CAST(? AS BIGINT)") : QStringLiteral(" = ?"));
            *parametros << v;
        } else if (tipo == TTipoCampo::Data) {
            // Only ISO dates convert, which is the form the date editor writes.
            const QDate d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid())
                throw EBancoErro(invalido);
            sql = c->coluna + QStringLiteral(" = ?");
            *parametros << d;
        } else {
            sql = uCondicoes::igual(c->coluna, t, parametros);
        }
        break;
    }
    }
    // When a real category is chosen, the category filter is ANDed onto any field condition.
    if (clientes_grupos && clientes_grupos->currentIndex() > 0) {
        sql += QStringLiteral(" AND CLI_GRUPO = ?");
        *parametros << clientes_grupos->currentData();
    }
    return sql;
}

// Closing before setSQL drops the previous result; an exception from open reaches the caller.
void TformPesquisaBase::abrir(const QString &sql, const QVariantList &parametros)
{
    TDataSet *ds = m_config.ds;
    ds->close();
    ds->setSQL(sql, parametros);
    // Every caller fits the columns to the new rows once they are read.
    const QScopedValueRollback<bool> ajustando(m_ajustando, true);
    ds->open();
}

void TformPesquisaBase::filtrarDigitando()
{
    const TCampoPesquisa *c = campoAtual();
    if (!c || c->condicao != Condicao::Contem)
        return;
    // Quiet: no notice for an empty result or a half-typed text; Enter still searches.
    const QString t = TextoPesquisa->currentText();
    try {
        // An empty box lists every row in the chosen order.
        if (t.isEmpty()) {
            abrir(QStringLiteral("SELECT * FROM %1%2").arg(m_config.tabela, ordem()), {});
        } else {
            QVariantList p;
            const QString onde = condicao(&p);
            abrir(QStringLiteral("SELECT * FROM %1 WHERE %2%3").arg(m_config.tabela, onde, ordem()), p);
        }
    } catch (const EBancoErro &) {
        return;
    }
    ajustarColunas();
}

void TformPesquisaBase::bntPesquisarClick()
{
    // A pending type-ahead filter is cancelled so it cannot run again after this search.
    m_digitando->stop();
    if (TextoPesquisa->currentText().isEmpty()) {
        mensagem::informacao(kTitulo, QStringLiteral("Você tem que digitar algo no campo de pesquisa!"));
        TextoPesquisa->setFocus(Qt::OtherFocusReason);
        ajustarColunas();
        return;
    }
    try {
        m_config.ds->close();
        QVariantList p;
        const QString onde = condicao(&p);
        abrir(QStringLiteral("SELECT * FROM %1 WHERE %2%3").arg(m_config.tabela, onde, ordem()), p);
    } catch (const EBancoErro &e) {
        // The grid stays closed until the next search.
        mensagem::erro(globais::tituloPrograma, e.mensagem());
        return;
    }
    // An empty result gives a notice and returns focus to the box; the columns are still refitted
    // below.
    if (m_config.ds->isEmpty()) {
        TextoPesquisa->setFocus(Qt::OtherFocusReason);
        mensagem::informacao(kTitulo, kNenhum);
    }
    ajustarColunas();
}

void TformPesquisaBase::bntTodosClick()
{
    m_digitando->stop();
    try {
        abrir(QStringLiteral("SELECT * FROM %1%2").arg(m_config.tabela, ordem()), {});
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloPrograma, e.mensagem());
        return;
    }
    ajustarColunas();
    // The text is cleared after listing.
    TextoPesquisa->setEditText(QString());
}

void TformPesquisaBase::ajustarColunas()
{
    TDataSet *ds = m_config.ds;
    if (!ds->isOpen())
        return;
    // Widths restart from the header texts, so a narrower result shrinks the columns.
    m_larguras.clear();
    // Up to kLinhasAjuste rows are fetched first. Example: with 12 loaded and more pending, 28
    // more are fetched and all 40 are measured. An empty result measures nothing and keeps the
    // title widths.
    if (!ds->todasCarregadas() && ds->linhasCarregadas() < kLinhasAjuste) {
        // Measured all at once below.
        const QScopedValueRollback<bool> ajustando(m_ajustando, true);
        ds->carregarMais(kLinhasAjuste - ds->linhasCarregadas());
    }
    medirLinhas(0, m_modelo->rowCount() - 1);
}

void TformPesquisaBase::medirLinhas(int primeira, int ultima)
{
    const int colunas = m_modelo->columnCount();
    // Header measurements are redone only when the column count changes. m_textosTitulos holds the
    // header text widths, and m_titulos the minimums from TGrade::larguraTitulo.
    if (m_titulos.size() != colunas) {
        m_titulos.fill(0, colunas);
        m_textosTitulos.fill(0, colunas);
        for (int c = 0; c < colunas; ++c) {
            m_textosTitulos[c] = funcaoAjustaStatusBar::larguraTexto(
                ExibeDados->horizontalHeader()->font(), m_modelo->headerData(c, Qt::Horizontal).toString());
            m_titulos[c] = TGrade::larguraTitulo(ExibeDados, c);
        }
        m_larguras.clear();
    }
    // Starting from the header text width keeps a column no narrower than its title text.
    if (m_larguras.size() != colunas)
        m_larguras = m_textosTitulos;
    // One measure for every cell, and each text measured once: a list repeats its towns,
    // states and blanks, and the windows show the same clients again.
    const QFont fonte = ExibeDados->font();
    Medidas &md = medidas();
    // The cache is tied to one font and is emptied whole once it holds more than 20000 texts.
    if (fonte != md.fonte || md.larguras.size() > 20000) {
        md.larguras.clear();
        md.fonte = fonte;
    }
    const QFontMetrics medida(fonte);
    for (int l = primeira; l <= ultima; ++l)
        for (int c = 0; c < colunas; ++c) {
            const QString texto = m_modelo->index(l, c).data().toString();
            auto i = md.larguras.constFind(texto);
            if (i == md.larguras.cend())
                i = md.larguras.insert(texto, medida.horizontalAdvance(texto));
            m_larguras[c] = qMax(m_larguras[c], *i);
        }
    for (int c = 0; c < colunas; ++c) {
        // The final width is the widest text plus 10 pixels, never below the title width; a column
        // already at that width is not set again.
        const int largura = qMax(m_larguras[c] + 10, m_titulos[c]);
        if (ExibeDados->columnWidth(c) != largura)
            ExibeDados->setColumnWidth(c, largura);
    }
}

void TformPesquisaBase::lerCompartilhada()
{
    // Refreshing the shared dataset lets other windows that read it see the saved or deleted row;
    // a closed one stays closed.
    if (m_config.compartilhada && m_config.compartilhada->isOpen())
        m_config.compartilhada->refresh();
}

void TformPesquisaBase::abrirCadastro()
{
    // The form is owned here and deleted when the modal call returns.
    std::unique_ptr<TformCadastroBase> f(m_config.criarCadastro(this, m_sessao, m_config.ds));
    executarModal(f.get());
}

void TformPesquisaBase::bntCadastrarClick()
{
    if (!uPermissoes::verificar(m_sessao, m_config.permCadastrar, kTitulo))
        return;
    TDataSet *ds = m_config.ds;
    try {
        // On failure, erroNovo and the technical details are shown, and the dataset is cancelled
        // before returning.
        cadastro::iniciarNovo(ds, m_config.cadastro);
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, m_config.cadastro.erroNovo + cadastro::dadosTecnicos(e.mensagem(), m_config.aspaAbrindo));
        ds->cancel();
        return;
    }
    abrirCadastro();
    try {
        ds->cancel(); // the register posted or dropped it; never leave a row half-made
        ds->refresh();
        // After the refresh, the grid moves to its last row.
        ds->last();
        lerCompartilhada();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloPrograma, e.mensagem());
    }
    ajustarColunas();
}

void TformPesquisaBase::bntEditarClick()
{
    if (!uPermissoes::verificar(m_sessao, m_config.permCadastrar, kTitulo))
        return;
    TDataSet *ds = m_config.ds;
    if (ds->isEmpty()) {
        mensagem::informacao(kTitulo, kNenhum);
        return;
    }
    // antesDeEditar may refuse the current row, as the employee key check does.
    if (m_config.antesDeEditar && !m_config.antesDeEditar(ds, m_sessao))
        return;
    try {
        cadastro::iniciarEdicao(ds, m_config.cadastro);
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloPrograma, e.mensagem());
        ds->cancel();
        return;
    }
    abrirCadastro();
    try {
        // Anything the register left unsaved is cancelled before the rows are read again.
        ds->cancel();
        ds->refresh();
        lerCompartilhada();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloPrograma, e.mensagem());
    }
    ajustarColunas();
}

void TformPesquisaBase::bntApagarClick()
{
    if (!uPermissoes::verificar(m_sessao, m_config.permExcluir, kTitulo))
        return;
    TDataSet *ds = m_config.ds;
    if (ds->isEmpty()) {
        mensagem::informacao(kTitulo, kNenhum);
        return;
    }
    if (m_config.antesDeExcluir && !m_config.antesDeExcluir(ds, m_sessao))
        return;
    try {
        const QVariant codigo = ds->field(m_config.colunaCodigo);
        TDataSet *q = formBanco->qExecuta;
        // Each blocking query gets the row's code as its only parameter. The first one that
        // returns any row shows its warning and stops the delete. qExecuta is closed after each
        // check.
        for (const TBloqueioExclusao &b : std::as_const(m_config.bloqueios)) {
            q->close();
            q->setSQL(b.sql, {codigo});
            q->open();
            const bool existe = !q->isEmpty();
            q->close();
            if (existe) {
                mensagem::aviso(kTitulo, b.aviso);
                return;
            }
        }
        // Asked only after every block has passed.
        if (!mensagem::pergunta(m_config.tituloExcluir, m_config.perguntaExcluir))
            return;
        ds->remove();
        lerCompartilhada();
        mensagem::informacao(kTitulo, m_config.excluido);
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, m_config.erroExcluir + cadastro::dadosTecnicos(e.mensagem(), m_config.aspaAbrindo));
    }
}

// A click is confirmed first. Then, with editar set by the menu launchers, it edits the row;
// otherwise it records the code and name for escolherLinha and accepts the dialog.
void TformPesquisaBase::ExibeDadosCellClick()
{
    TDataSet *ds = m_config.ds;
    try {
        if (ds->isEmpty()) {
            mensagem::informacao(kTitulo, m_config.nenhumAoSelecionar);
            TextoPesquisa->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString nome = ds->fieldTexto(m_config.colunaNome);
        if (!mensagem::pergunta(m_config.tituloSelecionar, m_config.perguntaSelecionar + nome + QStringLiteral("?")))
            return;
        if (editar) {
            bntEditarClick();
            return;
        }
        m_escolha = uPesquisas::Escolha{ds->field(m_config.colunaCodigo), nome};
        accept();
    } catch (const EBancoErro &) {
        mensagem::informacao(kTitulo, m_config.erroAoSelecionar);
        TextoPesquisa->setFocus(Qt::OtherFocusReason);
    }
}

std::optional<uPesquisas::Escolha> TformPesquisaBase::escolherLinha()
{
    TDataSet *ds = m_config.ds;
    // The current query and its parameters are saved so the dataset can be reopened on them after
    // the dialog closes.
    const bool aberto = ds->isOpen();
    const QString sql = ds->sql();
    const QVariantList parametros = ds->parametros();
    // Reset so that closing without a pick returns nothing.
    m_escolha.reset();
    executarModal(this);
    try {
        ds->close();
        if (aberto)
            ds->setSQL(sql, parametros);
        else
            ds->setSQL(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(m_config.tabela, m_config.colunaCodigo));
        ds->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloPrograma, e.mensagem());
    }
    return m_escolha;
}
