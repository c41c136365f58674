// Shared helpers: money text, amount in words, documents, field behaviour.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>

#include "core/uBanco.h"
#include "platform/comportamentoCampo.h"
#include "platform/funcaoAjustaStatusBar.h"

#include "helpers/funcaoCNPJCPF.h"
#include "helpers/funcaoFormatarTelefone.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoMoedaExtenso.h"
#include "helpers/funcaoRemoverAcentos.h"
#include "helpers/funcaoSoNumeros.h"
#include "helpers/funcaoVerificarEmail.h"
#include "helpers/funcaoVersaoExe.h"
#include "support/uBancoTeste.h"

using namespace comportamentoCampo;
using tqteste::BancoTeste;
using tqteste::Mensagens;

// Qt Test fixture. Each private slot is one test, run in declaration order by QTEST_MAIN. A slot
// ending in _data fills the row table for the slot of the same name without the suffix, and QFETCH
// reads one row at a time.
class TesteHelpers : public QObject
{
    Q_OBJECT

private slots:
    void moedaParaValor_data();
    void moedaParaValor();
    void textosDeValor_data();
    void textosDeValor();
    void centavosDaColuna_data();
    void centavosDaColuna();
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
    void painelDaBarraDeStatus();

    // Field behaviour with real controls.
    void coresEEnterPercorremAJanela();
    void enterPesquisaNaoMoveOFoco();
    void cliqueSelecionaTudo();
    void campoValorEntradaESaida_data();
    void campoValorEntradaESaida();
    void documento_data();
    void documento();
    void documentoMascaradoVoltaADigitos();
    void campoApagadoComFocoNaoVerifica();
    void documentoColunaPrimeiroEGravacao();
    void nomeFantasia_data();
    void nomeFantasia();
    void limiteCredito_data();
    void limiteCredito();
    void padraoPaisCriaChaveEDepoisPreenche();
    void padroesSimplesPorColunaEInline();
    void padroesCalculadoEDerivado();
};

// Each row gives the typed text, whether moedaParaValor should accept it, and the amount it should
// return. Refused rows expect 0.0, so a refusal must also return zero.
void TesteHelpers::moedaParaValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("lido");
    QTest::addColumn<double>("valor");
    // An empty text is accepted as zero. "R$", "$" or blanks on their own are refused: a currency
    // mark with no digits is not an amount.
    QTest::newRow("vazio") << "" << true << 0.0;
    QTest::newRow("R$ sozinho") << "R$" << false << 0.0;
    QTest::newRow("$ sozinho") << "$" << false << 0.0;
    QTest::newRow("r sozinho") << "r" << false << 0.0;
    QTest::newRow("brancos") << "   " << false << 0.0;
    QTest::newRow("R$ 12,50") << "R$ 12,50" << true << 12.5;
    QTest::newRow("r$12") << "r$12" << true << 12.0;
    // A lone dot followed by one or two digits reads as a decimal point. "1.000" reads as a
    // thousand, yet "0.125" reads as 0.125, so three digits after the dot group thousands only
    // when the part before it is not zero.
    QTest::newRow("ponto por virgula") << "12.5" << true << 12.5;
    // "." groups thousands beside a "," or before groups of three, as the Brazilian reader means it.
    QTest::newRow("milhar com ponto") << "2.345,67" << true << 2345.67;
    QTest::newRow("milhar sem centavos") << "1.000" << true << 1000.0;
    QTest::newRow("milhoes") << "R$ 1.234.567,89" << true << 1234567.89;
    QTest::newRow("ponto decimal com 2 casas") << "12.50" << true << 12.5;
    QTest::newRow("zero e ponto") << "0.125" << true << 0.125;
    // Thousands groups must be exactly three digits. "1.2,5" has a one-digit group and "1.00,50" a
    // two-digit one, so both are refused, as is a second comma.
    QTest::newRow("grupo errado") << "1.2,5" << false << 0.0;
    QTest::newRow("grupo curto") << "1.00,50" << false << 0.0;
    QTest::newRow("dois pontos sem grupo") << "1.2.3" << false << 0.0;
    QTest::newRow("duas virgulas") << "1,2,3" << false << 0.0;
    // One sign is allowed, before or after the currency mark. A leading or trailing comma is fine:
    // ",5" is 0.5 and "12," is 12.
    QTest::newRow("negativo") << "R$ -5,00" << true << -5.0;
    QTest::newRow("sinal mais") << "+7" << true << 7.0;
    QTest::newRow("virgula inicial") << ",5" << true << 0.5;
    QTest::newRow("virgula final") << "12," << true << 12.0;
    QTest::newRow("sinal antes do R$") << "-R$ 5" << true << -5.0;
    QTest::newRow("cifrao") << "$12" << true << 12.0;
    // Nothing is dropped or guessed: a letter, an exponent or a second sign is no amount.
    QTest::newRow("expoente") << "1,5E3" << false << 0.0;
    QTest::newRow("1e9") << "1e9" << false << 0.0;
    QTest::newRow("letra no meio") << "1r2" << false << 0.0;
    QTest::newRow("R$ no fim") << "12R$" << false << 0.0;
    QTest::newRow("dois sinais") << "-R$ -5" << false << 0.0;
    QTest::newRow("espaco no meio") << "1 2" << false << 0.0;
    QTest::newRow("letras") << "abc" << false << 0.0;
    QTest::newRow("infinito") << "inf" << false << 0.0;
    // An exponent that would overflow a double is refused like any other exponent, not read as
    // infinity.
    QTest::newRow("estouro") << "1e999" << false << 0.0;
    QTest::newRow("so sinal") << "-" << false << 0.0;
}

// ok starts as the opposite of the expected flag. A moedaParaValor that never wrote to it would
// then fail the second comparison.
void TesteHelpers::moedaParaValor()
{
    QFETCH(QString, texto);
    QFETCH(bool, lido);
    QFETCH(double, valor);
    bool ok = !lido;
    QCOMPARE(funcaoMoeda::moedaParaValor(texto, &ok), valor);
    QCOMPARE(ok, lido);
}

// valorParaMoeda writes "R$ " plus ungrouped digits, valorParaMoedaExibicao adds dots between
// thousands, and valorParaTexto drops the mark. All three round to two decimals the same way.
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
    // 0.1 + 0.2 is slightly above 0.3 in binary, yet it prints as 0,30.
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << "R$ 0,30" << "R$ 0,30" << "0,30";
    // 0.125 is exact in binary, and both it and -0.125 round away from zero to 13 centavos.
    // Compare porExtenso, where 12.125 gives twelve centavos.
    QTest::newRow("meio centavo") << 0.125 << "R$ 0,13" << "R$ 0,13" << "0,13";
    QTest::newRow("meio centavo negativo") << -0.125 << "R$ -0,13" << "R$ -0,13" << "-0,13";
    // binary 2.67499999...: the decimal amount is a half and goes up
    QTest::newRow("2.675") << 2.675 << "R$ 2,68" << "R$ 2,68" << "2,68";
    QTest::newRow("1.005") << 1.005 << "R$ 1,01" << "R$ 1,01" << "1,01";
    // Rounding 999.995 up carries into the integer part: 1000,00, and 1.000,00 in the display
    // form.
    QTest::newRow("vai um") << 999.995 << "R$ 1000,00" << "R$ 1.000,00" << "1000,00";
    // A negative amount that rounds to zero prints as "0,00", never "-0,00".
    QTest::newRow("negativo quase zero") << -0.001 << "R$ 0,00" << "R$ 0,00" << "0,00";
    QTest::newRow("pequeno") << 0.004 << "R$ 0,00" << "R$ 0,00" << "0,00";
    QTest::newRow("milhar exato") << 1000.0 << "R$ 1000,00" << "R$ 1.000,00" << "1000,00";
    // Twelve integer digits still print exactly to the centavo.
    QTest::newRow("grande") << 123456789012.34 << "R$ 123456789012,34" << "R$ 123.456.789.012,34"
                            << "123456789012,34";
    QTest::newRow("negativo agrupado") << -1234567.5 << "R$ -1234567,50" << "R$ -1.234.567,50" << "-1234567,50";
}

// Every row checks all three writers, then reads two of them back.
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
    // Reading the "R$" form must give the same double as reading the bare form. Both are compared
    // as parsed amounts, so equal rounding in both writers is what makes the row pass.
    QCOMPARE(funcaoMoeda::moedaParaValor(moeda, &ok), funcaoMoeda::moedaParaValor(texto));
    QVERIFY(ok);
}

// A money column holds at most fifteen digits of centavos, so ±9999999999999.99. paraCentavos and
// cabeNaColuna must agree on what fits.
void TesteHelpers::centavosDaColuna_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("cabe");
    QTest::addColumn<qlonglong>("centavos");
    QTest::newRow("zero") << 0.0 << true << 0LL;
    QTest::newRow("0.1+0.2") << (0.1 + 0.2) << true << 30LL;
    QTest::newRow("2.675") << 2.675 << true << 268LL;
    QTest::newRow("meio centavo negativo") << -0.125 << true << -13LL;
    QTest::newRow("maior") << 9999999999999.99 << true << 999999999999999LL;
    QTest::newRow("menor") << -9999999999999.99 << true << -999999999999999LL;
    // 9999999999999.996 rounds up to 1000000000000000 centavos, one past the largest, so the
    // amount is refused even though it is below the limit before rounding.
    QTest::newRow("arredonda para fora") << 9999999999999.996 << false << 0LL;
    QTest::newRow("dez trilhoes") << 1e13 << false << 0LL;
    QTest::newRow("quinze noves") << 999999999999999.99 << false << 0LL;
    QTest::newRow("vinte noves") << 99999999999999999999.0 << false << 0LL;
    // Infinity and NaN never fit.
    QTest::newRow("infinito") << qInf() << false << 0LL;
    QTest::newRow("nao numero") << qQNaN() << false << 0LL;
}

// c starts at -1 as a marker. A refused amount must leave the output untouched.
void TesteHelpers::centavosDaColuna()
{
    QFETCH(double, valor);
    QFETCH(bool, cabe);
    QFETCH(qlonglong, centavos);
    qint64 c = -1;
    QCOMPARE(funcaoMoeda::paraCentavos(valor, &c), cabe);
    QCOMPARE(funcaoMoeda::cabeNaColuna(valor), cabe);
    if (!cabe) {
        QCOMPARE(c, qint64(-1));
        return;
    }
    QCOMPARE(c, qint64(centavos));
    // Back to a double and to text, the amount is the same to the centavo.
    QCOMPARE(funcaoMoeda::paraCentavos(funcaoMoeda::deCentavos(c), &c), true);
    QCOMPARE(c, qint64(centavos));
    QCOMPARE(funcaoMoeda::valorParaTexto(funcaoMoeda::deCentavos(c)), funcaoMoeda::valorParaTexto(valor));
}

// valorPorExtenso writes a real amount in Portuguese words, with singular "real" and "centavo" for
// one.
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
    // A thousand is written "um mil". Groups are joined by a comma, not by "e": 1001 is "um mil,
    // um real".
    QTest::newRow("1000") << 1000.0 << "um mil reais";
    QTest::newRow("1001") << 1001.0 << "um mil, um real";
    QTest::newRow("1100") << 1100.0 << "um mil, cem reais";
    QTest::newRow("1500") << 1500.0 << "um mil, quinhentos reais";
    QTest::newRow("2000") << 2000.0 << "dois mil reais";
    QTest::newRow("21000") << 21000.0 << "vinte e um mil reais";
    QTest::newRow("101000") << 101000.0 << "cento e um mil reais";
    // "de reais" follows a bare million, billion or trillion. Once a lower group follows, the text
    // ends with plain "reais", as in 1001000.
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
    // 12.125 is exact in binary, and its half centavo rounds to even (twelve), unlike
    // valorParaMoeda's 0,13 for 0.125.
    QTest::newRow("12.125 meio vai ao par") << 12.125 << "doze reais e doze centavos";
    // An amount that rounds to no centavos and no reais gives an empty string, not "zero". Only
    // 0.0 itself writes "zero".
    QTest::newRow("0.001") << 0.001 << "";
    QTest::newRow("999999999999999") << 999999999999999.0
                                     << "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, "
                                        "novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
                                        "novecentos e noventa e nove reais";
    // 10^15 and infinity are past the largest amount written out and return the error text instead
    // of words.
    QTest::newRow("1000000000000000") << 1000000000000000.0 << "Erro: valor superior a 999 trilhões.";
    QTest::newRow("infinito") << qInf() << "Erro: valor superior a 999 trilhões.";
    // Decisions of our own: sign, and centavos that round to a whole real.
    QTest::newRow("negativo") << -21.35 << "menos vinte e um reais e trinta e cinco centavos";
    QTest::newRow("negativo sem centavo") << -0.001 << "";
    // Centavos that round to a hundred carry into the reais, so 1.999 has no centavo part. The
    // carry continues into the thousands for 999.996.
    QTest::newRow("1.999 vai um real") << 1.999 << "dois reais";
    QTest::newRow("0.999 vai um real") << 0.999 << "um real";
    QTest::newRow("999.995") << 999.996 << "um mil reais";
    QTest::newRow("1001001") << 1001001.0 << "um milhão, um mil, um real";
    QTest::newRow("10010") << 10010.0 << "dez mil, dez reais";
    QTest::newRow("19 centavos") << 0.19 << "dezenove centavos";
    QTest::newRow("20 centavos") << 0.2 << "vinte centavos";
}

// Compares the whole generated text for each row.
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
    // The \b anchors make "e e", ", e" and "e," match only as whole words, so the "e" inside a
    // word such as "sete" does not count.
    static const QRegularExpression r(QStringLiteral("  |^ | $| ,|,,|, ,|\\be e\\b|, e\\b|\\be,"));
    return r;
}
} // namespace

// Checks every whole amount from 1 to one million: each must end in " real" or " reais", show no
// empty word or doubled joiner, and mention no centavos.
void TesteHelpers::porExtensoDeTodosOsInteirosAteUmMilhao()
{
    int falhas = 0;
    QString primeira;
    // Failures are counted, but only the first is kept, so one QVERIFY2 reports a readable example
    // rather than a million lines.
    for (int n = 1; n <= 1000000; ++n) {
        const QString t = funcaoMoedaExtenso::valorPorExtenso(n);
        const bool terminaCerto = t.endsWith(QLatin1String(" reais")) || t.endsWith(QLatin1String(" real"));
        if (!terminaCerto || defeitoDeTexto().match(t).hasMatch() || t.contains(QLatin1String("centavo"))) {
            // The post-increment makes this true only on the first failure.
            if (!falhas++)
                primeira = QString::number(n) + QStringLiteral(": ") + t;
        }
    }
    QVERIFY2(falhas == 0, qPrintable(primeira));
    // Two spot checks for a thousands group followed by a small remainder, and for tens inside the
    // hundreds.
    QCOMPARE(funcaoMoedaExtenso::valorPorExtenso(999001), QStringLiteral("novecentos e noventa e nove mil, um real"));
    QCOMPARE(funcaoMoedaExtenso::valorPorExtenso(110111),
             QStringLiteral("cento e dez mil, cento e onze reais"));
}

void TesteHelpers::porExtensoSemPalavraVaziaAteOLimite()
{
    // Every digit in every place, with and without centavos, up to the largest
    // amount written out, plus a pseudo-random sweep of the whole range.
    QVector<double> valores;
    // casa runs over 10^0 to 10^14. Each digit at each place is tried with seven centavo parts,
    // both rising from zero and counting down from the top. For example p=2, d=3, c=0.19 gives
    // 300.19 and 999999999999699.19.
    double casa = 1;
    for (int p = 0; p < 15; ++p, casa *= 10)
        for (int d = 1; d <= 9; ++d)
            for (double c : {0.0, 0.01, 0.1, 0.19, 0.2, 0.21, 0.99})
                valores << d * casa + c << 999999999999999.0 - d * casa + c;
    // A fixed seed makes the pseudo-random sweep the same on every run, so a failure can be
    // reproduced.
    quint64 semente = 88172645463325252ULL;
    for (int i = 0; i < 200000; ++i) {
        // One xorshift step: three shift-and-xor operations scramble the 64-bit state before each
        // draw.
        semente ^= semente << 13;
        semente ^= semente >> 7;
        semente ^= semente << 17;
        // The remainder is below 99999999999999900, so dividing by 100 gives amounts below
        // 999999999999999. At that size a double cannot hold every centavo, so the upper range is
        // only roughly in centavos.
        valores << double(semente % 99999999999999900ULL) / 100.0;
    }
    valores << 999999999999999.875; // the largest amount below the limit

    int falhas = 0;
    QString primeira;
    for (double v : valores) {
        const QString t = funcaoMoedaExtenso::valorPorExtenso(v);
        // Here an empty result, a defect or the error text all count as failures, because every
        // value swept is within the range written out.
        if (t.isEmpty() || defeitoDeTexto().match(t).hasMatch() || t.startsWith(QLatin1String("Erro"))) {
            if (!falhas++)
                primeira = QString::number(v, 'f', 2) + QStringLiteral(": ") + t;
        }
    }
    QVERIFY2(falhas == 0, qPrintable(primeira));
}

// Each row picks CPF (11 digits) or CNPJ (14 digits), a number, and whether its check digits pass.
void TesteHelpers::documentos_data()
{
    QTest::addColumn<bool>("ehCnpj");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("valido");
    QTest::newRow("cpf valido") << false << "98765432100" << true;
    QTest::newRow("cpf ultimo trocado") << false << "98765432101" << false;
    QTest::newRow("cpf penultimo trocado") << false << "98765432110" << false;
    // Repeated digits such as all zeros or all ones pass, so the check looks only at the check
    // digits.
    QTest::newRow("cpf zeros") << false << "00000000000" << true;
    QTest::newRow("cpf uns") << false << "11111111111" << true;
    // When a check digit would compute to 10 it is taken as 0. These rows cover that for the first
    // and the second digit.
    QTest::newRow("cpf primeiro dv 10 vira 0") << false << "12345678909" << true;
    QTest::newRow("cpf segundo dv 10 vira 0") << false << "11144477140" << true;
    // Letters, a sign, a wrong length or an empty string are refused. A masked CNPJ is refused as
    // well, so the validators expect bare digits.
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

// Calls the validator named by the row.
void TesteHelpers::documentos()
{
    QFETCH(bool, ehCnpj);
    QFETCH(QString, numero);
    QFETCH(bool, valido);
    QCOMPARE(ehCnpj ? funcaoCNPJCPF::validarCNPJ(numero) : funcaoCNPJCPF::validarCPF(numero), valido);
}

// Masks apply only when the length is right. A three-digit CPF or an eleven-digit CNPJ comes back
// unchanged.
void TesteHelpers::mascaras()
{
    QCOMPARE(funcaoCNPJCPF::mascararCPF(QStringLiteral("98765432100")), QStringLiteral("987.654.321-00"));
    QCOMPARE(funcaoCNPJCPF::mascararCNPJ(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(funcaoCNPJCPF::mascararCPF(QStringLiteral("123")), QStringLiteral("123"));
    QCOMPARE(funcaoCNPJCPF::mascararCNPJ(QStringLiteral("98765432100")), QStringLiteral("98765432100"));
}

// formatarTelefone keeps only the digits, puts the first two in parentheses, then follows them
// with a space and at most nine more. The fifteen-digit row shows extra digits dropped.
void TesteHelpers::telefone_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("formatado");
    QTest::newRow("mascarado") << "(98) 7654-3210" << "(98) 76543210";
    QTest::newRow("so digitos") << "9876543210" << "(98) 76543210";
    QTest::newRow("celular") << "98987654321" << "(98) 987654321";
    QTest::newRow("longo demais") << "989876543219999" << "(98) 987654321";
    // Even with no digits the parentheses and the space are written.
    QTest::newRow("vazio") << "" << "() ";
    QTest::newRow("um digito") << "9" << "(9) ";
}

void TesteHelpers::telefone()
{
    QFETCH(QString, texto);
    QFETCH(QString, formatado);
    QCOMPARE(funcaoFormatarTelefone::formatarTelefone(texto), formatado);
}

// An address needs text before "@", a dot in the domain that is neither right after "@" nor last,
// and is refused when empty.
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
    QTest::newRow("ponto no nome") << "maria.silva@empresa.com" << true;
    QTest::newRow("pontos no nome e dominio") << "juliana.costa@gmail.com.br" << true;
    QTest::newRow("ponto no nome, sem ponto no dominio") << "maria.silva@empresa" << false;
    QTest::newRow("ponto no nome, ponto logo apos arroba") << "maria.silva@.com" << false;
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

// Accented Latin letters lose their marks in both cases. Other characters, including "ø", pass
// through unchanged.
void TesteHelpers::acentosENumeros()
{
    QCOMPARE(funcaoRemoverAcentos::removerAcentos(QStringLiteral("Ação São João")), QStringLiteral("Acao Sao Joao"));
    QCOMPARE(funcaoRemoverAcentos::removerAcentos(QStringLiteral("áàâäã éèêë íìîï óòôöõ úùûü ñ ç")),
             QStringLiteral("aaaaa eeee iiii ooooo uuuu n c"));
    QCOMPARE(funcaoRemoverAcentos::removerAcentos(QStringLiteral("ÁÀÂÄÃ ÉÈÊË ÍÌÎÏ ÓÒÔÖÕ ÚÙÛÜ Ñ Ç")),
             QStringLiteral("AAAAA EEEE IIII OOOOO UUUU N C"));
    QCOMPARE(funcaoRemoverAcentos::removerAcentos(QStringLiteral("x-1_ø")), QStringLiteral("x-1_ø"));
    // soNumeros keeps only 0 to 9, so the superscript "²" is dropped with the letters and
    // punctuation. A null string gives a null string.
    QCOMPARE(funcaoSoNumeros::soNumeros(QStringLiteral("(98) 7654-3210 ramal ²")), QStringLiteral("9876543210"));
    QCOMPARE(funcaoSoNumeros::soNumeros(QString()), QString());
}

// The executable's version must have four dot-separated numbers and match the TQ_VERSAO macro
// given to the build.
void TesteHelpers::versao()
{
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(funcaoVersaoExe::versaoExe()).hasMatch());
    QCOMPARE(funcaoVersaoExe::versaoExe(), QStringLiteral(TQ_VERSAO));
}

// Builds a status bar with four labelled panels, then adjusts every panel, including the
// out-of-range indices -1 and 4 and a null bar. Those calls must simply do nothing.
void TesteHelpers::painelDaBarraDeStatus()
{
    QStatusBar barra;
    QList<QLabel *> paineis;
    for (const char *t : {"Banco: localhost:/dados/FINANCEIRO_DADOS.FDB", "EMPRESA.", "Usuário: ANA", "12:00:00"}) {
        auto *l = new QLabel(QString::fromUtf8(t), &barra);
        barra.addWidget(l);
        paineis << l;
    }
    for (int i = -1; i <= 4; ++i)
        funcaoAjustaStatusBar::ajustarPainel(&barra, i);
    funcaoAjustaStatusBar::ajustarPainel(nullptr, 0);

    const QFont fonte = barra.font();
    // The padding is measured on the first panel and must be at least 20 pixels. It must then be
    // the same for panels 0 to 2, each fixed at its text width plus that padding.
    const int folga = paineis[0]->minimumWidth() - funcaoAjustaStatusBar::larguraTexto(fonte, paineis[0]->text());
    QVERIFY(folga >= 20);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(paineis[i]->minimumWidth(), funcaoAjustaStatusBar::larguraTexto(fonte, paineis[i]->text()) + folga);
        QCOMPARE(paineis[i]->maximumWidth(), paineis[i]->minimumWidth());
    }
    // Longer text gives a wider panel, so the widths follow the text rather than a constant.
    QVERIFY(paineis[0]->minimumWidth() > paineis[1]->minimumWidth());
    QCOMPARE(paineis[3]->minimumWidth(), 0); // the last panel takes the rest of the bar
    QCOMPARE(paineis[3]->maximumWidth(), QWIDGETSIZE_MAX);

    // With a single panel, that panel is also the last one, so it stays unlimited.
    QStatusBar simples;
    auto *unico = new QLabel(QStringLiteral("texto"), &simples);
    simples.addWidget(unico);
    funcaoAjustaStatusBar::ajustarPainel(&simples, 0);
    QCOMPARE(unico->maximumWidth(), QWIDGETSIZE_MAX);
}

namespace {

// A dialog with a default button: a field that let Enter through would press it.
struct Janela : QDialog {
    // The layout is created with the dialog as parent before the constructor body runs, so add()
    // can be used straight away.
    QVBoxLayout *caixa = new QVBoxLayout(this);
    QPushButton *padrao = nullptr;
    int cliquesPadrao = 0;

    Janela()
    {
        // The button has no parent until mostrar() puts it in the layout. Keeping it last leaves
        // the fields first in tab order. NoFocus keeps Enter navigation from ever stopping on it.
        padrao = new QPushButton(QStringLiteral("OK"));
        padrao->setDefault(true);
        padrao->setFocusPolicy(Qt::NoFocus);
        QObject::connect(padrao, &QPushButton::clicked, [this] { ++cliquesPadrao; });
    }
    // Returns the same typed pointer, so callers keep a QLineEdit* or QComboBox* without casting.
    template <typename W>
    W *add(W *w)
    {
        caixa->addWidget(w);
        return w;
    }
    // Returns false if the window never becomes active. Callers QVERIFY it, since setFocus and key
    // events need an active window.
    bool mostrar()
    {
        caixa->addWidget(padrao);
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
};

// The widget that has application focus.
QWidget *foco() { return QApplication::focusWidget(); }

// Shows the column as a data-bound edit does, following every change of it.
void ligar(QLineEdit *e, TDataSet *ds, const QString &coluna)
{
    e->setText(ds->fieldTexto(coluna));
    QObject::connect(ds, &TDataSet::campoMudou, e, [e, ds, coluna](const QString &nome) {
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            e->setText(ds->fieldTexto(coluna));
    });
}

// Unlike the edit version, this sets no starting text. The combo keeps showing its first item
// until the column changes, which padroesSimplesPorColunaEInline relies on.
void ligar(QComboBox *c, TDataSet *ds, const QString &coluna)
{
    QObject::connect(ds, &TDataSet::campoMudou, c, [c, ds, coluna](const QString &nome) {
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            c->setCurrentText(ds->fieldTexto(coluna));
    });
}

} // namespace

// campos registers all eight controls, but only nome, obs, lista and data are checked for colour.
// The others are there so Enter can be shown to skip them.
void TesteHelpers::coresEEnterPercorremAJanela()
{
    Janela j;
    auto *nome = j.add(new QLineEdit);
    auto *obs = j.add(new QPlainTextEdit);
    auto *lista = j.add(new QComboBox);
    lista->addItems({QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")});
    auto *desabilitado = j.add(new QLineEdit);
    desabilitado->setEnabled(false);
    auto *semTab = j.add(new QLineEdit);
    semTab->setFocusPolicy(Qt::ClickFocus);
    j.add(new QLabel(QStringLiteral("Rótulo")));
    auto *botao = j.add(new QPushButton(QStringLiteral("Salvar")));
    auto *leitura = j.add(new QLineEdit);
    leitura->setReadOnly(true);
    auto *marca = j.add(new QCheckBox(QStringLiteral("Bloqueado?")));
    auto *data = j.add(new QDateEdit);
    campos({nome, obs, lista, desabilitado, semTab, leitura, marca, data});
    const QList<QWidget *> pintados{nome, obs, lista, data};
    // Before the window is shown, every painted control has the normal colour.
    for (QWidget *w : pintados)
        QCOMPARE(corAtual(w), corNormal());

    // The window opens with the focus in its first field.
    QVERIFY(j.mostrar());
    QCOMPARE(foco(), nome);
    for (QWidget *w : pintados)
        QCOMPARE(corAtual(w), w == nome ? corFoco() : corNormal());
    QTest::keyClicks(nome, QStringLiteral("ANA"));
    // Enter leaves nome, moves to obs and moves the focus colour with it.
    QTest::keyClick(nome, Qt::Key_Return);
    QCOMPARE(foco(), obs);
    QCOMPARE(corAtual(nome), corNormal());
    QCOMPARE(corAtual(obs), corFoco());

    // The memo takes no new line from Enter.
    QTest::keyClicks(obs, QStringLiteral("linha"));
    QTest::keyClick(obs, Qt::Key_Return);
    QCOMPARE(obs->toPlainText(), QStringLiteral("linha"));
    QCOMPARE(foco(), lista);

    // Disabled fields, fields out of the tab order, labels, buttons and read-only fields are passed over.
    QTest::keyClick(lista, Qt::Key_Return);
    // From the list, Enter skips the disabled edit, the click-only edit, the label, the button and
    // the read-only edit, and lands on the check box.
    QCOMPARE(foco(), marca);
    QCOMPARE(corAtual(lista), corNormal());
    // The skipped button and read-only edit are visible, so they were passed over for their kind,
    // not because they were hidden.
    QVERIFY(botao->isVisible() && leitura->isVisible());
    // On a check box Enter moves on and leaves it as it was; Space ticks it.
    QTest::keyClick(marca, Qt::Key_Space);
    QVERIFY(marca->isChecked());
    QTest::keyClick(marca, Qt::Key_Return);
    QVERIFY(marca->isChecked());
    QCOMPARE(foco(), data);

    // From the last stop back to the first; the keypad Enter counts too.
    data->setFocus();
    QCOMPARE(corAtual(data), corFoco());
    // The keypad key is Key_Enter with KeypadModifier. Pressed on the last field, it wraps round
    // to the first.
    QTest::keyClick(data, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(foco(), nome);
    QCOMPARE(corAtual(data), corNormal());

    // No Enter in this walk may have reached the default button.
    QCOMPARE(j.cliquesPadrao, 0);
}

// With enterPesquisa, Enter runs the callback once and keeps the focus where it is. The default
// button is not pressed either.
void TesteHelpers::enterPesquisaNaoMoveOFoco()
{
    Janela j;
    auto *busca = j.add(new QLineEdit);
    j.add(new QLineEdit);
    int pesquisas = 0;
    campo(busca);
    enterPesquisa(busca, [&] { ++pesquisas; });
    QVERIFY(j.mostrar());
    busca->setFocus();
    QTest::keyClick(busca, Qt::Key_Return);
    QCOMPARE(pesquisas, 1);
    QCOMPARE(foco(), busca);
    QCOMPARE(j.cliquesPadrao, 0);
}

void TesteHelpers::cliqueSelecionaTudo()
{
    Janela j;
    auto *valor = j.add(new QLineEdit(QStringLiteral("R$ 12,50")));
    auto *outro = j.add(new QLineEdit);
    // A Prefixado field shows its amount without "R$ " while it has focus, so the selected text is
    // "12,50".
    campoValor(valor, EstiloValor::Prefixado, QStringLiteral("Valor"));
    selecionarAoClicar(valor);
    QVERIFY(j.mostrar());
    outro->setFocus();

    // Clicking in enters the field; clicking again inside it selects all once more.
    QTest::mouseClick(valor, Qt::LeftButton, {}, QPoint(3, valor->height() / 2));
    QCOMPARE(foco(), valor);
    // QTRY_COMPARE polls the event loop, so a selection made after the click has been processed
    // still counts.
    QTRY_COMPARE(valor->selectedText(), QStringLiteral("12,50"));
    // Moving the cursor clears the selection, so the second click must select everything again by
    // itself.
    valor->setCursorPosition(1);
    QVERIFY(valor->selectedText().isEmpty());
    QTest::mouseClick(valor, Qt::LeftButton, {}, QPoint(3, valor->height() / 2));
    QTRY_COMPARE(valor->selectedText(), QStringLiteral("12,50"));
}

// Each row: value style, starting text, text on entry, text typed, text after leaving, the message
// expected (empty for none), and whether focus is held in the field.
void TesteHelpers::campoValorEntradaESaida_data()
{
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("aoEntrar");
    // A null string means nothing is typed; an empty one means the selection is erased with
    // Backspace.
    QTest::addColumn<QString>("digitado"); // typed over the whole text; null: left as it was after entry
    QTest::addColumn<QString>("aoSair");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("focoVolta");
    // The enum values travel through the data table as ints and are cast back in the test slot.
    const int b = int(EstiloValor::Prefixado);
    const int c = int(EstiloValor::Simples);
    const int t = int(EstiloValor::Troco);
    const QString invalido = QStringLiteral("ATENÇÃO: Valor parece inválido.");
    // Prefixado drops "R$ " on entry and restores it with two decimals on leaving.
    QTest::newRow("B mantido") << b << "R$ 12,50" << "12,50" << QString() << "R$ 12,50" << "" << false;
    QTest::newRow("B vazio") << b << "R$ 0,00" << "0,00" << "" << "R$ 0,00" << "" << false;
    QTest::newRow("B um decimal") << b << "R$ 0,00" << "0,00" << "4321,5" << "R$ 4321,50" << "" << false;
    QTest::newRow("B com R$ colado") << b << "" << "" << " R$4321 " << "R$ 4321,00" << "" << false;
    // A Prefixado text that is no amount stays as typed, without "R$", and shows a warning. The
    // focus still moves on, unlike Simples, which holds it with a message quoting the text.
    QTest::newRow("B invalido fica sem R$") << b << "" << "" << "R$ 1-2 " << "1-2" << invalido << false;
    QTest::newRow("C um decimal") << c << "0,00" << "0,00" << "4321,5" << "4321,50" << "" << false;
    QTest::newRow("C negativo") << c << "0,00" << "0,00" << "-5" << "-5,00" << "" << false;
    QTest::newRow("C invalido") << c << "0,00" << "0,00" << "1-2" << "1-2" << "\"1-2\" não é um valor válido." << true;
    // An empty Prefixado field becomes "R$ 0,00", while an empty Simples field is refused like bad
    // text.
    QTest::newRow("C vazio") << c << "0,00" << "0,00" << "" << "" << "\"\" não é um valor válido." << true;
    QTest::newRow("C milhar") << c << "0,00" << "0,00" << "1.000,50" << "1000,50" << "" << false;
    QTest::newRow("C ponto decimal") << c << "0,00" << "0,00" << "12.5" << "12,50" << "" << false;
    // The largest amount a money column holds, and one centavo more.
    const QString limite = funcaoMoeda::mensagemLimite(QStringLiteral("Vr. Total"));
    QTest::newRow("C no limite") << c << "0,00" << "0,00" << "9999999999999,99" << "9999999999999,99" << "" << false;
    QTest::newRow("C passa do limite") << c << "0,00" << "0,00" << "10000000000000" << "10000000000000" << limite << true;
    QTest::newRow("C vinte noves") << c << "0,00" << "0,00" << "99999999999999999999" << "99999999999999999999" << limite
                                   << true;
    QTest::newRow("C negativo enorme") << c << "0,00" << "0,00" << "-10000000000000000" << "-10000000000000000" << limite
                                       << true;
    // Every key typed stays; what is no amount is refused on leaving, never dropped on the way.
    QTest::newRow("B expoente") << b << "R$ 0,00" << "0,00" << "1e9" << "1e9" << invalido << false;
    QTest::newRow("C expoente") << c << "0,00" << "0,00" << "1e9" << "1e9" << "\"1e9\" não é um valor válido." << true;
    QTest::newRow("C segunda virgula") << c << "0,00" << "0,00" << "1,2,3" << "1,2,3" << "\"1,2,3\" não é um valor válido."
                                       << true;
    QTest::newRow("B sinal no meio") << b << "R$ 0,00" << "0,00" << "12-" << "12-" << invalido << false;
    QTest::newRow("B passa do limite") << b << "R$ 0,00" << "0,00" << "999999999999999,99" << "999999999999999,99"
                                       << limite << true;
    // Troco leaves the field without thousands dots and is not recoloured. When emptied, it shows
    // the warning but lets the focus go.
    QTest::newRow("troco") << t << "R$ 2.456,50" << "2456,50" << QString() << "R$ 2456,50" << "" << false;
    QTest::newRow("troco vazio") << t << "R$ 2,00" << "2,00" << "" << "" << invalido << false;
}

// Mensagens collects every message shown during the row, and textos() reads them back for
// comparison.
void TesteHelpers::campoValorEntradaESaida()
{
    QFETCH(int, estilo);
    QFETCH(QString, antes);
    QFETCH(QString, aoEntrar);
    QFETCH(QString, digitado);
    QFETCH(QString, aoSair);
    QFETCH(QString, mensagem);
    QFETCH(bool, focoVolta);
    const auto e = EstiloValor(estilo);
    Mensagens m;
    Janela j;
    auto *valor = j.add(new QLineEdit);
    auto *outro = j.add(new QLineEdit);
    // mudaCor is false only for Troco, and the colour checks below branch on it.
    const bool mudaCor = e != EstiloValor::Troco;
    campoValor(valor, e, QStringLiteral("Vr. Total"), mudaCor);
    valor->setText(antes);
    QVERIFY(j.mostrar());
    // Read after the window is shown, so Troco can be checked against the colour it really had.
    const QColor corInicial = corAtual(valor);

    valor->setFocus();
    QCOMPARE(valor->text(), aoEntrar);
    QCOMPARE(corAtual(valor), mudaCor ? corFoco() : corInicial);
    // Selection is only checked when there is text to select.
    if (!aoEntrar.isEmpty())
        QTRY_COMPARE(valor->selectedText(), aoEntrar);
    if (!digitado.isNull()) {
        valor->selectAll();
        // Both paths start from a full selection: Backspace empties the field, and keyClicks
        // replaces it key by key.
        if (digitado.isEmpty())
            QTest::keyClick(valor, Qt::Key_Backspace);
        else
            QTest::keyClicks(valor, digitado);
        QCOMPARE(valor->text(), digitado);
    }

    // Moving focus to the other field is what triggers the leave check being tested.
    outro->setFocus();
    QCOMPARE(valor->text(), aoSair);
    QCOMPARE(m.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    // The casts give both branches of the conditional the same pointer type.
    QCOMPARE(foco(), focoVolta ? static_cast<QWidget *>(valor) : static_cast<QWidget *>(outro));
    if (!focoVolta)
        QCOMPARE(corAtual(valor), mudaCor ? corNormal() : corInicial);
}

// The label starts as "." and turns into "CPF" or "CNPJ" only when a valid number is masked.
// Otherwise it keeps ".".
void TesteHelpers::documento_data()
{
    QTest::addColumn<int>("variante");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("mensagem");
    const int cad = int(VarianteDocumento::Cadastro);
    const int emp = int(VarianteDocumento::Empresa);
    const int cpf = int(VarianteDocumento::SomenteCPF);
    const QString cpfInvalido = QStringLiteral("CPF inválido. Favor verificar...");
    const QString cnpjInvalido = QStringLiteral("CNPJ inválido. Favor verificar...");
    const QString tamanho = QStringLiteral("Se for CPF tem que ter 11 digitos e se for CNPJ tem que ter 14 digitos.\n"
                                           "Preencha todos os digitos usando apenas números ou deixe em branco!");
    QTest::newRow("cpf valido") << cad << "98765432100" << "987.654.321-00" << "CPF" << "";
    QTest::newRow("cpf ultimo trocado") << cad << "98765432101" << "98765432101" << "." << cpfInvalido;
    QTest::newRow("cnpj valido") << cad << "11222333000181" << "11.222.333/0001-81" << "CNPJ" << "";
    QTest::newRow("cnpj invalido") << cad << "11222333000180" << "11222333000180" << "." << cnpjInvalido;
    // Ten digits fit neither document, so the length message is shown. An empty field passes
    // silently.
    QTest::newRow("dez digitos") << cad << "9876543210" << "9876543210" << "." << tamanho;
    QTest::newRow("vazio") << cad << "" << "" << "." << "";
    QTest::newRow("empresa cnpj") << emp << "11222333000181" << "11.222.333/0001-81" << "CNPJ" << "";
    QTest::newRow("empresa com letra") << emp << "1122233300018X" << "1122233300018X" << "." << cnpjInvalido;
    // Eleven characters with a sign are judged as a CPF by length and refused, even in the company
    // variant.
    QTest::newRow("empresa cpf com sinal") << emp << "-8765432100" << "-8765432100" << "." << cpfInvalido;
    // SomenteCPF accepts a valid CPF without masking it. Text that is not eleven digits,
    // incomplete or CNPJ-sized, passes with no message.
    QTest::newRow("so cpf valido sem mascara") << cpf << "98765432100" << "98765432100" << "." << "";
    QTest::newRow("so cpf invalido") << cpf << "987.654.321-01" << "987.654.321-01" << "." << cpfInvalido;
    QTest::newRow("so cpf incompleto passa") << cpf << "987.654.3" << "987.654.3" << "." << "";
    QTest::newRow("so cpf cnpj passa") << cpf << "11222333000180" << "11222333000180" << "." << "";
}

void TesteHelpers::documento()
{
    QFETCH(int, variante);
    QFETCH(QString, digitado);
    QFETCH(QString, esperado);
    QFETCH(QString, rotulo);
    QFETCH(QString, mensagem);
    const auto v = VarianteDocumento(variante);
    Mensagens m;
    Janela j;
    auto *rot = j.add(new QLabel(QStringLiteral(".")));
    auto *doc = j.add(new QLineEdit);
    auto *outro = j.add(new QLineEdit);
    // SomenteCPF gets no label, so its rows expect the label to stay ".".
    campoDocumento(doc, v, v == VarianteDocumento::SomenteCPF ? nullptr : rot);
    QVERIFY(j.mostrar());
    const QColor corInicial = corAtual(doc);

    doc->setFocus();
    // The Empresa variant keeps its colour on entry. The other variants take the focus colour.
    QCOMPARE(corAtual(doc), v == VarianteDocumento::Empresa ? corInicial : corFoco());
    // setText instead of typing, so only the leave handling decides the result.
    doc->setText(digitado);
    outro->setFocus();

    QCOMPARE(doc->text(), esperado);
    QCOMPARE(rot->text(), rotulo);
    QCOMPARE(m.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    // Every message shown must be a warning titled "Mensagem".
    for (const auto &vista : m.vistas()) {
        QCOMPARE(vista.tipo, mensagem::Tipo::Aviso);
        QCOMPARE(vista.titulo, QStringLiteral("Mensagem"));
    }
    // A refused number takes the focus back; the user may still go on.
    QCOMPARE(foco(), mensagem.isEmpty() ? static_cast<QWidget *>(outro) : static_cast<QWidget *>(doc));
    // After the length message the whole text is selected, ready to be typed over.
    if (mensagem.startsWith(QLatin1String("Se for CPF")))
        QTRY_COMPARE(doc->selectedText(), digitado);
}

// mostrar() masks a stored number with no focus involved. The Cadastro field then unmasks to
// digits on entry and masks again on leaving.
void TesteHelpers::documentoMascaradoVoltaADigitos()
{
    Mensagens m;
    Janela j;
    auto *rot = j.add(new QLabel(QStringLiteral(".")));
    auto *cadastro = j.add(new QLineEdit);
    auto *empresa = j.add(new QLineEdit);
    auto *outro = j.add(new QLineEdit);
    TCampoDocumento *docCadastro = campoDocumento(cadastro, VarianteDocumento::Cadastro, rot);
    campoDocumento(empresa, VarianteDocumento::Empresa);
    QVERIFY(j.mostrar());
    outro->setFocus();

    // A stored number is shown masked when the window opens, without the focus.
    cadastro->setText(QStringLiteral("11222333000181"));
    docCadastro->mostrar();
    QCOMPARE(cadastro->text(), QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(rot->text(), QStringLiteral("CNPJ"));

    cadastro->setFocus();
    QCOMPARE(cadastro->text(), QStringLiteral("11222333000181"));
    outro->setFocus();
    QCOMPARE(cadastro->text(), QStringLiteral("11.222.333/0001-81"));

    // The company field keeps what it shows on entry; leaving it again accepts its own mask.
    empresa->setText(QStringLiteral("98765432100"));
    empresa->setFocus();
    outro->setFocus();
    QCOMPARE(empresa->text(), QStringLiteral("987.654.321-00"));
    empresa->setFocus();
    QCOMPARE(empresa->text(), QStringLiteral("987.654.321-00"));
    outro->setFocus();
    QCOMPARE(empresa->text(), QStringLiteral("987.654.321-00"));
    QCOMPARE(foco(), outro);
    QVERIFY(m.vistas().isEmpty());
}

// Deleting the field that has focus takes the focus away from it. The test expects no check
// message from that loss of focus.
void TesteHelpers::campoApagadoComFocoNaoVerifica()
{
    Mensagens m;
    Janela j;
    auto *doc = j.add(new QLineEdit);
    j.add(new QLineEdit);
    campoDocumento(doc, VarianteDocumento::Cadastro, nullptr);
    QVERIFY(j.mostrar());
    QCOMPARE(foco(), doc);
    doc->setText(QStringLiteral("123"));
    delete doc;
    QVERIFY(m.vistas().isEmpty());
}

// Works on formBanco->qClientes with an appended row. cancel() at the end drops the row, so
// nothing is posted.
void TesteHelpers::documentoColunaPrimeiroEGravacao()
{
    BancoTeste b;
    Mensagens m;
    TDataSet *q = formBanco->qClientes;
    q->open();
    q->append();
    q->setField(QStringLiteral("CLI_DOC_FIN"), QStringLiteral("987.654.321-00"));

    Janela j;
    auto *rot = j.add(new QLabel(QStringLiteral(".")));
    auto *doc = j.add(new QLineEdit);
    auto *outro = j.add(new QLineEdit);
    // ligar runs before campoDocumento, so the edit already shows the masked column when the field
    // is set up.
    ligar(doc, q, QStringLiteral("CLI_DOC_FIN"));
    TCampoDocumento *d = campoDocumento(doc, VarianteDocumento::ColunaPrimeiro, rot, q, QStringLiteral("CLI_DOC_FIN"));
    QVERIFY(j.mostrar());
    doc->setFocus();
    QCOMPARE(doc->text(), QStringLiteral("987.654.321-00")); // nothing reduced on entry
    outro->setFocus();
    // On leaving, the column is rewritten as digits. ligar then shows the masked form again in the
    // edit, and the label turns to "CPF".
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_DOC_FIN")), QStringLiteral("98765432100"));
    QCOMPARE(doc->text(), QStringLiteral("987.654.321-00"));
    QCOMPARE(rot->text(), QStringLiteral("CPF"));
    QVERIFY(m.vistas().isEmpty());

    // Whatever the field shows, the column is stored as digits.
    q->setField(QStringLiteral("CLI_DOC_FIN"), QStringLiteral("11.222.333/0001-81"));
    // antesDeGravar strips any mask from the column itself, whatever the edit shows.
    d->antesDeGravar();
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_DOC_FIN")), QStringLiteral("11222333000181"));
    q->cancel();
}

// nomeFantasia removes company suffixes such as LTDA, LDTA, ME, S/A, S-A and SA, with their
// punctuation, in any case and anywhere in the name. "SANTOS" stays whole, so only the standalone
// word is removed.
void TesteHelpers::nomeFantasia_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("fantasia");
    QTest::newRow("ltda-me.") << "COMERCIAL SILVA LTDA-ME." << "COMERCIAL SILVA";
    QTest::newRow("s/a sem mutilar palavra") << "CASA NOVA S/A" << "CASA NOVA";
    QTest::newRow("minusculas") << "padaria pão quente ltda." << "padaria pão quente";
    QTest::newRow("ltda me") << "BAR DO ZE LTDA ME" << "BAR DO ZE";
    QTest::newRow("s-a.") << "ACME S-A." << "ACME";
    QTest::newRow("sa no fim") << "MERCADO SANTOS SA" << "MERCADO SANTOS";
    QTest::newRow("ldta") << "OFICINA LDTA" << "OFICINA";
    QTest::newRow("no meio") << "SILVA LTDA FILIAL NORTE" << "SILVA FILIAL NORTE";
    QTest::newRow("pessoa") << "MARIA DA SILVA" << "MARIA DA SILVA";
    QTest::newRow("vazio") << "" << "";
}

void TesteHelpers::nomeFantasia()
{
    QFETCH(QString, nome);
    QFETCH(QString, fantasia);
    QCOMPARE(comportamentoCampo::nomeFantasia(nome), fantasia);
}

// The limit is salary times percent / 100, rounded to centavos: 1234.56 × 33 / 100 = 407.4048,
// giving 407.40. The percent may use a comma, and the salary may be text.
void TesteHelpers::limiteCredito_data()
{
    QTest::addColumn<QVariant>("salario");
    QTest::addColumn<QString>("percentual");
    QTest::addColumn<QVariant>("limite");
    QTest::newRow("30% de 2000") << QVariant(2000.0) << "30" << QVariant(600.0);
    QTest::newRow("percentual com virgula") << QVariant(1000.0) << "2,5" << QVariant(25.0);
    QTest::newRow("salario em texto") << QVariant(QStringLiteral("1500,00")) << "10" << QVariant(150.0);
    QTest::newRow("centavos") << QVariant(1234.56) << "33" << QVariant(407.40);
    // An empty or non-numeric percent, or a missing or unreadable salary, gives an invalid
    // QVariant instead of zero.
    QTest::newRow("config vazia") << QVariant(2000.0) << "" << QVariant();
    QTest::newRow("config nao numerica") << QVariant(2000.0) << "trinta" << QVariant();
    QTest::newRow("sem salario") << QVariant() << "30" << QVariant();
    QTest::newRow("salario ilegivel") << QVariant(QStringLiteral("muito")) << "30" << QVariant();
}

void TesteHelpers::limiteCredito()
{
    QFETCH(QVariant, salario);
    QFETCH(QString, percentual);
    QFETCH(QVariant, limite);
    const QVariant r = comportamentoCampo::limiteCredito(salario, percentual);
    QCOMPARE(r.isValid(), limite.isValid());
    if (limite.isValid())
        QCOMPARE(r.toDouble(), limite.toDouble());
}

// The settings table is emptied so the key is missing. On first entry padraoComReserva creates it
// with an empty value and leaves both the column and the field empty.
void TesteHelpers::padraoPaisCriaChaveEDepoisPreenche()
{
    BancoTeste b;
    b.executar("DELETE FROM CONFIGURACOES"); // an empty table, not a new shop's defaults
    formBanco->qConfiguracoes->open();
    TDataSet *q = formBanco->qClientes;
    q->open();
    q->append();

    Janela j;
    auto *pais = j.add(new QLineEdit);
    auto *outro = j.add(new QLineEdit);
    ligar(pais, q, QStringLiteral("CLI_PAIS"));
    campo(pais);
    padraoComReserva(pais, q, QStringLiteral("CLI_PAIS"), QStringLiteral("formClientesCadastro_PAIS"));
    QVERIFY(j.mostrar());

    pais->setFocus();
    QCOMPARE(b.linhas("SELECT CHAVE, VALOR FROM CONFIGURACOES"),
             (QVector<QVariantList>{{QStringLiteral("formClientesCadastro_PAIS"), QStringLiteral("")}}));
    QVERIFY(q->fieldTexto(QStringLiteral("CLI_PAIS")).isEmpty());
    QVERIFY(pais->text().isEmpty());
    outro->setFocus();

    b.executar("UPDATE CONFIGURACOES SET VALOR = 'BRASIL'");
    // refresh() makes the settings dataset see the value written through SQL. Without it the next
    // entry would still see the empty value.
    formBanco->qConfiguracoes->refresh();
    pais->setFocus();
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_PAIS")), QStringLiteral("BRASIL"));
    QTRY_COMPARE(pais->selectedText(), QStringLiteral("BRASIL"));
    outro->setFocus();

    // A field that holds text changes nothing but its colour.
    b.executar("UPDATE CONFIGURACOES SET VALOR = 'PORTUGAL'");
    formBanco->qConfiguracoes->refresh();
    pais->setFocus();
    // The column already holds BRASIL, so the new setting is ignored and only the focus colour
    // changes.
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_PAIS")), QStringLiteral("BRASIL"));
    QCOMPARE(corAtual(pais), corFoco());
    QCOMPARE(b.escalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 0); // defaults never post
    q->cancel();
}

// Three defaults, all read from settings on entry. Simples fills the CEP from its key. PorColuna
// fills the state only when the column is empty. Inline also creates its key when it is missing.
void TesteHelpers::padroesSimplesPorColunaEInline()
{
    BancoTeste b;
    b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formClientesCadastro_CEP', '65000000')");
    b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formClientesCadastro_ESTADO', 'SP')");
    formBanco->qConfiguracoes->open();
    TDataSet *q = formBanco->qClientes;
    q->open();
    q->append();

    Janela j;
    auto *cep = j.add(new QLineEdit);
    auto *estado = j.add(new QComboBox);
    estado->addItems({QStringLiteral("AC"), QStringLiteral("MA"), QStringLiteral("SP")});
    auto *casa = j.add(new QComboBox);
    casa->setEditable(true);
    auto *outro = j.add(new QLineEdit);
    ligar(cep, q, QStringLiteral("CLI_CEP"));
    ligar(estado, q, QStringLiteral("CLI_ESTADO"));
    ligar(casa, q, QStringLiteral("CLI_CASA"));
    campos({cep, estado, casa});
    padraoSimples(cep, q, QStringLiteral("CLI_CEP"), QStringLiteral("formClientesCadastro_CEP"));
    padraoPorColuna(estado, q, QStringLiteral("CLI_ESTADO"), QStringLiteral("formClientesCadastro_ESTADO"));
    padraoInline(casa, q, QStringLiteral("CLI_CASA"), QStringLiteral("formClientesCadastro_CASA"));
    QVERIFY(j.mostrar());

    cep->setFocus();
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_CEP")), QStringLiteral("65000000"));
    QTRY_COMPARE(cep->selectedText(), QStringLiteral("65000000"));

    // The list shows "AC" but the column is empty: the column decides.
    QCOMPARE(estado->currentText(), QStringLiteral("AC"));
    estado->setFocus();
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_ESTADO")), QStringLiteral("SP"));
    QCOMPARE(estado->currentText(), QStringLiteral("SP"));
    outro->setFocus();
    // With the column already "MA", entry leaves it as it is.
    q->setField(QStringLiteral("CLI_ESTADO"), QStringLiteral("MA"));
    estado->setFocus();
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_ESTADO")), QStringLiteral("MA"));

    // A missing inline key is created for the settings window, the column stays empty.
    casa->setFocus();
    QVERIFY(q->fieldTexto(QStringLiteral("CLI_CASA")).isEmpty());
    // The missing key is created with this description text so it can be found in the settings
    // window, and the column stays empty.
    QCOMPARE(b.escalar("SELECT DESCRICAO FROM CONFIGURACOES WHERE CHAVE = 'formClientesCadastro_CASA'").toString(),
             QStringLiteral("DESCRICAO-FACILITA-PESQUISA"));
    outro->setFocus();
    b.executar("UPDATE CONFIGURACOES SET VALOR = 'ALUGADA' WHERE CHAVE = 'formClientesCadastro_CASA'");
    formBanco->qConfiguracoes->refresh();
    casa->setFocus();
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_CASA")), QStringLiteral("ALUGADA"));
    q->cancel();
}

// The trade name is derived from CLI_NOME. The credit limit is 30% of the salary, 2000, which
// gives 600. Both are filled on entry and selected.
void TesteHelpers::padroesCalculadoEDerivado()
{
    BancoTeste b;
    b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formClientesCadastro_LIMITE', '30')");
    formBanco->qConfiguracoes->open();
    TDataSet *q = formBanco->qClientes;
    q->open();
    q->append();
    q->setField(QStringLiteral("CLI_NOME"), QStringLiteral("COMERCIAL SILVA LTDA-ME."));
    q->setField(QStringLiteral("CLI_SALARIO"), 2000.0);

    Janela j;
    auto *fantasia = j.add(new QLineEdit);
    auto *limite = j.add(new QLineEdit);
    auto *outro = j.add(new QLineEdit);
    ligar(fantasia, q, QStringLiteral("CLI_APELIDO"));
    ligar(limite, q, QStringLiteral("CLI_LIMITE"));
    padraoNomeFantasia(fantasia, q, QStringLiteral("CLI_APELIDO"), QStringLiteral("CLI_NOME"));
    padraoLimiteCredito(limite, q, QStringLiteral("CLI_LIMITE"), QStringLiteral("CLI_SALARIO"),
                        QStringLiteral("formClientesCadastro_LIMITE"));
    QVERIFY(j.mostrar());

    fantasia->setFocus();
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_APELIDO")), QStringLiteral("COMERCIAL SILVA"));
    QTRY_COMPARE(fantasia->selectedText(), QStringLiteral("COMERCIAL SILVA"));
    limite->setFocus();
    QCOMPARE(q->field(QStringLiteral("CLI_LIMITE")).toDouble(), 600.0);
    // The limit's text format is not fixed here, so the test only checks that all of it is
    // selected.
    QTRY_COMPARE(limite->selectedText(), limite->text());

    // Typed text is never replaced.
    outro->setFocus();
    // ligar only flows from column to edit, so the test sets both to stand for a value the user
    // typed into a bound field.
    fantasia->setText(QStringLiteral("SILVINHA"));
    q->setField(QStringLiteral("CLI_APELIDO"), QStringLiteral("SILVINHA"));
    fantasia->setFocus();
    QCOMPARE(q->fieldTexto(QStringLiteral("CLI_APELIDO")), QStringLiteral("SILVINHA"));
    q->cancel();
}

// Creates the application object and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TesteHelpers)
#include "tst_helpers.moc"
