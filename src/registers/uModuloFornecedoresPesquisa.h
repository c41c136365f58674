#pragma once
// Supplier search. Pick mode:
//   if (const auto e = uPesquisas::escolherFornecedor(this)) ... e->codigo, e->nome
#include "registers/uPesquisaBase.h"

class TformModuloFornecedoresPesquisa : public TformPesquisaBase
{
    Q_OBJECT
public:
    explicit TformModuloFornecedoresPesquisa(const TSessao &sessao, QWidget *pai = nullptr);
    static pesquisa::TConfigPesquisa configuracao();
    // Pick mode: the code and name chosen, or nothing.
    static std::optional<uPesquisas::Escolha> escolher(QWidget *pai, const TSessao &sessao);
};
