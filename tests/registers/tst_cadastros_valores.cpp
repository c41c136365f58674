// Money and date fields of the registers: what a column cannot hold, or a date that
// cannot exist, is refused on leaving the field with a warning that shows it, the
// text stays for correction, and nothing is saved until it is corrected.
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDbControles.h"
#include "registers/uModuloClientesCadastro.h"
#include "registers/uModuloFuncionariosCadastro.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace tqteste;

namespace {

// Shows the form and waits until it is the active window, returning false if that never happens;
// the focus changes the test relies on are only checked after this succeeds.
bool ativar(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Types into a field from its start, as a user who clicked into it.
void digitar(QLineEdit *e, const QString &texto)
{
    // Focus comes first with a reason, and events are processed so the field's focus-in handling
    // has run before the text is selected. Select and Backspace clear earlier text, and the cursor
    // is put at 0 so a masked field like the date fills from its first position.
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    e->setCursorPosition(0);
    QTest::keyClicks(e, texto);
}

} // namespace

// Single data-driven test: each row takes one field of the client or employee register through
// refusal, a failed save and a corrected save.
class TesteCadastrosValores : public QObject
{
    Q_OBJECT

private slots:
    void camposRecusados_data();
    void camposRecusados();
};

// Each row gives the form, the field's object name, the refused text, the text left on screen, the
// expected warning, the correction, the column read back and the value expected there. For
// example, "3102" typed into the birth date leaves "31/02/____" on screen, and the warning is
// built by mensagemData from that displayed text.
void TesteCadastrosValores::camposRecusados_data()
{
    QTest::addColumn<bool>("funcionario");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mostrado"); // what the field keeps
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("correcao");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QVariant>("gravado");
    using controles::mensagemData;
    using funcaoMoeda::mensagemLimite;
    // February 31 cannot exist; the correction 28021990 is read back as 1990-02-28.
    QTest::newRow("nascimento 31/02") << false << "ed_nascimento" << "31021990" << "31/02/1990"
                                      << mensagemData("31/02/1990") << "28021990" << "CLI_NASCIMENTO"
                                      << QVariant(QDate(1990, 2, 28));
    QTest::newRow("nascimento pela metade") << false << "ed_nascimento" << "3102" << "31/02/____"
                                            << mensagemData("31/02/____") << "01031990" << "CLI_NASCIMENTO"
                                            << QVariant(QDate(1990, 3, 1));
    QTest::newRow("salario enorme") << false << "ed_salario" << "99999999999999999999" << "99999999999999999999"
                                    << mensagemLimite("Salário") << "1.500,50" << "CLI_SALARIO" << QVariant(1500.5);
    // The refused value is -10000000000000, while 9999999999999,99 is accepted and read back to
    // the centavo.
    QTest::newRow("limite negativo enorme") << false << "ed_limite" << "-10000000000000" << "-10000000000000"
                                            << mensagemLimite("Limite de Crédito") << "9999999999999,99" << "CLI_LIMITE"
                                            << QVariant(9999999999999.99);
    QTest::newRow("funcionario salario") << true << "ed_salario" << "999999999999999,99" << "999999999999999,99"
                                         << mensagemLimite("Salário") << "2000" << "FUN_SALARIO" << QVariant(2000.0);
    // 2023 is not a leap year, so 29/02 is refused; in 2024 the same day is accepted.
    QTest::newRow("funcionario 29/02 sem bissexto") << true << "ed_nascimento" << "29022023" << "29/02/2023"
                                                     << mensagemData("29/02/2023") << "29022024" << "FUN_NASCIMENTO"
                                                     << QVariant(QDate(2024, 2, 29));
    QTest::newRow("funcionario admissao 1899") << true << "ed_admissao" << "01011899" << "01/01/1899"
                                               << mensagemData("01/01/1899") << "01012020" << "FUN_ADMISSAO"
                                               << QVariant(QDate(2020, 1, 1));
}

// Opens a fresh database and captures messages. Prepares a new record and opens the form on it.
// Types the rejected text and leaves the field. Checks that the warning appears, focus returns and
// the text is kept. Tries to save, then corrects the field and saves again.
void TesteCadastrosValores::camposRecusados()
{
    QFETCH(bool, funcionario);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mostrado);
    QFETCH(QString, aviso);
    QFETCH(QString, correcao);
    QFETCH(QString, coluna);
    QFETCH(QVariant, gravado);
    // The database must come first: it replaces the global formBanco that every later line reads.
    BancoTeste b;
    formBanco->qConfiguracoes->open();
    Mensagens m;
    TDataSet *q = funcionario ? formBanco->qFuncionarios : formBanco->qClientes;
    q->open();
    // cadastro::iniciarNovo runs on the same dataset the form is built on, and with that form's
    // own configuration.
    cadastro::iniciarNovo(q, funcionario ? TformModuloFuncionariosCadastro::configuracao(formBanco->qFuncionarios)
                                         : TformModuloClientesCadastro::configuracao(formBanco->qClientes));
    std::unique_ptr<TformCadastroBase> f;
    if (funcionario)
        f = std::make_unique<TformModuloFuncionariosCadastro>(sessao(), formBanco->qFuncionarios);
    else
        f = std::make_unique<TformModuloClientesCadastro>(sessao(), formBanco->qClientes);
    QVERIFY(ativar(f.get()));
    auto *nome = f->findChild<QLineEdit *>("ed_nome");
    auto *e = f->findChild<QLineEdit *>(campo);
    QVERIFY(nome && e);
    // The name is filled, and for employees also password and e-mail, so that after correction the
    // save succeeds and the success check depends only on the field under test.
    digitar(nome, "JOAO");
    if (funcionario) {
        digitar(f->findChild<QLineEdit *>("ed_senha"), "123");
        digitar(f->findChild<QLineEdit *>("ed_email"), "joao@loja.com.br");
    }
    digitar(e, texto);
    nome->setFocus(Qt::TabFocusReason); // leaving the field
    // The warning must be the first message recorded, and focus must go back to the field.
    QCOMPARE(m.textos().value(0), aviso);
    QCOMPARE(m.vistas().value(0).tipo, mensagem::Tipo::Aviso);
    QCOMPARE(QApplication::focusWidget(), e);
    QCOMPARE(e->displayText(), mostrado);

    // Saving anyway stores nothing.
    m.limpar();
    QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
    QVERIFY(!m.textos().isEmpty());
    QVERIFY2(!m.textos().last().contains("salvo com sucesso"), qPrintable(m.textos().join(" | ")));
    const QString tabela = funcionario ? "FUNCIONARIOS" : "CLIENTES";
    // No row in the register's table means the refused value stopped the save.
    QCOMPARE(b.escalar("SELECT COUNT(*) FROM " + tabela).toInt(), 0);

    // Corrected, it is saved as typed.
    m.limpar();
    // Typing the correction clears the refused text first, through digitar.
    digitar(e, correcao);
    nome->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
    QVERIFY2(m.textos().value(0).contains("salvo com sucesso"), qPrintable(m.textos().join(" | ")));
    const QVariant lido = b.escalar("SELECT " + coluna + " FROM " + tabela);
    if (gravado.metaType().id() == QMetaType::Double) // to the centavo
        QCOMPARE(funcaoMoeda::centavos(lido.toDouble()), funcaoMoeda::centavos(gravado.toDouble()));
    else
        QCOMPARE(lido.toDate(), gravado.toDate());
}

// QTEST_MAIN creates the QApplication the forms and focus checks need.
QTEST_MAIN(TesteCadastrosValores)
#include "tst_cadastros_valores.moc"
