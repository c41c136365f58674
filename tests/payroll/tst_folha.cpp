// Paying employees and the payment history through the real windows: the commission
// from receipts taken in the receiving window, the payment with its cash exit, the
// refusals, a failed cash write, the voucher read back from its PDF, and the reversal.
#include "contas/uCaixa.h"
#include "contas/uFolha.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "dados/uDataSet.h"
#include "documents/uModuloRelatorios.h"
#include "payroll/uModuloFuncionariosPagamentos.h"
#include "payroll/uModuloFuncionariosPagar.h"
#include "payroll/uModuloFuncionariosPagarConfirmar.h"
#include "platform/uModal.h"
#include "platform/uRelatorioPreview.h"
#include "receivables/uModuloReceberReceber.h"
#include "registers/uPesquisaBase.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tqteste;

namespace {

const QString kNenhumaComissao = QStringLiteral(
    "Não foram encontradas nenhuma comissão durante o período selecionado. Certifique que o funcionario é comissionado ou "
    "se as datas informadas estão corretas!");

// Employee 2 has salary 1500, which the payment window shows as "1500,00", and employee 3 has
// salary 900. Only employee 1 has FUN_SENHA set. The three shared datasets of formBanco are opened
// after the inserts so they hold these rows when the windows read them.
void prepararBase(BancoTeste &b)
{
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (1, 'ADMINISTRADOR', 'S', 1)");
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_DOC_FIN, FUN_SALARIO, FUN_CARTEIRA, FUN_PIS, FUN_STATUS) "
               "VALUES (2, 'MARIA VENDEDORA', '52998224725', 1500, '12345/001', '120.5678.901-2', 1)");
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SALARIO, FUN_STATUS) VALUES (3, 'JOSE ESTOQUE', 900, 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (1, 'ANA SOUZA', 'ANINHA', 1)");
    formBanco->qClientes->open();
    formBanco->qFuncionarios->open();
    formBanco->qConfiguracoes->open();
}

// A cash row as a manual entry or an earlier receipt leaves it.
void caixa(BancoTeste &b, const QString &conta, const QDate &data, double entrada, double saida, double vatual,
           const QString &forma, int funcionario, double comissao = 0)
{
    // Document 'M1' and hour '10:00' are fixed. The caller passes the running balance CAIXA_VATUAL
    // by hand, so each call must give the balance its row has after the rows before it: 5000
    // opening, then 4900 after a 100 exit. Here CAIXA_FPAGAMENTO holds a method text, while a
    // payroll payment writes its own number into that same column, as the reversal tests show.
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, "
               "CAIXA_VATUAL, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO) VALUES (?, 'M1', ?, '10:00', ?, ?, ?, ?, ?, ?)",
               {conta, data, entrada, saida, vatual, forma, funcionario, comissao});
}

// Dispatches each modal window to the step registered for its object name; an
// unexpected window fails the test and is closed.
class Modais
{
public:
    Modais()
    {
        // The handler runs for each modal dialog. A name with no step is recorded in m_inesperadas
        // and gets 0. A known name has its visit counted, and the step's return value becomes the
        // handler's result: the steps return 1 to accept and 0 to close.
        instalarManipuladorModal([this](QDialog *d) -> int {
            auto it = m_passos.find(d->objectName());
            if (it == m_passos.end()) {
                m_inesperadas << d->objectName();
                return 0;
            }
            ++m_vistas[d->objectName()];
            return it.value()(d);
        });
    }
    // An empty handler on destruction stops later dialogs from reaching lambdas that capture this
    // object once it is gone.
    ~Modais() { instalarManipuladorModal({}); }
    // A second registration under the same name replaces the first. The tests re-register
    // formModuloFuncionariosPagamentos to change what the history window does.
    void em(const QString &nome, std::function<int(QDialog *)> passo) { m_passos[nome] = std::move(passo); }
    // Gives 0 for a name never shown, because QMap::value returns a default-constructed int.
    int vistas(const QString &nome) const { return m_vistas.value(nome); }
    QStringList inesperadas() const { return m_inesperadas; }

private:
    // Keyed by the dialog's objectName, so a registered name must match the window's object name
    // exactly.
    QMap<QString, std::function<int(QDialog *)>> m_passos;
    QMap<QString, int> m_vistas;
    QStringList m_inesperadas;
};

// Looks the child up by object name. A missing control gives nullptr together with a warning
// naming it, so a renamed widget shows in the log.
template <typename T> T *filho(QWidget *w, const char *nome)
{
    T *c = w->findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        qWarning("controle ausente: %s", nome);
    return c;
}

// A click on a disabled button is ignored without a trace, and the test would go on as if the
// action had run. So the button must exist and be enabled. On failure QVERIFY2 returns from this
// helper and the failure is recorded.
void clicar(QWidget *janela, const char *nome)
{
    auto *b = filho<QPushButton>(janela, nome);
    QVERIFY2(b && b->isEnabled(), nome);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types into a field as a user would, replacing what it shows.
void digitar(QWidget *janela, const char *nome, const QString &texto)
{
    // Focus first, then select all and one Backspace empty the field. The keystrokes then replace
    // the current text instead of appending to it, and they pass through the field's own key
    // handling.
    auto *e = filho<QLineEdit>(janela, nome);
    QVERIFY2(e, nome);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// Clicks the grid row holding a value of a column.
void clicarLinha(QWidget *janela, TDataSet *ds, const char *coluna, const QVariant &valor)
{
    // Scans every record, and when several hold the value the last match wins. The row is scrolled
    // into view before clicking at the centre of its column 1, since visualRect of a hidden row
    // lies outside the viewport. The closing QCOMPARE proves the click moved the dataset's current
    // record, which is the record the window's buttons act on.
    auto *g = filho<QTableView>(janela, "ExibeDados");
    QVERIFY(g);
    int linha = -1;
    for (int i = 0; i < ds->recordCount(); ++i)
        if (ds->valor(i, ds->indiceCampo(QString::fromLatin1(coluna))) == valor)
            linha = i;
    QVERIFY2(linha >= 0, coluna);
    g->scrollTo(g->model()->index(linha, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, 1)).center());
    QCOMPARE(ds->recNo(), linha);
}

// Receives an installment in full through the receiving window.
void receberPelaJanela(Modais &mo, const char *documento)
{
    // The step picks the first payment method in the combo and confirms, returning 1.
    mo.em(QStringLiteral("formModuloReceberReceber"), [](QDialog *d) {
        filho<QComboBox>(d, "fpagamento")->setCurrentIndex(0);
        clicar(d, "Confirmar");
        return 1;
    });
    // qReceber is closed, given an SQL that lists every installment by code, and reopened. locate
    // can then find the document and leave it as the current record, which receber takes.
    formBanco->qReceber->close();
    formBanco->qReceber->setSQL(QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_CODIGO"));
    formBanco->qReceber->open();
    QVERIFY(formBanco->qReceber->locate(QStringLiteral("REC_DOCUMENTO"), QString::fromLatin1(documento)));
    TformModuloReceberReceber::receber(nullptr, sessao(), formBanco->qReceber);
}

// Filled from the payment window's fields as they stand after the period filter and before extras
// are typed. naHistoria stays -1 if the history window never opens.
struct Proposta {
    QString nome, salario, comissao;
    QVariant primeiroNaHistoria; // the payment the history lists first
    int naHistoria = -1;
};

// One payment through the payment window: code typed, commission computed for the
// window's period (or the one given), extras and notes typed, then saved; the
// confirmation goes on to the history, which is closed. Returns what the window proposed.
Proposta pagarPelaJanela(Modais &mo, const QString &codigo, const QString &extras, const QString &obs,
                         const QDate &inicio = QDate(), const QDate &fim = QDate())
{
    // The steps capture p and the dates by reference. lancador runs the modal windows one inside
    // another and returns only after they close, so p is filled before it is returned.
    Proposta p;
    mo.em(QStringLiteral("formModuloFuncionariosPagar"), [&](QDialog *d) {
        digitar(d, "ed_codigo_funcionario", codigo);
        // Return on the code field makes the window look the employee up and fill name and salary.
        QTest::keyClick(filho<QLineEdit>(d, "ed_codigo_funcionario"), Qt::Key_Return);
        // With no dates given the window keeps its own period, which the first test shows runs
        // from one month before today to today.
        if (inicio.isValid()) {
            filho<QDateEdit>(d, "datainicial")->setDate(inicio);
            filho<QDateEdit>(d, "datafinal")->setDate(fim);
        }
        // Filtering by period is what fills ed_comissao, so the fields are read right after it.
        clicar(d, "bntFiltrarDatas");
        p = {filho<QLineEdit>(d, "ed_funcionario")->text(), filho<QLineEdit>(d, "ed_salario")->text(),
             filho<QLineEdit>(d, "ed_comissao")->text()};
        QTest::mouseClick(filho<QLineEdit>(d, "ed_extras"), Qt::LeftButton);
        digitar(d, "ed_extras", extras);
        auto *o = filho<QPlainTextEdit>(d, "ed_obs");
        o->setFocus();
        QTest::keyClicks(o, obs);
        // Saving raises the question whose text the first test checks, then the confirmation
        // window, then the history.
        clicar(d, "bntConfirmar");
        return 1;
    });
    mo.em(QStringLiteral("formModuloFuncionariosPagarConfirmar"), [](QDialog *d) {
        clicar(d, "Button1");
        return 1;
    });
    // Reads the history's dataset size and the code of its first record, then returns 0 to close.
    // The tests expect the newest payment first: after a second payment the first record is
    // codigo2.
    mo.em(QStringLiteral("formModuloFuncionariosPagamentos"), [&](QDialog *d) {
        TDataSet *q = qobject_cast<TformModuloFuncionariosPagamentos *>(d)->pagamentos();
        p.naHistoria = q->recordCount();
        q->first();
        p.primeiroNaHistoria = q->field(QStringLiteral("FPAG_CODIGO"));
        return 0;
    });
    // Opens the payment window through its menu launcher with no parent. Every registered step
    // runs inside this call.
    uLancadores::lancador(QStringLiteral("MenuPagarFuncionarios"))(nullptr, sessao());
    return p;
}

// Rounds to cents so amounts read from the database compare exactly. A stored sum read back as
// 229.99999999999997 becomes qRound64(22999.999999999997) = 23000, and 23000 / 100.0 = 230.0.
double real(const QVariant &v) { return qRound64(v.toDouble() * 100) / 100.0; }

// Runs pdftotext with -layout and "-" as the output, so the text arrives on standard output, and
// waits up to 60 seconds. On timeout or a non-zero exit it returns "pdftotext falhou: " plus
// stderr, so the callers' contains checks fail and print that message.
QString textoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext falhou: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each private slot is one QtTest test function. A slot ending in _data supplies rows for the slot
// of the same name without the suffix, which then runs once per row.
class TstFolha : public QObject
{
    Q_OBJECT

private slots:
    // Receipts taken in the receiving window give the commission; the payment books one
    // cash exit naming it; a second payment the same day gets its own; reversing the first
    // removes it and its cash exit only.
    void pagamentoDePontaAPontaEEstorno()
    {
        BancoTeste b;
        prepararBase(b);
        const QDate hoje = QDate::currentDate();
        // Balance trail: 5000 at opening, 4900 after the 100 purchase, 5100 after the 200 card
        // sale. Receiving NF1 (1000) and NF2 (800) brings it to 6900, the saldoAntes checked
        // below.
        caixa(b, "ABERTURA", hoje, 5000, 0, 5000, "DINHEIRO", 1);
        caixa(b, "COMPRA DE MATERIAL", hoje, 0, 100, 4900, "DINHEIRO", 2);
        // Another employee's commission the same day is not Maria's.
        caixa(b, "VENDA BALCAO", hoje, 200, 0, 5100, "CARTÃO DE CRÉDITO", 3, 999);
        // Two installments of employee 2 with commissions 150.10 and 79.90, issued 20 days ago and
        // due in 10. REC_VR_RECEBIDO 0 means nothing is received yet, so the receipts take the
        // whole 1000 and 800.
        b.executar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                   "REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO) "
                   "VALUES ('VENDAS', '1/1', ?, 1, ?, '09:00', ?, 0, ?, 0, 2, ?)",
                   {QStringLiteral("NF1"), hoje.addDays(-20), hoje.addDays(10), 1000.0, 150.10});
        b.executar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                   "REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO) "
                   "VALUES ('VENDAS', '1/1', ?, 1, ?, '09:00', ?, 0, ?, 0, 2, ?)",
                   {QStringLiteral("NF2"), hoje.addDays(-20), hoje.addDays(10), 800.0, 79.90});
        Mensagens m;
        Modais mo;
        receberPelaJanela(mo, "NF1");
        receberPelaJanela(mo, "NF2");
        // Only rows of employee 2 count: 150.10 + 79.90 = 230.00. The 999 on employee 3's card
        // sale is left out.
        QCOMPARE(real(b.escalar("SELECT SUM(CAIXA_VCOMISSAO) FROM CAIXA WHERE CAIXA_FUNCIONARIO = 2")), 230.0);
        const double saldoAntes = real(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC ROWS 1"));
        QCOMPARE(saldoAntes, 6900.0);
        // Clears the receipts' messages so textos holds only what the payment shows.
        m.limpar();

        // Employee 2 with 20 in extras: 1500 salary + 230 commission + 20 = 1750. This is the
        // total that both the question and the cash exit show.
        const Proposta p = pagarPelaJanela(mo, "2", "20", "VALE TRANSPORTE");
        QCOMPARE(p.nome, QString("MARIA VENDEDORA"));
        QCOMPARE(p.salario, QString("1500,00"));
        QCOMPARE(p.comissao, QString("230,00"));
        // The question shows the amounts it stores.
        QCOMPARE(m.textos(), QStringList{"Confirmar salvamento de dados desta conta?\n\nSalário: R$ 1.500,00\n"
                                         "Comissão: R$ 230,00\nCustos Extras: R$ 20,00\nTotal: R$ 1.750,00"});
        QCOMPARE(mo.vistas("formModuloFuncionariosPagarConfirmar"), 1);
        QCOMPARE(mo.vistas("formModuloFuncionariosPagamentos"), 1);

        auto pag = b.linhas("SELECT FPAG_CODIGO, FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_DT_INICIAL, FPAG_DT_FINAL, "
                            "FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO, FPAG_OBS FROM FUNCIONARIOS_PAGAMENTOS");
        QCOMPARE(pag.size(), 1);
        const qlonglong codigo1 = pag[0][0].toLongLong();
        QCOMPARE(p.naHistoria, 1);
        QCOMPARE(p.primeiroNaHistoria.toLongLong(), codigo1);
        QCOMPARE(pag[0][1].toInt(), 2);
        QCOMPARE(pag[0][2].toDate(), hoje);
        // The default period runs from one month before today to today.
        QCOMPARE(pag[0][3].toDate(), hoje.addMonths(-1));
        QCOMPARE(pag[0][4].toDate(), hoje);
        QCOMPARE(real(pag[0][5]), 1500.0);
        QCOMPARE(real(pag[0][6]), 230.0);
        QCOMPARE(real(pag[0][7]), 20.0);
        QCOMPARE(QString::fromUtf8(pag[0][8].toByteArray()), QString("VALE TRANSPORTE"));

        // The payment's cash row is found by the payment's number stored as text in
        // CAIXA_FPAGAMENTO.
        auto cx = b.linhas("SELECT CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_VCUSTO, CAIXA_SAIDA, CAIXA_ENTRADA, "
                           "CAIXA_VATUAL, CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO, CAIXA_OBS FROM CAIXA WHERE CAIXA_FPAGAMENTO = ?",
                           {QString::number(codigo1)});
        QCOMPARE(cx.size(), 1);
        QCOMPARE(cx[0][0].toString(), QString("PAGAMENTOS DE FUNCIONARIOS"));
        QCOMPARE(cx[0][1].toString(), QString("*"));
        QCOMPARE(cx[0][2].toDate(), hoje);
        // CAIXA_VCUSTO and CAIXA_SAIDA both hold the 1750 total, and the balance falls from 6900
        // to 5150.
        QCOMPARE(real(cx[0][3]), 1750.0);
        QCOMPARE(real(cx[0][4]), 1750.0);
        QCOMPARE(real(cx[0][5]), 0.0);
        QCOMPARE(real(cx[0][6]), saldoAntes - 1750);
        // The row carries employee 1, not 2, and a commission of 0. A later commission lookup for
        // employee 2 therefore does not count this payment.
        QCOMPARE(cx[0][7].toInt(), 1);
        QCOMPARE(real(cx[0][8]), 0.0);
        QCOMPARE(QString::fromUtf8(cx[0][9].toByteArray()),
                 "PAGAMENTO PARA O FUNCIONARIO: \"MARIA VENDEDORA\" NO DIA \"" + hoje.toString("dd/MM/yyyy")
                     + "\" DOCUMENTO: \"");

        // A second payment the same day: salary only, its own number on its own cash row.
        const Proposta p2 = pagarPelaJanela(mo, "2", "0", "");
        pag = b.linhas("SELECT FPAG_CODIGO FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_CODIGO");
        QCOMPARE(pag.size(), 2);
        const qlonglong codigo2 = pag[1][0].toLongLong();
        QCOMPARE(p2.naHistoria, 2);
        QCOMPARE(p2.primeiroNaHistoria.toLongLong(), codigo2);
        // No extras this time, so 1500 + 230 = 1730. The same receipts fall in the same period, so
        // the commission is proposed again.
        QCOMPARE(real(b.escalar("SELECT CAIXA_SAIDA FROM CAIXA WHERE CAIXA_FPAGAMENTO = ?", {QString::number(codigo2)})),
                 1730.0);
        const int linhasCaixa = b.escalar("SELECT COUNT(*) FROM CAIXA").toInt();
        // Seven rows: three manual rows, two receipts and two payment exits.
        QCOMPARE(linhasCaixa, 7);

        // The reversal of the first payment from the history.
        m.limpar();
        // The reversal asks for a password. The step types "s" and accepts only if entrarSenha
        // succeeds.
        mo.em(QStringLiteral("formModuloPedirSenha"), [](QDialog *d) { return entrarSenha(d, "s") ? 1 : 0; });
        int listadas = -1;
        // Replaces the history step set by pagarPelaJanela. It now picks the first payment's row,
        // which is second in the list because the newest comes first, and asks for the reversal.
        mo.em(QStringLiteral("formModuloFuncionariosPagamentos"), [&](QDialog *d) {
            TDataSet *q = qobject_cast<TformModuloFuncionariosPagamentos *>(d)->pagamentos();
            listadas = q->recordCount();
            clicarLinha(d, q, "FPAG_CODIGO", codigo1);
            clicar(d, "bntEntornoCancelamento");
            return 0;
        });
        uLancadores::lancador(QStringLiteral("MenuConsultarPagamentos"))(nullptr, sessao());
        QCOMPARE(listadas, 2);
        QCOMPARE(mo.vistas("formModuloPedirSenha"), 1);
        // The first text is the question; the second tells that one cash row went with the
        // payment.
        QCOMPARE(m.textos(),
                 (QStringList{"Tem certeza que deseja estornar este pagamento?\n\nAo clicar em sim todos os lançamentos no "
                              "caixa que tiverem relação com este pagamento também serão excluídos!",
                              "Este pagamento foi estornado! Foi removido 1 lançamento no \"Caixa\" que estava a ele "
                              "relacionado!"}));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = ?", {codigo1}).toInt(), 0);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = ?", {codigo2}).toInt(), 1);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_FPAGAMENTO = ?", {QString::number(codigo1)}).toInt(), 0);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_FPAGAMENTO = ?", {QString::number(codigo2)}).toInt(), 1);
        // Manual entries and receipts, whatever their payment-method text, stay.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), linhasCaixa - 1);
        // The three manual rows plus the two receipts all carry a method text rather than a
        // payment number.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_FPAGAMENTO IN ('DINHEIRO', 'CARTÃO DE CRÉDITO')").toInt(), 5);
        QVERIFY2(mo.inesperadas().isEmpty(), qPrintable(mo.inesperadas().join(',')));
    }

    // A reversal removes the cash row its own payment wrote and nothing that merely shares
    // a typed text with it: a supplier payment or a manual entry whose payment method reads
    // as the payment's number, even under the payroll account, stays.
    void estornoRemoveSoOProprioLancamento_data()
    {
        // Each row's typed entry shares something with the payroll's own cash row: another
        // account, the payroll account with the "*" document, or the payroll account with the same
        // 900 exit. The only difference in the last row is the document.
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<double>("saida");
        QTest::newRow("pagamento a fornecedor com forma 1") << "FORNECEDORES" << "NF 77" << 250.0;
        QTest::newRow("lançamento manual na conta da folha") << "PAGAMENTOS DE FUNCIONARIOS" << "*" << 250.0;
        QTest::newRow("mesma conta e valor, outro documento") << "PAGAMENTOS DE FUNCIONARIOS" << "VALE" << 900.0;
    }
    void estornoRemoveSoOProprioLancamento()
    {
        QFETCH(QString, conta);
        QFETCH(QString, documento);
        QFETCH(double, saida);
        BancoTeste b;
        prepararBase(b);
        const QDate hoje = QDate::currentDate();
        caixa(b, "ABERTURA", hoje, 5000, 0, 5000, "DINHEIRO", 1);
        // Paid directly through uFolha::pagar, with no window: employee 3, salary 900, period from
        // last month to today. Commission and extras keep their defaults.
        uFolha::TPagamento p;
        p.funcionario = 3;
        p.nomeFuncionario = QStringLiteral("JOSE ESTOQUE");
        p.inicial = hoje.addMonths(-1);
        p.final = hoje;
        p.salario = TDinheiro::deReais(900);
        QVariant codigo;
        // codigo receives the new payment's number, which its cash row stores in CAIXA_FPAGAMENTO.
        QVERIFY(uFolha::pagar(p, sessao(), &codigo).ok);
        const QString numero = QString::number(codigo.toLongLong());
        // Typed by hand after the payment, in the same day, with the payment's number as its method.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_SAIDA, CAIXA_VATUAL, "
                   "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO) VALUES (?, ?, ?, '23:59:59', ?, 0, ?, 1)",
                   {conta, documento, hoje, saida, numero});
        // The typed row was inserted last, so it has the highest code. The lowest code carrying
        // the payment's number is the payment's own row, written first. The typed row's balance
        // was given as 0, so the later balance check shows a recomputed value.
        const qlonglong digitado = b.escalar("SELECT MAX(CAIXA_CODIGO) FROM CAIXA").toLongLong();
        const qlonglong doPagamento =
            b.escalar("SELECT MIN(CAIXA_CODIGO) FROM CAIXA WHERE CAIXA_FPAGAMENTO = ?", {numero}).toLongLong();
        // Both rows carry the same method text, so this proves two distinct rows exist that the
        // reversal must tell apart.
        QVERIFY(doPagamento != digitado);

        int removidos = -1;
        // removidos reports how many cash rows were removed: 1 here, the payment's own row.
        QVERIFY(uFolha::estornar(codigo, sessao(), &removidos).ok);
        QCOMPARE(removidos, 1);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CODIGO = ?", {doPagamento}).toInt(), 0);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CODIGO = ?", {digitado}).toInt(), 1);
        // Two rows remain: the opening row and the typed one.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 2);
        // The row typed after the payment now follows the opening balance.
        QCOMPARE(uCaixa::primeiraQuebra(formBanco->Banco()), 0LL);
        // The balance is recomputed from the 5000 opening without the payment's exit: a saida of
        // 250 gives 4750, and 900 gives 4100.
        QCOMPARE(real(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CODIGO = ?", {digitado})), 5000.0 - saida);

        // Reversing again finds nothing more to remove, and says so.
        removidos = -1;
        // The payment and its row are gone, so a second reversal is refused with a message, and
        // removidos stays at -1.
        const TResultado r = uFolha::estornar(codigo, sessao(), &removidos);
        QVERIFY(!r.ok);
        QVERIFY2(r.recusa.contains(QStringLiteral("Nada foi removido")), qPrintable(r.recusa));
        QCOMPARE(removidos, -1);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 2);
    }

    // A payment made before origins were kept, its cash row edited as the old program edits
    // (1.800,00 became 1.850,00) or deleted: the reversal names the row it would remove and asks,
    // or says it found none; nothing is removed without a yes, and no success is shown for nothing.
    void estornoDePagamentoAntigo_data()
    {
        QTest::addColumn<QString>("lancamento");
        QTest::addColumn<bool>("resposta");
        QTest::newRow("editado, confirmado") << "editado" << true;
        QTest::newRow("editado, recusado") << "editado" << false;
        QTest::newRow("excluído") << "excluido" << true;
    }
    void estornoDePagamentoAntigo()
    {
        QFETCH(QString, lancamento);
        QFETCH(bool, resposta);
        BancoTeste b;
        prepararBase(b);
        const QDate hoje = QDate::currentDate();
        // Balance trail: 5000 at opening three days ago, 3200 after the 1800 payment two days ago,
        // and 3500 after today's 300 sale.
        caixa(b, "ABERTURA", hoje.addDays(-3), 5000, 0, 5000, "DINHEIRO", 1);
        uFolha::TPagamento p;
        p.funcionario = 3;
        p.nomeFuncionario = QStringLiteral("JOSE ESTOQUE");
        p.inicial = hoje.addMonths(-1);
        p.final = hoje;
        p.salario = TDinheiro::deReais(1800);
        // p.quando dates the payment two days ago at 10:00. The question later shows that date for
        // the cash row.
        p.quando = QDateTime(hoje.addDays(-2), QTime(10, 0));
        QVariant codigo;
        QVERIFY(uFolha::pagar(p, sessao(), &codigo).ok);
        caixa(b, "VENDA", hoje, 300, 0, 3500, "DINHEIRO", 1);
        // The payment's cash row, found by its number before its CAIXA_ORIGEM link is deleted.
        const qlonglong doPagamento =
            b.escalar("SELECT CAIXA_CODIGO FROM CAIXA WHERE CAIXA_FPAGAMENTO = ?", {QString::number(codigo.toLongLong())})
                .toLongLong();
        // As the old program left it: no origin, and its amount edited (or the row gone).
        b.executar("DELETE FROM CAIXA_ORIGEM WHERE CO_CAIXA = ?", {doPagamento});
        // Either way the balances are kept consistent by hand. Edited: 5000 - 1850 = 3150 on the
        // payment row and 3150 + 300 = 3450 on the sale. Deleted: 5000 + 300 = 5300 on the sale.
        if (lancamento == QLatin1String("editado")) {
            b.executar("UPDATE CAIXA SET CAIXA_SAIDA = 1850, CAIXA_VCUSTO = 1850, CAIXA_VATUAL = 3150 WHERE CAIXA_CODIGO = ?",
                       {doPagamento});
            b.executar("UPDATE CAIXA SET CAIXA_VATUAL = 3450 WHERE CAIXA_CONTA = 'VENDA'");
        } else {
            b.executar("DELETE FROM CAIXA WHERE CAIXA_CODIGO = ?", {doPagamento});
            b.executar("UPDATE CAIXA SET CAIXA_VATUAL = 5300 WHERE CAIXA_CONTA = 'VENDA'");
        }
        // Cash rows before the reversal, to show whether one was removed.
        const int linhas = b.escalar("SELECT COUNT(*) FROM CAIXA").toInt();

        Mensagens m;
        // One answer is queued for the single question. In the deleted case no question is asked.
        m.responder({resposta});
        Modais mo;
        mo.em(QStringLiteral("formModuloPedirSenha"), [](QDialog *d) { return entrarSenha(d, "s") ? 1 : 0; });
        mo.em(QStringLiteral("formModuloFuncionariosPagamentos"), [&](QDialog *d) {
            TDataSet *q = qobject_cast<TformModuloFuncionariosPagamentos *>(d)->pagamentos();
            clicarLinha(d, q, "FPAG_CODIGO", codigo.toLongLong());
            clicar(d, "bntEntornoCancelamento");
            return 0;
        });
        uLancadores::lancador(QStringLiteral("MenuConsultarPagamentos"))(nullptr, sessao());
        // Read after the launcher returns, when the history window has closed.
        const int pagamentos = b.escalar("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = ?", {codigo}).toInt();
        // Deleted row: one notice only, no question, nothing removed, and a direct estornar call
        // is refused as well.
        if (lancamento == QLatin1String("excluido")) {
            QCOMPARE(m.textos(), QStringList{"Nenhum lançamento do caixa deste pagamento foi encontrado (foi excluído ou "
                                             "alterado). Nada foi removido."});
            QCOMPARE(m.contar(mensagem::Tipo::Pergunta), 0);
            QCOMPARE(pagamentos, 1);
            QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), linhas);
            QVERIFY(!uFolha::estornar(codigo, sessao()).ok);
            return;
        }
        QCOMPARE(m.contar(mensagem::Tipo::Pergunta), 1);
        // The question is the first message. It names the row by its code, by the payment's date
        // two days ago, and by its edited 1850 exit rather than the 1800 paid.
        const QString pergunta = m.vistas().first().texto;
        QVERIFY2(pergunta.contains(QStringLiteral("nº %1, de %2, saída de R$ 1.850,00")
                                       .arg(doPagamento)
                                       .arg(hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")))),
                 qPrintable(pergunta));
        // Answering no leaves only the question shown, and the payment and every cash row stay.
        if (!resposta) {
            QCOMPARE(m.textos().size(), 1);
            QCOMPARE(pagamentos, 1);
            QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), linhas);
            return;
        }
        QCOMPARE(m.textos().last(), QStringLiteral("Este pagamento foi estornado! Foi removido 1 lançamento no \"Caixa\" que "
                                                   "estava a ele relacionado!"));
        QCOMPARE(pagamentos, 0);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CODIGO = ?", {doPagamento}).toInt(), 0);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), linhas - 1);
        // Without the 1850 exit, the sale's balance goes back to 5000 + 300 = 5300.
        QCOMPARE(real(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA WHERE CAIXA_CONTA = 'VENDA'")), 5300.0);
        QCOMPARE(uCaixa::primeiraQuebra(formBanco->Banco()), 0LL);
    }

    // The commission of a period counts the employee's entries on its first and last day and
    // none outside it or of someone else; an employee without commission gets 0 and the notice.
    void comissaoDoPeriodo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("comissao");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("primeiro e último dia contam") << "2" << "30,37" << false;
        QTest::newRow("funcionário sem comissão") << "3" << "0,00" << true;
    }
    void comissaoDoPeriodo()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, comissao);
        QFETCH(bool, aviso);
        BancoTeste b;
        prepararBase(b);
        // Fixed dates keep this test independent of today's date.
        const QDate inicio(2026, 3, 1), fim(2026, 3, 31);
        // Employee 2 has 10.17 on the first day and 20.20 on the last, which add to 30.37. The 40
        // on the day before and the 50 on the day after fall outside the period. The 60 on the
        // first day belongs to employee 1.
        caixa(b, "VENDAS", inicio, 100, 0, 100, "DINHEIRO", 2, 10.17);
        caixa(b, "VENDAS", fim, 100, 0, 200, "DINHEIRO", 2, 20.20);
        caixa(b, "VENDAS", inicio.addDays(-1), 100, 0, 300, "DINHEIRO", 2, 40);
        caixa(b, "VENDAS", fim.addDays(1), 100, 0, 400, "DINHEIRO", 2, 50);
        caixa(b, "VENDAS", inicio, 100, 0, 500, "DINHEIRO", 1, 60);
        // Employee 3's only row in the period has commission 0, so the window shows 0,00 and the
        // notice.
        caixa(b, "VENDAS", fim, 100, 0, 600, "DINHEIRO", 3, 0);
        Mensagens m;
        Modais mo;
        QString visto;
        // Starts at Inserindo so that only a change made by the cancel can give Navegando.
        TDataSet::Estado depoisDeCancelar = TDataSet::Inserindo;
        mo.em(QStringLiteral("formModuloFuncionariosPagar"), [&](QDialog *d) {
            digitar(d, "ed_codigo_funcionario", codigo);
            QTest::keyClick(filho<QLineEdit>(d, "ed_codigo_funcionario"), Qt::Key_Return);
            filho<QDateEdit>(d, "datainicial")->setDate(inicio);
            filho<QDateEdit>(d, "datafinal")->setDate(fim);
            clicar(d, "bntFiltrarDatas");
            visto = filho<QLineEdit>(d, "ed_comissao")->text();
            // Cancelling asks the question listed in esperadas. The dataset state is read right
            // after, while the window is still open.
            clicar(d, "bntCancelarEdicao");
            depoisDeCancelar = qobject_cast<TformModuloFuncionariosPagar *>(d)->pagamentos()->estado();
            return 0;
        });
        uLancadores::lancador(QStringLiteral("MenuPagarFuncionarios"))(nullptr, sessao());
        QCOMPARE(visto, comissao);
        QStringList esperadas;
        // The notice comes before the cancel question because the filter runs before the cancel.
        if (aviso)
            esperadas << kNenhumaComissao;
        esperadas << "Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!";
        QCOMPARE(m.textos(), esperadas);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS").toInt(), 0);
        QCOMPARE(depoisDeCancelar, TDataSet::Navegando);
    }

    // A code nobody has: the notice, then the search; the employee picked there fills the payment.
    void codigoDesconhecidoAbreAPesquisa()
    {
        BancoTeste b;
        prepararBase(b);
        Mensagens m;
        Modais mo;
        // The search step picks employee 3's row and accepts.
        mo.em(QStringLiteral("formModuloFuncionariosPesquisa"), [](QDialog *d) {
            clicarLinha(d, qobject_cast<TformPesquisaBase *>(d)->config().ds, "FUN_CODIGO", 3);
            return 1;
        });
        QString nome, salario, codigo;
        mo.em(QStringLiteral("formModuloFuncionariosPagar"), [&](QDialog *d) {
            // Code 99 matches no employee, so Return shows the notice and opens the search. The
            // fields are read after the search closes.
            digitar(d, "ed_codigo_funcionario", "99");
            QTest::keyClick(filho<QLineEdit>(d, "ed_codigo_funcionario"), Qt::Key_Return);
            nome = filho<QLineEdit>(d, "ed_funcionario")->text();
            salario = filho<QLineEdit>(d, "ed_salario")->text();
            codigo = filho<QLineEdit>(d, "ed_codigo_funcionario")->text();
            // Answers yes to the cancel question so the window closes without saving.
            m.responder({true});
            clicar(d, "bntCancelarEdicao");
            return 0;
        });
        uLancadores::lancador(QStringLiteral("MenuPagarFuncionarios"))(nullptr, sessao());
        QCOMPARE(mo.vistas("formModuloFuncionariosPesquisa"), 1);
        QCOMPARE(m.textos().value(0), QString("Não foi localizada nenhum funcionario com o código informado, será exibida a "
                                              "tela de pesquisa para você selecionar o funcionario"));
        QCOMPARE(nome, QString("JOSE ESTOQUE"));
        // The picked code comes back padded with zeros to three digits.
        QCOMPARE(codigo, QString("003"));
        QCOMPARE(salario, QString("900,00"));
    }

    // What the window refuses writes nothing; commission alone is a payment.
    void recusasEComissaoSozinha_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("salario");
        QTest::addColumn<QString>("extras");
        QTest::addColumn<QString>("recusa");
        // The rows cover no code typed, and employee 3 with salary 0 and no commission, where the
        // 50 of extras does not count toward the sum. Employee 2 with salary -100 is refused even
        // though the 300 commission makes the sum 200. Employee 2 with salary 0 leaves commission
        // only, and that payment is saved.
        QTest::newRow("sem funcionário") << "" << "" << "10" << "Você presia selecionar um funcionario.";
        QTest::newRow("salário e comissão zero, com extras")
            << "3" << "0" << "50" << "A soma do salário+comissão não pode ser igual ou menor que zero.";
        QTest::newRow("salário negativo, soma positiva") << "2" << "-100" << "0" << "Os valores não podem ser negativos.";
        QTest::newRow("só comissão") << "2" << "0" << "0" << "";
    }
    void recusasEComissaoSozinha()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, salario);
        QFETCH(QString, extras);
        QFETCH(QString, recusa);
        BancoTeste b;
        prepararBase(b);
        const QDate hoje = QDate::currentDate();
        // Employee 2's 300 commission, dated today, falls inside the window's default period. The
        // row also sets the balance to 2000.
        caixa(b, "VENDAS", hoje, 2000, 0, 2000, "DINHEIRO", 2, 300);
        Mensagens m;
        Modais mo;
        bool aberta = false;
        mo.em(QStringLiteral("formModuloFuncionariosPagar"), [&](QDialog *d) {
            // With no code the step goes straight to extras and confirm.
            if (!codigo.isEmpty()) {
                digitar(d, "ed_codigo_funcionario", codigo);
                QTest::keyClick(filho<QLineEdit>(d, "ed_codigo_funcionario"), Qt::Key_Return);
                clicar(d, "bntFiltrarDatas");
                // The salary loaded for the employee is replaced by the row's value.
                QTest::mouseClick(filho<QLineEdit>(d, "ed_salario"), Qt::LeftButton);
                digitar(d, "ed_salario", salario);
            }
            QTest::mouseClick(filho<QLineEdit>(d, "ed_extras"), Qt::LeftButton);
            digitar(d, "ed_extras", extras);
            // Drops earlier messages, such as employee 3's no-commission notice, so the first text
            // left is the refusal.
            m.limpar();
            clicar(d, "bntConfirmar");
            // fechar is still false after a refused confirm, so the window is open. It is then
            // closed through cancel, with the question answered yes.
            aberta = !static_cast<TformModuloFuncionariosPagar *>(d)->fechar;
            if (aberta) {
                m.responder({true});
                clicar(d, "bntCancelarEdicao");
            }
            return 0;
        });
        mo.em(QStringLiteral("formModuloFuncionariosPagarConfirmar"), [](QDialog *d) {
            clicar(d, "Button1");
            return 1;
        });
        // The history that follows a save is just closed.
        mo.em(QStringLiteral("formModuloFuncionariosPagamentos"), [](QDialog *) { return 0; });
        uLancadores::lancador(QStringLiteral("MenuPagarFuncionarios"))(nullptr, sessao());
        if (recusa.isEmpty()) {
            QVERIFY(!aberta);
            QCOMPARE(m.textos(), QStringList{"Confirmar salvamento de dados desta conta?\n\nSalário: R$ 0,00\n"
                                             "Comissão: R$ 300,00\nCustos Extras: R$ 0,00\nTotal: R$ 300,00"});
            const auto p = b.linhas("SELECT FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO FROM FUNCIONARIOS_PAGAMENTOS");
            QCOMPARE(p.size(), 1);
            // The three stored amounts add up to 300, and the balance falls from 2000 to 1700.
            QCOMPARE(real(p[0][0]) + real(p[0][1]) + real(p[0][2]), 300.0);
            QCOMPARE(real(b.escalar("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO DESC ROWS 1")), 1700.0);
        } else {
            QVERIFY(aberta);
            QCOMPARE(m.textos().value(0), recusa);
            QCOMPARE(b.escalar("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS").toInt(), 0);
            // Only the VENDAS row remains.
            QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
        }
    }

    // The history's period and employee filters, "Exibir Todos", and observations saved.
    void historicoFiltrosEObservacoes()
    {
        BancoTeste b;
        prepararBase(b);
        const QDate hoje = QDate::currentDate();
        // The first day of this month minus three days always falls in the previous month; for
        // example, 1 March less 3 days is 26 February.
        const QDate mesPassado = QDate(hoje.year(), hoje.month(), 1).addDays(-3);
        // Each payment is 1000.00 (100000 centavos), with a period of one month ending on its own
        // date.
        auto pagar = [](int funcionario, const QDateTime &quando) {
            uFolha::TPagamento p;
            p.funcionario = funcionario;
            p.salario = TDinheiro::deCentavos(100000);
            p.inicial = quando.date().addMonths(-1);
            p.final = quando.date();
            p.quando = quando;
            QVERIFY(uFolha::pagar(p, sessao()).ok);
        };
        pagar(2, QDateTime(mesPassado, QTime(9, 0)));
        pagar(3, QDateTime(hoje, QTime(0, 0, 1)));
        pagar(2, QDateTime(hoje, QTime(0, 0, 2)));
        Mensagens m;
        Modais mo;
        mo.em(QStringLiteral("formModuloFuncionariosPesquisa"), [](QDialog *d) {
            clicarLinha(d, qobject_cast<TformPesquisaBase *>(d)->config().ds, "FUN_CODIGO", 3);
            return 1;
        });
        QList<int> contagens;
        QString nomeFiltro;
        mo.em(QStringLiteral("formModuloFuncionariosPagamentos"), [&](QDialog *d) {
            TDataSet *q = qobject_cast<TformModuloFuncionariosPagamentos *>(d)->pagamentos();
            // Counts expected in turn: 3 on opening, 2 for this month, 1 once JOSE ESTOQUE is
            // chosen, 0 for a period two to three years back, and 3 after bntTodos.
            contagens << q->recordCount();
            clicar(d, "bntFiltrarDatas"); // this month
            contagens << q->recordCount();
            // The search picks employee 3. This fills ed_funcionario_nome and narrows the list to
            // his one payment this month.
            clicar(d, "bntPesquisarFuncionario");
            nomeFiltro = filho<QLineEdit>(d, "ed_funcionario_nome")->text();
            contagens << q->recordCount();
            // The search window took the focus away; the user comes back to this one.
            QApplication::setActiveWindow(d);
            // Only JOSE ESTOQUE's payment is listed, so the observation saved by bntSalvar lands
            // on it alone, as the final checks show.
            auto *obs = filho<QPlainTextEdit>(d, "ed_obs");
            obs->setFocus();
            (void)QTest::qWaitFor([obs] { return obs->hasFocus(); });
            QTest::keyClicks(obs, "PAGO EM DINHEIRO");
            clicar(d, "bntSalvar");
            filho<QDateEdit>(d, "datainicial")->setDate(hoje.addYears(-3));
            filho<QDateEdit>(d, "datafinal")->setDate(hoje.addYears(-2));
            // The empty period produces the "Nenhum resultado" notice checked at the end.
            clicar(d, "bntFiltrarDatas");
            contagens << q->recordCount();
            clicar(d, "bntTodos");
            contagens << q->recordCount();
            return 0;
        });
        uLancadores::lancador(QStringLiteral("MenuConsultarPagamentos"))(nullptr, sessao());
        QVERIFY2(mo.inesperadas().isEmpty(), qPrintable(mo.inesperadas().join(',')));
        QCOMPARE(contagens, (QList<int>{3, 2, 1, 0, 3}));
        QCOMPARE(nomeFiltro, QString("JOSE ESTOQUE"));
        QCOMPARE(QString::fromUtf8(b.escalar("SELECT FPAG_OBS FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_FUNCIONARIO = 3")
                                       .toByteArray()),
                 QString("PAGO EM DINHEIRO"));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_OBS IS NOT NULL").toInt(), 1);
        QVERIFY(m.textos().contains("Dados salvos com sucesso!"));
        QVERIFY(m.textos().contains("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
    }

    // A cash row the engine refuses takes the payment row with it, and the window says so.
    void falhaNoCaixaNaoGravaNada()
    {
        BancoTeste b;
        prepararBase(b);
        caixa(b, "ABERTURA", QDate::currentDate(), 3000, 0, 3000, "DINHEIRO", 1);
        // A Firebird exception and a BEFORE INSERT trigger that reject every new CAIXA row. They
        // are created after the opening row, so that row stays.
        b.executar("CREATE EXCEPTION E_CAIXA_FECHADO 'caixa fechado para lançamentos'");
        b.executar("CREATE TRIGGER T_CAIXA_FECHADO FOR CAIXA BEFORE INSERT AS BEGIN EXCEPTION E_CAIXA_FECHADO; END");
        Mensagens m;
        Modais mo;
        bool aberta = false;
        mo.em(QStringLiteral("formModuloFuncionariosPagar"), [&](QDialog *d) {
            // Employee 3 with salary 900 and nothing else typed, so confirm goes straight to the
            // cash write.
            digitar(d, "ed_codigo_funcionario", "3");
            QTest::keyClick(filho<QLineEdit>(d, "ed_codigo_funcionario"), Qt::Key_Return);
            m.limpar();
            clicar(d, "bntConfirmar");
            // The window stays open after the save fails.
            aberta = !static_cast<TformModuloFuncionariosPagar *>(d)->fechar;
            m.responder({true});
            clicar(d, "bntCancelarEdicao");
            return 0;
        });
        uLancadores::lancador(QStringLiteral("MenuPagarFuncionarios"))(nullptr, sessao());
        QVERIFY(aberta);
        // Three messages are shown. The second is the error, and it quotes the engine's exception
        // text.
        QCOMPARE(m.vistas().size(), 3);
        QCOMPARE(m.vistas()[1].tipo, mensagem::Tipo::Erro);
        QVERIFY2(m.vistas()[1].texto.startsWith("Erro ao contabilizar este valor no caixa\n\nDados técnicos do erro: \""),
                 qPrintable(m.vistas()[1].texto));
        QVERIFY2(m.vistas()[1].texto.contains("caixa fechado"), qPrintable(m.vistas()[1].texto));
        // No payment row is left either: the refused cash write takes it away, and the
        // confirmation window never opens.
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS").toInt(), 0);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 1);
        QCOMPARE(mo.vistas("formModuloFuncionariosPagarConfirmar"), 0);
    }

    // The voucher printed from the history: employee, period, each amount, the total in
    // figures and in words; the list then holds that payment alone. The simple list prints all.
    void comprovanteEListaImpressos()
    {
        // The voucher is checked through its PDF text, so pdftotext must be on the path.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext (poppler-utils) é necessário");
        BancoTeste b;
        b.pasta().copiarDesenhos();
        prepararBase(b);
        // Company row whose name the voucher is expected to show.
        b.executar("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, "
                   "EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES ('COMERCIAL PINHEIRO LTDA', 'PINHEIRO', "
                   "'12345678000195', '1933334444', 'RUA DAS FLORES', '120', 'CENTRO', '13010000', 'CAMPINAS', 'SP', 'BRASIL')");
        TformModuloRelatorios relatorios;
        uFolha::TPagamento p;
        p.funcionario = 2;
        p.nomeFuncionario = QStringLiteral("MARIA VENDEDORA");
        p.inicial = QDate(2026, 2, 10);
        p.final = QDate(2026, 3, 9);
        // 1500.00 + 230.45 + 20.00 = 1750.45, the total expected in figures and in words.
        p.salario = TDinheiro::deCentavos(150000);
        p.comissao = TDinheiro::deCentavos(23045);
        p.custo = TDinheiro::deCentavos(2000);
        QVariant codigo;
        QVERIFY(uFolha::pagar(p, sessao(), &codigo).ok);
        // The second payment reuses p: employee 3 with the same period, salary and 20 extras, but
        // no commission. It must stay off the voucher.
        p.funcionario = 3;
        p.nomeFuncionario = QStringLiteral("JOSE ESTOQUE");
        p.comissao = TDinheiro();
        QVERIFY(uFolha::pagar(p, sessao()).ok);

        Mensagens m;
        Modais mo;
        QTemporaryDir saida;
        QStringList pdfs;
        // Each preview is exported in the order shown, as p0.pdf, p1.pdf and so on. A dialog of
        // that name that is not a TRelatorioPreview exports nothing.
        mo.em(QStringLiteral("formRelatorioPreview"), [&](QDialog *d) {
            auto *pv = qobject_cast<TRelatorioPreview *>(d);
            if (!pv)
                return 0;
            pdfs << saida.filePath(QStringLiteral("p%1.pdf").arg(pdfs.size()));
            relatorio::exportarPDF(pv->documento(), pdfs.last());
            return 0;
        });
        int depoisDoComprovante = -1;
        mo.em(QStringLiteral("formModuloFuncionariosPagamentos"), [&](QDialog *d) {
            TDataSet *q = qobject_cast<TformModuloFuncionariosPagamentos *>(d)->pagamentos();
            clicarLinha(d, q, "FPAG_CODIGO", codigo);
            clicar(d, "bntImprimirComprovante");
            // After the voucher the list holds that payment alone. bntTodos restores both payments
            // before the simple list is printed from the PopRelatorios menu.
            depoisDoComprovante = q->recordCount();
            clicar(d, "bntTodos");
            auto *menu = filho<QMenu>(d, "PopRelatorios");
            for (QAction *a : menu->actions())
                if (a->text() == QLatin1String("Lista Simplificada..."))
                    a->trigger();
            return 0;
        });
        uLancadores::lancador(QStringLiteral("MenuConsultarPagamentos"))(nullptr, sessao());
        QVERIFY2(mo.inesperadas().isEmpty(), qPrintable(mo.inesperadas().join(',')));
        QCOMPARE(pdfs.size(), 2);
        QCOMPARE(depoisDoComprovante, 1);
        // simplified() collapses the layout's runs of spaces and line breaks, so phrases like the
        // period match whatever their spacing.
        const QString comprovante = textoPdf(pdfs[0]).simplified();
        for (const char *t : {"COMERCIAL PINHEIRO LTDA", "MARIA VENDEDORA", "10/02/2026 a 09/03/2026", "1.500,00", "230,45", "20,00", "1.750,45",
                              "um mil, setecentos e cinquenta reais e quarenta e cinco centavos"})
            QVERIFY2(comprovante.contains(QString::fromUtf8(t), Qt::CaseInsensitive), qPrintable(QString::fromUtf8(t) + "\n" + comprovante));
        QVERIFY(!comprovante.contains("JOSE ESTOQUE"));
        const QString lista = textoPdf(pdfs[1]);
        QVERIFY2(lista.contains("MARIA VENDEDORA") && lista.contains("JOSE ESTOQUE"), qPrintable(lista));
    }
};

// QTEST_MAIN builds the application object and runs every test slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFolha)
#include "tst_folha.moc"
