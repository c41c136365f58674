// The running balance of the cash book: one writer, and four machines at once
// through the Firebird server.
#include "contas/uCaixa.h"
#include "dados/uSenhas.h"
#include "cashbook/uModuloCaixaConferir.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "cashbook/uModuloCaixaLivro.h"
#include "cashbook/uModuloCaixaEditar.h"
#include "core/uGlobais.h"
#include "platform/uModal.h"
#include "core/uBanco.h"
#include "platform/uAmbiente.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QTest>
#include <QTime>
#include <cmath>

using namespace tqteste;

namespace {

// Builds a posting on account VENDA stamped with the current time, with the four amounts converted
// from reais and employee 1. That employee is the one prepararUsuario inserts, so postings pass
// the employee check. It carries one origin of kind manual whose other fields are
// value-initialized. Tests that need another date overwrite quando afterwards.
uCaixa::TLancamentoCaixa novoLancamento(double entrada, double saida, double rjuros = 0, double pjuros = 0)
{
    uCaixa::TLancamentoCaixa l;
    l.conta = QStringLiteral("VENDA");
    l.quando = QDateTime::currentDateTime();
    l.entrada = TDinheiro::deReais(entrada);
    l.saida = TDinheiro::deReais(saida);
    l.rjuros = TDinheiro::deReais(rjuros);
    l.pjuros = TDinheiro::deReais(pjuros);
    l.funcionario = 1;
    l.origens = {{QString::fromLatin1(uCaixa::origem::kManual), {}, {}, {}, {}}};
    return l;
}

// One machine of the concurrency test: a separate process with its own connection.
int escritor(const QString &pasta, int quantos, int semente)
{
    // Points the program-folder hook at the folder the parent process passed, so that conectar in
    // this child process opens the parent's test database.
    ambiente::ganchos().pastaPrograma = [pasta] { return pasta; };
    // This process runs no test slot, so it creates the global formBanco itself; lancar below goes
    // through its Banco().
    formBanco = new TformBanco();
    try {
        formBanco->conectar();
        for (int i = 0; i < quantos; ++i) {
            // Seeds run 1 to 4 and i stays below 250, so the k ranges never overlap. Example: seed
            // 2, i 3 gives k 2003, which yields entrada 10.25 (remainder 1 of 7), saida 9.30 (3 of
            // 5), rjuros 0.10 (2 of 3) and pjuros 0.01 (1 of 2).
            const int k = semente * 1000 + i;
            uCaixa::lancar(novoLancamento((k % 7) * 10.25, (k % 5) * 3.10, (k % 3) * 0.05, (k % 2) * 0.01), formBanco->Banco());
        }
    } catch (const EBancoErro &e) {
        // The parent only checks the exit code, so the message is the only trace of which writer
        // failed and why.
        qWarning("escritor %d: %s", semente, qPrintable(e.mensagem()));
        return 1;
    }
    delete formBanco;
    return 0;
}

} // namespace

// Fills a manual entry the way a user would and confirms it.
void preencher(TformModuloCaixaEditar *f, const QString &entrada, const QString &saida)
{
    // Drives the editor as typed input rather than setters, so the window's own key and focus
    // handling runs. Focus changes matter: entering ed_saida can fill it from the cost. An empty
    // entrada or saida leaves that field as the window set it.
    f->ed_conta->setFocus();
    QTest::keyClicks(f->ed_conta->lineEdit(), "suprimentos");
    QTest::keyClicks(f->ed_documento, "nf 10");
    if (!entrada.isEmpty()) {
        // Selecting first makes the typed text replace the field's current content instead of
        // being appended to it.
        f->ed_entrada->selectAll();
        QTest::keyClicks(f->ed_entrada, entrada);
    }
    if (!saida.isEmpty()) {
        f->ed_saida->selectAll();
        QTest::keyClicks(f->ed_saida, saida);
    }
    f->ed_pagamento->setCurrentIndex(0);
    f->ed_obs->setFocus();
    QTest::keyClicks(f->ed_obs, "compra de material");
}

// Each slot builds its own BancoTeste database and drives modal windows through
// instalarManipuladorModal. Mensagens collects every message shown and answers questions in the
// order given to responder. Assertions then check both the rows stored and the texts shown.
class TstCaixa : public QObject
{
    Q_OBJECT

    void prepararUsuario(BancoTeste &b)
    {
        // Employee 1 is the default the editor preselects (FUNCIONARIO PADRAO) and the one
        // novoLancamento uses. Employee 2 only gives the list a second name.
        b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (1, 'FUNCIONARIO PADRAO', 1)");
        b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (2, 'ANA', 1)");
        // Reopens the employee list and the cash dataset so the forms opened afterwards see the
        // rows just inserted.
        formBanco->qFuncionarios->setSQL("SELECT * FROM FUNCIONARIOS ORDER BY FUN_NOME");
        formBanco->qFuncionarios->open();
        formBanco->qCaixa->open();
    }

private slots:
    // Clears the handler after every slot; otherwise a later dialog would call a lambda whose
    // captured locals are gone.
    void cleanup() { instalarManipuladorModal({}); }

    void janelaAdicionaComSaldoDoMomento()
    {
        BancoTeste b;
        prepararUsuario(b);
        Mensagens m;
        int itensConta = -1;
        instalarManipuladorModal([&](QDialog *d) -> int {
            // Immediately invoked void lambda: QCOMPARE and QVERIFY expand to a bare return, which
            // the int-returning handler cannot hold. A failed check skips the rest of the steps,
            // including the confirm click.
            [&] {
            auto *f = qobject_cast<TformModuloCaixaEditar *>(d);
            itensConta = f->ed_conta->count();
            // The book is empty, so the balance shown starts at 0,00.
            QCOMPARE(f->ed_saldo_caixa->text(), QString("0,00"));
            // Worked out when posted: shown, never typed (a typed one was dropped).
            QVERIFY(f->ed_saldo_caixa->isReadOnly());
            preencher(f, "150,50", "");
            f->ed_juros_recebidos->selectAll();
            QTest::keyClicks(f->ed_juros_recebidos, "2,5");
            // Shown balance 0 + 150,50 + 2,50 = 153,00.
            QCOMPARE(f->ed_saldo_caixa->text(), QString("153,00"));
            // Another machine posts before this one confirms.
            b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('OUTRA', 10, 10)");
            f->bntConfirmar->click();
            }();
            return 1;
        });
        QVERIFY2(TformModuloCaixaEditar::adicionar(nullptr, sessao(), formBanco->qCaixa), qPrintable(m.textos().join(" | ")));
        // Counted before typing, so it reflects only what the window loaded for an empty book.
        QCOMPARE(itensConta, 1); // an empty book gives one empty line
        // The question shows the amounts typed; the balance is the one of the moment of saving.
        QCOMPARE(m.textos(), (QStringList{"Confirmar salvamento de dados desta conta?\n\nEntrada: R$ 150,50\nJuros Rec.: R$ 2,50",
                                          "Dados salvos com sucesso!"}));
        QCOMPARE(m.vistas().last().tipo, mensagem::Tipo::Simples);
        // The OUTRA row is excluded so only the row saved through the window is checked.
        const auto l = b.linhas("SELECT CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_ENTRADA, CAIXA_RJUROS, CAIXA_VATUAL, "
                                "CAIXA_FUNCIONARIO, CAIXA_OBS FROM CAIXA WHERE CAIXA_CONTA <> 'OUTRA'");
        QCOMPARE(l.size(), 1);
        // Typed in lower case, stored upper case for account and document; the observation at
        // index 6 keeps its case.
        QCOMPARE(l[0][0].toString(), QString("SUPRIMENTOS"));
        QCOMPARE(l[0][1].toString(), QString("NF 10"));
        QCOMPARE(l[0][2].toDouble(), 150.5);
        // 163 rather than the 153 shown: the balance is taken from the row inserted meanwhile.
        QCOMPARE(l[0][4].toDouble(), 163.0); // 10 + 150,50 + 2,50
        QCOMPARE(l[0][5].toInt(), 1);
        QCOMPARE(QString::fromUtf8(l[0][6].toByteArray()), QString("compra de material"));
        // After saving, the shared dataset is back in browsing state, not left in insert.
        QCOMPARE(formBanco->qCaixa->estado(), TDataSet::Navegando);
    }

    // PIX is offered as a payment method, typed or picked, and stored as such.
    void pixEntreAsFormasDePagamento()
    {
        BancoTeste b;
        prepararUsuario(b);
        Mensagens m;
        QStringList formas;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloCaixaEditar *>(d);
            // Collects every offered method before anything is chosen, so the failure message
            // below can list them.
            for (int i = 0; i < f->ed_pagamento->count(); ++i)
                formas << f->ed_pagamento->itemText(i);
            preencher(f, "80", "");
            // findText returns -1 when PIX is absent; the check on formas then reports the list.
            f->ed_pagamento->setCurrentIndex(f->ed_pagamento->findText(QStringLiteral("PIX")));
            f->bntConfirmar->click();
            return 1;
        });
        QVERIFY2(TformModuloCaixaEditar::adicionar(nullptr, sessao(), formBanco->qCaixa), qPrintable(m.textos().join(" | ")));
        QVERIFY2(formas.contains(QStringLiteral("PIX")), qPrintable(formas.join('|')));
        QCOMPARE(b.escalar("SELECT CAIXA_FPAGAMENTO FROM CAIXA").toString(), QStringLiteral("PIX"));
    }

    void custoViraSaidaEZeroERecusado()
    {
        BancoTeste b;
        prepararUsuario(b);
        // Starting balance 500, so the shown balance can be followed as the cost is typed.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('A', 500, 500)");
        Mensagens m;
        // Answers the two cancel questions: no to the first close, yes to the second. The
        // zero-amount warning takes no answer.
        m.responder({false, true}); // keep the window once, then leave
        instalarManipuladorModal([&](QDialog *d) -> int {
            [&] {
            auto *f = qobject_cast<TformModuloCaixaEditar *>(d);
            preencher(f, "", "");
            f->ed_Vr_Custo->selectAll();
            QTest::keyClicks(f->ed_Vr_Custo, "100");
            QCOMPARE(f->ed_saldo_caixa->text(), QString("500,00")); // the cost alone changes nothing
            f->ed_saida->setFocus();
            // Moving focus into ed_saida copies the cost into it, and the balance then drops 500 -
            // 100 = 400.
            QCOMPARE(f->ed_saida->text(), QString("100,00"));
            QCOMPARE(f->ed_saldo_caixa->text(), QString("400,00"));
            f->ed_saida->selectAll();
            // Replacing the exit with 0 leaves both entrada and saida at zero, which confirm
            // refuses with the warning below.
            QTest::keyClicks(f->ed_saida, "0");
            f->bntConfirmar->click();
            f->close(); // No: stays
            f->close(); // Yes: discarded
            }();
            return 0;
        });
        QVERIFY(!TformModuloCaixaEditar::adicionar(nullptr, sessao(), formBanco->qCaixa));
        QCOMPARE(m.textos(), (QStringList{"ATENÇÃO: O valor de Entrada ou Saída tem que ser maior que zero!",
                                          "Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!",
                                          "Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"}));
        // Only the seeded row remains: the refused entry and the discarded window stored nothing.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
    }

    void funcionarioInexistenteERecusado()
    {
        BancoTeste b;
        prepararUsuario(b);
        Mensagens m;
        // Yes to the cancel question raised by close after the refusal.
        m.responder({true});
        QString foco;
        instalarManipuladorModal([&](QDialog *d) -> int {
            [&] {
            auto *f = qobject_cast<TformModuloCaixaEditar *>(d);
            preencher(f, "10", "");
            QCOMPARE(f->ed_funcionario->currentText(), QString("FUNCIONARIO PADRAO"));
            f->ed_funcionario_codigo->selectAll();
            // No employee 99 exists; only codes 1 and 2 were inserted.
            QTest::keyClicks(f->ed_funcionario_codigo, "99");
            f->bntConfirmar->click();
            // Taken right after the refusal, to check that focus was sent back to the code field.
            foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            f->close();
            }();
            return 0;
        });
        // The return value is not checked; the messages, the focus and the empty table carry the
        // result.
        TformModuloCaixaEditar::adicionar(nullptr, sessao(), formBanco->qCaixa);
        QCOMPARE(m.textos().first(), QString("Informe o funcionário."));
        QCOMPARE(foco, QString("ed_funcionario_codigo"));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 0);
    }

    // An edit brings the later balances in line; a balance typed in the edit is kept and
    // the rows after it follow it.
    void edicaoAcertaOsSaldos_data()
    {
        QTest::addColumn<QString>("saldoDigitado");
        QTest::addColumn<QVector<QVariantList>>("esperado");
        QTest::addColumn<QString>("saldoNaPergunta"); // the balance that will be stored
        // Row A goes from 100 to 80 and B follows: 80 + 50 = 130. With 500 typed, A keeps 500 and
        // B becomes 500 + 50 = 550.
        QTest::newRow("só o valor") << QString() << QVector<QVariantList>{{80.0, 80.0}, {50.0, 130.0}} << "R$ 80,00";
        QTest::newRow("saldo digitado") << QString("500") << QVector<QVariantList>{{80.0, 500.0}, {50.0, 550.0}} << "R$ 500,00";
    }
    void edicaoAcertaOsSaldos()
    {
        QFETCH(QString, saldoDigitado);
        QFETCH(QVector<QVariantList>, esperado);
        QFETCH(QString, saldoNaPergunta);
        BancoTeste b;
        prepararUsuario(b);
        // Editing asks for a password. The handler answers "s1" against a summary of "S1" stored
        // for employee 1.
        b.executar("UPDATE FUNCIONARIOS SET FUN_SENHA = ? WHERE FUN_CODIGO = 1", {uSenhas::resumo(QStringLiteral("S1"))});
        // Both rows share date and time, so their order comes from CAIXA_CODIGO; balances 100 and
        // 150 start out consistent.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_DOCUMENTO, CAIXA_ENTRADA, CAIXA_VATUAL, CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO, CAIXA_OBS) VALUES ('A', CURRENT_DATE, '10:00', 'D1', 100, 100, 1, 'DINHEIRO', 'x')");
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_DOCUMENTO, CAIXA_ENTRADA, CAIXA_VATUAL, CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO, CAIXA_OBS) VALUES ('B', CURRENT_DATE, '10:00', 'D2', 50, 150, 1, 'DINHEIRO', 'y')");
        formBanco->qCaixa->refresh();
        // Positions the shared dataset on row A, the row editar works on.
        QVERIFY(formBanco->qCaixa->locate("CAIXA_CONTA", "A"));
        Mensagens m;
        QString saldoVisto;
        instalarManipuladorModal([&](QDialog *d) -> int {
            // entrarSenha answers the password prompt when this dialog is one; the editor arrives
            // on the next call.
            if (entrarSenha(d, "s1"))
                return 1;
            auto *f = qobject_cast<TformModuloCaixaEditar *>(d);
            f->ed_entrada->selectAll();
            QTest::keyClicks(f->ed_entrada, "80");
            // Read just after typing 80; the check below expects the row's stored 100,00 still
            // shown.
            saldoVisto = f->ed_saldo_caixa->text();
            if (!saldoDigitado.isEmpty()) {
                f->ed_saldo_caixa->setFocus();
                f->ed_saldo_caixa->selectAll();
                QTest::keyClicks(f->ed_saldo_caixa, saldoDigitado);
                // Moving focus off the balance field before confirming so the typed balance is
                // taken.
                f->ed_entrada->setFocus();
            }
            f->bntConfirmar->click();
            return 1;
        });
        const bool salvo = TformModuloCaixaEditar::editar(nullptr, sessao(), formBanco->qCaixa);
        QVERIFY2(salvo, qPrintable(m.textos().join(" | ")));
        QCOMPARE(saldoVisto, QString("100,00"));
        QCOMPARE(b.linhas("SELECT CAIXA_ENTRADA, CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO"), esperado);
        const QString pergunta = m.textos().value(0);
        QVERIFY2(pergunta.startsWith(QStringLiteral("Confirmar salvamento")) && pergunta.endsWith(saldoNaPergunta),
                 qPrintable(pergunta));
        // The question must show the balance that will be stored, never the old 100,00.
        QVERIFY2(!pergunta.contains(QStringLiteral("100,00")), qPrintable(pergunta));
        // Expects no break (0) once the later row has been brought in line.
        QCOMPARE(uCaixa::primeiraQuebra(formBanco->Banco()), 0LL);
    }

    // The third entry's balance was broken before (999,00 where 160,00 belongs): changing the first
    // entry would bring it in line unseen. Nothing is changed; the person is told and offered
    // "Conferir Saldos", which opens on that break.
    void edicaoNaoConsertaQuebraAntigaSemDizer_data()
    {
        QTest::addColumn<bool>("abrirConferir");
        QTest::newRow("não abre") << false;
        QTest::newRow("abre Conferir Saldos") << true;
    }
    void edicaoNaoConsertaQuebraAntigaSemDizer()
    {
        QFETCH(bool, abrirConferir);
        BancoTeste b;
        prepararUsuario(b);
        b.executar("UPDATE FUNCIONARIOS SET FUN_SENHA = ? WHERE FUN_CODIGO = 1", {uSenhas::resumo(QStringLiteral("S1"))});
        const char *sql = "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_DOCUMENTO, CAIXA_ENTRADA, CAIXA_VATUAL, "
                          "CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO, CAIXA_OBS) VALUES (?, CURRENT_DATE, '10:00', 'D', ?, ?, 1, 'DINHEIRO', 'x')";
        // A and B are consistent (100, 150); C holds 999 where 150 + 10 = 160 belongs.
        b.executar(sql, {"A", 100.0, 100.0});
        b.executar(sql, {"B", 50.0, 150.0});
        b.executar(sql, {"C", 10.0, 999.0});
        const auto antes = b.linhas("SELECT CAIXA_ENTRADA, CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO");
        formBanco->qCaixa->refresh();
        QVERIFY(formBanco->qCaixa->locate("CAIXA_CONTA", "A"));
        Mensagens m;
        // Yes to the save question, then the test row's choice for the offer to open Conferir
        // Saldos.
        m.responder({true, abrirConferir});
        qlonglong quebraVista = -1;
        bool corrigirOferecido = false;
        instalarManipuladorModal([&](QDialog *d) -> int {
            if (entrarSenha(d, "s1"))
                return 1;
            // The check window records the break it opened on and whether correcting is enabled,
            // then closes with 0.
            if (auto *c = qobject_cast<TformModuloCaixaConferir *>(d)) {
                quebraVista = c->quebra;
                corrigirOferecido = c->bntCorrigir->isEnabled();
                return 0;
            }
            auto *f = qobject_cast<TformModuloCaixaEditar *>(d);
            f->ed_entrada->selectAll();
            QTest::keyClicks(f->ed_entrada, "80");
            f->bntConfirmar->click();
            return 1;
        });
        QVERIFY(!TformModuloCaixaEditar::editar(nullptr, sessao(), formBanco->qCaixa));
        // Every balance is still as inserted: the edit to A was not saved even though the question
        // was answered yes.
        QCOMPARE(b.linhas("SELECT CAIXA_ENTRADA, CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO"), antes);
        QCOMPARE(m.vistas().size(), 2);
        // The second message names row 3, the old break.
        QVERIFY2(m.textos().at(1).startsWith(uCaixa::textoQuebraAdiante(3)), qPrintable(m.textos().at(1)));
        QVERIFY(m.textos().at(1).endsWith(QStringLiteral("Abrir \"Conferir Saldos\" agora?")));
        QCOMPARE(quebraVista, abrirConferir ? 3 : -1);
        QCOMPARE(corrigirOferecido, abrirConferir);
    }

    // The book runs in date order: a settlement dated days back (on the bank's date), an entry
    // moved back or forward, a back-dated entry removed: every balance is the one of the row
    // before it by date, time and number plus its own movement, the list shows the latest date
    // first and the balance at a date holds nothing dated after it.
    void livroNaOrdemDasDatas_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QVector<QVariantList>>("saldos"); // per row, in date order: day, balance
        // Dates fall in December 2026 so every operation can be placed before, between or after
        // days 10, 11 and 13.
        const auto d = [](int dia) { return QVariant(QDate(2026, 12, dia)); };
        QTest::newRow("quitação datada antes") << "quitar9" << QVector<QVariantList>{{d(9), 300.0}, {d(10), 400.0}, {d(11), 600.0}, {d(13), 650.0}};
        QTest::newRow("lançamento movido para trás") << "mover13para9" << QVector<QVariantList>{{d(9), 50.0}, {d(10), 150.0}, {d(11), 350.0}};
        QTest::newRow("lançamento movido para a frente") << "mover10para14" << QVector<QVariantList>{{d(11), 200.0}, {d(13), 250.0}, {d(14), 350.0}};
        QTest::newRow("excluir o datado antes") << "excluir9" << QVector<QVariantList>{{d(10), 100.0}, {d(11), 300.0}, {d(13), 350.0}};
        // Same-day case: 25 out at 08:00 on day 11 comes before the 10:00 entry, giving 100 - 25 =
        // 75, then 75 + 200 = 275, then 325.
        QTest::newRow("no mesmo dia, mais cedo") << "lancar11cedo" << QVector<QVariantList>{{d(10), 100.0}, {d(11), 75.0}, {d(11), 275.0}, {d(13), 325.0}};
    }
    void livroNaOrdemDasDatas()
    {
        QFETCH(QString, operacao);
        QFETCH(QVector<QVariantList>, saldos);
        BancoTeste b;
        prepararUsuario(b);
        // Banco() is read once and handed to every uCaixa call below.
        const QString c = formBanco->Banco();
        const auto em = [](int dia, int hora = 10) { return QDateTime(QDate(2026, 12, dia), QTime(hora, 0)); };
        const auto lancar = [&](int dia, double entrada, double saida, int hora = 10) {
            uCaixa::TLancamentoCaixa l = novoLancamento(entrada, saida);
            l.quando = em(dia, hora);
            return uCaixa::lancar(l, c);
        };
        // Codes of the day-10 and day-13 postings are kept for the move operations.
        const qlonglong dez = lancar(10, 100, 0);
        lancar(11, 200, 0);
        const qlonglong treze = lancar(13, 50, 0);
        if (operacao == "quitar9") {
            // A receivable instalment of 300 due on day 9. Settling it on day 9 posts 300 dated
            // before every entry, so the row data shows 300, 400, 600 and 650.
            b.executar("INSERT INTO RECEBER (REC_CODIGO, REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                       "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, "
                       "REC_COMISSAO) VALUES (1, 'VENDAS', '1/1', 'NF1', NULL, '2026-11-01', '09:00', '2026-12-09', 0, 300, 0, 1, 0)");
            uContaOperacoes::TQuitacao q;
            q.codigoParcela = 1;
            q.valor = TDinheiro::deReais(300);
            q.formaPagamento = QStringLiteral("PIX");
            q.quando = em(9);
            const TResultado r = uContaOperacoes::quitar(contaReceber(), q, sessao());
            QVERIFY2(r.ok, qPrintable(r.recusa + r.erroBanco));
        } else if (operacao == "mover13para9" || operacao == "mover10para14") {
            const bool para9 = operacao == "mover13para9";
            const qlonglong codigo = para9 ? treze : dez;
            // Reads the stored entry and changes only its date, so the move is the only change
            // alterarLancamento sees.
            uCaixa::TLancamentoCaixa l = uCaixa::lancamento(codigo, c);
            l.quando = em(para9 ? 9 : 14);
            const TResultado r = uContaOperacoes::alterarLancamento(codigo, l, nullptr, sessao());
            QVERIFY2(r.ok, qPrintable(r.recusa + r.erroBanco));
        } else if (operacao == "excluir9") {
            const qlonglong nove = lancar(9, 0, 80);
            // With 80 out on day 9 the later balances drop: -80, 20, 220, 270. The check proves
            // they followed before the deletion.
            QCOMPARE(uCaixa::saldoGravado(treze, c), TDinheiro::deReais(270));
            const TResultado r = uContaOperacoes::excluirLancamento(nove, false, sessao());
            QVERIFY2(r.ok, qPrintable(r.recusa + r.erroBanco));
        } else {
            lancar(11, 0, 25, 8);
        }
        // Ordered by date, time and code, the same order the balances are expected to follow.
        QCOMPARE(b.linhas("SELECT CAIXA_DATA, CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_DATA, CAIXA_HORA, CAIXA_CODIGO"), saldos);
        QCOMPARE(quebraNaOrdemDasDatas(b), QString());
        QCOMPARE(uCaixa::primeiraQuebra(c), 0LL);
        // The balance at a date: what the last row dated on or before it left.
        for (int i = 0; i < saldos.size(); ++i)
            if (i + 1 == saldos.size() || saldos[i][0] != saldos[i + 1][0])
                QCOMPARE(uCaixa::saldoEm(saldos[i][0].toDate(), c), TDinheiro::deReais(saldos[i][1].toDouble()));
        // Day 8 precedes every row, so the balance there is zero.
        QCOMPARE(uCaixa::saldoEm(QDate(2026, 12, 8), c), TDinheiro());
        // The previous balance is the last one in date order. Example: moving day 10 to 14 gives
        // 350, the day-14 row.
        QCOMPARE(uCaixa::saldoAnterior(c), saldos.last()[1].toDouble());
        // The list, newest date first.
        TformModuloCaixaLivro f(sessao());
        f.show();
        // bntTodos is clicked so the list holds every row, not only those of a default period.
        QTest::mouseClick(f.bntTodos, Qt::LeftButton);
        QVector<QVariantList> lista;
        for (f.caixa()->first(); !f.caixa()->eof(); f.caixa()->next())
            lista.prepend({f.caixa()->field("CAIXA_DATA"), f.caixa()->field("CAIXA_VATUAL")});
        QCOMPARE(lista, saldos);
    }

    void cancelarEdicaoDeixaALinhaComoEstava()
    {
        BancoTeste b;
        prepararUsuario(b);
        b.executar("UPDATE FUNCIONARIOS SET FUN_SENHA = ? WHERE FUN_CODIGO = 1", {uSenhas::resumo(QStringLiteral("S1"))});
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_DOCUMENTO, CAIXA_ENTRADA, CAIXA_VATUAL, CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO, CAIXA_OBS) VALUES ('A', CURRENT_DATE, '10:00', 'D1', 100, 100, 1, 'DINHEIRO', 'x')");
        formBanco->qCaixa->refresh();
        // Snapshot of every column, so any change the cancelled edit left would show.
        const auto antes = b.linhas("SELECT * FROM CAIXA");
        Mensagens m;
        m.responder({true});
        instalarManipuladorModal([&](QDialog *d) -> int {
            if (entrarSenha(d, "s1"))
                return 1;
            auto *f = qobject_cast<TformModuloCaixaEditar *>(d);
            f->ed_entrada->selectAll();
            QTest::keyClicks(f->ed_entrada, "999");
            // Clears the document before typing, so the row would read "outro" if the cancel did
            // not hold.
            f->ed_documento->setText("");
            QTest::keyClicks(f->ed_documento, "outro");
            f->close();
            return 0;
        });
        QVERIFY(!TformModuloCaixaEditar::editar(nullptr, sessao(), formBanco->qCaixa));
        QCOMPARE(m.textos(), QStringList{"Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!"});
        QCOMPARE(b.linhas("SELECT * FROM CAIXA"), antes);
        QCOMPARE(formBanco->qCaixa->estado(), TDataSet::Navegando);
        // The dataset shows D1 again, not the typed document, and is back in browsing state.
        QCOMPARE(formBanco->qCaixa->fieldTexto("CAIXA_DOCUMENTO"), QString("D1"));
    }

    void primeiroLancamentoPartirDeZero()
    {
        BancoTeste b;
        QCOMPARE(uCaixa::saldoAnterior(formBanco->Banco()), 0.0);
        uCaixa::lancar(novoLancamento(100, 30, 2.5, 0.5), formBanco->Banco());
        // 100 - 30 + 2.5 - 0.5 = 72, starting from the zero of an empty book.
        QCOMPARE(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA").toDouble(), 72.0);
        QCOMPARE(uCaixa::saldoAnterior(formBanco->Banco()), 72.0);
        QCOMPARE(uCaixa::saldoApos(0.1, 0.2, 0, 0, 0), 0.3);
    }

    void saldoLidoNaHoraDeGravar()
    {
        BancoTeste b;
        // The value a window would show at opening, read before the other machine posts.
        const double visto = uCaixa::saldoAnterior(formBanco->Banco()); // what a window shows at opening: 0
        // Another machine posts meanwhile.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('OUTRA', 20, 20)");
        // The 20 is inserted first; then the posting made with the stale 0 still has its balance
        // read when it is written.
        uCaixa::lancar(novoLancamento(50, 0), formBanco->Banco());
        QCOMPARE(visto, 0.0);
        // 20 + 50 = 70, not the 50 the stale 0 would give.
        QCOMPARE(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CONTA = 'VENDA'").toDouble(), 70.0);
    }

    void falhaDoQueVaiJuntoNaoGravaNada()
    {
        BancoTeste b;
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('A', 10, 10)");
        auto *g = formBanco->qClientesGrupo;
        g->open();
        // The callback's argument is ignored. Posting and both group inserts run inside comSaldo,
        // and the 60-character name makes the second post throw.
        QVERIFY_THROWS_EXCEPTION(EBancoErro, uCaixa::comSaldo([g](double) {
            uCaixa::gravar(novoLancamento(5, 0), formBanco->Banco());
            g->append();
            g->setField("CLI_GRUPO_NOME", "OK");
            g->post();
            g->append();
            g->setField("CLI_GRUPO_NOME", QString(60, 'X')); // refused by the engine
            g->post();
        }, formBanco->Banco()));
        // Drops the group dataset's pending failed insert so it does not linger in the dataset.
        g->cancel();
        // Everything inside comSaldo was undone together: no posting, no origin and not even the
        // first "OK" group remains.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA_ORIGEM").toInt(), 0);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CLIENTES_GRUPO").toInt(), 0);
        // The entry can still be saved.
        uCaixa::lancar(novoLancamento(5, 0), formBanco->Banco());
        // A new posting after the failure works and builds on the seeded 10: 10 + 5 = 15.
        QCOMPARE(b.escalar("SELECT MAX(CAIXA_VATUAL) FROM CAIXA").toDouble(), 15.0);
    }

    void quatroMaquinasAoMesmoTempo()
    {
        // Without a host the test fails when a server is required, otherwise it is skipped.
        if (hostServidor().isEmpty()) {
            if (servidorExigido())
                QFAIL("sem servidor Firebird");
            QSKIP("sem servidor Firebird (TQ_FB_HOST)");
        }
        BancoTeste b(true);
        const QString pasta = b.pasta().caminho();
        QList<QProcess *> maquinas;
        for (int m = 0; m < 4; ++m) {
            auto *p = new QProcess(this);
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            // Re-runs this same executable; main sends "--escritor" with folder, count and seed to
            // escritor, with seeds 1 to 4.
            p->start(QCoreApplication::applicationFilePath(), {"--escritor", pasta, "250", QString::number(m + 1)});
            maquinas << p;
        }
        for (QProcess *p : maquinas) {
            // Up to ten minutes (600000 ms) for each child; any nonzero exit means a database
            // error was caught.
            QVERIFY(p->waitForFinished(600000));
            QCOMPARE(p->exitCode(), 0);
        }
        const auto linhas = b.linhas("SELECT CAIXA_ENTRADA, CAIXA_RJUROS, CAIXA_SAIDA, CAIXA_PJUROS, CAIXA_VATUAL "
                                     "FROM CAIXA ORDER BY CAIXA_DATA, CAIXA_HORA, CAIXA_CODIGO");
        // 4 writers × 250 postings.
        QCOMPARE(linhas.size(), 1000);
        // Cents from llround avoid float drift, so each stored balance must equal the running
        // total exactly.
        qint64 saldo = 0; // in cents, exact
        for (const QVariantList &l : linhas) {
            const auto cent = [](const QVariant &v) { return qint64(std::llround(v.toDouble() * 100)); };
            saldo += cent(l[0]) + cent(l[1]) - cent(l[2]) - cent(l[3]);
            QCOMPARE(cent(l[4]), saldo);
        }
        // The table's net movement must match the last running balance, so no posting was lost or
        // counted twice.
        const qint64 soma = std::llround(
            b.escalar("SELECT SUM(CAIXA_ENTRADA + CAIXA_RJUROS - CAIXA_SAIDA - CAIXA_PJUROS) FROM CAIXA").toDouble() * 100);
        QCOMPARE(saldo, soma);
    }
};

int main(int argc, char **argv)
{
    // Exactly five arguments with "--escritor" run one writer with a non-GUI application; anything
    // else runs the test slots.
    if (argc == 5 && QByteArray(argv[1]) == "--escritor") {
        QCoreApplication app(argc, argv);
        return escritor(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    }
    QApplication app(argc, argv);
    TstCaixa t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_caixa.moc"
