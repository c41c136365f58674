/*
 * Sets up the shared single-installment settlement window for payables. The text table names the
 * paid-amount and interest fields, the warnings, the confirmation texts and eight read-only
 * information fields, each tied to a column. It hands these, with contaPagar() and the list of
 * accounts, to TParcelasQuitar.
 */
#include "payables/uModuloPagarPagar.h"

#include "contas/uConta.h"

namespace {
const TQuitarTextos kTextos{
    "formModuloPagarPagar", ".:: Contas À Pagar - Realizar Pagamento ::.",
    "ed_valor_pago", "Valor Pago:", "ed_juros_pagos", "Juros Pagos:",
    "ATENÇÃO: O valor pago deve ser igual ou inferior ao valor da dívida! Em caso de juros ou multas use o campo de juros.",
    "Confirmar Pagamento de: R$ ", " do fornecedor: ", "Confirmar Pagamento",
    false,
    "ed_nome_fornecedor",
    {{"ed_conta", "Conta", "PAG_CONTA"},
     {"ed_parcela", "Parc.", "PAG_PARCELA"},
     {"DBEdit4", "Documento", "PAG_DOCUMENTO"},
     {"ed_nome_fornecedor", "Nome do Fornecedor", "FornecedorNome"},
     {"ed_dt_emissao", "Dt. Emissão", "PAG_DT_EMISSAO"},
     {"ed_hr_emissao", "Hr. Emissão", "PAG_HR_EMISSAO"},
     {"ed_dt_vencimento", "Dt. Vencimento", "PAG_DT_VENCIMENTO"},
     {"DBEdit12", "Vr. Total", "PAG_VR_TOTAL"}}};
} // namespace

// Members are initialised after the base, so the information fields listed in kTextos already
// exist here. The looked-up name must match the one given in that list.
TformModuloPagarPagar::TformModuloPagarPagar(const TSessao &sessao, TDataSet *contas, QWidget *pai)
    : TParcelasQuitar(sessao, contaPagar(), kTextos, contas, pai), ed_nome_fornecedor(informacao("ed_nome_fornecedor"))
{
}
