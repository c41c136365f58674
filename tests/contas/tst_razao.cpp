// The cash book as a ledger: every row written knows its origin, every stored balance is
// the one before it in date order plus its own movement after any sequence of receipts, payments,
// spreads, payroll payments, manual entries, edits, deletes and reversals, and every
// installment's settled amount is what its linked rows settled. A recompute killed
// halfway leaves the book as it was. The totals kept for the charts and notices equal a
// recount of the rows after every step, whoever wrote them.
#include "contas/uCaixa.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "contas/uTotais.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "dados/uDataSet.h"
#include "contas/uFolha.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <cstdio>

using namespace tqteste;

namespace {

// Builds an amount from whole cents; for example, cent(150) is 1.50.
TDinheiro cent(qint64 c) { return TDinheiro::deCentavos(c); }

// The environment variable that tells this same executable to run filho on the given database file
// instead of the tests.
const char *const kFilho = "TQ_RAZAO_FILHO";

// An installment the random test follows, so that its settled amount can be rechecked after every
// step.
struct Parcela {
    // Points at the account returned by contaPagar() or contaReceber(). That account gives the
    // table and column names used for this installment.
    const TConta *conta;
    QVariant codigo;
    TDinheiro solto; // settled by rows whose deletion the user chose not to undo
};

// Inserts an installment with fixed issue date and time and nothing settled, and returns its code
// through RETURNING. The total comes in cents and is written in units, so 5000 is stored as 50.00.
QVariant novaParcela(BancoTeste &b, const TConta &c, int contraparte, qint64 total, const QDate &vencimento = QDate(2024, 2, 10))
{
    // Accounts with commission also get an employee and a zero commission. The placeholder list is
    // built with one "?" per column, so the two lists must grow together.
    QStringList colunas{c.cConta, c.cParcela, c.cDocumento, c.cContraparte, c.cDtEmissao, c.cHrEmissao,
                        c.cDtVencimento, c.cVrCusto, c.cVrTotal, c.cVrQuitado};
    QVariantList valores{QStringLiteral("VENDAS"), QStringLiteral("1/1"), QStringLiteral("NF"), contraparte,
                         QDate(2024, 1, 10), QTime(9, 0), vencimento, 0.0, total / 100.0, 0.0};
    if (c.temComissao) {
        colunas << c.cFuncionario << c.cComissao;
        valores << 1 << 0.0;
    }
    return b.escalar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                         .arg(c.tabela, colunas.join(','), QStringList(colunas.size(), "?").join(','), c.cCodigo),
                     valores);
}

// Every installment's settled amount against what its linked rows settled.
QString conferirParcelas(BancoTeste &b, const QVector<Parcela> &parcelas)
{
    // Returns a message for the first installment whose settled amount does not add up, and stops
    // there.
    for (const Parcela &p : parcelas) {
        const TConta &c = *p.conta;
        const TDinheiro quitado = TDinheiro::deVariant(
            b.escalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.cVrQuitado, c.tabela, c.cCodigo), {p.codigo}));
        // For accounts whose settled amount includes interest, the linked interest is summed in as
        // well.
        const QString juros = c.jurosContaNoQuitado ? QStringLiteral(" + CO_JUROS") : QString();
        const TDinheiro ligado = TDinheiro::deVariant(b.escalar(
            QStringLiteral("SELECT COALESCE(SUM(CO_VALOR%1), 0) FROM CAIXA_ORIGEM WHERE CO_TABELA = ? AND CO_CODIGO = ?").arg(juros),
            {c.tabela, p.codigo}));
        // The settled amount must equal the linked amount plus the loose amount. For example,
        // 120.00 settled with 80.00 still linked needs 40.00 left loose by deletes that were not
        // undone.
        if (quitado != ligado + p.solto)
            return QStringLiteral("%1 %2: quitado %3, ligado %4 + solto %5")
                .arg(c.tabela, p.codigo.toString())
                .arg(quitado.centavos())
                .arg(ligado.centavos())
                .arg(p.solto.centavos());
    }
    // An empty string means every installment agrees.
    return QString();
}

// The kept totals that differ from a recount, one per line.
QString totaisErrados()
{
    QStringList r;
    // Each difference the recount finds becomes one line of text, and all of them are joined into
    // the message.
    for (const uTotais::TDiferenca &d : uTotais::conferir(formBanco->Banco()))
        r << uTotais::descrever(d);
    return r.join(QLatin1Char('\n'));
}

qlonglong linhaAoAcaso(BancoTeste &b, QRandomGenerator &r)
{
    // Picks a random CAIXA code, or 0 when the book is empty; callers skip the step on 0.
    const auto l = b.linhas("SELECT CAIXA_CODIGO FROM CAIXA ORDER BY CAIXA_CODIGO");
    return l.isEmpty() ? 0 : l[int(r.bounded(l.size()))][0].toLongLong();
}

// The child of the kill test: removes the first row and recomputes the whole book, saying
// when each block is done, so the parent can kill it halfway.
int filho(const QString &arquivo)
{
    {
        // The child opens its own connection named "filho", and every statement below runs on it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("filho"));
        db.setDatabaseName(arquivo);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        // Exit code 2 tells the parent the database could not be opened.
        if (!db.open())
            return 2;
        // Inside comSaldo, the child deletes the row with the lowest code, which changes the
        // balance of every row after it, and then recomputes the whole book.
        uCaixa::comSaldo(
            [](double) {
                TDataSet d(QStringLiteral("filho"), QStringLiteral("qApagar"));
                d.setSQL(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = (SELECT MIN(CAIXA_CODIGO) FROM CAIXA)"));
                d.execSQL();
                uCaixa::refazerSaldos(uCaixa::TPosicao(), QStringLiteral("filho"), [](double) {
                    // Each finished block is reported at once through the flushed stdout. The 300
                    // ms sleep gives the parent time to kill the child while blocks remain.
                    std::fputs("bloco\n", stdout);
                    std::fflush(stdout);
                    QThread::msleep(300);
                });
            },
            QStringLiteral("filho"));
    }
    // The braces close the connection before the exit code is returned.
    return 0;
}

} // namespace

class TstRazao : public QObject
{
    Q_OBJECT

private slots:

    void sequenciasAoAcaso_data()
    {
        QTest::addColumn<quint32>("semente");
        // Fixed seeds make every failing sequence repeatable.
        for (quint32 s : {1u, 7u, 42u, 2024u, 99991u})
            QTest::newRow(qPrintable(QStringLiteral("semente %1").arg(s))) << s;
    }
    void sequenciasAoAcaso()
    {
        QFETCH(quint32, semente);
        QRandomGenerator r(semente);
        BancoTeste b;
        // Employee 2 has a salary and is the one the payroll steps pay; employee 1 only carries
        // the commission column of new installments.
        b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (1, 'ADMINISTRADOR', 'S', 1)");
        b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SALARIO, FUN_STATUS) VALUES (2, 'MARIA', 1500, 1)");
        QVector<Parcela> parcelas;
        // Twelve installments alternate between receivable (even i) and payable (odd i). Each goes
        // to counterparty 1 to 3, with a total from 50.00 to 2049.99 and a due date from
        // 2024-02-10 to 2024-02-13.
        for (int i = 0; i < 12; ++i) {
            const TConta &c = i % 2 ? contaPagar() : contaReceber();
            parcelas.append({&c, novaParcela(b, c, 1 + i % 3, 5000 + r.bounded(200000), QDate(2024, 2, 10).addDays(r.bounded(4))),
                             TDinheiro()});
        }
        // Codes of payroll payments made so far, kept so that later steps can reverse them.
        QVector<QVariant> pagamentos;
        QStringList feitos;
        for (int passo = 0; passo < 60; ++passo) {
            // Days and hours drawn in any order, so most rows land before others already written
            // (a settlement on the bank's date) and the kept day totals have several keys.
            const QDateTime quando(QDate(2024, 5, 13).addDays(r.bounded(20)), QTime(8 + r.bounded(10), 0));
            // Values 0 to 8 pick a step. Value 7 reaches only the final else branch, which does
            // nothing while no payroll payment exists.
            const int tipo = int(r.bounded(9));
            QString feito;
            if (tipo == 0 || tipo == 1) { // receipt or payment of one installment, maybe with interest
                Parcela &p = parcelas[int(r.bounded(parcelas.size()))];
                uContaOperacoes::TQuitacao q;
                q.codigoParcela = p.codigo;
                // The amount runs from 1.00 to 300.99 and may exceed what is open. A refusal is
                // allowed, but a database error is not.
                q.valor = cent(100 + r.bounded(30000));
                q.juros = cent(r.bounded(2) ? r.bounded(500) : 0);
                q.formaPagamento = QStringLiteral("DINHEIRO");
                q.quando = quando;
                const TResultado res = uContaOperacoes::quitar(*p.conta, q, sessao());
                QVERIFY2(res.ok || res.erroBanco.isEmpty(), qPrintable(res.erroBanco));
                feito = QStringLiteral("quitar %1").arg(res.ok);
            } else if (tipo == 2) { // spread over a counterparty
                const TConta &c = r.bounded(2) ? contaPagar() : contaReceber();
                uContaOperacoes::TDistribuicao d;
                d.contraparte = int(1 + r.bounded(3));
                d.valor = cent(100 + r.bounded(60000));
                d.juros = cent(r.bounded(300));
                d.formaPagamento = QStringLiteral("PIX");
                d.contaLancamento = QStringLiteral("RATEIO");
                d.quando = quando;
                // A spread may be refused, for example when nothing is open for that counterparty,
                // but it must never fail in the database.
                const TResultado res = uContaOperacoes::distribuir(c, d, sessao());
                QVERIFY2(res.ok || res.erroBanco.isEmpty(), qPrintable(res.erroBanco));
                feito = QStringLiteral("distribuir %1").arg(res.ok);
            } else if (tipo == 3) { // payroll
                uFolha::TPagamento pg;
                pg.funcionario = 2;
                pg.nomeFuncionario = QStringLiteral("MARIA");
                pg.inicial = QDate(2024, 4, 13);
                pg.final = QDate(2024, 5, 13);
                // Each payroll payment is between 100.00 and 1099.99, and its code is kept for a
                // later reversal.
                pg.salario = cent(10000 + r.bounded(100000));
                QVariant codigo;
                const TResultado res = uFolha::pagar(pg, sessao(), &codigo);
                QVERIFY2(res.ok, qPrintable(res.erroBanco + res.recusa));
                pagamentos.append(codigo);
                feito = QStringLiteral("folha");
            } else if (tipo == 4) { // manual entry
                uCaixa::comSaldo([&](double) {
                    uCaixa::TLancamentoCaixa l;
                    l.conta = QStringLiteral("AVULSO");
                    l.quando = quando;
                    (r.bounded(2) ? l.entrada : l.saida) = cent(1 + r.bounded(90000));
                    l.origens = {{QString::fromLatin1(uCaixa::origem::kManual), {}, {}, {}, {}}};
                    uCaixa::gravar(l, formBanco->Banco());
                }, formBanco->Banco());
                feito = QStringLiteral("manual");
            } else if (tipo == 5) { // edit an amount, sometimes typing the balance too
                const qlonglong codigo = linhaAoAcaso(b, r);
                // When the book is empty the step is skipped entirely, including the checks and
                // the log.
                if (!codigo)
                    continue;
                uCaixa::TLancamentoCaixa l = uCaixa::lancamento(codigo, formBanco->Banco());
                l.rjuros = cent(r.bounded(1000));
                if (r.bounded(2))
                    l.quando = quando;
                // One edit in three also types a balance, which the chain after that row must then
                // follow.
                const bool digitado = r.bounded(3) == 0;
                const TDinheiro saldo = cent(r.bounded(1000000));
                uCaixa::alterar(codigo, l, digitado ? &saldo : nullptr, formBanco->Banco());
                feito = QStringLiteral("editar %1%2").arg(codigo).arg(digitado ? " com saldo" : "");
            } else if (tipo == 6) { // delete, undoing the settlement or not
                const qlonglong codigo = linhaAoAcaso(b, r);
                if (!codigo)
                    continue;
                const bool desfazer = r.bounded(2);
                // When the settlement is not undone, what this row settled stays on its
                // installments. It is added to their loose amount, read before excluirLancamento
                // runs while the row still exists.
                if (!desfazer)
                    for (const uCaixa::TOrigem &o : uContaOperacoes::quitacoesDoLancamento(codigo, sessao()))
                        for (Parcela &p : parcelas)
                            if (p.conta->tabela == o.tabela && p.codigo.toLongLong() == o.codigo.toLongLong())
                                p.solto += o.valor + (p.conta->jurosContaNoQuitado ? o.juros : TDinheiro());
                const TResultado res = uContaOperacoes::excluirLancamento(codigo, desfazer, sessao());
                QVERIFY2(res.ok, qPrintable(res.erroBanco + res.recusa));
                feito = QStringLiteral("excluir %1 %2").arg(codigo).arg(desfazer);
            } else if (tipo == 8) { // an installment added, moved to another due date or client, or its total changed
                // Chooses one of four changes: a new installment, a new due date, a new
                // counterparty, or a new total.
                const int qual = int(r.bounded(4));
                Parcela &p = parcelas[int(r.bounded(parcelas.size()))];
                const TConta &c = *p.conta;
                if (qual == 0) {
                    const TConta &n = r.bounded(2) ? contaPagar() : contaReceber();
                    parcelas.append({&n, novaParcela(b, n, int(1 + r.bounded(3)), 5000 + r.bounded(50000),
                                                     QDate(2024, 2, 10).addDays(r.bounded(6))),
                                     TDinheiro()});
                } else if (qual == 1) {
                    b.executar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(c.tabela, c.cDtVencimento, c.cCodigo),
                               {QDate(2024, 2, 10).addDays(r.bounded(6)), p.codigo});
                } else if (qual == 2) {
                    b.executar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(c.tabela, c.cContraparte, c.cCodigo),
                               {int(1 + r.bounded(3)), p.codigo});
                } else {
                    b.executar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(c.tabela, c.cVrTotal, c.cCodigo),
                               {(5000 + r.bounded(200000)) / 100.0, p.codigo});
                }
                feito = QStringLiteral("parcela %1").arg(qual);
            } else if (!pagamentos.isEmpty()) { // payroll reversal
                const QVariant codigo = pagamentos.takeAt(int(r.bounded(pagamentos.size())));
                // A payment whose cash row was deleted meanwhile is refused and keeps its row.
                const bool semLancamento = uFolha::lancamentosDoPagamento(codigo, formBanco->Banco()).vazio();
                const TResultado res = uFolha::estornar(codigo, sessao());
                // The reversal must succeed exactly when the payment still has a cash row. When it
                // is refused, the payment record stays, as the count below checks.
                QVERIFY2(res.ok != semLancamento, qPrintable(res.recusa + res.erroBanco));
                QCOMPARE(b.escalar("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = ?", {codigo}).toInt(),
                         semLancamento ? 1 : 0);
                feito = QStringLiteral("estornar %1").arg(codigo.toString());
            }
            feitos << feito;
            TDinheiro esperado;
            // Returns the code of the first row whose stored balance is wrong, or 0, and fills in
            // the balance expected there. The log of steps then shows the sequence that broke it.
            const qlonglong quebra = uCaixa::primeiraQuebra(formBanco->Banco(), &esperado);
            QVERIFY2(quebra == 0, qPrintable(QStringLiteral("linha %1 deveria ter %2 depois de: %3")
                                                  .arg(quebra)
                                                  .arg(esperado.centavos())
                                                  .arg(feitos.join(QStringLiteral(", ")))));
            const QString ordem = quebraNaOrdemDasDatas(b);
            QVERIFY2(ordem.isEmpty(), qPrintable(ordem + QStringLiteral(" depois de: ") + feitos.join(", ")));
            // The checks run after every step, so a failure points to the step that caused it.
            const QString parcelasErradas = conferirParcelas(b, parcelas);
            QVERIFY2(parcelasErradas.isEmpty(), qPrintable(parcelasErradas + QStringLiteral(" depois de: ") + feitos.join(", ")));
            const QString totais = totaisErrados();
            QVERIFY2(totais.isEmpty(), qPrintable(totais + QStringLiteral("\ndepois de: ") + feitos.join(", ")));
        }
        // Every row written here knows where it came from.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA C WHERE NOT EXISTS (SELECT 1 FROM CAIXA_ORIGEM O "
                           "WHERE O.CO_CAIXA = C.CAIXA_CODIGO)")
                     .toInt(),
                 0);
    }

    // Rows written by anything (another program, a tool) with whatever the columns allow:
    // nothing settled (NULL), no due date, no client, no date, an amount NULL, a day's last
    // entry removed or moved. After every statement the kept totals equal a recount, and a
    // rebuild gives the same.
    void totaisComLinhasDeQualquerOrigem_data()
    {
        QTest::addColumn<quint32>("semente");
        // Three fixed seeds, each running 150 random statements.
        for (quint32 s : {3u, 11u, 500u})
            QTest::newRow(qPrintable(QStringLiteral("semente %1").arg(s))) << s;
    }
    void totaisComLinhasDeQualquerOrigem()
    {
        QFETCH(quint32, semente);
        QRandomGenerator r(semente);
        BancoTeste b;
        // One time in five gives NULL instead of the value.
        const auto talvez = [&r](const QVariant &v) { return r.bounded(5) == 0 ? QVariant() : v; };
        // A date from the base day to three days later in March 2024, or NULL. dia(1) spans 03-01
        // to 03-04, and dia(10) spans 03-10 to 03-13.
        const auto dia = [&](int base) { return talvez(QDate(2024, 3, base).addDays(r.bounded(4))); };
        // An amount written in units from a whole number of cents. For example, valor(10000) gives
        // 0.00 to 99.99.
        const auto valor = [&r](int ate) { return QVariant(r.bounded(ate) / 100.0); };
        // A random existing code, or NULL on an empty table. With NULL, the UPDATE or DELETE that
        // follows matches no row.
        const auto qualquer = [&](const char *tabela, const char *codigo) {
            const auto l = b.linhas(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(codigo), QLatin1String(tabela)));
            return l.isEmpty() ? QVariant() : l[int(r.bounded(l.size()))][0];
        };
        QStringList feitos;
        for (int passo = 0; passo < 150; ++passo) {
            const int tipo = int(r.bounded(9));
            if (tipo == 0) {
                const QVariant total = valor(10000);
                // Settled: nothing, part, all or more than the total.
                const QVariant recebido = talvez(QVariant(total.toDouble() * double(r.bounded(4)) / 2.0));
                b.executar("INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                           "REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('V', ?, '2024-01-01', '10:00', ?, ?, ?)",
                           {talvez(int(1 + r.bounded(3))), dia(1), total, recebido});
            } else if (tipo == 1) {
                const QVariant c = qualquer("RECEBER", "REC_CODIGO");
                const char *colunas[] = {"REC_CLIENTE", "REC_DT_VENCIMENTO", "REC_VR_TOTAL", "REC_VR_RECEBIDO"};
                const int k = int(r.bounded(4));
                // Each column gets a value of its own kind, with the client, the due date and the
                // settled amount sometimes NULL.
                const QVariant v = k == 0 ? talvez(int(1 + r.bounded(3))) : k == 1 ? dia(1) : k == 2 ? valor(10000) : talvez(valor(10000));
                b.executar(QStringLiteral("UPDATE RECEBER SET %1 = ? WHERE REC_CODIGO = ?").arg(QLatin1String(colunas[k])), {v, c});
            } else if (tipo == 2) {
                b.executar("DELETE FROM RECEBER WHERE REC_CODIGO = ?", {qualquer("RECEBER", "REC_CODIGO")});
            } else if (tipo == 3) {
                b.executar("INSERT INTO PAGAR (PAG_CONTA, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, PAG_VR_TOTAL, "
                           "PAG_VR_PAGO) VALUES ('P', '2024-01-01', '10:00', ?, ?, ?)",
                           {dia(1), talvez(valor(10000)), talvez(valor(10000))});
            } else if (tipo == 4) {
                const QVariant c = qualquer("PAGAR", "PAG_CODIGO");
                const char *colunas[] = {"PAG_DT_VENCIMENTO", "PAG_VR_TOTAL", "PAG_VR_PAGO"};
                const int k = int(r.bounded(3));
                b.executar(QStringLiteral("UPDATE PAGAR SET %1 = ? WHERE PAG_CODIGO = ?").arg(QLatin1String(colunas[k])),
                           {k == 0 ? dia(1) : talvez(valor(10000)), c});
                // One time in four, a random payable row is also deleted after the update.
                if (r.bounded(4) == 0)
                    b.executar("DELETE FROM PAGAR WHERE PAG_CODIGO = ?", {qualquer("PAGAR", "PAG_CODIGO")});
            } else if (tipo == 5 || tipo == 6) {
                // The stored balance is written as 0 whatever the movement, so these rows keep no
                // chain.
                b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_VCUSTO, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, "
                           "CAIXA_PJUROS, CAIXA_VATUAL) VALUES ('C', ?, ?, ?, ?, ?, ?, 0)",
                           {dia(10), talvez(valor(500)), talvez(valor(5000)), talvez(valor(5000)), talvez(valor(100)),
                            talvez(valor(100))});
            } else if (tipo == 7) {
                const QVariant c = qualquer("CAIXA", "CAIXA_CODIGO");
                const char *colunas[] = {"CAIXA_DATA", "CAIXA_VCUSTO", "CAIXA_ENTRADA", "CAIXA_SAIDA", "CAIXA_RJUROS",
                                         "CAIXA_PJUROS", "CAIXA_VATUAL"};
                const int k = int(r.bounded(7));
                b.executar(QStringLiteral("UPDATE CAIXA SET %1 = ? WHERE CAIXA_CODIGO = ?").arg(QLatin1String(colunas[k])),
                           {k == 0 ? dia(10) : talvez(valor(5000)), c});
            } else {
                // Often the day's last entry.
                if (r.bounded(2))
                    b.executar("DELETE FROM CAIXA WHERE CAIXA_CODIGO = (SELECT MAX(CAIXA_CODIGO) FROM CAIXA)");
                else
                    b.executar("DELETE FROM CAIXA WHERE CAIXA_CODIGO = ?", {qualquer("CAIXA", "CAIXA_CODIGO")});
            }
            feitos << QString::number(tipo);
            const QString totais = totaisErrados();
            QVERIFY2(totais.isEmpty(), qPrintable(totais + QStringLiteral("\ndepois de: ") + feitos.join(", ")));
        }
        // These checks ensure the run produced several day keys and several due-date keys, not a
        // single one.
        QVERIFY(b.escalar("SELECT COUNT(*) FROM CAIXA_DIAS").toInt() > 2);
        QVERIFY(b.escalar("SELECT COUNT(*) FROM CONTAS_VENCIMENTOS").toInt() > 2);
        // The stored day rows are saved so the rebuild can be compared with what the triggers
        // kept.
        const auto guardados = b.linhas("SELECT CD_DIA, CD_LANCAMENTOS, CD_LUCRO, CD_ULTIMO FROM CAIXA_DIAS ORDER BY 1");
        uTotais::refazer(formBanco->Banco());
        QCOMPARE(totaisErrados(), QString());
        QCOMPARE(b.linhas("SELECT CD_DIA, CD_LANCAMENTOS, CD_LUCRO, CD_ULTIMO FROM CAIXA_DIAS ORDER BY 1"), guardados);
    }

    // A typed balance at the column's limit: the rows after it would pass the 13 digits the
    // column holds. The edit is refused saying so, and nothing is stored.
    void saldoDigitadoAlemDoLimite()
    {
        BancoTeste b;
        const QString c = formBanco->Banco();
        uCaixa::TLancamentoCaixa l;
        l.conta = QStringLiteral("VENDA");
        // Two entries of 100.00 and 250.00 on the same day, the second balance depending on the
        // first.
        l.quando = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
        l.forma = QStringLiteral("DINHEIRO");
        l.entrada = cent(10000);
        const qlonglong primeiro = uCaixa::lancar(l, c);
        l.entrada = cent(25000);
        uCaixa::lancar(l, c);
        const auto antes = b.linhas("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO");
        const auto origensAntes = b.linhas("SELECT * FROM CAIXA_ORIGEM ORDER BY CO_CAIXA");
        l.entrada = cent(10000);
        // Typing the maximum balance on the first row would push the second row 250.00 past the
        // column's limit.
        const TDinheiro digitado = cent(TDinheiro::kMaximoCentavos);
        const TResultado r = uContaOperacoes::alterarLancamento(primeiro, l, &digitado, sessao());
        QVERIFY(!r.ok);
        QVERIFY2(r.erroBanco.contains(QStringLiteral("passa do limite")), qPrintable(r.erroBanco + r.recusa));
        // Both tables must match their snapshots exactly, so the refused edit left no partial
        // write.
        QCOMPARE(b.linhas("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO"), antes);
        QCOMPARE(b.linhas("SELECT * FROM CAIXA_ORIGEM ORDER BY CO_CAIXA"), origensAntes);
        QCOMPARE(uCaixa::primeiraQuebra(c), 0LL);
    }

    // A recompute killed halfway: the delete and every balance it had rewritten are gone
    // with the transaction; the chain is as exact as before.
    void recalculoInterrompidoNaoDeixaCadeiaQuebrada()
    {
        BancoTeste b;
        {
            QSqlDatabase db = formBanco->banco();
            db.transaction();
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral(
                         "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S DECIMAL(18,2) = 0; BEGIN "
                         "WHILE (I <= 160000) DO BEGIN S = S + 1.25; "
                         "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('V', '2020-01-01', 1.25, :S); "
                         "I = I + 1; END END")),
                     qPrintable(q.lastError().text()));
            q.clear();
            QVERIFY(db.commit());
        }
        QCOMPARE(uCaixa::primeiraQuebra(formBanco->Banco()), 0LL);
        // The parent's connection is closed while the child works, and reopened once the child is
        // dead.
        formBanco->desconectar();

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child is this same executable, pointed at the test's database file through the
        // environment.
        env.insert(QString::fromLatin1(kFilho), b.arquivoBanco());
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForStarted(30000));
        // Waits up to two minutes for the child's first output.
        QVERIFY2(p.waitForReadyRead(120000), "o recálculo não começou");
        // A "bloco" line means the delete ran and at least one block of balances was rewritten in
        // the open transaction.
        QVERIFY(p.readAll().contains("bloco"));
        p.kill(); // SIGKILL: no rollback, no cleanup
        QVERIFY(p.waitForFinished(30000));
        // The child must end as a crash, not exit normally on its own.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        formBanco->conectar();
        // The deleted first row is back, because its delete died with the transaction.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 160000);
        QCOMPARE(uCaixa::primeiraQuebra(formBanco->Banco()), 0LL);
        // The largest balance is still 160000 × 1.25 = 200000.00. A committed delete followed by a
        // finished recompute would have left 199998.75.
        QCOMPARE(TDinheiro::deVariant(b.escalar("SELECT MAX(CAIXA_VATUAL) FROM CAIXA")), cent(200000 * 100));
    }
};

int main(int argc, char **argv)
{
    // QApplication is created before the mode is chosen, for both the child and the test run.
    QApplication app(argc, argv);
    const QString arquivo = qEnvironmentVariable(kFilho);
    // With the variable set, the process only runs the child's work and returns its exit code.
    if (!arquivo.isEmpty())
        return filho(arquivo);
    TstRazao t;
    // Without the variable, the test slots run as usual.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_razao.moc"
