#pragma once
// Past-due receivables: what is open by age band as bars, the clients who
// owe the most past-due money, and the past-due share of all that is open.
#include "charts/uGraficoBase.h"
#include "contas/uGraficosDados.h"

class TformModuloGraficoInadimplencia : public TGraficoBase
{
    Q_OBJECT
public:
    explicit TformModuloGraficoInadimplencia(const TSessao &sessao, QWidget *pai = nullptr);

    uGraficosDados::TInadimplencia dados;   // as the database summed them
    QString dica(QBarSet *conjunto, int indice) const override;

protected:
    void carregar() override;
};
