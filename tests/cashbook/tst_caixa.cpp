// The running balance of the cash book: one writer, and four machines at once
// through the Firebird server.
#include "cashbook/uCaixa.h"
#include "core/uBanco.h"
#include "platform/uAmbiente.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QDate>
#include <QProcess>
#include <QTest>
#include <QTime>
#include <cmath>

using namespace tqteste;

namespace {

void novoLancamento(TDataSet *c, double entrada, double saida, double rjuros = 0, double pjuros = 0)
{
    c->append();
    c->setField("CAIXA_CONTA", "VENDA");
    c->setField("CAIXA_DATA", QDate::currentDate());
    c->setField("CAIXA_HORA", QTime::currentTime());
    c->setField("CAIXA_ENTRADA", entrada);
    c->setField("CAIXA_SAIDA", saida);
    c->setField("CAIXA_RJUROS", rjuros);
    c->setField("CAIXA_PJUROS", pjuros);
    c->setField("CAIXA_FUNCIONARIO", 1);
}

// One machine of the concurrency test: a separate process with its own connection.
int escritor(const QString &pasta, int quantos, int semente)
{
    ambiente::ganchos().pastaPrograma = [pasta] { return pasta; };
    formBanco = new TformBanco();
    try {
        formBanco->conectar();
        TDataSet *c = formBanco->qCaixa;
        c->setSQL("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = -1");
        c->open();
        for (int i = 0; i < quantos; ++i) {
            const int k = semente * 1000 + i;
            novoLancamento(c, (k % 7) * 10.25, (k % 5) * 3.10, (k % 3) * 0.05, (k % 2) * 0.01);
            uCaixa::postarLancamento(c);
        }
    } catch (const EBancoErro &e) {
        qWarning("escritor %d: %s", semente, qPrintable(e.mensagem()));
        return 1;
    }
    delete formBanco;
    return 0;
}

} // namespace

class TstCaixa : public QObject
{
    Q_OBJECT
private slots:
    void primeiroLancamentoPartirDeZero()
    {
        BancoTeste b;
        QCOMPARE(uCaixa::saldoAnterior(), 0.0);
        auto *c = formBanco->qCaixa;
        c->open();
        novoLancamento(c, 100, 30, 2.5, 0.5);
        uCaixa::postarLancamento(c);
        QCOMPARE(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA").toDouble(), 72.0);
        QCOMPARE(uCaixa::saldoAnterior(), 72.0);
        QCOMPARE(uCaixa::saldoApos(0.1, 0.2, 0, 0, 0), 0.3);
    }

    void saldoLidoNaHoraDeGravar()
    {
        BancoTeste b;
        auto *c = formBanco->qCaixa;
        c->open();
        novoLancamento(c, 50, 0);
        const double visto = uCaixa::saldoAnterior(); // what a window shows at opening: 0
        // Another machine posts meanwhile.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('OUTRA', 20, 20)");
        uCaixa::postarLancamento(c);
        QCOMPARE(visto, 0.0);
        QCOMPARE(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CONTA = 'VENDA'").toDouble(), 70.0);
    }

    void falhaDoQueVaiJuntoNaoGravaNada()
    {
        BancoTeste b;
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('A', 10, 10)");
        auto *c = formBanco->qCaixa;
        c->open();
        novoLancamento(c, 5, 0);
        auto *g = formBanco->qClientesGrupo;
        g->open();
        QVERIFY_THROWS_EXCEPTION(EBancoErro, uCaixa::postarLancamento(c, [g] {
            g->append();
            g->setField("CLI_GRUPO_NOME", "OK");
            g->post();
            g->append();
            g->setField("CLI_GRUPO_NOME", QString(60, 'X')); // refused by the engine
            g->post();
        }));
        g->cancel();
        QCOMPARE(c->estado(), TDataSet::Inserindo);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CLIENTES_GRUPO").toInt(), 0);
        // The pending entry can still be saved.
        uCaixa::postarLancamento(c);
        QCOMPARE(b.escalar("SELECT MAX(CAIXA_VATUAL) FROM CAIXA").toDouble(), 15.0);
    }

    void quatroMaquinasAoMesmoTempo()
    {
        if (hostServidor().isEmpty()) {
            if (servidorExigido())
                QFAIL("sem servidor Firebird");
            QSKIP("sem servidor Firebird (TQ_FB_HOST)");
        }
        BancoTeste b(true);
        const QString pasta = b.pasta().caminho();
        QList<QProcess *> maquinas;
        for (int m = 0; m < 4; ++m) {
            auto *p = new QProcess(this);
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QCoreApplication::applicationFilePath(), {"--escritor", pasta, "250", QString::number(m + 1)});
            maquinas << p;
        }
        for (QProcess *p : maquinas) {
            QVERIFY(p->waitForFinished(600000));
            QCOMPARE(p->exitCode(), 0);
        }
        const auto linhas = b.linhas("SELECT CAIXA_ENTRADA, CAIXA_RJUROS, CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL "
                                     "FROM CAIXA ORDER BY CAIXA_CODIGO");
        QCOMPARE(linhas.size(), 1000);
        qint64 saldo = 0; // in cents, exact
        for (const QVariantList &l : linhas) {
            const auto cent = [](const QVariant &v) { return qint64(std::llround(v.toDouble() * 100)); };
            saldo += cent(l[0]) + cent(l[1]) - cent(l[2]) - cent(l[3]);
            QCOMPARE(cent(l[4]), saldo);
        }
        const qint64 soma = std::llround(
            b.escalar("SELECT SUM(CAIXA_ENTRADA + CAIXA_RJUROS - CAIXA_SAIDA - CAIXA_PJUROS) FROM CAIXA").toDouble() * 100);
        QCOMPARE(saldo, soma);
    }
};

int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--escritor") {
        QCoreApplication app(argc, argv);
        return escritor(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    }
    QApplication app(argc, argv);
    TstCaixa t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_caixa.moc"
