#pragma once
// Employee search. Pick mode:
//   const QVariant codigo = TformModuloFuncionariosPesquisa::selecionar(this);
//   if (codigo.isValid()) ... // formBanco->qFuncionarios is on the chosen employee
#include "registers/uPesquisaBase.h"

class TformModuloFuncionariosPesquisa : public TformPesquisaBase
{
    Q_OBJECT
public:
    explicit TformModuloFuncionariosPesquisa(QWidget *pai = nullptr);
    static pesquisa::TConfigPesquisa configuracao();
    // Pick mode: the chosen FUN_CODIGO, or an invalid QVariant when none was chosen.
    static QVariant selecionar(QWidget *pai = nullptr);
};
