// The "Conta" lists read the accounts kept by the triggers: the same rows, in the
// same order, as grouping the whole table, after inserts, updates and deletes.
#include "core/uBanco.h"
#include "contas/uListaContas.h"
#include "dados/uDataSet.h"
#include "support/uBancoTeste.h"

#include <QTest>

using namespace tqteste;

namespace {

// Works on its own copy of the list and drops the trailing blanks from every entry. The two
// readings are then compared on their text alone, whatever padding either source returns.
QStringList semEspacos(QStringList l)
{
    for (QString &s : l) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
    }
    return l;
}

// Runs the account list on the shared formBanco->qExecuta dataset and walks it from first() to
// eof(). A NULL account becomes "<nulo>", the same marker agrupado uses, so both lists can hold
// and compare it. The dataset is closed before returning because every call reuses it.
QStringList lista(const QString &tabela, const QString &coluna)
{
    TDataSet *q = formBanco->qExecuta;
    uListaContas::abrir(q, tabela, coluna);
    QStringList r;
    for (q->first(); !q->eof(); q->next())
        r << (q->field(coluna).isNull() ? QStringLiteral("<nulo>") : q->fieldTexto(coluna));
    q->close();
    return semEspacos(r);
}

// Builds the reference reading by grouping every row of the table on the account column. It uses
// the same null marker and blank trimming as lista, so any difference comes from the rows or their
// order.
QStringList agrupado(BancoTeste &b, const QString &tabela, const QString &coluna)
{
    QStringList r;
    for (const QVariantList &l : b.linhas(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1").arg(coluna, tabela)))
        r << (l.value(0).isNull() ? QStringLiteral("<nulo>") : l.value(0).toString());
    return semEspacos(r);
}

// One row of `tabela` with the given account; returns its code.
int lancar(BancoTeste &b, const QString &tabela, const QVariant &conta)
{
    // Each branch inserts one row and returns the code the engine generated through RETURNING. The
    // date, time and total are fixed, so only the account varies between rows.
    if (tabela == QLatin1String("RECEBER"))
        return b.escalar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL) "
                                        "VALUES (?, CURRENT_DATE, CURRENT_TIME, 10) RETURNING REC_CODIGO"),
                         {conta})
            .toInt();
    if (tabela == QLatin1String("PAGAR"))
        return b.escalar(QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_VR_TOTAL) "
                                        "VALUES (?, CURRENT_DATE, CURRENT_TIME, 10) RETURNING PAG_CODIGO"),
                         {conta})
            .toInt();
    // Any table name other than RECEIVER or PAGAR falls through to CAIXA.
    return b.escalar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA) VALUES (?, CURRENT_DATE) RETURNING CAIXA_CODIGO"),
                     {conta})
        .toInt();
}

} // namespace

// The account column and key column differ by table, so every check takes them from the data row
// instead of naming them.
class TstListaContas : public QObject
{
    Q_OBJECT

private slots:
    void mesmasContasQueAgrupar_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("codigo");
        // The third column is the table's key, which the UPDATE and DELETE below use to reach a
        // single row.
        QTest::newRow("receber") << "RECEBER" << "REC_CONTA" << "REC_CODIGO";
        QTest::newRow("pagar") << "PAGAR" << "PAG_CONTA" << "PAG_CODIGO";
        QTest::newRow("caixa") << "CAIXA" << "CAIXA_CONTA" << "CAIXA_CODIGO";
    }

    void mesmasContasQueAgrupar()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, codigo);
        BancoTeste b;
        // A fresh database has no rows, so the list starts empty before any insert.
        QCOMPARE(lista(tabela, coluna), QStringList());

        lancar(b, tabela, QStringLiteral("VENDAS"));
        lancar(b, tabela, QStringLiteral("VENDAS"));
        const int aluguel = lancar(b, tabela, QStringLiteral("ALUGUEL"));
        const int agua = lancar(b, tabela, QStringLiteral("ÁGUA"));
        // Lowercase "vendas" differs from "VENDAS", so it counts as an account of its own.
        lancar(b, tabela, QStringLiteral("vendas"));
        QCOMPARE(lista(tabela, coluna), agrupado(b, tabela, coluna));
        // Five rows hold four accounts: the two VENDAS rows collapse into one, and ALUGUEL, ÁGUA
        // and vendas each add one.
        QCOMPARE(lista(tabela, coluna).size(), 4);

        // An account moved away from its only row leaves the list; the new one comes in.
        b.executar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(tabela, coluna, codigo),
                   {QStringLiteral("SERVIÇOS"), aluguel});
        // An account whose only row is deleted leaves it too.
        b.executar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabela, codigo), {agua});
        // At this point ALUGUEL has become SERVIÇOS and the ÁGUA row is gone.
        const QStringList depois = lista(tabela, coluna);
        QCOMPARE(depois, agrupado(b, tabela, coluna));
        QVERIFY(depois.contains(QStringLiteral("SERVIÇOS")));
        QVERIFY(!depois.contains(QStringLiteral("ALUGUEL")));
        QVERIFY(!depois.contains(QStringLiteral("ÁGUA")));

        // Posting the deleted account again brings it back, once.
        lancar(b, tabela, QStringLiteral("ÁGUA"));
        QCOMPARE(lista(tabela, coluna), agrupado(b, tabela, coluna));
        // One fresh ÁGUA row must bring the account back as a single entry, not as a duplicate
        // left over from before the delete.
        QCOMPARE(lista(tabela, coluna).count(QStringLiteral("ÁGUA")), 1);
    }

    void receberSemContaVemPrimeiro()
    {
        BancoTeste b;
        lancar(b, QStringLiteral("RECEBER"), QStringLiteral("VENDAS"));
        lancar(b, QStringLiteral("RECEBER"), QVariant());
        const QStringList l = lista(QStringLiteral("RECEBER"), QStringLiteral("REC_CONTA"));
        // The row with no account is listed before VENDAS, and the grouped reading agrees with
        // that order.
        QCOMPARE(l, (QStringList{QStringLiteral("<nulo>"), QStringLiteral("VENDAS")}));
        QCOMPARE(l, agrupado(b, QStringLiteral("RECEBER"), QStringLiteral("REC_CONTA")));
    }

    void bancoSemTabelaDeContasAgrupa()
    {
        // A database made before the table: the list is grouped from the entries.
        BancoTeste b;
        // VENDAS is posted first, yet the list below expects ALUGUEL first, so the order comes
        // from the grouping and not from the insert order.
        lancar(b, QStringLiteral("CAIXA"), QStringLiteral("VENDAS"));
        lancar(b, QStringLiteral("CAIXA"), QStringLiteral("ALUGUEL"));
        // The triggers that feed CONTAS_USADAS are dropped before the table itself.
        for (const char *t : {"RECEBER_CONTAS", "PAGAR_CONTAS", "CAIXA_CONTAS"})
            b.executar(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(t)));
        b.executar(QStringLiteral("DROP TABLE CONTAS_USADAS"));
        // With the table gone, the list must still return both accounts, in sorted order.
        QCOMPARE(lista(QStringLiteral("CAIXA"), QStringLiteral("CAIXA_CONTA")),
                 (QStringList{QStringLiteral("ALUGUEL"), QStringLiteral("VENDAS")}));
    }
};

QTEST_MAIN(TstListaContas)
#include "tst_listacontas.moc"
