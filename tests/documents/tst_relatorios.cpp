// The report form against a real database: every report entry rendered to PDF
// and read back with pdftotext, the menu statements, the receivables documents,
// the grouped cash book lists and the error paths.
#include "contas/uCaixaConsultas.h"
#include "core/uBanco.h"
#include "core/uImpressao.h"
#include "core/uLancadores.h"
#include "documents/uModuloRelatorios.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "platform/uRelatorioPreview.h"
#include "receivables/uModuloReceber.h"
#include "support/uBancoTeste.h"

#include <QAction>
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <functional>

using namespace tqteste;

namespace {

// Builds an in-memory PNG for the company row's EMP_IMAGEM column: a 1200×800 blue canvas with a
// yellow circle of radius 330 centred at (600, 400), so the report header has a real logo to draw.
QByteArray logoPng()
{
    QImage img(1200, 800, QImage::Format_RGB32);
    img.fill(QColor(20, 70, 140));
    QPainter p(&img);
    p.setBrush(QColor(250, 200, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(600, 400), 330, 330);
    // The painter is ended before the image is encoded, so all of its drawing is in the pixels
    // that get saved.
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    // The buffer writes straight into b; if save fails, b stays empty and the logo column gets an
    // empty blob.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// Text of a PDF, one string per page.
QStringList textoPdf(const QString &arquivo)
{
    // pdftotext is given "-" as its output file, which makes it write the text to standard output
    // for this process to read.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")});
    // On a 60-second timeout or a non-zero exit, the result is an empty list. Callers then fail
    // their contains() checks instead of reading partial text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // pdftotext ends every page with a form feed, so splitting on it leaves one trailing piece
    // with no content. For example, "A\fB\f" splits into ["A", "B", ""], which becomes ["A", "B"]
    // after the next step.
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// A per-test fixture that holds a fresh BancoTeste with one company row, the Mensagens recorder,
// the report form, and a temporary folder that receives every exported preview. previews counts
// the previews seen, and ultimoPdf holds the path of the most recent one. Members are built in
// declaration order, so the database exists before the form that reads it.
struct Cenario {
    BancoTeste b;
    Mensagens m;
    TformModuloRelatorios form;
    QTemporaryDir saida;
    int previews = 0;
    QString ultimoPdf;

    Cenario()
    {
        // The error test later deletes and rewrites files under the BancoTeste folder path, so
        // each fixture works on its own copy of the designs.
        b.pasta().copiarDesenhos();
        // These company values come back in every page header checked below. The nickname prints
        // as "Casa Pinheiro", the phone 11987654321 as "(11) 987654321", and street, number,
        // complement and district are joined into one address line.
        b.executar(QStringLiteral(
                       "INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, "
                       "EMP_COMPLEMENTO, EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS, EMP_SLOGAN, EMP_IMAGEM) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {QStringLiteral("COMERCIAL PINHEIRO LTDA"), QStringLiteral("Casa Pinheiro"),
                    QStringLiteral("12.345.678/0001-95"), QStringLiteral("11987654321"), QStringLiteral("RUA DAS FLORES"),
                    QStringLiteral("120"), QStringLiteral("SALA 2"), QStringLiteral("CENTRO"), QStringLiteral("01234-000"),
                    QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("BRASIL"),
                    QStringLiteral("Qualidade e confiança desde 1990"), logoPng()});
        // Every preview is written to a PDF and closed, as a user exporting it would.
        instalarManipuladorModal([this](QDialog *d) {
            // Every dialog that reaches this handler returns 0. Only report previews are counted
            // and exported; any other modal dialog is dismissed without output.
            auto *pv = qobject_cast<TRelatorioPreview *>(d);
            if (!pv)
                return 0;
            ++previews;
            // The file name uses the running count, giving preview1.pdf, preview2.pdf and so on.
            // Each export therefore has its own file, and ultimoPdf always points to the newest
            // one.
            ultimoPdf = saida.filePath(QStringLiteral("preview%1.pdf").arg(previews));
            relatorio::exportarPDF(pv->documento(), ultimoPdf);
            return 0;
        });
    }
    // The handler captures this, so it is uninstalled in the destructor body, before the members
    // it touches are destroyed.
    ~Cenario() { instalarManipuladorModal({}); }

    // Inserts a client with a fixed phone, 1133334444 (printed as "(11) 33334444"), state SP, and
    // CEP 04567000 (printed on documents as "04.567-000"). Tests pass client codes 1 and 2 to
    // receber in the same order as these inserts.
    void cliente(const QString &nome, const QString &doc, const QString &cidade)
    {
        b.executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_TELEFONE, CLI_CIDADE, CLI_ESTADO, "
                                  "CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, CLI_CEP) VALUES (?,?,?,?,?,?,?,?,?)"),
                   {nome, doc, QStringLiteral("1133334444"), cidade, QStringLiteral("SP"), QStringLiteral("AV. BRASIL"),
                    QStringLiteral("45"), QStringLiteral("JARDIM"), QStringLiteral("04567000")});
    }
    // Inserts one receivable with fixed emission (2025-03-01 at 09:30) and employee 1. The open
    // amount the reports show is total minus recebido; for example, 1234.56 − 200 gives 1.034,56.
    void receber(int cliente, const QString &parcela, const QString &documento, const QDate &venc, double total, double recebido)
    {
        b.executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                  "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,1)"),
                   {QStringLiteral("VENDA A PRAZO"), parcela, documento, cliente, QDate(2025, 3, 1), QTime(9, 30), venc,
                    total, recebido});
    }
    // Inserts one cash book entry with document NF-1 at 14:00 for employee 1, with cost, interest,
    // current value and commission all zero. A caller passes either an entrada or a saida and
    // leaves the other at zero.
    void caixa(const QString &conta, const QString &forma, const QDate &data, double entrada, double saida)
    {
        b.executar(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, "
                                  "CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VATUAL, CAIXA_FPAGAMENTO, "
                                  "CAIXA_FUNCIONARIO, CAIXA_VCOMISSAO) VALUES (?,?,?,?,0,?,?,0,0,0,?,1,0)"),
                   {conta, QStringLiteral("NF-1"), data, QTime(14, 0), entrada, saida, forma});
    }
    // Before any preview, ultimoPdf is empty, pdftotext fails, and this returns an empty string.
    QString todoTexto() const { return textoPdf(ultimoPdf).join(QLatin1Char('\n')); }
};

// The dataset is closed before its statement and parameters change, and then reopened, so the rows
// always come from the new statement.
void abrir(TDataSet *q, const QString &sql, const QVariantList &p = {})
{
    q->close();
    q->setSQL(sql, p);
    q->open();
}

// Triggers the menu item with that text, as a click on it would; false when absent or disabled.
bool acionar(QMenu *menu, const QString &texto)
{
    // Only top-level actions of the menu are searched. The first action whose text matches, and
    // which is both enabled and visible, is triggered; a matching but disabled action counts as
    // absent.
    for (QAction *a : menu->actions()) {
        if (a->text() == texto && a->isEnabled() && a->isVisible()) {
            a->trigger();
            return true;
        }
    }
    return false;
}

} // namespace

class TstRelatorios : public QObject
{
    Q_OBJECT

private slots:
    // Every PDF check depends on textoPdf, so the whole suite stops here when pdftotext is not on
    // the PATH.
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext (poppler-utils) é necessário");
    }

    // Every list row's values reach the PDF as text, and the house frame is on every page.
    void listaDoMenuTemTodasAsLinhasEAMolduraEmCadaPagina()
    {
        // 130 clients named with three-digit padding (CLIENTE NUMERO 001 … 130) and documents
        // 10000000001 upward. That is enough rows for the list to need at least three pages.
        Cenario c;
        for (int i = 1; i <= 130; ++i)
            c.cliente(QStringLiteral("CLIENTE NUMERO %1").arg(i, 3, 10, QLatin1Char('0')),
                      QStringLiteral("%1").arg(10000000000LL + i), QStringLiteral("CAMPINAS"));
        c.form.relatorioMenuClientes();
        // The menu entry shows exactly one information message titled "Mensagem" and opens exactly
        // one preview.
        QCOMPARE(c.previews, 1);
        QCOMPARE(c.m.vistas().size(), 1);
        QCOMPARE(c.m.vistas().first().tipo, mensagem::Tipo::Informacao);
        QCOMPARE(c.m.vistas().first().titulo, QStringLiteral("Mensagem"));
        QVERIFY(c.m.vistas().first().texto.startsWith(QStringLiteral("Será o relatório com todos os dados")));
        const QStringList paginas = textoPdf(c.ultimoPdf);
        // The page count is put in the failure text, so a short PDF shows how many pages came out.
        QVERIFY2(paginas.size() >= 3, qPrintable(QString::number(paginas.size())));
        for (int p = 0; p < paginas.size(); ++p) {
            const QString &t = paginas.at(p);
            QVERIFY2(t.contains(QStringLiteral("Casa Pinheiro")), qPrintable(t));
            QVERIFY(t.contains(QStringLiteral("Relação de Clientes")));
            QVERIFY(t.contains(QStringLiteral("Fone: (11) 987654321 - CNPJ: 12.345.678/0001-95")));
            QVERIFY(t.contains(QStringLiteral("COMERCIAL PINHEIRO LTDA - RUA DAS FLORES, N° 120 SALA 2 - CENTRO")));
            // The footer total comes from the pages pdftotext found. With three pages, the first
            // must read "Página 1 de 3".
            QVERIFY(t.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas.size())));
        }
        const QString tudo = paginas.join(QLatin1Char('\n'));
        for (int i = 1; i <= 130; ++i) {
            // Each name must appear exactly once. This catches a row that is dropped or repeated
            // across a page break.
            QCOMPARE(tudo.count(QStringLiteral("CLIENTE NUMERO %1").arg(i, 3, 10, QLatin1Char('0'))), 1);
            // The client code is printed with five digits, for example 00007 for the seventh
            // insert.
            QVERIFY(tudo.contains(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))));
        }
        QVERIFY(tudo.contains(QStringLiteral("(11) 33334444")));
        QVERIFY(tudo.contains(QStringLiteral("Total de clientes: 130")));
    }

    // From a search only the rows found; from the menu everything, with the menu's statement kept.
    void listaAposBuscaSoOsEncontradosMenuTudo()
    {
        Cenario c;
        c.cliente(QStringLiteral("ANA SOUZA"), QString(), QStringLiteral("SANTOS"));
        c.cliente(QStringLiteral("BRUNO LIMA"), QString(), QStringLiteral("SANTOS"));
        c.cliente(QStringLiteral("ANDRE ALVES"), QString(), QStringLiteral("SANTOS"));
        // The search leaves qClientes with the names starting with "AN": ANA SOUZA and ANDRE
        // ALVES, but not BRUNO LIMA.
        abrir(formBanco->qClientes, QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_NOME LIKE ? ORDER BY CLI_NOME"),
              {QStringLiteral("AN%")});
        // Printing the list design directly uses qClientes as it stands, shows no message, and
        // returns true.
        QVERIFY(c.form.imprimir(TformModuloRelatorios::arqClientesLista));
        QString t = c.todoTexto();
        QVERIFY(t.contains(QStringLiteral("ANA SOUZA")));
        QVERIFY(t.contains(QStringLiteral("ANDRE ALVES")));
        QVERIFY(!t.contains(QStringLiteral("BRUNO LIMA")));
        QVERIFY(t.contains(QStringLiteral("Total de clientes: 2")));
        QVERIFY(c.m.vistas().isEmpty());
        // The dataset is left as the search window had it.
        QCOMPARE(formBanco->qClientes->recordCount(), 2);

        // The menu entry replaces the search statement with the full list ordered by code, and
        // also opens the client groups dataset.
        c.form.relatorioMenuClientes();
        t = c.todoTexto();
        QVERIFY(t.contains(QStringLiteral("BRUNO LIMA")));
        QVERIFY(t.contains(QStringLiteral("Total de clientes: 3")));
        QCOMPARE(formBanco->qClientes->sql(), QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        QCOMPARE(formBanco->qClientesGrupo->sql(), QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"));
        QVERIFY(formBanco->qClientesGrupo->isOpen());
    }

    // One row per menu entry: the statements it leaves set and what its PDF must show.
    void entradasDoMenu_data()
    {
        // entrada indexes the entradas array below. Rows use 1 to 5; index 0, the clients list, is
        // covered by the tests above.
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("esperado");
        // "00001" is the first supplier's code with five digits, and "(21) 22223333" is the phone
        // 2122223333 formatted.
        QTest::newRow("Fornecedores") << 1 << "qFornecedores" << "SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO"
                                      << QStringList{"Relação de Fornecedores", "DISTRIBUIDORA NORTE", "00001", "(21) 22223333"};
        QTest::newRow("Funcionários") << 2 << "qFuncionarios" << "SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"
                                      << QStringList{"Relação de Funcionários", "MARIA VENDEDORA", "VENDEDORA", "15/01/2020", "001"};
        // Totals are traced in the setup below: 1.500,00 in and 350,25 out give 1.149,75 overall.
        QTest::newRow("Livro do Caixa") << 3 << "qCaixa" << "SELECT * FROM CAIXA ORDER BY CAIXA_DATA DESC, CAIXA_HORA DESC, CAIXA_CODIGO DESC"
                                        << QStringList{"Livro do Caixa", "VENDA BALCAO", "1.500,00", "ALUGUEL", "350,25",
                                                       "Total do dia", "Total geral", "1.149,75"};
        QTest::newRow("Contas a Pagar") << 4 << "qPagar" << "SELECT * FROM PAGAR ORDER BY PAG_DT_EMISSAO DESC"
                                        << QStringList{"Contas a Pagar", "ENERGIA", "DISTRIBUIDORA NORTE", "2/3", "89,90",
                                                       "10/04/2025"};
        QTest::newRow("Contas a Receber") << 5 << "qReceber" << "SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC"
                                          << QStringList{"Contas a Receber", "ANA SOUZA", "1/3", "1.234,56", "200,00",
                                                         "1.034,56", "10/04/2025"};
    }
    void entradasDoMenu()
    {
        QFETCH(int, entrada);
        QFETCH(QString, dataset);
        QFETCH(QString, sql);
        QFETCH(QStringList, esperado);
        Cenario c;
        // All menu rows share this setup, so each report has at least one row to print.
        c.b.executar(QStringLiteral("INSERT INTO FORNECEDORES (FOR_NOME, FOR_TELEFONE, FOR_CIDADE, FOR_ESTADO) VALUES (?,?,?,?)"),
                     {QStringLiteral("DISTRIBUIDORA NORTE"), QStringLiteral("2122223333"), QStringLiteral("RIO DE JANEIRO"),
                      QStringLiteral("RJ")});
        // The update only changes an employee 1 that already exists. The count check that follows
        // inserts that employee when the table is empty, so either way there is a MARIA VENDEDORA
        // hired on 15/01/2020.
        c.b.executar(QStringLiteral("UPDATE FUNCIONARIOS SET FUN_NOME = ?, FUN_FUNCAO = ?, FUN_ADMISSAO = ? WHERE FUN_CODIGO = 1"),
                     {QStringLiteral("MARIA VENDEDORA"), QStringLiteral("VENDEDORA"), QDate(2020, 1, 15)});
        if (c.b.escalar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS")).toInt() == 0)
            c.b.executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_FUNCAO, FUN_ADMISSAO) VALUES (1,?,?,?)"),
                         {QStringLiteral("MARIA VENDEDORA"), QStringLiteral("VENDEDORA"), QDate(2020, 1, 15)});
        c.cliente(QStringLiteral("ANA SOUZA"), QString(), QStringLiteral("SANTOS"));
        // A total of 1234.56 with 200 received leaves 1.034,56 open, the third amount the
        // receivables row expects.
        c.receber(1, QStringLiteral("1/3"), QStringLiteral("NF100"), QDate(2025, 4, 10), 1234.56, 200);
        c.b.executar(QStringLiteral("INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, "
                                    "PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, PAG_VR_TOTAL, PAG_VR_PAGO) VALUES (?,?,?,1,?,?,?,?,0)"),
                     {QStringLiteral("ENERGIA"), QStringLiteral("2/3"), QStringLiteral("F-9"), QDate(2025, 3, 2), QTime(8, 0),
                      QDate(2025, 4, 10), 89.90});
        // The cash book gets 1500 in on 03/03 and 350.25 out on 04/03, so each day has its own
        // "Total do dia" and the grand total is 1500 − 350.25 = 1.149,75.
        c.caixa(QStringLiteral("VENDA BALCAO"), QStringLiteral("DINHEIRO"), QDate(2025, 3, 3), 1500, 0);
        c.caixa(QStringLiteral("ALUGUEL"), QStringLiteral("BOLETO"), QDate(2025, 3, 4), 0, 350.25);

        // The order of this array must match the entrada numbers in the data rows: 1 is suppliers,
        // 2 is employees, 3 is the cash book, 4 is payables and 5 is receivables.
        const std::function<void()> entradas[] = {
            [&] { c.form.relatorioMenuClientes(); },  [&] { c.form.relatorioMenuFornecedores(); },
            [&] { c.form.relatorioMenuFuncionarios(); }, [&] { c.form.relatorioMenuCaixa(); },
            [&] { c.form.relatorioMenuPagar(); },     [&] { c.form.relatorioMenuReceber(); }};
        entradas[entrada]();
        QCOMPARE(c.previews, 1);
        // Each menu entry shows one message before its preview.
        QCOMPARE(c.m.vistas().size(), 1);
        const QString t = c.todoTexto();
        for (const QString &e : esperado)
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));
        QVERIFY(t.contains(QStringLiteral("Casa Pinheiro")));
        // The dataset is looked up by object name, so the names in the data rows must match the
        // data module children's object names.
        auto *q = formBanco->findChild<TDataSet *>(dataset);
        QVERIFY(q && q->isOpen());
        QCOMPARE(q->sql(), sql);
    }

    // The receivables list shows the principal received and the interest apart, so its totals
    // subtract: total - received = open, whatever interest and fine came with the receipts.
    void contasReceberTotaisSubtraem()
    {
        Cenario c;
        c.cliente(QStringLiteral("ANA SOUZA"), QString(), QStringLiteral("SANTOS"));
        // 1006.30 received on a total of 1000 means 1000 of principal plus 6.30 of interest.
        c.receber(1, QStringLiteral("1/2"), QStringLiteral("NF1"), QDate(2025, 4, 10), 1000, 1006.30); // 6,30 of interest
        c.receber(1, QStringLiteral("2/2"), QStringLiteral("NF1"), QDate(2025, 5, 10), 1250, 500);
        c.form.relatorioMenuReceber();
        QCOMPARE(c.previews, 1);
        // Totals: 1000 + 1250 = 2.250,00 overall; principal received 1000 + 500 = 1.500,00; open
        // 2250 − 1500 = 750,00; and interest 6,30 shown apart. The raw sum of received values,
        // 1006.30 + 500 = 1.506,30, must not appear anywhere.
        const QString t = c.todoTexto();
        // The sums of total, received and open, and the interest apart; the received column no
        // longer carries the interest (1.506,30).
        for (const QString &e : {QStringLiteral("2.250,00"), QStringLiteral("1.500,00"), QStringLiteral("6,30"),
                                 QStringLiteral("Saldo a receber: R$ 750,00"), QStringLiteral("Juros")})
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));
        QVERIFY2(!t.contains(QStringLiteral("1.506,30")), qPrintable(t));
    }

    // The cash book menu shows its message once its datasets are open, and leaves
    // the cash book with every entry, newest first.
    void menuCaixaMensagemDepoisDeAbrir()
    {
        Cenario c;
        c.caixa(QStringLiteral("A"), QStringLiteral("DINHEIRO"), QDate(2025, 1, 1), 10, 0);
        c.caixa(QStringLiteral("B"), QStringLiteral("DINHEIRO"), QDate(2025, 1, 2), 20, 0);
        c.caixa(QStringLiteral("C"), QStringLiteral("DINHEIRO"), QDate(2025, 1, 3), 30, 0);
        // Narrows qCaixa to account B, one row, so the check can see whether the menu reopens it
        // before speaking.
        abrir(formBanco->qCaixa, QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CONTA = ? ORDER BY CAIXA_CODIGO DESC"),
              {QStringLiteral("B")});
        QStringList noMomento;
        // Records, for each message shown, whether qCaixa is open and how many rows it holds at
        // that moment. It returns true as the answer to the message.
        mensagem::instalarRespondedor([&](mensagem::Tipo, const QString &, const QString &) {
            noMomento << QStringLiteral("%1:%2").arg(formBanco->qCaixa->isOpen()).arg(formBanco->qCaixa->recordCount());
            return true;
        });
        c.form.relatorioMenuCaixa();
        // One message, at a time when the dataset is already open with all three entries ("1:3").
        QCOMPARE(noMomento, QStringList{QStringLiteral("1:3")});
        QCOMPARE(formBanco->qCaixa->recordCount(), 3);
        // Newest first: C, dated 2025-01-03, is the first row and A the last.
        formBanco->qCaixa->first();
        QCOMPARE(formBanco->qCaixa->fieldTexto(QStringLiteral("CAIXA_CONTA")), QStringLiteral("C"));
        formBanco->qCaixa->last();
        QCOMPARE(formBanco->qCaixa->fieldTexto(QStringLiteral("CAIXA_CONTA")), QStringLiteral("A"));
    }

    // Receivables documents, as the browser's "Documentos" menu prints them: all listed
    // rows after the warning, or the selected row only.
    void documentosDoContasReceber_data()
    {
        QTest::addColumn<QString>("todos");
        QTest::addColumn<QString>("selecionado");
        QTest::addColumn<QStringList>("esperado");
        // The percentages come from the two configuration rows inserted in the test body: 2,00
        // fine and 1,00 interest per month.
        const QString encargos = QStringLiteral("Após o vencimento: multa de 2,00 % e juros de 1,00 % ao mês");
        // 10/04/2025 and 05/06/2025 are the due dates of ANA's first installment and BRUNO's only
        // installment. The CEP 04567000 is printed with a dot and dash.
        QTest::newRow("Carnes") << "Carnês p/ Todos..." << "Carnê p/ Selecionado..."
                                << QStringList{"CARNÊ DE PAGAMENTO", "10/04/2025", "05/06/2025", "SANTOS/SP - CEP 04.567-000", encargos};
        // A duplicata is numbered as document, dash, installment, as in NF7-2/2. The value 150 is
        // also written out in words.
        QTest::newRow("Duplicata") << "Duplicatas p/ Todos..." << "Duplicata p/ Selecionado..."
                                   << QStringList{"DUPLICATA", "NF7-2/2", "10/04/2025", "05/06/2025", "cento e cinquenta reais",
                                                  "Assinatura do sacado", encargos};
        // Promissory notes spell dates out in words. "SÃO PAULO/SP" is the company's city and
        // state from the fixture row.
        QTest::newRow("Promissoria") << "Promissória p/ Todos..." << "Promissória p/ Selecionado..."
                                     << QStringList{"NOTA PROMISSÓRIA", "AVALISTA(S)", "PAGÁVEL EM", "SÃO PAULO/SP",
                                                    "10 de abril de 2025", "05 de junho de 2025", "cento e cinquenta reais",
                                                    "ASSINATURA DO EMITENTE", encargos};
    }
    void documentosDoContasReceber()
    {
        QFETCH(QString, todos);
        QFETCH(QString, selecionado);
        QFETCH(QStringList, esperado);
        Cenario c;
        c.cliente(QStringLiteral("ANA SOUZA"), QStringLiteral("123.456.789-09"), QStringLiteral("SANTOS"));
        c.cliente(QStringLiteral("BRUNO LIMA"), QStringLiteral("987.654.321-00"), QStringLiteral("GUARUJA"));
        c.receber(1, QStringLiteral("1/2"), QStringLiteral("NF7"), QDate(2025, 4, 10), 150, 0);
        c.receber(1, QStringLiteral("2/2"), QStringLiteral("NF7"), QDate(2025, 5, 10), 150, 0);
        c.receber(2, QStringLiteral("1/1"), QStringLiteral("NF8"), QDate(2025, 6, 5), 1234.56, 0);
        // The late charges the shop set are printed on every document.
        for (const auto &[k, v] : {std::pair{"formVendasNova_JUROS_ATRASOS", "1,00"}, std::pair{"formVendasNova_MULTA_ATRASOS", "2,00"}})
            c.b.executar(QStringLiteral("INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) VALUES (?, ?, 'x')"),
                         {QString::fromLatin1(k), QString::fromLatin1(v)});
        // The configuration dataset is refreshed so the documents read the rows just inserted.
        formBanco->qConfiguracoes->refresh();
        abrir(formBanco->qClientes, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        TformModuloReceber browser(sessao());
        // Clicking the "all" button lists every receivable: three rows across both clients.
        browser.bntTodos->click();
        QCOMPARE(browser.contas()->recordCount(), 3);

        // Printing for everyone first shows the warning that all listed rows become documents,
        // then prints all three installments.
        QVERIFY(acionar(browser.PopPagamento, todos));
        QCOMPARE(c.previews, 1);
        QCOMPARE(c.m.vistas().size(), 1);
        QCOMPARE(c.m.vistas().first().tipo, mensagem::Tipo::Aviso);
        QCOMPARE(c.m.vistas().first().texto,
                 QStringLiteral("ATENÇÃO: Serão gerados documentos para todos os itens que estão sendo exibidos.\n"
                                "Para que seja exibido apenas de um cliente, faça a busca por cliente antes!"));
        QString t = c.todoTexto();
        for (const QString &e : esperado)
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));
        QVERIFY(t.contains(QStringLiteral("ANA SOUZA")));
        QVERIFY(t.contains(QStringLiteral("BRUNO LIMA")));
        QVERIFY(t.contains(QStringLiteral("123.456.789-09")));
        QVERIFY(t.contains(QStringLiteral("1.234,56")));
        // What is shown only on screen never reaches paper.
        QVERIFY(!t.contains(QStringLiteral("Este espaço é para o EMITENTE assinar")));

        // The selected row: the list is narrowed to it, no warning.
        c.m.limpar();
        // Moves the cursor to BRUNO's NF8 installment, 1/1, the only row with that installment
        // text.
        QVERIFY(browser.contas()->locate(QStringLiteral("REC_PARCELA"), QStringLiteral("1/1")));
        QVERIFY(acionar(browser.PopPagamento, selecionado));
        QCOMPARE(c.previews, 2);
        QVERIFY(c.m.vistas().isEmpty());
        // Printing the selected row narrows the browser's list to that one row. That is why NF7
        // and ANA are absent from the PDF.
        QCOMPARE(browser.contas()->recordCount(), 1);
        t = c.todoTexto();
        QVERIFY(t.contains(QStringLiteral("BRUNO LIMA")));
        QVERIFY(!t.contains(QStringLiteral("ANA SOUZA")));
        QVERIFY(!t.contains(QStringLiteral("NF7")));
    }

    // A settled installment (a down payment, a receipt) gets no coupon: there is nothing to pay.
    void carneSoDasParcelasEmAberto()
    {
        Cenario c;
        c.cliente(QStringLiteral("ANA SOUZA"), QStringLiteral("123.456.789-09"), QStringLiteral("SANTOS"));
        // 0/2 is fully paid (300 of 300). 1/2 is fully open. 2/2 is partly paid (50 of 150), which
        // still leaves 100 to pay.
        c.receber(1, QStringLiteral("0/2"), QStringLiteral("PAGO1"), QDate(2025, 3, 1), 300, 300);
        c.receber(1, QStringLiteral("1/2"), QStringLiteral("ABERTO2"), QDate(2025, 4, 1), 150, 0);
        c.receber(1, QStringLiteral("2/2"), QStringLiteral("PARCIAL3"), QDate(2025, 5, 1), 150, 50);
        abrir(formBanco->qClientes, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        TformModuloReceber browser(sessao());
        browser.bntTodos->click();
        QCOMPARE(browser.contas()->recordCount(), 3);
        QVERIFY(acionar(browser.PopPagamento, QStringLiteral("Carnês p/ Todos...")));
        QCOMPARE(c.previews, 1);
        const QString t = c.todoTexto();
        // Only the fully settled installment is left out of the coupons; a partly paid one still
        // gets one.
        QVERIFY2(t.contains(QStringLiteral("ABERTO2")) && t.contains(QStringLiteral("PARCIAL3")), qPrintable(t));
        QVERIFY2(!t.contains(QStringLiteral("PAGO1")), qPrintable(t));
        // The browser still lists all three.
        QCOMPARE(browser.contas()->recordCount(), 3);

        // Only settled ones: nothing printed, and the reason said.
        QVERIFY(browser.contas()->locate(QStringLiteral("REC_PARCELA"), QStringLiteral("0/2")));
        c.m.limpar();
        QVERIFY(acionar(browser.PopPagamento, QStringLiteral("Carnê p/ Selecionado...")));
        QCOMPARE(c.previews, 1);
        QCOMPARE(c.m.textos(), QStringList{QStringLiteral("As parcelas listadas já foram recebidas: não há carnê a imprimir.")});
    }

    // A duplicata of an installment without a document number is numbered by the installment alone.
    void duplicataSemNumeroDeDocumento()
    {
        Cenario c;
        c.cliente(QStringLiteral("ANA SOUZA"), QStringLiteral("123.456.789-09"), QStringLiteral("SANTOS"));
        // An empty document number makes the duplicata number just "1/1", with no leading dash.
        c.receber(1, QStringLiteral("1/1"), QString(), QDate(2025, 4, 10), 150, 0);
        abrir(formBanco->qClientes, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        TformModuloReceber browser(sessao());
        browser.bntTodos->click();
        QVERIFY(acionar(browser.PopPagamento, QStringLiteral("Duplicata p/ Selecionado...")));
        QCOMPARE(c.previews, 1);
        const QString t = c.todoTexto();
        QVERIFY2(t.contains(QStringLiteral("1/1")), qPrintable(t));
        QVERIFY2(!t.contains(QStringLiteral("-1/1")), qPrintable(t));
    }

    // With nothing listed, the selected-row documents print nothing and say nothing.
    void documentoSemLinhasNaoImprime()
    {
        Cenario c;
        TformModuloReceber browser(sessao());
        browser.bntTodos->click();
        // A fresh fixture has no receivables, so the browser's list is empty but the menu item
        // stays enabled.
        QVERIFY(browser.contas()->isEmpty());
        QVERIFY(acionar(browser.PopPagamento, QStringLiteral("Promissória p/ Selecionado...")));
        // No preview and no message: an empty list prints nothing silently.
        QCOMPARE(c.previews, 0);
        QVERIFY(c.m.vistas().isEmpty());
    }

    // Grouped lists sum only what the browser shows, and give it back its statement afterwards.
    void caixaAgrupadoSomaOPeriodoERestaura()
    {
        Cenario c;
        // The 999 entry on 27/02 is outside the March period and must not be summed.
        c.caixa(QStringLiteral("VENDAS"), QStringLiteral("DINHEIRO"), QDate(2025, 2, 27), 999, 0);
        c.caixa(QStringLiteral("VENDAS"), QStringLiteral("DINHEIRO"), QDate(2025, 3, 1), 100, 0);
        c.caixa(QStringLiteral("VENDAS"), QStringLiteral("CARTÃO DE DÉBITO"), QDate(2025, 3, 2), 50.5, 0);
        c.caixa(QStringLiteral("ALUGUEL"), QStringLiteral("BOLETO"), QDate(2025, 3, 5), 0, 800);
        const QString filtro = QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO DESC");
        const QVariantList periodo{QDate(2025, 3, 1), QDate(2025, 3, 31)};
        abrir(formBanco->qCaixa, filtro, periodo);
        // The cursor is moved off the first row before printing. The grouped lists must leave the
        // statement and row count as they found them.
        formBanco->qCaixa->setRecNo(1);

        // By account within March: VENDAS 100 + 50.5 = 150,50 and ALUGUEL 800,00. 1.149,50 would
        // be 999 + 100 + 50.5, the sum that includes February.
        QVERIFY(c.form.relatorioCaixaPorConta());
        QString t = c.todoTexto();
        QVERIFY(t.contains(QStringLiteral("Livro do Caixa por Conta")));
        QVERIFY(t.contains(QStringLiteral("150,50")));
        QVERIFY(t.contains(QStringLiteral("800,00")));
        QVERIFY(!t.contains(QStringLiteral("999,00")));
        QVERIFY(!t.contains(QStringLiteral("1.149,50")));
        QCOMPARE(formBanco->qCaixa->sql(), filtro);
        QCOMPARE(formBanco->qCaixa->recordCount(), 3);

        // By payment form: DINHEIRO 100,00, CARTÃO DE DÉBITO 50,50 and BOLETO 800,00. The
        // browser's period parameters come back unchanged too.
        QVERIFY(c.form.relatorioCaixaPorForma());
        t = c.todoTexto();
        QVERIFY(t.contains(QStringLiteral("Livro do Caixa por Forma de Pagamento")));
        QVERIFY(t.contains(QStringLiteral("CARTÃO DE DÉBITO")));
        QVERIFY(t.contains(QStringLiteral("50,50")));
        QVERIFY(t.contains(QStringLiteral("100,00")));
        QCOMPARE(formBanco->qCaixa->sql(), filtro);
        QCOMPARE(formBanco->qCaixa->parametros(), periodo);

        // agrupado rewrites a browser statement into a grouped one. Even from lowercase input, its
        // first two space-separated words are SELECT and the grouping column with
        // MAX(CAIXA_CODIGO).
        QCOMPARE(uCaixaConsultas::agrupado(QStringLiteral("select * from caixa WHERE CAIXA_OBS LIKE ? ORDER BY CAIXA_CODIGO DESC"),
                                                         QStringLiteral("CAIXA_CONTA"))
                     .section(QLatin1Char(' '), 0, 1),
                 QStringLiteral("SELECT CAIXA_CONTA,MAX(CAIXA_CODIGO)"));
    }

    // Simple lists of the cash book and the payments print the rows as the browser lists them.
    void listasDasJanelas_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QStringList>("esperado");
        // 2025-03-03, the date of the only cash entry, is a Monday, so the list prints
        // "segunda-feira".
        QTest::newRow("CaixaLista") << TformModuloRelatorios::arqCaixaLista
                                    << QStringList{"Livro do Caixa", "VENDAS", "100,00", "segunda-feira"};
        // The payment's salary 1800, commission 200 and cost 50 add up to 2.050,00. The period
        // prints as its start and end dates.
        QTest::newRow("FuncionariosPagamentos") << TformModuloRelatorios::arqFuncionariosPagamentos
                                                << QStringList{"Pagamentos de Funcionários", "MARIA", "1.800,00", "2.050,00",
                                                               "01/03/2025 a 31/03/2025"};
    }
    void listasDasJanelas()
    {
        QFETCH(QString, arquivo);
        QFETCH(QStringList, esperado);
        Cenario c;
        // UPDATE OR INSERT … MATCHING makes employee 1 be MARIA whether or not the database
        // already had that row.
        c.b.executar(QStringLiteral("UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME) VALUES (1, ?) MATCHING (FUN_CODIGO)"),
                     {QStringLiteral("MARIA")});
        c.caixa(QStringLiteral("VENDAS"), QStringLiteral("DINHEIRO"), QDate(2025, 3, 3), 100, 0);
        c.b.executar(QStringLiteral("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, "
                                    "FPAG_DT_INICIAL, FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO) "
                                    "VALUES (1,?,?,?,?,1800,200,50)"),
                     {QDate(2025, 4, 5), QTime(10, 0), QDate(2025, 3, 1), QDate(2025, 3, 31)});
        // The three datasets are opened as their windows would leave them, because imprimir prints
        // what they hold.
        abrir(formBanco->qFuncionarios, QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
        abrir(formBanco->qCaixa, QStringLiteral("SELECT * FROM CAIXA ORDER BY CAIXA_CODIGO DESC"));
        abrir(formBanco->qFuncionariosPagamentos, QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS ORDER BY FPAG_DATA_PAG DESC"));
        QVERIFY(c.form.imprimir(arquivo));
        const QString t = c.todoTexto();
        for (const QString &e : esperado)
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));
    }

    void reciboDoFuncionario()
    {
        Cenario c;
        c.b.executar(QStringLiteral("UPDATE OR INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_DOC_FIN, FUN_PIS) "
                                    "VALUES (1, ?, ?, ?) MATCHING (FUN_CODIGO)"),
                     {QStringLiteral("MARIA VENDEDORA"), QStringLiteral("12345678909"), QStringLiteral("120.5555.888-1")});
        // Two payments to the same employee, with salaries 1800 and 2800. Adding 200 commission
        // and 50 cost gives totals of 2050 and 3050.
        for (int i = 0; i < 2; ++i)
            c.b.executar(QStringLiteral("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, "
                                        "FPAG_DT_INICIAL, FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO) "
                                        "VALUES (1,?,?,?,?,?,200,50)"),
                         {QDate(2025, 4, 5), QTime(10, 0), QDate(2025, 3, 1), QDate(2025, 3, 31), 1800.0 + i * 1000});
        // The recibo printed is the one totalling 3.050,00, the second insert. Afterwards the
        // payments dataset holds only that one row.
        QVERIFY(c.form.relatorioFuncionarioRecibo(2));
        QCOMPARE(formBanco->qFuncionariosPagamentos->recordCount(), 1);
        const QString t = c.todoTexto();
        QVERIFY2(t.contains(QStringLiteral("RECIBO DE PAGAMENTO")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("MARIA VENDEDORA")));
        // The document 12345678909 is printed formatted as 123.456.789-09. The total is also
        // written out in words in parentheses.
        QVERIFY(t.contains(QStringLiteral("123.456.789-09")));
        QVERIFY(t.contains(QStringLiteral("3.050,00")));
        QVERIFY(t.contains(QStringLiteral("(três mil, cinquenta reais)")));
        QVERIFY(!t.contains(QStringLiteral("2.050,00")));
    }

    // A window hands the rows it shows: the list prints those, whatever the data module holds,
    // and the next print without them reads the data module's again.
    void listaImprimeOQueAJanelaEntrega()
    {
        Cenario c;
        c.cliente(QStringLiteral("ANA SOUZA"), QString(), QStringLiteral("SANTOS"));
        c.cliente(QStringLiteral("BRUNO LIMA"), QString(), QStringLiteral("SANTOS"));
        abrir(formBanco->qClientes, QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        // A dataset separate from the data module, holding only the names starting with "BRU", as
        // a window's own filtered view would.
        TDataSet mostrados(formBanco->Banco(), QStringLiteral("qMostrados"));
        abrir(&mostrados, QStringLiteral("SELECT * FROM CLIENTES WHERE CLI_NOME LIKE ?"), {QStringLiteral("BRU%")});
        // When the gateway is given that dataset, it prints those rows and leaves qClientes at two
        // rows.
        QVERIFY(uImpressao::imprimir(uImpressao::Relatorio::ClientesLista, nullptr, sessao(), &mostrados));
        QString t = c.todoTexto();
        QVERIFY(t.contains(QStringLiteral("BRUNO LIMA")));
        QVERIFY(!t.contains(QStringLiteral("ANA SOUZA")));
        QVERIFY(t.contains(QStringLiteral("Total de clientes: 1")));
        QCOMPARE(formBanco->qClientes->recordCount(), 2);
        // Without a dataset argument, the gateway reads qClientes again, so both clients appear.
        QVERIFY(uImpressao::imprimir(uImpressao::Relatorio::ClientesLista, nullptr, sessao()));
        t = c.todoTexto();
        QVERIFY(t.contains(QStringLiteral("ANA SOUZA")));
        QVERIFY(t.contains(QStringLiteral("Total de clientes: 2")));
    }

    // The main window's menu items reach the reports as launchers; windows reach
    // every list and document through the print gateway.
    void ligacoesComAsJanelas()
    {
        Cenario c;
        c.cliente(QStringLiteral("ANA SOUZA"), QString(), QStringLiteral("SANTOS"));
        c.receber(1, QStringLiteral("1/1"), QStringLiteral("NF1"), QDate(2025, 4, 10), 99.9, 0);
        // Each main-window report item must have a launcher registered under its object name.
        for (const char *item : {"MenuRelClientes", "MenuRelFornecedores", "MenuRelFuncionarios", "MenuRelCaixa",
                                 "MenuRelPagar", "MenuRelReceber"})
            QVERIFY2(uLancadores::registrado(QLatin1String(item)), item);
        // Calling the receivables launcher with no parent widget still produces a preview, showing
        // the 99,90 installment.
        uLancadores::lancador(QStringLiteral("MenuRelReceber"))(nullptr, sessao());
        QCOMPARE(c.previews, 1);
        QVERIFY(c.todoTexto().contains(QStringLiteral("99,90")));
        using uImpressao::Relatorio;
        // Nenhum is the only value reported as unavailable. The loop assumes the values from
        // ClientesLista to ReciboFuncionario are contiguous.
        QVERIFY(!uImpressao::disponivel(Relatorio::Nenhum));
        for (int r = int(Relatorio::ClientesLista); r <= int(Relatorio::ReciboFuncionario); ++r)
            QVERIFY2(uImpressao::disponivel(Relatorio(r)), qPrintable(QString::number(r)));
        // The gateway prints a promissory note with no dataset passed, reading the receivables
        // itself.
        QVERIFY(uImpressao::imprimir(Relatorio::Promissoria, nullptr, sessao()));
        QCOMPARE(c.previews, 2);
        QVERIFY(c.todoTexto().contains(QStringLiteral("NOTA PROMISSÓRIA")));
        TformModuloReceber browser(sessao());
        browser.bntTodos->click();
        // The receivables browser's report menu reaches the simple list through the same gateway,
        // giving the third preview.
        QVERIFY(acionar(browser.PopRelatorios, QStringLiteral("Lista Simplificada...")));
        QCOMPARE(c.previews, 3);
        QVERIFY(c.todoTexto().contains(QStringLiteral("Contas a Receber")));
    }

    // A missing design or a bad field: an error box naming it, no preview, nothing thrown.
    void errosNomeiamArquivoOuCampo()
    {
        Cenario c;
        // Deleting the suppliers design makes the menu show its usual information message first
        // and then an error naming the file. Hence two messages, with the error second.
        QFile::remove(c.b.pasta().caminho() + TformModuloRelatorios::arqFornecedoresLista);
        c.form.relatorioMenuFornecedores();
        QCOMPARE(c.previews, 0);
        QCOMPARE(c.m.vistas().size(), 2);
        QCOMPARE(c.m.vistas().at(1).tipo, mensagem::Tipo::Erro);
        QVERIFY2(c.m.vistas().at(1).texto.contains(QStringLiteral("FornecedoresLista.xml")), qPrintable(c.m.vistas().at(1).texto));
        // The dataset is still left open even though the report could not be built.
        QVERIFY(formBanco->qFornecedores->isOpen());

        c.m.limpar();
        QFile f(c.b.pasta().caminho() + TformModuloRelatorios::arqFuncionariosLista);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Every occurrence of FUN_FUNCAO in the design is renamed, so the design refers to a field
        // that the employees dataset does not have.
        QByteArray x = f.readAll().replace("FUN_FUNCAO", "FUN_FUNCAOX");
        f.close();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(x);
        f.close();
        c.form.relatorioMenuFuncionarios();
        QCOMPARE(c.previews, 0);
        QCOMPARE(c.m.vistas().last().tipo, mensagem::Tipo::Erro);
        // The error quotes both the unknown field and the dataset name, "Funcionarios", and no
        // preview opens.
        QVERIFY2(c.m.vistas().last().texto.contains(QStringLiteral("\"FUN_FUNCAOX\"")), qPrintable(c.m.vistas().last().texto));
        QVERIFY(c.m.vistas().last().texto.contains(QStringLiteral("\"Funcionarios\"")));
    }
};

// QTEST_MAIN supplies main() and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
