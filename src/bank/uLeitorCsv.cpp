/*
 * Reads a bank's CSV export into a TExtrato. separar splits the decoded text into records,
 * honouring quoted fields and counting file lines. reconhecer tries ';', ',' and tab and looks
 * among the first records for a header whose column names map to roles, giving a TMapaCsv. ler
 * then reads every record after the header with that map, after learning one decimal style from
 * all amount columns. Summary lines such as balances and totals are warned about and skipped.
 * paraTexto and deTexto keep a map as text, so a layout the header search cannot find can be given
 * by hand and reused.
 */
#include "bank/uLeitorCsv.h"

#include "helpers/funcaoRemoverAcentos.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// One record of the file: its fields, already trimmed, and the 1-based file line where it starts;
// a quoted field with line breaks makes the next record start several lines later.
struct TRegistro
{
    int linha = 0;
    QStringList campos;
    // True for a blank line (one empty field) or a record of separators only, such as ';;;'.
    bool vazio() const
    {
        for (const QString &c : campos)
            if (!c.isEmpty()) return false;
        return true;
    }
};

// Records of the text split by `sep`, at most `maximo` of them (-1: all).
bool separar(const QString &t, QChar sep, QVector<TRegistro> *saida, TLeituraExtrato *erro, int maximo = -1)
{
    saida->clear();
    // File lines, 1-based, advanced at every line break inside and outside quotes, so records and
    // errors point at the line a user sees.
    int linha = 1;
    qsizetype pos = 0;
    const qsizetype n = t.size();
    const QChar *d = t.constData();
    while (pos < n && (maximo < 0 || saida->size() < maximo)) {
        TRegistro r;
        r.linha = linha;
        bool fimRegistro = false;
        while (!fimRegistro) {
            QString campo;
            // Blanks before an opening quote are looked past only to find the quote; an unquoted
            // field keeps them until it is trimmed. With a tab as separator, the tab is never
            // taken for a blank.
            qsizetype p = pos;
            while (p < n && (d[p] == u' ' || d[p] == u'\t') && d[p] != sep) ++p;
            if (p < n && d[p] == u'"') {
                // The quote's own line is kept for the error, because an unclosed quote runs on to
                // the end of the text.
                const int linhaAspas = linha;
                pos = p + 1;
                for (;;) {
                    const qsizetype f = t.indexOf(u'"', pos);
                    if (f < 0) {
                        if (erro) *erro = TLeituraExtrato::falha(linhaAspas, QStringLiteral("aspas abertas e não fechadas; arquivo incompleto"));
                        // The records read before this one stay in *saida, so callers that pass no
                        // erro still get the part that reads.
                        return false;
                    }
                    const QStringView pedaco(d + pos, f - pos);
                    linha += pedaco.count(u'\n');
                    campo += pedaco;
                    // Two quotes in a row stand for one quote inside the field: "a""b" reads a"b.
                    if (f + 1 < n && d[f + 1] == u'"') { campo += u'"'; pos = f + 2; continue; }
                    pos = f + 1;
                    break;
                }
                // Only blanks may follow the closing quote before the separator or line end;
                // isSpace also passes the \r of CRLF files.
                while (pos < n && d[pos] != sep && d[pos] != u'\n') {
                    if (!d[pos].isSpace()) {
                        if (erro) *erro = TLeituraExtrato::falha(linha, QStringLiteral("texto depois das aspas de um campo"));
                        return false;
                    }
                    ++pos;
                }
            } else {
                // An unquoted field runs to the separator or line break; a trailing \r is removed
                // by the trimming below.
                const qsizetype inicio = pos;
                while (pos < n && d[pos] != sep && d[pos] != u'\n') ++pos;
                campo = QString(d + inicio, pos - inicio);
            }
            // Blanks around a field never mean anything in a statement.
            r.campos << campo.trimmed();
            // A line break or the end of the text ends the record; otherwise pos sits on a
            // separator. A separator as the last character still adds one empty field, so 'a;'
            // gives two fields.
            if (pos >= n || d[pos] == u'\n') {
                fimRegistro = true;
                if (pos < n) ++linha;
            }
            // Steps over the separator or line break; at the end it passes n, which ends both
            // loops.
            ++pos;
        }
        // A text ending with a line break gives no empty last record, while a blank line in the
        // middle gives a record with one empty field.
        saida->append(r);
    }
    return true;
}

// Header text reduced for comparing names: accents and case removed, then everything from the
// first '(' to the last ')', 'r$', ':', '.', 'º' and '°' dropped and blanks collapsed. 'Valor
// (R$)' gives 'valor', 'Dt. Mov.' gives 'dt mov'.
QString normalizar(const QString &s)
{
    QString r = funcaoRemoverAcentos::removerAcentos(s).toLower();
    static const QRegularExpression fora(QStringLiteral("\\(.*\\)|r\\$|[:.º°]"));
    return r.remove(fora).simplified();
}

// The first letters of a text, without accents and in lower case: cheap enough for every line.
QString inicio(const QString &s, int n = 12)
{
    // Only "saldo..." and "total..." are asked for.
    const QChar c = s.isEmpty() ? QChar() : s.front().toLower();
    // The first character is tested before any copy, so most fields cost one comparison; fields
    // from separar are already trimmed, so a leading blank does not hide the letter.
    if (c != u's' && c != u't')
        return QString();
    // At most n characters: 'Saldo anterior' gives 'saldo anteri'.
    return funcaoRemoverAcentos::removerAcentos(s.trimmed().left(n)).toLower();
}

// Names after normalizar: 'Data', 'Data Lançamento' and 'Dt. Mov.' match; 'Database' does not, as
// a longer name must go on after a blank.
bool ehData(const QString &n) { return n == u"data" || n.startsWith(u"data ") || n == u"dt" || n.startsWith(u"dt "); }

// A column that says whether each amount is a debit or a credit.
bool ehNatureza(const QString &n)
{
    return n == u"d/c" || n == u"c/d" || n == u"dc" || n == u"cd" || n.startsWith(u"natureza") || n == u"deb/cred"
        || n == u"debito/credito" || n == u"credito/debito" || n == u"sinal";
}

// "Tipo" holds D/C in some layouts and the kind of movement (PIX, TED) in others: checked on the lines.
bool ehTipo(const QString &n) { return n == u"tipo" || n.startsWith(u"tipo de lancamento") || n == u"tipo lancamento"; }

// 'D' for a debit, 'C' for a credit, null when the text says neither.
QChar natureza(const QString &texto)
{
    const QString n = normalizar(texto);
    // Exact matches after normalizar, so 'Débito', 'D', '-' and 'Saída' give 'D', while 'Débito
    // automático' gives null.
    if (n == u"d" || n == u"deb" || n == u"debito" || n == u"-" || n == u"saida")
        return u'D';
    if (n == u"c" || n == u"cred" || n == u"credito" || n == u"+" || n == u"entrada")
        return u'C';
    return QChar();
}

// Column roles from the header's names; false when the record is not a header.
bool mapearCabecalho(const QStringList &campos, uLeitorCsv::TMapaCsv *m, int *conhecidas, int *tipo)
{
    *m = {};
    *conhecidas = 0;
    *tipo = -1;
    for (int i = 0; i < campos.size(); ++i) {
        const QString n = normalizar(campos[i]);
        int *alvo = nullptr;
        // The order settles names that fit two roles: a date name wins over all, 'Débito/Crédito'
        // is taken as the D/C column before the debit test, and 'Saldo' and 'Valor' come last. A
        // column matching nothing gets no role.
        if (ehData(n)) alvo = &m->data;
        else if (n.contains(u"historico") || n.contains(u"descricao") || n == u"lancamento" || n == u"lancamentos") alvo = &m->descricao;
        else if (n.contains(u"documento") || n.startsWith(u"docto") || n == u"doc" || n == u"n doc" || n == u"no doc"
                 || n == u"n docto" || n == u"nr doc" || n == u"num doc") alvo = &m->documento;
        else if (ehNatureza(n)) alvo = &m->dc;
        else if (ehTipo(n)) alvo = tipo;
        else if (n.startsWith(u"debito")) alvo = &m->debito;
        else if (n.startsWith(u"credito")) alvo = &m->credito;
        else if (n.startsWith(u"saldo")) alvo = &m->saldo;
        else if (n.startsWith(u"valor")) alvo = &m->valor;
        // Only the first column of each role counts; a second 'Valor' stays unmapped. The tipo
        // column is not counted, because reconhecer may still find it is no D/C column.
        if (alvo && *alvo < 0) {
            *alvo = i;
            if (alvo != tipo)
                ++*conhecidas;
        }
    }
    // 'Data;Histórico;Valor' gives 3 roles and passes; a title line such as 'Extrato de conta'
    // gives 0.
    return *conhecidas >= 2;
}

int ano(QStringView s)
{
    const int a = s.toInt();
    // Four digits are the year as written; lerData passes only two or four. The two-digit cut is
    // one year past today's year, so the same file can read differently in a later year.
    if (s.size() != 2)
        return a;
    // Two digits: this century, unless that lies years ahead.
    return 2000 + a > QDate::currentDate().year() + 1 ? 1900 + a : 2000 + a;
}

// dd/mm/yyyy, dd/mm/yy, dd-mm-yyyy, dd.mm.yyyy or yyyy-mm-dd, a time after it left aside.
bool lerData(const QString &texto, QDate *d)
{
    QStringView s = QStringView(texto).trimmed();
    // A time after a blank, or after a 'T' when there is no blank, is cut off: 'dd/mm/yyyy hh:mm'
    // and 'yyyy-mm-ddThh:mm:ss' keep only the date.
    const qsizetype corte = s.indexOf(u' ') >= 0 ? s.indexOf(u' ') : s.indexOf(u'T');
    if (corte >= 0) s = s.left(corte);
    // The separator is the first of '/', '-', '.' found anywhere; a text with none splits into one
    // part and is refused.
    const QChar sep = s.contains(u'/') ? u'/' : s.contains(u'-') ? u'-' : u'.';
    const auto partes = s.split(sep);
    if (partes.size() != 3) return false;
    for (const QStringView p : partes) {
        if (p.isEmpty() || p.size() > 4) return false;
        for (const QChar c : p)
            if (c.unicode() < '0' || c.unicode() > '9') return false;
    }
    // A four-digit first part means yyyy-mm-dd, and a day longer than two digits becomes 0 so
    // QDate is invalid. Otherwise the order is day, month, year: '5/3/24' reads day 5, month 3.
    if (partes[0].size() == 4)
        *d = QDate(partes[0].toInt(), partes[1].toInt(), partes[2].size() <= 2 ? partes[2].toInt() : 0);
    else if (partes[0].size() <= 2 && partes[1].size() <= 2 && (partes[2].size() == 2 || partes[2].size() == 4))
        *d = QDate(ano(partes[2]), partes[1].toInt(), partes[0].toInt());
    else
        return false;
    // QDate refuses impossible days, so 31/02 fails here.
    return d->isValid();
}

// Field i of a record, or an empty string when the column is absent (-1) or the record is shorter;
// the empty one is static, so the reference stays valid as long as the record does.
const QString &campo(const TRegistro &r, int i)
{
    static const QString vazio;
    return i >= 0 && i < r.campos.size() ? r.campos[i] : vazio;
}

// The day as eight digits yyyymmdd, zero-padded on the left, used as the first part of a line's
// id.
QString dia(const QDate &d)
{
    int a, m, di;
    d.getDate(&a, &m, &di);
    const int n = a * 10000 + m * 100 + di;
    return QString::number(n).rightJustified(8, u'0');
}

// An amount field taken apart: the number, its sign (before or after it, or parentheses)
// and a D or C written after it ("150,00 C", "1.234,56 D").
struct TValorCampo
{
    QStringView numero; // inside the field it came from
    bool negativo = false;
    // 'D' or 'C' from a suffix, null without one.
    QChar natureza;
};

// Takes an amount field apart; false when nothing is left or anything but digits, '.', ',', blanks
// and non-breaking spaces remains. '-R$ 1.234,56 D' gives '1.234,56', negative, nature D;
// '(10,00)' gives negative '10,00'; '(-10,00)' is refused, because the second minus is not taken
// and stays in the number.
bool separarValor(QStringView s, TValorCampo *v)
{
    *v = {};
    s = s.trimmed();
    if (s.size() >= 2) {
        const QChar u = s.back().toUpper(), antes = s[s.size() - 2];
        // The letter counts only after a digit or a blank, so a word that ends in C or D is not
        // cut.
        if ((u == u'D' || u == u'C') && (antes.isDigit() || antes.isSpace())) {
            v->natureza = u;
            s = s.chopped(1).trimmed();
        }
    }
    if (s.size() >= 2 && s.front() == u'(' && s.back() == u')') {
        v->negativo = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    // Takes one sign from the front or the back; a '+' is always dropped, but a minus on an amount
    // already negative is left in place and then fails the digit check.
    const auto sinal = [&](bool frente) {
        if (s.isEmpty())
            return false;
        const QChar c = frente ? s.front() : s.back();
        if (c != u'-' && c != u'+')
            return false;
        if (c == u'-') {
            if (v->negativo)
                return false;
            v->negativo = true;
        }
        s = (frente ? s.mid(1) : s.chopped(1)).trimmed();
        return true;
    };
    // A minus may come before 'R$' ('-R$ 5,00'), after it ('R$ -5,00') or after the number
    // ('5,00-'); the back is tried only when no sign followed 'R$'.
    sinal(true);
    if (s.startsWith(u"R$"))
        s = s.mid(2).trimmed();
    if (!sinal(true))
        sinal(false);
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != u'.' && c != u',' && c != QChar(0x00A0) && c != u' ')
            return false;
    v->numero = s;
    return true;
}

// A field that reads as an amount (for telling a statement from a note).
bool pareceValor(const QString &texto)
{
    TValorCampo v;
    if (!separarValor(texto, &v))
        return false;
    bool virgula, ponto;
    // lerValor is tried with both decimal separators and either flag makes the field an amount;
    // nothing is kept of the converted value.
    uExtrato::lerValor(v.numero, &virgula, u',');
    uExtrato::lerValor(v.numero, &ponto, u'.');
    return virgula || ponto;
}

// Some record among the first ones holds a date and an amount: a table of movements,
// not a note that happens to have commas.
bool temMovimentos(const QVector<TRegistro> &rs)
{
    for (const TRegistro &r : rs) {
        int data = -1;
        // Only the first field that reads as a date is the date, and the amount must be some other
        // field, so a record holding dates alone does not count.
        for (int i = 0; i < r.campos.size() && data < 0; ++i) {
            QDate d;
            if (lerData(r.campos[i], &d)) data = i;
        }
        if (data < 0) continue;
        for (int i = 0; i < r.campos.size(); ++i)
            if (i != data && pareceValor(r.campos[i])) return true;
    }
    return false;
}

} // namespace

namespace uLeitorCsv {

namespace {
// Records before the header, such as titles and account details, are passed over up to this count.
const int kRegistrosCabecalho = 30;
}

QChar separadorProvavel(const QByteArray &dados, int registro)
{
    const QString texto = uExtrato::decodificar(dados);
    QChar melhor;
    int mais = 0;
    for (const QChar sep : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        // A record asked for must read; the first ten count as far as they read.
        QVector<TRegistro> rs;
        if (!separar(texto, sep, &rs, nullptr, registro < 0 ? 10 : registro + 1) && registro >= 0) continue;
        const int de = registro < 0 ? 0 : registro, ate = registro < 0 ? std::min(int(rs.size()), 10) : registro + 1;
        for (int i = de; i < ate && i < rs.size(); ++i) {
            // Strictly more fields wins, so on a tie the earlier of ';', ',' and tab stays:
            // 'a;b,c,d' picks ',' (3 fields against 2), 'a;b,c' picks ';'.
            if (rs[i].campos.size() > mais) {
                mais = rs[i].campos.size();
                melhor = sep;
            }
        }
    }
    // melhor stays null only when no record was in range, as for an empty text or a record past
    // the end, since every record has at least one field.
    return melhor.isNull() ? QChar(u';') : melhor;
}

QVector<QStringList> amostra(const QByteArray &dados, QChar separador, int maximo)
{
    QVector<TRegistro> rs;
    // Read errors are ignored: an unclosed quote still leaves the records before it to show. Each
    // field is cut to 60 characters by limparTexto.
    separar(uExtrato::decodificar(dados), separador, &rs, nullptr, maximo);
    QVector<QStringList> r;
    for (const TRegistro &x : rs) {
        QStringList campos;
        for (const QString &c : x.campos)
            campos << uExtrato::limparTexto(c, 60);
        r << campos;
    }
    return r;
}

bool reconhecer(const QByteArray &dados, TMapaCsv *mapa, TLeituraExtrato *erro, bool *desconhecido)
{
    if (desconhecido)
        *desconhecido = false;
    const QString texto = uExtrato::decodificar(dados);
    int melhor = 0, linhaMelhor = 0;
    TMapaCsv parcial;
    bool movimentos = false;
    for (const QChar sep : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        // A file cut short still shows its header; the cut is reported when it is read.
        QVector<TRegistro> rs;
        // Twenty records past the header window are read so that the tipo check and temMovimentos
        // also see lines under a header found late.
        separar(texto, sep, &rs, nullptr, kRegistrosCabecalho + 20);
        // A record with a date and an amount under any separator keeps the file from being called
        // a non-statement.
        movimentos = movimentos || temMovimentos(rs);
        for (int i = 0; i < rs.size() && i < kRegistrosCabecalho; ++i) {
            TMapaCsv m;
            int conhecidas, tipo;
            // Only the first record per separator that maps as a header, complete or not, is
            // weighed; the break below ends the search for that separator.
            if (!mapearCabecalho(rs[i].campos, &m, &conhecidas, &tipo)) continue;
            m.separador = sep;
            // Counts records, not file lines: a header in record 2 after a title and a blank line
            // gives 3.
            m.linhasIgnoradas = i + 1;
            if (m.dc < 0 && tipo >= 0) {
                // "Tipo" says debit or credit only where every line shows D/C (or Débito/Crédito).
                bool natural = true, algum = false;
                // Only the records read here, at most 50, are checked; empty cells are skipped,
                // and a single value that is not D/C (such as 'PIX') leaves tipo unmapped.
                for (int k = i + 1; k < rs.size() && natural; ++k) {
                    const QString t = campo(rs[k], tipo);
                    if (t.isEmpty()) continue;
                    algum = true;
                    natural = !natureza(t).isNull();
                }
                if (natural && algum) m.dc = tipo;
            }
            // A date and any amount column are enough; with ';' tried first, a file that reads
            // under several separators takes the first complete header.
            if (m.data >= 0 && (m.valor >= 0 || m.debito >= 0 || m.credito >= 0)) {
                *mapa = m;
                return true;
            }
            // The partial header with the most roles across separators is kept for the error; its
            // line is the file line, not the record index.
            if (conhecidas > melhor) {
                melhor = conhecidas;
                linhaMelhor = rs[i].linha;
                parcial = m;
            }
            break;
        }
    }
    // A partial header names its missing column at its line; no record with a date and an amount
    // means the text is no statement; otherwise a table exists without a known header and
    // *desconhecido asks for the columns. *erro must not be null, and *mapa is left untouched on
    // failure.
    if (melhor > 0)
        *erro = TLeituraExtrato::falha(linhaMelhor, parcial.data < 0 ? QStringLiteral("o cabeçalho não tem coluna de data")
                                                                     : QStringLiteral("o cabeçalho não tem coluna de valor"));
    else if (!movimentos)
        // A note or a letter with commas: no line has a date and an amount.
        *erro = TLeituraExtrato::falha(1, QStringLiteral("o arquivo não é um extrato: nenhuma linha traz data e valor"));
    else {
        *erro = TLeituraExtrato::falha(1, QStringLiteral("cabeçalho não reconhecido (Data, Histórico, Valor...); indique as colunas"));
        if (desconhecido)
            *desconhecido = true;
    }
    return false;
}

QString cabecalho(const QByteArray &dados)
{
    // Splits on raw line breaks, not records, so this is the first non-blank line of text,
    // trimmed, which also drops a '\r'.
    const QStringList linhas = uExtrato::decodificar(dados).split(QLatin1Char('\n'));
    for (const QString &l : linhas)
        if (!l.trimmed().isEmpty())
            return l.trimmed();
    return QString();
}

QString paraTexto(const TMapaCsv &m)
{
    // Ten integers joined by ';': the separator's code (0 when null), linhasIgnoradas, then data,
    // descricao, documento, valor, debito, credito, dc and saldo. A ';' file with its header in
    // the first record and Data, Histórico, Valor in columns 0 to 2 gives
    // '59;1;0;1;-1;2;-1;-1;-1;-1'.
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;%9")
        .arg(m.separador.isNull() ? 0 : m.separador.unicode())
        .arg(m.linhasIgnoradas)
        .arg(m.data)
        .arg(m.descricao)
        .arg(m.documento)
        .arg(m.valor)
        .arg(m.debito)
        .arg(m.credito)
        .arg(m.dc)
        + QStringLiteral(";%1").arg(m.saldo);
}

bool deTexto(const QString &texto, TMapaCsv *m)
{
    const QStringList p = texto.split(QLatin1Char(';'));
    if (p.size() != 10)
        return false;
    int v[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        v[i] = p[i].toInt(&ok);
        // The separator code and linhasIgnoradas may not be negative, the columns not below -1;
        // one bad part refuses the whole text and leaves *m unchanged. Whether date and amount
        // columns are present is checked only by ler.
        if (!ok || v[i] < (i < 2 ? 0 : -1))
            return false;
    }
    TMapaCsv r;
    // 0 gives a null separator, which ler detects again for each file.
    r.separador = v[0] ? QChar(v[0]) : QChar();
    r.linhasIgnoradas = v[1];
    r.data = v[2];
    r.descricao = v[3];
    r.documento = v[4];
    r.valor = v[5];
    r.debito = v[6];
    r.credito = v[7];
    r.dc = v[8];
    r.saldo = v[9];
    *m = r;
    return true;
}

TLeituraExtrato ler(const QByteArray &dados, const QString &banco, const QString &conta)
{
    TMapaCsv m;
    TLeituraExtrato erro;
    // With no layout given, the header decides it, and the reason reconhecer gives is returned as
    // it is.
    if (!reconhecer(dados, &m, &erro)) return erro;
    return ler(dados, m, banco, conta);
}

TLeituraExtrato ler(const QByteArray &dados, const TMapaCsv &mapaDado, const QString &banco, const QString &conta)
{
    TMapaCsv m = mapaDado;
    const QString texto = uExtrato::decodificar(dados);
    // A map given by hand arrives here unchecked by deTexto: it needs a date column, some amount
    // column, and a D/C column only beside a single amount column.
    if (m.data < 0) return TLeituraExtrato::falha(0, QStringLiteral("falta a coluna de data"));
    if (m.valor < 0 && m.debito < 0 && m.credito < 0) return TLeituraExtrato::falha(0, QStringLiteral("falta a coluna de valor"));
    if (m.dc >= 0 && m.valor < 0) return TLeituraExtrato::falha(0, QStringLiteral("a coluna D/C pede a coluna de valor"));
    // The separator that splits the first line of data into the most fields.
    if (m.separador.isNull()) m.separador = separadorProvavel(dados, m.linhasIgnoradas);
    QVector<TRegistro> rs;
    TLeituraExtrato erro;
    // This time an unclosed quote or text after a closing quote fails the read at its line.
    if (!separar(texto, m.separador, &rs, &erro)) return erro;

    // Lines that are no movement: an opening or closing balance, a total at the end.
    // "saldo", "total" or empty for a movement.
    const auto resumo = [&](const TRegistro &x, bool temData) -> QString {
        // The description is checked first, even on dated lines, so a dated 'Saldo anterior' is
        // dropped; 'total' must be the whole text or one of the listed phrases, so a movement
        // described 'Total pago' stays.
        const QString d = inicio(campo(x, m.descricao));
        if (d.startsWith(u"saldo")) return QStringLiteral("saldo");
        if (d == u"total" || d == u"totais" || d.startsWith(u"total geral") || d.startsWith(u"total do") || d.startsWith(u"total da")
            || d.startsWith(u"total no") || d.startsWith(u"total de "))
            return QStringLiteral("total");
        // Without a date, any field may mark the line, which catches a total whose word sits in
        // another column.
        if (temData) return QString();
        for (const QString &c : x.campos) {
            const QString n = inicio(c);
            if (n.startsWith(u"total")) return QStringLiteral("total");
            if (n.startsWith(u"saldo")) return QStringLiteral("saldo");
        }
        return QString();
    };

    // One way of writing decimals for the whole file, from the amounts that show it;
    // a Brazilian file that shows none writes a decimal comma.
    uExtrato::TRegraValores regra(u',');
    // Every record after the header is observed, summary lines included; fields that do not parse
    // are skipped here and fail later with their own message.
    for (int i = m.linhasIgnoradas; i < rs.size(); ++i) {
        for (int c : {m.valor, m.debito, m.credito, m.saldo}) {
            TValorCampo v;
            if (separarValor(campo(rs[i], c), &v)) regra.observar(v.numero, rs[i].linha);
        }
    }
    // A CSV is written by one program: amounts showing each separator make it refused.
    if (regra.linhaVirgula() && regra.linhaPonto())
        return TLeituraExtrato::falha(std::max(regra.linhaVirgula(), regra.linhaPonto()),
                                      QStringLiteral("valor com separador decimal diferente do da linha %1")
                                          .arg(std::min(regra.linhaVirgula(), regra.linhaPonto())));

    TLeituraExtrato r;
    TExtrato &e = r.extrato;
    e.banco = banco;
    e.conta = conta;
    // Counts each line key so far, giving repeats the numbers 1, 2, 3 in file order.
    QHash<QString, int> ocorrencias;
    ocorrencias.reserve(rs.size());
    e.linhas.reserve(rs.size());
    QVector<QPair<QDate, TDinheiro>> saldos; // the balance column, line by line
    // The amount of a field with its sign, its D/C suffix checked against `dc` (null: none).
    const auto valorDe = [&](const TRegistro &x, int c, QChar dc, TDinheiro *v, QString *porque) {
        TValorCampo p;
        if (!separarValor(campo(x, c), &p)) {
            *porque = QStringLiteral("valor \"%1\" ilegível").arg(uExtrato::trecho(campo(x, c)));
            return false;
        }
        if (!regra.ler(p.numero, v, porque)) return false;
        // A suffix that disagrees with the D/C column, or with the column the amount sits in
        // (debito passes 'D', credito 'C'), is refused: '150,00 C' in the debit column fails.
        if (!dc.isNull() && !p.natureza.isNull() && dc != p.natureza) {
            *porque = QStringLiteral("valor \"%1\" contradiz a coluna D/C \"%2\"").arg(uExtrato::trecho(campo(x, c)), uExtrato::trecho(campo(x, m.dc)));
            return false;
        }
        const QChar nat = p.natureza.isNull() ? dc : p.natureza;
        if (p.negativo && nat == u'C') {
            *porque = QStringLiteral("valor \"%1\" negativo marcado como crédito").arg(uExtrato::trecho(campo(x, c)));
            return false;
        }
        // The magnitude gets the nature's sign, or the written sign when there is no nature:
        // '150,00 D' and '-150,00' give -150,00, '150,00' in the credit column gives +150,00.
        const qint64 abs = qAbs(v->centavos());
        *v = TDinheiro::deCentavos(nat == u'D' || (nat.isNull() && p.negativo) ? -abs : abs);
        return true;
    };
    for (int i = m.linhasIgnoradas; i < rs.size(); ++i) {
        const TRegistro &x = rs[i];
        // Blank records are dropped without a warning.
        if (x.vazio()) continue;
        const QString data = campo(x, m.data);
        const bool temValor = !campo(x, m.valor).isEmpty() || !campo(x, m.debito).isEmpty() || !campo(x, m.credito).isEmpty();
        TLinhaExtrato l;
        const bool dataLida = lerData(data, &l.data);
        // Summary lines are taken out before the date is checked, so a balance line without a
        // valid date does not fail the file.
        const QString tipoResumo = resumo(x, dataLida);
        if (!tipoResumo.isEmpty()) {
            r.avisos << QStringLiteral("linha %1: linha de %2 \"%3\" não é lançamento")
                            .arg(x.linha)
                            .arg(tipoResumo, uExtrato::trecho(campo(x, m.descricao).isEmpty() ? data : campo(x, m.descricao)));
            continue;
        }
        // A line with neither date nor amount, such as a section title, is warned about and
        // skipped; one with either must read fully.
        if (data.isEmpty() && !temValor) {
            r.avisos << QStringLiteral("linha %1: sem data nem valor, ignorada").arg(x.linha);
            continue;
        }
        l.banco = banco;
        l.conta = conta;
        l.linhaArquivo = x.linha;
        l.descricao = uExtrato::limparTexto(campo(x, m.descricao), uExtrato::kTextoLido);
        l.documento = uExtrato::limparTexto(campo(x, m.documento), uExtrato::kTextoLido);
        // From here any bad field fails the whole file at its line; no partial statement is
        // returned.
        if (!dataLida || !uExtrato::dataAceita(l.data))
            return TLeituraExtrato::falha(x.linha, QStringLiteral("data \"%1\" inválida (dd/mm/aaaa, de 1900 a 2100)").arg(uExtrato::trecho(data)));
        QString porque;
        if (m.valor >= 0) {
            QChar dc;
            if (m.dc >= 0) {
                // With a D/C column every line must say D or C; an empty cell fails too.
                dc = natureza(campo(x, m.dc));
                if (dc.isNull())
                    return TLeituraExtrato::falha(x.linha, QStringLiteral("\"%1\" com D/C \"%2\": esperado D ou C (Débito ou Crédito)")
                                                               .arg(uExtrato::trecho(campo(x, m.valor)), uExtrato::trecho(campo(x, m.dc))));
            }
            if (!valorDe(x, m.valor, dc, &l.valor, &porque)) return TLeituraExtrato::falha(x.linha, porque);
        } else {
            TDinheiro deb, cred;
            const bool temDeb = !campo(x, m.debito).isEmpty(), temCred = !campo(x, m.credito).isEmpty();
            if (temDeb && !valorDe(x, m.debito, u'D', &deb, &porque))
                return TLeituraExtrato::falha(x.linha, porque.replace(QStringLiteral("valor \""), QStringLiteral("débito \"")));
            if (temCred && !valorDe(x, m.credito, u'C', &cred, &porque))
                return TLeituraExtrato::falha(x.linha, porque.replace(QStringLiteral("valor \""), QStringLiteral("crédito \"")));
            // Zero in one column beside an amount in the other is accepted; two non-zero amounts
            // are refused.
            if (!deb.isZero() && !cred.isZero())
                return TLeituraExtrato::falha(x.linha, QStringLiteral("débito e crédito na mesma linha"));
            if (!temDeb && !temCred)
                return TLeituraExtrato::falha(x.linha, QStringLiteral("lançamento sem valor"));
            // Banks write debits with or without the minus sign; the column says what it is.
            l.valor = cred.isZero() ? -TDinheiro::deCentavos(qAbs(deb.centavos())) : TDinheiro::deCentavos(qAbs(cred.centavos()));
        }
        // Each line's balance is kept with its date; which one becomes the statement's balance is
        // chosen after the loop.
        if (m.saldo >= 0 && !campo(x, m.saldo).isEmpty()) {
            TDinheiro s;
            if (!valorDe(x, m.saldo, QChar(), &s, &porque))
                return TLeituraExtrato::falha(x.linha, porque.replace(QStringLiteral("valor \""), QStringLiteral("saldo \"")));
            saldos.append({l.data, s});
        }
        // The id is day|cents|description|n, n counting the same key so far: two equal purchases
        // on one day get ...|1 and ...|2. The same file read again gives the same ids while the
        // order of its lines is unchanged.
        const QString chave = dia(l.data) + u'|' + QString::number(l.valor.centavos()) + u'|' + l.descricao;
        const int n = ++ocorrencias[chave];
        l.idBanco = chave + u'|' + QString::number(n);
        e.linhas.append(l);
    }
    // A file of blank and summary lines alone leaves no movement.
    if (e.linhas.isEmpty())
        return TLeituraExtrato::falha(rs.isEmpty() ? 1 : rs.last().linha, QStringLiteral("nenhum lançamento no arquivo"));
    // The statement's balance is the one after its newest movement: the last line of a file
    // listed oldest first, the first of one listed newest first.
    if (!saldos.isEmpty()) {
        // Equal first and last dates count as oldest first, so the last balance is taken.
        const bool maisNovoPrimeiro = e.linhas.first().data > e.linhas.last().data;
        const auto &s = maisNovoPrimeiro ? saldos.first() : saldos.last();
        e.temSaldo = true;
        e.dataSaldo = s.first;
        e.saldo = s.second;
    }
    r.ok = true;
    return r;
}

} // namespace uLeitorCsv
