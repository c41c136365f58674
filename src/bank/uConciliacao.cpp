/*
 * Imports bank statements and reconciles their lines against the cash book and open installments.
 * importar writes each statement and its new lines under a lock row, skipping lines reconhecidas
 * finds already kept, and retries on update conflicts. linhas reads lines with their linked cash
 * row and hands the unlinked ones to propor, which suggests a cash row or an installment for each.
 * conciliar, ligarLancamento, quitarParcelas and criarLancamento link a line to a cash row through
 * ligar, and desfazer removes that link. saldos and textos compare the statement's balance with
 * the book's, and EXTRATO_CONTAS and EXTRATO_LAYOUTS remember accounts and layouts by key.
 */
#include "bank/uConciliacao.h"

#include "contas/uCaixa.h"
#include "contas/uConta.h"
#include "dados/uCondicoes.h"
#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoRemoverAcentos.h"

#include <QCryptographicHash>
#include <functional>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <memory>

namespace uConciliacao {
namespace {

// The key of importing and reconciling statements.
const QString kChave = QStringLiteral("ConciliarExtratos");

// This is the table name recorded in a cash row's origins when that row was written for a
// statement line.
const QString kTabelaLinhas = QStringLiteral("EXTRATO_LINHAS");

// The number of days before and after a line's date searched for a cash row of the same amount, in
// both the query window and caixaDaLinha.
const int kDiasCaixa = 3;

// Returns the hex SHA-1 of the text's UTF-8 bytes, 40 characters long; it is used for line keys
// and layout keys.
QString sha1(const QString &texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// A refusal with no particular motive, carrying only the text shown to the user.
TResultado recusa(const QString &texto) { return TResultado::recusado(TResultado::Motivo::Nenhum, texto); }
TResultado erro(const EBancoErro &e) { return TResultado::deErro(e); }

// Upper case, no accents, letters and digits only, single spaces: what is compared.
QString normalizar(const QString &texto)
{
    // Read for every candidate of every line: one pass, no expressions.
    const QString t = funcaoRemoverAcentos::removerAcentos(texto).toUpper();
    // Example: "Pág. 12/ab" becomes "PAG. 12/AB", then "PAG 12 AB". Each run of other characters
    // adds one space, and only after something was kept, so leading separators vanish.
    QString r;
    r.reserve(t.size());
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            r.append(c);
        else if (!r.isEmpty() && !r.endsWith(QLatin1Char(' ')))
            r.append(QLatin1Char(' '));
    }
    // A text ending in separators leaves exactly one trailing space, which is dropped here.
    if (r.endsWith(QLatin1Char(' ')))
        r.chop(1);
    return r;
}

// `trecho` appears in `texto` as whole words (both normalised).
bool contemPalavras(const QString &texto, const QString &trecho)
{
    // An empty document or name would otherwise match every description.
    if (trecho.isEmpty())
        return false;
    // Padding both sides with spaces forces whole-word matches. " PAG 123 " does not contain " PAG
    // 12 ", so "PAG 12" is not found in "PAG 123".
    return (QLatin1Char(' ') + texto + QLatin1Char(' ')).contains(QLatin1Char(' ') + trecho + QLatin1Char(' '));
}

QString data(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString textoCaixa(qlonglong codigo, const QString &conta, const QString &documento, const QDate &dia)
{
    // Example: code 15, account "BANCO", no document, 02/03 gives "Caixa nº 15: BANCO em
    // 02/03/...". A non-blank document adds the document in parentheses before " em ".
    QString t = QStringLiteral("Caixa nº %1: %2").arg(codigo).arg(conta.trimmed());
    if (!documento.trimmed().isEmpty())
        t += QStringLiteral(" (%1)").arg(documento.trimmed());
    return t + QStringLiteral(" em ") + data(dia);
}

QString textoParcela(const TConta &c, qlonglong codigo, const QString &documento, const QString &nome, const QDate &vence)
{
    // An entering account is labelled Receber and anything else Pagar. The document, name and due
    // date are each appended only when present.
    QString t = QStringLiteral("%1 nº %2").arg(c.sentido == TConta::Sentido::Entrada ? QStringLiteral("Receber")
                                                                                        : QStringLiteral("Pagar"))
                    .arg(codigo);
    if (!documento.trimmed().isEmpty())
        t += QStringLiteral(", doc. ") + documento.trimmed();
    if (!nome.trimmed().isEmpty())
        t += QStringLiteral(", ") + nome.trimmed();
    if (vence.isValid())
        t += QStringLiteral(", venc. ") + data(vence);
    return t;
}

// What is still open of an open installment, NULL for the rest: the expression the schema indexes.
QString abertoIndexado(const TConta &c)
{
    // Example: total 100 and paid 30 give 70, while total 100 and paid 100 give NULL. Because of
    // this, a "> 0" or "= ?" test on the expression only ever meets installments still open.
    return QStringLiteral("IIF(%1 < %2, %2 - %1, NULL)").arg(c.cVrQuitado, c.cVrTotal);
}

// Converts a database money value to integer cents, so comparisons and hash keys avoid floating
// point.
qint64 centavos(const QVariant &v) { return TDinheiro::deVariant(v).centavos(); }

} // namespace

// How the money moved, from what the bank says of the line.
QString formaDaLinha(const QString &descricao)
{
    // Runs of non-alphanumeric characters become one space and the text is padded, so each test
    // matches whole words. The order decides ties: "PIX TED" gives PIX. " TRANSF" has no trailing
    // space, so any word starting with TRANSF counts. Anything unrecognised is a bank deposit.
    const QString t = QLatin1Char(' ') + funcaoRemoverAcentos::removerAcentos(descricao).toUpper().replace(QRegularExpression(QStringLiteral("[^A-Z0-9]+")), QStringLiteral(" ")) + QLatin1Char(' ');
    if (t.contains(QLatin1String(" PIX ")))
        return QStringLiteral("PIX");
    if (t.contains(QLatin1String(" DEBITO AUTOMATICO ")) || t.contains(QLatin1String(" DEB AUTOMATICO ")) || t.contains(QLatin1String(" DEB AUT "))
        || t.contains(QLatin1String(" DEBITO AUT ")))
        return QStringLiteral("DÉBITO AUTOMÁTICO");
    if (t.contains(QLatin1String(" TED ")) || t.contains(QLatin1String(" DOC ")) || t.contains(QLatin1String(" TEF ")) || t.contains(QLatin1String(" TRANSF"))
        || t.contains(QLatin1String(" TRANSFERENCIA ")))
        return QStringLiteral("TRANSFERÊNCIA");
    return QStringLiteral("DEPÓSITO BANCÁRIO");
}

QString textoSituacao(Situacao s)
{
    // Pendente, and any value not listed, falls through to "Pendente".
    switch (s) {
    case Situacao::Conciliado:
        return QStringLiteral("Conciliado");
    case Situacao::Sugerido:
        return QStringLiteral("Sugerido");
    case Situacao::Ignorada:
        return QStringLiteral("Ignorada");
    case Situacao::Pendente:
        break;
    }
    return QStringLiteral("Pendente");
}

QString textoDaLinha(const QString &descricao)
{
    // Keeps only the letters A to Z after removing accents and uppercasing. Example: "Pix rec. 123
    // João" gives "PIXRECJOAO"; digits and spaces are dropped.
    const QString t = funcaoRemoverAcentos::removerAcentos(descricao).toUpper();
    QString r;
    r.reserve(t.size());
    for (const QChar c : t)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            r.append(c);
    return r;
}

namespace {

// A line of the file or of the database, as it is recognised.
struct TIdentidade {
    // The line's date.
    QDate data;
    // The amount in cents; negative for money going out.
    qint64 centavos = 0;
    QString texto; // textoDaLinha
    QString id;    // the bank's id where it can be trusted, otherwise empty
    // Set once a kept line has answered for a file line, so it can match only one.
    bool usada = false;
};

// For each line of the file, whether it is already kept: one kept line answers for one line
// of the file only, so movements repeated on a day are kept as many times as a file holds them.
// First the bank's id (same day and amount, a description alike), then the same letters, then
// letters one of which holds the other (a CSV and an OFX of one account describe alike, not equally).
QVector<bool> reconhecidas(const QVector<TIdentidade> &arquivo, QVector<TIdentidade> guardadas)
{
    // The kept lines are grouped by (date, cents), so each file line looks only at candidates with
    // its own day and amount.
    QHash<QPair<QDate, qint64>, QVector<int>> porDia;
    for (int i = 0; i < guardadas.size(); ++i)
        porDia[{guardadas[i].data, guardadas[i].centavos}].append(i);
    QVector<bool> r(arquivo.size(), false);
    // Each pass gives every still-unmatched file line the first unused kept line of its day and
    // amount that satisfies the test. Earlier passes claim kept lines first, so a stricter test
    // wins over a looser one.
    const auto passo = [&](const std::function<bool(const TIdentidade &, const TIdentidade &)> &igual) {
        for (int i = 0; i < arquivo.size(); ++i) {
            if (r[i])
                continue;
            const TIdentidade &x = arquivo[i];
            for (int k : porDia.value({x.data, x.centavos})) {
                TIdentidade &g = guardadas[k];
                if (!g.usada && igual(x, g)) {
                    g.usada = true;
                    r[i] = true;
                    break;
                }
            }
        }
    };
    // True when the letters are equal, or when both are non-empty and one contains the other.
    // Example: "PIXRECJOAO" and "PIXRECJOAOSILVA" count as alike.
    const auto parecidos = [](const TIdentidade &x, const TIdentidade &g) {
        return x.texto == g.texto
            || (!x.texto.isEmpty() && !g.texto.isEmpty() && (x.texto.contains(g.texto) || g.texto.contains(x.texto)));
    };
    // An id is a bank's own only with a description alike: a bank that restarts its ids
    // gives "3" to another movement of the same day and amount.
    passo([&](const TIdentidade &x, const TIdentidade &g) { return !x.id.isEmpty() && x.id == g.id && parecidos(x, g); });
    // Example: the file holds two "PIX" lines of 50.00 on one day and the database holds one. The
    // first file line is recognised and the second is imported as new.
    passo([](const TIdentidade &x, const TIdentidade &g) { return x.texto == g.texto; });
    passo(parecidos);
    return r;
}

// What EXTRATO_LINHAS holds of a line's texts.
constexpr int kDescricao = 255, kDocumento = 40;

// Gives the date, formatted amount and the first 60 characters of the description, used in the
// lists of known and cut lines.
QString linhaConhecida(const TLinhaExtrato &l)
{
    return QStringLiteral("%1  %2  %3")
        .arg(l.data.toString(QStringLiteral("dd/MM/yyyy")), funcaoMoeda::valorParaMoedaExibicao(l.valor), l.descricao.left(60));
}

// The number of attempts, counting the first, before an update conflict is reported as an error.
const int kTentativas = 5;

} // namespace

TImportacao importar(const TExtrato &e, const QString &arquivo, const TSessao &sessao)
{
    // Single-statement form with no progress callback.
    return importar(QVector<TExtrato>{e}, arquivo, sessao);
}

namespace {
// Thrown from inside the transaction when the progress callback answers false, so the loop unwinds
// to the cancellation handler.
struct ECancelada {};
} // namespace

TImportacao importar(const QVector<TExtrato> &contas, const QString &arquivo, const TSessao &sessao, const TProgresso &progresso)
{
    TImportacao r;
    // A refusal is reported by its text, or by the database error when the text is empty.
    if (const TResultado p = TResultado::exigir(sessao, kChave); !p.ok) {
        r.erro = p.recusa.isEmpty() ? p.erroBanco : p.recusa;
        return r;
    }
    for (const TExtrato &e : contas) {
        const QString banco = e.banco.trimmed(), conta = e.conta.trimmed();
        // Every statement is validated before any transaction opens, so one bad statement stops
        // the whole import.
        if (banco.isEmpty() || conta.isEmpty()) {
            r.erro = QStringLiteral("Informe o banco e a conta do extrato.");
            return r;
        }
        if (banco.size() > 40 || conta.size() > 40) {
            r.erro = QStringLiteral("O banco e a conta do extrato devem ter até 40 caracteres.");
            return r;
        }
    }
    const QString &conexao = sessao.conexao();
    int total = 0;
    // The total number of lines across all statements, used as the denominator for progress.
    for (const TExtrato &e : contas)
        total += e.linhas.size();
    // Imports take turns on one row: the second of two at once waits, fails on the update
    // conflict and runs again in a snapshot that holds the first one's lines.
    for (int tentativa = 1;; ++tentativa) {
        try {
            TTransacao t(conexao);
            // The result is reset on each attempt, so counts and lists from a failed attempt never
            // carry over.
            r = TImportacao();
            // Every import writes to this single row. A second concurrent import blocks on it and
            // then fails with the conflict that the retry below handles.
            TDataSet::executar(conexao, QStringLiteral("UPDATE EXTRATO_TRAVA SET ET_CONTADOR = ET_CONTADOR + 1 WHERE ET_ID = 1"));
            for (const TExtrato &e : contas) {
                const QString banco = e.banco.trimmed(), conta = e.conta.trimmed();
                const qlonglong extrato =
                    TDataSet::valorUnico(conexao, QStringLiteral("SELECT GEN_ID(GEN_EXTRATOS_ID, 1) FROM RDB$DATABASE")).toLongLong();
                if (!r.extrato)
                    r.extrato = extrato;
                TDataSet::executar(conexao,
                                   QStringLiteral("INSERT INTO EXTRATOS (EXT_CODIGO, EXT_BANCO, EXT_CONTA, EXT_ARQUIVO, EXT_IMPORTADO, "
                                                  "EXT_FUNCIONARIO, EXT_LINHAS, EXT_SALDO, EXT_DATA_SALDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                   {extrato, banco, conta, arquivo.right(255), QDateTime::currentDateTime(), sessao.usuarioCampo(),
                                    int(e.linhas.size()), e.temSaldo ? e.saldo.paraBanco() : QVariant(),
                                    e.temSaldo && e.dataSaldo.isValid() ? QVariant(e.dataSaldo) : QVariant()});

                // The bank's id is trusted only where the file gives each line one of its own.
                QHash<QString, int> vezes;
                // Counts how many lines of this file carry each bank id.
                for (const TLinhaExtrato &l : e.linhas)
                    ++vezes[l.idBanco];
                QVector<TIdentidade> doArquivo;
                QDate menor, maior;
                for (const TLinhaExtrato &l : e.linhas) {
                    // An id is trusted only when it is non-empty, not "0" and unique in the file.
                    // Two lines with id "7" both lose their id.
                    const bool confiavel = !l.idBanco.isEmpty() && l.idBanco != u"0" && vezes.value(l.idBanco) == 1;
                    doArquivo.append({l.data, l.valor.centavos(), textoDaLinha(l.descricao), confiavel ? l.idBanco : QString()});
                    // The earliest and latest line dates bound the read of kept lines below.
                    menor = !menor.isValid() || l.data < menor ? l.data : menor;
                    maior = !maior.isValid() || l.data > maior ? l.data : maior;
                }
                QVector<TIdentidade> guardadas;
                // Invalid dates mean the statement has no lines, so nothing kept is read.
                if (menor.isValid()) {
                    TPreparada k(conexao, QStringLiteral("SELECT EL_DATA, EL_VALOR, EL_DESCRICAO, EL_ID FROM EXTRATO_LINHAS WHERE "
                                                         "EL_BANCO = ? AND EL_CONTA = ? AND EL_DATA BETWEEN ? AND ?"));
                    QSqlQuery &q = k.executar({banco, conta, menor, maior});
                    while (q.next())
                        guardadas.append({q.value(0).toDate(), centavos(q.value(1)), textoDaLinha(q.value(2).toString()),
                                          q.value(3).toString().trimmed()});
                }
                const QVector<bool> conhecida = reconhecidas(doArquivo, guardadas);
                // The number of lines not found among the kept ones, which are the ones inserted
                // below.
                const int novas = int(std::count(conhecida.begin(), conhecida.end(), false));
                // Codes for the new lines at once; the unique key of each is made of its code.
                qlonglong codigo = novas ? TDataSet::valorUnico(conexao, QStringLiteral("SELECT GEN_ID(GEN_EXTRATO_LINHAS_ID, %1) "
                                                                                        "FROM RDB$DATABASE").arg(novas))
                                                   .toLongLong()
                                               - novas
                                         : 0;
                TPreparada escrever(conexao, QStringLiteral("INSERT INTO EXTRATO_LINHAS (EL_CODIGO, EL_EXTRATO, EL_BANCO, EL_CONTA, "
                                                            "EL_ID, EL_CHAVE, EL_DATA, EL_VALOR, EL_DESCRICAO, EL_DOCUMENTO, "
                                                            "EL_IGNORADA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                for (int i = 0; i < e.linhas.size(); ++i) {
                    const TLinhaExtrato &l = e.linhas.at(i);
                    // Progress is reported every 100 lines, counted across all statements. A false
                    // answer cancels the whole import.
                    if (progresso && (r.lidas + i) % 100 == 0 && !progresso(r.lidas + i, total))
                        throw ECancelada();
                    if (conhecida[i]) {
                        r.conhecidas << linhaConhecida(l);
                        continue;
                    }
                    ++codigo;
                    // Texts longer than the columns are still imported, truncated, and listed with
                    // their original lengths.
                    if (l.descricao.size() > kDescricao || l.documento.size() > kDocumento)
                        r.cortadas << linhaConhecida(l)
                                + QStringLiteral(" (descrição com %1 caracteres, documento com %2)")
                                      .arg(l.descricao.size())
                                      .arg(l.documento.size());
                    // The key hashes the bank, the account and "#" plus the code, separated by the
                    // 0x1f character. A zero-value line is stored already marked as ignored.
                    escrever.executar({codigo, extrato, banco, conta, doArquivo[i].id.left(255),
                                       sha1(banco + QChar(0x1f) + conta + QChar(0x1f) + QStringLiteral("#%1").arg(codigo)), l.data,
                                       l.valor.paraBanco(), l.descricao.left(kDescricao), l.documento.left(kDocumento),
                                       l.valor.isZero() ? 1 : 0});
                    ++r.novas;
                    if (l.valor.isZero())
                        ++r.ignoradas;
                }
                // lidas keeps the running count across statements, so later statements continue
                // the progress count.
                r.lidas += e.linhas.size();
                TDataSet::executar(conexao, QStringLiteral("UPDATE EXTRATOS SET EXT_NOVAS = ? WHERE EXT_CODIGO = ?"), {novas, extrato});
            }
            // The final 100% call can still cancel the import before the commit.
            if (progresso && !progresso(total, total))
                throw ECancelada();
            t.commit();
            r.ok = true;
            return r;
        } catch (const ECancelada &) {
            // The transaction rolls back: nothing of the file is kept.
            r = TImportacao();
            r.cancelada = true;
            r.erro = QStringLiteral("Importação cancelada. Nenhuma linha foi importada.");
            return r;
        } catch (const EBancoErro &x) {
            // Only error -913 is retried, and only while attempts remain; the next attempt opens a
            // new transaction. Every other error, and the last conflict, ends with nothing
            // imported.
            if (x.codigo() == -913 && tentativa < kTentativas)
                continue;
            r = TImportacao();
            r.erro = QStringLiteral("Erro ao gravar o extrato. Nenhuma linha foi importada.\n\nDados técnicos do erro: \"%1\"")
                         .arg(x.mensagem());
            return r;
        }
    }
}

TResultado excluirLinhas(const QVector<qlonglong> &codigos, const TSessao &sessao)
{
    if (TResultado r = TResultado::exigir(sessao, kChave); !r.ok)
        return r;
    if (codigos.isEmpty())
        return recusa(QStringLiteral("Escolha as linhas a excluir."));
    const QString &conexao = sessao.conexao();
    try {
        TTransacao t(conexao);
        for (const qlonglong c : codigos) {
            // COALESCE makes an unlinked line read as 0, while a line that no longer exists reads
            // as a null value.
            const QVariant caixa = TDataSet::valorUnico(conexao, QStringLiteral("SELECT COALESCE(EL_CAIXA, 0) FROM EXTRATO_LINHAS WHERE "
                                                                                "EL_CODIGO = ?"),
                                                        {c});
            if (caixa.isNull())
                continue; // removed meanwhile
            // A single reconciled line refuses the whole call. It returns before t.commit(), so
            // the deletes done earlier in the loop are not committed here.
            if (caixa.toLongLong() != 0)
                return recusa(QStringLiteral("Há linhas conciliadas entre as escolhidas: desfaça a conciliação delas antes de excluí-las."));
            // The EL_CAIXA IS NULL guard keeps a line reconciled between the check and the delete.
            TDataSet::executar(conexao, QStringLiteral("DELETE FROM EXTRATO_LINHAS WHERE EL_CODIGO = ? AND EL_CAIXA IS NULL"), {c});
        }
        // An import left without lines goes too, with the balance it brought.
        TDataSet::executar(conexao, QStringLiteral("DELETE FROM EXTRATOS X WHERE NOT EXISTS (SELECT 1 FROM EXTRATO_LINHAS L WHERE "
                                                   "L.EL_EXTRATO = X.EXT_CODIGO)"));
        t.commit();
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return TResultado::sucesso();
}

TResultado excluirImportacao(qlonglong extrato, const TSessao &sessao)
{
    if (TResultado r = TResultado::exigir(sessao, kChave); !r.ok)
        return r;
    const QString &conexao = sessao.conexao();
    try {
        TTransacao t(conexao);
        // Reconciled lines block deleting the import; their count goes into the refusal.
        const int conciliadas = TDataSet::valorUnico(conexao, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_EXTRATO = ? "
                                                                             "AND EL_CAIXA IS NOT NULL"),
                                                     {extrato})
                                    .toInt();
        if (conciliadas > 0)
            return recusa(QStringLiteral("A importação tem %1 linha(s) conciliada(s): desfaça a conciliação delas antes de excluí-la.")
                              .arg(conciliadas));
        // The lines are deleted before the header they belong to.
        TDataSet::executar(conexao, QStringLiteral("DELETE FROM EXTRATO_LINHAS WHERE EL_EXTRATO = ?"), {extrato});
        TDataSet::executar(conexao, QStringLiteral("DELETE FROM EXTRATOS WHERE EXT_CODIGO = ?"), {extrato});
        t.commit();
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return TResultado::sucesso();
}

QVector<TLinha> linhas(const TSessao &sessao, const QDate &de, const QDate &ate, const QString &banco,
                       const QString &conta, int diasAntesDoVencimento)
{
    const QString &conexao = sessao.conexao();
    // One snapshot for the lines and every look-up behind the proposals (and one transaction
    // instead of one per statement).
    std::unique_ptr<TTransacao> leitura;
    // Opens its own read transaction only when none is active on the connection, and commits only
    // the one it opened.
    if (!TTransacao::ativa(conexao))
        leitura = std::make_unique<TTransacao>(conexao);
    // Column 11 (CRIADO) counts this line's own extract origin on its cash row, which tells a row
    // created here from one only linked. Column 14 lists the Receber or Pagar installments that
    // cash row settled.
    QString sql = QStringLiteral(
        "SELECT L.EL_CODIGO, L.EL_BANCO, L.EL_CONTA, L.EL_DATA, L.EL_VALOR, L.EL_DESCRICAO, L.EL_DOCUMENTO, L.EL_CAIXA, "
        "C.CAIXA_CONTA, C.CAIXA_DOCUMENTO, C.CAIXA_DATA, (SELECT COUNT(*) FROM CAIXA_ORIGEM O WHERE O.CO_CAIXA = L.EL_CAIXA "
        "AND O.CO_TIPO = ? AND O.CO_CODIGO = L.EL_CODIGO) AS CRIADO, L.EL_EXTRATO, L.EL_IGNORADA, (SELECT LIST(DISTINCT IIF(O.CO_TABELA = 'RECEBER', 'Receber', 'Pagar') || ' nº ' || "
        "O.CO_CODIGO, ', ') FROM CAIXA_ORIGEM O WHERE O.CO_CAIXA = L.EL_CAIXA AND O.CO_TABELA IN ('RECEBER', 'PAGAR')) AS PARCELAS "
        "FROM EXTRATO_LINHAS L LEFT JOIN CAIXA C ON "
        "C.CAIXA_CODIGO = L.EL_CAIXA WHERE L.EL_DATA BETWEEN ? AND ?");
    // The first parameter is the origin type used by the CRIADO subquery.
    QVariantList p{QString::fromLatin1(uCaixa::origem::kExtrato), de, ate};
    // When either filter is given, both are bound, so an empty bank or account matches only lines
    // with an empty value there.
    if (!banco.isEmpty() || !conta.isEmpty()) {
        sql += QStringLiteral(" AND L.EL_BANCO = ? AND L.EL_CONTA = ?");
        p << banco << conta;
    }
    sql += QStringLiteral(" ORDER BY L.EL_DATA, L.EL_CODIGO");
    TPreparada consulta(conexao, sql);
    QSqlQuery &q = consulta.executar(p);
    QVector<TLinha> r;
    while (q.next()) {
        TLinha l;
        l.codigo = q.value(0).toLongLong();
        l.banco = q.value(1).toString();
        l.conta = q.value(2).toString();
        l.data = q.value(3).toDate();
        l.valor = TDinheiro::deVariant(q.value(4));
        l.descricao = q.value(5).toString();
        l.documento = q.value(6).toString();
        l.caixa = q.value(7).toLongLong();
        l.extrato = q.value(12).toLongLong();
        // The ignored flag counts only for unlinked lines; a linked line is shown as Conciliado
        // whatever the flag says.
        if (!l.caixa && q.value(13).toInt())
            l.situacao = Situacao::Ignorada;
        if (l.caixa) {
            l.situacao = Situacao::Conciliado;
            l.criadoAqui = q.value(11).toInt() > 0;
            l.ligacao = textoCaixa(l.caixa, q.value(8).toString(), q.value(9).toString(), q.value(10).toDate());
            // What the row settled, so the grid and the print name it.
            const QString parcelas = q.value(14).toString().trimmed();
            if (!parcelas.isEmpty())
                l.ligacao += QStringLiteral(", baixa de ") + parcelas;
            if (l.criadoAqui)
                l.ligacao += QStringLiteral(" (lançado na conciliação)");
        }
        r.append(l);
    }
    // propor runs inside the same snapshot, before the commit.
    propor(r, sessao, diasAntesDoVencimento);
    if (leitura)
        leitura->commit();
    return r;
}

void propor(QVector<TLinha> &linhas, const TSessao &sessao, int diasAntesDoVencimento)
{
    const QString &conexao = sessao.conexao();
    QVector<int> pendentes;
    QDate menor, maior;
    for (int i = 0; i < linhas.size(); ++i) {
        TLinha &l = linhas[i];
        // Linked and ignored lines keep what they have. Every other line loses any earlier
        // proposal and becomes Pendente again before a new one is sought.
        if (l.caixa || l.situacao == Situacao::Ignorada)
            continue;
        l.proposta = TProposta();
        l.situacao = Situacao::Pendente;
        l.ligacao.clear();
        pendentes.append(i);
        if (!menor.isValid() || l.data < menor)
            menor = l.data;
        if (!maior.isValid() || l.data > maior)
            maior = l.data;
    }
    if (pendentes.isEmpty())
        return;
    // Oldest lines choose first, so a later import never takes a row from an earlier line.
    std::stable_sort(pendentes.begin(), pendentes.end(), [&](int a, int b) { return linhas[a].data < linhas[b].data; });

    // Every cash row not yet reconciled around the period, read once, by movement and day.
    struct Caixa { qlonglong codigo; QDate data; QString conta, documento; };
    // Keys are (movement in cents, Julian day). A line finds its candidates by exact amount and
    // day without scanning the book.
    QHash<QPair<qint64, qint64>, QVector<Caixa>> caixa;
    {
        // Read straight from the cursor: a quarter's book is tens of thousands of rows.
        TPreparada consulta(conexao, QStringLiteral("SELECT C.CAIXA_CODIGO, C.CAIXA_DATA, C.CAIXA_CONTA, C.CAIXA_DOCUMENTO, "
                                                    "COALESCE(C.CAIXA_ENTRADA, 0) + COALESCE(C.CAIXA_RJUROS, 0) - "
                                                    "COALESCE(C.CAIXA_SAIDA, 0) - COALESCE(C.CAIXA_PJUROS, 0) FROM CAIXA C WHERE "
                                                    "C.CAIXA_DATA BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM EXTRATO_LINHAS L "
                                                    "WHERE L.EL_CAIXA = C.CAIXA_CODIGO) ORDER BY C.CAIXA_CODIGO + 0"));
        // The window reaches kDiasCaixa days beyond the earliest and latest pending lines, so
        // lines at the edges still see rows up to 3 days away.
        QSqlQuery &q = consulta.executar({menor.addDays(-kDiasCaixa), maior.addDays(kDiasCaixa)});
        while (q.next()) {
            const QDate dia = q.value(1).toDate();
            // The movement is entries plus interest received, minus exits and interest paid.
            // Example: entrada 100 and rjuros 5 give 105.00, or 10500 cents.
            caixa[{centavos(q.value(4)), dia.toJulianDay()}].append(
                {q.value(0).toLongLong(), dia, q.value(2).toString(), q.value(3).toString()});
        }
    }
    QSet<qlonglong> caixaUsado;
    // The nearest day first; on the same distance, a row whose document the line names.
    const auto caixaDaLinha = [&](const TLinha &l, const QString &descricao) -> const Caixa * {
        for (int k = 0; k <= kDiasCaixa; ++k) {
            const Caixa *livre = nullptr;
            for (const int lado : {-1, 1}) {
                if (k == 0 && lado == 1)
                    break;
                const auto it = caixa.constFind({l.valor.centavos(), l.data.toJulianDay() + lado * k});
                if (it == caixa.constEnd())
                    continue;
                for (const Caixa &c : *it) {
                    if (caixaUsado.contains(c.codigo))
                        continue;
                    // A row whose document the description names returns at once, even when a
                    // plain free row was seen first at the same distance.
                    if (contemPalavras(descricao, normalizar(c.documento)))
                        return &c;
                    if (!livre)
                        livre = &c;
                }
            }
            if (livre)
                return livre;
        }
        return nullptr;
    };

    // Open installments of one amount, read once per kind and amount, by due date, with the
    // words their document and counterparty name start with.
    struct Parcela { qlonglong codigo; QString documento, nome, documentoN, nomeN; QDate vencimento, emissao; };
    struct Grupo {
        QVector<Parcela> v;   // dated ones first, by due date
        // One past the last dated installment. Since dated ones are sorted first, the indices
        // below datadas are exactly the dated ones.
        int datadas = 0;
        // The first word of each normalised document and name, mapped to installment indices. Only
        // installments sharing a word with the description get scored.
        QHash<QString, QVector<int>> porPalavra;
        QVector<bool> usada;
    };
    QHash<QString, Grupo> grupos;
    std::map<QString, std::unique_ptr<TPreparada>> consultas;
    // The open amounts of each kind, read once through the index of what is open: a line whose
    // amount no open installment has costs no look-up.
    QHash<QString, QSet<qint64>> valoresAbertos;
    // The first call for a table reads every distinct open amount of that table into a set. Later
    // lines of any amount are checked against the set without a query.
    const auto temValor = [&](const TConta &c, TDinheiro valor) {
        auto it = valoresAbertos.find(c.tabela);
        if (it == valoresAbertos.end()) {
            it = valoresAbertos.insert(c.tabela, {});
            TPreparada v(conexao, QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 > 0").arg(abertoIndexado(c), c.tabela));
            QSqlQuery &q = v.executar({});
            while (q.next())
                it->insert(centavos(q.value(0)));
        }
        return it->contains(valor.centavos());
    };
    const auto abertas = [&](const TConta &c, TDinheiro valor) -> Grupo & {
        // The key is the table name followed by the cents, so receivables and payables of the same
        // amount form separate groups.
        const QString k = c.tabela + QString::number(valor.centavos());
        auto it = grupos.find(k);
        if (it != grupos.end())
            return *it;
        Grupo &g = grupos[k];
        // An amount with nothing open still leaves an empty group cached under its key, so it is
        // not asked for again.
        if (!temValor(c, valor))
            return g;
        // Prepared once per kind: a statement of thousands of debits asks for hundreds of amounts.
        std::unique_ptr<TPreparada> &consulta = consultas[c.tabela];
        if (!consulta)
            consulta = std::make_unique<TPreparada>(
                conexao, QStringLiteral("SELECT P.%1, P.%2, P.%3, X.%4, P.%10 FROM %5 P LEFT JOIN %6 X ON X.%7 = P.%8 WHERE %9 = ?")
                             .arg(c.cCodigo, c.cDocumento, c.cDtVencimento, c.cContraparteNome, c.tabela, c.tabelaContraparte,
                                  c.cContraparteCodigo, c.cContraparte, abertoIndexado(c))
                             .arg(c.cDtEmissao));
        QSqlQuery &q = consulta->executar({valor.paraBanco()});
        while (q.next()) {
            // The columns come back in this order: code, document, due date, counterparty name,
            // issue date. The normalised forms are filled in just below.
            Parcela p{q.value(0).toLongLong(), q.value(1).toString(), q.value(3).toString(), {}, {}, q.value(2).toDate(),
                      q.value(4).toDate()};
            p.documentoN = normalizar(p.documento);
            p.nomeN = normalizar(p.nome);
            g.v.append(p);
        }
        // Dated installments come first, by due date; undated ones follow in the order they were
        // read.
        std::stable_sort(g.v.begin(), g.v.end(), [](const Parcela &a, const Parcela &b) {
            if (a.vencimento.isValid() != b.vencimento.isValid())
                return a.vencimento.isValid();
            return a.vencimento < b.vencimento;
        });
        g.usada.fill(false, g.v.size());
        for (int i = 0; i < g.v.size(); ++i) {
            if (g.v[i].vencimento.isValid())
                g.datadas = i + 1;
            for (const QString &t : {g.v[i].documentoN, g.v[i].nomeN})
                if (!t.isEmpty())
                    g.porPalavra[t.section(QLatin1Char(' '), 0, 0)].append(i);
        }
        return g;
    };
    // The clients (credits) or suppliers (debits) of the register by the first word of their
    // names, read once per kind when a line's description is looked at for them.
    QHash<QString, QHash<QString, QVector<QString>>> nomes;
    // The first read of a counterparty table indexes every normalised name by its first word. A
    // line names someone when one of those names appears as whole words in its description.
    const auto nomeiaAlguem = [&](const TConta &c, const QString &descricao) {
        auto it = nomes.find(c.tabelaContraparte);
        if (it == nomes.end()) {
            it = nomes.insert(c.tabelaContraparte, {});
            TPreparada n(conexao, QStringLiteral("SELECT %1 FROM %2").arg(c.cContraparteNome, c.tabelaContraparte));
            QSqlQuery &q = n.executar({});
            while (q.next()) {
                const QString nome = normalizar(q.value(0).toString());
                if (!nome.isEmpty())
                    (*it)[nome.section(QLatin1Char(' '), 0, 0)].append(nome);
            }
        }
        for (const QString &palavra : descricao.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            for (const QString &nome : it->value(palavra))
                if (contemPalavras(descricao, nome))
                    return true;
        return false;
    };
    // An installment is proposed only for a line dated on or after its issue. One whose document
    // or counterparty the description names comes first (the document counts more), then the
    // nearest due date. A line naming a client or supplier gets nothing else; an unnamed line
    // only the one installment open of its amount, due no later than the line's date plus the
    // days the settings allow.
    const auto parcelaDaLinha = [&](const TConta &c, Grupo &g, const TLinha &l, const QString &descricao) -> int {
        // An undated installment gets the largest distance, so on an equal weight a dated one
        // always wins.
        const auto distancia = [&](int i) {
            return i < g.datadas ? qAbs(g.v[i].vencimento.daysTo(l.data)) : std::numeric_limits<qint64>::max();
        };
        const auto emitida = [&](int i) { return !g.v[i].emissao.isValid() || g.v[i].emissao <= l.data; };
        int melhor = -1, melhorPeso = 0;
        for (const QString &palavra : descricao.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            for (int i : g.porPalavra.value(palavra)) {
                if (g.usada[i] || !emitida(i))
                    continue;
                // The weight is 2 for the document named, 1 for the counterparty named, and 3 for
                // both. A document match therefore beats any name-only match.
                const int peso = (contemPalavras(descricao, g.v[i].documentoN) ? 2 : 0) + (contemPalavras(descricao, g.v[i].nomeN) ? 1 : 0);
                if (peso > melhorPeso || (peso > 0 && peso == melhorPeso && distancia(i) < distancia(melhor))) {
                    melhor = i;
                    melhorPeso = peso;
                }
            }
        }
        if (melhor >= 0)
            return melhor;
        // Without a named match, a proposal is made only when exactly one installment of the
        // amount is open, unused and issued by the line's date.
        if (g.v.size() != 1 || g.usada[0] || !emitida(0))
            return -1;
        // Example: a line on 01/03 with 5 days allowed refuses an installment due on 10/03, since
        // that is later than 06/03. Undated installments pass this test.
        if (g.v[0].vencimento.isValid() && g.v[0].vencimento > l.data.addDays(diasAntesDoVencimento))
            return -1;
        if (nomeiaAlguem(c, descricao))
            return -1;
        return 0;
    };

    // Lines are visited oldest first, so caixaUsado and g.usada give each cash row and installment
    // to the earliest line that matches it.
    for (int i : pendentes) {
        TLinha &l = linhas[i];
        // The line's document is searched together with its description.
        const QString descricao = normalizar(l.descricao + QLatin1Char(' ') + l.documento);
        if (const Caixa *c = caixaDaLinha(l, descricao)) {
            caixaUsado.insert(c->codigo);
            l.proposta = {TProposta::Tipo::Caixa, c->codigo, textoCaixa(c->codigo, c->conta, c->documento, c->data)};
        } else if (!l.valor.isZero()) {
            const TConta &c = l.valor.positivo() ? contaReceber() : contaPagar();
            // Groups are keyed by the absolute amount: a debit of -50.00 searches payables open at
            // 50.00.
            Grupo &g = abertas(c, l.valor.positivo() ? l.valor : -l.valor);
            const int p = parcelaDaLinha(c, g, l, descricao);
            if (p >= 0) {
                g.usada[p] = true;
                const Parcela &x = g.v[p];
                l.proposta = {c.sentido == TConta::Sentido::Entrada ? TProposta::Tipo::Receber : TProposta::Tipo::Pagar,
                              x.codigo, textoParcela(c, x.codigo, x.documento, x.nome, x.vencimento)};
            }
        }
        if (l.proposta.tipo != TProposta::Tipo::Nenhuma) {
            l.situacao = Situacao::Sugerido;
            l.ligacao = l.proposta.texto;
        }
    }
}

namespace {

// Links the line to the cash row inside the caller's transaction; refuses a line another
// machine reconciled meanwhile.
void ligar(qlonglong linha, qlonglong caixa, const QVariant &quitacaoAntes, const QString &conexao)
{
    // Zero updated rows means the line is gone or already linked. The throw makes the caller's
    // transaction fail instead of linking twice.
    if (TDataSet::executar(conexao,
                           QStringLiteral("UPDATE EXTRATO_LINHAS SET EL_CAIXA = ?, EL_QUIT_ANTES = ? WHERE EL_CODIGO = ? AND "
                                          "EL_CAIXA IS NULL"),
                           {caixa, quitacaoAntes, linha})
        == 0)
        throw EBancoErro(QStringLiteral("A linha do extrato já foi conciliada ou excluída por outro usuário."));
}

// The settlement takes the line's date with the current time of day.
QDateTime quandoDaLinha(const TLinha &l) { return QDateTime(l.data, QTime::currentTime()); }

// What the cash row moves (in plus interest received, less out and interest paid); NULL when it is gone.
QVariant movimento(qlonglong caixa, const QString &conexao)
{
    return TDataSet::valorUnico(conexao,
                                QStringLiteral("SELECT COALESCE(CAIXA_ENTRADA, 0) + COALESCE(CAIXA_RJUROS, 0) - COALESCE(CAIXA_SAIDA, 0) - "
                                               "COALESCE(CAIXA_PJUROS, 0) FROM CAIXA WHERE CAIXA_CODIGO = ?"),
                                {caixa});
}

} // namespace

TResultado conciliar(const TLinha &l, const TSessao &sessao)
{
    // Settling an installment asks, inside quitar, what the receiving or paying window asks.
    if (TResultado r = TResultado::exigir(sessao, kChave); !r.ok)
        return r;
    if (l.caixa)
        return recusa(QStringLiteral("Esta linha já está conciliada."));
    const QString &conexao = sessao.conexao();
    try {
        switch (l.proposta.tipo) {
        case TProposta::Tipo::Nenhuma:
            return recusa(QStringLiteral("Não há lançamento nem parcela para esta linha: crie um lançamento para ela."));
        case TProposta::Tipo::Caixa: {
            TTransacao t(conexao);
            const QVariant mov = movimento(l.proposta.codigo, conexao);
            // The proposed row is read again inside the transaction. A changed amount, or a row
            // gone since propor ran, is refused.
            if (mov.isNull() || centavos(mov) != l.valor.centavos())
                return recusa(QStringLiteral("O lançamento proposto foi alterado ou excluído. Atualize a lista."));
            ligar(l.codigo, l.proposta.codigo, QVariant(), conexao);
            t.commit();
            return TResultado::sucesso();
        }
        case TProposta::Tipo::Receber:
        case TProposta::Tipo::Pagar: {
            const TConta &c = l.proposta.tipo == TProposta::Tipo::Receber ? contaReceber() : contaPagar();
            uContaOperacoes::TQuitacao q;
            q.codigoParcela = l.proposta.codigo;
            q.valor = l.valor.positivo() ? l.valor : -l.valor;
            q.formaPagamento = formaDaLinha(l.descricao);
            q.quando = quandoDaLinha(l);
            // The settlement date it had, for the undo to put back (a partly settled installment has one).
            TDataSet a(conexao, QStringLiteral("qExtratoQuitacaoAntes"));
            // The installment's settlement date and time before this settlement are read, so
            // desfazer can put them back.
            a.setSQL(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?").arg(c.cDtQuitacao, c.cHrQuitacao, c.tabela, c.cCodigo),
                     {l.proposta.codigo});
            a.open();
            QVariant antes;
            // antes stays null when the installment had no valid settlement date.
            if (!a.isEmpty() && a.field(c.cDtQuitacao).toDate().isValid())
                antes = QDateTime(a.field(c.cDtQuitacao).toDate(), a.field(c.cHrQuitacao).toTime());
            a.close();
            // quitar calls this with the new cash row and its own connection. The origin is
            // recorded and the line linked in that same transaction, and a throw from ligar makes
            // the settlement fail with it.
            q.junto = [&](qlonglong caixa, const QString &cx) {
                uCaixa::registrarOrigens(caixa, {{QString::fromLatin1(uCaixa::origem::kExtrato), kTabelaLinhas, l.codigo}}, cx);
                ligar(l.codigo, caixa, antes, cx);
            };
            return uContaOperacoes::quitar(c, q, sessao);
        }
        }
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return TResultado();
}

QVector<TCaixaLivre> lancamentosParaLigar(const TLinha &l, const TSessao &sessao)
{
    TDataSet q(sessao.conexao(), QStringLiteral("qExtratoCaixaLivre"));
    // Returns up to 200 unlinked cash rows moving exactly the line's amount, the nearest date
    // first and then by code. Undated rows are measured as if dated 01/01/1900.
    q.setSQL(QStringLiteral("SELECT FIRST 200 C.CAIXA_CODIGO, C.CAIXA_DATA, C.CAIXA_CONTA, C.CAIXA_DOCUMENTO, C.CAIXA_OBS "
                            "FROM CAIXA C WHERE COALESCE(C.CAIXA_ENTRADA, 0) + COALESCE(C.CAIXA_RJUROS, 0) - "
                            "COALESCE(C.CAIXA_SAIDA, 0) - COALESCE(C.CAIXA_PJUROS, 0) = ? AND NOT EXISTS (SELECT 1 FROM "
                            "EXTRATO_LINHAS L WHERE L.EL_CAIXA = C.CAIXA_CODIGO) "
                            "ORDER BY ABS(DATEDIFF(DAY FROM COALESCE(C.CAIXA_DATA, DATE '1900-01-01') TO CAST(? AS DATE))), "
                            "C.CAIXA_CODIGO"),
             {l.valor.paraBanco(), l.data});
    q.open();
    QVector<TCaixaLivre> r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.field(QStringLiteral("CAIXA_CODIGO")).toLongLong(), q.field(QStringLiteral("CAIXA_DATA")).toDate(),
                  q.fieldTexto(QStringLiteral("CAIXA_CONTA")).trimmed(), q.fieldTexto(QStringLiteral("CAIXA_DOCUMENTO")).trimmed(),
                  q.fieldTexto(QStringLiteral("CAIXA_OBS")).simplified().left(80)});
    q.close();
    return r;
}

TResultado ligarLancamento(const TLinha &l, qlonglong caixa, const TSessao &sessao)
{
    if (TResultado r = TResultado::exigir(sessao, kChave); !r.ok)
        return r;
    if (l.caixa)
        return recusa(QStringLiteral("Esta linha já está conciliada."));
    const QString &conexao = sessao.conexao();
    try {
        TTransacao t(conexao);
        const QVariant mov = movimento(caixa, conexao);
        // The checks run in order inside the transaction: the row must exist, move the same cents,
        // and not be linked to any other line.
        if (mov.isNull())
            return recusa(QStringLiteral("O lançamento escolhido não existe mais. Atualize a lista."));
        if (centavos(mov) != l.valor.centavos())
            return recusa(QStringLiteral("O lançamento escolhido movimenta %1 e a linha do extrato %2: só se ligam valores iguais.")
                              .arg(funcaoMoeda::valorParaMoedaExibicao(TDinheiro::deVariant(mov)),
                                   funcaoMoeda::valorParaMoedaExibicao(l.valor)));
        if (TDataSet::valorUnico(conexao, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_CAIXA = ?"), {caixa}).toInt() > 0)
            return recusa(QStringLiteral("O lançamento escolhido já está conciliado com outra linha do extrato."));
        ligar(l.codigo, caixa, QVariant(), conexao);
        t.commit();
        return TResultado::sucesso();
    } catch (const EBancoErro &e) {
        return erro(e);
    }
}

QVector<TParcelaAberta> parcelasAbertas(const TLinha &l, const QString &filtro, const TSessao &sessao)
{
    // A debit settles payables; a credit or zero settles receivables.
    const TConta &c = l.valor.negativo() ? contaPagar() : contaReceber();
    // The two tables' columns carry their own prefixes: no alias needed on the installment's.
    QString sql = QStringLiteral("SELECT FIRST 500 %1, %2, %3, %4, %5 - COALESCE(%6, 0) AS ABERTO, X.%7 AS NOME "
                                 "FROM %8 LEFT JOIN %9 X ON X.%10 = %11 WHERE ")
                      .arg(c.cCodigo, c.cDocumento, c.cParcela, c.cDtVencimento, c.cVrTotal, c.cVrQuitado, c.cContraparteNome,
                           c.tabela, c.tabelaContraparte)
                      .arg(c.cContraparteCodigo, c.cContraparte)
                  + uConta::condicao(c, uConta::Situacao::Aberta);
    QVariantList p;
    if (!filtro.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (") + uCondicoes::contem(c.cDocumento, filtro.trimmed(), &p)
               + QStringLiteral(" OR ") + uCondicoes::contem(QStringLiteral("X.") + c.cContraparteNome, filtro.trimmed(), &p)
               + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY %1, %2").arg(c.cDtVencimento, c.cCodigo);
    TDataSet q(sessao.conexao(), QStringLiteral("qExtratoParcelasAbertas"));
    q.setSQL(sql, p);
    q.open();
    QVector<TParcelaAberta> r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.field(c.cCodigo).toLongLong(), q.fieldTexto(c.cDocumento).trimmed(), q.fieldTexto(c.cParcela).trimmed(),
                  q.fieldTexto(QStringLiteral("NOME")).trimmed(), q.field(c.cDtVencimento).toDate(),
                  TDinheiro::deVariant(q.field(QStringLiteral("ABERTO")))});
    q.close();
    return r;
}

TResultado quitarParcelas(const TLinha &l, const QVector<qlonglong> &parcelas, Falta falta, const TSessao &sessao)
{
    if (TResultado r = TResultado::exigir(sessao, kChave); !r.ok)
        return r;
    if (l.caixa)
        return recusa(QStringLiteral("Esta linha já está conciliada."));
    if (parcelas.isEmpty())
        return recusa(QStringLiteral("Escolha as parcelas que a linha quita."));
    if (l.valor.isZero())
        return recusa(QStringLiteral("Uma linha de valor zero não quita parcelas."));
    const TConta &c = l.valor.negativo() ? contaPagar() : contaReceber();
    const QString &conexao = sessao.conexao();
    const TDinheiro valor = l.valor.negativo() ? -l.valor : l.valor;
    try {
        // What is open now decides interest or discount; the spread reads it again under the lock
        // and refuses if another machine settled any meanwhile.
        TDinheiro aberto;
        QVariantList codigos;
        for (qlonglong k : parcelas)
            codigos << k;
        // One placeholder per chosen installment; three installments give "?,?,?".
        const QString marcas = QStringList(codigos.size(), QStringLiteral("?")).join(QLatin1Char(','));
        TDataSet q(conexao, QStringLiteral("qExtratoEscolhidas"));
        q.setSQL(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %1 IN (%9) ORDER BY %1")
                     .arg(c.cCodigo, c.cVrTotal, c.cVrQuitado, c.cConta, c.cDocumento, c.cDtQuitacao, c.cHrQuitacao, c.tabela,
                          marcas),
                 codigos);
        q.open();
        QString conta;
        QStringList documentos;
        // The latest settlement date any of them had, for the undo to put back where one stays partly settled.
        QDateTime antes;
        for (q.first(); !q.eof(); q.next()) {
            const TDinheiro quitado = TDinheiro::deVariant(q.field(c.cVrQuitado));
            // Sums what is still open across all the chosen installments, as of this read.
            aberto += uConta::emAberto(TDinheiro::deVariant(q.field(c.cVrTotal)), quitado);
            if (conta.isEmpty())
                conta = q.fieldTexto(c.cConta).trimmed();
            const QString doc = q.fieldTexto(c.cDocumento).trimmed();
            if (!doc.isEmpty() && !documentos.contains(doc))
                documentos << doc;
            const QDateTime dt(q.field(c.cDtQuitacao).toDate(), q.field(c.cHrQuitacao).toTime());
            // Among installments already partly settled, the latest settlement date and time is
            // kept for desfazer.
            if (quitado.positivo() && dt.date().isValid() && (!antes.isValid() || dt > antes))
                antes = dt;
        }
        q.close();
        // When nothing is left open, the refusal uses the account's own text for already settled.
        if (!aberto.positivo())
            return recusa(c.recusaJaQuitada);
        uContaOperacoes::TDistribuicao d;
        for (qlonglong k : parcelas)
            d.parcelas << k;
        // Example: a line of 120 against 100 open settles 100 with 20 as interest. A line of 80
        // settles 80, and the missing 20 becomes a discount only when falta is Desconto.
        d.valor = TDinheiro::menor(valor, aberto);
        d.juros = valor > aberto ? valor - aberto : TDinheiro();
        d.descontar = valor < aberto && falta == Falta::Desconto;
        d.formaPagamento = formaDaLinha(l.descricao);
        // The account and the joined documents are cut to 30 and 25 characters.
        d.contaLancamento = conta.left(30);
        d.documento = documentos.join(QLatin1Char(' ')).left(25);
        d.obs = l.descricao;
        d.quando = quandoDaLinha(l);
        d.junto = [&](qlonglong caixa, const QString &cx) {
            uCaixa::registrarOrigens(caixa, {{QString::fromLatin1(uCaixa::origem::kExtrato), kTabelaLinhas, l.codigo}}, cx);
            ligar(l.codigo, caixa, antes.isValid() ? QVariant(antes) : QVariant(), cx);
        };
        return uContaOperacoes::distribuir(c, d, sessao);
    } catch (const EBancoErro &e) {
        return erro(e);
    }
}

TResultado criarLancamento(const TLinha &l, const QString &contaCaixa, const TSessao &sessao)
{
    // Both the reconciliation key and the key for adding cash values are required; the first
    // refusal is returned.
    for (const QString &k : {kChave, QStringLiteral("AdicionarEditarValoresNoCaixa")})
        if (TResultado r = TResultado::exigir(sessao, k); !r.ok)
            return r;
    if (l.caixa)
        return recusa(QStringLiteral("Esta linha já está conciliada."));
    const QString conta = contaCaixa.trimmed();
    if (conta.isEmpty())
        return recusa(QStringLiteral("Informe a conta do lançamento."));
    if (l.valor.isZero())
        return recusa(QStringLiteral("Uma linha de valor zero não gera lançamento."));
    const QString &conexao = sessao.conexao();
    uCaixa::TLancamentoCaixa n;
    n.conta = conta.left(30);
    n.documento = l.documento.left(25);
    n.forma = formaDaLinha(l.descricao);
    n.obs = l.descricao;
    n.quando = quandoDaLinha(l);
    (l.valor.positivo() ? n.entrada : n.saida) = l.valor.positivo() ? l.valor : -l.valor;
    n.funcionario = sessao.usuarioCampo();
    n.origens = {{QString::fromLatin1(uCaixa::origem::kExtrato), kTabelaLinhas, l.codigo}};
    try {
        // The row is written, linked and its account remembered inside comSaldo. An out-of-range
        // value from it becomes the invalid-value refusal.
        uCaixa::comSaldo(
            [&](double) {
                const qlonglong caixa = uCaixa::gravar(n, conexao);
                ligar(l.codigo, caixa, QVariant(), conexao);
                // The account is remembered under the description's key, where contaLembrada finds
                // it for later lines. A description with no letters leaves nothing to remember.
                const QString chave = chaveDescricao(l.descricao);
                if (!chave.isEmpty())
                    TDataSet::executar(conexao, QStringLiteral("UPDATE OR INSERT INTO EXTRATO_CONTAS (EC_CHAVE, EC_CONTA) "
                                                               "VALUES (?, ?) MATCHING (EC_CHAVE)"),
                                       {chave, n.conta});
            },
            conexao);
    } catch (const uCaixa::EForaDaFaixa &) {
        return recusa(QStringLiteral("O valor informado não é válido!"));
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return TResultado::sucesso();
}

TResultado desfazer(const TLinha &l, const TSessao &sessao)
{
    // Removing a cash row the reconciliation wrote asks, inside excluirLancamento, the key of deleting cash rows.
    if (TResultado r = TResultado::exigir(sessao, kChave); !r.ok)
        return r;
    if (!l.caixa)
        return recusa(QStringLiteral("Esta linha não está conciliada."));
    const QString &conexao = sessao.conexao();
    try {
        bool criado = false;
        // The row counts as created here only when its origins include this line's own extract
        // origin.
        for (const uCaixa::TOrigem &o : uCaixa::origens(l.caixa, conexao))
            if (o.tipo == QLatin1String(uCaixa::origem::kExtrato) && o.codigo.toLongLong() == l.codigo)
                criado = true;
        if (!criado) {
            // A row that was only linked stays in the book; just the link and the saved settlement
            // date are cleared. Matching EL_CAIXA too means zero rows when someone already undid
            // it.
            if (TDataSet::executar(conexao,
                                   QStringLiteral("UPDATE EXTRATO_LINHAS SET EL_CAIXA = NULL, EL_QUIT_ANTES = NULL WHERE "
                                                  "EL_CODIGO = ? AND EL_CAIXA = ?"),
                                   {l.codigo, l.caixa})
                == 0)
                return recusa(QStringLiteral("A linha do extrato já foi desfeita por outro usuário."));
            return TResultado::sucesso();
        }
        // The row this reconciliation wrote goes, with the settlement it made (and the settlement
        // date the installment had before); the trigger on the cash book unlinks the line in the
        // same transaction.
        const TResultado r = uContaOperacoes::excluirLancamento(l.caixa, true, sessao, {}, [&](const QString &cx) {
            const QDateTime antes =
                TDataSet::valorUnico(cx, QStringLiteral("SELECT EL_QUIT_ANTES FROM EXTRATO_LINHAS WHERE EL_CODIGO = ?"), {l.codigo})
                    .toDateTime();
            // No saved date means there is nothing to restore before the row is removed.
            if (!antes.isValid())
                return;
            for (const uCaixa::TOrigem &o : uContaOperacoes::quitacoesDoLancamento(l.caixa, sessao)) {
                const TConta &c = o.tabela == contaReceber().tabela ? contaReceber() : contaPagar();
                // The saved date and time return only to installments with some amount still
                // settled; the condition skips those left at zero.
                TDataSet::executar(cx, QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 > 0")
                                           .arg(c.tabela, c.cDtQuitacao, c.cHrQuitacao, c.cCodigo, c.cVrQuitado),
                                   {antes.date(), antes.time(), o.codigo});
            }
            TDataSet::executar(cx, QStringLiteral("UPDATE EXTRATO_LINHAS SET EL_QUIT_ANTES = NULL WHERE EL_CODIGO = ?"), {l.codigo});
        });
        // Undone on purpose: nothing to tell about this line.
        if (r.ok)
            TDataSet::executar(conexao, QStringLiteral("UPDATE EXTRATO_LINHAS SET EL_DESLIGADA = NULL WHERE EL_CODIGO = ?"), {l.codigo});
        return r;
    } catch (const EBancoErro &e) {
        return erro(e);
    }
}

QStringList desligadas(const TSessao &sessao)
{
    const QString &conexao = sessao.conexao();
    QStringList r;
    TTransacao t(conexao);
    TPreparada q(conexao, QStringLiteral("SELECT EL_DATA, EL_VALOR, EL_DESCRICAO FROM EXTRATO_LINHAS WHERE EL_DESLIGADA IS NOT NULL "
                                         "ORDER BY EL_DATA, EL_CODIGO"));
    QSqlQuery &c = q.executar({});
    while (c.next())
        r << QStringLiteral("%1  %2  %3")
                 .arg(c.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                      funcaoMoeda::valorParaMoedaExibicao(TDinheiro::deVariant(c.value(1))), c.value(2).toString().left(60));
    if (!r.isEmpty())
        TDataSet::executar(conexao, QStringLiteral("UPDATE EXTRATO_LINHAS SET EL_DESLIGADA = NULL WHERE EL_DESLIGADA IS NOT NULL"));
    t.commit();
    return r;
}

QString chaveDescricao(const QString &descricao)
{
    // Example: "Pix recebido 12/03 João" becomes "PIX RECEBIDO 12/03 JOAO", then "PIX RECEBIDO
    // JOAO". Dropping words with digits lets lines that differ only in dates or numbers share one
    // key.
    static const QRegularExpression comDigito(QStringLiteral("\\S*\\d\\S*"));
    static const QRegularExpression outros(QStringLiteral("[^A-Z ]+"));
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    QString t = funcaoRemoverAcentos::removerAcentos(descricao).toUpper();
    t.replace(comDigito, QStringLiteral(" "));
    t.replace(outros, QStringLiteral(" "));
    t.replace(espacos, QStringLiteral(" "));
    return t.trimmed().left(120);
}

QString contaLembrada(const QString &descricao, const TSessao &sessao)
{
    const QString chave = chaveDescricao(descricao);
    // An empty key never reaches the database; it returns an empty account.
    if (chave.isEmpty())
        return QString();
    return TDataSet::valorUnico(sessao.conexao(), QStringLiteral("SELECT EC_CONTA FROM EXTRATO_CONTAS WHERE EC_CHAVE = ?"),
                                {chave})
        .toString()
        .trimmed();
}

TSaldos saldos(const QString &banco, const QString &conta, const TSessao &sessao)
{
    const QString &conexao = sessao.conexao();
    TSaldos s;
    TDataSet e(conexao, QStringLiteral("qExtratoSaldo"));
    // The latest statement of this bank and account with both a balance and its date set, ties
    // broken by the higher code. With none, temSaldo stays false.
    e.setSQL(QStringLiteral("SELECT FIRST 1 EXT_SALDO, EXT_DATA_SALDO FROM EXTRATOS WHERE EXT_BANCO = ? AND EXT_CONTA = ? AND "
                            "EXT_SALDO IS NOT NULL AND EXT_DATA_SALDO IS NOT NULL ORDER BY EXT_DATA_SALDO DESC, EXT_CODIGO DESC"),
             {banco, conta});
    e.open();
    if (e.isEmpty())
        return s;
    s.temSaldo = true;
    s.extrato = TDinheiro::deVariant(e.field(QStringLiteral("EXT_SALDO")));
    s.data = e.field(QStringLiteral("EXT_DATA_SALDO")).toDate();
    e.close();
    // The book's balance after its last entry dated on or before that day, in the book's order.
    s.caixa = uCaixa::saldoEm(s.data, conexao);
    // A positive difference means the statement shows more than the book on that day.
    s.diferenca = s.extrato - s.caixa;
    TDataSet p(conexao, QStringLiteral("qExtratoPendentes"));
    // Counts the unlinked, non-ignored lines of this account dated up to the balance day, with
    // their sum, as part of the explanation of the difference.
    p.setSQL(QStringLiteral("SELECT COUNT(*) AS N, SUM(EL_VALOR) AS SOMA FROM EXTRATO_LINHAS WHERE EL_BANCO = ? AND EL_CONTA = ? "
                            "AND EL_DATA <= ? AND EL_CAIXA IS NULL AND EL_IGNORADA = 0"),
             {banco, conta, s.data});
    p.open();
    s.pendentes = p.field(QStringLiteral("N")).toInt();
    s.somaPendentes = TDinheiro::deVariant(p.field(QStringLiteral("SOMA")));
    p.close();
    return s;
}

TTextosSaldos textos(const TSaldos &s, bool contaEscolhida)
{
    TTextosSaldos t;
    // Without a balance, the explanation depends on whether an account was chosen at all.
    if (!s.temSaldo) {
        t.extrato = QStringLiteral("Saldo do extrato: (sem saldo)");
        t.caixa = QStringLiteral("Saldo do caixa: -");
        t.diferenca = QStringLiteral("Diferença: -");
        t.explicacao = contaEscolhida ? QStringLiteral("Nenhum extrato desta conta trouxe o saldo final.")
                                      : QStringLiteral("Escolha uma conta bancária para comparar os saldos.");
        return t;
    }
    const QString dia = data(s.data);
    t.extrato = QStringLiteral("Saldo do extrato em %1: %2").arg(dia, funcaoMoeda::valorParaMoedaExibicao(s.extrato));
    t.caixa = QStringLiteral("Saldo do caixa em %1: %2").arg(dia, funcaoMoeda::valorParaMoedaExibicao(s.caixa));
    t.diferenca = QStringLiteral("Diferença: %1").arg(funcaoMoeda::valorParaMoedaExibicao(s.diferenca));
    t.explicacao = s.pendentes == 0
                       ? QStringLiteral("Todas as linhas do extrato até %1 estão conciliadas; a diferença está em lançamentos "
                                        "do caixa que não passaram pelo banco.")
                             .arg(dia)
                       : QStringLiteral("Linhas do extrato não conciliadas até %1: %2, somando %3. O restante da diferença está "
                                        "em lançamentos do caixa que não passaram pelo banco.")
                             .arg(dia)
                             .arg(s.pendentes)
                             .arg(funcaoMoeda::valorParaMoedaExibicao(s.somaPendentes));
    return t;
}

QStringList contasBancarias(const TSessao &sessao)
{
    TDataSet q(sessao.conexao(), QStringLiteral("qExtratoContas"));
    q.setSQL(QStringLiteral("SELECT DISTINCT EXT_BANCO, EXT_CONTA FROM EXTRATOS ORDER BY 1, 2"));
    q.open();
    QStringList r;
    for (q.first(); !q.eof(); q.next())
        r << q.fieldTexto(QStringLiteral("EXT_BANCO")).trimmed() + QLatin1Char('|') + q.fieldTexto(QStringLiteral("EXT_CONTA")).trimmed();
    q.close();
    return r;
}

// The header is normalised before hashing, so case, accents and punctuation in it do not change
// the key.
QString chaveLayout(const QString &cabecalho) { return sha1(normalizar(cabecalho)); }

QString layoutLembrado(const QString &chave, const TSessao &sessao)
{
    return TDataSet::valorUnico(sessao.conexao(), QStringLiteral("SELECT EY_MAPA FROM EXTRATO_LAYOUTS WHERE EY_CHAVE = ?"),
                                {chave})
        .toString();
}

void lembrarLayout(const QString &chave, const QString &mapa, const TSessao &sessao)
{
    // A refusal is thrown as EBancoErro carrying its text, since this function has no result to
    // return.
    if (const TResultado r = TResultado::exigir(sessao, kChave); !r.ok)
        throw EBancoErro(r.recusa.isEmpty() ? r.erroBanco : r.recusa);
    TDataSet::executar(sessao.conexao(),
                       QStringLiteral("UPDATE OR INSERT INTO EXTRATO_LAYOUTS (EY_CHAVE, EY_MAPA) VALUES (?, ?) MATCHING (EY_CHAVE)"),
                       {chave, mapa});
}

} // namespace uConciliacao
