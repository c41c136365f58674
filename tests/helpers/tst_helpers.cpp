// Shared helpers: money text, amount in words, documents, field behaviour.
#include <QRegularExpression>
#include <QtTest>

#include "helpers/funcaoCNPJCPF.h"
#include "helpers/funcaoFormatarTelefone.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoMoedaExtenso.h"
#include "helpers/funcaoRemoverAcentos.h"
#include "helpers/funcaoSoNumeros.h"
#include "helpers/funcaoVerificarEmail.h"
#include "helpers/funcaoVersaoExe.h"

class TesteHelpers : public QObject
{
    Q_OBJECT

private slots:
    void moedaParaValor_data();
    void moedaParaValor();
    void textosDeValor_data();
    void textosDeValor();
    void porExtenso_data();
    void porExtenso();
    void porExtensoDeTodosOsInteirosAteUmMilhao();
    void porExtensoSemPalavraVaziaAteOLimite();
    void documentos_data();
    void documentos();
    void mascaras();
    void telefone_data();
    void telefone();
    void email_data();
    void email();
    void acentosENumeros();
    void versao();
};

void TesteHelpers::moedaParaValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("lido");
    QTest::addColumn<double>("valor");
    QTest::newRow("vazio") << "" << true << 0.0;
    QTest::newRow("R$ sozinho") << "R$" << false << 0.0;
    QTest::newRow("$ sozinho") << "$" << false << 0.0;
    QTest::newRow("r sozinho") << "r" << false << 0.0;
    QTest::newRow("brancos") << "   " << false << 0.0;
    QTest::newRow("R$ 12,50") << "R$ 12,50" << true << 12.5;
    QTest::newRow("r$12") << "r$12" << true << 12.0;
    QTest::newRow("ponto por virgula") << "12.5" << true << 12.5;
    QTest::newRow("milhar com ponto") << "2.345,67" << false << 0.0;
    QTest::newRow("duas virgulas") << "1,2,3" << false << 0.0;
    QTest::newRow("negativo") << "R$ -5,00" << true << -5.0;
    QTest::newRow("sinal mais") << "+7" << true << 7.0;
    QTest::newRow("virgula inicial") << ",5" << true << 0.5;
    QTest::newRow("virgula final") << "12," << true << 12.0;
    QTest::newRow("expoente") << "1,5E3" << true << 1500.0;
    QTest::newRow("espaco no meio") << "1 2" << false << 0.0;
    QTest::newRow("letras") << "abc" << false << 0.0;
    QTest::newRow("infinito") << "inf" << false << 0.0;
    QTest::newRow("estouro") << "1e999" << false << 0.0;
    QTest::newRow("so sinal") << "-" << false << 0.0;
}

void TesteHelpers::moedaParaValor()
{
    QFETCH(QString, texto);
    QFETCH(bool, lido);
    QFETCH(double, valor);
    bool ok = !lido;
    QCOMPARE(funcaoMoeda::moedaParaValor(texto, &ok), valor);
    QCOMPARE(ok, lido);
}

void TesteHelpers::textosDeValor_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("moeda");
    QTest::addColumn<QString>("exibicao");
    QTest::addColumn<QString>("texto");
    QTest::newRow("zero") << 0.0 << "R$ 0,00" << "R$ 0,00" << "0,00";
    QTest::newRow("2345.6") << 2345.6 << "R$ 2345,60" << "R$ 2.345,60" << "2345,60";
    QTest::newRow("2345678.912") << 2345678.912 << "R$ 2345678,91" << "R$ 2.345.678,91" << "2345678,91";
    QTest::newRow("-5") << -5.0 << "R$ -5,00" << "R$ -5,00" << "-5,00";
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << "R$ 0,30" << "R$ 0,30" << "0,30";
    QTest::newRow("meio centavo") << 0.125 << "R$ 0,13" << "R$ 0,13" << "0,13";
    QTest::newRow("meio centavo negativo") << -0.125 << "R$ -0,13" << "R$ -0,13" << "-0,13";
    // binary 2.67499999...: the decimal amount is a half and goes up
    QTest::newRow("2.675") << 2.675 << "R$ 2,68" << "R$ 2,68" << "2,68";
    QTest::newRow("1.005") << 1.005 << "R$ 1,01" << "R$ 1,01" << "1,01";
    QTest::newRow("vai um") << 999.995 << "R$ 1000,00" << "R$ 1.000,00" << "1000,00";
    QTest::newRow("negativo quase zero") << -0.001 << "R$ 0,00" << "R$ 0,00" << "0,00";
    QTest::newRow("pequeno") << 0.004 << "R$ 0,00" << "R$ 0,00" << "0,00";
    QTest::newRow("milhar exato") << 1000.0 << "R$ 1000,00" << "R$ 1.000,00" << "1000,00";
    QTest::newRow("grande") << 123456789012.34 << "R$ 123456789012,34" << "R$ 123.456.789.012,34"
                            << "123456789012,34";
    QTest::newRow("negativo agrupado") << -1234567.5 << "R$ -1234567,50" << "R$ -1.234.567,50" << "-1234567,50";
}

void TesteHelpers::textosDeValor()
{
    QFETCH(double, valor);
    QFETCH(QString, moeda);
    QFETCH(QString, exibicao);
    QFETCH(QString, texto);
    QCOMPARE(funcaoMoeda::valorParaMoeda(valor), moeda);
    QCOMPARE(funcaoMoeda::valorParaMoedaExibicao(valor), exibicao);
    QCOMPARE(funcaoMoeda::valorParaTexto(valor), texto);
    // What is written reads back as the amount in centavos.
    bool ok = false;
    QCOMPARE(funcaoMoeda::moedaParaValor(moeda, &ok), funcaoMoeda::moedaParaValor(texto));
    QVERIFY(ok);
}

void TesteHelpers::porExtenso_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("extenso");
    QTest::newRow("0") << 0.0 << "zero";
    QTest::newRow("1") << 1.0 << "um real";
    QTest::newRow("2") << 2.0 << "dois reais";
    QTest::newRow("21") << 21.0 << "vinte e um reais";
    QTest::newRow("100") << 100.0 << "cem reais";
    QTest::newRow("101") << 101.0 << "cento e um reais";
    QTest::newRow("999") << 999.0 << "novecentos e noventa e nove reais";
    QTest::newRow("1000") << 1000.0 << "um mil reais";
    QTest::newRow("1001") << 1001.0 << "um mil, um real";
    QTest::newRow("1100") << 1100.0 << "um mil, cem reais";
    QTest::newRow("1500") << 1500.0 << "um mil, quinhentos reais";
    QTest::newRow("2000") << 2000.0 << "dois mil reais";
    QTest::newRow("21000") << 21000.0 << "vinte e um mil reais";
    QTest::newRow("101000") << 101000.0 << "cento e um mil reais";
    QTest::newRow("1000000") << 1000000.0 << "um milhão de reais";
    QTest::newRow("1000001") << 1000001.0 << "um milhão, um real";
    QTest::newRow("1001000") << 1001000.0 << "um milhão, um mil reais";
    QTest::newRow("2000000") << 2000000.0 << "dois milhões de reais";
    QTest::newRow("2500000") << 2500000.0 << "dois milhões, quinhentos mil reais";
    QTest::newRow("3000000000") << 3000000000.0 << "três bilhões de reais";
    QTest::newRow("1000000000000") << 1000000000000.0 << "um trilhão de reais";
    QTest::newRow("2345678.91") << 2345678.91
                                << "dois milhões, trezentos e quarenta e cinco mil, seiscentos e setenta e oito reais "
                                   "e noventa e um centavos";
    QTest::newRow("0.01") << 0.01 << "um centavo";
    QTest::newRow("0.5") << 0.5 << "cinquenta centavos";
    QTest::newRow("1.01") << 1.01 << "um real e um centavo";
    QTest::newRow("21.35") << 21.35 << "vinte e um reais e trinta e cinco centavos";
    QTest::newRow("2000000.5") << 2000000.5 << "dois milhões de reais e cinquenta centavos";
    QTest::newRow("12.125 meio vai ao par") << 12.125 << "doze reais e doze centavos";
    QTest::newRow("0.001") << 0.001 << "";
    QTest::newRow("999999999999999") << 999999999999999.0
                                     << "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
                                        "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
                                        "novecentos e noventa e nove reais";
    QTest::newRow("1000000000000000") << 1000000000000000.0 << "Erro: valor superior a 999 trilhões.";
    QTest::newRow("infinito") << qInf() << "Erro: valor superior a 999 trilhões.";
    // Decisions of our own: sign, and centavos that round to a whole real.
    QTest::newRow("negativo") << -21.35 << "menos vinte e um reais e trinta e cinco centavos";
    QTest::newRow("negativo sem centavo") << -0.001 << "";
    QTest::newRow("1.999 vai um real") << 1.999 << "dois reais";
    QTest::newRow("0.999 vai um real") << 0.999 << "um real";
    QTest::newRow("999.995") << 999.996 << "um mil reais";
    QTest::newRow("1001001") << 1001001.0 << "um milhão, um mil, um real";
    QTest::newRow("10010") << 10010.0 << "dez mil, dez reais";
    QTest::newRow("19 centavos") << 0.19 << "dezenove centavos";
    QTest::newRow("20 centavos") << 0.2 << "vinte centavos";
}

void TesteHelpers::porExtenso()
{
    QFETCH(double, valor);
    QFETCH(QString, extenso);
    QCOMPARE(funcaoMoedaExtenso::valorPorExtenso(valor), extenso);
}

namespace {
// An empty word shows as two blanks, a blank at either end or next to a comma;
// a doubled joiner as "e e", ", ," or ", e"/"e ,".
const QRegularExpression &defeitoDeTexto()
{
    static const QRegularExpression r(QStringLiteral("  |^ | $| ,|,,|, ,|\\be e\\b|, e\\b|\\be,"));
    return r;
}
} // namespace

void TesteHelpers::porExtensoDeTodosOsInteirosAteUmMilhao()
{
    int falhas = 0;
    QString primeira;
    for (int n = 1; n <= 1000000; ++n) {
        const QString t = funcaoMoedaExtenso::valorPorExtenso(n);
        const bool terminaCerto = t.endsWith(QLatin1String(" reais")) || t.endsWith(QLatin1String(" real"));
        if (!terminaCerto || defeitoDeTexto().match(t).hasMatch() || t.contains(QLatin1String("centavo"))) {
            if (!falhas++)
                primeira = QString::number(n) + QStringLiteral(": ") + t;
        }
    }
    QVERIFY2(falhas == 0, qPrintable(primeira));
    QCOMPARE(funcaoMoedaExtenso::valorPorExtenso(999001), QStringLiteral("novecentos e noventa e nove mil, um real"));
    QCOMPARE(funcaoMoedaExtenso::valorPorExtenso(110111),
             QStringLiteral("cento e dez mil, cento e onze reais"));
}

void TesteHelpers::porExtensoSemPalavraVaziaAteOLimite()
{
    // Every digit in every place, with and without centavos, up to the largest
    // amount written out, plus a pseudo-random sweep of the whole range.
    QVector<double> valores;
    double casa = 1;
    for (int p = 0; p < 15; ++p, casa *= 10)
        for (int d = 1; d <= 9; ++d)
            for (double c : {0.0, 0.01, 0.1, 0.19, 0.2, 0.21, 0.99})
                valores << d * casa + c << 999999999999999.0 - d * casa + c;
    quint64 semente = 88172645463325252ULL;
    for (int i = 0; i < 200000; ++i) {
        semente ^= semente << 13;
        semente ^= semente >> 7;
        semente ^= semente << 17;
        valores << double(semente % 99999999999999900ULL) / 100.0;
    }
    valores << 999999999999999.875; // the largest amount below the limit

    int falhas = 0;
    QString primeira;
    for (double v : valores) {
        const QString t = funcaoMoedaExtenso::valorPorExtenso(v);
        if (t.isEmpty() || defeitoDeTexto().match(t).hasMatch() || t.startsWith(QLatin1String("Erro"))) {
            if (!falhas++)
                primeira = QString::number(v, 'f', 2) + QStringLiteral(": ") + t;
        }
    }
    QVERIFY2(falhas == 0, qPrintable(primeira));
}

void TesteHelpers::documentos_data()
{
    QTest::addColumn<bool>("ehCnpj");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("valido");
    QTest::newRow("cpf valido") << false << "98765432100" << true;
    QTest::newRow("cpf ultimo trocado") << false << "98765432101" << false;
    QTest::newRow("cpf penultimo trocado") << false << "98765432110" << false;
    QTest::newRow("cpf zeros") << false << "00000000000" << true;
    QTest::newRow("cpf uns") << false << "11111111111" << true;
    QTest::newRow("cpf primeiro dv 10 vira 0") << false << "12345678909" << true;
    QTest::newRow("cpf segundo dv 10 vira 0") << false << "11144477140" << true;
    QTest::newRow("cpf com letra") << false << "9876543a100" << false;
    QTest::newRow("cpf com sinal") << false << "-8765432100" << false;
    QTest::newRow("cpf curto") << false << "9876543210" << false;
    QTest::newRow("cpf vazio") << false << "" << false;
    QTest::newRow("cnpj valido") << true << "11222333000181" << true;
    QTest::newRow("cnpj trocado") << true << "11222333000182" << false;
    QTest::newRow("cnpj mascarado") << true << "11.222.333/0001-81" << false;
    QTest::newRow("cnpj com letra") << true << "112223330001X1" << false;
    QTest::newRow("cnpj curto") << true << "1122233300018" << false;
}

void TesteHelpers::documentos()
{
    QFETCH(bool, ehCnpj);
    QFETCH(QString, numero);
    QFETCH(bool, valido);
    QCOMPARE(ehCnpj ? funcaoCNPJCPF::validarCNPJ(numero) : funcaoCNPJCPF::validarCPF(numero), valido);
}

void TesteHelpers::mascaras()
{
    QCOMPARE(funcaoCNPJCPF::mascararCPF(QStringLiteral("98765432100")), QStringLiteral("987.654.321-00"));
    QCOMPARE(funcaoCNPJCPF::mascararCNPJ(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(funcaoCNPJCPF::mascararCPF(QStringLiteral("123")), QStringLiteral("123"));
    QCOMPARE(funcaoCNPJCPF::mascararCNPJ(QStringLiteral("98765432100")), QStringLiteral("98765432100"));
}

void TesteHelpers::telefone_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("formatado");
    QTest::newRow("mascarado") << "(98) 7654-3210" << "(98) 76543210";
    QTest::newRow("so digitos") << "9876543210" << "(98) 76543210";
    QTest::newRow("celular") << "98987654321" << "(98) 987654321";
    QTest::newRow("longo demais") << "989876543219999" << "(98) 987654321";
    QTest::newRow("vazio") << "" << "() ";
    QTest::newRow("um digito") << "9" << "(9) ";
}

void TesteHelpers::telefone()
{
    QFETCH(QString, texto);
    QFETCH(QString, formatado);
    QCOMPARE(funcaoFormatarTelefone::formatarTelefone(texto), formatado);
}

void TesteHelpers::email_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valido");
    QTest::newRow("comum") << "maria@empresa.com" << true;
    QTest::newRow("sufixo duplo") << "maria@empresa.com.br" << true;
    QTest::newRow("sem arroba") << "maria.empresa.com" << false;
    QTest::newRow("arroba primeiro") << "@empresa.com" << false;
    QTest::newRow("ponto logo apos arroba") << "maria@.com" << false;
    QTest::newRow("ponto no fim") << "maria@empresa." << false;
    QTest::newRow("ponto no nome") << "maria.silva@empresa.com" << false;
    QTest::newRow("sem ponto") << "maria@empresa" << false;
    QTest::newRow("minimo") << "a@b.c" << true;
    QTest::newRow("vazio") << "" << false;
}

void TesteHelpers::email()
{
    QFETCH(QString, email);
    QFETCH(bool, valido);
    QCOMPARE(funcaoVerificarEmail::verificarEmail(email), valido);
}

void TesteHelpers::acentosENumeros()
{
    QCOMPARE(funcaoRemoverAcentos::removerAcentos(QStringLiteral("Ação São João")), QStringLiteral("Acao Sao Joao"));
    QCOMPARE(funcaoRemoverAcentos::removerAcentos(QStringLiteral("áàâäã éèêë íìîï óòôöõ úùûü ñ ç")),
             QStringLiteral("aaaaa eeee iiii ooooo uuuu n c"));
    QCOMPARE(funcaoRemoverAcentos::removerAcentos(QStringLiteral("ÁÀÂÄÃ ÉÈÊË ÍÌÎÏ ÓÒÔÖÕ ÚÙÛÜ Ñ Ç")),
             QStringLiteral("AAAAA EEEE IIII OOOOO UUUU N C"));
    QCOMPARE(funcaoRemoverAcentos::removerAcentos(QStringLiteral("x-1_ø")), QStringLiteral("x-1_ø"));
    QCOMPARE(funcaoSoNumeros::soNumeros(QStringLiteral("(98) 7654-3210 ramal ²")), QStringLiteral("9876543210"));
    QCOMPARE(funcaoSoNumeros::soNumeros(QString()), QString());
}

void TesteHelpers::versao()
{
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(funcaoVersaoExe::versaoExe()).hasMatch());
    QCOMPARE(funcaoVersaoExe::versaoExe(), QStringLiteral(TQ_VERSAO));
}

QTEST_MAIN(TesteHelpers)
#include "tst_helpers.moc"
