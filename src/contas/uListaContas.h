#pragma once
// The distinct accounts of RECEBER, PAGAR or CAIXA for the "Conta" lists.
#include <QString>

class TDataSet;

namespace uListaContas {
// Opens `q` on the accounts of `tabela` (column `coluna`), in order, NULL first when
// some row has none, under the column's own name: the rows a GROUP BY of the table
// gives, read from CONTAS_USADAS. A database made before that table existed is
// grouped as it always was.
void abrir(TDataSet *q, const QString &tabela, const QString &coluna);
}
