#include "receivables/uModuloReceber.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uPermissoes.h"
#include "core/uPesquisas.h"
#include "helpers/comportamentoCampo.h"
#include "platform/uDataSource.h"
#include "platform/uDbControles.h"
#include "platform/uGrade.h"
#include "platform/uGridModel.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "receivables/uModuloReceberEditar.h"
#include "receivables/uModuloReceberParcelas.h"
#include "receivables/uModuloReceberReceber.h"
#include "receivables/uReceberComum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");
const QString kTodas = QStringLiteral("SELECT * FROM RECEBER ORDER BY REC_DT_EMISSAO DESC");
const QString kOrdem = QStringLiteral(" ORDER BY REC_DT_EMISSAO DESC");

struct FiltroStatus {
    const char *condicao;
    const char *legenda;
};
// In the order the filter-options routine visits the boxes.
const FiltroStatus kReceber{" AND REC_VR_RECEBIDO < REC_VR_TOTAL", "Exibindo todas as contas A Receber"};
const FiltroStatus kRecebidas{" AND REC_VR_RECEBIDO >= REC_VR_TOTAL", "Exibindo todas as contas Recebidas"};
const FiltroStatus kAtrasadas{" AND REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO < CURRENT_DATE",
                              "Exibindo todas as contas Atrasadas"};
const FiltroStatus kVenceHoje{" AND REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO = CURRENT_DATE",
                              "Exibindo todas as contas Vencendo Hoje"};
const FiltroStatus kEmDias{" AND REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO >= CURRENT_DATE",
                           "Exibindo todas as contas Em Dias"};

QLineEdit *legenda(QWidget *pai, const char *nome, const QString &texto, const QColor &cor)
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaximumWidth(110);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, cor);
    e->setPalette(p);
    return e;
}

QLabel *imagem(QWidget *pai, const char *nome, const QString &dica) { return controles::imagemPesquisa(pai, nome, dica); }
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

QString TformModuloReceber::sqlStatus(const QString &valor)
{
    if (valor == QLatin1String("TODAS"))
        return kTodas;
    if (valor == QStringLiteral("À RECEBER"))
        return QStringLiteral("SELECT * FROM RECEBER WHERE REC_VR_RECEBIDO < REC_VR_TOTAL ORDER BY REC_DT_EMISSAO DESC");
    if (valor == QLatin1String("RECEBIDAS"))
        return QStringLiteral("SELECT * FROM RECEBER WHERE REC_VR_RECEBIDO >= REC_VR_TOTAL ORDER BY REC_DT_EMISSAO DESC");
    if (valor == QLatin1String("ATRASADAS"))
        return QStringLiteral("SELECT * FROM RECEBER WHERE REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO < "
                              "CURRENT_DATE ORDER BY REC_DT_EMISSAO DESC");
    if (valor == QLatin1String("VENCENDO HOJE"))
        return QStringLiteral("SELECT * FROM RECEBER WHERE REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO = "
                              "CURRENT_DATE ORDER BY REC_DT_EMISSAO DESC");
    if (valor == QLatin1String("EM DIAS"))
        return QStringLiteral("SELECT * FROM RECEBER WHERE REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO >= "
                              "CURRENT_DATE ORDER BY REC_DT_EMISSAO DESC");
    return QString();
}

TformModuloReceber::TformModuloReceber(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formModuloReceber"));
    setWindowTitle(QStringLiteral(".:: Contas À Receber - Pesquisa ::."));
    resize(1100, 680);

    auto caixa = [this](const char *nome, const char *texto, bool marcada, bool habilitada) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(marcada);
        c->setEnabled(habilitada);
        return c;
    };
    checaTodas = caixa("checaTodas", "Todas", true, true);
    checaReceber = caixa("checaReceber", "A Receber", false, false);
    checaRecebidas = caixa("checaRecebidas", "Recebidas", false, false);
    ChecaAtrasadas = caixa("ChecaAtrasadas", "Atrasadas", false, false);
    checaVenceHoje = caixa("checaVenceHoje", "Vence Hoje", false, false);
    checaEmDias = caixa("checaEmDias", "Em dias", false, false);

    auto *grupoStatus = new QGroupBox(QStringLiteral("Status"), this);
    auto *ls = new QHBoxLayout(grupoStatus);
    for (QCheckBox *c : {checaTodas, checaReceber, checaRecebidas, ChecaAtrasadas, checaVenceHoje, checaEmDias}) {
        c->setParent(grupoStatus);
        ls->addWidget(c);
    }

    QGroupBox *grupoDatas = controles::grupoDatas(
        this, QStringLiteral("Filtro entre Datas (Vencimento/Emissão)..."), &datainicial, &datafinal,
        {{&bntFiltrarDatas, "bntFiltrarDatas", "Vencimento"}, {&bntFiltrarEmissao, "bntFiltrarEmissao", "Emissão"}});

    QGroupBox *grupoDoc = controles::grupoPesquisa(this, QStringLiteral("Pesquisar por Documento..."), "ed_documento",
                                                   QStringLiteral("Documento..."), &ed_documento, "bntPesquisaNumero",
                                                   &bntPesquisaNumero);

    auto *grupoConta = new QGroupBox(QStringLiteral("Pesquisar por Conta..."), this);
    ed_conta = new QComboBox(grupoConta);
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    ed_conta->setEditable(true);
    ed_conta->setInsertPolicy(QComboBox::NoInsert);
    ed_conta->setMinimumWidth(180);
    PesquisarConta = imagem(grupoConta, "PesquisarConta", QStringLiteral("Pesquisar por conta"));
    auto *lc = new QHBoxLayout(grupoConta);
    lc->addWidget(ed_conta);
    lc->addWidget(PesquisarConta);

    auto *grupoCliente = new QGroupBox(QStringLiteral("Pesquisar por Cliente..."), this);
    ed_cliente_nome = new QLineEdit(QStringLiteral("CLIQUE AQUI PARA ALTERAR O CLIENTE..."), grupoCliente);
    ed_cliente_nome->setObjectName(QStringLiteral("ed_cliente_nome"));
    ed_cliente_nome->setReadOnly(true);
    ed_cliente_nome->setMinimumWidth(260);
    PesquisarCliente = imagem(grupoCliente, "PesquisarCliente", QStringLiteral("Pesquisar por cliente"));
    auto *lcl = new QHBoxLayout(grupoCliente);
    lcl->addWidget(ed_cliente_nome);
    lcl->addWidget(PesquisarCliente);

    ExibeDados = new TGrade(this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setFonte(formBanco->dsReceber, {{"REC_CONTA", 200},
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
                                                {"REC_COMISSAO", 75, true}});
    uReceberComum::colorirParcelas(formBanco->dsReceber->modelo());

    exibindo = new QLabel(this);
    exibindo->setObjectName(QStringLiteral("exibindo"));
    exibindo->setAlignment(Qt::AlignCenter);
    exibindo->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    Atrasadas = legenda(this, "Atrasadas", QStringLiteral("  Atrasadas"), uReceberComum::corAtrasada());
    Em_Dias = legenda(this, "Em_Dias", QStringLiteral("  Em Dias"), uReceberComum::corEmDias());
    Recebidas = legenda(this, "Recebidas", QStringLiteral("  Recebidas"), uReceberComum::corQuitada());

    auto botao = [this](const char *nome, const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    bntReceber = botao("bntReceber", "Receber");
    bntAdicionar = botao("bntAdicionar", "Adicionar");
    bntEditar = botao("bntEditar", "Editar");
    bntApagar = botao("bntApagar", "Apagar");
    bntDocumentos = botao("bntDocumentos", "Documentos");
    bntTodos = botao("bntTodos", "Exibir Todos");
    Button5 = botao("Button5", "Relatórios");
    bntOpcoesFiltro = botao("bntOpcoesFiltro", "");
    bntOpcoesFiltro->setVisible(false);

    PopAdicionar = new QMenu(this);
    PopAdicionar->setObjectName(QStringLiteral("PopAdicionar"));
    PopAdicionar->addAction(QStringLiteral("Adicionar Apenas Um Lançamento"), this, &TformModuloReceber::adicionarUmLancamento);
    PopAdicionar->addAction(QStringLiteral("Adicionar Lançamentos em Parcelas"), this, &TformModuloReceber::adicionarParcelas);
    PopPagamento = new QMenu(this);
    PopPagamento->setObjectName(QStringLiteral("PopPagamento"));
    const bool temDocumentos = static_cast<bool>(imprimirDocumento());
    auto doc = [this, temDocumentos](const char *texto, std::function<void()> f, bool visivel = true) {
        QAction *a = PopPagamento->addAction(QString::fromUtf8(texto), this, f);
        a->setVisible(visivel);
        a->setEnabled(temDocumentos || !visivel);
        return a;
    };
    doc("Duplicatas p/ Todos...", [this] { documentoTodos(Documento::Duplicata); });
    doc("Carnês p/ Todos...", [this] { documentoTodos(Documento::Carne); });
    doc("Boletos p/ Todos...", [this] {
        mensagem::aviso(kTitulo, QStringLiteral("ATENÇÃO: Serão gerados documentos para todos os itens que estão sendo "
                                                "exibidos.\nPara que seja exibido apenas de um cliente, faça a busca por "
                                                "cliente antes!"));
    }, false);
    doc("Promissória p/ Todos...", [this] { documentoTodos(Documento::Promissoria); });
    doc("Duplicata p/ Selecionado...", [this] { documentoSelecionado(Documento::Duplicata); });
    doc("Carnê p/ Selecionado...", [this] { documentoSelecionado(Documento::Carne); });
    doc("Boleto p/ Selecionado...", [this] {
        const QVariant codigo = formBanco->qReceber->isOpen() ? formBanco->qReceber->field(QStringLiteral("REC_CODIGO")) : QVariant();
        recarregar(QStringLiteral("SELECT * FROM RECEBER WHERE REC_CODIGO = ?"), {codigo}, nullptr);
    }, false);
    doc("Promissória p/ Selecionado...", [this] { documentoSelecionado(Documento::Promissoria); });
    PopRelatorios = new QMenu(this);
    PopRelatorios->setObjectName(QStringLiteral("PopRelatorios"));
    QAction *lista = PopRelatorios->addAction(QStringLiteral("Lista Simplificada..."), this, [this] {
        if (imprimirLista())
            imprimirLista()(this);
    });
    lista->setEnabled(static_cast<bool>(imprimirLista()));
    PopRelatorios->addAction(QStringLiteral("Lista Detalhada..."))->setVisible(false);
    PopRelatorios->addAction(QStringLiteral("Ficha Completa.."))->setVisible(false);

    auto *topo = new QHBoxLayout;
    topo->addWidget(grupoStatus);
    topo->addWidget(grupoDatas);
    auto *meio = new QHBoxLayout;
    meio->addWidget(grupoDoc);
    meio->addWidget(grupoConta);
    meio->addWidget(grupoCliente);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(Atrasadas);
    rodape->addWidget(Em_Dias);
    rodape->addWidget(Recebidas);
    rodape->addStretch();
    for (QPushButton *b : {bntReceber, bntAdicionar, bntEditar, bntApagar, bntDocumentos, bntTodos, Button5})
        rodape->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(meio);
    v->addWidget(exibindo);
    v->addWidget(ExibeDados, 1);
    v->addLayout(rodape);
    v->addWidget(bntOpcoesFiltro);

    controles::maiusculas(ed_documento);
    controles::maiusculas(ed_conta);
    comportamentoCampo::campos({checaTodas, checaReceber, checaRecebidas, ChecaAtrasadas, checaVenceHoje, checaEmDias,
                                datainicial, datafinal});
    comportamentoCampo::cores(ed_documento);
    comportamentoCampo::cores(ed_conta);
    comportamentoCampo::enterPesquisa(ed_documento, [this] { bntPesquisaNumeroClick(); });
    comportamentoCampo::enterPesquisa(ed_conta, [this] { PesquisarContaClick(); });
    PesquisarConta->installEventFilter(this);
    PesquisarCliente->installEventFilter(this);
    ed_cliente_nome->installEventFilter(this);

    for (QCheckBox *c : {checaTodas, checaReceber, checaRecebidas, ChecaAtrasadas, checaVenceHoje, checaEmDias})
        connect(c, &QCheckBox::toggled, this, [this, c](bool marcada) { statusClicado(c, marcada); });
    connect(bntOpcoesFiltro, &QPushButton::clicked, this, &TformModuloReceber::bntOpcoesFiltroClick);
    connect(bntFiltrarDatas, &QPushButton::clicked, this, &TformModuloReceber::bntFiltrarDatasClick);
    connect(bntFiltrarEmissao, &QPushButton::clicked, this, &TformModuloReceber::bntFiltrarEmissaoClick);
    connect(bntPesquisaNumero, &QPushButton::clicked, this, &TformModuloReceber::bntPesquisaNumeroClick);
    connect(bntTodos, &QPushButton::clicked, this, &TformModuloReceber::bntTodosClick);
    connect(bntReceber, &QPushButton::clicked, this, &TformModuloReceber::bntReceberClick);
    connect(bntEditar, &QPushButton::clicked, this, &TformModuloReceber::bntEditarClick);
    connect(bntApagar, &QPushButton::clicked, this, &TformModuloReceber::bntApagarClick);
    connect(bntAdicionar, &QPushButton::clicked, this, [this] {
        if (uPermissoes::verificar(QStringLiteral("AdicionarEditarValoresDoContasReceber"), kTitulo))
            PopAdicionar->popup(QCursor::pos());
    });
    connect(bntDocumentos, &QPushButton::clicked, this, [this] { PopPagamento->popup(QCursor::pos()); });
    connect(Button5, &QPushButton::clicked, this, [this] { PopRelatorios->popup(QCursor::pos()); });
}

void TformModuloReceber::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    datainicial->setFocus();
    controles::periodoDoMes(datainicial, datafinal);
    // A missing or unknown choice lists every installment.
    QString sql = sqlStatus(uConfiguracoes::consultarInline(QStringLiteral("formReceber_SELECT_INICIAL")));
    if (sql.isEmpty())
        sql = kTodas;
    try {
        TDataSet *c = formBanco->qClientes;
        TDataSet *r = formBanco->qReceber;
        c->close();
        r->close();
        c->setSQL(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
        r->setSQL(sql);
        c->open();
        r->open();
        if (!formBanco->qFuncionarios->isOpen())
            formBanco->qFuncionarios->open();
        formBanco->qTempReceber->open();
    } catch (const EBancoErro &erro) {
        mensagem::erro(globais::tituloMensagem(), erro.mensagem());
    }
    exibindo->setText(QStringLiteral("Exibindo todas as contas A Receber."));
    uReceberComum::preencherContas(ed_conta);
    ed_conta->setEditText(QString());
}

bool TformModuloReceber::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == PesquisarConta) {
            PesquisarContaClick();
            return true;
        }
        if (o == PesquisarCliente || o == ed_cliente_nome) {
            PesquisarClienteClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TformModuloReceber::recarregar(const QString &sql, const QVariantList &params, QWidget *foco)
{
    TDataSet *r = formBanco->qReceber;
    try {
        r->close();
        r->setSQL(sql, params);
        r->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return false;
    }
    // Searches report an empty result; plain reloads (no field to return to) do not.
    if (r->isEmpty() && foco) {
        foco->setFocus();
        mensagem::informacao(kTitulo, uReceberComum::kNenhumResultado);
        return false;
    }
    return !r->isEmpty();
}

void TformModuloReceber::bntOpcoesFiltroClick()
{
    campo_filtro.clear();
    if (checaTodas->isChecked()) {
        exibe_filtro = QStringLiteral("Exibindo todas as contas existentes");
    } else {
        const std::pair<QCheckBox *, const FiltroStatus *> caixas[] = {
            {checaReceber, &kReceber}, {checaRecebidas, &kRecebidas}, {ChecaAtrasadas, &kAtrasadas},
            {checaVenceHoje, &kVenceHoje}, {checaEmDias, &kEmDias}};
        for (const auto &[caixa, filtro] : caixas) {
            if (caixa->isChecked()) {
                campo_filtro = QString::fromLatin1(filtro->condicao);
                exibe_filtro = QString::fromLatin1(filtro->legenda);
            }
        }
    }
    campo_filtro += kOrdem;
}

void TformModuloReceber::statusClicado(QCheckBox *caixa, bool marcada)
{
    if (caixa == checaTodas) {
        for (QCheckBox *c : {checaReceber, checaRecebidas, ChecaAtrasadas, checaVenceHoje, checaEmDias})
            c->setEnabled(!marcada);
        if (marcada)
            recarregar(kTodas, {}, nullptr);
        bntOpcoesFiltroClick();
        exibindo->setText(exibe_filtro + QLatin1Char('.'));
        return;
    }
    if (!marcada) {
        bntOpcoesFiltroClick();
        return;
    }
    // Ticking one status leaves it the only one.
    checaTodas->setChecked(false);
    for (QCheckBox *c : {checaReceber, checaRecebidas, ChecaAtrasadas, checaVenceHoje, checaEmDias})
        if (c != caixa)
            c->setChecked(false);
    QString valor;
    if (caixa == checaReceber)
        valor = QStringLiteral("À RECEBER");
    else if (caixa == checaRecebidas)
        valor = QStringLiteral("RECEBIDAS");
    else if (caixa == ChecaAtrasadas)
        valor = QStringLiteral("ATRASADAS");
    else if (caixa == checaVenceHoje)
        valor = QStringLiteral("VENCENDO HOJE");
    else
        valor = QStringLiteral("EM DIAS");
    recarregar(sqlStatus(valor), {}, caixa);
    bntOpcoesFiltroClick();
    exibindo->setText(exibe_filtro + QLatin1Char('.'));
    bntOpcoesFiltroClick();
}

void TformModuloReceber::filtrarDatas(const QString &coluna, const QString &texto)
{
    // A day range and the due-today filter exclude each other.
    if (!checaTodas->isChecked())
        checaVenceHoje->setChecked(false);
    bntOpcoesFiltroClick();
    const QDate d1 = datainicial->date();
    const QDate d2 = datafinal->date();
    recarregar(QStringLiteral("SELECT * FROM RECEBER WHERE %1 >= ? AND %1 <= ?").arg(coluna) + campo_filtro, {d1, d2},
               datainicial);
    exibindo->setText(exibe_filtro + texto + d1.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" e ")
                      + d2.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'));
}

void TformModuloReceber::bntFiltrarDatasClick()
{
    filtrarDatas(QStringLiteral("REC_DT_VENCIMENTO"), QStringLiteral(" que vencerá entre: "));
}

void TformModuloReceber::bntFiltrarEmissaoClick()
{
    filtrarDatas(QStringLiteral("REC_DT_EMISSAO"), QStringLiteral(" que foram Emitidas entre: "));
}

void TformModuloReceber::bntPesquisaNumeroClick()
{
    bntOpcoesFiltroClick();
    const QString documento = ed_documento->text();
    QVariantList p;
    recarregar(QStringLiteral("SELECT * FROM RECEBER WHERE ") + uPesquisas::igual(QStringLiteral("REC_DOCUMENTO"), documento, &p)
                   + campo_filtro,
               p, ed_documento);
    exibindo->setText(exibe_filtro + QStringLiteral(" com o Documento: ") + documento + QLatin1Char('.'));
}

void TformModuloReceber::PesquisarContaClick()
{
    const QString conta = ed_conta->currentText();
    QVariantList p;
    recarregar(QStringLiteral("SELECT * FROM RECEBER WHERE ") + uPesquisas::igual(QStringLiteral("REC_CONTA"), conta, &p)
                   + campo_filtro,
               p, ed_conta);
    exibindo->setText(exibe_filtro + QStringLiteral(" para a conta: ") + conta + QLatin1Char('.'));
}

void TformModuloReceber::PesquisarClienteClick()
{
    if (!uPesquisas::escolherCliente(this))
        return;
    TDataSet *c = formBanco->qClientes;
    QVariant codigo;
    QString nome;
    try {
        codigo = c->field(QStringLiteral("CLI_CODIGO"));
        nome = c->fieldTexto(QStringLiteral("CLI_NOME"));
    } catch (const EBancoErro &) {
    }
    ed_cliente_nome->setText(nome);
    recarregar(QStringLiteral("SELECT * FROM RECEBER WHERE REC_CLIENTE = ?") + campo_filtro, {codigo}, ed_cliente_nome);
    exibindo->setText(exibe_filtro + QStringLiteral(" para o cliente: ") + nome + QLatin1Char('.'));
    try {
        c->close();
        c->setSQL(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        c->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}

void TformModuloReceber::bntTodosClick() { recarregar(kTodas, {}, nullptr); }

bool TformModuloReceber::semLinhas()
{
    if (formBanco->qReceber->isOpen() && !formBanco->qReceber->isEmpty())
        return false;
    datainicial->setFocus();
    mensagem::informacao(kTitulo, uReceberComum::kNenhumResultado);
    return true;
}

void TformModuloReceber::bntReceberClick()
{
    if (!uPermissoes::verificar(QStringLiteral("RealizarRecebimentoEmContasReceber"), kTitulo) || semLinhas())
        return;
    TDataSet *r = formBanco->qReceber;
    if (!(r->field(QStringLiteral("REC_VR_TOTAL")).toDouble() > r->field(QStringLiteral("REC_VR_RECEBIDO")).toDouble())) {
        mensagem::aviso(kTitulo, QStringLiteral("Esta conta já foi recebida. Se tiver algum dado errado edite-a!"));
        return;
    }
    TformModuloReceberReceber::receber(this);
}

void TformModuloReceber::adicionarUmLancamento()
{
    TDataSet *r = formBanco->qReceber;
    try {
        TformModuloReceberEditar f(this);
        f.ed_conta->setEnabled(true);
        r->append();
        const QDateTime agora = QDateTime::currentDateTime();
        r->setField(QStringLiteral("REC_DT_EMISSAO"), agora.date());
        r->setField(QStringLiteral("REC_HR_EMISSAO"), agora.time());
        r->setField(QStringLiteral("REC_PARCELA"), QStringLiteral("1/1"));
        r->setField(QStringLiteral("REC_VR_CUSTO"), 0.0);
        r->setField(QStringLiteral("REC_VR_TOTAL"), 0.0);
        r->setField(QStringLiteral("REC_VR_RECEBIDO"), 0.0);
        r->setField(QStringLiteral("REC_COMISSAO"), 0.0);
        r->setField(QStringLiteral("REC_FUNCIONARIO"), globais::usuarioCodigo);
        executarModal(&f);
        r->cancel();
        r->refresh();
        r->first();
    } catch (const EBancoErro &e) {
        r->cancel();
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}

void TformModuloReceber::adicionarParcelas()
{
    {
        TformModuloReceberParcelas f(this);
        executarModal(&f);
    }
    try {
        formBanco->qReceber->refresh();
        formBanco->qReceber->first();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}

void TformModuloReceber::bntEditarClick()
{
    if (!uPermissoes::verificar(QStringLiteral("AdicionarEditarValoresDoContasReceber"), kTitulo) || semLinhas())
        return;
    TDataSet *r = formBanco->qReceber;
    try {
        TformModuloReceberEditar f(this);
        r->edit();
        executarModal(&f);
        r->cancel();
    } catch (const EBancoErro &e) {
        r->cancel();
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
    }
}

void TformModuloReceber::bntApagarClick()
{
    if (!uPermissoes::verificar(QStringLiteral("ExcluirContasReceber"), kTitulo) || semLinhas())
        return;
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Tem certeza que deseja apagar definivamente esta conta? Dica: para "
                                                    "receber clique em \"Receber\"")))
        return;
    try {
        formBanco->qReceber->remove();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return;
    }
    mensagem::informacao(kTitulo, QStringLiteral("Conta excluída com sucesso!"));
}

void TformModuloReceber::documentoTodos(Documento d)
{
    mensagem::aviso(kTitulo, QStringLiteral("ATENÇÃO: Serão gerados documentos para todos os itens que estão sendo "
                                            "exibidos.\nPara que seja exibido apenas de um cliente, faça a busca por "
                                            "cliente antes!"));
    if (imprimirDocumento())
        imprimirDocumento()(d, this);
}

void TformModuloReceber::documentoSelecionado(Documento d)
{
    TDataSet *r = formBanco->qReceber;
    if (!r->isOpen() || r->isEmpty())
        return;
    const QVariant codigo = r->field(QStringLiteral("REC_CODIGO"));
    recarregar(QStringLiteral("SELECT * FROM RECEBER WHERE REC_CODIGO = ?"), {codigo}, nullptr);
    if (imprimirDocumento())
        imprimirDocumento()(d, this);
}

TQ_REGISTRAR_LANCADOR("MenuReceber", [](QWidget *pai) {
    TformModuloReceber f(pai);
    executarModal(&f);
})
