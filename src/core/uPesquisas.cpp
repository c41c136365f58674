/*
 * Keeps one search function per register as a function-local static, empty until something assigns
 * it through the returned reference; every pick call goes through abrir.
 */
#include "core/uPesquisas.h"

namespace uPesquisas {

Pesquisa &clientes()
{
    static Pesquisa p;
    return p;
}
Pesquisa &funcionarios()
{
    static Pesquisa p;
    return p;
}
Pesquisa &fornecedores()
{
    static Pesquisa p;
    return p;
}

namespace {
std::optional<Escolha> abrir(const Pesquisa &p, QWidget *pai, const TSessao &sessao)
{
    // Calling an empty std::function throws bad_function_call, so a search nobody installed
    // answers nothing instead.
    if (!p)
        return std::nullopt;
    return p(pai, sessao);
}
} // namespace

std::optional<Escolha> escolherCliente(QWidget *pai, const TSessao &sessao) { return abrir(clientes(), pai, sessao); }
std::optional<Escolha> escolherFuncionario(QWidget *pai, const TSessao &sessao) { return abrir(funcionarios(), pai, sessao); }
std::optional<Escolha> escolherFornecedor(QWidget *pai, const TSessao &sessao) { return abrir(fornecedores(), pai, sessao); }

} // namespace uPesquisas
