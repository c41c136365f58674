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

const QString kSaldoAnterior = QStringLiteral(
    "SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO = (SELECT MAX (CAIXA_CODIGO) FROM CAIXA)");
// A writer that keeps losing the race (a busy server, several machines posting at
// once) keeps trying for this long rather than a fixed number of times; then it says so.
const qint64 kEsperaMaximaMs = 30000;

double lerSaldo(const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qSaldoAnterior"));
    q.setSQL(kSaldoAnterior);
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

} // namespace

QStringList formasPagamento()
{
    return {QStringLiteral("DINHEIRO"), QStringLiteral("PIX"), QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("CARTÃO DE DÉBITO"),
            QStringLiteral("DEPÓSITO BANCÁRIO"), QStringLiteral("BOLETO"), QStringLiteral("CARNÊ"),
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
        comSaldo([&](double anterior) { codigo = gravar(l, TDinheiro::deReais(anterior), conexao); }, conexao);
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
            exigirCadeiaAdiante(codigo, conexao);
            QString sql = QStringLiteral("UPDATE CAIXA SET CAIXA_CONTA = ?, CAIXA_DOCUMENTO = ?, CAIXA_DATA = ?, CAIXA_HORA = ?, "
                                         "CAIXA_VCUSTO = ?, CAIXA_ENTRADA = ?, CAIXA_SAIDA = ?, CAIXA_RJUROS = ?, "
                                         "CAIXA_PJUROS = ?, CAIXA_FPAGAMENTO = ?, CAIXA_FUNCIONARIO = ?, CAIXA_VCOMISSAO = ?, "
                                         "CAIXA_OBS = ?, CAIXA_VPAGAMENTO = ?");
            QVariantList params{l.conta, l.documento, l.quando.date(), l.quando.time(), l.custo.paraBanco(),
                                l.entrada.paraBanco(), l.saida.paraBanco(), l.rjuros.paraBanco(), l.pjuros.paraBanco(),
                                l.forma, l.funcionario, l.comissao.paraBanco(), l.obs, l.vpagamento};
            sql += QStringLiteral(" WHERE CAIXA_CODIGO = ?");
            params << codigo;
            TDataSet cmd(conexao, QStringLiteral("qCaixaAlterar"));
            cmd.setSQL(sql, params);
            if (cmd.execSQL() == 0)
                throw EBancoErro(QStringLiteral(
                    "O registro não foi encontrado no banco de dados: foi alterado ou excluído por outro usuário."));
            // A typed balance is a correction of its own: the difference between it and the balance
            // the row's movement gives is kept, so a later change of the row's amounts moves its
            // balance by the change, and the rows after it follow.
            if (saldoDigitado) {
                const TDinheiro antes = TDinheiro::deVariant(escalar(
                    conexao, QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO < ? ORDER BY CAIXA_CODIGO DESC"),
                    {codigo}));
                const TDinheiro diferenca = *saldoDigitado - saldoApos(antes, l.entrada, l.rjuros, l.saida, l.pjuros);
                executar(conexao, QStringLiteral("DELETE FROM CAIXA_ORIGEM WHERE CO_CAIXA = ? AND CO_TIPO = ?"),
                         {codigo, QString::fromLatin1(origem::kCorrecao)});
                registrarOrigens(codigo, {TOrigem{QString::fromLatin1(origem::kCorrecao), {}, {}, diferenca, {}}}, conexao);
            }
            refazerSaldos(codigo, conexao, progresso);
        },
        conexao);
}

qlonglong gravar(const TLancamentoCaixa &l, TDinheiro anterior, const QString &conexaoPedida)
{
    const QString &conexao = conexaoPedida;
    const TDinheiro saldo = saldoApos(anterior, l.entrada, l.rjuros, l.saida, l.pjuros);
    if (const char *campo = foraDaFaixa(l, saldo))
        throw EForaDaFaixa{QString::fromUtf8(campo)};
    const qlonglong codigo = escalar(conexao, QStringLiteral("SELECT GEN_ID(GEN_CAIXA_ID, 1) FROM RDB$DATABASE")).toLongLong();
    executar(conexao,
             QStringLiteral("INSERT INTO CAIXA (CAIXA_CODIGO, CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, "
                            "CAIXA_VCUSTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VATUAL, "
                            "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_OBS, CAIXA_VPAGAMENTO) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {codigo, l.conta, l.documento, l.quando.date(), l.quando.time(), l.custo.paraBanco(), l.entrada.paraBanco(),
              l.saida.paraBanco(), l.rjuros.paraBanco(), l.pjuros.paraBanco(), saldo.paraBanco(), l.forma, l.funcionario,
              l.comissao.paraBanco(), l.obs, l.vpagamento});
    registrarOrigens(codigo, l.origens, conexao);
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

namespace {

// Rows whose balance was typed by hand (a correction): each is the base the rows after it follow.
QVector<qlonglong> bases(const QString &conexao, qlonglong de, qlonglong ate)
{
    TDataSet q(conexao, QStringLiteral("qCaixaBases"));
    q.setSQL(QStringLiteral("SELECT DISTINCT CO_CAIXA FROM CAIXA_ORIGEM WHERE CO_TIPO = ? AND CO_CAIXA >= ? AND CO_CAIXA <= ? "
                            "ORDER BY CO_CAIXA"),
             {QString::fromLatin1(origem::kCorrecao), de, ate});
    q.open();
    QVector<qlonglong> r;
    for (q.first(); !q.eof(); q.next())
        r.append(q.field(QStringLiteral("CO_CAIXA")).toLongLong());
    q.close();
    return r;
}

// A correction row's balance is the one before it plus its movement plus the difference typed
// with it (the CO_VALOR of its CORRECAO origin); its stored balance beside what it should hold.
struct Marco {
    TDinheiro esperado, gravado;
};
Marco marco(const QString &conexao, qlonglong codigo, TDinheiro base)
{
    TDataSet q(conexao, QStringLiteral("qCaixaMarco"));
    q.setSQL(QStringLiteral("SELECT C.CAIXA_VATUAL, "
                            "COALESCE(C.CAIXA_ENTRADA, 0) + COALESCE(C.CAIXA_RJUROS, 0) - COALESCE(C.CAIXA_SAIDA, 0) "
                            "- COALESCE(C.CAIXA_PJUROS, 0) AS MOVIMENTO, "
                            "(SELECT COALESCE(SUM(O.CO_VALOR), 0) FROM CAIXA_ORIGEM O WHERE O.CO_CAIXA = C.CAIXA_CODIGO "
                            "AND O.CO_TIPO = ?) AS DIFERENCA FROM CAIXA C WHERE C.CAIXA_CODIGO = ?"),
             {QString::fromLatin1(origem::kCorrecao), codigo});
    q.open();
    Marco m{base + TDinheiro::deVariant(q.field(QStringLiteral("MOVIMENTO")))
                + TDinheiro::deVariant(q.field(QStringLiteral("DIFERENCA"))),
            TDinheiro::deVariant(q.field(QStringLiteral("CAIXA_VATUAL")))};
    q.close();
    return m;
}

// Walks the rows from `de` to `ate` through `procedimento` a block at a time, the chain starting
// at `base`; a correction row is handed to `aoMarco` with the balance it should hold, which the
// rows after it follow. `aoBloco` gets each block's result row; both say whether to go on.
void percorrer(const QString &conexao, qlonglong de, qlonglong ate, TDinheiro base, const QString &procedimento,
               const std::function<bool(TDataSet &, TDinheiro *base)> &aoBloco,
               const std::function<bool(qlonglong codigo, const Marco &)> &aoMarco,
               const std::function<void(double)> &progresso)
{
    QVector<qlonglong> marcos = bases(conexao, de, ate);
    marcos.append(ate + 1);
    qlonglong ini = de;
    for (qlonglong codigo : std::as_const(marcos)) {
        for (qlonglong a = ini; a < codigo; a += kBloco) {
            const qlonglong fim = std::min(codigo - 1, a + kBloco - 1);
            TDataSet q(conexao, QStringLiteral("qCaixaCadeia"));
            q.setSQL(QStringLiteral("SELECT * FROM %1(?, ?, ?)").arg(procedimento), {a, fim, base.paraBanco()});
            q.open();
            const bool seguir = aoBloco(q, &base);
            q.close();
            if (!seguir)
                return;
            if (progresso)
                progresso(double(fim - de + 1) / double(ate - de + 1));
        }
        if (codigo <= ate) {
            const Marco m = marco(conexao, codigo, base);
            if (!aoMarco(codigo, m))
                return;
            base = m.esperado;
        }
        ini = codigo + 1;
    }
}

} // namespace

qint64 refazerSaldos(qlonglong de, const QString &conexaoPedida, const std::function<void(double)> &progresso)
{
    const QString &conexao = conexaoPedida;
    const qlonglong maior = escalar(conexao, QStringLiteral("SELECT MAX(CAIXA_CODIGO) FROM CAIXA")).toLongLong();
    if (maior < de)
        return 0;
    const TDinheiro base = TDinheiro::deVariant(escalar(
        conexao, QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO < ? ORDER BY CAIXA_CODIGO DESC"), {de}));
    qint64 linhas = 0;
    percorrer(
        conexao, de, maior, base, QStringLiteral("CAIXA_REFAZER_SALDOS"),
        [&](TDataSet &q, TDinheiro *b) {
            *b = TDinheiro::deVariant(q.field(QStringLiteral("ULTIMO")));
            linhas += q.field(QStringLiteral("LINHAS")).toLongLong();
            return true;
        },
        [&](qlonglong codigo, const Marco &m) {
            ++linhas;
            if (!(m.gravado == m.esperado))
                executar(conexao, QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = ? WHERE CAIXA_CODIGO = ?"),
                         {m.esperado.paraBanco(), codigo});
            return true;
        },
        progresso);
    // The column is DECIMAL(15,2), kept as a 64-bit integer: the engine would store a balance
    // beyond its 13 digits without a word. Refused here, inside the caller's transaction, so
    // nothing of the recompute is kept.
    const QString limite = QStringLiteral("%1.%2").arg(TDinheiro::kMaximoCentavos / 100).arg(TDinheiro::kMaximoCentavos % 100, 2,
                                                                                           10, QLatin1Char('0'));
    const QVariant fora = escalar(conexao,
                                  QStringLiteral("SELECT FIRST 1 CAIXA_CODIGO FROM CAIXA WHERE CAIXA_CODIGO >= ? AND "
                                                 "(CAIXA_VATUAL > %1 OR CAIXA_VATUAL < -%1) ORDER BY CAIXA_CODIGO")
                                      .arg(limite),
                                  {de});
    if (!fora.isNull())
        throw EBancoErro(funcaoMoeda::mensagemLimite(QStringLiteral("Saldo"))
                         + QStringLiteral(" O saldo do lançamento nº %1 passaria dele; nada foi alterado.").arg(fora.toLongLong()));
    return linhas;
}

QVector<TCorrecao> correcoes(const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qCaixaCorrecoes"));
    q.setSQL(QStringLiteral("SELECT O.CO_CAIXA, C.CAIXA_DATA, SUM(O.CO_VALOR) AS DIFERENCA FROM CAIXA_ORIGEM O "
                            "JOIN CAIXA C ON C.CAIXA_CODIGO = O.CO_CAIXA WHERE O.CO_TIPO = ? "
                            "GROUP BY O.CO_CAIXA, C.CAIXA_DATA ORDER BY O.CO_CAIXA"),
             {QString::fromLatin1(origem::kCorrecao)});
    q.open();
    QVector<TCorrecao> r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.field(QStringLiteral("CO_CAIXA")).toLongLong(), q.field(QStringLiteral("CAIXA_DATA")).toDate(),
                  TDinheiro::deVariant(q.field(QStringLiteral("DIFERENCA")))});
    q.close();
    return r;
}

namespace {

// The first row from `de` to the last whose stored balance breaks the chain that starts at
// `base`; 0 when none.
qlonglong quebraDesde(const QString &conexao, qlonglong de, TDinheiro base, TDinheiro *esperado,
                      const std::function<void(double)> &progresso)
{
    const qlonglong maior = escalar(conexao, QStringLiteral("SELECT MAX(CAIXA_CODIGO) FROM CAIXA")).toLongLong();
    if (maior <= 0 || maior < de)
        return 0;
    qlonglong quebra = 0;
    percorrer(
        conexao, de, maior, base, QStringLiteral("CAIXA_PRIMEIRA_QUEBRA"),
        [&](TDataSet &q, TDinheiro *b) {
            const QVariant v = q.field(QStringLiteral("QUEBRA"));
            if (!v.isNull()) {
                quebra = v.toLongLong();
                if (esperado)
                    *esperado = TDinheiro::deVariant(q.field(QStringLiteral("ESPERADO")));
                return false;
            }
            *b = TDinheiro::deVariant(q.field(QStringLiteral("ULTIMO")));
            return true;
        },
        [&](qlonglong codigo, const Marco &m) {
            if (m.gravado == m.esperado)
                return true;
            quebra = codigo;
            if (esperado)
                *esperado = m.esperado;
            return false;
        },
        progresso);
    return quebra;
}

} // namespace

qlonglong primeiraQuebra(const QString &conexaoPedida, TDinheiro *esperado, const std::function<void(double)> &progresso)
{
    const QString &conexao = conexaoPedida;
    const qlonglong menor = escalar(conexao, QStringLiteral("SELECT MIN(CAIXA_CODIGO) FROM CAIXA")).toLongLong();
    return quebraDesde(conexao, menor, TDinheiro(), esperado, progresso);
}

void exigirCadeiaAdiante(qlonglong de, const QString &conexao)
{
    const TDinheiro base = TDinheiro::deVariant(escalar(
        conexao, QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO < ? ORDER BY CAIXA_CODIGO DESC"), {de}));
    if (const qlonglong q = quebraDesde(conexao, de, base, nullptr, {}))
        throw EQuebraAdiante{q};
}

QString textoQuebraAdiante(qlonglong caixa)
{
    return QStringLiteral("O saldo do caixa não confere a partir do lançamento nº %1, de antes desta alteração: refazer os "
                          "saldos seguintes corrigiria também essa diferença, sem que ninguém a visse. Nada foi alterado.\n\n"
                          "Use \"Corrigir Saldos\" (com uma cópia de segurança feita antes) e depois faça a alteração.")
        .arg(caixa);
}

} // namespace uCaixa
