/*
 * Reads an OFX statement in either SGML or XML form. montar scans the decoded text once into a
 * TArvore, a vector of nodes linked by parent, first and last child and next sibling, closing SGML
 * leaves at the next tag and reporting bad or unclosed tags at their line. ler then requires a
 * single OFX root, refuses card bills, learns one decimal style from every transaction amount and
 * reads each STMTRS into a TExtrato, merging statements of the same bank and account. The first
 * account becomes extrato, any others go to outrasContas.
 */
#include "bank/uLeitorOfx.h"

#include <QHash>
#include <QRegularExpression>

// Banks' OFX files break the libraries' assumptions (a decimal comma read as thousands,
// text read as zero, a balance without its separator taken as reais), so the file is
// read here, with every value checked and every fault tied to its line. The tree is
// walked without recursion: a file of nested tags cannot exhaust the stack.

namespace {

// One element of the tree; nodes refer to each other by index into TArvore::nos, -1 for none.
struct TNo
{
    // Tag name in upper case, so lookups ignore the case written in the file.
    QString nome;
    QString valor;
    // Set by text or by '<X/>'; such an element is a leaf and closes when the next tag opens.
    bool temValor = false;
    // File line of the opening tag, used in errors.
    int linha = 0;
    int pai = -1;
    int primeiro = -1, ultimo = -1, proximo = -1; // children and next sibling
};

// Nodes in document order, so every node's index is larger than its parent's.
struct TArvore
{
    QVector<TNo> nos; // 0 is the document

    // Links filho as the parent's last child in constant time through ultimo; filho's own pai must
    // already be set by the caller.
    void acrescentar(int pai, int filho)
    {
        TNo &p = nos[pai];
        if (p.ultimo >= 0)
            nos[p.ultimo].proximo = filho;
        else
            p.primeiro = filho;
        p.ultimo = filho;
    }
    // The node after `i` in document order inside `raiz`, skipping i's children when `descer` is false.
    int seguinte(int raiz, int i, bool descer) const
    {
        if (descer && nos[i].primeiro >= 0)
            return nos[i].primeiro;
        // Climbs until an ancestor has a next sibling; stopping at raiz keeps the walk inside its
        // subtree. With raiz R holding A (child A1) and B, from A1 the walk climbs to A and
        // returns B, and from B it reaches R and returns -1.
        while (i != raiz) {
            if (nos[i].proximo >= 0)
                return nos[i].proximo;
            i = nos[i].pai;
        }
        return -1;
    }
    // First element named `nome` under `de`, depth first: an empty leaf left open
    // in SGML swallows the tags after it, so they are searched below it too.
    int achar(int de, QLatin1String nome) const
    {
        for (int i = nos[de].primeiro; i >= 0; i = seguinte(de, i, true))
            if (nos[i].nome == nome)
                return i;
        return -1;
    }
    // Every element named `nome` under `de`, not looking inside the ones found.
    QVector<int> todos(int de, QLatin1String nome) const
    {
        QVector<int> r;
        for (int i = nos[de].primeiro; i >= 0;) {
            const bool achou = nos[i].nome == nome;
            if (achou)
                r.append(i);
            i = seguinte(de, i, !achou);
        }
        return r;
    }
    // An absent element and an empty one both give an empty string and differ only in *linha (0
    // when absent), so callers use achar where the difference matters.
    QString valor(int de, QLatin1String nome, int *linha = nullptr) const
    {
        const int i = achar(de, nome);
        if (linha)
            *linha = i >= 0 ? nos[i].linha : 0;
        return i >= 0 ? nos[i].valor : QString();
    }
};

// Decodes the five XML entities, &nbsp; as a plain space, and numeric references; any other '&'
// text is kept as written. Code point 0 and those above 0xFFFF become a space: '&#233;' gives é,
// '&#x1F600;' a blank.
QString entidades(const QString &s)
{
    // Most values have no '&' and are returned without a regex pass.
    if (!s.contains(u'&'))
        return s;
    static const QRegularExpression re(QStringLiteral("&(#\\d{1,7}|#x[0-9A-Fa-f]{1,6}|amp|lt|gt|quot|apos|nbsp);"));
    QString r;
    int ultimo = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        r += s.mid(ultimo, m.capturedStart() - ultimo);
        const QString e = m.captured(1);
        if (e == u"amp")
            r += u'&';
        else if (e == u"lt")
            r += u'<';
        else if (e == u"gt")
            r += u'>';
        else if (e == u"quot")
            r += u'"';
        else if (e == u"apos")
            r += u'\'';
        else if (e == u"nbsp")
            r += u' ';
        else {
            const uint c = e.startsWith(u"#x") ? e.mid(2).toUInt(nullptr, 16) : e.mid(1).toUInt();
            r += c > 0 && c < 0x10000 ? QChar(char16_t(c)) : QChar(u' ');
        }
        ultimo = m.capturedEnd();
    }
    return r + s.mid(ultimo);
}

// Characters of a tag name or time zone name: a letter first, then letters, digits, '.' and '_'.
bool letraNome(QChar c, bool primeira)
{
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    return !primeira && ((u >= '0' && u <= '9') || u == '.' || u == '_');
}

// Builds the element tree; SGML leaves close at the next tag, XML ones at their end tag.
bool montar(const QString &t, TArvore *a, TLeituraExtrato *erro)
{
    a->nos.clear();
    // Node 0 is the document and is never popped; pilha holds the indexes of open elements.
    a->nos.append(TNo{});
    QVector<int> pilha{0};
    int linha = 1;
    qsizetype pos = t.indexOf(u'<'); // the SGML header lines come before the first tag
    if (pos < 0)
        pos = t.size();
    // Lines before the first tag are counted so that later line numbers match the file.
    linha += QStringView(t).left(pos).count(u'\n');
    const qsizetype n = t.size();
    // Pops the top element only if it already holds a value: '<TRNAMT>-10.00<FITID>' closes TRNAMT
    // at FITID, while an empty '<MEMO>' stays open and takes the following tags as children.
    auto fecharFolha = [&] {
        if (pilha.size() > 1 && a->nos[pilha.last()].temValor)
            pilha.removeLast();
    };
    while (pos < n) {
        if (t[pos] == u'<') {
            const int inicioLinha = linha;
            // A comment may contain '>', so it ends only at '-->'.
            const bool comentario = QStringView(t).mid(pos, 4) == u"<!--";
            const qsizetype f = comentario ? t.indexOf(QLatin1String("-->"), pos + 4) : t.indexOf(u'>', pos + 1);
            if (f < 0) {
                *erro = TLeituraExtrato::falha(inicioLinha, QStringLiteral("o arquivo termina no meio de uma marca"));
                return false;
            }
            const QStringView marca = QStringView(t).mid(pos + 1, f - pos - 1);
            linha += marca.count(u'\n');
            pos = f + (comentario ? 3 : 1);
            // Declarations, processing instructions and the DOCTYPE carry no data and are skipped.
            if (marca.startsWith(u'?') || marca.startsWith(u'!'))
                continue;
            const bool fecha = marca.startsWith(u'/');
            const bool vazia = !fecha && marca.endsWith(u'/');
            QStringView nome = marca.mid(fecha ? 1 : 0);
            qsizetype k = 0;
            while (k < nome.size() && letraNome(nome[k], k == 0))
                ++k;
            // A name ends at a blank (XML attributes) or at the '/' of an empty element.
            QStringView resto = nome.mid(k);
            nome = nome.left(k);
            if (vazia)
                resto.chop(1);
            // Refused: an empty name, a name followed by something other than a blank (such as
            // '<A-B>'), and an end tag with anything after its name.
            if (nome.isEmpty() || (!resto.isEmpty() && !resto.front().isSpace()) || (fecha && !resto.trimmed().isEmpty())) {
                *erro = TLeituraExtrato::falha(inicioLinha, QStringLiteral("marca inválida <%1>").arg(uExtrato::trecho(marca)));
                return false;
            }
            // Names are kept in upper case, so '</trnamt>' closes '<TRNAMT>'.
            const QString nomeMaiusculo = nome.toString().toUpper();
            if (fecha) {
                // The matching element is searched down the stack and it and everything above it
                // close, so '</STMTTRN>' also closes SGML leaves left open inside it; index 0 is
                // the document, so an end tag with no open match fails.
                int j = pilha.size() - 1;
                while (j > 0 && a->nos[pilha[j]].nome != nomeMaiusculo)
                    --j;
                if (j <= 0) {
                    *erro = TLeituraExtrato::falha(inicioLinha, QStringLiteral("</%1> sem <%1> aberta").arg(nomeMaiusculo));
                    return false;
                }
                pilha.resize(j);
                continue;
            }
            // A value-holding leaf on top is closed first, so the new element becomes its sibling,
            // not its child.
            fecharFolha();
            TNo no;
            no.nome = nomeMaiusculo;
            no.linha = inicioLinha;
            no.pai = pilha.last();
            // '<X/>' counts as a leaf with an empty value and is never pushed.
            no.temValor = vazia;
            a->nos.append(no);
            const int i = a->nos.size() - 1;
            a->acrescentar(no.pai, i);
            if (!vazia)
                pilha.append(i);
        } else {
            qsizetype f = t.indexOf(u'<', pos);
            if (f < 0)
                f = n;
            const QStringView texto = QStringView(t).mid(pos, f - pos);
            const int inicioLinha = linha;
            linha += texto.count(u'\n');
            pos = f;
            // Blank text between tags is layout and is dropped.
            const QStringView v = texto.trimmed();
            if (v.isEmpty())
                continue;
            TNo &topo = a->nos[pilha.last()];
            // Text is accepted only inside an open element with no value and no children yet: text
            // outside any element, after a value or beside child elements fails.
            if (pilha.size() == 1 || topo.temValor || topo.primeiro >= 0) {
                *erro = TLeituraExtrato::falha(inicioLinha, QStringLiteral("texto fora de lugar: \"%1\"").arg(uExtrato::trecho(v)));
                return false;
            }
            // The value is trimmed and decoded; temValor makes the next opening tag close this
            // leaf.
            topo.valor = entidades(v.toString());
            topo.temValor = true;
        }
    }
    // The end of the text closes the last leaf as a tag would.
    fecharFolha();
    // Anything still open means the file was cut: the error names the outermost open element,
    // pilha[1], and the last non-blank line.
    if (pilha.size() > 1) {
        const TNo &aberto = a->nos[pilha[1]];
        qsizetype fim = t.size() - 1;
        while (fim > 0 && t[fim].isSpace())
            --fim;
        *erro = TLeituraExtrato::falha(QStringView(t).left(fim + 1).count(u'\n') + 1,
                                       QStringLiteral("o arquivo termina antes de fechar <%1> (aberta na linha %2); arquivo incompleto")
                                           .arg(aberto.nome)
                                           .arg(aberto.linha));
        return false;
    }
    return true;
}

// True only for a non-empty run of ASCII digits.
bool digitos(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return !s.isEmpty();
}

// 20150706, 20150706000000, 20150706000000.000[-3:GMT]: the date is the bank's own day.
bool lerData(const QString &texto, QDate *d)
{
    QStringView s = QStringView(texto).trimmed();
    // An optional [offset:name] suffix is checked and dropped: an offset of at most two digits
    // with an optional sign and decimals, and a name of one to six letters.
    if (s.endsWith(u']')) {
        const qsizetype a = s.lastIndexOf(u'[');
        if (a < 0)
            return false;
        QStringView fuso = s.mid(a + 1, s.size() - a - 2);
        s = s.left(a);
        const qsizetype dois = fuso.indexOf(u':');
        if (dois >= 0) {
            const QStringView nome = fuso.mid(dois + 1);
            if (nome.isEmpty() || nome.size() > 6)
                return false;
            for (const QChar c : nome)
                if (!letraNome(c, true))
                    return false;
            fuso = fuso.left(dois);
        }
        if (fuso.startsWith(u'+') || fuso.startsWith(u'-'))
            fuso = fuso.mid(1);
        const qsizetype ponto = fuso.indexOf(u'.');
        if (!digitos(ponto < 0 ? fuso : fuso.left(ponto)) || fuso.left(ponto < 0 ? fuso.size() : ponto).size() > 2
            || (ponto >= 0 && !digitos(fuso.mid(ponto + 1))))
            return false;
    }
    // The first eight characters are the date, yyyymmdd; after them may come nothing, hhmm or
    // hhmmss, and a fraction of one to three digits only after hhmmss. Fourteen digits with '.000'
    // pass; eleven digits fail.
    if (s.size() < 8 || !digitos(s.left(8)))
        return false;
    const QStringView hora = s.mid(8);
    const qsizetype ponto = hora.indexOf(u'.');
    const QStringView inteira = ponto < 0 ? hora : hora.left(ponto);
    if (!(inteira.isEmpty() || ((inteira.size() == 4 || inteira.size() == 6) && digitos(inteira))))
        return false;
    if (ponto >= 0 && (inteira.size() != 6 || hora.size() - ponto - 1 > 3 || !digitos(hora.mid(ponto + 1))))
        return false;
    *d = QDate(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
    return d->isValid();
}

TLeituraExtrato dataRecusada(int linha, const QString &data)
{
    return TLeituraExtrato::falha(linha, QStringLiteral("data \"%1\" inválida (aceitas de 1900 a 2100)").arg(uExtrato::trecho(data)));
}

// What EXTRATO_LINHAS holds of a line's bank and account.
constexpr int kContaGuardada = 40;

// Text of the first element nome under de, cut to maximo by limparTexto.
QString textoDe(const TArvore &a, int de, const char *nome, int maximo)
{
    return uExtrato::limparTexto(a.valor(de, QLatin1String(nome)), maximo);
}

} // namespace

namespace uLeitorOfx {

TLeituraExtrato ler(const QByteArray &dados)
{
    const QString texto = uExtrato::decodificar(dados);
    TArvore a;
    TLeituraExtrato erro;
    if (!montar(texto, &a, &erro))
        return erro;

    // Only the document's own children are searched for OFX; a file with any other top-level
    // element beside it is refused below.
    int ofx = -1;
    for (int f = a.nos[0].primeiro; f >= 0; f = a.nos[f].proximo)
        if (a.nos[f].nome == u"OFX")
            ofx = f;
    if (ofx < 0 || a.nos[0].primeiro != a.nos[0].ultimo)
        return TLeituraExtrato::falha(1, QStringLiteral("o arquivo não é um extrato OFX"));

    // A card bill is not the bank account: its payment is already a debit of the account.
    const QVector<int> cartoes = a.todos(ofx, QLatin1String("CCSTMTRS"));
    // One card statement refuses the whole file, even one that also holds a bank statement.
    if (!cartoes.isEmpty())
        return TLeituraExtrato::falha(a.nos[cartoes.first()].linha, QStringLiteral("fatura de cartão: importe o extrato da conta"));
    const QVector<int> extratos = a.todos(ofx, QLatin1String("STMTRS"));
    if (extratos.isEmpty())
        return TLeituraExtrato::falha(a.nos[ofx].linha, QStringLiteral("o arquivo OFX não traz extrato de conta"));

    // The file's way of writing decimals, from every amount it holds.
    uExtrato::TRegraValores regra;
    // Every statement is observed before any amount is read, so a decimal style shown late also
    // applies to the first lines.
    for (int st : extratos) {
        for (int l : a.todos(st, QLatin1String("STMTTRN"))) {
            int linha;
            const QString v = a.valor(l, QLatin1String("TRNAMT"), &linha);
            regra.observar(v, linha);
        }
    }

    TLeituraExtrato r;
    QVector<TExtrato> contas;
    for (int st : extratos) {
        int linha = 0;
        // An absent or empty CURDEF is accepted as reais.
        const QString moeda = a.valor(st, QLatin1String("CURDEF"), &linha).trimmed().toUpper();
        // BRC is what some banks write for reais.
        if (!moeda.isEmpty() && moeda != u"BRL" && moeda != u"BRC")
            return TLeituraExtrato::falha(linha, QStringLiteral("moeda %1 não é real").arg(uExtrato::trecho(moeda, 10)));
        const int contaDe = a.achar(st, QLatin1String("BANKACCTFROM"));
        if (contaDe < 0)
            return TLeituraExtrato::falha(a.nos[st].linha, QStringLiteral("extrato sem a conta (<BANKACCTFROM>)"));
        TExtrato e;
        // BANKID, or else the first FID anywhere under OFX.
        e.banco = textoDe(a, contaDe, "BANKID", uExtrato::kTextoLido);
        if (e.banco.isEmpty())
            e.banco = textoDe(a, ofx, "FID", uExtrato::kTextoLido);
        const QString agencia = textoDe(a, contaDe, "BRANCHID", uExtrato::kTextoLido);
        e.conta = textoDe(a, contaDe, "ACCTID", uExtrato::kTextoLido);
        // With a branch the account reads 'branch/account'.
        if (!agencia.isEmpty())
            e.conta = agencia + u'/' + e.conta;
        // The bank and the account are what every line is known by: never kept cut.
        for (const auto &[rotulo, texto] : {std::pair{QStringLiteral("o banco"), e.banco}, std::pair{QStringLiteral("a conta"), e.conta}})
            if (texto.size() > kContaGuardada)
                return TLeituraExtrato::falha(a.nos[contaDe].linha,
                                              QStringLiteral("%1 \"%2\" tem %3 caracteres; o programa guarda até %4")
                                                  .arg(rotulo, uExtrato::trecho(texto))
                                                  .arg(texto.size())
                                                  .arg(kContaGuardada));
        // The same account split over several statements of one file is one account.
        TExtrato *destino = nullptr;
        // destino is found again for each statement, after any append to contas, so no pointer
        // from an earlier statement is used once the vector has grown.
        for (TExtrato &c : contas)
            if (c.banco == e.banco && c.conta == e.conta)
                destino = &c;
        if (!destino) {
            contas.append(e);
            destino = &contas.last();
        }

        for (int l : a.todos(st, QLatin1String("STMTTRN"))) {
            TLinhaExtrato x;
            x.banco = destino->banco;
            x.conta = destino->conta;
            x.linhaArquivo = a.nos[l].linha;
            // Presence is checked apart from the value, so a missing date or amount gets its own
            // message rather than a parse error on an empty text.
            for (const char *obrigatoria : {"DTPOSTED", "TRNAMT"})
                if (a.achar(l, QLatin1String(obrigatoria)) < 0)
                    return TLeituraExtrato::falha(a.nos[l].linha,
                                                  QStringLiteral("lançamento sem <%1>").arg(QLatin1String(obrigatoria)));
            // linha now holds the line of DTPOSTED, used by the date error.
            const QString data = a.valor(l, QLatin1String("DTPOSTED"), &linha);
            if (!lerData(data, &x.data) || !uExtrato::dataAceita(x.data))
                return dataRecusada(linha, data);
            const QString valor = a.valor(l, QLatin1String("TRNAMT"), &linha);
            QString porque;
            // TRNAMT keeps its written sign; regra reads it in the style learned above.
            if (!regra.ler(valor, &x.valor, &porque))
                return TLeituraExtrato::falha(linha, porque);
            // Kept as written, even empty, "0" or repeated: what a line is known by is decided on import.
            x.idBanco = textoDe(a, l, "FITID", 255);
            const QString nome = textoDe(a, l, "NAME", uExtrato::kTextoLido);
            const QString memo = textoDe(a, l, "MEMO", uExtrato::kTextoLido);
            // NAME and MEMO are joined only when both are present and differ: NAME 'PIX' with MEMO
            // 'ALUGUEL' gives 'PIX - ALUGUEL', and equal ones give MEMO once.
            x.descricao = nome.isEmpty() || nome == memo ? memo
                          : memo.isEmpty()               ? nome
                                                         : uExtrato::limparTexto(nome + QStringLiteral(" - ") + memo, uExtrato::kTextoLido);
            // CHECKNUM, or REFNUM when there is none.
            x.documento = textoDe(a, l, "CHECKNUM", uExtrato::kTextoLido);
            if (x.documento.isEmpty())
                x.documento = textoDe(a, l, "REFNUM", uExtrato::kTextoLido);
            destino->linhas.append(x);
        }

        // Only LEDGERBAL is read; without BALAMT no balance is kept and nothing is reported.
        const int saldo = a.achar(st, QLatin1String("LEDGERBAL"));
        if (saldo >= 0 && a.achar(saldo, QLatin1String("BALAMT")) >= 0) {
            const QString valor = a.valor(saldo, QLatin1String("BALAMT"), &linha);
            const int linhaValor = linha;
            const QString data = a.valor(saldo, QLatin1String("DTASOF"), &linha);
            QDate dia;
            // DTASOF may be absent, leaving the balance with a null date; a present but bad one
            // fails the file.
            if (!data.isEmpty() && (!lerData(data, &dia) || !uExtrato::dataAceita(dia)))
                return dataRecusada(linha, data);
            // Some banks write the balance in cents with no separator, others in whole reais:
            // the file cannot tell which, so the balance is left out rather than guessed.
            TDinheiro v;
            QString porque;
            // The amount is read before its separator is checked, so an unreadable balance fails
            // the file while one without a separator only warns.
            if (!regra.ler(valor, &v, &porque))
                return TLeituraExtrato::falha(linhaValor, QString(porque).replace(QStringLiteral("valor \""), QStringLiteral("saldo \"")));
            if (!valor.contains(u'.') && !valor.contains(u',')) {
                r.avisos << QStringLiteral("linha %1: saldo \"%2\" sem separador decimal; saldo não lido")
                                .arg(linhaValor)
                                .arg(uExtrato::trecho(valor.trimmed()));
            } else {
                // For an account split over several statements, the balance of the last one in the
                // file is kept.
                destino->temSaldo = true;
                destino->saldo = v;
                destino->dataSaldo = dia;
            }
        }
    }
    // contas holds at least one account here, since extratos is not empty and each statement that
    // got this far found or added one; the first in file order becomes the statement.
    r.extrato = contas.takeFirst();
    r.outrasContas = contas;
    r.ok = true;
    return r;
}

} // namespace uLeitorOfx
