// The two settings windows: general settings (settings store and INI) and the
// connection settings (INI values, test, restart, restore into a location).
#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "dados/uSenhas.h"
#include "core/uInicial.h"
#include "core/uLancadores.h"
#include "core/uModuloConfig.h"
#include "core/uModuloConfigBanco.h"
#include "core/uModuloPedirSenha.h"
#include "dados/uPermissoesDados.h"
#include "core/uScriptComando.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "support/uBancoTeste.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QDialogButtonBox>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

#include <csignal>

using namespace tqteste;

namespace {

// Replaces the global environment hooks for the life of one test, so that nothing really runs or
// exits. Scripts are recorded instead of executed, exit requests are counted, every file-open
// dialog answers with `abrir`, and the current process is reported as a throw-away `sleep`. The
// lambdas capture `this`, so a Mundo must be built before the window under test acts and must
// outlive every call to these hooks.
struct Mundo {
    // Paths handed to the run-script hook, in call order. Tests read the files at these paths with
    // lerLinhas to check what the program would have run.
    QStringList scripts;
    // Number of calls to the exit hook. Tests compare it with 0, or with the count taken just
    // before a call, to tell whether the program would have ended.
    int encerrar = 0;
    // The path every file-open dialog returns; empty until a test sets it. The hook ignores its
    // parent, caption, folder and filter arguments.
    QString abrir;
    Mundo()
    {
        // A reference, so these assignments replace the hooks the program itself calls rather than
        // a copy.
        auto &g = ambiente::ganchos();
        // Returning true makes the code under test treat the script as started, while nothing
        // runs.
        g.executarScript = [this](const QString &c) {
            scripts << c;
            return true;
        };
        g.encerrarPrograma = [this] { ++encerrar; };
        g.arquivoAbrir = [this](QWidget *, const QString &, const QString &, const QString &) { return abrir; };
        // The process the scripts end: a throw-away one, detached so that it is reaped once killed.
        QProcess::startDetached(QStringLiteral("sleep"), {QStringLiteral("600")}, QString(), &pid);
        // The pid is copied into a local so the hook returns that value without reading the Mundo.
        const qint64 p = pid;
        g.processoAtual = [p] { return p; };
    }
    ~Mundo()
    {
        // The pid stays 0 when startDetached could not start the process; then there is nothing to
        // kill.
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    }
    // The default initializer runs before the constructor body, so startDetached writes into an
    // already zeroed field.
    qint64 pid = 0;
};

// Reads one INI value. The section and key are converted as Latin-1, which is enough for the plain
// ASCII names the tests pass.
QString ini(const char *secao, const char *chave) { return uIni::ler(QString::fromLatin1(secao), QString::fromLatin1(chave)); }

// Returns the file's non-empty lines. An open failure reads nothing and yields an empty list.
// Tests join the result with '\n' to compare the whole INI before and after an action, so blank
// lines never count as a change.
QStringList lerLinhas(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Finds a child widget by object name, searching recursively. A missing control ends the whole
// test run through qFatal instead of returning null, so callers never need a null check. T must
// match the widget's class, or it counts as missing.
template <typename T> T *achar(QWidget *w, const QString &nome)
{
    T *c = w->findChild<T *>(nome);
    if (!c)
        qFatal("controle %s não encontrado", qPrintable(nome));
    return c;
}

// Sends a real left click near the left edge at half height, where a check box has its indicator.
// The widget then emits its clicked and toggled signals as it would for a user, which setChecked
// alone does not.
void clicar(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }

// The shop of the trial: employee 1 with a password of his own, a cashier without the key, a
// manager with it, a blocked one with it.
void funcionariosDaLoja(BancoTeste &b, const QString &chave)
{
    // Each tuple is code, name, plain password and status; status 0 marks the blocked employee.
    const QList<std::tuple<int, QString, QString, int>> l{{1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("CHEFE"), 1},
                                                          {2, QStringLiteral("CAIXA"), QStringLiteral("C1"), 1},
                                                          {3, QStringLiteral("GERENTE"), QStringLiteral("G1"), 1},
                                                          {4, QStringLiteral("BLOQUEADO"), QStringLiteral("B1"), 0}};
    // Passwords are stored through uSenhas::resumo, so the login check under test works on that
    // stored form and never on the plain text.
    for (const auto &[codigo, nome, senha, status] : l)
        b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (?, ?, ?, ?)",
                   {codigo, nome, uSenhas::resumo(senha), status});
    // Only employees 3 and 4 get the key. Employee 4 is also blocked, so a refusal for him cannot
    // come from a missing key.
    conceder(b, 3, {chave});
    conceder(b, 4, {chave});
}

// Answers the question of who may act on a database with that name and password; records
// which windows were shown, in order.
void responderQuemPode(QStringList &janelas, const QString &nome, const QString &senha)
{
    // Handles every modal dialog and records each object name, including dialogs it does not
    // answer. Dialogs other than the password window get 0, which is the value of
    // QDialog::Rejected.
    instalarManipuladorModal([&janelas, nome, senha](QDialog *d) {
        janelas << d->objectName();
        // qobject_cast gives null for any other dialog type. The field check also rules out a
        // password window built without its employee field.
        auto *f = qobject_cast<TformModuloPedirSenha *>(d);
        if (!f || !f->ed_funcionario)
            return 0;
        // Types into the fields as a user would, so the window's own text handling sees the input.
        QTest::keyClicks(f->ed_funcionario, nome);
        QTest::keyClicks(f->ed_senha, senha);
        f->bntEntrar->click();
        // A window still visible after Entrar has not accepted the login. Cancelar closes it so
        // that the modal call returns.
        if (f->isVisible())
            f->bntCancelar->click();
        // The caller gets Accepted only when the login was taken.
        return f->result();
    });
}

// Copies the five connection fields into the window. The protocol combo is left as the window
// loaded it.
void preencher(TformModuloConfigBanco &f, const uScriptComando::Conexao &c)
{
    f.ed_Database->setText(c.database);
    f.ed_HostName->setText(c.hostName);
    f.ed_Port->setText(c.port);
    f.ed_User->setText(c.user);
    f.ed_Password->setText(c.password);
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a `_data` twin runs once per row added
// there.
class TstConfig : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row. Removing the handler keeps a handler that
    // captured a finished test's locals, such as `janelas` by reference, from being called by a
    // later test.
    void cleanup() { instalarManipuladorModal({}); }

    // ------------------------------------------------------------ connection settings

    void conexaoMostraOsValoresDoIni_data()
    {
        // An INI content of empty text means no [Banco_Dados] section is written at all.
        QTest::addColumn<QString>("conteudo");
        // The six values are compared in one list, so a failure shows every field at once.
        QTest::addColumn<QStringList>("esperado"); // database, host, port, user, password, protocol
        // "<padrao>" is replaced at run time by globais::caminhoBancoPadrao(), because the default
        // path depends on the machine. With no section, the port is expected as "0".
        QTest::newRow("sem seção") << QString()
                                   << QStringList{"<padrao>", "", "0", "SYSDBA", "pinecrown", "firebird-2.5"};
        QTest::newRow("valores próprios")
            << QStringLiteral("[Banco_Dados]\nDatabase=/srv/x.fdb\nHostName=servidor\nPort=3051\nUser=ANA\nPassword=s3\n"
                              "Protocol=firebird-2.1\n")
            << QStringList{"/srv/x.fdb", "servidor", "3051", "ANA", "s3", "firebird-2.1"};
    }
    void conexaoMostraOsValoresDoIni()
    {
        QFETCH(QString, conteudo);
        QFETCH(QStringList, esperado);
        // A program folder of its own, with the INI written from this row's content before the
        // window reads it.
        PastaPrograma p;
        p.escreverIni(conteudo);
        // Built before the window, so every hook the window calls is already replaced.
        Mundo w;
        // Captures every message the program shows, so the tests can count and read them.
        Mensagens m;
        TformModuloConfigBanco f;
        f.show();
        // Swaps the placeholder for the path the window should show on this machine.
        if (esperado[0] == QLatin1String("<padrao>"))
            esperado[0] = globais::caminhoBancoPadrao();
        QCOMPARE((QStringList{f.ed_Database->text(), f.ed_HostName->text(), f.ed_Port->text(), f.ed_User->text(),
                              f.ed_Password->text(), f.ed_Protocol->currentText()}),
                 esperado);
        // Only the end of the title is fixed; the part before it is not checked.
        QVERIFY(f.windowTitle().endsWith(QStringLiteral(" - Configuração da conexão com o Banco de Dados ::.")));
        // No database anywhere on this machine: the first-run hint, naming the template beside the program.
        if (conteudo.isEmpty()) {
            // Exactly one message, with the two-space title, whose text holds the template path
            // inside the program folder.
            QCOMPARE(m.vistas().size(), 1);
            QCOMPARE(m.vistas().first().titulo, globais::tituloMensagemDoisEspacos());
            QVERIFY(m.vistas().first().texto.contains(p.caminho() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk")));
        } else {
            QVERIFY(m.vistas().isEmpty()); // a server's path says nothing about this machine
        }
        // Each picture explains its field.
        m.limpar();
        // Each of the six picture buttons is expected to show one simple message. The third of
        // them, at index 2, must mention "3050".
        for (QToolButton *b : {f.Image2, f.Image3, f.Image4, f.Image5, f.Image6, f.Image7})
            b->click();
        QCOMPARE(m.contar(mensagem::Tipo::Simples), 6);
        QVERIFY(m.vistas().at(2).texto.contains(QStringLiteral("3050")));
        // The help beside the password names none.
        for (const MensagemVista &v : m.vistas())
            QVERIFY2(!v.texto.contains(uIni::senhaPadrao), qPrintable(v.texto));
    }

    void testarEConfirmar_data()
    {
        // One row points at the test database, the other at a file that does not exist.
        QTest::addColumn<bool>("alcancavel");
        QTest::newRow("banco alcançável") << true;
        QTest::newRow("banco inexistente") << false;
    }
    void testarEConfirmar()
    {
        QFETCH(bool, alcancavel);
        BancoTeste b;
        // The snapshot is taken after BancoTeste has set things up, so only writes made by the
        // window could change it.
        const QString iniAntes = lerLinhas(uIni::caminho()).join('\n');
        Mundo w;
        Mensagens m;
        TformModuloConfigBanco f;
        f.show();
        // The port field is left empty. After confirming, the INI is expected to hold "0" for it.
        uScriptComando::Conexao c{QString(), QString(), b.arquivoBanco(), QStringLiteral("SYSDBA"), QStringLiteral("pinecrown")};
        // A path in the test folder that was never created, so the connection test must fail.
        if (!alcancavel)
            c.database = b.pasta().caminho() + QStringLiteral("NAO_EXISTE.FDB");
        preencher(f, c); // an empty port is the standard one
        m.limpar();
        // Confirmar tests the connection before writing anything.
        f.bntOK->click();
        if (!alcancavel) {
            QCOMPARE(m.vistas().size(), 1);
            QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Informacao);
            QVERIFY(m.vistas().first().texto.startsWith(QStringLiteral("Conexão mal sucedida, ocorreu o seguinte erro: \n")));
            // Only the length is checked: the engine's error text is appended after the fixed
            // opening.
            QVERIFY(m.vistas().first().texto.size() > 50); // the engine's words
            // On failure, nothing may change: the INI stays the same, no script is run, there is
            // no exit request and the window stays open.
            QCOMPARE(lerLinhas(uIni::caminho()).join('\n'), iniAntes);
            QVERIFY(w.scripts.isEmpty());
            QCOMPARE(w.encerrar, 0);
            QVERIFY(f.isVisible());
            return;
        }
        // On success there are two messages: the connection notice first, then the restart notice.
        QCOMPARE(m.vistas().size(), 2);
        QCOMPARE(m.vistas().at(0).tipo, mensagem::Tipo::Simples);
        QCOMPARE(m.vistas().at(0).texto, QStringLiteral("Conectado com sucesso!"));
        QCOMPARE(m.vistas().at(1).tipo, mensagem::Tipo::Informacao);
        QVERIFY(m.vistas().at(1).texto.startsWith(QStringLiteral("As novas configurações foram aplicadas e o aplicativo será reiniciado.")));
        // All five stored values are compared together. The empty port field is stored as "0", and
        // the protocol is the one the window loaded.
        QCOMPARE((QStringList{ini("Banco_Dados", "Database"), ini("Banco_Dados", "Port"), ini("Banco_Dados", "User"),
                              ini("Banco_Dados", "Password"), ini("Banco_Dados", "Protocol")}),
                 (QStringList{b.arquivoBanco(), "0", "SYSDBA", "pinecrown", "firebird-2.5"}));
        // It holds the database password: its owner's alone.
        QCOMPARE(QFileInfo(uIni::caminho()).permissions()
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // One script, written as comando.sh in the test folder, whose lines must equal
        // uScriptComando::scriptReiniciar().
        QCOMPARE(w.scripts, QStringList{b.pasta().caminho() + QStringLiteral("comando.sh")});
        QCOMPARE(lerLinhas(w.scripts.first()), uScriptComando::scriptReiniciar());
        // At least one exit request, after which the window must be closed.
        QVERIFY(w.encerrar >= 1);
        QVERIFY(!f.isVisible());
    }

    // A port written by hand that is not a port: refused by both buttons, naming the field,
    // before anything is tested, written or restarted.
    void portaQueNaoENumero_data()
    {
        // Each row pairs a port text with the object name of the button that must refuse it.
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("botao");
        QTest::newRow("letras, testar") << "abc" << "bntTestar";
        QTest::newRow("letras, confirmar") << "abc" << "bntOK";
        // 70000 is a number, but above 65535, the largest port.
        QTest::newRow("além de 65535") << "70000" << "bntOK";
        QTest::newRow("negativa") << "-1" << "bntTestar";
    }
    void portaQueNaoENumero()
    {
        QFETCH(QString, porta);
        QFETCH(QString, botao);
        BancoTeste b;
        // The bad port goes into the INI before the window opens, so the window loads it as if
        // written by hand. The next checks confirm it shows unchanged.
        uIni::gravar(QStringLiteral("Banco_Dados"), QStringLiteral("Port"), porta);
        // The snapshot includes the bad port, so any later write by the window would show as a
        // difference.
        const QString iniAntes = lerLinhas(uIni::caminho()).join('\n');
        Mundo w;
        Mensagens m;
        TformModuloConfigBanco f;
        f.show();
        QCOMPARE(f.ed_Port->text(), porta);
        m.limpar();
        // The button is found by its object name, so one test body serves both buttons.
        QTest::mouseClick(achar<QPushButton>(&f, qPrintable(botao)), Qt::LeftButton);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Aviso);
        // The warning must name the field by its label and key and repeat the refused text.
        QVERIFY2(m.vistas().first().texto.contains(QStringLiteral("\"Porta\" (Port)")), qPrintable(m.vistas().first().texto));
        QVERIFY(m.vistas().first().texto.contains(porta));
        // A refusal leaves the INI, the scripts, the exit count and the window exactly as they
        // were.
        QCOMPARE(lerLinhas(uIni::caminho()).join('\n'), iniAntes);
        QVERIFY(w.scripts.isEmpty());
        QCOMPARE(w.encerrar, 0);
        QVERIFY(f.isVisible());
    }

    void fecharNaoEncerraOPrograma_data()
    {
        // The second row disconnects first, as after a failed start, to check the window opens
        // without a live connection.
        QTest::addColumn<bool>("conectado");
        QTest::newRow("aberta pelo menu") << true;
        QTest::newRow("aberta após falha ao iniciar") << false;
    }
    void fecharNaoEncerraOPrograma()
    {
        QFETCH(bool, conectado);
        BancoTeste b;
        // Drops the connection of the shared formBanco before either opening path is tried.
        if (!conectado)
            formBanco->desconectar();
        Mundo w;
        Mensagens m;
        int abertas = 0;
        // Counts only the connection settings window but cancels every dialog. A dialog without
        // bntCancelar would end the run through achar.
        instalarManipuladorModal([&](QDialog *d) {
            abertas += d->objectName() == QLatin1String("formModuloConfigBanco");
            achar<QPushButton>(d, QStringLiteral("bntCancelar"))->click();
            return d->result();
        });
        // The connect step's hook and the tools menu open the same window.
        QVERIFY(uConexao::janelaConfiguracaoConexao());
        // The hook returned by janelaConfiguracaoConexao is called directly, as the connect step
        // would call it.
        uConexao::janelaConfiguracaoConexao()();
        QVERIFY(uLancadores::registrado(QStringLiteral("configConexao")));
        // The launcher is called with no parent and the current session, as the tools menu would
        // call it.
        uLancadores::lancador(QStringLiteral("configConexao"))(nullptr, sessao());
        // Each path opened the window exactly once; 2 in total. Cancelling must not request an
        // exit.
        QCOMPARE(abertas, 2);
        QCOMPARE(w.encerrar, 0);
    }

    // A first installation: the template restored into a new location through the real script.
    void restaurarNumLocalNovo()
    {
        PastaPrograma p;
        p.copiarTemp();
        Mundo w;
        Mensagens m;
        // Answers yes to the next question the program asks.
        m.responder({true});
        // The folder name holds a space, which the script must quote; a later check looks for the
        // path between single quotes.
        const QString novo = p.caminho() + QStringLiteral("dados novos/FINANCEIRO.FDB");
        // The target folder must exist before the restore writes into it.
        QDir().mkpath(p.caminho() + QStringLiteral("dados novos"));
        TformModuloConfigBanco f;
        f.show();
        preencher(f, {QString(), QStringLiteral("0"), novo, QStringLiteral("SYSDBA"), QStringLiteral("pinecrown")});
        // The file dialog answers with the empty template backup.
        w.abrir = pastaModelo() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk");
        m.limpar();
        f.bntRestore->click();
        // The messages are the question first, then one information message.
        QCOMPARE(m.vistas().size(), 2);
        // Everything there is replaced: asked with the warning icon.
        QCOMPARE(m.vistas().at(0).tipo, mensagem::Tipo::PerguntaAviso);
        QVERIFY(m.vistas().at(0).texto.contains(QStringLiteral("O arquivo será restaurado para: ") + novo + QLatin1Char('\n')));
        QCOMPARE(m.vistas().at(1).tipo, mensagem::Tipo::Informacao);
        QCOMPARE(w.scripts.size(), 1);
        const QStringList linhas = lerLinhas(w.scripts.first());
        // No line holds " -b ", because there is no existing database to back up first.
        QVERIFY(linhas.filter(QStringLiteral(" -b ")).isEmpty()); // nothing there to keep
        QVERIFY(!linhas.filter(QStringLiteral("'") + novo + QStringLiteral("'")).isEmpty());

        // Runs the recorded script for real. Input comes from the null device so no prompt can
        // block. Output and errors go to the program's own log path, so informarResultado reads
        // this run.
        QProcess sh;
        sh.setStandardInputFile(QProcess::nullDevice());
        sh.setProcessChannelMode(QProcess::MergedChannels);
        sh.setStandardOutputFile(uScriptComando::caminhoLog());
        sh.start(QStringLiteral("/bin/sh"), {w.scripts.first()});
        // Up to 180000 ms, that is three minutes, for the restore to finish.
        QVERIFY(sh.waitForFinished(180000));
        QCOMPARE(sh.exitCode(), 0);
        QString erro;
        // Connects to the restored file with the same values. On failure, the engine's error is
        // shown as the message of the check.
        QVERIFY2(TformModuloConfigBanco::testar({QString(), QStringLiteral("0"), novo, QStringLiteral("SYSDBA"),
                                                 QStringLiteral("pinecrown")},
                                                &erro),
                 qPrintable(erro));
        m.limpar();
        QVERIFY(uScriptComando::informarResultado());
        QCOMPARE(m.vistas().first().texto, QStringLiteral("Restauração concluída."));
        // The restore leaves the INI as it was: the new location is used once confirmed.
        QVERIFY(ini("Banco_Dados", "Database").isEmpty());
    }

    // A restore over a database that exists is asked, before anything else, of one of its own
    // employees who holds the restore key, read in that database; here no one is logged in (a
    // copy of the program that could not start), embedded or through the server.
    void restaurarSobreBancoPedeQuemPode_data()
    {
        // Each case runs twice: once embedded, and once through the server, with "servidor, " in
        // front of the row name.
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("aviso"); // empty: the restore goes on
        const QString chave = QStringLiteral("RestaurarBackupDoBancoDeDados");
        for (bool servidor : {false, true}) {
            const char *onde = servidor ? "servidor, " : "";
            // The names are typed in lower case here and are still expected to be accepted, so the
            // lookup must not depend on letter case.
            QTest::addRow("%scom a chave", onde) << servidor << "gerente" << "G1" << "";
            // Employee 1 has no key granted by funcionariosDaLoja, yet this row expects the
            // restore to go on.
            QTest::addRow("%sfuncionario 1", onde) << servidor << "funcionario padrao" << "CHEFE" << "";
            // The expected refusal is the text uPermissoes::mensagemSemPermissao gives for the
            // restore key.
            QTest::addRow("%ssem a chave", onde) << servidor << "CAIXA" << "C1" << uPermissoes::mensagemSemPermissao(chave);
            // A real employee with another employee's password.
            QTest::addRow("%ssenha de outro", onde)
                << servidor << "GERENTE" << "C1" << "ATENÇÃO: Funcionário ou senha inválidos neste banco de dados!";
            // The blocked employee holds the key, so this refusal can only come from his status.
            QTest::addRow("%sbloqueado", onde)
                << servidor << "BLOQUEADO" << "B1"
                << "ATENÇÃO: Você está bloqueado. Fale com seu Gerente ou Pessoa responsável pelo sistema!";
        }
    }
    void restaurarSobreBancoPedeQuemPode()
    {
        QFETCH(bool, servidor);
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(QString, aviso);
        // Server rows are skipped when no test server host is configured.
        if (servidor && hostServidor().isEmpty())
            QSKIP("sem servidor Firebird de teste");
        BancoTeste b(servidor);
        // Grants the restore key to employees 3 and 4 in the database the restore would replace.
        funcionariosDaLoja(b, QStringLiteral("RestaurarBackupDoBancoDeDados"));
        Mundo w;
        w.abrir = pastaModelo() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk");
        Mensagens m;
        // A yes is ready in case the restore question is reached.
        m.responder({true});
        QStringList janelas;
        responderQuemPode(janelas, nome, senha);
        TformModuloConfigBanco f;
        f.show();
        m.limpar();
        f.bntRestore->click();
        // Exactly one modal dialog, the password window, whatever the outcome.
        QCOMPARE(janelas, QStringList{QStringLiteral("formModuloPedirSenha")});
        if (aviso.isEmpty()) {
            // Only then the question and the script.
            QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::PerguntaAviso);
            QCOMPARE(w.scripts.size(), 1);
        } else {
            // On refusal the only message is the expected warning: no question is asked and no
            // script is written.
            QCOMPARE(m.textos(), QStringList{aviso});
            QVERIFY(w.scripts.isEmpty());
        }
    }

    // Another copy of the program holds the database: it is named, and neither a restore over it
    // nor leaving it for another database is offered.
    void bancoDeOutraCopiaNadaOferece()
    {
        BancoTeste b;
        const QString preso = b.pasta().caminho() + QStringLiteral("PRESO.FDB");
        // An empty database that a separate process will hold open.
        criarBancoVazio(preso);
        QProcess outra;
        // isql-fb runs as a separate process and keeps its connection while it runs; -q keeps its
        // output quiet.
        outra.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), preso});
        QVERIFY2(outra.waitForStarted(30000), qPrintable(outra.errorString()));
        // A query that forces the connection and prints a marker once it is made.
        outra.write("SELECT 'CONECTADO' FROM RDB$DATABASE;\n");
        QByteArray lido;
        // Reads new output on each retry until the marker appears or the process stops, for up to
        // 60 s.
        QTRY_VERIFY_WITH_TIMEOUT((lido += outra.readAllStandardOutput()).contains("CONECTADO") || outra.state() != QProcess::Running,
                                 60000);
        // When the marker never came, the process's error output explains why.
        QVERIFY2(lido.contains("CONECTADO"), qPrintable(QString::fromLocal8Bit(outra.readAllStandardError())));

        Mundo w;
        w.abrir = pastaModelo() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk");
        Mensagens m;
        QStringList janelas;
        // Any answer would do: `janelas` must stay empty, so the password window may never open
        // while the database is held.
        responderQuemPode(janelas, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("486"));
        const QString outraCopia = QStringLiteral("O banco de dados \"%1\" está aberto em outra cópia do programa (neste ou em "
                                                  "outro computador). Feche a outra cópia antes: nada foi feito.")
                                       .arg(preso);
        {
            // In its own scope, so this window is destroyed before the second one is built.
            TformModuloConfigBanco f;
            f.show();
            preencher(f, {QString(), QStringLiteral("0"), preso, QStringLiteral("SYSDBA"), QStringLiteral("pinecrown")});
            m.limpar();
            f.bntRestore->click();
            // The only message is the held-database notice; no question comes first.
            QCOMPARE(m.textos(), QStringList{outraCopia});
        }
        // The program uses the held database; the settings would leave it for another.
        uIni::gravar(QStringLiteral("Banco_Dados"), QStringLiteral("Database"), preso);
        // The snapshot holds the held database as the one in use.
        const QString iniAntes = lerLinhas(uIni::caminho()).join('\n');
        {
            TformModuloConfigBanco f;
            f.show();
            // Points the window at the test's own database, which is free.
            preencher(f, {QString(), QStringLiteral("0"), b.arquivoBanco(), QStringLiteral("SYSDBA"), QStringLiteral("pinecrown")});
            m.limpar();
            f.bntOK->click();
            // The new database connects fine; the refusal comes only because the database in use
            // is held.
            QCOMPARE(m.textos(), (QStringList{QStringLiteral("Conectado com sucesso!"), outraCopia}));
        }
        QCOMPARE(lerLinhas(uIni::caminho()).join('\n'), iniAntes);
        QVERIFY(janelas.isEmpty());
        QVERIFY(w.scripts.isEmpty());
        // QUIT ends the isql session, and closing the input sends end of file so that it exits.
        outra.write("QUIT;\n");
        outra.closeWriteChannel();
        QVERIFY(outra.waitForFinished(30000));
    }

    // "Confirmar" that leaves the database in use for another asks one of its employees who
    // may change the settings; the same database with other values asks no one.
    void trocarDeBancoPedeQuemPode_data()
    {
        // Each row gives the name and password typed into the password window and whether the INI
        // should then hold the new database.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("trocado");
        QTest::newRow("com a chave") << "GERENTE" << "G1" << true;
        QTest::newRow("sem a chave") << "CAIXA" << "C1" << false;
        QTest::newRow("senha errada") << "GERENTE" << "G2" << false;
    }
    void trocarDeBancoPedeQuemPode()
    {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(bool, trocado);
        BancoTeste b;
        // Employees 3 and 4 get the settings key; employee 2 does not.
        funcionariosDaLoja(b, QStringLiteral("AcessarAsConfiguracoesDoSistema"));
        // The test database is the one in use, so confirming NOVO.FDB is a switch.
        uIni::gravar(QStringLiteral("Banco_Dados"), QStringLiteral("Database"), b.arquivoBanco());
        const QString novo = b.pasta().caminho() + QStringLiteral("NOVO.FDB");
        // The target must exist, so that the connection test passes before anyone is asked.
        criarBancoVazio(novo);
        const QString iniAntes = lerLinhas(uIni::caminho()).join('\n');
        Mundo w;
        Mensagens m;
        QStringList janelas;
        responderQuemPode(janelas, nome, senha);
        TformModuloConfigBanco f;
        f.show();
        preencher(f, {QString(), QStringLiteral("0"), novo, QStringLiteral("SYSDBA"), QStringLiteral("pinecrown")});
        f.bntOK->click();
        // The password window opens once in every row.
        QCOMPARE(janelas, QStringList{QStringLiteral("formModuloPedirSenha")});
        // The database changes only when the employee is accepted, and that also writes one
        // restart script.
        QCOMPARE(ini("Banco_Dados", "Database"), trocado ? novo : b.arquivoBanco());
        QCOMPARE(w.scripts.size(), trocado ? 1 : 0);
        // A refused switch leaves the whole INI untouched.
        if (!trocado)
            QCOMPARE(lerLinhas(uIni::caminho()).join('\n'), iniAntes);
        // Back on the database in use, with only the password changed: no one is asked.
        janelas.clear();
        w.scripts.clear();
        // Puts the database in use back, since the accepted row replaced it.
        uIni::gravar(QStringLiteral("Banco_Dados"), QStringLiteral("Database"), b.arquivoBanco());
        preencher(f, {QString(), QString(), b.arquivoBanco(), QStringLiteral("SYSDBA"), QStringLiteral("pinecrown")});
        // Shown again, because the accepted row's Confirmar closed the window.
        f.show();
        f.bntOK->click();
        QVERIFY(janelas.isEmpty());
        // Staying on the same database writes the restart script without asking anyone.
        QCOMPARE(w.scripts.size(), 1);
    }

    // The database password stays in config-local.ini only when "lembrar" is ticked; otherwise
    // each start asks it before connecting (through a server: the embedded engine checks none).
    void senhaDoBancoSoQuandoLembrar()
    {
        if (hostServidor().isEmpty())
            QSKIP("sem servidor Firebird de teste");
        // A server database, so the connection has a host and a password to store or leave out.
        BancoTeste b(true);
        const uScriptComando::Conexao c = uScriptComando::conexaoAtual();
        QVERIFY(!c.hostName.isEmpty() && !c.password.isEmpty());
        Mundo w;
        Mensagens m;
        {
            TformModuloConfigBanco f;
            f.show();
            QVERIFY(f.ChecaLembrarSenha->isChecked()); // earlier versions kept it
            // Unticks the box, then confirms.
            f.ChecaLembrarSenha->click();
            f.bntOK->click();
        }
        // The flag is stored as "nao" and the host is still stored. The password text must appear
        // nowhere in the INI.
        QCOMPARE(ini("Banco_Dados", "LembrarSenha"), QStringLiteral("nao"));
        QCOMPARE(ini("Banco_Dados", "HostName"), c.hostName);
        QVERIFY(!lerLinhas(uIni::caminho()).join('\n').contains(c.password));

        // The next start: cancelled, it ends there; answered, it connects with what was typed.
        QStringList janelas;
        // Read by the handler at each dialog, so the same handler cancels the first start and
        // answers the second.
        bool cancelar = true;
        instalarManipuladorModal([&](QDialog *d) {
            janelas << d->objectName();
            // Only the password prompt is answered; any other dialog gets 0.
            auto *i = qobject_cast<QInputDialog *>(d);
            if (!i)
                return 0;
            // The password is typed even when the prompt is then cancelled.
            QTest::keyClicks(i->findChild<QLineEdit *>(), c.password);
            i->findChild<QDialogButtonBox *>()->button(cancelar ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)->click();
            return i->result();
        });
        // With no connection object at all, conectarBanco behaves as on a fresh start.
        delete formBanco;
        formBanco = nullptr;
        // Taken before the call, so exactly one new exit request can be checked.
        const int encerrarAntes = w.encerrar;
        // A cancelled prompt gives Encerrar, requests one exit and creates no connection object.
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(w.encerrar, encerrarAntes + 1);
        QVERIFY(!formBanco);
        cancelar = false;
        // Answered, the same call connects, and the typed password becomes the current
        // connection's password.
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        // Both starts showed the prompt, named formSenhaBanco.
        QCOMPARE(janelas, (QStringList{QStringLiteral("formSenhaBanco"), QStringLiteral("formSenhaBanco")}));
        QVERIFY(formBanco->conectado());
        QCOMPARE(uScriptComando::conexaoAtual().password, c.password);

        // Ticked again, it is kept.
        {
            TformModuloConfigBanco f;
            f.show();
            // The box starts unticked, yet the field shows the password of the current connection.
            QVERIFY(!f.ChecaLembrarSenha->isChecked());
            QCOMPARE(f.ed_Password->text(), c.password);
            f.ChecaLembrarSenha->click();
            f.bntOK->click();
        }
        // Ticking it again stores the password and the "sim" flag.
        QCOMPARE(ini("Banco_Dados", "Password"), c.password);
        QCOMPARE(ini("Banco_Dados", "LembrarSenha"), QStringLiteral("sim"));
    }

    void restaurarSobreBancoExistenteExigeCopia()
    {
        // The default database already exists, so the restore would replace it.
        BancoTeste b;
        Mundo w;
        Mensagens m;
        // Yes to the restore question.
        m.responder({true});
        TformModuloConfigBanco f;
        f.show();
        w.abrir = pastaModelo() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk");
        f.bntRestore->click();
        QCOMPARE(w.scripts.size(), 1);
        const QStringList linhas = lerLinhas(w.scripts.first());
        // The script must hold a backup step with " -b -v -t " and a line setting r=copia_falhou.
        QVERIFY(!linhas.filter(QStringLiteral(" -b -v -t ")).isEmpty());
        QVERIFY(!linhas.filter(QStringLiteral("r=copia_falhou")).isEmpty());
        // Answering no does nothing.
        w.scripts.clear();
        // With a no, the restore writes no script.
        m.responder({false});
        f.bntRestore->click();
        QVERIFY(w.scripts.isEmpty());
    }

    // ------------------------------------------------------------ general settings

    // Confirming without touching anything creates the missing keys with what was shown and
    // sends no update for a value that did not change.
    void confirmarSemMudarNada()
    {
        BancoTeste b;
        Mensagens m;
        // A new shop starts with the notices, the button bar and the backup when closing on.
        QCOMPARE(b.linhas("SELECT CHAVE, VALOR FROM CONFIGURACOES ORDER BY CHAVE"),
                 (QVector<QVariantList>{{QStringLiteral("formPrincipal_AVISOS"), QStringLiteral("true")},
                                        {QStringLiteral("formPrincipal_BACKUP_AO_FECHAR"), QStringLiteral("true")},
                                        {QStringLiteral("formPrincipal_MENU_BOTOES"), QStringLiteral("true")}}));
        // Leaves only two stored keys. Everything else the window shows is missing from the table.
        b.executar("DELETE FROM CONFIGURACOES");
        b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) VALUES ('formClientesCadastro_PAIS', 'BRASIL', 'x')");
        b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) VALUES ('formPrincipal_AVISOS', 'true', 'x')");
        {
            TformModuloConfig f;
            f.show();
            // A stored text key is shown as stored.
            QCOMPARE(achar<QLineEdit>(&f, "formClientesCadastro_PAIS")->text(), QStringLiteral("BRASIL"));
            QVERIFY(f.formPrincipal_AVISOS->isChecked());
            // A missing check-box key is shown unticked.
            QVERIFY(!f.formPrincipal_MENU_BOTOES->isChecked());
            f.bntOK->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Informacao);
        QCOMPARE(m.vistas().first().titulo, globais::tituloMensagemCurto());
        QCOMPARE(m.vistas().first().texto, QStringLiteral("Suas preferências foram salvas com sucesso!"));
        // Every text key must now have exactly one row. Each missing one is created with an empty
        // value and the description "Configuracoes da Chave: " plus its key; the key that was
        // stored keeps its own row.
        for (const QString &k : TformModuloConfig::chavesTexto()) {
            const auto l = b.linhas("SELECT VALOR, DESCRICAO FROM CONFIGURACOES WHERE CHAVE = ?", {k});
            QVERIFY2(l.size() == 1, qPrintable(k));
            if (k != QLatin1String("formClientesCadastro_PAIS"))
                QCOMPARE(l.first(), (QVariantList{QString(), QStringLiteral("Configuracoes da Chave: ") + k}));
        }
        // The missing box that was shown unticked is stored as "false"; the stored "true" stays.
        QCOMPARE(b.escalar("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = 'formPrincipal_MENU_BOTOES'").toString(),
                 QStringLiteral("false"));
        QCOMPARE(b.escalar("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = 'formPrincipal_AVISOS'").toString(),
                 QStringLiteral("true"));

        // Again, counting updates: none.
        b.executar("CREATE GENERATOR G_ATUALIZACOES");
        b.executar("CREATE TRIGGER CONF_AU FOR CONFIGURACOES AFTER UPDATE AS DECLARE X BIGINT; BEGIN X = GEN_ID(G_ATUALIZACOES, 1); END");
        {
            TformModuloConfig f;
            f.show();
            f.bntOK->click();
        }
        QCOMPARE(b.escalar("SELECT GEN_ID(G_ATUALIZACOES, 0) FROM RDB$DATABASE").toInt(), 0);
    }

    // A key the database refuses is named, the window stays open and success is not claimed;
    // the other keys are stored.
    void chaveRecusadaNaoEhSucesso()
    {
        BancoTeste b;
        // Any insert or update of the PAIS key raises this exception, so saving that one key
        // fails.
        b.executar("CREATE EXCEPTION E_CONF_RECUSADA 'recusada'");
        b.executar("CREATE TRIGGER CONF_RECUSA FOR CONFIGURACOES BEFORE INSERT OR UPDATE AS BEGIN "
                   "IF (NEW.CHAVE = 'formClientesCadastro_PAIS') THEN EXCEPTION E_CONF_RECUSADA; END");
        Mensagens m;
        TformModuloConfig f;
        f.show();
        QLineEdit *pais = achar<QLineEdit>(&f, "formClientesCadastro_PAIS");
        // Both PAIS and PIX_CIDADE get new text, so each needs its own write.
        pais->clear();
        QTest::keyClicks(pais, QStringLiteral("PORTUGAL"));
        QTest::keyClicks(f.formConfig_PIX_CIDADE, QStringLiteral("SAO LUIS"));
        m.limpar();
        f.bntOK->click();
        // One error message naming the refused key. The window stays open, yet PIX_CIDADE is
        // stored, so each key is written on its own.
        QCOMPARE(m.textos(), QStringList{QStringLiteral(
                                 "Não foi possível salvar a configuração \"formClientesCadastro_PAIS\". Tente novamente.")});
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Erro);
        QVERIFY(f.isVisible());
        QCOMPARE(b.escalar("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = 'formConfig_PIX_CIDADE'").toString(),
                 QStringLiteral("SAO LUIS"));
    }

    void guardaOQueFoiMudado()
    {
        BancoTeste b;
        Mensagens m;
        TformModuloConfig f;
        f.show();
        QLineEdit *pais = achar<QLineEdit>(&f, "formClientesCadastro_PAIS");
        pais->clear();
        QTest::keyClicks(pais, QStringLiteral("PORTUGAL"));
        // The list item is chosen by its text.
        achar<QComboBox>(&f, "formReceber_SELECT_INICIAL")->setCurrentText(QStringLiteral("ATRASADAS"));
        // Lists take typed text as well as a choice.
        QComboBox *forma = achar<QComboBox>(&f, "formClientesPesquisa_FORMA");
        // The combo is editable, so typed text that is not in the list is stored as typed.
        forma->lineEdit()->clear();
        QTest::keyClicks(forma->lineEdit(), QStringLiteral("DESC"));
        QTest::keyClicks(f.formConfig_PIX_CHAVE, QStringLiteral("loja@exemplo.com.br"));
        QTest::keyClicks(f.formConfig_PIX_CIDADE, QStringLiteral("SAO LUIS"));
        // setChecked then a real click leaves the box in the opposite state. So BACKUP_AO_FECHAR
        // ends as "false" and MENU_BOTOES as "true".
        f.formPrincipal_BACKUP_AO_FECHAR->setChecked(true);
        clicar(f.formPrincipal_BACKUP_AO_FECHAR);
        f.formPrincipal_MENU_BOTOES->setChecked(false);
        clicar(f.formPrincipal_MENU_BOTOES);
        f.bntOK->click();
        const auto valor = [&](const char *k) {
            return b.escalar("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = ?", {QString::fromLatin1(k)}).toString();
        };
        QCOMPARE(valor("formClientesCadastro_PAIS"), QStringLiteral("PORTUGAL"));
        QCOMPARE(valor("formReceber_SELECT_INICIAL"), QStringLiteral("ATRASADAS"));
        QCOMPARE(valor("formClientesPesquisa_FORMA"), QStringLiteral("DESC"));
        QCOMPARE(valor("formConfig_PIX_CHAVE"), QStringLiteral("loja@exemplo.com.br"));
        QCOMPARE(valor("formConfig_PIX_CIDADE"), QStringLiteral("SAO LUIS"));
        QCOMPARE(valor("formPrincipal_BACKUP_AO_FECHAR"), QStringLiteral("false"));
        QCOMPARE(valor("formPrincipal_MENU_BOTOES"), QStringLiteral("true"));
    }

    // The PIX key is one of the five kinds a bank registers, or it is refused naming them
    // and nothing is stored; an accepted key is stored in its registered form.
    void chavePix_data()
    {
        // A refused row expects the previous key to stay stored.
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("guardada"); // "" with aceita false: refused
        QTest::addColumn<bool>("aceita");
        // 65 letters plus the 12 characters of "@exemplo.com" make 77. The 79 row below uses 67
        // letters and is refused.
        const QString email77 = QString(65, QLatin1Char('a')) + QStringLiteral("@exemplo.com");
        // Punctuation is dropped: the 11 digits are stored.
        QTest::newRow("CPF") << "123.456.789-09" << "12345678909" << true;
        QTest::newRow("CPF com dígito errado") << "123.456.789-00" << "" << false;
        QTest::newRow("CPF de dígitos iguais") << "111.111.111-11" << "" << false;
        QTest::newRow("CNPJ") << "11.222.333/0001-81" << "11222333000181" << true;
        QTest::newRow("CNPJ com dígito errado") << "11222333000180" << "" << false;
        // Spaces, brackets and the hyphen are dropped, and the leading + is kept.
        QTest::newRow("celular") << "+55 (11) 98765-4321" << "+5511987654321" << true;
        QTest::newRow("celular sem +55") << "11987654321" << "" << false;
        QTest::newRow("celular de outro país") << "+351912345678" << "" << false;
        // Only 9 digits after +55, against 11 in the accepted row.
        QTest::newRow("celular curto") << "+55119876543" << "" << false;
        // Stored in lower case.
        QTest::newRow("e-mail") << "Loja@Exemplo.com.br" << "loja@exemplo.com.br" << true;
        QTest::newRow("e-mail de 77") << email77 << email77 << true;
        QTest::newRow("e-mail sem domínio") << "loja@exemplo" << "" << false;
        QTest::newRow("e-mail com acento") << "joão@padaria.com.br" << "" << false;
        QTest::newRow("79 caracteres") << QString(67, QLatin1Char('a')) + QStringLiteral("@exemplo.com") << "" << false;
        // A 36-character key with hyphens, stored in lower case.
        QTest::newRow("aleatória") << "123E4567-E12B-12D1-A456-426655440000" << "123e4567-e12b-12d1-a456-426655440000"
                                   << true;
        // One hex digit short. The next row has the right length, but 'g' is not a hex digit.
        QTest::newRow("aleatória curta") << "123e4567-e12b-12d1-a456-42665544000" << "" << false;
        QTest::newRow("aleatória com letra de fora") << "123e4567-e12b-12d1-a456-42665544000g" << "" << false;
        QTest::newRow("texto solto") << "Padaria São João" << "" << false;
        // An empty field is accepted and stored empty.
        QTest::newRow("vazia: sem PIX") << "" << "" << true;
    }
    void chavePix()
    {
        QFETCH(QString, chave);
        QFETCH(QString, guardada);
        QFETCH(bool, aceita);
        BancoTeste b;
        Mensagens m;
        // Gives the key a previous value, which each refused row must leave in place.
        uConfiguracoes::consultar(TformModuloConfig::chavePixChave);
        uConfiguracoes::gravar(QStringLiteral("anterior@exemplo.com.br"), TformModuloConfig::chavePixChave);
        TformModuloConfig f;
        f.show();
        // PAIS is changed too, so a refusal can be shown to store nothing at all.
        QLineEdit *pais = achar<QLineEdit>(&f, "formClientesCadastro_PAIS");
        pais->clear();
        QTest::keyClicks(pais, QStringLiteral("PORTUGAL"));
        f.formConfig_PIX_CHAVE->clear();
        // ASCII characters are sent as key clicks. Any other character is sent as event text, as a
        // keyboard with accents sends it, so the field receives it as typed.
        for (const QChar ch : chave) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(f.formConfig_PIX_CHAVE, char(ch.unicode()));
            else // as a keyboard with accents sends it
                QTest::sendKeyEvent(QTest::Click, f.formConfig_PIX_CHAVE, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        // Makes sure the field holds exactly the row's text before confirming.
        QCOMPARE(f.formConfig_PIX_CHAVE->text(), chave);
        QTest::mouseClick(f.bntOK, Qt::LeftButton);
        const auto valor = [&](const QString &k) {
            return b.escalar("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = ?", {k}).toString();
        };
        if (aceita) {
            QCOMPARE(m.textos(), QStringList{QStringLiteral("Suas preferências foram salvas com sucesso!")});
            QCOMPARE(valor(TformModuloConfig::chavePixChave), guardada);
            QCOMPARE(f.result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(m.textos().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Aviso);
        // The refusal must name all six accepted kinds.
        for (const char *tipo : {"CPF", "CNPJ", "+55", "e-mail", "77 caracteres", "chave aleatória"})
            QVERIFY2(m.textos().first().contains(QString::fromUtf8(tipo)), tipo);
        QCOMPARE(valor(TformModuloConfig::chavePixChave), QStringLiteral("anterior@exemplo.com.br"));
        QVERIFY(valor(QStringLiteral("formClientesCadastro_PAIS")) != QLatin1String("PORTUGAL"));
        QVERIFY(f.isVisible());
        // After a refusal the focus returns to the PIX field.
        QCOMPARE(f.focusWidget(), static_cast<QWidget *>(f.formConfig_PIX_CHAVE));
    }

    // Late charges: monthly interest, the fine (no more than the consumer code allows) and days of grace.
    void encargosPorAtraso_data()
    {
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("multa");
        QTest::addColumn<QString>("carencia");
        // A refusal row expects all three values to stay empty, including any valid ones.
        QTest::addColumn<QString>("recusa"); // empty: stored
        QTest::addColumn<QStringList>("guardados");
        // Percentages are stored with a comma and two decimals; grace days are stored as a whole
        // number.
        QTest::newRow("comuns") << "1" << "2" << "5" << "" << QStringList{"1,00", "2,00", "5"};
        // A dot is accepted as the decimal mark: "1.5" is stored as "1,50".
        QTest::newRow("decimais") << "0,99" << "1.5" << "0" << "" << QStringList{"0,99", "1,50", "0"};
        QTest::newRow("nenhum") << "" << "" << "" << "" << QStringList{"", "", ""};
        // 2,01 is over the 2,00 limit, so it is refused.
        QTest::newRow("multa acima de 2") << "1" << "2,01" << "0"
                                          << "A multa por atraso não pode passar de 2,00 % (Código de Defesa do Consumidor)."
                                          << QStringList{"", "", ""};
        QTest::newRow("juros que não se leem") << "um" << "2" << "0" << "Informe os juros por mês em porcentagem, por exemplo 1,00."
                                               << QStringList{"", "", ""};
        QTest::newRow("multa negativa") << "1" << "-2" << "0" << "Informe a multa em porcentagem, por exemplo 2,00."
                                        << QStringList{"", "", ""};
        QTest::newRow("carência negativa") << "1" << "2" << "-1" << "Informe os dias de carência: um número de 0 a 365."
                                           << QStringList{"", "", ""};
    }
    void encargosPorAtraso()
    {
        QFETCH(QString, juros);
        QFETCH(QString, multa);
        QFETCH(QString, carencia);
        QFETCH(QString, recusa);
        QFETCH(QStringList, guardados);
        BancoTeste b;
        Mensagens m;
        TformModuloConfig f;
        f.show();
        // Switches to the last page before typing into its fields.
        f.paginas->setCurrentIndex(f.paginas->count() - 1);
        const QStringList chaves{"formVendasNova_JUROS_ATRASOS", "formVendasNova_MULTA_ATRASOS", "formVendasNova_CARENCIA_ATRASOS"};
        const QStringList textos{juros, multa, carencia};
        for (int i = 0; i < 3; ++i) {
            QLineEdit *e = achar<QLineEdit>(&f, qPrintable(chaves[i]));
            e->clear();
            QTest::keyClicks(e, textos[i]);
        }
        QTest::mouseClick(f.bntOK, Qt::LeftButton);
        if (recusa.isEmpty()) {
            QCOMPARE(m.textos(), QStringList{QStringLiteral("Suas preferências foram salvas com sucesso!")});
        } else {
            QCOMPARE(m.textos(), QStringList{recusa});
            QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Aviso);
            QVERIFY(f.isVisible());
        }
        // Each key's stored value is checked, for accepted and refused rows alike.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(b.escalar("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = ?", {chaves[i]}).toString(), guardados[i]);
        if (!recusa.isEmpty())
            return;
        // Shown again as stored.
        TformModuloConfig g;
        g.show();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(achar<QLineEdit>(&g, qPrintable(chaves[i]))->text(), guardados[i]);
    }

    void cancelarNaoGuardaNoBanco()
    {
        BancoTeste b;
        Mensagens m;
        TformModuloConfig f;
        f.show();
        // A city typed and then cancelled must not reach the table, and no message may be shown.
        QTest::keyClicks(achar<QLineEdit>(&f, "formClientesCadastro_CIDADE"), QStringLiteral("IMPERATRIZ"));
        f.bntCancelar->click();
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(b.escalar("SELECT VALOR FROM CONFIGURACOES WHERE CHAVE = 'formClientesCadastro_CIDADE'").toString().isEmpty());
        QVERIFY(m.vistas().isEmpty());
    }

    // The INI options are written at once, and "Cancelar" does not undo them.
    void opcoesDoIniNaHora()
    {
        BancoTeste b;
        // The stored password is the summary of "ABC", while "abc" is typed below and a token is
        // still expected, so the check accepts that typed form.
        b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA) VALUES (7, 'JOSE RIBAMAR', ?)",
                   {uSenhas::resumo(QStringLiteral("ABC"))});
        uIni::gravar("Auto_Login", "Habilitado", "sim");
        uIni::gravar("Auto_Login", "Funcionario", "ANTIGO");
        uIni::gravar("Auto_Login", "Senha", "123");
        uIni::gravar("Outras_Config", "ChecaSomConexao", "nao");
        Mensagens m;
        TformModuloConfig f;
        f.show();
        QVERIFY(f.ChecaAutoLogin->isChecked());
        QCOMPARE(f.ed_funcionario_nome->currentText(), QStringLiteral("ANTIGO"));
        // The INI file's password is never shown (nor kept, below).
        QCOMPARE(f.ed_funcionario_senha->text(), QString());
        // ChecaSomBemVindo was never written, yet it is shown ticked.
        QVERIFY(f.ChecaSomBemVindo->isChecked());
        QVERIFY(!f.ChecaSomConexao->isChecked());
        // The employee list is filled from the database.
        QVERIFY(f.ed_funcionario_nome->findText(QStringLiteral("JOSE RIBAMAR")) >= 0);
        // Loading wrote nothing.
        QCOMPARE(ini("Auto_Login", "Funcionario"), QStringLiteral("ANTIGO"));

        // Unticking writes at once: "nao", the name "**" and an empty password.
        clicar(f.ChecaAutoLogin);
        QCOMPARE(ini("Auto_Login", "Habilitado"), QStringLiteral("nao"));
        QCOMPARE(ini("Auto_Login", "Funcionario"), QStringLiteral("**"));
        QCOMPARE(ini("Auto_Login", "Senha"), QString());
        clicar(f.ChecaAutoLogin);
        QCOMPARE(ini("Auto_Login", "Habilitado"), QStringLiteral("sim"));
        f.ed_funcionario_nome->setCurrentIndex(f.ed_funcionario_nome->findText(QStringLiteral("JOSE RIBAMAR")));
        f.ed_funcionario_senha->clear();
        QTest::keyClicks(f.ed_funcionario_senha, QStringLiteral("abc"));
        // Return submits the typed password.
        QTest::keyClick(f.ed_funcionario_senha, Qt::Key_Return);
        clicar(f.ChecaSomConexao);
        clicar(f.ChecaSomBemVindo);
        // Cancelar closes the window; the INI writes made so far must stay.
        f.bntCancelar->click();
        QCOMPARE(ini("Auto_Login", "Funcionario"), QStringLiteral("JOSE RIBAMAR"));
        // His right password became a token of this machine; the password is not kept.
        QCOMPARE(ini("Auto_Login", "Senha"), QString());
        // A 64-character token must be stored, and loginAutomatico must accept it for employee 7
        // on the live database.
        QCOMPARE(ini("Auto_Login", "Token").size(), 64);
        QVERIFY(uSenhas::loginAutomatico(7, ini("Auto_Login", "Token"), formBanco->Banco()));
        QCOMPARE(ini("Outras_Config", "ChecaSomConexao"), QStringLiteral("sim"));
        QCOMPARE(ini("Outras_Config", "ChecaSomBemVindo"), QStringLiteral("nao"));
    }

    void codigoDoGrupoMostraONome_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("nome");
        QTest::newRow("grupo existente") << QStringLiteral("1") << QStringLiteral("ATACADO");
        QTest::newRow("sem grupo com esse código") << QStringLiteral("999") << QString();
        QTest::newRow("texto que não é código mantém o nome") << QStringLiteral("1x") << QStringLiteral("ATACADO");
    }
    void codigoDoGrupoMostraONome()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, nome);
        BancoTeste b;
        // The group name is stored in lower case, and the rows expect it shown in upper case.
        b.executar("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_ID, CLI_GRUPO_NOME) VALUES (1, 'atacado')");
        Mensagens m;
        TformModuloConfig f;
        f.show();
        QLineEdit *codigo = achar<QLineEdit>(&f, "formClientesCadastro_GRUPO");
        codigo->clear();
        // In the "1x" row, typing '1' shows ATACADO first, and the 'x' that follows is expected to
        // leave it.
        QTest::keyClicks(codigo, digitado);
        QCOMPARE(f.formClientesCadastro_GRUPO_TEXTO->text(), nome);
    }

    void trocarImagemDeFundo_data()
    {
        QTest::addColumn<bool>("mesmoArquivo");
        QTest::newRow("outra imagem") << false;
        QTest::newRow("a própria logo.jpg") << true;
    }
    void trocarImagemDeFundo()
    {
        QFETCH(bool, mesmoArquivo);
        BancoTeste b;
        Mundo w;
        Mensagens m;
        const QString logo = b.pasta().caminho() + QStringLiteral("logo.jpg");
        // The current background, 40×30.
        QImage(40, 30, QImage::Format_RGB32).save(logo, "JPG");
        // A red 64×48 picture, so the two files can be told apart by size.
        QImage nova(64, 48, QImage::Format_RGB32);
        nova.fill(Qt::red);
        const QString outra = b.pasta().caminho() + QStringLiteral("nova.jpg");
        nova.save(outra, "JPG");
        // One row picks the other picture, the other picks logo.jpg itself.
        w.abrir = mesmoArquivo ? logo : outra;
        TformModuloConfig f;
        f.show();
        f.bntTrocarImagem->click();
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Informacao);
        QCOMPARE(m.vistas().first().texto, QStringLiteral("Imagem alterada com sucesso!"));
        // Only the other picture replaces the file. Choosing logo.jpg keeps 40×30 and still
        // reports success.
        QCOMPARE(QImage(logo).size(), mesmoArquivo ? QSize(40, 30) : QSize(64, 48));
        // The preview shows the same size as the file now on disk.
        QCOMPARE(f.ImagemFundoWeb->pixmap().size(), QImage(logo).size());
        // No logo.jpg.novo may be left behind.
        QVERIFY(!QFile::exists(logo + QStringLiteral(".novo")));
    }

    // Closing the window through the menu refreshes the notices panel and the button bar at once.
    void menuAtualizaAvisosEBotoes()
    {
        BancoTeste b;
        Mundo w;
        Mensagens m;
        TformInicial janela;
        // The window works on the test's session.
        janela.definirSessao(sessao());
        janela.show();
        janela.TimerComeca->stop(); // no start-up sequence here
        formBanco->qConfiguracoes->open();
        // Notices on and the button bar off, then both refreshed, so the starting state is known.
        uConfiguracoes::gravar(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS"));
        uConfiguracoes::gravar(QStringLiteral("false"), QStringLiteral("formPrincipal_MENU_BOTOES"));
        janela.atualizarAvisos();
        janela.atualizarBotoes();
        QVERIFY(janela.panelAvisos->isVisible());
        QVERIFY(!janela.formPrincipal_MENU_BOTOES->isVisible());
        // Only the general settings window is answered: both boxes are flipped, then OK is
        // clicked.
        instalarManipuladorModal([](QDialog *d) {
            if (d->objectName() != QLatin1String("formModuloConfig"))
                return 0;
            clicar(achar<QCheckBox>(d, "formPrincipal_AVISOS"));
            clicar(achar<QCheckBox>(d, "formPrincipal_MENU_BOTOES"));
            achar<QPushButton>(d, "bntOK")->click();
            return d->result();
        });
        // The menu item is looked up by object name and must exist and be enabled.
        QAction *item = janela.acao(QStringLiteral("MenuConfigGerais"));
        QVERIFY(item && item->isEnabled());
        // Triggering it opens the settings window modally; the handler confirms it before the next
        // line runs.
        item->trigger();
        // The panel and the bar flip without any further refresh call.
        QVERIFY(!janela.panelAvisos->isVisible());
        QVERIFY(janela.formPrincipal_MENU_BOTOES->isVisible());
    }
};

// Expands to a main that creates the Qt application and runs every slot of TstConfig.
QTEST_MAIN(TstConfig)
#include "tst_config.moc"
