#pragma once
// The cash book per year, per month of a year or per day of a month: money
// in, money out, interest received and paid and the profit as grouped bars,
// the figures in a table under them; per day also the running balance.
#include "charts/uGraficoBase.h"
#include "contas/uGraficosDados.h"

class QComboBox;
class QLineSeries;

class TformModuloGraficoCaixa : public TGraficoBase
{
    Q_OBJECT
public:
    enum class Periodo { Anual, Mensal, Diario };
    TformModuloGraficoCaixa(const TSessao &sessao, Periodo periodo, QWidget *pai = nullptr);

    const Periodo periodo;
    QComboBox *ed_ano = nullptr;   // monthly and daily: the year, the current one first
    QComboBox *ed_mes = nullptr;   // daily: the month
    QVector<uGraficosDados::TMovimento> movimentos;   // as the database summed them
    QLineSeries *saldo = nullptr;  // daily: balance after each day's last entry

    int anoEscolhido() const;
    int mesEscolhido() const;

protected:
    void carregar() override;

private:
    void preencherAnos();
};
