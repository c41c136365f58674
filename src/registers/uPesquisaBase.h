#pragma once
// The search window of the registers, built once and configured per kind by
// a table of search fields and a few texts (TConfigPesquisa). It lists the
// rows of the kind's shared dataset, filters them by one field (and, for
// clients, by group), sorts them, fits the grid's columns, and opens the
// register for new, edit and delete.
//
// Modes: with `editar` set (the main window's module) choosing a row opens it
// for editing; without it (pick mode) choosing a row closes the window and
// escolherLinha() returns its code and name. Callers normally go through
// uPesquisas, which the kinds install.
#include "dados/uSessao.h"
#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "core/uImpressao.h"
#include "core/uPesquisas.h"
#include "registers/uCadastroBase.h"

class QComboBox;
class QDateEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableView;
class QTimer;
class TDataSet;
class TGridModel;

namespace pesquisa {

enum class Condicao {
    Igual,       // column = text
    Contem,      // column LIKE %text%
    Aniversario, // day and month of the date picker, any year
};
enum class Teclas {
    Livre,
    Digitos, // digits and backspace only
    Valor,   // digits, one ".", a sign at the start
};

struct TCampoPesquisa {
    QString nome;   // as shown in the lists and stored in the settings
    QString coluna; // condition and sort column
    Condicao condicao = Condicao::Contem;
    Teclas teclas = Teclas::Livre;
    bool data = false;        // the date picker stands in for the text
    QStringList valores;      // values offered by the search text
    bool minusculas = false;  // e-mail
};

// A rule that refuses a delete: a statement with the row's code as its only
// parameter; any row it returns refuses with the warning.
struct TBloqueioExclusao {
    QString sql;
    QString aviso;
};

struct TConfigPesquisa {
    QString objeto, titulo;
    QString prefixoChave;          // "formClientesPesquisa"
    // The search makes its own list of `tabela` on the session's connection (named `nomeDados`)
    // and sets `ds` (and the register's `cadastro.ds`) to it. `compartilhada`: the data module's
    // list of the same table, which other windows look names up in: read again after a change.
    QString nomeDados;
    TDataSet *compartilhada = nullptr;
    TDataSet *ds = nullptr;
    QString tabela, colunaCodigo, colunaNome;
    QStringList colunasGrade;
    QVector<TCampoPesquisa> campos;
    QString campoInicial, ordenarInicial;
    bool grupos = false;           // the client groups list
    bool enterNaData = true;       // Enter in the date picker searches
    QString permPesquisar, permCadastrar, permExcluir;
    cadastro::TConfigCadastro cadastro;
    std::function<TformCadastroBase *(QWidget *, const TSessao &, TDataSet *)> criarCadastro;
    // Choosing a row.
    QString perguntaSelecionar, tituloSelecionar, nenhumAoSelecionar, erroAoSelecionar;
    // Editing: false refuses before the register opens (it showed why).
    std::function<bool(TDataSet *, const TSessao &)> antesDeEditar;
    // Deleting.
    std::function<bool(TDataSet *, const TSessao &)> antesDeExcluir; // false: refused (it showed why)
    QVector<TBloqueioExclusao> bloqueios;
    QString perguntaExcluir, tituloExcluir, excluido, erroExcluir;
    bool aspaAbrindo = true;
    uImpressao::Relatorio relatorio = uImpressao::Relatorio::Nenhum; // "Lista Simplificada"
};

} // namespace pesquisa

class TformPesquisaBase : public QDialog
{
    Q_OBJECT
public:
    bool editar = false;

    // Pick mode: shows the window modally and returns the row chosen, or
    // nothing.
    std::optional<uPesquisas::Escolha> escolherLinha();

    QComboBox *clientes_grupos = nullptr;
    QComboBox *ComboCampo, *ComboOrdenar, *ComboFOdernacao;
    QComboBox *TextoPesquisa;
    QDateEdit *PesquisaData;
    QPushButton *bntPesquisar, *bntCadastrar, *bntEditar, *bntApagar, *bntTodos, *bntRelatorios;
    QTableView *ExibeDados;
    QMenu *menuEnter;      // Enter in the grid
    QMenu *menuRelatorios; // "Relatórios"
    QAction *acaoListaSimplificada;

    const pesquisa::TConfigPesquisa &config() const { return m_config; }
    TGridModel *modelo() const { return m_modelo; }
    // The statement and parameters the current choices give (after the "WHERE").
    QString condicao(QVariantList *parametros) const;

    // Columns fitted on the rows fetched so far; later pages widen them.
    void ajustarColunas();

    void bntPesquisarClick();
    void bntTodosClick();
    void bntCadastrarClick();
    void bntEditarClick();
    void bntApagarClick();
    void ExibeDadosCellClick();

protected:
    TformPesquisaBase(const TSessao &sessao, const pesquisa::TConfigPesquisa &config, QWidget *pai);

    TSessao m_sessao;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormShow();
    void ComboCampoChange();
    void preencherGrupos();
    void aplicarConfiguracoes();
    const pesquisa::TCampoPesquisa *campoAtual() const;
    const pesquisa::TCampoPesquisa *campoOrdem() const;
    QString ordem() const;
    // The data module's list of the table, read again after a change here. Throws EBancoErro.
    void lerCompartilhada();
    void abrir(const QString &sql, const QVariantList &parametros);
    void filtrarDigitando();
    bool filtrarTecla(QKeyEvent *k);
    void medirLinhas(int primeira, int ultima);
    void abrirCadastro();

    pesquisa::TConfigPesquisa m_config;
    std::optional<uPesquisas::Escolha> m_escolha;
    TGridModel *m_modelo;
    QVector<int> m_larguras;
    QVector<int> m_titulos;       // each title's header width, measured once
    QVector<int> m_textosTitulos; // each title's text width, where a column's fit starts
    bool m_ajustando = false;
    bool m_mostrado = false;
    QTimer *m_digitando = nullptr;
};

// The kinds' pick: `return escolherCom<TformModuloClientesPesquisa>(pai, sessao);`
template <class Janela>
std::optional<uPesquisas::Escolha> escolherCom(QWidget *pai, const TSessao &sessao)
{
    Janela f(sessao, pai);
    return f.escolherLinha();
}
