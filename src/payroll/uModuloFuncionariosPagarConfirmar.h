#pragma once
// Shown once a payment is recorded: its amount, and the way on to the payment history.
#include "dados/uSessao.h"
#include <QDialog>
#include <QVariant>

class QLabel;
class QPushButton;

class TformModuloFuncionariosPagarConfirmar : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloFuncionariosPagarConfirmar(const TSessao &sessao, QWidget *pai = nullptr);

    QVariant codigo_pagamento;
    double valor_pagamento = 0;
    QString st_funcionario_nome;

    QLabel *Resumo;
    QPushButton *Button1;

    void Button1Click();

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    TSessao m_sessao;
};
