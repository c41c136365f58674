#include "contas/uCaixa.h"

#include "contas/uContexto.h"
#include "platform/uDataSet.h"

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
// once) keeps trying for this long rather than a fixed number of times.
const qint64 kEsperaMaximaMs = 120000;

double lerSaldo(const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qSaldoAnterior"));
    q.setSQL(kSaldoAnterior);
    q.open();
    const double v = q.isEmpty() ? 0.0 : q.field(QStringLiteral("CAIXA_VATUAL")).toDouble();
    q.close();
    return v;
}

bool conflito(const EBancoErro &e)
{
    // -913 update conflict, -901 lock conflict / deadlock: another writer got there first.
    return e.codigo() == -913 || e.codigo() == -901 || e.mensagem().contains(QLatin1String("deadlock"), Qt::CaseInsensitive)
        || e.mensagem().contains(QLatin1String("update conflicts"), Qt::CaseInsensitive);
}

double valor(TDataSet *ds, const char *campo)
{
    const QVariant v = ds->field(QString::fromLatin1(campo));
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

QStringList formasPagamento()
{
    return {QStringLiteral("DINHEIRO"), QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("CARTÃO DE DÉBITO"),
            QStringLiteral("DEPÓSITO BANCÁRIO"), QStringLiteral("BOLETO"), QStringLiteral("CARNÊ"),
            QStringLiteral("CHEQUE"), QStringLiteral("OUTROS")};
}

QString legendaPeriodo(const QDate &inicio, const QDate &fim)
{
    return QStringLiteral("Exibindo valores com base nos laçamentos entre as datas: ")
        + inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" e ") + fim.toString(QStringLiteral("dd/MM/yyyy"))
        + QLatin1Char('.');
}

double saldoAnterior(const QString &conexao) { return lerSaldo(uContas::conexao(conexao)); }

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
    const QString conexao = uContas::conexao(conexaoPedida);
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
            if (!conflito(e) || relogio.elapsed() >= kEsperaMaximaMs)
                throw;
            // Spread apart so the losers do not meet again at the same instant.
            QThread::msleep(std::min(5 * tentativa, 50) + QRandomGenerator::global()->bounded(20));
        }
    }
}

void postarLancamento(TDataSet *ds, const std::function<void()> &junto)
{
    comSaldo(
        [&](double anterior) {
            // The companion rows go first: if they fail the cash row is still pending and
            // a retry starts clean; the cash row itself is checked before anything is sent.
            if (junto)
                junto();
            ds->setField(QStringLiteral("CAIXA_VATUAL"),
                         saldoApos(anterior, valor(ds, "CAIXA_ENTRADA"), valor(ds, "CAIXA_RJUROS"),
                                   valor(ds, "CAIXA_SAIDA"), valor(ds, "CAIXA_PJUROS")));
            ds->post();
        },
        ds->nomeConexao());
}

} // namespace uCaixa
