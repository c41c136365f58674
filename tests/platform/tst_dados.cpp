// The dataset layer against a real (embedded) database: states, required
// columns, codes, parameters, lookups, transactions and the paged grid model.
#include "core/uBanco.h"
#include "platform/uDbControles.h"
#include "platform/uGrade.h"
#include "platform/uGridModel.h"
#include "platform/uRelatorio.h"
#include "support/uBancoTeste.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTime>

using namespace tqteste;

// Qt Test class: each private slot is one test, and a slot named X_data supplies the rows that X
// reads through QFETCH. Every test first builds a BancoTeste and then mostly works through the
// shared data sets on formBanco. The assertions assume each new BancoTeste starts with empty
// tables: counts start at 0, and the first code handed out is 1.
class TstDados : public QObject
{
    Q_OBJECT

    void novoCliente(TDataSet *q, const QString &nome)
    {
        // The caller must have opened q. Only CLI_NOME is set, so every other column stays null;
        // editarECancelarEExcluir relies on that when it checks CLI_CIDADE.
        q->append();
        q->setField(QStringLiteral("CLI_NOME"), nome);
        q->post();
    }

private slots:
    // One row per table whose key the database fills in. campos and valores are parallel lists:
    // valores[i] is written to campos[i], so both lists must have the same length.
    void codigosCrescentesDoBanco_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QVariantList>("valores");
        // Computed once, so both rows posted by a case carry the same date and time.
        const QDate hoje = QDate::currentDate();
        const QTime agora = QTime(10, 0);
        QTest::newRow("RECEBER") << "RECEBER" << "REC_CODIGO"
                                 << QStringList{"REC_DT_EMISSAO", "REC_HR_EMISSAO", "REC_VR_TOTAL"}
                                 << QVariantList{hoje, agora, 10.0};
        QTest::newRow("PAGAR") << "PAGAR" << "PAG_CODIGO"
                               << QStringList{"PAG_CONTA", "PAG_DT_EMISSAO", "PAG_HR_EMISSAO"}
                               << QVariantList{"LUZ", hoje, agora};
        QTest::newRow("CAIXA") << "CAIXA" << "CAIXA_CODIGO" << QStringList{"CAIXA_CONTA"} << QVariantList{"VENDA"};
        QTest::newRow("FUNCIONARIOS_PAGAMENTOS")
            << "FUNCIONARIOS_PAGAMENTOS" << "FPAG_CODIGO"
            << QStringList{"FPAG_FUNCIONARIO", "FPAG_DATA_PAG", "FPAG_HORA_PAG", "FPAG_DT_INICIAL", "FPAG_DT_FINAL",
                           "FPAG_SALARIO", "FPAG_COMISSAO", "FPAG_CUSTO"}
            << QVariantList{1, hoje, agora, hoje, hoje, 1000.0, 0.0, 0.0};
        QTest::newRow("PERMISSOES") << "PERMISSOES" << "PER_CODIGO" << QStringList{"PER_FUNCIONARIO", "PER_ACAO"}
                                    << QVariantList{1, "ConsultarContasReceber"};
        QTest::newRow("FUNCIONARIOS") << "FUNCIONARIOS" << "FUN_CODIGO" << QStringList{"FUN_NOME"} << QVariantList{"ANA"};
        QTest::newRow("CLIENTES_GRUPO") << "CLIENTES_GRUPO" << "CLI_GRUPO_ID" << QStringList{"CLI_GRUPO_NOME"} << QVariantList{"VIP"};
    }
    // Posts two rows in a row and reads the key straight after each post, with no refresh. The
    // second key must be greater than the first, and MAX of the key column must equal the second,
    // so the data set shows the code actually stored. For example, codes 1 then 2 pass; 2 then 2
    // fails.
    void codigosCrescentesDoBanco()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, chave);
        QFETCH(QStringList, campos);
        QFETCH(QVariantList, valores);
        BancoTeste b;
        // A private TDataSet rather than a shared one, opened on SELECT * so that every column in
        // campos can be set.
        TDataSet q(formBanco->Banco(), QStringLiteral("q"));
        q.setSQL(QStringLiteral("SELECT * FROM ") + tabela);
        q.open();
        QVector<int> codigos;
        for (int n = 0; n < 2; ++n) {
            q.append();
            for (int i = 0; i < campos.size(); ++i)
                q.setField(campos[i], valores[i]);
            q.post();
            // The key must already be filled in on the buffer after post; a null here means the
            // database's code was not brought back.
            QVERIFY(!q.field(chave).isNull());
            codigos << q.field(chave).toInt();
        }
        QVERIFY(codigos[0] > 0);
        QVERIFY(codigos[1] > codigos[0]);
        // The comparison ties the key read on the buffer to the table itself, not just to some
        // increasing number.
        QCOMPARE(b.escalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(chave, tabela)).toInt(), codigos[1]);
    }

    // REC_CONTA comes back padded to 30 characters, while PAG_CONTA and CAIXA_CONTA come back as
    // the bare text.
    void contaFixaSoEmReceber()
    {
        BancoTeste b;
        auto *r = formBanco->qReceber;
        r->open();
        r->append();
        r->setField("REC_CONTA", "VENDA");
        r->setField("REC_DT_EMISSAO", QDate(2026, 1, 2));
        r->setField("REC_HR_EMISSAO", QTime(8, 0));
        r->setField("REC_VR_TOTAL", 100.0);
        r->post();
        // refresh rereads the row from the database, so the comparison sees the stored value and
        // not the one set in the buffer.
        r->refresh();
        // leftJustified(30, ' ') gives "VENDA" followed by 25 spaces.
        QCOMPARE(r->fieldTexto("REC_CONTA"), QString("VENDA").leftJustified(30, ' '));

        auto *p = formBanco->qPagar;
        p->open();
        p->append();
        p->setField("PAG_CONTA", "VENDA");
        p->setField("PAG_DT_EMISSAO", QDate(2026, 1, 2));
        p->setField("PAG_HR_EMISSAO", QTime(8, 0));
        p->post();
        auto *c = formBanco->qCaixa;
        c->open();
        c->append();
        c->setField("CAIXA_CONTA", "VENDA");
        c->post();
        // Both data sets are reread before checking, for the same reason as the receivable above.
        p->refresh();
        c->refresh();
        QCOMPARE(p->fieldTexto("PAG_CONTA"), QString("VENDA"));
        QCOMPARE(c->fieldTexto("CAIXA_CONTA"), QString("VENDA"));
        // Money left out of a cash row is stored as 0, not as empty.
        QCOMPARE(c->field("CAIXA_ENTRADA").toDouble(), 0.0);
        // CAIXA_PJUROS, another column the row never sets, must not come back null either.
        QVERIFY(!c->field("CAIXA_PJUROS").isNull());
    }

    // A post without the group name must throw before anything reaches the table. The message must
    // name the column's label, "Nome do Grupo", and a value made only of spaces counts as missing.
    void obrigatorioRecusadoAntesDeEnviar()
    {
        BancoTeste b;
        auto *q = formBanco->qClientesGrupo;
        q->open();
        q->append();
        try {
            q->post();
            QFAIL("post sem o nome do grupo deveria falhar");
        } catch (const EBancoErro &e) {
            QVERIFY2(e.mensagem().contains("Nome do Grupo"), qPrintable(e.mensagem()));
        }
        // After a refused post the row stays in Inserindo, so the user can fill in the value and
        // post again without calling append.
        QCOMPARE(q->estado(), TDataSet::Inserindo);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CLIENTES_GRUPO").toInt(), 0);
        q->setField("CLI_GRUPO_NOME", "   ");
        // Three spaces are refused like a missing value.
        QVERIFY_THROWS_EXCEPTION(EBancoErro, q->post());
        q->setField("CLI_GRUPO_NOME", "VIP");
        q->post();
        QCOMPARE(q->estado(), TDataSet::Navegando);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CLIENTES_GRUPO").toInt(), 1);
    }

    // Here the database, not the data set, refuses the value. The buffer must keep Editando and
    // the typed text, the table must still hold "VIP", and cancel must bring back the last posted
    // value.
    void postRecusadoPeloBancoMantemEdicao()
    {
        BancoTeste b;
        auto *q = formBanco->qClientesGrupo;
        q->open();
        q->append();
        q->setField("CLI_GRUPO_NOME", "VIP");
        q->post();
        q->edit();
        // Longer than the column: the engine refuses it.
        q->setField("CLI_GRUPO_NOME", QString(40, 'X'));
        QVERIFY_THROWS_EXCEPTION(EBancoErro, q->post());
        // The failed post must not drop the edit, or the user would lose what was typed.
        QCOMPARE(q->estado(), TDataSet::Editando);
        QCOMPARE(q->fieldTexto("CLI_GRUPO_NOME"), QString(40, 'X'));
        QCOMPARE(b.escalar("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO").toString(), QString("VIP"));
        q->cancel();
        QCOMPARE(q->fieldTexto("CLI_GRUPO_NOME"), QString("VIP"));
    }

    // cancel drops an edit that was never posted, post writes it, and remove deletes the current
    // row from both the table and the buffer.
    void editarECancelarEExcluir()
    {
        BancoTeste b;
        auto *q = formBanco->qClientes;
        q->open();
        novoCliente(q, "ANA");
        novoCliente(q, "BIA");
        // locate moves the current row to ANA, so the edit and the post below apply to ANA.
        QVERIFY(q->locate("CLI_NOME", "ANA"));
        q->edit();
        q->setField("CLI_CIDADE", "RECIFE");
        q->cancel();
        // CLI_CIDADE was never posted for ANA, so after cancel it is back to null.
        QVERIFY(q->field("CLI_CIDADE").isNull());
        q->edit();
        q->setField("CLI_CIDADE", "RECIFE");
        q->post();
        QCOMPARE(b.escalar("SELECT CLI_CIDADE FROM CLIENTES WHERE CLI_NOME = 'ANA'").toString(), QString("RECIFE"));
        QVERIFY(q->locate("CLI_NOME", "BIA"));
        // remove acts on the current row, which the locate above made BIA. ANA is then the only
        // row left and becomes current.
        q->remove();
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 1);
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldTexto("CLI_NOME"), QString("ANA"));
    }

    // Names containing quotes. Pasted into SQL text, they would either break the statement or, in
    // the first case, turn the WHERE into one that matches every row.
    void valoresNaoEntramNoTextoSQL_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("injeção") << "X' OR '1'='1";
        QTest::newRow("apóstrofo") << "O'BRIEN";
        QTest::newRow("acentos e aspas") << "JOÃO D'ÁVILA \"ZÉ\" ÇÃ";
    }
    // Three clients are inserted, and both the = and the LIKE query must return exactly the one
    // row. If "X' OR '1'='1" were written into the text, the condition would become CLI_NOME = 'X'
    // OR '1'='1' and match all three rows.
    void valoresNaoEntramNoTextoSQL()
    {
        QFETCH(QString, nome);
        BancoTeste b;
        auto *q = formBanco->qClientes;
        q->open();
        novoCliente(q, nome);
        // "OUTRO" and "X" are extra rows that a statement built by text would wrongly return. "X"
        // also begins the first name.
        novoCliente(q, "OUTRO");
        novoCliente(q, "X");
        auto *e = formBanco->qExecuta;
        e->close();
        e->setSQL("SELECT * FROM CLIENTES WHERE CLI_NOME = ?", {nome});
        e->open();
        QCOMPARE(e->recordCount(), 1);
        QCOMPARE(e->fieldTexto("CLI_NOME"), nome);
        e->close();
        // The % wildcards are joined to the value inside the parameter; the SQL text keeps only
        // the ?.
        e->setSQL("SELECT * FROM CLIENTES WHERE CLI_NOME LIKE ?", {"%" + nome + "%"});
        e->open();
        QCOMPARE(e->recordCount(), 1);
        QCOMPARE(e->fieldTexto("CLI_NOME"), nome);
    }

    // Round trip of one client. Memo text with a newline, accents and both quote kinds must come
    // back unchanged. Money is stored with two decimals. The display text and the label and mask
    // come from each field's settings.
    void memoETextoComAcentosIdaEVolta()
    {
        BancoTeste b;
        auto *q = formBanco->qClientes;
        q->open();
        q->append();
        q->setField("CLI_NOME", "JOSÉ");
        q->setField("CLI_OBS", "Linha 1\nAção é ótima; 'aspas' e \"duplas\"");
        q->setField("CLI_SALARIO", 1234.565);
        q->setField("CLI_NASCIMENTO", QDate(1980, 7, 14));
        q->post();
        q->refresh();
        QCOMPARE(q->field("CLI_OBS").toString(), QString("Linha 1\nAção é ótima; 'aspas' e \"duplas\""));
        // 1234.565 is stored as 1234.57: the half rounds up.
        QCOMPARE(q->field("CLI_SALARIO").toDouble(), 1234.57);
        // fieldExibicao gives the currency form, with a dot for thousands and a comma for
        // decimals.
        QCOMPARE(q->fieldExibicao("CLI_SALARIO"), QString("R$ 1.234,57"));
        // The first client in an empty table gets code 1, which is shown padded to five digits.
        QCOMPARE(q->fieldExibicao("CLI_CODIGO"), QString("00001"));
        QCOMPARE(q->fieldExibicao("CLI_NASCIMENTO"), QString("14/07/1980"));
        QCOMPARE(q->campo("CLI_NOME").rotulo, QString("Nome / Razão Social"));
        QCOMPARE(q->campo("CLI_TELEFONE").mascara, QString("(99) 999999999;0;_"));
    }

    // Halves must round away from zero for negatives as well: -0.125 must be stored as -0.13, not
    // -0.12.
    void valorNegativoArredondaLongeDoZero()
    {
        BancoTeste b;
        auto *c = formBanco->qCaixa;
        c->open();
        c->append();
        c->setField("CAIXA_CONTA", "AJUSTE");
        c->setField("CAIXA_VATUAL", -0.125);
        c->setField("CAIXA_ENTRADA", 0.125);
        c->post();
        // Multiplying by 100 and casting to INTEGER reads the stored cents as a whole number,
        // which avoids comparing floating point values.
        QCOMPARE(b.escalar("SELECT CAST(CAIXA_VATUAL * 100 AS INTEGER) FROM CAIXA").toInt(), -13);
        QCOMPARE(b.escalar("SELECT CAST(CAIXA_ENTRADA * 100 AS INTEGER) FROM CAIXA").toInt(), 13);
    }

    // LIKE on the date column must match a month in any year. The birth dates 1990-07-03 and
    // 2025-07-31 match "%-07-%", while 2026-08-01 and 2026-06-30 do not, which gives 2 rows.
    // "%07-31%" matches only 2025-07-31.
    void padraoDeMesAchaQualquerAno()
    {
        BancoTeste b;
        for (const QDate &d : {QDate(1990, 7, 3), QDate(2025, 7, 31), QDate(2026, 8, 1), QDate(2026, 6, 30)})
            b.executar("INSERT INTO CLIENTES (CLI_NOME, CLI_NASCIMENTO) VALUES (?, ?)", {d.toString(Qt::ISODate), d});
        auto *e = formBanco->qExecuta;
        e->setSQL("SELECT * FROM CLIENTES WHERE CLI_NASCIMENTO LIKE ? ORDER BY CLI_NOME", {"%-07-%"});
        e->open();
        QCOMPARE(e->recordCount(), 2);
        QCOMPARE(e->fieldTexto("CLI_NOME"), QString("1990-07-03"));
        e->setSQL("SELECT * FROM CLIENTES WHERE CLI_NASCIMENTO LIKE ?", {"%07-31%"});
        e->open();
        QCOMPARE(e->recordCount(), 1);
    }

    // By default locate is exact and case-sensitive, so "BIA" does not find "bia". The third
    // argument ignores case, and the fourth also accepts a prefix, as with "car" finding "Carla".
    // recNo counts from 0, so "bia", the second row, is 1.
    void locateENavegacao()
    {
        BancoTeste b;
        auto *q = formBanco->qClientes;
        q->open();
        for (const char *n : {"Ana", "bia", "Carla"})
            novoCliente(q, n);
        // Closing and reopening reloads the rows from the database, so the search runs over stored
        // data.
        q->close();
        q->open();
        QVERIFY(!q->locate("CLI_NOME", "BIA"));
        QVERIFY(q->locate("CLI_NOME", "BIA", true));
        QCOMPARE(q->recNo(), 1);
        QVERIFY(q->locate("CLI_NOME", "car", true, true));
        // locate also takes a non-text value for an integer key.
        QVERIFY(q->locate("CLI_CODIGO", 1));
        QCOMPARE(q->fieldTexto("CLI_NOME"), QString("Ana"));
        QStringList nomes;
        // first, eof and next walk the rows in the order they were inserted.
        for (q->first(); !q->eof(); q->next())
            nomes << q->fieldTexto("CLI_NOME");
        QCOMPARE(nomes, (QStringList{"Ana", "bia", "Carla"}));
        QVERIFY_THROWS_EXCEPTION(EBancoErro, q->field("NAO_EXISTE"));
    }

    // ClienteNome and CLI_CIDADE on the receivables come from the qClientes row whose code equals
    // REC_CLIENTE. When qClientes is narrowed, a receivable whose client falls outside it shows an
    // empty name. A lookup field cannot be set, and a post still works with lookup fields present.
    void lookupsSeguemOFiltroDaOrigem()
    {
        BancoTeste b;
        b.executar("INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE) VALUES ('ANA', 'RECIFE')");
        b.executar("INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE) VALUES ('BIA', 'NATAL')");
        // The two clients above received codes 1 and 2, so these receivables point at ANA and BIA.
        b.executar("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) VALUES (1, '2026-01-01', '10:00', 5)");
        b.executar("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) VALUES (2, '2026-01-02', '10:00', 5)");
        formBanco->qClientes->open();
        auto *r = formBanco->qReceber;
        r->open();
        QVERIFY(r->locate("REC_CLIENTE", 1));
        QCOMPARE(r->fieldTexto("ClienteNome"), QString("ANA"));
        QCOMPARE(r->fieldTexto("CLI_CIDADE"), QString("RECIFE"));
        QVERIFY(r->locate("REC_CLIENTE", 2));
        QCOMPARE(r->fieldTexto("ClienteNome"), QString("BIA"));
        // Narrowing the clients narrows the names shown.
        formBanco->qClientes->setSQL("SELECT * FROM CLIENTES WHERE CLI_NOME = ?", {"ANA"});
        formBanco->qClientes->open();
        // r is still on the client-2 receivable from the last locate, and BIA is no longer in
        // qClientes.
        QCOMPARE(r->fieldTexto("ClienteNome"), QString());
        QVERIFY_THROWS_EXCEPTION(EBancoErro, r->setField("ClienteNome", "X"));
        // Lookup columns are never sent: posting an edit works.
        r->edit();
        r->setField("REC_VR_TOTAL", 7.5);
        r->post();
        // Only the current row, the one for client 2, gets the new total.
        QCOMPARE(b.escalar("SELECT REC_VR_TOTAL FROM RECEBER WHERE REC_CLIENTE = 2").toDouble(), 7.5);
    }

    // 450 clients, and a receivable for each in reverse order, one for a client that does not
    // exist and one without a client: more keys than one lookup statement asks for.
    void clientesEReceberEmOrdemInversa(BancoTeste &b)
    {
        // For i from 1 to 450, this inserts client i as "CLIENTE i" / "CIDADE i" and a receivable
        // for client 451 - i, dated 2020-01-01 plus i days. For example, i = 1 adds client 1 and a
        // receivable for client 450 dated 2020-01-02. In an empty table, client i gets code i.
        b.executar("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 450) DO BEGIN "
                   "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE) VALUES ('CLIENTE ' || :i, 'CIDADE ' || :i); "
                   "INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) "
                   "VALUES (451 - :i, DATEADD(:i DAY TO DATE '2020-01-01'), '10:00', 1); i = i + 1; END END");
        // 9999 has no client row.
        b.executar("INSERT INTO RECEBER (REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) VALUES (9999, '2019-01-01', '10:00', 1)");
        // REC_CLIENTE is left null.
        b.executar("INSERT INTO RECEBER (REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) VALUES ('2019-01-02', '10:00', 1)");
    }

    // A grid paints names read from the clients table by key, without opening the clients.
    void lookupsLidosDaTabelaSemAbrirAOrigem()
    {
        BancoTeste b;
        clientesEReceberEmOrdemInversa(b);
        auto *r = formBanco->qReceber;
        r->open();
        // The model takes its columns from setColunas: the key and two lookups.
        TGridModel *m = formBanco->dsReceber->modelo();
        m->setColunas({"REC_CLIENTE", "ClienteNome", "CLI_CIDADE"});
        // 452 is the 450 receivables from the loop plus the two orphans.
        QCOMPARE(r->recordCount(), 452);
        for (int linha = 0; linha < m->rowCount(); ++linha) {
            // EditRole gives the raw value, so a null key stays null instead of turning into
            // display text.
            const QVariant codigo = m->index(linha, 0).data(Qt::EditRole);
            const QString nome = m->index(linha, 1).data().toString();
            const QString cidade = m->index(linha, 2).data().toString();
            // The orphan rows, the null key and 9999, must show an empty name and city.
            if (codigo.isNull() || codigo.toInt() == 9999) {
                QVERIFY2(nome.isEmpty() && cidade.isEmpty(), qPrintable(nome));
                continue;
            }
            QCOMPARE(nome, QStringLiteral("CLIENTE %1").arg(codigo.toInt()));
            QCOMPARE(cidade, QStringLiteral("CIDADE %1").arg(codigo.toInt()));
        }
        // The names were painted with qClientes never opened.
        QVERIFY(!formBanco->qClientes->isOpen());
    }

    // The name follows the key typed, a client made elsewhere meanwhile, and a rename.
    void lookupSegueEdicoesECadastros()
    {
        // The name follows the key while a row is edited, follows a client inserted directly
        // through b, and follows renames made through qClientes or straight in the table.
        BancoTeste b;
        clientesEReceberEmOrdemInversa(b);
        auto *r = formBanco->qReceber;
        r->open();
        QVERIFY(r->locate("REC_CLIENTE", 7));
        QCOMPARE(r->fieldTexto("ClienteNome"), QString("CLIENTE 7"));
        r->edit();
        r->setField("REC_CLIENTE", 8);
        // Setting the key inside the edit must change the looked-up name at once, before any post.
        QCOMPARE(r->fieldTexto("ClienteNome"), QString("CLIENTE 8"));
        // As typed in an edit: text, and text that is no code at all.
        r->setField("REC_CLIENTE", "9");
        QCOMPARE(r->fieldTexto("CLI_CIDADE"), QString("CIDADE 9"));
        r->setField("REC_CLIENTE", "9A");
        QCOMPARE(r->fieldTexto("ClienteNome"), QString());
        // A code not registered yet, registered by another window while the row is edited.
        r->setField("REC_CLIENTE", 451);
        QCOMPARE(r->fieldTexto("ClienteNome"), QString());
        // With 450 clients already there, this insert gets code 451. The earlier miss for 451 must
        // not be remembered, because the next read shows NOVO.
        b.executar("INSERT INTO CLIENTES (CLI_NOME) VALUES ('NOVO')");
        QCOMPARE(r->fieldTexto("ClienteNome"), QString("NOVO"));
        r->post();
        // exibicao(row, field index) returns the text the grid shows for that cell.
        const int linha = r->recNo();
        QCOMPARE(r->exibicao(linha, r->indiceCampo("ClienteNome")), QString("NOVO"));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM RECEBER WHERE REC_CLIENTE = 451").toInt(), 1);
        // Renamed through the clients data set, as the register does: the grid shows it at once.
        auto *c = formBanco->qClientes;
        c->open();
        QVERIFY(c->locate("CLI_CODIGO", 451));
        c->edit();
        c->setField("CLI_NOME", "NOVO NOME");
        c->post();
        // A post through qClientes must change what the receivables show for that row without
        // rereading them.
        QCOMPARE(r->exibicao(linha, r->indiceCampo("ClienteNome")), QString("NOVO NOME"));
        // Renamed by another machine: shown once the receivables are read again.
        c->close();
        b.executar("UPDATE CLIENTES SET CLI_NOME = 'OUTRO NOME' WHERE CLI_CODIGO = 451");
        // With qClientes closed, only rereading the receivables shows the UPDATE made straight in
        // the table.
        r->refresh();
        QCOMPARE(r->fieldTexto("REC_CLIENTE"), QString("451"));
        QCOMPARE(r->fieldTexto("ClienteNome"), QString("OUTRO NOME"));
    }

    // The receivables list prints the client of each row with the clients closed.
    void relatorioImprimeOsLookups()
    {
        // Only the receivables for clients 3 and 300 are selected, in that order, and the report
        // must print each one's client name without qClientes being open.
        BancoTeste b;
        clientesEReceberEmOrdemInversa(b);
        formBanco->qReceber->setSQL("SELECT * FROM RECEBER WHERE REC_CLIENTE IN (3, 300) ORDER BY REC_CLIENTE");
        formBanco->qReceber->open();
        relatorio::Relatorio rel;
        rel.registrarFonte(QStringLiteral("Receber"),
                           std::make_shared<relatorio::FonteDataSet>([] { return formBanco->qReceber; }));
        formBanco->qEmpresa->open();
        rel.registrarFonte(QStringLiteral("Empresa"),
                           std::make_shared<relatorio::FonteDataSet>([] { return formBanco->qEmpresa; }));
        rel.carregarDoArquivo(QStringLiteral(TQ_PASTA_MODELO "/relatorios/modulo/ContasReceber.xml"));
        const relatorio::Documento d = rel.preparar();
        // linhasCsv holds one list of cell texts per printed row, and contains asks for a cell
        // equal to the whole name.
        QCOMPARE(d.linhasCsv.size(), 2);
        QVERIFY2(d.linhasCsv.at(0).contains("CLIENTE 3"), qPrintable(d.linhasCsv.at(0).join('|')));
        QVERIFY2(d.linhasCsv.at(1).contains("CLIENTE 300"), qPrintable(d.linhasCsv.at(1).join('|')));
        QVERIFY(!formBanco->qClientes->isOpen());
    }

    // A list read outside a transaction comes through the Firebird client's own read-only
    // transaction; inside one, through the driver. Both give the same values of the same types,
    // row for row, whatever the column type, with nulls, parameters and text with accents, or
    // the same error.
    void leituraIgualADoDriver_data()
    {
        // The cases cover plain tables, parameters of type date, number, pattern text and time,
        // null parameters with long accented text, one row with many column types, a failing
        // statement and the system catalog.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("parametros");
        QTest::newRow("caixa") << QString("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO") << QVariantList{};
        QTest::newRow("clientes") << QString("SELECT * FROM CLIENTES") << QVariantList{};
        QTest::newRow("parâmetros")
            << QString("SELECT CAIXA_CODIGO, CAIXA_OBS, CAIXA_VATUAL FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_ENTRADA > ? "
                       "AND CAIXA_CONTA LIKE ? AND CAIXA_HORA >= ? ORDER BY CAIXA_CODIGO")
            << QVariantList{QDate(2026, 1, 2), 0.05, QString("VEND%"), QTime(9, 0)};
        QTest::newRow("parâmetros nulos e texto longo")
            << QString("SELECT COUNT(*) AS N FROM CAIXA WHERE CAIXA_DOCUMENTO = ? OR CAIXA_CONTA = ? OR CAIXA_VATUAL = ?")
            << QVariantList{QVariant(), QString(300, QChar(0x00e7)), QVariant(QMetaType::fromType<double>())};
        QTest::newRow("tipos") << QString(
            "SELECT CAST(1.5 AS FLOAT) F, CAST(2.25 AS DOUBLE PRECISION) D, CAST(7 AS SMALLINT) S, CAST(3 AS BIGINT) B, "
            "CAST(0.07 AS NUMERIC(4,2)) N4, CAST(0.07 AS NUMERIC(9,2)) N9, CAST(-1234567.89 AS NUMERIC(18,2)) N18, "
            "CAST(1.005 AS NUMERIC(9,3)) N3, TRUE AS BO, CAST('2026-03-01 10:11:12.345' AS TIMESTAMP) TS, "
            "CAST('abç' AS CHAR(5)) C5, CAST(NULL AS INTEGER) NI, CAST(NULL AS NUMERIC(15,2)) NN, CAST(NULL AS DATE) ND, "
            "CAST('memo ção' AS BLOB SUB_TYPE TEXT) BT, CAST(NULL AS VARCHAR(3)) NV, RDB$RELATION_ID FROM RDB$DATABASE")
                                << QVariantList{};
        // NADA is not a column of CAIXA, so both reads must fail with the same message and code.
        QTest::newRow("erro") << QString("SELECT NADA FROM CAIXA") << QVariantList{};
        QTest::newRow("catálogo") << QString("SELECT * FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME")
                                  << QVariantList{};
    }
    // The cash rows bring edge values: fractional seconds, 99999999.99, a negative amount, nulls,
    // and a 2000-character note. Each case is read twice, once without and once with a TTransacao,
    // and the two results are compared cell by cell.
    void leituraIgualADoDriver()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, parametros);
        BancoTeste b;
        b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_CIDADE) VALUES (1, 'JOÃO DA SILVA', 'SÃO PAULO')");
        b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME) VALUES (2, 'ANA')");
        const char *caixa = "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, "
                            "CAIXA_VATUAL, CAIXA_OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        b.executar(caixa, {"VENDAS", "NF 1", QDate(2026, 1, 2), QTime(9, 30, 15, 120), 0.07, 0.0, 0.07, "ação"});
        b.executar(caixa, {"VENDAS À VISTA", QVariant(), QDate(2026, 2, 3), QTime(23, 59, 59), 99999999.99, 1.01, -1234.56, QVariant()});
        b.executar(caixa, {"DESPESAS", "D", QDate(1999, 12, 31), QTime(0, 0), 0.0, 0.05, 1.15, QString(2000, 'x')});
        // While naTransacao is true, a TTransacao lives for the whole read. It is never committed
        // and ends when the unique_ptr goes out of scope at return.
        const auto ler = [&](bool naTransacao) {
            std::unique_ptr<TTransacao> t;
            if (naTransacao)
                t = std::make_unique<TTransacao>(formBanco->Banco());
            TDataSet q(formBanco->Banco(), QStringLiteral("qLeitura"));
            q.setSQL(sql, parametros);
            QVector<QVariantList> linhas;
            try {
                q.open();
            } catch (const EBancoErro &e) {
                linhas << QVariantList{e.mensagem(), e.codigo()};
                return linhas;
            }
            for (q.first(); !q.eof(); q.next()) {
                QVariantList l;
                for (int i = 0; i < q.numCampos(); ++i)
                    l << q.valor(q.recNo(), i);
                linhas << l;
            }
            q.close();
            return linhas;
        };
        const QVector<QVariantList> cliente = ler(false);
        const QVector<QVariantList> driver = ler(true);
        // Every case returns at least one row, even the error case, so an empty result means
        // nothing was compared.
        QVERIFY(!driver.isEmpty());
        QCOMPARE(cliente.size(), driver.size());
        for (int l = 0; l < driver.size(); ++l)
            for (int c = 0; c < driver[l].size(); ++c) {
                const QVariant &a = cliente[l][c], &d = driver[l][c];
                // QVariant's == can compare values of different types, so the meta type and the
                // null flag are checked separately.
                QVERIFY2(a.metaType() == d.metaType() && a.isNull() == d.isNull() && a == d,
                         qPrintable(QStringLiteral("linha %1 coluna %2: %3 %4 / driver %5 %6")
                                        .arg(l).arg(c).arg(QString::fromLatin1(a.typeName()), a.toString(),
                                                           QString::fromLatin1(d.typeName()), d.toString())));
            }
        // Once both reads are closed, the test expects TLeitura::abertas() to be 0.
        QCOMPARE(TLeitura::abertas(), 0);
    }

    // Three posts made inside a TTransacao, followed by a failing fourth, must leave the table
    // empty. The same three posts followed by commit must leave three rows.
    void transacaoTudoOuNada()
    {
        BancoTeste b;
        auto *q = formBanco->qCaixa;
        q->open();
        try {
            TTransacao t(formBanco->Banco());
            for (int i = 0; i < 3; ++i) {
                q->append();
                q->setField("CAIXA_CONTA", QString("PARCELA %1").arg(i));
                q->post();
            }
            q->append();
            // The exception leaves the try block before commit, and t is destroyed without
            // committing.
            q->setField("CAIXA_CONTA", QString(50, 'Z')); // too long: fails inside the transaction
            q->post();
            t.commit();
            QFAIL("a quarta linha deveria falhar");
        } catch (const EBancoErro &) {
            // After a refused post the row stays in Inserindo, as obrigatorioRecusadoAntesDeEnviar
            // shows, so cancel drops it before the next append.
            q->cancel();
        }
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 0);
        {
            TTransacao t(formBanco->Banco());
            for (int i = 0; i < 3; ++i) {
                q->append();
                q->setField("CAIXA_CONTA", QString("PARCELA %1").arg(i));
                q->post();
            }
            // commit must run while t is still alive, inside the block.
            t.commit();
        }
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 3);
    }

    // Statements are described once; a command that changes the table's columns must be seen.
    void colunasNovasAparecemDepoisDeAlterarATabela()
    {
        BancoTeste b;
        auto *e = formBanco->qExecuta;
        // The table is created and filled through execSQL on qExecuta, which is separate from the
        // data set that reads it.
        for (const char *sql : {"CREATE TABLE T_ESTRUTURA (A INTEGER, V DECIMAL(15,2))",
                                "INSERT INTO T_ESTRUTURA (A, V) VALUES (1, 2.50)"}) {
            e->setSQL(QString::fromLatin1(sql));
            e->execSQL();
        }
        auto *q = formBanco->qExecuta2;
        q->setSQL(QStringLiteral("SELECT * FROM T_ESTRUTURA"));
        q->open();
        QCOMPARE(q->numCampos(), 2);
        q->close();
        // The data set that already read the table is reopened with the same SQL, after the
        // table's columns have changed.
        e->setSQL(QStringLiteral("ALTER TABLE T_ESTRUTURA ADD W DECIMAL(15,2) DEFAULT 3"));
        e->execSQL();
        q->open();
        QCOMPARE(q->numCampos(), 3);
        // The added column W must appear, in third place.
        QCOMPARE(q->indiceCampo(QStringLiteral("W")), 2);
        // fieldTexto shows 2.50 as "2.5": no fixed decimals here, unlike the money display.
        QCOMPARE(q->fieldTexto(QStringLiteral("V")), QStringLiteral("2.5"));
        q->close();
    }

    // A row written to the temporary table reads back with its date and value. A DELETE sent
    // through TempoQuery, trailing semicolon included, must leave it empty on the next refresh.
    void tabelasTemporarias()
    {
        BancoTeste b;
        auto *t = formBanco->qTempReceber;
        t->open();
        t->append();
        t->setField("T_REC_CONTA", "VENDA");
        t->setField("T_REC_DT_EMISSAO", QDate(2026, 3, 31));
        t->setField("T_REC_HR_EMISSAO", QTime(9, 30));
        t->setField("T_REC_VR_TOTAL", 33.35);
        t->post();
        t->refresh();
        QCOMPARE(t->recordCount(), 1);
        QCOMPARE(t->field("T_REC_DT_EMISSAO").toDate(), QDate(2026, 3, 31));
        QCOMPARE(t->field("T_REC_VR_TOTAL").toDouble(), 33.35);
        auto *tq = formBanco->TempoQuery;
        tq->setSQL("DELETE FROM RECEBER_TEMP;");
        tq->execSQL();
        t->refresh();
        QCOMPARE(t->recordCount(), 0);
    }

    // 1000 clients are inserted. Once the set is open, the model shows fewer than 100 rows and can
    // fetch more. One fetchMore brings the model up to linhasCarregadas(), at most 101 rows.
    void modeloBuscaEmPaginas()
    {
        BancoTeste b;
        // Inserts the names C0 to C999.
        b.executar("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN "
                   "INSERT INTO CLIENTES (CLI_NOME) VALUES ('C' || :I); I = I + 1; END END");
        auto *q = formBanco->qClientes;
        TGridModel *m = formBanco->dsClientes->modelo();
        q->open();
        QVERIFY(m->rowCount() < 100);
        QVERIFY(m->canFetchMore(QModelIndex()));
        m->fetchMore(QModelIndex());
        QCOMPARE(m->rowCount(), q->linhasCarregadas());
        QVERIFY(m->rowCount() <= 101);
        QCOMPARE(m->headerData(m->colunaDoCampo("CLI_NOME"), Qt::Horizontal).toString(), QString("Nome / Razão Social"));
        QCOMPARE(m->data(m->index(0, m->colunaDoCampo("CLI_CODIGO"))).toString(), QString("00001"));
        // After recordCount() reports all 1000, the model shows 1000 rows and has nothing left to
        // fetch.
        QCOMPARE(q->recordCount(), 1000);
        QCOMPARE(m->rowCount(), 1000);
        QVERIFY(!m->canFetchMore(QModelIndex()));
        // recNo counts from 0, so this is the eleventh row. Removing it must shrink the model to
        // 999.
        q->setRecNo(10);
        q->remove();
        QCOMPARE(m->rowCount(), 999);
    }

    // The grid's headers remember label sizes: they must give what Qt's own header gives,
    // and measure again once the font changes.
    void cabecalhosMedemComoOsDoQt()
    {
        BancoTeste b;
        b.executar("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 120) DO BEGIN "
                   "INSERT INTO CLIENTES (CLI_NOME) VALUES ('C' || :I); I = I + 1; END END");
        formBanco->qClientes->open();
        TGrade grade;
        // Each entry gives a field and a width. The name column also gets its own header text.
        grade.setFonte(formBanco->dsClientes, {{"CLI_CODIGO", 40}, {"CLI_NOME", 80, true, "NOME DO CLIENTE"}});
        // A plain QTableView on the same model serves as the reference.
        QTableView qt;
        qt.setModel(grade.model());
        // Both views get the same header font, so their size hints can be compared.
        qt.horizontalHeader()->setFont(grade.horizontalHeader()->font());
        grade.resize(400, 300);
        qt.resize(400, 300);
        grade.show();
        qt.show();
        // The view waits until it is on screen, so the headers have real sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&grade));
        // Compares both header pairs: section count, overall size hint and each section's size
        // hint. It also requires our sections to be clickable and highlighted.
        auto mesmos = [&] {
            for (auto [nosso, dele] : {std::pair{grade.horizontalHeader(), qt.horizontalHeader()},
                                       std::pair{grade.verticalHeader(), qt.verticalHeader()}}) {
                QVERIFY(nosso->count() > 0);
                QCOMPARE(nosso->count(), dele->count());
                QCOMPARE(nosso->sizeHint(), dele->sizeHint());
                for (int i = 0; i < nosso->count(); ++i)
                    QCOMPARE(nosso->sectionSizeHint(i), dele->sectionSizeHint(i));
                QVERIFY(nosso->sectionsClickable() && nosso->highlightSections());
            }
        };
        mesmos();
        // Keeps the size hint of the name column, section 1, before the font change.
        const int antes = grade.horizontalHeader()->sectionSizeHint(1);
        // Doubles the font size on all four headers. The cast lets grade and qt share one list of
        // QTableView pointers.
        for (QTableView *v : {static_cast<QTableView *>(&grade), &qt})
            for (QHeaderView *h : {v->horizontalHeader(), v->verticalHeader()}) {
                QFont f = h->font();
                f.setPointSize(f.pointSize() * 2);
                h->setFont(f);
            }
        // A larger hint shows the label was measured again instead of taken from the earlier
        // measure.
        QVERIFY(grade.horizontalHeader()->sectionSizeHint(1) > antes);
        mesmos();
    }

    // Inserts one company row with every required column set, then edits it. The edit must change
    // that row and must not add a second one.
    void empresaSemChave()
    {
        BancoTeste b;
        auto *e = formBanco->qEmpresa;
        e->open();
        e->append();
        const QStringList req{"EMP_NOME", "EMP_APELIDO", "EMP_DOC_FIN", "EMP_TELEFONE", "EMP_LOGADOURO", "EMP_NUMERO",
                              "EMP_BAIRRO", "EMP_CEP", "EMP_CIDADE", "EMP_ESTADO", "EMP_PAIS"};
        for (const QString &c : req)
            e->setField(c, c == "EMP_ESTADO" ? "PE" : "X");
        e->post();
        e->edit();
        e->setField("EMP_APELIDO", "LOJA");
        e->post();
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM EMPRESA").toInt(), 1);
        QCOMPARE(b.escalar("SELECT EMP_APELIDO FROM EMPRESA").toString(), QString("LOJA"));
    }

    // Text typed into bound widgets reaches the columns as the columns need it. The phone's mask
    // literals are shown but only the digits are stored, the typed date is stored as a date, and
    // the chosen group is stored as its ID.
    void camposComMascaraGuardamOQueAColunaPede()
    {
        BancoTeste b;
        auto *q = formBanco->qClientes;
        q->open();
        QLineEdit nome, fone, nascimento;
        TVinculo::vincular(&nome, q, "CLI_NOME");
        TVinculo::vincular(&fone, q, "CLI_TELEFONE");
        TVinculo::vincular(&nascimento, q, "CLI_NASCIMENTO");
        QComboBox grupo;
        b.executar("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('ATACADO')");
        b.executar("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('VAREJO')");
        formBanco->qClientesGrupo->open();
        // The combo's items are the qClientesGrupo rows: it shows CLI_GRUPO_NAME and writes
        // CLI_GRUPO_ID into CLI_GRUPO.
        TVinculo::vincularLookup(&grupo, q, "CLI_GRUPO", formBanco->qClientesGrupo, "CLI_GRUPO_ID", "CLI_GRUPO_NOME");
        QCOMPARE(grupo.count(), 2);
        q->append();
        QTest::keyClicks(&nome, "MARIA");
        // Focus and cursor position 0 make the typed digits fill the mask from its first slot.
        fone.setFocus();
        fone.setCursorPosition(0);
        QTest::keyClicks(&fone, "81987654321");
        nascimento.setCursorPosition(0);
        QTest::keyClicks(&nascimento, "14071980");
        // Item 1 is VAREJO, the second group inserted, whose ID is 2.
        grupo.setCurrentIndex(1);
        QCOMPARE(fone.displayText(), QString("(81) 987654321"));
        q->post();
        QCOMPARE(b.linhas("SELECT CLI_NOME, CLI_TELEFONE, CLI_NASCIMENTO, CLI_GRUPO FROM CLIENTES"),
                 (QVector<QVariantList>{{"MARIA", "81987654321", QDate(1980, 7, 14), 2}}));
        // Moving to the row shows it again, with the mask's literals.
        q->refresh();
        // After refresh, the widgets show the stored row again, with the mask's literals put back.
        QCOMPARE(fone.displayText(), QString("(81) 987654321"));
        QCOMPARE(nascimento.text(), QString("14/07/1980"));
        QCOMPARE(grupo.currentText(), QString("VAREJO"));
        QCOMPARE(q->fieldExibicao("CLI_TELEFONE"), QString("(81) 987654321"));
    }

    // The summary returns one row even for an empty table. There its CAIXA_LUCRO is null, not 0.
    // After one entry of 10 it is 10.
    void caixaStatusSomaVaziaEhNula()
    {
        BancoTeste b;
        auto *s = formBanco->qCaixaStatus;
        s->open();
        QCOMPARE(s->recordCount(), 1);
        QVERIFY(s->field("CAIXA_LUCRO").isNull());
        QCOMPARE(s->campo("CAIXA_LUCRO").rotulo, QString("Lucro"));
        QCOMPARE(s->campo("CAIXA_VCUSTO").rotulo, QString("Valor de Custo"));
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA) VALUES ('V', 10)");
        s->refresh();
        QCOMPARE(s->field("CAIXA_LUCRO").toDouble(), 10.0);
    }
};

// QTEST_MAIN provides main() and runs every private slot. Because the class is declared in this
// .cpp, its moc output is included here.
QTEST_MAIN(TstDados)
#include "tst_dados.moc"
