/*
 * The receivables browser. kTextos gives the shared installment browser the captions, object
 * names, messages and grid columns for RECEBER. The overrides plug in the receivables editor, the
 * installment planner, the receipt dialog and the list report. A Documentos button opens a menu
 * that prints duplicatas, carnês or promissórias for every listed row or for the selected one. The
 * form is registered as the "MenuReceber" launcher and runs modal.
 */
#include "receivables/uModuloReceber.h"

#include "contas/uContaConsultas.h"
#include "contas/uConta.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "receivables/uModuloReceberEditar.h"
#include "receivables/uModuloReceberParcelas.h"
#include "receivables/uModuloReceberReceber.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");
// Shown before a document is printed for all rows, because the print covers whatever the list
// holds.
const QString kAvisoTodos = QStringLiteral("ATENÇÃO: Serão gerados documentos para todos os itens que estão sendo "
                                           "exibidos.\nPara que seja exibido apenas de um cliente, faça a busca por "
                                           "cliente antes!");

// Values follow the field order of TNavegadorTextos. Each grid column names a field and its width,
// and some add a flag and a caption.
const TNavegadorTextos kTextos{
    "formModuloReceber", ".:: Contas À Receber - Pesquisa ::.",
    "checaReceber", "checaRecebidas", "  Recebidas",
    "Pesquisar por Cliente...", "ed_cliente_nome", "CLIQUE AQUI PARA ALTERAR O CLIENTE...", "PesquisarCliente",
    " para o cliente: ",
    "bntReceber", "Receber",
    "formReceber_SELECT_INICIAL", "À RECEBER", "RECEBIDAS",
    "Tem certeza que deseja apagar definivamente esta conta? Dica: para receber clique em \"Receber\"",
    false,
    {{"REC_CONTA", 200},
     {"REC_PARCELA", 47, true},
     {"REC_DOCUMENTO", 73, true},
     {"ClienteNome", 200},
     {"REC_DT_EMISSAO", 80, true},
     {"REC_HR_EMISSAO", 80, true},
     {"REC_DT_VENCIMENTO", 100, true},
     {"REC_DT_RECEBIMENTO", 100, true},
     {"REC_HR_RECEBIMENTO", 100, true},
     {"REC_VR_CUSTO", 80, true},
     {"REC_VR_TOTAL", 80, true, "   Vr. Total   "},
     {"REC_VR_RECEBIDO", 80, true},
     {"FuncionarioNome", 250},
     {"REC_COMISSAO", 75, true}}};
} // namespace

TformModuloReceber::TformModuloReceber(const TSessao &sessao, QWidget *pai) : TParcelasNavegador(sessao, contaReceber(), kTextos, pai)
{
    bntDocumentos = new QPushButton(QStringLiteral("Documentos"), this);
    bntDocumentos->setObjectName(QStringLiteral("bntDocumentos"));
    bntDocumentos->setAutoDefault(false);
    // Places Documentos just before bntTodos in the footer.
    m_rodape->insertWidget(m_rodape->indexOf(bntTodos), bntDocumentos);
    // The first entry of the report menu is enabled only while the ContasReceber report is
    // available.
    PopRelatorios->actions().first()->setEnabled(uImpressao::disponivel(uImpressao::Relatorio::ContasReceber));

    PopPagamento = new QMenu(this);
    PopPagamento->setObjectName(QStringLiteral("PopPagamento"));
    using uImpressao::Relatorio;
    auto doc = [this](const char *texto, std::function<void()> f, Relatorio r = Relatorio::Nenhum) {
        QAction *a = PopPagamento->addAction(QString::fromUtf8(texto), this, f);
        a->setVisible(r != Relatorio::Nenhum);
        a->setEnabled(r == Relatorio::Nenhum || uImpressao::disponivel(r));
    };
    doc("Duplicatas p/ Todos...", [this] { documentoTodos(Relatorio::Duplicata); }, Relatorio::Duplicata);
    doc("Carnês p/ Todos...", [this] { documentoTodos(Relatorio::Carne); }, Relatorio::Carne);
    doc("Boletos p/ Todos...", [] { mensagem::aviso(kTitulo, kAvisoTodos); });
    doc("Promissória p/ Todos...", [this] { documentoTodos(Relatorio::Promissoria); }, Relatorio::Promissoria);
    doc("Duplicata p/ Selecionado...", [this] { documentoSelecionado(Relatorio::Duplicata); }, Relatorio::Duplicata);
    doc("Carnê p/ Selecionado...", [this] { documentoSelecionado(Relatorio::Carne); }, Relatorio::Carne);
    doc("Boleto p/ Selecionado...", [this] { mostrarSoASelecionada(); });
    doc("Promissória p/ Selecionado...", [this] { documentoSelecionado(Relatorio::Promissoria); }, Relatorio::Promissoria);
    // The menu opens at the mouse cursor, not under the button.
    connect(bntDocumentos, &QPushButton::clicked, this, [this] { PopPagamento->popup(QCursor::pos()); });
}

TParcelasEditar *TformModuloReceber::criarEditor() { return new TformModuloReceberEditar(m_sessao, m_q, this); }

QDialog *TformModuloReceber::criarPlanejamento() { return new TformModuloReceberParcelas(m_sessao, m_q, this); }

void TformModuloReceber::quitarSelecionada() { TformModuloReceberReceber::receber(this, m_sessao, m_q); }

// A new row starts with zero commission and with the session user in REC_FUNCIONARIO.
void TformModuloReceber::preencherNovo(TDataSet *ds)
{
    ds->setField(QStringLiteral("REC_COMISSAO"), 0.0);
    ds->setField(QStringLiteral("REC_FUNCIONARIO"), m_sessao.usuario());
}

void TformModuloReceber::listaSimplificada() { uImpressao::imprimir(uImpressao::Relatorio::ContasReceber, this, m_sessao, m_q); }

// Warns first and then prints for the whole m_q, with no filtering.
void TformModuloReceber::documentoTodos(uImpressao::Relatorio d)
{
    mensagem::aviso(kTitulo, kAvisoTodos);
    uImpressao::imprimir(d, this, m_sessao, m_q);
}

// The list is narrowed to the selected row, which the document then prints;
// with nothing listed there is nothing to print, and nothing is said.
void TformModuloReceber::documentoSelecionado(uImpressao::Relatorio d)
{
    if (!m_q->isOpen() || m_q->isEmpty())
        return;
    mostrarSoASelecionada();
    // m_q now holds only the selected row, so the document covers just that installment.
    uImpressao::imprimir(d, this, m_sessao, m_q);
}

void TformModuloReceber::mostrarSoASelecionada()
{
    // When the list is closed, the code is a null QVariant. The list is then reloaded with the
    // query that looks up that code.
    const QVariant codigo = m_q->isOpen() ? m_q->field(m_conta.cCodigo) : QVariant();
    recarregar(uContaConsultas::porCodigo(m_conta, codigo), nullptr);
}

// The form lives on the stack for the whole modal run.
TQ_REGISTRAR_LANCADOR("MenuReceber", [](QWidget *pai, const TSessao &sessao) {
    TformModuloReceber f(sessao, pai);
    executarModal(&f);
})
