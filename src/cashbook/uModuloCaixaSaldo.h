#pragma once
// Totals of the cash book over a period, the profit they imply, and the
// current balance.
#include "dados/uSessao.h"
#include <QDialog>

class TDataSet;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TformModuloCaixaSaldo : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloCaixaSaldo(const TSessao &sessao, QWidget *pai = nullptr);

    QDateEdit *datainicial, *datafinal;
    QPushButton *bntFiltrar;
    QLabel *status;
    QLineEdit *ed_custo, *ed_entrada, *ed_saida, *ed_recebidos, *ed_pagos, *ed_lucro, *saldo_atual;

    void bntFiltrarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool totais();
    bool m_mostrado = false;

private:
    TSessao m_sessao;
    TDataSet *m_totais; // the period's sums it shows
};
