#pragma once
// The booklet generator: a small tool for printing carnês, promissory notes,
// trade bills and receipts for any payer without touching the main books. Its
// window holds three buttons, one for each of its windows; what they share
// (its data file, report component and field pieces) is TformGeradorBase.
#include "documents/uGeradorBase.h"

class QPushButton;

class TformProgramaGerador : public TformGeradorBase
{
    Q_OBJECT
public:
    explicit TformProgramaGerador(QWidget *pai = nullptr);

    // Set by the main window: the generator then changes no program-wide setting.
    bool variaveisGlobaisDefinidas = false;

    QPushButton *bntGerarCarne, *bntRecibo, *btnCalcularTroco;
};
