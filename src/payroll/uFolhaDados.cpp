/*
 * Builds and reopens the employees and payments datasets that the payroll windows share. `criar`
 * only constructs them, and `abrir` must run before anything reads them.
 */
#include "payroll/uFolhaDados.h"

#include "contas/uFolha.h"
#include "dados/uDataSet.h"
#include "platform/uDataSource.h"

namespace uFolhaDados {

TDados criar(const QString &conexao, QObject *dono)
{
    TDados d;
    d.funcionarios = new TDataSet(conexao, QStringLiteral("qFuncionarios"), dono);
    d.funcionarios->setTabela(QStringLiteral("FUNCIONARIOS"));
    d.pagamentos = new TDataSet(conexao, QStringLiteral("qFuncionariosPagamentos"), dono);
    d.pagamentos->setTabela(QStringLiteral("FUNCIONARIOS_PAGAMENTOS"));
    // Links the payments to the employees. It needs both datasets already built, and it must run
    // before the data source wraps the payments.
    uFolha::declararFuncionario(d.pagamentos, d.funcionarios);
    d.fonte = new TDataSource(d.pagamentos, QStringLiteral("dsFuncionariosPagamentos"), dono);
    return d;
}

void abrir(const TDados &d)
{
    d.funcionarios->reabrir(uFolha::funcionarios());
    d.pagamentos->reabrir(uFolha::pagamentos());
}

} // namespace uFolhaDados
