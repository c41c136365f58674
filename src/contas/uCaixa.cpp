#include "contas/uCaixa.h"

#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace uCaixa {
namespace {

// A writer that keeps losing the race (a busy server, several machines posting at
// once) keeps trying for this long rather than a fixed number of times; then it says so.
const qint64 kEsperaMaximaMs = 30000;

double lerSaldo(const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qSaldoAnterior"));
    q.setSQL(QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA ORDER BY ") + ordem(true));
    q.open();
    const double v = q.isEmpty() ? 0.0 : q.field(QStringLiteral("CAIXA_VATUAL")).toDouble();
    q.close();
    return v;
}

const char *const kOutroComputador = "outro computador está alterando o caixa; tente de novo em instantes";

bool conflito(const EBancoErro &e)
{
    // -913 update conflict, -901 lock conflict / deadlock: another writer got there first.
    return e.codigo() == -913 || e.codigo() == -901 || e.mensagem().contains(QLatin1String("deadlock"), Qt::CaseInsensitive)
        || e.mensagem().contains(QLatin1String("update conflicts"), Qt::CaseInsensitive);
}

// Rows of the book recomputed or checked per statement, so a long run shows progress
// every second or so.
const qlonglong kBloco = 10000;

QVariant escalar(const QString &conexao, const QString &sql, const QVariantList &params = {})
{
    return TDataSet::valorUnico(conexao, sql, params);
}

void executar(const QString &conexao, const QString &sql, const QVariantList &params)
{
    TDataSet::executar(conexao, sql, params);
}

// The field of a row's amounts (or of its balance) that no money column holds; null when all fit.
const char *foraDaFaixa(const TLancamentoCaixa &l, TDinheiro saldo)
{
    const std::pair<const char *, TDinheiro> valores[] = {{"Custo", l.custo},       {"Entrada", l.entrada},
                                                          {"Saída", l.saida},       {"Juros Recebidos", l.rjuros},
                                                          {"Juros Pagos", l.pjuros}, {"Comissão", l.comissao},
                                                          {"Saldo", saldo}};
    for (const auto &v : valores)
        if (!v.second.cabeNaColuna())
            return v.first;
    return nullptr;
}

// A date or time bound as a parameter: NULL when it has none.
QVariant valor(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
QVariant valor(const QTime &t) { return t.isValid() ? QVariant(t) : QVariant(QMetaType::fromType<QTime>()); }

// One walk of the chain (CAIXA_CADEIA) from `de`, a block at a time, starting from `base`. With
// `gravar` every row out of line is rewritten; without, the walk stops at the first one (its code
// and expected balance in *quebra and *esperado). Returns the rows read.
qint64 cadeia(const QString &conexao, TPosicao de, TDinheiro base, bool gravar, qlonglong *quebra, TDinheiro *esperado,
              const std::function<void(double)> &progresso)
{
    // The share done is the share of the days walked, which costs nothing to know.
    QDate primeiro = de.data, ultimo;
    if (progresso) {
        ultimo = TDataSet::valorUnico(conexao, QStringLiteral("SELECT FIRST 1 CAIXA_DATA FROM CAIXA ORDER BY ") + ordem(true))
                     .toDate();
        if (!primeiro.isValid())
            primeiro = TDataSet::valorUnico(conexao, QStringLiteral("SELECT MIN(CAIXA_DATA) FROM CAIXA")).toDate();
    }
    qint64 linhas = 0;
    for (;;) {
        TDataSet q(conexao, QStringLiteral("qCaixaCadeia"));
        q.setSQL(QStringLiteral("SELECT * FROM CAIXA_CADEIA(?, ?, ?, ?, ?, ?)"),
                 {valor(de.data), valor(de.hora), de.codigo, base.paraBanco(), kBloco, gravar ? 1 : 0});
        q.open();
        const qint64 n = q.field(QStringLiteral("LINHAS")).toLongLong();
        linhas += n;
        base = TDinheiro::deVariant(q.field(QStringLiteral("ULTIMO")));
        const QVariant achada = q.field(QStringLiteral("QUEBRA"));
        const TPosicao fim{q.field(QStringLiteral("FD")).toDate(), q.field(QStringLiteral("FH")).toTime(),
                           q.field(QStringLiteral("FC")).toLongLong()};
        const TDinheiro deveria = TDinheiro::deVariant(q.field(QStringLiteral("ESPERADO")));
        const QVariant fora = q.field(QStringLiteral("FORA"));
        q.close();
        // Inside the caller's transaction: thrown, nothing of the change is kept.
        if (!fora.isNull())
            throw EBancoErro(funcaoMoeda::mensagemLimite(QStringLiteral("Saldo"))
                             + QStringLiteral(" O saldo do lançamento nº %1 passaria dele; nada foi alterado.").arg(fora.toLongLong()));
        if (!achada.isNull()) {
            if (quebra)
                *quebra = achada.toLongLong();
            if (esperado)
                *esperado = deveria;
            return linhas;
        }
        if (n < kBloco)
            return linhas;
        de = {fim.data, fim.hora, fim.codigo + 1};
        // A book of one day creeps on by the rows read.
        if (progresso)
            progresso(primeiro.isValid() && ultimo > primeiro && fim.data.isValid()
                          ? double(primeiro.daysTo(fim.data)) / double(primeiro.daysTo(ultimo))
                          : double(linhas) / double(linhas + kBloco));
    }
}

} // namespace

QString ordem(bool decrescente, const QString &apelido)
{
    const QString p = apelido.isEmpty() ? QString() : apelido + QLatin1Char('.');
    const QString d = decrescente ? QStringLiteral(" DESC") : QString();
    return p + QStringLiteral("CAIXA_DATA") + d + QStringLiteral(", ") + p + QStringLiteral("CAIXA_HORA") + d
        + QStringLiteral(", ") + p + QStringLiteral("CAIXA_CODIGO") + d;
}

bool antes(const TPosicao &a, const TPosicao &b)
{
    // As the engine sorts: no date (or no time) before any.
    const auto compara = [](bool va, bool vb, auto x, auto y) { return va != vb ? (va ? 1 : -1) : !va || x == y ? 0 : (x < y ? -1 : 1); };
    if (const int c = compara(a.data.isValid(), b.data.isValid(), a.data, b.data))
        return c < 0;
    if (const int c = compara(a.hora.isValid(), b.hora.isValid(), a.hora, b.hora))
        return c < 0;
    return a.codigo < b.codigo;
}

TPosicao posicao(qlonglong codigo, const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qCaixaPosicao"));
    q.setSQL(QStringLiteral("SELECT CAIXA_DATA, CAIXA_HORA FROM CAIXA WHERE CAIXA_CODIGO = ?"), {codigo});
    q.open();
    TPosicao p;
    if (!q.isEmpty())
        p = {q.field(QStringLiteral("CAIXA_DATA")).toDate(), q.field(QStringLiteral("CAIXA_HORA")).toTime(), codigo};
    q.close();
    return p;
}

TDinheiro saldoAntes(const TPosicao &p, const QString &conexao)
{
    return TDinheiro::deVariant(TDataSet::valorUnico(conexao, QStringLiteral("SELECT SALDO FROM CAIXA_SALDO_ANTES(?, ?, ?)"),
                                                     {valor(p.data), valor(p.hora), p.codigo}));
}

TDinheiro saldoEm(const QDate &dia, const QString &conexao)
{
    return TDinheiro::deVariant(TDataSet::valorUnico(
        conexao, QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA WHERE CAIXA_DATA <= ? ORDER BY ") + ordem(true), {dia}));
}

QStringList formasPagamento()
{
    return {QStringLiteral("DINHEIRO"), QStringLiteral("PIX"), QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("CARTÃO DE DÉBITO"),
            QStringLiteral("DEPÓSITO BANCÁRIO"), QStringLiteral("TRANSFERÊNCIA"), QStringLiteral("DÉBITO AUTOMÁTICO"),
            QStringLiteral("BOLETO"), QStringLiteral("CARNÊ"),
            QStringLiteral("CHEQUE"), QStringLiteral("OUTROS")};
}

QString legendaPeriodo(const QDate &inicio, const QDate &fim)
{
    return QStringLiteral("Exibindo valores com base nos laçamentos entre as datas: ")
        + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" e ") + fim.toString(QStringLiteral("dd/MM/yyyy"))
        + QLatin1Char('.');
}

double saldoAnterior(const QString &conexao) { return lerSaldo(conexao); }

double saldoApos(double anterior, double entrada, double rjuros, double saida, double pjuros)
{
    // In centavos, so the chain of balances never drifts. An amount no column holds
    // gives its plain sum, which posting then refuses.
    const TDinheiro d[5] = {TDinheiro::deReais(anterior), TDinheiro::deReais(entrada), TDinheiro::deReais(rjuros),
                            TDinheiro::deReais(saida), TDinheiro::deReais(pjuros)};
    for (const TDinheiro &x : d)
        if (!x.cabeNaColuna())
            return anterior + (entrada + rjuros) - (saida + pjuros);
    return saldoApos(d[0], d[1], d[2], d[3], d[4]).reais();
}

TDinheiro saldoApos(TDinheiro anterior, TDinheiro entrada, TDinheiro rjuros, TDinheiro saida, TDinheiro pjuros)
{
    return anterior + (entrada + rjuros) - (saida + pjuros);
}

void comSaldo(const std::function<void(double)> &unidade, const QString &conexaoPedida)
{
    const QString &conexao = conexaoPedida;
    QElapsedTimer relogio;
    relogio.start();
    for (int tentativa = 1;; ++tentativa) {
        try {
            TTransacao t(conexao);
            // The lock row queues every writer; the loser of a race gets a conflict and starts over
            // with a snapshot that includes the winner's entry.
            TDataSet trava(conexao, QStringLiteral("qTravaCaixa"));
            trava.setSQL(QStringLiteral("UPDATE CAIXA_TRAVA SET TRAVA_CONTADOR = TRAVA_CONTADOR + 1 WHERE TRAVA_ID = 1"));
            if (trava.execSQL() == 0) {
                trava.setSQL(QStringLiteral("INSERT INTO CAIXA_TRAVA (TRAVA_ID, TRAVA_CONTADOR) VALUES (1, 1)"));
                trava.execSQL();
            }
            unidade(lerSaldo(conexao));
            t.commit();
            return;
        } catch (const EBancoErro &e) {
            if (!conflito(e))
                throw;
            if (relogio.elapsed() >= kEsperaMaximaMs)
                throw EBancoErro(QString::fromUtf8(kOutroComputador), e.codigo());
            // Spread apart so the losers do not meet again at the same instant.
            QThread::msleep(std::min(5 * tentativa, 50) + QRandomGenerator::global()->bounded(20));
        }
    }
}

qlonglong lancar(const TLancamentoCaixa &l, const QString &conexaoPedida)
{
    const QString &conexao = conexaoPedida;
    qlonglong codigo = 0;
    try {
        comSaldo([&](double) { codigo = gravar(l, conexao); }, conexao);
    } catch (const EForaDaFaixa &e) {
        throw EBancoErro(funcaoMoeda::mensagemLimite(e.campo));
    }
    return codigo;
}

void alterar(qlonglong codigo, const TLancamentoCaixa &l, const TDinheiro *saldoDigitado, const QString &conexaoPedida,
             const std::function<void(double)> &progresso)
{
    const QString &conexao = conexaoPedida;
    if (const char *campo = foraDaFaixa(l, saldoDigitado ? *saldoDigitado : TDinheiro()))
        throw EBancoErro(funcaoMoeda::mensagemLimite(QString::fromUtf8(campo)));
    comSaldo(
        [&](double) {
            // Checked where the row stands now, before it moves.
            exigirCadeiaAdiante(codigo, conexao);
            const TPosicao antiga = posicao(codigo, conexao);
            QString sql = QStringLiteral("UPDATE CAIXA SET CAIXA_CONTA = ?, CAIXA_DOCUMENTO = ?, CAIXA_DATA = ?, CAIXA_HORA = ?, "
                                         "CAIXA_VCUSTO = ?, CAIXA_ENTRADA = ?, CAIXA_SAIDA = ?, CAIXA_RJUROS = ?, "
                                         "CAIXA_PJUROS = ?, CAIXA_FPAGAMENTO = ?, CAIXA_FUNCIONARIO = ?, CAIXA_VCOMISSAO = ?, "
                                         "CAIXA_OBS = ?, CAIXA_VPAGAMENTO = ?");
            QVariantList params{l.conta, l.documento, valor(l.quando.date()), valor(l.quando.time()), l.custo.paraBanco(),
                                l.entrada.paraBanco(), l.saida.paraBanco(), l.rjuros.paraBanco(), l.pjuros.paraBanco(),
                                l.forma, l.funcionario, l.comissao.paraBanco(), l.obs, l.vpagamento};
            sql += QStringLiteral(" WHERE CAIXA_CODIGO = ?");
            params << codigo;
            TDataSet cmd(conexao, QStringLiteral("qCaixaAlterar"));
            cmd.setSQL(sql, params);
            if (cmd.execSQL() == 0)
                throw EBancoErro(QStringLiteral(
                    "O registro não foi encontrado no banco de dados: foi alterado ou excluído por outro usuário."));
            // A new date moves the row: the balances from the earlier of its two places on change.
            const TPosicao nova{l.quando.date(), l.quando.time(), codigo};
            const TPosicao de = antes(nova, antiga) ? nova : antiga;
            // A typed balance is a correction of its own: the difference between it and the balance
            // the row's movement gives is kept, so a later change of the row's amounts moves its
            // balance by the change, and the rows after it follow. That difference is read once the
            // rows before its new place hold their balances without it.
            if (saldoDigitado) {
                executar(conexao, QStringLiteral("DELETE FROM CAIXA_ORIGEM WHERE CO_CAIXA = ? AND CO_TIPO = ?"),
                         {codigo, QString::fromLatin1(origem::kCorrecao)});
                refazerSaldos(de, conexao);
                const TDinheiro diferenca = *saldoDigitado - saldoGravado(codigo, conexao);
                registrarOrigens(codigo, {TOrigem{QString::fromLatin1(origem::kCorrecao), {}, {}, diferenca, {}}}, conexao);
                refazerSaldos(nova, conexao, progresso);
                return;
            }
            refazerSaldos(de, conexao, progresso);
        },
        conexao);
}

qlonglong gravar(const TLancamentoCaixa &l, const QString &conexaoPedida)
{
    const QString &conexao = conexaoPedida;
    if (const char *campo = foraDaFaixa(l, TDinheiro()))
        throw EForaDaFaixa{QString::fromUtf8(campo)};
    const qlonglong codigo = escalar(conexao, QStringLiteral("SELECT GEN_ID(GEN_CAIXA_ID, 1) FROM RDB$DATABASE")).toLongLong();
    // The newest code goes last among the rows of its date and time.
    const TPosicao aqui{l.quando.date(), l.quando.time(), codigo};
    const TDinheiro saldo = saldoApos(saldoAntes(aqui, conexao), l.entrada, l.rjuros, l.saida, l.pjuros);
    if (const char *campo = foraDaFaixa(l, saldo))
        throw EForaDaFaixa{QString::fromUtf8(campo)};
    executar(conexao,
             QStringLiteral("INSERT INTO CAIXA (CAIXA_CODIGO, CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, "
                            "CAIXA_VCUSTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VATUAL, "
                            "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_OBS, CAIXA_VPAGAMENTO) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {codigo, l.conta, l.documento, valor(l.quando.date()), valor(l.quando.time()), l.custo.paraBanco(),
              l.entrada.paraBanco(), l.saida.paraBanco(), l.rjuros.paraBanco(), l.pjuros.paraBanco(), saldo.paraBanco(), l.forma,
              l.funcionario, l.comissao.paraBanco(), l.obs, l.vpagamento});
    registrarOrigens(codigo, l.origens, conexao);
    // A row dated before others: the ones after it take its movement.
    cadeia(conexao, {aqui.data, aqui.hora, codigo + 1}, saldo, true, nullptr, nullptr, {});
    return codigo;
}

TDinheiro saldoGravado(qlonglong codigo, const QString &conexao)
{
    return TDinheiro::deVariant(
        TDataSet::valorUnico(conexao, QStringLiteral("SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO = ?"), {codigo}));
}

TLancamentoCaixa lancamento(qlonglong codigo, const QString &conexaoPedida)
{
    TDataSet c(conexaoPedida, QStringLiteral("qCaixaLancamento"));
    c.setSQL(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = ?"), {codigo});
    c.open();
    TLancamentoCaixa l;
    if (c.isEmpty())
        return l;
    const auto d = [&c](const char *n) { return TDinheiro::deVariant(c.field(QString::fromLatin1(n))); };
    l.conta = c.field(QStringLiteral("CAIXA_CONTA")).toString();
    l.documento = c.field(QStringLiteral("CAIXA_DOCUMENTO")).toString();
    l.quando = QDateTime(c.field(QStringLiteral("CAIXA_DATA")).toDate(), c.field(QStringLiteral("CAIXA_HORA")).toTime());
    l.custo = d("CAIXA_VCUSTO");
    l.entrada = d("CAIXA_ENTRADA");
    l.saida = d("CAIXA_SAIDA");
    l.rjuros = d("CAIXA_RJUROS");
    l.pjuros = d("CAIXA_PJUROS");
    l.comissao = d("CAIXA_VCOMISSAO");
    l.forma = c.field(QStringLiteral("CAIXA_FPAGAMENTO")).toString();
    l.funcionario = c.field(QStringLiteral("CAIXA_FUNCIONARIO"));
    l.obs = c.fieldTexto(QStringLiteral("CAIXA_OBS"));
    l.vpagamento = c.field(QStringLiteral("CAIXA_VPAGAMENTO"));
    c.close();
    return l;
}

void registrarOrigens(qlonglong caixa, const QVector<TOrigem> &lista, const QString &conexaoPedida)
{
    const QString &conexao = conexaoPedida;
    for (const TOrigem &o : lista)
        executar(conexao,
                 QStringLiteral("INSERT INTO CAIXA_ORIGEM (CO_CAIXA, CO_TIPO, CO_TABELA, CO_CODIGO, CO_VALOR, CO_JUROS) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {caixa, o.tipo, o.tabela.isEmpty() ? QVariant() : QVariant(o.tabela), o.codigo, o.valor.paraBanco(),
                  o.juros.paraBanco()});
}

QVector<TOrigem> origens(qlonglong caixa, const QString &conexaoPedida)
{
    TDataSet q(conexaoPedida, QStringLiteral("qCaixaOrigens"));
    q.setSQL(QStringLiteral("SELECT CO_TIPO, CO_TABELA, CO_CODIGO, CO_VALOR, CO_JUROS FROM CAIXA_ORIGEM WHERE CO_CAIXA = ?"),
             {caixa});
    q.open();
    QVector<TOrigem> r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.fieldTexto(QStringLiteral("CO_TIPO")).trimmed(), q.fieldTexto(QStringLiteral("CO_TABELA")).trimmed(),
                  q.field(QStringLiteral("CO_CODIGO")), TDinheiro::deVariant(q.field(QStringLiteral("CO_VALOR"))),
                  TDinheiro::deVariant(q.field(QStringLiteral("CO_JUROS")))});
    q.close();
    return r;
}

qint64 refazerSaldos(const TPosicao &de, const QString &conexao, const std::function<void(double)> &progresso)
{
    return cadeia(conexao, de, saldoAntes(de, conexao), true, nullptr, nullptr, progresso);
}

QVector<TCorrecao> correcoes(const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qCaixaCorrecoes"));
    q.setSQL(QStringLiteral("SELECT O.CO_CAIXA, C.CAIXA_DATA, C.CAIXA_HORA, C.CAIXA_CODIGO, SUM(O.CO_VALOR) AS DIFERENCA "
                            "FROM CAIXA_ORIGEM O JOIN CAIXA C ON C.CAIXA_CODIGO = O.CO_CAIXA WHERE O.CO_TIPO = ? "
                            "GROUP BY O.CO_CAIXA, C.CAIXA_DATA, C.CAIXA_HORA, C.CAIXA_CODIGO ORDER BY ")
                 + ordem(false, QStringLiteral("C")),
             {QString::fromLatin1(origem::kCorrecao)});
    q.open();
    QVector<TCorrecao> r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.field(QStringLiteral("CO_CAIXA")).toLongLong(), q.field(QStringLiteral("CAIXA_DATA")).toDate(),
                  TDinheiro::deVariant(q.field(QStringLiteral("DIFERENCA")))});
    q.close();
    return r;
}

qlonglong primeiraQuebra(const QString &conexao, TDinheiro *esperado, const std::function<void(double)> &progresso)
{
    qlonglong quebra = 0;
    cadeia(conexao, TPosicao(), TDinheiro(), false, &quebra, esperado, progresso);
    return quebra;
}

void exigirCadeiaAdiante(qlonglong de, const QString &conexao)
{
    const TPosicao p = posicao(de, conexao);
    if (p.codigo == 0)
        return; // gone: the change itself finds it missing
    qlonglong quebra = 0;
    cadeia(conexao, p, saldoAntes(p, conexao), false, &quebra, nullptr, {});
    if (quebra)
        throw EQuebraAdiante{quebra};
}

QString textoQuebraAdiante(qlonglong caixa)
{
    return QStringLiteral("O saldo do caixa não confere a partir do lançamento nº %1, de antes desta alteração: refazer os "
                          "saldos seguintes corrigiria também essa diferença, sem que ninguém a visse. Nada foi alterado.\n\n"
                          "Use \"Corrigir Saldos\" (com uma cópia de segurança feita antes) e depois faça a alteração.")
        .arg(caixa);
}

} // namespace uCaixa
