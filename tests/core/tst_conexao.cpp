// Connecting at start-up, the first-run script, the INI file and the settings store.
#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uModuloConfigBanco.h"
#include "core/uScriptComando.h"
#include "platform/uAmbiente.h"
#include "platform/uDebugLog.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>
#include <cstdio>

using namespace tqteste;

namespace {

// Records what the connect step does to the outside world.
struct Efeitos {
    // Each script path the connect step asked to run, in order. The first-run test expects exactly
    // the one `comando.sh` in the program folder.
    QStringList scripts;
    // Each sound path handed to `tocarSom`. It stays empty when the INI sets
    // `ChecaSomConexao=nao`.
    QStringList sons;
    // Number of requests to end the program. Tests expect 1 on most failures, at least 1 on the
    // "Não" path, and 0 when the restore script is left to end the process.
    int encerrar = 0;
    // Number of times the connection settings window would have opened. It is 1 on a plain failure
    // and 2 when the first-run question is answered "Não".
    int janelaConexao = 0;
    // Put back when done: a later test may use the real ones.
    const ambiente::Ganchos anteriores = ambiente::ganchos();
    // Both members are initialised in declaration order before the constructor body runs, so
    // `anteriores` and `janelaAnterior` hold the hooks that were installed before this object
    // replaced them.
    const std::function<void()> janelaAnterior = uConexao::janelaConfiguracaoConexao();
    // The lambdas capture `this`, so the object must stay alive for as long as `conectarBanco` can
    // call the hooks. Each test therefore declares it before connecting and keeps it in scope to
    // the end.
    Efeitos()
    {
        // The script is recorded and reported as run (`true`). Nothing is executed, so the test
        // process is never killed by a generated script.
        ambiente::ganchos().executarScript = [this](const QString &s) { scripts << s; return true; };
        ambiente::ganchos().tocarSom = [this](const QString &s) { sons << s; };
        ambiente::ganchos().encerrarPrograma = [this] { ++encerrar; };
        uConexao::janelaConfiguracaoConexao() = [this] { ++janelaConexao; };
    }
    // Puts back the settings window and the whole hooks struct, so no lambda pointing at this
    // destroyed object stays installed for a later test.
    ~Efeitos()
    {
        uConexao::janelaConfiguracaoConexao() = janelaAnterior;
        ambiente::ganchos() = anteriores;
    }
};

// Tests match this text only as a prefix, because the engine's own error text follows it. One test
// also checks that the message ends with a closing quote.
const QString kGenerica = QStringLiteral("ATENÇÃO: Não foi possível conectar-se ao seu banco de dados, verifique suas configurações!\n\nDados técnicos do erro: \" ");
// Expected directly before `kGenerica` when another engine instance already holds the database
// file.
const QString kOutraCopia = QStringLiteral(
    "O banco de dados já está aberto em outra cópia do programa neste computador.\n"
    "Feche a outra cópia e abra o programa de novo. Para usar o mesmo banco de dados em vários lugares ao mesmo tempo, "
    "todas as cópias devem usar o servidor Firebird: informe o servidor em \"HostName\" (Ferramentas > Config. de Conexão...).\n\n");

// Blank lines are dropped, so indexes such as `at(1)` and `size() - 2` count only non-empty lines.
// A file that fails to open gives an empty list.
QStringList lerLinhas(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Each slot drives `uConexao::conectarBanco` or the settings store against files in a temporary
// program folder. The global `formBanco` carries the connection between steps.
class TstConexao : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after every test function. Deleting `formBanco` and setting it to null
    // lets the next test's connect start with no open connection; deleting a null pointer does
    // nothing.
    void cleanup()
    {
        delete formBanco;
        formBanco = nullptr;
    }

    // An INI with no `Banco_Dados` section falls back to defaults: the database file in the
    // program folder, an empty host name, port `"0"` and the Firebird 2.5 protocol.
    void iniSemSecaoUsaPadroes()
    {
        PastaPrograma p;
        p.escreverIni(QStringLiteral("[Outras_Config]\nAcessos=3\n"));
        const uIni::ConfigBanco c = uIni::lerConfigBanco();
        QCOMPARE(c.database, p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB"));
        QCOMPARE(c.hostName, QString()); // embedded engine on this machine
        QCOMPARE(c.port, QStringLiteral("0"));
        QCOMPARE(c.user, QStringLiteral("SYSDBA"));
        QCOMPARE(c.password, QStringLiteral("pinecrown"));
        QCOMPARE(c.protocol, QStringLiteral("firebird-2.5"));
        // Round-trip of a value with accents and an apostrophe. The following read shows that
        // writing a new section keeps the existing `Outras_Config` key.
        QVERIFY(uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario"), QStringLiteral("JOSÉ D'ÁVILA")));
        QCOMPARE(uIni::ler(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario")), QStringLiteral("JOSÉ D'ÁVILA"));
        QCOMPARE(uIni::ler(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")), QStringLiteral("3"));
    }

    // What a restore stopped midway left beside the database goes at the next start: its new file
    // not yet swapped in and the old file's second name (a hard link of the live file). Other files
    // with those words, another database's and a copy waiting to be swapped by hand stay.
    void sobrasDeRestauracaoRemovidasAoConectar()
    {
        // Copies the program's working files into a temporary folder that acts as the program
        // folder for this test.
        PastaPrograma p;
        p.copiarTemp();
        const QString vivo = p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB");
        criarBancoVazio(vivo);
        p.escreverIni(QStringLiteral("[Outras_Config]\nChecaSomConexao=nao\n"));
        const QString base = p.caminho() + QStringLiteral("FINANCEIRO_DADOS");
        // Only names shaped as the base, a word and a date-time stamp with milliseconds are
        // leftovers. `_restaurando_copia.FDB` below has no stamp and has to stay.
        const QString restaurando = base + QStringLiteral("_restaurando_2026_01_02_10_00_00_123.FDB");
        const QString falhou = base + QStringLiteral("_falhou_2026_01_02_10_00_01_456.FDB");
        {
            QFile f(restaurando);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x')); // a gbak stopped halfway
        }
        // `link` returns 0 on success. `falhou` then shares the live file's data, so removing it
        // must not touch `vivo`; the size and table checks after connecting show it survived.
        QCOMPARE(::link(QFile::encodeName(vivo).constData(), QFile::encodeName(falhou).constData()), 0);
        // Four near misses, each differing in one point: a word instead of a stamp, another
        // database's base name, the word `_restaurado_`, and a `.fbk` extension.
        const QStringList ficam{base + QStringLiteral("_restaurando_copia.FDB"),
                                p.caminho() + QStringLiteral("OUTRO_restaurando_2026_01_02_10_00_00_123.FDB"),
                                base + QStringLiteral("_restaurado_2026_01_02_10_00_00_123.FDB"),
                                base + QStringLiteral("_falhou_2026_01_02_10_00_01_456.fbk")};
        for (const QString &n : ficam) {
            QFile f(n);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("guardado");
        }
        Efeitos ef;
        Mensagens m;
        // A single call both removes the leftovers and connects. The connection is asserted
        // afterwards to be on the live file.
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        QVERIFY(!QFileInfo::exists(restaurando));
        QVERIFY(!QFileInfo::exists(falhou));
        for (const QString &n : ficam)
            QVERIFY2(QFileInfo::exists(n), qPrintable(n));
        QVERIFY(formBanco->conectado());
        QVERIFY(QFileInfo(vivo).size() > 0);
        // The `CAIXA` table is still there, so the live database kept its contents after its
        // second name was removed.
        QCOMPARE(TDataSet::valorUnico(formBanco->Banco(), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CAIXA'")).toInt(), 1);
        delete formBanco;
    }

    void conectaTocaSomEMarcaCriarBanco_data()
    {
        QTest::addColumn<QString>("som");
        QTest::addColumn<bool>("toca");
        // With the key missing the sound plays, as it does with `sim`; only `nao` silences it.
        QTest::newRow("chave ausente") << QString() << true;
        QTest::newRow("nao") << QStringLiteral("nao") << false;
        QTest::newRow("sim") << QStringLiteral("sim") << true;
    }
    void conectaTocaSomEMarcaCriarBanco()
    {
        QFETCH(QString, som);
        QFETCH(bool, toca);
        PastaPrograma p;
        p.copiarTemp();
        criarBancoVazio(p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB"));
        // An empty string is written for the "chave ausente" row, so the INI has no
        // `ChecaSomConexao` key at all.
        p.escreverIni(som.isEmpty() ? QString() : QStringLiteral("[Outras_Config]\nChecaSomConexao=%1\n").arg(som));
        Efeitos ef;
        Mensagens m;
        // Clearing the log makes the `contains` check below see only what this connection wrote.
        TDebugLog::instancia().limpar();
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        QVERIFY(formBanco->conectado());
        QVERIFY(m.vistas().isEmpty());
        QCOMPARE(ef.sons, toca ? QStringList{p.caminho() + QStringLiteral("conectado.wav")} : QStringList{});
        // A successful connection writes `Criar_Banco=nao`. The signal test relies on this mark to
        // know the child program has connected.
        QCOMPARE(uIni::ler(QStringLiteral("Banco_Dados"), QStringLiteral("Criar_Banco")), QStringLiteral("nao"));
        QVERIFY(TDebugLog::instancia().texto().contains(QStringLiteral("Banco de Dados Conectado.")));
    }

    void primeiraExecucaoSimRestauraOModelo()
    {
        PastaPrograma p;
        p.copiarTemp();
        // The program folder gets the template files but no live database, so connecting falls
        // into the first-run question.
        p.copiarModelo();
        p.escreverIni(QString());
        Efeitos ef;
        Mensagens m;
        // Answers "Sim" to the single question, which leads to the restore script instead of a
        // connection.
        m.responder({true});
        // `Abortado` with `encerrar == 0`: this process is ended by the script's own `kill -9`,
        // not through the `encerrarPrograma` hook.
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Abortado);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Pergunta);
        QCOMPARE(m.vistas()[0].titulo, globais::tituloMensagem());
        QVERIFY(m.vistas()[0].texto.startsWith(QStringLiteral("Não foi localizado o Banco de Dados. É a primeira vez que você vai utilizar o programa?\n")));
        QCOMPARE(ef.scripts, QStringList{p.caminho() + QStringLiteral("comando.sh")});
        QCOMPARE(ef.encerrar, 0);
        // Nothing has connected yet, so `Criar_Banco` must not have been written.
        QVERIFY(!QFile::exists(uIni::caminho()) || uIni::ler("Banco_Dados", "Criar_Banco").isEmpty());

        const QStringList linhas = lerLinhas(p.caminho() + QStringLiteral("comando.sh"));
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QCOMPARE(linhas.first(), QStringLiteral("#!/bin/sh"));
        // What it writes (the database itself) is its owner's alone.
        QCOMPARE(linhas.at(1), QStringLiteral("umask 077"));
        // Kills this very process (its pid) before anything else runs, so the restore never works
        // on a file the program still holds open.
        QCOMPARE(linhas.at(2), QStringLiteral("kill -9 %1 2>/dev/null").arg(pid));
        // The restore target name continues with a stamp, so only the text up to `_restaurando_`
        // is matched. The gbak line must come after the shebang and `umask`.
        const QString gbak = QStringLiteral("'%1' -r -v -c -user 'SYSDBA' -password 'pinecrown' '%2FINANCEIRO_DADOS_VAZIO.fbk' '%2FINANCEIRO_DADOS_restaurando_")
                                 .arg(uScriptComando::caminhoGbak(), p.caminho());
        const auto linhaGbak = std::find_if(linhas.begin(), linhas.end(), [&](const QString &l) { return l.contains(gbak); });
        QVERIFY2(linhaGbak != linhas.end(), qPrintable(linhas.join('\n')));
        QVERIFY(linhaGbak - linhas.begin() > 1);
        // `setsid` starts the program from the program folder again, detached from the script. It
        // sits on the last non-empty line but one.
        QVERIFY(linhas.at(linhas.size() - 2).contains(QStringLiteral("setsid '%1TQ_Zidevore_Riradizazi'").arg(p.caminho())));

        // The script's own lines, less ending this process and starting it again, really create the
        // database the next start connects to.
        QStringList semEncerrar;
        // Drops the lines that end or wait for this process and the line that restarts the
        // program. This lets the rest run under the test runner without killing it.
        for (const QString &l : linhas)
            if (!l.startsWith(QLatin1String("kill -9")) && !l.contains(QLatin1String("while kill -0"))
                && !l.contains(QLatin1String("setsid")))
                semEncerrar << l;
        QProcess sh;
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), semEncerrar.join('\n')});
        // gbak gets up to 60 s to rebuild the database from the backup.
        QVERIFY(sh.waitForFinished(60000));
        QCOMPARE(sh.exitCode(), 0);
        // Both the pointer and the recorded messages are reset, so the second connect starts like
        // a fresh program start.
        delete formBanco;
        formBanco = nullptr;
        m.limpar();
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        formBanco->qClientes->open();
        // The restored template connects and has an empty clients table.
        QCOMPARE(formBanco->qClientes->recordCount(), 0);
    }

    // No database and the answer "Não": the settings window opens, then the general error with the
    // engine's text, then the window again. No restore script is written.
    void primeiraExecucaoNaoMostraConfiguracaoDuasVezes()
    {
        PastaPrograma p;
        p.copiarTemp();
        Efeitos ef;
        Mensagens m;
        m.responder({false});
        TDebugLog::instancia().limpar();
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 2);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Pergunta);
        QCOMPARE(m.vistas()[1].tipo, mensagem::Tipo::Erro);
        QVERIFY(m.vistas()[1].texto.startsWith(kGenerica));
        QVERIFY(m.vistas()[1].texto.endsWith(QLatin1Char('"')));
        // The window opens once after "Não" and once after the general error, as the next test
        // shows with the real window.
        QCOMPARE(ef.janelaConexao, 2);
        QVERIFY(ef.encerrar >= 1);
        QVERIFY(ef.scripts.isEmpty());
        QVERIFY(TDebugLog::instancia().texto().contains(QStringLiteral("## Erro ao conectar no banco.. chamar procedimentos de espace e configuração!")));
        // The connection never succeeded, so `Criar_Banco` stays unwritten.
        QVERIFY(uIni::ler("Banco_Dados", "Criar_Banco").isEmpty());
    }

    // The same path with the real settings window, shown and cancelled by a person, and the real end
    // of the program: after "Não" and "Cancelar" the general message with the engine's words, then the
    // settings a second time; the program ends only after that.
    void naoECancelarComAJanelaEOFimVerdadeiros()
    {
        // Restores the real hooks, so the real settings window and the real end of the program are
        // used; there is no `Efeitos` in this test.
        ambiente::restaurar();
        PastaPrograma p;
        p.copiarTemp();
        QVERIFY(uConexao::janelaConfiguracaoConexao()); // the settings window's own
        Mensagens m;
        m.responder({false});
        // For each cancel, how many messages had been seen at that moment. This places the error
        // between the two windows.
        QVector<int> mensagensAoCancelar;
        // Stands in for a person. The settings window runs modally, so this 20 ms timer fires
        // inside its nested event loop and finds it as the active modal widget.
        QTimer pessoa;
        pessoa.setInterval(20);
        QObject::connect(&pessoa, &QTimer::timeout, [&] {
            auto *w = qobject_cast<TformModuloConfigBanco *>(QApplication::activeModalWidget());
            // The `cancelada` property marks a window that was already clicked, so it is not
            // clicked again while it closes. A new window instance has no such property.
            if (!w || !w->isVisible() || w->property("cancelada").toBool())
                return;
            w->setProperty("cancelada", true);
            mensagensAoCancelar << m.vistas().size();
            QTest::mouseClick(w->bntCancelar, Qt::LeftButton);
        });
        pessoa.start();
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        pessoa.stop();
        // The end was asked for: an event loop started now returns at once, without running.
        QEventLoop laco;
        // If the loop ever ran, `exec` would return 7. The `-1` shows that the requested end makes
        // `QEventLoop::exec` return at once.
        QTimer::singleShot(0, &laco, [&laco] { laco.exit(7); });
        QCOMPARE(laco.exec(), -1);
        // Loops run again for the next tests.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        // Runs the application loop once until the queued `exit(0)`, which lets the nested loops
        // of the following tests run again.
        QCoreApplication::exec();

        QCOMPARE(mensagensAoCancelar.size(), 2);
        QCOMPARE(m.vistas().size(), 4);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Pergunta);
        QCOMPARE(m.vistas()[1].tipo, mensagem::Tipo::Informacao); // the first window: how to restore the template
        QCOMPARE(m.vistas()[2].tipo, mensagem::Tipo::Erro);
        QVERIFY(m.vistas()[2].texto.startsWith(kGenerica));
        // Longer than `kGenerica` by more than 5 characters, so the engine's own error text
        // follows the general message.
        QVERIFY2(m.vistas()[2].texto.size() > kGenerica.size() + 5, qPrintable(m.vistas()[2].texto)); // the engine's words
        QCOMPARE(m.vistas()[3].tipo, mensagem::Tipo::Informacao); // the second window
        // The general message came between the two windows.
        QCOMPARE(mensagensAoCancelar, (QVector<int>{2, 4}));
    }

    void arquivoExisteMasMotorFalha()
    {
        PastaPrograma p;
        p.copiarTemp();
        QFile f(p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file exists at the database path, so the first-run question is skipped and the
        // engine's failure is reported instead.
        f.write(QByteArray(4096, 'x')); // not a database the engine can open
        f.close();
        Efeitos ef;
        Mensagens m;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 2);
        // The first message puts the "file exists but connection failed" hint in front of the
        // general text.
        QVERIFY(m.vistas()[0].texto.startsWith(QStringLiteral("Seu banco de dados existe no caminho informado. Mas não obtivemos sucesso na conexão, verifique o Firebird está instalado e iniciado.\n\n") + kGenerica));
        QVERIFY(m.vistas()[1].texto.startsWith(kGenerica));
        QVERIFY(m.vistas()[1].texto.size() > kGenerica.size() + 1); // carries the engine's text
        QCOMPARE(ef.janelaConexao, 1);
        QCOMPARE(ef.encerrar, 1);
    }

    // A second copy of the program on the same file: the engine of the first one holds it.
    void bancoAbertoEmOutraCopiaDoPrograma()
    {
        PastaPrograma p;
        p.copiarTemp();
        const QString arquivo = p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB");
        criarBancoVazio(arquivo);
        p.escreverIni(QString()); // no HostName: the embedded engine, as the first copy uses it
        QProcess outra;
        // `isql-fb` opens the same file with its own embedded engine. The test waits up to 60 s
        // for its `CONECTADO` reply, or for its exit, before connecting.
        outra.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), arquivo});
        QVERIFY2(outra.waitForStarted(30000), qPrintable(outra.errorString()));
        outra.write("SELECT 'CONECTADO' FROM RDB$DATABASE;\n");
        QByteArray lido;
        // `QTRY` re-evaluates the expression on each try, and `lido` keeps gathering standard
        // output across tries.
        QTRY_VERIFY2_WITH_TIMEOUT((lido += outra.readAllStandardOutput()).contains("CONECTADO") || outra.state() != QProcess::Running,
                                  qPrintable(QString::fromLocal8Bit(lido + outra.readAllStandardError())), 60000);
        QVERIFY2(lido.contains("CONECTADO"), qPrintable(QString::fromLocal8Bit(outra.readAllStandardError())));

        Efeitos ef;
        Mensagens m;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 2);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Erro);
        QVERIFY2(m.vistas()[0].texto.startsWith(kOutraCopia + kGenerica), qPrintable(m.vistas()[0].texto));
        // The engine's own words are kept after the explanation, so the technical cause is not
        // hidden.
        QVERIFY(m.vistas()[0].texto.contains(QStringLiteral("already opened with engine instance"))); // the engine's own words stay
        QVERIFY(m.vistas()[1].texto.startsWith(kGenerica));
        QCOMPARE(ef.janelaConexao, 1);
        QCOMPARE(ef.encerrar, 1);

        // `QUIT` plus closing stdin lets `isql` end with code 0, which releases the file.
        outra.write("QUIT;\n");
        outra.closeWriteChannel();
        QVERIFY(outra.waitForFinished(30000));
        QCOMPARE(outra.exitCode(), 0);
        // With the other copy closed the same settings connect.
        delete formBanco;
        formBanco = nullptr;
        m.limpar();
        // Once the other engine lets go, the same unchanged settings connect.
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
    }

    // SIGTERM (a desktop logout) or SIGINT closes the real program, connected and
    // waiting in its login window, as closing its window does.
    void sinalDeFimFechaOPrograma_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void sinalDeFimFechaOPrograma()
    {
        QFETCH(int, sinal);
        // `BancoTeste` provides a test database that `formBanco` is connected to, so `executar`
        // can insert the employee.
        BancoTeste b;
        // With an employee the login window waits (an empty table restarts the program).
        b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (1, 'FUNCIONARIO PADRAO', 1)");
        // Releases this process's engine hold on the file so the child program's embedded engine
        // can open it.
        delete formBanco; // leaves the file to the program's own engine
        formBanco = nullptr;
        PastaPrograma &p = b.pasta();
        // Points `Database` at the test file and turns off the connection sound for the child
        // program.
        p.escreverIni(QStringLiteral("[Banco_Dados]\nDatabase=%1\n[Outras_Config]\nChecaSomConexao=nao\n").arg(b.arquivoBanco()));
        // The program reads its files from its own folder.
        const QString exe = p.caminho() + QStringLiteral("TQ_Zidevore_Riradizazi");
        QVERIFY(QFile::copy(pastaModelo() + QStringLiteral("TQ_Zidevore_Riradizazi"), exe));
        QProcess programa;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child program run its windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        programa.setProcessEnvironment(env);
        programa.setProcessChannelMode(QProcess::ForwardedChannels);
        programa.start(exe, {});
        QVERIFY2(programa.waitForStarted(30000), qPrintable(programa.errorString()));
        // Connected: the start-up marks the INI file right after the connection.
        QTRY_VERIFY_WITH_TIMEOUT(uIni::ler(QStringLiteral("Banco_Dados"), QStringLiteral("Criar_Banco")) == QLatin1String("nao")
                                     || programa.state() != QProcess::Running,
                                 120000);
        QCOMPARE(programa.state(), QProcess::Running);
        // Gives the program time to reach its waiting login window after marking the INI, before
        // the signal arrives.
        QTest::qWait(500);
        // `kill` returns 0 when the signal was delivered to the child.
        QCOMPARE(::kill(pid_t(programa.processId()), sinal), 0);
        const bool terminou = programa.waitForFinished(30000);
        if (!terminou)
            programa.kill();
        QVERIFY2(terminou, "o programa continuou rodando depois do sinal");
        // A normal exit with code 0 shows that the signal was turned into an orderly close, not a
        // death by signal.
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
        // No `comando.sh` was written, so the program closed instead of setting up a restart.
        QVERIFY(!QFile::exists(p.caminho() + QStringLiteral("comando.sh"))); // closed, not restarted
    }

    // Outside tools say how they ended: out of time is not "file missing".
    void ferramentaDizComoTerminou_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("descricao");
        const QString sh = QStringLiteral("sh");
        QTest::newRow("concluiu") << sh << QStringList{"-c", "echo pronto"} << 30000 << true << QString();
        QTest::newRow("código de saída") << sh << QStringList{"-c", "echo primeira >&2; echo 'arquivo ruim' >&2; exit 3"} << 30000
                                         << false << QStringLiteral("sh terminou com código 3: primeira\narquivo ruim");
        // With nothing on standard error, the standard output text is used instead.
        QTest::newRow("sem erros, só saída") << sh << QStringList{"-c", "echo 'sem espaço'; exit 1"} << 30000 << false
                                             << QStringLiteral("sh terminou com código 1: sem espaço");
        // A 300 ms limit against a 30 s sleep: the description names the limit and says the tool
        // was interrupted.
        QTest::newRow("tempo esgotado") << sh << QStringList{"-c", "sleep 30"} << 300 << false
                                        << QStringLiteral("sh não terminou em 300 ms e foi interrompido");
        QTest::newRow("abortou") << sh << QStringList{"-c", "kill -SEGV $$"} << 30000 << false
                                 << QStringLiteral("sh terminou de forma anormal: ");
        // Only the last part of the path, `gbak`, names the tool in the description, just as `sh`
        // does in the other rows.
        QTest::newRow("não iniciou") << QStringLiteral("/nao/existe/gbak") << QStringList{} << 30000 << false
                                     << QStringLiteral("gbak não pôde ser iniciado: ");
    }
    void ferramentaDizComoTerminou()
    {
        QFETCH(QString, programa);
        QFETCH(QStringList, args);
        QFETCH(int, tempo);
        QFETCH(bool, ok);
        QFETCH(QString, descricao);
        const ResultadoFerramenta r = executarFerramenta(programa, args, tempo);
        QCOMPARE(r.ok, ok);
        // Descriptions ending in `": "` are followed by system-dependent text and are matched as a
        // prefix; all others must match exactly.
        QVERIFY2(descricao.endsWith(QLatin1String(": ")) ? r.descricao.startsWith(descricao) : r.descricao == descricao,
                 qPrintable(r.descricao));
        if (ok)
            QCOMPARE(r.saida, QByteArray("pronto\n"));
    }

    void restauroDizPorQueFalhou()
    {
        QTemporaryDir d;
        QFile ruim(d.filePath(QStringLiteral("ruim.fbk")));
        QVERIFY(ruim.open(QIODevice::WriteOnly));
        ruim.write(QByteArray(4096, 'x'));
        ruim.close();
        // A file that is not a backup gives gbak's exit code plus its own text, so the description
        // is longer than 30 characters.
        ResultadoFerramenta r = restaurarBackup(ruim.fileName(), d.filePath(QStringLiteral("a.fdb")), 120000);
        QVERIFY(!r.ok);
        QVERIFY2(r.descricao.startsWith(QStringLiteral("gbak terminou com código ")) && r.descricao.size() > 30,
                 qPrintable(r.descricao));
        // A 1 ms limit interrupts even a valid backup, and the message is worded like the `sh`
        // timeout row.
        r = restaurarBackup(pastaModelo() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk"), d.filePath(QStringLiteral("b.fdb")), 1);
        QCOMPARE(r.descricao, QStringLiteral("gbak não terminou em 1 ms e foi interrompido"));
    }

    // Restored once for the whole run: another test process finds it as it is.
    void modeloRestauradoUmaVezPorExecucao()
    {
        // Path of the empty template restored for the whole run. Its modification time shows
        // whether any later step restored it again.
        const QString modelo = modeloRestaurado();
        const QDateTime restaurado = QFileInfo(modelo).lastModified();
        // Kept in the build tree beside the built template, where every test process of the run looks (a
        // test's own temporary folder would go with the test), wherever the build tree lies.
        const QString arvore = QDir(pastaModelo() + QStringLiteral("..")).absolutePath() + QLatin1Char('/');
        QVERIFY2(QFileInfo(modelo).absoluteFilePath().startsWith(arvore), qPrintable(modelo));
        // Runs this same binary as a second process through the `--modelo-restaurado` branch in
        // `main`. It must print the same path and leave the file's time unchanged.
        const ResultadoFerramenta r =
            executarFerramenta(QCoreApplication::applicationFilePath(), {QStringLiteral("--modelo-restaurado")}, 120000);
        QVERIFY2(r.ok, qPrintable(r.descricao));
        QCOMPARE(QString::fromLocal8Bit(r.saida).trimmed(), modelo);
        QCOMPARE(QFileInfo(modelo).lastModified(), restaurado);
        // Each test gets a copy of its own.
        QTemporaryDir d;
        // A per-test database is a copy of the shared template: same size, and the template itself
        // is left untouched.
        criarBancoVazio(d.filePath(QStringLiteral("a.fdb")));
        QCOMPARE(QFileInfo(d.filePath(QStringLiteral("a.fdb"))).size(), QFileInfo(modelo).size());
        QCOMPARE(QFileInfo(modelo).lastModified(), restaurado);
    }

    void servidorInalcancavelNaoPerguntaPrimeiraExecucao()
    {
        PastaPrograma p;
        p.copiarTemp();
        // A host name is set, so a failure is treated as a server problem and the first-run
        // question is never asked.
        p.escreverIni(QStringLiteral("[Banco_Dados]\nHostName=127.0.0.1\nPort=1\n"));
        Efeitos ef;
        Mensagens m;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 2);
        QCOMPARE(m.contar(mensagem::Tipo::Pergunta), 0);
        QVERIFY(m.vistas()[0].texto.startsWith(QStringLiteral("Seu servidor não é \"localhost\", se o banco de dados estiver neste computador, coloque \"localhost\" como servidor.\n")));
        QVERIFY(m.vistas()[1].texto.startsWith(kGenerica));
        QCOMPARE(m.vistas()[1].titulo, globais::tituloMensagem());
        QCOMPARE(ef.encerrar, 1);
    }

    void portaQueNaoEhNumero()
    {
        PastaPrograma p;
        p.copiarTemp();
        criarBancoVazio(p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB"));
        // `30x50` is not a number. The single error quotes it, and the settings window opens once.
        p.escreverIni(QStringLiteral("[Banco_Dados]\nHostName=localhost\nPort=30x50\n"));
        Efeitos ef;
        Mensagens m;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 1);
        QVERIFY(m.vistas()[0].texto.startsWith(kGenerica));
        QVERIFY(m.vistas()[0].texto.contains(QStringLiteral("\"30x50\"")));
        QCOMPARE(ef.janelaConexao, 1);
    }

    void consultaCriaChaveUmaVez()
    {
        BancoTeste b;
        // Empties the table so each key starts missing and every row counted afterwards was
        // created by the call under test.
        b.executar("DELETE FROM CONFIGURACOES"); // an empty table, not a new shop's defaults
        formBanco->qConfiguracoes->open();
        // A missing key is created once with an empty value and a description built from the key
        // as given. Later lookups in another case add no row.
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formClientesCadastro_PAIS")), QString());
        QCOMPARE(b.linhas("SELECT CHAVE, VALOR, DESCRICAO FROM CONFIGURACOES"),
                 (QVector<QVariantList>{{QStringLiteral("formClientesCadastro_PAIS"), QStringLiteral(""), QStringLiteral("Configuracoes da Chave: formClientesCadastro_PAIS")}}));
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formClientesCadastro_PAIS")), QString());
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("FORMCLIENTESCADASTRO_PAIS")), QString());
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CONFIGURACOES").toInt(), 1);
        b.executar("UPDATE CONFIGURACOES SET VALOR = 'BRASIL'");
        // Refreshing makes the dataset see the update made through `b`; the lookup then finds the
        // value despite the different case of the key.
        formBanco->qConfiguracoes->refresh();
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("FORMCLIENTESCADASTRO_PAIS")), QStringLiteral("BRASIL"));
    }

    void consultaAbreODataSetFechado()
    {
        BancoTeste b;
        b.executar("DELETE FROM CONFIGURACOES"); // an empty table, not a new shop's defaults
        b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPrincipal_AVISOS', 'TRUE')");
        // The dataset starts closed, and `consultar` opens it itself.
        QVERIFY(!formBanco->qConfiguracoes->isOpen());
        // Values come back exactly as stored: only keys ignore case.
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formprincipal_avisos")), QStringLiteral("TRUE"));
    }

    void gravarValorIgualNaoEnviaNada()
    {
        BancoTeste b;
        b.executar("DELETE FROM CONFIGURACOES"); // an empty table, not a new shop's defaults
        b.executar("CREATE GENERATOR G_ATUALIZACOES");
        // The trigger bumps the generator on every update of a row, so its value counts the
        // updates the store actually sent.
        b.executar("CREATE TRIGGER CONF_AU FOR CONFIGURACOES AFTER UPDATE AS DECLARE X BIGINT; BEGIN X = GEN_ID(G_ATUALIZACOES, 1); END");
        formBanco->qConfiguracoes->open();
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("TODAS"), QStringLiteral("formReceber_SELECT_INICIAL")));
        QCOMPARE(b.escalar("SELECT DESCRICAO FROM CONFIGURACOES").toString(), QStringLiteral("Configuracoes da Chave: formReceber_SELECT_INICIAL"));
        // Writing the value already stored sends no update: the generator stays at 0.
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("TODAS"), QStringLiteral("formReceber_SELECT_INICIAL")));
        QCOMPARE(b.escalar("SELECT GEN_ID(G_ATUALIZACOES, 0) FROM RDB$DATABASE").toInt(), 0);
        // A new value under a differently cased key updates the same row once, and the row count
        // stays at 1.
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("ATRASADAS"), QStringLiteral("FORMRECEBER_SELECT_INICIAL")));
        QCOMPARE(b.escalar("SELECT GEN_ID(G_ATUALIZACOES, 0) FROM RDB$DATABASE").toInt(), 1);
        QCOMPARE(b.escalar("SELECT VALOR FROM CONFIGURACOES").toString(), QStringLiteral("ATRASADAS"));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CONFIGURACOES").toInt(), 1);
    }

    void inlineCriaComDescricaoPropriaQueAGravacaoMantem()
    {
        BancoTeste b;
        b.executar("DELETE FROM CONFIGURACOES"); // an empty table, not a new shop's defaults
        formBanco->qConfiguracoes->open();
        // `consultarInline` creates a missing key with its own fixed description, and a later
        // `gravar` changes only the value.
        QCOMPARE(uConfiguracoes::consultarInline(QStringLiteral("formPagar_SELECT_INICIAL")), QString());
        QCOMPARE(b.escalar("SELECT DESCRICAO FROM CONFIGURACOES").toString(), QStringLiteral("DESCRICAO-FACILITA-PESQUISA"));
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("À PAGAR"), QStringLiteral("formPagar_SELECT_INICIAL")));
        QCOMPARE(b.linhas("SELECT VALOR, DESCRICAO FROM CONFIGURACOES"),
                 (QVector<QVariantList>{{QStringLiteral("À PAGAR"), QStringLiteral("DESCRICAO-FACILITA-PESQUISA")}}));
    }

    void falhasDaConsultaVaoParaOLog()
    {
        BancoTeste b;
        // With the connection gone, `consultar` returns empty and logs the error, `gravar` returns
        // false and `consultarInline` returns empty.
        formBanco->desconectar();
        TDebugLog::instancia().limpar();
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formPrincipal_AVISOS")), QString());
        QVERIFY(TDebugLog::instancia().texto().startsWith(QStringLiteral("ATENÇÃO: Não foi possível checar esta configurações!\n\nDados técnicos do erro: \" ")));
        QVERIFY(!uConfiguracoes::gravar(QStringLiteral("x"), QStringLiteral("formPrincipal_AVISOS")));
        QCOMPARE(uConfiguracoes::consultarInline(QStringLiteral("formPrincipal_AVISOS")), QString());
    }
};

int main(int argc, char **argv)
{
    // A second test process of the same run, asking for the shared empty database.
    if (argc == 2 && QByteArray(argv[1]) == "--modelo-restaurado") {
        QCoreApplication app(argc, argv);
        std::printf("%s\n", qPrintable(modeloRestaurado()));
        return 0;
    }
    // `QApplication`, not the core class, because the real settings window is a widget.
    QApplication app(argc, argv);
    TstConexao t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_conexao.moc"
