#pragma once
// The register searches in pick mode, as other modules open them. The
// registers module installs them. Each returns the code and name the user
// chose, or nothing when the search was closed without a choice; the shared
// datasets it searched are left as they were.
#include "dados/uSessao.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <optional>

namespace uPesquisas {

struct Escolha {
    QVariant codigo;
    QString nome;
};

using Pesquisa = std::function<std::optional<Escolha>(QWidget *pai, const TSessao &sessao)>;

Pesquisa &clientes();
Pesquisa &funcionarios();
Pesquisa &fornecedores();

// Opens the search when installed; nothing when no search is available.
std::optional<Escolha> escolherCliente(QWidget *pai, const TSessao &sessao);
std::optional<Escolha> escolherFuncionario(QWidget *pai, const TSessao &sessao);
std::optional<Escolha> escolherFornecedor(QWidget *pai, const TSessao &sessao);

} // namespace uPesquisas
