#include "receivables/uModuloReceberReceber.h"

#include "cashbook/uCaixa.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "helpers/comportamentoCampo.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "receivables/uReceberCalculos.h"
#include "receivables/uReceberComum.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");
} // namespace

TformModuloReceberReceber::TformModuloReceberReceber(QWidget *pai) : TJanelaEdicao(pai)
{
    setObjectName(QStringLiteral("formModuloReceberReceber"));
    setWindowTitle(QStringLiteral(".:: Contas À Receber - Realizar Recebimento ::."));
    TDataSet *r = formBanco->qReceber;
    TDataSet *c = formBanco->qCaixa;

    auto *info = new QGroupBox(QStringLiteral("Informações da Conta"), this);
    auto *gi = new QGridLayout(info);
    struct Campo {
        QLineEdit **alvo;
        const char *nome;
        const char *rotulo;
        const char *coluna;
    };
    const Campo campos[] = {
        {&ed_conta, "ed_conta", "Conta", "REC_CONTA"},
        {&ed_parcela, "ed_parcela", "Parc.", "REC_PARCELA"},
        {&DBEdit4, "DBEdit4", "Documento", "REC_DOCUMENTO"},
        {&ed_nome_cliente, "ed_nome_cliente", "Nome do Cliente", "ClienteNome"},
        {&ed_nome_funcionario, "ed_nome_funcionario", "Nome do Funcionario", "FuncionarioNome"},
        {&ed_dt_emissao, "ed_dt_emissao", "Dt. Emissão", "REC_DT_EMISSAO"},
        {&ed_hr_emissao, "ed_hr_emissao", "Hr. Emissão", "REC_HR_EMISSAO"},
        {&ed_dt_vencimento, "ed_dt_vencimento", "Dt. Vencimento", "REC_DT_VENCIMENTO"},
        {&ed_vr_comissao, "ed_vr_comissao", "Comissão", "REC_COMISSAO"},
        {&DBEdit12, "DBEdit12", "Vr. Total", "REC_VR_TOTAL"},
    };
    int i = 0;
    for (const Campo &k : campos) {
        auto *e = new QLineEdit(info);
        e->setObjectName(QString::fromLatin1(k.nome));
        e->setReadOnly(true);
        *k.alvo = e;
        gi->addWidget(new QLabel(QString::fromUtf8(k.rotulo), info), (i / 5) * 2, i % 5);
        gi->addWidget(e, (i / 5) * 2 + 1, i % 5);
        TVinculo::vincular(e, r, QString::fromLatin1(k.coluna));
        ++i;
    }
    info->setEnabled(false);

    ed_valor_recebido = new QLineEdit(this);
    ed_valor_recebido->setObjectName(QStringLiteral("ed_valor_recebido"));
    ed_juros_recebidos = new QLineEdit(this);
    ed_juros_recebidos->setObjectName(QStringLiteral("ed_juros_recebidos"));
    QFont grande = font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 6);
    ed_valor_recebido->setFont(grande);
    ed_juros_recebidos->setFont(grande);
    ed_valor_recebido->setStyleSheet(QStringLiteral("color: green;"));
    ed_juros_recebidos->setStyleSheet(QStringLiteral("color: blue;"));
    TVinculo::vincular(ed_valor_recebido, c, QStringLiteral("CAIXA_ENTRADA"));
    TVinculo::vincular(ed_juros_recebidos, c, QStringLiteral("CAIXA_RJUROS"));
    fpagamento = new QComboBox(this);
    fpagamento->setObjectName(QStringLiteral("fpagamento"));
    fpagamento->setEditable(true);
    fpagamento->setInsertPolicy(QComboBox::NoInsert);
    fpagamento->addItems(uCaixa::formasPagamento());
    fpagamento->setCurrentIndex(-1);
    controles::maiusculas(fpagamento);
    Confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    Confirmar->setObjectName(QStringLiteral("Confirmar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    Confirmar->setAutoDefault(false);
    bntCancelar->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    g->addWidget(info, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Valor Recebido:"), this), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Juros Recebido:"), this), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Forma de Pagamento:"), this), 1, 2);
    g->addWidget(ed_valor_recebido, 2, 0);
    g->addWidget(ed_juros_recebidos, 2, 1);
    g->addWidget(fpagamento, 2, 2);
    g->addWidget(Confirmar, 3, 1);
    g->addWidget(bntCancelar, 3, 2);

    comportamentoCampo::campos({ed_valor_recebido, ed_juros_recebidos, fpagamento});
    comportamentoCampo::selecionarTudo(ed_valor_recebido);
    comportamentoCampo::aoEntrar(ed_valor_recebido, [this] { comportamentoCampo::selecionarTudo(ed_valor_recebido); });
    comportamentoCampo::aoSair(ed_valor_recebido, [this] { valorRecebidoSaiu(); });
    connect(Confirmar, &QPushButton::clicked, this, &TformModuloReceberReceber::ConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QWidget::close);
}

double TformModuloReceberReceber::emAberto() const
{
    TDataSet *r = formBanco->qReceber;
    return r->field(QStringLiteral("REC_VR_TOTAL")).toDouble() - r->field(QStringLiteral("REC_VR_RECEBIDO")).toDouble();
}

void TformModuloReceberReceber::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    ed_valor_recebido->setFocus();
}

void TformModuloReceberReceber::valorRecebidoSaiu()
{
    if (fechar || !isVisible())
        return;
    if (funcaoMoeda::centavos(formBanco->qCaixa->field(QStringLiteral("CAIXA_ENTRADA")).toDouble()) > funcaoMoeda::centavos(emAberto())) {
        mensagem::simples(kTitulo, QStringLiteral("ATENÇÃO: O valor recebido deve ser igual ou inferior ao valor da dívida! "
                                                  "Em caso de juros ou multas use o campo de juros."));
        ed_valor_recebido->setFocus();
        ed_valor_recebido->selectAll();
    }
}

void TformModuloReceberReceber::ConfirmarClick()
{
    TDataSet *r = formBanco->qReceber;
    TDataSet *c = formBanco->qCaixa;
    if (fpagamento->currentText().trimmed().isEmpty()) {
        mensagem::aviso(kTitulo, QStringLiteral("Informe a forma de pagamento."));
        fpagamento->setFocus();
        return;
    }
    // Amounts that do not read or that no money column holds are refused as the fields refuse them.
    if (!controles::verificarValor(ed_valor_recebido, QStringLiteral("Valor Recebido"))
        || !controles::verificarValor(ed_juros_recebidos, QStringLiteral("Juros Recebido")))
        return;
    const double entrada = c->field(QStringLiteral("CAIXA_ENTRADA")).toDouble();
    if (funcaoMoeda::centavos(entrada) > funcaoMoeda::centavos(emAberto())) {
        mensagem::aviso(kTitulo, QStringLiteral("O valor a receber deve ser igual ou menor que o valor da dívida!"));
        ed_valor_recebido->setFocus();
        return;
    }
    // A receipt of nothing, or of less than nothing, would write an empty or negative cash entry.
    if (funcaoMoeda::centavos(entrada) <= 0) {
        mensagem::aviso(kTitulo, QStringLiteral("Informe um valor positivo."));
        ed_valor_recebido->setFocus();
        return;
    }
    if (funcaoMoeda::centavos(c->field(QStringLiteral("CAIXA_RJUROS")).toDouble()) < 0) {
        mensagem::aviso(kTitulo, QStringLiteral("Os juros não podem ser negativos."));
        ed_juros_recebidos->setFocus();
        return;
    }
    // The amounts as the fields show them once left, whether or not the focus moved.
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Confirmar Recebimento de: R$ ") + c->fieldTexto(QStringLiteral("CAIXA_ENTRADA"))
                                         + QStringLiteral(" e Juros: R$ ") + c->fieldTexto(QStringLiteral("CAIXA_RJUROS"))
                                         + QStringLiteral(" do cliente: ") + ed_nome_cliente->text()))
        return;

    const QDateTime agora = QDateTime::currentDateTime();
    try {
        const double total = r->field(QStringLiteral("REC_VR_TOTAL")).toDouble();
        const double juros = c->field(QStringLiteral("CAIXA_RJUROS")).toDouble();
        c->setField(QStringLiteral("CAIXA_VCUSTO"),
                    uReceberCalculos::parte(r->field(QStringLiteral("REC_VR_CUSTO")).toDouble(), total, entrada));
        c->setField(QStringLiteral("CAIXA_VCOMISSAO"),
                    uReceberCalculos::parte(r->field(QStringLiteral("REC_COMISSAO")).toDouble(), total, entrada));
        c->setField(QStringLiteral("CAIXA_CONTA"), uReceberComum::conta(r));
        c->setField(QStringLiteral("CAIXA_DOCUMENTO"), r->field(QStringLiteral("REC_DOCUMENTO")));
        c->setField(QStringLiteral("CAIXA_DATA"), agora.date());
        c->setField(QStringLiteral("CAIXA_HORA"), agora.time());
        c->setField(QStringLiteral("CAIXA_FPAGAMENTO"), fpagamento->currentText());
        c->setField(QStringLiteral("CAIXA_FUNCIONARIO"), r->field(QStringLiteral("REC_FUNCIONARIO")));
        c->setField(QStringLiteral("CAIXA_OBS"), r->field(QStringLiteral("REC_OBS")));
        const QVariant codigo = r->field(QStringLiteral("REC_CODIGO"));
        // The cash row and the installment are one unit: both stored or neither.
        uCaixa::postarLancamento(c, [&] {
            // Received so far as stored now, so that a receipt on another machine is not lost.
            TDataSet atual(formBanco->Banco(), QStringLiteral("qRecebidoAtual"));
            atual.setSQL(QStringLiteral("SELECT REC_VR_RECEBIDO FROM RECEBER WHERE REC_CODIGO = ?"), {codigo});
            atual.open();
            const double recebido = atual.isEmpty() ? 0.0 : atual.field(QStringLiteral("REC_VR_RECEBIDO")).toDouble();
            atual.close();
            if (r->estado() == TDataSet::Navegando)
                r->edit();
            r->setField(QStringLiteral("REC_DT_RECEBIMENTO"), agora.date());
            r->setField(QStringLiteral("REC_HR_RECEBIMENTO"), agora.time());
            r->setField(QStringLiteral("REC_VR_RECEBIDO"), recebido + entrada + juros);
            r->post();
        });
    } catch (const EBancoErro &e) {
        // Nothing was stored; the installment is shown again as the database has it.
        try {
            if (r->estado() == TDataSet::Navegando) {
                r->refresh();
                r->edit();
            }
        } catch (const EBancoErro &) {
        }
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Desculpe-nos! Houve um erro ao tentar receber."),
                                                     e.mensagem()));
        return;
    }
    mensagem::informacao(kTitulo, QStringLiteral("Operação concluída com sucesso!"));
    fechar = true;
    close();
}

void TformModuloReceberReceber::descartar()
{
    formBanco->qReceber->cancel();
    formBanco->qCaixa->cancel();
}

void TformModuloReceberReceber::receber(QWidget *pai)
{
    TDataSet *r = formBanco->qReceber;
    TDataSet *c = formBanco->qCaixa;
    try {
        TformModuloReceberReceber f(pai);
        c->close();
        c->setSQL(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA = CURRENT_DATE ORDER BY CAIXA_CODIGO DESC"));
        c->open();
        r->edit();
        c->append();
        const double aberto = f.emAberto();
        c->setField(QStringLiteral("CAIXA_ENTRADA"), aberto);
        const QDate vencimento = r->field(QStringLiteral("REC_DT_VENCIMENTO")).toDate();
        double juros = 0.0;
        if (vencimento.isValid() && QDate::currentDate() > vencimento) {
            const double taxa = uReceberCalculos::taxaDoTexto(
                uConfiguracoes::consultarInline(QStringLiteral("formVendasNova_JUROS_ATRASOS")));
            juros = uReceberCalculos::jurosAtraso(aberto, taxa, vencimento, QDate::currentDate());
        }
        c->setField(QStringLiteral("CAIXA_RJUROS"), juros);
        executarModal(&f);
        if (!f.fechar) {
            r->cancel();
            c->cancel();
        }
    } catch (const EBancoErro &e) {
        r->cancel();
        c->cancel();
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}
