// The installment-account core: amounts in cents, the plan, settling one
// installment, spreading a payment, and the cash balance they leave behind.
// Every database case runs once per kind of account.
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "dados/uPermissoesDados.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/uDinheiro.h"
#include "support/uBancoTeste.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace tqteste;
using namespace uContaOperacoes;

// Registers the account descriptor pointer, the situation filter and the refusal reason as meta
// types so QTest data columns can hold them.
Q_DECLARE_METATYPE(const TConta *)
Q_DECLARE_METATYPE(uConta::Situacao)
Q_DECLARE_METATYPE(TResultado::Motivo)

namespace {

// An amount from a whole number of cents; every figure in these tests is given in cents.
TDinheiro cent(qint64 c) { return TDinheiro::deCentavos(c); }

} // namespace

// Failures print the amount in cents.
char *toString(const TDinheiro &d) { return QTest::toString(QString::number(d.centavos()) + QStringLiteral(" centavos")); }

namespace {

// Fixed moment passed to settlements, spreads and plan headers; the tests read it back as
// settlement, emission and cash-row date and time.
const QDateTime kQuando(QDate(2024, 5, 13), QTime(14, 30, 15));
// Employee written on installments of accounts with a commission; the cash row names it only when
// the descriptor's caixaNomeiaUsuario is false.
const int kFuncionarioParcela = 7;
// The session user; conceder grants it every key before any operation runs.
const int kUsuario = 3;

// One installment as the database has it; returns its code.
QVariant inserirParcela(BancoTeste &b, const TConta &c, int contraparte, qint64 total, qint64 quitado,
                        qint64 custo = 0, qint64 comissao = 0, const QDate &vencimento = QDate::currentDate(),
                        const QString &documento = QStringLiteral("NF 1"),
                        const QDate &emissao = QDate(2024, 1, 10))
{
    // Column names come from the descriptor, so the same insert fits the receivable and the
    // payable table.
    QStringList colunas{c.cConta, c.cParcela, c.cDocumento, c.cContraparte, c.cDtEmissao, c.cHrEmissao,
                        c.cDtVencimento, c.cVrCusto, c.cVrTotal, c.cVrQuitado, c.cObs};
    // Amounts go in as reais, cents / 100.0, so 3335 binds as 33.35; quitado is the amount already
    // received or paid.
    QVariantList valores{QStringLiteral("VENDAS"), QStringLiteral("1/1"), documento, contraparte, emissao,
                         QTime(9, 0), vencimento, custo / 100.0, total / 100.0, quitado / 100.0,
                         QStringLiteral("obs da parcela")};
    // Commission columns are added only for accounts with temComissao, and then the installment
    // carries employee 7.
    if (c.temComissao) {
        colunas << c.cFuncionario << c.cComissao;
        valores << kFuncionarioParcela << comissao / 100.0;
    }
    // One "?" per column, 11 without commission and 13 with it; RETURNING hands back the new code
    // so the tests can address the row.
    return b.escalar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                         .arg(c.tabela, colunas.join(','), QStringList(colunas.size(), "?").join(','), c.cCodigo),
                     valores);
}

// Reads a database amount into cents; NULL reads as zero, as the "nulo" row of dinheiroDeVariant
// shows.
TDinheiro lido(const QVariant &v) { return TDinheiro::deVariant(v); }

// The settled amount of one installment, fetched by its code.
TDinheiro quitadoDe(BancoTeste &b, const TConta &c, const QVariant &codigo)
{
    return lido(b.escalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.cVrQuitado, c.tabela, c.cCodigo), {codigo}));
}

int contar(BancoTeste &b, const QString &tabela)
{
    return b.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

// Opening cash row with entrada and balance both set to saldo, so 5000 gives a previous balance of
// 50,00 for the next cash row to build on.
void lancamentoInicial(BancoTeste &b, qint64 saldo)
{
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', ?, ?)",
               {saldo / 100.0, saldo / 100.0});
}

// Columns of the newest cash row.
QVariantList ultimoCaixa(BancoTeste &b, const QString &colunas)
{
    // The newest row by code; an empty table gives an empty list, so value(0) on it reads as zero.
    const auto l = b.linhas(QStringLiteral("SELECT %1 FROM CAIXA ORDER BY CAIXA_CODIGO DESC ROWS 1").arg(colunas));
    return l.isEmpty() ? QVariantList() : l.first();
}

// Settlement of one installment, paid in cash ('DINHEIRO') at kQuando; juros defaults to zero.
TQuitacao quitacao(const QVariant &codigo, qint64 valor, qint64 juros = 0)
{
    TQuitacao q;
    q.codigoParcela = codigo;
    q.valor = cent(valor);
    q.juros = cent(juros);
    q.formaPagamento = QStringLiteral("DINHEIRO");
    q.quando = kQuando;
    return q;
}

// A payment spread over a counterparty's open installments, with fixed form, account, document and
// note that distribuir() checks reappear on the cash row.
TDistribuicao distribuicao(int contraparte, qint64 valor, qint64 juros = 0)
{
    TDistribuicao d;
    d.contraparte = contraparte;
    d.valor = cent(valor);
    d.juros = cent(juros);
    d.formaPagamento = QStringLiteral("PIX");
    d.contaLancamento = QStringLiteral("RECEBIMENTOS");
    d.documento = QStringLiteral("REC 9");
    d.obs = QStringLiteral("pagamento do mês");
    d.quando = kQuando;
    return d;
}

// Shared data column for tests that run once per account kind, "receber" and "pagar".
void descritores()
{
    QTest::addColumn<const TConta *>("conta");
    QTest::newRow("receber") << &contaReceber();
    QTest::newRow("pagar") << &contaPagar();
}

} // namespace

class TstContas : public QObject
{
    Q_OBJECT

private slots:

    // Rounding to the cent goes half away from zero by the decimal reading, not by the stored
    // double: 0,285 is held a hair below in binary yet gives 29, and 0,1 + 0,2 gives 30.
    void dinheiroDeReais_data()
    {
        QTest::addColumn<double>("reais");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<bool>("cabe");
        QTest::newRow("meio centavo sobe") << 1.005 << qint64(101) << true;
        QTest::newRow("meio centavo negativo desce") << -1.005 << qint64(-101) << true;
        QTest::newRow("0,285 em binário") << 0.285 << qint64(29) << true;
        QTest::newRow("0,1 + 0,2") << (0.1 + 0.2) << qint64(30) << true;
        QTest::newRow("milhões") << 2345678.912 << qint64(234567891) << true;
        // −0,004 is under half a cent and rounds to 0.
        QTest::newRow("abaixo de meio") << -0.004 << qint64(0) << true;
        // 9.999.999.999.999,99 is the largest amount the column holds; 1e13 is one cent past it.
        QTest::newRow("o maior da coluna") << 9999999999999.99 << qint64(999999999999999) << true;
        QTest::newRow("além da coluna") << 1e13 << qint64(1000000000000000) << false;
        // Huge and NaN inputs map to the same fixed count, reported as not fitting.
        QTest::newRow("enorme") << 1e300 << qint64(100000000000000000) << false;
        QTest::newRow("não é número") << std::numeric_limits<double>::quiet_NaN() << qint64(100000000000000000) << false;
    }
    // A fitting amount must survive the trip through paraBanco() and back without losing a cent.
    void dinheiroDeReais()
    {
        QFETCH(double, reais);
        QFETCH(qint64, centavos);
        QFETCH(bool, cabe);
        const TDinheiro d = TDinheiro::deReais(reais);
        QCOMPARE(d.centavos(), centavos);
        QCOMPARE(d.cabeNaColuna(), cabe);
        if (cabe) // what is bound comes back as the same cents
            QCOMPARE(TDinheiro::deReais(d.paraBanco().toDouble()), d);
    }

    void dinheiroDeVariant_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<bool>("ok");
        // Null and empty text read as zero with ok set; text takes a dot or a comma; "12.345"
        // rounds to 12,35; an integer counts as reais; the double 33.335 becomes 33,34.
        QTest::newRow("nulo") << QVariant() << qint64(0) << true;
        QTest::newRow("texto vazio") << QVariant(QString()) << qint64(0) << true;
        QTest::newRow("texto com ponto") << QVariant("12.345") << qint64(1235) << true;
        QTest::newRow("texto negativo") << QVariant("-12.345") << qint64(-1235) << true;
        QTest::newRow("uma casa") << QVariant("1.5") << qint64(150) << true;
        QTest::newRow("vírgula") << QVariant("0,5") << qint64(50) << true;
        QTest::newRow("expoente") << QVariant("1e3") << qint64(100000) << true;
        QTest::newRow("inteiro são reais") << QVariant(7) << qint64(700) << true;
        QTest::newRow("double do banco") << QVariant(33.335) << qint64(3334) << true;
        QTest::newRow("não lê") << QVariant("abc") << qint64(0) << false;
    }
    void dinheiroDeVariant()
    {
        QFETCH(QVariant, valor);
        QFETCH(qint64, centavos);
        QFETCH(bool, ok);
        // Starts opposite to the expected flag, so the test proves deVariant writes it in every
        // case.
        bool lidoOk = !ok;
        QCOMPARE(TDinheiro::deVariant(valor, &lidoOk).centavos(), centavos);
        QCOMPARE(lidoOk, ok);
    }

    // parte(n, d) is valor × n / d rounded half away from zero: 10000 / 3 = 3333,3 → 3333, 20000 /
    // 3 = 6666,7 → 6667, −5 / 2 = −2,5 → −3.
    void dinheiroParte_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("numerador");
        QTest::addColumn<qint64>("denominador");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("um terço") << qint64(10000) << qint64(1) << qint64(3) << qint64(3333);
        QTest::newRow("dois terços sobe") << qint64(20000) << qint64(1) << qint64(3) << qint64(6667);
        QTest::newRow("meio negativo") << qint64(-5) << qint64(1) << qint64(2) << qint64(-3);
        QTest::newRow("custo de 40 em 100") << qint64(6000) << qint64(4000) << qint64(10000) << qint64(2400);
        // A zero denominator yields zero instead of a division.
        QTest::newRow("sem denominador") << qint64(6000) << qint64(4000) << qint64(0) << qint64(0);
        // 999999999999999² is far beyond qint64, yet the result must come back exact.
        QTest::newRow("sem estouro") << qint64(999999999999999) << qint64(999999999999999) << qint64(999999999999999)
                                     << qint64(999999999999999);
    }
    void dinheiroParte()
    {
        QFETCH(qint64, valor);
        QFETCH(qint64, numerador);
        QFETCH(qint64, denominador);
        QFETCH(qint64, esperado);
        QCOMPARE(cent(valor).parte(numerador, denominador).centavos(), esperado);
        // proporcao called on the numerator with valor and denominator is the same product, so
        // both paths must agree.
        QCOMPARE(cent(numerador).proporcao(cent(valor), cent(denominador)).centavos(), esperado);
    }

    // The money texts and the typed-amount reading speak cents too.
    void textosEmCentavos()
    {
        // valorParaMoeda writes no thousands dots; valorParaMoedaExibicao groups them.
        QCOMPARE(funcaoMoeda::valorParaMoeda(cent(234560)), QString("R$ 2345,60"));
        QCOMPARE(funcaoMoeda::valorParaMoedaExibicao(cent(234560)), QString("R$ 2.345,60"));
        QCOMPARE(funcaoMoeda::valorParaTexto(cent(-500)), QString("-5,00"));
        QCOMPARE(funcaoMoeda::valorParaTextoAgrupado(cent(TDinheiro::kMaximoCentavos)), QString("9.999.999.999.999,99"));
        bool ok = false;
        // Typed text accepts "R$", dots for thousands and a comma, or a dot as the decimal mark;
        // amounts past the column and unreadable text give zero with ok false.
        QCOMPARE(funcaoMoeda::moedaParaDinheiro("R$ 1.000,50", &ok), cent(100050));
        QVERIFY(ok);
        QCOMPARE(funcaoMoeda::moedaParaDinheiro("12.5", &ok), cent(1250));
        QVERIFY(ok);
        QCOMPARE(funcaoMoeda::moedaParaDinheiro("10000000000000", &ok), TDinheiro());
        QVERIFY(!ok);
        QCOMPARE(funcaoMoeda::moedaParaDinheiro("abc", &ok), TDinheiro());
        QVERIFY(!ok);
    }

    // Receivable shares go to the nearest 0,05 with halves to the even step, so a plan may total
    // more than the sale; payable shares are cut to the cent and the last takes the remainder.
    void planejar_data()
    {
        QTest::addColumn<const TConta *>("conta");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<QStringList>("parcelas");
        QTest::addColumn<QList<qint64>>("totais");
        QTest::addColumn<QList<qint64>>("custos");
        QTest::addColumn<QList<qint64>>("comissoes");
        QTest::addColumn<QList<QDate>>("vencimentos");
        const TConta *r = &contaReceber();
        const TConta *p = &contaPagar();
        const QDate d1(2024, 5, 10);
        const QList<QDate> maio{d1, QDate(2024, 6, 10), QDate(2024, 7, 10)};
        const QStringList tres{"1/3", "2/3", "3/3"};
        // 10000 / 3 = 3333,3 cents is 666,7 steps of 5 → 667 steps = 3335 each, the plan totalling
        // 100,05; commission 1000 / 3 = 333,3 → 335.
        QTest::newRow("receber 100 em 3 arredonda a 0,05") << r << qint64(10000) << qint64(3000) << qint64(1000) << "3" << d1
            << tres << QList<qint64>{3335, 3335, 3335} << QList<qint64>{1000, 1000, 1000} << QList<qint64>{335, 335, 335} << maio;
        // 3333 + 3333 + 3334: each share is truncated and the last takes the rest; the payable
        // plan carries no commission.
        QTest::newRow("pagar 100 em 3 fecha no centavo") << p << qint64(10000) << qint64(3000) << qint64(1000) << "3" << d1
            << tres << QList<qint64>{3333, 3333, 3334} << QList<qint64>{1000, 1000, 1000} << QList<qint64>{0, 0, 0} << maio;
        QTest::newRow("receber custo com resto") << r << qint64(10000) << qint64(10000) << qint64(0) << "3" << d1
            << tres << QList<qint64>{3335, 3335, 3335} << QList<qint64>{3335, 3335, 3335} << QList<qint64>{0, 0, 0} << maio;
        // 20000 / 3 = 6666,7 is cut to 6666, so the last share is 20000 − 13332 = 6668; the cost
        // splits the same way, 3333, 3333, 3334.
        QTest::newRow("pagar custo com resto") << p << qint64(20000) << qint64(10000) << qint64(0) << "3" << d1
            << tres << QList<qint64>{6666, 6666, 6668} << QList<qint64>{3333, 3333, 3334} << QList<qint64>{0, 0, 0} << maio;
        // 30 / 4 = 7,5 cents is 1,5 steps of 5 → 2 steps = 10; the cost 10 / 4 = 2,5 cents is half
        // a step → 0, the even multiple.
        QTest::newRow("receber meio vai ao par") << r << qint64(30) << qint64(10) << qint64(0) << "4" << d1
            << QStringList{"1/4", "2/4", "3/4", "4/4"} << QList<qint64>{10, 10, 10, 10} << QList<qint64>{0, 0, 0, 0}
            << QList<qint64>{0, 0, 0, 0}
            << QList<QDate>{d1, QDate(2024, 6, 10), QDate(2024, 7, 10), QDate(2024, 8, 10)};
        // The remaining cases expect the same result for both kinds of account.
        for (const TConta *c : {r, p}) {
            const QByteArray k = c == r ? "receber" : "pagar";
            QTest::newRow((k + " 250 em 4 exato").constData()) << c << qint64(25000) << qint64(0) << qint64(0) << "4" << d1
                << QStringList{"1/4", "2/4", "3/4", "4/4"} << QList<qint64>{6250, 6250, 6250, 6250}
                << QList<qint64>{0, 0, 0, 0} << QList<qint64>{0, 0, 0, 0}
                << QList<QDate>{d1, QDate(2024, 6, 10), QDate(2024, 7, 10), QDate(2024, 8, 10)};
            // The typed count text appears as written in the denominator: "03" gives "1/03".
            QTest::newRow((k + " quantidade como digitada").constData()) << c << qint64(300) << qint64(0) << qint64(0) << "03" << d1
                << QStringList{"1/03", "2/03", "3/03"} << QList<qint64>{100, 100, 100} << QList<qint64>{0, 0, 0}
                << QList<qint64>{0, 0, 0} << maio;
            // The first date's day carries over, clamped to each month's end: 31 January, 29
            // February (2024 is a leap year), 31 March.
            QTest::newRow((k + " fim de mês").constData()) << c << qint64(300) << qint64(0) << qint64(0) << "3" << QDate(2024, 1, 31)
                << tres << QList<qint64>{100, 100, 100} << QList<qint64>{0, 0, 0} << QList<qint64>{0, 0, 0}
                << QList<QDate>{QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31)};
            // From 31/03/2023 both dates land on the 28th, the first moved back from the 31st, as
            // if counted from a February base.
            QTest::newRow((k + " base presa em fevereiro").constData()) << c << qint64(200) << qint64(0) << qint64(0) << "2" << QDate(2023, 3, 31)
                << QStringList{"1/2", "2/2"} << QList<qint64>{100, 100} << QList<qint64>{0, 0} << QList<qint64>{0, 0}
                << QList<QDate>{QDate(2023, 3, 28), QDate(2023, 4, 28)};
            // Zero and unreadable counts give an empty plan, not an error.
            QTest::newRow((k + " zero parcelas").constData()) << c << qint64(10000) << qint64(0) << qint64(0) << "0" << d1
                << QStringList() << QList<qint64>() << QList<qint64>() << QList<qint64>() << QList<QDate>();
            QTest::newRow((k + " quantidade ilegível").constData()) << c << qint64(10000) << qint64(0) << qint64(0) << "x" << d1
                << QStringList() << QList<qint64>() << QList<qint64>() << QList<qint64>() << QList<QDate>();
        }
        // A single share of 99,99 rounds to the 0,05 step 100,00 for receivables; payables keep
        // it.
        QTest::newRow("receber 99,99 à vista vira 100") << r << qint64(9999) << qint64(0) << qint64(0) << "1" << d1
            << QStringList{"1/1"} << QList<qint64>{10000} << QList<qint64>{0} << QList<qint64>{0} << QList<QDate>{d1};
        QTest::newRow("pagar 99,99 à vista fica") << p << qint64(9999) << qint64(0) << qint64(0) << "1" << d1
            << QStringList{"1/1"} << QList<qint64>{9999} << QList<qint64>{0} << QList<qint64>{0} << QList<QDate>{d1};
    }
    void planejar()
    {
        QFETCH(const TConta *, conta);
        QFETCH(qint64, total);
        QFETCH(qint64, custo);
        QFETCH(qint64, comissao);
        QFETCH(QString, quantidade);
        QFETCH(QDate, primeiro);
        QFETCH(QStringList, parcelas);
        QFETCH(QList<qint64>, totais);
        QFETCH(QList<qint64>, custos);
        QFETCH(QList<qint64>, comissoes);
        QFETCH(QList<QDate>, vencimentos);
        // planejar takes the descriptor, total, cost, commission, the typed count text and the
        // first due date, and needs no session.
        const auto plano = uContaOperacoes::planejar(*conta, cent(total), cent(custo), cent(comissao), quantidade, primeiro);
        QStringList textos;
        QList<qint64> t, c, m;
        QList<QDate> v;
        TDinheiro soma;
        for (const TParcelaPlano &p : plano) {
            textos << p.parcela;
            t << p.total.centavos();
            c << p.custo.centavos();
            m << p.comissao.centavos();
            v << p.vencimento;
            soma += p.total;
        }
        QCOMPARE(textos, parcelas);
        QCOMPARE(t, totais);
        QCOMPARE(c, custos);
        QCOMPARE(m, comissoes);
        QCOMPARE(v, vencimentos);
        // Skipped for empty plans, whose sum would be zero.
        if (conta->arredondamento == TConta::Arredondamento::Centavo && !plano.isEmpty())
            QCOMPARE(soma, cent(total)); // payables lose no cent
    }

    void situacoes_data() { descritores(); }
    // Five installments of 100,00, one per state; quitado ≥ total counts as settled, so 100,01
    // paid is settled, and EmDias counts the one due today as well as the one due in three days.
    void situacoes()
    {
        QFETCH(const TConta *, conta);
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        const QDate hoje = QDate::currentDate();
        inserirParcela(b, *conta, 1, 10000, 10000, 0, 0, hoje.addDays(-5)); // settled, though past due
        inserirParcela(b, *conta, 1, 10000, 2000, 0, 0, hoje.addDays(-1));  // overdue
        inserirParcela(b, *conta, 1, 10000, 0, 0, 0, hoje);                 // due today
        inserirParcela(b, *conta, 1, 10000, 9999, 0, 0, hoje.addDays(3));   // in time, one cent open
        inserirParcela(b, *conta, 1, 10000, 10001, 0, 0, hoje.addDays(3));  // overpaid counts as settled
        // Todas 5 = Aberta 3 + Quitada 2; the one due today is counted in both VenceHoje and
        // EmDias.
        const std::pair<uConta::Situacao, int> esperado[] = {
            {uConta::Situacao::Todas, 5},    {uConta::Situacao::Aberta, 3},    {uConta::Situacao::Quitada, 2},
            {uConta::Situacao::Atrasada, 1}, {uConta::Situacao::VenceHoje, 1}, {uConta::Situacao::EmDias, 2}};
        for (const auto &[s, n] : esperado) {
            // Todas yields an empty condition, so no WHERE is appended.
            const QString cond = uConta::condicao(*conta, s);
            const int achadas = b.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + conta->tabela
                                          + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond))
                                    .toInt();
            QVERIFY2(achadas == n, qPrintable(QStringLiteral("%1: %2 de %3").arg(cond).arg(achadas).arg(n)));
        }
        // The browser's filter texts are built from these conditions.
        if (conta == &contaReceber())
            QCOMPARE(uConta::condicao(*conta, uConta::Situacao::Atrasada),
                     QString("REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO < CURRENT_DATE"));
        else
            QCOMPARE(uConta::condicao(*conta, uConta::Situacao::Quitada), QString("PAG_VR_PAGO >= PAG_VR_TOTAL"));
    }

    void salvarPlano_data() { descritores(); }
    // The 100,00-in-3 plan with cost 30,00 and commission 10,00 must be written one row per share
    // in plan order, each carrying the header's account, document, counterparty, emission moment
    // and note.
    void salvarPlano()
    {
        QFETCH(const TConta *, conta);
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        const auto plano = uContaOperacoes::planejar(*conta, cent(10000), cent(3000), cent(1000), "3", QDate(2024, 5, 10));
        TCabecalhoPlano cab;
        cab.conta = "VENDAS A PRAZO";
        cab.documento = "NF 77";
        cab.contraparte = 12;
        cab.funcionario = 4;
        cab.obs = "geladeira em três vezes";
        cab.emissao = kQuando;
        const TResultado r = uContaOperacoes::salvarPlano(*conta, cab, plano, sessao(kUsuario));
        QVERIFY2(r.ok, qPrintable(r.erroBanco + r.recusa));
        QStringList colunas{conta->cConta, conta->cParcela, conta->cDocumento, conta->cContraparte, conta->cDtEmissao,
                            conta->cHrEmissao, conta->cDtVencimento, conta->cVrCusto, conta->cVrTotal,
                            conta->cVrQuitado, conta->cObs};
        if (conta->temComissao)
            colunas << conta->cFuncionario << conta->cComissao;
        const auto linhas = b.linhas(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                         .arg(colunas.join(','), conta->tabela, conta->cCodigo));
        QCOMPARE(linhas.size(), 3);
        TDinheiro soma;
        for (int i = 0; i < 3; ++i) {
            const QVariantList &l = linhas[i];
            // The account column pads its text, so it is trimmed before comparing.
            QCOMPARE(l[0].toString().trimmed(), cab.conta);
            QCOMPARE(l[1].toString(), plano[i].parcela);
            QCOMPARE(l[2].toString(), cab.documento);
            QCOMPARE(l[3].toInt(), 12);
            QCOMPARE(l[4].toDate(), kQuando.date());
            QCOMPARE(l[5].toTime(), kQuando.time());
            QCOMPARE(l[6].toDate(), plano[i].vencimento);
            QCOMPARE(lido(l[7]), plano[i].custo);
            QCOMPARE(lido(l[8]), plano[i].total);
            // New shares start with a stored 0, not NULL, so conditions comparing the settled
            // amount with the total still match them.
            QCOMPARE(lido(l[9]), TDinheiro());
            QVERIFY(!l[9].isNull());
            // The note is read as raw bytes and decoded as UTF-8.
            QCOMPARE(QString::fromUtf8(l[10].toByteArray()), cab.obs);
            if (conta->temComissao) {
                QCOMPARE(l[11].toInt(), 4);
                QCOMPARE(lido(l[12]), plano[i].comissao);
            }
            soma += lido(l[8]);
        }
        // 3 × 3335 = 10005 for the receivable plan; the cent-rounded plan totals 10000.
        QCOMPARE(soma, conta->arredondamento == TConta::Arredondamento::Centavo ? cent(10000) : cent(10005));
    }

    void salvarPlanoTudoOuNada_data() { descritores(); }
    void salvarPlanoTudoOuNada()
    {
        QFETCH(const TConta *, conta);
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        // Plain 100,00 in three shares, no cost or commission.
        auto plano = uContaOperacoes::planejar(*conta, cent(10000), cent(0), cent(0), "3", QDate(2024, 5, 10));
        TCabecalhoPlano cab;
        cab.conta = "VENDAS";
        cab.documento = "NF 1";
        cab.contraparte = 1;
        cab.obs = "x";
        // The second row is refused by the engine (the column holds five characters): the first goes too.
        plano[1].parcela = "123456";
        // The refused second row takes the first with it: no row remains and the engine's text is
        // returned.
        TResultado r = uContaOperacoes::salvarPlano(*conta, cab, plano, sessao(kUsuario));
        QVERIFY(!r.ok);
        QVERIFY(!r.erroBanco.isEmpty());
        QCOMPARE(r.motivo, TResultado::Motivo::ErroBanco);
        QCOMPARE(contar(b, conta->tabela), 0);

        // An empty plan is refused before touching the database, hence no engine text.
        r = uContaOperacoes::salvarPlano(*conta, cab, {}, sessao(kUsuario));
        QVERIFY(!r.ok);
        QCOMPARE(r.motivo, TResultado::Motivo::PlanoVazio);
        QVERIFY(r.erroBanco.isEmpty());

        // The connection is left clean: the corrected plan saves.
        plano[1].parcela = "2/3";
        // After two failures the same connection saves all three rows, so the failed save left no
        // transaction open.
        r = uContaOperacoes::salvarPlano(*conta, cab, plano, sessao(kUsuario));
        QVERIFY2(r.ok, qPrintable(r.erroBanco));
        QCOMPARE(contar(b, conta->tabela), 3);
    }

    // The cash row takes amount and interest on the entry or exit side, cost and commission in
    // proportion to the amount paid, and a balance of 50,00 ± (amount + interest).
    void quitar_data()
    {
        QTest::addColumn<const TConta *>("conta");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("quitadoAntes");
        QTest::addColumn<qint64>("custo");
        QTest::addColumn<qint64>("comissao");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<qint64>("quitadoDepois");
        QTest::addColumn<qint64>("vcusto");
        QTest::addColumn<qint64>("vcomissao");
        QTest::addColumn<qint64>("saldo"); // previous balance 50,00
        const TConta *r = &contaReceber();
        const TConta *p = &contaPagar();
        QTest::newRow("receber tudo") << r << qint64(10000) << qint64(0) << qint64(6000) << qint64(500) << qint64(10000)
                                      << qint64(0) << qint64(10000) << qint64(6000) << qint64(500) << qint64(15000);
        QTest::newRow("pagar tudo") << p << qint64(10000) << qint64(0) << qint64(6000) << qint64(0) << qint64(10000)
                                    << qint64(0) << qint64(10000) << qint64(6000) << qint64(0) << qint64(-5000);
        // 4000 of 10000: cost 6000 × 4000 / 10000 = 2400, commission 500 × 0,4 = 200, balance
        // 50,00 + 40,00 = 90,00.
        QTest::newRow("receber parte") << r << qint64(10000) << qint64(0) << qint64(6000) << qint64(500) << qint64(4000)
                                       << qint64(0) << qint64(4000) << qint64(2400) << qint64(200) << qint64(9000);
        QTest::newRow("pagar parte") << p << qint64(10000) << qint64(0) << qint64(6000) << qint64(0) << qint64(4000)
                                     << qint64(0) << qint64(4000) << qint64(2400) << qint64(0) << qint64(1000);
        // Interest joins the received amount: 6000 + 500 = 6500 settled, balance 5000 + 6500 =
        // 11500.
        QTest::newRow("receber com juros conta no recebido")
            << r << qint64(10000) << qint64(0) << qint64(0) << qint64(0) << qint64(6000) << qint64(500) << qint64(6500)
            << qint64(0) << qint64(0) << qint64(11500);
        // On payables interest stays out of the paid amount (8000) yet leaves the cash: 5000 −
        // 8000 − 400 = −3400.
        QTest::newRow("pagar com juros não conta no pago")
            << p << qint64(8000) << qint64(0) << qint64(8000) << qint64(0) << qint64(8000) << qint64(400) << qint64(8000)
            << qint64(8000) << qint64(0) << qint64(-3400);
        // 3000 already settled + 7000 now completes the 10000.
        QTest::newRow("receber o resto de uma parcial")
            << r << qint64(10000) << qint64(3000) << qint64(0) << qint64(0) << qint64(7000) << qint64(0) << qint64(10000)
            << qint64(0) << qint64(0) << qint64(12000);
        // Cost follows the amount without interest: 3333 × 3333 / 10000 = 1110,9 → 1111;
        // commission 1 × 3333 / 10000 = 0,33 → 0; settled 3333 + 1 = 3334.
        QTest::newRow("receber parte em centavos")
            << r << qint64(10000) << qint64(0) << qint64(3333) << qint64(1) << qint64(3333) << qint64(1) << qint64(3334)
            << qint64(1111) << qint64(0) << qint64(8334);
        // Balance 5000 − 3333 − 1 = 1666; the paid amount stays at 3333.
        QTest::newRow("pagar parte em centavos")
            << p << qint64(10000) << qint64(0) << qint64(3333) << qint64(0) << qint64(3333) << qint64(1) << qint64(3333)
            << qint64(1111) << qint64(0) << qint64(1666);
    }
    void quitar()
    {
        QFETCH(const TConta *, conta);
        QFETCH(qint64, total);
        QFETCH(qint64, quitadoAntes);
        QFETCH(qint64, custo);
        QFETCH(qint64, comissao);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(qint64, quitadoDepois);
        QFETCH(qint64, vcusto);
        QFETCH(qint64, vcomissao);
        QFETCH(qint64, saldo);
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        lancamentoInicial(b, 5000);
        // Installment of counterparty 5, due 01/05/2024, document "NF 42", which the cash row must
        // copy.
        const QVariant codigo = inserirParcela(b, *conta, 5, total, quitadoAntes, custo, comissao, QDate(2024, 5, 1), "NF 42");
        const TResultado r = uContaOperacoes::quitar(*conta, quitacao(codigo, valor, juros), sessao(kUsuario));
        QVERIFY2(r.ok, qPrintable(r.erroBanco + r.recusa));

        QCOMPARE(quitadoDe(b, *conta, codigo), cent(quitadoDepois));
        // Settlement date and time are kQuando, not the current clock.
        const auto data = b.linhas(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                       .arg(conta->cDtQuitacao, conta->cHrQuitacao, conta->tabela, conta->cCodigo),
                                   {codigo});
        QCOMPARE(data[0][0].toDate(), kQuando.date());
        QCOMPARE(data[0][1].toTime(), kQuando.time());

        // The opening row plus exactly one row for the settlement.
        QCOMPARE(contar(b, "CAIXA"), 2);
        const QVariantList cx = ultimoCaixa(b, "CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VCUSTO, "
                                               "CAIXA_VCOMISSAO, CAIXA_VATUAL, CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_OBS, "
                                               "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_DATA, CAIXA_HORA");
        // Receivables fill entrada and rjuros, payables saida and pjuros; the other pair stays
        // zero.
        const bool entra = conta->sentido == TConta::Sentido::Entrada;
        QCOMPARE(lido(cx[0]), cent(entra ? valor : 0));
        QCOMPARE(lido(cx[1]), cent(entra ? 0 : valor));
        QCOMPARE(lido(cx[2]), cent(entra ? juros : 0));
        QCOMPARE(lido(cx[3]), cent(entra ? 0 : juros));
        QCOMPARE(lido(cx[4]), cent(vcusto));
        QCOMPARE(lido(cx[5]), cent(vcomissao));
        QCOMPARE(lido(cx[6]), cent(saldo));
        QCOMPARE(cx[7].toString(), QString("VENDAS")); // without the padding of the account column
        QCOMPARE(cx[8].toString(), QString("NF 42"));
        QCOMPARE(QString::fromUtf8(cx[9].toByteArray()), QString("obs da parcela"));
        QCOMPARE(cx[10].toString(), QString("DINHEIRO"));
        // The cash row names the session user or the installment's employee 7, as the descriptor
        // says.
        QCOMPARE(cx[11].toInt(), conta->caixaNomeiaUsuario ? kUsuario : kFuncionarioParcela);
        QCOMPARE(cx[12].toDate(), kQuando.date());
        QCOMPARE(cx[13].toTime(), kQuando.time());
    }

    // Refusals on an installment of 100,00: with 30,00 settled 70,00 is open, so 70,01 is one cent
    // too much.
    void quitarRecusa_data()
    {
        QTest::addColumn<const TConta *>("conta");
        QTest::addColumn<qint64>("quitadoAntes");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("outraParcela");
        QTest::addColumn<TResultado::Motivo>("motivo");
        for (const TConta *c : {&contaReceber(), &contaPagar()}) {
            const QByteArray k = c == &contaReceber() ? "receber " : "pagar ";
            QTest::newRow((k + "zero").constData()) << c << qint64(3000) << qint64(0) << qint64(0) << "DINHEIRO" << false
                                      << TResultado::Motivo::ValorNaoPositivo;
            QTest::newRow((k + "negativo").constData()) << c << qint64(3000) << qint64(-100) << qint64(0) << "DINHEIRO" << false
                                          << TResultado::Motivo::ValorNaoPositivo;
            QTest::newRow((k + "um centavo acima do aberto").constData()) << c << qint64(3000) << qint64(7001) << qint64(0) << "DINHEIRO"
                                                           << false << TResultado::Motivo::AcimaDoAberto;
            QTest::newRow((k + "juros negativos").constData()) << c << qint64(3000) << qint64(100) << qint64(-1) << "DINHEIRO" << false
                                                 << TResultado::Motivo::JurosNegativo;
            // A form made only of spaces counts as none.
            QTest::newRow((k + "sem forma de pagamento").constData()) << c << qint64(3000) << qint64(100) << qint64(0) << "  " << false
                                                        << TResultado::Motivo::SemFormaPagamento;
            QTest::newRow((k + "já quitada").constData()) << c << qint64(10000) << qint64(100) << qint64(0) << "DINHEIRO" << false
                                            << TResultado::Motivo::NadaEmAberto;
            // A code 100 above the real one finds no row, which is reported as nothing open.
            QTest::newRow((k + "parcela que não existe").constData()) << c << qint64(0) << qint64(100) << qint64(0) << "DINHEIRO" << true
                                                        << TResultado::Motivo::NadaEmAberto;
            // kMaximoCentavos + 1 is also above the open 100,00, yet the range reason is the one
            // reported.
            QTest::newRow((k + "além da coluna").constData()) << c << qint64(0) << qint64(TDinheiro::kMaximoCentavos + 1) << qint64(0)
                                                << "DINHEIRO" << false << TResultado::Motivo::ForaDaFaixa;
        }
    }
    void quitarRecusa()
    {
        QFETCH(const TConta *, conta);
        QFETCH(qint64, quitadoAntes);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(QString, forma);
        QFETCH(bool, outraParcela);
        QFETCH(TResultado::Motivo, motivo);
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        lancamentoInicial(b, 5000);
        const QVariant codigo = inserirParcela(b, *conta, 5, 10000, quitadoAntes);
        TQuitacao q = quitacao(outraParcela ? QVariant(codigo.toInt() + 100) : codigo, valor, juros);
        q.formaPagamento = forma;
        const TResultado r = uContaOperacoes::quitar(*conta, q, sessao(kUsuario));
        // Each refusal carries a message and no engine text and writes nothing: the cash keeps its
        // opening row and quitado its old value.
        QVERIFY(!r.ok);
        QCOMPARE(r.motivo, motivo);
        QVERIFY(!r.recusa.isEmpty());
        QVERIFY(r.erroBanco.isEmpty());
        QCOMPARE(contar(b, "CAIXA"), 1);
        QCOMPARE(quitadoDe(b, *conta, codigo), cent(quitadoAntes));
    }

    // Counterparty 8 owes 100,00 + 70,00 = 170,00 open; a payment fills the oldest installment
    // first, then the next.
    void distribuir_data()
    {
        QTest::addColumn<const TConta *>("conta");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("juros");
        QTest::addColumn<qint64>("primeira");   // settled amount of the oldest (100,00, nothing settled)
        QTest::addColumn<qint64>("segunda");    // settled amount of the next (100,00, 30,00 settled)
        QTest::addColumn<qint64>("restante");
        for (const TConta *c : {&contaReceber(), &contaPagar()}) {
            const QByteArray k = c == &contaReceber() ? "receber " : "pagar ";
            // 150,00 fills the first (100,00) and puts 50,00 on the second, 30,00 + 50,00 = 80,00,
            // leaving 20,00; the interest goes only to the cash row.
            QTest::newRow((k + "150 com juros").constData()) << c << qint64(15000) << qint64(500) << qint64(10000) << qint64(8000)
                                               << qint64(2000);
            QTest::newRow((k + "toda a dívida").constData()) << c << qint64(17000) << qint64(0) << qint64(10000) << qint64(10000)
                                               << qint64(0);
            // 40,00 covers part of the first; the second stays at 30,00.
            QTest::newRow((k + "menos que a mais antiga").constData()) << c << qint64(4000) << qint64(0) << qint64(4000) << qint64(3000)
                                                         << qint64(13000);
        }
    }
    void distribuir()
    {
        QFETCH(const TConta *, conta);
        QFETCH(qint64, valor);
        QFETCH(qint64, juros);
        QFETCH(qint64, primeira);
        QFETCH(qint64, segunda);
        QFETCH(qint64, restante);
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        lancamentoInicial(b, 5000);
        // The oldest by code was issued last: the spread follows the code, not the issue date.
        const QVariant a = inserirParcela(b, *conta, 8, 10000, 0, 5000, 1000, QDate(2024, 3, 1), "A", QDate(2024, 2, 1));
        // bb was issued and falls due before a, yet must be paid second.
        const QVariant bb = inserirParcela(b, *conta, 8, 10000, 3000, 0, 0, QDate(2024, 2, 1), "B", QDate(2024, 1, 1));
        // Counterparty 9's installment must stay untouched, and the settled 80,00 one of
        // counterparty 8 must be skipped.
        const QVariant outro = inserirParcela(b, *conta, 9, 5000, 0);
        const QVariant quitada = inserirParcela(b, *conta, 8, 8000, 8000);

        // Only open installments count: totals 200,00 of a and bb, 170,00 open, cost 50,00 from a
        // alone; the settled 80,00 adds nothing.
        const TResumoAberto antes = uContaOperacoes::resumoAberto(*conta, 8, sessao(kUsuario));
        QCOMPARE(antes.emAberto, cent(17000));
        QCOMPARE(antes.total, cent(20000));
        QCOMPARE(antes.custo, cent(5000));
        QCOMPARE(antes.comissao, cent(conta->temComissao ? 1000 : 0));
        QCOMPARE(antes.parcelas, 2);

        TDistribuicao d = distribuicao(8, valor, juros);
        // Cost and commission are the payment's share of the open totals: 15000 × 5000 / 20000 =
        // 3750 (25 %) and 15000 × 1000 / 20000 = 750 (5 %); payables carry no commission.
        d.custo = cent(valor).proporcao(antes.custo, antes.total);
        d.comissao = cent(valor).proporcao(antes.comissao, antes.total);
        const TResultado r = uContaOperacoes::distribuir(*conta, d, sessao(kUsuario));
        QVERIFY2(r.ok, qPrintable(r.erroBanco + r.recusa));

        QCOMPARE(quitadoDe(b, *conta, a), cent(primeira));
        QCOMPARE(quitadoDe(b, *conta, bb), cent(segunda));
        QCOMPARE(quitadoDe(b, *conta, outro), TDinheiro());
        QCOMPARE(quitadoDe(b, *conta, quitada), cent(8000));
        QCOMPARE(uContaOperacoes::resumoAberto(*conta, 8, sessao(kUsuario)).emAberto, cent(restante));

        QCOMPARE(contar(b, "CAIXA"), 2);
        const QVariantList cx = ultimoCaixa(b, "CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VCUSTO, "
                                               "CAIXA_VCOMISSAO, CAIXA_VATUAL, CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_OBS, "
                                               "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO");
        const bool entra = conta->sentido == TConta::Sentido::Entrada;
        QCOMPARE(lido(cx[0]), cent(entra ? valor : 0));
        QCOMPARE(lido(cx[1]), cent(entra ? 0 : valor));
        QCOMPARE(lido(cx[2]), cent(entra ? juros : 0));
        QCOMPARE(lido(cx[3]), cent(entra ? 0 : juros));
        QCOMPARE(lido(cx[4]), cent(valor / 4));                            // 25 % average cost
        QCOMPARE(lido(cx[5]), cent(conta->temComissao ? valor / 20 : 0));  // 5 % average commission
        // 150,00 + 5,00 gives 50,00 + 155,00 = 205,00 for receivables and 50,00 − 155,00 = −105,00
        // for payables.
        QCOMPARE(lido(cx[6]), cent(5000 + (entra ? 1 : -1) * (valor + juros)));
        QCOMPARE(cx[7].toString(), QString("RECEBIMENTOS"));
        QCOMPARE(cx[8].toString(), QString("REC 9"));
        QCOMPARE(QString::fromUtf8(cx[9].toByteArray()), QString("pagamento do mês"));
        QCOMPARE(cx[10].toString(), QString("PIX"));
        // The spread names the session user on the cash row for both kinds.
        QCOMPARE(cx[11].toInt(), kUsuario);
    }

    // 170,01 is one cent past the 170,00 open; counterparty 9 holds only a settled installment.
    void distribuirRecusa_data()
    {
        QTest::addColumn<const TConta *>("conta");
        QTest::addColumn<int>("contraparte");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<TResultado::Motivo>("motivo");
        for (const TConta *c : {&contaReceber(), &contaPagar()}) {
            const QByteArray k = c == &contaReceber() ? "receber " : "pagar ";
            QTest::newRow((k + "um centavo acima da dívida").constData()) << c << 8 << qint64(17001) << TResultado::Motivo::AcimaDoAberto;
            QTest::newRow((k + "nada em aberto").constData()) << c << 9 << qint64(100) << TResultado::Motivo::NadaEmAberto;
            QTest::newRow((k + "zero").constData()) << c << 8 << qint64(0) << TResultado::Motivo::ValorNaoPositivo;
        }
    }
    void distribuirRecusa()
    {
        QFETCH(const TConta *, conta);
        QFETCH(int, contraparte);
        QFETCH(qint64, valor);
        QFETCH(TResultado::Motivo, motivo);
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        // No opening cash row here, so a refusal must leave CAIXA empty.
        const QVariant a = inserirParcela(b, *conta, 8, 10000, 0);
        const QVariant bb = inserirParcela(b, *conta, 8, 10000, 3000);
        inserirParcela(b, *conta, 9, 5000, 5000);
        const TResultado r = uContaOperacoes::distribuir(*conta, distribuicao(contraparte, valor), sessao(kUsuario));
        QVERIFY(!r.ok);
        QCOMPARE(r.motivo, motivo);
        QVERIFY(!r.recusa.isEmpty());
        QCOMPARE(contar(b, "CAIXA"), 0);
        QCOMPARE(quitadoDe(b, *conta, a), TDinheiro());
        QCOMPARE(quitadoDe(b, *conta, bb), cent(3000));
    }

    // A failure after some rows were already written inside the operation leaves nothing behind.
    void falhaNoMeioNaoDeixaNada_data()
    {
        QTest::addColumn<const TConta *>("conta");
        QTest::addColumn<bool>("espalhar");
        QTest::addColumn<bool>("falhaNoCaixa"); // otherwise the second installment is refused
        for (const TConta *c : {&contaReceber(), &contaPagar()}) {
            const QByteArray k = c == &contaReceber() ? "receber " : "pagar ";
            QTest::newRow((k + "uma parcela, caixa recusado").constData()) << c << false << true;
            QTest::newRow((k + "espalhado, caixa recusado").constData()) << c << true << true;
            QTest::newRow((k + "espalhado, segunda parcela recusada").constData()) << c << true << false;
        }
    }
    // Constraints make the engine refuse a write partway through; the operation must undo
    // everything and leave the connection usable.
    void falhaNoMeioNaoDeixaNada()
    {
        QFETCH(const TConta *, conta);
        QFETCH(bool, espalhar);
        QFETCH(bool, falhaNoCaixa);
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        lancamentoInicial(b, 5000);
        const QVariant a = inserirParcela(b, *conta, 8, 10000, 0, 0, 0, QDate(2024, 3, 1), "FALHA");
        const QVariant bb = inserirParcela(b, *conta, 8, 10000, 0, 0, 0, QDate(2024, 3, 1), "FALHA2");
        // The cash check refuses document 'FALHA', which quitar copies from installment a and the
        // spread takes from d.documento; otherwise FALHA2 may hold no settled amount, so the
        // spread's 50,00 on bb is refused after a was filled.
        if (falhaNoCaixa)
            b.executar("ALTER TABLE CAIXA ADD CONSTRAINT CK_CAIXA_FALHA CHECK (CAIXA_DOCUMENTO IS DISTINCT FROM 'FALHA')");
        else
            b.executar(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT CK_PARCELA_FALHA CHECK (%2 IS DISTINCT FROM 'FALHA2' "
                                      "OR %3 = 0)")
                           .arg(conta->tabela, conta->cDocumento, conta->cVrQuitado));
        TResultado r;
        if (espalhar) {
            // 150,00 plus 1,00 interest fills a (100,00) and reaches bb.
            TDistribuicao d = distribuicao(8, 15000, 100);
            d.documento = "FALHA";
            r = uContaOperacoes::distribuir(*conta, d, sessao(kUsuario));
        } else {
            r = uContaOperacoes::quitar(*conta, quitacao(a, 10000, 100), sessao(kUsuario));
        }
        QVERIFY(!r.ok);
        QCOMPARE(r.motivo, TResultado::Motivo::ErroBanco);
        QVERIFY(!r.erroBanco.isEmpty());
        // Both installments are back at zero, with one cash row and its 50,00 balance.
        QCOMPARE(quitadoDe(b, *conta, a), TDinheiro());
        QCOMPARE(quitadoDe(b, *conta, bb), TDinheiro());
        QCOMPARE(contar(b, "CAIXA"), 1);
        QCOMPARE(lido(ultimoCaixa(b, "CAIXA_VATUAL").value(0)), cent(5000));

        // Nothing is left open on the connection: the next settlement goes through.
        TDistribuicao d = distribuicao(8, 5000);
        // 50,00 stays within a, so neither constraint left in place is hit.
        const TResultado depois = uContaOperacoes::distribuir(*conta, d, sessao(kUsuario));
        QVERIFY2(depois.ok, qPrintable(depois.erroBanco + depois.recusa));
        QCOMPARE(quitadoDe(b, *conta, a), cent(5000));
    }

    // Mixed receipts and payments in awkward cents: every balance is the one before plus what
    // came in less what went out, to the cent.
    void saldoEmCadeia()
    {
        BancoTeste b;
        conceder(b, kUsuario, uPermissoes::chaves()); // the user who works holds every key
        // Opening balance of 7 cents.
        lancamentoInicial(b, 7);
        const TConta &r = contaReceber();
        const TConta &p = contaPagar();
        // r1 totals 33,35 with cost 10,00 and commission 3,35; p1 33,33, all cost; the other two
        // feed the spreads.
        const QVariant r1 = inserirParcela(b, r, 1, 3335, 0, 1000, 335);
        const QVariant p1 = inserirParcela(b, p, 2, 3333, 0, 3333);
        inserirParcela(b, r, 1, 10000, 0);
        inserirParcela(b, p, 2, 3334, 0);
        // Received 1 + 1 interest: r1 at 2 cents, cash +2.
        QVERIFY(uContaOperacoes::quitar(r, quitacao(r1, 1, 1), sessao(kUsuario)).ok);
        // p1 paid 10, cash −30 with the interest.
        QVERIFY(uContaOperacoes::quitar(p, quitacao(p1, 10, 20), sessao(kUsuario)).ok);
        // r1 had 33,33 open: 2 + 3333 + 3 = 3338 settled, past its 3335.
        QVERIFY(uContaOperacoes::quitar(r, quitacao(r1, 3333, 3), sessao(kUsuario)).ok);
        // r1 being settled, the 1,01 goes to the 100,00 installment; cash +1,08.
        QVERIFY(uContaOperacoes::distribuir(r, distribuicao(1, 101, 7), sessao(kUsuario)).ok);
        // Exactly the payable debt: 3323 left on p1 and 3334 on the other; cash −66,58.
        QVERIFY(uContaOperacoes::distribuir(p, distribuicao(2, 3323 + 3334, 1), sessao(kUsuario)).ok);
        QVERIFY(uContaOperacoes::quitar(r, quitacao(r1, 1), sessao(kUsuario)).ok == false); // r1 is settled by now (interest counted)

        const auto linhas = b.linhas("SELECT CAIXA_ENTRADA, CAIXA_RJUROS, CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL "
                                     "FROM CAIXA ORDER BY CAIXA_CODIGO");
        // Opening row plus five operations; the refused settlement writes none.
        QCOMPARE(linhas.size(), 6);
        TDinheiro saldo;
        TDinheiro esperado = cent(7);
        // Each row's stored balance must equal the running sum of what came in less what went out,
        // starting from the opening entrada.
        for (const QVariantList &l : linhas) {
            saldo += lido(l[0]) + lido(l[1]) - lido(l[2]) - lido(l[3]);
            QCOMPARE(lido(l[4]), saldo);
        }
        // 7 + 2 − 30 + 3336 + 108 − 6658 = −3235, a closing balance of −32,35.
        esperado += cent(1 + 1) - cent(10 + 20) + cent(3333 + 3) + cent(101 + 7) - cent(3323 + 3334 + 1);
        QCOMPARE(saldo, esperado);
        // 10 + 3323 = 3333: p1 is fully paid, its interest apart.
        QCOMPARE(quitadoDe(b, p, p1), cent(3333));
    }
};

// QTEST_MAIN creates the application object and runs each private slot, with its data rows, as a
// test.
QTEST_MAIN(TstContas)
#include "tst_contas.moc"
