// Several machines on one server: a list left open on one never holds the others back.
#include "contas/uCaixa.h"
#include "contas/uCaixaConsultas.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "contas/uTotais.h"
#include "core/uBanco.h"
#include "dados/uDataSet.h"
#include "support/uBancoTeste.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace tqteste;
using uContaOperacoes::TCabecalhoPlano;
using uContaOperacoes::TQuitacao;

class TstMaquinas : public QObject
{
    Q_OBJECT

    // Another machine: its own attachment to the same database through the server.
    static QString conectar(const BancoTeste &b, const QString &nome)
    {
        return conectar(b.arquivoBanco(), nome);
    }
    static QString conectar(const QString &arquivo, const QString &nome)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setHostName(hostServidor());
        db.setPort(portaServidor() > 0 ? portaServidor() : -1);
        db.setDatabaseName(arquivo);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(senhaServidor());
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open())
            QTest::qFail(qPrintable(db.lastError().text()), __FILE__, __LINE__);
        return nome;
    }

    static void desconectar(const QString &nome)
    {
        {
            QSqlDatabase db = QSqlDatabase::database(nome, false);
            TLeitura::encerrarLeituras(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }

    // What the engine tells of itself, read in a transaction of its own by a watching attachment.
    static QVariantList monitor(const QString &conexao, const QString &sql, const QVariantList &params = {})
    {
        QSqlDatabase db = QSqlDatabase::database(conexao, false);
        db.transaction();
        QVariantList r;
        {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant &p : params)
                q.addBindValue(p);
            if (q.exec() && q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    r << q.value(i);
        }
        db.commit();
        return r;
    }

    static qlonglong lancar(const QString &conexao, qint64 entrada, qint64 saida)
    {
        uCaixa::TLancamentoCaixa l;
        l.conta = QStringLiteral("VENDAS");
        l.quando = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        l.entrada = TDinheiro::deCentavos(entrada);
        l.saida = TDinheiro::deCentavos(saida);
        l.origens = {{QString::fromLatin1(uCaixa::origem::kManual), {}, {}, {}, {}}};
        return uCaixa::lancar(l, conexao);
    }

private slots:
    void init()
    {
        if (hostServidor().isEmpty()) {
            if (servidorExigido())
                QFAIL("TQ_FB_HOST não definido: o servidor Firebird deveria estar no ar");
            QSKIP("sem servidor Firebird (TQ_FB_HOST)");
        }
    }

    // Machine A keeps the cash book open on its first page; machine B edits the book's first
    // entry 100 times (each edit brings the 400 rows after it in line). A holds no transaction
    // that keeps old record versions, the engine's oldest transactions move on, the file keeps
    // its size, and A posts between B's edits with the chain exact.
    void listaAbertaNaoPrendeAsOutrasMaquinas()
    {
        BancoTeste b(true);
        const QString a = formBanco->Banco();
        const qlonglong primeiro = lancar(a, 100000, 0);
        for (int i = 1; i < 400; ++i)
            lancar(a, 1000 + i, i % 7 == 0 ? 500 : 0);
        const QString outra = conectar(b, QStringLiteral("maquinaB"));
        const QString vigia = conectar(b, QStringLiteral("vigia"));
        const qlonglong idA = TDataSet::valorUnico(a, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();

        // Garbage of the arrangement collected first, so the size compared is the book's own.
        monitor(vigia, QStringLiteral("SELECT COUNT(*) FROM CAIXA"));
        const qlonglong paginasAntes = monitor(vigia, QStringLiteral("SELECT MON$PAGES FROM MON$DATABASE")).value(0).toLongLong();
        const qlonglong proximaAntes =
            monitor(vigia, QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE")).value(0).toLongLong();

        TDataSet lista(a, QStringLiteral("qCaixa"));
        lista.reabrir(uCaixaConsultas::todos());
        QVERIFY(!lista.todasCarregadas()); // the grid's cursor stays open, as in the window

        // A's transactions that hold back record versions: any but read-only read-committed.
        const QString sqlPresas = QStringLiteral(
            "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ? "
            "AND NOT (MON$READ_ONLY = 1 AND MON$ISOLATION_MODE IN (2, 3))");
        QCOMPARE(monitor(vigia, sqlPresas, {idA}).value(0).toInt(), 0);

        uCaixa::TLancamentoCaixa l = uCaixa::lancamento(primeiro, outra);
        QVector<qlonglong> deA;
        QElapsedTimer relogio;
        relogio.start();
        for (int i = 0; i < 100; ++i) {
            l.entrada = TDinheiro::deCentavos(100000 + (i % 2 ? 100 : 0));
            uCaixa::alterar(primeiro, l, nullptr, outra);
            if (i % 20 == 10) {
                deA << lancar(a, 2500, 0);
                QCOMPARE(monitor(vigia, sqlPresas, {idA}).value(0).toInt(), 0);
            }
        }
        // The list still open on A, nothing older than its opening is active anywhere.
        QVERIFY(!lista.todasCarregadas());
        const QVariantList fim = monitor(vigia, QStringLiteral("SELECT MON$OLDEST_ACTIVE, MON$OLDEST_SNAPSHOT, MON$PAGES FROM MON$DATABASE"));
        QVERIFY2(fim.value(0).toLongLong() > proximaAntes,
                 qPrintable(QStringLiteral("OAT %1, antes da lista %2").arg(fim.value(0).toLongLong()).arg(proximaAntes)));
        QVERIFY(fim.value(1).toLongLong() > proximaAntes);
        const qlonglong paginasDepois = fim.value(2).toLongLong();
        // Told, not asserted: the figures of the run.
        qInfo("100 edições em %lld ms; páginas %lld antes, %lld depois; transação mais antiga ativa %lld (a lista abriu com %lld)",
              relogio.elapsed(), paginasAntes, paginasDepois, fim.value(0).toLongLong(), proximaAntes);
        QVERIFY2(paginasDepois <= paginasAntes * 11 / 10,
                 qPrintable(QStringLiteral("páginas: %1 antes, %2 depois").arg(paginasAntes).arg(paginasDepois)));

        QCOMPARE(deA.size(), 5);
        QCOMPARE(uCaixa::primeiraQuebra(a), 0);
        QCOMPARE(uCaixa::primeiraQuebra(outra), 0);
        lista.refresh();
        QCOMPARE(lista.recordCount(), 405);
        lista.close();
        desconectar(outra);
        desconectar(vigia);
    }
    // Machine B undoes a receipt of a client as the deletion does (the cash book lock, the
    // installment's received amount, the cash row: the totals of that client and due date) and
    // keeps its transaction a moment; machine A meanwhile plans two installments of the same
    // client. A waits for B's commit, then saves its plan, and the kept totals agree with the rows.
    void planejarEnquantoOutraDesfazRecebimento()
    {
        BancoTeste b(true);
        const TSessao s = sessao();
        b.executar(QStringLiteral("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (7, 'CLIENTE SETE')"));
        const QDate d1(2026, 5, 10), d2(2026, 6, 10);
        TCabecalhoPlano cab;
        cab.conta = QStringLiteral("VENDAS");
        cab.documento = QStringLiteral("A1");
        cab.contraparte = 7;
        // Two installments due d2: one received, one open (the kept totals of d2 and of the client exist).
        QVERIFY(uContaOperacoes::salvarPlano(contaReceber(), cab,
                                             {{QStringLiteral("1/2"), d2, TDinheiro::deCentavos(10000), {}, {}},
                                              {QStringLiteral("2/2"), d2, TDinheiro::deCentavos(10000), {}, {}}},
                                             s)
                    .ok);
        const QVariant parcela = b.escalar(QStringLiteral("SELECT MIN(REC_CODIGO) FROM RECEBER"));
        TQuitacao q;
        q.codigoParcela = parcela;
        q.valor = TDinheiro::deCentavos(10000);
        q.formaPagamento = QStringLiteral("DINHEIRO");
        QVERIFY(uContaOperacoes::quitar(contaReceber(), q, s).ok);
        const QVariant caixa = b.escalar(QStringLiteral("SELECT MAX(CAIXA_CODIGO) FROM CAIXA"));

        std::atomic<int> etapa{0};
        std::atomic<bool> okB{false};
        const QString arquivo = b.arquivoBanco();
        QThread *maquinaB = QThread::create([&] {
            const QString nome = QStringLiteral("maquinaB_desfaz");
            {
                QSqlDatabase db = QSqlDatabase::database(conectar(arquivo, nome), false);
                db.transaction();
                QSqlQuery c(db);
                bool ok = c.exec(QStringLiteral("UPDATE CAIXA_TRAVA SET TRAVA_CONTADOR = TRAVA_CONTADOR + 1 WHERE TRAVA_ID = 1"));
                ok = ok && c.prepare(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = 0, REC_DT_RECEBIMENTO = NULL, "
                                                    "REC_HR_RECEBIMENTO = NULL WHERE REC_CODIGO = ?"));
                c.addBindValue(parcela);
                ok = ok && c.exec();
                ok = ok && c.prepare(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = ?"));
                c.addBindValue(caixa);
                ok = ok && c.exec();
                c.clear();
                etapa = 1;
                QThread::msleep(1500);
                okB = ok && db.commit();
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
            etapa = 2;
        });
        maquinaB->start();
        while (etapa == 0)
            QThread::msleep(10);
        TCabecalhoPlano cab2 = cab;
        cab2.documento = QStringLiteral("A2");
        const TResultado r = uContaOperacoes::salvarPlano(
            contaReceber(), cab2,
            {{QStringLiteral("1/2"), d1, TDinheiro::deCentavos(5000), {}, {}}, {QStringLiteral("2/2"), d2, TDinheiro::deCentavos(5000), {}, {}}},
            s);
        maquinaB->wait();
        delete maquinaB;
        QVERIFY(okB);
        QVERIFY2(r.ok, qPrintable(r.erroBanco + r.recusa));
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM RECEBER WHERE REC_DOCUMENTO = 'A2'")).toInt(), 2);
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
        QVERIFY(uTotais::conferir(formBanco->Banco()).isEmpty());
        QCOMPARE(b.escalar(QStringLiteral("SELECT SUM(RCT_ABERTO) FROM RECEBER_CLIENTE_TOTAL WHERE RCT_CLIENTE = 7")).toDouble(), 300.0);
    }
};

QTEST_MAIN(TstMaquinas)
#include "tst_maquinas.moc"
