#pragma once
// The data module's data sets the payment windows show, reopened on what the
// payroll (contas/uFolha) lists.
#include "dados/uCondicoes.h"

class TDataSet;

namespace uFolhaDados {

// Reopens a shared data set on a statement. Throws EBancoErro.
void reabrir(TDataSet *q, const uCondicoes::TConsulta &consulta);
// What the payment windows open on: the day's cash rows, the employees and every
// payment, newest first. Throws EBancoErro.
void abrirDados();

} // namespace uFolhaDados
