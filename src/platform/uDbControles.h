#pragma once
// Data-bound controls: a widget shows a column of its dataset's current row
// and writes what the user types back into the row (putting it in edit state
// when browsing). They never post; the window's save button does.
#include "helpers/funcaoData.h"
#include "helpers/uDinheiro.h"

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TDataSet;

namespace controles {
// What is typed turns into capitals (or small letters), cursor kept in place.
void maiusculas(QLineEdit *e);
void maiusculas(QComboBox *c);
void minusculas(QLineEdit *e);
// A group with the two date pickers `datainicial` and `datafinal` (dd/MM/yyyy, calendar
// popup) side by side, followed by the window's buttons.
struct BotaoGrupo {
    QPushButton **alvo;
    const char *nome;
    const char *texto;
};
QGroupBox *grupoDatas(QWidget *pai, const QString &titulo, QDateEdit **inicial, QDateEdit **final,
                      std::initializer_list<BotaoGrupo> botoes);
// The period the browsers open on: the first day of this month to today.
void periodoDoMes(QDateEdit *inicial, QDateEdit *final);
// The first show of a window that filters between dates: the start date focused and
// the month set (periodoDoMes). True only that first time (`mostrado` is then set), when
// the window loads what it shows; a later show changes nothing.
bool abrirNoMes(bool &mostrado, QDateEdit *inicial, QDateEdit *final);
// A group with a search edit (hint shown inside and as tooltip) and its "Pesquisar" button.
QGroupBox *grupoPesquisa(QWidget *pai, const QString &titulo, const char *nomeEdit, const QString &dica, QLineEdit **edit,
                         const char *nomeBotao, QPushButton **botao);
// A small clickable picture that opens a search (the window reacts to its clicks).
QLabel *imagemPesquisa(QWidget *pai, const char *nome, const QString &dica);
// Refuses what a field holds: warns with `texto` and gives the field the focus back;
// false. Fields that lose the focus meanwhile are not checked again behind the box.
bool recusarCampo(QWidget *campo, const QString &texto);
// Checks the amount typed in an edit: true when it reads and a money column holds it;
// otherwise warns naming the field (`nome`), keeps the text and gives the focus back.
bool verificarValor(QWidget *campo, const QString &nome);
// verificarValor, and the amount read into *valor: what a window stores and asks about.
bool lerValor(QWidget *campo, const QString &nome, TDinheiro *valor);
// Lines "Salário: R$ 1.500,00" of a confirmation question, one per amount, after a blank
// line: the question shows the amounts that will be stored.
QString textoValores(const QVector<QPair<QString, TDinheiro>> &valores);

// Text columns: the length a column takes (registered with its table), 0 when it has none.
int tamanhoColuna(const QString &tabela, const QString &coluna);
// An edit, editable list or memo takes at most `maximo` characters (0: no limit).
void limitarTexto(QWidget *campo, int maximo);
// The same for the column the field's text is written to. Typed, pasted or set text
// past the length is cut there, so nothing longer ever reaches the column.
void limitarAColuna(QWidget *campo, const QString &tabela, const QString &coluna);
// Width a line edit has for its text (inside frame, margins and the text's own margin).
int larguraParaTexto(const QLineEdit *e);
// Widens an edit, through its minimum width, to show its whole text from the start.
void mostrarTextoInteiro(QLineEdit *e);
// The dates the program takes, and the warning for one it cannot.
using funcaoData::dataAceita;
using funcaoData::mensagemData;
// The date a field shows, as typed ("" when nothing is typed): masked or plain
// edits and date pickers.
QString textoData(const QWidget *campo);
// A date text as typed that can be taken: empty, or a date dataAceita takes.
bool textoDataAceito(const QString &texto);
// Checks a date field as it stands: true when empty or taken; otherwise warns with
// what was typed, keeps the text and gives the field the focus back.
bool verificarData(QWidget *campo);
// Every date field checks itself on leaving (bound date edits do so by themselves).
void campoData(QWidget *campo);
// The standard error box after a failed database operation:
// frase + two line breaks + "Dados técnicos do erro: " + the error in double quotes.
QString textoErro(const QString &frase, const QString &erro);
} // namespace controles

class TVinculo : public QObject
{
    Q_OBJECT
public:
    // Text edits; a column mask becomes the edit's input mask.
    static TVinculo *vincular(QLineEdit *e, TDataSet *ds, const QString &campo);
    // Memos.
    static TVinculo *vincular(QPlainTextEdit *e, TDataSet *ds, const QString &campo);
    // Drop-down lists of text: the item text is the stored value.
    static TVinculo *vincular(QComboBox *c, TDataSet *ds, const QString &campo);
    // Date pickers; an empty column shows the picker's minimum as blank.
    static TVinculo *vincular(QDateEdit *d, TDataSet *ds, const QString &campo);
    // Check boxes storing one value when checked and another when not.
    static TVinculo *vincular(QCheckBox *c, TDataSet *ds, const QString &campo, const QVariant &marcado,
                              const QVariant &desmarcado);
    // Read-only text (display form of the column).
    static TVinculo *vincular(QLabel *l, TDataSet *ds, const QString &campo);
    // Lookup list: shows `exibir` of the rows of `lista`, stores their `chave` in `campo`.
    static TVinculo *vincularLookup(QComboBox *c, TDataSet *ds, const QString &campo, TDataSet *lista,
                                    const QString &chave, const QString &exibir);

    // Qt input mask for a column mask "pattern;keep;blank".
    static QString mascaraQt(const QString &mascaraColuna);
    // The value a masked text stores: literals dropped when the mask says so.
    static QString valorMascarado(const QString &texto, const QString &mascaraColuna);

    TDataSet *dataSet() const { return m_ds; }
    QString campo() const { return m_campo; }
    // Reads the column into the control again.
    void carregar();

private:
    enum class Tipo { Linha, Memo, Combo, Data, Marca, Rotulo, Lookup };
    TVinculo(QWidget *w, Tipo tipo, TDataSet *ds, const QString &campo);
    void gravar(const QVariant &valor);
    void recarregarLista();

    QPointer<QWidget> m_widget;
    Tipo m_tipo;
    TDataSet *m_ds;
    QString m_campo;
    bool m_carregando = false;
    bool m_recarregandoLista = false;
    QVariant m_marcado, m_desmarcado;
    TDataSet *m_lista = nullptr;
    QString m_chaveLista, m_exibirLista;
};
