/*
 * Sets up the shared installment editor for payables. It passes contaPagar() and a text table
 * naming the supplier fields, the payment date and time, and the amount columns to
 * TParcelasEditar, which does all the work.
 */
#include "payables/uModuloPagarEditar.h"

#include "contas/uConta.h"

namespace {
// Strings go in the order TEditarTextos declares them. The field names must match the aliases
// declared in the header.
const TEditarTextos kTextos{
    "formModuloPagarEditar", ".:: Contas À Pagar - Edição ::.",
    "ed_for_codigo", "Cod. Fornec.", "ed_nome_fornecedor", "Nome do Fonecedor", "Pesquisar fornecedor",
    "ed_dt_pagamento", "ed_hr_pagamento", "Dt. Pagamento", "Hr. Pagamento", 0, false,
    "Valor de Custo", "Valor Total", "Valor Pago", "valor_pago",
    nullptr,
    "Informe o fornecedor."};
} // namespace

TformModuloPagarEditar::TformModuloPagarEditar(const TSessao &sessao, TDataSet *contas, QWidget *pai) : TParcelasEditar(sessao, contaPagar(), kTextos, contas, pai) {}
