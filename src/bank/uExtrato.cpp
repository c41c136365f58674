#include "bank/uExtrato.h"



TLeituraExtrato TLeituraExtrato::falha(int linha, const QString &texto)
{
    TLeituraExtrato r;
    r.ok = false;
    r.linhaErro = linha;
    r.erro = linha > 0 ? QStringLiteral("linha %1: %2").arg(linha).arg(texto) : texto;
    return r;
}

namespace uExtrato {

static bool utf8Valido(const QByteArray &d)
{
    int i = 0;
    const int n = d.size();
    while (i < n) {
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
    if (d.startsWith("\xEF\xBB\xBF")) d.remove(0, 3);
    if (utf8Valido(d)) return QString::fromUtf8(d);
    QString s;
    int i = 0;
    while (i <= d.size()) {
        int f = d.indexOf('\n', i);
        if (f < 0) f = d.size();
        s += linhaDecodificada(d.mid(i, f - i));
        if (f < d.size()) s += u'\n';
        i = f + 1;
    }
    return s;
}

static bool soDigitos(const QString &s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Integer part with optional thousands separators: 1-3 digits then groups of three.
static bool parteInteira(const QString &s, QChar milhar, QString *digitos)
{
    if (milhar.isNull() || !s.contains(milhar)) {
        if (!soDigitos(s)) return false;
        *digitos = s;
        return true;
    }
    const QStringList g = s.split(milhar);
    if (g.first().isEmpty() || g.first().size() > 3 || !soDigitos(g.first())) return false;
    for (int i = 1; i < g.size(); ++i)
        if (g[i].size() != 3 || !soDigitos(g[i])) return false;
    *digitos = g.join(QString());
    return true;
}

TDinheiro lerValor(const QString &texto, bool *ok, QChar decimal)
{
    *ok = false;
    QString s = texto;
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    s = s.trimmed();
    bool negativo = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negativo = s.startsWith(u'-');
        s = s.mid(1);
    }
    if (s.isEmpty()) return {};
    for (const QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u',') return {};

    QChar milhar;
    if (decimal.isNull()) {
        const int p = s.lastIndexOf(u'.'), v = s.lastIndexOf(u',');
        if (p >= 0 && v >= 0) {
            decimal = p > v ? QChar(u'.') : QChar(u',');
            milhar = p > v ? QChar(u',') : QChar(u'.');
        } else if (p >= 0 || v >= 0) {
            decimal = p >= 0 ? QChar(u'.') : QChar(u',');
            if (s.count(decimal) > 1) return {}; // 1.234.567 alone says nothing about decimals
        }
    } else {
        milhar = decimal == u',' ? QChar(u'.') : QChar(u',');
    }

    QString inteira = s, fracao;
    if (!decimal.isNull() && s.contains(decimal)) {
        if (s.count(decimal) > 1) return {};
        const int i = s.indexOf(decimal);
        inteira = s.left(i);
        fracao = s.mid(i + 1);
        if (fracao.isEmpty() || !soDigitos(fracao) || fracao.contains(milhar)) return {};
    }
    QString digitos;
    if (inteira.isEmpty()) {
        if (fracao.isEmpty()) return {};
    } else if (!parteInteira(inteira, milhar, &digitos)) {
        return {};
    }
    // Sub-cent digits read only when they are zeros: a cent is never rounded away.
    if (fracao.size() > 2) {
        for (int i = 2; i < fracao.size(); ++i)
            if (fracao[i] != u'0') return {};
        fracao.truncate(2);
    }
    while (fracao.size() < 2) fracao.append(u'0');
    while (digitos.size() > 1 && digitos.startsWith(u'0')) digitos.remove(0, 1);
    if (digitos.size() > 13) return {};
    const qint64 c = digitos.toLongLong() * 100 + fracao.toLongLong();
    *ok = true;
    return TDinheiro::deCentavos(negativo ? -c : c);
}

bool pareceOfx(const QByteArray &dados)
{
    const QByteArray inicio = dados.left(4096).trimmed().toUpper();
    return inicio.startsWith("OFXHEADER") || inicio.startsWith("\xEF\xBB\xBFOFXHEADER")
        || inicio.contains("<?OFX") || inicio.contains("<OFX>");
}

} // namespace uExtrato
