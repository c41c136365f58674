// Bank statements in the database: imports that only add, proposals, reconciling
// through the window's buttons, undoing, the balances and the print.
#include "bank/uConciliacao.h"
#include "bank/uExtratoArquivo.h"
#include "cashbook/uModuloConciliacao.h"
#include "contas/uCaixa.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uModuloConfig.h"
#include "documents/uModuloRelatorios.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "support/uBancoTeste.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <random>
#include <sys/stat.h>

using namespace tqteste;
using namespace uConciliacao;

namespace {

// Reads one sample statement from the directory named by TQ_AMOSTRAS_EXTRATO. If the file cannot
// be opened, qFatal stops the whole run, so a missing sample is never read as empty bytes.
QByteArray amostra(const QString &nome)
{
    QFile f(QStringLiteral(TQ_AMOSTRAS_EXTRATO "/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("amostra %s ausente", qPrintable(nome));
    return f.readAll();
}

// The window's file-open seam answers with a file holding these bytes.
class Arquivo
{
public:
    // Writes the bytes into a file inside a temporary directory owned by this object, then points
    // the window's file-open hook at that file. The hook captures `this`, so the object must
    // outlive every click that can open the dialog.
    explicit Arquivo(const QByteArray &dados, const QString &nome = QStringLiteral("extrato"))
    {
        m_caminho = m_dir.path() + QLatin1Char('/') + nome;
        QFile f(m_caminho);
        f.open(QIODevice::WriteOnly);
        f.write(dados);
        // The hook ignores its four arguments and hands back the same path every time. It counts
        // each call in `pedidos`, which importarDuasVezes compares with the number of clicks made.
        ambiente::ganchos().arquivoAbrir = [this](QWidget *, const QString &, const QString &, const QString &) {
            ++pedidos;
            return m_caminho;
        };
    }
    // Clearing the hook here means a later test cannot reach a path whose directory goes away with
    // this object.
    ~Arquivo() { ambiente::ganchos().arquivoAbrir = {}; }
    int pedidos = 0;

private:
    // Declared before m_caminho and built before the constructor body runs, so m_dir.path() is
    // ready when the path is composed. QTemporaryDir removes the directory when it is destroyed.
    QTemporaryDir m_dir;
    QString m_caminho;
};

// Modal windows get the step registered for their name; others are closed.
class Modais
{
public:
    // Every modal dialog goes through this handler. Its objectName is logged in `vistas`, and the
    // step registered under that name answers it. A name with no step yields an empty
    // std::function, and the handler returns 0 for it, the value of QDialog::Rejected.
    Modais()
    {
        instalarManipuladorModal([this](QDialog *d) -> int {
            vistas << d->objectName();
            const auto passo = passos.value(d->objectName());
            return passo ? passo(d) : 0;
        });
    }
    ~Modais() { instalarManipuladorModal({}); }
    // Steps are keyed by the dialog's objectName, for example "formExtratoConta" or
    // "formConciliarManual". Each step fills in the dialog and returns the dialog's result.
    QMap<QString, std::function<int(QDialog *)>> passos;
    // Names of every dialog shown, in order, including those with no step. Tests use this list to
    // prove that a dialog appeared, or that none did.
    QStringList vistas;
};

// Reads the first column of the first row as an int. Besides COUNT queries it also reads a single
// EL_CAIXA code.
int contar(BancoTeste &b, const QString &sql, const QVariantList &p = {}) { return b.escalar(sql, p).toInt(); }

// Posts a cash row through uCaixa::lancar, on the database behind formBanco, at 10:00 of the given
// day and with payment method DINHEIRO. The amounts are given in reais, so 245.90 becomes 24590
// centavos through deReais. The BancoTeste argument takes no part in the write.
void caixa(BancoTeste &b, const QString &conta, const QString &doc, const QDate &dia, double entrada, double saida)
{
    uCaixa::TLancamentoCaixa l;
    l.conta = conta;
    l.documento = doc;
    l.forma = QStringLiteral("DINHEIRO");
    l.quando = QDateTime(dia, QTime(10, 0));
    l.entrada = TDinheiro::deReais(entrada);
    l.saida = TDinheiro::deReais(saida);
    uCaixa::lancar(l, formBanco->Banco());
    Q_UNUSED(b);
}

// Inserts an installment straight into RECEBER. The account is VENDAS, the installment is 1/1, it
// is issued one month before it falls due, and cost 40 and commission 10 are fixed. The receipt
// date and time are filled only when `recebido` is above zero, at 20 days before the due date. A
// due date of 2024-05-08 gives a receipt date of 2024-04-18. Otherwise both are NULL.
void receber(BancoTeste &b, int codigo, const QString &doc, int cliente, const QDate &vence, double total, double recebido = 0)
{
    b.executar(QStringLiteral("INSERT INTO RECEBER (REC_CODIGO, REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                              "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, "
                              "REC_COMISSAO, REC_DT_RECEBIMENTO, REC_HR_RECEBIMENTO) VALUES (?, 'VENDAS', '1/1', ?, ?, ?, '09:00', ?, "
                              "40, ?, ?, 1, 10, ?, ?)"),
               {codigo, doc, cliente, vence.addMonths(-1), vence, total, recebido,
                recebido > 0 ? QVariant(vence.addDays(-20)) : QVariant(), recebido > 0 ? QVariant(QTime(8, 30)) : QVariant()});
}

// Inserts a payable into PAGAR under account FORNECEDOR with nothing paid and no payment date, so
// it is fully open.
void pagar(BancoTeste &b, int codigo, const QString &doc, int fornecedor, const QDate &vence, double total)
{
    b.executar(QStringLiteral("INSERT INTO PAGAR (PAG_CODIGO, PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, "
                              "PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, PAG_VR_CUSTO, PAG_VR_TOTAL, PAG_VR_PAGO) VALUES (?, 'FORNECEDOR', "
                              "'1/1', ?, ?, ?, '09:00', ?, 0, ?, 0)"),
               {codigo, doc, fornecedor, vence.addMonths(-1), vence, total});
}

// `centavos` is the signed amount in cents: 1290 is R$ 12,90 and -1290 is a debit of the same
// size.
TLinhaExtrato linha(const QDate &dia, qint64 centavos, const QString &descricao, const QString &id, const QString &doc = QString())
{
    TLinhaExtrato l;
    l.data = dia;
    l.valor = TDinheiro::deCentavos(centavos);
    l.descricao = descricao;
    l.documento = doc;
    l.idBanco = id;
    return l;
}

// Bank 0341 and account 56789-0 match the header written by ofx() and the combo text "0341 /
// 56789-0" used throughout, so lines built here and lines read from files land on the same
// account.
TExtrato extrato(const QVector<TLinhaExtrato> &linhas)
{
    TExtrato e;
    e.banco = QStringLiteral("0341");
    e.conta = QStringLiteral("56789-0");
    e.linhas = linhas;
    return e;
}

// What a reconciliation may touch, as text: installments, cash rows, origins, links.
QStringList foto(BancoTeste &b)
{
    QStringList r;
    // Five queries, each with a fixed ORDER BY, so that two snapshots taken around an operation
    // compare equal only when no listed column changed and no row was added or removed.
    for (const char *sql : {"SELECT REC_CODIGO, REC_VR_RECEBIDO, REC_DT_RECEBIMENTO, REC_HR_RECEBIMENTO FROM RECEBER ORDER BY 1",
                            "SELECT PAG_CODIGO, PAG_VR_PAGO, PAG_DT_PAGAMENTO, PAG_HR_PAGAMENTO FROM PAGAR ORDER BY 1",
                            "SELECT CAIXA_CODIGO, CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VATUAL FROM CAIXA ORDER BY 1",
                            "SELECT CO_CAIXA, CO_TIPO, CO_CODIGO FROM CAIXA_ORIGEM ORDER BY 1, 2",
                            "SELECT EL_CODIGO, EL_CAIXA, EL_QUIT_ANTES FROM EXTRATO_LINHAS ORDER BY 1"})
        for (const QVariantList &l : b.linhas(QString::fromLatin1(sql))) {
            QStringList c;
            for (const QVariant &v : l)
                c << v.toString();
            // One string per row, with the values joined by '|'. A NULL date reads as an empty
            // field.
            r << c.join(QLatin1Char('|'));
        }
    return r;
}

// Returns the first grid row whose ColHistorico text equals `descricao` exactly, or -1. With two
// rows of the same description only the first can be reached, so tests give their lines distinct
// descriptions.
int linhaDaTabela(TformModuloConciliacao &f, const QString &descricao)
{
    for (int i = 0; i < f.ExibeDados->rowCount(); ++i)
        if (f.ExibeDados->item(i, TformModuloConciliacao::ColHistorico)->text() == descricao)
            return i;
    return -1;
}

// "(ausente)" is the answer for a row that is not in the grid. The tests that remove lines compare
// against it.
QString situacao(TformModuloConciliacao &f, const QString &descricao)
{
    const int i = linhaDaTabela(f, descricao);
    return i < 0 ? QStringLiteral("(ausente)") : f.ExibeDados->item(i, TformModuloConciliacao::ColSituacao)->text();
}

// The selection is cleared first so only this row is chosen. The window's buttons act on every
// selected row, and on all suggested rows when none is selected.
void escolher(TformModuloConciliacao &f, const QString &descricao)
{
    const int i = linhaDaTabela(f, descricao);
    QVERIFY2(i >= 0, qPrintable(descricao));
    f.ExibeDados->clearSelection();
    f.ExibeDados->selectRow(i);
}

// Setting both dates does not reload the grid. The click on the filter button does.
void periodo(TformModuloConciliacao &f, const QDate &de, const QDate &ate)
{
    f.edInicio->setDate(de);
    f.edFim->setDate(ate);
    QTest::mouseClick(f.bntFiltrar, Qt::LeftButton);
}

// An OFX 1.x statement of account 0341 / 56789-0, one movement per entry: "yyyyMMdd|amount|id|memo"
// (an empty id leaves <FITID> out).
QByteArray ofx(const QStringList &movimentos)
{
    // Fixed OFX 1.x SGML header and account block, with CRLF line ends and CHARSET 1252. The
    // movements follow inside BANKTRANLIST.
    QByteArray o = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n"
                   "<STMTRS>\r\n<CURDEF>BRL\r\n<BANKACCTFROM>\r\n<BANKID>0341\r\n<ACCTID>56789-0\r\n</BANKACCTFROM>\r\n"
                   "<BANKTRANLIST>\r\n";
    // Each entry is split on '|' into date, amount, id and memo. The amount is copied as written,
    // for example "-60.00".
    for (const QString &m : movimentos) {
        const QStringList c = m.split(u'|');
        o += "<STMTTRN>\r\n<TRNTYPE>OTHER\r\n<DTPOSTED>" + c[0].toLatin1() + "\r\n<TRNAMT>" + c[1].toLatin1() + "\r\n";
        // An entry such as "20261103|150.00||PIX JOSE" writes no <FITID> tag at all, which is
        // different from writing the id "0".
        if (!c[2].isEmpty())
            o += "<FITID>" + c[2].toLatin1() + "\r\n";
        o += "<MEMO>" + c[3].toLatin1() + "\r\n</STMTTRN>\r\n";
    }
    return o + "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// The same account's CSV: "dd/MM/yyyy;description;amount" lines under a bank's header.
QByteArray csv(const QStringList &linhas)
{
    // The header names no account, which is why importing such a file asks for one. The lines are
    // joined with '\n' and encoded in UTF-8.
    return "Extrato conta corrente\nData;Histórico;Valor\n" + linhas.join(u'\n').toUtf8() + "\n";
}

// The account asked for a CSV: `conta`, or what the dialog offers when empty.
std::function<int(QDialog *)> responderConta(const QString &conta = QString(), QString *oferecida = nullptr)
{
    // The offered account is read before anything is typed, so `oferecida` holds what the dialog
    // proposed on its own. With an empty `conta` that proposal is what gets accepted. The return
    // value is the dialog's result after the OK click.
    return [conta, oferecida](QDialog *d) {
        auto *c = static_cast<TformExtratoConta *>(d);
        if (oferecida)
            *oferecida = c->cbConta->currentText();
        if (!conta.isEmpty())
            c->cbConta->setEditText(conta);
        QTest::mouseClick(c->bntOK, Qt::LeftButton);
        return d->result();
    };
}

// Imports the bytes through the window's button, as a person would; returns the summary shown.
QString importarNaJanela(TformModuloConciliacao &f, Mensagens &m, const QByteArray &dados, const QString &contaCsv = QString())
{
    // The file and the dialog handler live only for this call, and both hooks are reset when it
    // returns.
    Arquivo a(dados);
    Modais mo;
    mo.passos[QStringLiteral("formExtratoConta")] = responderConta(contaCsv);
    // Clearing the messages first makes the last one shown the summary of this import.
    m.limpar();
    QTest::mouseClick(f.bntImportar, Qt::LeftButton);
    // Returns an empty string when no message was shown.
    return m.vistas().isEmpty() ? QString() : m.vistas().last().texto;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in `_data` supplies the table rows that
// its namesake reads with QFETCH.
class TesteConciliacao : public QObject
{
    Q_OBJECT
private slots:
    void importarDuasVezes_data();
    void importarDuasVezes();
    void arquivosRecusados_data();
    void arquivosRecusados();
    void arquivoQueNaoEExtrato();
    void descricaoLongaCortadaDita();
    void contaNoLimiteDaColuna_data();
    void contaNoLimiteDaColuna();
    void periodosSobrepostos();
    void csvPerguntaAConta();
    void linhasReconhecidasPeloQueAconteceu_data();
    void linhasReconhecidasPeloQueAconteceu();
    void importacaoCancelada();
    void excluirImportacaoELinhas();
    void extratosAoAcaso_data();
    void extratosAoAcaso();
    void csvComColunasIndicadas();
    void propostas();
    void diasAntesDoVencimentoNasConfiguracoes();
    void conciliarParcelaComoARecepcaoEDesfazer();
    void formaDePagamentoDaLinha_data();
    void formaDePagamentoDaLinha();
    void lancamentoAlteradoVoltaAPendente();
    void conciliarTodasAsSugeridasECriarLancamento();
    void saldosEImpressao();
    void conciliarManualmente_data();
    void conciliarManualmente();
};

// `linhas` of 0 means "as many as the reader finds", used for the CSV samples. `banco` is the bank
// the stored lines must carry.
void TesteConciliacao::importarDuasVezes_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("contaBancaria"); // typed for a CSV, which does not say it
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("banco");
    QTest::newRow("OFX 1 SGML em cp1252") << "banco_sgml.ofx" << "" << 3 << "0341";
    QTest::newRow("OFX 2 XML") << "banco_xml.ofx" << "" << 2 << "001";
    QTest::newRow("CSV ; e vírgula decimal") << "banco_valor.csv" << "0341 / 56789-0" << 0 << "0341";
    QTest::newRow("CSV débito e crédito") << "banco_debcred.csv" << "237 / 1111-2" << 0 << "237";
}

void TesteConciliacao::importarDuasVezes()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, contaBancaria);
    QFETCH(int, linhas);
    QFETCH(QString, banco);
    BancoTeste b;
    Mensagens m;
    const QByteArray dados = amostra(arquivo);
    // This read supplies only the line count and the amounts to the checks below. The bank "x" and
    // account "y" given here never reach the database, because the window performs its own import.
    const TLeituraExtrato lido = uExtrato::ler(dados, QStringLiteral("x"), QStringLiteral("y"));
    QVERIFY2(lido.ok, qPrintable(lido.erro));
    if (linhas == 0)
        linhas = lido.extrato.linhas.size();
    Arquivo a(dados, arquivo);
    Modais mo;
    QString oferecida;
    mo.passos[QStringLiteral("formExtratoConta")] = responderConta(QString(), &oferecida);
    // The window is built after the file and dialog hooks are in place, so its import button
    // reaches them.
    TformModuloConciliacao f(sessao());
    // For a CSV the account is typed into the window's combo first. The account dialog must then
    // offer that same text.
    if (!contaBancaria.isEmpty())
        f.cbContaBancaria->setEditText(contaBancaria);
    // First round: every line is new. Second round: none is. Each import still adds a record to
    // EXTRATOS, so that table counts 1 and then 2 while EXTRATO_LINHAS keeps `linhas` rows.
    for (int vez = 1; vez <= 2; ++vez) {
        m.limpar();
        mo.vistas.clear();
        QTest::mouseClick(f.bntImportar, Qt::LeftButton);
        // The file dialog is asked exactly once per click.
        QCOMPARE(a.pedidos, vez);
        // Only a CSV, which does not say its account, asks for it.
        QCOMPARE(mo.vistas.contains(QStringLiteral("formExtratoConta")), !contaBancaria.isEmpty());
        if (!contaBancaria.isEmpty())
            QCOMPARE(oferecida, contaBancaria);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Informacao);
        // For banco_sgml.ofx the first summary contains "3 novas" and the second ", 0 novas".
        QVERIFY2(m.vistas().first().texto.contains(vez == 1 ? QStringLiteral("%1 novas").arg(linhas) : QStringLiteral(", 0 novas")),
                 qPrintable(m.vistas().first().texto));
        QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), linhas);
        QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATOS")), vez);
        // Every line kept came from the first import, under the statement's own account.
        QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_EXTRATO = (SELECT MIN(EXT_CODIGO) FROM "
                                          "EXTRATOS) AND EL_BANCO = ?"),
                        {banco}),
                 linhas);
        // The window shows the file's period and every line.
        QCOMPARE(f.ExibeDados->rowCount(), linhas);
    }
    // Amounts to the cent, as read.
    qint64 soma = 0;
    for (const TLinhaExtrato &l : lido.extrato.linhas)
        soma += l.valor.centavos();
    // The sum is compared in cents, through TDinheiro, against the sum of the amounts the reader
    // returned.
    QCOMPARE(TDinheiro::deVariant(b.escalar(QStringLiteral("SELECT SUM(EL_VALOR) FROM EXTRATO_LINHAS"))).centavos(), soma);
}

void TesteConciliacao::arquivosRecusados_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<QString>("erro");
    const QByteArray ofx = amostra(QStringLiteral("banco_sgml.ofx"));
    // The file is cut just before one <FITID>, leaving a transaction unfinished.
    QTest::newRow("OFX cortado") << ofx.left(ofx.indexOf("<FITID>20150710003")) << "linha";
    // The replacement must match the sample's text exactly, spaces included. If the sample's
    // layout changed, nothing would be replaced, the file would import, and this row would fail.
    QTest::newRow("OFX com valor ilegível") << QByteArray(ofx).replace("<TRNAMT>    1500.00", "<TRNAMT>ABC") << "linha 51";
    QTest::newRow("não é extrato") << QByteArray("%PDF-1.4\n%âãÏÓ\n1 0 obj\n<< /Type /Catalog >>\n") << "linha 1";
    QTest::newRow("CSV sem coluna de valor") << QByteArray("Data;Histórico;Documento\n01/02/2024;PIX;1\n") << "coluna de valor";
    QTest::newRow("CSV com data ruim na linha 3")
        << QByteArray("Data;Histórico;Valor\n01/02/2024;PIX;10,00\n31/02/2024;TED;5,00\n") << "linha 3";
    // A note is refused as such: the column dialog is for tables the program does not know.
    QTest::newRow("nota com vírgulas") << QByteArray("Oi Ana, o boleto vence dia 10, valor combinado.\nAbraços, Rui\n")
                                       << "o arquivo não é um extrato";
    // A credit-card OFX: CREDITCARDMSGSRSV1 and CCACCTFROM in place of the bank blocks. It is
    // refused with its own message.
    QTest::newRow("fatura de cartão")
        << QByteArray("OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><CURDEF>BRL\n<CCACCTFROM>"
                      "<ACCTID>4111\n</CCACCTFROM><BANKTRANLIST><STMTTRN><DTPOSTED>20261201\n<TRNAMT>-99.90\n<FITID>1\n"
                      "<MEMO>LOJA\n</STMTTRN></BANKTRANLIST></CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\n")
        << "fatura de cartão: importe o extrato da conta";
}

// Each file is refused before any dialog opens, including the account question a CSV would
// otherwise bring. No EXTRATOS record is written, even an empty one.
void TesteConciliacao::arquivosRecusados()
{
    QFETCH(QByteArray, dados);
    QFETCH(QString, erro);
    BancoTeste b;
    Mensagens m;
    Modais mo;
    Arquivo a(dados);
    TformModuloConciliacao f(sessao());
    // A bank account is present in the window, so a refusal cannot come from a missing account.
    f.cbContaBancaria->setEditText(QStringLiteral("0341 / 56789-0"));
    QTest::mouseClick(f.bntImportar, Qt::LeftButton);
    QVERIFY2(mo.vistas.isEmpty(), qPrintable(mo.vistas.join(u',')));
    QCOMPARE(m.vistas().size(), 1);
    QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Erro);
    // Every refusal message must say that nothing was imported, and must also contain the row's
    // specific reason.
    QVERIFY2(m.vistas().first().texto.contains(QStringLiteral("nada foi importado")), qPrintable(m.vistas().first().texto));
    QVERIFY2(m.vistas().first().texto.contains(erro), qPrintable(m.vistas().first().texto));
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 0);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATOS")), 0);
}

// What the file-open dialog may hand over besides a statement: refused before anything is read.
void TesteConciliacao::arquivoQueNaoEExtrato()
{
    // Two paths that are not regular files are handed to the window: the temporary directory
    // itself, and a named pipe made with mkfifo. Under POSIX, opening a FIFO for reading waits for
    // a writer, so it has to be refused without being opened.
    BancoTeste b;
    Mensagens m;
    QTemporaryDir pasta;
    const QString fifo = pasta.filePath(QStringLiteral("extrato.ofx"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &caminho : {pasta.path(), fifo}) {
        // The lambda captures `caminho` by reference, and the loop variable stays alive for the
        // whole pass. A new window is built on each pass.
        ambiente::ganchos().arquivoAbrir = [&](QWidget *, const QString &, const QString &, const QString &) { return caminho; };
        TformModuloConciliacao f(sessao());
        m.limpar();
        QTest::mouseClick(f.bntImportar, Qt::LeftButton);
        QCOMPARE(m.vistas().size(), 1);
        QVERIFY2(m.vistas().first().texto.contains(QStringLiteral("não é um arquivo comum")), qPrintable(m.vistas().first().texto));
    }
    // No Arquivo object owns the hook here, so it is cleared by hand.
    ambiente::ganchos().arquivoAbrir = {};
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATOS")), 0);
}

// A description longer than the column: the line is kept cut, and the summary says which line
// and how long it was; the same file again finds it already imported.
void TesteConciliacao::descricaoLongaCortadaDita()
{
    BancoTeste b;
    Mensagens m;
    QString memo = QStringLiteral("Conta de energia elétrica");
    // "Conta de energia elétrica" has 25 characters and each addition has 28. The loop stops at 25
    // + 10×28 = 305, so the summary must name 305.
    while (memo.size() < 300)
        memo += QStringLiteral(" referente ao consumo do mes");
    QByteArray dados = amostra(QStringLiteral("banco_xml.ofx"));
    // The text is replaced as UTF-8 bytes. Exactly one stored line then reaches 255 characters,
    // which the COUNT below confirms.
    dados.replace("Conta de energia elétrica", memo.toUtf8());
    Arquivo a(dados, QStringLiteral("longa.ofx"));
    Modais mo;
    TformModuloConciliacao f(sessao());
    QTest::mouseClick(f.bntImportar, Qt::LeftButton);
    QCOMPARE(m.vistas().size(), 1);
    const QString resumo = m.vistas().first().texto;
    QVERIFY2(resumo.contains(QStringLiteral("Guardadas com a descrição cortada em 255 caracteres")), qPrintable(resumo));
    QVERIFY2(resumo.contains(QStringLiteral("(descrição com %1 caracteres").arg(memo.size())), qPrintable(resumo));
    // CHAR_LENGTH counts characters, so "é" counts once even though it takes two bytes in UTF-8.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE CHAR_LENGTH(EL_DESCRICAO) = 255")), 1);
    m.limpar();
    // On the second import the long line is already known. No line is stored in this run, so the
    // summary says nothing about truncation.
    QTest::mouseClick(f.bntImportar, Qt::LeftButton);
    QVERIFY2(m.vistas().first().texto.contains(QStringLiteral(", 0 novas")), qPrintable(m.vistas().first().texto));
    QVERIFY(!m.vistas().first().texto.contains(QStringLiteral("cortada")));
}

// The account the bank names is what every line is known by: 40 characters, what the column
// holds, are kept whole; one more refuses the file naming the line, and nothing is stored.
void TesteConciliacao::contaNoLimiteDaColuna_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::newRow("40, o tamanho da coluna") << 40;
    QTest::newRow("41") << 41;
}

void TesteConciliacao::contaNoLimiteDaColuna()
{
    QFETCH(int, tamanho);
    BancoTeste b;
    Mensagens m;
    // "12345-6" has 7 characters and is padded with 'X' to `tamanho`: 33 X's give 40 characters,
    // 34 give 41.
    const QByteArray conta = QByteArray("12345-6") + QByteArray(tamanho - 7, 'X');
    QByteArray dados = amostra(QStringLiteral("banco_xml.ofx"));
    // The replacement depends on the sample naming account 98765-4 in exactly this form.
    dados.replace("<ACCTID>98765-4</ACCTID>", "<ACCTID>" + conta + "</ACCTID>");
    Arquivo a(dados, QStringLiteral("conta.ofx"));
    Modais mo;
    TformModuloConciliacao f(sessao());
    QTest::mouseClick(f.bntImportar, Qt::LeftButton);
    QCOMPARE(m.vistas().size(), 1);
    // At 40 characters both of the sample's movements are stored under the long account.
    if (tamanho <= 40) {
        QVERIFY2(m.vistas().first().texto.contains(QStringLiteral("2 novas")), qPrintable(m.vistas().first().texto));
        QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_CONTA = ?"), {QString::fromLatin1(conta)}), 2);
    } else {
        QVERIFY2(m.vistas().first().texto.contains(QStringLiteral("tem 41 caracteres; o programa guarda até 40")),
                 qPrintable(m.vistas().first().texto));
        // The refusal names the line of the file that carries the account.
        QVERIFY2(m.vistas().first().texto.contains(QStringLiteral("linha 17")), qPrintable(m.vistas().first().texto));
        QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 0);
    }
    // The same limit for the account a person types for a CSV.
    m.limpar();
    // Only the account part after "237 / " counts against the limit. With 41 characters the typed
    // text is 47 long, and it is refused for the 41.
    const QString digitada = QStringLiteral("237 / ") + QString::fromLatin1(conta);
    importarNaJanela(f, m, csv({"04/12/2026;TARIFA;-12,90"}), digitada);
    if (tamanho <= 40) {
        QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_BANCO = '237' AND EL_CONTA = ?"),
                        {QString::fromLatin1(conta)}),
                 1);
    } else {
        // With 41 characters the OFX above stored nothing either, so the table must still be
        // empty.
        QVERIFY(!m.vistas().isEmpty());
        QVERIFY2(m.vistas().first().texto.contains(QStringLiteral("tem 41 caracteres; o programa guarda até 40")),
                 qPrintable(m.vistas().first().texto));
        QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 0);
    }
}

void TesteConciliacao::periodosSobrepostos()
{
    BancoTeste b;
    // The lines fall on 1, 10 and 13 March. The second file covers 10, 13, 21 and 30 March, so two
    // of its four lines are already kept.
    const QDate d(2024, 3, 1);
    // July's first half, then a statement from the 10th to the end: the days in both are kept once.
    const TImportacao a = uConciliacao::importar(extrato({linha(d, 1000, "PIX A", "1"), linha(d.addDays(9), -500, "TARIFA", "2"),
                                            linha(d.addDays(12), 700, "PIX B", "3")}),
                                   QStringLiteral("a.ofx"), sessao());
    QVERIFY2(a.ok, qPrintable(a.erro));
    QCOMPARE(a.novas, 3);
    b.executar(QStringLiteral("UPDATE EXTRATO_LINHAS SET EL_CAIXA = NULL, EL_DESCRICAO = 'PIX B (lida)' WHERE EL_ID = '3'"));
    const TImportacao c = uConciliacao::importar(extrato({linha(d.addDays(9), -500, "TARIFA", "2"), linha(d.addDays(12), 700, "PIX B", "3"),
                                            linha(d.addDays(20), -90, "BOLETO", "4"), linha(d.addDays(29), 50, "PIX C", "5")}),
                                   QStringLiteral("b.ofx"), sessao());
    QVERIFY2(c.ok, qPrintable(c.erro));
    QCOMPARE(c.lidas, 4);
    QCOMPARE(c.novas, 2);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 5);
    // A later import neither removes nor changes a line already kept.
    QCOMPARE(b.escalar(QStringLiteral("SELECT EL_DESCRICAO FROM EXTRATO_LINHAS WHERE EL_ID = '3'")).toString(),
             QStringLiteral("PIX B (lida)"));
    // `a.extrato` is the code of the first import's record. All three of its lines still belong to
    // it.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_EXTRATO = ?"), {a.extrato}), 3);
    // A bank that moved a known line to another day: the line stays as kept, the rest is added.
    // An id seen before on another day is another movement (banks restart their ids): the kept
    // line stays as it was and the new day's line is added.
    const TImportacao movida = uConciliacao::importar(extrato({linha(d.addDays(40), -500, "TARIFA", "2"), linha(d.addDays(41), 80, "PIX D", "6")}),
                                        QStringLiteral("c.ofx"), sessao());
    // Id 2 now comes on 10 April (d + 40), not on 10 March, so it counts as a second movement.
    // Together with PIX D, two lines are new and the total goes from 5 to 7.
    QVERIFY2(movida.ok, qPrintable(movida.erro));
    QCOMPARE(movida.novas, 2);
    // The original id 2 line is still dated 10 March.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_ID = '2' AND EL_DATA = ?"), {d.addDays(9)}), 1);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 7);
    // A bank that repeats an id within one file: every movement is kept, once.
    const TExtrato repetido = extrato({linha(d, 1290, "TARIFA", "77"), linha(d, 1290, "TARIFA", "77"), linha(d, 450, "DOC", "77")});
    // Two identical lines and a third with the same id but a different amount: all three are new
    // the first time, none the second. The total is 7 + 3 = 10.
    QCOMPARE(uConciliacao::importar(repetido, QString(), sessao()).novas, 3);
    QCOMPARE(uConciliacao::importar(repetido, QString(), sessao()).novas, 0);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 10);
    // The same bank id in another account is another line.
    TExtrato outra = extrato({linha(d, 1000, "PIX A", "1")});
    // Same bank, id, day, amount and text as the first line of the first import, under another
    // account. It is stored as new.
    outra.conta = QStringLiteral("99999-9");
    QCOMPARE(uConciliacao::importar(outra, QString(), sessao()).novas, 1);
}

// A CSV goes to the account the person names, whatever the window shows; the next file of the
// same layout offers that account again, and nothing is imported when the question is cancelled.
void TesteConciliacao::csvPerguntaAConta()
{
    BancoTeste b;
    Mensagens m;
    TformModuloConciliacao f(sessao());
    // After an OFX import the combo shows the statement's account, taken from the file's own
    // header.
    importarNaJanela(f, m, ofx({"20261203|150.00|A1|PIX JOSE"}));
    QCOMPARE(f.cbContaBancaria->currentText(), QStringLiteral("0341 / 56789-0"));
    const QByteArray dados = csv({"04/12/2026;TARIFA;-12,90"});
    // The CSV goes to 237 / 1111-2, as typed, although the combo shows 0341. The OFX line stays
    // the only one under 0341.
    importarNaJanela(f, m, dados, QStringLiteral("237 / 1111-2"));
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_BANCO = '237' AND EL_CONTA = '1111-2'")), 1);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_BANCO = '0341'")), 1);
    // The combo is set back to 0341 so that the next offer cannot come from it.
    f.cbContaBancaria->setCurrentText(QStringLiteral("0341 / 56789-0"));
    {
        Arquivo a(csv({"05/12/2026;TARIFA;-12,90"}));
        Modais mo;
        QString oferecida;
        // The step records the dialog's own offer and then cancels the dialog.
        mo.passos[QStringLiteral("formExtratoConta")] = [&](QDialog *d) {
            oferecida = static_cast<TformExtratoConta *>(d)->cbConta->currentText();
            QTest::mouseClick(static_cast<TformExtratoConta *>(d)->bntCancelar, Qt::LeftButton);
            return d->result();
        };
        QTest::mouseClick(f.bntImportar, Qt::LeftButton);
        // The offer is the account given for the previous file of this layout, not the combo's
        // 0341.
        QCOMPARE(oferecida, QStringLiteral("237 / 1111-2"));
    }
    // After the cancel the count is still the two lines from before.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 2);
}

void TesteConciliacao::linhasReconhecidasPeloQueAconteceu_data()
{
    QTest::addColumn<QByteArray>("primeiro");
    QTest::addColumn<QByteArray>("segundo");
    QTest::addColumn<QString>("contaCsv"); // typed for a CSV second file
    QTest::addColumn<int>("novas");        // new lines of the second file
    QTest::addColumn<QStringList>("jaImportadas");
    // November and December from a bank whose ids restart at 1 in every export.
    QTest::newRow("FITIDs que recomeçam em 1")
        << ofx({"20261103|150.00|1|PIX JOSE", "20261110|-60.00|2|TARIFA", "20261115|420.00|3|TED", "20261120|-9.90|4|IOF"})
        << ofx({"20261203|150.00|1|PIX MARIA", "20261210|-60.00|2|TARIFA", "20261215|420.00|3|TED", "20261220|-12.00|4|IOF"}) << ""
        << 4 << QStringList();
    // Three movements match the first file by day, amount and description even though every id
    // changed. Only PIX ANA on the 16th is new. The summary lists each known line as "dd/MM/yyyy
    // R$ value  description".
    QTest::newRow("dezembro reexportado com ids novos")
        << ofx({"20261203|150.00|A1|PIX JOSE 123", "20261210|-980.00|A2|PAGTO BOLETO", "20261215|420.00|A3|TED"})
        << ofx({"20261203|150.00|B7|PIX JOSE 123", "20261210|-980.00|B8|PAGTO BOLETO", "20261215|420.00|B9|TED",
                "20261216|55.00|B10|PIX ANA"})
        << "" << 1 << QStringList{"03/12/2026  R$ 150,00  PIX JOSE 123", "10/12/2026  R$ -980,00  PAGTO BOLETO", "15/12/2026  R$ 420,00  TED"};
    // The CSV's first two lines are taken as the OFX's movements despite a dash, an added date and
    // a different boleto number in the text. The summary lists them under the CSV's wording. Only
    // TARIFA is new.
    QTest::newRow("CSV da mesma conta depois do OFX")
        << ofx({"20261203|150.00|A1|PIX RECEBIDO JOSE", "20261210|-980.00|A2|PAGTO BOLETO 0045"})
        << csv({"03/12/2026;PIX RECEBIDO - JOSE 03/12;150,00", "10/12/2026;PAGTO BOLETO 0046;-980,00", "11/12/2026;TARIFA;-12,90"})
        << "0341 / 56789-0" << 1 << QStringList{"03/12/2026  R$ 150,00  PIX RECEBIDO - JOSE 03/12", "10/12/2026  R$ -980,00  PAGTO BOLETO 0046"};
    // Known lines are counted one for one. The first file holds two equal tarifas and the second
    // holds three, so one is new and the other two are listed.
    QTest::newRow("movimentos iguais no mesmo dia")
        << ofx({"20261205|-12.90|0|TARIFA", "20261205|-12.90|0|TARIFA"})
        << ofx({"20261205|-12.90|0|TARIFA", "20261205|-12.90|0|TARIFA", "20261205|-12.90|0|TARIFA"}) << "" << 1
        << QStringList{"05/12/2026  R$ -12,90  TARIFA", "05/12/2026  R$ -12,90  TARIFA"};
    // Same memo, same amount, no ids, different months: both lines of December are new.
    QTest::newRow("sem FITID nos dois meses")
        << ofx({"20261103|150.00||PIX JOSE", "20261110|-60.00||TARIFA"}) << ofx({"20261203|150.00||PIX JOSE", "20261210|-60.00||TARIFA"})
        << "" << 2 << QStringList();
}

void TesteConciliacao::linhasReconhecidasPeloQueAconteceu()
{
    QFETCH(QByteArray, primeiro);
    QFETCH(QByteArray, segundo);
    QFETCH(QString, contaCsv);
    QFETCH(int, novas);
    QFETCH(QStringList, jaImportadas);
    BancoTeste b;
    Mensagens m;
    TformModuloConciliacao f(sessao());
    const QString um = importarNaJanela(f, m, primeiro);
    QVERIFY2(um.startsWith(QStringLiteral("Extrato importado")), qPrintable(um));
    const int antes = contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS"));
    const QString dois = importarNaJanela(f, m, segundo, contaCsv);
    // The bank and account are supplied here because a CSV names neither. An OFX carries its own
    // in its header.
    const int lidas = uExtrato::ler(segundo, QStringLiteral("0341"), QStringLiteral("56789-0")).extrato.linhas.size();
    // The summary opens with the lines read and the new ones, for example "Extrato importado: 4
    // linhas no arquivo, 1 novas".
    QVERIFY2(dois.startsWith(QStringLiteral("Extrato importado: %1 linhas no arquivo, %2 novas").arg(lidas).arg(novas)), qPrintable(dois));
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), antes + novas);
    // Every line left out is named in the summary.
    QCOMPARE(dois.count(QStringLiteral("  R$ ")), jaImportadas.size());
    // Each known line must appear in the summary, and the count of "  R$ " (two spaces before R$)
    // must equal the list's size, so no line outside the list is named.
    for (const QString &l : jaImportadas)
        QVERIFY2(dois.contains(l), qPrintable(l + QStringLiteral(" ausente em:\n") + dois));
    // The lines kept all belong to the statement's account.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_BANCO <> '0341' OR EL_CONTA <> '56789-0'")), 0);
}

// An import, or chosen lines of it, can be removed while nothing of it is reconciled.
// An import stopped halfway keeps nothing of the file; the progress heard every line count.
void TesteConciliacao::importacaoCancelada()
{
    BancoTeste b;
    QStringList movimentos;
    // Movement i falls on day 1 + i % 28 of December 2026, with amount 10 + i reais and id F<i>.
    // For example, i = 30 gives 20261203, 40.00 and F30.
    for (int i = 0; i < 350; ++i)
        movimentos << QStringLiteral("202612%1|%2.00|F%3|PIX %3").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(10 + i).arg(i);
    // Called without bank and account: the OFX header supplies them.
    const TLeituraExtrato lido = uExtrato::ler(ofx(movimentos));
    QVERIFY2(lido.ok, qPrintable(lido.erro));
    QVector<int> ouvidas;
    // `lido.contas()` hands over what the reader found, in place of a TExtrato built by hand.
    const TImportacao r = uConciliacao::importar(lido.contas(), QStringLiteral("x.ofx"), sessao(), [&](int feitas, int total) {
        ouvidas << feitas;
        // The callback returns false to stop. It is asked at 0, 100 and 200 lines, and it stops at
        // the third call, when 200 of 350 are done.
        return !(total == 350 && feitas >= 200);
    });
    QVERIFY(!r.ok);
    QVERIFY(r.cancelada);
    // The three calls show the progress is reported once before the first line and then every 100
    // lines.
    QCOMPARE(ouvidas, QVector<int>({0, 100, 200}));
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 0);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATOS")), 0);
    // Run to the end, all of it is kept.
    const TImportacao inteira = uConciliacao::importar(lido.contas(), QStringLiteral("x.ofx"), sessao(), [](int, int) { return true; });
    QVERIFY2(inteira.ok, qPrintable(inteira.erro));
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 350);
}

void TesteConciliacao::excluirImportacaoELinhas()
{
    BancoTeste b;
    Mensagens m;
    const QDate d(2026, 12, 3);
    // The cash row of R$ 150,00 on 3 December is the one PIX JOSE is reconciled to.
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("V1"), d, 150, 0);
    TformModuloConciliacao f(sessao());
    // The period, from 28 November to 2 January, covers every line of both imports.
    periodo(f, d.addDays(-5), d.addDays(30));
    // The first import holds three lines, the zero-amount ESTORNO TARIFA among them. The second
    // holds two. The grid shows five.
    importarNaJanela(f, m, ofx({"20261203|150.00|A1|PIX JOSE", "20261210|-60.00|A2|TARIFA", "20261211|0.00|A3|ESTORNO TARIFA"}));
    importarNaJanela(f, m, ofx({"20261215|99.00|C1|PIX ANA", "20261216|-5.00|C2|IOF"}));
    QCOMPARE(f.ExibeDados->rowCount(), 5);
    // R$ 0,00: nothing to reconcile.
    QCOMPARE(situacao(f, QStringLiteral("ESTORNO TARIFA")), QStringLiteral("Ignorada"));
    escolher(f, QStringLiteral("PIX JOSE"));
    QTest::mouseClick(f.bntConciliar, Qt::LeftButton);
    QCOMPARE(situacao(f, QStringLiteral("PIX JOSE")), QStringLiteral("Conciliado"));

    // The first import holds a reconciled line: refused, nothing removed.
    m.limpar();
    // Choosing any line of an import is enough to remove that whole import. TARIFA is chosen to
    // stand for the first one.
    escolher(f, QStringLiteral("TARIFA"));
    QTest::mouseClick(f.bntExcluirImportacao, Qt::LeftButton);
    QVERIFY2(m.textos().join(u'|').contains(QStringLiteral("desfaça a conciliação")), qPrintable(m.textos().join(u'|')));
    // The refusal leaves all five lines in the database.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 5);
    // Chosen lines: a reconciled one among them refuses them all.
    f.ExibeDados->clearSelection();
    f.ExibeDados->selectRow(linhaDaTabela(f, QStringLiteral("PIX JOSE")));
    // PIX JOSE stays selected and IOF's row is added, so the button acts on two rows at once.
    f.ExibeDados->selectionModel()->select(f.ExibeDados->model()->index(linhaDaTabela(f, QStringLiteral("IOF")), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Because PIX JOSE is reconciled, neither row is removed, IOF included.
    QTest::mouseClick(f.bntExcluirLinhas, Qt::LeftButton);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 5);
    escolher(f, QStringLiteral("IOF"));
    QTest::mouseClick(f.bntExcluirLinhas, Qt::LeftButton);
    QCOMPARE(situacao(f, QStringLiteral("IOF")), QStringLiteral("(ausente)"));
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 4);

    // Undone, the first import goes whole, its record with it; the second stays.
    escolher(f, QStringLiteral("PIX JOSE"));
    // The link to the cash row is undone first. Only then can the first import be removed.
    QTest::mouseClick(f.bntDesfazer, Qt::LeftButton);
    escolher(f, QStringLiteral("TARIFA"));
    // Its three lines and its EXTRATOS record go, leaving PIX ANA and the second import's record.
    QTest::mouseClick(f.bntExcluirImportacao, Qt::LeftButton);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 1);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATOS")), 1);
    QCOMPARE(situacao(f, QStringLiteral("PIX ANA")), QStringLiteral("Pendente"));
    // Imported again, the removed lines come back.
    const QString resumo = importarNaJanela(f, m, ofx({"20261203|150.00|A1|PIX JOSE", "20261210|-60.00|A2|TARIFA"}));
    // The removed lines are no longer known, so importing them again counts both as new.
    QVERIFY2(resumo.contains(QStringLiteral("2 novas")), qPrintable(resumo));
    // Reconciling, undoing and removing left the single cash row posted at the start.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 1);
}

void TesteConciliacao::extratosAoAcaso_data()
{
    QTest::addColumn<uint>("semente");
    // Each seed is a separate row. The same seed always draws the same quarter.
    for (uint s : {11u, 2026u, 90210u})
        QTest::newRow(qPrintable(QStringLiteral("semente %1").arg(s))) << s;
}

// A quarter of one account's movements (days, amounts and descriptions drawn from few, so
// many repeat; some movements twice on a day) exported as the banks do: OFX with stable ids,
// ids restarting at 1, every id "0", no id, a re-export with new ids, and CSV with other digits
// in the descriptions, over overlapping periods, imported in any order through the reader:
// every movement is kept exactly once.
void TesteConciliacao::extratosAoAcaso()
{
    QFETCH(uint, semente);
    BancoTeste b;
    // A single seeded generator drives every draw below, so a failing seed reproduces the same
    // files in the same order.
    QRandomGenerator g(semente);
    struct Mov { QDate dia; qint64 centavos; QString descricao; int id; };
    const QDate inicio(2026, 9, 1);
    const QStringList nomes{"PIX JOSE", "TARIFA PACOTE", "TED MARIA", "PAGTO BOLETO", "DEP DINHEIRO"};
    const QVector<qint64> valores{-1290, 15000, -6000, 42000, 15000, -98000};
    QVector<Mov> verdade;
    for (int i = 0; i < 70; ++i) {
        // Day 0 to 90 after 1 September 2026, from 1 September to 30 November. The amount is one
        // of six values, with 15000 listed twice, and the description is one of five names plus a
        // number from 0 to 999, so many movements repeat.
        Mov m{inicio.addDays(g.bounded(91)), valores[g.bounded(int(valores.size()))], nomes[g.bounded(int(nomes.size()))] + QStringLiteral(" %1").arg(g.bounded(1000)), i};
        // One movement in four gets a free amount of ±(100 to 900099) cents, that is, between R$
        // 1,00 and R$ 9.000,99 either way.
        if (g.bounded(4) == 0)
            m.centavos = (g.bounded(2) ? 1 : -1) * (100 + g.bounded(900000));
        verdade.append(m);
        // A copy takes the next value of i as its id, so ids stay distinct and consecutive. The
        // quarter holds 70 movements, or 71 when the last draw is the one doubled.
        if (g.bounded(6) == 0) // the same movement twice on the day
            verdade.append(Mov{m.dia, m.centavos, m.descricao, ++i});
    }
    // stable_sort keeps the drawing order inside a day, so a doubled movement stays next to its
    // original.
    std::stable_sort(verdade.begin(), verdade.end(), [](const Mov &a, const Mov &b) { return a.dia < b.dia; });
    // -1290 gives "-12.90" and 5 gives "0.05". Thousands are never grouped: 900099 gives
    // "9000.99". valorCsv writes the same with a comma.
    const auto valorOfx = [](qint64 c) {
        return QStringLiteral("%1%2.%3").arg(c < 0 ? "-" : "").arg(qAbs(c) / 100).arg(qAbs(c) % 100, 2, 10, QLatin1Char('0'));
    };
    const auto valorCsv = [](qint64 c) {
        return QStringLiteral("%1%2,%3").arg(c < 0 ? "-" : "").arg(qAbs(c) / 100).arg(qAbs(c) % 100, 2, 10, QLatin1Char('0'));
    };
    // Three months, then periods overlapping them.
    QVector<QPair<QDate, QDate>> periodos{{inicio, inicio.addDays(29)}, {inicio.addDays(30), inicio.addDays(60)}, {inicio.addDays(61), inicio.addDays(90)}};
    // The three periods above cover days 0–29, 30–60 and 61–90. Five more start within the first
    // 80 days and last 5 to 44 days, and may run past the quarter's end.
    for (int k = 0; k < 5; ++k) {
        const QDate a = inicio.addDays(g.bounded(80));
        periodos.append({a, a.addDays(5 + g.bounded(40))});
    }
    // The files are imported in a shuffled order, seeded so the order repeats.
    std::shuffle(periodos.begin(), periodos.end(), std::mt19937(semente));
    int arquivo = 0;
    for (const auto &[de, ate] : periodos) {
        const int forma = g.bounded(6);
        ++arquivo;
        QStringList ofxLinhas, csvLinhas;
        int n = 0;
        for (const Mov &m : verdade) {
            if (m.dia < de || m.dia > ate)
                continue;
            ++n;
            const QString id = forma == 0 ? QStringLiteral("S%1").arg(m.id)
                               : forma == 1 ? QString::number(n)
                               : forma == 2 ? QStringLiteral("0")
                               : forma == 3 ? QString()
                                            : QStringLiteral("R%1-%2").arg(arquivo).arg(n);
            ofxLinhas << QStringList{m.dia.toString(QStringLiteral("yyyyMMdd")), valorOfx(m.centavos), id, m.descricao}.join(u'|');
            // The CSV writes the digits of a description its own way.
            QString d = m.descricao;
            // The random number is drawn once per description and replaces every run of digits.
            // "PIX JOSE 417" may become "PIX JOSE 23".
            d.replace(QRegularExpression(QStringLiteral("\\d+")), QString::number(g.bounded(100)));
            csvLinhas << QStringList{m.dia.toString(QStringLiteral("dd/MM/yyyy")), d, valorCsv(m.centavos)}.join(u';');
        }
        // A period with no movement produces no file, and the file number is used up all the same.
        if (n == 0)
            continue;
        const QByteArray dados = forma == 5 ? csv(csvLinhas) : ofx(ofxLinhas);
        const TLeituraExtrato r = uExtrato::ler(dados, QStringLiteral("0341"), QStringLiteral("56789-0"));
        QVERIFY2(r.ok, qPrintable(r.erro));
        const TImportacao i = uConciliacao::importar(r.contas(), QStringLiteral("extrato%1").arg(arquivo), sessao());
        QVERIFY2(i.ok, qPrintable(i.erro));
        // Each line of a file is either stored as new or reported as known, never both or neither.
        QCOMPARE(i.novas + i.conhecidas.size(), n);
    }
    QStringList esperado, guardado;
    // Both sides pass through textoDaLinha and are sorted, so the comparison ignores order but not
    // multiplicity: a movement kept twice, or missing, fails.
    for (const Mov &m : verdade)
        esperado << QStringLiteral("%1|%2|%3").arg(m.dia.toString(Qt::ISODate)).arg(m.centavos).arg(textoDaLinha(m.descricao));
    for (const QVariantList &l : b.linhas(QStringLiteral("SELECT EL_DATA, EL_VALOR, EL_DESCRICAO FROM EXTRATO_LINHAS")))
        guardado << QStringLiteral("%1|%2|%3")
                        .arg(l[0].toDate().toString(Qt::ISODate))
                        .arg(TDinheiro::deVariant(l[1]).centavos())
                        .arg(textoDaLinha(l[2].toString()));
    esperado.sort();
    guardado.sort();
    QCOMPARE(guardado, esperado);

    // Posted in any order of their dates, after rows dated at the quarter's end, and undone: the
    // cash book's balances follow the dates whatever the order of the work.
    caixa(b, QStringLiteral("ABERTURA"), QString(), inicio.addDays(95), 5000, 0);
    // These two rows are dated after every line of the quarter. Posting earlier lines afterwards
    // forces the running balances of later rows to be recomputed.
    caixa(b, QStringLiteral("VENDAS"), QString(), inicio.addDays(92), 120, 0);
    // Every line of the quarter, shuffled with a second seed, so the posting order does not follow
    // the dates.
    QVector<TLinha> ls = uConciliacao::linhas(sessao(), inicio, inicio.addDays(90));
    std::shuffle(ls.begin(), ls.end(), std::mt19937(semente + 1));
    QVector<TLinha> postas;
    QStringList feitos;
    // At most 25 lines are posted. Zero-amount lines, shown as Ignorada, are skipped.
    for (int k = 0; k < std::min<int>(25, ls.size()); ++k) {
        const TLinha &l = ls[k];
        if (l.situacao == Situacao::Ignorada)
            continue;
        // Each line becomes a new cash entry on account BANCO.
        const TResultado r = uConciliacao::criarLancamento(l, QStringLiteral("BANCO"), sessao());
        QVERIFY2(r.ok, qPrintable(r.recusa + r.erroBanco));
        feitos << QStringLiteral("lançar %1").arg(l.data.toString(Qt::ISODate));
        // One post in four is undone at once. The line is read again for its own day to obtain the
        // cash code that desfazer needs.
        if (g.bounded(4) == 0) {
            TLinha feita;
            for (const TLinha &x : uConciliacao::linhas(sessao(), l.data, l.data))
                if (x.codigo == l.codigo)
                    feita = x;
            QVERIFY(feita.caixa != 0);
            const TResultado d = uConciliacao::desfazer(feita, sessao());
            QVERIFY2(d.ok, qPrintable(d.recusa + d.erroBanco));
            feitos << QStringLiteral("desfazer");
        }
        // After each step the book is checked for a balance out of date order. `feitos` lists the
        // steps taken so far, so a failure can be replayed.
        const QString quebra = quebraNaOrdemDasDatas(b);
        QVERIFY2(quebra.isEmpty(), qPrintable(quebra + QStringLiteral(" depois de: ") + feitos.join(QStringLiteral(", "))));
    }
}

void TesteConciliacao::csvComColunasIndicadas()
{
    BancoTeste b;
    Mensagens m;
    Modais mo;
    int perguntas = 0;
    // Without an account argument the dialog's own offer is accepted, here the window's "104 /
    // 777-1".
    mo.passos[QStringLiteral("formExtratoConta")] = responderConta();
    // The columns dialog appears because the header "Lanc;Quando;Quanto" names no known column.
    // The step skips one line, the header, and maps date, description and amount to columns 2, 1
    // and 3.
    mo.passos[QStringLiteral("formExtratoColunas")] = [&](QDialog *d) {
        ++perguntas;
        auto *c = static_cast<TformExtratoColunas *>(d);
        c->edIgnorar->setValue(1);
        c->cbData->setCurrentIndex(2);      // Coluna 2
        c->cbHistorico->setCurrentIndex(1); // Coluna 1
        c->cbValor->setCurrentIndex(3);     // Coluna 3
        QTest::mouseClick(c->bntOK, Qt::LeftButton);
        return d->result();
    };
    const QByteArray dados("Lanc;Quando;Quanto\nPIX JOAO;05/03/2024;150,00\nTARIFA;06/03/2024;-12,90\n");
    Arquivo a(dados);
    TformModuloConciliacao f(sessao());
    f.cbContaBancaria->setEditText(QStringLiteral("104 / 777-1"));
    QTest::mouseClick(f.bntImportar, Qt::LeftButton);
    // On failure the messages shown are printed, since a refusal would explain why no question
    // came.
    QVERIFY2(perguntas == 1, qPrintable(m.textos().join('|')));
    // Both lines are stored under bank 104, the account that was accepted.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_BANCO = '104'")), 2);
    // "-12,90" with a decimal comma is stored as -1290 cents.
    QCOMPARE(TDinheiro::deVariant(b.escalar(QStringLiteral("SELECT EL_VALOR FROM EXTRATO_LINHAS WHERE EL_DESCRICAO = 'TARIFA'")))
                 .centavos(),
             qint64(-1290));
    // The same layout again: the columns are remembered, nothing is asked.
    QTest::mouseClick(f.bntImportar, Qt::LeftButton);
    // The second import of the same layout uses the remembered columns. Both lines are already
    // known, so the count stays at 2.
    QCOMPARE(perguntas, 1);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS")), 2);
}

void TesteConciliacao::propostas()
{
    BancoTeste b;
    // The line day is 10 May 2024. Every line below falls on it, and the receivables and payables
    // fall due around it.
    const QDate d(2024, 5, 10);
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (10, 'MARIA SOUZA', 'M', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (11, 'JOÃO LIMA', 'J', 1)");
    b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME) VALUES (20, 'ATACADO SUL')");
    // V1, V2 and A1 are posted first, second and third, matching "Caixa nº 1" and "Caixa nº 3" in
    // the expectations below.
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("V1"), d.addDays(-2), 250, 0);     // same movement, 2 days before
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("V2"), d.addDays(-5), 99, 0);      // 5 days: too far
    caixa(b, QStringLiteral("ALUGUEL"), QStringLiteral("A1"), d, 0, 1200);
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (12, 'JOSÉ ALVES', 'Z', 1)");
    receber(b, 1, QStringLiteral("NF10"), 11, d.addDays(-1), 99);                       // two open of 99,00
    receber(b, 2, QStringLiteral("NF20"), 10, d.addDays(20), 99);                       // her name in the description
    // 80,00 with 20,00 received leaves 60,00 open, due on 8 May.
    receber(b, 3, QStringLiteral("NF30"), 11, d.addDays(-2), 80, 20);                   // 60,00 open of 80,00: the only one
    receber(b, 4, QStringLiteral("NF40"), 11, d, 60, 60);                               // settled: never proposed
    receber(b, 5, QStringLiteral("NF50"), 10, d.addDays(-3), 77);                       // Maria's; José has nothing open
    receber(b, 6, QStringLiteral("NF60"), 11, d.addDays(-1), 44);                       // issued after the line
    // NF60 is due 9 May but is now issued on 15 May, five days after the line.
    b.executar("UPDATE RECEBER SET REC_DT_EMISSAO = ? WHERE REC_CODIGO = 6", {d.addDays(5)});
    receber(b, 9, QStringLiteral("NF90"), 11, d.addDays(1), 33);                        // due the day after the line
    // B77 and B88 are both 310,00. B88 falls due on the line's day, but only B77 is named in the
    // description.
    pagar(b, 7, QStringLiteral("B77"), 20, d.addDays(30), 310);                         // document in the description
    pagar(b, 8, QStringLiteral("B88"), 20, d, 310);
    // Twelve lines on the same day. The descriptions are distinct, so the map below holds one
    // entry per line.
    QVERIFY(uConciliacao::importar(extrato({linha(d, 25000, "PIX RECEBIDO", "1"), linha(d, 25000, "PIX RECEBIDO DE NOVO", "2"),
                              linha(d, 9900, "PIX MARIA SOUZA", "3"), linha(d, 9900, "DEPOSITO", "4"),
                              linha(d, 6000, "TED", "5"), linha(d, -31000, "PAGTO BOLETO B77", "6"),
                              linha(d, -120000, "ALUGUEL MAIO", "7"), linha(d, -120000, "ALUGUEL DUPLICADO", "8"),
                              linha(d, 9900, "PIX SEM PAR", "9"), linha(d, 7700, "PIX RECEBIDO JOSE ALVES", "10"),
                              linha(d, 4400, "DEPOSITO 44", "11"), linha(d, 3300, "DEPOSITO 33", "12")}),
                     QString(), sessao())
                .ok);
    // The 30 days either side of the line day cover every installment and cash row above.
    const QVector<TLinha> ls = uConciliacao::linhas(sessao(), d.addDays(-30), d.addDays(30));
    QCOMPARE(ls.size(), 12);
    QHash<QString, QString> proposto;
    // Each entry reads "Situation: link", for example "Sugerido: Caixa nº 1: VENDAS (V1)". The
    // tests below compare prefixes only.
    for (const TLinha &l : ls)
        proposto[l.descricao] = textoSituacao(l.situacao) + QStringLiteral(": ") + l.ligacao;
    const auto confere = [&](const char *descricao, const QString &inicio) {
        QVERIFY2(proposto.value(QString::fromUtf8(descricao)).startsWith(inicio),
                 qPrintable(QString::fromUtf8(descricao) + QStringLiteral(" -> ") + proposto.value(QString::fromUtf8(descricao))));
    };
    confere("PIX RECEBIDO", QStringLiteral("Sugerido: Caixa nº 1: VENDAS (V1)"));
    // One cash row is proposed for one line only: the second finds nothing of 250,00.
    confere("PIX RECEBIDO DE NOVO", QStringLiteral("Pendente: "));
    // Her name: hers, though it falls due later.
    confere("PIX MARIA SOUZA", QStringLiteral("Sugerido: Receber nº 2, doc. NF20, MARIA SOUZA"));
    // Naming no one, two installments of 99,00 open: neither is guessed.
    confere("DEPOSITO", QStringLiteral("Pendente: "));
    // 99,00 matches NF10, NF20 and V2 (five days away), and none of them is proposed.
    confere("PIX SEM PAR", QStringLiteral("Pendente: "));
    // Naming no one, the only installment open of 60,00, already due.
    confere("TED", QStringLiteral("Sugerido: Receber nº 3"));
    // The document in the text settles the choice between two payables of 310,00.
    confere("PAGTO BOLETO B77", QStringLiteral("Sugerido: Pagar nº 7, doc. B77"));
    // A debit of R$ 1.200,00 matches the ALUGUEL cash row of 1200,00 out on the same day. ALUGUEL
    // DUPLICADO then finds that row taken.
    confere("ALUGUEL MAIO", QStringLiteral("Sugerido: Caixa nº 3: ALUGUEL"));
    confere("ALUGUEL DUPLICADO", QStringLiteral("Pendente: "));
    // José is a client with nothing open: Maria's 77,00 is not his.
    confere("PIX RECEBIDO JOSE ALVES", QStringLiteral("Pendente: "));
    // Sold after the money came: never the settlement of that sale.
    confere("DEPOSITO 44", QStringLiteral("Pendente: "));
    // Due after the line's day, with no document or name: not with the default of 0 days...
    confere("DEPOSITO 33", QStringLiteral("Pendente: "));
    // ...but within the days the settings allow.
    bool achou = false;
    // The last argument allows 1 day before the due date. NF90, due 11 May, then meets the line of
    // 10 May.
    for (const TLinha &l : uConciliacao::linhas(sessao(), d.addDays(-30), d.addDays(30), QString(), QString(), 1))
        if (l.descricao == u"DEPOSITO 33") {
            achou = true;
            QVERIFY2(l.ligacao.startsWith(QStringLiteral("Receber nº 9")), qPrintable(l.ligacao));
        }
    QVERIFY(achou);
}

// The days a payment may come before the due date are set in the general settings window.
void TesteConciliacao::diasAntesDoVencimentoNasConfiguracoes()
{
    BancoTeste b;
    Mensagens m;
    // Dates relative to today, since the settings window stores the number of days the list then
    // applies. The installment falls due three days after the line.
    const QDate d = QDate::currentDate().addDays(-2);
    receber(b, 9, QStringLiteral("NF90"), 11, d.addDays(3), 33);
    // With no days allowed before the due date, DEPOSITO has no match.
    QVERIFY(uConciliacao::importar(extrato({linha(d, 3300, "DEPOSITO", "1")}), QString(), sessao()).ok);
    {
        TformModuloConciliacao f(sessao());
        // This window is closed at the end of the block, before the settings change, so the window
        // below loads fresh.
        periodo(f, d.addDays(-1), d.addDays(1));
        QCOMPARE(situacao(f, QStringLiteral("DEPOSITO")), QStringLiteral("Pendente"));
    }
    // A new settings window for each value. 400 is refused with one warning and stores nothing. 3
    // is accepted with no warning.
    for (const QString &dias : {QStringLiteral("400"), QStringLiteral("3")}) {
        TformModuloConfig c;
        m.limpar();
        c.ed_dias_conciliacao->setText(dias);
        QTest::mouseClick(c.bntOK, Qt::LeftButton);
        // A number beyond a year is refused and nothing is stored.
        QCOMPARE(m.contar(mensagem::Tipo::Aviso), dias == u"400" ? 1 : 0);
    }
    TformModuloConciliacao f(sessao());
    periodo(f, d.addDays(-1), d.addDays(1));
    // The line falls 3 days before the due date, within the 3 days allowed, so the installment is
    // proposed.
    QCOMPARE(situacao(f, QStringLiteral("DEPOSITO")), QStringLiteral("Sugerido"));
}

void TesteConciliacao::conciliarParcelaComoARecepcaoEDesfazer()
{
    BancoTeste b;
    Mensagens m;
    // Today minus three days keeps every date in this test in the past.
    const QDate d = QDate::currentDate().addDays(-3);
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (10, 'MARIA', 'M', 1)");
    // An opening balance of R$ 1.000,00 ten days earlier, so the running balances have a row
    // before the new entry.
    caixa(b, QStringLiteral("ABERTURA"), QString(), d.addDays(-10), 1000, 0);
    // Twin installments, partly settled: one is settled by the statement, the other as the receiving window does.
    receber(b, 1, QStringLiteral("NF1"), 10, d, 123.45, 23.40);
    // Both installments total 123,45 with 23,40 received, which leaves 100,05 open each. The
    // update moves NF2's due date to d + 90 but keeps its receipt date at d + 40 (d + 60 − 20).
    receber(b, 2, QStringLiteral("NF2"), 10, d.addDays(60), 123.45, 23.40);
    b.executar("UPDATE RECEBER SET REC_DT_VENCIMENTO = ?, REC_DT_EMISSAO = ? WHERE REC_CODIGO = 2", {d.addDays(90), d.addDays(-30)});
    // 10005 cents is exactly the 100,05 still open on each installment. "NF2" in the text points
    // to installment 2.
    QVERIFY(uConciliacao::importar(extrato({linha(d, 10005, "DEP NF2", "X1")}), QString(), sessao()).ok);
    // The snapshot holds NF2's earlier receipt date of d + 40, which undoing must restore.
    const QStringList antes = foto(b);

    TformModuloConciliacao f(sessao());
    periodo(f, d.addDays(-1), d.addDays(1));
    QCOMPARE(situacao(f, QStringLiteral("DEP NF2")), QStringLiteral("Sugerido"));
    escolher(f, QStringLiteral("DEP NF2"));
    // The one chosen row is reconciled by posting the receipt of installment 2, on the line's day.
    QTest::mouseClick(f.bntConciliar, Qt::LeftButton);
    QVERIFY2(m.contar(mensagem::Tipo::Erro) + m.contar(mensagem::Tipo::Aviso) == 0, qPrintable(m.textos().join('|')));
    QCOMPARE(situacao(f, QStringLiteral("DEP NF2")), QStringLiteral("Conciliado"));
    // The grid names the installment the line settled.
    QVERIFY2(f.ExibeDados->item(linhaDaTabela(f, QStringLiteral("DEP NF2")), TformModuloConciliacao::ColLigacao)->text().contains(
                 QStringLiteral("baixa de Receber nº 2 (lançado na conciliação)")),
             qPrintable(f.ExibeDados->item(linhaDaTabela(f, QStringLiteral("DEP NF2")), TformModuloConciliacao::ColLigacao)->text()));

    // Returns the first row or an empty list.
    const auto parcela = [&](int codigo) {
        return b.linhas(QStringLiteral("SELECT REC_VR_RECEBIDO, REC_DT_RECEBIMENTO FROM RECEBER WHERE REC_CODIGO = ?"), {codigo}).value(0);
    };
    // The cash row linked to the installment through CAIXA_ORIGEM with table RECEBER, along with
    // the columns a receipt fills.
    const auto lancamento = [&](int codigo) {
        return b.linhas(QStringLiteral("SELECT C.CAIXA_CONTA, C.CAIXA_DATA, C.CAIXA_ENTRADA, C.CAIXA_RJUROS, C.CAIXA_VCUSTO, "
                                       "C.CAIXA_VCOMISSAO, C.CAIXA_FPAGAMENTO, C.CAIXA_FUNCIONARIO, O.CO_VALOR FROM CAIXA C JOIN "
                                       "CAIXA_ORIGEM O ON O.CO_CAIXA = C.CAIXA_CODIGO AND O.CO_TABELA = 'RECEBER' WHERE O.CO_CODIGO = ?"),
                        {codigo});
    };
    const QVariantList parcelaConciliada = parcela(2);
    const QVector<QVariantList> lancamentoConciliado = lancamento(2);
    // 23,40 received before plus 100,05 now gives 123,45 received, and the receipt date becomes
    // the line's day.
    QCOMPARE(TDinheiro::deVariant(parcelaConciliada.value(0)).centavos(), qint64(12345));
    QCOMPARE(parcelaConciliada.value(1).toDate(), d);
    QCOMPARE(lancamentoConciliado.size(), 1);
    // The line now points to the new cash row, and CAIXA_ORIGEM links that row back to the
    // statement as well as to the installment.
    const qlonglong novo = b.escalar(QStringLiteral("SELECT EL_CAIXA FROM EXTRATO_LINHAS")).toLongLong();
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM CAIXA_ORIGEM WHERE CO_CAIXA = ? AND CO_TIPO = 'EXTRATO'"), {novo}), 1);
    // 0 from primeiraQuebra means no running balance is out of order.
    QCOMPARE(uCaixa::primeiraQuebra(formBanco->Banco()), qlonglong(0));

    // Undone: the database is as before, the earlier partial settlement's date included.
    escolher(f, QStringLiteral("DEP NF2"));
    // Undoing removes the entry and the receipt, and the line is proposed again.
    QTest::mouseClick(f.bntDesfazer, Qt::LeftButton);
    QCOMPARE(situacao(f, QStringLiteral("DEP NF2")), QStringLiteral("Sugerido"));
    QCOMPARE(foto(b), antes);
    QCOMPARE(uCaixa::primeiraQuebra(formBanco->Banco()), qlonglong(0));

    // Its twin settled by the receiving window's operation, on the same day: the same rows, to the cent.
    uContaOperacoes::TQuitacao q;
    // Installment 1 receives the same 100,05 by DEPÓSITO BANCÁRIO on the same day, through the
    // receiving window's own operation.
    q.codigoParcela = 1;
    q.valor = TDinheiro::deCentavos(10005);
    q.formaPagamento = QStringLiteral("DEPÓSITO BANCÁRIO");
    q.quando = QDateTime(d, QTime::currentTime());
    QVERIFY(uContaOperacoes::quitar(contaReceber(), q, sessao()).ok);
    // Both installments were created alike (same totals, cost 40, commission 10), so equal rows
    // show that reconciling wrote what a receipt writes. The differing due dates play no part in
    // them.
    QCOMPARE(parcela(1), parcelaConciliada);
    QCOMPARE(lancamento(1), lancamentoConciliado);
}

void TesteConciliacao::formaDePagamentoDaLinha_data()
{
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("forma");
    // Positive lines settle the receivable NF5 and negative ones the payable B5, both of 120,00.
    // The method comes from the description's leading words.
    QTest::newRow("PIX") << "PIX RECEBIDO MARIA NF5" << qint64(12000) << "PIX";
    QTest::newRow("TED") << "TED 341 MARIA NF5" << qint64(12000) << "TRANSFERÊNCIA";
    QTest::newRow("débito automático") << "DEB.AUTOMATICO ENERGIA B5" << qint64(-12000) << "DÉBITO AUTOMÁTICO";
    QTest::newRow("depósito") << "DEPOSITO NF5" << qint64(12000) << "DEPÓSITO BANCÁRIO";
}

// The settlement and the posted entry say how the money moved, as the bank line does.
void TesteConciliacao::formaDePagamentoDaLinha()
{
    QFETCH(QString, descricao);
    QFETCH(qint64, centavos);
    QFETCH(QString, forma);
    BancoTeste b;
    Mensagens m;
    const QDate d = QDate::currentDate().addDays(-2);
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (10, 'MARIA', 'M', 1)");
    b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME) VALUES (20, 'ENERGIA')");
    receber(b, 1, QStringLiteral("NF5"), 10, d, 120);
    pagar(b, 2, QStringLiteral("B5"), 20, d, 120);
    // The second line, doubled in amount and with " X" appended, matches nothing and becomes a new
    // cash entry instead.
    QVERIFY(uConciliacao::importar(extrato({linha(d, centavos, descricao, "1"), linha(d, centavos * 2, descricao + QStringLiteral(" X"), "2")}),
                                   QString(), sessao())
                .ok);
    TformModuloConciliacao f(sessao());
    periodo(f, d.addDays(-1), d.addDays(1));
    // The first line is reconciled by settling NF5 or B5 through the plain reconcile button.
    escolher(f, descricao);
    QTest::mouseClick(f.bntConciliar, Qt::LeftButton);
    QCOMPARE(situacao(f, descricao), QStringLiteral("Conciliado"));
    escolher(f, descricao + QStringLiteral(" X"));
    // The account the new entry is posted to.
    f.edConta->setEditText(QStringLiteral("BANCO"));
    QTest::mouseClick(f.bntCriarLancamento, Qt::LeftButton);
    QCOMPARE(situacao(f, descricao + QStringLiteral(" X")), QStringLiteral("Conciliado"));
    // DISTINCT must give one row: both the settlement and the new entry carry the method expected
    // for the description.
    QCOMPARE(b.linhas(QStringLiteral("SELECT DISTINCT C.CAIXA_FPAGAMENTO FROM CAIXA C JOIN EXTRATO_LINHAS L ON L.EL_CAIXA = C.CAIXA_CODIGO")),
             QVector<QVariantList>({QVariantList{forma}}));
    // The windows that edit a cash row offer the method the line wrote.
    QVERIFY2(uCaixa::formasPagamento().contains(forma), qPrintable(forma));
}

// A cash row changed or removed after it was reconciled gives its line back, and the person is told once.
void TesteConciliacao::lancamentoAlteradoVoltaAPendente()
{
    BancoTeste b;
    Mensagens m;
    const QDate d = QDate::currentDate().addDays(-2);
    // R$ 245,90 and R$ 80,00 on the line day, matching the two lines below to the cent.
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("V1"), d, 245.90, 0);
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("V2"), d, 80, 0);
    QVERIFY(uConciliacao::importar(extrato({linha(d, 24590, "PIX JOSE", "1"), linha(d, 8000, "PIX ANA", "2")}), QString(), sessao()).ok);
    TformModuloConciliacao f(sessao());
    periodo(f, d.addDays(-1), d.addDays(1));
    // With nothing selected the button reconciles every suggested line, here both.
    f.ExibeDados->clearSelection();
    QTest::mouseClick(f.bntConciliar, Qt::LeftButton);
    QCOMPARE(situacao(f, QStringLiteral("PIX JOSE")), QStringLiteral("Conciliado"));
    QCOMPARE(situacao(f, QStringLiteral("PIX ANA")), QStringLiteral("Conciliado"));
    // Edited from 245,90 to 254,90 and the other removed, by whatever writes the book.
    b.executar(QStringLiteral("UPDATE CAIXA SET CAIXA_ENTRADA = 254.90 WHERE CAIXA_DOCUMENTO = 'V1'"));
    // The rows are changed outside the window, straight in the database.
    b.executar(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_DOCUMENTO = 'V2'"));
    m.limpar();
    // Refreshing re-checks each link. A changed amount or a missing row sets the line back to
    // Pendente.
    QTest::mouseClick(f.bntFiltrar, Qt::LeftButton);
    QCOMPARE(situacao(f, QStringLiteral("PIX JOSE")), QStringLiteral("Pendente"));
    QCOMPARE(situacao(f, QStringLiteral("PIX ANA")), QStringLiteral("Pendente"));
    // A single message names both lines.
    QCOMPARE(m.vistas().size(), 1);
    QVERIFY2(m.vistas().first().texto.contains(QStringLiteral("voltaram a \"Pendente\"")) && m.vistas().first().texto.contains(QStringLiteral("PIX JOSE"))
                 && m.vistas().first().texto.contains(QStringLiteral("PIX ANA")),
             qPrintable(m.vistas().first().texto));
    m.limpar();
    // The lines are already Pendente, so refreshing again tells nothing: the message comes once
    // per change.
    QTest::mouseClick(f.bntFiltrar, Qt::LeftButton);
    QCOMPARE(m.vistas().size(), 0);
    // Reconciled again and the balance column rewritten: still reconciled, nothing told.
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("V3"), d, 80, 0);
    // The new V3 row of R$ 80,00 is loaded by refreshing, so PIX ANA can be reconciled to it.
    QTest::mouseClick(f.bntFiltrar, Qt::LeftButton);
    escolher(f, QStringLiteral("PIX ANA"));
    QTest::mouseClick(f.bntConciliar, Qt::LeftButton);
    // Only the running balance column moves. The amount and the date the link depends on stay the
    // same.
    b.executar(QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL + 1"));
    m.limpar();
    QTest::mouseClick(f.bntFiltrar, Qt::LeftButton);
    QCOMPARE(situacao(f, QStringLiteral("PIX ANA")), QStringLiteral("Conciliado"));
    QCOMPARE(m.vistas().size(), 0);
}

void TesteConciliacao::conciliarTodasAsSugeridasECriarLancamento()
{
    BancoTeste b;
    Mensagens m;
    const QDate d = QDate::currentDate().addDays(-2);
    // R$ 500,00 in on the line day, and R$ 3,00 out on TARIFAS twenty days earlier. No cash row is
    // worth 12,90.
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("V1"), d, 500, 0);
    caixa(b, QStringLiteral("TARIFAS"), QString(), d.addDays(-20), 0, 3);
    QVERIFY(uConciliacao::importar(extrato({linha(d, 50000, "DEPOSITO", "1"), linha(d, -1290, "TARIFA PACOTE 03/2024", "2"),
                              linha(d.addDays(1), -1290, "TARIFA PACOTE 04/2024", "3")}),
                     QString(), sessao())
                .ok);
    TformModuloConciliacao f(sessao());
    periodo(f, d.addDays(-1), d.addDays(2));
    // DEPOSITO matches V1. The tarifas have no cash row to match.
    QCOMPARE(situacao(f, QStringLiteral("DEPOSITO")), QStringLiteral("Sugerido"));
    QCOMPARE(situacao(f, QStringLiteral("TARIFA PACOTE 03/2024")), QStringLiteral("Pendente"));

    // Nothing chosen: every suggested line, after one question.
    f.ExibeDados->clearSelection();
    m.limpar();
    // The one question counts the suggested lines and sums them: one line of R$ 500,00.
    QTest::mouseClick(f.bntConciliar, Qt::LeftButton);
    QCOMPARE(m.contar(mensagem::Tipo::Pergunta), 1);
    // The question says how many lines and how much money.
    QVERIFY2(m.textos().join(u'|').contains(QStringLiteral("Conciliar 1 linha(s) sugerida(s), somando R$ 500,00?")),
             qPrintable(m.textos().join(u'|')));
    QCOMPARE(situacao(f, QStringLiteral("DEPOSITO")), QStringLiteral("Conciliado"));
    // EL_CAIXA is 1, the first cash row posted (V1).
    QCOMPARE(contar(b, QStringLiteral("SELECT EL_CAIXA FROM EXTRATO_LINHAS WHERE EL_ID = '1'")), 1);
    // Reconciling a suggestion only links the line to the cash row. The book still has two rows.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 2); // linked, nothing written

    // A pending line becomes a cash entry on the account chosen.
    escolher(f, QStringLiteral("TARIFA PACOTE 03/2024"));
    // No account is proposed for a description never posted before.
    QVERIFY(f.edConta->currentText().isEmpty());
    f.edConta->setEditText(QStringLiteral("TARIFAS"));
    QTest::mouseClick(f.bntCriarLancamento, Qt::LeftButton);
    QCOMPARE(situacao(f, QStringLiteral("TARIFA PACOTE 03/2024")), QStringLiteral("Conciliado"));
    const QVariantList novo = b.linhas(QStringLiteral("SELECT C.CAIXA_CONTA, C.CAIXA_SAIDA, C.CAIXA_DATA, C.CAIXA_VATUAL FROM CAIXA C "
                                                      "JOIN EXTRATO_LINHAS L ON L.EL_CAIXA = C.CAIXA_CODIGO WHERE L.EL_ID = '2'"))
                                  .value(0);
    QCOMPARE(novo.value(0).toString(), QStringLiteral("TARIFAS"));
    QCOMPARE(TDinheiro::deVariant(novo.value(1)).centavos(), qint64(1290));
    QCOMPARE(novo.value(2).toDate(), d);
    // The running balance after the new row is 500,00 − 3,00 − 12,90 = R$ 484,10, which is 48410
    // cents.
    QCOMPARE(TDinheiro::deVariant(novo.value(3)).centavos(), qint64(50000 - 300 - 1290));
    // The next line described alike offers the same account.
    f.edConta->setEditText(QString());
    escolher(f, QStringLiteral("TARIFA PACOTE 04/2024"));
    // The other tarifa, described alike, is offered TARIFAS from the entry just posted.
    QCOMPARE(f.edConta->currentText(), QStringLiteral("TARIFAS"));

    // Undoing the whole set: the entry written here goes, the linked row stays.
    m.limpar();
    // Every row is selected, so one question covers both reconciled lines.
    f.ExibeDados->selectAll();
    QTest::mouseClick(f.bntDesfazer, Qt::LeftButton);
    QCOMPARE(m.contar(mensagem::Tipo::Pergunta), 1);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_CAIXA IS NOT NULL")), 0);
    // The entry posted here goes, and V1 stays, back to two rows.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 2);
    QCOMPARE(uCaixa::primeiraQuebra(formBanco->Banco()), qlonglong(0));
    // A refused question leaves everything as it was.
    m.responder({false});
    f.ExibeDados->clearSelection();
    // Nothing is selected, so the question covers all suggestions. With the answer no, no line is
    // linked.
    QTest::mouseClick(f.bntConciliar, Qt::LeftButton);
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_CAIXA IS NOT NULL")), 0);
}

void TesteConciliacao::saldosEImpressao()
{
    BancoTeste b;
    Mensagens m;
    // 31 January 2024 is the statement's balance date. One cash row falls before the period, one
    // inside it and one after it.
    const QDate d(2024, 1, 31);
    caixa(b, QStringLiteral("ABERTURA"), QString(), d.addDays(-40), 1000, 0);
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("V9"), d.addDays(-1), 250.50, 0);
    caixa(b, QStringLiteral("VENDAS"), QString(), d.addDays(3), 70, 0); // after the statement's date
    TExtrato e = extrato({linha(d.addDays(-1), 25050, "PIX VENDA V9", "1"), linha(d, -1500, "TARIFA", "2")});
    // Without temSaldo the statement carries no balance to show.
    e.temSaldo = true;
    e.saldo = TDinheiro::deCentavos(123456);
    e.dataSaldo = d;
    QVERIFY(uConciliacao::importar(e, QString(), sessao()).ok);
    TformModuloConciliacao f(sessao());
    // Balances are shown for the account chosen in the combo.
    f.cbContaBancaria->setCurrentText(QStringLiteral("0341 / 56789-0"));
    periodo(f, d.addDays(-10), d);
    QCOMPARE(f.lbSaldoExtrato->text(), QStringLiteral("Saldo do extrato em 31/01/2024: R$ 1.234,56"));
    // The cash balance at 31/01 is 1.000,00 + 250,50 = 1.250,50. The R$ 70,00 of 3 February is
    // left out.
    QCOMPARE(f.lbSaldoCaixa->text(), QStringLiteral("Saldo do caixa em 31/01/2024: R$ 1.250,50"));
    // 1.234,56 − 1.250,50 = −15,94.
    QCOMPARE(f.lbDiferenca->text(), QStringLiteral("Diferença: R$ -15,94"));
    // Neither line is reconciled. 250,50 − 15,00 = 235,50.
    QVERIFY2(f.lbExplicacao->text().contains(QStringLiteral("não conciliadas até 31/01/2024: 2, somando R$ 235,50")),
             qPrintable(f.lbExplicacao->text()));

    // The print: lines, what each matches, the balances.
    b.pasta().copiarDesenhos();
    // The print is made straight through the reports module, into a PDF in the test's folder.
    TformModuloRelatorios relatorios;
    const QString pdf = b.pasta().caminho() + QStringLiteral("conciliacao.pdf");
    // The same period and account as the window, given as a map of filter values.
    QVariantMap filtro{{QStringLiteral("de"), d.addDays(-10)}, {QStringLiteral("ate"), d},
                       {QStringLiteral("banco"), QStringLiteral("0341")}, {QStringLiteral("conta"), QStringLiteral("56789-0")}};
    QVERIFY2(relatorios.relatorioConciliacao(sessao(), filtro, pdf), qPrintable(m.textos().join('|')));
    QProcess p;
    // pdftotext with -layout writes the PDF's text to standard output ("-"), and that output is
    // searched.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // "Caixa nº 2: VENDAS (V9)" is the second cash row posted. V9's line is printed as suggested
    // and TARIFA as pending.
    for (const QString &t : {QStringLiteral("Conciliação Bancária"), QStringLiteral("PIX VENDA V9"), QStringLiteral("250,50"),
                             QStringLiteral("Sugerido"), QStringLiteral("Caixa nº 2: VENDAS (V9)"), QStringLiteral("Pendente"),
                             QStringLiteral("Saldo do extrato em 31/01/2024: R$ 1.234,56"), QStringLiteral("Diferença: R$ -15,94")})
        QVERIFY2(texto.contains(t), qPrintable(t + QStringLiteral(" ausente em:\n") + texto.right(600)));
    // The window's button reaches the same print.
    Modais mo;
    // The print started from the window opens a modal. With no step registered it is closed, and
    // only its appearance is checked.
    QTest::mouseClick(f.bntImprimir, Qt::LeftButton);
    QVERIFY2(!mo.vistas.isEmpty(), qPrintable(m.textos().join('|')));
}

void TesteConciliacao::conciliarManualmente_data()
{
    // 7500 is R$ 75,00, and a negative amount is a payment.
    QTest::addColumn<qint64>("valor");        // the line's amount, cents
    QTest::addColumn<QString>("escolha");     // "caixa" or the documents of the installments chosen
    // The index chosen in the window's cbFalta combo.
    QTest::addColumn<int>("falta");           // 0 part, 1 discount, when the line is below them
    // Written as "code:amount" in code order. Codes 1 and 2 are receivables and 3 is the payable.
    QTest::addColumn<QString>("quitado");     // each installment's settled amount afterwards
    // The four amounts in reais, in this order.
    QTest::addColumn<QString>("lancamento");  // the linked cash row: in, interest received, out, interest paid
    // 75,00 matches the RC9 row posted ten days earlier. The line is linked to that row and
    // nothing is settled.
    QTest::newRow("lançamento de dez dias antes") << qint64(7500) << "caixa" << 0 << "1:0|2:0|3:0" << "75|0|0|0";
    QTest::newRow("duas parcelas") << qint64(30000) << "NF1,NF2" << 0 << "1:100|2:200|3:0" << "300|0|0|0";
    QTest::newRow("parte de uma") << qint64(5000) << "NF2" << 0 << "1:0|2:50|3:0" << "50|0|0|0";
    // 150,00 over NF1 (100,00) and NF2 (200,00): NF1 is settled in full and NF2 gets the remaining
    // 50,00.
    QTest::newRow("parte de duas") << qint64(15000) << "NF1,NF2" << 0 << "1:100|2:50|3:0" << "150|0|0|0";
    // 210,00 for NF2's 200,00: the installment is settled and the 10,00 above it is posted as
    // interest received.
    QTest::newRow("com juros") << qint64(21000) << "NF2" << 0 << "1:0|2:200|3:0" << "200|10|0|0";
    // 180,00 for NF2's 200,00 with a discount: the installment is settled in full and the entry
    // records the 180,00 that came in.
    QTest::newRow("com desconto") << qint64(18000) << "NF2" << 1 << "1:0|2:200|3:0" << "180|0|0|0";
    // −205,00 for B3's 200,00: 200,00 out with 5,00 of interest paid.
    QTest::newRow("pagamento com juros") << qint64(-20500) << "B3" << 0 << "1:0|2:0|3:200" << "0|0|200|5";
}

// A line matched by hand in the window: to a cash row days away (paid in the receiving window),
// to several installments, to part of one, with interest above or a discount below; undone, the
// installments are as before.
void TesteConciliacao::conciliarManualmente()
{
    QFETCH(qint64, valor);
    QFETCH(QString, escolha);
    QFETCH(int, falta);
    QFETCH(QString, quitado);
    QFETCH(QString, lancamento);
    BancoTeste b;
    Mensagens m;
    const QDate d = QDate::currentDate().addDays(-3);
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (10, 'MARIA', 'M', 1)");
    b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME) VALUES (20, 'ENERGIA')");
    // NF1 of 100,00 is due five days before the line, NF2 of 200,00 five days after. B3 of 200,00
    // is payable on the line's day.
    receber(b, 1, QStringLiteral("NF1"), 10, d.addDays(-5), 100);
    receber(b, 2, QStringLiteral("NF2"), 10, d.addDays(5), 200);
    pagar(b, 3, QStringLiteral("B3"), 20, d, 200);
    caixa(b, QStringLiteral("VENDAS"), QStringLiteral("RC9"), d.addDays(-10), 75, 0); // settled in the receiving window
    // This row comes after the line's day, so any entry posted on that day must shift its running
    // balance.
    caixa(b, QStringLiteral("VENDAS"), QString(), d.addDays(1), 40, 0);               // a later row: the balances follow
    // Nothing here is proposed for the line, so every match is made by hand.
    QVERIFY(uConciliacao::importar(extrato({linha(d, valor, "TRANSFERENCIA RECEBIDA", "1")}), QString(), sessao()).ok);
    const QStringList antes = foto(b);
    TformModuloConciliacao f(sessao());
    periodo(f, d.addDays(-1), d.addDays(1));
    QCOMPARE(situacao(f, QStringLiteral("TRANSFERENCIA RECEBIDA")), QStringLiteral("Pendente"));

    Modais mo;
    QString diferenca;
    int lancamentosOferecidos = -1;
    // Runs inside the manual window. It picks the kind of match, selects rows, sets the shortfall
    // choice, records the difference label, and clicks OK.
    mo.passos[QStringLiteral("formConciliarManual")] = [&](QDialog *d) -> int {
        auto *j = static_cast<TformConciliarManual *>(d);
        if (escolha == QLatin1String("caixa")) {
            j->cbTipo->setCurrentIndex(TformConciliarManual::Lancamento);
            // Only RC9 is offered. The R$ 40,00 row differs in amount.
            lancamentosOferecidos = j->gradeCaixa->rowCount();
            j->gradeCaixa->selectRow(0);
        } else {
            j->cbTipo->setCurrentIndex(TformConciliarManual::Parcelas);
            // Column 1 of the installment grid holds the document. Every listed document's row is
            // selected, so several can be chosen together.
            for (const QString &doc : escolha.split(u','))
                for (int i = 0; i < j->gradeParcelas->rowCount(); ++i)
                    if (j->gradeParcelas->item(i, 1)->text() == doc)
                        j->gradeParcelas->selectRow(i);
            j->cbFalta->setCurrentIndex(falta);
        }
        // The label is read after the choices, just before confirming.
        diferenca = j->lbDiferenca->text();
        QTest::mouseClick(j->bntOK, Qt::LeftButton);
        return d->result();
    };
    escolher(f, QStringLiteral("TRANSFERENCIA RECEBIDA"));
    QTest::mouseClick(f.bntConciliarManual, Qt::LeftButton);
    QVERIFY2(mo.vistas.contains(QStringLiteral("formConciliarManual")), qPrintable(m.textos().join(u'|')));
    QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join(u'|')));
    QCOMPARE(situacao(f, QStringLiteral("TRANSFERENCIA RECEBIDA")), QStringLiteral("Conciliado"));
    // Reconciling a cash row is the only case with no new row.
    if (escolha == QLatin1String("caixa"))
        QCOMPARE(lancamentosOferecidos, 1); // only the row with the line's movement
    // Only the "com juros" row has interest received. Its label must say so before the match is
    // confirmed.
    if (lancamento.section(u'|', 1, 1) != QLatin1String("0"))
        QVERIFY2(diferenca.contains(QStringLiteral("juros recebidos")), qPrintable(diferenca));

    QStringList q;
    // Codes are distinct across both tables by construction, so one ordered list covers all three.
    for (const QVariantList &l : b.linhas("SELECT REC_CODIGO, REC_VR_RECEBIDO FROM RECEBER UNION ALL "
                                          "SELECT PAG_CODIGO, PAG_VR_PAGO FROM PAGAR ORDER BY 1"))
        q << QStringLiteral("%1:%2").arg(l[0].toInt()).arg(l[1].toDouble());
    // arg(double) writes 100 and 50 with no decimals, as the table expects.
    QCOMPARE(q.join(u'|'), quitado);
    const auto c = b.linhas("SELECT C.CAIXA_ENTRADA, C.CAIXA_RJUROS, C.CAIXA_SAIDA, C.CAIXA_PJUROS, C.CAIXA_DATA FROM CAIXA C "
                            "JOIN EXTRATO_LINHAS L ON L.EL_CAIXA = C.CAIXA_CODIGO");
    QCOMPARE(c.size(), 1);
    QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg(c[0][0].toDouble()).arg(c[0][1].toDouble()).arg(c[0][2].toDouble()).arg(c[0][3].toDouble()),
             lancamento);
    // An existing row keeps its own date, d − 10. A new entry takes the line's day.
    QCOMPARE(c[0][4].toDate(), escolha == QLatin1String("caixa") ? d.addDays(-10) : d);
    // Two rows when an existing row was matched, three when an entry was posted.
    QCOMPARE(contar(b, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), escolha == QLatin1String("caixa") ? 2 : 3);
    // The later R$ 40,00 row must still be in date order after the post.
    QCOMPARE(quebraNaOrdemDasDatas(b), QString());

    // Undone in the window: the installments and the book as they were.
    escolher(f, QStringLiteral("TRANSFERENCIA RECEBIDA"));
    // The undo question is answered yes.
    m.responder({true});
    QTest::mouseClick(f.bntDesfazer, Qt::LeftButton);
    QCOMPARE(situacao(f, QStringLiteral("TRANSFERENCIA RECEBIDA")), QStringLiteral("Pendente"));
    // Every installment, cash row, origin link and line is back to the snapshot taken before the
    // match.
    QCOMPARE(foto(b), antes);
    QCOMPARE(quebraNaOrdemDasDatas(b), QString());
}

// QTEST_MAIN builds the application and runs every slot. The class is declared in this file, so
// the moc output it needs is included at the end.
QTEST_MAIN(TesteConciliacao)
#include "tst_conciliacao.moc"
