/*
 * Sets up the shared per-counterparty window for suppliers. The text table gives the supplier's
 * name and document columns, the payment and interest fields, the messages and the grid's eight
 * PAG_ columns with their widths. The constructor passes that table, contaPagar() and the
 * supplier's code to TParcelasPorContraparte, which does all the work.
 */
#include "payables/uModuloPagarFornecedor.h"

#include "contas/uConta.h"
#include "core/uLancadores.h"
#include "core/uPesquisas.h"
#include "platform/uModal.h"

namespace {
// The two message pieces around the supplier name wrap it in quotes when no debt is found.
const TPorContraparteTextos kTextos{
    "formModuloPagarFornecedor", ".:: Contas a Pagar por Fornecedor ::.",
    "ed_nome_fornecedor", "FOR_APELIDO", "FOR_DOC_FIN", "CNPJ/CPF:",
    "edPagarAgora", "Valor Pago:", "edJurosPagar", "Juros Pago:",
    "bntPagar", "Pagar",
    "bntVerificarFornecedor", "Informe o Valor Pago e os Juros se houver e os demais dados para lançar no caixa:",
    "Não existe dívidas para o fornecedor \"", "\".",
    "Confirmar Pagamento de: R$ ", " do fornecedor: ",
    "Ainda não foi pago nenhum valor. Deseja realmente fechar?",
    {{"PAG_CONTA", 180, true},
     {"PAG_PARCELA", 50, true},
     {"PAG_DOCUMENTO", 90, true},
     {"PAG_DT_EMISSAO", 90, true},
     {"PAG_DT_VENCIMENTO", 100, true},
     {"PAG_VR_CUSTO", 90, true},
     {"PAG_VR_TOTAL", 90, true},
     {"PAG_VR_PAGO", 90, true}}};
} // namespace

TformModuloPagarFornecedor::TformModuloPagarFornecedor(const TSessao &sessao, const QVariant &fornecedor, QWidget *pai)
    : TParcelasPorContraparte(sessao, contaPagar(), kTextos, fornecedor, pai)
{
}

// The menu entry first asks for a supplier. A cancelled search opens nothing; otherwise the window
// runs modally on the chosen code.
TQ_REGISTRAR_LANCADOR("MenuPagarFornecedor", [](QWidget *pai, const TSessao &sessao) {
    const auto e = uPesquisas::escolherFornecedor(pai, sessao);
    if (!e)
        return;
    TformModuloPagarFornecedor f(sessao, e->codigo, pai);
    executarModal(&f);
})
