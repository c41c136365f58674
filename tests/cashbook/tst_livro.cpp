// Cash book browser, cash balance and receivable/payable balance.
#include "cashbook/uModuloBalancoReceberPagar.h"
#include "cashbook/uModuloCaixaConferir.h"
#include "cashbook/uModuloCaixaLivro.h"
#include "cashbook/uModuloCaixaSaldo.h"
#include "contas/uCaixa.h"
#include "contas/uCaixaConsultas.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "documents/uModuloRelatorios.h"
#include "platform/uDataSource.h"
#include "platform/uGrade.h"
#include "platform/uGridModel.h"
#include "platform/uModal.h"
#include "platform/uRelatorioPreview.h"
#include "support/uBancoTeste.h"

#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <tuple>

using namespace tqteste;

namespace {
const QString kNenhum = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

// Seeds employee 1, whom every CAIXA row from the helper names, and two active clients, then opens
// formBanco's qConfiguracoes. The database rows come first, so that dataset opens with them
// already in place.
void base(BancoTeste &b)
{
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (1, 'FUNCIONARIO PADRAO', 'S', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (1, 'ANA', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (2, 'BIA', 1)");
    formBanco->qConfiguracoes->open();
}

// Inserts one CAIXA row at 10:00, paid in DINHEIRO by employee 1. CAIXA_VATUAL is written exactly
// as given and never recomputed, so a test can plant a wrong balance on purpose. CAIXA_CODIGO is
// left to the database, and the tests expect codes 1, 2, 3… in the order of the calls.
void caixa(BancoTeste &b, const QDate &d, double entrada, double saida, double custo, double saldo, const char *obs = "X",
           const char *conta = "VENDAS", const char *doc = "D")
{
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, "
               "CAIXA_VCUSTO, CAIXA_VATUAL, CAIXA_OBS, CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO) VALUES (?, ?, ?, '10:00', ?, ?, ?, ?, ?, 1, 'DINHEIRO')",
               {conta, doc, d, entrada, saida, custo, saldo, obs});
}
} // namespace

// Each private slot is one QtTest case with its own BancoTeste. Slots ending in _data feed rows to
// the slot of the same name.
class TstLivro : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after every test function. Clearing the modal handler keeps a lambda that
    // captured a finished test's locals from answering the next test's dialogs.
    void cleanup() { instalarManipuladorModal({}); }

    // Deleting an entry brings the balances after it in line: the last row follows the first.
    void livroFiltraEApagaEAcertaOsSaldos()
    {
        BancoTeste b;
        base(b);
        const QDate hoje = QDate::currentDate();
        // Entry 1 is 40 days old, so the default period leaves it out. Entries 2 and 3 are today;
        // entry 3 moves 20 in and 20 out, so its balance stays 70.
        caixa(b, hoje.addDays(-40), 100, 0, 0, 100, "VENDA BALCAO");
        caixa(b, hoje, 0, 30, 0, 70, "PAGAMENTO ALUGUEL MARÇO", "DESPESAS", "NF'7");
        caixa(b, hoje, 20, 20, 0, 70, "TROCA");
        Mensagens m;
        TformModuloCaixaLivro f(sessao());
        f.show();
        QCOMPARE(f.caixa()->recordCount(), 3); // everything, whatever the pickers show
        QCOMPARE(f.caixa()->field("CAIXA_CODIGO").toInt(), 3); // newest first
        TGridModel *mod = f.ExibeDados->fonte()->modelo();
        // Newest first: row 0 is entry 3 (entrada and saida), row 1 is entry 2 (saida only) and
        // row 2 is entry 1 (entrada only). Each kind gets its own background colour.
        QCOMPARE(mod->data(mod->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 231, 185));
        QCOMPARE(mod->data(mod->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 191, 191));
        QCOMPARE(mod->data(mod->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(213, 255, 213));
        f.bntFiltrarDatas->click();
        QCOMPARE(f.caixa()->recordCount(), 2);
        // A start date after the end date matches nothing. The window then shows the kNenhum
        // notice instead of an empty grid silently.
        f.datainicial->setDate(hoje.addDays(1));
        f.datafinal->setDate(hoje);
        f.bntFiltrarDatas->click();
        QCOMPARE(f.caixa()->recordCount(), 0);
        QCOMPARE(m.textos().last(), kNenhum);
        // "ALUG" is part of entry 2's memo only. The document search below uses the text with an
        // apostrophe as an exact value.
        f.obs->setText("ALUG");
        f.bntPesquisarCliente->click();
        QCOMPARE(f.caixa()->recordCount(), 1);
        QCOMPARE(f.caixa()->fieldTexto("CAIXA_CONTA"), QString("DESPESAS"));
        f.ed_documento->setText("NF'7");
        f.bntPesquisaNumero->click();
        QCOMPARE(f.caixa()->recordCount(), 1);
        f.bntTodos->click();
        // bntTodos reloads every row, and locate moves the cursor onto entry 2, which is the row
        // bntApagar deletes.
        QVERIFY(f.caixa()->locate("CAIXA_CONTA", "DESPESAS"));
        m.limpar();
        // The confirmation is answered yes through Mensagens. The password dialog goes to the
        // modal handler, which types "s" and returns 1 only when entrarSenha succeeded.
        m.responder({true});
        instalarManipuladorModal([](QDialog *d) -> int { return entrarSenha(d, "s") ? 1 : 0; });
        f.bntApagar->click();
        QCOMPARE(m.textos(), (QStringList{"Tem certeza que deseja apagar definivamente esta movimentação? Isso poderá causar erros na sua previsão de lucro!",
                                          "Movimentação excluída com sucesso!"}));
        // Once entry 2 (saida 30) is gone, entry 3 is rebalanced from entry 1: 100 + 20 − 20 =
        // 100, no longer the 70 it was stored with.
        QCOMPARE(b.linhas("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO"), (QVector<QVariantList>{{100.0}, {100.0}}));
    }

    // Every cell of the book shows its whole text, the largest amounts and balances included, on
    // opening and after a reload: the width is the text, the delegate's margins and the grid line.
    void nenhumaCelulaCortada()
    {
        BancoTeste b;
        base(b);
        const QDate hoje = QDate::currentDate();
        caixa(b, hoje, 1000, 0, 0, 1000, "A");
        // 99999999,99 in and a balance of 100000999,99 are the widest texts the grid must fit. The
        // long account name and document widen their columns as well.
        caixa(b, hoje, 99999999.99, 0, 0, 100000999.99, "B", "VENDAS A PRAZO", "NF123456789");
        caixa(b, hoje, 0, 1234567.89, 888888.88, -1234567.89, "C");
        TformModuloCaixaLivro f(sessao());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Collects every visible cell whose text is wider than the cell less the delegate's
        // margins. The margins are twice (focus frame margin + 1), counted for both sides. An
        // empty list means nothing is cut.
        const auto semCorte = [&f] {
            QTableView *v = f.ExibeDados;
            const int margens = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
            const QFontMetrics fm(v->font());
            QStringList cortados;
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                if (v->isColumnHidden(c))
                    continue;
                for (int l = 0; l < v->model()->rowCount(); ++l) {
                    const QModelIndex i = v->model()->index(l, c);
                    const QString t = i.data().toString();
                    if (fm.horizontalAdvance(t) > v->visualRect(i).width() - margens)
                        cortados << t;
                }
            }
            return cortados;
        };
        QCOMPARE(semCorte(), QStringList());
        QCOMPARE(f.caixa()->recordCount(), 3);
        // Reloading rebuilds the model, so the column widths must be worked out again and still
        // fit.
        f.bntTodos->click();
        QCOMPARE(semCorte(), QStringList());
    }

    // The period filter lists the period newest first, and the grouped reports still
    // build their statement from it.
    void filtroDoPeriodoMaisNovoPrimeiro()
    {
        BancoTeste b;
        base(b);
        const QDate hoje = QDate::currentDate();
        caixa(b, hoje, 10, 0, 0, 10, "A", "VENDAS");
        // Entry 2 is dated two months back, outside the default period. It must be missing from
        // both the list and the VENDAS total.
        caixa(b, hoje.addMonths(-2), 20, 0, 0, 30, "B", "VENDAS");
        caixa(b, hoje, 5, 0, 0, 35, "C", "ALUGUEL");
        caixa(b, hoje, 7, 0, 0, 42, "D", "VENDAS");
        Mensagens m;
        TformModuloCaixaLivro f(sessao());
        f.show();
        QTest::mouseClick(f.bntFiltrarDatas, Qt::LeftButton);
        TDataSet *q = f.caixa();
        QList<int> codigos;
        for (q->first(); !q->eof(); q->next())
            codigos << q->field("CAIXA_CODIGO").toInt();
        // Entry 2 is filtered out, and the rest come newest code first.
        QCOMPARE(codigos, (QList<int>{4, 3, 1}));

        // agrupado wraps the window's own SQL in a grouping by CAIXA_CONTA, with the same
        // parameters. ALUGUEL and VENDAS give two groups, and VENDAS sums 10 + 7 = 17.
        const QVector<QVariantList> grupos = b.linhas(
            uCaixaConsultas::agrupado(q->sql(), QStringLiteral("CAIXA_CONTA")) + QStringLiteral(" ORDER BY 1"),
            q->parametros());
        QCOMPARE(grupos.size(), 2);
        QCOMPARE(grupos.at(1).value(0).toString(), QStringLiteral("VENDAS"));
        QCOMPARE(grupos.at(1).value(7).toDouble(), 17.0); // CAIXA_ENTRADA of the period only
        QVERIFY(m.textos().isEmpty());

        // The window hands its own list to the grouped print, which groups it and gives it back.
        b.pasta().copiarDesenhos();
        const QString sql = q->sql();
        QVector<QStringList> impressas;
        // The handler copies the CSV lines from the report preview and returns 0, so nothing is
        // printed and the test can read what would have been.
        instalarManipuladorModal([&](QDialog *d) {
            if (auto *pv = qobject_cast<TRelatorioPreview *>(d))
                impressas = pv->documento().linhasCsv;
            return 0;
        });
        bool achou = false;
        // The action is found by its menu text. achou fails the test if the menu no longer offers
        // it.
        for (QAction *a : f.PopRelatorios->actions())
            if (a->text() == QLatin1String("Lista por Conta...")) {
                achou = true;
                a->trigger();
            }
        QVERIFY(achou);
        QCOMPARE(impressas.size(), 2);
        QVERIFY2(impressas.at(1).join(QLatin1Char('|')).contains(QStringLiteral("VENDAS")),
                 qPrintable(impressas.at(1).join(QLatin1Char('|'))));
        // The total is checked in the report's Brazilian form, 17,00, not 17.00.
        QVERIFY2(impressas.at(1).join(QLatin1Char('|')).contains(QStringLiteral("17,00")),
                 qPrintable(impressas.at(1).join(QLatin1Char('|'))));
        // After printing, the window's dataset has its original SQL and all 3 rows back.
        QCOMPARE(q->sql(), sql);
        QCOMPARE(q->recordCount(), 3);
        QVERIFY2(m.textos().isEmpty(), qPrintable(m.textos().join(QLatin1Char('|'))));
    }

    // A period lists its rows newest first in the book's order (date, time, entry number), rows
    // entered out of date order and moved into it included, however many lie after it.
    void filtroDoPeriodoNaOrdemDasDatas_data()
    {
        // noPeriodo rows go inside March 2020 and depois rows after it. The "muitas" cases put
        // many rows on the same days, so the order has to fall back on time and entry number.
        QTest::addColumn<int>("noPeriodo");
        QTest::addColumn<int>("depois");
        QTest::newRow("poucas, antigo") << 0 << 300;
        QTest::newRow("poucas, recente") << 0 << 0;
        QTest::newRow("muitas, antigo") << 100 << 300;
        QTest::newRow("muitas, recente") << 100 << 0;
    }

    void filtroDoPeriodoNaOrdemDasDatas()
    {
        QFETCH(int, noPeriodo);
        QFETCH(int, depois);
        BancoTeste b;
        base(b);
        // Inserts n rows in one EXECUTE BLOCK. Row i is dated d + (i mod 28) days, from 2 to 29
        // March when d is 2 March, and timed 08:00 + (i·7 mod 600) minutes, which stays between
        // 08:00 and 17:59. Its memo is 'P' followed by i.
        auto lancarDesde = [&b](int n, const QDate &d) {
            b.executar("EXECUTE BLOCK (N INTEGER = ?, D DATE = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                       "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VATUAL, "
                       "CAIXA_FUNCIONARIO, CAIXA_OBS) VALUES ('VENDAS', DATEADD(MOD(:I, 28) DAY TO :D), "
                       "DATEADD(MOD(:I * 7, 600) MINUTE TO TIME '08:00'), 1, 0, 0, 1, 'P' || :I); I = I + 1; END END",
                       {n, d});
        };
        caixa(b, QDate(2020, 3, 10), 10, 0, 0, 10, "A");
        caixa(b, QDate(2020, 3, 5), 10, 0, 0, 20, "B");
        caixa(b, QDate(2020, 2, 29), 10, 0, 0, 30, "C");
        lancarDesde(noPeriodo, QDate(2020, 3, 2));
        // The depois rows start on 1 April, one per day, with no memo. They sit after the period
        // and must never appear in it.
        b.executar("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                   "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VATUAL, "
                   "CAIXA_FUNCIONARIO) VALUES ('VENDAS', DATEADD(:I DAY TO DATE '2020-04-01'), '10:00', 1, 0, 0, 1); "
                   "I = I + 1; END END",
                   {depois});
        caixa(b, QDate(2020, 3, 31), 10, 0, 0, 40, "D"); // posted last, dated in the period
        // E lies on the period's first day, so it counts. F lies before the period.
        caixa(b, QDate(2020, 3, 1), 10, 0, 0, 50, "E");
        caixa(b, QDate(2020, 1, 15), 10, 0, 0, 60, "F"); // posted last, dated before it
        caixa(b, QDate(2020, 5, 2), 10, 0, 0, 70, "G"); // posted last, then moved into the period
        // G is entered in May and then moved to 20 March. It enters the period by its date, though
        // its code is among the newest.
        b.executar("UPDATE CAIXA SET CAIXA_DATA = '2020-03-20' WHERE CAIXA_OBS = 'G'");
        caixa(b, QDate(2020, 3, 10), 10, 0, 0, 80, "I"); // the same day and time as A, entered after it
        // The expected order, sorted here.
        struct Linha { QDate d; QTime h; qlonglong c; QString obs; };
        QVector<Linha> linhas;
        for (const QVariantList &l : b.linhas("SELECT CAIXA_DATA, CAIXA_HORA, CAIXA_CODIGO, CAIXA_OBS FROM CAIXA WHERE "
                                              "CAIXA_DATA BETWEEN '2020-03-01' AND '2020-03-31'"))
            linhas.append({l[0].toDate(), l[1].toTime(), l[2].toLongLong(), l[3].toString()});
        std::sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &c) {
            return std::make_tuple(a.d, a.h, a.c) > std::make_tuple(c.d, c.h, c.c);
        });
        QStringList esperado;
        for (const Linha &l : linhas)
            esperado << l.obs;
        QCOMPARE(esperado.size(), noPeriodo + 6);
        QCOMPARE(esperado.first(), QStringLiteral("D"));
        QVERIFY(esperado.indexOf("I") < esperado.indexOf("A"));

        Mensagens m;
        TformModuloCaixaLivro f(sessao());
        f.show();
        // The pickers are set to the whole of March so the window's filter matches the range used
        // for the expected list.
        f.datainicial->setDate(QDate(2020, 3, 1));
        f.datafinal->setDate(QDate(2020, 3, 31));
        QTest::mouseClick(f.bntFiltrarDatas, Qt::LeftButton);
        TDataSet *q = f.caixa();
        QStringList obs;
        for (q->first(); !q->eof(); q->next())
            obs << q->fieldTexto("CAIXA_OBS");
        QCOMPARE(obs, esperado);
        QVERIFY(m.textos().isEmpty());
    }

    // Document (exact) and description (part of a memo) searches with hostile texts.
    void pesquisasComTextosHostis_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        const QStringList nada;
        // Each row gives the field searched, the text typed and the accounts expected in order. An
        // empty list means nothing may match.
        QTest::newRow("documento") << "documento" << "NF'7" << QStringList{"DESPESAS"};
        QTest::newRow("documento acentuado") << "documento" << QStringLiteral("RECIBO Nº 9") << QStringList{"VENDAS"};
        // 26 characters is longer than the document column. The search must come back empty with
        // the notice, not fail.
        QTest::newRow("documento maior que a coluna") << "documento" << QString(26, QLatin1Char('N')) << nada;
        QTest::newRow("documento de dez mil") << "documento" << QString(10000, QLatin1Char('N')) << nada;
        QTest::newRow("descricao") << "descricao" << "ALUG" << QStringList{"DESPESAS"};
        QTest::newRow("descricao acentuada") << "descricao" << QStringLiteral("MARÇO") << QStringList{"DESPESAS"};
        QTest::newRow("descricao de dez mil") << "descricao" << QString(10000, QLatin1Char('A')) << nada;
        // A 10005-character text made of % signs and "TROCA" must still find the row whose memo is
        // just 'TROCA'.
        QTest::newRow("descricao de dez mil curingas") << "descricao" << QString(10000, QLatin1Char('%')) + "TROCA"
                                                       << QStringList{"VENDAS"};
        // The 9000-Z memo matches a search of exactly its length. One character more finds
        // nothing.
        QTest::newRow("descricao longa existente") << "descricao" << QString(9000, QLatin1Char('Z')) << QStringList{"LONGA"};
        QTest::newRow("descricao mais longa que a existente") << "descricao" << QString(9001, QLatin1Char('Z')) << nada;
    }
    void pesquisasComTextosHostis()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        BancoTeste b;
        base(b);
        const QDate hoje = QDate::currentDate();
        caixa(b, hoje, 0, 30, 0, -30, "PAGAMENTO ALUGUEL MARÇO", "DESPESAS", "NF'7");
        // The accented document and the 9000-character memo go in as bound parameters, so they are
        // stored exactly as written.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, "
                   "CAIXA_VCUSTO, CAIXA_VATUAL, CAIXA_OBS, CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO) "
                   "VALUES ('VENDAS', ?, ?, '10:00', 20, 0, 0, -10, 'TROCA', 1, 'DINHEIRO')",
                   {QStringLiteral("RECIBO Nº 9"), hoje});
        // A memo longer than any text column.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, "
                   "CAIXA_VCUSTO, CAIXA_VATUAL, CAIXA_OBS, CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO) "
                   "VALUES ('LONGA', 'L', ?, '10:00', 10, 0, 0, 0, ?, 1, 'DINHEIRO')",
                   {hoje, QString(9000, QLatin1Char('Z'))});
        Mensagens m;
        TformModuloCaixaLivro f(sessao());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // campo picks the search: the document box with its button, or the description box with
        // its own button.
        if (campo == QLatin1String("documento")) {
            f.ed_documento->setText(texto);
            QTest::mouseClick(f.bntPesquisaNumero, Qt::LeftButton);
        } else {
            f.obs->setText(texto);
            QTest::mouseClick(f.bntPesquisarCliente, Qt::LeftButton);
        }
        TDataSet *c = f.caixa();
        // Even after a 10000-character search the dataset is open, so the loop below reads a
        // result set.
        QVERIFY(c->isOpen());
        QStringList achados;
        for (c->first(); !c->eof(); c->next())
            achados << c->fieldTexto("CAIXA_CONTA");
        QCOMPARE(achados, esperado);
        // Nothing found is the plain notice, never the filter's error.
        QCOMPARE(m.textos(), esperado.isEmpty() ? QStringList{kNenhum} : QStringList());
    }

    void saldoDoPeriodoELucro()
    {
        BancoTeste b;
        base(b);
        const QDate hoje = QDate::currentDate();
        // Entradas 100, saidas 50 + 50 = 100 and custos 60 + 50 = 110 in the period. ed_lucro
        // shows 100 − 110 = −10, which is 40 − 50 + 0 row by row.
        caixa(b, hoje, 100, 0, 60, 115);       // profit +40
        caixa(b, hoje, 0, 50, 50, 65);         // profit -50
        caixa(b, hoje, 0, 50, 0, 15);          // profit unchanged
        // Dated yesterday, so its 15 in is outside the period and left out of ed_entrada. It is
        // still the last row entered.
        caixa(b, hoje.addDays(-1), 15, 0, 0, 15); // entered last, dated before the others
        TformModuloCaixaSaldo f(sessao());
        f.show();
        f.datainicial->setDate(hoje);
        f.datafinal->setDate(hoje);
        f.bntFiltrar->click();
        QCOMPARE(f.ed_lucro->text(), QString("R$ -10,00"));
        QCOMPARE(f.ed_entrada->text(), QString("R$ 100,00"));
        QCOMPARE(f.ed_saida->text(), QString("R$ 100,00"));
        QCOMPARE(f.ed_custo->text(), QString("R$ 110,00"));
        QCOMPARE(f.saldo_atual->text(), QString("R$ 15,00")); // the book's last entry's balance, whatever the period
        QCOMPARE(f.status->text(), QString("Exibindo valores com base nos laçamentos entre as datas: %1 e %1.").arg(hoje.toString("dd/MM/yyyy")));
    }

    // No base rows and no CAIXA rows. Before any filter the totals are blank, while the current
    // balance already reads R$ 0,00.
    void saldoComLivroVazio()
    {
        BancoTeste b;
        TformModuloCaixaSaldo f(sessao());
        f.show();
        QCOMPARE(f.ed_lucro->text(), QString());
        QCOMPARE(f.ed_entrada->text(), QString());
        QCOMPARE(f.saldo_atual->text(), QString("R$ 0,00"));
    }

    void balancoReceberPagar()
    {
        BancoTeste b;
        const QDate hoje = QDate::currentDate();
        // rec and pag insert receivables and payables issued today, with the due date, total and
        // amount already settled.
        auto rec = [&](double total, double recebido, const QDate &v) {
            b.executar("INSERT INTO RECEBER (REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES (CURRENT_DATE, '10:00', ?, ?, ?)",
                       {v, total, recebido});
        };
        auto pag = [&](double total, double pago, const QDate &v) {
            b.executar("INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('LUZ', CURRENT_DATE, '10:00', ?, ?, ?)",
                       {v, total, pago});
        };
        rec(1000, 400, hoje);                  // first day counts
        rec(500, 500, hoje.addDays(3));        // fully received: out
        rec(70, 0, hoje.addMonths(1).addDays(1)); // after the period: out
        pag(300, 0, hoje.addMonths(1));        // last day counts
        pag(80, 80, hoje);                     // fully paid: out
        TformModuloBalancoReceberPagar f(sessao());
        f.show();
        QCOMPARE(f.ed_receber->text(), QString());
        // The boxes stay empty until bntFiltrar runs with the default dates. Open receivables are
        // 1000 − 400 = 600 and open payables 300.
        f.bntFiltrar->click();
        QCOMPARE(f.ed_receber->text(), QString("R$ 600,00"));
        QCOMPARE(f.ed_pagar->text(), QString("R$ 300,00"));
        // ed_lucro is receivables minus payables: 600 − 300 = 300.
        QCOMPARE(f.ed_lucro->text(), QString("R$ 300,00"));
        // A new 1000 payable due today makes payables 1300, so 600 − 1300 = −700 after filtering
        // again.
        pag(1000, 0, hoje);
        f.bntFiltrar->click();
        QCOMPARE(f.ed_lucro->text(), QString("R$ -700,00"));
        // A period two to three years ahead holds nothing. ed_receber shows R$ 0,00, not an empty
        // box.
        f.datainicial->setDate(hoje.addYears(2));
        f.datafinal->setDate(hoje.addYears(3));
        f.bntFiltrar->click();
        QCOMPARE(f.ed_receber->text(), QString("R$ 0,00"));
    }

    // "Conferir Saldos do Caixa" names the first entry out of line; correcting needs the
    // cash key, makes a backup first and brings every later balance in line.
    void conferirECorrigirSaldos_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<bool>("corrige");
        // Employee 1 holds the AdicionarEditarValoresNoCaixa key; employee 2, added in the test,
        // does not.
        QTest::newRow("quem tem a chave") << 1 << true;
        QTest::newRow("sem AdicionarEditarValoresNoCaixa") << 2 << false;
    }
    void conferirECorrigirSaldos()
    {
        QFETCH(int, usuario);
        QFETCH(bool, corrige);
        BancoTeste b;
        base(b);
        b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (2, 'CAIXA', 'S', 1)");
        const QDate d(2016, 3, 10);
        // Correct balances are 100, 70, 120 and 130. Row 3 is planted as 999, and row 4 carries
        // its error on as 999 + 10 = 1009.
        caixa(b, d, 100, 0, 0, 100);
        caixa(b, d, 0, 30, 0, 70);
        caixa(b, d, 50, 0, 0, 999); // changed outside the program
        caixa(b, d, 10, 0, 0, 1009);
        // A kept total changed outside the program too.
        b.executar("UPDATE CAIXA_DIAS SET CD_ENTRADA = CD_ENTRADA + 1");
        Mensagens m;
        QString antes, depois;
        bool corrigivel = false;
        // Runs the whole check inside the modal handler: conferir, note the text and whether
        // Corrigir is enabled, press Corrigir, note the new text, then close.
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloCaixaConferir *>(d);
            if (!f)
                return 0;
            f->bntConferir->click();
            antes = f->resultado->text();
            corrigivel = f->bntCorrigir->isEnabled();
            f->bntCorrigir->click();
            depois = f->resultado->text();
            f->bntFechar->click();
            return 0;
        });
        // Opens the check through the same launcher as the menu, with no parent and a session for
        // the chosen employee.
        uLancadores::lancador(QStringLiteral("MenuConferirSaldos"))(nullptr, sessao(usuario));
        // Corrigir is enabled for both employees. The key is checked only when it is pressed.
        QVERIFY(corrigivel);
        QVERIFY2(antes.contains(QStringLiteral("lançamento nº 3 (10/03/2016, conta \"VENDAS\"): está gravado R$ 999,00, mas "
                                               "deveria ser R$ 120,00")),
                 qPrintable(antes));
        QVERIFY2(antes.contains(QStringLiteral("diferem da recontagem em 1 ponto(s); o primeiro: caixa por dia, 10/03/2016: "
                                               "guardado 4 / 0 / 16100 / ")),
                 qPrintable(antes));
        // Counts backups made before the correction. There must be one with the key and none when
        // permission is refused, so the backup is only made once the key check passes.
        const int copias =
            QDir(b.pasta().caminho() + QStringLiteral("backups")).entryList({QStringLiteral("*antes_de_corrigir_saldos*")}, QDir::Files).size();
        if (corrige) {
            QCOMPARE(depois, QStringLiteral("Todos os saldos do caixa estão corretos.\n\nOs totais guardados para os gráficos e os "
                                            "avisos conferem com os lançamentos e as contas."));
            QCOMPARE(b.linhas("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO"),
                     (QVector<QVariantList>{{100.0}, {70.0}, {120.0}, {130.0}}));
            QCOMPARE(copias, 1);
            QVERIFY2(m.textos().last().startsWith(QStringLiteral("Saldos corrigidos a partir do lançamento nº 3 (2 lançamentos "
                                                                 "conferidos). Totais dos gráficos e dos avisos refeitos.")),
                     qPrintable(m.textos().join('|')));
            // The daily totals are rebuilt from the rows: 100 + 50 + 10 = 160 entrada, undoing the
            // planted +1.
            QCOMPARE(b.escalar("SELECT CD_ENTRADA FROM CAIXA_DIAS").toDouble(), 160.0);
        } else {
            // Without the key the only message is the refusal. Balances, daily totals and the
            // backups folder are left as they were.
            QCOMPARE(m.textos().size(), 1);
            QCOMPARE(m.textos().first().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Você não tem permissão para executar esta ação."));
            QCOMPARE(b.linhas("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO"),
                     (QVector<QVariantList>{{100.0}, {70.0}, {999.0}, {1009.0}}));
            QCOMPARE(b.escalar("SELECT CD_ENTRADA FROM CAIXA_DIAS").toDouble(), 161.0);
            QCOMPARE(copias, 0);
        }
    }

    // A balance typed on a row is a correction of its own: a later change of the row's amounts
    // (entrada 76,98 to 176,98) moves its balance and the later ones by the change, the correction
    // stays what was typed on top, and "Conferir Saldos" lists it with its difference.
    void saldoDigitadoEhUmaCorrecao()
    {
        BancoTeste b;
        base(b);
        // Every uCaixa call below receives the value formBanco->Banco() returns.
        const QString c = formBanco->Banco();
        const QDateTime quando(QDate(2016, 3, 10), QTime(10, 0));
        // Posts through uCaixa::lancar at one fixed moment, with a manual origin and amounts in
        // cents, and returns the new entry's code.
        const auto lancar = [&](qint64 entrada, qint64 saida) {
            uCaixa::TLancamentoCaixa l;
            l.conta = QStringLiteral("VENDAS");
            l.quando = quando;
            l.entrada = TDinheiro::deCentavos(entrada);
            l.saida = TDinheiro::deCentavos(saida);
            l.origens = {{QString::fromLatin1(uCaixa::origem::kManual), {}, {}, {}, {}}};
            return uCaixa::lancar(l, c);
        };
        // The computed balances are 100,00, then 176,98, then 166,98.
        lancar(10000, 0);
        const qlonglong corrigido = lancar(7698, 0);
        const qlonglong depois = lancar(0, 1000);
        // The till held 500,00 after the second row: 323,02 more than the book said.
        uCaixa::TLancamentoCaixa l = uCaixa::lancamento(corrigido, c);
        const TDinheiro digitado = TDinheiro::deCentavos(50000);
        // Passing a typed balance makes this row 500,00 and the next one 500 − 10 = 490,00.
        uCaixa::alterar(corrigido, l, &digitado, c);
        QCOMPARE(uCaixa::saldoGravado(corrigido, c), TDinheiro::deCentavos(50000));
        QCOMPARE(uCaixa::saldoGravado(depois, c), TDinheiro::deCentavos(49000));

        l.entrada = TDinheiro::deCentavos(17698);
        // nullptr means no new typed balance. The +100 entrada gives 100 + 176,98 + 323,02 =
        // 600,00 and 590,00 after it, with no break in the book.
        uCaixa::alterar(corrigido, l, nullptr, c);
        QCOMPARE(uCaixa::saldoGravado(corrigido, c), TDinheiro::deCentavos(60000));
        QCOMPARE(uCaixa::saldoGravado(depois, c), TDinheiro::deCentavos(59000));
        QCOMPARE(uCaixa::primeiraQuebra(c), 0LL);
        // Typed again: one correction, with the new difference.
        const TDinheiro outro = TDinheiro::deCentavos(55000);
        // 550,00 typed on top of the same row replaces the correction with 550 − 276,98 = 273,02.
        // The next row becomes 540,00.
        uCaixa::alterar(corrigido, l, &outro, c);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA_ORIGEM WHERE CO_TIPO = 'CORRECAO'").toInt(), 1);
        QCOMPARE(uCaixa::saldoGravado(depois, c), TDinheiro::deCentavos(54000));

        QString texto;
        instalarManipuladorModal([&](QDialog *d) -> int {
            if (auto *f = qobject_cast<TformModuloCaixaConferir *>(d)) {
                f->bntConferir->click();
                texto = f->resultado->text();
                f->bntFechar->click();
            }
            return 0;
        });
        // With the correction counted, the check reports every balance as right and still lists
        // the entry with its +273,02.
        uLancadores::lancador(QStringLiteral("MenuConferirSaldos"))(nullptr, sessao());
        instalarManipuladorModal({});
        QVERIFY2(texto.startsWith(QStringLiteral("Todos os saldos do caixa estão corretos.")), qPrintable(texto));
        const QString lista = QStringLiteral("correções), com a diferença que cada um soma ao saldo: nº %1 (10/03/2016): "
                                             "+R$ 273,02.")
                                  .arg(corrigido);
        QVERIFY2(texto.contains(lista), qPrintable(texto));
    }
};

// QTEST_MAIN builds the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstLivro)
#include "tst_livro.moc"
