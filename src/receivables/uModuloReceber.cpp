#include "receivables/uModuloReceber.h"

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
const QString kAvisoTodos = QStringLiteral("ATENÇÃO: Serão gerados documentos para todos os itens que estão sendo "
                                           "exibidos.\nPara que seja exibido apenas de um cliente, faça a busca por "
                                           "cliente antes!");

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

std::function<void(TformModuloReceber::Documento, QWidget *)> &TformModuloReceber::imprimirDocumento()
{
    static std::function<void(Documento, QWidget *)> f;
    return f;
}

std::function<void(QWidget *)> &TformModuloReceber::imprimirLista()
{
    static std::function<void(QWidget *)> f;
    return f;
}

TformModuloReceber::TformModuloReceber(QWidget *pai) : TParcelasNavegador(contaReceber(), kTextos, pai)
{
    bntDocumentos = new QPushButton(QStringLiteral("Documentos"), this);
    bntDocumentos->setObjectName(QStringLiteral("bntDocumentos"));
    bntDocumentos->setAutoDefault(false);
    m_rodape->insertWidget(m_rodape->indexOf(bntTodos), bntDocumentos);
    PopRelatorios->actions().first()->setEnabled(static_cast<bool>(imprimirLista()));

    PopPagamento = new QMenu(this);
    PopPagamento->setObjectName(QStringLiteral("PopPagamento"));
    const bool temDocumentos = static_cast<bool>(imprimirDocumento());
    auto doc = [this, temDocumentos](const char *texto, std::function<void()> f, bool visivel = true) {
        QAction *a = PopPagamento->addAction(QString::fromUtf8(texto), this, f);
        a->setVisible(visivel);
        a->setEnabled(temDocumentos || !visivel);
    };
    doc("Duplicatas p/ Todos...", [this] { documentoTodos(Documento::Duplicata); });
    doc("Carnês p/ Todos...", [this] { documentoTodos(Documento::Carne); });
    doc("Boletos p/ Todos...", [] { mensagem::aviso(kTitulo, kAvisoTodos); }, false);
    doc("Promissória p/ Todos...", [this] { documentoTodos(Documento::Promissoria); });
    doc("Duplicata p/ Selecionado...", [this] { documentoSelecionado(Documento::Duplicata); });
    doc("Carnê p/ Selecionado...", [this] { documentoSelecionado(Documento::Carne); });
    doc("Boleto p/ Selecionado...", [this] {
        const QVariant codigo = m_q->isOpen() ? m_q->field(QStringLiteral("REC_CODIGO")) : QVariant();
        recarregar(QStringLiteral("SELECT * FROM RECEBER WHERE REC_CODIGO = ?"), {codigo}, nullptr);
    }, false);
    doc("Promissória p/ Selecionado...", [this] { documentoSelecionado(Documento::Promissoria); });
    connect(bntDocumentos, &QPushButton::clicked, this, [this] { PopPagamento->popup(QCursor::pos()); });
}

TParcelasEditar *TformModuloReceber::criarEditor() { return new TformModuloReceberEditar(this); }

QDialog *TformModuloReceber::criarPlanejamento() { return new TformModuloReceberParcelas(this); }

void TformModuloReceber::quitarSelecionada() { TformModuloReceberReceber::receber(this); }

void TformModuloReceber::preencherNovo(TDataSet *ds)
{
    ds->setField(QStringLiteral("REC_COMISSAO"), 0.0);
    ds->setField(QStringLiteral("REC_FUNCIONARIO"), globais::usuarioCodigo);
}

void TformModuloReceber::listaSimplificada()
{
    if (imprimirLista())
        imprimirLista()(this);
}

void TformModuloReceber::documentoTodos(Documento d)
{
    mensagem::aviso(kTitulo, kAvisoTodos);
    if (imprimirDocumento())
        imprimirDocumento()(d, this);
}

void TformModuloReceber::documentoSelecionado(Documento d)
{
    if (!m_q->isOpen() || m_q->isEmpty())
        return;
    const QVariant codigo = m_q->field(QStringLiteral("REC_CODIGO"));
    recarregar(QStringLiteral("SELECT * FROM RECEBER WHERE REC_CODIGO = ?"), {codigo}, nullptr);
    if (imprimirDocumento())
        imprimirDocumento()(d, this);
}

TQ_REGISTRAR_LANCADOR("MenuReceber", [](QWidget *pai) {
    TformModuloReceber f(pai);
    executarModal(&f);
})
