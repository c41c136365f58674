#pragma once
// What is still to be received and to be paid in a period, and what is left.
#include "dados/uSessao.h"
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TformModuloBalancoReceberPagar : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloBalancoReceberPagar(const TSessao &sessao, QWidget *pai = nullptr);

    double receber = 0, pagar = 0, lucro = 0;

    QDateEdit *datainicial, *datafinal;
    QPushButton *bntFiltrar;
    QLabel *status;
    QLineEdit *ed_receber, *ed_pagar, *ed_lucro;

    void bntFiltrarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_mostrado = false;

private:
    TSessao m_sessao;
};
