#include "payroll/uModuloFuncionariosPagarConfirmar.h"

#include "helpers/funcaoMoeda.h"
#include "payroll/uModuloFuncionariosPagamentos.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TformModuloFuncionariosPagarConfirmar::TformModuloFuncionariosPagarConfirmar(const TSessao &sessao, QWidget *pai)
    : QDialog(pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloFuncionariosPagarConfirmar"));
    setWindowTitle(QStringLiteral(".:: Funcionários ::."));
    // No title-bar buttons: the way out is the button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Resumo = new QLabel(this);
    Resumo->setObjectName(QStringLiteral("Resumo"));
    Resumo->setAlignment(Qt::AlignCenter);
    Button1 = new QPushButton(QStringLiteral("FINALIZAR PAGAMENTO"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    QFont f = Button1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    Button1->setFont(f);
    Button1->setMinimumHeight(48);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Resumo);
    v->addWidget(Button1);
    setMinimumWidth(360);
    connect(Button1, &QPushButton::clicked, this, &TformModuloFuncionariosPagarConfirmar::Button1Click);
}

void TformModuloFuncionariosPagarConfirmar::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Resumo->setText(QStringLiteral("Pagamento Nº %1\n%2\n%3")
                        .arg(codigo_pagamento.toString(), st_funcionario_nome,
                             funcaoMoeda::valorParaMoedaExibicao(valor_pagamento)));
    Button1->setFocus();
}

void TformModuloFuncionariosPagarConfirmar::Button1Click()
{
    // The payment and its cash exit are already written; the history shows them to
    // whoever may see it from the menu: it lists every payment and reverses them.
    TformModuloFuncionariosPagamentos::abrirComPermissao(this, m_sessao);
    accept();
}

// Escape does not skip the history: the button is the only way on.
void TformModuloFuncionariosPagarConfirmar::reject() {}
