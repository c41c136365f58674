/*
 * The row editor for RECEBER: the shared installment editor, set up by kTextos with the
 * receivables names, captions and messages, with no logic of its own.
 */
#include "receivables/uModuloReceberEditar.h"

#include "contas/uConta.h"

namespace {
const TEditarTextos kTextos{
    "formModuloReceberEditar", ".:: Contas À Receber - Edição ::.",
    "ed_codigo_cliente", "Cod. Cliente", "ed_nome_cliente", "Nome do Cliente", "Pesquisar cliente",
    "ed_dt_recebimento", "ed_hr_recimento", "Dt. Recebimento", "Hr. Recebimento", 10, true,
    "Vr. de Custo", "Vr. Total", "Vr. Recebido", "valor_recebido",
    "ATENÇÃO: Para alterar o valor recebido feche essa janela e clique em \"Receber\"",
    "Informe o cliente."};
} // namespace

TformModuloReceberEditar::TformModuloReceberEditar(const TSessao &sessao, TDataSet *contas, QWidget *pai) : TParcelasEditar(sessao, contaReceber(), kTextos, contas, pai) {}
