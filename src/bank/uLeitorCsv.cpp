#include "bank/uLeitorCsv.h"

#include "helpers/funcaoRemoverAcentos.h"

#include <QHash>
#include <QRegularExpression>

namespace {

struct TRegistro
{
    int linha = 0;
    QStringList campos;
    bool vazio() const
    {
        for (const QString &c : campos)
            if (!c.trimmed().isEmpty()) return false;
        return true;
    }
};

bool separar(const QString &t, QChar sep, QVector<TRegistro> *saida, TLeituraExtrato *erro)
{
    saida->clear();
    int linha = 1, pos = 0;
    const int n = t.size();
    while (pos < n) {
        TRegistro r;
        r.linha = linha;
        QString campo;
        bool fimRegistro = false;
        while (!fimRegistro) {
            campo.clear();
            int p = pos;
            while (p < n && (t[p] == u' ' || t[p] == u'\t') && t[p] != sep) ++p;
            if (p < n && t[p] == u'"') {
                const int linhaAspas = linha;
                pos = p + 1;
                for (;;) {
                    if (pos >= n) {
                        if (erro) *erro = TLeituraExtrato::falha(linhaAspas, QStringLiteral("aspas abertas e não fechadas; arquivo incompleto"));
                        return false;
                    }
                    const QChar c = t[pos];
                    if (c == u'"') {
                        if (pos + 1 < n && t[pos + 1] == u'"') { campo += u'"'; pos += 2; continue; }
                        ++pos;
                        break;
                    }
                    if (c == u'\n') ++linha;
                    campo += c;
                    ++pos;
                }
                while (pos < n && t[pos] != sep && t[pos] != u'\n') {
                    if (!t[pos].isSpace()) {
                        if (erro) *erro = TLeituraExtrato::falha(linha, QStringLiteral("texto depois das aspas de um campo"));
                        return false;
                    }
                    ++pos;
                }
            } else {
                while (pos < n && t[pos] != sep && t[pos] != u'\n') campo += t[pos++];
            }
            if (campo.endsWith(u'\r')) campo.chop(1);
            r.campos << campo;
            if (pos >= n || t[pos] == u'\n') {
                fimRegistro = true;
                if (pos < n) ++linha;
            }
            ++pos;
        }
        saida->append(r);
    }
    return true;
}

QString normalizar(const QString &s)
{
    QString r = funcaoRemoverAcentos::removerAcentos(s).toLower();
    static const QRegularExpression fora(QStringLiteral("\\(.*\\)|r\\$|[:.]"));
    return r.remove(fora).simplified();
}

bool ehData(const QString &n) { return n == u"data" || n.startsWith(u"data ") || n == u"dt" || n.startsWith(u"dt "); }

// Column roles from the header's names; false when the record is not a header.
bool mapearCabecalho(const QStringList &campos, uLeitorCsv::TMapaCsv *m, int *conhecidas)
{
    *m = {};
    *conhecidas = 0;
    for (int i = 0; i < campos.size(); ++i) {
        const QString n = normalizar(campos[i]);
        int *alvo = nullptr;
        if (ehData(n)) alvo = &m->data;
        else if (n.contains(u"historico") || n.contains(u"descricao") || n == u"lancamento" || n == u"lancamentos") alvo = &m->descricao;
        else if (n.contains(u"documento") || n == u"doc" || n == u"n doc" || n == u"no doc") alvo = &m->documento;
        else if (n.startsWith(u"debito")) alvo = &m->debito;
        else if (n.startsWith(u"credito")) alvo = &m->credito;
        else if (n == u"d/c" || n == u"c/d" || n == u"dc") alvo = &m->dc;
        else if (n.startsWith(u"saldo")) alvo = &m->saldo;
        else if (n.startsWith(u"valor")) alvo = &m->valor;
        if (alvo && *alvo < 0) {
            *alvo = i;
            ++*conhecidas;
        }
    }
    return *conhecidas >= 2;
}

bool lerData(const QString &s, QDate *d)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = re.match(s.trimmed());
    if (!m.hasMatch()) return false;
    *d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d->isValid();
}

QString campo(const TRegistro &r, int i) { return i >= 0 && i < r.campos.size() ? r.campos[i].trimmed() : QString(); }

QString semMoeda(QString s)
{
    s = s.trimmed();
    if (s.startsWith(QStringLiteral("R$"))) s = s.mid(2).trimmed();
    else if (s.startsWith(QStringLiteral("-R$"))) s = u'-' + s.mid(3).trimmed();
    return s;
}

} // namespace

namespace uLeitorCsv {

QChar separadorProvavel(const QByteArray &dados, int registro)
{
    const QString texto = uExtrato::decodificar(dados);
    QChar melhor;
    int mais = 0;
    for (const QChar sep : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        // A record asked for must read; the first ten count as far as they read.
        QVector<TRegistro> rs;
        if (!separar(texto, sep, &rs, nullptr) && registro >= 0) continue;
        const int de = registro < 0 ? 0 : registro, ate = registro < 0 ? std::min(int(rs.size()), 10) : registro + 1;
        for (int i = de; i < ate && i < rs.size(); ++i) {
            if (rs[i].campos.size() > mais) {
                mais = rs[i].campos.size();
                melhor = sep;
            }
        }
    }
    return melhor.isNull() ? QChar(u';') : melhor;
}

QVector<QStringList> amostra(const QByteArray &dados, QChar separador, int maximo)
{
    QVector<TRegistro> rs;
    separar(uExtrato::decodificar(dados), separador, &rs, nullptr);
    QVector<QStringList> r;
    for (const TRegistro &x : rs) {
        if (r.size() >= maximo) break;
        r << x.campos;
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
    for (const QChar sep : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        // A file cut short still shows its header; the cut is reported when it is read.
        QVector<TRegistro> rs;
        separar(texto, sep, &rs, nullptr);
        for (int i = 0; i < rs.size() && i < 30; ++i) {
            TMapaCsv m;
            int conhecidas;
            if (!mapearCabecalho(rs[i].campos, &m, &conhecidas)) continue;
            m.separador = sep;
            m.linhasIgnoradas = i + 1;
            if (m.data >= 0 && (m.valor >= 0 || m.debito >= 0 || m.credito >= 0)) {
                *mapa = m;
                return true;
            }
            if (conhecidas > melhor) {
                melhor = conhecidas;
                linhaMelhor = rs[i].linha;
                parcial = m;
            }
            break;
        }
    }
    if (melhor > 0)
        *erro = TLeituraExtrato::falha(linhaMelhor, parcial.data < 0 ? QStringLiteral("o cabeçalho não tem coluna de data")
                                                                     : QStringLiteral("o cabeçalho não tem coluna de valor"));
    else {
        *erro = TLeituraExtrato::falha(1, QStringLiteral("cabeçalho não reconhecido (Data, Histórico, Valor...); indique as colunas"));
        if (desconhecido)
            *desconhecido = true;
    }
    return false;
}

QString cabecalho(const QByteArray &dados)
{
    const QStringList linhas = uExtrato::decodificar(dados).split(QLatin1Char('\n'));
    for (const QString &l : linhas)
        if (!l.trimmed().isEmpty())
            return l.trimmed();
    return QString();
}

QString paraTexto(const TMapaCsv &m)
{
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
        if (!ok || v[i] < (i < 2 ? 0 : -1))
            return false;
    }
    TMapaCsv r;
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
    if (!reconhecer(dados, &m, &erro)) return erro;
    return ler(dados, m, banco, conta);
}

TLeituraExtrato ler(const QByteArray &dados, const TMapaCsv &mapaDado, const QString &banco, const QString &conta)
{
    TMapaCsv m = mapaDado;
    const QString texto = uExtrato::decodificar(dados);
    if (m.data < 0) return TLeituraExtrato::falha(0, QStringLiteral("falta a coluna de data"));
    if (m.valor < 0 && m.debito < 0 && m.credito < 0) return TLeituraExtrato::falha(0, QStringLiteral("falta a coluna de valor"));
    if (m.dc >= 0 && m.valor < 0) return TLeituraExtrato::falha(0, QStringLiteral("a coluna D/C pede a coluna de valor"));
    // The separator that splits the first line of data into the most fields.
    if (m.separador.isNull()) m.separador = separadorProvavel(dados, m.linhasIgnoradas);
    QVector<TRegistro> rs;
    TLeituraExtrato erro;
    if (!separar(texto, m.separador, &rs, &erro)) return erro;

    // One decimal separator for the whole file, from the amounts that show it.
    QChar decimal;
    int linhaDecimal = 0;
    static const QRegularExpression virgula(QStringLiteral(",\\d{1,2}$")), ponto(QStringLiteral("\\.\\d{1,2}$"));
    for (int i = m.linhasIgnoradas; i < rs.size(); ++i) {
        for (int c : {m.valor, m.debito, m.credito, m.saldo}) {
            const QString v = semMoeda(campo(rs[i], c)).remove(u'-').trimmed();
            const QChar este = virgula.match(v).hasMatch() ? QChar(u',') : ponto.match(v).hasMatch() ? QChar(u'.') : QChar();
            if (este.isNull()) continue;
            if (decimal.isNull()) { decimal = este; linhaDecimal = rs[i].linha; }
            else if (decimal != este)
                return TLeituraExtrato::falha(rs[i].linha, QStringLiteral("valor \"%1\" com separador decimal diferente do da linha %2")
                                                               .arg(campo(rs[i], c)).arg(linhaDecimal));
        }
    }
    if (decimal.isNull()) decimal = u',';

    TLeituraExtrato r;
    TExtrato &e = r.extrato;
    e.banco = banco;
    e.conta = conta;
    QHash<QString, int> ocorrencias;
    auto valorDe = [&](const TRegistro &x, int c, TDinheiro *v) {
        bool ok;
        *v = uExtrato::lerValor(semMoeda(campo(x, c)), &ok, decimal);
        return ok;
    };
    for (int i = m.linhasIgnoradas; i < rs.size(); ++i) {
        const TRegistro &x = rs[i];
        if (x.vazio()) continue;
        const QString data = campo(x, m.data);
        const QString desc = campo(x, m.descricao).simplified();
        const bool temValor = !campo(x, m.valor).isEmpty() || !campo(x, m.debito).isEmpty() || !campo(x, m.credito).isEmpty();
        if (normalizar(desc).remove(u' ').startsWith(u"saldo")) {
            r.avisos << QStringLiteral("linha %1: linha de saldo \"%2\" não é lançamento").arg(x.linha).arg(desc);
            continue;
        }
        if (data.isEmpty() && !temValor) {
            r.avisos << QStringLiteral("linha %1: sem data nem valor, ignorada").arg(x.linha);
            continue;
        }
        TLinhaExtrato l;
        l.banco = banco;
        l.conta = conta;
        l.linhaArquivo = x.linha;
        l.descricao = desc;
        l.documento = campo(x, m.documento);
        if (!lerData(data, &l.data))
            return TLeituraExtrato::falha(x.linha, QStringLiteral("data \"%1\" inválida (dd/mm/aaaa)").arg(data));
        if (m.valor >= 0) {
            if (!valorDe(x, m.valor, &l.valor))
                return TLeituraExtrato::falha(x.linha, QStringLiteral("valor \"%1\" ilegível").arg(campo(x, m.valor)));
            if (m.dc >= 0) {
                const QString dc = campo(x, m.dc).toUpper();
                if (l.valor.negativo() || (dc != u"D" && dc != u"C"))
                    return TLeituraExtrato::falha(x.linha, QStringLiteral("\"%1\" com D/C \"%2\": esperado valor sem sinal e D ou C")
                                                               .arg(campo(x, m.valor), campo(x, m.dc)));
                if (dc == u"D") l.valor = -l.valor;
            }
        } else {
            TDinheiro deb, cred;
            const bool temDeb = !campo(x, m.debito).isEmpty(), temCred = !campo(x, m.credito).isEmpty();
            if (temDeb && !valorDe(x, m.debito, &deb))
                return TLeituraExtrato::falha(x.linha, QStringLiteral("débito \"%1\" ilegível").arg(campo(x, m.debito)));
            if (temCred && !valorDe(x, m.credito, &cred))
                return TLeituraExtrato::falha(x.linha, QStringLiteral("crédito \"%1\" ilegível").arg(campo(x, m.credito)));
            if (!deb.isZero() && !cred.isZero())
                return TLeituraExtrato::falha(x.linha, QStringLiteral("débito e crédito na mesma linha"));
            if (!temDeb && !temCred)
                return TLeituraExtrato::falha(x.linha, QStringLiteral("lançamento sem valor"));
            // Banks write debits with or without the minus sign; the column says what it is.
            l.valor = cred.isZero() ? -TDinheiro::deCentavos(qAbs(deb.centavos())) : TDinheiro::deCentavos(qAbs(cred.centavos()));
        }
        if (m.saldo >= 0 && !campo(x, m.saldo).isEmpty()) {
            TDinheiro s;
            if (!valorDe(x, m.saldo, &s))
                return TLeituraExtrato::falha(x.linha, QStringLiteral("saldo \"%1\" ilegível").arg(campo(x, m.saldo)));
            e.temSaldo = true;
            e.saldo = s;
            e.dataSaldo = l.data;
        }
        const QString chave = l.data.toString(QStringLiteral("yyyyMMdd")) + u'|' + QString::number(l.valor.centavos()) + u'|' + l.descricao;
        const int n = ++ocorrencias[chave];
        l.idBanco = chave + u'|' + QString::number(n);
        e.linhas.append(l);
    }
    if (e.linhas.isEmpty())
        return TLeituraExtrato::falha(rs.isEmpty() ? 1 : rs.last().linha, QStringLiteral("nenhum lançamento no arquivo"));
    r.ok = true;
    return r;
}

} // namespace uLeitorCsv
