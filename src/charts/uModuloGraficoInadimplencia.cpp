/*
 * Shows past-due receivables as one red bar per age band and a summary line with the past-due
 * share of all open money. Under them, a table lists up to ten clients who owe the most past-due
 * money. The band tooltips also give the number of installments in each band.
 */
#include "charts/uModuloGraficoInadimplencia.h"

#include "core/uLancadores.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uModal.h"

#include <QBarSet>
#include <QDate>
#include <QLabel>

using namespace uGraficosDados;

TformModuloGraficoInadimplencia::TformModuloGraficoInadimplencia(const TSessao &sessao, QWidget *pai)
    : TGraficoBase(sessao, QStringLiteral("formModuloGraficoInadimplencia"), QStringLiteral("Inadimplência"), pai)
{
    // The labels must follow the order of TInadimplencia::faixas: index 0 is band 1 (1 to 30
    // days), up to index 3.
    categorias = QStringList{QStringLiteral("1 a 30 dias"), QStringLiteral("31 a 60 dias"), QStringLiteral("61 a 90 dias"),
                             QStringLiteral("Mais de 90 dias")};
    resize(1000, 800);   // room for the ten clients under the chart
}

void TformModuloGraficoInadimplencia::carregar()
{
    limparGrafico();
    dados = inadimplencia(m_sessao.conexao(), 10);
    definirPeriodo(QStringLiteral("posição em ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Nothing open, open but none late, or the message is hidden.
    mostrarAviso(dados.aberto() == 0      ? QStringLiteral("Nenhuma conta a receber em aberto.")
                 : dados.atrasado() == 0 ? QStringLiteral("Nenhuma conta a receber em atraso.")
                                         : QString());

    auto *c = new QBarSet(QStringLiteral("Em atraso"));
    c->setColor(QColor(QStringLiteral("#d03030")));
    c->setBorderColor(c->color());
    for (qint64 v : dados.faixas)
        c->append(double(v) / 100.0);
    barras({c});

    // One decimal with a comma as the separator: 25.0 becomes "25,0".
    const QString percentual = QString::number(dados.percentual(), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    resumo->setText(QStringLiteral("Em atraso: %1 de %2 em aberto (%3%)").arg(moeda(dados.atrasado()), moeda(dados.aberto()), percentual));
    resumo->show();

    QVector<QStringList> linhas;
    // The rows are already sorted, biggest debt first.
    for (const TDevedor &d : dados.maiores)
        linhas << QStringList{d.nome, QString::number(d.parcelas), moeda(d.atrasado)};
    preencherTabela({QStringLiteral("Cliente"), QStringLiteral("Parcelas em Atraso"), QStringLiteral("Valor em Atraso")}, linhas,
                    false);
}

QString TformModuloGraficoInadimplencia::dica(QBarSet *conjunto, int indice) const
{
    const QString base = TGraficoBase::dica(conjunto, indice);
    // The base tooltip is left unchanged when it is empty or the index is past the four bands. One
    // installment reads "(1 parcela)", and any other count the plural.
    if (base.isEmpty() || indice >= TInadimplencia::kFaixas)
        return base;
    const int n = dados.parcelasFaixa[indice];
    return base + (n == 1 ? QStringLiteral(" (1 parcela)") : QStringLiteral(" (%1 parcelas)").arg(n));
}

TQ_REGISTRAR_LANCADOR("MenuGraficoInadimplencia", [](QWidget *pai, const TSessao &sessao) {
    TformModuloGraficoInadimplencia f(sessao, pai);
    executarModal(&f);
})
