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
bool abrir(const Pesquisa &p, QWidget *pai)
{
    if (!p)
        return false;
    p(pai);
    return true;
}
} // namespace

bool escolherCliente(QWidget *pai) { return abrir(clientes(), pai); }
bool escolherFuncionario(QWidget *pai) { return abrir(funcionarios(), pai); }
bool escolherFornecedor(QWidget *pai) { return abrir(fornecedores(), pai); }

} // namespace uPesquisas
