#include "contas/uCaixa.h"

#include "contas/uContexto.h"
#include "platform/uDataSet.h"

#include <QThread>
#include <cmath>

namespace uCaixa {
namespace {

const QString kSaldoAnterior = QStringLiteral(
    "SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO = (SELECT MAX (CAIXA_CODIGO) FROM CAIXA)");
const int kTentativas = 50;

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
            if (!conflito(e) || tentativa >= kTentativas)
                throw;
            QThread::msleep(5 * tentativa);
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
