#pragma once
// Client search. Pick mode, from any window:
//   if (const auto e = uPesquisas::escolherCliente(this)) ... e->codigo, e->nome
#include "registers/uPesquisaBase.h"

class TformModuloClientesPesquisa : public TformPesquisaBase
{
    Q_OBJECT
public:
    explicit TformModuloClientesPesquisa(const TSessao &sessao, QWidget *pai = nullptr);
    static pesquisa::TConfigPesquisa configuracao();
    // Pick mode: the code and name chosen, or nothing.
    static std::optional<uPesquisas::Escolha> escolher(QWidget *pai, const TSessao &sessao);
};
