#pragma once
// Data-bound controls: a widget shows a column of its dataset's current row
// and writes what the user types back into the row (putting it in edit state
// when browsing). They never post; the window's save button does.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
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
// A group with a search edit (hint shown inside and as tooltip) and its "Pesquisar" button.
QGroupBox *grupoPesquisa(QWidget *pai, const QString &titulo, const char *nomeEdit, const QString &dica, QLineEdit **edit,
                         const char *nomeBotao, QPushButton **botao);
// A small clickable picture that opens a search (the window reacts to its clicks).
QLabel *imagemPesquisa(QWidget *pai, const char *nome, const QString &dica);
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
