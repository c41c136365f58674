#include "bank/uLeitorOfx.h"

#include <QRegularExpression>
#include <QHash>

// Banks' OFX files break the libraries' assumptions (a decimal comma read as thousands,
// text read as zero, a balance without its separator taken as reais), so the file is
// read here, with every value checked and every fault tied to its line.

namespace {

struct TNo
{
    QString nome;
    QString valor;
    bool temValor = false;
    int linha = 0;
    int pai = -1;
    QVector<int> filhos;
};

struct TArvore
{
    QVector<TNo> nos; // 0 is the document

    // First element named `nome` under `de`, depth first: an empty leaf left open
    // in SGML swallows the tags after it, so they are searched below it too.
    int achar(int de, const QString &nome) const
    {
        for (int f : nos[de].filhos) {
            if (nos[f].nome == nome) return f;
            const int r = achar(f, nome);
            if (r >= 0) return r;
        }
        return -1;
    }
    void todos(int de, const QString &nome, QVector<int> *saida) const
    {
        for (int f : nos[de].filhos) {
            if (nos[f].nome == nome) saida->append(f);
            else todos(f, nome, saida);
        }
    }
    QString valor(int de, const QString &nome, int *linha = nullptr) const
    {
        const int i = achar(de, nome);
        if (linha) *linha = i >= 0 ? nos[i].linha : 0;
        return i >= 0 ? nos[i].valor : QString();
    }
};

QString entidades(QString s)
{
    if (!s.contains(u'&')) return s;
    static const QRegularExpression re(QStringLiteral("&(#\\d+|#x[0-9A-Fa-f]+|amp|lt|gt|quot|apos|nbsp);"));
    QString r;
    int ultimo = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        r += s.mid(ultimo, m.capturedStart() - ultimo);
        const QString e = m.captured(1);
        if (e == u"amp") r += u'&';
        else if (e == u"lt") r += u'<';
        else if (e == u"gt") r += u'>';
        else if (e == u"quot") r += u'"';
        else if (e == u"apos") r += u'\'';
        else if (e == u"nbsp") r += u' ';
        else if (e.startsWith(u"#x")) r += QChar(e.mid(2).toUInt(nullptr, 16));
        else r += QChar(e.mid(1).toUInt());
        ultimo = m.capturedEnd();
    }
    return r + s.mid(ultimo);
}

// Builds the element tree; SGML leaves close at the next tag, XML ones at their end tag.
bool montar(const QString &t, TArvore *a, TLeituraExtrato *erro)
{
    a->nos = {TNo{}};
    QVector<int> pilha{0};
    int linha = 1, pos = 0;
    const int n = t.size();
    // The SGML header lines come before the first tag.
    while (pos < n && t[pos] != u'<') {
        if (t[pos] == u'\n') ++linha;
        ++pos;
    }
    auto fecharFolha = [&] {
        if (pilha.size() > 1 && a->nos[pilha.last()].temValor) pilha.removeLast();
    };
    while (pos < n) {
        if (t[pos] == u'<') {
            const int inicioLinha = linha;
            QString fim = QStringLiteral(">");
            if (t.mid(pos, 4) == u"<!--") fim = QStringLiteral("-->");
            const int f = t.indexOf(fim, pos + 1);
            if (f < 0) {
                *erro = TLeituraExtrato::falha(inicioLinha, QStringLiteral("o arquivo termina no meio de uma marca"));
                return false;
            }
            const QString marca = t.mid(pos + 1, f - pos - 1);
            linha += marca.count(u'\n');
            pos = f + fim.size();
            if (marca.startsWith(u'?') || marca.startsWith(u'!')) continue;
            if (marca.startsWith(u'/')) {
                const QString nome = marca.mid(1).trimmed().toUpper();
                int k = pilha.size() - 1;
                while (k > 0 && a->nos[pilha[k]].nome != nome) --k;
                if (k <= 0) {
                    *erro = TLeituraExtrato::falha(inicioLinha, QStringLiteral("</%1> sem <%1> aberta").arg(nome));
                    return false;
                }
                pilha.resize(k);
                continue;
            }
            const bool vazia = marca.endsWith(u'/');
            const QString nome = marca.section(QRegularExpression(QStringLiteral("\\s")), 0, 0, QString::SectionSkipEmpty)
                                     .remove(u'/').toUpper();
            static const QRegularExpression valido(QStringLiteral("^[A-Z][A-Z0-9._]*$"));
            if (!valido.match(nome).hasMatch()) {
                *erro = TLeituraExtrato::falha(inicioLinha, QStringLiteral("marca inválida <%1>").arg(marca));
                return false;
            }
            fecharFolha();
            TNo no;
            no.nome = nome;
            no.linha = inicioLinha;
            no.pai = pilha.last();
            no.temValor = vazia;
            a->nos.append(no);
            const int i = a->nos.size() - 1;
            a->nos[no.pai].filhos.append(i);
            if (!vazia) pilha.append(i);
        } else {
            int f = t.indexOf(u'<', pos);
            if (f < 0) f = n;
            const QString texto = t.mid(pos, f - pos);
            const int inicioLinha = linha;
            linha += texto.count(u'\n');
            pos = f;
            const QString v = texto.trimmed();
            if (v.isEmpty()) continue;
            TNo &topo = a->nos[pilha.last()];
            if (pilha.size() == 1 || topo.temValor || !topo.filhos.isEmpty()) {
                *erro = TLeituraExtrato::falha(inicioLinha, QStringLiteral("texto fora de lugar: \"%1\"").arg(v.left(40)));
                return false;
            }
            topo.valor = entidades(v);
            topo.temValor = true;
        }
    }
    fecharFolha();
    if (pilha.size() > 1) {
        const TNo &aberto = a->nos[pilha[1]];
        int fim = t.size() - 1;
        while (fim > 0 && t[fim].isSpace()) --fim;
        *erro = TLeituraExtrato::falha(t.left(fim + 1).count(u'\n') + 1, QStringLiteral("o arquivo termina antes de fechar <%1> (aberta na linha %2); arquivo incompleto")
                                                  .arg(aberto.nome).arg(aberto.linha));
        return false;
    }
    return true;
}

// 20150706, 20150706000000, 20150706000000.000[-3:GMT]: the date is the bank's own day.
bool lerData(const QString &s, QDate *d)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})(\\d{2})(\\d{2})(\\d{4}(\\d{2}(\\.\\d{1,3})?)?)?(\\[[+-]?\\d{1,2}(\\.\\d+)?(:[A-Za-z]{1,6})?\\])?$"));
    const auto m = re.match(s.trimmed());
    if (!m.hasMatch()) return false;
    *d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d->isValid();
}

QString simplificar(const QString &s) { return s.simplified(); }

} // namespace

namespace uLeitorOfx {

TLeituraExtrato ler(const QByteArray &dados)
{
    const QString texto = uExtrato::decodificar(dados);
    TArvore a;
    TLeituraExtrato erro;
    if (!montar(texto, &a, &erro)) return erro;

    int ofx = -1;
    for (int f : a.nos[0].filhos)
        if (a.nos[f].nome == u"OFX") ofx = f;
    if (ofx < 0 || a.nos[0].filhos.size() != 1)
        return TLeituraExtrato::falha(1, QStringLiteral("o arquivo não é um extrato OFX"));

    QVector<int> extratos;
    a.todos(ofx, QStringLiteral("STMTRS"), &extratos);
    a.todos(ofx, QStringLiteral("CCSTMTRS"), &extratos);
    if (extratos.isEmpty())
        return TLeituraExtrato::falha(a.nos[ofx].linha, QStringLiteral("o arquivo OFX não traz extrato de conta"));
    if (extratos.size() > 1)
        return TLeituraExtrato::falha(a.nos[extratos[1]].linha, QStringLiteral("o arquivo traz mais de um extrato; importe uma conta por arquivo"));
    const int st = extratos.first();

    TLeituraExtrato r;
    TExtrato &e = r.extrato;
    int linha = 0;
    const QString moeda = a.valor(st, QStringLiteral("CURDEF"), &linha).trimmed().toUpper();
    // BRC is what some banks write for reais.
    if (!moeda.isEmpty() && moeda != u"BRL" && moeda != u"BRC")
        return TLeituraExtrato::falha(linha, QStringLiteral("moeda %1 não é real").arg(moeda));

    const int contaDe = a.nos[st].nome == u"STMTRS" ? a.achar(st, QStringLiteral("BANKACCTFROM"))
                                                    : a.achar(st, QStringLiteral("CCACCTFROM"));
    if (contaDe < 0)
        return TLeituraExtrato::falha(a.nos[st].linha, QStringLiteral("extrato sem a conta (<BANKACCTFROM>)"));
    e.banco = simplificar(a.valor(contaDe, QStringLiteral("BANKID")));
    if (e.banco.isEmpty()) e.banco = simplificar(a.valor(ofx, QStringLiteral("FID")));
    const QString agencia = simplificar(a.valor(contaDe, QStringLiteral("BRANCHID")));
    e.conta = simplificar(a.valor(contaDe, QStringLiteral("ACCTID")));
    if (!agencia.isEmpty()) e.conta = agencia + u'/' + e.conta;

    QVector<int> lancamentos;
    a.todos(st, QStringLiteral("STMTTRN"), &lancamentos);
    QHash<QString, int> fitids;
    for (int l : lancamentos) {
        TLinhaExtrato x;
        x.banco = e.banco;
        x.conta = e.conta;
        x.linhaArquivo = a.nos[l].linha;
        for (const char *obrigatoria : {"DTPOSTED", "TRNAMT", "FITID"})
            if (a.achar(l, QLatin1String(obrigatoria)) < 0)
                return TLeituraExtrato::falha(a.nos[l].linha, QStringLiteral("lançamento sem <%1>").arg(QLatin1String(obrigatoria)));
        const QString data = a.valor(l, QStringLiteral("DTPOSTED"), &linha);
        if (!lerData(data, &x.data))
            return TLeituraExtrato::falha(linha, QStringLiteral("data \"%1\" inválida").arg(data));
        bool ok;
        const QString valor = a.valor(l, QStringLiteral("TRNAMT"), &linha);
        x.valor = uExtrato::lerValor(valor, &ok);
        if (!ok)
            return TLeituraExtrato::falha(linha, QStringLiteral("valor \"%1\" ilegível").arg(valor));
        x.idBanco = a.valor(l, QStringLiteral("FITID"), &linha).trimmed();
        if (x.idBanco.isEmpty())
            return TLeituraExtrato::falha(linha, QStringLiteral("lançamento com <FITID> vazio"));
        // The id is what makes a second import harmless; two lines sharing it would collapse.
        if (fitids.contains(x.idBanco))
            return TLeituraExtrato::falha(linha, QStringLiteral("FITID %1 repetido (já na linha %2)").arg(x.idBanco).arg(fitids.value(x.idBanco)));
        fitids.insert(x.idBanco, linha);
        const QString nome = simplificar(a.valor(l, QStringLiteral("NAME")));
        const QString memo = simplificar(a.valor(l, QStringLiteral("MEMO")));
        x.descricao = nome.isEmpty() || nome == memo ? memo : memo.isEmpty() ? nome : nome + QStringLiteral(" - ") + memo;
        x.documento = simplificar(a.valor(l, QStringLiteral("CHECKNUM")));
        if (x.documento.isEmpty()) x.documento = simplificar(a.valor(l, QStringLiteral("REFNUM")));
        e.linhas.append(x);
    }

    const int saldo = a.achar(st, QStringLiteral("LEDGERBAL"));
    if (saldo >= 0 && a.achar(saldo, QStringLiteral("BALAMT")) >= 0) {
        const QString valor = a.valor(saldo, QStringLiteral("BALAMT"), &linha);
        const int linhaValor = linha;
        const QString data = a.valor(saldo, QStringLiteral("DTASOF"), &linha);
        if (!data.isEmpty() && !lerData(data, &e.dataSaldo))
            return TLeituraExtrato::falha(linha, QStringLiteral("data \"%1\" inválida").arg(data));
        // Some banks write the balance in cents with no separator, others in whole reais:
        // the file cannot tell which, so the balance is left out rather than guessed.
        bool ok;
        const TDinheiro v = uExtrato::lerValor(valor, &ok);
        if (!ok)
            return TLeituraExtrato::falha(linhaValor, QStringLiteral("saldo \"%1\" ilegível").arg(valor));
        if (!valor.contains(u'.') && !valor.contains(u',')) {
            r.avisos << QStringLiteral("linha %1: saldo \"%2\" sem separador decimal; saldo não lido").arg(linhaValor).arg(valor.trimmed());
            e.dataSaldo = QDate();
        } else {
            e.temSaldo = true;
            e.saldo = v;
        }
    }
    r.ok = true;
    return r;
}

} // namespace uLeitorOfx
