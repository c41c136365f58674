#pragma once
// What a payment window shows, owned by it: the employees and the payments with
// the employee's columns looked up, on the session's connection, reopened on
// what the payroll (contas/uFolha) lists.
#include "dados/uCondicoes.h"

#include <QString>

class QObject;
class TDataSet;
class TDataSource;

namespace uFolhaDados {

struct TDados {
    TDataSet *funcionarios = nullptr;
    TDataSet *pagamentos = nullptr;
    TDataSource *fonte = nullptr; // the payments, for a grid
};
// Made as children of `dono`, closed.
TDados criar(const QString &conexao, QObject *dono);
// Employees and every payment, newest first. Throws EBancoErro.
void abrir(const TDados &d);


} // namespace uFolhaDados
