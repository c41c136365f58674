/*
 * Attaches behaviour to form controls: focus colours, Enter moving to the next data field or
 * running a search, defaults written into a data set column when a field is entered empty, amount
 * fields that strip and reformat currency text, and CPF/CNPJ checking. A control gets one
 * TComportamento child, found or created by TComportamento::de, which is the control's event
 * filter. The public functions add steps to it, and the filter runs entry and exit steps in the
 * order they were added. Defaults go through semErro, so a failed settings lookup or column write
 * leaves the column unchanged.
 */
#include "platform/comportamentoCampo.h"

#include "dados/uDataSet.h"
#include "helpers/funcaoCNPJCPF.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoSoNumeros.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

namespace comportamentoCampo {

TFonteConfiguracao &fonteConfiguracao()
{
    // Function-local static: one settings source for the whole program, created on first use and
    // read by every default below.
    static TFonteConfiguracao fonte;
    return fonte;
}

namespace {

const QString kTitulo = QStringLiteral("Mensagem");

// All the behaviour attached to one control, run by one event filter so that
// the order of the steps is the order in which they were attached.
class TComportamento : public QObject
{
public:
    // Parented to the control, so it is deleted with it. The class is recorded here so the filter
    // can spot the control while it is being destroyed.
    explicit TComportamento(QWidget *w) : QObject(w), m_w(w), m_classe(w->metaObject())
    {
        w->installEventFilter(this);
    }

    static TComportamento *de(QWidget *w)
    {
        // Returns the control's existing behaviour object if there is one, so cores, enterProximo,
        // aoEntrar and the rest add to the same lists and the same order.
        for (QObject *filho : w->children())
            if (auto *c = dynamic_cast<TComportamento *>(filho))
                return c;
        return new TComportamento(w);
    }

    // When set, passar repaints the field on every entry and exit.
    bool mudarCor = false;
    // A single action: each assignment replaces the one before, so enterPesquisa called after
    // campo makes Enter search instead of moving on.
    std::function<void()> enter;
    QVector<std::function<void()>> entrada;
    QVector<std::function<void()>> saida;
    // Run in order; the first one that returns true stops the rest and the control never sees the
    // key.
    QVector<std::function<bool(QKeyEvent *)>> teclas; // true: key discarded
    bool selecionarNoClique = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A focused control that is being deleted still gets its focus-out,
        // when it is no longer the edit or list our steps were written for.
        if (o != m_w || o->metaObject() != m_classe)
            return false;
        switch (e->type()) {
        // Example: closing a message box hands focus back with ActiveWindowFocusReason while
        // m_dentro is still true, so no entry steps run. A first activation has m_dentro false, so
        // they do.
        case QEvent::FocusIn:
            // Coming back from another window or from a list's popup is not
            // entering the field again; the window's first activation is.
            if (!(m_dentro && trocaDeJanela(e)))
                passar(true);
            return false;
        case QEvent::FocusOut:
            // Exit steps run at most once per entry. Losing focus to another window or a popup
            // keeps the field counted as entered.
            if (m_dentro && !trocaDeJanela(e))
                passar(false);
            return false;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            // Shift+Enter still counts as Enter; Ctrl, Alt or Meta make it an ordinary key.
            const bool ehEnter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (ehEnter && enter) {
                enter();
                // Consumed, so the control itself never gets the Enter (a text editor with an
                // Enter action gets no new line).
                return true;
            }
            for (const auto &t : teclas)
                if (t(k))
                    return true;
            return false;
        }
        case QEvent::MouseButtonRelease:
            // Release comes after the control's own press handling has placed the caret;
            // selecionarTudo then waits one more turn of the event loop.
            if (selecionarNoClique)
                selecionarTudo(m_w);
            return false;
        default:
            return false;
        }
    }

private:
    void passar(bool entrando)
    {
        // Updated before the steps run, so a step that moves focus sees the new state.
        m_dentro = entrando;
        if (mudarCor)
            pintar(m_w, entrando ? corFoco() : corNormal());
        for (const auto &a : entrando ? entrada : saida)
            a();
    }

    static bool trocaDeJanela(QEvent *e)
    {
        const auto razao = static_cast<QFocusEvent *>(e)->reason();
        return razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason;
    }

    QWidget *m_w;
    const QMetaObject *m_classe;
    bool m_dentro = false;
};

// Defaults never stop the user: whatever fails leaves the column as it was.
template <typename F>
bool semErro(F &&f)
{
    // Any exception is caught; the result tells padraoComReserva whether to write its fallback.
    try {
        f();
        return true;
    } catch (...) {
        return false;
    }
}

QString colunaTexto(TDataSet *ds, const QString &coluna)
{
    QString t;
    // A column that cannot be read counts as empty, so the default is still tried.
    semErro([&] { t = ds->fieldTexto(coluna); });
    return t;
}

void voltarFoco(QWidget *campo)
{
    // A hidden or disabled field is not given focus back.
    if (campo->isVisible() && campo->isEnabled())
        campo->setFocus(Qt::OtherFocusReason);
}

} // namespace

QColor corFoco() { return QColor(210, 255, 210); }
QColor corNormal() { return QColor(255, 255, 193); }

void pintar(QWidget *campo, const QColor &cor)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, cor);
    if (qobject_cast<QComboBox *>(campo))
        p.setColor(QPalette::Button, cor); // a closed drop-down list is drawn as a button
    campo->setPalette(p);
}

// Uses the palette's button colour as the entry colour and leaves mudarCor unset, so the field
// keeps that colour when focused.
void somenteLeitura(QWidget *campo) { pintar(campo, campo->palette().color(QPalette::Button)); }

QColor corAtual(const QWidget *campo) { return campo->palette().color(QPalette::Base); }

void cores(QWidget *campo)
{
    pintar(campo, corNormal());
    // Paints now and sets mudarCor, so later focus changes switch between the two colours.
    TComportamento::de(campo)->mudarCor = true;
    // A list with free text offers what it has in a list under the field; what is typed stays
    // as typed ("MOTORISTA" is not made a longer entry) unless the person picks one.
    if (auto *c = qobject_cast<QComboBox *>(campo); c && c->isEditable() && c->completer())
        c->completer()->setCompletionMode(QCompleter::PopupCompletion);
}

void enterProximo(QWidget *campo)
{
    QPointer<QWidget> w(campo);
    // Weak pointer: the stored action does nothing if the control is gone.
    TComportamento::de(campo)->enter = [w] {
        if (w)
            focarProximo(w);
    };
}

void campo(QWidget *campo)
{
    cores(campo);
    enterProximo(campo);
}

void campos(std::initializer_list<QWidget *> lista)
{
    for (QWidget *w : lista)
        campo(w);
}

void enterPesquisa(QWidget *campo, std::function<void()> pesquisar)
{
    TComportamento::de(campo)->enter = std::move(pesquisar);
}

void enterPesquisaEProximo(QWidget *campo, std::function<void()> pesquisar)
{
    QPointer<QWidget> w(campo);
    TComportamento::de(campo)->enter = [w, pesquisar = std::move(pesquisar)] {
        if (!w)
            return;
        // Focus moves on first, so the field is left before the search runs.
        focarProximo(w);
        pesquisar();
    };
}

// Steps are appended and run in the order they were added, alongside any added by other helpers
// for the same control.
void aoEntrar(QWidget *campo, std::function<void()> acao) { TComportamento::de(campo)->entrada << std::move(acao); }
void aoSair(QWidget *campo, std::function<void()> acao) { TComportamento::de(campo)->saida << std::move(acao); }

namespace {
// Where Enter stops: a field that takes what is typed or picked. Buttons are pressed, not
// filled, and a read-only field only shows; both are passed over (Tab still reaches them).
bool recebeDados(QWidget *w)
{
    // Of the buttons, only check boxes and radio buttons take data; push buttons are skipped.
    if (qobject_cast<QAbstractButton *>(w))
        return qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
    if (qobject_cast<QTabBar *>(w))
        return false;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return !e->isReadOnly();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return !s->isReadOnly();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return !t->isReadOnly();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return !t->isReadOnly();
    // Any other focusable type, such as a combo box, counts as taking data.
    return true;
}
} // namespace

void focarProximo(QWidget *de)
{
    QWidget *janela = de->window();
    QWidget *w = de;
    // The focus chain of a window is a ring; one lap at most.
    while ((w = w->nextInFocusChain()) && w != de) {
        // Skips widgets in other windows and widgets that pass focus to a proxy; the proxy's
        // target is met in the chain on its own.
        if (w->window() != janela || w->focusProxy())
            continue;
        // Needs Tab focus, enabled and visible within the window. If a whole lap finds nothing,
        // focus stays where it was.
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(janela)
            && recebeDados(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void selecionarTudo(QWidget *campo)
{
    // After the control has handled its own focus-in or click, which would
    // otherwise move the caret and drop the selection.
    QPointer<QWidget> w(campo);
    // Queued with campo as context, so the call is dropped if campo is deleted first; the QPointer
    // covers the same case inside the lambda.
    QTimer::singleShot(0, campo, [w] {
        if (!w)
            return;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
        else if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
            c->lineEdit()->selectAll();
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->selectAll();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->selectAll();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            s->selectAll();
    });
}

void selecionarAoClicar(QWidget *campo) { TComportamento::de(campo)->selecionarNoClique = true; }

QString textoDe(const QWidget *campo)
{
    if (auto *e = qobject_cast<const QLineEdit *>(campo))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(campo))
        return c->currentText();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(campo))
        return m->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(campo))
        return t->toPlainText();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(campo))
        return s->text();
    // Any other type reads as empty, so defaults treat it as an empty field.
    return QString();
}

// ---- defaults ----

void padraoSimples(QWidget *campo, TDataSet *ds, const QString &coluna, const QString &chave)
{
    // Checks what the control shows, not the column. After writing, it selects everything so
    // typing replaces the default.
    aoEntrar(campo, [campo, ds, coluna, chave] {
        if (!textoDe(campo).isEmpty())
            return;
        semErro([&] { ds->setField(coluna, fonteConfiguracao().consultar(chave)); });
        selecionarTudo(campo);
    });
}

void padraoPorColuna(QWidget *campo, TDataSet *ds, const QString &coluna, const QString &chave)
{
    // Checks the column instead of the control, and selects nothing.
    aoEntrar(campo, [ds, coluna, chave] {
        if (!colunaTexto(ds, coluna).isEmpty())
            return;
        semErro([&] { ds->setField(coluna, fonteConfiguracao().consultar(chave)); });
    });
}

void padraoComReserva(QWidget *campo, TDataSet *ds, const QString &coluna, const QString &chave,
                      const QString &reserva)
{
    aoEntrar(campo, [campo, ds, coluna, chave, reserva] {
        if (!textoDe(campo).isEmpty())
            return;
        // If the settings lookup or the write throws, the fallback text is written; if that fails
        // too, the column is left as it was.
        if (!semErro([&] { ds->setField(coluna, fonteConfiguracao().consultar(chave)); }))
            semErro([&] { ds->setField(coluna, reserva); });
        selecionarTudo(campo);
    });
}

void padraoInline(QWidget *campo, TDataSet *ds, const QString &coluna, const QString &chave)
{
    aoEntrar(campo, [ds, coluna, chave] {
        if (!colunaTexto(ds, coluna).isEmpty())
            return;
        const QString valor = fonteConfiguracao().consultarInline(chave);
        // An empty inline setting writes nothing.
        if (!valor.isEmpty())
            semErro([&] { ds->setField(coluna, valor); });
    });
}

void padraoCalculado(QWidget *campo, TDataSet *ds, const QString &coluna, std::function<QVariant()> calcular)
{
    aoEntrar(campo, [campo, ds, coluna, calcular] {
        if (!textoDe(campo).isEmpty())
            return;
        semErro([&] {
            const QVariant v = calcular();
            // An invalid result means there is nothing to write; the field's text is still
            // selected.
            if (v.isValid())
                ds->setField(coluna, v);
        });
        selecionarTudo(campo);
    });
}

QVariant limiteCredito(const QVariant &salario, const QString &percentual)
{
    // A null salary or a blank percentage gives an invalid value, so padraoCalculado writes
    // nothing.
    if (salario.isNull() || percentual.trimmed().isEmpty())
        return QVariant();
    bool okSalario = false;
    bool okPercentual = false;
    // A salary written by its own default is still the settings text ("1500,00").
    const double s = salario.metaType().id() == QMetaType::QString
        ? funcaoMoeda::moedaParaValor(salario.toString(), &okSalario)
        : salario.toDouble(&okSalario);
    const double p = funcaoMoeda::moedaParaValor(percentual, &okPercentual);
    if (!okSalario || !okPercentual)
        return QVariant();
    // If the percentage text reads as 30, a salary of 1500 gives 1500 / 100 * 30 = 450. The result
    // passes through TDinheiro before it is returned.
    return TDinheiro::deReais(s / 100.0 * p).reais();
}

void padraoLimiteCredito(QWidget *campo, TDataSet *ds, const QString &colunaLimite, const QString &colunaSalario,
                         const QString &chave)
{
    padraoCalculado(campo, ds, colunaLimite, [ds, colunaSalario, chave] {
        return limiteCredito(ds->field(colunaSalario), fonteConfiguracao().consultar(chave));
    });
}

QString nomeFantasia(const QString &nome)
{
    // Longest forms first, so "LTDA-ME." goes whole before "LTDA" is tried.
    static const QStringList designadores = {
        QStringLiteral("LTDA-ME."), QStringLiteral("LTDA-ME"), QStringLiteral("LTDA/ME."), QStringLiteral("LTDA/ME"),
        QStringLiteral("LTDA ME."), QStringLiteral("LTDA ME"), QStringLiteral("LTDAME."), QStringLiteral("LTDAME"),
        QStringLiteral("LTDA."), QStringLiteral("LTDA"), QStringLiteral("LDTA."), QStringLiteral("LDTA"),
        QStringLiteral("S/A."), QStringLiteral("S/A"), QStringLiteral("S-A."), QStringLiteral("S-A"),
        QStringLiteral("SA."), QStringLiteral("SA")};
    // Built once on the first call and shared by all later calls.
    static const QVector<QRegularExpression> expressoes = [] {
        QVector<QRegularExpression> r;
        // Whole words only: "CASA NOVA S/A" keeps its "CASA".
        for (const QString &d : designadores)
            r << QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}])") + QRegularExpression::escape(d)
                                        + QStringLiteral("(?![\\p{L}\\p{N}])"),
                                    QRegularExpression::CaseInsensitiveOption);
        return r;
    }();
    QString r = nome;
    // Every designator is removed wherever it stands as a whole word. "CASA NOVA LTDA-ME." loses
    // "LTDA-ME." and leaves "CASA NOVA ".
    for (const QRegularExpression &e : expressoes)
        r.remove(e);
    // Collapses the gaps left by the removals and trims the ends, so the example becomes "CASA
    // NOVA".
    return r.simplified();
}

void padraoNomeFantasia(QWidget *campo, TDataSet *ds, const QString &colunaFantasia, const QString &colunaNome)
{
    padraoCalculado(campo, ds, colunaFantasia, [ds, colunaNome]() -> QVariant {
        const QString f = nomeFantasia(ds->fieldTexto(colunaNome));
        // A name that is only a designator, such as "LTDA", comes out empty, so nothing is
        // written.
        return f.isEmpty() ? QVariant() : QVariant(f);
    });
}

// ---- amount fields ----

namespace {
// Only typed characters are filtered; arrows, Delete and shortcuts pass.
bool caractereDigitado(QKeyEvent *k)
{
    const QString t = k->text();
    // A single printable character; control characters and DEL are not filtered.
    return t.size() == 1 && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7f;
}
} // namespace

void filtroDigitos(QLineEdit *campo, int maximo)
{
    TComportamento::de(campo)->teclas << [campo, maximo](QKeyEvent *k) {
        if (!caractereDigitado(k))
            return false;
        const QChar c = k->text().at(0);
        // A typed character that is not a digit is discarded.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return true;
        // The selection will be replaced, so it does not count. With maximo 4, "1234" with "34"
        // selected leaves 2 characters and the digit is accepted.
        return campo->text().size() - campo->selectedText().size() >= maximo;
    };
}

void filtroValor(QLineEdit *, bool)
{
    // Nothing typed is discarded: "1e9" kept whole is refused when read, where dropping
    // its letter would have stored 19,00.
}

void campoValor(QLineEdit *campo, EstiloValor estilo, const QString &nome, bool mudarCor)
{
    if (mudarCor)
        cores(campo);
    enterProximo(campo);

    // On entry the currency prefix is removed so the number can be edited. Troco also drops dots:
    // "R$ 1.234,50" becomes "1234,50", while Prefixado leaves "1.234,50".
    aoEntrar(campo, [campo, estilo] {
        if (estilo != EstiloValor::Simples) {
            QString t = campo->text();
            t.remove(QStringLiteral("R$ "));
            if (estilo == EstiloValor::Troco)
                t.remove(QLatin1Char('.'));
            campo->setText(t);
        }
        selecionarTudo(campo);
    });

    aoSair(campo, [campo, estilo, nome] {
        QString t = campo->text();
        if (estilo == EstiloValor::Prefixado) {
            // An empty prefixed field is taken as zero.
            if (t.isEmpty())
                t = QStringLiteral("0,00");
            t.remove(QStringLiteral("R$"));
            t = t.trimmed();
        }
        // An empty plain or change field is no amount (the prefixed one became 0,00 above).
        bool ok = false;
        // Empty text is not parsed, so ok stays false and the code below treats it as an
        // unreadable value.
        const double v = t.isEmpty() ? 0.0 : funcaoMoeda::moedaParaValor(t, &ok);
        if (ok && !funcaoMoeda::cabeNaColuna(v)) {
            // The value parsed but is too large for the column; the field is refused with the
            // limit message and its text is left as typed.
            controles::recusarCampo(campo, funcaoMoeda::mensagemLimite(nome));
            return;
        }
        if (ok) {
            // A plain field is written back with valorParaTexto, the other styles with
            // valorParaMoeda.
            campo->setText(estilo == EstiloValor::Simples ? funcaoMoeda::valorParaTexto(v)
                                                          : funcaoMoeda::valorParaMoeda(v));
            return;
        }
        campo->setText(t);
        // A plain field gets an error and focus back. The other styles only show a note, and focus
        // goes on.
        if (estilo == EstiloValor::Simples) {
            mensagem::erro(fonteConfiguracao().tituloPrograma(), QLatin1Char('"') + t + QStringLiteral("\" não é um valor válido."));
            voltarFoco(campo);
        } else {
            mensagem::informacao(kTitulo, QStringLiteral("ATENÇÃO: Valor parece inválido."));
        }
    });
}

// ---- CPF/CNPJ ----

TCampoDocumento *campoDocumento(QLineEdit *campo, VarianteDocumento variante, QLabel *rotulo, TDataSet *ds,
                                const QString &coluna)
{
    // Parented to the field and deleted with it. The caller can keep the pointer to call mostrar
    // and antesDeGravar.
    return new TCampoDocumento(campo, variante, rotulo, ds, coluna);
}

TCampoDocumento::TCampoDocumento(QLineEdit *campo, VarianteDocumento variante, QLabel *rotulo, TDataSet *ds,
                                 const QString &coluna)
    : QObject(campo), m_campo(campo), m_variante(variante), m_rotulo(rotulo), m_ds(ds), m_coluna(coluna)
{
    // The Empresa variant keeps its own colours.
    if (variante != VarianteDocumento::Empresa)
        cores(campo);
    enterProximo(campo);
    aoEntrar(campo, [this] { entrar(); });
    aoSair(campo, [this] { sair(); });
}

void TCampoDocumento::entrar()
{
    // While editing, a Cadastro field shows only digits; leaving it puts the mask back through
    // verificar.
    if (m_variante == VarianteDocumento::Cadastro)
        m_campo->setText(funcaoSoNumeros::soNumeros(m_campo->text()));
}

void TCampoDocumento::sair() { verificar(); }

// The same check as leaving the field, for callers outside the focus steps.
void TCampoDocumento::mostrar() { verificar(); }

void TCampoDocumento::antesDeGravar()
{
    // The column keeps its punctuation for SomenteCPF or when there is no data set; otherwise only
    // its digits are saved.
    if (m_variante == VarianteDocumento::SomenteCPF || !m_ds)
        return;
    semErro([this] { m_ds->setField(m_coluna, funcaoSoNumeros::soNumeros(m_ds->fieldTexto(m_coluna))); });
}

bool TCampoDocumento::verificar()
{
    using namespace funcaoCNPJCPF;
    const QString invalidoCPF = QStringLiteral("CPF inválido. Favor verificar...");

    if (m_variante == VarianteDocumento::SomenteCPF) {
        // The column's mask shows the punctuation; only the digits count.
        const QString d = funcaoSoNumeros::soNumeros(m_campo->text());
        // Only a full 11-digit number is checked. An empty, shorter or longer entry passes
        // unchecked.
        if (d.size() != 11 || validarCPF(d))
            return true;
        mensagem::aviso(kTitulo, invalidoCPF);
        voltarFoco(m_campo);
        return false;
    }

    if (m_variante == VarianteDocumento::ColunaPrimeiro) {
        // This variant reduces both the column and the field to digits before checking.
        if (m_ds)
            semErro([this] { m_ds->setField(m_coluna, funcaoSoNumeros::soNumeros(m_ds->fieldTexto(m_coluna))); });
        m_campo->setText(funcaoSoNumeros::soNumeros(m_campo->text()));
    }

    QString t = m_campo->text();
    if (t.isEmpty())
        return true;
    // A number already shown with its mask is read by its digits, so that
    // leaving the field twice does not take the mask for a wrong length.
    const QString d = funcaoSoNumeros::soNumeros(t);
    // A masked CPF is 14 characters long. Without turning it back into its 11 digits, leaving the
    // field a second time would check it as a CNPJ.
    if ((d.size() == 14 && t == mascararCNPJ(d)) || (d.size() == 11 && t == mascararCPF(d)))
        t = d;

    QString aviso;
    // A valid number is shown masked, and the label, if any, names which document it is.
    if (t.size() == 14) {
        if (validarCNPJ(t)) {
            m_campo->setText(mascararCNPJ(t));
            if (m_rotulo)
                m_rotulo->setText(QStringLiteral("CNPJ"));
            return true;
        }
        aviso = QStringLiteral("CNPJ inválido. Favor verificar...");
    } else if (t.size() == 11) {
        if (validarCPF(t)) {
            m_campo->setText(mascararCPF(t));
            if (m_rotulo)
                m_rotulo->setText(QStringLiteral("CPF"));
            return true;
        }
        aviso = invalidoCPF;
    } else {
        mensagem::aviso(kTitulo, QStringLiteral("Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.\n"
                                                "Preencha todos os digitos usando apenas números ou deixe em branco!"));
        voltarFoco(m_campo);
        selecionarTudo(m_campo);
        return false;
    }
    // A wrong check digit keeps the text as typed and returns focus to the field.
    mensagem::aviso(kTitulo, aviso);
    voltarFoco(m_campo);
    return false;
}

} // namespace comportamentoCampo
