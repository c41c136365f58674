#pragma once
// The feel every data-entry field shares: light green while it has the focus,
// pale yellow otherwise; Enter moves on like Tab; defaults from the settings
// store; amount fields; the CPF/CNPJ field. Each piece attaches to a control in
// one call and lives as long as the control. Pieces attached to the same
// control run in the order attached, after the colour change.
#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;
class TDataSet;

namespace comportamentoCampo {

// Where field defaults and the program's title come from. The settings store sits
// above this floor and fills these in when the program loads.
struct TFonteConfiguracao {
    std::function<QString(const QString &chave)> consultar, consultarInline;
    std::function<QString()> tituloPrograma;
};
TFonteConfiguracao &fonteConfiguracao();

QColor corFoco();   // RGB 210, 255, 210
QColor corNormal(); // RGB 255, 255, 193
// Fields the user may not type into (codes, date stamps, computed results) wear the
// system's button-face colour.
void somenteLeitura(QWidget *campo);

// Background colour of an edit, list, memo or date field.
void pintar(QWidget *campo, const QColor &cor);
QColor corAtual(const QWidget *campo);

// Normal colour now, focus colour while the field has the focus.
void cores(QWidget *campo);
// Enter moves the focus to the next tab stop of the window, wrapping round;
// the key is swallowed (no new line in memos, no default button).
void enterProximo(QWidget *campo);
// The usual field: cores() and enterProximo().
void campo(QWidget *campo);
void campos(std::initializer_list<QWidget *> lista);
// Enter runs the search and the focus stays (search boxes).
void enterPesquisa(QWidget *campo, std::function<void()> pesquisar);
// Enter moves on like Tab and runs the search (a field that also searches); a search that
// finds nothing gives the focus back as it always does.
void enterPesquisaEProximo(QWidget *campo, std::function<void()> pesquisar);

// Own steps of a window, run on entry / exit after the colour change.
void aoEntrar(QWidget *campo, std::function<void()> acao);
void aoSair(QWidget *campo, std::function<void()> acao);

// Next tab stop after `de` in its window (wrapping), skipping disabled, hidden
// and non-tab-stop controls; gives it the focus.
void focarProximo(QWidget *de);
// Selects the whole text once the field has settled after taking the focus.
void selecionarTudo(QWidget *campo);
// Clicking into the field selects its whole text too.
void selecionarAoClicar(QWidget *campo);
// Text shown by an edit, list, memo or date field.
QString textoDe(const QWidget *campo);

// Defaults on entry, written into the field's column of the row being edited.
// Errors are ignored: a default is a convenience, never a reason to stop typing.
//
// Empty field: the value of the settings key, then the whole text selected.
void padraoSimples(QWidget *campo, TDataSet *ds, const QString &coluna, const QString &chave);
// Empty column: the value of the settings key (lists whose text is not the value).
void padraoPorColuna(QWidget *campo, TDataSet *ds, const QString &coluna, const QString &chave);
// As padraoSimples; when the value cannot be written, `reserva` is.
void padraoComReserva(QWidget *campo, TDataSet *ds, const QString &coluna, const QString &chave,
                      const QString &reserva = QStringLiteral("BRASIL"));
// Empty column: the key looked up straight in the settings table; a missing key
// is created for the settings window to show.
void padraoInline(QWidget *campo, TDataSet *ds, const QString &coluna, const QString &chave);
// Empty field: the value `calcular` gives (nothing when it gives an invalid
// QVariant or throws), then the whole text selected.
void padraoCalculado(QWidget *campo, TDataSet *ds, const QString &coluna, std::function<QVariant()> calcular);

// Credit limit proposed from the salary: salary ÷ 100 × the percentage in the
// settings key. Nothing when the salary or the percentage is missing or unreadable.
void padraoLimiteCredito(QWidget *campo, TDataSet *ds, const QString &colunaLimite,
                         const QString &colunaSalario, const QString &chave);
QVariant limiteCredito(const QVariant &salario, const QString &percentual);
// Trade name proposed from the name, without its company-form designators.
void padraoNomeFantasia(QWidget *campo, TDataSet *ds, const QString &colunaFantasia, const QString &colunaNome);
QString nomeFantasia(const QString &nome);

// Unbound amount fields.
enum class EstiloValor {
    Prefixado, // "R$ 2345,60"; invalid text is reported and kept
    Simples,   // "2345,60"; a typed "." is a ","; invalid text keeps the focus
    Troco,     // as Prefixado, but the text is read exactly as typed on exit
};
// Entry and exit of the style; Enter moves on. Colours only with mudarCor (the
// change calculator keeps its own). Every key typed stays in the text, which is read
// as every money field reads it (funcaoMoeda::moedaParaValor): what is no amount is
// refused on exit, and so is an amount no money column holds, with a warning naming
// the field (`nome`, the field's label); the text and focus stay.
void campoValor(QLineEdit *campo, EstiloValor estilo, const QString &nome, bool mudarCor = true);
// Money fields no longer filter keys (a dropped letter turned "1e9" into 19,00); this
// does nothing and is kept only for the windows that still call it.
void filtroValor(QLineEdit *campo, bool aceitaPonto);
// Typed keys of a count: digits and backspace, at most `maximo` of them. Pasted
// text passes, for the window to check and refuse with its own message.
void filtroDigitos(QLineEdit *campo, int maximo);

// The CPF/CNPJ field.
enum class VarianteDocumento {
    Cadastro,       // client and supplier registers
    Empresa,        // company data: fixed colours, nothing reduced on entry
    SomenteCPF,     // employee register: only 11 digits are tested, no label
    ColunaPrimeiro, // receipt and booklet generator: the column is reduced on exit
};
class TCampoDocumento;
// `rotulo` shows "CPF" or "CNPJ" after a valid number; ds/coluna are the
// field's column (needed by ColunaPrimeiro and by antesDeGravar).
TCampoDocumento *campoDocumento(QLineEdit *campo, VarianteDocumento variante, QLabel *rotulo = nullptr,
                                TDataSet *ds = nullptr, const QString &coluna = QString());

class TCampoDocumento : public QObject
{
public:
    TCampoDocumento(QLineEdit *campo, VarianteDocumento variante, QLabel *rotulo, TDataSet *ds, const QString &coluna);
    // The exit check without the colour: shows a stored number masked with its label.
    void mostrar();
    // The column as digits only, before the row is posted.
    void antesDeGravar();
    // Exit check; true when the number is accepted (empty included).
    bool verificar();

private:
    void entrar();
    void sair();

    QLineEdit *m_campo;
    VarianteDocumento m_variante;
    QLabel *m_rotulo;
    TDataSet *m_ds;
    QString m_coluna;
};

} // namespace comportamentoCampo
