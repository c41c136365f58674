#pragma once
// Client search. Pick mode, from any window:
//   const QVariant codigo = TformModuloClientesPesquisa::selecionar(this);
//   if (codigo.isValid()) ... // formBanco->qClientes is on the chosen client
#include "registers/uPesquisaBase.h"

class TformModuloClientesPesquisa : public TformPesquisaBase
{
    Q_OBJECT
public:
    explicit TformModuloClientesPesquisa(QWidget *pai = nullptr);
    static pesquisa::TConfigPesquisa configuracao();
    // Pick mode: the chosen CLI_CODIGO, or an invalid QVariant when none was chosen.
    static QVariant selecionar(QWidget *pai = nullptr);
};
