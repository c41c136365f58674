// Payables: a whole bill through the real windows, and the edge cases of the
// browser, planning, editing, paying and paying by supplier.
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uPesquisas.h"
#include "documents/uModuloRelatorios.h"
#include "payables/uModuloPagar.h"
#include "payables/uModuloPagarEditar.h"
#include "payables/uModuloPagarFornecedor.h"
#include "payables/uModuloPagarPagar.h"
#include "payables/uModuloPagarParcelas.h"
#include "platform/uDataSource.h"
#include "platform/uGridModel.h"
#include "platform/uModal.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTest>

using namespace tqteste;

namespace {
// The notice the browser shows when a search returns no rows. Two tests compare the last or only
// message against it.
const QString kNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

// Seeds employee 1 and suppliers 1 and 2. Only supplier 1 gets a financial document number. The
// supplier and configuration datasets are opened after the inserts, so supplier 1 and supplier 2
// already exist when they open.
void prepararBase(BancoTeste &b)
{
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (1, 'GERENTE', 1)");
    b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME, FOR_APELIDO, FOR_DOC_FIN) VALUES (1, 'DISTRIBUIDORA SUL', 'DSUL', '11.222.333/0001-81')");
    b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME, FOR_APELIDO) VALUES (2, 'GRAFICA NORTE', 'GN')");
    formBanco->qFornecedores->open();
    formBanco->qConfiguracoes->open();
}

// A bill: total, paid, due date, cost, supplier; returns its code.
int conta(BancoTeste &b, const char *doc, double total, double pago, const QDate &venc, double custo = 0, int fornecedor = 1)
{
    // Every bill gets account MERCADORIAS, installment 1/1, emission 10/01/2024 09:00 and note
    // COMPRA. The bound values follow the placeholder order: document, supplier, emission, due
    // date, cost, total, paid. RETURNING hands back the new PAG_CODIGO.
    return b.escalar("INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, "
                     "PAG_DT_VENCIMENTO, PAG_VR_CUSTO, PAG_VR_TOTAL, PAG_VR_PAGO, PAG_OBS) "
                     "VALUES ('MERCADORIAS', '1/1', ?, ?, ?, '09:00', ?, ?, ?, ?, 'COMPRA') RETURNING PAG_CODIGO",
                     {doc, fornecedor, QDate(2024, 1, 10), venc, custo, total, pago})
        .toInt();
}

// The opening cash row has its entry equal to its running balance. The chain check therefore
// starts from 0 + saldo = saldo.
void caixaInicial(BancoTeste &b, double saldo)
{
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', ?, ?)", {saldo, saldo});
}

// Money is compared as integer cents through TDinheiro, so 33,34 becomes 3334 and no
// floating-point rounding enters a comparison.
qint64 cents(const QVariant &v) { return TDinheiro::deVariant(v).centavos(); }

// Every running balance is the previous one in the book's order (date, time, code) plus what came in less what went out.
void verificarCadeia(BancoTeste &b)
{
    // COALESCE turns each missing entry, exit or interest into zero, so a payment row without
    // CAIXA_ENTRADA still adds up.
    const auto l = b.linhas("SELECT COALESCE(CAIXA_ENTRADA,0), COALESCE(CAIXA_RJUROS,0), COALESCE(CAIXA_SAIDA,0), "
                            "COALESCE(CAIXA_PJUROS,0), CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_DATA, CAIXA_HORA, CAIXA_CODIGO");
    // The chain starts at zero, so the first row's balance must equal its own entry. For example,
    // opening 1000,00 gives 100000; a 20,00 payment with 1,50 interest then gives 100000 - 2000 -
    // 150 = 97850.
    qint64 saldo = 0;
    for (const QVariantList &r : l) {
        saldo += cents(r[0]) + cents(r[1]) - cents(r[2]) - cents(r[3]);
        QCOMPARE(cents(r[4]), saldo);
    }
}

// qobject_cast yields null when the dialog is another form type. The modal handlers use this to
// tell the planning, paying and supplier windows apart.
template <typename T>
T *janela(QDialog *d)
{
    return qobject_cast<T *>(d);
}

// A plain left click, so the button's clicked signal runs as if the user had pressed it.
void clicar(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

// Selecting all first makes the typed text replace what the field already shows, such as a
// proposed amount, instead of being appended at the cursor.
void digitar(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}
} // namespace

// One machine of the server check: 250 settlements on one installment through its own connection.
int trabalharComoMaquina()
{
    // Any value other than "pagar" makes this process settle a receivable instead of a payable.
    const bool pagar = qEnvironmentVariable("TQ_PAGAR_TRABALHO") == QLatin1String("pagar");
    // Uses its own named connection, so the settlements run in a session separate from any other
    // process.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("maquina"));
    db.setHostName(hostServidor());
    const int porta = qEnvironmentVariableIntValue("TQ_FB_PORT");
    // An unset or zero TQ_FB_PORT gives -1, which leaves the port to the driver's default.
    db.setPort(porta > 0 ? porta : -1);
    db.setDatabaseName(qEnvironmentVariable("TQ_PAGAR_BANCO"));
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(senhaServidor());
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    // Exit code 2 marks a failed connection, kept apart from 1 for failed settlements. The parent
    // test prints this process's stderr when the exit code is not 0.
    if (!db.open()) {
        fprintf(stderr, "conexão: %s\n", qPrintable(db.lastError().text()));
        return 2;
    }
    const TConta &c = pagar ? contaPagar() : contaReceber();
    int falhas = 0;
    // Amounts cycle 100 to 106 cents (i % 7) and interest 0 to 2 cents (i % 3). The parent test
    // repeats the same loop to know the expected totals.
    for (int i = 0; i < 250; ++i) {
        uContaOperacoes::TQuitacao q;
        q.codigoParcela = qEnvironmentVariable("TQ_PAGAR_PARCELA").toInt();
        q.valor = TDinheiro::deCentavos(100 + i % 7);
        q.juros = TDinheiro::deCentavos(i % 3);
        q.formaPagamento = QStringLiteral("DINHEIRO");
        // Each settlement is a separate quitar call on the same installment. Concurrent processes
        // therefore interleave their cash rows.
        const TResultado r = uContaOperacoes::quitar(c, q, TSessao(QStringLiteral("maquina"), 1));
        // A refusal or database error is counted and reported, and the loop goes on, so one
        // failure does not hide the others.
        if (!r.ok) {
            ++falhas;
            fprintf(stderr, "%d: %s%s\n", i, qPrintable(r.erroBanco), qPrintable(r.recusa));
        }
    }
    // Success only when all 250 settlements returned ok.
    return falhas == 0 ? 0 : 1;
}

class TstPagar : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function. The installed handler and supplier-search hook are lambdas
    // capturing that test's locals by reference, so they must not outlive it.
    void cleanup()
    {
        instalarManipuladorModal({});
        uPesquisas::fornecedores() = nullptr;
    }

    // Plan 3 installments for a supplier, pay the first partly with interest, pay the rest by supplier.
    void contaInteiraPelasJanelas()
    {
        BancoTeste b;
        prepararBase(b);
        caixaInicial(b, 1000);
        Mensagens m;
        QStringList plano;
        QString propostaValor, propostaJuros, devedor;
        // Dispatches on the dialog type. The return value is the result handed back for the
        // dialog, and 0 goes back for any dialog that is none of the three.
        instalarManipuladorModal([&](QDialog *d) -> int {
            if (auto *f = janela<TformModuloPagarParcelas>(d)) {
                f->ed_conta->setEditText("FORNECEDORES");
                QTest::keyClicks(f->ed_documento, "nf-77");
                QTest::keyClicks(f->ed_codigo_fornecedor, "1");
                // Cost 60,00 over total 100,00 in three installments plans 20,00 of cost for each
                // installment.
                digitar(f->ed_valor_custo, "60,00");
                digitar(f->ed_valor_total, "100,00");
                f->ed_obs->setPlainText("ESTOQUE DE MAIO");
                f->parcelas->setText("3");
                f->vencimento->setDate(QDate(2024, 5, 31));
                // This button fills qTempPagar with the plan. The plan is read here, before
                // Confirmar writes it to PAGAR.
                clicar(f->bntAddPagmento);
                TDataSet *t = formBanco->qTempPagar;
                for (t->first(); !t->eof(); t->next())
                    plano << t->fieldTexto("T_PAG_PARCELA") + " " + t->fieldTexto("T_PAG_DT_VENCIMENTO") + " "
                                 + t->fieldTexto("T_PAG_VR_TOTAL") + " " + t->fieldTexto("T_PAG_VR_CUSTO");
                clicar(f->bntConfirmar);
                return 1;
            }
            if (auto *f = janela<TformModuloPagarPagar>(d)) {
                propostaValor = f->ed_valor_pago->text();
                propostaJuros = f->ed_juros_pagos->text();
                digitar(f->ed_valor_pago, "20");
                digitar(f->ed_juros_pagos, "1,50");
                // Index 0 is the form of payment later found as DINHEIRO in the cash row.
                f->fpagamento->setCurrentIndex(0);
                clicar(f->Confirmar);
                return 1;
            }
            if (auto *f = janela<TformModuloPagarFornecedor>(d)) {
                devedor = f->edValorDevido->text();
                digitar(f->edPagarAgora, "80,00");
                digitar(f->edJurosPagar, "0,50");
                f->ed_pagamento->setEditText("BOLETO");
                f->edContaLacamento->setEditText("FORNECEDORES");
                QTest::keyClicks(f->ed_documento, "QUITACAO");
                f->ed_obs->setPlainText("RESTANTE DA NF-77");
                clicar(f->bntPagar);
                // Closing right after a payment; the message count checked below shows that no
                // question is asked.
                clicar(f->bntFechar);
                return 1;
            }
            return 0;
        });

        TformModuloPagar browser(sessao());
        browser.show();
        // The Add button only pops up the menu. The menu is hidden and action 1, planning
        // installments, is triggered directly; action 0 is the single entry used in
        // novoLancamento.
        clicar(browser.bntAdicionar);
        browser.PopAdicionar->hide();
        browser.PopAdicionar->actions().at(1)->trigger();
        // The base date is the first due date less a month: 31/05 gives 30/04, then 30/05, 30/06, 30/07.
        QCOMPARE(plano, (QStringList{"1/3 30/05/2024 33,33 20,00", "2/3 30/06/2024 33,33 20,00", "3/3 30/07/2024 33,34 20,00"}));
        const auto pagar = b.linhas("SELECT PAG_PARCELA, PAG_VR_TOTAL, PAG_VR_CUSTO, PAG_VR_PAGO, PAG_DT_VENCIMENTO, "
                                    "PAG_FORNECEDOR, PAG_DOCUMENTO, PAG_OBS FROM PAGAR ORDER BY PAG_CODIGO");
        QCOMPARE(pagar.size(), 3);
        // The installment totals add back to exactly 100,00; the last one takes the leftover cent
        // (33,33 + 33,33 + 33,34).
        QCOMPARE(cents(pagar[0][1]) + cents(pagar[1][1]) + cents(pagar[2][1]), qint64(10000));
        QCOMPARE(cents(pagar[2][1]), qint64(3334));
        QCOMPARE(cents(pagar[1][2]), qint64(2000));
        QCOMPARE(pagar[1][4].toDate(), QDate(2024, 6, 30));
        QCOMPARE(pagar[0][5].toInt(), 1);
        // Typed as "nf-77" but stored as NF-77.
        QCOMPARE(pagar[0][6].toString(), QString("NF-77"));
        QCOMPARE(pagar[2][7].toString(), QString("ESTOQUE DE MAIO"));
        QCOMPARE(browser.contas()->recordCount(), 3);

        // The first installment, partly, with interest.
        QVERIFY(browser.contas()->locate("PAG_PARCELA", "1/3"));
        m.limpar();
        // Answers yes to the payment confirmation.
        m.responder({true});
        clicar(browser.bntPagar);
        // The form proposes the installment's full open amount, 33,33, and zero interest.
        QCOMPARE(propostaValor, QString("33,33"));
        QCOMPARE(propostaJuros, QString("0,00"));
        QCOMPARE(m.vistas().value(0).titulo, QString("Confirmar Pagamento"));
        QCOMPARE(m.textos().value(0), QString("Confirmar Pagamento de: R$ 20,00 e Juros: R$ 1,50 do fornecedor: DISTRIBUIDORA SUL"));
        QCOMPARE(m.textos().value(1), QString("Operação concluída com sucesso!"));
        auto caixa = b.linhas("SELECT CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VCUSTO, CAIXA_VATUAL, CAIXA_FUNCIONARIO, CAIXA_CONTA, "
                              "CAIXA_DOCUMENTO, CAIXA_FPAGAMENTO, CAIXA_OBS, CAIXA_ENTRADA, CAIXA_VCOMISSAO FROM CAIXA ORDER BY CAIXA_CODIGO");
        QCOMPARE(caixa.size(), 2);
        QCOMPARE(cents(caixa[1][0]), qint64(2000));
        QCOMPARE(cents(caixa[1][1]), qint64(150));
        QCOMPARE(cents(caixa[1][2]), qint64(1200)); // 20,00 of 33,33 settles 12,00 of its 20,00 cost
        // 1000,00 opening less 20,00 paid less 1,50 interest: 100000 - 2000 - 150 = 97850.
        QCOMPARE(cents(caixa[1][3]), qint64(97850));
        QCOMPARE(caixa[1][4].toInt(), 1);
        QCOMPARE(caixa[1][5].toString(), QString("FORNECEDORES"));
        QCOMPARE(caixa[1][6].toString(), QString("NF-77"));
        QCOMPARE(caixa[1][7].toString(), QString("DINHEIRO"));
        QCOMPARE(caixa[1][8].toString(), QString("ESTOQUE DE MAIO"));
        QCOMPARE(cents(caixa[1][9]), qint64(0));
        // Interest does not count toward what was paid.
        QCOMPARE(cents(b.escalar("SELECT PAG_VR_PAGO FROM PAGAR WHERE PAG_PARCELA = '1/3'")), qint64(2000));
        // Paying stamps today's date on the installment.
        QCOMPARE(b.escalar("SELECT PAG_DT_PAGAMENTO FROM PAGAR WHERE PAG_PARCELA = '1/3'").toDate(), QDate::currentDate());

        // The rest by supplier.
        uPesquisas::fornecedores() = [](QWidget *, const TSessao &) { return uPesquisas::Escolha{1, "DISTRIBUIDORA SUL"}; };
        m.limpar();
        m.responder({true});
        QVERIFY(uLancadores::registrado("MenuPagarFornecedor"));
        // The supplier payment window opens through the launcher registry under this name, not
        // through a browser button.
        uLancadores::lancador("MenuPagarFornecedor")(&browser, sessao());
        // Owed 80,00: 100,00 in total less the 20,00 already paid on 1/3.
        QCOMPARE(devedor, QString("R$ 80,00"));
        QCOMPARE(m.textos().value(0), QString("Confirmar Pagamento de: R$ 80,00 com juros de: R$ 0,50 do fornecedor: DISTRIBUIDORA SUL"));
        QCOMPARE(m.textos().value(1), QString("Operação concluída com sucesso!"));
        // Once everything is paid, the window reports that the supplier has no debts.
        QCOMPARE(m.textos().value(2), QString("Não existe dívidas para o fornecedor \"DISTRIBUIDORA SUL\"."));
        QCOMPARE(m.textos().size(), 3); // closing after a payment asks nothing
        const auto pagos = b.linhas("SELECT PAG_VR_PAGO, PAG_VR_TOTAL FROM PAGAR ORDER BY PAG_CODIGO");
        for (const QVariantList &p : pagos)
            QCOMPARE(cents(p[0]), cents(p[1]));
        caixa = b.linhas("SELECT CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VCUSTO, CAIXA_VATUAL, CAIXA_FUNCIONARIO, CAIXA_CONTA, "
                         "CAIXA_DOCUMENTO, CAIXA_FPAGAMENTO, CAIXA_OBS, CAIXA_ENTRADA, CAIXA_VCOMISSAO FROM CAIXA ORDER BY CAIXA_CODIGO");
        QCOMPARE(caixa.size(), 3);
        QCOMPARE(cents(caixa[2][0]), qint64(8000));
        QCOMPARE(cents(caixa[2][1]), qint64(50));
        // Open amounts were 13,33 + 33,33 + 33,34 = 80,00. Open cost was 8,00 (20,00 less the
        // 12,00 already settled) + 20,00 + 20,00 = 48,00.
        QCOMPARE(cents(caixa[2][2]), qint64(4800)); // 80,00 at 60 % (cost over total of all that was open)
        // 97850 - 8000 - 50 = 89800.
        QCOMPARE(cents(caixa[2][3]), qint64(89800));
        QCOMPARE(caixa[2][4].toInt(), 1);
        QCOMPARE(caixa[2][5].toString(), QString("FORNECEDORES"));
        QCOMPARE(caixa[2][6].toString(), QString("QUITACAO"));
        QCOMPARE(caixa[2][7].toString(), QString("BOLETO"));
        QCOMPARE(caixa[2][8].toString(), QString("RESTANTE DA NF-77"));
        QCOMPARE(cents(caixa[2][10]), qint64(0));
        // The cash book has three rows by now, and each running balance must follow from the one
        // before it.
        verificarCadeia(b);
    }

    void navegador()
    {
        BancoTeste b;
        prepararBase(b);
        // All three due dates fall in the next calendar year.
        const int ano = QDate::currentDate().year() + 1;
        // One fully paid bill and two open ones; FORA belongs to supplier 2 and is used by the
        // supplier filter below.
        conta(b, "PAGA", 80, 80, QDate(ano, 3, 10));
        conta(b, "ABERTA", 50, 0, QDate(ano, 3, 20));
        conta(b, "FORA", 50, 0, QDate(ano, 6, 1), 0, 2);
        Mensagens m;
        TformModuloPagar f(sessao());
        f.show();
        QCOMPARE(f.windowTitle(), QString(".:: Contas À Pagar - Pesquisa ::."));
        QCOMPARE(f.findChild<QLineEdit *>("Recebidas")->text(), QString("  Já Pagas"));
        QCOMPARE(f.findChild<QCheckBox *>("checaPagar")->text(), QString("A Pagar"));
        QCOMPARE(f.findChild<QCheckBox *>("checaPagas")->text(), QString("Pagas"));
        QVERIFY(!f.findChild<QPushButton *>("bntDocumentos"));
        QVERIFY(!f.findChild<QMenu *>("PopPagamento"));
        QCOMPARE(f.exibindo->text(), QString("Exibindo todas as contas A Pagar."));
        QCOMPARE(f.contas()->recordCount(), 3);
        // The paid bill is green.
        QVERIFY(f.contas()->locate("PAG_DOCUMENTO", "PAGA"));
        TGridModel *mod = f.ExibeDados->fonte()->modelo();
        // The background of the paid bill's row, read from the grid model at the current record,
        // is a light green.
        QCOMPARE(mod->data(mod->index(f.contas()->recNo(), 0), Qt::BackgroundRole).value<QColor>(), QColor(213, 255, 213));
        clicar(f.bntPagar);
        // Paying an already paid bill is refused with this notice and opens no window.
        QCOMPARE(m.textos().value(0), QString("Esta conta já foi paga. Se tiver algum dado errado edite-a!"));
        // "Pagas" with a due-date search.
        f.checaTodas->setChecked(false);
        f.checaPagas->setChecked(true);
        QCOMPARE(f.contas()->recordCount(), 1);
        f.datainicial->setDate(QDate(ano, 3, 1));
        f.datafinal->setDate(QDate(ano, 3, 31));
        clicar(f.bntFiltrarDatas);
        // The stored filter clause for "Pagas" is paid >= total, newest emission first. The date
        // range does not appear in it.
        QCOMPARE(f.campo_filtro, QString(" AND PAG_VR_PAGO >= PAG_VR_TOTAL ORDER BY PAG_DT_EMISSAO DESC"));
        QCOMPARE(f.contas()->recordCount(), 1);
        // Both dates are shown in dd/MM/yyyy for the chosen year.
        QCOMPARE(f.exibindo->text(), QString("Exibindo todas as contas Pagas que vencerá entre: 01/03/%1 e 31/03/%1.").arg(ano));
        f.checaPagar->setChecked(true);
        // "A Pagar" and "Pagas" exclude each other. Checking one clears the other, which leaves
        // the two open bills.
        QVERIFY(!f.checaPagas->isChecked());
        QCOMPARE(f.contas()->recordCount(), 2);
        // Supplier search, value bound.
        uPesquisas::fornecedores() = [](QWidget *, const TSessao &) { return uPesquisas::Escolha{2, "GRAFICA NORTE"}; };
        // Clicking the name field runs the supplier search hook, which narrows the list to
        // supplier 2's single bill.
        QTest::mouseClick(f.ed_fornecedor_nome, Qt::LeftButton);
        QCOMPARE(f.ed_fornecedor_nome->text(), QString("GRAFICA NORTE"));
        QCOMPARE(f.contas()->recordCount(), 1);
        QCOMPARE(f.exibindo->text(), QString("Exibindo todas as contas A Pagar para o fornecedor: GRAFICA NORTE."));
        // Text with quotes that is longer than the column yields zero rows and the no-result
        // notice, not a database error.
        f.ed_documento->setText("X' OR '1'='1 (um texto mais longo que a coluna)");
        clicar(f.bntPesquisaNumero);
        QCOMPARE(f.contas()->recordCount(), 0);
        QCOMPARE(m.textos().last(), kNenhum);
        clicar(f.bntTodos);
        QCOMPARE(f.contas()->recordCount(), 3);
        // Delete asks with the payables hint.
        m.limpar();
        // Answering no to the delete question leaves all three bills in place.
        m.responder({false});
        clicar(f.bntApagar);
        QCOMPARE(m.textos().value(0), QString("Tem certeza que deseja apagar definivamente esta conta? Dica: para pagar clique em \"Pagar\""));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM PAGAR").toInt(), 3);
    }

    void planejamento_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QStringList>("totais");
        // Expected totals use a dot and two decimals, matching how the stored values are formatted
        // below.
        QTest::newRow("99,99 em 1 fica 99,99") << "99,99" << "1" << "1" << "" << QStringList{"99.99"};
        QTest::newRow("100 em 3 sem perder centavo") << "100,00" << "3" << "1" << ""
                                                     << QStringList{"33.33", "33.33", "33.34"};
        // Each rejected row expects that notice as the first message and no bill written.
        QTest::newRow("quantidade 0") << "100,00" << "0" << "1" << "Informe a quantidade de parcelas que queira dividir."
                                      << QStringList{};
        QTest::newRow("fornecedor inexistente") << "100,00" << "2" << "9" << "Informe o fornecedor." << QStringList{};
        QTest::newRow("total zero") << "0,00" << "2" << "1" << "Informe o valor total da dívida." << QStringList{};
    }
    void planejamento()
    {
        QFETCH(QString, total);
        QFETCH(QString, quantidade);
        QFETCH(QString, codigo);
        QFETCH(QString, aviso);
        QFETCH(QStringList, totais);
        BancoTeste b;
        prepararBase(b);
        Mensagens m;
        m.responder({true});
        // Every row fills the same planning form. Only the supplier code, total and quantity
        // change from row to row.
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = janela<TformModuloPagarParcelas>(d);
            f->ed_conta->setEditText("SERVICOS");
            QTest::keyClicks(f->ed_documento, "D1");
            QTest::keyClicks(f->ed_codigo_fornecedor, codigo);
            digitar(f->ed_valor_total, total);
            f->ed_obs->setPlainText("MANUTENCAO");
            f->parcelas->setText(quantidade);
            clicar(f->bntAddPagmento);
            clicar(f->bntConfirmar);
            // When a refusal left the window open, closing it asks whether to cancel; the queued
            // true answers yes.
            if (!f->fechar)
                f->close(); // the cancel question: yes
            return 0;
        });
        TformModuloPagar browser(sessao());
        browser.show();
        // Triggers the planning action without showing the popup menu first.
        browser.PopAdicionar->actions().at(1)->trigger();
        QStringList gravados;
        // Reads the stored totals in code order, so the last, cent-adjusted installment comes
        // last.
        for (const QVariantList &l : b.linhas("SELECT PAG_VR_TOTAL FROM PAGAR ORDER BY PAG_CODIGO"))
            gravados << QString::number(TDinheiro::deVariant(l[0]).reais(), 'f', 2);
        QCOMPARE(gravados, totais);
        if (!aviso.isEmpty())
            QCOMPARE(m.textos().value(0), aviso);
        // The temporary plan is cleared whether the plan was saved or refused.
        QCOMPARE(formBanco->qTempPagar->recordCount(), 0);
    }

    void falhaAoSalvarPlanoNaoGravaNada()
    {
        BancoTeste b;
        prepararBase(b);
        b.executar("CREATE EXCEPTION E_TESTE 'falha simulada'");
        // The trigger rejects only the second installment. A zero count below therefore shows that
        // the first insert was undone as well.
        b.executar("CREATE TRIGGER T_FALHA FOR PAGAR BEFORE INSERT AS BEGIN IF (NEW.PAG_PARCELA = '2/2') THEN EXCEPTION E_TESTE; END");
        formBanco->qPagar->open();
        Mensagens m;
        m.responder({true});
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = janela<TformModuloPagarParcelas>(d);
            f->ed_conta->setEditText("SERVICOS");
            QTest::keyClicks(f->ed_documento, "D2");
            QTest::keyClicks(f->ed_codigo_fornecedor, "2");
            digitar(f->ed_valor_total, "90,00");
            f->ed_obs->setPlainText("FOLDERS");
            f->parcelas->setText("2");
            clicar(f->bntAddPagmento);
            clicar(f->bntConfirmar);
            f->close();
            return 0;
        });
        // The planning form is built directly on qPagar and run through executarModal, so the
        // handler above drives it without the browser.
        TformModuloPagarParcelas f(sessao(), formBanco->qPagar);
        executarModal(&f);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM PAGAR").toInt(), 0);
        QVERIFY(m.textos().value(0).startsWith("Erro salvar dados. Nenhuma parcela foi gravada.\n\nDados técnicos do erro: \""));
        // The failure is shown as an error-type message.
        QCOMPARE(m.vistas().value(0).tipo, mensagem::Tipo::Erro);
    }

    void pagarComJurosEAcimaDoAberto()
    {
        BancoTeste b;
        prepararBase(b);
        caixaInicial(b, 500);
        // The bill is overdue by a month and its whole total is cost, so any amount paid settles
        // the same amount of cost.
        conta(b, "VENCIDA", 80, 0, QDate::currentDate().addMonths(-1), 80);
        Mensagens m;
        m.responder({true});
        QString proposta, juros;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = janela<TformModuloPagarPagar>(d);
            proposta = f->ed_valor_pago->text();
            juros = f->ed_juros_pagos->text();
            digitar(f->ed_valor_pago, "90");
            // Moving the focus away after typing 90 shows the first, simple warning. The later
            // Confirmar with 90 is refused with the second message.
            f->fpagamento->setFocus(); // leaving the amount warns and comes back
            f->fpagamento->setCurrentIndex(f->fpagamento->findText(QStringLiteral("CARTÃO DE CRÉDITO")));
            clicar(f->Confirmar);
            // The retry pays exactly the open 80,00 plus 4,00 interest.
            digitar(f->ed_valor_pago, "80");
            digitar(f->ed_juros_pagos, "4");
            clicar(f->Confirmar);
            return 1;
        });
        TformModuloPagar browser(sessao());
        browser.show();
        clicar(browser.bntPagar);
        // No late interest for payables, whatever the due date.
        QCOMPARE(proposta, QString("80,00"));
        QCOMPARE(juros, QString("0,00"));
        QCOMPARE(m.textos().value(0), QString("ATENÇÃO: O valor pago deve ser igual ou inferior ao valor da dívida! Em caso de juros ou multas use o campo de juros."));
        QCOMPARE(m.vistas().value(0).tipo, mensagem::Tipo::Simples);
        QVERIFY(m.textos().contains("O valor a pagar deve ser igual ou menor que o valor da dívida!"));
        const auto c = b.linhas("SELECT CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VCUSTO, CAIXA_VATUAL, CAIXA_FPAGAMENTO FROM CAIXA ORDER BY CAIXA_CODIGO");
        QCOMPARE(c.size(), 2);
        QCOMPARE(cents(c[1][0]), qint64(8000));
        QCOMPARE(cents(c[1][1]), qint64(400));
        // With cost equal to total, 80,00 paid settles 80,00 of cost.
        QCOMPARE(cents(c[1][2]), qint64(8000));
        // 500,00 - 80,00 - 4,00: 50000 - 8000 - 400 = 41600.
        QCOMPARE(cents(c[1][3]), qint64(41600));
        QCOMPARE(c[1][4].toString(), QString("CARTÃO DE CRÉDITO"));
        // The 4,00 interest is kept out of PAG_VR_PAGO.
        QCOMPARE(cents(b.escalar("SELECT PAG_VR_PAGO FROM PAGAR")), qint64(8000));
        QCOMPARE(browser.contas()->fieldTexto("PAG_VR_PAGO"), QString("80,00")); // the browser shows what was stored
    }

    void pagamentoTudoOuNada()
    {
        BancoTeste b;
        prepararBase(b);
        caixaInicial(b, 100);
        b.executar("CREATE EXCEPTION E_TESTE 'falha simulada'");
        // Every update of PAGAR fails, so marking the bill paid can never succeed.
        b.executar("CREATE TRIGGER T_FALHA FOR PAGAR BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END");
        conta(b, "D3", 100, 0, QDate::currentDate());
        Mensagens m;
        // Two yes answers are queued for the questions the window asks.
        m.responder({true, true});
        bool aberta = false;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = janela<TformModuloPagarPagar>(d);
            f->fpagamento->setCurrentIndex(0);
            clicar(f->Confirmar);
            // After the failure, the payment window must still be open and not flagged to close.
            aberta = f->isVisible() && !f->fechar;
            clicar(f->bntCancelar);
            return 0;
        });
        TformModuloPagar browser(sessao());
        browser.show();
        clicar(browser.bntPagar);
        QVERIFY(aberta);
        QVERIFY(m.textos().value(1).startsWith("Desculpe-nos! Houve um erro ao tentar pagar.\n\nDados técnicos do erro: \""));
        QCOMPARE(m.vistas().value(1).tipo, mensagem::Tipo::Informacao);
        // Only the opening cash row remains: the failed payment wrote no cash row either.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
        QCOMPARE(cents(b.escalar("SELECT PAG_VR_PAGO FROM PAGAR")), qint64(0));
        verificarCadeia(b);
    }

    void editor()
    {
        BancoTeste b;
        prepararBase(b);
        // A bill of 80,00 with 30,00 already paid.
        conta(b, "P30", 80, 30, QDate::currentDate());
        Mensagens m;
        m.responder({true});
        bool datasLiberadas = false;
        QString focoDepoisDeDigitar;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = janela<TformModuloPagarEditar>(d);
            datasLiberadas = !f->ed_dt_pagamento->isReadOnly() && !f->ed_hr_pagamento->isReadOnly();
            const QString data = f->ed_dt_pagamento->text();
            f->ed_dt_pagamento->setFocus();
            // Typing into the payment date keeps the focus there; the original text is restored
            // afterwards.
            QTest::keyClicks(f->ed_dt_pagamento, "1");
            focoDepoisDeDigitar = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            f->ed_dt_pagamento->setText(data);
            // The message count checked below shows that this click adds no message.
            QTest::mouseClick(f->valor_pago, Qt::LeftButton); // shows nothing
            // Supplier 9 does not exist, so confirming is refused with "Informe o fornecedor.".
            digitar(f->ed_for_codigo, "9");
            clicar(f->bntConfirmar);
            f->close();
            return 0;
        });
        TformModuloPagar browser(sessao());
        browser.show();
        clicar(browser.bntEditar);
        QVERIFY(datasLiberadas);
        QCOMPARE(focoDepoisDeDigitar, QString("ed_dt_pagamento"));
        QCOMPARE(m.textos().value(0), QString("Informe o fornecedor."));
        QCOMPARE(m.textos().size(), 2); // then the cancel question
        // The refused edit leaves the stored supplier as 1.
        QCOMPARE(b.escalar("SELECT PAG_FORNECEDOR FROM PAGAR").toInt(), 1);
    }

    void novoLancamento()
    {
        BancoTeste b;
        prepararBase(b);
        Mensagens m;
        m.responder({true});
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = janela<TformModuloPagarEditar>(d);
            // Only account, document, supplier, total and note are filled; the dates keep the
            // form's defaults.
            f->ed_conta->setEditText("ALUGUEL");
            QTest::keyClicks(f->ed_documento, "mar");
            digitar(f->ed_for_codigo, "2");
            f->ed_dt_vencimento->setFocus();
            digitar(f->ed_valor_total, "1500");
            f->ed_obs->setFocus();
            QTest::keyClicks(f->ed_obs, "LOJA");
            clicar(f->bntConfirmar);
            return 1;
        });
        TformModuloPagar browser(sessao());
        browser.show();
        clicar(browser.bntAdicionar);
        browser.PopAdicionar->hide();
        browser.PopAdicionar->actions().at(0)->trigger();
        // The first message is the save confirmation, answered yes; the second reports the save.
        QCOMPARE(m.textos().value(1), QString("Dados salvos com sucesso!"));
        const auto l = b.linhas("SELECT PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_VR_TOTAL, PAG_VR_PAGO, PAG_DT_EMISSAO, "
                                "PAG_DT_VENCIMENTO FROM PAGAR");
        QCOMPARE(l.size(), 1);
        // A single entry is stored as installment 1/1 with "mar" uppercased.
        QCOMPARE(l[0][0].toString(), QString("1/1"));
        QCOMPARE(l[0][1].toString(), QString("MAR"));
        QCOMPARE(l[0][2].toInt(), 2);
        QCOMPARE(cents(l[0][3]), qint64(150000));
        QCOMPARE(cents(l[0][4]), qint64(0));
        QCOMPARE(l[0][5].toDate(), QDate::currentDate());
        // The default due date is one month after today's emission.
        QCOMPARE(l[0][6].toDate(), QDate::currentDate().addMonths(1));
    }

    void porFornecedorEspalhaDoMaisAntigo()
    {
        BancoTeste b;
        prepararBase(b);
        caixaInicial(b, 300);
        // A: total 50 with cost 25; B: total 80 with cost 40. Both belong to supplier 1 and share
        // a due date. OUTRO belongs to supplier 2 and must stay untouched.
        const int c3 = conta(b, "A", 50, 0, QDate::currentDate(), 25);
        const int c7 = conta(b, "B", 80, 0, QDate::currentDate(), 40);
        conta(b, "OUTRO", 70, 0, QDate::currentDate(), 0, 2);
        Mensagens m;
        m.responder({true});
        QString saldoDepois, botao;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = janela<TformModuloPagarFornecedor>(d);
            digitar(f->edPagarAgora, "100");
            digitar(f->edJurosPagar, "2");
            botao = f->bntPagar->text();
            f->ed_pagamento->setEditText("DINHEIRO");
            f->edContaLacamento->setEditText("MERCADORIAS");
            QTest::keyClicks(f->ed_documento, "ACERTO");
            f->ed_obs->setPlainText("PAGAMENTO PARCIAL");
            clicar(f->bntPagar);
            saldoDepois = f->edValorDevido->text();
            return 1;
        });
        TformModuloPagarFornecedor f(sessao(), 1);
        executarModal(&f);
        // The button text shows the amount plus interest: 100 + 2 = 102,00.
        QCOMPARE(botao, QString("Pagar (R$ 102,00)"));
        // 130,00 open less 100,00 paid leaves 30,00: A is paid in full (50) and B receives the
        // other 50.
        QCOMPARE(saldoDepois, QString("R$ 30,00"));
        QCOMPARE(cents(b.escalar("SELECT PAG_VR_PAGO FROM PAGAR WHERE PAG_CODIGO = ?", {c3})), qint64(5000));
        QCOMPARE(cents(b.escalar("SELECT PAG_VR_PAGO FROM PAGAR WHERE PAG_CODIGO = ?", {c7})), qint64(5000));
        QCOMPARE(cents(b.escalar("SELECT PAG_VR_PAGO FROM PAGAR WHERE PAG_DOCUMENTO = 'OUTRO'")), qint64(0));
        const auto c = b.linhas("SELECT CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL, CAIXA_VCOMISSAO, CAIXA_VCUSTO FROM CAIXA ORDER BY CAIXA_CODIGO");
        QCOMPARE(c.size(), 2);
        QCOMPARE(cents(c[1][0]), qint64(10000));
        QCOMPARE(cents(c[1][1]), qint64(200));
        // 300,00 - 100,00 - 2,00: 30000 - 10000 - 200 = 19800.
        QCOMPARE(cents(c[1][2]), qint64(19800));
        QCOMPARE(cents(c[1][3]), qint64(0));
        QCOMPARE(cents(c[1][4]), qint64(5000)); // 65 of 130 open: half
    }

    void porFornecedorSemDividasEPerguntaAoFechar()
    {
        BancoTeste b;
        prepararBase(b);
        // Supplier 2's only bill is already fully paid.
        conta(b, "Q", 50, 50, QDate::currentDate(), 0, 2);
        Mensagens m;
        // The first close question is answered no, which keeps the window open; the second is
        // answered yes.
        m.responder({false, true});
        bool desabilitado = false;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = janela<TformModuloPagarFornecedor>(d);
            desabilitado = !f->edPagarAgora->isEnabled() && !f->bntPagar->isEnabled();
            clicar(f->bntFechar); // no: stays
            clicar(f->bntFechar); // yes
            return 0;
        });
        TformModuloPagarFornecedor f(sessao(), 2);
        executarModal(&f);
        QVERIFY(desabilitado);
        // The no-debt notice comes first. The close question appears once for each click, even
        // though nothing could be paid.
        QCOMPARE(m.textos(), (QStringList{"Não existe dívidas para o fornecedor \"GRAFICA NORTE\".",
                                          "Ainda não foi pago nenhum valor. Deseja realmente fechar?",
                                          "Ainda não foi pago nenhum valor. Deseja realmente fechar?"}));
    }

    // Two machines receiving and two paying at once through the server: no balance built on a stale one.
    void servidorQuatroMaquinasAoMesmoTempo()
    {
        // Without TQ_FB_HOST the test is skipped, unless servidorExigido() demands the server, in
        // which case it fails.
        if (hostServidor().isEmpty()) {
            if (servidorExigido())
                QFAIL("TQ_FB_HOST não definido: o servidor Firebird deveria estar no ar");
            QSKIP("sem servidor Firebird (TQ_FB_HOST)");
        }
        BancoTeste b(true);
        prepararBase(b);
        caixaInicial(b, 1000);
        // Two receivables and two payables of 100000 each, large enough that 250 small settlements
        // never close one.
        QVector<std::pair<QString, int>> trabalhos;
        for (int i = 0; i < 2; ++i) {
            trabalhos.append({QStringLiteral("receber"),
                              b.escalar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                        "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, "
                                        "REC_FUNCIONARIO, REC_COMISSAO) VALUES ('VENDAS', '1/1', 'R', NULL, CURRENT_DATE, "
                                        "CURRENT_TIME, CURRENT_DATE, 0, 100000, 0, 1, 0) RETURNING REC_CODIGO")
                                  .toInt()});
            trabalhos.append({QStringLiteral("pagar"), conta(b, "P", 100000, 0, QDate::currentDate())});
        }
        QVector<QProcess *> maquinas;
        // Each job starts this same executable with TQ_PAGAR_TRABALHO set; main then routes it to
        // trabalharComoMaquina with the database file and installment code.
        for (const auto &[tipo, parcela] : trabalhos) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TQ_PAGAR_TRABALHO"), tipo);
            env.insert(QStringLiteral("TQ_PAGAR_BANCO"), b.arquivoBanco());
            env.insert(QStringLiteral("TQ_PAGAR_PARCELA"), QString::number(parcela));
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            maquinas.append(p);
        }
        for (QProcess *p : maquinas) {
            // A child that does not finish within 300000 ms fails the test; a non-zero exit fails
            // it with the child's stderr.
            QVERIFY2(p->waitForFinished(300000), "uma máquina não terminou em 5 minutos");
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
        }
        // The opening row plus 4 × 250 settlements.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1001);
        verificarCadeia(b);
        // Each installment holds exactly what its machine settled: receivables count the interest, payables do not.
        qint64 valor = 0, juros = 0;
        // This matches the child loop: 25000 + 745 = 25745 cents of value and 249 cents of
        // interest per installment.
        for (int i = 0; i < 250; ++i) {
            valor += 100 + i % 7;
            juros += i % 3;
        }
        for (const auto &[tipo, parcela] : trabalhos) {
            if (tipo == QLatin1String("receber"))
                QCOMPARE(cents(b.escalar("SELECT REC_VR_RECEBIDO FROM RECEBER WHERE REC_CODIGO = ?", {parcela})), valor + juros);
            else
                QCOMPARE(cents(b.escalar("SELECT PAG_VR_PAGO FROM PAGAR WHERE PAG_CODIGO = ?", {parcela})), valor);
        }
        // Each receivable adds 25745 + 249 and each payable removes the same, so the two pairs
        // cancel and the balance ends at the opening 100000 cents.
        QCOMPARE(cents(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC ROWS 1")), qint64(100000));
    }

    // Enter in the account field searches and moves on, as Enter does in every field; an
    // account with nothing gives the focus back with the notice.
    void enterNaContaPesquisaESegue_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<int>("linhas");
        // "mercadorias" matches the MERCADORIAS account that conta() gives both bills.
        QTest::newRow("conta com contas") << "mercadorias" << 2;
        QTest::newRow("conta sem contas") << "aluguel" << 0;
    }
    void enterNaContaPesquisaESegue()
    {
        QFETCH(QString, conta);
        QFETCH(int, linhas);
        BancoTeste b;
        // The local QString named conta hides the helper, so the helper is reached through the
        // global scope.
        prepararBase(b);
        ::conta(b, "A1", 50, 0, QDate::currentDate());
        ::conta(b, "A2", 80, 0, QDate::currentDate());
        Mensagens m;
        TformModuloPagar f(sessao());
        f.show();
        // Making the form the active window is needed for QApplication::focusWidget to report its
        // widgets.
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        f.ed_conta->setFocus();
        QTest::keyClicks(f.ed_conta->lineEdit(), conta);
        QTest::keyClick(f.ed_conta, Qt::Key_Return);
        QCOMPARE(f.contas()->recordCount(), linhas);
        // The account is shown uppercased in the status text.
        QVERIFY2(f.exibindo->text().endsWith(QString(" para a conta: %1.").arg(conta.toUpper())), qPrintable(f.exibindo->text()));
        if (linhas > 0) {
            QVERIFY(m.textos().isEmpty());
            QVERIFY(QApplication::focusWidget());
            // The focus must have left the combo box and its inner line edit.
            QVERIFY2(QApplication::focusWidget() != f.ed_conta && QApplication::focusWidget()->parent() != f.ed_conta,
                     qPrintable(QApplication::focusWidget()->objectName()));
        } else {
            QCOMPARE(m.textos(), QStringList{kNenhum});
            QCOMPARE(QApplication::focusWidget(), f.ed_conta);
        }
    }

    // The printed "Saldo a pagar" sums what remains open of each bill, never a negative share.
    void listaImpressaSomaSoOQueFaltaPagar()
    {
        BancoTeste b;
        prepararBase(b);
        b.pasta().copiarDesenhos();
        // J1 is overpaid by 10,00. Counting that as -10,00 would make the sum 8,13 instead of
        // 18,13.
        conta(b, "J1", 50.00, 60.00, QDate(2024, 2, 10)); // total corrected below what was paid
        // Open 20,00 - 6,87 = 13,13; with A2's 5,00, the printed balance is 13,13 + 5,00 = 18,13.
        conta(b, "A1", 20.00, 6.87, QDate(2024, 3, 10));
        conta(b, "A2", 5.00, 0, QDate(2024, 4, 10));
        // qPagar is reopened on all three bills in code order before the report is prepared.
        formBanco->qPagar->setSQL("SELECT * FROM PAGAR ORDER BY PAG_CODIGO");
        formBanco->qPagar->open();
        Mensagens m;
        TformModuloRelatorios form;
        relatorio::Documento doc;
        // When preparation fails, the collected messages become the failure text.
        QVERIFY2(form.preparar(TformModuloRelatorios::arqContasPagar, doc), qPrintable(m.textos().join(" | ")));
        QStringList textos;
        // Every text operation on every page is gathered, so the balance line is found wherever it
        // lands.
        for (const relatorio::Pagina &p : doc.paginas)
            for (const relatorio::Operacao &o : p.ops)
                textos << o.texto;
        QVERIFY2(textos.contains("Saldo a pagar: R$ 18,13"), qPrintable(textos.join(" | ")));
    }
};

int main(int argc, char **argv)
{
    // A child of the server test uses a QCoreApplication with no widgets and returns its
    // settlement exit code.
    if (qEnvironmentVariableIsSet("TQ_PAGAR_TRABALHO")) {
        QCoreApplication app(argc, argv);
        return trabalharComoMaquina();
    }
    // The widget tests need a QApplication; qExec runs every private slot of TstPagar.
    QApplication app(argc, argv);
    TstPagar t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pagar.moc"
