/*
 * The receipt dialog for one installment: the shared settling dialog, set up by kTextos for
 * RECEBER. The kTextos rows map each read-only edit to a field of the current row. ed_nome_cliente
 * is looked up by object name once the base has built those edits. The late charges proposed come
 * from the row's due date and the configured rule.
 */
#include "receivables/uModuloReceberReceber.h"

#include "contas/uConta.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "contas/uReceberCalculos.h"

namespace {
const TQuitarTextos kTextos{
    "formModuloReceberReceber", ".:: Contas À Receber - Realizar Recebimento ::.",
    "ed_valor_recebido", "Valor Recebido:", "ed_juros_recebidos", "Juros Recebido:",
    "ATENÇÃO: O valor recebido deve ser igual ou inferior ao valor da dívida! Em caso de juros ou multas use o campo de juros.",
    "Confirmar Recebimento de: R$ ", " do cliente: ", "Mensagem",
    true,
    "ed_nome_cliente",
    {{"ed_conta", "Conta", "REC_CONTA"},
     {"ed_parcela", "Parc.", "REC_PARCELA"},
     {"DBEdit4", "Documento", "REC_DOCUMENTO"},
     {"ed_nome_cliente", "Nome do Cliente", "ClienteNome"},
     {"ed_nome_funcionario", "Nome do Funcionario", "FuncionarioNome"},
     {"ed_dt_emissao", "Dt. Emissão", "REC_DT_EMISSAO"},
     {"ed_hr_emissao", "Hr. Emissão", "REC_HR_EMISSAO"},
     {"ed_dt_vencimento", "Dt. Vencimento", "REC_DT_VENCIMENTO"},
     {"ed_vr_comissao", "Comissão", "REC_COMISSAO"},
     {"DBEdit12", "Vr. Total", "REC_VR_TOTAL"}}};
} // namespace

TformModuloReceberReceber::TformModuloReceberReceber(const TSessao &sessao, TDataSet *contas, QWidget *pai)
    : TParcelasQuitar(sessao, contaReceber(), kTextos, contas, pai), ed_nome_cliente(informacao("ed_nome_cliente"))
{
}

uReceberCalculos::TEncargos TformModuloReceberReceber::encargosPropostos(const TDinheiro &aberto)
{
    // Reads the due date from the row m_contas is on now, so the proposal follows whichever row is
    // current.
    const QDate vencimento = m_contas->field(contaReceber().cDtVencimento).toDate();
    return uReceberCalculos::encargos(aberto, uConfiguracoes::regraAtraso(), vencimento, QDate::currentDate());
}

void TformModuloReceberReceber::receber(QWidget *pai, const TSessao &sessao, TDataSet *contas)
{
    // Builds the dialog on the stack and runs it through executar.
    TformModuloReceberReceber f(sessao, contas, pai);
    f.executar();
}
