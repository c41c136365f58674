#include "receivables/uModuloReceberEditar.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uPesquisas.h"
#include "helpers/comportamentoCampo.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "receivables/uReceberComum.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");
} // namespace

TformModuloReceberEditar::TformModuloReceberEditar(QWidget *pai) : TJanelaEdicao(pai)
{
    setObjectName(QStringLiteral("formModuloReceberEditar"));
    setWindowTitle(QStringLiteral(".:: Contas À Receber - Edição ::."));
    TDataSet *r = formBanco->qReceber;
    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    auto combo = [this](const char *nome, bool editavel) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(editavel);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto imagem = [this](const char *nome, const QString &dica) {
        QLabel *l = controles::imagemPesquisa(this, nome, dica);
        l->installEventFilter(this);
        return l;
    };
    ed_conta = combo("ed_conta", true);
    ed_parcela = edit("ed_parcela");
    ed_documento = edit("ed_documento");
    ed_codigo_cliente = edit("ed_codigo_cliente");
    ed_nome_cliente = combo("ed_nome_cliente", false);
    Image1 = imagem("Image1", QStringLiteral("Pesquisar cliente"));
    ed_dt_emissao = edit("ed_dt_emissao");
    ed_hr_emissao = edit("ed_hr_emissao");
    ed_dt_vencimento = edit("ed_dt_vencimento");
    ed_dt_recebimento = edit("ed_dt_recebimento");
    ed_hr_recimento = edit("ed_hr_recimento");
    ed_valor_custo = edit("ed_valor_custo");
    ed_valor_total = edit("ed_valor_total");
    valor_recebido = edit("valor_recebido");
    ed_vr_comissao = edit("ed_vr_comissao");
    ed_funcionario_codigo = edit("ed_funcionario_codigo");
    ed_funcionario_nome = combo("ed_funcionario_nome", false);
    Image2 = imagem("Image2", QStringLiteral("Pesquisar funcionário"));
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    ed_obs->setMaximumHeight(70);
    bntConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    bntConfirmar->setAutoDefault(false);
    bntCancelar->setAutoDefault(false);

    for (QLineEdit *e : {ed_dt_emissao, ed_hr_emissao, valor_recebido}) {
        e->setFocusPolicy(Qt::ClickFocus);
        comportamentoCampo::somenteLeitura(e);
    }
    for (QLineEdit *e : {ed_dt_recebimento, ed_hr_recimento}) {
        e->setReadOnly(true);
        comportamentoCampo::somenteLeitura(e);
    }
    ed_dt_recebimento->setMaxLength(10);
    valor_recebido->setReadOnly(true);
    valor_recebido->installEventFilter(this);

    auto *g = new QGridLayout(this);
    auto rot = [this](const char *t) { return new QLabel(QString::fromUtf8(t), this); };
    g->addWidget(rot("Conta"), 0, 0, 1, 2);
    g->addWidget(rot("Parc."), 0, 2);
    g->addWidget(rot("Documento"), 0, 3);
    g->addWidget(ed_conta, 1, 0, 1, 2);
    g->addWidget(ed_parcela, 1, 2);
    g->addWidget(ed_documento, 1, 3);
    g->addWidget(rot("Cod. Cliente"), 2, 0);
    g->addWidget(rot("Nome do Cliente"), 2, 1, 1, 3);
    g->addWidget(ed_codigo_cliente, 3, 0);
    g->addWidget(ed_nome_cliente, 3, 1, 1, 3);
    g->addWidget(Image1, 3, 4);
    g->addWidget(rot("Dt. Emissão"), 4, 0);
    g->addWidget(rot("Hr. Emissão"), 4, 1);
    g->addWidget(rot("Dt. Vencimento"), 4, 2);
    g->addWidget(rot("Dt. Recebimento"), 4, 3);
    g->addWidget(rot("Hr. Recebimento"), 4, 4);
    g->addWidget(ed_dt_emissao, 5, 0);
    g->addWidget(ed_hr_emissao, 5, 1);
    g->addWidget(ed_dt_vencimento, 5, 2);
    g->addWidget(ed_dt_recebimento, 5, 3);
    g->addWidget(ed_hr_recimento, 5, 4);
    g->addWidget(rot("Vr. de Custo"), 6, 0);
    g->addWidget(rot("Vr. Total"), 6, 1);
    g->addWidget(rot("Vr. Recebido"), 6, 2);
    g->addWidget(rot("Comissão"), 6, 3);
    g->addWidget(ed_valor_custo, 7, 0);
    g->addWidget(ed_valor_total, 7, 1);
    g->addWidget(valor_recebido, 7, 2);
    g->addWidget(ed_vr_comissao, 7, 3);
    g->addWidget(rot("Funcionario"), 8, 0);
    g->addWidget(rot("Nome do Funcionario"), 8, 1, 1, 3);
    g->addWidget(ed_funcionario_codigo, 9, 0);
    g->addWidget(ed_funcionario_nome, 9, 1, 1, 3);
    g->addWidget(Image2, 9, 4);
    g->addWidget(rot("Observação/Descrição/Motivo:"), 10, 0, 1, 4);
    g->addWidget(ed_obs, 11, 0, 1, 5);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(bntConfirmar);
    b->addWidget(bntCancelar);
    g->addLayout(b, 12, 0, 1, 5);

    TVinculo::vincular(ed_conta, r, QStringLiteral("REC_CONTA"));
    TVinculo::vincular(ed_parcela, r, QStringLiteral("REC_PARCELA"));
    TVinculo::vincular(ed_documento, r, QStringLiteral("REC_DOCUMENTO"));
    TVinculo::vincular(ed_codigo_cliente, r, QStringLiteral("REC_CLIENTE"));
    TVinculo::vincularLookup(ed_nome_cliente, r, QStringLiteral("REC_CLIENTE"), formBanco->qClientes,
                             QStringLiteral("CLI_CODIGO"), QStringLiteral("CLI_NOME"));
    TVinculo::vincular(ed_dt_emissao, r, QStringLiteral("REC_DT_EMISSAO"));
    TVinculo::vincular(ed_hr_emissao, r, QStringLiteral("REC_HR_EMISSAO"));
    TVinculo::vincular(ed_dt_vencimento, r, QStringLiteral("REC_DT_VENCIMENTO"));
    TVinculo::vincular(ed_dt_recebimento, r, QStringLiteral("REC_DT_RECEBIMENTO"));
    TVinculo::vincular(ed_hr_recimento, r, QStringLiteral("REC_HR_RECEBIMENTO"));
    TVinculo::vincular(ed_valor_custo, r, QStringLiteral("REC_VR_CUSTO"));
    TVinculo::vincular(ed_valor_total, r, QStringLiteral("REC_VR_TOTAL"));
    TVinculo::vincular(valor_recebido, r, QStringLiteral("REC_VR_RECEBIDO"));
    TVinculo::vincular(ed_vr_comissao, r, QStringLiteral("REC_COMISSAO"));
    TVinculo::vincular(ed_funcionario_codigo, r, QStringLiteral("REC_FUNCIONARIO"));
    TVinculo::vincularLookup(ed_funcionario_nome, r, QStringLiteral("REC_FUNCIONARIO"), formBanco->qFuncionarios,
                             QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
    TVinculo::vincular(ed_obs, r, QStringLiteral("REC_OBS"));
    // The received amount changes only by receiving; the dates are unlocked below when it is above 0.
    valor_recebido->setReadOnly(true);
    controles::maiusculas(ed_conta);
    controles::maiusculas(ed_parcela);
    controles::maiusculas(ed_documento);

    comportamentoCampo::campos({ed_conta, ed_parcela, ed_documento, ed_codigo_cliente, ed_nome_cliente,
                                ed_dt_vencimento, ed_valor_custo, ed_valor_total, ed_vr_comissao,
                                ed_funcionario_codigo, ed_funcionario_nome, ed_obs});
    comportamentoCampo::enterProximo(ed_dt_recebimento);
    comportamentoCampo::enterProximo(ed_hr_recimento);
    comportamentoCampo::aoEntrar(ed_dt_vencimento, [this] {
        TDataSet *r = formBanco->qReceber;
        if (r->estado() != TDataSet::Navegando && r->field(QStringLiteral("REC_DT_VENCIMENTO")).isNull())
            r->setField(QStringLiteral("REC_DT_VENCIMENTO"), QDate::currentDate().addMonths(1));
        comportamentoCampo::selecionarTudo(ed_dt_vencimento);
    });
    comportamentoCampo::aoEntrar(ed_valor_total, [this] {
        TDataSet *r = formBanco->qReceber;
        const QVariant total = r->field(QStringLiteral("REC_VR_TOTAL"));
        // A refused amount stays as typed (text): it is no empty total to fill.
        if (r->estado() != TDataSet::Navegando
            && (total.isNull() || (total.metaType().id() != QMetaType::QString && total.toDouble() == 0.0)))
            r->setField(QStringLiteral("REC_VR_TOTAL"), r->field(QStringLiteral("REC_VR_CUSTO")));
        comportamentoCampo::selecionarTudo(ed_valor_total);
    });
    for (QLineEdit *e : {ed_dt_recebimento, ed_hr_recimento}) {
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (isVisible())
                ed_valor_custo->setFocus();
        });
    }
    connect(bntConfirmar, &QPushButton::clicked, this, &TformModuloReceberEditar::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TformModuloReceberEditar::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    ed_conta->setFocus();
    uReceberComum::preencherContas(ed_conta);
    TDataSet *r = formBanco->qReceber;
    ed_conta->setEditText(r->fieldTexto(QStringLiteral("REC_CONTA")).trimmed());
    if (r->field(QStringLiteral("REC_VR_RECEBIDO")).toDouble() > 0) {
        for (QLineEdit *d : {ed_dt_recebimento, ed_hr_recimento}) {
            d->setReadOnly(false);
            comportamentoCampo::cores(d);
        }
    }
}

bool TformModuloReceberEditar::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == Image1) {
            pesquisarCliente();
            return true;
        }
        if (o == Image2) {
            pesquisarFuncionario();
            return true;
        }
        if (o == valor_recebido && isVisible()) {
            mensagem::aviso(kTitulo, QStringLiteral("ATENÇÃO: Para alterar o valor recebido feche essa janela e clique em \"Receber\""));
            ed_vr_comissao->setFocus();
            return true;
        }
    }
    return TJanelaEdicao::eventFilter(o, e);
}

void TformModuloReceberEditar::pesquisarCliente()
{
    if (!uPesquisas::escolherCliente(this))
        return;
    try {
        TDataSet *c = formBanco->qClientes;
        const QVariant codigo = c->field(QStringLiteral("CLI_CODIGO"));
        formBanco->qReceber->setField(QStringLiteral("REC_CLIENTE"), codigo);
        c->close();
        c->setSQL(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        c->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
}

void TformModuloReceberEditar::pesquisarFuncionario()
{
    if (!uPesquisas::escolherFuncionario(this))
        return;
    try {
        TDataSet *f = formBanco->qFuncionarios;
        const QVariant codigo = f->field(QStringLiteral("FUN_CODIGO"));
        formBanco->qReceber->setField(QStringLiteral("REC_FUNCIONARIO"), codigo);
        f->close();
        f->setSQL(QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
        f->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
}

void TformModuloReceberEditar::bntConfirmarClick()
{
    struct Checagem {
        bool vazio;
        const char *mensagem;
        QWidget *foco;
    };
    auto vazio = [](QWidget *w) { return comportamentoCampo::textoDe(w).trimmed().isEmpty(); };
    const Checagem checagens[] = {
        {vazio(ed_conta), "Preencha a conta de lançamento.", ed_conta},
        {vazio(ed_parcela), "Peencha o campo parcela.", ed_parcela},
        {vazio(ed_documento), "Preencha o campo \"Documento\".", ed_documento},
        {vazio(ed_codigo_cliente), "Informe o cliente.", ed_codigo_cliente},
        {ed_nome_cliente->currentIndex() < 0, "Informe o cliente.", ed_codigo_cliente},
        {vazio(ed_dt_emissao), "Informe da data de emissão.", ed_dt_emissao},
        {vazio(ed_hr_emissao), "Informe da hora de emissão.", ed_hr_emissao},
        {vazio(ed_dt_vencimento), "Informe da data de vencimento.", ed_dt_vencimento},
        {vazio(ed_valor_custo), "Informe se houve valor de custo, ou deixe zerado!", ed_valor_custo},
        {vazio(ed_valor_total), "Informe o valor total da dívida.", ed_valor_total},
        {vazio(ed_vr_comissao), "Informe se houve valor de comissão, ou deixe zerado!", ed_vr_comissao},
        {vazio(ed_funcionario_codigo), "Informe o funcionário responsável por este lançamento.", ed_funcionario_codigo},
        {ed_funcionario_nome->currentIndex() < 0, "Informe o funcionário responsável por este lançamento.",
         ed_funcionario_codigo},
        {vazio(ed_obs), "Informe o motivo do lançamento.", ed_obs},
    };
    for (const Checagem &k : checagens) {
        if (k.vazio) {
            mensagem::aviso(kTitulo, QString::fromUtf8(k.mensagem));
            k.foco->setFocus();
            return;
        }
    }
    TDataSet *r = formBanco->qReceber;
    if (!(r->field(QStringLiteral("REC_VR_TOTAL")).toDouble() > 0)) {
        mensagem::informacao(kTitulo, QStringLiteral("ATENÇÃO: O \"Valor Total\" não ser ser igual ou menor a zero!"));
        return;
    }
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Confirmar salvamento de dados desta conta?")))
        return;
    try {
        r->post();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return;
    }
    fechar = true;
    mensagem::informacao(kTitulo, QStringLiteral("Dados salvos com sucesso!"));
    close();
}

void TformModuloReceberEditar::descartar() { formBanco->qReceber->cancel(); }
