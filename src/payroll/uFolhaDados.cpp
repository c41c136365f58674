#include "payroll/uFolhaDados.h"

#include "contas/uCaixaConsultas.h"
#include "contas/uFolha.h"
#include "core/uBanco.h"
#include "dados/uDataSet.h"

namespace uFolhaDados {

void reabrir(TDataSet *q, const uCondicoes::TConsulta &consulta)
{
    q->close();
    q->setSQL(consulta.sql, consulta.parametros);
    q->open();
}

void abrirDados()
{
    reabrir(formBanco->qCaixa, uCaixaConsultas::doDia());
    reabrir(formBanco->qFuncionarios, uFolha::funcionarios());
    reabrir(formBanco->qFuncionariosPagamentos, uFolha::pagamentos());
}

} // namespace uFolhaDados
