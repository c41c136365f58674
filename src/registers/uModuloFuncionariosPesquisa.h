#pragma once
// Employee search. Pick mode:
//   if (const auto e = uPesquisas::escolherFuncionario(this)) ... e->codigo, e->nome
#include "registers/uPesquisaBase.h"

class TformModuloFuncionariosPesquisa : public TformPesquisaBase
{
    Q_OBJECT
public:
    explicit TformModuloFuncionariosPesquisa(const TSessao &sessao, QWidget *pai = nullptr);
    static pesquisa::TConfigPesquisa configuracao();
    // Pick mode: the code and name chosen, or nothing.
    static std::optional<uPesquisas::Escolha> escolher(QWidget *pai, const TSessao &sessao);
};
