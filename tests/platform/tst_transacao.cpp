// A transaction that rolls back puts the data sets that wrote in it back as they
// were, rows and edit state, so windows need not refresh after a failure.
#include "core/uBanco.h"
#include "dados/uDataSet.h"
#include "platform/uGridModel.h"
#include "support/uBancoTeste.h"

#include <QTest>
#include <functional>

using namespace tqteste;

using Passo = std::function<void(TDataSet &)>;
// Registering the std::function type lets a QTest data column carry it, so each row of
// desfazAoVoltar brings the writes it makes inside the transaction.
Q_DECLARE_METATYPE(Passo)

namespace {

// Snapshots the first two columns of every record, ID and name, read from the data set's own
// buffer rather than the database, so a comparison shows whether the in-memory rows came back
// after a rollback.
QVector<QVariantList> linhasDo(TDataSet &ds)
{
    QVector<QVariantList> r;
    for (int i = 0; i < ds.recordCount(); ++i)
        r.append({ds.valor(i, 0), ds.valor(i, 1)});
    return r;
}

// One complete insertion, append then set the name then post, with the ID left for the database to
// fill; a failing post throws out of this helper.
void inserir(TDataSet &ds, const QString &nome)
{
    ds.append();
    ds.setField("CLI_GRUPO_NOME", nome);
    ds.post();
}

} // namespace

class TstTransacao : public QObject
{
    Q_OBJECT

private slots:
    void desfazAoVoltar_data()
    {
        QTest::addColumn<Passo>("passos");
        QTest::addColumn<int>("estado"); // state the data set is left in
        QTest::newRow("duas inclusões") << Passo([](TDataSet &ds) {
            inserir(ds, "NOVO 1");
            inserir(ds, "NOVO 2");
        }) << int(TDataSet::Navegando);
        QTest::newRow("exclusão") << Passo([](TDataSet &ds) {
            ds.setRecNo(0);
            ds.remove();
        }) << int(TDataSet::Navegando);
        QTest::newRow("tudo junto") << Passo([](TDataSet &ds) {
            ds.setRecNo(2);
            ds.remove();
            inserir(ds, "NOVO");
            ds.setRecNo(0);
            ds.edit();
            ds.setField("CLI_GRUPO_NOME", "MUDADO");
            ds.post();
        }) << int(TDataSet::Navegando);
        // The second post fails on a name longer than the column, so the EBancoErro may be thrown
        // by post itself before the explicit throw; either way the rollback must leave the data
        // set browsing with the three original rows.
        QTest::newRow("falha na segunda inclusão") << Passo([](TDataSet &ds) {
            inserir(ds, "NOVO 1");
            ds.append();
            ds.setField("CLI_GRUPO_NOME", QString(40, 'X')); // longer than the column
            ds.post();
        }) << int(TDataSet::Navegando);
        // A single row being confirmed comes back in its edit, so the window can confirm again.
        QTest::newRow("inclusão pendente volta") << Passo([](TDataSet &ds) {
            ds.append();
            ds.setField("CLI_GRUPO_NOME", "PENDENTE");
            ds.post();
        }) << int(TDataSet::Inserindo);
        QTest::newRow("alteração pendente volta") << Passo([](TDataSet &ds) {
            ds.setRecNo(1);
            ds.edit();
            ds.setField("CLI_GRUPO_NOME", "PENDENTE");
            ds.post();
        }) << int(TDataSet::Editando);
    }
    void desfazAoVoltar()
    {
        QFETCH(Passo, passos);
        QFETCH(int, estado);
        // b seeds and queries the database directly, outside the data set under test, so the
        // checks at the end see what was really stored.
        BancoTeste b;
        for (const char *n : {"A", "B", "C"})
            b.executar("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES (?)", {n});
        TDataSet ds(formBanco->Banco(), "qGrupos");
        ds.setSQL("SELECT CLI_GRUPO_ID, CLI_GRUPO_NOME FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID");
        ds.open();
        // The grid model is built before the transaction so rowCount can show that it follows the
        // restored rows without any refresh.
        TGridModel grade(&ds);
        const auto antes = linhasDo(ds);
        QCOMPARE(antes.size(), 3);
        // The explicit throw after the steps makes every row end in a rollback, even rows whose
        // steps all succeed; t is destroyed uncommitted while the exception unwinds.
        try {
            TTransacao t(formBanco->Banco());
            passos(ds);
            throw EBancoErro("falha depois de gravar");
        } catch (const EBancoErro &e) {
            QVERIFY(!e.mensagem().isEmpty());
        }
        QCOMPARE(int(ds.estado()), estado);
        // A row left in its edit still holds the typed value; cancelling it first is needed before
        // the rows can equal the snapshot.
        if (ds.estado() != TDataSet::Navegando) {
            QCOMPARE(ds.field("CLI_GRUPO_NOME").toString(), QString("PENDENTE"));
            ds.cancel();
        }
        QCOMPARE(linhasDo(ds), antes);
        QCOMPARE(grade.rowCount(), 3);
        // The database must also hold only A, B and C in insertion order, not just the data set.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CLIENTES_GRUPO").toInt(), 3);
        QCOMPARE(b.escalar("SELECT LIST(CLI_GRUPO_NOME, ',') FROM CLIENTES_GRUPO").toString(), QString("A,B,C"));
    }

    // Once committed, a row belongs to the data set: a later rollback leaves it alone.
    void confirmadaNaoSeDesfaz()
    {
        BancoTeste b;
        TDataSet ds(formBanco->Banco(), "qGrupos");
        ds.setSQL("SELECT CLI_GRUPO_ID, CLI_GRUPO_NOME FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID");
        ds.open();
        {
            // Committed here, so "FICA" must survive the later rollback both in memory and in the
            // database.
            TTransacao t(formBanco->Banco());
            inserir(ds, "FICA");
            t.commit();
        }
        {
            // This block ends without commit, so the transaction rolls back as t leaves scope and
            // the single pending insertion comes back in its edit.
            TTransacao t(formBanco->Banco());
            inserir(ds, "SAI");
        }
        QCOMPARE(ds.estado(), TDataSet::Inserindo);
        ds.cancel();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.valor(0, 1).toString(), QString("FICA"));
        // The refresh proves the database also holds only the committed row, not just the buffer.
        ds.refresh();
        QCOMPARE(ds.recordCount(), 1);
    }

    // A data set reopened inside the transaction is read again after the rollback.
    void reabertaReleAoVoltar()
    {
        BancoTeste b;
        b.executar("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('A')");
        TDataSet ds(formBanco->Banco(), "qGrupos");
        ds.setSQL("SELECT CLI_GRUPO_ID, CLI_GRUPO_NOME FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID");
        ds.open();
        {
            TTransacao t(formBanco->Banco());
            inserir(ds, "B");
            // A refresh inside the open transaction sees the uncommitted row, giving two; after
            // the rollback the set is read again and shows only "A".
            ds.refresh();
            QCOMPARE(ds.recordCount(), 2);
        }
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(ds.valor(0, 1).toString(), QString("A"));
    }
};

QTEST_MAIN(TstTransacao)
#include "tst_transacao.moc"
