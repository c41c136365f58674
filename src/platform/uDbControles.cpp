/*
 * Helpers for data-entry controls, and TVinculo, which binds one widget to one column of a
 * TDataSet. Dataset signals call carregar(), which writes the column's value into the widget;
 * widget signals call gravar(), which puts the dataset into editing and sets the column. The
 * m_carregando flag stops each direction from feeding the other. Column masks are translated to Qt
 * input masks and typed text back to column values. Amount and date checks go through
 * recusarCampo, which warns and returns the focus to the field.
 */
#include "platform/uDbControles.h"

#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uMensagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>

namespace controles {

namespace {
void trocarCaixa(QLineEdit *e, bool alta)
{
    // textEdited fires only for user edits, so setText below does not call this again; the
    // re-emitted signal does, but then the text is already in the right case and novo == t ends
    // it.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, alta](const QString &t) {
        const QString novo = alta ? t.toUpper() : t.toLower();
        if (novo == t)
            return;
        // setText moves the caret to the end, so the position from before the change is put back.
        const int pos = e->cursorPosition();
        e->setText(novo);
        e->setCursorPosition(pos);
        // Bound controls listen to textEdited: tell them the final text.
        emit e->textEdited(novo);
    });
}
} // namespace

void maiusculas(QLineEdit *e) { trocarCaixa(e, true); }
void minusculas(QLineEdit *e) { trocarCaixa(e, false); }
void maiusculas(QComboBox *c)
{
    if (c->lineEdit())
        trocarCaixa(c->lineEdit(), true);
}

QGroupBox *grupoDatas(QWidget *pai, const QString &titulo, QDateEdit **inicial, QDateEdit **final,
                      std::initializer_list<BotaoGrupo> botoes)
{
    auto *grupo = new QGroupBox(titulo, pai);
    auto *l = new QHBoxLayout(grupo);
    // Both date edits are created with fixed object names and written into the caller's pointers,
    // so the caller must pass two valid pointer addresses.
    const std::pair<QDateEdit **, const char *> datas[] = {{inicial, "datainicial"}, {final, "datafinal"}};
    for (const auto &[alvo, nome] : datas) {
        auto *d = new QDateEdit(grupo);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        l->addWidget(d);
        // Each date edit checks its text when editing finishes; see campoData below.
        campoData(d);
        *alvo = d;
    }
    for (const BotaoGrupo &b : botoes) {
        // Button captions are read as UTF-8; each button is stored through its alvo pointer in the
        // order listed.
        auto *botao = new QPushButton(QString::fromUtf8(b.texto), grupo);
        botao->setObjectName(QString::fromLatin1(b.nome));
        l->addWidget(botao);
        *b.alvo = botao;
    }
    return grupo;
}

void periodoDoMes(QDateEdit *inicial, QDateEdit *final)
{
    // Example: on 15 March the period becomes 1 March to 15 March.
    const QDate hoje = QDate::currentDate();
    inicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    final->setDate(hoje);
}

bool abrirNoMes(bool &mostrado, QDateEdit *inicial, QDateEdit *final)
{
    // The flag makes this run only on the first show; later shows return false and leave dates the
    // user may have changed.
    if (mostrado)
        return false;
    mostrado = true;
    inicial->setFocus();
    periodoDoMes(inicial, final);
    return true;
}

QGroupBox *grupoPesquisa(QWidget *pai, const QString &titulo, const char *nomeEdit, const QString &dica, QLineEdit **edit,
                         const char *nomeBotao, QPushButton **botao)
{
    auto *grupo = new QGroupBox(titulo, pai);
    auto *e = new QLineEdit(grupo);
    e->setObjectName(QString::fromLatin1(nomeEdit));
    e->setPlaceholderText(dica);
    e->setToolTip(dica);
    auto *b = new QPushButton(QStringLiteral("Pesquisar"), grupo);
    b->setObjectName(QString::fromLatin1(nomeBotao));
    // Without this, the button would become the default button while it has the focus and take
    // Enter away from the edit.
    b->setAutoDefault(false);
    auto *l = new QHBoxLayout(grupo);
    l->addWidget(e);
    l->addWidget(b);
    *edit = e;
    *botao = b;
    return grupo;
}

QLabel *imagemPesquisa(QWidget *pai, const char *nome, const QString &dica)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    // Made once per style: building it reads and scales the style's image files.
    const QString chave = QStringLiteral("tq-imagemPesquisa-") + pai->style()->name();
    QPixmap imagem;
    if (!QPixmapCache::find(chave, &imagem)) {
        imagem = pai->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16);
        QPixmapCache::insert(chave, imagem);
    }
    l->setPixmap(imagem);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(dica);
    return l;
}

namespace {
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The box and the focus going back make other fields lose the focus: their own
// checks wait until the user leaves them.
bool g_recusando = false;
} // namespace

bool recusarCampo(QWidget *campo, const QString &texto)
{
    // While one refusal's box is open, a field that loses the focus to it returns false at once
    // without a second box.
    if (g_recusando)
        return false;
    g_recusando = true;
    mensagem::aviso(QStringLiteral("Mensagem"), texto);
    // The focus goes back only to a field that can take it; a hidden or disabled one is just
    // warned about.
    if (campo->isVisible() && campo->isEnabled())
        campo->setFocus(Qt::OtherFocusReason);
    g_recusando = false;
    // Always false, so a check can end with return recusarCampo(...).
    return false;
}

bool verificarValor(QWidget *campo, const QString &nome)
{
    const QString t = qobject_cast<QLineEdit *>(campo) ? static_cast<QLineEdit *>(campo)->text().trimmed() : QString();
    bool ok = false;
    // Two refusals in order: text that does not read as an amount, then an amount that does not
    // fit a money column, each with its own message naming the field.
    const double v = funcaoMoeda::moedaParaValor(t, &ok);
    if (!ok)
        return recusarCampo(campo, QLatin1Char('"') + t + QStringLiteral("\" não é um valor válido para o campo \"") + nome
                                 + QStringLiteral("\"."));
    if (!funcaoMoeda::cabeNaColuna(v))
        return recusarCampo(campo, funcaoMoeda::mensagemLimite(nome));
    return true;
}

bool lerValor(QWidget *campo, const QString &nome, TDinheiro *valor)
{
    if (!verificarValor(campo, nome))
        return false;
    // The text is read again after the check and converted to TDinheiro, so *valor is written only
    // when the check passed.
    const QString t = qobject_cast<QLineEdit *>(campo) ? static_cast<QLineEdit *>(campo)->text().trimmed() : QString();
    *valor = funcaoMoeda::moedaParaDinheiro(t);
    return true;
}

QString textoValores(const QVector<QPair<QString, TDinheiro>> &valores)
{
    QString t;
    for (const auto &[nome, valor] : valores)
        t += QLatin1Char('\n') + nome + QStringLiteral(": ") + funcaoMoeda::valorParaMoedaExibicao(valor);
    // Each pair gets its own line and the block starts with one more line break, giving
    // "\n\nTotal: <amount>" for a single pair; an empty list gives "".
    return t.isEmpty() ? t : QLatin1Char('\n') + t;
}

int larguraParaTexto(const QLineEdit *e)
{
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = e->rect();
    // The frame width counts only when the edit draws a frame.
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    const QMargins m = e->textMargins();
    // The edit keeps 2 pixels each side of the text inside its contents.
    return e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width() - m.left() - m.right() - 4;
}

void mostrarTextoInteiro(QLineEdit *e)
{
    // One pixel more for the caret, which the edit also keeps in view.
    const int texto = e->fontMetrics().horizontalAdvance(e->text()) + 1;
    const int moldura = e->width() - larguraParaTexto(e);
    // The minimum only ever grows: a smaller result keeps the existing minimum.
    e->setMinimumWidth(std::max(e->minimumWidth(), texto + moldura));
    // The caret goes to the start so the beginning of the text is what shows.
    e->setCursorPosition(0);
}

int tamanhoColuna(const QString &tabela, const QString &coluna)
{
    const TCampo *c = TDataSet::campoRegistrado(tabela, coluna);
    // Unknown columns and non-text types give 0, which limitarTexto treats as no limit.
    return c && (c->tipo == TTipoCampo::Texto || c->tipo == TTipoCampo::TextoFixo) ? c->tamanho : 0;
}

void limitarTexto(QWidget *campo, int maximo)
{
    // Zero or negative means no limit, and other widget kinds are left alone.
    if (maximo <= 0)
        return;
    if (auto *e = qobject_cast<QLineEdit *>(campo)) {
        e->setMaxLength(maximo);
    } else if (auto *c = qobject_cast<QComboBox *>(campo)) {
        if (c->lineEdit())
            c->lineEdit()->setMaxLength(maximo);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(campo)) {
        // A memo has no length of its own: what passes it is cut, the caret kept at the end.
        QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, maximo] {
            const QString t = m->toPlainText();
            if (t.size() <= maximo)
                return;
            // setPlainText emits textChanged again, but the text now fits, so that call returns at
            // once.
            m->setPlainText(t.left(maximo));
            m->moveCursor(QTextCursor::End);
        });
    }
}

void limitarAColuna(QWidget *campo, const QString &tabela, const QString &coluna)
{
    limitarTexto(campo, tamanhoColuna(tabela, coluna));
}

QString textoData(const QWidget *campo)
{
    if (auto *d = qobject_cast<const QDateEdit *>(campo)) {
        // A date edit showing its special text at the minimum date counts as empty.
        if (!d->specialValueText().isEmpty() && d->date() == d->minimumDate())
            return QString();
        return d->date().toString(kFormatoData);
    }
    if (auto *e = qobject_cast<const QLineEdit *>(campo)) {
        if (e->inputMask().isEmpty())
            return e->text().trimmed();
        // Only the blanks of the mask shown: nothing typed.
        const QString t = e->displayText();
        // Example: a mask showing "__/__/____" has no digit and gives ""; once any digit is typed
        // the whole display text, blanks included, is returned.
        for (QChar c : t)
            if (c.isDigit())
                return t;
        return QString();
    }
    return QString();
}

bool textoDataAceito(const QString &texto)
{
    // Empty is accepted; anything else is parsed as dd/MM/yyyy, and text that does not parse
    // reaches dataAceita as an invalid QDate.
    return texto.isEmpty() || dataAceita(QDate::fromString(texto, kFormatoData));
}

bool verificarData(QWidget *campo)
{
    const QString t = textoData(campo);
    if (textoDataAceito(t))
        return true;
    return recusarCampo(campo, mensagemData(t));
}

void campoData(QWidget *campo)
{
    // Only date edits and line edits get the check; other widgets are left as they are.
    if (auto *d = qobject_cast<QDateEdit *>(campo))
        QObject::connect(d, &QDateEdit::editingFinished, d, [d] { verificarData(d); });
    else if (auto *e = qobject_cast<QLineEdit *>(campo))
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] { verificarData(e); });
}

QString textoErro(const QString &frase, const QString &erro)
{
    return frase + mensagem::dadosTecnicos(erro, QStringLiteral("\" "));
}

} // namespace controles

namespace {
// Characters that mean something in a Qt input mask; a column mask that has them as literals gets
// them escaped with a backslash.
const QString kMetaQt = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");

// Column-mask characters that stand for a typed position; every other character is a literal.
bool posicaoDeEntrada(QChar c)
{
    return c == QLatin1Char('9') || c == QLatin1Char('0') || c == QLatin1Char('L') || c == QLatin1Char('l')
        || c == QLatin1Char('A') || c == QLatin1Char('a') || c == QLatin1Char('C') || c == QLatin1Char('c')
        || c == QLatin1Char('#');
}
} // namespace

QString TVinculo::mascaraQt(const QString &mascaraColuna)
{
    if (mascaraColuna.isEmpty())
        return QString();
    // A column mask is "pattern;keep literals;blank character"; a missing third part means "_",
    // and an empty one means a space.
    const QStringList partes = mascaraColuna.split(QLatin1Char(';'));
    const QString padrao = partes.value(0);
    const QString branco = partes.value(2, QStringLiteral("_"));
    QString r;
    // Example: "000.000-99" becomes "999.999-00;_": the digit codes swap, and "." and "-" pass
    // unescaped because Qt gives them no meaning.
    for (QChar c : padrao) {
        // The column masks use 0 for a required digit and 9 for an optional one: Qt the other way round.
        if (c == QLatin1Char('0'))
            r += QLatin1Char('9');
        else if (c == QLatin1Char('9'))
            r += QLatin1Char('0');
        else if (c == QLatin1Char('L'))
            r += QLatin1Char('A');
        else if (c == QLatin1Char('l'))
            r += QLatin1Char('a');
        else if (c == QLatin1Char('A'))
            r += QLatin1Char('N');
        else if (c == QLatin1Char('a'))
            r += QLatin1Char('n');
        else if (c == QLatin1Char('C'))
            r += QLatin1Char('X');
        else if (c == QLatin1Char('c'))
            r += QLatin1Char('x');
        else if (kMetaQt.contains(c))
            r += QLatin1Char('\\') + QString(c);
        else
            r += c;
    }
    return r + QLatin1Char(';') + (branco.isEmpty() ? QStringLiteral(" ") : branco.left(1));
}

QString TVinculo::valorMascarado(const QString &texto, const QString &mascaraColuna)
{
    const QStringList partes = mascaraColuna.split(QLatin1Char(';'));
    const QString padrao = partes.value(0);
    // Only "1" in the second part keeps literals in the stored value; anything else, or nothing,
    // strips them.
    const bool guardaLiterais = partes.value(1) == QLatin1String("1");
    const QChar branco = partes.value(2, QStringLiteral("_")).isEmpty() ? QLatin1Char(' ') : partes.value(2).at(0);
    if (guardaLiterais) {
        // Nothing typed: an empty value, not the bare literals.
        bool algum = false;
        // A position counts as typed when the mask expects input there and the character is
        // neither the blank nor a space.
        for (int i = 0; i < texto.size() && i < padrao.size(); ++i)
            algum = algum || (posicaoDeEntrada(padrao.at(i)) && texto.at(i) != branco && texto.at(i) != QLatin1Char(' '));
        return algum ? texto : QString();
    }
    QString r;
    // Example: mask "000.000;0;_" showing "123.45_" gives "12345": the literal "." and the
    // trailing blank are dropped.
    for (int i = 0; i < texto.size() && i < padrao.size(); ++i) {
        if (posicaoDeEntrada(padrao.at(i)) && texto.at(i) != branco && texto.at(i) != QLatin1Char(' '))
            r += texto.at(i);
    }
    return r;
}

TVinculo::TVinculo(QWidget *w, Tipo tipo, TDataSet *ds, const QString &campo)
    : QObject(w), m_widget(w), m_tipo(tipo), m_ds(ds), m_campo(campo.toUpper())
{
    // The widget reloads on open, close, a move to another row or a change of state, and on a
    // field change only when it is this column, compared without case.
    connect(ds, &TDataSet::aberto, this, &TVinculo::carregar);
    connect(ds, &TDataSet::fechado, this, &TVinculo::carregar);
    connect(ds, &TDataSet::linhaAtualMudou, this, &TVinculo::carregar);
    connect(ds, &TDataSet::estadoMudou, this, &TVinculo::carregar);
    connect(ds, &TDataSet::campoMudou, this, [this](const QString &nome) {
        if (nome.compare(m_campo, Qt::CaseInsensitive) == 0)
            carregar();
    });
}

void TVinculo::gravar(const QVariant &valor)
{
    // Writes caused by carregar() filling the widget are ignored, and so is everything while the
    // dataset is closed.
    if (m_carregando || !m_ds->isOpen())
        return;
    try {
        if (m_ds->estado() == TDataSet::Navegando) {
            // While browsing with no current row there is nothing to edit, so the value is dropped
            // instead of starting an edit.
            if (m_ds->recNo() < 0)
                return;
            m_ds->edit();
        }
        // setField signals the change of this column, whose handler would reload the widget in
        // mid-typing; the flag makes carregar() skip that reload.
        m_carregando = true;
        m_ds->setField(m_campo, valor);
        m_carregando = false;
    } catch (const EBancoErro &) {
        // A database error while writing is dropped, and the flag is cleared so later loads still
        // work.
        m_carregando = false;
    }
}

void TVinculo::carregar()
{
    if (!m_widget || m_carregando)
        return;
    m_carregando = true;
    QVariant v;
    QString exibicao;
    // With the dataset closed or the column missing, v stays null and each case below shows its
    // empty form.
    const bool tem = m_ds->isOpen() && m_ds->temCampo(m_campo);
    if (tem) {
        v = m_ds->field(m_campo);
        exibicao = m_ds->fieldExibicao(m_campo);
    }
    switch (m_tipo) {
    case Tipo::Linha: {
        auto *e = static_cast<QLineEdit *>(m_widget.data());
        if (tem) {
            const TCampo &c = m_ds->campo(m_campo);
            // The mask is installed only when the edit has none yet, so an edit with its own mask
            // keeps it.
            if (!c.mascara.isEmpty() && e->inputMask().isEmpty())
                e->setInputMask(mascaraQt(c.mascara));
            // The column's length limits only unmasked text; a masked edit's length comes from its
            // mask.
            if (c.tamanho > 0 && (c.tipo == TTipoCampo::Texto || c.tipo == TTipoCampo::TextoFixo) && c.mascara.isEmpty())
                e->setMaxLength(c.tamanho);
            QString t;
            if (v.isNull())
                t.clear();
            else if (c.tipo == TTipoCampo::Data)
                // A refused date stays in the column as typed, for the user to correct.
                t = v.metaType().id() == QMetaType::QString ? v.toString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else if (c.tipo == TTipoCampo::Valor && v.metaType().id() == QMetaType::QString)
                t = v.toString(); // a refused amount, as typed
            else if (c.tipo == TTipoCampo::Valor || c.tipo == TTipoCampo::Real || c.tipo == TTipoCampo::Hora)
                t = m_ds->fieldTexto(m_campo);
            else if (c.tipo == TTipoCampo::TextoFixo)
                t = v.toString().trimmed();
            else if (!c.formato.isEmpty())
                t = exibicao;
            else
                t = v.toString();
            e->setText(t);
            // Read-only is only ever switched on here, never back off.
            if (c.somenteLeitura || c.lookup)
                e->setReadOnly(true);
        } else {
            e->clear();
        }
        break;
    }
    case Tipo::Memo: {
        auto *e = static_cast<QPlainTextEdit *>(m_widget.data());
        // Comparing first avoids resetting the memo, and its caret, when the text is already the
        // same.
        if (e->toPlainText() != v.toString())
            e->setPlainText(v.toString());
        break;
    }
    case Tipo::Combo: {
        auto *c = static_cast<QComboBox *>(m_widget.data());
        if (tem && c->lineEdit()) {
            const TCampo &k = m_ds->campo(m_campo);
            if (k.tamanho > 0 && (k.tipo == TTipoCampo::Texto || k.tipo == TTipoCampo::TextoFixo))
                c->lineEdit()->setMaxLength(k.tamanho);
        }
        QString t = v.toString();
        if (tem && m_ds->campo(m_campo).tipo == TTipoCampo::TextoFixo)
            t = t.trimmed();
        // MatchFixedString ignores case. A fixed list with no match shows nothing (-1), and an
        // editable one shows the column's text even when no item matches.
        const int i = c->findText(t, Qt::MatchFixedString);
        if (i >= 0 && !c->isEditable())
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(t);
        else
            c->setCurrentIndex(-1);
        break;
    }
    case Tipo::Data: {
        auto *d = static_cast<QDateEdit *>(m_widget.data());
        // A null or invalid date shows the minimum date, which the date edit's own binding writes
        // back as null.
        d->setDate(v.toDate().isValid() ? v.toDate() : d->minimumDate());
        break;
    }
    case Tipo::Marca: {
        auto *c = static_cast<QCheckBox *>(m_widget.data());
        // Checked only when the value's text equals the checked value's text; null and any other
        // value leave it unchecked.
        c->setChecked(!v.isNull() && v.toString() == m_marcado.toString());
        break;
    }
    case Tipo::Rotulo:
        static_cast<QLabel *>(m_widget.data())->setText(exibicao);
        break;
    case Tipo::Lookup: {
        auto *c = static_cast<QComboBox *>(m_widget.data());
        int achado = -1;
        // Items are matched by their data as text; when several match, the last one is selected,
        // and a null value selects none.
        for (int i = 0; i < c->count() && !v.isNull(); ++i)
            if (c->itemData(i).toString() == v.toString())
                achado = i;
        c->setCurrentIndex(achado);
        break;
    }
    }
    m_carregando = false;
}

TVinculo *TVinculo::vincular(QLineEdit *e, TDataSet *ds, const QString &campo)
{
    auto *v = new TVinculo(e, Tipo::Linha, ds, campo);
    connect(e, &QLineEdit::textEdited, v, [v, e](const QString &) {
        QString t = e->text();
        if (!v->m_ds->temCampo(v->m_campo))
            return;
        const TCampo &c = v->m_ds->campo(v->m_campo);
        // A masked edit writes what valorMascarado takes from the displayed text, not the raw
        // text.
        if (!c.mascara.isEmpty())
            t = valorMascarado(e->displayText(), c.mascara);
        if (c.tipo == TTipoCampo::Data) {
            const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            // Half-typed dates stay in the edit until they read as a date; leaving decides.
            if (t.isEmpty())
                v->gravar(QVariant());
            else if (controles::dataAceita(d))
                v->gravar(d);
            return;
        }
        if (c.tipo == TTipoCampo::Valor || c.tipo == TTipoCampo::Real) {
            // Read as every money field reads; what does not read, or does not fit the
            // column, goes into the row as typed, so that saving it is refused too.
            const QString n = t.trimmed();
            bool ok = false;
            const double d = funcaoMoeda::moedaParaValor(n, &ok);
            // Empty gives null; a readable number is written as a double when the column is Real
            // or the amount fits; anything else is written as text, which carregar() then shows as
            // typed.
            if (n.isEmpty())
                v->gravar(QVariant());
            else if (ok && (c.tipo == TTipoCampo::Real || funcaoMoeda::cabeNaColuna(d)))
                v->gravar(d);
            else
                v->gravar(n);
            return;
        }
        v->gravar(t);
    });
    // Leaving the field shows a typed amount, date or code in the column's own form again
    // (40 as 40,00); text stays as the field has it (a document field shows its mask).
    // A date or amount that cannot be taken is refused with a warning and stays as typed.
    connect(e, &QLineEdit::editingFinished, v, [v, e] {
        // Read-only edits, and edits of a closed dataset or missing column, have nothing to
        // correct.
        if (!v->m_ds->isOpen() || !v->m_ds->temCampo(v->m_campo) || e->isReadOnly())
            return;
        const TCampo &c = v->m_ds->campo(v->m_campo);
        if (c.tipo == TTipoCampo::Data && !controles::textoDataAceito(controles::textoData(e))) {
            // Into the row first, so that no default fills it when the focus comes back.
            v->gravar(controles::textoData(e));
            controles::verificarData(e);
            return;
        }
        // A refused amount stops here: no reload, so the typed text stays for the user to correct.
        if (c.tipo == TTipoCampo::Valor && !controles::verificarValor(e, c.rotulo))
            return;
        // Non-text columns reload to show their formatted form, for example 40 as 40,00; text and
        // memos keep what was typed.
        if (c.tipo != TTipoCampo::Texto && c.tipo != TTipoCampo::TextoFixo && c.tipo != TTipoCampo::Memo)
            v->carregar();
    });
    v->carregar();
    return v;
}

TVinculo *TVinculo::vincular(QPlainTextEdit *e, TDataSet *ds, const QString &campo)
{
    auto *v = new TVinculo(e, Tipo::Memo, ds, campo);
    connect(e, &QPlainTextEdit::textChanged, v, [v, e] {
        // Only typing counts: setPlainText from carregar() runs with the flag set, and changes
        // made while the memo lacks the focus are not written.
        if (!v->m_carregando && e->hasFocus())
            v->gravar(e->toPlainText());
    });
    v->carregar();
    return v;
}

TVinculo *TVinculo::vincular(QComboBox *c, TDataSet *ds, const QString &campo)
{
    auto *v = new TVinculo(c, Tipo::Combo, ds, campo);
    // The text as it stands now: a signal may arrive after the text was changed again (capitals).
    connect(c, &QComboBox::currentTextChanged, v, [v, c](const QString &) { v->gravar(c->currentText()); });
    v->carregar();
    return v;
}

TVinculo *TVinculo::vincular(QDateEdit *d, TDataSet *ds, const QString &campo)
{
    auto *v = new TVinculo(d, Tipo::Data, ds, campo);
    connect(d, &QDateEdit::dateChanged, v, [v, d](const QDate &data) {
        // The minimum date stands for empty and is written as null, matching how carregar() shows
        // a null date.
        v->gravar(data == d->minimumDate() ? QVariant() : QVariant(data));
    });
    v->carregar();
    return v;
}

TVinculo *TVinculo::vincular(QCheckBox *c, TDataSet *ds, const QString &campo, const QVariant &marcado,
                             const QVariant &desmarcado)
{
    auto *v = new TVinculo(c, Tipo::Marca, ds, campo);
    v->m_marcado = marcado;
    v->m_desmarcado = desmarcado;
    // Each toggle writes the value given for that state, so the column holds exactly those two
    // values.
    connect(c, &QCheckBox::toggled, v, [v](bool b) { v->gravar(b ? v->m_marcado : v->m_desmarcado); });
    v->carregar();
    return v;
}

TVinculo *TVinculo::vincular(QLabel *l, TDataSet *ds, const QString &campo)
{
    // A label cannot be edited, so only the dataset's signals update it.
    auto *v = new TVinculo(l, Tipo::Rotulo, ds, campo);
    v->carregar();
    return v;
}

void TVinculo::recarregarLista()
{
    auto *c = qobject_cast<QComboBox *>(m_widget.data());
    // Without the guard, recordCount fetching rows would emit linhasAdicionadas and restart this
    // reload from inside itself.
    if (!c || !m_lista || m_recarregandoLista)
        return;
    // Counting the list fetches its rows, which signals back here.
    m_recarregandoLista = true;
    // clear() and addItem change the current index, and the flag keeps those changes from being
    // written to the column.
    m_carregando = true;
    c->clear();
    if (m_lista->isOpen()) {
        const int ic = m_lista->indiceCampo(m_chaveLista);
        const int ie = m_lista->indiceCampo(m_exibirLista);
        const int n = m_lista->recordCount();
        // When the key or display column is missing from the list, the box stays empty.
        for (int i = 0; i < n && ic >= 0 && ie >= 0; ++i)
            c->addItem(m_lista->exibicao(i, ie), m_lista->valor(i, ic));
    }
    m_carregando = false;
    m_recarregandoLista = false;
    // After filling, the item matching the column's value is selected again.
    carregar();
}

TVinculo *TVinculo::vincularLookup(QComboBox *c, TDataSet *ds, const QString &campo, TDataSet *lista,
                                   const QString &chave, const QString &exibir)
{
    auto *v = new TVinculo(c, Tipo::Lookup, ds, campo);
    v->m_lista = lista;
    v->m_chaveLista = chave;
    v->m_exibirLista = exibir;
    connect(lista, &TDataSet::aberto, v, &TVinculo::recarregarLista);
    connect(lista, &TDataSet::fechado, v, &TVinculo::recarregarLista);
    connect(lista, &TDataSet::linhasAdicionadas, v, &TVinculo::recarregarLista);
    connect(lista, &TDataSet::linhaAlterada, v, &TVinculo::recarregarLista);
    connect(lista, &TDataSet::linhaRemovida, v, &TVinculo::recarregarLista);
    connect(c, &QComboBox::currentIndexChanged, v, [v, c](int i) {
        // A cleared selection (-1) writes nothing, so emptying the list during a reload leaves the
        // column as it is.
        if (i >= 0)
            v->gravar(c->itemData(i));
    });
    v->recarregarLista();
    return v;
}
