// Reading bank statements: the sample files are shaped like the banks' own exports.
#include "bank/uExtratoArquivo.h"
#include "bank/uLeitorCsv.h"

#include <QFile>
#include <QtTest>

namespace {

QByteArray amostra(const QString &nome)
{
    QFile f(QStringLiteral(TQ_AMOSTRAS_EXTRATO "/") + nome);
    if (!f.open(QIODevice::ReadOnly)) qFatal("amostra %s ausente", qPrintable(nome));
    return f.readAll();
}

QByteArray trocar(QByteArray d, const QByteArray &de, const QByteArray &para)
{
    if (!d.contains(de)) qFatal("amostra sem \"%s\"", de.constData());
    return d.replace(de, para);
}

} // namespace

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
};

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
    QTest::newRow("zeros além do centavo") << "-99.990" << "" << true << qint64(-9999);
    QTest::newRow("fração de centavo") << "1.234" << "" << false << qint64(0);
    QTest::newRow("pontos repetidos sem decimal") << "1.234.567" << "" << false << qint64(0);
    QTest::newRow("milhar mal agrupado") << "12.34,56" << "" << false << qint64(0);
    QTest::newRow("texto") << "ABC" << "" << false << qint64(0);
    QTest::newRow("vazio") << "  " << "" << false << qint64(0);
    QTest::newRow("duas vírgulas") << "12,3,4" << "" << false << qint64(0);
    QTest::newRow("vírgula decimal dada: milhar") << "1.234" << "," << true << qint64(123400);
    QTest::newRow("vírgula decimal dada: ponto decimal") << "12.34" << "," << false << qint64(0);
    QTest::newRow("ponto decimal dado") << "1,234.5" << "." << true << qint64(123450);
}

void TesteExtrato::lerValor()
{
    QFETCH(QString, texto);
    QFETCH(QString, decimal);
    QFETCH(bool, ok);
    QFETCH(qint64, centavos);
    bool lido = !ok;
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
    for (const TLinhaExtrato &l : r.extrato.linhas) {
        QCOMPARE(l.banco, banco);
        QCOMPARE(l.conta, conta);
    }
    QCOMPARE(r.extrato.temSaldo, temSaldo);
    QCOMPARE(r.extrato.saldo.centavos(), saldo);
    QCOMPARE(r.extrato.dataSaldo, dataSaldo);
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
    QTest::newRow("SGML vírgula, fuso, 1252") << "banco_sgml.ofx" << 0 << QDate(2015, 7, 6) << qint64(-38680)
                                              << "PAGTO ELETRÔNICO COBRANÇA" << "000123" << "20150706001" << 40;
    QTest::newRow("SGML ponto com brancos") << "banco_sgml.ofx" << 1 << QDate(2015, 7, 7) << qint64(150000)
                                            << "DEPÓSITO EM CHEQUE" << "" << "20150707002" << 48;
    QTest::newRow("SGML milhar") << "banco_sgml.ofx" << 2 << QDate(2015, 7, 10) << qint64(-123456) << "TARIFA" << "" << "20150710003" << 55;
    QTest::newRow("XML nome e memo, entidade") << "banco_xml.ofx" << 0 << QDate(2024, 1, 2) << qint64(25050)
                                               << "PIX RECEBIDO - Silva & Filhos" << "" << "A1" << 25;
    QTest::newRow("XML REFNUM, UTF-8") << "banco_xml.ofx" << 1 << QDate(2024, 1, 15) << qint64(-9999)
                                       << "Conta de energia elétrica" << "778" << "A2" << 33;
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
    const TLeituraExtrato r = uExtrato::ler(amostra(arquivo));
    QVERIFY2(r.ok, qPrintable(r.erro));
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
    QTest::newRow("OFX truncado numa marca") << xml.left(xml.indexOf("</BANKTRANLIST>") + 5) << 42 << "no meio de uma marca";
    QTest::newRow("OFX valor ilegível") << trocar(sgml, "-1.234,56", "-1.234,5,6") << 58 << "valor \"-1.234,5,6\" ilegível";
    QTest::newRow("OFX fração de centavo") << trocar(sgml, "-1.234,56", "-1,234") << 58 << "valor \"-1,234\" ilegível";
    QTest::newRow("OFX valor texto") << trocar(sgml, "1500.00", "ABC") << 51 << "valor \"ABC\" ilegível";
    QTest::newRow("OFX data inválida") << trocar(xml, "20240115120000", "20240231") << 35 << "data \"20240231\" inválida";
    QTest::newRow("OFX sem FITID") << trocar(sgml, "<FITID>20150710003\r\n", "") << 55 << "lançamento sem <FITID>";
    QTest::newRow("OFX FITID repetido") << trocar(xml, "<FITID>A2<", "<FITID>A1<") << 37 << "FITID A1 repetido (já na linha 29)";
    QTest::newRow("OFX outra moeda") << trocar(xml, ">BRL<", ">USD<") << 16 << "moeda USD não é real";
    QTest::newRow("OFX sem extrato") << QByteArray("OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>\r\n<SIGNONMSGSRSV1>\r\n</SIGNONMSGSRSV1>\r\n</OFX>\r\n")
                                     << 4 << "não traz extrato";
    QTest::newRow("não é extrato") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 1 << "cabeçalho não reconhecido";
    QTest::newRow("texto qualquer") << QByteArray("Prezado cliente,\nsegue o boleto.\n") << 1 << "cabeçalho não reconhecido";
    QTest::newRow("CSV sem coluna de valor") << trocar(csv, "Valor (R$)", "Quantia") << 4 << "não tem coluna de valor";
    QTest::newRow("CSV sem coluna de data") << trocar(dc, "\"Data\"", "\"Quando\"") << 1 << "não tem coluna de data";
    QTest::newRow("CSV data inválida") << trocar(csv, "08/07/2015;TARIFA;;-10,00;2.093", "2015-07-08;TARIFA;;-10,00;2.093") << 9
                                       << "data \"2015-07-08\" inválida";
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
    QVERIFY(r.extrato.linhas.isEmpty());
    QVERIFY(!r.extrato.temSaldo);
    QCOMPARE(r.linhaErro, linha);
    QVERIFY2(r.erro.startsWith(QStringLiteral("linha %1: ").arg(linha)) && r.erro.contains(motivo), qPrintable(r.erro));
}

// An unknown layout read with the columns the user pointed at; ',' separated, dot decimals.
void TesteExtrato::csvComMapa()
{
    const QByteArray dados("Movimento exportado\nQuando,Quanto,O que\n05/03/2024,\"1,050.25\",Venda balcão\n06/03/2024,-20.10,Frete\n");
    TLeituraExtrato erro;
    uLeitorCsv::TMapaCsv mapa;
    QVERIFY(!uLeitorCsv::reconhecer(dados, &mapa, &erro));
    QCOMPARE(uLeitorCsv::amostra(dados, u',').value(1), QStringList({"Quando", "Quanto", "O que"}));
    mapa = {};
    mapa.linhasIgnoradas = 2;
    mapa.data = 0;
    mapa.valor = 1;
    mapa.descricao = 2;
    const TLeituraExtrato r = uLeitorCsv::ler(dados, mapa, QStringLiteral("104"), QStringLiteral("1"));
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(r.extrato.linhas.size(), 2);
    QCOMPARE(r.extrato.linhas[0].valor.centavos(), qint64(105025));
    QCOMPARE(r.extrato.linhas[0].descricao, QStringLiteral("Venda balcão"));
    QCOMPARE(r.extrato.linhas[1].valor.centavos(), qint64(-2010));
    QCOMPARE(r.extrato.linhas[1].linhaArquivo, 4);
}

void TesteExtrato::csvColunaDC()
{
    const QByteArray dados("DATA;HISTORICO;VALOR;D/C\n10/04/2024;PIX ENVIADO;150,00;D\n11/04/2024;PIX RECEBIDO;80,00;C\n12/04/2024;AJUSTE;5,00;X\n");
    const TLeituraExtrato recusado = uExtrato::ler(dados);
    QVERIFY(!recusado.ok);
    QCOMPARE(recusado.linhaErro, 4);
    QVERIFY(recusado.extrato.linhas.isEmpty());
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
    const QByteArray dados = trocar(amostra(QStringLiteral("banco_xml.ofx")), "Silva &amp; Filhos", "Jo\xe3o \x96 a\xe7ougue");
    const TLeituraExtrato r = uExtrato::ler(dados);
    QVERIFY2(r.ok, qPrintable(r.erro));
    QCOMPARE(r.extrato.linhas[0].descricao, QStringLiteral("PIX RECEBIDO - João – açougue"));
    QCOMPARE(r.extrato.linhas[1].descricao, QStringLiteral("Conta de energia elétrica"));
}

QTEST_GUILESS_MAIN(TesteExtrato)
#include "tst_extrato.moc"
