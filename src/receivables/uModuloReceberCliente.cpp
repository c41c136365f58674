#include "receivables/uModuloReceberCliente.h"

#include "cashbook/uCaixa.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uPesquisas.h"
#include "helpers/comportamentoCampo.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDataSource.h"
#include "platform/uDbControles.h"
#include "platform/uGrade.h"
#include "platform/uGridModel.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "receivables/uReceberComum.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");

// "R$ 4321,50": the amount grouped, then every "." removed.
QString semPontos(double v) { return funcaoMoeda::valorParaTextoAgrupado(v).remove(QLatin1Char('.')); }

// The fields' text read as every money field reads it.
bool lerCampo(const QLineEdit *e, double *valor)
{
    bool ok = false;
    *valor = funcaoMoeda::moedaParaValor(e->text(), &ok);
    return ok;
}


double somaAberta(const QString &expressao, const QVariant &cliente)
{
    TDataSet *q = formBanco->qExecuta;
    q->close();
    q->setSQL(QStringLiteral("SELECT SUM(%1) AS RESULTADO FROM RECEBER WHERE REC_CLIENTE = ? AND REC_VR_RECEBIDO < REC_VR_TOTAL")
                  .arg(expressao),
              {cliente});
    q->open();
    const double v = q->field(QStringLiteral("RESULTADO")).toDouble();
    q->close();
    return v;
}
} // namespace

TformModuloReceberCliente::TformModuloReceberCliente(QWidget *pai) : TJanelaEdicao(pai)
{
    setObjectName(QStringLiteral("formModuloReceberCliente"));
    setWindowTitle(QStringLiteral(".:: Contas a Receber por Cliente ::."));
    resize(980, 620);
    TDataSet *c = formBanco->qClientes;
    auto lido = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        return e;
    };
    ed_codigo = lido("ed_codigo");
    ed_nome_cliente = lido("ed_nome_cliente");
    ed_apelido = lido("ed_apelido");
    ed_doc_fin = lido("ed_doc_fin");
    TVinculo::vincular(ed_codigo, c, QStringLiteral("CLI_CODIGO"));
    TVinculo::vincular(ed_nome_cliente, c, QStringLiteral("CLI_NOME"));
    TVinculo::vincular(ed_apelido, c, QStringLiteral("CLI_APELIDO"));
    TVinculo::vincular(ed_doc_fin, c, QStringLiteral("CLI_DOC_FIN"));

    ExibeDados = new TGrade(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setFonte(formBanco->dsReceber, {{"REC_CONTA", 180, true},
                                                {"REC_PARCELA", 50, true},
                                                {"REC_DOCUMENTO", 90, true},
                                                {"REC_DT_EMISSAO", 90, true},
                                                {"REC_DT_VENCIMENTO", 100, true},
                                                {"REC_VR_CUSTO", 90, true},
                                                {"REC_VR_TOTAL", 90, true},
                                                {"REC_VR_RECEBIDO", 90, true},
                                                {"REC_COMISSAO", 80, true}});
    uReceberComum::colorirParcelas(formBanco->dsReceber->modelo());

    grupoRecebimento = new QGroupBox(
        QStringLiteral("Informe o Valor Recebido e os Juros se houver e os demais dados para lançar no caixa:"), this);
    edValorDevido = new QLineEdit(grupoRecebimento);
    edValorDevido->setObjectName(QStringLiteral("edValorDevido"));
    edValorDevido->setReadOnly(true);
    edValorDevido->setFocusPolicy(Qt::ClickFocus);
    comportamentoCampo::somenteLeitura(edValorDevido);
    edReceberAgora = new QLineEdit(QStringLiteral("0,00"), grupoRecebimento);
    edReceberAgora->setObjectName(QStringLiteral("edReceberAgora"));
    edJurosReceber = new QLineEdit(QStringLiteral("0,00"), grupoRecebimento);
    edJurosReceber->setObjectName(QStringLiteral("edJurosReceber"));
    ed_pagamento = new QComboBox(grupoRecebimento);
    ed_pagamento->setObjectName(QStringLiteral("ed_pagamento"));
    ed_pagamento->setEditable(true);
    ed_pagamento->setInsertPolicy(QComboBox::NoInsert);
    ed_pagamento->addItems(uCaixa::formasPagamento());
    edContaLacamento = new QComboBox(grupoRecebimento);
    edContaLacamento->setObjectName(QStringLiteral("edContaLacamento"));
    edContaLacamento->setEditable(true);
    edContaLacamento->setInsertPolicy(QComboBox::NoInsert);
    ed_documento = new QLineEdit(grupoRecebimento);
    ed_documento->setObjectName(QStringLiteral("ed_documento"));
    ed_obs = new QPlainTextEdit(grupoRecebimento);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    ed_obs->setMaximumHeight(60);
    connect(ed_obs, &QPlainTextEdit::textChanged, this, [this] {
        if (ed_obs->toPlainText().size() > 255) {
            ed_obs->setPlainText(ed_obs->toPlainText().left(255));
            ed_obs->moveCursor(QTextCursor::End);
        }
    });
    auto *gr = new QGridLayout(grupoRecebimento);
    gr->addWidget(new QLabel(QStringLiteral("Saldo Devedor:"), grupoRecebimento), 0, 0);
    gr->addWidget(new QLabel(QStringLiteral("Valor Recebido:"), grupoRecebimento), 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Juros Recebido:"), grupoRecebimento), 0, 2);
    gr->addWidget(new QLabel(QStringLiteral("Forma de Pagamento:"), grupoRecebimento), 0, 3);
    gr->addWidget(edValorDevido, 1, 0);
    gr->addWidget(edReceberAgora, 1, 1);
    gr->addWidget(edJurosReceber, 1, 2);
    gr->addWidget(ed_pagamento, 1, 3);
    gr->addWidget(new QLabel(QStringLiteral("Conta de Lançamento:"), grupoRecebimento), 2, 0, 1, 2);
    gr->addWidget(new QLabel(QStringLiteral("Documento:"), grupoRecebimento), 2, 2);
    gr->addWidget(edContaLacamento, 3, 0, 1, 2);
    gr->addWidget(ed_documento, 3, 2, 1, 2);
    gr->addWidget(new QLabel(QStringLiteral("Observações/Descrição/Motivo:"), grupoRecebimento), 4, 0, 1, 4);
    gr->addWidget(ed_obs, 5, 0, 1, 4);

    bntReceber = new QPushButton(QStringLiteral("Receber (R$ 0,00)"), this);
    bntReceber->setObjectName(QStringLiteral("bntReceber"));
    bntFechar = new QPushButton(QStringLiteral("Fechar"), this);
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    bntVerificarCliente = new QPushButton(this);
    bntVerificarCliente->setObjectName(QStringLiteral("bntVerificarCliente"));
    bntVerificarCliente->setVisible(false);
    for (QPushButton *b : {bntReceber, bntFechar, bntVerificarCliente})
        b->setAutoDefault(false);

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    topo->addWidget(new QLabel(QStringLiteral("Nome / Razão Social"), this), 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Apelido / Nome Fantasia"), this), 0, 2);
    topo->addWidget(new QLabel(QStringLiteral("CPF/CNPJ:"), this), 0, 3);
    topo->addWidget(ed_codigo, 1, 0);
    topo->addWidget(ed_nome_cliente, 1, 1);
    topo->addWidget(ed_apelido, 1, 2);
    topo->addWidget(ed_doc_fin, 1, 3);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntReceber);
    botoes->addWidget(bntFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(ExibeDados, 1);
    v->addWidget(grupoRecebimento);
    v->addLayout(botoes);
    v->addWidget(bntVerificarCliente);

    controles::maiusculas(ed_pagamento);
    controles::maiusculas(edContaLacamento);
    controles::maiusculas(ed_documento);
    comportamentoCampo::campoValor(edReceberAgora, comportamentoCampo::EstiloValor::Prefixado,
                                   QStringLiteral("Valor Recebido"));
    comportamentoCampo::campoValor(edJurosReceber, comportamentoCampo::EstiloValor::Prefixado,
                                   QStringLiteral("Juros Recebido"));
    comportamentoCampo::campos({edContaLacamento, ed_documento, ed_obs});
    comportamentoCampo::campo(ed_pagamento);
    comportamentoCampo::aoEntrar(edValorDevido, [this] {
        if (edReceberAgora->isEnabled())
            edReceberAgora->setFocus();
    });
    for (QLineEdit *e : {edReceberAgora, edJurosReceber}) {
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            if (!edReceberAgora->isEnabled())
                return;
            if (e->text().isEmpty()) {
                e->setText(QStringLiteral("0,00"));
                e->selectAll();
            }
            atualizarBotao();
        });
    }
    connect(bntVerificarCliente, &QPushButton::clicked, this, &TformModuloReceberCliente::bntVerificarClienteClick);
    connect(bntReceber, &QPushButton::clicked, this, &TformModuloReceberCliente::bntReceberClick);
    connect(bntFechar, &QPushButton::clicked, this, &QWidget::close);
}

QString TformModuloReceberCliente::pergunta() const
{
    return QStringLiteral("Ainda não foi recebido nenhum valor. Deseja realmente fechar?");
}

void TformModuloReceberCliente::atualizarBotao()
{
    if (!bntReceber->isEnabled())
        return;
    double a = 0, j = 0;
    if (!lerCampo(edReceberAgora, &a) || !lerCampo(edJurosReceber, &j))
        return;
    bntReceber->setText(QStringLiteral("Receber (R$ ") + semPontos(a + j) + QLatin1Char(')'));
}

void TformModuloReceberCliente::habilitar(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{edReceberAgora, bntReceber, edJurosReceber, ed_pagamento,
                                                        edContaLacamento, ed_documento, ed_obs})
        w->setEnabled(sim);
}

void TformModuloReceberCliente::bntVerificarClienteClick()
{
    TDataSet *c = formBanco->qClientes;
    try {
        const QVariant codigo = c->field(QStringLiteral("CLI_CODIGO"));
        formBanco->qCaixa->close();
        formBanco->qCaixa->setSQL(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA = CURRENT_DATE"));
        formBanco->qCaixa->open();
        TDataSet *r = formBanco->qReceber;
        r->close();
        r->setSQL(QStringLiteral("SELECT * FROM RECEBER WHERE REC_CLIENTE = ? AND REC_VR_RECEBIDO < REC_VR_TOTAL "
                                 "ORDER BY REC_DT_EMISSAO DESC"),
                  {codigo});
        r->open();
        valor_devido = somaAberta(QStringLiteral("REC_VR_TOTAL-REC_VR_RECEBIDO"), codigo);
        const double totais = somaAberta(QStringLiteral("REC_VR_TOTAL"), codigo);
        const double custos = somaAberta(QStringLiteral("REC_VR_CUSTO"), codigo);
        const double comissoes = somaAberta(QStringLiteral("REC_COMISSAO"), codigo);
        if (totais != 0.0) {
            valor_de_custo_p = custos / totais * 100.0;
            comissao_funcionario_p = comissoes / totais * 100.0;
        }
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return;
    }
    edValorDevido->setText(funcaoMoeda::valorParaMoedaExibicao(valor_devido));
    if (valor_devido > 0) {
        habilitar(true);
    } else {
        habilitar(false);
        mensagem::informacao(kTitulo, QStringLiteral("O cliente \"") + c->fieldTexto(QStringLiteral("CLI_NOME"))
                                          + QStringLiteral("\" não está em débito."));
    }
}

void TformModuloReceberCliente::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    bntVerificarClienteClick();
    if (edReceberAgora->isEnabled())
        edReceberAgora->setFocus();
    edReceberAgora->setText(QStringLiteral("0,00"));
    edJurosReceber->setText(QStringLiteral("0,00"));
    ed_pagamento->setEditText(QString());
    ed_documento->clear();
    ed_obs->clear();
    uReceberComum::preencherContas(edContaLacamento);
    edContaLacamento->setEditText(QString());
}

void TformModuloReceberCliente::bntReceberClick()
{
    TDataSet *c = formBanco->qClientes;
    if (!lerCampo(edReceberAgora, &valor_recebido) || !lerCampo(edJurosReceber, &juros_recebido)) {
        mensagem::aviso(kTitulo, QStringLiteral("O valor informado não é válido!"));
        edReceberAgora->setFocus();
        return;
    }
    const std::pair<QLineEdit *, double> limites[] = {{edReceberAgora, valor_recebido}, {edJurosReceber, juros_recebido}};
    for (const auto &[campo, valor] : limites) {
        if (!funcaoMoeda::cabeNaColuna(valor)) {
            mensagem::aviso(kTitulo, funcaoMoeda::mensagemLimite(campo == edReceberAgora ? QStringLiteral("Valor Recebido")
                                                                                        : QStringLiteral("Juros Recebido")));
            campo->setFocus();
            return;
        }
    }
    if (!(valor_recebido > 0)) {
        mensagem::aviso(kTitulo, QStringLiteral("Informe um valor positivo."));
        edReceberAgora->setFocus();
        return;
    }
    // Compared in cents: the balance is a sum of amounts and may carry binary noise.
    if (funcaoMoeda::centavos(valor_recebido) > funcaoMoeda::centavos(valor_devido)) {
        mensagem::aviso(kTitulo, QStringLiteral("O valor a receber deve ser menor ou igual ao valor da dívida."));
        edReceberAgora->setFocus();
        return;
    }
    if (juros_recebido < 0) {
        mensagem::aviso(kTitulo, QStringLiteral("Os juros não podem ser negativos."));
        edJurosReceber->setFocus();
        return;
    }
    const std::pair<QWidget *, const char *> vazios[] = {
        {ed_pagamento, "Informe a forma de pagamento"},
        {edContaLacamento, "Informe a conta de lançamento."},
        {ed_documento, "Informe o campo \"Documento\"."},
        {ed_obs, "Informe o motivo (descrição) do lançamento."}};
    for (const auto &[campo, texto] : vazios) {
        if (comportamentoCampo::textoDe(campo).trimmed().isEmpty()) {
            mensagem::aviso(kTitulo, QString::fromUtf8(texto));
            campo->setFocus();
            return;
        }
    }
    const QString nome = c->fieldTexto(QStringLiteral("CLI_NOME"));
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Confirmar Recebimento de: R$ ") + funcaoMoeda::valorParaTextoAgrupado(valor_recebido)
                                         + QStringLiteral(" com juros de: R$ ") + funcaoMoeda::valorParaTextoAgrupado(juros_recebido)
                                         + QStringLiteral(" do cliente: ") + nome)) {
        mensagem::aviso(kTitulo, QStringLiteral("Operação cancelada!"));
        return;
    }

    const QVariant codigo = c->field(QStringLiteral("CLI_CODIGO"));
    TDataSet *r = formBanco->qReceber;
    TDataSet *cx = formBanco->qCaixa;
    const QDateTime agora = QDateTime::currentDateTime();
    valor_de_custo = valor_recebido / 100.0 * valor_de_custo_p;
    comissao_funcionario = valor_recebido / 100.0 * comissao_funcionario_p;
    try {
        if (!cx->isOpen())
            cx->open();
        cx->append();
        cx->setField(QStringLiteral("CAIXA_CONTA"), edContaLacamento->currentText());
        cx->setField(QStringLiteral("CAIXA_DOCUMENTO"), ed_documento->text());
        cx->setField(QStringLiteral("CAIXA_DATA"), agora.date());
        cx->setField(QStringLiteral("CAIXA_HORA"), agora.time());
        cx->setField(QStringLiteral("CAIXA_VCUSTO"), valor_de_custo);
        cx->setField(QStringLiteral("CAIXA_ENTRADA"), valor_recebido);
        cx->setField(QStringLiteral("CAIXA_SAIDA"), 0.0);
        cx->setField(QStringLiteral("CAIXA_RJUROS"), juros_recebido);
        cx->setField(QStringLiteral("CAIXA_PJUROS"), 0.0);
        cx->setField(QStringLiteral("CAIXA_FPAGAMENTO"), ed_pagamento->currentText());
        cx->setField(QStringLiteral("CAIXA_FUNCIONARIO"), globais::usuarioCodigo);
        cx->setField(QStringLiteral("CAIXA_VCOMISSAO"), comissao_funcionario);
        cx->setField(QStringLiteral("CAIXA_OBS"), ed_obs->toPlainText());
        // The spread and its cash row are one unit; the open installments are read under the lock,
        // oldest first, so a receipt on another machine is never counted twice.
        uCaixa::postarLancamento(cx, [&] {
            r->close();
            r->setSQL(QStringLiteral("SELECT * FROM RECEBER WHERE REC_CLIENTE = ? AND REC_VR_RECEBIDO < REC_VR_TOTAL "
                                     "ORDER BY REC_CODIGO"),
                      {codigo});
            r->open();
            r->recordCount();
            qint64 resto = funcaoMoeda::centavos(valor_recebido);
            for (r->first(); !r->eof() && resto > 0; r->next()) {
                const qint64 recebido = funcaoMoeda::centavos(r->field(QStringLiteral("REC_VR_RECEBIDO")).toDouble());
                const qint64 aberto = funcaoMoeda::centavos(r->field(QStringLiteral("REC_VR_TOTAL")).toDouble()) - recebido;
                const qint64 parte = resto < aberto ? resto : aberto;
                r->edit();
                r->setField(QStringLiteral("REC_VR_RECEBIDO"), funcaoMoeda::deCentavos(recebido + parte));
                r->setField(QStringLiteral("REC_DT_RECEBIMENTO"), agora.date());
                r->setField(QStringLiteral("REC_HR_RECEBIMENTO"), agora.time());
                r->post();
                resto -= parte;
            }
        });
    } catch (const EBancoErro &e) {
        cx->cancel();
        r->cancel();
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Desculpe-nos! Houve um erro ao tentar receber."),
                                                     e.mensagem()));
        bntVerificarClienteClick();
        return;
    }
    edReceberAgora->setText(QStringLiteral("0,00"));
    edJurosReceber->setText(QStringLiteral("0,00"));
    edValorDevido->setText(funcaoMoeda::valorParaMoedaExibicao(valor_devido - valor_recebido));
    mensagem::informacao(kTitulo, QStringLiteral("Operação concluída com sucesso!"));
    bntFechar->setFocus();
    fechar = true;
    bntVerificarClienteClick();
}

TQ_REGISTRAR_LANCADOR("MenuReceberCliente", [](QWidget *pai) {
    if (!uPesquisas::escolherCliente(pai))
        return;
    if (!formBanco->qClientes->isOpen() || formBanco->qClientes->isEmpty())
        return;
    TformModuloReceberCliente f(pai);
    executarModal(&f);
})
