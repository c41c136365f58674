/*
 * Shows the cash book as grouped bars for one fixed period kind: every year, the months of a
 * chosen year, or the days of a chosen month. The constructor adds the year and month selectors
 * that the period kind needs. carregar() reads the sums and makes one category per year, month or
 * day, including those without entries. It then fills one bar set per kSeries entry and the table,
 * where each column follows kSeries order. The daily kind also draws the balance as a line on its
 * own right-hand axis, with its own tooltip.
 */
#include "charts/uModuloGraficoCaixa.h"

#include "core/uLancadores.h"
#include "dados/uDataSet.h"
#include "platform/uModal.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPen>
#include <QToolTip>
#include <algorithm>

using namespace uGraficosDados;

namespace {
// Diario, like any value outside the three cases, reaches the return after the switch.
const char *nomeDoPeriodo(TformModuloGraficoCaixa::Periodo p)
{
    switch (p) {
    case TformModuloGraficoCaixa::Periodo::Anual:
        return "Caixa Anual";
    case TformModuloGraficoCaixa::Periodo::Mensal:
        return "Caixa Mensal";
    case TformModuloGraficoCaixa::Periodo::Diario:
        break;
    }
    return "Caixa Diário";
}

// One entry ties a label, the TMovimento centavos field it reads (a pointer to member) and a bar
// colour. The bar sets, table header and table cells all loop over kSeries, so their orders stay
// the same.
struct Serie {
    const char *rotulo;
    qint64 TMovimento::*campo;
    const char *cor;
};
// Labels of the cash balance window.
const Serie kSeries[] = {{"Entrada", &TMovimento::entrada, "#1f5fbf"},
                         {"Saída", &TMovimento::saida, "#8c8c8c"},
                         {"Juros Recebidos", &TMovimento::rjuros, "#17a2b8"},
                         {"Juros Pagos", &TMovimento::pjuros, "#d03030"},
                         {"Lucro", &TMovimento::lucro, "#2e9e3e"}};
} // namespace

TformModuloGraficoCaixa::TformModuloGraficoCaixa(const TSessao &sessao, Periodo p, QWidget *pai)
    : TGraficoBase(sessao, QStringLiteral("formModuloGraficoCaixa"), QString::fromUtf8(nomeDoPeriodo(p)), pai), periodo(p)
{
    // The yearly window has no selectors: ed_ano and ed_mes stay null, and anoEscolhido() falls
    // back to the current year.
    if (periodo == Periodo::Anual)
        return;
    const QDate hoje = QDate::currentDate();
    if (periodo == Periodo::Diario) {
        // Each item's data is the month number 1 to 12, so index month-1 selects the current
        // month.
        ed_mes = new QComboBox(this);
        ed_mes->setObjectName(QStringLiteral("ed_mes"));
        for (int m = 1; m <= 12; ++m)
            ed_mes->addItem(nomeMes(m), m);
        ed_mes->setCurrentIndex(hoje.month() - 1);
        barraFiltro->addWidget(new QLabel(QStringLiteral("Mês:"), this));
        barraFiltro->addWidget(ed_mes);
    }
    // Added after the month selector, so "Mês" comes before "Ano" in the filter bar.
    ed_ano = new QComboBox(this);
    ed_ano->setObjectName(QStringLiteral("ed_ano"));
    barraFiltro->addWidget(new QLabel(QStringLiteral("Ano:"), this));
    barraFiltro->addWidget(ed_ano);
    preencherAnos();
    // ed_mes is null in the monthly window and is skipped. The connections are made after the
    // combos are filled, so filling them triggers no reload.
    for (QComboBox *c : {ed_ano, ed_mes})
        if (c)
            connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
                if (mostrado())
                    atualizar();
            });
}

void TformModuloGraficoCaixa::preencherAnos()
{
    // Years run from the current one down to the first year with entries; with a first year of
    // 2019 in 2024 the list is 2024 down to 2019. std::min keeps entries dated in the future from
    // leaving the list empty, and an empty book offers only the current year.
    const int atual = QDate::currentDate().year();
    int primeiro = atual;
    try {
        if (const int a = primeiroAnoCaixa(m_sessao.conexao()))
            primeiro = std::min(a, atual);
    } catch (const EBancoErro &) {
        // The chart's own read reports the failure; the current year is still offered.
    }
    for (int a = atual; a >= primeiro; --a)
        ed_ano->addItem(QString::number(a), a);
}

int TformModuloGraficoCaixa::anoEscolhido() const
{
    return ed_ano ? ed_ano->currentData().toInt() : QDate::currentDate().year();
}

int TformModuloGraficoCaixa::mesEscolhido() const
{
    return ed_mes ? ed_mes->currentData().toInt() : QDate::currentDate().month();
}

void TformModuloGraficoCaixa::carregar()
{
    // Only the daily kind builds a new balance line, so the old pointer is cleared first.
    limparGrafico();
    saldo = nullptr;
    categorias.clear();
    QVector<int> chaves;
    QDate inicio, fim;
    QString primeiraColuna;
    switch (periodo) {
    case Periodo::Anual: {
        movimentos = caixaPorAno(m_sessao.conexao());
        const int ano = QDate::currentDate().year();
        // Relies on caixaPorAno's order by year. Rows for 2019 and 2022 give four categories, 2019
        // to 2022, with 2020 and 2021 empty; an empty book shows only the current year.
        const int de = movimentos.isEmpty() ? ano : movimentos.first().periodo;
        const int ate = movimentos.isEmpty() ? ano : movimentos.last().periodo;
        for (int a = de; a <= ate; ++a) {   // years without entries show as empty
            chaves << a;
            categorias << QString::number(a);
        }
        inicio = QDate(de, 1, 1);
        fim = QDate(ate, 12, 31);
        primeiraColuna = QStringLiteral("Ano");
        break;
    }
    case Periodo::Mensal:
        inicio = QDate(anoEscolhido(), 1, 1);
        // All twelve months are shown, whether or not they have entries.
        fim = QDate(inicio.year(), 12, 31);
        movimentos = caixaPorMes(inicio.year(), m_sessao.conexao());
        for (int m = 1; m <= 12; ++m) {
            chaves << m;
            categorias << nomeMesCurto(m);
        }
        primeiraColuna = QStringLiteral("Mês");
        break;
    case Periodo::Diario:
        inicio = QDate(anoEscolhido(), mesEscolhido(), 1);
        // The last day of the month: February 2024 ends on the 29th, giving categories "01" to
        // "29".
        fim = inicio.addMonths(1).addDays(-1);
        movimentos = caixaPorDia(inicio.year(), inicio.month(), m_sessao.conexao());
        for (int d = 1; d <= fim.day(); ++d) {
            chaves << d;
            categorias << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
        }
        primeiraColuna = QStringLiteral("Dia");
        break;
    }
    definirPeriodo(textoPeriodo(inicio, fim));
    mostrarAviso(movimentos.isEmpty() ? QStringLiteral("Nenhum lançamento no caixa neste período.") : QString());

    // value() returns a default TMovimento for a year, month or day that has no row.
    QHash<int, TMovimento> porChave;
    for (const TMovimento &m : movimentos)
        porChave.insert(m.periodo, m);

    QVector<QBarSet *> conjuntos;
    for (const Serie &s : kSeries) {
        auto *c = new QBarSet(QString::fromUtf8(s.rotulo));
        c->setColor(QColor(QString::fromLatin1(s.cor)));
        c->setBorderColor(c->color());
        // One value per category for each series, converted from centavos to reais.
        for (int k : chaves)
            c->append(double(porChave.value(k).*s.campo) / 100.0);
        conjuntos << c;
    }
    // barras() builds the horizontal axis over `categorias`; the balance line below attaches to
    // it, so this call must come first.
    barras(conjuntos);

    QStringList cabecalho{primeiraColuna};
    for (const Serie &s : kSeries)
        cabecalho << QString::fromUtf8(s.rotulo);
    QVector<QStringList> linhas;
    TMovimento total;
    auto valores = [](const TMovimento &m) {
        QStringList l;
        for (const Serie &s : kSeries)
            l << moeda(m.*s.campo);
        return l;
    };
    auto somar = [&total](const TMovimento &m) {
        for (const Serie &s : kSeries)
            total.*s.campo += m.*s.campo;
    };

    // The daily table lists only days with entries, unlike the yearly and monthly tables, which
    // list every category, and it adds a Saldo column.
    if (periodo == Periodo::Diario) {
        cabecalho << QStringLiteral("Saldo");
        saldo = new QLineSeries;
        saldo->setName(QStringLiteral("Saldo"));
        saldo->setPen(QPen(QColor(QStringLiteral("#e07b00")), 2.5));
        saldo->setPointsVisible(true);
        double minimo = 0, maximo = 0;
        for (const TMovimento &m : movimentos) {
            // Only days with entries: they are the ones whose balance the book records.
            linhas << (QStringList{QDate(inicio.year(), inicio.month(), m.periodo).toString(QStringLiteral("dd/MM/yyyy"))}
                       << valores(m) << (m.temSaldo ? moeda(m.saldo) : QString()));
            somar(m);
            if (!m.temSaldo)
                continue;
            const double v = double(m.saldo) / 100.0;
            // Categories are placed by 0-based index, so day 5 is drawn at x = 4, over its bar
            // group.
            saldo->append(m.periodo - 1, v);
            minimo = std::min(minimo, v);
            maximo = std::max(maximo, v);
        }
        QChart *ch = chart();
        ch->addSeries(saldo);
        saldo->attachAxis(ch->axes(Qt::Horizontal).value(0));
        QCategoryAxis *eixo = eixoMoeda(minimo, maximo);
        eixo->setTitleText(QStringLiteral("Saldo"));
        // The balance gets its own axis on the right because its scale can differ from the daily
        // amounts.
        ch->addAxis(eixo, Qt::AlignRight);
        saldo->attachAxis(eixo);
        connect(saldo, &QLineSeries::hovered, this, [this](const QPointF &ponto, bool dentro) {
            if (!dentro) {
                QToolTip::hideText();
                return;
            }
            // Reverses the x mapping: a hover near x = 4 rounds to day 5, which is shown under its
            // category "05".
            const int dia = qRound(ponto.x()) + 1;
            for (const TMovimento &m : movimentos)
                if (m.periodo == dia && m.temSaldo)
                    QToolTip::showText(QCursor::pos(), QStringLiteral("Saldo - %1: %2").arg(categorias.value(dia - 1), moeda(m.saldo)),
                                       grafico);
        });
    } else {
        for (int i = 0; i < chaves.size(); ++i) {
            const TMovimento m = porChave.value(chaves.at(i));
            // The monthly table uses full month names, while the axis uses the three-letter ones.
            linhas << (QStringList{periodo == Periodo::Mensal ? nomeMes(chaves.at(i)) : categorias.at(i)} << valores(m));
            somar(m);
        }
    }
    linhas << (QStringList{QStringLiteral("Total")} << valores(total));
    // An empty cell, because a total of balances has no meaning; it keeps the Total row as wide as
    // the header.
    if (periodo == Periodo::Diario)
        linhas.last() << QString();
    // `true` makes the Total row bold.
    preencherTabela(cabecalho, linhas, true);
}

// Each menu entry opens the window as a modal dialog with one fixed period kind. The dialog lives
// on the stack for the length of the call.
TQ_REGISTRAR_LANCADOR("MenuGraficoCaixaAnual", [](QWidget *pai, const TSessao &sessao) {
    TformModuloGraficoCaixa f(sessao, TformModuloGraficoCaixa::Periodo::Anual, pai);
    executarModal(&f);
})
TQ_REGISTRAR_LANCADOR("MenuGraficoCaixaMensal", [](QWidget *pai, const TSessao &sessao) {
    TformModuloGraficoCaixa f(sessao, TformModuloGraficoCaixa::Periodo::Mensal, pai);
    executarModal(&f);
})
TQ_REGISTRAR_LANCADOR("MenuGraficoCaixaDiario", [](QWidget *pai, const TSessao &sessao) {
    TformModuloGraficoCaixa f(sessao, TformModuloGraficoCaixa::Periodo::Diario, pai);
    executarModal(&f);
})
