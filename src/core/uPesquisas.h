#pragma once
// The register searches in pick mode, as other modules open them. The
// registers module installs them; afterwards the current row of qClientes,
// qFuncionarios or qFornecedores is the row the user chose (or was on).
#include <QWidget>
#include <functional>

namespace uPesquisas {

using Pesquisa = std::function<void(QWidget *pai)>;

Pesquisa &clientes();
Pesquisa &funcionarios();
Pesquisa &fornecedores();

// Opens the search when installed; false when no search is available.
bool escolherCliente(QWidget *pai);
bool escolherFuncionario(QWidget *pai);
bool escolherFornecedor(QWidget *pai);

} // namespace uPesquisas
