#pragma once
// The register searches in pick mode, as other modules open them. The
// registers module installs them; afterwards the current row of qClientes,
// qFuncionarios or qFornecedores is the row the user chose (or was on).
#include <QVariantList>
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

// Conditions of the typed searches on text columns. Each selects the rows the
// text would select written between quotes in the statement ("%" and "_" stay
// wildcards, case as typed), binds the text into `parametros`, and never makes
// the engine fail: the text travels as wide as it was typed, not as the column.
QString contem(const QString &coluna, const QString &texto, QVariantList *parametros); // coluna LIKE '%texto%'
QString igual(const QString &coluna, const QString &texto, QVariantList *parametros);  // coluna = 'texto'

} // namespace uPesquisas
