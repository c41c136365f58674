// Reading bank statements: the sample files are shaped like the banks' own exports.
#include "bank/uExtratoArquivo.h"
#include "bank/uLeitorCsv.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Reads a sample from the directory named by TQ_AMOSTRAS_EXTRATO, given at build time. A missing
// sample stops the whole run with qFatal, so a case never fails for a missing file while seeming
// to test the reader.
QByteArray amostra(const QString &nome)
{
    QFile f(QStringLiteral(TQ_AMOSTRAS_EXTRATO "/") + nome);
    if (!f.open(QIODevice::ReadOnly)) qFatal("amostra %s ausente", qPrintable(nome));
    return f.readAll();
}

// Returns a copy of the sample with every `de` replaced by `para`. It stops the run if `de` is
// absent, so a case that expects a refusal never runs on an unchanged sample and passes for the
// wrong reason. `d` is taken by value, so the caller's array keeps its bytes.
QByteArray trocar(QByteArray d, const QByteArray &de, const QByteArray &para)
{
    if (!d.contains(de)) qFatal("amostra sem \"%s\"", de.constData());
    return d.replace(de, para);
}

// One movement of an OFX 1.x statement; a null id leaves <FITID> out.
QByteArray trn(const char *data, const char *valor, const char *id, const QByteArray &memo)
{
    // The leaf tags (TRNTYPE, DTPOSTED, TRNAMT, FITID, MEMO) are left unclosed, with CRLF after
    // each. Example: trn("20261201", "10.00", "1", "A") yields <STMTTRN>, OTHER, the date, the
    // amount, <FITID>1, <MEMO>A and </STMTTRN>.
    QByteArray t = QByteArray("<STMTTRN>\r\n<TRNTYPE>OTHER\r\n<DTPOSTED>") + data + "\r\n<TRNAMT>" + valor + "\r\n";
    if (id)
        t += QByteArray("<FITID>") + id + "\r\n";
    return t + "<MEMO>" + memo + "\r\n</STMTTRN>\r\n";
}

QByteArray conta(const char *banco, const char *conta, const QByteArray &movimentos, const char *tipo = "STMTRS")
{
    // With "CCSTMTRS" the account block is CCACCTFROM, which holds only ACCTID, so `banco` is not
    // used. Any other `tipo` gives BANKACCTFROM with BANKID and ACCTID. CURDEF is always BRL.
    const bool cartao = QByteArray(tipo) == "CCSTMTRS";
    return QByteArray("<STMTTRNRS>\r\n<TRNUID>1\r\n<") + tipo + ">\r\n<CURDEF>BRL\r\n"
        + (cartao ? QByteArray("<CCACCTFROM>\r\n<ACCTID>") + conta + "\r\n</CCACCTFROM>\r\n"
                  : QByteArray("<BANKACCTFROM>\r\n<BANKID>") + banco + "\r\n<ACCTID>" + conta + "\r\n</BANKACCTFROM>\r\n")
        + "<BANKTRANLIST>\r\n" + movimentos + "</BANKTRANLIST>\r\n</" + tipo + ">\r\n</STMTTRNRS>\r\n";
}

// An OFX 1.x file as Brazilian banks export it: SGML header, leaf tags left open, CRLF.
QByteArray ofx(const QByteArray &contas)
{
    return QByteArray("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
                      "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n")
        + contas + "</BANKMSGSRSV1>\r\n</OFX>\r\n";
}

// One checking account at bank "0341", account "56789-0". That is why the expected lines in
// comoOsBancosEscrevem start with "56789-0".
QByteArray ofx1(const QByteArray &movimentos) { return ofx(conta("0341", "56789-0", movimentos)); }

// Each line read as "account|date|cents|description|document|id".
QString linhasLidas(const TLeituraExtrato &r)
{
    // Walks r.contas(), so a file with several accounts lists the lines of each account in turn.
    // The date is ISO, as in "2026-12-01". An empty field leaves two bars side by side:
    // "TARIFA||1" means no document and id "1".
    QStringList t;
    for (const TExtrato &e : r.contas())
        for (const TLinhaExtrato &l : e.linhas)
            t << QStringList{l.conta, l.data.toString(Qt::ISODate), QString::number(l.valor.centavos()), l.descricao, l.documento,
                             l.idBanco}
                     .join(u'|');
    return t.join(u'\n');
}

// The bytes written to a file in `pasta`, for the reader to open.
QString noDisco(const QTemporaryDir &pasta, const QByteArray &dados)
{
    // Always writes the fixed name "extrato". A short or failed write stops the run. The returned
    // path is valid only while `pasta` lives, because QTemporaryDir deletes its folder when
    // destroyed; the callers keep `pasta` as a local of the test.
    const QString caminho = pasta.filePath(QStringLiteral("extrato"));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
        qFatal("não foi possível escrever %s", qPrintable(caminho));
    return caminho;
}

// The line of the file where `marca` starts.
int linhaDe(const QByteArray &dados, const QByteArray &marca)
{
    const int i = dados.indexOf(marca);
    if (i < 0)
        qFatal("sem \"%s\"", marca.constData());
    return dados.left(i).count('\n') + 1;
}

} // namespace

// QtTest runs every private slot as a test. A slot named X_data fills a table, and X then runs
// once per row, fetching each column by name with QFETCH.
class TesteExtrato : public QObject
{
    Q_OBJECT
private slots:
    void lerValor_data();
    void lerValor();
    void arquivos_data();
    void arquivos();
    void linhas_data();
    void linhas();
    void recusados_data();
    void recusados();
    void csvComMapa();
    void csvColunaDC();
    void codificacaoMisturada();
    void comoOsBancosEscrevem_data();
    void comoOsBancosEscrevem();
    void recusadosDizendoALinha_data();
    void recusadosDizendoALinha();
    void arquivosQueNaoSaoExtratos_data();
    void arquivosQueNaoSaoExtratos();
    void saldoDoCsvMaisNovoPrimeiro();
};

// An empty "decimal" means the separator is not given and must be inferred. A "," or "." gives the
// separator to the reader. A refused row keeps 0 cents, and that value is never compared.
void TesteExtrato::lerValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("centavos");
    QTest::newRow("vírgula") << "386,80" << "" << true << qint64(38680);
    QTest::newRow("ponto com brancos") << "   -1500.00 " << "" << true << qint64(-150000);
    QTest::newRow("milhar e vírgula") << "-1.234,56" << "" << true << qint64(-123456);
    QTest::newRow("milhar e ponto") << "1,234,567.89" << "" << true << qint64(123456789);
    QTest::newRow("um decimal") << "250.5" << "" << true << qint64(25050);
    // Zeros past the cent are allowed: "-99.990" is read as a dot decimal, giving -9999 cents.
    QTest::newRow("zeros além do centavo") << "-99.990" << "" << true << qint64(-9999);
    // With no separator given, "1.234" as a dot decimal would be a fraction of a cent, so it is
    // refused. Row "vírgula decimal dada: milhar" shows the same text accepted as thousands once
    // ',' is given.
    QTest::newRow("fração de centavo") << "1.234" << "" << false << qint64(0);
    QTest::newRow("pontos repetidos sem decimal") << "1.234.567" << "" << false << qint64(0);
    // A thousands group of two digits ("12.34") makes the whole value unreadable.
    QTest::newRow("milhar mal agrupado") << "12.34,56" << "" << false << qint64(0);
    QTest::newRow("texto") << "ABC" << "" << false << qint64(0);
    QTest::newRow("vazio") << "  " << "" << false << qint64(0);
    QTest::newRow("duas vírgulas") << "12,3,4" << "" << false << qint64(0);
    QTest::newRow("vírgula decimal dada: milhar") << "1.234" << "," << true << qint64(123400);
    // With ',' given as the decimal, a dot may only group thousands. "12.34" has a group of two,
    // so it is refused.
    QTest::newRow("vírgula decimal dada: ponto decimal") << "12.34" << "," << false << qint64(0);
    QTest::newRow("ponto decimal dado") << "1,234.5" << "." << true << qint64(123450);
}

void TesteExtrato::lerValor()
{
    QFETCH(QString, texto);
    QFETCH(QString, decimal);
    QFETCH(bool, ok);
    QFETCH(qint64, centavos);
    // The flag starts as the opposite of the expected answer. The check therefore proves that
    // lerValor writes the flag, rather than passing because the flag kept its old value.
    bool lido = !ok;
    // An empty "decimal" becomes a null QChar, meaning no separator given. Otherwise the first
    // character is passed.
    const TDinheiro v = uExtrato::lerValor(texto, &lido, decimal.isEmpty() ? QChar() : decimal[0]);
    QCOMPARE(lido, ok);
    if (ok) QCOMPARE(v.centavos(), centavos);
}

void TesteExtrato::arquivos_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<int>("quantos");
    QTest::addColumn<bool>("temSaldo");
    QTest::addColumn<qint64>("saldo");
    QTest::addColumn<QDate>("dataSaldo");
    QTest::addColumn<QString>("aviso");
    // The SGML balance has no separator: cents or reais cannot be told, so it is not read.
    QTest::newRow("OFX 1.x SGML, Windows-1252") << "banco_sgml.ofx" << "0341" << "1234/56789-0" << 3 << false << qint64(0)
                                                << QDate() << "linha 64: saldo \"113320\" sem separador decimal";
    QTest::newRow("OFX 2.x XML") << "banco_xml.ofx" << "001" << "98765-4" << 2 << true << qint64(123456)
                                 << QDate(2024, 1, 31) << "";
    QTest::newRow("CSV ; vírgula, ISO-8859-1") << "banco_valor.csv" << "237" << "1234/56789-0" << 4 << true << qint64(209320)
                                                 << QDate(2015, 7, 8) << "linha 5: linha de saldo \"SALDO ANTERIOR\"";
    QTest::newRow("CSV débito/crédito, UTF-8") << "banco_debcred.csv" << "237" << "1234/56789-0" << 3 << false << qint64(0)
                                                 << QDate() << "";
}

void TesteExtrato::arquivos()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, banco);
    QFETCH(QString, conta);
    QFETCH(int, quantos);
    QFETCH(bool, temSaldo);
    QFETCH(qint64, saldo);
    QFETCH(QDate, dataSaldo);
    QFETCH(QString, aviso);
    // CSV files do not name the account: the caller does.
    const TLeituraExtrato r = uExtrato::ler(amostra(arquivo), QStringLiteral("237"), QStringLiteral("1234/56789-0"));
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(r.extrato.banco, banco);
    QCOMPARE(r.extrato.conta, conta);
    QCOMPARE(r.extrato.linhas.size(), quantos);
    // Each line repeats the bank and account of its statement.
    for (const TLinhaExtrato &l : r.extrato.linhas) {
        QCOMPARE(l.banco, banco);
        QCOMPARE(l.conta, conta);
    }
    QCOMPARE(r.extrato.temSaldo, temSaldo);
    QCOMPARE(r.extrato.saldo.centavos(), saldo);
    QCOMPARE(r.extrato.dataSaldo, dataSaldo);
    // An empty "aviso" demands no warnings. Otherwise exactly one warning must exist, and it only
    // has to start with the given text.
    if (aviso.isEmpty()) QVERIFY(r.avisos.isEmpty());
    else QVERIFY2(r.avisos.size() == 1 && r.avisos.first().startsWith(aviso), qPrintable(r.avisos.join(u'\n')));
}

void TesteExtrato::linhas_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("linha");
    // "linha" is the 1-based line of the sample where the movement starts, kept in linhaArquivo.
    QTest::newRow("SGML vírgula, fuso, 1252") << "banco_sgml.ofx" << 0 << QDate(2015, 7, 6) << qint64(-38680)
                                              << "PAGTO ELETRÔNICO COBRANÇA" << "000123" << "20150706001" << 40;
    QTest::newRow("SGML ponto com brancos") << "banco_sgml.ofx" << 1 << QDate(2015, 7, 7) << qint64(150000)
                                            << "DEPÓSITO EM CHEQUE" << "" << "20150707002" << 48;
    QTest::newRow("SGML milhar") << "banco_sgml.ofx" << 2 << QDate(2015, 7, 10) << qint64(-123456) << "TARIFA" << "" << "20150710003" << 55;
    QTest::newRow("XML nome e memo, entidade") << "banco_xml.ofx" << 0 << QDate(2024, 1, 2) << qint64(25050)
                                               << "PIX RECEBIDO - Silva & Filhos" << "" << "A1" << 25;
    QTest::newRow("XML REFNUM, UTF-8") << "banco_xml.ofx" << 1 << QDate(2024, 1, 15) << qint64(-9999)
                                       << "Conta de energia elétrica" << "778" << "A2" << 33;
    // CSV lines have no bank id, so the expected one is built as "yyyyMMdd|cents|description|n".
    // Here n counts identical lines: rows 8 and 9 of banco_valor.csv are the same TARIFA, so their
    // ids end in 1 and 2.
    QTest::newRow("CSV ISO-8859-1") << "banco_valor.csv" << 0 << QDate(2015, 7, 6) << qint64(-38680)
                                    << "PAGTO ELETRÔNICO COBRANÇA" << "000123" << "20150706|-38680|PAGTO ELETRÔNICO COBRANÇA|1" << 6;
    QTest::newRow("CSV ; entre aspas, milhar") << "banco_valor.csv" << 1 << QDate(2015, 7, 7) << qint64(150000)
                                               << "DEPÓSITO; CHEQUE" << "" << "20150707|150000|DEPÓSITO; CHEQUE|1" << 7;
    QTest::newRow("CSV linha repetida 1") << "banco_valor.csv" << 2 << QDate(2015, 7, 8) << qint64(-1000) << "TARIFA" << ""
                                          << "20150708|-1000|TARIFA|1" << 8;
    QTest::newRow("CSV linha repetida 2") << "banco_valor.csv" << 3 << QDate(2015, 7, 8) << qint64(-1000) << "TARIFA" << ""
                                          << "20150708|-1000|TARIFA|2" << 9;
    QTest::newRow("CSV débito sem sinal") << "banco_debcred.csv" << 0 << QDate(2024, 2, 1) << qint64(-123456)
                                          << "Compra cartão" << "55" << "20240201|-123456|Compra cartão|1" << 2;
    QTest::newRow("CSV crédito") << "banco_debcred.csv" << 1 << QDate(2024, 2, 2) << qint64(200000)
                                 << "Transferência recebida" << "" << "20240202|200000|Transferência recebida|1" << 3;
    // A debit column that already holds "-0,07" stays at -7 cents; it is not flipped to positive.
    QTest::newRow("CSV débito com sinal") << "banco_debcred.csv" << 2 << QDate(2024, 2, 3) << qint64(-7)
                                          << "Juros" << "" << "20240203|-7|Juros|1" << 4;
}

void TesteExtrato::linhas()
{
    QFETCH(QString, arquivo);
    QFETCH(int, indice);
    QFETCH(QDate, data);
    QFETCH(qint64, centavos);
    QFETCH(QString, descricao);
    QFETCH(QString, documento);
    QFETCH(QString, id);
    QFETCH(int, linha);
    // No bank or account is passed; this table checks only the fields of each line.
    const TLeituraExtrato r = uExtrato::ler(amostra(arquivo));
    QVERIFY2(r.ok, qPrintable(r.erro));
    // The index is checked before [] so that a short list fails the case instead of reading past
    // the end.
    QVERIFY(indice < r.extrato.linhas.size());
    const TLinhaExtrato &l = r.extrato.linhas[indice];
    QCOMPARE(l.data, data);
    QCOMPARE(l.valor.centavos(), centavos);
    QCOMPARE(l.descricao, descricao);
    QCOMPARE(l.documento, documento);
    QCOMPARE(l.idBanco, id);
    QCOMPARE(l.linhaArquivo, linha);
}

void TesteExtrato::recusados_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("motivo");
    const QByteArray sgml = amostra(QStringLiteral("banco_sgml.ofx"));
    const QByteArray xml = amostra(QStringLiteral("banco_xml.ofx"));
    const QByteArray csv = amostra(QStringLiteral("banco_valor.csv"));
    const QByteArray dc = amostra(QStringLiteral("banco_debcred.csv"));
    // Every fault after good lines: none of them may survive.
    QTest::newRow("OFX truncado") << sgml.left(sgml.indexOf("<TRNAMT>-1.234,56")) << 57 << "arquivo incompleto";
    // Keeps five bytes of "</BANKTRANLIST>", so the file ends in "</BAN", inside a tag.
    QTest::newRow("OFX truncado numa marca") << xml.left(xml.indexOf("</BANKTRANLIST>") + 5) << 42 << "no meio de uma marca";
    QTest::newRow("OFX valor ilegível") << trocar(sgml, "-1.234,56", "-1.234,5,6") << 58 << "valor \"-1.234,5,6\" ilegível";
    QTest::newRow("OFX fração de centavo") << trocar(sgml, "-1.234,56", "-1,234") << 58 << "valor \"-1,234\" contradiz o arquivo";
    QTest::newRow("OFX valor texto") << trocar(sgml, "1500.00", "ABC") << 51 << "valor \"ABC\" ilegível";
    // "20240231" names February 31.
    QTest::newRow("OFX data inválida") << trocar(xml, "20240115120000", "20240231") << 35 << "data \"20240231\" inválida";
    QTest::newRow("OFX outra moeda") << trocar(xml, ">BRL<", ">USD<") << 16 << "moeda USD não é real";
    QTest::newRow("OFX sem extrato") << QByteArray("OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n</SIGNONMSGSRSV1>\r\n</OFX>\r\n")
                                     << 4 << "não traz extrato";
    // The explicit length of 16 keeps the zero bytes, which would otherwise end the literal at the
    // first NUL.
    QTest::newRow("não é extrato") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 1 << "não é um extrato";
    QTest::newRow("texto qualquer") << QByteArray("Prezado cliente,\nsegue o boleto.\n") << 1 << "não é um extrato";
    QTest::newRow("CSV sem coluna de valor") << trocar(csv, "Valor (R$)", "Quantia") << 4 << "não tem coluna de valor";
    QTest::newRow("CSV sem coluna de data") << trocar(dc, "\"Data\"", "\"Quando\"") << 1 << "não tem coluna de data";
    QTest::newRow("CSV data inválida") << trocar(csv, "08/07/2015;TARIFA;;-10,00;2.093", "31/02/2015;TARIFA;;-10,00;2.093") << 9
                                       << "data \"31/02/2015\" inválida";
    // A letter O stands where a zero should be.
    QTest::newRow("CSV valor ilegível") << trocar(csv, "-10,00;2.093", "-1O,00;2.093") << 9 << "valor \"-1O,00\" ilegível";
    QTest::newRow("CSV decimais misturados") << trocar(csv, "-10,00;2.093", "-10.00;2.093") << 9 << "separador decimal diferente do da linha 5";
    QTest::newRow("CSV débito e crédito juntos") << trocar(dc, "\"-0,07\",\"\"", "\"-0,07\",\"1,00\"") << 4 << "débito e crédito na mesma linha";
    QTest::newRow("CSV aspas não fechadas") << dc.left(dc.indexOf("Juros")) << 4 << "arquivo incompleto";
}

void TesteExtrato::recusados()
{
    QFETCH(QByteArray, dados);
    QFETCH(int, linha);
    QFETCH(QString, motivo);
    const TLeituraExtrato r = uExtrato::ler(dados, QStringLiteral("237"), QStringLiteral("1"));
    QVERIFY(!r.ok);
    // A refusal discards everything: no lines before the fault survive and no balance is kept.
    QVERIFY(r.extrato.linhas.isEmpty());
    QVERIFY(!r.extrato.temSaldo);
    QCOMPARE(r.linhaErro, linha);
    // The message must start with "linha N: " for the same N as linhaErro, so the text and the
    // field agree.
    QVERIFY2(r.erro.startsWith(QStringLiteral("linha %1: ").arg(linha)) && r.erro.contains(motivo), qPrintable(r.erro));
}

// An unknown layout read with the columns the user pointed at; ',' separated, dot decimals.
void TesteExtrato::csvComMapa()
{
    // This layout has a title line and an unknown header, is separated by commas and quotes
    // "1,050.25" because the value holds a comma.
    const QByteArray dados("Movimento exportado\nQuando,Quanto,O que\n05/03/2024,\"1,050.25\",Venda balcão\n06/03/2024,-20.10,Frete\n");
    TLeituraExtrato erro;
    uLeitorCsv::TMapaCsv mapa;
    // The layout is not recognised, so the columns must come from the user.
    QVERIFY(!uLeitorCsv::reconhecer(dados, &mapa, &erro));
    // amostra splits the lines on ','. Row 1 (0-based) is the header, which is what a user would
    // be shown to pick columns from.
    QCOMPARE(uLeitorCsv::amostra(dados, u',').value(1), QStringList({"Quando", "Quanto", "O que"}));
    // reconhecer was handed &mapa and may have filled part of it, so it is reset before the
    // columns are set by hand.
    mapa = {};
    // Two lines are skipped, the title and the header. Column indexes are 0-based.
    mapa.linhasIgnoradas = 2;
    mapa.data = 0;
    mapa.valor = 1;
    mapa.descricao = 2;
    const TLeituraExtrato r = uLeitorCsv::ler(dados, mapa, QStringLiteral("104"), QStringLiteral("1"));
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(r.extrato.linhas.size(), 2);
    // "1,050.25" is read with a comma for thousands and a dot for the decimal: 105025 cents.
    QCOMPARE(r.extrato.linhas[0].valor.centavos(), qint64(105025));
    QCOMPARE(r.extrato.linhas[0].descricao, QStringLiteral("Venda balcão"));
    QCOMPARE(r.extrato.linhas[1].valor.centavos(), qint64(-2010));
    // linhaArquivo counts the skipped lines too: "-20.10" is on the file's 4th line.
    QCOMPARE(r.extrato.linhas[1].linhaArquivo, 4);
}

void TesteExtrato::csvColunaDC()
{
    const QByteArray dados("DATA;HISTORICO;VALOR;D/C\n10/04/2024;PIX ENVIADO;150,00;D\n11/04/2024;PIX RECEBIDO;80,00;C\n12/04/2024;AJUSTE;5,00;X\n");
    const TLeituraExtrato recusado = uExtrato::ler(dados);
    QVERIFY(!recusado.ok);
    QCOMPARE(recusado.linhaErro, 4);
    QVERIFY(recusado.extrato.linhas.isEmpty());
    // The const input is copied before replace. With X changed to C, D turns 150,00 into -15000
    // and C keeps the value positive.
    const TLeituraExtrato r = uExtrato::ler(QByteArray(dados).replace(";X\n", ";C\n"));
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(r.extrato.linhas.size(), 3);
    QCOMPARE(r.extrato.linhas[0].valor.centavos(), qint64(-15000));
    QCOMPARE(r.extrato.linhas[1].valor.centavos(), qint64(8000));
    QCOMPARE(r.extrato.linhas[2].valor.centavos(), qint64(500));
}

// A UTF-8 file with one memo pasted in Windows-1252: each line keeps its own letters.
void TesteExtrato::codificacaoMisturada()
{
    // The expected text shows the pasted bytes read as Windows-1252 in movement 0, while movement
    // 1 stays UTF-8.
    const QByteArray dados = trocar(amostra(QStringLiteral("banco_xml.ofx")), "Silva &amp; Filhos", "Jo\xe3o \x96 a\xe7ougue");
    const TLeituraExtrato r = uExtrato::ler(dados);
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(r.extrato.linhas[0].descricao, QStringLiteral("PIX RECEBIDO - João – açougue"));
    QCOMPARE(r.extrato.linhas[1].descricao, QStringLiteral("Conta de energia elétrica"));
}

// Files shaped like the banks' own, written to disk and read by the program's reader.
void TesteExtrato::comoOsBancosEscrevem_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<QString>("esperado");
    // The file's only other decimal is a comma ("386,80"), so "-1.000" and "2.500" are whole
    // reais: -100000 and 250000 cents.
    QTest::newRow("OFX vírgula decimal: -1.000 e 2.500 são milhares")
        << ofx1(trn("20261201", "-1.000", "1", "TARIFA") + trn("20261202", "2.500", "2", "PIX RECEBIDO")
                + trn("20261203", "386,80", "3", "DEPOSITO"))
        << "56789-0|2026-12-01|-100000|TARIFA||1\n56789-0|2026-12-02|250000|PIX RECEBIDO||2\n"
           "56789-0|2026-12-03|38680|DEPOSITO||3";
    // "10.50" makes the dot the decimal, so "2.500" is 2.5 reais, or 250 cents.
    QTest::newRow("OFX ponto decimal: 2.500 tem três decimais")
        << ofx1(trn("20261201", "10.50", "1", "A") + trn("20261202", "2.500", "2", "B"))
        << "56789-0|2026-12-01|1050|A||1\n56789-0|2026-12-02|250|B||2";
    // A FITID of "0" shared by every line is kept as given, and no movement is dropped as a
    // duplicate.
    QTest::newRow("OFX FITID 0 em todas as linhas")
        << ofx1(trn("20261201", "150.00", "0", "PIX JOSE") + trn("20261201", "-60.00", "0", "TARIFA")
                + trn("20261202", "420.00", "0", "TED"))
        << "56789-0|2026-12-01|15000|PIX JOSE||0\n56789-0|2026-12-01|-6000|TARIFA||0\n56789-0|2026-12-02|42000|TED||0";
    QTest::newRow("OFX sem FITID")
        << ofx1(trn("20261201", "150.00", nullptr, "PIX JOSE") + trn("20261202", "-60.00", nullptr, "TARIFA"))
        << "56789-0|2026-12-01|15000|PIX JOSE||\n56789-0|2026-12-02|-6000|TARIFA||";
    // Two identical movements with the same FITID both stay.
    QTest::newRow("OFX um FITID para dois movimentos")
        << ofx1(trn("20261201", "150.00", "77", "PIX JOSE") + trn("20261201", "150.00", "77", "PIX JOSE"))
        << "56789-0|2026-12-01|15000|PIX JOSE||77\n56789-0|2026-12-01|15000|PIX JOSE||77";
    // The two accounts share bank 0341 and FITID "1", yet each line keeps its own account.
    QTest::newRow("OFX com duas contas")
        << ofx(conta("0341", "111-1", trn("20261201", "10.00", "1", "A")) + conta("0341", "222-2", trn("20261202", "-20.00", "1", "B")))
        << "111-1|2026-12-01|1000|A||1\n222-2|2026-12-02|-2000|B||1";
    // The explicit length of 22 keeps the NUL. Each control byte (NUL, tab, DEL, ESC) ends up as a
    // space and runs of spaces collapse, so "DA\x7f SILVA" becomes "DA SILVA".
    QTest::newRow("OFX com caracteres de controle")
        << ofx1(trn("20261201", "10.00", "1", QByteArray("PIX\x00JOSE\tDA\x7f SILVA\x1b[2J", 22)))
        << "56789-0|2026-12-01|1000|PIX JOSE DA SILVA [2J||1";
    // 150,000 tags nested in one movement: read without recursion, the movement kept.
    QTest::newRow("OFX 150.000 marcas aninhadas")
        << ofx1(trn("20261201", "10.00", "1", "A") + "<STMTTRN>\r\n<DTPOSTED>20261202\r\n<TRNAMT>5.00\r\n" + QByteArray("<X>").repeated(150000)
                + "</STMTTRN>\r\n")
        << "56789-0|2026-12-01|1000|A||1\n56789-0|2026-12-02|500|||";
    // Without an account argument the account field is empty. D makes "980,00" into -98000.
    QTest::newRow("CSV Valor sem sinal e Tipo D/C")
        << QByteArray("Data;Histórico;Valor;Tipo\n01/12/2026;PAGTO BOLETO FORNECEDOR;980,00;D\n02/12/2026;PIX RECEBIDO;150,00;C\n")
        << "|2026-12-01|-98000|PAGTO BOLETO FORNECEDOR||20261201|-98000|PAGTO BOLETO FORNECEDOR|1\n"
           "|2026-12-02|15000|PIX RECEBIDO||20261202|15000|PIX RECEBIDO|1";
    QTest::newRow("CSV Natureza Débito/Crédito")
        << QByteArray("Data;Descrição;Valor;Natureza\n01/12/2026;BOLETO;980,00;Débito\n02/12/2026;PIX;1.500;Crédito\n")
        << "|2026-12-01|-98000|BOLETO||20261201|-98000|BOLETO|1\n|2026-12-02|150000|PIX||20261202|150000|PIX|1";
    // The sign can come from a trailing C, a trailing D or a trailing '-', as in "12,90-" giving
    // -1290.
    QTest::newRow("CSV valor com D ou C depois")
        << QByteArray("Data;Histórico;Valor\n01/12/2026;PIX;150,00 C\n02/12/2026;BOLETO;1.234,56 D\n03/12/2026;TARIFA;12,90-\n")
        << "|2026-12-01|15000|PIX||20261201|15000|PIX|1\n|2026-12-02|-123456|BOLETO||20261202|-123456|BOLETO|1\n"
           "|2026-12-03|-1290|TARIFA||20261203|-1290|TARIFA|1";
    // "-60" has no decimals and means -60 reais, or -6000 cents.
    QTest::newRow("CSV 1.500 é mil e quinhentos")
        << QByteArray("Data;Histórico;Valor\n01/12/2026;VENDA;1.500\n02/12/2026;FRETE;-60\n")
        << "|2026-12-01|150000|VENDA||20261201|150000|VENDA|1\n|2026-12-02|-6000|FRETE||20261202|-6000|FRETE|1";
    // The closing "Total" line is not a movement and yields no line.
    QTest::newRow("CSV Total na última linha")
        << QByteArray("Data;Histórico;Valor\n01/12/2026;PIX;150,00\n02/12/2026;TARIFA;-60,00\nTotal;;90,00\n")
        << "|2026-12-01|15000|PIX||20261201|15000|PIX|1\n|2026-12-02|-6000|TARIFA||20261202|-6000|TARIFA|1";
    // Two-digit years, ISO dates and a date followed by a time all read to the same kind of date.
    QTest::newRow("CSV datas 01/12/26 e 2026-12-03")
        << QByteArray("Data;Histórico;Valor\n01/12/26;PIX;150,00\n2026-12-03;TED;-60,00\n04/12/2026 10:31;DOC;5,00\n")
        << "|2026-12-01|15000|PIX||20261201|15000|PIX|1\n|2026-12-03|-6000|TED||20261203|-6000|TED|1\n"
           "|2026-12-04|500|DOC||20261204|500|DOC|1";
    // The "Docto." column fills documento with "004512", leading zeros kept.
    QTest::newRow("CSV coluna Docto.")
        << QByteArray("Data;Histórico;Docto.;Valor\n01/12/2026;PAGTO BOLETO;004512;-980,00\n")
        << "|2026-12-01|-98000|PAGTO BOLETO|004512|20261201|-98000|PAGTO BOLETO|1";
}

void TesteExtrato::comoOsBancosEscrevem()
{
    QFETCH(QByteArray, dados);
    QFETCH(QString, esperado);
    QTemporaryDir pasta;
    const QString caminho = noDisco(pasta, dados);
    // The file is read through lerArquivo from disk, not from memory, while `pasta` is still
    // alive.
    const TLeituraExtrato r = uExtrato::lerArquivo(caminho);
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(linhasLidas(r), esperado);
}

void TesteExtrato::recusadosDizendoALinha_data()
{
    QTest::addColumn<QByteArray>("dados");
    // linhaDe turns this marker into the expected line number, so the cases need no hand-counted
    // lines.
    QTest::addColumn<QByteArray>("marca"); // where the refused line starts
    QTest::addColumn<QString>("motivo");
    // "10,50" sets the comma as the file's decimal for the movements after it.
    const QByteArray bom = trn("20261201", "10,50", "1", "A");
    QTest::newRow("OFX valores que se contradizem")
        << ofx1(bom + trn("20261202", "20.75", "2", "B") + trn("20261203", "1.000", "3", "C")) << QByteArray("<TRNAMT>1.000")
        << "valor \"1.000\" contradiz o arquivo, que usa vírgula (linha";
    // Year 1 and year 9999 are real calendar dates, yet both are refused.
    QTest::newRow("OFX data 0001-01-01") << ofx1(bom + trn("00010101", "5,00", "2", "B")) << QByteArray("<DTPOSTED>0001")
                                         << "data \"00010101\" inválida";
    QTest::newRow("OFX data 31/12/9999") << ofx1(bom + trn("99991231", "5,00", "2", "B")) << QByteArray("<DTPOSTED>9999")
                                         << "data \"99991231\" inválida";
    // A card statement is refused at its <CCSTMTRS> line and the user is sent to the account
    // statement.
    QTest::newRow("OFX fatura de cartão")
        << ofx(conta("", "4111", trn("20261201", "-99.90", "1", "LOJA"), "CCSTMTRS")) << QByteArray("<CCSTMTRS>")
        << "fatura de cartão: importe o extrato da conta";
    // A tag of 30000 characters. The message quotes only its start, and the size check below
    // bounds the message.
    QTest::newRow("OFX marca de 30 KB") << ofx1(bom + "<" + QByteArray(30000, 'A') + "!>\r\n") << QByteArray("<AAAA")
                                        << "marca inválida <AAAA";
    QTest::newRow("CSV crédito com sinal de débito")
        << QByteArray("Data;Histórico;Valor\n01/12/2026;PIX;150,00\n02/12/2026;ESTORNO;-60,00 C\n") << QByteArray("02/12")
        << "valor \"-60,00 C\" negativo marcado como crédito";
    QTest::newRow("CSV sufixo contra a coluna D/C")
        << QByteArray("Data;Histórico;Valor;D/C\n01/12/2026;PIX;150,00 D;C\n") << QByteArray("01/12") << "contradiz a coluna D/C";
    QTest::newRow("CSV data de 1899") << QByteArray("Data;Histórico;Valor\n01/12/2026;PIX;150,00\n31/12/1899;X;1,00\n")
                                      << QByteArray("31/12/1899") << "data \"31/12/1899\" inválida";
    QTest::newRow("nota com vírgulas") << QByteArray("Prezado João, segue o boleto, conforme combinado.\nAtenciosamente, Maria\n")
                                       << QByteArray("Prezado") << "o arquivo não é um extrato";
}

void TesteExtrato::recusadosDizendoALinha()
{
    QFETCH(QByteArray, dados);
    QFETCH(QByteArray, marca);
    QFETCH(QString, motivo);
    QTemporaryDir pasta;
    const QString caminho = noDisco(pasta, dados);
    const TLeituraExtrato r = uExtrato::lerArquivo(caminho, QStringLiteral("237"), QStringLiteral("1"));
    QVERIFY(!r.ok);
    // outrasContas must also be empty, so no account of a refused file survives.
    QVERIFY(r.extrato.linhas.isEmpty() && r.outrasContas.isEmpty());
    const int linha = linhaDe(dados, marca);
    QVERIFY2(r.erro.startsWith(QStringLiteral("linha %1: ").arg(linha)) && r.erro.contains(motivo), qPrintable(r.erro));
    // A message box a person can read, whatever the file holds.
    QVERIFY2(r.erro.size() <= 310, qPrintable(QString::number(r.erro.size())));
}

void TesteExtrato::arquivosQueNaoSaoExtratos_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("canal (FIFO)") << "fifo" << "não é um arquivo comum";
    QTest::newRow("/dev/zero") << "zero" << "não é um arquivo comum";
    QTest::newRow("pasta") << "pasta" << "não é um arquivo comum";
    QTest::newRow("maior que 50 MB") << "grande" << "mais de 50 MB";
}

void TesteExtrato::arquivosQueNaoSaoExtratos()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("extrato.ofx"));
    if (tipo == u"fifo") {
        // The FIFO is created with mode 0600 at the path the reader is given, and creation must
        // succeed.
        QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    } else if (tipo == u"zero") {
        // A device that never reaches end of file.
        caminho = QStringLiteral("/dev/zero");
    } else if (tipo == u"pasta") {
        // The folder itself is passed as the file.
        caminho = pasta.path();
    } else {
        // Sparse: no disk is written, but the size is what the reader sees.
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ofx1(trn("20261201", "1.00", "1", "A")));
        // The file is grown to one byte past uExtrato::kLimiteArquivo, so the size check must
        // refuse it with "mais de 50 MB".
        QVERIFY(f.resize(uExtrato::kLimiteArquivo + 1));
    }
    const TLeituraExtrato r = uExtrato::lerArquivo(caminho);
    QVERIFY(!r.ok);
    QVERIFY2(r.erro.contains(motivo), qPrintable(r.erro));
}

// Listed newest first: the statement's balance is the one after its newest movement.
void TesteExtrato::saldoDoCsvMaisNovoPrimeiro()
{
    // The rows are newest first. The TED of 03/12 is listed above the PIX of the same day, so the
    // balance is the first row's 1.090,00, or 109000 cents.
    const QByteArray dados("Data;Histórico;Valor;Saldo\n03/12/2026;TED;-60,00;1.090,00\n03/12/2026;PIX;100,00;1.150,00\n"
                           "01/12/2026;DEPOSITO;50,00;1.050,00\n");
    const TLeituraExtrato r = uExtrato::ler(dados, QStringLiteral("237"), QStringLiteral("1"));
    QVERIFY2(r.ok, qPrintable(r.erro));
    QVERIFY(r.extrato.temSaldo);
    QCOMPARE(r.extrato.dataSaldo, QDate(2026, 12, 3));
    QCOMPARE(r.extrato.saldo.centavos(), qint64(109000));
    // The same movements oldest first must give the same balance, now from the last row: 1.050 +
    // 100 = 1.150, then - 60 = 1.090.
    const TLeituraExtrato crescente = uExtrato::ler(
        "Data;Histórico;Valor;Saldo\n01/12/2026;DEPOSITO;50,00;1.050,00\n03/12/2026;PIX;100,00;1.150,00\n03/12/2026;TED;-60,00;1.090,00\n",
        QStringLiteral("237"), QStringLiteral("1"));
    QVERIFY2(crescente.ok, qPrintable(crescente.erro));
    QCOMPARE(crescente.extrato.saldo.centavos(), qint64(109000));
}

// Builds main() without a GUI application. The .moc include below is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TesteExtrato)
#include "tst_extrato.moc"
