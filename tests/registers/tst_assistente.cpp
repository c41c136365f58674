// The first start of a shop: the database created from the template, the first login and the
// first-run assistant, through the real main window and the assistant's buttons.
#include "contas/uCaixa.h"
#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uConfiguracoes.h"
#include "core/uIni.h"
#include "core/uInicial.h"
#include "core/uModuloLogin.h"
#include "dados/uSenhas.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWizard>

using namespace tqteste;

namespace {

// The outside world of the program, recorded.
struct Mundo {
    // Filled by the executarScript hook, in call order; the first start is expected to add exactly
    // one path.
    QStringList scripts; // paths of the scripts run
    // Counts calls to the encerrarPrograma hook in place of ending the process.
    int encerrar = 0;
    // Copy of the hooks taken before the constructor replaces them, so the destructor can put them
    // back.
    const ambiente::Ganchos anteriores = ambiente::ganchos();
    // Replaces the hooks: a script is recorded and reported as run, sounds are silenced and an
    // ending is only counted.
    Mundo()
    {
        ambiente::ganchos().executarScript = [this](const QString &s) { scripts << s; return true; };
        ambiente::ganchos().tocarSom = [](const QString &) {};
        ambiente::ganchos().encerrarPrograma = [this] { ++encerrar; };
    }
    // Restores the earlier hooks and clears the modal handler, so no later test reaches this
    // object's captured fields.
    ~Mundo()
    {
        ambiente::ganchos() = anteriores;
        instalarManipuladorModal({});
    }
};



// Finds a child widget by object name; a missing one stops the run with qFatal instead of
// returning null to the caller.
template <typename T = QLineEdit>
T *campo(QWidget *w, const char *nome)
{
    T *c = w->findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        qFatal("campo %s não encontrado", nome);
    return c;
}

// Focuses the field and selects its text, so the typed keys replace what was there and pass
// through the field's own key handling.
void digitar(QWidget *w, const char *nome, const QString &texto)
{
    QLineEdit *e = campo(w, nome);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

void clicar(QWidget *w, const char *nome) { QTest::mouseClick(campo<QPushButton>(w, nome), Qt::LeftButton); }

// Runs the first-run script as the shell would, less ending this process and starting it again.
void executarScriptSemReinicio(const QString &arquivo)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList linhas;
    // Drops the lines that would kill a process, wait while one lives or start a detached session,
    // so the rest runs without ending or restarting this test.
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!l.startsWith(QLatin1String("kill -9")) && !l.contains(QLatin1String("while kill -0"))
            && !l.contains(QLatin1String("setsid")))
            linhas << l;
    // The kept lines run as one sh -c script; it must finish within 60 seconds with exit code 0.
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), linhas.join(QLatin1Char('\n'))});
    QVERIFY(sh.waitForFinished(60000));
    QCOMPARE(sh.exitCode(), 0);
}

// Reads one value through formBanco's connection, so it queries whatever database the current
// start opened.
QVariant escalar(const QString &sql)
{
    return TDataSet::valorUnico(formBanco->Banco(), sql, {});
}

} // namespace

class TstAssistente : public QObject
{
    Q_OBJECT
private slots:
    // Deleting formBanco makes the next start in any test build a new one and open its database
    // again.
    void cleanup()
    {
        instalarManipuladorModal({});
        delete formBanco;
        formBanco = nullptr;
    }

    // "Sim" to the first-run question, the template restored by the script, then the start after
    // it: one login, the assistant, no second restart and no alarm. What the assistant took is
    // where the program reads it; the next start asks the administrator's new password.
    void primeiraExecucaoComAssistente()
    {
        PastaPrograma p;
        p.copiarTemp();
        p.copiarModelo();
        // The INI is written from an empty string, so this start is the shop's first.
        p.escreverIni(QString());
        Mundo mundo;
        Mensagens m;
        // The one Yes answers the first-run question that leads to the script.
        m.responder({true});
        {
            TformInicial janela;
            // The first start stops after handing the work to the script and records its path.
            QCOMPARE(janela.executarInicio(), TformInicial::Inicio::Abortado);
        }
        QCOMPARE(mundo.scripts.size(), 1);
        // The recorded script is run here, minus the restart lines, to restore the database from
        // the template.
        executarScriptSemReinicio(mundo.scripts.first());
        // Dropped so the next start opens the database the script left in place.
        delete formBanco;
        formBanco = nullptr;
        m.limpar();

        // The start the script makes.
        ModaisPorNome modais;
        // The login is left to close by itself; only the assistant is driven.
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [](QDialog *d) { return esperarFechar(d); });
        QStringList paginas;
        QString cidadePix;
        bool abertoAposRecusa = false;
        modais.acoes.insert(QStringLiteral("formAssistenteInicial"), [&](QDialog *d) -> int {
            auto *w = static_cast<QWizard *>(d);
            // Read after each click, so the list below shows which clicks moved the assistant and
            // which kept it.
            auto pagina = [&] { return w->currentPage()->objectName(); };
            paginas << pagina();
            clicar(d, "bntAvancar");
            paginas << pagina();
            // The company: a required field left empty and a wrong CNPJ keep the page.
            digitar(d, "ed_razao_social", QStringLiteral("MODAS BELA VISTA LTDA"));
            clicar(d, "bntAvancar");
            paginas << pagina();
            digitar(d, "ed_nome_fantasia", QStringLiteral("BELA VISTA MODAS"));
            digitar(d, "ed_telefone", QStringLiteral("8133334444"));
            digitar(d, "ed_logadouro", QStringLiteral("RUA DA AURORA"));
            digitar(d, "ed_numero", QStringLiteral("120"));
            digitar(d, "ed_bairro", QStringLiteral("BOA VISTA"));
            digitar(d, "ed_cep", QStringLiteral("50050000"));
            digitar(d, "ed_cidade", QStringLiteral("RECIFE"));
            campo<QComboBox>(d, "ed_estado")->setCurrentText(QStringLiteral("PE"));
            // These 14 digits fail the CNPJ check and keep the page; the ones typed next pass it.
            digitar(d, "ed_doc_fin", QStringLiteral("11222333000100"));
            clicar(d, "bntAvancar");
            paginas << pagina();
            digitar(d, "ed_doc_fin", QStringLiteral("11222333000181"));
            clicar(d, "bntAvancar");
            paginas << pagina();
            // The password: the default one and a confirmation that differs are refused.
            digitar(d, "ed_senha_nova", QStringLiteral("486"));
            digitar(d, "ed_senha_confirmar", QStringLiteral("486"));
            clicar(d, "bntAvancar");
            paginas << pagina();
            digitar(d, "ed_senha_nova", QStringLiteral("flor22"));
            digitar(d, "ed_senha_confirmar", QStringLiteral("flor23"));
            clicar(d, "bntAvancar");
            paginas << pagina();
            digitar(d, "ed_senha_confirmar", QStringLiteral("flor22"));
            clicar(d, "bntAvancar");
            paginas << pagina();
            // Brazilian separators: the book later holds 1500.0 on the date set next.
            digitar(d, "ed_saldo_inicial", QStringLiteral("1.500,00"));
            campo<QDateEdit>(d, "ed_data_saldo")->setDate(QDate(2026, 3, 2));
            clicar(d, "bntAvancar");
            paginas << pagina();
            // The city comes from the company's.
            cidadePix = campo(d, "formConfig_PIX_CIDADE")->text();
            // Typed with punctuation; the setting is later read back as digits only.
            digitar(d, "formConfig_PIX_CHAVE", QStringLiteral("11.222.333/0001-81"));
            digitar(d, "formVendasNova_JUROS_ATRASOS", QStringLiteral("1"));
            // 2,5 is above the 2,00 cap, so Concluir is refused and the dialog stays visible until
            // the value is changed to 2.
            digitar(d, "formVendasNova_MULTA_ATRASOS", QStringLiteral("2,5"));
            digitar(d, "formVendasNova_CARENCIA_ATRASOS", QStringLiteral("3"));
            clicar(d, "bntConcluir");
            abertoAposRecusa = d->isVisible();
            digitar(d, "formVendasNova_MULTA_ATRASOS", QStringLiteral("2"));
            clicar(d, "bntConcluir");
            return d->result();
        });
        TformInicial janela;
        // This start reaches the end: the template is in place and the login succeeded.
        QCOMPARE(janela.executarInicio(), TformInicial::Inicio::Completo);
        QCOMPARE(modais.vistas, (QStringList{QStringLiteral("formModuloLogin"), QStringLiteral("formAssistenteInicial")}));
        // Each refusal keeps its page.
        QCOMPARE(paginas, (QStringList{QStringLiteral("paginaBoasVindas"), QStringLiteral("paginaEmpresa"),
                                       QStringLiteral("paginaEmpresa"), QStringLiteral("paginaEmpresa"),
                                       QStringLiteral("paginaSenha"), QStringLiteral("paginaSenha"),
                                       QStringLiteral("paginaSenha"), QStringLiteral("paginaCaixa"), QStringLiteral("paginaPix")}));
        QVERIFY(abertoAposRecusa);
        QCOMPARE(cidadePix, QStringLiteral("RECIFE"));
        // No second restart, no alarm: only the refusals typed above.
        QCOMPARE(mundo.scripts.size(), 1);
        QCOMPARE(mundo.encerrar, 0);
        // Error and simple messages must be absent; the refusals above are of another type and are
        // checked next.
        QVERIFY2(m.contar(mensagem::Tipo::Erro) == 0 && m.contar(mensagem::Tipo::Simples) == 0, qPrintable(m.textos().join('|')));
        const QStringList textos = m.textos();
        // Each refusal said once.
        QCOMPARE(textos, (QStringList{QStringLiteral("O campo \"Nome Fantasia / Apelido\" deve ser preenchido."),
                                      QStringLiteral("CNPJ inválido. Favor verificar..."),
                                      QStringLiteral("A senha 486 é a senha padrão do programa: escolha outra."),
                                      QStringLiteral("A confirmação não é igual à nova senha."),
                                      QStringLiteral("A multa por atraso não pode passar de 2,00 % (Código de Defesa do Consumidor).")}));

        QCOMPARE(escalar(QStringLiteral("SELECT EMP_APELIDO FROM EMPRESA")).toString(), QStringLiteral("BELA VISTA MODAS"));
        QCOMPARE(escalar(QStringLiteral("SELECT EMP_DOC_FIN FROM EMPRESA")).toString(), QStringLiteral("11222333000181"));
        QCOMPARE(escalar(QStringLiteral("SELECT EMP_PAIS FROM EMPRESA")).toString(), QStringLiteral("BRASIL"));
        QCOMPARE(janela.painel(1)->text(), QStringLiteral("BELA VISTA MODAS."));
        // The new password checks out in upper case, and the default one no longer does.
        QVERIFY(uSenhas::confere(1, QStringLiteral("FLOR22"), formBanco->Banco()));
        QVERIFY(!uSenhas::confere(1, QStringLiteral("486"), formBanco->Banco()));
        // The automatic-login box was left unticked in this run.
        QCOMPARE(uIni::ler(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), QStringLiteral("nao"));
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formConfig_PIX_CHAVE")), QStringLiteral("11222333000181"));
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formConfig_PIX_CIDADE")), QStringLiteral("RECIFE"));
        QCOMPARE(uConfiguracoes::consultar(uConfiguracoes::kChaveJurosAtraso), QStringLiteral("1,00"));
        QCOMPARE(uConfiguracoes::consultar(uConfiguracoes::kChaveMultaAtraso), QStringLiteral("2,00"));
        QCOMPARE(uConfiguracoes::consultar(uConfiguracoes::kChaveCarenciaAtraso), QStringLiteral("3"));
        // The book opens with one row of its own origin, its balance the amount.
        const QVector<QVariantList> caixa = [] {
            QVector<QVariantList> l;
            TDataSet q(formBanco->Banco(), QStringLiteral("q"));
            q.setSQL(QStringLiteral("SELECT C.CAIXA_CONTA, C.CAIXA_DATA, C.CAIXA_ENTRADA, C.CAIXA_VATUAL, O.CO_TIPO "
                                    "FROM CAIXA C JOIN CAIXA_ORIGEM O ON O.CO_CAIXA = C.CAIXA_CODIGO"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                l << QVariantList{q.fieldTexto(QStringLiteral("CAIXA_CONTA")).trimmed(), q.field(QStringLiteral("CAIXA_DATA")),
                                  q.field(QStringLiteral("CAIXA_ENTRADA")).toDouble(), q.field(QStringLiteral("CAIXA_VATUAL")).toDouble(),
                                  q.fieldTexto(QStringLiteral("CO_TIPO"))};
            return l;
        }();
        // Exactly one book row: the opening balance, tagged with the opening-balance origin, its
        // running balance equal to the entry.
        QCOMPARE(caixa, (QVector<QVariantList>{{QStringLiteral("SALDO INICIAL"), QDate(2026, 3, 2), 1500.0, 1500.0,
                                                QString::fromLatin1(uCaixa::origem::kSaldoInicial)}}));

        // The next start: no assistant, and no automatic login with the default password.
        delete formBanco;
        formBanco = nullptr;
        modais.vistas.clear();
        bool automatico = true;
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [&](QDialog *d) -> int {
            auto *l = static_cast<TformModuloLogin *>(d);
            // The short wait lets timers run first; automatico stays true if the dialog already
            // closed or its auto-login timer is running.
            QTest::qWait(50);
            automatico = !d->isVisible() || l->TimerAutoLogin->isActive();
            // Logs in by hand with the new password, typed in lower case.
            l->ed_funcionario->setEditText(QStringLiteral("FUNCIONARIO PADRAO"));
            digitar(d, "ed_senha", QStringLiteral("flor22"));
            l->bntEntrar->click();
            return d->result();
        });
        TformInicial outra;
        QCOMPARE(outra.executarInicio(), TformInicial::Inicio::Completo);
        QVERIFY(!automatico);
        QCOMPARE(modais.vistas, QStringList{QStringLiteral("formModuloLogin")});
    }

    // "Pular Assistente" writes nothing and the assistant does not come back.
    void pularAssistenteNaoGravaNada()
    {
        // A fresh test database; the assistant still appears after the login.
        BancoTeste b;
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [](QDialog *d) { return esperarFechar(d); });
        modais.acoes.insert(QStringLiteral("formAssistenteInicial"), [](QDialog *d) -> int {
            clicar(d, "bntAvancar");
            digitar(d, "ed_razao_social", QStringLiteral("LOJA QUE NÃO FICA"));
            // Skips after typing a legal name, which must then not be stored.
            clicar(d, "bntPular");
            return d->result();
        });
        {
            TformInicial janela;
            QCOMPARE(janela.executarInicio(), TformInicial::Inicio::Completo);
        }
        QCOMPARE(modais.vistas, (QStringList{QStringLiteral("formModuloLogin"), QStringLiteral("formAssistenteInicial")}));
        QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join('|')));
        QVERIFY(mundo.scripts.isEmpty());
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 0);
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
        // The default password still works, as nothing was written.
        QVERIFY(uSenhas::confere(1, QStringLiteral("486"), formBanco->Banco()));

        modais.vistas.clear();
        delete formBanco;
        formBanco = nullptr;
        // The second start shows only the login: skipping also keeps the assistant from coming
        // back.
        TformInicial outra;
        QCOMPARE(outra.executarInicio(), TformInicial::Inicio::Completo);
        QCOMPARE(modais.vistas, QStringList{QStringLiteral("formModuloLogin")});
    }

    // Chosen in the assistant, the automatic login keeps a token in the INI file, never the
    // password, and the next start logs in by itself.
    void loginAutomaticoEscolhido()
    {
        BancoTeste b;
        Mundo mundo;
        Mensagens m;
        ModaisPorNome modais;
        modais.acoes.insert(QStringLiteral("formModuloLogin"), [](QDialog *d) { return esperarFechar(d); });
        modais.acoes.insert(QStringLiteral("formAssistenteInicial"), [](QDialog *d) -> int {
            clicar(d, "bntAvancar");
            // An empty company page passes, unlike the partly filled one in the first test.
            clicar(d, "bntAvancar"); // no company yet
            digitar(d, "ed_senha_nova", QStringLiteral("caixa9"));
            digitar(d, "ed_senha_confirmar", QStringLiteral("caixa9"));
            // Ticking the box is what makes the assistant store the automatic login.
            QTest::mouseClick(campo<QCheckBox>(d, "ChecaAutoLogin"), Qt::LeftButton);
            clicar(d, "bntAvancar");
            // An empty opening balance passes and adds no book row.
            clicar(d, "bntAvancar"); // no opening balance
            clicar(d, "bntConcluir");
            return d->result();
        });
        {
            TformInicial janela;
            QCOMPARE(janela.executarInicio(), TformInicial::Inicio::Completo);
        }
        QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join('|')));
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 0);
        QCOMPARE(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
        QCOMPARE(uIni::ler(QStringLiteral("Auto_Login"), QStringLiteral("Habilitado")), QStringLiteral("sim"));
        QCOMPARE(uIni::ler(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario")), QStringLiteral("FUNCIONARIO PADRAO"));
        // The password entry is empty while a token is present, so only the token is kept.
        QCOMPARE(uIni::ler(QStringLiteral("Auto_Login"), QStringLiteral("Senha")), QString());
        QVERIFY(!uIni::ler(QStringLiteral("Auto_Login"), QStringLiteral("Token")).isEmpty());

        modais.vistas.clear();
        delete formBanco;
        formBanco = nullptr;
        TformInicial outra;
        QCOMPARE(outra.executarInicio(), TformInicial::Inicio::Completo);
        QCOMPARE(modais.vistas, QStringList{QStringLiteral("formModuloLogin")});
        // Logged in as employee 1 through the token, with the login dialog closing by itself.
        QCOMPARE(outra.sessao().usuario(), 1);
    }
};

QTEST_MAIN(TstAssistente)
#include "tst_assistente.moc"
