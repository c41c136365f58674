/*
 * Sets up the shared installment planner for payables. It passes contaPagar() and a text table
 * with the supplier code, name and search-image fields, the supplier name column and six T_PAG_
 * grid columns with widths and titles to TParcelasPlanejar.
 */
#include "payables/uModuloPagarParcelas.h"

#include "contas/uConta.h"

namespace {
const TPlanejarTextos kTextos{
    "formModuloPagarParcelas", ".:: Contas À Pagar- Adicionar Parcelas ::.",
    "ed_codigo_fornecedor", "ed_nome_fornecedor", "ImageFornecedor", "Pesquisar fornecedor",
    "Código", "Nome do Fornecedor", "FOR_APELIDO",
    "Informe o fornecedor.",
    nullptr,
    {{"T_PAG_PARCELA", 50, true, "Parc."},
     {"T_PAG_DT_EMISSAO", 110, true, "Data de Emissão"},
     {"T_PAG_HR_EMISSAO", 110, true, "Hora de Emissão"},
     {"T_PAG_DT_VENCIMENTO", 130, true, "Data de Vencimento"},
     {"T_PAG_VR_CUSTO", 110, true, "Valor de Custo"},
     {"T_PAG_VR_TOTAL", 110, true, "Valor Total"}}};
} // namespace

TformModuloPagarParcelas::TformModuloPagarParcelas(const TSessao &sessao, TDataSet *contas, QWidget *pai) : TParcelasPlanejar(sessao, contaPagar(), kTextos, contas, pai) {}
