#include "contas/uGraficosDados.h"

#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

namespace uGraficosDados {
namespace {

// Sums in centavos: a DECIMAL(15,2) sum times 100 is exact, and so is its BIGINT.
QString centavos(const QString &expressao, const QString &nome)
{
    return QStringLiteral("CAST(COALESCE(SUM(%1), 0) * 100 AS BIGINT) AS %2").arg(expressao, nome);
}

// The cash book's kept day totals (CAIXA_DIAS) summed per `grupo`, in the order TMovimento
// holds them: a year is 365 small rows, not a year of entries. The profit was summed per
// entry as the cash balance window computes it, so both windows agree on any period.
QString sqlMovimento(const QString &grupo, const QString &onde)
{
    return QStringLiteral("SELECT %1 AS PERIODO, ").arg(grupo)
           + QStringList{centavos(QStringLiteral("CD_ENTRADA"), QStringLiteral("ENTRADA")),
                         centavos(QStringLiteral("CD_SAIDA"), QStringLiteral("SAIDA")),
                         centavos(QStringLiteral("CD_RJUROS"), QStringLiteral("RJUROS")),
                         centavos(QStringLiteral("CD_PJUROS"), QStringLiteral("PJUROS")),
                         centavos(QStringLiteral("CD_LUCRO"), QStringLiteral("LUCRO"))}
                     .join(QStringLiteral(", "))
           + QStringLiteral(", MAX(CD_ULTIMO) AS ULTIMO FROM CAIXA_DIAS WHERE %1 GROUP BY %2 HAVING SUM(CD_LANCAMENTOS) > 0")
                 .arg(onde, grupo);
}

TMovimento lerMovimento(const TDataSet &q)
{
    TMovimento m;
    m.periodo = q.field(QStringLiteral("PERIODO")).toInt();
    m.entrada = q.field(QStringLiteral("ENTRADA")).toLongLong();
    m.saida = q.field(QStringLiteral("SAIDA")).toLongLong();
    m.rjuros = q.field(QStringLiteral("RJUROS")).toLongLong();
    m.pjuros = q.field(QStringLiteral("PJUROS")).toLongLong();
    m.lucro = q.field(QStringLiteral("LUCRO")).toLongLong();
    return m;
}

QVector<TMovimento> movimentos(const QString &conexao, const QString &sql, const QVariantList &parametros, bool comSaldo = false)
{
    TDataSet q(conexao, QStringLiteral("qGrafico"));
    q.setSQL(sql, parametros);
    q.open();
    QVector<TMovimento> r;
    for (q.first(); !q.eof(); q.next()) {
        TMovimento m = lerMovimento(q);
        if (comSaldo) {
            const QVariant s = q.field(QStringLiteral("SALDO"));
            m.temSaldo = !s.isNull();
            m.saldo = s.toLongLong();
        }
        r << m;
    }
    return r;
}

// Dates bound as [inicio, fim).
const QString kNoPeriodo = QStringLiteral("CD_DIA >= ? AND CD_DIA < ?");

} // namespace

QVector<TMovimento> caixaPorAno(const QString &conexao)
{
    return movimentos(conexao, sqlMovimento(QStringLiteral("EXTRACT(YEAR FROM CD_DIA)"), QStringLiteral("1 = 1"))
                          + QStringLiteral(" ORDER BY 1"),
                      {});
}

QVector<TMovimento> caixaPorMes(int ano, const QString &conexao)
{
    const QDate inicio(ano, 1, 1);
    return movimentos(conexao, sqlMovimento(QStringLiteral("EXTRACT(MONTH FROM CD_DIA)"), kNoPeriodo) + QStringLiteral(" ORDER BY 1"),
                      {inicio, inicio.addYears(1)});
}

QVector<TMovimento> caixaPorDia(int ano, int mes, const QString &conexao)
{
    const QDate inicio(ano, mes, 1);
    // The day's balance is the one its last entry in the book's order left.
    return movimentos(conexao, QStringLiteral("SELECT D.*, CAST(C.CAIXA_VATUAL * 100 AS BIGINT) AS SALDO FROM (%1) D "
                                     "LEFT JOIN CAIXA C ON C.CAIXA_CODIGO = D.ULTIMO ORDER BY D.PERIODO")
                          .arg(sqlMovimento(QStringLiteral("EXTRACT(DAY FROM CD_DIA)"), kNoPeriodo)),
                      {inicio, inicio.addMonths(1)}, true);
}

int primeiroAnoCaixa(const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qGrafico"));
    q.setSQL(QStringLiteral("SELECT MIN(CD_DIA) AS PRIMEIRA FROM CAIXA_DIAS WHERE CD_LANCAMENTOS > 0"));
    q.open();
    const QDate d = q.field(QStringLiteral("PRIMEIRA")).toDate();
    return d.isValid() ? d.year() : 0;
}

qint64 TInadimplencia::atrasado() const
{
    qint64 t = 0;
    for (qint64 v : faixas)
        t += v;
    return t;
}

double TInadimplencia::percentual() const
{
    const qint64 total = aberto();
    return total > 0 ? 100.0 * double(atrasado()) / double(total) : 0.0;
}

TInadimplencia inadimplencia(const QString &conexao, int limite)
{
    // What is open per due date (CONTAS_VENCIMENTOS) summed per age band (0: not yet due,
    // or no due date): a few thousand kept rows whatever today is. Open means received
    // below the total, nothing received counting as 0.
    TInadimplencia r;
    {
        TDataSet q(conexao, QStringLiteral("qGrafico"));
        q.setSQL(QStringLiteral(
            "SELECT CASE WHEN CV_VENCIMENTO IS NULL OR CV_VENCIMENTO >= CURRENT_DATE THEN 0 "
            "WHEN CURRENT_DATE - CV_VENCIMENTO <= 30 THEN 1 WHEN CURRENT_DATE - CV_VENCIMENTO <= 60 THEN 2 "
            "WHEN CURRENT_DATE - CV_VENCIMENTO <= 90 THEN 3 ELSE 4 END AS FAIXA, "
            "SUM(CV_PARCELAS) AS PARCELAS, CAST(SUM(CV_ABERTO) * 100 AS BIGINT) AS ABERTO "
            "FROM CONTAS_VENCIMENTOS WHERE CV_TABELA = 'RECEBER' GROUP BY 1"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const int faixa = q.field(QStringLiteral("FAIXA")).toInt();
            const qint64 aberto = q.field(QStringLiteral("ABERTO")).toLongLong();
            const int parcelas = q.field(QStringLiteral("PARCELAS")).toInt();
            if (faixa <= 0 || faixa > TInadimplencia::kFaixas) {
                r.emDia += aberto;
                r.parcelasEmDia += parcelas;
            } else {
                r.faixas[faixa - 1] += aberto;
                r.parcelasFaixa[faixa - 1] += parcelas;
            }
        }
    }
    if (limite <= 0)
        return r;
    // The clients who owe the most past-due money: clients from the largest whole open amount
    // down (RECEBER_CLIENTE_TOTAL), each one's past-due part summed from its own due dates
    // (RECEBER_ABERTO_CLIENTE). A client whose whole open amount is below the `limite`-th
    // past-due amount found cannot owe more, nor can any after it: reading stops there, with
    // the clients tied with it read for the order by name.
    const QString atrasadas = QStringLiteral("FROM RECEBER_ABERTO_CLIENTE A WHERE A.RAC_CLIENTE IS NOT DISTINCT FROM "
                                             "T.RCT_CLIENTE AND A.RAC_VENCIMENTO + 0 < CURRENT_DATE");
    TDataSet q(conexao, QStringLiteral("qGrafico"));
    q.setSQL(QStringLiteral("SELECT T.RCT_CLIENTE AS CLIENTE, CAST(T.RCT_ABERTO * 100 AS BIGINT) AS TOTAL, "
                            "(SELECT CAST(SUM(A.RAC_ABERTO) * 100 AS BIGINT) %1) AS ATRASADO, CL.CLI_NOME "
                            "FROM RECEBER_CLIENTE_TOTAL T LEFT JOIN CLIENTES CL ON CL.CLI_CODIGO = T.RCT_CLIENTE "
                            "ORDER BY T.RCT_ABERTO DESC")
                 .arg(atrasadas));
    q.open();
    QVector<TDevedor> devedores;
    QVector<qint64> maiores; // the `limite` largest past-due amounts found, largest first
    QSet<QString> vistos;
    for (q.first(); !q.eof(); q.next()) {
        if (maiores.size() >= limite && q.field(QStringLiteral("TOTAL")).toLongLong() < maiores.last())
            break;
        const QVariant cliente = q.field(QStringLiteral("CLIENTE"));
        const QString chave = cliente.isNull() ? QString() : cliente.toString();
        const QVariant valor = q.field(QStringLiteral("ATRASADO"));
        const qint64 atrasado = valor.toLongLong();
        // Nothing past due (an open amount is never zero or less).
        if (valor.isNull() || vistos.contains(chave))
            continue;
        vistos.insert(chave);
        TDevedor d;
        d.cliente = cliente;
        d.atrasado = atrasado;
        d.nome = cliente.isNull() ? QStringLiteral("(SEM CLIENTE)")
                 : q.fieldNulo(QStringLiteral("CLI_NOME"))
                     ? QStringLiteral("(CLIENTE %1 NÃO CADASTRADO)").arg(chave)
                     : q.fieldTexto(QStringLiteral("CLI_NOME")).trimmed();
        devedores << d;
        maiores.insert(std::upper_bound(maiores.begin(), maiores.end(), atrasado, std::greater<qint64>()), atrasado);
        if (maiores.size() > limite)
            maiores.removeLast();
    }
    q.close();
    std::sort(devedores.begin(), devedores.end(), [](const TDevedor &a, const TDevedor &b) {
        return a.atrasado != b.atrasado ? a.atrasado > b.atrasado : a.nome < b.nome;
    });
    if (devedores.size() > limite)
        devedores.resize(limite);
    // How many installments are late, for the clients shown only.
    TDataSet p(conexao, QStringLiteral("qGraficoParcelas"));
    for (TDevedor &d : devedores) {
        p.close();
        // By the client's index: "+ 0" keeps the engine off the due-date index, which would read
        // every client's past-due dates.
        const QString sql = QStringLiteral("SELECT SUM(RAC_PARCELAS) AS N FROM RECEBER_ABERTO_CLIENTE WHERE %1 "
                                           "AND RAC_VENCIMENTO + 0 < CURRENT_DATE");
        if (d.cliente.isNull())
            p.setSQL(sql.arg(QStringLiteral("RAC_CLIENTE IS NULL")));
        else
            p.setSQL(sql.arg(QStringLiteral("RAC_CLIENTE = ?")), {d.cliente});
        p.open();
        d.parcelas = p.field(QStringLiteral("N")).toInt();
    }
    p.close();
    r.maiores = devedores;
    return r;
}

QString nomeEmpresa(const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qGrafico"));
    q.setSQL(QStringLiteral("SELECT FIRST 1 EMP_NOME FROM EMPRESA"));
    q.open();
    return q.isEmpty() ? QString() : q.fieldTexto(QStringLiteral("EMP_NOME")).trimmed();
}

QString moeda(qint64 centavos)
{
    return funcaoMoeda::valorParaMoedaExibicao(TDinheiro::deCentavos(centavos));
}

QString nomeMes(int mes)
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QString nomeMesCurto(int mes)
{
    return nomeMes(mes).left(3);
}

QString textoPeriodo(const QDate &inicio, const QDate &fim)
{
    return inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace uGraficosDados
