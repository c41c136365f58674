/*
 * The RECEBER installment planner: the shared planner, set up by kTextos with the client lookup,
 * captions and grid columns.
 */
#include "receivables/uModuloReceberParcelas.h"

#include "contas/uConta.h"

namespace {
// The grid reads the T_REC_ fields. The commission column is the only one whose flag is false.
const TPlanejarTextos kTextos{
    "formModuloReceberParcelas", ".:: Contas À Receber - Adicionar Parcelas ::.",
    "ed_codigo_cliente", "ed_nome_cliente", "ImageCliente", "Pesquisar cliente",
    "Cod. Cliente", "Nome do Cliente", "CLI_APELIDO",
    "Informe o cliente.",
    "1° Vencimento",
    {{"T_REC_PARCELA", 50, true, "Parc."},
     {"T_REC_DT_EMISSAO", 110, true, "Data de Emissão"},
     {"T_REC_HR_EMISSAO", 110, true, "Hora de Emissão"},
     {"T_REC_DT_VENCIMENTO", 130, true, "Data de Vencimento"},
     {"T_REC_VR_TOTAL", 110, true, "Valor Total"},
     {"T_REC_COMISSAO", 110, false, "Comissão ($)"}}};
} // namespace

TformModuloReceberParcelas::TformModuloReceberParcelas(const TSessao &sessao, TDataSet *contas, QWidget *pai) : TParcelasPlanejar(sessao, contaReceber(), kTextos, contas, pai) {}
