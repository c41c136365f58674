/*
 * Fits the generic installment browser to payables. kTextos supplies the object names, labels,
 * supplier search texts, confirmations and grid columns. The overrides create the payables editor,
 * planning dialog and payment window, each over the browser's query m_q and sharing its session. A
 * launcher registered under "MenuPagar" opens the browser modally.
 */
#include "payables/uModuloPagar.h"

#include "contas/uConta.h"
#include "core/uImpressao.h"
#include "core/uLancadores.h"
#include "payables/uModuloPagarEditar.h"
#include "payables/uModuloPagarPagar.h"
#include "payables/uModuloPagarParcelas.h"
#include "platform/uModal.h"

namespace {
// The texts are aggregate-initialised by position, so their order must follow the declaration of
// TNavegadorTextos field for field.
const TNavegadorTextos kTextos{
    "formModuloPagar", ".:: Contas À Pagar - Pesquisa ::.",
    "checaPagar", "checaPagas", "  Já Pagas",
    "Pesquisar por Fornecedor...", "ed_fornecedor_nome", "CLIQUE AQUI PARA ALTERAR O FORNECEDOR...", "PesquisarFornecedor",
    " para o fornecedor: ",
    "bntPagar", "Pagar",
    "formPagar_SELECT_INICIAL", "À PAGAR", "PAGAS",
    "Tem certeza que deseja apagar definivamente esta conta? Dica: para pagar clique em \"Pagar\"",
    true,
    {{"PAG_CONTA", 200},
     {"PAG_PARCELA", 47, true},
     {"PAG_DOCUMENTO", 73, true},
     {"FornecedorNome", 200, false, "Nome do Fornecedor"},
     {"PAG_DT_EMISSAO", 80, true},
     {"PAG_HR_EMISSAO", 80, true},
     {"PAG_DT_VENCIMENTO", 100, true},
     {"PAG_DT_PAGAMENTO", 100, true, "Dt. Pagamento"},
     {"PAG_HR_PAGAMENTO", 100, true, "Hr. Pagamento"},
     {"PAG_VR_CUSTO", 80, true},
     {"PAG_VR_TOTAL", 80, true, "   Vr. Total   "},
     {"PAG_VR_PAGO", 80, true, "Vr. Pago"}},
    true};
} // namespace

TformModuloPagar::TformModuloPagar(const TSessao &sessao, QWidget *pai) : TParcelasNavegador(sessao, contaPagar(), kTextos, pai) {}

TParcelasEditar *TformModuloPagar::criarEditor() { return new TformModuloPagarEditar(m_sessao, m_q, this); }

QDialog *TformModuloPagar::criarPlanejamento() { return new TformModuloPagarParcelas(m_sessao, m_q, this); }

void TformModuloPagar::quitarSelecionada()
{
    // The payment window lives on the stack and works on the current row of m_q. executar blocks
    // until it closes, and the window is destroyed on return.
    TformModuloPagarPagar f(m_sessao, m_q, this);
    f.executar();
}

void TformModuloPagar::listaSimplificada()
{
    // The list printed is the one on screen: qPagar as the browser left it.
    uImpressao::imprimir(uImpressao::Relatorio::ContasPagar, this, m_sessao, m_q);
}

// The lambda builds the browser with the caller's session and parent, then blocks in executarModal
// until the user closes it.
TQ_REGISTRAR_LANCADOR("MenuPagar", [](QWidget *pai, const TSessao &sessao) {
    TformModuloPagar f(sessao, pai);
    executarModal(&f);
})
