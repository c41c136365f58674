// Charts of the "Gráficos" menu: each chart's series and table against figures
// worked out by hand, empty databases, export and printing.
#include "charts/uModuloGraficoCaixa.h"
#include "charts/uModuloGraficoInadimplencia.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uInicial.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "support/uBancoTeste.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tqteste;
using Serie = QVector<qint64>;

namespace {
// Company name written by empresa(); every chart title checked below must begin with it followed
// by " - ".
const QString kEmpresa = QStringLiteral("PADARIA PÃO DOURADO LTDA");

// Writes the one company row whose name the chart titles begin with; tests that skip it get titles
// with no company, and bancoVazioPeloMenu checks that such a title keeps no empty piece.
void empresa(BancoTeste &b)
{
    // Only the name is bound, so the title checks can compare against kEmpresa; every other column
    // is a fixed literal.
    b.executar("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, EMP_NUMERO, EMP_BAIRRO, "
               "EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES (?, 'PÃO DOURADO', '11.222.333/0001-81', '8133334444', "
               "'RUA A', '1', 'CENTRO', '50000-000', 'RECIFE', 'PE', 'BRASIL')",
               {kEmpresa});
}

// Cash entries in the order of their codes; a null amount is written as NULL.
void caixa(BancoTeste &b, const QVariant &data, const char *hora, const QVariant &entrada, const QVariant &saida,
           const QVariant &custo, const QVariant &rjuros, const QVariant &pjuros, const QVariant &saldo)
{
    // Every row is account 'VENDAS', employee 1 and form 'DINHEIRO'; the eight placeholders take
    // date, time and the six amounts in order, so a typed null QVariant lands as SQL NULL in its
    // column.
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VCUSTO, "
               "CAIXA_RJUROS, CAIXA_PJUROS, CAIXA_VATUAL, CAIXA_FUNCIONARIO, CAIXA_FPAGAMENTO) "
               "VALUES ('VENDAS', 'D', ?, ?, ?, ?, ?, ?, ?, ?, 1, 'DINHEIRO')",
               {data, QString::fromLatin1(hora), entrada, saida, custo, rjuros, pjuros, saldo});
}

// 2023 and 2025 with entries, 2024 without; profit as the cash balance window counts it.
void livroDeCaixa(BancoTeste &b)
{
    // A null of type Double, so the driver binds a numeric NULL rather than zero; the July row
    // uses it for an empty CAIXA_RJUROS.
    const QVariant nulo(QMetaType(QMetaType::Double));
    // The profit noted on each row is entrada − custo + rjuros − pjuros, with saida left out: for
    // the second row 0 − 50,00 + 0 − 1,50 = −51,50.
    caixa(b, QDate(2023, 5, 10), "10:00", 100.00, 0, 60.00, 0, 0, 100.00);       // profit 40,00
    caixa(b, QDate(2023, 11, 2), "10:00", 0, 50.00, 50.00, 0, 1.50, 48.50);      // profit -51,50
    caixa(b, QDate(2025, 3, 4), "18:00", 1234.56, 0, 234.56, 10.01, 0, 1283.07); // profit 1.010,01
    // Code 4 is written after code 3 but timed 09:00, so the day's balance must come from code 3
    // at 18:00 (1.283,07), not from the higher code.
    caixa(b, QDate(2025, 3, 4), "09:00", 0, 200.00, 0, 0, 0, 1083.07);           // the day's last code, but earlier in the day
    caixa(b, QDate(2025, 3, 20), "10:00", 99.99, 0.01, 0, 0, 0, 1183.05);        // profit 99,99
    // With a NULL term this row adds nothing to Lucro, as July's profit bar of 0 shows, while its
    // 10,00 still enters the Entrada bar.
    caixa(b, QDate(2025, 7, 15), "10:00", 10.00, 0, 5.00, nulo, 0, 1193.05);     // empty interest: no profit term
    // A typed null date: its 500,00 must fall in no year, month or day, so 2025 sums 1.344,55 and
    // not 1.844,55.
    caixa(b, QVariant(QMetaType(QMetaType::QDate)), "10:00", 500.00, 0, 0, 0, 0, 1693.05); // no date: in no period
}

// `n` zeros but for two places.
Serie serie(int n, int i, qint64 a, int j, qint64 b)
{
    Serie s(n, 0);
    s[i] = a;
    s[j] = b;
    return s;
}

// Flattens every bar set of every bar series, in chart order, into whole cents; qRound64(value ×
// 100) turns 1283.07 into 128307 so exact comparisons do not trip over double rounding, and line
// series such as the balance are skipped.
QVector<Serie> barras(TGraficoBase &f)
{
    QVector<Serie> r;
    for (QAbstractSeries *s : f.chart()->series())
        if (auto *b = qobject_cast<QBarSeries *>(s))
            for (QBarSet *c : b->barSets()) {
                Serie v;
                for (int i = 0; i < c->count(); ++i)
                    v << qRound64(c->at(i) * 100);
                r << v;
            }
    return r;
}

// Bar set i of the first bar series only, or nullptr when there is no bar series or no such set;
// the dica() checks pass it as the hovered set.
QBarSet *conjunto(TGraficoBase &f, int i)
{
    for (QAbstractSeries *s : f.chart()->series())
        if (auto *b = qobject_cast<QBarSeries *>(s))
            return b->barSets().value(i);
    return nullptr;
}

// A missing cell reads as an empty string, which is how the Total row's blank Saldo column
// compares equal to "".
QStringList linha(QTableWidget *t, int r)
{
    QStringList l;
    for (int c = 0; c < t->columnCount(); ++c)
        l << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return l;
}

// Each column is expected to carry a header item, since the item is read without a check.
QStringList cabecalho(QTableWidget *t)
{
    QStringList l;
    for (int c = 0; c < t->columnCount(); ++c)
        l << t->horizontalHeaderItem(c)->text();
    return l;
}

// Labels of the first vertical category axis on the given side, or an empty list when there is
// none; the daily test takes a non-empty result on the right as proof that a second axis is drawn.
QStringList rotulosEixo(TGraficoBase &f, Qt::Alignment lado)
{
    for (QAbstractAxis *a : f.chart()->axes(Qt::Vertical))
        if (a->alignment() == lado)
            if (auto *c = qobject_cast<QCategoryAxis *>(a))
                return c->categoriesLabels();
    return {};
}

// Runs pdftotext with -layout, writing to standard output ("-"), and waits up to 60 s; a timeout,
// start failure or non-zero exit returns "pdftotext falhou: " plus stderr, so each contains()
// check then fails with the reason printed.
QString textoPdf(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext falhou: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Matches one whole axis label in display money form: "R$ ", an optional minus, one to three
// digits, dot-separated groups of three, a comma and two decimals; "R$ -1.234,56" matches, "R$
// 1234,56" does not.
const QRegularExpression kMoeda(QStringLiteral("^R\\$ -?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
} // namespace

class TstGraficos : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function: clearing the modal handler and restoring the
    // environment hooks keeps one test's dialog answers and file-save hook out of the next.
    void cleanup()
    {
        instalarManipuladorModal({});
        ambiente::restaurar();
    }

    // The value axis goes a round step past the tallest bar (and the deepest one below zero):
    // no bar touches the frame, even when the largest value is itself a round step.
    void eixoPassaDoMaiorValor_data()
    {
        QTest::addColumn<double>("entrada");
        QTest::addColumn<double>("saida");
        // Rows cover a round top, a value just under it, an uneven amount, a sub-real amount and a
        // round loss, where Saída and custo of 1.000,00 drive Lucro to −1.000,00.
        QTest::newRow("mil redondo") << 1000.0 << 0.0;
        QTest::newRow("oitocentos") << 800.0 << 0.0;
        QTest::newRow("quebrado") << 1234.56 << 0.0;
        QTest::newRow("centavos") << 0.5 << 0.0;
        QTest::newRow("prejuizo redondo") << 0.0 << 1000.0;
    }
    void eixoPassaDoMaiorValor()
    {
        QFETCH(double, entrada);
        QFETCH(double, saida);
        BancoTeste b;
        empresa(b);
        // custo equals saida, so the loss row's Lucro is exactly −saida; the balance is entrada −
        // saida.
        caixa(b, QDate(2025, 3, 4), "10:00", entrada, saida, saida, 0, 0, entrada - saida);
        TformModuloGraficoCaixa anual(sessao(), TformModuloGraficoCaixa::Periodo::Anual);
        anual.show();
        // Extremes across all bar sets, in cents; the check below requires at least one bar that
        // is not zero, so the axis has something to pass.
        qint64 maior = 0, menor = 0;
        for (const Serie &s : barras(anual))
            for (qint64 v : s) {
                maior = std::max(maior, v);
                menor = std::min(menor, v);
            }
        QVERIFY(maior > 0 || menor < 0);
        // The loop keeps the last left-aligned vertical axis; a failed cast leaves null and fails
        // the QVERIFY below.
        QCategoryAxis *eixo = nullptr;
        for (QAbstractAxis *a : anual.chart()->axes(Qt::Vertical))
            if (a->alignment() == Qt::AlignLeft)
                eixo = qobject_cast<QCategoryAxis *>(a);
        QVERIFY(eixo);
        // Diagnostic printed on failure, with the axis range and the bar range both in reais.
        const QString faixa = QStringLiteral("%1 a %2 para %3 a %4").arg(eixo->min()).arg(eixo->max()).arg(menor / 100.0).arg(maior / 100.0);
        // Strict comparison: for the "mil redondo" row an axis that ends exactly at 1.000,00
        // (100000 cents against a 100000-cent bar) fails.
        QVERIFY2(eixo->max() * 100 > maior, qPrintable(faixa));
        // Without negative bars the axis must start at zero; with the loss row it must reach below
        // −1.000,00.
        QVERIFY2(menor == 0 ? eixo->min() == 0 : eixo->min() * 100 < menor, qPrintable(faixa));
        // The ends are labelled steps of the axis.
        QVERIFY2(eixo->categoriesLabels().last() == funcaoMoeda::valorParaMoedaExibicao(eixo->max()), qPrintable(faixa));
    }

    // Loads the shared cash book and checks the three period charts against hand sums, e.g. 2025
    // Entrada = 1.234,56 + 99,99 + 10,00 = 1.344,55, the undated 500,00 left out.
    void caixaSomadoPorAnoMesEDia()
    {
        BancoTeste b;
        empresa(b);
        livroDeCaixa(b);
        // Records every message box; the test ends by requiring none, so an empty month shows only
        // the in-window notice.
        Mensagens m;

        TformModuloGraficoCaixa anual(sessao(), TformModuloGraficoCaixa::Periodo::Anual);
        anual.show();
        QCOMPARE(anual.windowTitle(), QStringLiteral(".:: Gráficos - Caixa Anual ::."));
        // The range spans 2023 to 2025, the years of the first and last dated entries, with the
        // empty 2024 in between.
        QCOMPARE(anual.chart()->title(), kEmpresa + QStringLiteral(" - Caixa Anual - 01/01/2023 a 31/12/2025"));
        // Entrada, Saída, Juros Recebidos, Juros Pagos, Lucro over 2023, 2024 (no entries), 2025.
        QCOMPARE(barras(anual), (QVector<Serie>{{10000, 0, 134455}, {5000, 0, 20001}, {0, 0, 1001}, {150, 0, 0}, {-1150, 0, 111000}}));
        // Row 2 is 2025, after 2023 and the empty 2024; Lucro 1.110,00 = 1.010,01 + 0 + 99,99 + 0,
        // the July row adding nothing.
        QCOMPARE(linha(anual.tabela, 2), (QStringList{"2025", "R$ 1.344,55", "R$ 200,01", "R$ 10,01", "R$ 0,00", "R$ 1.110,00"}));
        // The Total row sums the years: Lucro 1.110,00 − 11,50 = 1.098,50.
        QCOMPARE(linha(anual.tabela, 3), (QStringList{"Total", "R$ 1.444,55", "R$ 250,01", "R$ 10,01", "R$ 1,50", "R$ 1.098,50"}));
        // 2023's profit, 40,00 − 51,50, shows with the minus after "R$ ".
        QCOMPARE(anual.tabela->item(0, 5)->text(), QStringLiteral("R$ -11,50"));
        // Bar set 0 is Entrada and category 2 is 2025; the tooltip joins set name, category and
        // amount.
        QCOMPARE(anual.dica(conjunto(anual, 0), 2), QStringLiteral("Entrada - 2025: R$ 1.344,55"));
        QVERIFY(!anual.aviso->isVisible());
        // The money axis reads in reais and reaches below zero for the 2023 loss.
        const QStringList eixo = rotulosEixo(anual, Qt::AlignLeft);
        // At least a negative step, zero and a positive step, since the bars run from −11,50 to
        // 1.344,55.
        QVERIFY(eixo.size() >= 3);
        for (const QString &r : eixo)
            QVERIFY2(kMoeda.match(r).hasMatch(), qPrintable(r));
        QVERIFY(eixo.contains(QStringLiteral("R$ 0,00")));
        QVERIFY(eixo.first().startsWith(QStringLiteral("R$ -")));

        // The monthly view opens on the current year, so its title carries that year until 2025 is
        // chosen; changing the combo rebuilds chart and title.
        TformModuloGraficoCaixa mensal(sessao(), TformModuloGraficoCaixa::Periodo::Mensal);
        mensal.show();
        const int ano = QDate::currentDate().year();
        QCOMPARE(mensal.ed_ano->itemText(0), QString::number(ano));   // the current year first, back to the first entry's
        QCOMPARE(mensal.ed_ano->itemText(mensal.ed_ano->count() - 1), QStringLiteral("2023"));
        QCOMPARE(mensal.chart()->title(), kEmpresa + QStringLiteral(" - Caixa Mensal - 01/01/%1 a 31/12/%1").arg(ano));
        mensal.ed_ano->setCurrentIndex(mensal.ed_ano->findText(QStringLiteral("2025")));
        QCOMPARE(mensal.chart()->title(), kEmpresa + QStringLiteral(" - Caixa Mensal - 01/01/2025 a 31/12/2025"));
        // March is index 2 and July index 6 of the twelve months.
        const auto doze = [](qint64 marco, qint64 julho) { return serie(12, 2, marco, 6, julho); };
        // July's Entrada is 10,00 (1000 cents) and its Lucro 0 because of the NULL interest.
        QCOMPARE(barras(mensal), (QVector<Serie>{doze(133455, 1000), doze(20001, 0), doze(1001, 0), doze(0, 0), doze(111000, 0)}));
        // Twelve months plus the Total row.
        QCOMPARE(mensal.tabela->rowCount(), 13);
        QCOMPARE(linha(mensal.tabela, 2), (QStringList{"Março", "R$ 1.334,55", "R$ 200,01", "R$ 10,01", "R$ 0,00", "R$ 1.110,00"}));
        // Bar set 4 is Lucro; the tooltip abbreviates the month ("Mar") while the table spells it
        // out.
        QCOMPARE(mensal.dica(conjunto(mensal, 4), 2), QStringLiteral("Lucro - Mar: R$ 1.110,00"));

        TformModuloGraficoCaixa diario(sessao(), TformModuloGraficoCaixa::Periodo::Diario);
        diario.show();
        diario.ed_ano->setCurrentIndex(diario.ed_ano->findText(QStringLiteral("2025")));
        diario.ed_mes->setCurrentIndex(diario.ed_mes->findText(QStringLiteral("Março")));
        QCOMPARE(diario.chart()->title(), kEmpresa + QStringLiteral(" - Caixa Diário - 01/03/2025 a 31/03/2025"));
        // Days 4 and 20 sit at indexes 3 and 19 of the 31 days of March.
        const auto trintaEUm = [](qint64 dia4, qint64 dia20) { return serie(31, 3, dia4, 19, dia20); };
        QCOMPARE(barras(diario),
                 (QVector<Serie>{trintaEUm(123456, 9999), trintaEUm(20000, 1), trintaEUm(1001, 0), trintaEUm(0, 0), trintaEUm(101001, 9999)}));
        // The balance line: the day's last entry by time (then code), on the days that have entries.
        QVERIFY(diario.saldo);
        // X is the zero-based day index; day 4 takes 1.283,07 from the 18:00 entry, day 20 takes
        // 1.183,05, and days without entries get no point.
        QCOMPARE(diario.saldo->points(), (QList<QPointF>{{3, 1283.07}, {19, 1183.05}}));
        // Only the daily view adds the Saldo column.
        QCOMPARE(cabecalho(diario.tabela), (QStringList{"Dia", "Entrada", "Saída", "Juros Recebidos", "Juros Pagos", "Lucro", "Saldo"}));
        // Rows list only days with entries: day 4, day 20, then Total.
        QCOMPARE(linha(diario.tabela, 0),
                 (QStringList{"04/03/2025", "R$ 1.234,56", "R$ 200,00", "R$ 10,01", "R$ 0,00", "R$ 1.010,01", "R$ 1.283,07"}));
        // The Total row leaves Saldo blank, a balance not being a sum.
        QCOMPARE(linha(diario.tabela, 2), (QStringList{"Total", "R$ 1.334,55", "R$ 200,01", "R$ 10,01", "R$ 0,00", "R$ 1.110,00", ""}));
        // The balance line reads on its own axis on the right.
        QVERIFY(!rotulosEixo(diario, Qt::AlignRight).isEmpty());
        // A month without entries: empty bars, no line, and the message.
        diario.ed_mes->setCurrentIndex(diario.ed_mes->findText(QStringLiteral("Abril")));
        // April has 30 days, so the empty set holds 30 zeros.
        QCOMPARE(barras(diario).value(0), Serie(30, 0));
        QVERIFY(diario.saldo->points().isEmpty());
        // The notice inside the window takes the place of a message box, which is why m stays
        // empty below.
        QCOMPARE(diario.aviso->text(), QStringLiteral("Nenhum lançamento no caixa neste período."));
        QVERIFY(diario.aviso->isVisible());
        QVERIFY(m.vistas().isEmpty());
    }

    // Ages each open receivable by days past due into 1–30, 31–60, 61–90 and over 90; e.g. band
    // one = 60,00 + 50,00 + 21,00 (clients 5–10) + 1,50 = 132,50 in 9 installments.
    void inadimplenciaPorFaixaEPorCliente()
    {
        BancoTeste b;
        empresa(b);
        const char *nomes[] = {"ANA", "BRUNO", "CARLA", "DANIEL"};
        for (int i = 0; i < 4; ++i)
            b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (?, ?, 1)", {i + 1, nomes[i]});
        // Clients 5–10 get two-digit names, "CLIENTE 05" to "CLIENTE 10".
        for (int i = 5; i <= 10; ++i)
            b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (?, ?, 1)",
                       {i, QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0'))});
        const QDate hoje = QDate::currentDate();
        // Every installment is '1/1', issued two years ago at 10:00; only client, due date, total
        // and received amount vary.
        auto parcela = [&](const QVariant &cliente, const QVariant &vencimento, double total, const QVariant &recebido) {
            b.executar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_DT_VENCIMENTO, "
                       "REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('VENDAS', '1/1', ?, ?, '10:00', ?, ?, ?)",
                       {cliente, hoje.addYears(-2), vencimento, total, recebido});
        };
        const QVariant semData(QMetaType(QMetaType::QDate));
        const QVariant semValor(QMetaType(QMetaType::Double));
        // Band edges: 1 and 30 days late fall in the first band, 31 in the second, 90 in the
        // third, 91 in the last.
        parcela(1, hoje.addDays(-1), 100.00, 40.00);     // 1-30: 60,00 still open
        parcela(2, hoje.addDays(-30), 50.00, semValor);  // 1-30: nothing received yet
        parcela(3, hoje.addDays(-31), 200.00, 0);        // 31-60
        parcela(1, hoje.addDays(-90), 80.50, 0.50);      // 61-90: 80,00
        parcela(4, hoje.addDays(-91), 1000.00, 999.99);  // over 90: 0,01
        // The last band holds 0,01 + 30,00 + 5,00 = 35,01 in three installments.
        parcela(QVariant(QMetaType(QMetaType::Int)), hoje.addDays(-400), 30.00, 0); // over 90, no client
        parcela(99, hoje.addDays(-100), 5.00, 0);        // over 90, client not registered
        for (int i = 5; i <= 10; ++i)
            parcela(i, hoje.addDays(-5), i - 4, 0);       // 1-30: 1,00 to 6,00
        // Due today, in time, undated and client 11's 500,00 make the in-time total 70 + 30 + 20 +
        // 500 = 620,00.
        parcela(1, hoje, 70.00, 0);                      // due today: open, not late
        parcela(3, hoje.addDays(10), 30.00, 0);          // in time
        parcela(2, semData, 20.00, 0);                   // no due date: open, not late
        parcela(3, hoje.addDays(-50), 100.00, 100.00);   // received
        // Counts 0 toward both totals, not −5,00.
        parcela(4, hoje.addDays(-50), 10.00, 15.00);     // received beyond the total: never a negative balance
        // The most open in all, nearly all of it in time: its 1,50 late leaves it out of the ten.
        b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (11, 'AAA', 1)");
        // Client 11 has the largest open balance (501,50), yet the ranking goes by late money
        // only.
        parcela(11, hoje.addDays(-5), 1.50, 0);
        parcela(11, hoje.addDays(40), 500.00, 0);
        Mensagens m;
        TformModuloGraficoInadimplencia f(sessao());
        f.show();
        // The position date is today in dd/MM/yyyy.
        QCOMPARE(f.chart()->title(), kEmpresa + QStringLiteral(" - Inadimplência - posição em ") + hoje.toString("dd/MM/yyyy"));
        // One bar set with one bar per band, in cents: 132,50, 200,00, 80,00 and 35,01.
        QCOMPARE(barras(f), (QVector<Serie>{{13250, 20000, 8000, 3501}}));
        QCOMPARE(f.dados.parcelasFaixa, (std::array<int, 4>{9, 1, 1, 3}));
        QCOMPARE(f.dados.emDia, qint64(62000));
        // 447,51 late + 620,00 in time = 1.067,51 open; 447,51 / 1.067,51 ≈ 41,92 %, shown with
        // one decimal.
        QCOMPARE(f.resumo->text(), QStringLiteral("Em atraso: R$ 447,51 de R$ 1.067,51 em aberto (41,9%)"));
        QCOMPARE(f.dica(conjunto(f, 0), 0), QStringLiteral("Em atraso - 1 a 30 dias: R$ 132,50 (9 parcelas)"));
        // Only the ten largest late balances are listed.
        QCOMPARE(f.tabela->rowCount(), 10);
        QStringList nomesTabela;
        for (int r = 0; r < f.tabela->rowCount(); ++r)
            nomesTabela << f.tabela->item(r, 0)->text();
        // Order by late amount: CARLA 200,00, ANA 60,00 + 80,00, BRUNO 50,00, no client 30,00,
        // CLIENTE 10 6,00, then two at 5,00 with the unregistered client first, down to CLIENTE 06
        // at 2,00; CLIENTE 05, AAA and DANIEL fall outside.
        QCOMPARE(nomesTabela, (QStringList{"CARLA", "ANA", "BRUNO", "(SEM CLIENTE)", "CLIENTE 10", "(CLIENTE 99 NÃO CADASTRADO)",
                                           "CLIENTE 09", "CLIENTE 08", "CLIENTE 07", "CLIENTE 06"}));
        // ANA's count and sum cover her two late installments only; the 70,00 due today stays out.
        QCOMPARE(linha(f.tabela, 1), (QStringList{"ANA", "2", "R$ 140,00"}));
        QVERIFY(!f.aviso->isVisible());
        QVERIFY(m.vistas().isEmpty());
    }

    // categorias is the number of zeros each set must hold on an empty database: one year, twelve
    // months, the days of the current month, four overdue bands.
    void bancoVazioPeloMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<int>("categorias");
        // The daily chart opens on the current month, so its day count comes from today.
        const int dias = QDate::currentDate().daysInMonth();
        const QString caixa = QStringLiteral("formModuloGraficoCaixa");
        const QString semCaixa = QStringLiteral("Nenhum lançamento no caixa neste período.");
        QTest::newRow("anual") << QStringLiteral("MenuGraficoCaixaAnual") << caixa << semCaixa << 1;
        QTest::newRow("mensal") << QStringLiteral("MenuGraficoCaixaMensal") << caixa << semCaixa << 12;
        QTest::newRow("diario") << QStringLiteral("MenuGraficoCaixaDiario") << caixa << semCaixa << dias;
        QTest::newRow("inadimplencia") << QStringLiteral("MenuGraficoInadimplencia") << QStringLiteral("formModuloGraficoInadimplencia")
                                       << QStringLiteral("Nenhuma conta a receber em aberto.") << 4;
    }

    // A database with no company, cash or receivables; each menu item must open its chart, show
    // the empty notice and raise no message.
    void bancoVazioPeloMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, janela);
        QFETCH(QString, aviso);
        QFETCH(int, categorias);
        BancoTeste b;
        // The overdue chart asks its key; employee 1 holds every one.
        Mensagens m;
        // The main window gets a session and refreshes its launchers before the action is looked
        // up by name; it must then be enabled and visible.
        TformInicial principal;
        principal.definirSessao(sessao());
        principal.atualizarLancadores();
        QAction *a = principal.acao(item);
        QVERIFY(a && a->isEnabled() && a->isVisible());
        QString aberta, textoAviso, titulo;
        QVector<Serie> series;
        // The chart opens as a modal dialog; this handler runs in place of exec(), captures what
        // the test needs while the dialog is open, closes it and returns 0, which is
        // QDialog::Rejected.
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *g = qobject_cast<TGraficoBase *>(d);
            aberta = d->objectName();
            if (g) {
                textoAviso = g->aviso->isVisible() ? g->aviso->text() : QString();
                titulo = g->chart()->title();
                series = barras(*g);
                g->bntFechar->click();
            }
            return 0;
        });
        // Triggering runs the handler before returning, so the captured values are ready for the
        // checks below.
        a->trigger();
        QCOMPARE(aberta, janela);
        QCOMPARE(textoAviso, aviso);
        QVERIFY(!series.isEmpty());
        for (const Serie &s : series)
            QCOMPARE(s, Serie(categorias, 0));
        // With no company row the title must not begin with " - " nor keep an empty piece between
        // two separators.
        QVERIFY2(!titulo.contains(QStringLiteral(" -  - ")) && !titulo.startsWith(QStringLiteral(" - ")), qPrintable(titulo));
        QVERIFY2(m.vistas().isEmpty(), qPrintable(m.textos().join('|')));
    }

    // Drops the cash day-totals objects, trigger and procedures first and the table last, so the
    // chart's read fails.
    void falhaDoBancoEhInformada()
    {
        BancoTeste b;
        // The charts read the cash book's kept day totals.
        for (const char *sql : {"DROP TRIGGER CAIXA_TOTAIS", "DROP PROCEDURE TOTAIS_REFAZER", "DROP PROCEDURE TOTAIS_CAIXA_DIA",
                                "DROP TABLE CAIXA_DIAS"})
            b.executar(QString::fromLatin1(sql));
        Mensagens m;
        TformModuloGraficoCaixa f(sessao(), TformModuloGraficoCaixa::Periodo::Anual);
        f.show();
        // Exactly one error box: the failure is reported once, with the engine text after the
        // fixed prefix.
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Erro);
        QVERIFY2(m.textos().first().startsWith(QStringLiteral("Erro ao ler os dados do gráfico.\n\nDados técnicos do erro: ")),
                 qPrintable(m.textos().first()));
        // The window stays open and shows no bar series.
        QVERIFY(f.isVisible());
        QVERIFY(barras(f).isEmpty());
    }

    void exportaEImprime()
    {
        BancoTeste b;
        empresa(b);
        livroDeCaixa(b);
        QTemporaryDir pasta;
        QString destino;
        // Replaces the save-file dialog; each export writes wherever destino points at the moment
        // of the click.
        ambiente::ganchos().arquivoSalvar = [&](QWidget *, const QString &, const QString &, const QString &) { return destino; };
        Mensagens m;
        TformModuloGraficoCaixa f(sessao(), TformModuloGraficoCaixa::Periodo::Anual);
        f.show();

        destino = pasta.filePath(QStringLiteral("anual"));   // the extension is added
        QTest::mouseClick(f.bntExportarPNG, Qt::LeftButton);
        QImage img(destino + QStringLiteral(".png"));
        // The PNG is expected at 1400 × 800 pixels.
        QCOMPARE(img.size(), QSize(1400, 800));
        // Samples every fourth pixel both ways, 350 × 200 = 70 000 samples, counting those whose
        // red and blue differ by more than 60; white, grey and black have equal channels and do
        // not count.
        int coloridos = 0;   // the bars, not a blank page
        for (int y = 0; y < img.height(); y += 4)
            for (int x = 0; x < img.width(); x += 4)
                coloridos += qAbs(qRed(img.pixel(x, y)) - qBlue(img.pixel(x, y))) > 60;
        QVERIFY2(coloridos > 200, qPrintable(QString::number(coloridos)));
        // A single success message for the PNG.
        QCOMPARE(m.textos(), QStringList{"Gráfico exportado com sucesso!"});

        // Same base path with .pdf; its text must carry the company, subtitle, two amounts and a
        // series name.
        QTest::mouseClick(f.bntExportarPDF, Qt::LeftButton);
        const QString pdf = textoPdf(destino + QStringLiteral(".pdf"));
        for (const QString &esperado : {kEmpresa, QStringLiteral("Caixa Anual - 01/01/2023 a 31/12/2025"), QStringLiteral("R$ 1.344,55"),
                                        QStringLiteral("R$ 1.098,50"), QStringLiteral("Juros Recebidos")})
            QVERIFY2(pdf.contains(esperado), qPrintable(esperado + QStringLiteral(" em:\n") + pdf));

        // A folder that does not exist: the failure is said, not a success.
        m.limpar();
        // The extension is given this time, and the folders do not exist, so the write fails.
        destino = pasta.filePath(QStringLiteral("nao/existe/anual.png"));
        QTest::mouseClick(f.bntExportarPNG, Qt::LeftButton);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Erro);
        QVERIFY(m.textos().first().startsWith(QStringLiteral("Não foi possível gravar o arquivo")));

        // Printing goes through the print dialog; here the printer writes a PDF.
        const QString impresso = pasta.filePath(QStringLiteral("impresso.pdf"));
        // Any dialog but the print dialog is rejected; the print dialog's printer is switched to
        // PDF output into impresso and accepted, so printing leaves a file to read.
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *pd = qobject_cast<QPrintDialog *>(d);
            if (!pd)
                return QDialog::Rejected;
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(impresso);
            return QDialog::Accepted;
        });
        QTest::mouseClick(f.bntImprimir, Qt::LeftButton);
        // The printed page carries the same subtitle as the export.
        QVERIFY(textoPdf(impresso).contains(QStringLiteral("Caixa Anual - 01/01/2023 a 31/12/2025")));
    }
};

// QTEST_MAIN builds the application object the widgets and charts need and runs each private slot
// as a test.
QTEST_MAIN(TstGraficos)
#include "tst_graficos.moc"
