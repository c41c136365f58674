// Through the Firebird server on 127.0.0.1: what only several connections show.
#include "core/uBanco.h"
#include "core/uConexao.h"
#include "platform/uAmbiente.h"
#include "support/uBancoTeste.h"

#include <QDate>
#include <QSqlQuery>
#include <QTest>
#include <QTime>

using namespace tqteste;

class TstServidor : public QObject
{
    Q_OBJECT

    // A second machine: its own connection to the same database through the server.
    QSqlDatabase outraMaquina(const BancoTeste &b, const QString &nome)
    {
        // Registers a named QIBASE connection. Qt can only remove that name once every copy of the
        // handle is gone, which is why removeDatabase comes after the block that holds db.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setHostName(hostServidor());
        // A port of zero or less counts as not configured, and -1 leaves the driver on its default
        // port.
        db.setPort(portaServidor() > 0 ? portaServidor() : -1);
        db.setDatabaseName(b.arquivoBanco());
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(senhaServidor());
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        return db;
    }

private slots:
    // Runs before each test function, so every test here is skipped when hostServidor() is empty,
    // or fails instead when servidorExigido() says the server must be there.
    void init()
    {
        if (hostServidor().isEmpty()) {
            if (servidorExigido())
                QFAIL("TQ_FB_HOST não definido: o servidor Firebird deveria estar no ar");
            QSKIP("sem servidor Firebird (TQ_FB_HOST)");
        }
    }

    void conectaPeloServidorESenhaPadrao()
    {
        BancoTeste b(true);
        QVERIFY(formBanco->conectado());
        // The expected description is the host, a colon, then the database file path.
        QCOMPARE(formBanco->descricaoConexao(), hostServidor() + ":" + b.arquivoBanco());
        formBanco->qClientes->open();
        QCOMPARE(formBanco->qClientes->recordCount(), 0);
    }

    // The tests' own server, never the machine's Firebird service.
    void conectaAoServidorParticularDosTestes()
    {
        if (pidServidor() == 0) {
            if (servidorExigido())
                QFAIL("TQ_FB_PID não definido: test.sh informa o processo do servidor particular que iniciou");
            QSKIP("processo do servidor desconhecido (TQ_FB_PID)");
        }
        BancoTeste b(true);
        // MON$SERVER_PID for CURRENT_CONNECTION is the process serving this attachment, so
        // matching pidServidor() proves the connection reached that process.
        QCOMPARE(b.escalar("SELECT MON$SERVER_PID FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").toLongLong(),
                 pidServidor());
        QVERIFY(portaServidor() > 0);
        // 3050 is the usual Firebird service port, so a different port confirms a separate server.
        QVERIFY(portaServidor() != 3050);
    }

    void outraMaquinaVeLinhasAoReabrir()
    {
        BancoTeste b(true);
        auto *r = formBanco->qReceber;
        r->open();
        {
            QSqlDatabase db = outraMaquina(b, QStringLiteral("outra"));
            QVERIFY(db.open());
            // An explicit transaction keeps the insert uncommitted until the commit below, which
            // is what makes the first refresh see zero rows.
            db.transaction();
            QSqlQuery q(db);
            QVERIFY(q.exec("INSERT INTO RECEBER (REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) VALUES ('2026-05-01', '10:00', 50) RETURNING REC_CODIGO"));
            QVERIFY(q.next());
            const int codigoOutra = q.value(0).toInt();
            q.clear();
            // Not committed yet: invisible here even after reopening.
            r->refresh();
            QCOMPARE(r->recordCount(), 0);
            db.commit();
            r->refresh();
            QCOMPARE(r->recordCount(), 1);
            QCOMPARE(r->field("REC_CODIGO").toInt(), codigoOutra);
            // Codes keep increasing across machines.
            r->append();
            r->setField("REC_DT_EMISSAO", QDate(2026, 5, 2));
            r->setField("REC_HR_EMISSAO", QTime(11, 0));
            r->setField("REC_VR_TOTAL", 25.0);
            r->post();
            QVERIFY(r->field("REC_CODIGO").toInt() > codigoOutra);
            QSqlQuery v(db);
            QVERIFY(v.exec("SELECT COUNT(*) FROM RECEBER"));
            QVERIFY(v.next());
            // The second connection counts both rows, so the row posted through qReceber is
            // visible to it as well.
            QCOMPARE(v.value(0).toInt(), 2);
            v.clear();
            db.close();
        }
        // Called outside the block so that db and its queries are destroyed before the name is
        // removed.
        QSqlDatabase::removeDatabase(QStringLiteral("outra"));
    }

    void senhaErradaFalhaComMensagemDoServidor()
    {
        BancoTeste b(true);
        delete formBanco;
        formBanco = nullptr;
        // The ini names the same server and file but a wrong password, so only the password can
        // make the attempt fail.
        b.pasta().escreverIni(QStringLiteral("[Banco_Dados]\nHostName=%1\nDatabase=%2\nPassword=errada\n")
                                  .arg(hostServidor(), b.arquivoBanco()));
        Mensagens m;
        // An empty hook keeps the Encerrar outcome from ending the test process.
        ambiente::ganchos().encerrarPrograma = [] {};
        // The connection window would wait for a user that a test does not have.
        int janelas = 0;
        uConexao::janelaConfiguracaoConexao() = [&janelas] { ++janelas; };
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        // Reset to null so no later call runs a lambda that captures the local janelas after it
        // goes out of scope.
        uConexao::janelaConfiguracaoConexao() = nullptr;
        QCOMPARE(janelas, 1);
        QVERIFY(!m.vistas().isEmpty());
        QVERIFY(m.vistas().last().texto.contains(QStringLiteral("Dados técnicos do erro: \" ")));
        // Over 120 characters, the last message carries more than the fixed wording around the
        // error details.
        QVERIFY(m.vistas().last().texto.size() > 120);
    }
};

// QTEST_MAIN runs each private slot as a test, and the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TstServidor)
#include "tst_servidor.moc"
