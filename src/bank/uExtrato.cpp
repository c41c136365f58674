/*
 * Reads a statement file's bytes and turns its text and amounts into values the readers keep.
 * lerArquivoBytes loads a regular file of bounded size, decodificar turns the bytes into text line
 * by line, limparTexto and trecho clean and cut texts for storage and messages, and lerValor turns
 * amount text into cents. TRegraValores learns through observar which decimal separator the file's
 * amounts show and the first line showing each; ler depends on those calls having been made, so
 * that an amount like "1.000" is read by the file's rule. pareceOfx recognises an OFX file by its
 * first bytes.
 */
#include "bank/uExtrato.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A message box stays a few lines high whatever the file holds.
const int kMaximoMensagem = 300;
} // namespace

TLeituraExtrato TLeituraExtrato::falha(int linha, const QString &texto)
{
    TLeituraExtrato r;
    r.ok = false;
    r.linhaErro = linha;
    // A line of 0 or less leaves the "linha N:" prefix out; the message is cleaned and cut to
    // kMaximoMensagem characters plus "...".
    r.erro = uExtrato::trecho(linha > 0 ? QStringLiteral("linha %1: %2").arg(linha).arg(texto) : texto, kMaximoMensagem);
    return r;
}

QVector<TExtrato> TLeituraExtrato::contas() const
{
    QVector<TExtrato> r{extrato};
    r += outrasContas;
    return r;
}

namespace uExtrato {

bool lerArquivoBytes(const QString &caminho, QByteArray *dados, QString *erro)
{
    dados->clear();
    // Shared by the size check before reading and the one after it, so both give the same message.
    const auto grande = [&] {
        *erro = QStringLiteral("o arquivo tem mais de %1 MB, o limite de um extrato; exporte um período menor")
                    .arg(kLimiteArquivo / (1024 * 1024));
        return false;
    };
    // Opened without waiting (a pipe would block until someone writes) and checked on the
    // opened file itself, so a name swapped meanwhile cannot lead elsewhere.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *erro = QStringLiteral("não foi possível abrir o arquivo: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *erro = QStringLiteral("não é um arquivo comum (pasta, dispositivo ou canal); escolha o arquivo do extrato");
        return false;
    }
    // The size the file has when opened is refused before any byte is read.
    if (st.st_size > kLimiteArquivo) {
        ::close(fd);
        return grande();
    }
    QFile f;
    // With AutoCloseHandle the QFile owns fd from here on; only when open fails does the
    // descriptor still need closing by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *erro = QStringLiteral("não foi possível abrir o arquivo: %1").arg(f.errorString());
        return false;
    }
    // A file that grows while it is read stops at the limit.
    *dados = f.read(kLimiteArquivo + 1);
    // Asking for one byte more than the limit tells a file that grew past it apart from one
    // exactly at it.
    if (dados->size() > kLimiteArquivo) {
        dados->clear();
        return grande();
    }
    return true;
}

static bool controle(char16_t c)
{
    // C0 controls, DEL, C1 controls and the Unicode line and paragraph separators.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

QString limparTexto(QStringView texto, int maximo)
{
    // Most texts are clean already: one pass to know it, no copy made letter by letter.
    bool limpo = texto.size() <= maximo && (texto.isEmpty() || (texto.front() != u' ' && texto.back() != u' '));
    for (qsizetype i = 0; limpo && i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // The earlier check that the text does not end in a blank ensures texto[i + 1] exists
        // whenever c is a blank.
        limpo = !(controle(c) || (c != u' ' && texto[i].isSpace()) || (c == u' ' && texto[i + 1] == u' '));
    }
    if (limpo)
        return texto.toString();
    QString r;
    r.reserve(std::min(int(texto.size()), maximo));
    bool branco = true; // no blank at the start
    for (const QChar ch : texto) {
        char16_t c = ch.unicode();
        // Every control or whitespace character becomes one blank and runs collapse: "\tA  B\n"
        // gives "A B".
        if (controle(c) || ch.isSpace())
            c = u' ';
        if (c == u' ') {
            if (branco)
                continue;
            branco = true;
        } else {
            branco = false;
        }
        r.append(QChar(c));
        // The cut counts cleaned characters; a blank left at the cut is chopped below, so the
        // result may be shorter than maximo.
        if (r.size() >= maximo)
            break;
    }
    while (r.endsWith(u' '))
        r.chop(1);
    return r;
}

QString trecho(QStringView texto, int maximo)
{
    // Cleaning to maximo + 1 shows whether anything was beyond the cut: 41 characters with maximo
    // 40 give the first 40 plus "...".
    const QString t = limparTexto(texto, maximo + 1);
    return t.size() > maximo ? t.left(maximo) + QStringLiteral("...") : t;
}

bool dataAceita(const QDate &d) { return d.isValid() && d.year() >= 1900 && d.year() <= 2100; }

static bool utf8Valido(const QByteArray &d)
{
    int i = 0;
    const int n = d.size();
    while (i < n) {
        // Lead bytes C2-DF, E0-EF and F0-F4 take one, two or three continuation bytes (10xxxxxx);
        // C0, C1, F5 and above, and a stray continuation byte fail, as does a sequence cut off at
        // the end.
        const uchar c = uchar(d[i]);
        int extra;
        if (c < 0x80) { ++i; continue; }
        else if (c >= 0xC2 && c <= 0xDF) extra = 1;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        for (int k = 1; k <= extra; ++k)
            if (i + k >= n || (uchar(d[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

static QString linhaDecodificada(const QByteArray &d)
{
    // A line that is not valid UTF-8 maps each byte to one character, so its length in characters
    // equals its length in bytes.
    if (utf8Valido(d)) return QString::fromUtf8(d);
    // Windows-1252 for 0x80-0x9F, Latin-1 for the rest.
    static const char16_t cp1252[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString s;
    s.reserve(d.size());
    for (const char ch : d) {
        const uchar c = uchar(ch);
        s.append(c >= 0x80 && c < 0xA0 ? QChar(cp1252[c - 0x80]) : QChar(c));
    }
    return s;
}

// Line by line: a file in one encoding whose memos came in another is read right.
QString decodificar(const QByteArray &dados)
{
    QByteArray d = dados;
    // A UTF-8 byte order mark is dropped before the check, so it never reaches the text.
    if (d.startsWith("\xEF\xBB\xBF")) d.remove(0, 3);
    if (utf8Valido(d)) return QString::fromUtf8(d);
    QString s;
    int i = 0;
    // Looping while i <= size lets a file ending in '\n' give a last empty piece; '\n' is put back
    // only between pieces, so the line count is kept, and '\r' stays inside its line.
    while (i <= d.size()) {
        int f = d.indexOf('\n', i);
        if (f < 0) f = d.size();
        s += linhaDecodificada(d.mid(i, f - i));
        if (f < d.size()) s += u'\n';
        i = f + 1;
    }
    return s;
}

static bool branco(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); }

// Digits of an integer part with optional thousands separators (1-3 digits, then groups of
// three), added to *valor; false when the part is not one or holds more than 13 digits.
static bool parteInteira(QStringView s, QChar milhar, qint64 *valor)
{
    int digitos = 0, grupo = 0;
    bool agrupado = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!milhar.isNull() && c == milhar) {
            // A separator may not open the part, and each group after one must be exactly three
            // digits: "1.234.567" gives 1234567, while "12.34" fails at the end and "1234.567"
            // fails at the separator.
            if (i == 0 || (agrupado ? grupo != 3 : grupo > 3))
                return false;
            agrupado = true;
            grupo = 0;
            continue;
        }
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        ++grupo;
        // Leading zeros are not counted towards the 13 digits, so the value times 100 stays well
        // inside qint64.
        if (*valor || c != u'0')
            ++digitos;
        *valor = *valor * 10 + (c.unicode() - '0');
        if (digitos > 13)
            return false;
    }
    return !s.isEmpty() && (!agrupado || grupo == 3);
}

TDinheiro lerValor(QStringView s, bool *ok, QChar decimal)
{
    *ok = false;
    while (!s.isEmpty() && branco(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && branco(s.back()))
        s.chop(1);
    bool negativo = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negativo = s.startsWith(u'-');
        s = s.mid(1);
    }
    if (s.isEmpty())
        return {};
    for (const QChar c : s)
        if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != u'.' && c != u',')
            return {};

    QChar milhar;
    // With no separator given, when both appear the last one is the decimal: "1,234.56" gives '.'
    // and 123456 cents.
    if (decimal.isNull()) {
        const qsizetype p = s.lastIndexOf(u'.'), v = s.lastIndexOf(u',');
        if (p >= 0 && v >= 0) {
            decimal = p > v ? QChar(u'.') : QChar(u',');
            milhar = p > v ? QChar(u',') : QChar(u'.');
        } else if (p >= 0 || v >= 0) {
            // A single separator seen once is taken as decimal with no thousands: "1.000" here
            // reads as 1,00, whereas "1.000.000" is refused.
            decimal = p >= 0 ? QChar(u'.') : QChar(u',');
            if (s.count(decimal) > 1)
                return {}; // 1.234.567 alone says nothing about decimals
        }
    } else {
        milhar = decimal == u',' ? QChar(u'.') : QChar(u',');
    }

    QStringView inteira = s, fracao;
    if (!decimal.isNull()) {
        const qsizetype i = s.indexOf(decimal);
        if (i >= 0) {
            if (s.lastIndexOf(decimal) != i)
                return {};
            inteira = s.left(i);
            fracao = s.mid(i + 1);
            if (fracao.isEmpty())
                return {};
            for (const QChar c : fracao)
                if (c.unicode() < '0' || c.unicode() > '9')
                    return {};
        }
    }
    qint64 reais = 0;
    // An empty integer part is allowed when there is a fraction: ",5" reads as 50 cents.
    if (inteira.isEmpty()) {
        if (fracao.isEmpty())
            return {};
    } else if (!parteInteira(inteira, milhar, &reais)) {
        return {};
    }
    // Sub-cent digits read only when they are zeros: a cent is never rounded away.
    for (qsizetype i = 2; i < fracao.size(); ++i)
        if (fracao[i] != u'0')
            return {};
    qint64 cents = 0;
    // A single decimal digit is padded: "2,5" gives 250 cents.
    for (qsizetype i = 0; i < 2; ++i)
        cents = cents * 10 + (i < fracao.size() ? fracao[i].unicode() - '0' : 0);
    const qint64 c = reais * 100 + cents;
    *ok = true;
    return TDinheiro::deCentavos(negativo ? -c : c);
}

// The decimal separator the amount shows by itself; null with *ambiguo when it has one
// separator followed by exactly three digits ("1.000": thousands, or three decimals).
static QChar decimalMostrado(QStringView s, bool *ambiguo)
{
    *ambiguo = false;
    const qsizetype p = s.lastIndexOf(u'.'), v = s.lastIndexOf(u',');
    if (p >= 0 && v >= 0)
        return p > v ? QChar(u'.') : QChar(u',');
    if (p < 0 && v < 0)
        return QChar();
    const QChar c = p >= 0 ? QChar(u'.') : QChar(u',');
    // The same separator repeated can only be thousands, so the decimal is the other one:
    // "1.234.567" shows a comma.
    if (s.count(c) > 1)
        return c == u'.' ? QChar(u',') : QChar(u'.'); // only thousands
    if (s.size() - std::max(p, v) - 1 == 3) {
        *ambiguo = true;
        return QChar();
    }
    return c;
}

void TRegraValores::observar(QStringView texto, int linha)
{
    bool ambiguo;
    const QChar d = decimalMostrado(texto.trimmed(), &ambiguo);
    // Only the first line showing each separator is kept; ambiguous amounts and amounts without a
    // separator note nothing.
    if (d == u',' && !m_linhaVirgula)
        m_linhaVirgula = linha;
    else if (d == u'.' && !m_linhaPonto)
        m_linhaPonto = linha;
}

QChar TRegraValores::decimal() const
{
    // Null when the file showed neither separator or showed both.
    if (m_linhaVirgula && !m_linhaPonto)
        return u',';
    if (m_linhaPonto && !m_linhaVirgula)
        return u'.';
    return QChar();
}

bool TRegraValores::ler(QStringView texto, TDinheiro *v, QString *erro) const
{
    const QStringView t = texto.trimmed();
    bool ambiguo;
    QChar d = decimalMostrado(t, &ambiguo);
    if (ambiguo) {
        // In a file whose other amounts show a comma, "1.000" gets ',' as decimal and '.' as
        // thousands and reads as 1000,00.
        d = decimal();
        // Where the file has shown both separators there is no rule to follow, so the amount is
        // refused instead of being guessed.
        if (d.isNull() && m_linhaVirgula && m_linhaPonto) {
            *erro = QStringLiteral("valor \"%1\" contradiz o arquivo, que usa vírgula (linha %2) e ponto (linha %3) como "
                                   "separador decimal")
                        .arg(trecho(t))
                        .arg(m_linhaVirgula)
                        .arg(m_linhaPonto);
            return false;
        }
        if (d.isNull())
            d = m_padrao;
        if (d.isNull()) {
            *erro = QStringLiteral("valor \"%1\" ambíguo: nenhum valor do arquivo mostra o separador decimal").arg(trecho(t));
            return false;
        }
    }
    bool ok;
    *v = lerValor(t, &ok, d.isNull() ? QChar(u',') : d);
    if (!ok)
        *erro = QStringLiteral("valor \"%1\" ilegível").arg(trecho(t));
    return ok;
}

bool pareceOfx(const QByteArray &dados)
{
    // Only the first 4096 bytes are looked at, trimmed and upper-cased, so leading whitespace and
    // lower-case tags still match.
    const QByteArray inicio = dados.left(4096).trimmed().toUpper();
    return inicio.startsWith("OFXHEADER") || inicio.startsWith("\xEF\xBB\xBFOFXHEADER")
        || inicio.contains("<?OFX") || inicio.contains("<OFX>");
}

} // namespace uExtrato
