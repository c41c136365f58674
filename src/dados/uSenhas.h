#pragma once
// Employees' passwords: how a typed password is checked against the one kept for an
// employee, and how a new one is kept. Every reader and writer of FUN_SENHA goes through here.
#include <QString>

namespace uSenhas {

// Is `senha` the password of employee `funcionario`? False when there is no such employee.
// Throws EBancoErro.
bool confere(int funcionario, const QString &senha, const QString &conexao);

// Keeps `senha` as the password of employee `funcionario`. Throws EBancoErro.
void gravar(int funcionario, const QString &senha, const QString &conexao);

} // namespace uSenhas
