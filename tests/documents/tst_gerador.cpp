// The booklet generator: the PIX payload, the 0,05 rounding and due dates, and
// the real windows (booklet, receipt, change calculator) driven through their
// controls, with the printed pages read back by pdftotext and their QR codes by zbarimg.
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uLancadores.h"
#include "documents/uGeradorCarnes.h"
#include "documents/uModuloCalcularTroco.h"
#include "documents/uModuloRecibo.h"
#include "documents/uModuloRelatorios.h"
#include "documents/uPix.h"
#include "documents/uProgramaGerador.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoPix.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "platform/uRelatorioPreview.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace tqteste;

namespace {

// Runs an external tool and returns only its standard output; standard error is dropped. It waits
// at most 120000 ms, two minutes. If the tool is missing or still running when the wait ends,
// whatever output was read is returned, possibly nothing, so the failure shows up later in the
// test's comparisons.
QByteArray rodarBytes(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}
// Decodes the tool's output as UTF-8, so accented words such as "CARNÊ" compare equal to the
// QStringLiteral texts the tests look for.
QString rodar(const QString &programa, const QStringList &args) { return QString::fromUtf8(rodarBytes(programa, args)); }

// With "-" as the output name, pdftotext writes the text of every page to standard output, where
// rodar collects it.
QString textoPdf(const QString &pdf) { return rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

// Every QR code of every page, byte for byte as zbarimg reads it from the rendered PDF.
QList<QByteArray> codigosQR(const QString &pdf)
{
    // The directory and the page images in it are removed when this function returns, so zbarimg
    // must read each image before then.
    QTemporaryDir dir;
    // Each page becomes a PNG at 200 dpi. The file names start with the prefix "p", and pdftoppm
    // adds the page number to each one.
    rodarBytes(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf,
                                            dir.filePath(QStringLiteral("p"))});
    QList<QByteArray> codigos;
    // Only the rendered PNGs are listed, sorted by file name. Callers that compare against a list
    // of expected payloads sort both lists first, so the order the codes were found in does not
    // matter.
    const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &png : pngs) {
        // "-Sdisable" turns off every symbology and "-Sqrcode.enable" turns QR back on, so
        // barcodes of other kinds on the page are never reported. "--raw" prints only the data,
        // without a type prefix, one code per line.
        const QByteArray saida = rodarBytes(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                                         QStringLiteral("-Sdisable"),
                                                                         QStringLiteral("-Sqrcode.enable"), dir.filePath(png)});
        // The output ends with a newline, so splitting gives an empty last piece, which is
        // skipped. A payload cannot contain a newline and still pass lerBrCode, because that
        // reader refuses control bytes.
        for (const QByteArray &l : saida.split('\n'))
            if (!l.isEmpty())
                codigos.append(l);
    }
    return codigos;
}

// A BR Code read as a bank app reads it, written apart from the program: printable
// ASCII only, every length counted in bytes, nested fields of 26 and 62 as "26.01",
// "62.05", and the CRC16/CCITT-FALSE of everything before it computed here.
struct BrCode {
    // Keys are the two-digit top-level ids ("00" up to "63") and the nested ones with their
    // parent's prefix ("26.01", "62.05"). Values are the raw bytes between the length and the next
    // field.
    QMap<QByteArray, QByteArray> campos;
    QString erro; // empty when it reads
};

// Processes each byte bit by bit, most significant bit first. It starts from 0xFFFF, uses the
// generator 0x1021 and applies no final XOR. An empty input returns 0xFFFF unchanged.
quint16 crcCcitt(const QByteArray &dados)
{
    quint32 crc = 0xFFFF;
    for (const unsigned char b : dados)
        for (int bit = 7; bit >= 0; --bit) {
            // The feedback bit is the data bit XORed with the register's top bit. It is taken
            // before the shift, which would otherwise push that top bit out.
            const bool entra = ((b >> bit) & 1) != ((crc >> 15) & 1);
            // The mask keeps the register at 16 bits. The variable is 32 bits wide, so without the
            // mask bits shifted past bit 15 would build up and spoil the later comparisons.
            crc = (crc << 1) & 0xFFFF;
            if (entra)
                crc ^= 0x1021;
        }
    return quint16(crc);
}

// Parses a run of id(2) + length(2, decimal) + value(length) fields into m, putting `prefixo` in
// front of each id. For example, "000201" gives key "00" with value "01" and moves i on by 6. An
// empty `d` succeeds and adds nothing. The error message names the prefix and the offset where
// parsing stopped.
bool lerTlv(const QByteArray &d, const QByteArray &prefixo, QMap<QByteArray, QByteArray> &m, QString &erro)
{
    int i = 0;
    while (i < d.size()) {
        const QByteArray id = d.mid(i, 2), tam = d.mid(i + 2, 2);
        bool ok = false;
        const int n = tam.toInt(&ok);
        // Rejects a field when its id or length is cut short, its length is not a number, its
        // length is below 1 (which also catches "-1" and "00"), or its value runs past the end of
        // the data.
        if (id.size() != 2 || tam.size() != 2 || !ok || n < 1 || i + 4 + n > d.size()) {
            erro = QStringLiteral("campo mal formado em %1 na posição %2").arg(QString::fromLatin1(prefixo)).arg(i);
            return false;
        }
        // If an id appears twice, insert overwrites, so the later value is the one kept.
        m.insert(prefixo + id, d.mid(i + 4, n));
        i += 4 + n;
    }
    return true;
}

// The checks run in a fixed order: bytes, leading field, trailer, CRC, TLV structure, nested
// fields, then the per-field rules. The first failure is returned. A missing field 62 passes
// lerTlv as empty data and then fails the txid rule with an empty value.
BrCode lerBrCode(const QByteArray &p)
{
    static const QRegularExpression valor(QStringLiteral("^[0-9]{1,10}\\.[0-9]{2}$"));
    // The transaction id is either 1 to 25 letters and digits, or exactly three asterisks.
    static const QRegularExpression txid(QStringLiteral("^([A-Za-z0-9]{1,25}|\\*\\*\\*)$"));
    BrCode r;
    // The lambda returns a copy of r with the error set, so any fields already parsed stay
    // available in the failed result.
    auto falha = [&r](const QString &e) { r.erro = e; return r; };
    for (const char c : p)
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            return falha(QStringLiteral("byte fora do ASCII imprimível: %1").arg(uchar(c)));
    if (!p.startsWith("000201"))
        return falha(QStringLiteral("não começa pelo campo 00 = 01"));
    // The size test guards the mid() call. The last 8 bytes must be "6304" followed by the
    // four-character checksum.
    if (p.size() < 8 || p.mid(p.size() - 8, 4) != "6304")
        return falha(QStringLiteral("não termina pelo campo 63 de 4 bytes"));
    // The checksum covers everything except the last four characters, including the "6304" header
    // itself. It is printed in upper-case hex and left-padded to four digits; a CRC of 0x1D3, for
    // example, becomes "01D3".
    const QByteArray crc = QByteArray::number(crcCcitt(p.left(p.size() - 4)), 16).toUpper().rightJustified(4, '0');
    if (crc != p.right(4))
        return falha(QStringLiteral("CRC %1, esperado %2").arg(QString::fromLatin1(p.right(4)), QString::fromLatin1(crc)));
    // The whole payload is parsed as fields only after the CRC has matched. The trailing
    // "6304XXXX" reads as field 63 with a length of 4.
    if (!lerTlv(p, QByteArray(), r.campos, r.erro))
        return r;
    // The values of fields 26 and 62 are parsed again as their own field lists and stored in the
    // same map under "26." and "62." keys.
    if (!lerTlv(r.campos.value("26"), "26.", r.campos, r.erro) || !lerTlv(r.campos.value("62"), "62.", r.campos, r.erro))
        return r;
    const auto &c = r.campos;
    // The account field must carry the domain text in 26.00 and a key in 26.01 of 1 to 77 bytes.
    // The error message shows the whole field 26.
    if (c.value("26.00") != "br.gov.bcb.pix" || c.value("26.01").isEmpty() || c.value("26.01").size() > 77)
        return falha(QStringLiteral("conta PIX: %1").arg(QString::fromLatin1(c.value("26"))));
    // Fields 52, 53 and 58 must hold exactly the fixed values that appear in the sample payload of
    // payloadDoManual.
    if (c.value("52") != "0000" || c.value("53") != "986" || c.value("58") != "BR")
        return falha(QStringLiteral("campos fixos"));
    if (!valor.match(QString::fromLatin1(c.value("54"))).hasMatch() || c.value("54").size() > 13)
        return falha(QStringLiteral("valor: %1").arg(QString::fromLatin1(c.value("54"))));
    // The merchant name, field 59, must be 1 to 25 bytes long, and the city, field 60, 1 to 15
    // bytes.
    if (c.value("59").isEmpty() || c.value("59").size() > 25 || c.value("60").isEmpty() || c.value("60").size() > 15)
        return falha(QStringLiteral("nome ou cidade"));
    if (!txid.match(QString::fromLatin1(c.value("62.05"))).hasMatch())
        return falha(QStringLiteral("txid: %1").arg(QString::fromLatin1(c.value("62.05"))));
    return r;
}

// The words of a PDF's first page and where they are printed, in millimetres from its top left.
QVector<QPair<QString, QRectF>> palavrasPdf(const QString &pdf)
{
    // Matches each word element that `pdftotext -bbox` writes: four coordinates in points, then
    // the word's text. The text is captured raw, so a character that the tool escapes stays in its
    // escaped form.
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // "-f 1 -l 1" limits the output to the first page, so the words all come from one page's
    // coordinates.
    const QString html = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // PDF points are 1/72 inch and an inch is 25.4 mm. A word at x = 34.02 pt is therefore at
    // about 12 mm.
    const double mm = 25.4 / 72.0;
    QVector<QPair<QString, QRectF>> r;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        r.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                                        QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    }
    return r;
}

// Removes every whitespace character. pdftotext breaks a long copy-and-paste payload across lines,
// and comparing both sides with no whitespace at all lets the printed text still match the
// payload.
QString semEspacos(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Test fixture built at the start of each test. It fills the test database with one company and
// one client, and routes every modal dialog through a handler. Print previews are exported to
// numbered PDFs, and any other dialog runs the action registered for its class name. `pdfs` lists
// the exported files in the order they were written.
struct Cenario {
    BancoTeste b;
    Mensagens m;
    QTemporaryDir saida;
    QStringList pdfs;
    // Acts on each modal window by type; previews are written to PDF and closed.
    QHash<QString, std::function<void(QDialog *)>> acoes;

    Cenario()
    {
        b.pasta().copiarDesenhos();
        // The trade name and the city carry accents. The tests that read payloads expect them
        // folded to "Casa Pinheiro Acai" and "SAO PAULO".
        b.executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, "
                                  "EMP_NUMERO, EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES (?,?,?,?,?,?,?,?,?,?,'BRASIL')"),
                   {QStringLiteral("COMERCIAL PINHEIRO LTDA"), QStringLiteral("Casa Pinheiro Açaí"),
                    QStringLiteral("11.222.333/0001-81"), QStringLiteral("11987654321"), QStringLiteral("RUA DAS FLORES"),
                    QStringLiteral("120"), QStringLiteral("CENTRO"), QStringLiteral("01234-000"),
                    QStringLiteral("SÃO PAULO"), QStringLiteral("SP")});
        // The client typed later as "maria da silva" or "Maria da Silva" is this row. Its CPF and
        // address are expected to appear on the printed pages.
        b.executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, "
                                  "CLI_CEP, CLI_CIDADE, CLI_ESTADO, CLI_STATUS) VALUES (?,?,?,?,?,?,?,?,1)"),
                   {QStringLiteral("MARIA DA SILVA"), QStringLiteral("123.456.789-09"), QStringLiteral("AV. BRASIL"),
                    QStringLiteral("45"), QStringLiteral("JARDIM"), QStringLiteral("04567-000"), QStringLiteral("SANTOS"),
                    QStringLiteral("SP")});
        // The handler returns 0 for every dialog. A dialog with no registered action does nothing
        // in the handler, so opening it leaves no trace.
        instalarManipuladorModal([this](QDialog *d) {
            if (auto *pv = qobject_cast<TRelatorioPreview *>(d)) {
                // The name is taken from the count before appending, so the first file is
                // doc1.pdf, and pdfs.last() is always the file just exported.
                pdfs.append(saida.filePath(QStringLiteral("doc%1.pdf").arg(pdfs.size() + 1)));
                relatorio::exportarPDF(pv->documento(), pdfs.last());
                return 0;
            }
            // className() gives the C++ class name, such as "TformGeradorCarnes". value() returns
            // an empty std::function for an unregistered class, which is why the action is tested
            // before it is called.
            const auto acao = acoes.value(QString::fromLatin1(d->metaObject()->className()));
            if (acao)
                acao(d);
            return 0;
        });
    }
    // Passing an empty handler removes this fixture's handler. It captures `this`, so it must not
    // outlive the fixture.
    ~Cenario() { instalarManipuladorModal({}); }

    // The key and the city are written to the PIX settings. Fixtures that never call this print
    // with no PIX key.
    void pix(const QString &chave, const QString &cidade)
    {
        uConfiguracoes::consultar(uPix::chaveConfigChave);   // opens the settings
        uConfiguracoes::gravar(chave, uPix::chaveConfigChave);
        uConfiguracoes::gravar(cidade, uPix::chaveConfigCidade);
    }
    // The generator as the main window opens it, with `acao` run on it.
    void gerador(std::function<void(TformProgramaGerador *)> acao)
    {
        // Replaces any earlier generator action, since QHash::insert overwrites, so calling
        // gerador again in the same test runs only the newest `acao`.
        acoes.insert(QStringLiteral("TformProgramaGerador"), [acao](QDialog *d) {
            acao(static_cast<TformProgramaGerador *>(d));
        });
        // A QVERIFY failure here returns only from gerador. The failure is still recorded against
        // the running test.
        QVERIFY(uLancadores::registrado(QStringLiteral("MenuGerador")));
        // Launches through the same registered entry the menu uses. The generator window opens as
        // a modal dialog, so it reaches the handler, and `acao` runs inside it before the launch
        // returns.
        uLancadores::lancador(QStringLiteral("MenuGerador"))(nullptr, sessao());
    }
    // Runs any SQL, including DELETE and DROP, against the generator's own SQLite file in the test
    // folder, not the main database. It returns every row as a list of column values, and returns
    // nothing if the file cannot be opened.
    QVector<QVariantList> dados(const QString &sql)
    {
        QVector<QVariantList> r;
        // A named connection keeps this from replacing the default connection. The same name is
        // added and removed on each call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura"));
        db.setDatabaseName(b.pasta().caminho() + QStringLiteral("gerador_dados.db3"));
        // Opening an SQLite file creates it when it is missing. arquivoDeDadosRefeito therefore
        // checks for the file before it ever calls dados.
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(sql);
            while (q.next()) {
                QVariantList l;
                for (int i = 0; i < q.record().count(); ++i)
                    l.append(q.value(i));
                r.append(l);
            }
        }
        // The handle is released before removeDatabase. Otherwise Qt would still count the
        // connection as in use when the name is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
        return r;
    }
};

// Clears the field with real key presses (select all, then Backspace) so the control's edit
// handlers react as they would for a user, then types `texto` one character at a time. A combo box
// is cleared through its line edit, but the keys are sent to the combo itself.
void digitar(QWidget *campo, const QString &texto)
{
    campo->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(campo)) {
        l->selectAll();
        QTest::keyClick(l, Qt::Key_Backspace);
    } else if (auto *c = qobject_cast<QComboBox *>(campo)) {
        c->lineEdit()->selectAll();
        QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
    }
    // Letters beyond ASCII arrive as a keyboard with accents sends them: a key with its text.
    for (const QChar ch : texto) {
        // An ASCII character is sent as its key with keyClick. Anything else, such as "ç" or "北",
        // goes as an unknown key carrying the character as its text.
        if (ch.unicode() < 0x80)
            QTest::keyClick(campo, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Looks up a child control by its object name. If none is found it logs a warning naming the
// control, which points to the renamed or missing control before the caller uses the null result.
template <typename T> T *achar(QWidget *w, const char *nome)
{
    T *c = w->findChild<T *>(QLatin1String(nome));
    if (!c)
        qWarning("controle %s não encontrado", nome);
    return c;
}

// The booklet window filled with a payer and a plan; `antes` may change anything before confirming.
void preencherCarne(QDialog *d, const QString &nome, const QString &parcelas, const QString &total, const QDate &venc,
                    int intervalo = 4)
{
    // The payer, the document "NF 1234", the number of installments and the total are typed first.
    // The first due date is set directly on the date edit rather than typed.
    digitar(achar<QComboBox>(d, "ed_nome"), nome);
    digitar(achar<QLineEdit>(d, "ed_documento"), QStringLiteral("NF 1234"));
    digitar(achar<QLineEdit>(d, "ed_parcelas"), parcelas);
    digitar(achar<QLineEdit>(d, "ed_valor_total"), total);
    achar<QDateEdit>(d, "vencimento")->setDate(venc);
    // The interval is picked by clicking its radio button. Going by vencimentos_data, 4 (the
    // default here) steps monthly, 6 weekly, 5 fortnightly, 2 quarterly and 0 yearly.
    QTest::mouseClick(d->findChild<QRadioButton *>(QStringLiteral("Intervalo_%1").arg(intervalo)), Qt::LeftButton);
}

} // namespace

// Test class. QtTest runs each private slot, and slots with a `_data` companion run once per data
// row.
class TstGerador : public QObject
{
    Q_OBJECT

private slots:
    // Every PDF test reads its output through these three tools, so a tool that cannot be found
    // fails the run at once, with its name as the message.
    void initTestCase()
    {
        for (const char *p : {"pdftotext", "pdftoppm", "zbarimg"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(p)).isEmpty(), p);
    }

    // The example of the BR Code manual: its CRC; the same charge with an amount reads
    // field by field; without an amount there is nothing to charge and no code.
    void payloadDoManual()
    {
        // The sample payload of the BR Code manual, used as a fixed reference. It carries no field
        // 54.
        const QString manual = QStringLiteral("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
                                              "5913Fulano de Tal6008BRASILIA62070503***63041D3D");
        // The program's CRC over everything but the last four characters must give the checksum
        // printed at the end of the sample.
        QCOMPARE(funcaoPix::crc16(manual.left(manual.size() - 4).toUtf8()), QStringLiteral("1D3D"));
        funcaoPix::Cobranca c;
        c.chave = QStringLiteral("123e4567-e12b-12d1-a456-426655440000");
        c.nome = QStringLiteral("Fulano de Tal");
        c.cidade = QStringLiteral("BRASILIA");
        // With no amount set, the charge produces an empty payload rather than a code for an open
        // amount.
        QCOMPARE(funcaoPix::payload(c), QString());
        // 100 cents must become field 54 with length 04 and value "1.00".
        c.centavos = 100;
        const QString p = funcaoPix::payload(c);
        // Position 83 is where field 54 goes. The sample's fields 00 (6 chars), 26 (4 + 58), 52
        // (8) and 53 (7) add up to 83.
        QCOMPARE(p.left(83), manual.left(83));
        QCOMPARE(p.mid(83, 8), QStringLiteral("54041.00"));
        // After the inserted 8 characters, the rest must match the sample up to "6304". The
        // checksum itself differs, because the amount changes the bytes it covers.
        QCOMPARE(p.mid(91, p.size() - 95), manual.mid(83, manual.size() - 87));
        // Reads the program's payload with the reader written for this test, which checks the
        // recomputed CRC and every field rule.
        const BrCode b = lerBrCode(p.toUtf8());
        QVERIFY2(b.erro.isEmpty(), qPrintable(b.erro));
    }

    // The charge of an installment: what remains open of it, for a key of one of the five
    // kinds, with name and city in plain ASCII within their lengths; anything else, no code.
    void payloadCampos_data()
    {
        // Each row gives a charge as stored and the fields its payload must carry.
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("parcela");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("recebido");
        // An empty f2601 means the row expects an empty payload, and the remaining expected
        // columns are ignored.
        QTest::addColumn<QString>("f2601"); // "": no payload at all
        QTest::addColumn<QString>("f59");
        QTest::addColumn<QString>("f60");
        QTest::addColumn<QString>("f54");
        QTest::addColumn<QString>("f6205");
        // 67 letters plus the 12 of "@exemplo.com" make 79 characters, over the 77-byte key limit
        // of field 26.01.
        const QString email79 = QString(67, QLatin1Char('a')) + QStringLiteral("@exemplo.com");
        // The e-mail key is lower-cased and the accents are dropped from the name and city. The
        // txid keeps only letters and digits: "NF-77" plus "2/3" gives "NF7723".
        QTest::newRow("e-mail e acentos")
            << "Financeiro@CasaPinheiro.com.br" << "Padaria São João Ltda" << "Ribeirão Preto" << "NF-77" << "2/3" << 33.35
            << 0.0 << "financeiro@casapinheiro.com.br" << "Padaria Sao Joao Ltda" << "Ribeirao Preto" << "33.35" << "NF7723";
        // The name is cut to 25 bytes ("Comercial de Alimentos Ir") and the city to 15 ("Sao Jose
        // do Rio"). With no document and no installment, the txid is the three asterisks.
        QTest::newRow("CPF, nomes longos cortados")
            << "123.456.789-09" << "Comercial de Alimentos Irmãos Figueiredo" << "São José do Rio Preto" << "" << "" << 1234.5
            << 0.0 << "12345678909" << "Comercial de Alimentos Ir" << "Sao Jose do Rio" << "1234.50" << "***";
        // "PEDIDO-2025-000123456789" has 22 letters and digits and "10/12" gives 4 digits, 26 in
        // all. The expected id cuts the document to 21 and keeps all four installment digits, 25
        // in all.
        QTest::newRow("CNPJ, id longo guarda a parcela")
            << "11.222.333/0001-81" << "Loja" << "Natal" << "PEDIDO-2025-000123456789" << "10/12" << 0.07 << 0.0
            << "11222333000181" << "Loja" << "Natal" << "0.07" << "PEDIDO2025000123456781012";
        // The phone key keeps only "+" and digits. "Café Ñandú – Cia" loses the dash and the
        // accents and ends with single spaces. 100 minus 40.50 received leaves 59.50 to charge.
        QTest::newRow("celular, parte recebida")
            << "+55 (11) 98765-4321" << "Café Ñandú – Cia" << "Guarujá" << "A" << "1/1" << 100.0 << 40.5 << "+5511987654321"
            << "Cafe Nandu Cia" << "Guaruja" << "59.50" << "A11";
        // The random key is stored lower-case. The expected id pads installment 3 to "03",
        // matching the two digits of 12, giving "B0312".
        QTest::newRow("aleatória, nada recebido")
            << "123E4567-E12B-12D1-A456-426655440000" << "Loja" << "Natal" << "B" << "3/12" << 10.0 << 0.0
            << "123e4567-e12b-12d1-a456-426655440000" << "Loja" << "Natal" << "10.00" << "B0312";
        // The next three rows expect no payload: 100 received of 100, 120 received of 100, and a
        // total of zero.
        QTest::newRow("recebida") << "+5511987654321" << "Loja" << "Natal" << "A" << "1/1" << 100.0 << 100.0 << "" << ""
                                  << "" << "" << "";
        QTest::newRow("recebida a mais") << "+5511987654321" << "Loja" << "Natal" << "A" << "1/1" << 100.0 << 120.0 << ""
                                         << "" << "" << "" << "";
        QTest::newRow("sem valor") << "+5511987654321" << "Loja" << "Natal" << "A" << "1/1" << 0.0 << 0.0 << "" << "" << ""
                                   << "" << "";
        // Accents in the key are refused, not folded as they are in the name.
        QTest::newRow("chave com acento") << "joão@padaria.com.br" << "Loja" << "Natal" << "A" << "1/1" << 10.0 << 0.0 << ""
                                          << "" << "" << "" << "";
        QTest::newRow("chave de 79") << email79 << "Loja" << "Natal" << "A" << "1/1" << 10.0 << 0.0 << "" << "" << "" << ""
                                     << "";
        QTest::newRow("CPF com dígito errado") << "123.456.789-00" << "Loja" << "Natal" << "A" << "1/1" << 10.0 << 0.0 << ""
                                               << "" << "" << "" << "";
        // A name made only of non-Latin letters, which folding cannot turn into ASCII, gets no
        // payload.
        QTest::newRow("nome só de letras de fora") << "+5511987654321" << "北京商店" << "Natal" << "A" << "1/1" << 10.0 << 0.0
                                                   << "" << "" << "" << "" << "";
    }
    // uPix::cobranca turns the row's total and amount received into the open amount, and adds the
    // id built from the document and the installment. funcaoPix::payload then renders it.
    void payloadCampos()
    {
        QFETCH(QString, chave);
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        QFETCH(QString, documento);
        QFETCH(QString, parcela);
        QFETCH(double, total);
        QFETCH(double, recebido);
        QFETCH(QString, f2601);
        funcaoPix::Cobranca r;
        r.chave = chave;
        r.nome = nome;
        r.cidade = cidade;
        const QString p = funcaoPix::payload(
            uPix::cobranca(r, documento, parcela, TDinheiro::deReais(total), TDinheiro::deReais(recebido)));
        if (f2601.isEmpty()) {
            QCOMPARE(p, QString());
            return;
        }
        // Converting to UTF-8 and reading byte by byte means any accent that slipped through fails
        // the ASCII check.
        const BrCode b = lerBrCode(p.toUtf8());
        QVERIFY2(b.erro.isEmpty(), qPrintable(b.erro + QStringLiteral(": ") + p));
        // f2601 was fetched already, so it is compared with QCOMPARE. QTEST fetches each of the
        // other columns by name.
        QCOMPARE(QString::fromLatin1(b.campos.value("26.01")), f2601);
        QTEST(QString::fromLatin1(b.campos.value("59")), "f59");
        QTEST(QString::fromLatin1(b.campos.value("60")), "f60");
        QTEST(QString::fromLatin1(b.campos.value("54")), "f54");
        QTEST(QString::fromLatin1(b.campos.value("62.05")), "f6205");
    }

    // Each installment of a document has its own transaction id, letters and digits only,
    // however long the document number and whatever its characters.
    void idsDasParcelasDistintos_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<int>("parcelas");
        QTest::newRow("acentos e número longo") << "Ç-çá 777 ABCDEFGHIJKLMNOPQRSTUVWXYZ" << 12;
        QTest::newRow("dígito no ponto do corte") << "ABCDEFGHIJKLMNOPQRSTU1VWXYZ" << 12;
        QTest::newRow("120 parcelas") << "PEDIDO-2025-000123456789" << 120;
        QTest::newRow("sem documento") << "" << 3;
    }
    void idsDasParcelasDistintos()
    {
        QFETCH(QString, documento);
        QFETCH(int, parcelas);
        // Unlike the reader's pattern, the three asterisks are not allowed here, because every
        // call passes an installment.
        static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9]{1,25}$"));
        QSet<QString> ids;
        // Installments are written "i/n" as the booklet writes them. "dígito no ponto do corte"
        // puts the digit "1" as the 22nd character, where a 21-character cut like the one in
        // payloadCampos falls. The set size proves no two ids collided after the cut.
        for (int i = 1; i <= parcelas; ++i) {
            const QString id = funcaoPix::idTransacao(documento, QStringLiteral("%1/%2").arg(i).arg(parcelas));
            QVERIFY2(valido.match(id).hasMatch(), qPrintable(id));
            ids.insert(id);
        }
        QCOMPARE(ids.size(), parcelas);
    }

    // Rows for the rounding to R$ 0,05: 10.11 goes down to 10.10, cents ending in 2 to 4 go up to
    // 5, and 17 goes up to 20. 100/3 = 33.333… becomes 33.35. The negative row expects its value
    // unchanged.
    void arredondamento_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("10,11 desce") << 10.11 << 10.10;
        QTest::newRow("10,12 sobe (em centavos inteiros)") << 10.12 << 10.15;
        QTest::newRow("10,13") << 10.13 << 10.15;
        QTest::newRow("10,14") << 10.14 << 10.15;
        QTest::newRow("10,17") << 10.17 << 10.20;
        QTest::newRow("37,50 fica") << 37.50 << 37.50;
        QTest::newRow("100/3") << 100.0 / 3 << 33.35;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("negativo") << -5.12 << -5.12;
    }
    void arredondamento()
    {
        QFETCH(double, valor);
        QFETCH(double, esperado);
        // QCOMPARE on doubles uses a fuzzy comparison, so 10.15 computed in binary still equals
        // the literal 10.15.
        QCOMPARE(TformProgramaGerador::Round_05(valor), esperado);
        // The cent-based function is checked only for positive values. The expected value is
        // turned into whole cents with llround: 33.35 × 100 gives 3335.
        if (valor > 0)
            QCOMPARE(TformProgramaGerador::arredondar05(TDinheiro::deReais(valor).centavos()), std::llround(esperado * 100));
    }

    // The first installment falls on the first date. "mensal fim de mês" shows that later dates
    // are counted from the first date, not from the previous one: 31 Jan, 28 Feb, then back to 31
    // Mar. The quarterly row likewise goes 30 Nov, 28 Feb, 30 May.
    void vencimentos_data()
    {
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<QList<QDate>>("esperado");
        QTest::newRow("mensal fim de mês") << QDate(2025, 1, 31) << 4
                                           << QList<QDate>{{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 31}};
        QTest::newRow("semanal") << QDate(2025, 3, 1) << 6 << QList<QDate>{{2025, 3, 1}, {2025, 3, 8}, {2025, 3, 15}};
        QTest::newRow("quinzenal") << QDate(2025, 3, 1) << 5 << QList<QDate>{{2025, 3, 1}, {2025, 3, 15}, {2025, 3, 29}};
        QTest::newRow("anual bissexto") << QDate(2024, 2, 29) << 0 << QList<QDate>{{2024, 2, 29}, {2025, 2, 28}};
        QTest::newRow("trimestral") << QDate(2025, 11, 30) << 2 << QList<QDate>{{2025, 11, 30}, {2026, 2, 28}, {2026, 5, 30}};
    }
    void vencimentos()
    {
        QFETCH(QDate, primeiro);
        QFETCH(int, intervalo);
        QFETCH(QList<QDate>, esperado);
        // The third argument is the installment number starting at 1, so i + 1 matches
        // esperado.at(i).
        for (int i = 0; i < esperado.size(); ++i)
            QCOMPARE(TformGeradorCarnes::vencimentoParcela(primeiro, intervalo, i + 1), esperado.at(i));
    }

    // The whole path: menu item, generator, booklet window, preview; the PDF reads as a
    // carnê and every QR code on it decodes to that installment's payload.
    void carneImpressoComPixQueDecodifica()
    {
        // With an empty city the printed payloads are expected to use the company's city, "SAO
        // PAULO", as built below.
        Cenario c;
        c.pix(QStringLiteral("financeiro@casapinheiro.com.br"), QString());
        QString previa;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            // The payer is typed in lower case. The PDF must show her as "MARIA DA SILVA", with
            // the client's CPF and address.
            preencherCarne(d, QStringLiteral("maria da silva"), QStringLiteral("3"), QStringLiteral("100"), QDate(2025, 1, 31));
            // The installment shown before confirming: 100 / 3 rounded to 0,05 is 33,35.
            previa = achar<QLineEdit>(d, "ed_valor_parcela")->text();
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        // Clicking opens the booklet dialog inside the generator. Its action confirms, and that
        // opens the preview, which the fixture exports as doc1.pdf.
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        // No message box of any kind was shown on the way.
        QCOMPARE(c.m.vistas().size(), 0);
        QCOMPARE(previa, QStringLiteral("R$ 33,35"));
        QCOMPARE(c.pdfs.size(), 1);

        const auto linhas = c.dados(QStringLiteral("SELECT REC_PARCELA, REC_DOCUMENTO, REC_DT_VENCIMENTO, REC_VR_TOTAL, "
                                                     "REC_OBS, REC_CONTA FROM RECEBER ORDER BY REC_CODIGO"));
        QCOMPARE(linhas.size(), 3);
        const QStringList datas = {"2025-01-31", "2025-02-28", "2025-03-31"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(linhas[i][0].toString(), QStringLiteral("%1/3").arg(i + 1));
            QCOMPARE(linhas[i][2].toString(), datas.at(i));
            // Each installment stores 33.35 even though 3 × 33.35 is 100.05; the rounding is not
            // spread to make the total exact.
            QCOMPARE(linhas[i][3].toDouble(), 33.35);
            QCOMPARE(linhas[i][4].toString(), QStringLiteral("trinta e três reais e trinta e cinco centavos"));
            QCOMPARE(linhas[i][5].toString().trimmed(), QStringLiteral("COMPRA PARCELADA"));
        }

        const QString t = textoPdf(c.pdfs.first());
        // The emission date is today's, so that text is built when the test runs.
        for (const QString &e : {QStringLiteral("CARNÊ DE PAGAMENTO"), QStringLiteral("MARIA DA SILVA"),
                                 QStringLiteral("123.456.789-09"), QStringLiteral("AV. BRASIL, 45"),
                                 QStringLiteral("COMERCIAL PINHEIRO LTDA"), QStringLiteral("11.222.333/0001-81"),
                                 QStringLiteral("trinta e três reais e trinta e cinco centavos"), QStringLiteral("31/01/2025"),
                                 QStringLiteral("28/02/2025"), QStringLiteral("31/03/2025"), QStringLiteral("R$ 33,35"),
                                 QStringLiteral("Pague com PIX"), QStringLiteral("Pagável no estabelecimento"),
                                 QStringLiteral("Assinatura do recebedor"), QStringLiteral("Emissão: ")
                                     + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))})
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));

        // The payload of each installment: trade name and the company's city without accents.
        QList<QByteArray> esperados;
        // The expected codes are built outside the booklet: key, trade name and company city
        // folded by hand, the document, the installment "i/3" and 33.35 each.
        for (int i = 1; i <= 3; ++i) {
            funcaoPix::Cobranca r;
            r.chave = QStringLiteral("financeiro@casapinheiro.com.br");
            r.nome = QStringLiteral("Casa Pinheiro Acai");
            r.cidade = QStringLiteral("SAO PAULO");
            esperados.append(funcaoPix::payload(uPix::cobranca(r, QStringLiteral("NF 1234"), QStringLiteral("%1/3").arg(i),
                                                               TDinheiro::deReais(33.35)))
                                 .toUtf8());
        }
        // Both lists are sorted because the codes are read page by page, not in installment order.
        QList<QByteArray> lidos = codigosQR(c.pdfs.first());
        std::sort(lidos.begin(), lidos.end());
        std::sort(esperados.begin(), esperados.end());
        QCOMPARE(lidos, esperados);
        for (const QByteArray &p : lidos) {
            const BrCode b = lerBrCode(p);
            QVERIFY2(b.erro.isEmpty(), qPrintable(b.erro));
            // The space in "NF 1234" is dropped from the id.
            QVERIFY(b.campos.value("62.05").startsWith("NF1234"));
            // Its "copia e cola" text is printed under the code.
            QVERIFY2(semEspacos(t).contains(semEspacos(QString::fromLatin1(p))), p.constData());
        }
    }

    // The 12 installments of a document whose number has accents and runs past the id's
    // length each print a code of their own, and every one reads.
    void carneDeDozeParcelasComCodigosDistintos()
    {
        // 1200 over 12 installments is exactly 100.00. The city is folded and cut to its 15 bytes,
        // "Sao Jose dos Ca".
        Cenario c;
        c.pix(QStringLiteral("+5511987654321"), QStringLiteral("São José dos Campos"));
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("MARIA DA SILVA"), QStringLiteral("12"), QStringLiteral("1200"), QDate(2025, 1, 10));
            // Typed after preencherCarne, so it replaces "NF 1234". Its non-ASCII letters go
            // through digitar's key-with-text path.
            digitar(achar<QLineEdit>(d, "ed_documento"), QStringLiteral("Ç-çá 777 ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QVERIFY2(c.m.vistas().isEmpty(), qPrintable(c.m.textos().join('|')));
        QCOMPARE(c.pdfs.size(), 1);
        const QList<QByteArray> lidos = codigosQR(c.pdfs.first());
        QCOMPARE(lidos.size(), 12);
        QSet<QByteArray> txids;
        for (const QByteArray &p : lidos) {
            const BrCode b = lerBrCode(p);
            QVERIFY2(b.erro.isEmpty(), qPrintable(b.erro + QStringLiteral(": ") + QString::fromLatin1(p)));
            QCOMPARE(b.campos.value("54"), QByteArray("100.00"));
            QCOMPARE(b.campos.value("60"), QByteArray("Sao Jose dos Ca"));
            txids.insert(b.campos.value("62.05"));
        }
        // Twelve different ids read back from the printed codes, not from the function alone as in
        // idsDasParcelasDistintos.
        QCOMPARE(txids.size(), 12);
    }

    // Without a PIX key nothing of PIX is printed; the promissory note and the trade bill
    // carry the guarantors and the IE of their models.
    void modelosSemPix_data()
    {
        // The index chosen in the ed_modelo combo: 1 and 2 are the two models this test prints.
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QStringList>("esperado");
        // The guarantor is typed in lower case and expected in upper case. 150 over 2 is 75 each.
        // The promissory note writes its dates in words; the trade bill writes them as dd/MM/yyyy.
        QTest::newRow("Promissória") << 1 << QStringList{"NOTA PROMISSÓRIA", "JOSE AVALISTA 111.444.777-35", "EMITENTE",
                                                         "PAGÁVEL EM", "SÃO PAULO/SP", "ASSINATURA DO EMITENTE",
                                                         "setenta e cinco reais", "10 de maio de 2025", "10 de junho de 2025"};
        QTest::newRow("Duplicata") << 2 << QStringList{"DUPLICATA", "IE:", "ISENTO", "Assinatura do sacado",
                                                       "setenta e cinco reais", "10/05/2025", "10/06/2025"};
    }
    void modelosSemPix()
    {
        QFETCH(int, modelo);
        QFETCH(QStringList, esperado);
        Cenario c;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            auto *m = achar<QComboBox>(d, "ed_modelo");
            m->setCurrentIndex(modelo);
            // isVisibleTo(d) tells whether the field would show with the dialog, independent of
            // whether the dialog window itself is on screen yet.
            QCOMPARE(achar<QLineEdit>(d, "ed_av1")->isVisibleTo(d), modelo == 1);
            QCOMPARE(achar<QLineEdit>(d, "ed_av2")->isVisibleTo(d), modelo == 1);
            QCOMPARE(achar<QLineEdit>(d, "ed_id")->isVisibleTo(d), modelo == 2);
            if (modelo == 1)
                digitar(achar<QLineEdit>(d, "ed_av1"), QStringLiteral("jose avalista 111.444.777-35"));
            else
                digitar(achar<QLineEdit>(d, "ed_id"), QStringLiteral("ISENTO"));
            preencherCarne(d, QStringLiteral("JOAO PEREIRA"), QStringLiteral("2"), QStringLiteral("150"), QDate(2025, 5, 10));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QCOMPARE(c.pdfs.size(), 1);
        const QString t = textoPdf(c.pdfs.first());
        for (const QString &e : esperado)
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));
        // This fixture never calls pix(), so no PIX text, domain or code may reach the page.
        QVERIFY(!t.contains(QStringLiteral("Pague com PIX")));
        QVERIFY(!t.contains(QStringLiteral("br.gov.bcb.pix")));
        QVERIFY(codigosQR(c.pdfs.first()).isEmpty());
        // The model is remembered for the next opening.
        QCOMPARE(TformProgramaGerador::lerEscolha(QStringLiteral("Carnes"), QStringLiteral("modelo_selecionado"), -1), modelo);
    }

    // A long trade name and a long company name wrap inside the carnê's headers, the stub's
    // and the slip's, on the carnê of the main books and on the generator's: every word
    // printed, none past its box.
    void cabecalhosDoCarneCabemNasCaixas()
    {
        // Two PDFs are checked: the main books' carnê printed from RECEBER, then the generator's
        // booklet. Each one's first-slip headers must hold the long names.
        Cenario c;
        const QString apelido = QStringLiteral("MAGAZINE MAXIMUS WWW ATACADISTA VAREJISTA MODERNA");
        const QString nome = QStringLiteral("COMERCIAL WMWM ALIMENTOS UTILIDADES DOMESTICAS IRMAOS FIGUEIREDO OLIVEIRA "
                                            "MAGALHAES BRAGANCA LTDA");
        c.b.executar(QStringLiteral("UPDATE EMPRESA SET EMP_APELIDO = ?, EMP_NOME = ?"), {apelido, nome});
        // One receivable row in the main database, so the main books' carnê report has a slip to
        // print.
        c.b.executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                    "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO) "
                                    "VALUES ('VENDA', '1/1', 'NF9', 1, ?, ?, ?, 150.1, 0, 1)"),
                     {QDate(2025, 3, 1), QTime(9, 0), QDate(2025, 4, 10)});
        // The dataset is reopened so the report sees the UPDATE made directly through the
        // database.
        formBanco->qEmpresa->close();
        formBanco->qEmpresa->open();
        formBanco->qReceber->close();
        formBanco->qReceber->setSQL(QStringLiteral("SELECT * FROM RECEBER"));
        formBanco->qReceber->open();
        TformModuloRelatorios rel;
        QVERIFY(rel.imprimir(TformModuloRelatorios::arqCarnes));
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("ANA"), QStringLiteral("1"), QStringLiteral("10"), QDate(2025, 5, 10));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QVERIFY2(c.m.vistas().isEmpty(), qPrintable(c.m.textos().join('|')));
        QCOMPARE(c.pdfs.size(), 2);
        // The first slip's header boxes on the page (10 mm margins): the stub's from its
        // frame's top to the "CANHOTO" line, the slip's between the logo and the title.
        const QList<QPair<QString, QRectF>> caixas = {{apelido, QRectF(QPointF(12, 11), QPointF(62, 20))},
                                                      {nome, QRectF(QPointF(90, 11), QPointF(154, 19.4))}};
        // Boxes in mm from the page's top left: the stub's name from x 12 to 62 and y 11 to 20,
        // the slip's company name from x 90 to 154 and y 11 to 19.4.
        for (const QString &pdf : c.pdfs) {
            const auto palavras = palavrasPdf(pdf);
            for (const auto &[texto, caixa] : caixas) {
                // A margin of 0.3 mm sideways and 0.5 mm up and down allows for glyph boxes
                // reaching slightly past the drawn area.
                const QRectF folga = caixa.adjusted(-0.3, -0.5, 0.3, 0.5);
                for (const QString &p : texto.split(QLatin1Char(' '))) {
                    // Only words whose top is above 22 mm count, which keeps the search in the
                    // first slip's header band. The first match found is the one checked.
                    auto it = std::find_if(palavras.cbegin(), palavras.cend(),
                                           [&](const auto &w) { return w.first == p && w.second.top() < 22; });
                    QVERIFY2(it != palavras.cend(), qPrintable(p + QStringLiteral(" não impresso em ") + pdf));
                    // QRectF::contains with a rectangle is true only when the whole word box lies
                    // inside.
                    QVERIFY2(folga.contains(it->second),
                             qPrintable(QStringLiteral("%1 em x %2..%3, y %4..%5 mm")
                                            .arg(p)
                                            .arg(it->second.left())
                                            .arg(it->second.right())
                                            .arg(it->second.top())
                                            .arg(it->second.bottom())));
                }
            }
        }
    }

    // The label "Estado" lists the codes; the interval clicked is remembered at once.
    void estadosEIntervaloLembrado()
    {
        // The generator opens the booklet twice. The action records which interval is checked each
        // time, clicks the "Estado" label, and picks the weekly interval, 6, without confirming.
        Cenario c;
        QStringList marcados;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            // The seven interval buttons are Intervalo_0 to Intervalo_6.
            for (int i = 0; i < 7; ++i)
                if (d->findChild<QRadioButton *>(QStringLiteral("Intervalo_%1").arg(i))->isChecked())
                    marcados.append(QString::number(i));
            QTest::mouseClick(achar<QLabel>(d, "lb_estado"), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QRadioButton *>(QStringLiteral("Intervalo_6")), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) {
            QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton);
            QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton);
        });
        // The first opening shows the default 4. The second shows 6, so the click was saved
        // without any confirmation.
        QCOMPARE(marcados, (QStringList{"4", "6"}));
        // One message per click on the label, both listing the states.
        QCOMPARE(c.m.vistas().size(), 2);
        QCOMPARE(c.m.vistas().first().tipo, mensagem::Tipo::Simples);
        const QStringList linhas = c.m.vistas().first().texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // 27 non-empty lines, one "code=name" pair each.
        QCOMPARE(linhas.size(), 27);
        QCOMPARE(linhas.first(), QStringLiteral("AC=Acre"));
        QCOMPARE(linhas.at(25), QStringLiteral("SE=Sergipe"));
    }

    // Refusals leave the last booklet as it was; 120 installments are accepted.
    void confirmacaoRecusada_data()
    {
        // Each row is the single message expected when confirming with those values, after a valid
        // booklet has already been printed.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem nome") << "" << "3" << "100" << "Informe o nome.";
        QTest::newRow("sem parcelas") << "ANA" << "0" << "100" << "Informe a quantidade de parcelas!";
        QTest::newRow("sem total") << "ANA" << "3" << "0" << "Informe o valor total!";
        // 120 installments are the most accepted; this row asks for one more.
        QTest::newRow("121 parcelas") << "ANA" << "121" << "100"
                                      << "Desculpe, mas 120 parcelas já dá 10 anos.\n\nTenho certeza que você não precisa mais que isso!";
        QTest::newRow("total ilegível") << "ANA" << "3" << "-" << "\"-\" não é um valor válido para o campo \"Valor Total\".";
        // Both limit messages come from funcaoMoeda with the label of the field at fault.
        QTest::newRow("total além da coluna") << "ANA" << "3" << "99999999999999999999"
                                              << funcaoMoeda::mensagemLimite(QStringLiteral("Valor Total"));
        // With one installment, the installment equals the total rounded to 0,05. This row expects
        // the limit message for the installment's label, not the total's.
        QTest::newRow("parcela além da coluna") << "ANA" << "1" << "9.999.999.999.999,99"
                                                << funcaoMoeda::mensagemLimite(QStringLiteral("Valor da Parcela"));
        // R$ 0,01 over 3 installments is a third of a cent, which rounds to R$ 0,00.
        QTest::newRow("parcela de R$ 0,00")
            << "ANA" << "3" << "0,01"
            << "Com este valor total e esta quantidade de parcelas, cada parcela ficaria em R$ 0,00. Aumente o valor "
               "total ou diminua a quantidade de parcelas.";
    }
    void confirmacaoRecusada()
    {
        QFETCH(QString, nome);
        QFETCH(QString, parcelas);
        QFETCH(QString, total);
        QFETCH(QString, mensagem);
        Cenario c;
        bool primeiro = true;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            // The first pass prints a valid booklet of 2 × 25,00. The same dialog is then filled
            // again with the row's values and confirmed.
            if (primeiro) {
                preencherCarne(d, QStringLiteral("ANA"), QStringLiteral("2"), QStringLiteral("50"), QDate(2025, 5, 10));
                QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
                primeiro = false;
            }
            // Messages from the valid confirmation are dropped, so only the refusal is compared.
            c.m.limpar();
            preencherCarne(d, nome, parcelas, total, QDate(2025, 5, 10));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
            // After a refusal the button keeps its text.
            QCOMPARE(achar<QPushButton>(d, "bntConfirmar")->text(), QStringLiteral("CONFIRMAR E IMPRIMIR"));
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QCOMPARE(c.m.textos(), QStringList{mensagem});
        // Still only the first PDF, and the receivables table still holds its two installments.
        QCOMPARE(c.pdfs.size(), 1);
        QCOMPARE(c.dados(QStringLiteral("SELECT COUNT(*) FROM RECEBER")).first().first().toInt(), 2);
    }

    // The total, pasted as it was copied, reads as in every money field of the program; the
    // preview, the stored installments and the printed ones agree to the cent.
    void valorTotalLidoComoNosOutrosCampos_data()
    {
        // "1.000,50" over 2 gives 500,25, already a multiple of 0,05. "12.5" is read with a dot
        // decimal. "0,04" rounds up to 0,05.
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QString>("previa");
        QTest::addColumn<double>("parcela");
        QTest::addColumn<QString>("extenso");
        QTest::newRow("milhar com ponto") << "1.000,50" << "2" << "R$ 500,25" << 500.25
                                          << "quinhentos reais e vinte e cinco centavos";
        QTest::newRow("ponto decimal") << "12.5" << "1" << "R$ 12,50" << 12.5 << "doze reais e cinquenta centavos";
        QTest::newRow("quatro centavos sobem") << "0,04" << "1" << "R$ 0,05" << 0.05 << "cinco centavos";
    }
    void valorTotalLidoComoNosOutrosCampos()
    {
        QFETCH(QString, total);
        QFETCH(QString, parcelas);
        QFETCH(double, parcela);
        QFETCH(QString, extenso);
        Cenario c;
        QString previa;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            // The total is typed as "0" first, then replaced by pasting into the fully selected
            // field.
            preencherCarne(d, QStringLiteral("ANA"), parcelas, QStringLiteral("0"), QDate(2025, 5, 10));
            auto *campo = achar<QLineEdit>(d, "ed_valor_total");
            QGuiApplication::clipboard()->setText(total);
            campo->setFocus();
            campo->selectAll();
            // Ctrl+V as a keyboard sends it: its text is the control character, not a letter.
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
            // The pasted text is kept exactly as copied, without being reformatted on entry.
            QCOMPARE(campo->text(), total);
            previa = achar<QLineEdit>(d, "ed_valor_parcela")->text();
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QVERIFY2(c.m.vistas().isEmpty(), qPrintable(c.m.textos().join('|')));
        QTEST(previa, "previa");
        const auto r = c.dados(QStringLiteral("SELECT REC_VR_TOTAL, REC_OBS FROM RECEBER"));
        QCOMPARE(r.size(), parcelas.toInt());
        for (const auto &l : r)
            QCOMPARE(TDinheiro::deVariant(l.at(0)), TDinheiro::deReais(parcela));
        QCOMPARE(c.pdfs.size(), 1);
        const QString t = textoPdf(c.pdfs.first());
        // The preview's amount without "R$ " must appear on the printed page.
        QVERIFY2(t.contains(QString(previa).remove(QStringLiteral("R$ "))), qPrintable(t));
        QVERIFY2(t.contains(extenso), qPrintable(t));
    }

    // 1200 over 120 installments is 10,00 each. Monthly from 10 Jan 2025, the 120th installment
    // falls 119 months later, on 10 Dec 2034.
    void centoEVinteParcelasAceitas()
    {
        Cenario c;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("ANA"), QStringLiteral("120"), QStringLiteral("1200"), QDate(2025, 1, 10));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QVERIFY(c.m.vistas().isEmpty());
        const auto r = c.dados(QStringLiteral("SELECT COUNT(*), MAX(REC_DT_VENCIMENTO), MIN(REC_VR_TOTAL), MAX(REC_PARCELA) "
                                                "FROM RECEBER"));
        QCOMPARE(r.first().at(0).toInt(), 120);
        QCOMPARE(r.first().at(1).toString(), QStringLiteral("2034-12-10"));
        QCOMPARE(r.first().at(2).toDouble(), 10.0);
        QCOMPARE(c.pdfs.size(), 1);
    }

    // A corrected amount is printed with its own words, and stored.
    void edicaoAntesDeImprimir()
    {
        // Ticking checkEditar makes confirming open the edit window before printing. There the
        // second installment, row 1 of the grid, gets a new amount and due date.
        Cenario c;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("ANA"), QStringLiteral("3"), QStringLiteral("100"), QDate(2025, 5, 10));
            QTest::mouseClick(achar<QCheckBox>(d, "checkEditar"), Qt::LeftButton);
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.acoes.insert(QStringLiteral("TformGeradorCarnesEditar"), [&](QDialog *d) {
            auto *grade = achar<QTableWidget>(d, "DBGrid1");
            QCOMPARE(grade->rowCount(), 3);
            QTest::mouseClick(achar<QPushButton>(d, "bntProximo"), Qt::LeftButton);
            QCOMPARE(grade->currentRow(), 1);
            // bntEditar makes the fields editable; bntGravar saves the row; bntFinalizar closes
            // the window and goes on to print.
            QTest::mouseClick(achar<QPushButton>(d, "bntEditar"), Qt::LeftButton);
            digitar(achar<QLineEdit>(d, "ed_vr_total"), QStringLiteral("29,30"));
            digitar(achar<QLineEdit>(d, "ed_dt_vencimento"), QStringLiteral("20/06/2025"));
            QTest::mouseClick(achar<QPushButton>(d, "bntGravar"), Qt::LeftButton);
            QTest::mouseClick(achar<QPushButton>(d, "bntFinalizar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QVERIFY(c.m.vistas().isEmpty());
        const auto r = c.dados(QStringLiteral("SELECT REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_OBS FROM RECEBER ORDER BY REC_CODIGO"));
        // Only the edited installment changes; its amount in words is stored again to match 29,30.
        QCOMPARE(r.at(1).at(0).toString(), QStringLiteral("2025-06-20"));
        QCOMPARE(r.at(1).at(1).toDouble(), 29.30);
        QCOMPARE(r.at(1).at(2).toString(), QStringLiteral("vinte e nove reais e trinta centavos"));
        // The third installment keeps 33.35. The others are not recomputed to bring the total back
        // to 100.
        QCOMPARE(r.at(2).at(1).toDouble(), 33.35);
        const QString t = textoPdf(c.pdfs.first());
        QVERIFY(t.contains(QStringLiteral("vinte e nove reais e trinta centavos")));
        QVERIFY(t.contains(QStringLiteral("20/06/2025")));
        QVERIFY(t.contains(QStringLiteral("29,30")));
    }

    // A corrected amount is read as every money field reads it: one beyond the column or
    // of no cent is refused, and the booklet keeps its amounts.
    void edicaoRecusada_data()
    {
        // "0,004" is below one cent. The message names the installment in the edited row, 2/3.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("além da coluna") << "99999999999999999999" << funcaoMoeda::mensagemLimite(QStringLiteral("Vr. Total"));
        QTest::newRow("abaixo do centavo") << "0,004"
                                           << "Verifique a parcela 2/3: informe uma data (dd/mm/aaaa) e um valor maior que zero.";
    }
    void edicaoRecusada()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        Cenario c;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("ANA"), QStringLiteral("3"), QStringLiteral("100"), QDate(2025, 5, 10));
            QTest::mouseClick(achar<QCheckBox>(d, "checkEditar"), Qt::LeftButton);
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.acoes.insert(QStringLiteral("TformGeradorCarnesEditar"), [&](QDialog *d) {
            QTest::mouseClick(achar<QPushButton>(d, "bntProximo"), Qt::LeftButton);
            QTest::mouseClick(achar<QPushButton>(d, "bntEditar"), Qt::LeftButton);
            digitar(achar<QLineEdit>(d, "ed_vr_total"), valor);
            QTest::mouseClick(achar<QPushButton>(d, "bntGravar"), Qt::LeftButton);
            QTest::mouseClick(achar<QPushButton>(d, "bntFinalizar"), Qt::LeftButton);
            // After the refusal and the attempt to finish, the grid stays on the installment at
            // fault.
            QCOMPARE(achar<QTableWidget>(d, "DBGrid1")->currentRow(), 1);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QCOMPARE(c.m.textos(), QStringList{mensagem});
        QCOMPARE(c.m.vistas().first().tipo, mensagem::Tipo::Aviso);
        // Every stored installment keeps the 33.35 computed from 100 / 3.
        for (const auto &l : c.dados(QStringLiteral("SELECT REC_VR_TOTAL FROM RECEBER")))
            QCOMPARE(l.at(0).toDouble(), 33.35);
    }

    // A receipt for one payer then a booklet for another: the generator keeps one payer row,
    // the second one. The receipt reads as a receipt and is numbered from the table.
    void reciboEDepoisCarneGuardamUmPagador()
    {
        // The receipt and the booklet run in one generator session. The generator's own CLIENTES
        // table, read through dados and not the main one filled by the fixture, must end with only
        // the booklet's payer.
        Cenario c;
        QString extenso;
        c.acoes.insert(QStringLiteral("TformModuloRecibo"), [&](QDialog *d) {
            // The number offered on an empty receipts table is 1.
            QCOMPARE(achar<QLineEdit>(d, "ed_numero")->text(), QStringLiteral("1"));
            digitar(achar<QComboBox>(d, "ed_nome"), QStringLiteral("Maria da Silva"));
            digitar(achar<QLineEdit>(d, "ed_valor"), QStringLiteral("2456,5"));
            extenso = achar<QLineEdit>(d, "DBEdit9")->text();
            // Typing the registered client's name fills her CPF.
            QCOMPARE(achar<QLineEdit>(d, "ed_doc_fin")->text(), QStringLiteral("123.456.789-09"));
            digitar(achar<QLineEdit>(d, "ed_referente"), QStringLiteral("compra de moveis"));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("PEDRO NINGUEM"), QStringLiteral("1"), QStringLiteral("10"), QDate(2025, 5, 10));
            // A payer who is not registered leaves the document field empty.
            QCOMPARE(achar<QLineEdit>(d, "ed_doc_fin")->text(), QString());
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) {
            QTest::mouseClick(g->bntRecibo, Qt::LeftButton);
            QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton);
        });
        QVERIFY2(c.m.vistas().isEmpty(), qPrintable(c.m.textos().join('|')));
        QCOMPARE(extenso, QStringLiteral("dois mil, quatrocentos e cinquenta e seis reais e cinquenta centavos"));
        const auto clientes = c.dados(QStringLiteral("SELECT CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO FROM CLIENTES"));
        QCOMPARE(clientes.size(), 1);
        QCOMPARE(clientes.first().at(0).toString(), QStringLiteral("PEDRO NINGUEM"));
        QCOMPARE(clientes.first().at(1).toString(), QString());
        QCOMPARE(clientes.first().at(2).toString(), QString());
        const auto recibos = c.dados(QStringLiteral("SELECT RECIBO_NUMERO, RECIBO_VALOR, RECIBO_REFERENTE FROM RECIBOS"));
        QCOMPARE(recibos.size(), 1);
        QCOMPARE(recibos.first().at(0).toInt(), 1);
        QCOMPARE(recibos.first().at(1).toDouble(), 2456.5);
        // The receipt's preview is exported first and the booklet's second, so pdfs.first() is the
        // receipt.
        QCOMPARE(c.pdfs.size(), 2);
        const QString t = textoPdf(c.pdfs.first());
        // The number is printed padded to six digits and the amount with a thousands dot.
        for (const QString &e : {QStringLiteral("RECIBO"), QStringLiteral("000001"), QStringLiteral("R$ 2.456,50"),
                                 QStringLiteral("MARIA DA SILVA"), QStringLiteral("123.456.789-09"),
                                 QStringLiteral("dois mil, quatrocentos e cinquenta e seis reais e cinquenta centavos"),
                                 QStringLiteral("compra de moveis"), QStringLiteral("COMERCIAL PINHEIRO LTDA"),
                                 QStringLiteral("11.222.333/0001-81"), QStringLiteral("Assinatura do emitente"),
                                 QStringLiteral("SÃO PAULO/SP, ")})
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));
    }

    // Numbers come from the table: after 57 comes 58, also when a lower number was typed
    // by hand later; a deleted last receipt's number is not given again; closing without
    // confirming stores nothing and offers the same number next time.
    void numeracaoDosRecibos()
    {
        // Each call sets the receipt action and opens the generator, which opens one receipt.
        // Trace: empty table offers 1; then 2 (stored as 57 by hand); then 58 (stored as 5); then
        // 58 again, because 57 is still the highest; after 58 is deleted it offers 59; closing
        // unconfirmed stores nothing, so 59 is offered again.
        Cenario c;
        QStringList oferecidos;
        auto emitir = [&](const QString &numeroManual, bool confirmar) {
            // The number and the flag are captured by value because the action stays in the
            // fixture after emitir returns. `c` and `oferecidos` live for the whole test.
            c.acoes.insert(QStringLiteral("TformModuloRecibo"), [&, numeroManual, confirmar](QDialog *d) {
                oferecidos.append(achar<QLineEdit>(d, "ed_numero")->text());
                if (!numeroManual.isEmpty()) {
                    // Ticking ChecaManual must make the number field editable before the
                    // hand-typed number goes in.
                    QTest::mouseClick(achar<QCheckBox>(d, "ChecaManual"), Qt::LeftButton);
                    QVERIFY(!achar<QLineEdit>(d, "ed_numero")->isReadOnly());
                    digitar(achar<QLineEdit>(d, "ed_numero"), numeroManual);
                }
                digitar(achar<QComboBox>(d, "ed_nome"), QStringLiteral("CLIENTE AVULSO"));
                digitar(achar<QLineEdit>(d, "ed_valor"), QStringLiteral("10"));
                digitar(achar<QLineEdit>(d, "ed_referente"), QStringLiteral("SERVICO"));
                if (confirmar)
                    QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
            });
            c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntRecibo, Qt::LeftButton); });
        };
        emitir(QString(), true);                 // 1
        emitir(QStringLiteral("57"), true);
        emitir(QStringLiteral("5"), true);
        emitir(QString(), true);                 // 58
        // The delete runs on the generator's data file, where the receipts are stored.
        c.dados(QStringLiteral("DELETE FROM RECIBOS WHERE RECIBO_NUMERO = 58"));
        emitir(QString(), false);                // offered 59, not stored
        emitir(QString(), true);                 // 59 again
        QVERIFY(c.m.vistas().isEmpty());
        QCOMPARE(oferecidos, (QStringList{"1", "2", "58", "58", "59", "59"}));
        QVector<int> numeros;
        for (const auto &l : c.dados(QStringLiteral("SELECT RECIBO_NUMERO FROM RECIBOS ORDER BY RECIBO_CODIGO")))
            numeros.append(l.first().toInt());
        QCOMPARE(numeros, (QVector<int>{1, 57, 5, 59}));
    }

    // Each row leaves exactly one field empty or unreadable. An impossible date such as 31/02 gets
    // the same message as a missing one, and a value below a cent the same as zero.
    void reciboRecusado_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("referente");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("nome") << "" << "10" << "01/02/2025" << "X" << "Informe o nome.";
        QTest::newRow("valor") << "ANA" << "0" << "01/02/2025" << "X" << "Informe o valor do recibo";
        QTest::newRow("data") << "ANA" << "10" << "" << "X" << "Informe a data.";
        QTest::newRow("data inválida") << "ANA" << "10" << "31/02/2025" << "X" << "Informe a data.";
        QTest::newRow("referente") << "ANA" << "10" << "01/02/2025" << "" << "Informe o campo Referente.";
        QTest::newRow("valor além da coluna") << "ANA" << "99999999999999999999" << "01/02/2025" << "X"
                                              << funcaoMoeda::mensagemLimite(QStringLiteral("Valor do Recibo"));
        QTest::newRow("valor abaixo do centavo") << "ANA" << "0,004" << "01/02/2025" << "X" << "Informe o valor do recibo";
    }
    void reciboRecusado()
    {
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        QFETCH(QString, data);
        QFETCH(QString, referente);
        Cenario c;
        c.acoes.insert(QStringLiteral("TformModuloRecibo"), [&](QDialog *d) {
            digitar(achar<QComboBox>(d, "ed_nome"), nome);
            digitar(achar<QLineEdit>(d, "ed_valor"), valor);
            auto *ed = achar<QLineEdit>(d, "ed_data");
            ed->setFocus();
            ed->clear();
            // The slashes are removed, so only the digits are typed: "31/02/2025" becomes
            // "31022025".
            QTest::keyClicks(ed, QString(data).remove(QLatin1Char('/')));
            digitar(achar<QLineEdit>(d, "ed_referente"), referente);
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntRecibo, Qt::LeftButton); });
        // The first message must be the row's, and exactly one warning is shown. No preview was
        // exported and no receipt was stored.
        QTEST(c.m.textos().value(0), "mensagem");
        QCOMPARE(c.m.vistas().size(), 1);
        QCOMPARE(c.m.vistas().first().tipo, mensagem::Tipo::Aviso);
        QVERIFY(c.pdfs.isEmpty());
        QCOMPARE(c.dados(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")).first().first().toInt(), 0);
    }

    // Change = received − sale: 50 − 32,50 = 17,50; 7,50 − 10 = −2,50; 2000 − 1234,56 = 765,44.
    // The labels have no space after "R$" and use thousands dots.
    void calcularTroco_data()
    {
        QTest::addColumn<QString>("venda");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("troco");
        QTest::addColumn<QString>("vendaRecebido");
        QTest::newRow("troco") << "32,50" << "50" << "R$17,50" << "R$50,00 - R$32,50";
        QTest::newRow("falta") << "10" << "7,50" << "R$-2,50" << "R$7,50 - R$10,00";
        QTest::newRow("milhar") << "1234,56" << "2000" << "R$765,44" << "R$2.000,00 - R$1.234,56";
    }
    void calcularTroco()
    {
        QFETCH(QString, venda);
        QFETCH(QString, recebido);
        Cenario c;
        c.acoes.insert(QStringLiteral("TformModuloCalcularTroco"), [&](QDialog *d) {
            auto *v = achar<QLineEdit>(d, "edVenda");
            auto *r = achar<QLineEdit>(d, "edRecebido");
            // The sale field has focus when the window opens, and Return moves focus to the
            // received field.
            QVERIFY(v->hasFocus());
            QTest::keyClicks(v, venda);
            QTest::keyClick(v, Qt::Key_Return);
            QVERIFY(r->hasFocus());
            QTest::keyClicks(r, recebido);
            // The labels are already up to date as the received amount is typed, with no Return
            // pressed.
            QTEST(achar<QLabel>(d, "lb_troco")->text(), "troco");
            QTEST(achar<QLabel>(d, "lbVendaRecebido")->text(), "vendaRecebido");
            // Leaving writes the amount with its prefix and no thousands dots.
            QVERIFY(v->text().startsWith(QStringLiteral("R$ ")));
            // The sale field was left at the Return, so it has been rewritten by now: prefix with
            // a space, no thousands dot even for 1234,56.
            QVERIFY(!v->text().contains(QLatin1Char('.')));
            // Clearing one field empties the change, the amounts line stays.
            r->selectAll();
            // Emptying the received field clears the change label, while the line with both
            // amounts keeps its last text.
            QTest::keyClick(r, Qt::Key_Backspace);
            QCOMPARE(achar<QLabel>(d, "lb_troco")->text(), QString());
            QTEST(achar<QLabel>(d, "lbVendaRecebido")->text(), "vendaRecebido");
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->btnCalcularTroco, Qt::LeftButton); });
        QVERIFY(c.m.vistas().isEmpty());
    }

    // The change window is opened on its own, outside the generator, and made active so focus
    // changes reach its fields.
    void trocoRecusaTeclas()
    {
        TformModuloCalcularTroco f;
        // Collects the messages shown while it exists, read back with textos().
        Mensagens m;
        f.show();
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        f.edVenda->setFocus();
        // Money fields keep every key typed: the reading refuses, never the keyboard.
        QTest::keyClicks(f.edVenda, QStringLiteral("R$1.2,3,4-"));
        // Nothing typed is filtered out: letters, several commas and a minus sign all stay in the
        // field.
        QCOMPARE(f.edVenda->text(), QStringLiteral("R$1.2,3,4-"));
        f.edVenda->clear();
        QTest::keyClicks(f.edVenda, QStringLiteral("-5"));
        QCOMPARE(f.edVenda->text(), QStringLiteral("-5"));
        f.edVenda->clear();
        f.edRecebido->setFocus();
        // Across the whole sequence, exactly one warning is recorded by the time focus leaves the
        // sale field.
        QCOMPARE(m.textos(), QStringList{QStringLiteral("ATENÇÃO: Valor parece inválido.")});
    }

    // The receivables documents of the main books ask, in their codes, for what remains open:
    // none for an installment received in full or of no amount, the rest of a partly received
    // one, the whole of an open one; every code reads, name and city in plain ASCII.
    void documentosDoContasReceberPedemOEmAberto()
    {
        // The main books' three receivables documents are printed for one document with four
        // installments. Only the partly received and the open installments may carry a code.
        Cenario c;
        c.pix(QStringLiteral("11.222.333/0001-81"), QStringLiteral("São José dos Campos"));
        // Folded and cut to 25 bytes, this trade name becomes "Panificacao Irmaos Acai &".
        c.b.executar(QStringLiteral("UPDATE EMPRESA SET EMP_APELIDO = ?"), {QStringLiteral("Panificação Irmãos Açaí & Companhia")});
        TformModuloRelatorios rel;
        // 1/4 fully received and 4/4 of zero amount get no code. 2/4 leaves 100 − 40,50 = 59,50.
        // 3/4 has a NULL amount received and is charged in full, 100,00.
        const QList<QVariantList> parcelas = {{QStringLiteral("1/4"), 100.0, 100.0},
                                              {QStringLiteral("2/4"), 100.0, 40.5},
                                              {QStringLiteral("3/4"), 100.0, QVariant()},
                                              {QStringLiteral("4/4"), 0.0, 0.0}};
        for (const QVariantList &p : parcelas)
            c.b.executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, "
                                        "REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO, "
                                        "REC_FUNCIONARIO) VALUES ('VENDA', ?, 'NF9', 1, ?, ?, ?, ?, ?, 1)"),
                         {p.at(0), QDate(2025, 3, 1), QTime(9, 0), QDate(2025, 4, 10), p.at(1), p.at(2)});
        // The main datasets are reopened so the reports see the rows just inserted. Receivables
        // are sorted by installment.
        formBanco->qClientes->close();
        formBanco->qClientes->setSQL(QStringLiteral("SELECT * FROM CLIENTES"));
        formBanco->qClientes->open();
        formBanco->qReceber->close();
        formBanco->qReceber->setSQL(QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_PARCELA"));
        formBanco->qReceber->open();
        // Each report exports a new preview, so pdfs.last() is always that report's PDF.
        for (const QString &arq : {TformModuloRelatorios::arqCarnes, TformModuloRelatorios::arqPromissoria,
                                   TformModuloRelatorios::arqDuplicata}) {
            QVERIFY(rel.imprimir(arq));
            // A set of (amount, id) pairs, so the order in which the codes were read does not
            // matter.
            QSet<QPair<QByteArray, QByteArray>> cobrado;
            for (const QByteArray &p : codigosQR(c.pdfs.last())) {
                const BrCode b = lerBrCode(p);
                QVERIFY2(b.erro.isEmpty(), qPrintable(arq + QStringLiteral(": ") + b.erro + QStringLiteral(": ") + QString::fromLatin1(p)));
                QCOMPARE(b.campos.value("26.01"), QByteArray("11222333000181"));
                QCOMPARE(b.campos.value("59"), QByteArray("Panificacao Irmaos Acai &"));
                QCOMPARE(b.campos.value("60"), QByteArray("Sao Jose dos Ca"));
                cobrado.insert({b.campos.value("54"), b.campos.value("62.05")});
            }
            // The ids are "NF9" plus the installment's digits: "2/4" gives NF924 and "3/4" gives
            // NF934.
            QCOMPARE(cobrado, (QSet<QPair<QByteArray, QByteArray>>{{"59.50", "NF924"}, {"100.00", "NF934"}}));
            const QString t = textoPdf(c.pdfs.last());
            // Two codes on the page means two "Pague com PIX" captions.
            QCOMPARE(t.count(QStringLiteral("Pague com PIX")), 2);
            QVERIFY(t.contains(QStringLiteral("cem reais")));
        }
        QVERIFY(c.m.vistas().isEmpty());
    }

    // The data file is made beside the program when missing, and tables it lacks are made again.
    void arquivoDeDadosRefeito()
    {
        // The generator's data file is made the first time the generator opens, and a table
        // dropped from it is made again on the next opening.
        Cenario c;
        const QString arq = c.b.pasta().caminho() + QStringLiteral("gerador_dados.db3");
        QVERIFY(!QFile::exists(arq));
        // An action that does nothing: opening the generator is enough to create the file.
        c.gerador([](TformProgramaGerador *) {});
        QVERIFY(QFile::exists(arq));
        c.dados(QStringLiteral("DROP TABLE RECIBOS"));
        QVERIFY(c.dados(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'RECIBOS'")).isEmpty());
        qlonglong numero = 0;
        // The rebuilt receipts table is empty, so the next number is 1.
        c.gerador([&](TformProgramaGerador *g) { numero = g->proximoNumeroRecibo(); });
        QCOMPARE(numero, 1LL);
        QCOMPARE(c.dados(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'RECIBOS'")).size(), 1);
        QVERIFY(c.m.vistas().isEmpty());
    }
};

QTEST_MAIN(TstGerador)
#include "tst_gerador.moc"
