// Receivables: the plan's money and dates, planning, editing, receiving and the browser.
#include "contas/uCaixa.h"
#include "cashbook/uModuloCaixaEditar.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "documents/uModuloRelatorios.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDbControles.h"
#include "core/uPesquisas.h"
#include "platform/uDataSource.h"
#include "platform/uGridModel.h"
#include "platform/uModal.h"
#include "payables/uModuloPagar.h"
#include "parcelas/uParcelasNavegador.h"
#include "receivables/uModuloReceber.h"
#include "receivables/uModuloReceberCliente.h"
#include "receivables/uModuloReceberEditar.h"
#include "receivables/uModuloReceberParcelas.h"
#include "receivables/uModuloReceberReceber.h"
#include "contas/uReceberCalculos.h"
#include "receivables/uReceberComum.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <cmath>

using namespace tqteste;

namespace {
// The notice the browsers show when a search or an action finds no rows; several tests expect it
// word for word.
const QString kNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

// Seeds two employees and two active clients, then opens the shared client, employee and settings
// data sets so windows opened later read these rows; a test that changes CONFIGURACOES afterwards
// must refresh qConfiguracoes itself.
void prepararBase(BancoTeste &b)
{
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (1, 'FUNCIONARIO PADRAO', 1)");
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (2, 'VENDEDOR', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (1, 'ANA SOUZA', 'ANINHA', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (2, 'BRUNO', 'BR', 1)");
    formBanco->qClientes->open();
    formBanco->qFuncionarios->open();
    formBanco->qConfiguracoes->open();
}

// An installment: total, received, due date, cost, commission.
void parcela(BancoTeste &b, const char *doc, double total, double recebido, const QDate &venc, double custo = 0,
             double comissao = 0, int cliente = 1, const char *conta = "VENDAS")
{
    // Every installment is "1/1", issued 10/01/2024 at 09:00 by employee 2 with a fixed note; the
    // bound values follow the placeholders in order, so changing the column list means changing
    // the list of values with it.
    b.executar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
               "REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO, REC_OBS) "
               "VALUES (?, '1/1', ?, ?, ?, '09:00', ?, ?, ?, ?, 2, ?, 'VENDA A PRAZO')",
               {conta, doc, cliente, QDate(2024, 1, 10), venc, custo, total, recebido, comissao});
}

// Rounds a stored double to two decimals so floating noise cannot break an exact comparison with
// amounts such as 1,31 or 12,30.
double cent(const QVariant &v) { return std::round(v.toDouble() * 100) / 100; }

// Types into a field as a user would, replacing what it shows, and leaves it with Enter.
void digitar(QWidget *janela, const QString &campo, const QString &texto)
{
    // The field is found by object name; if it is missing, QVERIFY2 returns from this helper only,
    // and the failure is still recorded against the test.
    auto *e = janela->findChild<QLineEdit *>(campo);
    QVERIFY2(e, qPrintable(campo));
    e->setFocus();
    // Select-all then Backspace clears the field, so the typed text replaces what it showed
    // instead of being added to it; Return then leaves the field as a user would, running whatever
    // check the window does on leaving it.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

void clicar(QWidget *janela, const char *botao)
{
    auto *b = janela->findChild<QPushButton *>(QString::fromLatin1(botao));
    // A disabled button counts as a failure instead of a click that silently does nothing.
    QVERIFY2(b && b->isEnabled(), botao);
    QTest::mouseClick(b, Qt::LeftButton);
}

// A plan filled in up to its amounts: account, document, client, description, seller.
void prepararPlano(TformModuloReceberParcelas *f)
{
    // Client 1 and seller 2 are the rows seeded by prepararBase; total, count and first due date
    // are left for the caller, so a test can make exactly one of them bad.
    f->ed_conta->setEditText("VENDAS");
    QTest::keyClicks(f->ed_documento, "nf9");
    QTest::keyClicks(f->ed_codigo_cliente, "1");
    f->ed_obs->setPlainText("FOGAO");
    QTest::keyClicks(f->ed_funcionario_codigo, "2");
}

// The receivables list design and the frame it includes, as the build places them.
void copiarListaReceber(const QString &pastaPrograma)
{
    const QString modulo = QStringLiteral("relatorios/modulo/");
    // QFile::copy does not overwrite an existing file, so each test needs a program folder without
    // these designs; the path is created first because copy does not create folders.
    QDir().mkpath(pastaPrograma + modulo);
    for (const QString &arq : {QStringLiteral("ContasReceber.xml"), QStringLiteral("Moldura.xml")})
        QVERIFY(QFile::copy(pastaModelo() + modulo + arq, pastaPrograma + modulo + arq));
}
} // namespace

class TstReceber : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function and data row; an empty handler and a null client search drop
    // any stub a test installed, so the next test opens windows normally.
    void cleanup()
    {
        instalarManipuladorModal({});
        uPesquisas::clientes() = nullptr;
    }

    void encargosDeAtraso_data()
    {
        QTest::addColumn<qint64>("aberto");   // cents
        QTest::addColumn<QString>("juros");   // % a month
        QTest::addColumn<QString>("multa");   // % once
        QTest::addColumn<int>("carencia");
        QTest::addColumn<int>("dias");        // late
        QTest::addColumn<qint64>("jurosEsperado");
        QTest::addColumn<qint64>("multaEsperada");
        // 200,00 x 2 % / 30,5 x 10 = 1,3114...
        QTest::newRow("juros pro rata") << qint64(20000) << "2" << "" << 0 << 10 << qint64(131) << qint64(0);
        // Due on the very day it is paid: nothing is charged, even with both rates set.
        QTest::newRow("no vencimento") << qint64(20000) << "2" << "2" << 0 << 0 << qint64(0) << qint64(0);
        // 300,00 x 1 % / 30,5 x 64 = 6,295 -> 6,30; multa 2 % = 6,00, once
        QTest::newRow("64 dias com multa") << qint64(30000) << "1,00" << "2,00" << 0 << 64 << qint64(630) << qint64(600);
        // Five days late with five of grace: no charge. The next row is one day later and is
        // charged for all six days from the due date: 300,00 x 1 % / 30,5 x 6 = 0,590 -> 59
        // centavos, plus the 2 % fine of 6,00.
        QTest::newRow("dentro da carencia") << qint64(30000) << "1" << "2" << 5 << 5 << qint64(0) << qint64(0);
        // past the grace, interest counts from the due date
        QTest::newRow("passou da carencia") << qint64(30000) << "1" << "2" << 5 << 6 << qint64(59) << qint64(600);
        // An empty interest text reads as zero; the fine is 999,90 x 2 % = 19,998 -> 20,00.
        QTest::newRow("so multa") << qint64(99990) << "" << "2" << 0 << 1 << qint64(0) << qint64(2000);
        // 0,25 x 2 % = 0,005 is exactly half a centavo, and it rounds up to 1.
        QTest::newRow("meio centavo sobe") << qint64(25) << "" << "2" << 0 << 1 << qint64(0) << qint64(1);
        QTest::newRow("valor maximo sem estouro") << qint64(999999999999999) << "10" << "2" << 0 << 3650
                                                 << qint64(999999999999999) << qint64(20000000000000);
    }

    void encargosDeAtraso()
    {
        QFETCH(qint64, aberto);
        QFETCH(QString, juros);
        QFETCH(QString, multa);
        QFETCH(int, carencia);
        QFETCH(int, dias);
        QFETCH(qint64, jurosEsperado);
        QFETCH(qint64, multaEsperada);
        uReceberCalculos::TRegraAtraso r;
        QVERIFY(uReceberCalculos::lerPercentual(juros, &r.jurosMensal));
        QVERIFY(uReceberCalculos::lerPercentual(multa, &r.multa));
        r.carencia = carencia;
        const QDate venc(2024, 5, 3);
        // The due date is fixed and the payment date is dias after it, so the day count comes only
        // from the row.
        const auto e = uReceberCalculos::encargos(TDinheiro::deCentavos(aberto), r, venc, venc.addDays(dias));
        QCOMPARE(e.juros.centavos(), jurosEsperado);
        QCOMPARE(e.multa.centavos(), multaEsperada);
    }

    void percentuaisEInstrucao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("lido");
        QTest::addColumn<QString>("mostrado");
        // Whole, comma and point inputs are read; "0.033" keeps its third decimal when shown, a
        // trailing "%" is ignored, an empty text reads as zero, and negatives, letters and five
        // decimals are refused.
        QTest::newRow("inteiro") << "2" << true << "2,00";
        QTest::newRow("virgula") << "1,5" << true << "1,50";
        QTest::newRow("ponto") << "0.033" << true << "0,033";
        QTest::newRow("com simbolo") << "2,00 %" << true << "2,00";
        QTest::newRow("vazio") << "" << true << "0,00";
        QTest::newRow("negativo") << "-1" << false << "";
        QTest::newRow("texto") << "abc" << false << "";
        QTest::newRow("cinco decimais") << "1,00001" << false << "";
    }

    void percentuaisEInstrucao()
    {
        QFETCH(QString, texto);
        QFETCH(bool, lido);
        QFETCH(QString, mostrado);
        // v starts at -1 so the shown text proves lerPercentual wrote the value, including the
        // "0,00" for an empty input.
        qint64 v = -1;
        QCOMPARE(uReceberCalculos::lerPercentual(texto, &v), lido);
        if (lido)
            QCOMPARE(uReceberCalculos::percentualTexto(v), mostrado);
        // {10000, 20000, 0} prints juros 1,00 % and multa 2,00 %, with the fine named first; a
        // zero fine drops its clause, and a rule with no rates gives an empty instruction.
        uReceberCalculos::TRegraAtraso r{10000, 20000, 0};
        QCOMPARE(uReceberCalculos::instrucao(r), QStringLiteral("Após o vencimento: multa de 2,00 % e juros de 1,00 % ao mês"));
        QCOMPARE(uReceberCalculos::instrucao({10000, 0, 0}), QStringLiteral("Após o vencimento: juros de 1,00 % ao mês"));
        QCOMPARE(uReceberCalculos::instrucao({}), QString());
    }

    void planejamentoPelaJanela()
    {
        BancoTeste b;
        prepararBase(b);
        formBanco->qReceber->open();
        Mensagens m;
        // Mensagens records every text the windows show and answers their questions from this
        // queue, in order.
        m.responder({true});
        QStringList vistasNoPlano;
        QString vencimentoDepois;
        QString avisoRepetido;
        // The handler drives the dialog in place of a user once executarModal shows it; the
        // captured locals carry what it saw out to the checks.
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberParcelas *>(d);
            f->ed_conta->setEditText("VENDAS A PRAZO");
            QTest::keyClicks(f->ed_documento, "nf123");
            QTest::keyClicks(f->ed_codigo_cliente, "1");
            f->ed_valor_custo->setText("30,00");
            f->ed_valor_total->setText("100,00");
            f->ed_vr_comissao->setText("10,00");
            f->ed_obs->setPlainText("GELADEIRA");
            QTest::keyClicks(f->ed_funcionario_codigo, "2");
            f->parcelas->setText("0");
            f->vencimento->setDate(QDate(2024, 5, 10));
            f->bntAddPagmento->click(); // a zero count is refused
            f->parcelas->setText("3");
            f->bntAddPagmento->click();
            // Without the setting the amounts go in multiples of 0,05: 100,00 / 3 = 33,33 -> 33,35
            // each (3 x 33,35 = 100,05), cost 30,00 / 3 = 10,00, commission 10,00 / 3 = 3,33 ->
            // 3,35.
            TDataSet *t = formBanco->qTempReceber;
            for (t->first(); !t->eof(); t->next())
                vistasNoPlano << t->fieldTexto("T_REC_PARCELA") + " " + t->fieldTexto("T_REC_DT_VENCIMENTO") + " "
                                     + t->fieldTexto("T_REC_VR_TOTAL") + " " + t->fieldTexto("T_REC_VR_CUSTO") + " "
                                     + t->fieldTexto("T_REC_COMISSAO");
            // Read after the plan is made: the first due date field still shows 10/05/2024, so
            // making the plan does not move it.
            vencimentoDepois = f->vencimento->date().toString("dd/MM/yyyy");
            // A third click on a plan already made raises the warning captured next, the second
            // text after the zero-count refusal.
            f->bntAddPagmento->click();
            avisoRepetido = m.textos().value(1);
            f->bntConfirmar->click();
            return 1;
        });
        {
            TformModuloReceberParcelas f(sessao(), formBanco->qReceber);
            executarModal(&f);
        }
        QCOMPARE(m.textos().value(0), QString("Informe a quantidade de parcelas que queira dividir."));
        QVERIFY(avisoRepetido.startsWith("ATENÇÃO: As parcelas para esta venda já foram geradas"));
        // One installment a month on the same day of the month, starting from the chosen date.
        QCOMPARE(vistasNoPlano, (QStringList{"1/3 10/05/2024 33,35 10,00 3,35", "2/3 10/06/2024 33,35 10,00 3,35",
                                             "3/3 10/07/2024 33,35 10,00 3,35"}));
        QCOMPARE(vencimentoDepois, QString("10/05/2024"));
        // After confirming, three rows are stored in order; the document is stored upper case,
        // nothing is received yet, and the temporary plan is emptied.
        const auto rec = b.linhas("SELECT REC_PARCELA, REC_CONTA, REC_DOCUMENTO, REC_CLIENTE, REC_VR_TOTAL, REC_VR_RECEBIDO, "
                                  "REC_DT_VENCIMENTO, REC_FUNCIONARIO FROM RECEBER ORDER BY REC_CODIGO");
        QCOMPARE(rec.size(), 3);
        QCOMPARE(rec[2][0].toString(), QString("3/3"));
        // REC_CONTA is fixed-length text, so it comes back padded with blanks and is trimmed
        // before comparing.
        QCOMPARE(rec[0][1].toString().trimmed(), QString("VENDAS A PRAZO"));
        QCOMPARE(rec[0][2].toString(), QString("NF123"));
        QCOMPARE(rec[1][3].toInt(), 1);
        QCOMPARE(rec[1][4].toDouble(), 33.35);
        QCOMPARE(rec[1][5].toDouble(), 0.0);
        QCOMPARE(rec[2][6].toDate(), QDate(2024, 7, 10));
        QCOMPARE(rec[0][7].toInt(), 2);
        QCOMPARE(formBanco->qTempReceber->recordCount(), 0);
    }

    // The total typed is the total of the plan (installments to the cent when the shop chose so), the
    // window says when they differ, and a down payment is received with the plan.
    void planoComEntradaEArredondamento_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QString>("entrada");
        // "true" and an absent setting both give multiples of 0,05; "false" plans to the centavo.
        QTest::addColumn<QString>("multiplos"); // the setting; empty: never set (R$ 0,05)
        QTest::addColumn<QStringList>("plano"); // installment, amount, received
        QTest::addColumn<QString>("totais");
        QStringList dez, noveComEntrada, noveAoCentavo;
        for (int k = 1; k <= 10; ++k)
            dez << QStringLiteral("%1/10 100,00 0,00").arg(k);
        noveComEntrada << "0/9 300,00 300,00";
        for (int k = 1; k <= 9; ++k)
            noveComEntrada << QStringLiteral("%1/9 300,00 0,00").arg(k);
        // (999,90 - 100,00) / 9 = 99,988... -> 99,98 for eight installments, and the ninth takes
        // the rest: 899,90 - 8 x 99,98 = 100,06. The down payment is "0/9" and is received in
        // full.
        noveAoCentavo << "0/9 100,00 100,00";
        for (int k = 1; k <= 8; ++k)
            noveAoCentavo << QStringLiteral("%1/9 99,98 0,00").arg(k);
        noveAoCentavo << "9/9 100,06 0,00";
        // 999,90 / 10 = 99,99 -> 100,00 in multiples of 0,05, so the plan totals 1.000,00 and the
        // label states the 0,10 difference.
        QTest::newRow("multiplos de 0,05: difere") << "999,90" << "10" << "0,00" << "" << dez
                                                  << "Total das parcelas: R$ 1.000,00 - Total da venda: R$ 999,90 (diferença de R$ 0,10)";
        QStringList centavos;
        for (int k = 1; k <= 10; ++k)
            centavos << QStringLiteral("%1/10 99,99 0,00").arg(k);
        // To the centavo, 999,90 / 10 = 99,99 exactly, and the label shows no difference.
        QTest::newRow("ao centavo") << "999,90" << "10" << "0,00" << "false" << centavos
                                    << "Total das parcelas: R$ 999,90 - Total da venda: R$ 999,90";
        // 100,00 / 3 = 33,33 with 0,01 left, which goes to the last installment; the down payment
        // field is left untouched.
        QTest::newRow("ao centavo, resto na ultima") << "100,00" << "3" << "" << "false"
                                                     << QStringList{"1/3 33,33 0,00", "2/3 33,33 0,00", "3/3 33,34 0,00"}
                                                     << "Total das parcelas: R$ 100,00 - Total da venda: R$ 100,00";
        // (3.000,00 - 300,00) / 9 = 300,00 exactly, so both settings give the same plan.
        QTest::newRow("entrada + 9") << "3000,00" << "9" << "300,00" << "true" << noveComEntrada
                                     << "Total das parcelas: R$ 3.000,00 - Total da venda: R$ 3.000,00";
        QTest::newRow("entrada + 9 ao centavo") << "999,90" << "9" << "100,00" << "false" << noveAoCentavo
                                                << "Total das parcelas: R$ 999,90 - Total da venda: R$ 999,90";
    }

    void planoComEntradaEArredondamento()
    {
        QFETCH(QString, total);
        QFETCH(QString, parcelas);
        QFETCH(QString, entrada);
        QFETCH(QString, multiplos);
        QFETCH(QStringList, plano);
        QFETCH(QString, totais);
        BancoTeste b;
        prepararBase(b);
        // The setting is written only when the row gives one; qConfiguracoes was opened by
        // prepararBase, so it must be refreshed to see the new key.
        if (!multiplos.isEmpty()) {
            b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) VALUES ('formReceberParcelas_MULTIPLOS_005', ?, 'x')",
                       {multiplos});
            formBanco->qConfiguracoes->refresh();
        }
        formBanco->qReceber->open();
        Mensagens m;
        QStringList vistas;
        QString rotulo;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberParcelas *>(d);
            f->ed_conta->setEditText("VENDAS");
            QTest::keyClicks(f->ed_documento, "NF9");
            QTest::keyClicks(f->ed_codigo_cliente, "1");
            f->ed_valor_total->setText(total);
            f->ed_vr_comissao->setText("30,00");
            f->ed_obs->setPlainText("ROUPAS");
            QTest::keyClicks(f->ed_funcionario_codigo, "2");
            f->parcelas->setText(parcelas);
            f->vencimento->setDate(QDate(2024, 5, 10));
            if (!entrada.isEmpty()) {
                f->ed_entrada->setText(entrada);
                f->ed_forma_entrada->setCurrentText(QStringLiteral("PIX"));
            }
            QTest::mouseClick(f->bntAddPagmento, Qt::LeftButton);
            TDataSet *t = formBanco->qTempReceber;
            for (t->first(); !t->eof(); t->next())
                vistas << t->fieldTexto("T_REC_PARCELA") + " " + t->fieldTexto("T_REC_VR_TOTAL") + " " + t->fieldTexto("T_REC_VR_RECEBIDO");
            rotulo = f->lbTotalPlano->text();
            QTest::mouseClick(f->bntConfirmar, Qt::LeftButton);
            return 1;
        });
        {
            TformModuloReceberParcelas f(sessao(), formBanco->qReceber);
            executarModal(&f);
        }
        // No message at all is expected: generating and confirming these plans must raise neither
        // a warning nor a question.
        QVERIFY2(m.textos().isEmpty(), qPrintable(m.textos().join('|')));
        QCOMPARE(vistas, plano);
        QCOMPARE(rotulo, totais);
        // Stored as planned; the down payment is received with its cash row, named as its origin.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM RECEBER").toInt(), plano.size());
        // The down payment is read with the same currency parser the window uses, an empty field
        // counting as "0"; without one, no cash row may exist and the test ends here.
        const TDinheiro ent = TDinheiro::deReais(funcaoMoeda::moedaParaValor(entrada.isEmpty() ? "0" : entrada));
        if (!ent.positivo()) {
            QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 0);
            return;
        }
        // The cash row is tied to the installment it paid through CAIXA_ORIGEM, by cash code and
        // installment code, so exactly one row here proves the down payment, and only it, reached
        // the cash book.
        const auto caixa = b.linhas("SELECT C.CAIXA_ENTRADA, C.CAIXA_FPAGAMENTO, C.CAIXA_VATUAL, C.CAIXA_VCOMISSAO, O.CO_TIPO, "
                                    "R.REC_PARCELA, R.REC_VR_RECEBIDO FROM CAIXA C JOIN CAIXA_ORIGEM O ON O.CO_CAIXA = C.CAIXA_CODIGO "
                                    "JOIN RECEBER R ON R.REC_CODIGO = O.CO_CODIGO");
        QCOMPARE(caixa.size(), 1);
        QCOMPARE(TDinheiro::deReais(caixa[0][0].toDouble()), ent);
        QCOMPARE(caixa[0][1].toString(), QStringLiteral("PIX"));
        QCOMPARE(TDinheiro::deReais(caixa[0][2].toDouble()), ent);
        QCOMPARE(caixa[0][4].toString(), QStringLiteral("RECEBIMENTO"));
        // The received installment is the down payment, numbered "0/" before the installment
        // count.
        QCOMPARE(caixa[0][5].toString(), QStringLiteral("0/") + parcelas);
        QCOMPARE(TDinheiro::deReais(caixa[0][6].toDouble()), ent);
        // The down payment's share of the commission: 30,00 x entrada / total.
        QCOMPARE(TDinheiro::deReais(caixa[0][3].toDouble()),
                 ent.proporcao(TDinheiro::deCentavos(3000), TDinheiro::deReais(funcaoMoeda::moedaParaValor(total))));
    }

    void entradaRecusada_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("recusa");
        // A down payment equal to the total, one without a payment method, and a negative one are
        // each refused before any plan exists.
        QTest::newRow("igual ao total") << "100,00" << "PIX" << "A entrada deve ser menor que o valor total.";
        QTest::newRow("sem forma") << "10,00" << "" << "Informe a forma de pagamento da entrada.";
        QTest::newRow("negativa") << "-10,00" << "PIX" << "A entrada não pode ser negativa.";
    }

    void entradaRecusada()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, forma);
        QFETCH(QString, recusa);
        BancoTeste b;
        prepararBase(b);
        formBanco->qReceber->open();
        Mensagens m;
        m.responder({true});
        // gerado starts true so the check also fails if the handler never ran.
        bool gerado = true;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberParcelas *>(d);
            f->ed_conta->setEditText("VENDAS");
            QTest::keyClicks(f->ed_documento, "NF9");
            QTest::keyClicks(f->ed_codigo_cliente, "1");
            f->ed_valor_total->setText("100,00");
            f->ed_obs->setPlainText("ROUPAS");
            QTest::keyClicks(f->ed_funcionario_codigo, "2");
            f->parcelas->setText("2");
            f->ed_entrada->setText(entrada);
            f->ed_forma_entrada->setCurrentText(forma);
            QTest::mouseClick(f->bntAddPagmento, Qt::LeftButton);
            gerado = f->esta_gerado;
            // Closes with the refusal on screen; returning 0 stands for a dialog that was not
            // confirmed.
            f->close();
            return 0;
        });
        {
            TformModuloReceberParcelas f(sessao(), formBanco->qReceber);
            executarModal(&f);
        }
        QVERIFY(!gerado);
        QCOMPARE(m.textos().value(0), recusa);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM RECEBER").toInt(), 0);
    }

    void falhaAoSalvarNaoGravaNenhumaParcela()
    {
        BancoTeste b;
        prepararBase(b);
        b.executar("CREATE EXCEPTION E_TESTE 'falha simulada'");
        // The trigger fails only the insert of "3/3", after the first two installments have been
        // written within the same save.
        b.executar("CREATE TRIGGER T_FALHA FOR RECEBER BEFORE INSERT AS BEGIN IF (NEW.REC_PARCELA = '3/3') THEN EXCEPTION E_TESTE; END");
        formBanco->qReceber->open();
        Mensagens m;
        m.responder({false, true});
        int linhasNoPlano = -1;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberParcelas *>(d);
            f->ed_conta->setEditText("VENDAS");
            QTest::keyClicks(f->ed_documento, "X1");
            QTest::keyClicks(f->ed_codigo_cliente, "2");
            f->ed_valor_total->setText("90,00");
            f->ed_obs->setPlainText("TV");
            QTest::keyClicks(f->ed_funcionario_codigo, "1");
            f->parcelas->setText("3");
            f->bntAddPagmento->click();
            // Confirm runs the save; the failure is shown as an error, and the three-row plan is
            // counted right after to prove it is still there.
            f->bntConfirmar->click();
            linhasNoPlano = formBanco->qTempReceber->recordCount();
            f->close(); // No: the plan stays
            f->close(); // Yes
            return 0;
        });
        {
            TformModuloReceberParcelas f(sessao(), formBanco->qReceber);
            executarModal(&f);
        }
        // None of the three rows is stored, and qReceber also has no rows left in memory, as the
        // rollback restores the data sets that wrote in it.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM RECEBER").toInt(), 0);
        QVERIFY(m.textos().value(0).startsWith("Erro salvar dados. Nenhuma parcela foi gravada.\n\nDados técnicos do erro: \" "));
        QCOMPARE(m.vistas().value(0).tipo, mensagem::Tipo::Erro);
        QCOMPARE(linhasNoPlano, 3);
        QCOMPARE(formBanco->qTempReceber->recordCount(), 0);
        QCOMPARE(formBanco->qReceber->recordCount(), 0);
    }

    void receberTudoEParcial()
    {
        BancoTeste b;
        prepararBase(b);
        // An opening cash row of 50 makes the running balance visible in the rows that follow.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', 50, 50)");
        // Due in ten days, so no interest is proposed; cost 60 and commission 5 are split in
        // proportion to each receipt.
        parcela(b, "D1", 100, 0, QDate::currentDate().addDays(10), 60, 5);
        formBanco->qReceber->open();
        Mensagens m;
        // One yes for the confirmation of each of the two receipts.
        m.responder({true, true});
        QStringList propostas;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberReceber *>(d);
            // Records what the window proposes: first the whole 100,00 open, then the 60,00 still
            // left.
            propostas << f->ed_valor_recebido->text() + "+" + f->ed_juros_recebidos->text();
            f->ed_valor_recebido->selectAll();
            QTest::keyClicks(f->ed_valor_recebido, propostas.size() == 1 ? "40" : "60");
            f->fpagamento->setCurrentIndex(0);
            f->Confirmar->click();
            return 1;
        });
        TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        // The refresh lets the second call see the 40 already received.
        formBanco->qReceber->refresh();
        TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        QCOMPARE(propostas, (QStringList{"100,00+0,00", "60,00+0,00"}));
        QCOMPARE(m.textos().value(0), QString("Confirmar Recebimento de: R$ 40,00 e Juros: R$ 0,00 do cliente: ANA SOUZA"));
        QCOMPARE(m.textos().value(1), QString("Operação concluída com sucesso!"));
        const auto caixa = b.linhas("SELECT CAIXA_ENTRADA, CAIXA_VCUSTO, CAIXA_VCOMISSAO, CAIXA_VATUAL, CAIXA_CONTA, "
                                    "CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO, CAIXA_DOCUMENTO FROM CAIXA ORDER BY CAIXA_CODIGO");
        // Three cash rows: the opening, then 40 and 60. For the 40: cost 60 x 40 / 100 = 24,
        // commission 5 x 40 / 100 = 2, balance 50 + 40 = 90; account, employee and document come
        // from the installment. The 60 brings the balance to 150.
        QCOMPARE(caixa.size(), 3);
        QCOMPARE(caixa[1][0].toDouble(), 40.0);
        QCOMPARE(caixa[1][1].toDouble(), 24.0);
        QCOMPARE(caixa[1][2].toDouble(), 2.0);
        QCOMPARE(caixa[1][3].toDouble(), 90.0);
        QCOMPARE(caixa[1][4].toString(), QString("VENDAS"));
        QCOMPARE(caixa[1][5].toInt(), 2);
        QCOMPARE(caixa[1][6].toString(), QString("DINHEIRO"));
        QCOMPARE(caixa[1][7].toString(), QString("D1"));
        QCOMPARE(caixa[2][3].toDouble(), 150.0);
        // Fully received at 100, with today as the receipt date.
        QCOMPARE(b.escalar("SELECT REC_VR_RECEBIDO FROM RECEBER").toDouble(), 100.0);
        QCOMPARE(b.escalar("SELECT REC_DT_RECEBIMENTO FROM RECEBER").toDate(), QDate::currentDate());
    }

    void jurosDeAtrasoEAviso()
    {
        BancoTeste b;
        prepararBase(b);
        // Ten days overdue with no rate set yet.
        parcela(b, "D2", 200, 0, QDate::currentDate().addDays(-10));
        formBanco->qReceber->open();
        Mensagens m;
        m.responder({true});
        QString juros;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberReceber *>(d);
            juros = f->ed_juros_recebidos->text();
            f->ed_valor_recebido->selectAll();
            // 250 is more than the 200 owed; leaving the field warns and gives the focus back,
            // confirming with 250 raises the second warning, and only the retyped 200 is received.
            QTest::keyClicks(f->ed_valor_recebido, "250");
            f->fpagamento->setFocus(); // leaving the amount warns and comes back
            f->fpagamento->setCurrentIndex(1);
            f->Confirmar->click();
            f->ed_valor_recebido->setText("");
            f->ed_valor_recebido->selectAll();
            QTest::keyClicks(f->ed_valor_recebido, "200");
            f->Confirmar->click();
            return 1;
        });
        // No rate set yet: no interest, and the key appears in the settings table.
        TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        QCOMPARE(juros, QString("0,00"));
        // Reading a rate that is not set yet stores the key, with this description, in the
        // settings table.
        QCOMPARE(b.escalar("SELECT DESCRICAO FROM CONFIGURACOES WHERE CHAVE = 'formVendasNova_JUROS_ATRASOS'").toString(),
                 QString("DESCRICAO-FACILITA-PESQUISA"));
        QVERIFY(m.textos().contains(QString("ATENÇÃO: O valor recebido deve ser igual ou inferior ao valor da dívida! Em caso de juros ou multas use o campo de juros.")));
        QVERIFY(m.textos().contains(QString("O valor a receber deve ser igual ou menor que o valor da dívida!")));
        // The first cash row ever starts its balance from the amount itself.
        QCOMPARE(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA").toDouble(), 200.0); // the first entry ever
        // With the rate: 200 / 100 x (2 / 30.5) x 10 = 1,31.
        b.executar("UPDATE CONFIGURACOES SET VALOR = '2' WHERE CHAVE = 'formVendasNova_JUROS_ATRASOS'");
        formBanco->qConfiguracoes->refresh();
        // Reopens the installment so it can be received again, now with interest.
        b.executar("UPDATE RECEBER SET REC_VR_RECEBIDO = 0");
        formBanco->qReceber->refresh();
        // limpar drops the recorded texts and any answers left, so the new yes below serves only
        // this receipt.
        m.limpar();
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberReceber *>(d);
            juros = f->ed_juros_recebidos->text();
            f->fpagamento->setCurrentIndex(0);
            f->Confirmar->click();
            return 1;
        });
        m.responder({true});
        TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        QCOMPARE(juros, QString("1,31"));
        QCOMPARE(cent(b.escalar("SELECT MAX(CAIXA_RJUROS) FROM CAIXA")), 1.31);
        // 200 + 1,31 = 201,31: the received field includes the interest collected.
        QCOMPARE(cent(b.escalar("SELECT REC_VR_RECEBIDO FROM RECEBER")), 201.31);
    }

    void recebimentoComJurosEMulta()
    {
        BancoTeste b;
        prepararBase(b);
        // Settings written with comma decimals as a user would type them; a grace of 3 days.
        for (const auto &[k, v] : {std::pair{"formVendasNova_JUROS_ATRASOS", "1,00"}, std::pair{"formVendasNova_MULTA_ATRASOS", "2,00"},
                                   std::pair{"formVendasNova_CARENCIA_ATRASOS", "3"}})
            b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) VALUES (?, ?, 'x')", {QString::fromLatin1(k), QString::fromLatin1(v)});
        formBanco->qConfiguracoes->refresh();
        // 64 days overdue, well past the grace.
        parcela(b, "D1", 300, 0, QDate::currentDate().addDays(-64));
        formBanco->qReceber->open();
        Mensagens m;
        m.responder({true});
        QString juros, multa;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberReceber *>(d);
            juros = f->ed_juros_recebidos->text();
            multa = f->ed_multa->text();
            f->fpagamento->setCurrentText(QStringLiteral("PIX"));
            f->Confirmar->click();
            return 1;
        });
        TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        // 300,00 x 1 % / 30,5 x 64 = 6,30 of interest; the fine 2 % once = 6,00.
        QCOMPARE(juros, QStringLiteral("6,30"));
        QCOMPARE(multa, QStringLiteral("6,00"));
        QVERIFY2(m.textos().value(0).contains(QStringLiteral("e Juros: R$ 6,30 e Multa: R$ 6,00")), qPrintable(m.textos().join('|')));
        // CAIXA_ENTRADA holds only the 300,00 owed, while CAIXA_RJUROS holds interest and fine
        // together: 6,30 + 6,00 = 12,30.
        QCOMPARE(cent(b.escalar("SELECT CAIXA_ENTRADA FROM CAIXA")), 300.0);
        QCOMPARE(cent(b.escalar("SELECT CAIXA_RJUROS FROM CAIXA")), 12.30);
        QCOMPARE(b.escalar("SELECT CAIXA_FPAGAMENTO FROM CAIXA").toString(), QStringLiteral("PIX"));

        // Within the days of grace nothing is proposed.
        b.executar("DELETE FROM CAIXA");
        // Due three days ago, exactly the grace, and open again.
        b.executar("UPDATE RECEBER SET REC_VR_RECEBIDO = 0, REC_DT_VENCIMENTO = ?", {QDate::currentDate().addDays(-3)});
        formBanco->qReceber->refresh();
        m.limpar();
        // No to the confirmation, so this pass stores nothing; the handler still records the
        // charges the window proposed.
        m.responder({false});
        TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        QCOMPARE(juros, QStringLiteral("0,00"));
        QCOMPARE(multa, QStringLiteral("0,00"));
    }

    void recebimentoTudoOuNada()
    {
        BancoTeste b;
        prepararBase(b);
        b.executar("CREATE EXCEPTION E_TESTE 'falha simulada'");
        // The trigger rejects every update of RECEBER, so the installment can never be marked
        // received.
        b.executar("CREATE TRIGGER T_FALHA FOR RECEBER BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END");
        parcela(b, "D3", 100, 0, QDate::currentDate());
        formBanco->qReceber->open();
        Mensagens m;
        m.responder({true, true});
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberReceber *>(d);
            f->fpagamento->setCurrentIndex(0);
            f->Confirmar->click();
            f->close();
            return 0;
        });
        // No cash row may remain either, so the cash entry and the installment update are undone
        // together.
        TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        // The second text is the error, after the confirmation answered yes.
        QVERIFY(m.textos().value(1).startsWith("Desculpe-nos! Houve um erro ao tentar receber.\n\nDados técnicos do erro: \" "));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 0);
        QCOMPARE(b.escalar("SELECT REC_VR_RECEBIDO FROM RECEBER").toDouble(), 0.0);
    }

    // Every money field of the receivables and the cash entry, fed amounts that no money
    // column holds: refused with the field's name and the limit, nothing stored, and the
    // running balance goes on exactly from where it was.
    void valoresForaDoLimite_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("texto");
        // Sixteen fields across five windows, each fed the four texts below: 64 rows.
        const struct {
            const char *janela, *campo, *nome;
        } campos[] = {
            {"caixa", "ed_entrada", "Entrada"},           {"caixa", "ed_saida", "Saída"},
            {"caixa", "ed_Vr_Custo", "Vr. Custo"},         {"caixa", "ed_juros_recebidos", "Juros Rec."},
            {"caixa", "ed_juros_pagos", "Juros Pag."},     {"caixa", "ed_comissao", "Comissão"},
            {"parcelas", "ed_valor_total", "Vr. Total"},   {"parcelas", "ed_valor_custo", "Vr. de Custo"},
            {"parcelas", "ed_vr_comissao", "Comissão"},    {"receber", "ed_valor_recebido", "Valor Recebido"},
            {"receber", "ed_juros_recebidos", "Juros Recebido"}, {"cliente", "edReceberAgora", "Valor Recebido"},
            {"cliente", "edJurosReceber", "Juros Recebido"}, {"editar", "ed_valor_total", "Vr. Total"},
            {"editar", "ed_valor_custo", "Vr. de Custo"},  {"editar", "ed_vr_comissao", "Comissão"},
        };
        // Twenty nines, fifteen digits with centavos, one centavo past the limit, and their negatives.
        const char *textos[] = {"99999999999999999999", "999999999999999,99", "10000000000000,00", "-99999999999999999999"};
        for (const auto &c : campos)
            for (const char *t : textos)
                QTest::addRow("%s %s %s", c.janela, c.campo, t) << c.janela << c.campo << QString::fromUtf8(c.nome)
                                                                 << QString::fromLatin1(t);
    }
    void valoresForaDoLimite()
    {
        QFETCH(QString, janela);
        QFETCH(QString, campo);
        QFETCH(QString, nome);
        QFETCH(QString, texto);
        BancoTeste b;
        prepararBase(b);
        // An opening balance of 50,05 makes the centavo check at the end meaningful.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', 50.05, 50.05)");
        parcela(b, "D1", 100, 0, QDate::currentDate().addDays(10), 60, 5);
        formBanco->qReceber->open();
        formBanco->qCaixa->open();
        Mensagens m;
        // The installment's amounts before the attempt; any change after it would mean a partial
        // save.
        const auto antes = b.linhas("SELECT REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO FROM RECEBER");

        instalarManipuladorModal([&](QDialog *d) -> int {
            // The cash window gets a valid account, document, method and note, and 10 in the
            // entrance unless the entrance is under test, so the only bad value is the one under
            // test.
            if (auto *f = qobject_cast<TformModuloCaixaEditar *>(d)) {
                f->ed_conta->setEditText("SUPRIMENTOS");
                QTest::keyClicks(f->ed_documento, "nf 10");
                f->ed_pagamento->setCurrentIndex(0);
                f->ed_obs->setPlainText("compra");
                if (campo != "ed_entrada")
                    digitar(f, "ed_entrada", "10");
                digitar(f, campo, texto);
                clicar(f, "bntConfirmar");
            } else if (auto *f = qobject_cast<TformModuloReceberParcelas *>(d)) {
                prepararPlano(f);
                // The plan needs a total; when the total is the field under test, the bad text is
                // the only total it gets. Confirm is clicked only if generating left it enabled.
                if (campo != "ed_valor_total")
                    digitar(f, "ed_valor_total", "100");
                digitar(f, campo, texto);
                clicar(f, "bntAddPagmento");
                if (f->bntConfirmar->isEnabled())
                    clicar(f, "bntConfirmar");
            } else if (auto *f = qobject_cast<TformModuloReceberReceber *>(d)) {
                // The receive window already proposes valid amounts, so only the method and the
                // field under test are set.
                f->fpagamento->setCurrentIndex(0);
                digitar(f, campo, texto);
                clicar(f, "Confirmar");
            } else if (auto *f = qobject_cast<TformModuloReceberCliente *>(d)) {
                // The client receipt window needs method, account, document and note, and 10 to
                // receive now unless that is the field under test.
                f->ed_pagamento->setEditText("DINHEIRO");
                f->edContaLacamento->setEditText("VENDAS");
                f->ed_documento->setText("R1");
                f->ed_obs->setPlainText("PAGAMENTO");
                if (campo != "edReceberAgora")
                    digitar(f, "edReceberAgora", "10");
                digitar(f, campo, texto);
                clicar(f, "bntReceber");
            } else if (auto *f = qobject_cast<TformModuloReceberEditar *>(d)) {
                // The editor opens on the seeded installment, so only the field under test
                // changes.
                digitar(f, campo, texto);
                clicar(f, "bntConfirmar");
            } else {
                return 0;
            }
            d->close(); // and yes to leaving without saving
            return 0;
        });
        // "editar" has no direct entry point here: the browser lists the seeded installment and
        // its edit button opens the editor.
        if (janela == "caixa") {
            TformModuloCaixaEditar::adicionar(nullptr, sessao(), formBanco->qCaixa);
        } else if (janela == "parcelas") {
            TformModuloReceberParcelas f(sessao(), formBanco->qReceber);
            executarModal(&f);
        } else if (janela == "receber") {
            TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        } else if (janela == "cliente") {
            TformModuloReceberCliente f(sessao(), 1);
            executarModal(&f);
        } else {
            TformModuloReceber browser(sessao());
            browser.show(); // lists the installments, as opened from the menu
            browser.bntEditar->click();
        }
        // Any shown text containing the limit message for the field's name counts as the refusal.
        const QString limite = funcaoMoeda::mensagemLimite(nome);
        bool avisado = false;
        for (const QString &t : m.textos())
            avisado = avisado || t.contains(limite);
        QVERIFY2(avisado, qPrintable(m.textos().join(" | ")));
        // Neither success message may appear.
        QVERIFY2(!m.textos().contains("Operação concluída com sucesso!") && !m.textos().contains("Dados salvos com sucesso!"),
                 qPrintable(m.textos().join(" | ")));
        // Only the opening row is in CAIXA, the installment is unchanged, and after a refresh no
        // plan is left in the temporary table.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
        QCOMPARE(b.linhas("SELECT REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO FROM RECEBER"), antes);
        formBanco->qTempReceber->refresh();
        QCOMPARE(formBanco->qTempReceber->recordCount(), 0);

        // The next entry builds on the stored balance, to the centavo.
        uCaixa::TLancamentoCaixa l;
        // A new entry of 0,10 with 0,20 of interest: 50,05 + 0,10 + 0,20 = 50,35, read times 100
        // as 5035, so the stored balance was untouched by the failed attempts.
        l.conta = QStringLiteral("VENDA");
        l.entrada = TDinheiro::deCentavos(10);
        l.rjuros = TDinheiro::deCentavos(20);
        l.funcionario = 1;
        uCaixa::lancar(l, formBanco->Banco());
        QCOMPARE(b.escalar("SELECT CAIXA_VATUAL * 100 FROM CAIXA WHERE CAIXA_CONTA = 'VENDA'").toLongLong(), 5035LL);
    }

    // The data set itself never sends an amount its column cannot hold, whoever sets it.
    void dataSetRecusaValorForaDoLimite_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("gravado");
        // 9.999.999.999.999,99 of either sign is stored, and so is the grouped text "1.000,50";
        // one centavo more, fifteen nines, a huge text and infinity are all refused.
        QTest::newRow("maior") << QVariant(9999999999999.99) << true;
        QTest::newRow("menor") << QVariant(-9999999999999.99) << true;
        QTest::newRow("texto agrupado") << QVariant(QString("1.000,50")) << true;
        QTest::newRow("um centavo a mais") << QVariant(10000000000000.0) << false;
        QTest::newRow("quinze noves") << QVariant(999999999999999.99) << false;
        QTest::newRow("texto enorme") << QVariant(QString("99999999999999999999")) << false;
        QTest::newRow("infinito") << QVariant(qInf()) << false;
    }
    void dataSetRecusaValorForaDoLimite()
    {
        QFETCH(QVariant, valor);
        QFETCH(bool, gravado);
        BancoTeste b;
        prepararBase(b);
        TDataSet *r = formBanco->qReceber;
        r->open();
        // The row is built directly on the data set, bypassing every window, so only the data
        // set's own check can refuse it.
        r->append();
        r->setField("REC_CONTA", "VENDAS");
        r->setField("REC_PARCELA", "1/1");
        r->setField("REC_CLIENTE", 1);
        r->setField("REC_DT_EMISSAO", QDate::currentDate());
        r->setField("REC_HR_EMISSAO", QTime(9, 0));
        r->setField("REC_VR_TOTAL", valor);
        QString erro;
        // A refused post throws with the field's limit message; cancel drops the pending insertion
        // so the set is left browsing.
        try {
            r->post();
        } catch (const EBancoErro &e) {
            erro = e.mensagem();
            r->cancel();
        }
        QCOMPARE(erro, gravado ? QString() : funcaoMoeda::mensagemLimite("Vr. Total"));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM RECEBER").toInt(), gravado ? 1 : 0);
        // Compared as whole centavos against what the currency parser reads from the same value,
        // e.g. "1.000,50" -> 100050, so no amount is lost to floating point.
        if (gravado) // to the centavo
            QCOMPARE(b.escalar("SELECT REC_VR_TOTAL * 100 FROM RECEBER").toLongLong(),
                     funcaoMoeda::centavos(funcaoMoeda::moedaParaValor(valor.toString())));
        // A command is held to the same limit.
        formBanco->qExecuta->close();
        // Closed first so the SQL and its parameter can be set; the command must throw even when
        // RECEBER has no rows, so the limit is checked before anything reaches the database.
        formBanco->qExecuta->setSQL("UPDATE RECEBER SET REC_VR_RECEBIDO = ?", {1e20});
        QVERIFY_THROWS_EXCEPTION(EBancoErro, formBanco->qExecuta->execSQL());
    }

    // A receipt of nothing, of less than nothing or with negative interest writes nothing.
    void recebimentoDeZeroOuMenosRecusado_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("aviso");
        // An empty amount is refused as not positive, like zero and negatives; negative interest
        // has its own message.
        QTest::newRow("negativo") << "-50,00" << "0" << "Informe um valor positivo.";
        QTest::newRow("zero") << "0,00" << "0" << "Informe um valor positivo.";
        QTest::newRow("vazio") << "" << "0" << "Informe um valor positivo.";
        QTest::newRow("juros negativos") << "10" << "-1" << "Os juros não podem ser negativos.";
    }
    void recebimentoDeZeroOuMenosRecusado()
    {
        QFETCH(QString, valor);
        QFETCH(QString, juros);
        QFETCH(QString, aviso);
        BancoTeste b;
        prepararBase(b);
        parcela(b, "D1", 100, 0, QDate::currentDate().addDays(10));
        formBanco->qReceber->open();
        Mensagens m;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberReceber *>(d);
            f->fpagamento->setCurrentIndex(0);
            // Amount and interest are typed and left as a user would, then confirmed; the window
            // is closed with no answers queued.
            digitar(f, "ed_valor_recebido", valor);
            digitar(f, "ed_juros_recebidos", juros);
            clicar(f, "Confirmar");
            f->close();
            return 0;
        });
        TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
        // The warning comes first and is of the warning type; no cash row and nothing received.
        QCOMPARE(m.textos().value(0), aviso);
        QCOMPARE(m.vistas().value(0).tipo, mensagem::Tipo::Aviso);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 0);
        QCOMPARE(b.escalar("SELECT REC_VR_RECEBIDO FROM RECEBER").toDouble(), 0.0);
    }

    // The plan reads amounts as the cash window does, and refuses counts and first due
    // dates that cannot be, at the field and when the plan is made.
    void planoLeValoresContagemEData_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("colar");     // pasted into the count; empty: "2" typed
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<QString>("aviso");     // empty: the plan is made
        QTest::addColumn<QString>("parcela");   // total of each installment
        const QString contagem = "Informe a quantidade de parcelas que queira dividir.";
        const QDate mes = QDate::currentDate().addMonths(1);
        // "1.000,50" reads as 1000,50 and splits into 500,25; "12.5" takes the point as a decimal,
        // giving 6,25; "04" counts as 4, giving 25,00; the other pasted counts are refused with
        // the count message.
        QTest::newRow("milhar com ponto") << "1.000,50" << "" << mes << "" << "500,25";
        QTest::newRow("ponto decimal") << "12.5" << "" << mes << "" << "6,25";
        QTest::newRow("colado negativo") << "100" << "-5" << mes << contagem << "";
        QTest::newRow("colado expoente") << "100" << "1e9" << mes << contagem << "";
        QTest::newRow("colado letras") << "100" << "abc" << mes << contagem << "";
        QTest::newRow("colado tres digitos") << "100" << "120" << mes << contagem << "";
        QTest::newRow("colado zero") << "100" << "00" << mes << contagem << "";
        QTest::newRow("colado valido") << "100" << "04" << mes << "" << "25,00";
        // 31/12/9999 and 31/12/1899 are refused with the date message; 31/12/2099 is accepted.
        QTest::newRow("ano 9999") << "100" << "" << QDate(9999, 12, 31) << controles::mensagemData("31/12/9999") << "";
        QTest::newRow("antes de 1900") << "100" << "" << QDate(1899, 12, 31) << controles::mensagemData("31/12/1899") << "";
        QTest::newRow("ultimo dia aceito") << "100" << "" << QDate(2099, 12, 31) << "" << "50,00";
    }
    void planoLeValoresContagemEData()
    {
        QFETCH(QString, total);
        QFETCH(QString, colar);
        QFETCH(QDate, vencimento);
        QFETCH(QString, aviso);
        QFETCH(QString, parcela);
        BancoTeste b;
        prepararBase(b);
        Mensagens m;
        QStringList totais;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberParcelas *>(d);
            prepararPlano(f);
            digitar(f, "ed_valor_total", total);
            // The count is replaced: select-all then either typing 2 through the key filter or
            // inserting the pasted text directly.
            f->parcelas->setFocus();
            f->parcelas->selectAll();
            if (colar.isEmpty())
                QTest::keyClicks(f->parcelas, "2");
            else
                f->parcelas->insert(colar); // what a paste puts in, past the key filter
            // The date is left as a user leaves it, then the plan is asked for.
            f->vencimento->setFocus();
            f->vencimento->setDate(vencimento);
            f->parcelas->setFocus();
            clicar(f, "bntAddPagmento");
            TDataSet *t = formBanco->qTempReceber;
            // isOpen guards the loop for rows where no plan was made.
            for (t->first(); t->isOpen() && !t->eof(); t->next())
                totais << t->fieldTexto("T_REC_VR_TOTAL");
            f->close();
            return 0;
        });
        {
            TformModuloReceberParcelas f(sessao(), formBanco->qReceber);
            executarModal(&f);
        }
        // With no warning, the first text is the cancel question that close raises, and the first
        // installment's total is checked; otherwise the warning comes first and no plan exists.
        if (aviso.isEmpty()) {
            QVERIFY2(m.textos().value(0).startsWith("Tem certeza que deseja cancelar?"), qPrintable(m.textos().join(" | ")));
            QCOMPARE(totais.value(0), parcela);
        } else {
            QCOMPARE(m.textos().value(0), aviso);
            QCOMPARE(m.vistas().value(0).tipo, mensagem::Tipo::Aviso);
            QVERIFY(totais.isEmpty());
        }
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM RECEBER").toInt(), 0);
    }

    // The printed list counts what is still open of the open installments: one received
    // with interest does not lower it.
    void listaImpressaSomaSoOQueFaltaReceber()
    {
        BancoTeste b;
        prepararBase(b);
        // The report design must sit in the test database's program folder for preparar to find
        // it.
        copiarListaReceber(b.pasta().caminho());
        // J1 received 27,35 of 26,65, more than its total, so it adds nothing rather than -0,70;
        // A1 leaves 20,00 - 6,87 = 13,13 and A2 5,00, so 13,13 + 5,00 = 18,13.
        parcela(b, "J1", 26.65, 27.35, QDate(2024, 2, 10));
        parcela(b, "A1", 20.00, 6.87, QDate(2024, 3, 10));
        parcela(b, "A2", 5.00, 0, QDate(2024, 4, 10), 0, 0, 2);
        formBanco->qReceber->setSQL("SELECT * FROM RECEBER ORDER BY REC_CODIGO");
        formBanco->qReceber->open();
        Mensagens m;
        TformModuloRelatorios form;
        relatorio::Documento doc;
        QVERIFY2(form.preparar(TformModuloRelatorios::arqContasReceber, doc), qPrintable(m.textos().join(" | ")));
        QStringList textos;
        for (const relatorio::Pagina &p : doc.paginas)
            for (const relatorio::Operacao &o : p.ops)
                textos << o.texto;
        QVERIFY2(textos.contains("Saldo a receber: R$ 18,13"), qPrintable(textos.join(" | ")));
        // Preparing the report leaves qReceber with all three rows.
        QCOMPARE(formBanco->qReceber->recordCount(), 3);
    }

    void editorNovoLancamento()
    {
        BancoTeste b;
        prepararBase(b);
        Mensagens m;
        m.responder({true});
        QString vencimentoProposto, totalProposto;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberEditar *>(d);
            f->ed_conta->setEditText("SERVICOS");
            QTest::keyClicks(f->ed_documento, "os-9");
            // Select-all makes "2" replace the client code the editor proposed.
            f->ed_codigo_cliente->selectAll();
            QTest::keyClicks(f->ed_codigo_cliente, "2");
            f->ed_valor_custo->selectAll();
            QTest::keyClicks(f->ed_valor_custo, "50");
            f->ed_obs->setFocus();
            QTest::keyClicks(f->ed_obs, "conserto");
            f->bntConfirmar->click(); // no due date yet
            // Entering the due date field proposes a month from today; entering the total field
            // proposes the cost, 50,00.
            f->ed_dt_vencimento->setFocus();
            vencimentoProposto = f->ed_dt_vencimento->text();
            f->ed_valor_total->setFocus();
            totalProposto = f->ed_valor_total->text();
            f->bntConfirmar->click();
            return 1;
        });
        TformModuloReceber browser(sessao());
        browser.contas()->open();
        browser.adicionarUmLancamento();
        QCOMPARE(m.textos().value(0), QString("Informe da data de vencimento."));
        QCOMPARE(vencimentoProposto, QDate::currentDate().addMonths(1).toString("dd/MM/yyyy"));
        QCOMPARE(totalProposto, QString("50,00"));
        const auto l = b.linhas("SELECT REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_VR_TOTAL, REC_FUNCIONARIO, REC_DT_EMISSAO FROM RECEBER");
        QCOMPARE(l.size(), 1);
        // A single installment "1/1", the document upper case, client 2, total 50, employee 1,
        // issued today.
        QCOMPARE(l[0][0].toString(), QString("1/1"));
        QCOMPARE(l[0][1].toString(), QString("OS-9"));
        QCOMPARE(l[0][2].toInt(), 2);
        QCOMPARE(l[0][3].toDouble(), 50.0);
        QCOMPARE(l[0][4].toInt(), 1);
        QCOMPARE(l[0][5].toDate(), QDate::currentDate());
    }

    void editorRecusaTotalZeroEMostraDica()
    {
        BancoTeste b;
        prepararBase(b);
        // An installment whose total is zero, so confirming the editor must refuse it.
        parcela(b, "D4", 0, 0, QDate::currentDate());
        formBanco->qReceber->open();
        Mensagens m;
        m.responder({true});
        bool datasTravadas = false;
        QString focoDepoisDaDica;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberEditar *>(d);
            // The editor shows the receipt date and time as read-only.
            datasTravadas = f->ed_dt_recebimento->isReadOnly() && f->ed_hr_recimento->isReadOnly();
            f->bntConfirmar->click();
            // Clicking the received amount shows the hint, then the focus is expected on the
            // commission field.
            QTest::mouseClick(f->valor_recebido, Qt::LeftButton);
            focoDepoisDaDica = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            f->close();
            return 0;
        });
        TformModuloReceber browser(sessao());
        browser.show(); // lists the installments, as opened from the menu
        browser.bntEditar->click();
        QVERIFY(datasTravadas);
        QCOMPARE(m.textos().value(0), QString("ATENÇÃO: O \"Valor Total\" não ser ser igual ou menor a zero!"));
        QCOMPARE(m.vistas().value(0).tipo, mensagem::Tipo::Informacao);
        QCOMPARE(m.textos().value(1), QString("ATENÇÃO: Para alterar o valor recebido feche essa janela e clique em \"Receber\""));
        QCOMPARE(focoDepoisDaDica, QString("ed_vr_comissao"));
        QCOMPARE(b.escalar("SELECT REC_VR_TOTAL FROM RECEBER").toDouble(), 0.0);
    }

    void navegadorFiltros()
    {
        BancoTeste b;
        prepararBase(b);
        const QDate hoje = QDate::currentDate();
        // Next year's March and April are neither overdue nor due today, so only ATRASO and HOJE
        // react to those filters.
        const int ano = hoje.year() + 1;
        parcela(b, "MAR1", 100, 0, QDate(ano, 3, 1));
        parcela(b, "MAR31", 100, 100, QDate(ano, 3, 31));
        parcela(b, "ABR1", 100, 0, QDate(ano, 4, 1));
        // ATRASO is due yesterday and partly received; HOJE is due today, for client 2 and account
        // SERVICOS.
        parcela(b, "ATRASO", 100, 60, hoje.addDays(-1));
        parcela(b, "HOJE", 100, 0, hoje, 0, 0, 2, "SERVICOS");
        Mensagens m;
        TformModuloReceber f(sessao());
        f.show();
        QCOMPARE(f.contas()->recordCount(), 5); // no initial-list setting: everything
        QCOMPARE(f.exibindo->text(), QString("Exibindo todas as contas A Receber."));
        // Two distinct accounts, VENDAS and SERVICOS, fill the account list.
        QCOMPARE(f.ed_conta->count(), 2);
        f.datainicial->setDate(QDate(ano, 3, 1));
        f.datafinal->setDate(QDate(ano, 3, 31));
        // March 1 to 31 keeps MAR1 and MAR31, the received one included, and leaves ABR1 out.
        f.bntFiltrarDatas->click();
        QCOMPARE(f.contas()->recordCount(), 2);
        QCOMPARE(f.exibindo->text(), QString("Exibindo todas as contas existentes que vencerá entre: 01/03/%1 e 31/03/%1.").arg(ano));
        // Overdue only.
        f.checaTodas->setChecked(false);
        f.ChecaAtrasadas->setChecked(true);
        QCOMPARE(f.contas()->recordCount(), 1);
        QCOMPARE(f.contas()->fieldTexto("REC_DOCUMENTO"), QString("ATRASO"));
        QCOMPARE(f.campo_filtro, QString(" AND REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO < CURRENT_DATE ORDER BY REC_DT_EMISSAO DESC"));
        f.datainicial->setDate(QDate(ano, 3, 1));
        // Overdue within March finds nothing, so the no-results notice is shown.
        f.bntFiltrarDatas->click();
        QCOMPARE(f.exibindo->text(), QString("Exibindo todas as contas Atrasadas que vencerá entre: 01/03/%1 e 31/03/%1.").arg(ano));
        QCOMPARE(m.textos().last(), kNenhum);
        // Due today is dropped by a date search.
        f.checaVenceHoje->setChecked(true);
        QVERIFY(!f.ChecaAtrasadas->isChecked());
        QCOMPARE(f.contas()->recordCount(), 1);
        // A date search unticks due-today; today - 5 to 31/12 of next year holds all five.
        f.datainicial->setDate(hoje.addDays(-5));
        f.datafinal->setDate(QDate(ano, 12, 31));
        f.bntFiltrarDatas->click();
        QVERIFY(!f.checaVenceHoje->isChecked());
        QCOMPARE(f.contas()->recordCount(), 5);
        // Document and account searches with the current filter, values bound as typed.
        f.ed_documento->setText("X' OR '1'='1");
        f.bntPesquisaNumero->click();
        QCOMPARE(f.contas()->recordCount(), 0);
        f.ed_documento->setText("MAR31");
        f.bntPesquisaNumero->click();
        QCOMPARE(f.contas()->recordCount(), 1);
        // Unticking the last status leaves the caption of the previous filter, as the filter routine keeps it.
        QCOMPARE(f.exibindo->text(), QString("Exibindo todas as contas Vencendo Hoje com o Documento: MAR31."));
        // Only HOJE is in SERVICOS.
        f.ed_conta->setEditText("SERVICOS");
        QTest::mouseClick(f.PesquisarConta, Qt::LeftButton);
        QCOMPARE(f.contas()->recordCount(), 1);
        // Client search through the pick-mode search.
        uPesquisas::clientes() = [](QWidget *, const TSessao &) { return uPesquisas::Escolha{2, "BRUNO"}; };
        QTest::mouseClick(f.PesquisarCliente, Qt::LeftButton);
        QCOMPARE(f.ed_cliente_nome->text(), QString("BRUNO"));
        QCOMPARE(f.contas()->recordCount(), 1);
        QCOMPARE(f.exibindo->text(), QString("Exibindo todas as contas Vencendo Hoje para o cliente: BRUNO."));
        // Back to all five.
        f.bntTodos->click();
        QCOMPARE(f.contas()->recordCount(), 5);
    }

    // Document and account searches of both installment browsers: texts past
    // the column, accents, trailing blanks.
    void pesquisasComTextosHostis_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        const QStringList nada;
        for (const char *janela : {"receber", "pagar"}) {
            // PAG_DOCUMENTO holds 10 characters, REC_DOCUMENTO 25; REC_CONTA is fixed text of 30, PAG_CONTA varying.
            const int documento = QByteArray(janela) == "pagar" ? 10 : 25;
            // Adds the named row, fills the window column and returns the row for the remaining
            // columns.
            auto linha = [janela](const char *nome) -> QTestData & { return QTest::addRow("%s %s", janela, nome) << QString::fromLatin1(janela); };
            linha("documento") << "documento" << "NF-10" << QStringList{"NF-10"};
            linha("documento acentuado") << "documento" << QStringLiteral("AÇÃO Nº 5") << QStringList{QStringLiteral("AÇÃO Nº 5")};
            linha("documento maior que a coluna") << "documento" << QString(documento + 1, QLatin1Char('N')) << nada;
            // Texts far past the column find nothing, trailing blanks are ignored, and the
            // accented account finds the accented document's row.
            linha("documento de dez mil") << "documento" << QString(10000, QLatin1Char('N')) << nada;
            linha("documento e dez mil brancos") << "documento" << "NF-10" + QString(10000, QLatin1Char(' '))
                                                 << QStringList{"NF-10"};
            linha("documento com aspas") << "documento" << "X' OR '1'='1" << nada;
            linha("conta") << "conta" << "SERVICOS" << QStringList{"NF-10"};
            linha("conta acentuada") << "conta" << QStringLiteral("ALUGUÉIS") << QStringList{QStringLiteral("AÇÃO Nº 5")};
            linha("conta maior que a coluna") << "conta" << QString(31, QLatin1Char('S')) << nada;
            linha("conta de dez mil") << "conta" << QString(10000, QLatin1Char('S')) << nada;
        }
    }
    void pesquisasComTextosHostis()
    {
        QFETCH(QString, janela);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        BancoTeste b;
        prepararBase(b);
        const bool pagar = janela == QLatin1String("pagar");
        const QString insercao = pagar ? QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, "
                                                        "PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, PAG_VR_TOTAL, PAG_VR_PAGO) "
                                                        "VALUES (?, ?, 1, '2024-01-10', '09:00', '2030-01-10', 50, 0)")
                                       : QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                                        "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) "
                                                        "VALUES (?, ?, 1, '2024-01-10', '09:00', '2030-01-10', 50, 0)");
        if (pagar)
            b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME) VALUES (1, 'DISTRIBUIDORA')");
        // Three rows per table, one accented pair among them.
        for (const auto &[conta, documento] : {std::pair{"SERVICOS", "NF-10"}, std::pair{"ALUGUÉIS", "AÇÃO Nº 5"}, std::pair{"VENDAS", "OUTRO"}})
            b.executar(insercao, {QString::fromUtf8(conta), QString::fromUtf8(documento)});
        Mensagens m;
        std::unique_ptr<QDialog> f;
        if (pagar)
            f = std::make_unique<TformModuloPagar>(sessao());
        else
            f = std::make_unique<TformModuloReceber>(sessao());
        f->show();
        // Waits until the window is on screen so the clicks reach its widgets.
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // Widgets are found by object name so the same code drives both browsers; the account
        // search is a clickable label.
        if (campo == QLatin1String("documento")) {
            f->findChild<QLineEdit *>("ed_documento")->setText(texto);
            QTest::mouseClick(f->findChild<QPushButton *>("bntPesquisaNumero"), Qt::LeftButton);
        } else {
            f->findChild<QComboBox *>("ed_conta")->setEditText(texto);
            QTest::mouseClick(f->findChild<QLabel *>("PesquisarConta"), Qt::LeftButton);
        }
        // The browser's own data set, read after the search.
        TDataSet *r = static_cast<TParcelasNavegador *>(f.get())->contas();
        QVERIFY(r->isOpen());
        QStringList achados;
        for (r->first(); !r->eof(); r->next())
            achados << r->fieldTexto(pagar ? "PAG_DOCUMENTO" : "REC_DOCUMENTO");
        QCOMPARE(achados, esperado);
        // Nothing found is the plain notice, never an engine error.
        QCOMPARE(m.textos(), esperado.isEmpty() ? QStringList{kNenhum} : QStringList());
    }

    void coresDasParcelas()
    {
        const QDate hoje(2024, 5, 10);
        // Received in full with an earlier due date, due yesterday partly received, and due today
        // partly received each give their own colour; today is passed in.
        QCOMPARE(uReceberComum::corParcela(100, 100, QDate(2024, 5, 1), hoje), QColor(213, 255, 213));
        QCOMPARE(uReceberComum::corParcela(100, 60, QDate(2024, 5, 9), hoje), QColor(255, 191, 191));
        QCOMPARE(uReceberComum::corParcela(100, 60, QDate(2024, 5, 10), hoje), QColor(255, 231, 185));
        BancoTeste b;
        prepararBase(b);
        parcela(b, "V", 100, 60, QDate::currentDate().addDays(-1));
        TformModuloReceber f(sessao());
        f.show();
        TGridModel *mod = f.ExibeDados->fonte()->modelo();
        // The grid's background for the row due yesterday matches the colour corParcela gives that
        // case.
        QCOMPARE(mod->data(mod->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 191, 191));
    }

    void apagarParcialmenteRecebidaMantemCaixa()
    {
        BancoTeste b;
        prepararBase(b);
        // 40 of 100 received, with a cash row of 40 for it.
        parcela(b, "P", 100, 40, QDate::currentDate());
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('VENDAS', 40, 40)");
        Mensagens m;
        m.responder({true});
        TformModuloReceber f(sessao());
        f.show();
        // One yes for the delete question.
        f.bntApagar->click();
        QCOMPARE(m.textos(), (QStringList{"Tem certeza que deseja apagar definivamente esta conta? Dica: para receber clique em \"Receber\"",
                                          "Conta excluída com sucesso!"}));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM RECEBER").toInt(), 0);
        // Deleting the installment leaves the cash row of the amount already received.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
        // An empty list: every action reports the no-results message.
        m.limpar();
        f.bntReceber->click();
        f.bntEditar->click();
        f.bntApagar->click();
        QCOMPARE(m.textos(), (QStringList{kNenhum, kNenhum, kNenhum}));
    }

    void jaRecebidaNaoRecebeDeNovo()
    {
        BancoTeste b;
        prepararBase(b);
        parcela(b, "Q", 100, 100, QDate::currentDate());
        Mensagens m;
        TformModuloReceber f(sessao());
        f.show();
        f.bntReceber->click();
        // Fully received: only this notice is shown, with no question.
        QCOMPARE(m.textos(), QStringList{"Esta conta já foi recebida. Se tiver algum dado errado edite-a!"});
    }

    void listaInicialDaConfiguracao()
    {
        BancoTeste b;
        prepararBase(b);
        parcela(b, "A", 100, 100, QDate::currentDate());
        parcela(b, "B", 100, 0, QDate::currentDate());
        // With this setting the browser opens on open installments only, so B alone is listed.
        b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formReceber_SELECT_INICIAL', 'À RECEBER')");
        formBanco->qConfiguracoes->refresh();
        TformModuloReceber f(sessao());
        f.show();
        QCOMPARE(f.contas()->recordCount(), 1);
        QCOMPARE(f.contas()->fieldTexto("REC_DOCUMENTO"), QString("B"));
    }
};

QTEST_MAIN(TstReceber)
#include "tst_receber.moc"
