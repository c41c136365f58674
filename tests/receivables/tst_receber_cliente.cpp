// Receivables by client: one payment spread over the client's open installments.
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "platform/uModal.h"
#include "receivables/uModuloReceberCliente.h"
#include "support/uBancoTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tqteste;

namespace {
// Seeds employee 1 and two active clients, code 1 'ANA' and code 2 'BIA', then opens formBanco's
// configuration dataset; every test here calls it before adding its own rows.
void base(BancoTeste &b)
{
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (1, 'FUNCIONARIO PADRAO', 'S', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (1, 'ANA', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (2, 'BIA', 1)");
    formBanco->qConfiguracoes->open();
}
} // namespace

class TstReceberCliente : public QObject
{
    Q_OBJECT
private slots:
    // Clears the modal handler after each test, so a lambda that captured a finished test's locals
    // is never run by the next one.
    void cleanup() { instalarManipuladorModal({}); }

    void receberPorClienteEspalhaDoMaisAntigo()
    {
        BancoTeste b;
        base(b);
        // A prior book row with a balance of 45; the receipt's VENDAS row later shows 200 = 45 +
        // 150 received + 5 interest, so the running balance carries on from it.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('A', 45, 45)");
        // With the generator at 9, the three installments below get codes 10, 11 and 12, which the
        // final check on RECEBER relies on.
        b.executar("SET GENERATOR GEN_RECEBER_ID TO 9");
        // Codes 10 and 11 (this client), 12 (another client).
        b.executar("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO) VALUES (1, '2024-02-01', '10:00', 100, 0, 20, 4)");
        // 30 of this installment's 100 is already received, so client 1 owes 100 + 70 = 170; the
        // cost and commission of both installments add up to 50 and 10 over a total of 200.
        b.executar("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_VR_CUSTO, REC_COMISSAO) VALUES (1, '2024-01-01', '10:00', 100, 30, 30, 6)");
        // Client 2's installment must be left untouched by a receipt for client 1, so code 12
        // stays at 0.
        b.executar("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES (2, '2024-01-01', '10:00', 100, 0)");
        Mensagens m;
        // The single Yes answers the receipt confirmation; the success notice after it needs no
        // answer.
        m.responder({true});
        QString devedorDepois, botao;
        // The handler stands in for the dialog's event loop: it fills the form, receives, reads
        // the debt left and closes.
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberCliente *>(d);
            f->edReceberAgora->setFocus();
            QTest::keyClicks(f->edReceberAgora, "1.50");
            QTest::keyClicks(f->edReceberAgora, "");
            // The amount is set directly in Brazilian form, comma decimals, after the key clicks
            // above.
            f->edReceberAgora->setText("150,00");
            f->edJurosReceber->setText("5,00");
            // Read after the interest is set, so the label shows amount plus interest, 150 + 5 =
            // 155.
            botao = f->bntReceber->text();
            f->ed_pagamento->setCurrentIndex(0);
            f->edContaLacamento->setEditText("VENDAS");
            QTest::keyClicks(f->ed_documento, "rec1");
            f->ed_obs->setPlainText("ACERTO");
            f->bntReceber->click();
            // Read after the receipt: 170 owed less 150 received leaves 20.
            devedorDepois = f->edValorDevido->text();
            f->close(); // after a receipt it closes at once
            return 1;
        });
        {
            // The inner scope destroys the form before the checks read the database.
            TformModuloReceberCliente f(sessao(), 1);
            executarModal(&f);
        }
        QCOMPARE(botao, QString("Receber (R$ 155,00)"));
        QCOMPARE(m.textos().value(0), QString("Confirmar Recebimento de: R$ 150,00 com juros de: R$ 5,00 do cliente: ANA"));
        QCOMPARE(m.textos().value(1), QString("Operação concluída com sucesso!"));
        // Exactly two messages: the confirmation and the success notice.
        QCOMPARE(m.vistas().size(), 2);
        QCOMPARE(devedorDepois, QString("R$ 20,00"));
        // The 150 fills code 10 from 0 to 100 and puts the other 50 on code 11, taking it from 30
        // to 80.
        QCOMPARE(b.linhas("SELECT REC_CODIGO, REC_VR_RECEBIDO FROM RECEBER ORDER BY REC_CODIGO"),
                 (QVector<QVariantList>{{10, 100.0}, {11, 80.0}, {12, 0.0}}));
        const auto cx = b.linhas("SELECT CAIXA_ENTRADA, CAIXA_RJUROS, CAIXA_VATUAL, CAIXA_VCUSTO, CAIXA_VCOMISSAO, CAIXA_FUNCIONARIO FROM CAIXA WHERE CAIXA_CONTA = 'VENDAS'");
        QCOMPARE(cx.size(), 1);
        QCOMPARE(cx[0][0].toDouble(), 150.0);
        QCOMPARE(cx[0][1].toDouble(), 5.0);
        QCOMPARE(cx[0][2].toDouble(), 200.0);
        QCOMPARE(cx[0][3].toDouble(), 37.5); // 50 / 200 = 25 % of 150
        QCOMPARE(cx[0][4].toDouble(), 7.5);  // 10 / 200 = 5 %
        QCOMPARE(cx[0][5].toInt(), 1);
    }

    void receberPorClienteRecusas()
    {
        BancoTeste b;
        base(b);
        b.executar("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES (1, '2024-02-01', '10:00', 100, 0)");
        Mensagens m;
        // No then Yes go to the two close questions at the end, as the comments beside the two
        // closes say.
        m.responder({false, true});
        QString digitado;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberCliente *>(d);
            f->edReceberAgora->setFocus();
            f->edReceberAgora->selectAll();
            // Typed over the selected text; the check below expects the field to hold all five
            // characters.
            QTest::keyClicks(f->edReceberAgora, "1.000");
            digitado = f->edReceberAgora->text();
            // Zero is refused as not positive and nothing is received.
            f->edReceberAgora->setText("0,00");
            f->bntReceber->click();
            // One cent above the 100 owed, refused by the debt limit.
            f->edReceberAgora->setText("100,01");
            f->bntReceber->click();
            f->close(); // No: stays
            f->close(); // Yes
            // Returns 0 because nothing was received.
            return 0;
        });
        {
            TformModuloReceberCliente f(sessao(), 1);
            executarModal(&f);
        }
        QCOMPARE(digitado, QString("1.000")); // every key typed stays
        QCOMPARE(m.textos(), (QStringList{"Informe um valor positivo.", "O valor a receber deve ser menor ou igual ao valor da dívida.",
                                          "Ainda não foi recebido nenhum valor. Deseja realmente fechar?",
                                          "Ainda não foi recebido nenhum valor. Deseja realmente fechar?"}));
        // Neither refused amount reached the book.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 0);
        // A client with nothing open.
        m.limpar();
        // Starts true, so the check below only passes if the handler ran and found the field
        // disabled.
        bool habilitado = true;
        instalarManipuladorModal([&](QDialog *d) -> int {
            habilitado = qobject_cast<TformModuloReceberCliente *>(d)->edReceberAgora->isEnabled();
            // With fechar set, the close asks nothing: the only message expected is the no-debt
            // notice.
            qobject_cast<TformModuloReceberCliente *>(d)->fechar = true;
            d->close();
            return 0;
        });
        {
            // Client 2 has no installment in this test's database.
            TformModuloReceberCliente f(sessao(), 2);
            executarModal(&f);
        }
        QVERIFY(!habilitado);
        QCOMPARE(m.textos(), QStringList{"O cliente \"BIA\" não está em débito."});
    }

    // The charges proposed are those of the installments the amount settles, oldest first: each
    // share's interest pro rata from its own due date and its fine once, shown apart; both are
    // booked as interest received.
    void propoeJurosEMultaDoQueOValorQuita()
    {
        BancoTeste b;
        base(b);
        // Interest 1 % and fine 2 %, the rates the proposed charges below are worked from.
        uConfiguracoes::gravar(QStringLiteral("1,00"), uConfiguracoes::kChaveJurosAtraso);
        uConfiguracoes::gravar(QStringLiteral("2,00"), uConfiguracoes::kChaveMultaAtraso);
        const QDate hoje = QDate::currentDate();
        // Codes 10, 11 and 12 follow in insertion order, matching the comments beside the inserts.
        b.executar("SET GENERATOR GEN_RECEBER_ID TO 9");
        // 10: 64 days late; 11: 10 days late; 12: not due yet.
        const QString sql = QStringLiteral("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                                           "REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES (1, '2024-01-01', '10:00', ?, ?, 0)");
        b.executar(sql, {hoje.addDays(-64), 100});
        b.executar(sql, {hoje.addDays(-10), 200});
        b.executar(sql, {hoje.addDays(20), 100});
        Mensagens m;
        m.responder({true});
        QStringList vistos;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloReceberCliente *>(d);
            // Without the fine field the handler returns at once, vistos stays empty and the
            // comparison below fails rather than dereferencing null.
            auto *multa = f->findChild<QLineEdit *>(QStringLiteral("edMulta"));
            if (!multa)
                return 0;
            // Replaces the whole amount by typing, then records interest, fine and button label
            // after each entry.
            auto digitar = [&](const QString &valor) {
                f->edReceberAgora->setFocus();
                f->edReceberAgora->selectAll();
                QTest::keyClicks(f->edReceberAgora, valor);
                vistos << f->edJurosReceber->text() + QLatin1Char('|') + multa->text() + QLatin1Char('|') + f->bntReceber->text();
            };
            digitar(QStringLiteral("50,00"));  // half of 10
            digitar(QStringLiteral("250,00")); // all of 10 and 150,00 of 11
            digitar(QStringLiteral("400,00")); // all of 11 too, and 12, not due
            // Back to 250 after 400: the charges shown equal the first 250's, so they are worked
            // out again from the amount, not added up.
            digitar(QStringLiteral("250,00"));
            f->ed_pagamento->setCurrentIndex(0);
            f->edContaLacamento->setEditText("VENDAS");
            QTest::keyClicks(f->ed_documento, "rec1");
            f->ed_obs->setPlainText("ACERTO");
            QTest::mouseClick(f->bntReceber, Qt::LeftButton);
            f->close();
            return 1;
        });
        {
            TformModuloReceberCliente f(sessao(), 1);
            executarModal(&f);
        }
        // 50 x 1 % / 30,5 x 64 = 1,05 and 2 % of 50; 100 -> 2,10 + 150 x 1 % / 30,5 x 10 = 0,49;
        // 200 of 11 -> 0,66; nothing on 12.
        QCOMPARE(vistos, (QStringList{QStringLiteral("1,05|1,00|Receber (R$ 52,05)"), QStringLiteral("2,59|5,00|Receber (R$ 257,59)"),
                                      QStringLiteral("2,76|6,00|Receber (R$ 408,76)"), QStringLiteral("2,59|5,00|Receber (R$ 257,59)")}));
        QCOMPARE(m.textos().value(0),
                 QString("Confirmar Recebimento de: R$ 250,00 com juros de: R$ 2,59 e Multa: R$ 5,00 do cliente: ANA"));
        // Interest and fine are booked together: 2,59 + 5,00 = 7,59.
        QCOMPARE(b.linhas("SELECT CAIXA_ENTRADA, CAIXA_RJUROS FROM CAIXA WHERE CAIXA_CONTA = 'VENDAS'"),
                 (QVector<QVariantList>{{250.0, 7.59}}));
        // 100 settles code 10 and 150 goes to code 11; code 12, not due, gets nothing.
        QCOMPARE(b.linhas("SELECT REC_CODIGO, REC_VR_RECEBIDO FROM RECEBER ORDER BY REC_CODIGO"),
                 (QVector<QVariantList>{{10, 100.0}, {11, 150.0}, {12, 0.0}}));
    }
};

QTEST_MAIN(TstReceberCliente)
#include "tst_receber_cliente.moc"
