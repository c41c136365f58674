#pragma once
// Supplier search. Pick mode:
//   const QVariant codigo = TformModuloFornecedoresPesquisa::selecionar(this);
//   if (codigo.isValid()) ... // formBanco->qFornecedores is on the chosen supplier
#include "registers/uPesquisaBase.h"

class TformModuloFornecedoresPesquisa : public TformPesquisaBase
{
    Q_OBJECT
public:
    explicit TformModuloFornecedoresPesquisa(QWidget *pai = nullptr);
    static pesquisa::TConfigPesquisa configuracao();
    // Pick mode: the chosen FOR_CODIGO, or an invalid QVariant when none was chosen.
    static QVariant selecionar(QWidget *pai = nullptr);
};
