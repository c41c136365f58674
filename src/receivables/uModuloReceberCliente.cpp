/*
 * The per-client receipt window: the shared per-counterparty form set up for RECEBER through
 * kTextos. Its only logic of its own is proposing the charges for a payment spread over the
 * client's open installments. The launcher first asks for a client and does nothing when none is
 * chosen.
 */
#include "receivables/uModuloReceberCliente.h"

#include "contas/uConta.h"
#include "core/uConfiguracoes.h"
#include "core/uLancadores.h"
#include "core/uPesquisas.h"
#include "platform/uModal.h"

namespace {
const TPorContraparteTextos kTextos{
    "formModuloReceberCliente", ".:: Contas a Receber por Cliente ::.",
    "ed_nome_cliente", "CLI_APELIDO", "CLI_DOC_FIN", "CPF/CNPJ:",
    "edReceberAgora", "Valor Recebido:", "edJurosReceber", "Juros Recebido:",
    "bntReceber", "Receber",
    "bntVerificarCliente", "Informe o Valor Recebido e os Juros se houver e os demais dados para lançar no caixa:",
    "O cliente \"", "\" não está em débito.",
    "Confirmar Recebimento de: R$ ", " do cliente: ",
    "Ainda não foi recebido nenhum valor. Deseja realmente fechar?",
    {{"REC_CONTA", 180, true},
     {"REC_PARCELA", 50, true},
     {"REC_DOCUMENTO", 90, true},
     {"REC_DT_EMISSAO", 90, true},
     {"REC_DT_VENCIMENTO", 100, true},
     {"REC_VR_CUSTO", 90, true},
     {"REC_VR_TOTAL", 90, true},
     {"REC_VR_RECEBIDO", 90, true},
     {"REC_COMISSAO", 80, true}}};
} // namespace

TformModuloReceberCliente::TformModuloReceberCliente(const TSessao &sessao, const QVariant &cliente, QWidget *pai)
    : TParcelasPorContraparte(sessao, contaReceber(), kTextos, cliente, pai)
{
}

uReceberCalculos::TEncargos TformModuloReceberCliente::encargosPropostos(const TDinheiro &valor)
{
    // Spreads `valor` over abertas() using the configured late-payment rule and today's date.
    return uReceberCalculos::encargosDoRateio(abertas(), valor, uConfiguracoes::regraAtraso(), QDate::currentDate());
}

TQ_REGISTRAR_LANCADOR("MenuReceberCliente", [](QWidget *pai, const TSessao &sessao) {
    const auto e = uPesquisas::escolherCliente(pai, sessao);
    // Returns when the client search is cancelled.
    if (!e)
        return;
    TformModuloReceberCliente f(sessao, e->codigo, pai);
    executarModal(&f);
})
