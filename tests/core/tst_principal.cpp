// The main window, its start-up sequence, login, permissions and the program's services.
#include "core/uBanco.h"
#include "dados/uSenhas.h"
#include "core/uConexao.h"
#include "core/uVersaoBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uInicial.h"
#include "core/uLancadores.h"
#include "core/uModuloAjuda.h"
#include "core/uModuloAtualizoes.h"
#include "core/uModuloContato.h"
#include "core/uModuloLogin.h"
#include "core/uModuloPedirSenha.h"
#include "core/uModuloPermissoes.h"
#include "core/uModuloSobre.h"
#include "core/uNavegador.h"
#include "core/uPermissoes.h"
#include "core/uScriptComando.h"
#include "core/uServicos.h"
#include "helpers/funcaoVersaoExe.h"
#include "platform/funcaoAjustaStatusBar.h"
#include "platform/uAmbiente.h"
#include "platform/uDebugLog.h"
#include "platform/uModal.h"
#include "support/uBancoTeste.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QKeySequence>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace tqteste;

namespace {

// What the program does to the outside world, recorded.
struct Mundo {
    // Filled by the executarScript hook, which opens the file at the given path and stores its
    // whole text, so checks see what the program wrote into the script, not just its path. The
    // hook always reports success.
    QStringList scripts;      // content of each script run
    // Paths handed to tocarSom, in call order; start-up checks expect the connection sound first
    // and the welcome sound second.
    QStringList sons;
    // Addresses handed to abrirUrl; the hook records them and reports success without opening
    // anything.
    QStringList urls;
    // Counts encerrarPrograma calls. The hook only counts, so the process keeps running and a
    // check can read the count after the program has asked to end.
    int encerrar = 0;
    // Counts how often the connection-settings window would have been opened; it stays 0 unless
    // the login preparation gives up on the database.
    int janelaConexao = 0;
    // What iniciarCalculadora reports back. It starts false, so the first Calculadora click sees
    // no calculator and shows a warning.
    bool calculadora = false;
    // Counts every calculator attempt, whether or not it is reported as found.
    int calculadoras = 0;
    // Each hook captures this, so a Mundo must stay alive for as long as the code under check may
    // call the outside world.
    Mundo()
    {
        // Replaces script execution: nothing runs, the script's text is recorded and true is
        // returned as if it had started.
        ambiente::ganchos().executarScript = [this](const QString &s) {
            QFile f(s);
            f.open(QIODevice::ReadOnly);
            scripts << QString::fromUtf8(f.readAll());
            return true;
        };
        // Sounds are recorded, never played.
        ambiente::ganchos().tocarSom = [this](const QString &s) { sons << s; };
        ambiente::ganchos().abrirUrl = [this](const QString &u) { urls << u; return true; };
        // Ending the program only increments the counter; the caller goes on after it.
        ambiente::ganchos().encerrarPrograma = [this] { ++encerrar; };
        // Counts the attempt first, then returns whatever the test set in calculadora.
        ambiente::ganchos().iniciarCalculadora = [this] { ++calculadoras; return calculadora; };
        // The connection-settings window is swapped for a counter, so no dialog blocks the run.
        uConexao::janelaConfiguracaoConexao() = [this] { ++janelaConexao; };
    }
    // Clears the connection-window hook and any modal handler a test installed; the ambiente hooks
    // stay until the next Mundo overwrites them.
    ~Mundo()
    {
        uConexao::janelaConfiguracaoConexao() = nullptr;
        instalarManipuladorModal({});
    }
};



// Inserts one employee with the password stored as uSenhas::resumo gives it, as the program does.
// Status defaults to 1; loginRamos passes 0 for the blocked employee, whose login is refused with
// a warning.
void funcionario(BancoTeste &b, int codigo, const QString &nome, const QString &senha, const QVariant &status = 1)
{
    // Kept as the program keeps passwords.
    b.executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (?, ?, ?, ?)"),
               {codigo, nome, uSenhas::resumo(senha), status});
}

// Splits the debug log on newlines and drops empty parts, so the trailing newline does not add an
// empty last entry and whole-list comparisons stay exact.
QStringList linhasLog() { return TDebugLog::instancia().texto().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// Reads one INI key; section and key are plain ASCII literals, so the Latin-1 conversion keeps
// them unchanged.
QString ini(const char *secao, const char *chave) { return uIni::ler(QString::fromLatin1(secao), QString::fromLatin1(chave)); }

// Grants one action by writing the token uPermissoes::token makes for this employee, action and
// database, which is the form temPermissao accepts. Needs formBanco to exist, so a BancoTeste must
// be alive.
void conceder(BancoTeste &b, int codigo, const QString &acao)
{
    b.executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (?, ?, ?)"),
               {codigo, acao, uPermissoes::token(codigo, acao, formBanco->Banco())});
}

// Replaces a launcher for the duration of a test.
struct LancadorFalso {
    // Menu item name the fake launcher is registered under.
    QString item;
    // Launcher registered before this one, put back on destruction; empty when the item had none.
    uLancadores::Lancador antigo;
    // Number of times the menu item or its button reached the launcher.
    int chamadas = 0;
    // The old launcher is read in the initializer, before registrar runs; saving it afterwards
    // would save the fake itself and the destructor could not restore the real one.
    LancadorFalso(const QString &i, std::function<void()> extra = {}) : item(i), antigo(uLancadores::lancador(i))
    {
        // Parent widget and session are ignored. The count goes up before extra runs, and extra
        // runs inside the launch, so any data it writes is there when the window refreshes after
        // the launcher returns.
        uLancadores::registrar(item, [this, extra](QWidget *, const TSessao &) {
            ++chamadas;
            if (extra)
                extra();
        });
    }
    // Restores the previous launcher, or removes the item when none existed, so the window's next
    // atualizarLancadores sees the registry as it was.
    ~LancadorFalso()
    {
        if (antigo)
            uLancadores::registrar(item, antigo);
        else
            uLancadores::remover(item);
    }
};

} // namespace

// Qt Test slots that drive the main window, login, permission and password windows against a
// scratch database. Each slot builds what it needs; init and cleanup around it reset the log, the
// modal handler and the global database form.
class TstPrincipal : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each slot; clearing the log matters because several slots compare the complete
    // list of log lines.
    void init()
    {
        TDebugLog::instancia().limpar();
    }
    // Runs after each slot; drops the modal handler and deletes the global database form, leaving
    // it null, so no slot sees the previous one's connection.
    void cleanup()
    {
        instalarManipuladorModal({});
        delete formBanco;
        formBanco = nullptr;
    }

    // ------------------------------------------------------------ start-up

    // After an upgrade, a break in the cash book the earlier program left is told once someone
    // has logged in, not before: the login window comes first.
    void inicioConfereOsSaldosDepoisDoLogin()
    {
        // Default employee with the default password, so the automatic login opens after the login
        // window appears.
        BancoTeste b;
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("486"));
        // Opening entry: 500 in, running balance 500.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', '2015-01-05', 500, 500)");
        // 50 out after a balance of 500 should leave 450; the stored 633.35 breaks the chain, so
        // the balance check flags the account on this row.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_SAIDA, CAIXA_VATUAL) VALUES ('LUZ', '2015-01-20', 50, 633.35)");
        // One schema version below the program's, which makes the start treat the database as just
        // upgraded.
        b.executar("UPDATE ESQUEMA_VERSAO SET EV_VERSAO = ?", {uVersaoBanco::versaoPrograma() - 1});
        Mundo mundo;
        Mensagens m;
        // The single question about the broken balance is answered with no.
        m.responder({false});
        ModaisPorNome modais;
        int perguntasAntesDoLogin = -1;
        // Records how many questions were asked at the moment the login window opens; it must be
        // 0, proving the balance question waits for the login.
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [&](QDialog *d) {
            perguntasAntesDoLogin = m.contar(mensagem::Tipo::Pergunta);
            return esperarFechar(d);
        });
        TformInicial janela;
        janela.show();
        // The start-up runs from a timer after show(), so the state is polled until it leaves
        // NaoExecutado.
        QTRY_VERIFY_WITH_TIMEOUT(janela.inicio() != TformInicial::Inicio::NaoExecutado, 15000);
        QCOMPARE(janela.inicio(), TformInicial::Inicio::Completo);
        QCOMPARE(perguntasAntesDoLogin, 0);
        // Exactly one question overall: the balance one, after login.
        QCOMPARE(m.contar(mensagem::Tipo::Pergunta), 1);
        QVERIFY2(m.textos().first().contains(QStringLiteral("conta \"LUZ\"")), qPrintable(m.textos().join('|')));
    }

    void inicioNaOrdemCertaComLoginAutomatico()
    {
        BancoTeste b;
        // The default employee with the default password is what the start fills in and logs in on
        // its own.
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("486"));
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        // The handler leaves the login window to esperarFechar instead of closing it, so the
        // session must come from the automatic login.
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [](QDialog *d) { return esperarFechar(d); });
        TformInicial janela;
        janela.show();
        // The start-up timer runs the sequence once the window is on screen.
        QTRY_VERIFY_WITH_TIMEOUT(janela.inicio() != TformInicial::Inicio::NaoExecutado, 5000);
        QCOMPARE(janela.inicio(), TformInicial::Inicio::Completo);
        // The start-up timer is single-shot and stopped after its run.
        QVERIFY(!janela.TimerComeca->isActive());
        // Only the login window was shown as a modal.
        QCOMPARE(modais.vistas, QStringList{QStringLiteral("formModuloLogin")});
        QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join('|')));
        // Session belongs to employee 1, with the name taken from FUNCIONARIOS.
        QCOMPARE(janela.sessao().usuario(), 1);
        QCOMPARE(janela.sessao().usuarioNome(), QStringLiteral("FUNCIONARIO PADRAO"));
        // The log proves the order: connection, status bar, login, notices, then the button bar.
        QCOMPARE(linhasLog(), (QStringList{QStringLiteral("Banco de Dados Conectado."),
                                           QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"),
                                           QStringLiteral("# PRONTO! STATUS MUDADO!).!"),
                                           QStringLiteral("Eu vou chamar o formulário de LOGIN padrão do framework"),
                                           QStringLiteral("vamos chamar os avisos agora.!"),
                                           QStringLiteral("# Vende se é para mostrar ou não os botões :).!")}));
        // The hidden log carries the same lines.
        QVERIFY(!janela.log->isVisible());
        // The hidden box holds the same text the log holds.
        QVERIFY(janela.log->toPlainText().contains(QStringLiteral("vamos chamar os avisos agora.!")));
        // Sounds come from the program folder: connected first, welcome after login.
        QCOMPARE(mundo.sons, (QStringList{b.pasta().caminho() + QStringLiteral("conectado.wav"),
                                          b.pasta().caminho() + QStringLiteral("bemvindo.wav")}));
        // The settings table is left open for the later reads and writes of settings.
        QVERIFY(formBanco->qConfiguracoes->isOpen());
        // Settings asked by the notices and the button bar now exist.
        QVERIFY(formBanco->qConfiguracoes->locate(QStringLiteral("CHAVE"), QStringLiteral("formPrincipal_AVISOS")));
        // A new shop sees the notices and the button bar.
        QVERIFY(janela.panelAvisos->isVisible());
        // Visible because a shop with no settings rows gets the defaults created by the start.
        QVERIFY(janela.formPrincipal_MENU_BOTOES->isVisible());
        // Panel 0 shows the program title and the executable version, separated by one space.
        QCOMPARE(janela.painel(0)->text(), globais::tituloPrograma + QLatin1Char(' ') + funcaoVersaoExe::versaoExe());
        // Panel 2 shows today's date in the long Portuguese form that dataPorExtenso builds.
        QCOMPARE(janela.painel(2)->text(), TformInicial::dataPorExtenso(QDate::currentDate()));
        // Running it again does nothing more: the timer is single and stopped.
        QTest::qWait(30);
        QCOMPARE(modais.vistas.size(), 1);
    }

    // The copy the last close made is told on the status line, not in a box; the notices are
    // filled by the start itself, before anyone clicks them.
    void inicioContaACopiaAoFecharEPreencheOsAvisos()
    {
        BancoTeste b;
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("486"));
        // Receivable of 1500 issued and due today with nothing received, so it counts both in the
        // today and in the month notice.
        b.executar(QStringLiteral("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, "
                                  "REC_VR_RECEBIDO) VALUES (NULL, ?, '10:00', ?, 1500, 0)"),
                   {QDate::currentDate(), QDate::currentDate()});
        // Backup file name in the backups folder of the scratch program folder.
        const QString copia = b.pasta().caminho() + QStringLiteral("backups/copia_ao_fechar_2026_12_01_180509.fbk");
        // comando.log holds the markers of the last script: operation, file, step and result. An
        // ok backup-at-close is what the start reports on the status line.
        QFile log(b.pasta().caminho() + QStringLiteral("comando.log"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(QStringLiteral("### TQ-OPERACAO: backup_ao_fechar\n### TQ-ARQUIVO: %1\n### TQ-PASSO: backup\n"
                                 "### TQ-RESULTADO: ok\n").arg(copia).toUtf8());
        log.close();
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [](QDialog *d) { return esperarFechar(d); });
        TformInicial janela;
        janela.show();
        QTRY_VERIFY_WITH_TIMEOUT(janela.inicio() != TformInicial::Inicio::NaoExecutado, 5000);
        QCOMPARE(janela.inicio(), TformInicial::Inicio::Completo);
        QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join('|')));
        // The status line carries the fixed prefix and the full path of the copy; no message box
        // was shown.
        QCOMPARE(janela.BarraStatus->currentMessage(), QStringLiteral("Cópia de segurança feita ao fechar o programa: ") + copia);
        QVERIFY(janela.panelAvisos->isVisible());
        // 1500 formatted with a dot for thousands and a comma for decimals.
        QCOMPARE(janela.lb_aviso03->text(), QStringLiteral("Contas a Receber Hoje [R$ 1.500,00]"));
        QCOMPARE(janela.lb_aviso04->text(), QStringLiteral("Contas a Receber Neste Mês [R$ 1.500,00]"));
        // Told once: the next start says nothing of it.
        QCOMPARE(uScriptComando::copiaAoFecharGravada(), QString());
    }

    void primeiraExecucaoParaNoPassoDaConexao()
    {
        // A program folder with the temp and template files but an empty INI, so no database is
        // configured.
        PastaPrograma p;
        p.copiarTemp();
        p.copiarModelo();
        p.escreverIni(QString());
        Mundo mundo;
        Mensagens m;
        // The one question is answered yes, which starts the script that creates the database.
        m.responder({true});
        ModaisPorNome modais;
        TformInicial janela;
        // executarInicio runs the sequence directly, without the timer, and stops at the
        // connection step.
        QCOMPARE(janela.executarInicio(), TformInicial::Inicio::Abortado);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Pergunta);
        QCOMPARE(mundo.scripts.size(), 1);
        // The recorded script carries the option string that step passes.
        QVERIFY(mundo.scripts[0].contains(QStringLiteral(" -r -v -c -user ")));
        // No login window, and the status-bar step below never ran.
        QVERIFY(modais.vistas.isEmpty()); // no login window
        QVERIFY(!TDebugLog::instancia().texto().contains(QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS")));
        // Aborting here does not call encerrarPrograma; the script takes over.
        QCOMPARE(mundo.encerrar, 0);
    }

    void conexaoFalhaEncerraSemLogin()
    {
        PastaPrograma p;
        p.copiarTemp();
        // INI pointing at a host name that cannot be resolved, so the connection fails.
        p.escreverIni(QStringLiteral("[Banco_Dados]\nHostName=host-que-nao-existe.invalid\n"));
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        TformInicial janela;
        // SemConexao, and the program asked to end at least once.
        QCOMPARE(janela.executarInicio(), TformInicial::Inicio::SemConexao);
        QVERIFY(mundo.encerrar >= 1);
        QVERIFY(modais.vistas.isEmpty());
        // The status-bar step still runs and logs its error line, but no login follows.
        QVERIFY(TDebugLog::instancia().texto().contains(QStringLiteral("# OU UM ERRO AO TENTAR MUDAR STATUS!!).!")));
    }

    void dataPorExtensoEmPortugues()
    {
        // Weekday capitalised, day padded to two digits, month in lower case.
        QCOMPARE(TformInicial::dataPorExtenso(QDate(2011, 8, 14)), QStringLiteral("Domingo, 14 de agosto de 2011"));
        QCOMPARE(TformInicial::dataPorExtenso(QDate(2024, 3, 5)), QStringLiteral("Terça-feira, 05 de março de 2024"));
        // Clock text is hours, minutes and seconds, each two digits.
        QCOMPARE(TformInicial::horaRelogio(QTime(17, 52, 0)), QStringLiteral("17:52:00"));
    }

    // ------------------------------------------------------------ status bar, notices, buttons

    void barraDeStatusComEmpresa()
    {
        // Company row with a short name and a ten-digit phone.
        BancoTeste b;
        b.executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, "
                                  "EMP_NUMERO, EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) "
                                  "VALUES ('Loja do Zé Ltda', 'LOJA DO ZÉ', '1', '9832214567', 'Rua A', '1', 'Centro', "
                                  "'65000000', 'São Luís', 'MA', 'BRASIL')"));
        TformInicial janela;
        janela.atualizarBarraStatus();
        // Panel 1 shows EMP_APELIDO followed by a full stop.
        QCOMPARE(janela.painel(1)->text(), QStringLiteral("LOJA DO ZÉ."));
        // The title splits the phone into a two-digit area code in parentheses and the remaining
        // eight digits, then adds the maker's address.
        QCOMPARE(janela.windowTitle(), QStringLiteral(".:: TQ Zidevore Riradizazi :: LOJA DO ZÉ :: (98) 32214567 :: ")
                                           + uServicos::enderecoFabricante() + QStringLiteral(" ::."));
        // Panel 1 is sized from the text's pixel width in the status bar font, with at least 20
        // pixels spare.
        const int larg = funcaoAjustaStatusBar::larguraTexto(janela.BarraStatus->font(), QStringLiteral("LOJA DO ZÉ."));
        QVERIFY(janela.painel(1)->width() >= larg + 20);
        // Only the two status-bar lines are logged when atualizarBarraStatus is called on its own.
        QCOMPARE(linhasLog(), (QStringList{QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"),
                                           QStringLiteral("# PRONTO! STATUS MUDADO!).!")}));
    }

    void barraDeStatusSemEmpresaMantemTextos()
    {
        BancoTeste b;
        // With no EMPRESA row the texts set at construction are read first and must survive the
        // refresh.
        TformInicial janela;
        const QString titulo = janela.windowTitle();
        const QString painel1 = janela.painel(1)->text();
        janela.atualizarBarraStatus();
        QCOMPARE(janela.windowTitle(), titulo);
        QCOMPARE(janela.painel(1)->text(), painel1);
        QCOMPARE(janela.painel(0)->text(), globais::tituloPrograma + QLatin1Char(' ') + funcaoVersaoExe::versaoExe());
    }

    void avisosComLinhasDeTeste()
    {
        BancoTeste b;
        const QDate hoje = QDate::currentDate();
        // Same month as today in an earlier year, on day 1, or day 2 when today is the first, so
        // it counts in the month but never today.
        const QDate outroDiaDoMes(2001, hoje.month(), hoje.day() == 1 ? 2 : 1);
        // Any month other than the current one: February in January, else January.
        const QDate outroMes(1995, hoje.month() == 1 ? 2 : 1, 10);
        auto cliente = [&b](const QString &nome, const QDate &nasc) {
            b.executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES (?, ?)"), {nome, nasc});
        };
        // 1980 is a leap year, so a 29 February today still gives a valid birth date; the client's
        // birthday is today.
        cliente(QStringLiteral("ANIVERSARIANTE HOJE"), QDate(1980, hoje.month(), hoje.day() == 29 && hoje.month() == 2 ? 29 : hoje.day()));
        cliente(QStringLiteral("ANIVERSARIANTE MES"), outroDiaDoMes);
        cliente(QStringLiteral("OUTRO MES"), outroMes);
        // A null date: the client has no birthday and counts in neither notice.
        cliente(QStringLiteral("SEM DATA"), QVariant().toDate());
        auto receber = [&b](const QDate &venc, double total, double recebido) {
            b.executar(QStringLiteral("INSERT INTO RECEBER (REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, "
                                      "REC_VR_RECEBIDO) VALUES (CURRENT_DATE, CURRENT_TIME, ?, ?, ?)"),
                       {venc, total, recebido});
        };
        receber(hoje, 150.0, 100.0);                 // open, due today, partly received: its full total counts
        receber(hoje, 80.0, 80.0);                   // received: not counted
        receber(hoje.addYears(-1), 1000.0, 0.0);     // this month a year ago: counts in the month
        auto pagar = [&b](const QDate &venc, double total, double pago) {
            b.executar(QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, "
                                      "PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('1', CURRENT_DATE, CURRENT_TIME, ?, ?, ?)"),
                       {venc, total, pago});
        };
        // Due in this month a year ago: counts in the month, giving 2500.50.
        pagar(hoje.addYears(-1), 2500.5, 0.0);
        // Due in another month: counted nowhere.
        pagar(outroMes, 999.0, 0.0);
        // The settings table must be open before uConfiguracoes::gravar writes the notices key.
        formBanco->qConfiguracoes->open();
        // Lower-case "true" is the only value that shows the panel.
        uConfiguracoes::gravar(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS"));

        TformInicial janela;
        janela.show();
        // atualizarAvisos runs the statements and sets the panel from the setting.
        janela.atualizarAvisos();
        QVERIFY(janela.panelAvisos->isVisible());
        // Today counts 1; the month counts 2, today's birthday plus the other day of the month.
        QCOMPARE(janela.lb_aviso01->text(), QStringLiteral("Clientes fazendo aniversário Hoje [1]"));
        QCOMPARE(janela.lb_aviso02->text(), QStringLiteral("Clientes fazendo anivesário no Mês [2]"));
        // Today: only the 150 receivable, since the fully received 80 is skipped; month: 150 plus
        // 1000 is 1.150,00.
        QCOMPARE(janela.lb_aviso03->text(), QStringLiteral("Contas a Receber Hoje [R$ 150,00]"));
        QCOMPARE(janela.lb_aviso04->text(), QStringLiteral("Contas a Receber Neste Mês [R$ 1.150,00]"));
        // Nothing payable is due today yet.
        QCOMPARE(janela.lb_aviso05->text(), QStringLiteral("Contas a Pagar Hoje [R$ 0,00]"));
        QCOMPARE(janela.lb_aviso06->text(), QStringLiteral("Contas a Pagar Neste Mês [R$ 2.500,50]"));
        for (QLabel *l : {janela.lb_aviso01, janela.lb_aviso06})
            QVERIFY(l->isVisible());
        // The notices step writes its line first.
        QCOMPARE(linhasLog().first(), QStringLiteral("vamos chamar os avisos agora.!"));

        // A click on the panel runs the statements again.
        pagar(hoje, 10.0, 0.0);
        // A click inside the panel reruns the statements without calling atualizarAvisos.
        QTest::mouseClick(janela.panelAvisos, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(janela.lb_aviso05->text(), QStringLiteral("Contas a Pagar Hoje [R$ 10,00]"));
        QCOMPARE(janela.lb_aviso06->text(), QStringLiteral("Contas a Pagar Neste Mês [R$ 2.510,50]"));

        // Values are compared exactly: "TRUE" hides the panel.
        uConfiguracoes::gravar(QStringLiteral("TRUE"), QStringLiteral("formPrincipal_AVISOS"));
        janela.atualizarAvisos();
        QVERIFY(!janela.panelAvisos->isVisible());
    }

    // Without a database form the labels keep their built-in texts, with zero amounts, and the
    // panel stays hidden.
    void avisosSemBancoMantemTextos()
    {
        TformInicial janela;
        janela.atualizarAvisos();
        QCOMPARE(janela.lb_aviso03->text(), QStringLiteral("Contas a Receber Hoje [R$ 0,00]"));
        QVERIFY(!janela.panelAvisos->isVisible());
    }

    // Either key holding lower-case "true" shows the bar; missing, "false" or upper-case values
    // hide it.
    void barraDeBotoes_data()
    {
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<bool>("mostra");
        QTest::newRow("ambos vazios") << QString() << QString() << false;
        QTest::newRow("só formInicial") << QString() << QStringLiteral("true") << true;
        QTest::newRow("só formPrincipal") << QStringLiteral("true") << QString() << true;
        QTest::newRow("false e false") << QStringLiteral("false") << QStringLiteral("false") << false;
        QTest::newRow("maiúsculas") << QStringLiteral("TRUE") << QString() << false;
    }
    void barraDeBotoes()
    {
        QFETCH(QString, principal);
        QFETCH(QString, inicial);
        QFETCH(bool, mostra);
        BancoTeste b;
        // With CONFIGURACOES emptied, an empty column below really means the key is missing.
        b.executar("DELETE FROM CONFIGURACOES"); // an empty value means no row, not a new shop's default
        formBanco->qConfiguracoes->open();
        // An empty column writes nothing, leaving that key absent.
        if (!principal.isEmpty())
            uConfiguracoes::gravar(principal, QStringLiteral("formPrincipal_MENU_BOTOES"));
        if (!inicial.isEmpty())
            uConfiguracoes::gravar(inicial, QStringLiteral("formInicial_MENU_BOTOES"));
        TformInicial janela;
        janela.show();
        // The bar's visibility follows the two keys, and the step logs its line last.
        janela.atualizarBotoes();
        QCOMPARE(janela.formPrincipal_MENU_BOTOES->isVisible(), mostra);
        QCOMPARE(linhasLog().last(), QStringLiteral("# Vende se é para mostrar ou não os botões :).!"));
    }

    // Button bar turned on, then measured after show() so the layout has real sizes.
    void botoesCabemNaBarra()
    {
        BancoTeste b;
        formBanco->qConfiguracoes->open();
        uConfiguracoes::gravar(QStringLiteral("true"), QStringLiteral("formPrincipal_MENU_BOTOES"));
        TformInicial janela;
        janela.show();
        janela.atualizarBotoes();
        QGroupBox *barra = janela.formPrincipal_MENU_BOTOES;
        QVERIFY(barra->isVisible());
        // Every caption whole, every button inside the bar, and never smaller than the designed bar.
        QVERIFY(barra->width() >= 180 && barra->height() >= 257);
        // Each of the five buttons must be at least as wide as its size hint and lie within the
        // bar's content area.
        for (QPushButton *botao : {janela.bntCaixa, janela.bntClientes, janela.bntFornecedores, janela.bntPagar, janela.bntReceber}) {
            QVERIFY2(botao->width() >= botao->sizeHint().width(), qPrintable(botao->text()));
            QVERIFY2(barra->contentsRect().contains(botao->geometry()), qPrintable(botao->text()));
        }
    }

    // ------------------------------------------------------------ menu and launchers

    void menuNaOrdemComItensOcultosEDesabilitados()
    {
        TformInicial janela;
        QStringList topo;
        QSet<QKeySequence> atalhos;
        for (QAction *a : janela.MenuPrincipal->actions()) {
            // Ampersands are removed, so the names compare without their mnemonic markers.
            topo << QString(a->text()).remove(QLatin1Char('&'));
            // Reachable with Alt and its own underlined letter.
            const QKeySequence alt = QKeySequence::mnemonic(a->text());
            QVERIFY2(!alt.isEmpty() && !atalhos.contains(alt), qPrintable(a->text()));
            atalhos.insert(alt);
        }
        // Six top-level menus, in this order.
        QCOMPARE(topo, (QStringList{QStringLiteral("Cadastros"), QStringLiteral("Zidevore Riradizazi"),
                                    QStringLiteral("Gráficos"), QStringLiteral("Relatórios"),
                                    QStringLiteral("Ferramentas"), QStringLiteral("Ajuda?")}));
        // The graphics menu, third from the left, is shown.
        QVERIFY(janela.MenuPrincipal->actions().at(2)->isVisible());
        // Lists the texts of a top-level menu's items, writing "-" for each separator so its place
        // is checked too.
        auto textos = [&janela](int i) {
            QStringList l;
            for (QAction *a : janela.MenuPrincipal->actions().at(i)->menu()->actions())
                l << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return l;
        };
        QCOMPARE(textos(0), (QStringList{"Clientes...", "Fornecedores...", "Funcionários...", "-", "Grupo de Clientes...",
                                         "Permissões...", "-", "Empresa...", "-", "Sair"}));
        QCOMPARE(textos(1), (QStringList{"Saldo em Caixa...", "-", "Livro do Caixa...", "-", "Contas a Receber...",
                                         "Contas a Receber por Cliente...", "Contas a Pagar...",
                                         "Contas a Pagar por Fornecedor...", "Balanço Receber/Pagar...", "-",
                                         "Pagar Funcionários...", "Consultar Pagamentos", "Gerador Vedudidovi...",
                                         "Conciliação Bancária..."}));
        // Index 3, the reports menu, is not listed here.
        QCOMPARE(textos(2), (QStringList{"Caixa Anual...", "Caixa Mensal...", "Caixa Diário...", "Inadimplência..."}));
        QCOMPARE(textos(4), (QStringList{"Backup/Restauração...", "Conferir Saldos do Caixa...", "Otimizar Banco de Dados...",
                                         "-", "Calculadora...", "-",
                                         "Troca de Usuário...", "Alterar Minha Senha...", "-", "Config. de Conexão...",
                                         "Configurações Gerais...",
                                         "Configurações de Formulários..."}));
        QCOMPARE(textos(5), (QStringList{"Índice de Ajuda...", "Dicas do Programa...", "-", "Página Inicial do Programa...",
                                         "-", "Verificar Atualizações...", "Dúvidas/Sugestões/Críticas/Elogios", "-",
                                         "Sobre o Programa..."}));
        // These items exist but are hidden.
        for (const char *oculto : {"MenuRelSaldoCaixa", "MenuRelFuncionariosPagamentos", "MenuOtimizar",
                                   "MenuConfigFormularios", "MenuDicas"})
            QVERIFY2(!janela.acao(QString::fromLatin1(oculto))->isVisible(), oculto);
        // Items keep their names.
        for (const char *nome : {"MenuClientes", "MenuCaixa", "MenuReceber", "MenuPagar", "configConexao",
                                 "MenuIndiceAjuda", "MenuPaginaInicial"})
            QVERIFY2(janela.acao(QString::fromLatin1(nome)), nome);
        // A launcher that nobody registered is present and disabled; registering enables it.
        const QString item = QStringLiteral("MenuGerador");
        // Whether the item had a launcher before this slot; its enabled state must match that.
        const bool tinha = uLancadores::registrado(item);
        QCOMPARE(janela.acao(item)->isEnabled(), tinha);
        {
            LancadorFalso falso(item);
            // Enabling follows the registry only when atualizarLancadores runs.
            janela.atualizarLancadores();
            QVERIFY(janela.acao(item)->isEnabled());
            janela.acao(item)->trigger();
            // One trigger reaches the fake launcher exactly once.
            QCOMPARE(falso.chamadas, 1);
        }
        // With the fake gone, the refresh puts the item back in its first state.
        janela.atualizarLancadores();
        QCOMPARE(janela.acao(item)->isEnabled(), tinha);
        // The built-in items are always enabled.
        for (const char *nome : {"MenuSair", "MenuCalculadora", "MenuTrocaUsuario", "MenuIndiceAjuda", "MenuSobre",
                                 "MenuContato", "MenuAtualizacoes", "MenuPaginaInicial"})
            QVERIFY2(janela.acao(QString::fromLatin1(nome))->isEnabled(), nome);
    }

    void recusaPeloMenuEPeloBotaoIgualmente()
    {
        BancoTeste b;
        // Employee 2 has no permissions at all.
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("486"));
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("1"));
        LancadorFalso receber(QStringLiteral("MenuReceber"));
        TformInicial janela;
        janela.definirSessao(sessao(2));
        // The button is enabled because a launcher is registered; the permission is checked only
        // when it is clicked.
        janela.atualizarLancadores();
        QVERIFY(janela.bntReceber->isEnabled());
        // Created here so it sees only the refusals below.
        Mensagens m;
        janela.acao(QStringLiteral("MenuReceber"))->trigger();
        janela.bntReceber->click();
        QCOMPARE(receber.chamadas, 0);
        QCOMPARE(m.vistas().size(), 2);
        // Menu and button refuse alike: warning, the usual title, a fixed first line and the
        // missing permission's readable name in quotes.
        for (const auto &v : m.vistas()) {
            QCOMPARE(v.tipo, mensagem::Tipo::Aviso);
            QCOMPARE(v.titulo, globais::tituloMensagem());
            QCOMPARE(v.texto.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Você não tem permissão para executar esta ação."));
            QVERIFY2(v.texto.contains(QStringLiteral("\"Consultar Contas À Receber\"")), qPrintable(v.texto));
        }
        // After the grant the same click reaches the launcher and shows nothing.
        conceder(b, 2, QStringLiteral("ConsultarContasReceber"));
        m.limpar();
        janela.bntReceber->click();
        QCOMPARE(receber.chamadas, 1);
        QVERIFY(m.vistas().isEmpty());
        // The balance needs both keys, refused with the two-blank title.
        LancadorFalso balanco(QStringLiteral("MenuBalanco"));
        // Refused: only the receivables permission is granted so far.
        janela.executarItem(QStringLiteral("MenuBalanco"));
        QCOMPARE(balanco.chamadas, 0);
        QCOMPARE(m.vistas().last().titulo, globais::tituloMensagemDoisEspacos());
        // With the payables permission too, the balance opens.
        conceder(b, 2, QStringLiteral("ConsultarContasPagar"));
        janela.executarItem(QStringLiteral("MenuBalanco"));
        QCOMPARE(balanco.chamadas, 1);
        // The payroll launchers refuse with "Mensagem".
        LancadorFalso pagar(QStringLiteral("MenuPagarFuncionarios"));
        // Refused with the plain "Mensagem" title; employee 2 lacks the payroll permission.
        janela.executarItem(QStringLiteral("MenuPagarFuncionarios"));
        QCOMPARE(m.vistas().last().titulo, QStringLiteral("Mensagem"));
        QCOMPARE(pagar.chamadas, 0);
        // Employee 1 passes every check.
        janela.definirSessao(sessao(1));
        janela.executarItem(QStringLiteral("MenuPagarFuncionarios"));
        QCOMPARE(pagar.chamadas, 1);
    }

    void lancadoresEscrevemLogEAtualizamDepois()
    {
        BancoTeste b;
        // Settings must be open for the writes made inside the general-settings launcher.
        formBanco->qConfiguracoes->open();
        TformInicial janela;
        // The default session holds every key, so no launch here is refused.
        janela.definirSessao(sessao());
        janela.show();
        LancadorFalso clientes(QStringLiteral("MenuClientes"));
        janela.atualizarLancadores();
        janela.bntClientes->click();
        QCOMPARE(clientes.chamadas, 1);
        // The clients item logs one line, with a leading hash and no space.
        QCOMPARE(linhasLog(), QStringList{QStringLiteral("#Eu vou chamar o formulário de clientes padrão do framework")});
        // The company window refreshes the status bar afterwards.
        LancadorFalso empresa(QStringLiteral("MenuEmpresa"), [&b] {
            b.executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, "
                                      "EMP_NUMERO, EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES "
                                      "('X', 'MERCADINHO', '1', '1133334444', 'R', '1', 'B', '1', 'C', 'SP', 'BRASIL')"));
        });
        janela.executarItem(QStringLiteral("MenuEmpresa"));
        // Panel 1 and the title show the company written during the launch.
        QCOMPARE(janela.painel(1)->text(), QStringLiteral("MERCADINHO."));
        QVERIFY(janela.windowTitle().contains(QStringLiteral(":: MERCADINHO :: (11) 33334444 ::")));
        // The general settings refresh the notices and the button bar at once.
        LancadorFalso gerais(QStringLiteral("MenuConfigGerais"), [] {
            uConfiguracoes::gravar(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS"));
            uConfiguracoes::gravar(QStringLiteral("true"), QStringLiteral("formPrincipal_MENU_BOTOES"));
        });
        janela.executarItem(QStringLiteral("MenuConfigGerais"));
        QVERIFY(janela.panelAvisos->isVisible());
        QVERIFY(janela.formPrincipal_MENU_BOTOES->isVisible());
    }

    // Every window opened from the menu writes a line: the log keeps the latest ones, in
    // order, in the hidden box too, so a long day of work does not grow it without end.
    void logGuardaAsUltimasLinhas()
    {
        TformInicial janela;
        LancadorFalso clientes(QStringLiteral("MenuClientes"));
        janela.atualizarLancadores();
        // Three times the kept count, enough to force the log to trim more than once.
        const int vezes = 3 * TDebugLog::linhasGuardadas;
        for (int i = 1; i <= vezes; ++i) {
            // On the last round a marker line goes in before the click, so it must end up second
            // to last.
            if (i == vezes)
                debugLog(QStringLiteral("a última"));
            janela.bntClientes->click();
        }
        QCOMPARE(clientes.chamadas, vezes);
        const QStringList linhas = linhasLog();
        // The log may hold more than the kept count, but always fewer than twice it, so trimming
        // happens well before it grows without end.
        QVERIFY2(linhas.size() >= TDebugLog::linhasGuardadas && linhas.size() < 2 * TDebugLog::linhasGuardadas,
                 qPrintable(QString::number(linhas.size())));
        // Trimming removes the oldest lines; the last two stay in order.
        QCOMPARE(linhas.at(linhas.size() - 2), QStringLiteral("a última"));
        QCOMPARE(linhas.last(), QStringLiteral("#Eu vou chamar o formulário de clientes padrão do framework"));
        // The hidden box keeps at most the kept count of blocks.
        QVERIFY(janela.log->document()->blockCount() <= TDebugLog::linhasGuardadas);
        // The box ends with the last two lines and a final newline.
        QVERIFY(janela.log->toPlainText().endsWith(
            QStringLiteral("a última\n#Eu vou chamar o formulário de clientes padrão do framework\n")));
    }

    void menusProprios()
    {
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        TformInicial janela;
        // No calculator found: one warning, and the attempt is counted.
        janela.acao(QStringLiteral("MenuCalculadora"))->trigger();
        QCOMPARE(mundo.calculadoras, 1);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Aviso);
        QVERIFY(m.vistas()[0].texto.startsWith(QStringLiteral("Nenhuma calculadora foi encontrada neste computador.")));
        // A found calculator shows no message; the count stays at one.
        mundo.calculadora = true;
        janela.acao(QStringLiteral("MenuCalculadora"))->trigger();
        QCOMPARE(m.vistas().size(), 1);
        // The home page item opens the product page through abrirUrl.
        janela.acao(QStringLiteral("MenuPaginaInicial"))->trigger();
        QCOMPARE(mundo.urls, QStringList{uServicos::paginaProduto()});
        // The form settings item only shows a plain text message.
        janela.acao(QStringLiteral("MenuConfigFormularios"))->trigger();
        QCOMPARE(m.vistas().last().tipo, mensagem::Tipo::Simples);
        QCOMPARE(m.vistas().last().texto,
                 QStringLiteral("ESPAÇO PARA CONFIGURAR CAMPOS DE PESQUISA PADRÃO, PREENCHIMENTO AUTOMÁTICO, ETC."));

        QString endereco;
        // The handler reads what the updates window was given before it ran and returns 0 instead
        // of running it.
        modais.acoes.insert(QStringLiteral("formModuloAtualizoes"), [&endereco](QDialog *d) -> int {
            // QCOMPARE returns from the enclosing function on failure; the inner void lambda takes
            // that return, so the handler still returns its int.
            [&] {
                auto *f = static_cast<TformModuloAtualizoes *>(d);
                QCOMPARE(f->data_antiga, QStringLiteral("20170731"));
                endereco = f->WebBrowser1->enderecoAtual();
            }();
            return 0;
        });
        janela.acao(QStringLiteral("MenuAtualizacoes"))->trigger();
        // The updates check address carries the program name, the version and the old date as
        // query parameters.
        QCOMPARE(endereco, uServicos::enderecoFabricante()
                               + QStringLiteral("/softwares/verificar_atualizacao.php?nome=TQ Zidevore Riradizazi&versao=1.5"
                                                "&data_antiga=20170731"));
        // The contact window keeps its address in endereco_html, and its browser must already be
        // on that page.
        modais.acoes.insert(QStringLiteral("formModuloContato"), [&endereco](QDialog *d) -> int {
            [&] {
                auto *f = static_cast<TformModuloContato *>(d);
                endereco = f->endereco_html;
                QCOMPARE(f->NavegaAjuda->enderecoAtual(), endereco);
            }();
            return 0;
        });
        janela.acao(QStringLiteral("MenuContato"))->trigger();
        QCOMPARE(endereco, uServicos::enderecoFabricante()
                               + QStringLiteral("/softwares/formulario_contato.php?programa=TQ Zidevore Riradizazi 1.5"));
        // The about window shows name and version in its label and title, with the progress bar
        // hidden.
        modais.acoes.insert(QStringLiteral("formModuloSobre"), [](QDialog *d) -> int {
            [&] {
                auto *f = static_cast<TformModuloSobre *>(d);
                QCOMPARE(f->lb_nome->text(), QStringLiteral("TQ Zidevore Riradizazi ") + funcaoVersaoExe::versaoExe());
                QCOMPARE(f->windowTitle(), QStringLiteral(".:: TQ Zidevore Riradizazi ") + funcaoVersaoExe::versaoExe()
                                               + QStringLiteral(" :: ") + uServicos::enderecoFabricante() + QStringLiteral(" ::."));
                QVERIFY(!f->ProgressBar1->isVisible());
            }();
            return 0;
        });
        janela.acao(QStringLiteral("MenuSobre"))->trigger();
        // The executable version has four numbers, separated by three dots.
        QCOMPARE(funcaoVersaoExe::versaoExe().count(QLatin1Char('.')), 3);
        // The three windows opened once each, in the order they were triggered.
        QCOMPARE(modais.vistas, (QStringList{QStringLiteral("formModuloAtualizoes"), QStringLiteral("formModuloContato"),
                                             QStringLiteral("formModuloSobre")}));
    }

    void ajudaMostraArquivoDaPasta()
    {
        // A program folder without ajuda.html.
        PastaPrograma p;
        ModaisPorNome modais;
        QString texto;
        modais.acoes.insert(QStringLiteral("formModuloAjuda"), [&texto](QDialog *d) -> int {
            [&] {
                texto = static_cast<TformModuloAjuda *>(d)->NavegaAjuda->toPlainText();
                QCOMPARE(d->windowTitle(), QStringLiteral(".:: Índice de Ajuda ::."));
            }();
            return 0;
        });
        TformInicial janela;
        janela.acao(QStringLiteral("MenuIndiceAjuda"))->trigger();
        // A missing help file gives a not-found page instead of an error.
        QVERIFY(texto.contains(QStringLiteral("Arquivo não encontrado")));
        // After the template's help file is copied in, the same item shows its content.
        QFile::copy(pastaModelo() + QStringLiteral("ajuda.html"), p.caminho() + QStringLiteral("ajuda.html"));
        janela.acao(QStringLiteral("MenuIndiceAjuda"))->trigger();
        QVERIFY(texto.contains(QStringLiteral("Índice de Ajuda")));
        QVERIFY(texto.contains(QStringLiteral("Permissões dos funcionários")));
        // Each of these topics must appear in the help index.
        for (const char *assunto : {"PIX", "Multa e juros por atraso", "Entrada e arredondamento das parcelas",
                                    "Conciliação bancária", "Gráficos", "Cópias de segurança"})
            QVERIFY2(texto.contains(QString::fromUtf8(assunto)), assunto);
    }

    void navegadorSemRedeMostraPaginaPropria()
    {
        TNavegador n;
        // An address on this machine where nothing answers, so loading fails.
        n.navegar(QStringLiteral("http://127.0.0.1:9/softwares/formulario_contato.php"));
        // Loading is asynchronous; the wait ends when it stops, up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!n.carregando(), 20000);
        // The browser shows its own error page, naming the address it failed to open.
        QVERIFY(n.toPlainText().contains(QStringLiteral("Não foi possível abrir esta página")));
        QVERIFY(n.toPlainText().contains(QStringLiteral("http://127.0.0.1:9/softwares/formulario_contato.php")));
    }

    // ------------------------------------------------------------ restart script

    void scriptDeReinicio_data()
    {
        QTest::addColumn<QString>("extra");
        // An empty extra command still leaves an empty line between set -x and set +x.
        QTest::newRow("sem comando") << QString();
        QTest::newRow("com comando") << QStringLiteral("echo 'oi'");
    }
    void scriptDeReinicio()
    {
        QFETCH(QString, extra);
        PastaPrograma p;
        Mundo mundo;
        // reiniciar writes the script and runs it through the hook, which records its text.
        uServicos::reiniciar(extra);
        QCOMPARE(mundo.scripts.size(), 1);
        QStringList linhas = mundo.scripts[0].split(QLatin1Char('\n'));
        // The script ends with a newline, so the split leaves an empty last part.
        QCOMPARE(linhas.takeLast(), QString()); // final newline
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString pasta = p.caminho();
        // The script kills this process by its pid, polls up to 150 times at 0.2 s, at most 30
        // seconds, until it is gone, runs the extra command traced, then starts the program
        // detached from its folder.
        QCOMPARE(linhas, (QStringList{QStringLiteral("#!/bin/sh"),
                                      QStringLiteral("kill -9 %1 2>/dev/null").arg(pid),
                                      QStringLiteral("n=0; while kill -0 %1 2>/dev/null && [ $n -lt 150 ]; do sleep 0.2; "
                                                     "n=$((n+1)); done")
                                          .arg(pid),
                                      QStringLiteral("clear 2>/dev/null"),
                                      QStringLiteral("set -x"),
                                      extra,
                                      QStringLiteral("set +x"),
                                      QStringLiteral("cd '%1' && setsid '%1TQ_Zidevore_Riradizazi' >/dev/null 2>&1 </dev/null &").arg(pasta),
                                      QStringLiteral("exit 0")}));
        // The script is left on disk as comando.sh in the program folder.
        QVERIFY(QFile::exists(pasta + QStringLiteral("comando.sh")));
    }

    void scriptNaoHerdaOArquivoDoBanco()
    {
        // The engine locks the database file through an open file; a script that
        // inherited it would keep the lock after this process ended.
        BancoTeste b;
        // The connection is open, so the database file is held by this process.
        QVERIFY(formBanco->conectado());
        const QString saida = b.pasta().caminho() + QStringLiteral("fds.txt");
        const QString script = b.pasta().caminho() + QStringLiteral("comando.sh");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script writes its open descriptors to a temporary file and renames it, so the check
        // never reads a half-written list.
        f.write(QStringLiteral("#!/bin/sh\nls -l /proc/$$/fd > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(saida).toUtf8());
        f.close();
        // Runs a real script through ambiente::executarScript, not a recorded one.
        QVERIFY(ambiente::executarScript(script));
        // The script runs apart from this process; its output is polled for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saida), 10000);
        QFile r(saida);
        QVERIFY(r.open(QIODevice::ReadOnly));
        const QString fds = QString::fromUtf8(r.readAll());
        // The database file must not be among the script's open files.
        QVERIFY2(!fds.contains(QStringLiteral("FINANCEIRO_DADOS.FDB")), qPrintable(fds));
    }

    // ------------------------------------------------------------ login

    void loginRamos_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        // 0 means the login must fail.
        QTest::addColumn<int>("usuario");
        // -1 means no message may appear; otherwise the expected message type.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        // Value the Auto_Login Habilitado key must hold after the attempt.
        QTest::addColumn<QString>("habilitado");
        const QString naoAchou = QStringLiteral("Nenhum funcionário foi encontrado com este nome!\n\nSe precisar de ajuda envie "
                                                "um e-mail para: ")
                                 + uServicos::emailSuporte();
        const QString senhaErrada = QStringLiteral("ATENÇÃO: Senha Incorreta!");
        const int aviso = int(mensagem::Tipo::Aviso), simples = int(mensagem::Tipo::Simples);
        // Typed in lower case; fields upper-case it, and the stored password matches.
        QTest::newRow("certo") << "ana" << "abc" << 2 << -1 << QString() << "sim";
        // The name matches ignoring case, so the lower-case input finds the mixed-case employee 3.
        QTest::newRow("nome em minúsculas acha o nome misto") << "maria da silva" << "X1" << 3 << -1 << QString() << "sim";
        QTest::newRow("nome inexistente") << "ZECA" << "ABC" << 0 << aviso << naoAchou << "nao";
        QTest::newRow("senha errada") << "ANA" << "ABD" << 0 << simples << senhaErrada << "nao";
        // The stored password is lower case, but the field upper-cases what is typed, so it can
        // never match.
        QTest::newRow("senha minúscula guardada nunca confere") << "PEDRO" << "segredo" << 0 << simples << senhaErrada << "nao";
        // Right password but status 0: refused with a warning, and automatic login stays on.
        QTest::newRow("bloqueado") << "BIA" << "1" << 0 << aviso
                                   << QStringLiteral("ATENÇÃO: Você está bloqueado. Fale com seu Gerente ou Pessoa "
                                                     "responsável pelo sistema!")
                                   << "sim";
        // Quotes in the name are compared as text and find no employee.
        QTest::newRow("SQL no nome") << "X' OR '1'='1" << "ABC" << 0 << aviso << naoAchou << "nao";
        QTest::newRow("SQL na senha") << "ANA" << "' OR '1'='1" << 0 << simples << senhaErrada << "nao";
        // Quotes and double quotes in name and password are matched as plain text.
        QTest::newRow("aspas na senha comparadas como texto") << "JOSÉ D'ÁVILA" << "A'B\"C" << 5 << -1 << QString() << "sim";
    }
    void loginRamos()
    {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(int, usuario);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QFETCH(QString, habilitado);
        BancoTeste b;
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("999"));
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("ABC"));
        funcionario(b, 3, QStringLiteral("Maria da Silva"), QStringLiteral("X1"));
        funcionario(b, 4, QStringLiteral("PEDRO"), QStringLiteral("segredo"));
        funcionario(b, 5, QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("A'B\"C"));
        // Status 0 marks the blocked employee.
        funcionario(b, 6, QStringLiteral("BIA"), QStringLiteral("1"), 0);
        // Automatic login is on, for a name that does not exist, so each row starts from "sim" and
        // changes only as the attempt decides.
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado"), QStringLiteral("sim"));
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario"), QStringLiteral("NINGUEM"));
        Mundo mundo;
        Mensagens m;
        TformModuloLogin f;
        f.preparar();
        // Stopped so the automatic login cannot fire while the fields are typed.
        f.TimerAutoLogin->stop();
        QVERIFY(m.vistas().isEmpty());
        // All six employees are listed, the blocked one too, and names keep their stored case.
        QCOMPARE(f.ed_funcionario->count(), 6);
        QCOMPARE(f.ed_funcionario->itemText(2), QStringLiteral("Maria da Silva"));
        // Both fields are emptied so only the typed keys count.
        f.ed_funcionario->setEditText(QString());
        f.ed_senha->clear();
        QTest::keyClicks(f.ed_funcionario->lineEdit(), nome);
        // The name field upper-cases each key as it is typed.
        QCOMPARE(f.ed_funcionario->currentText(), nome.toUpper());
        QTest::keyClicks(f.ed_senha, senha);
        QCOMPARE(f.ed_senha->text(), senha.toUpper());
        f.bntEntrar->click();
        // Session user 0 and login false together mean failure.
        QCOMPARE(f.sessao.usuario(), usuario);
        QCOMPARE(f.login, usuario != 0);
        if (tipo < 0) {
            QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join('|')));
        } else {
            QCOMPARE(m.vistas().size(), 1);
            QCOMPARE(int(m.vistas()[0].tipo), tipo);
            QCOMPARE(m.vistas()[0].titulo, QStringLiteral("Mensagem"));
            QCOMPARE(m.vistas()[0].texto, texto);
        }
        // A failed name or password turns automatic login off; success and the blocked case keep
        // it on.
        QCOMPARE(ini("Auto_Login", "Habilitado"), habilitado);
        // One welcome sound on success, none on failure.
        QCOMPARE(mundo.sons.size(), usuario ? 1 : 0);
    }

    void enterPassaParaSenhaEEntra()
    {
        BancoTeste b;
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("ABC"));
        Mundo mundo;
        Mensagens m;
        TformModuloLogin f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The name field is emptied and focused, so typed keys land in it.
        f.ed_funcionario->setEditText(QString());
        f.ed_funcionario->setFocus();
        // Keys go where the user's keys go: to the focus widget.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ana"));
        QCOMPARE(f.ed_funcionario->currentText(), QStringLiteral("ANA"));
        // Return in the name field moves focus to the password; QTRY polls because the move may
        // arrive after the key.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(f.ed_senha->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        // Return in the password field logs in and hides the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.sessao.usuario(), 2);
        QVERIFY(!f.isVisible());
    }

    void fecharSemLoginNaoFecha()
    {
        BancoTeste b;
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("ABC"));
        Mundo mundo;
        Mensagens m;
        TformModuloLogin f;
        f.show();
        // close() is refused while nobody is logged in, and so is Escape.
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        // Each refused close shows the same plain message.
        QCOMPARE(m.textos(), (QStringList{QStringLiteral("Não logado..."), QStringLiteral("Não logado...")}));
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Simples);
        // Cancelar ends the program, in a user switch too.
        m.limpar();
        // The flag a user switch sets; Cancelar ends the program either way.
        f.Desabilitar_AutoLogin = true;
        f.bntCancelar->click();
        // One end request, with a warning naming the support e-mail address.
        QCOMPARE(mundo.encerrar, 1);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Aviso);
        QCOMPARE(m.vistas()[0].titulo, QStringLiteral("Mensagem"));
        QVERIFY(m.vistas()[0].texto.startsWith(
            QStringLiteral("ATENÇÃO: Precisando de ajuda, para qualquer problema, envie um e-mail para: ")
            + uServicos::emailSuporte()));
        // No session was made.
        QCOMPARE(f.sessao.usuario(), 0);
    }

    void loginAutomatico_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("senhaPadrao");
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QString>("nomeCampo");
        // Default employee with the default password: fields prefilled and the timer opens session
        // 1.
        QTest::newRow("padrão com 486") << QString() << "486" << 1 << "FUNCIONARIO PADRAO";
        // The default password is changed: the fields stay empty, no timer runs, and no session is
        // made.
        QTest::newRow("senha do padrão trocada: campos vazios, espera")
            << QString() << "777" << 0 << "";
        // An INI of an earlier version kept the password: it opens once more and is replaced by a token.
        QTest::newRow("INI habilitado")
            << "[Auto_Login]\nHabilitado=sim\nFuncionario=ana\nSenha=abc\n" << "777" << 2 << "ANA";
        // Automatic login off in the INI: nothing is filled in.
        QTest::newRow("INI desabilitado") << "[Auto_Login]\nHabilitado=nao\nFuncionario=ANA\nSenha=ABC\n" << "777" << 0 << "";
    }
    void loginAutomatico()
    {
        QFETCH(QString, ini);
        QFETCH(QString, senhaPadrao);
        QFETCH(int, usuario);
        QFETCH(QString, nomeCampo);
        BancoTeste b;
        // The row's INI text is appended to the existing file; an empty row appends nothing.
        QFile f(uIni::caminho());
        f.open(QIODevice::Append);
        f.write(ini.toUtf8());
        f.close();
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), senhaPadrao);
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("ABC"));
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        QString campo;
        bool temporizador = false;
        // The handler records the name field and timer state; with the timer running it waits for
        // the window to close, else returns 0 at once, closing it with no login.
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [&](QDialog *d) {
            auto *l = static_cast<TformModuloLogin *>(d);
            campo = l->ed_funcionario->currentText();
            temporizador = l->TimerAutoLogin->isActive();
            if (temporizador)
                return esperarFechar(d);
            return 0;
        });
        // mostrarInicio returns a session only when someone logged in.
        const std::optional<TSessao> s = TformModuloLogin::mostrarInicio(nullptr);
        QCOMPARE(s.has_value(), usuario != 0);
        QCOMPARE(s ? s->usuario() : 0, usuario);
        QCOMPARE(campo, nomeCampo);
        QCOMPARE(temporizador, usuario != 0);
        QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join('|')));
        // The first log line is the login's own.
        QCOMPARE(linhasLog().first(), QStringLiteral("Eu vou chamar o formulário de LOGIN padrão do framework"));
    }

    // The automatic login keeps no password in the INI file: a token of this machine and that
    // employee, of which the database keeps a hash; it opens no one else, and a new password
    // revokes it. After the login from an INI of an earlier version its password is gone.
    void loginAutomaticoPorToken()
    {
        BancoTeste b;
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("777"));
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("ABC"));
        // INI in the older form, with the password in clear.
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado"), QStringLiteral("sim"));
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario"), QStringLiteral("ANA"));
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Senha"), QStringLiteral("ABC"));
        Mundo mundo;
        ModaisPorNome modais;
        // The automatic login must finish within 1500 ms of waiting.
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [](QDialog *d) { return esperarFechar(d, 1500); });
        // Each call gets its own Mensagens, so any message shown stays inside that call.
        auto entrada = [] {
            Mensagens m;
            const std::optional<TSessao> s = TformModuloLogin::mostrarInicio(nullptr);
            return s ? s->usuario() : 0;
        };
        // The old INI logs in once and then holds a 64-character token instead of the password.
        QCOMPARE(entrada(), 2);
        QCOMPARE(ini("Auto_Login", "Senha"), QString());
        const QString token = ini("Auto_Login", "Token");
        QCOMPARE(token.size(), 64);
        QFile arquivo(uIni::caminho());
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        // The raw file no longer holds the old password anywhere.
        QVERIFY(!arquivo.readAll().contains("ABC"));
        arquivo.close();
        QCOMPARE(entrada(), 2); // the token again
        // The token is Ana's: under another name it opens nothing.
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario"), QStringLiteral("FUNCIONARIO PADRAO"));
        QCOMPARE(entrada(), 0);
        // As with a wrong password, the automatic login is turned off; turned on again, Ana's token still opens.
        QCOMPARE(ini("Auto_Login", "Habilitado"), QStringLiteral("nao"));
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado"), QStringLiteral("sim"));
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario"), QStringLiteral("ANA"));
        QCOMPARE(entrada(), 2);
        // Her new password revokes it.
        uSenhas::gravar(2, QStringLiteral("NOVA"), formBanco->Banco());
        QCOMPARE(entrada(), 0);
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM LOGIN_AUTOMATICO")).toInt(), 0);
    }

    // Once employee 1 left the default password, "486" opens no one, not even an employee
    // given it later; and the start-up no longer fills it in.
    void senhaPadraoEncerrada()
    {
        BancoTeste b;
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("486"));
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("486"));
        // The connection string names the database for each password call.
        const QString c = formBanco->Banco();
        // Before employee 1 changes it, the default password opens employee 2 too.
        QVERIFY(uSenhas::confere(2, QStringLiteral("486"), c));
        uSenhas::gravar(2, QStringLiteral("ANA1"), c); // someone else's change closes nothing
        QVERIFY(uSenhas::confere(1, QStringLiteral("486"), c));
        // Only employee 1 leaving the default password closes it.
        uSenhas::gravar(1, QStringLiteral("CHEFE"), c);
        QVERIFY(uSenhas::confere(1, QStringLiteral("CHEFE"), c));
        // The default password's hash is written straight into employee 2's row, bypassing
        // uSenhas::gravar.
        b.executar(QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = ? WHERE FUN_CODIGO = 2"), {uSenhas::resumo(QStringLiteral("486"))});
        Mensagens m;
        // Refused although the stored hash matches: the default password stays closed for every
        // employee.
        QVERIFY(!entrar(QStringLiteral("ANA"), QStringLiteral("486")));
        QVERIFY(entrar(QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("CHEFE")));
    }

    void trocaDeUsuarioNaoMexeNoIni()
    {
        BancoTeste b;
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("486"));
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("ABC"));
        // Automatic login on for employee 1, with the old clear password.
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado"), QStringLiteral("sim"));
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario"), QStringLiteral("FUNCIONARIO PADRAO"));
        uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Senha"), QStringLiteral("486"));
        TformInicial janela;
        // Employee 1 is logged in before the switch.
        janela.definirSessao(TSessao(formBanco->Banco(), 1, QStringLiteral("FUNCIONARIO PADRAO")));
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        // Everything runs inside the modal handler, while the login window is open during the
        // switch.
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [&](QDialog *d) -> int {
            [&] {
                auto *l = static_cast<TformModuloLogin *>(d);
                // Prefilled, but the automatic login does not fire.
                QCOMPARE(l->ed_funcionario->currentText(), QStringLiteral("FUNCIONARIO PADRAO"));
                // Waits long enough for a timer to fire; the session stays employee 1, so
                // automatic login is off here.
                QTest::qWait(60);
                QCOMPARE(janela.sessao().usuario(), 1);
                l->ed_funcionario->setEditText(QStringLiteral("ANA"));
                // A wrong password during a switch keeps employee 1 and does not turn automatic
                // login off.
                l->ed_senha->setText(QStringLiteral("ERRADA"));
                l->bntEntrar->click();
                QCOMPARE(janela.sessao().usuario(), 1);
                QCOMPARE(ini("Auto_Login", "Habilitado"), QStringLiteral("sim"));
                // An unknown name also leaves the INI alone and keeps the window open.
                l->ed_funcionario->setEditText(QStringLiteral("NINGUEM"));
                l->bntEntrar->click();
                QCOMPARE(ini("Auto_Login", "Habilitado"), QStringLiteral("sim"));
                QVERIFY(l->isVisible());
                l->ed_funcionario->setEditText(QStringLiteral("ANA"));
                // The right password closes the window and the switch takes effect.
                l->ed_senha->setText(QStringLiteral("ABC"));
                l->bntEntrar->click();
            }();
            return 0;
        });
        janela.acao(QStringLiteral("MenuTrocaUsuario"))->trigger();
        QCOMPARE(modais.vistas, QStringList{QStringLiteral("formModuloLogin")});
        QCOMPARE(janela.sessao().usuario(), 2);
        QCOMPARE(janela.sessao().usuarioNome(), QStringLiteral("ANA"));
        // Two messages: the wrong password and the unknown name.
        QCOMPARE(m.textos().size(), 2);
    }

    void contadorDeAcessos_data()
    {
        // Counter stored before login; empty means the key is missing.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        // Whether the thank-you message and the contact window appear.
        QTest::addColumn<bool>("agradece");
        QTest::newRow("nono") << "8" << "9" << false;
        // Each login adds one; reaching a multiple of 10 thanks the user.
        QTest::newRow("décimo") << "9" << "10" << true;
        QTest::newRow("décimo primeiro") << "10" << "11" << false;
        QTest::newRow("vigésimo") << "19" << "20" << true;
        QTest::newRow("trigésimo") << "29" << "30" << true;
        // Text or a missing key is stored as "0", with no thanks.
        QTest::newRow("texto") << "abc" << "0" << false;
        QTest::newRow("ausente") << "" << "0" << false;
    }
    void contadorDeAcessos()
    {
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        QFETCH(bool, agradece);
        BancoTeste b;
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("ABC"));
        if (!antes.isEmpty())
            uIni::gravar(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"), antes);
        // Welcome sound off, so no sound may be recorded.
        uIni::gravar(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomBemVindo"), QStringLiteral("nao"));
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        TformModuloLogin f;
        f.preparar();
        f.ed_funcionario->setEditText(QStringLiteral("ANA"));
        f.ed_senha->setText(QStringLiteral("ABC"));
        f.bntEntrar->click();
        QVERIFY(f.login);
        QCOMPARE(ini("Outras_Config", "Acessos"), depois);
        QVERIFY(mundo.sons.isEmpty());
        // Thanks: an information message that greets the employee by name, then the contact window
        // opens.
        if (agradece) {
            QCOMPARE(m.vistas().size(), 1);
            QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Informacao);
            QCOMPARE(m.vistas()[0].titulo, QStringLiteral("TQ Zidevore Riradizazi - Mensagem"));
            QCOMPARE(m.vistas()[0].texto,
                     QStringLiteral("Olá ANA, tudo bem? Obrigado por está usando o \"TQ Zidevore Riradizazi\", ficamos muito "
                                    "agradecidos por isso.\nPara que o \"TQ Zidevore Riradizazi\" se torne um programa cada "
                                    "vez melhor, pedimos que colabore com os nossos desenvolvedores enviando suas opniões."
                                    "\n\nVOCÊ PODE ENVIAR:\nQualquer erro que o programa estiver apresentando.\nSua sugestão "
                                    "para melhorar ainda mais o programa\nElogios, Críticas, Dúvidas ou Pedidos de Suporte"
                                    "\n\nFaremos tudo para responder o mais rápido possível, para isso informe corretamente "
                                    "seu e-mail."));
            QCOMPARE(modais.vistas, QStringList{QStringLiteral("formModuloContato")});
        } else {
            QVERIFY(m.vistas().isEmpty());
            QVERIFY(modais.vistas.isEmpty());
        }
    }

    // ------------------------------------------------------------ self-repair of FUNCIONARIOS

    // A database just created has no employee: the default administrator is added and logs in at
    // once, with no restart and no alarm; the start-up is told the database is new.
    void semFuncionariosCriaPadraoSemReiniciar()
    {
        BancoTeste b;
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        // The handler waits, so the new default employee must log in on its own.
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [](QDialog *d) { return esperarFechar(d); });
        // Output flag: mostrarInicio sets it when it had to create the first employee.
        bool novo = false;
        const std::optional<TSessao> entrou = TformModuloLogin::mostrarInicio(nullptr, &novo);
        // No message and no restart script: the employee is added in place.
        QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join('|')));
        QVERIFY(mundo.scripts.isEmpty());
        QVERIFY(novo);
        QVERIFY(entrou);
        QCOMPARE(entrou->usuario(), 1);
        // Exactly one row, the default employee.
        const auto linhas = b.linhas(QStringLiteral("SELECT FUN_CODIGO, FUN_NOME, FUN_SEXO, FUN_SENHA, FUN_STATUS FROM FUNCIONARIOS"));
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas[0].size(), 5);
        QCOMPARE(linhas[0][1], QVariant(QStringLiteral("FUNCIONARIO PADRAO")));
        // The default password is kept as a hash, as every other.
        QVERIFY(uSenhas::ehResumo(linhas[0][3].toString()));
        QVERIFY(uSenhas::confere(1, QStringLiteral("486"), formBanco->Banco()));
        // The next employee registered gets code 2, not the default employee's 1.
        b.executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('NOVO')"));
        QCOMPARE(b.escalar(QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = 'NOVO'")).toInt(), 2);

        // The next start is not a new database.
        const std::optional<TSessao> outra = TformModuloLogin::mostrarInicio(nullptr, &novo);
        QVERIFY(outra);
        QVERIFY(!novo);
    }

    void tabelaAusenteECriada()
    {
        BancoTeste b;
        // Drops the employees table; the database form is rebuilt so it connects to the changed
        // database.
        b.executar(QStringLiteral("DROP TABLE FUNCIONARIOS"));
        delete formBanco;
        formBanco = new TformBanco();
        formBanco->conectar();
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        TformModuloLogin f;
        f.preparar();
        // preparar gives up on the window: no login is possible without the table.
        QVERIFY(f.abandonada);
        QVERIFY(!f.login);
        // One plain message announcing the restart.
        QCOMPARE(m.textos(), QStringList{QStringLiteral("O programa será reiniciado para criação da tabela de funcionários.")});
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Simples);
        // A restart script is run once, and the table is rebuilt before it.
        QCOMPARE(mundo.scripts.size(), 1);
        // The rebuilt table has 29 columns, counted in the system table.
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'FUNCIONARIOS'")).toInt(), 29);
        QCOMPARE(b.escalar(QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = 1")).toString(),
                 QStringLiteral("FUNCIONARIO PADRAO"));
        // The trigger gives codes from the generator, past the default employee.
        b.executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_NOME) VALUES ('NOVO')"));
        // The trigger gives codes from the generator, so the next employee gets code 2.
        QCOMPARE(b.escalar(QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = 'NOVO'")).toInt(), 2);
        QVERIFY(modais.vistas.isEmpty());
    }

    void tabelaAusenteQueNaoPodeSerCriada()
    {
        BancoTeste b;
        b.executar(QStringLiteral("DROP TABLE FUNCIONARIOS"));
        // Dropping the generator makes the table's trigger impossible to create.
        b.executar(QStringLiteral("DROP GENERATOR gen_funcionarios_id")); // the trigger cannot be made
        delete formBanco;
        formBanco = new TformBanco();
        formBanco->conectar();
        Mundo mundo;
        Mensagens m;
        TformModuloLogin f;
        f.preparar();
        QVERIFY(f.abandonada);
        // One error message that begins with its number and names the table from the read error.
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Erro);
        QCOMPARE(m.vistas()[0].titulo, QStringLiteral("Mensagem"));
        QVERIFY(m.vistas()[0].texto.startsWith(QStringLiteral("#2307 - ANTEÇÃO: Seu banco de dados foi conectado.")));
        QVERIFY(m.vistas()[0].texto.contains(QStringLiteral("FUNCIONARIOS"))); // the read error
        // Instead of a restart, the connection-settings window is opened once.
        QCOMPARE(mundo.janelaConexao, 1);
        QVERIFY(mundo.scripts.isEmpty());
    }

    // ------------------------------------------------------------ permissions

    // The token of earlier versions was the MD5 of code and key, which anyone can make; the
    // token now is keyed with the database's own secret.
    void tokens()
    {
        // The earlier scheme's token for these inputs, compared against a fixed value.
        QCOMPARE(uPermissoes::tokenAntigo(7, QStringLiteral("CadastrarClientes")), QStringLiteral("C4D15EAA08BF269EC67ED8D295866A16"));
        BancoTeste b;
        const QString c = formBanco->Banco();
        // The keyed token is 64 upper-case characters, the same for the same inputs and different
        // for another employee.
        const QString t = uPermissoes::token(7, QStringLiteral("CadastrarClientes"), c);
        QCOMPARE(t.size(), 64);
        QCOMPARE(t, t.toUpper());
        QCOMPARE(uPermissoes::token(7, QStringLiteral("CadastrarClientes"), c), t);
        QVERIFY(uPermissoes::token(8, QStringLiteral("CadastrarClientes"), c) != t);
        // Another database (another secret), another token.
        b.executar(QStringLiteral("DELETE FROM SEGREDOS"));
        QVERIFY(uPermissoes::token(7, QStringLiteral("CadastrarClientes"), c) != t);
        // 31 permission keys, total access last.
        QCOMPARE(uPermissoes::chaves().size(), 31);
        QCOMPARE(uPermissoes::chaves().last(), QStringLiteral("AcessoTotalAoSistema"));
    }

    void verificacaoDePermissoes()
    {
        BancoTeste b;
        // The default session passes every key.
        for (const QString &k : uPermissoes::chaves())
            QVERIFY(uPermissoes::temPermissao(sessao(), k));
        // Employee 7 starts with nothing; one grant opens only that key.
        QVERIFY(!uPermissoes::temPermissao(sessao(7), QStringLiteral("CadastrarClientes")));
        conceder(b, 7, QStringLiteral("CadastrarClientes"));
        QVERIFY(uPermissoes::temPermissao(sessao(7), QStringLiteral("CadastrarClientes")));
        QVERIFY(!uPermissoes::temPermissao(sessao(7), QStringLiteral("ExcluirClientes")));
        // Another employee's token, a token of another key, a lower-case token: no.
        b.executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (7, 'ExcluirClientes', ?)"),
                   {uPermissoes::token(8, QStringLiteral("ExcluirClientes"), formBanco->Banco())});
        b.executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (7, 'ExcluirFornecedores', ?)"),
                   {uPermissoes::token(7, QStringLiteral("ExcluirClientes"), formBanco->Banco())});
        b.executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (7, 'ExcluirContasPagar', ?)"),
                   {uPermissoes::token(7, QStringLiteral("ExcluirContasPagar"), formBanco->Banco()).toLower()});
        b.executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO) VALUES (7, 'ExcluirContasReceber')"));
        for (const char *k : {"ExcluirClientes", "ExcluirFornecedores", "ExcluirContasPagar", "ExcluirContasReceber"})
            QVERIFY2(!uPermissoes::temPermissao(sessao(7), QString::fromLatin1(k)), k);
        // A key with SQL text is only a key.
        QVERIFY(!uPermissoes::temPermissao(sessao(7), QStringLiteral("X' OR '1'='1")));
        Mensagens m;
        // verificar shows a warning with the given title and returns false when refused.
        QVERIFY(!uPermissoes::verificar(sessao(7), QStringLiteral("ExcluirClientes"), QStringLiteral("Mensagem")));
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Aviso);
        QCOMPARE(m.vistas()[0].titulo, QStringLiteral("Mensagem"));
        // What is missing, and who grants it.
        QCOMPARE(m.vistas()[0].texto, QStringLiteral("Você não tem permissão para executar esta ação.\n\n"
                                                     "Permissão necessária: \"Excluir Clientes\".\n"
                                                     "Um administrador pode concedê-la na janela \"Permissões\" (menu \"Cadastros\")."));
    }

    void janelaDePermissoesPresets()
    {
        BancoTeste b;
        funcionario(b, 7, QStringLiteral("Carlos"), QStringLiteral("1"));
        TformModuloPermissoes f(sessao(1));
        // The employee to edit is set before show(), which loads the boxes.
        f.funcionario_sendo_editado = 7;
        f.show();
        // Nothing granted, nothing ticked.
        QCOMPARE(f.marcadas(), QStringList());
        // Each key has its own box.
        for (const QString &k : uPermissoes::chaves())
            QVERIFY2(f.caixa(k), qPrintable(k));
        // 11 plus 8 plus 11 boxes in the groups, and the total-access box sits on the form itself:
        // 31, one per key.
        QCOMPARE(f.GroupBox1->findChildren<QCheckBox *>().size(), 11);
        QCOMPARE(f.GroupBox2->findChildren<QCheckBox *>().size(), 8);
        QCOMPARE(f.GroupBox3->findChildren<QCheckBox *>().size(), 11);
        QCOMPARE(f.AcessoTotalAoSistema->parentWidget(), &f);
        // The untick-all button starts hidden.
        QVERIFY(!f.bntDesmarcarTodos->isVisible());

        f.bntMarcarFuncionario->click();
        QCOMPARE(f.marcadas(), TformModuloPermissoes::presetFuncionario());
        // Button6 ticks every key.
        f.Button6->click();
        QCOMPARE(f.marcadas(), uPermissoes::chaves());
        f.Button4->click();
        QCOMPARE(f.marcadas(), TformModuloPermissoes::presetSupervisor());
        QVERIFY(f.marcadas().contains(QStringLiteral("RestaurarBackupDoBancoDeDados")));
        // Button3 ticks 28, the 31 keys less restore, settings and total access.
        f.Button3->click();
        QCOMPARE(f.marcadas().size(), 28);
        QVERIFY(!f.marcadas().contains(QStringLiteral("RestaurarBackupDoBancoDeDados")));
        QVERIFY(!f.marcadas().contains(QStringLiteral("AcessarAsConfiguracoesDoSistema")));
        QVERIFY(!f.marcadas().contains(QStringLiteral("AcessoTotalAoSistema")));
        // Ticking the total box ticks all; unticking leaves them.
        f.bntDesmarcarTodos->click();
        // A click at 6 pixels from the left, at mid-height, lands on the box's indicator; ticking
        // total access ticks all 31.
        QTest::mouseClick(f.AcessoTotalAoSistema, Qt::LeftButton, {}, QPoint(6, f.AcessoTotalAoSistema->height() / 2));
        QCOMPARE(f.marcadas().size(), 31);
        // Unticking total access clears only that box, leaving 30.
        QTest::mouseClick(f.AcessoTotalAoSistema, Qt::LeftButton, {}, QPoint(6, f.AcessoTotalAoSistema->height() / 2));
        QCOMPARE(f.marcadas().size(), 30);
    }

    void aplicarGravaUmaLinhaPorChave()
    {
        BancoTeste b;
        funcionario(b, 7, QStringLiteral("Carlos"), QStringLiteral("1"));
        Mensagens m;
        {
            TformModuloPermissoes f(sessao(1));
            f.funcionario_sendo_editado = 7;
            f.show();
            f.bntAplicar->click();
        }
        // Applying shows one information message.
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Informacao);
        QCOMPARE(m.vistas()[0].titulo, QStringLiteral("TQ Zidevore Riradizazi - Mensagem"));
        QCOMPARE(m.vistas()[0].texto, QStringLiteral("Suas preferências foram salvas com sucesso!"));
        // One row per key, even with nothing ticked, and every token empty.
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM PERMISSOES WHERE PER_FUNCIONARIO = 7")).toInt(),
                 int(uPermissoes::chaves().size()));
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM PERMISSOES WHERE PER_FUNCIONARIO = 7 AND PER_PERMISSAO <> ''")).toInt(), 0);
        for (const QString &k : uPermissoes::chaves())
            QVERIFY(!uPermissoes::temPermissao(sessao(7), k));
        // Supervisor preset, applied in place.
        {
            TformModuloPermissoes f(sessao(1));
            f.funcionario_sendo_editado = 7;
            f.show();
            f.Button4->click();
            f.bntAplicar->click();
        }
        // Still one row per key: apply updates in place and adds no duplicates.
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM PERMISSOES WHERE PER_FUNCIONARIO = 7")).toInt(),
                 int(uPermissoes::chaves().size()));
        // Exactly the supervisor preset's keys are granted.
        for (const QString &k : uPermissoes::chaves())
            QCOMPARE(uPermissoes::temPermissao(sessao(7), k), TformModuloPermissoes::presetSupervisor().contains(k));
        // Shown again, the granted boxes are ticked.
        TformModuloPermissoes f(sessao(1));
        f.funcionario_sendo_editado = 7;
        f.show();
        // Opened again, the ticks match what was granted.
        QCOMPARE(f.marcadas(), TformModuloPermissoes::presetSupervisor());
        // Copying employee 7's token to employee 8 grants nothing.
        b.executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) SELECT 8, PER_ACAO, "
                                  "PER_PERMISSAO FROM PERMISSOES WHERE PER_FUNCIONARIO = 7"));
        for (const QString &k : uPermissoes::chaves())
            QVERIFY(!uPermissoes::temPermissao(sessao(8), k));
    }

    void abrirPermissoes()
    {
        BancoTeste b;
        funcionario(b, 1, QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("486"));
        funcionario(b, 7, QStringLiteral("Carlos"), QStringLiteral("1"));
        Mensagens m;
        ModaisPorNome modais;
        QString nome;
        modais.acoes.insert(QStringLiteral("formModuloPermissoes"), [&nome](QDialog *d) -> int {
            [&] {
                nome = static_cast<TformModuloPermissoes *>(d)->ed_funcionario_nome->text();
                QCOMPARE(static_cast<TformModuloPermissoes *>(d)->funcionario_sendo_editado, 7);
            }();
            return 0;
        });
        // Employee 1 cannot be edited: a warning, and no window opens.
        TformModuloPermissoes::abrirParaFuncionario(1, sessao(1), nullptr);
        QVERIFY(modais.vistas.isEmpty());
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Aviso);
        QCOMPARE(m.vistas()[0].titulo, globais::tituloMensagem());
        QCOMPARE(m.vistas()[0].texto,
                 QStringLiteral("O funcionário 1 tem que ter direito total sobre o programa, não pode ser modificado!"));
        // For employee 7 the window opens on that employee.
        TformModuloPermissoes::abrirParaFuncionario(7, sessao(1), nullptr);
        QCOMPARE(modais.vistas, QStringList{QStringLiteral("formModuloPermissoes")});
        // The label shows the employee's name in upper case.
        QCOMPARE(nome, QStringLiteral("ESSAS CONFIGURAÇÕES SÃO À RESPEITO DE: CARLOS"));
        // Opening from the menu asks for total access first.
        LancadorFalso permissoes(QStringLiteral("MenuPermissoes"));
        TformInicial janela;
        janela.definirSessao(sessao(7));
        // The menu item asks for total access before opening; employee 7 lacks it, so the launcher
        // is never called.
        janela.executarItem(QStringLiteral("MenuPermissoes"));
        QCOMPARE(permissoes.chamadas, 0);
        QCOMPARE(m.vistas().last().texto.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Você não tem permissão para executar esta ação."));
        QCOMPARE(m.vistas().last().titulo, globais::tituloMensagem());
    }

    // ------------------------------------------------------------ password confirmation

    void confirmacaoDeSenha()
    {
        BancoTeste b;
        funcionario(b, 2, QStringLiteral("ANA"), QStringLiteral("ABC"));
        funcionario(b, 3, QStringLiteral("BETO"), QStringLiteral("XYZ"));
        Mensagens m;
        ModaisPorNome modais;
        QString senha;
        QString titulo;
        // The handler types the password and presses Return; if the window is still open, the
        // password failed and it clicks Cancelar so the modal ends.
        modais.acoes.insert(QStringLiteral("formModuloPedirSenha"), [&](QDialog *d) {
            auto *f = static_cast<TformModuloPedirSenha *>(d);
            titulo = f->windowTitle();
            QTest::keyClicks(f->ed_senha, senha);
            QTest::keyClick(f->ed_senha, Qt::Key_Return);
            if (f->isVisible())
                f->bntCancelar->click();
            return 0;
        });
        senha = QStringLiteral("abc");
        // Typed in lower case, upper-cased by the field, it matches.
        QVERIFY(TformModuloPedirSenha::confirmar(nullptr, sessao(2)));
        // The title carries the logged-in employee's code.
        QCOMPARE(titulo, QStringLiteral("Entre com sua senha... - Funcionário: 2"));
        QVERIFY(m.vistas().isEmpty());
        // Another employee's password and quoted SQL-like text are refused alike.
        for (const QString &s : {QStringLiteral("XYZ"), QStringLiteral("' OR '1'='1"), QStringLiteral("ABC' --")}) {
            senha = s;
            m.limpar();
            QVERIFY(!TformModuloPedirSenha::confirmar(nullptr, sessao(2)));
            QCOMPARE(m.vistas().size(), 1);
            QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Aviso);
            QCOMPARE(m.vistas()[0].titulo, QStringLiteral("Mensagem"));
            // One warning each time, asking for the password of the employee who is logged in.
            QCOMPARE(m.vistas()[0].texto, QStringLiteral("ATENÇÃO: Senha inválida. Você precisa digitar a senha do "
                                                         "funcionario que estiver logado!"));
        }
    }
};

// QTEST_MAIN builds the application object and runs every private slot, with init and cleanup
// around each one.
QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
