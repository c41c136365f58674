#include "receivables/uModuloReceberParcelas.h"

#include "core/uBanco.h"
#include "core/uPesquisas.h"
#include "helpers/comportamentoCampo.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDbControles.h"
#include "platform/uGrade.h"
#include "platform/uMensagem.h"
#include "receivables/uReceberCalculos.h"
#include "receivables/uReceberComum.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {
const QString kTitulo = QStringLiteral("Mensagem");

QLineEdit *edit(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QLabel *imagem(QWidget *pai, const char *nome, const QString &dica) { return controles::imagemPesquisa(pai, nome, dica); }
} // namespace

TformModuloReceberParcelas::TformModuloReceberParcelas(QWidget *pai) : TJanelaEdicao(pai)
{
    setObjectName(QStringLiteral("formModuloReceberParcelas"));
    setWindowTitle(QStringLiteral(".:: Contas À Receber - Adicionar Parcelas ::."));

    ed_conta = new QComboBox(this);
    ed_conta->setObjectName(QStringLiteral("ed_conta"));
    ed_conta->setEditable(true);
    ed_conta->setInsertPolicy(QComboBox::NoInsert);
    ed_documento = edit(this, "ed_documento");
    ed_codigo_cliente = edit(this, "ed_codigo_cliente");
    ed_codigo_cliente->setPlaceholderText(QStringLiteral("Código..."));
    ed_nome_cliente = edit(this, "ed_nome_cliente");
    ed_nome_cliente->setReadOnly(true);
    ImageCliente = imagem(this, "ImageCliente", QStringLiteral("Pesquisar cliente"));
    ed_valor_custo = edit(this, "ed_valor_custo");
    ed_valor_total = edit(this, "ed_valor_total");
    ed_vr_comissao = edit(this, "ed_vr_comissao");
    for (QLineEdit *e : {ed_valor_custo, ed_valor_total, ed_vr_comissao})
        e->setText(QStringLiteral("0,00"));
    ed_obs = new QPlainTextEdit(this);
    ed_obs->setObjectName(QStringLiteral("ed_obs"));
    ed_obs->setTabChangesFocus(true);
    ed_obs->setMaximumHeight(60);
    ed_funcionario_codigo = edit(this, "ed_funcionario_codigo");
    ed_funcionario_nome = edit(this, "ed_funcionario_nome");
    ed_funcionario_nome->setReadOnly(true);
    ImageFuncionario = imagem(this, "ImageFuncionario", QStringLiteral("Pesquisar funcionário"));
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    ed_codigo_cliente->setValidator(digitos);
    ed_funcionario_codigo->setValidator(digitos);

    grupo_parcelado = new QGroupBox(
        QStringLiteral("Configure as opções abaixo para gerar pagamento parcelado para esta Venda"), this);
    grupo_parcelado->setObjectName(QStringLiteral("grupo_parcelado"));
    parcelas = edit(grupo_parcelado, "parcelas");
    parcelas->setText(QStringLiteral("1"));
    parcelas->setPlaceholderText(QStringLiteral("N° Parc."));
    parcelas->setMaximumWidth(50);
    vencimento = new QDateEdit(grupo_parcelado);
    vencimento->setObjectName(QStringLiteral("vencimento"));
    vencimento->setCalendarPopup(true);
    vencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    bntAddPagmento = new QPushButton(QStringLiteral("Confirmar Parcelas"), grupo_parcelado);
    bntAddPagmento->setObjectName(QStringLiteral("bntAddPagmento"));
    bntLimpar = new QPushButton(QStringLiteral("Limpar Parcelas (Excluir Tudo)"), grupo_parcelado);
    bntLimpar->setObjectName(QStringLiteral("bntLimpar"));
    auto *gp = new QHBoxLayout(grupo_parcelado);
    gp->addWidget(new QLabel(QStringLiteral("Parc.:"), grupo_parcelado));
    gp->addWidget(parcelas);
    gp->addWidget(new QLabel(QStringLiteral("1° Vencimento"), grupo_parcelado));
    gp->addWidget(vencimento);
    gp->addWidget(bntAddPagmento);
    gp->addWidget(bntLimpar);

    DBGrid1 = new TGrade(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setFonte(formBanco->dsTempReceber, {{"T_REC_PARCELA", 50, true, "Parc."},
                                                  {"T_REC_DT_EMISSAO", 110, true, "Data de Emissão"},
                                                  {"T_REC_HR_EMISSAO", 110, true, "Hora de Emissão"},
                                                  {"T_REC_DT_VENCIMENTO", 130, true, "Data de Vencimento"},
                                                  {"T_REC_VR_TOTAL", 110, true, "Valor Total"},
                                                  {"T_REC_COMISSAO", 110, false, "Comissão ($)"}});
    bntConfirmar = new QPushButton(QStringLiteral("Confirmar (Salvar)"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntConfirmar->setEnabled(false);
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    for (QPushButton *b : {bntAddPagmento, bntLimpar, bntConfirmar, bntCancelar})
        b->setAutoDefault(false);

    auto *g = new QGridLayout(this);
    auto rotulo = [this](const char *t) { return new QLabel(QString::fromUtf8(t), this); };
    g->addWidget(rotulo("Conta"), 0, 0, 1, 2);
    g->addWidget(rotulo("Documento"), 0, 2);
    g->addWidget(ed_conta, 1, 0, 1, 2);
    g->addWidget(ed_documento, 1, 2);
    g->addWidget(rotulo("Cod. Cliente"), 2, 0);
    g->addWidget(rotulo("Nome do Cliente"), 2, 1, 1, 2);
    g->addWidget(ed_codigo_cliente, 3, 0);
    g->addWidget(ed_nome_cliente, 3, 1, 1, 2);
    g->addWidget(ImageCliente, 3, 3);
    g->addWidget(rotulo("Vr. de Custo"), 4, 0);
    g->addWidget(rotulo("Vr. Total"), 4, 1);
    g->addWidget(rotulo("Comissão"), 4, 2);
    g->addWidget(ed_valor_custo, 5, 0);
    g->addWidget(ed_valor_total, 5, 1);
    g->addWidget(ed_vr_comissao, 5, 2);
    g->addWidget(rotulo("Funcionario"), 6, 0);
    g->addWidget(rotulo("Nome do Funcionario"), 6, 1, 1, 2);
    g->addWidget(ed_funcionario_codigo, 7, 0);
    g->addWidget(ed_funcionario_nome, 7, 1, 1, 2);
    g->addWidget(ImageFuncionario, 7, 3);
    g->addWidget(rotulo("Observação/Descrição/Motivo:"), 8, 0, 1, 3);
    g->addWidget(ed_obs, 9, 0, 1, 4);
    g->addWidget(grupo_parcelado, 10, 0, 1, 4);
    g->addWidget(DBGrid1, 11, 0, 1, 4);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(bntConfirmar);
    botoes->addWidget(bntCancelar);
    g->addLayout(botoes, 12, 0, 1, 4);
    resize(720, 620);

    controles::maiusculas(ed_conta);
    controles::maiusculas(ed_documento);
    comportamentoCampo::campos({ed_conta, ed_documento, ed_codigo_cliente, ed_funcionario_codigo, ed_obs, parcelas,
                                vencimento});
    const std::pair<QLineEdit *, const char *> valores[] = {
        {ed_valor_custo, "Vr. de Custo"}, {ed_valor_total, "Vr. Total"}, {ed_vr_comissao, "Comissão"}};
    for (const auto &[e, nome] : valores)
        comportamentoCampo::campoValor(e, comportamentoCampo::EstiloValor::Simples, QString::fromUtf8(nome));
    // Typed keys are digits; a pasted count is checked with the rest when the plan is made.
    comportamentoCampo::filtroDigitos(parcelas, 2);
    controles::campoData(vencimento);
    ImageCliente->installEventFilter(this);
    ImageFuncionario->installEventFilter(this);
    connect(ed_codigo_cliente, &QLineEdit::textChanged, this, &TformModuloReceberParcelas::clienteMudou);
    connect(ed_funcionario_codigo, &QLineEdit::textChanged, this, &TformModuloReceberParcelas::funcionarioMudou);
    connect(bntAddPagmento, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntAddPagmentoClick);
    connect(bntLimpar, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntLimparClick);
    connect(bntConfirmar, &QPushButton::clicked, this, &TformModuloReceberParcelas::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TformModuloReceberParcelas::showEvent(QShowEvent *e)
{
    TJanelaEdicao::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    ed_conta->setFocus();
    vencimento->setDate(QDate::currentDate().addMonths(1));
    try {
        if (!formBanco->qClientes->isOpen())
            formBanco->qClientes->open();
        if (!formBanco->qFuncionarios->isOpen())
            formBanco->qFuncionarios->open();
    } catch (const EBancoErro &) {
    }
    bntLimparClick();
    uReceberComum::preencherContas(ed_conta);
}

bool TformModuloReceberParcelas::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QWidget *>(o)->isEnabled()) {
        if (o == ImageCliente) {
            pesquisarCliente();
            return true;
        }
        if (o == ImageFuncionario) {
            pesquisarFuncionario();
            return true;
        }
    }
    return TJanelaEdicao::eventFilter(o, e);
}

void TformModuloReceberParcelas::clienteMudou()
{
    if (!isVisible())
        return;
    TDataSet *c = formBanco->qClientes;
    try {
        bool ok = false;
        const int codigo = ed_codigo_cliente->text().toInt(&ok);
        if (ok && c->isOpen() && c->locate(QStringLiteral("CLI_CODIGO"), codigo, true)) {
            ed_nome_cliente->setText(c->fieldTexto(QStringLiteral("CLI_NOME")) + QStringLiteral(" (")
                                     + c->fieldTexto(QStringLiteral("CLI_APELIDO")) + QLatin1Char(')'));
            return;
        }
    } catch (const EBancoErro &) {
    }
    ed_nome_cliente->clear();
    ed_codigo_cliente->selectAll();
}

void TformModuloReceberParcelas::funcionarioMudou()
{
    if (!isVisible())
        return;
    TDataSet *f = formBanco->qFuncionarios;
    try {
        bool ok = false;
        const int codigo = ed_funcionario_codigo->text().toInt(&ok);
        if (ok && f->isOpen() && f->locate(QStringLiteral("FUN_CODIGO"), codigo)) {
            ed_funcionario_nome->setText(f->fieldTexto(QStringLiteral("FUN_NOME")));
            return;
        }
    } catch (const EBancoErro &) {
    }
    ed_funcionario_nome->clear();
    ed_funcionario_codigo->selectAll();
}

void TformModuloReceberParcelas::pesquisarCliente()
{
    if (!uPesquisas::escolherCliente(this))
        return;
    TDataSet *c = formBanco->qClientes;
    try {
        const QString codigo = c->fieldTexto(QStringLiteral("CLI_CODIGO"));
        const QString nome = c->fieldTexto(QStringLiteral("CLI_NOME"));
        ed_codigo_cliente->setText(codigo);
        ed_nome_cliente->setText(nome);
        c->close();
        c->setSQL(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO"));
        c->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
}

void TformModuloReceberParcelas::pesquisarFuncionario()
{
    if (!uPesquisas::escolherFuncionario(this))
        return;
    TDataSet *f = formBanco->qFuncionarios;
    try {
        const QString codigo = f->fieldTexto(QStringLiteral("FUN_CODIGO"));
        const QString nome = f->fieldTexto(QStringLiteral("FUN_NOME"));
        f->close();
        f->setSQL(QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
        f->open();
        ed_funcionario_codigo->setText(codigo);
        ed_funcionario_nome->setText(nome);
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
}

void TformModuloReceberParcelas::habilitarEntradas(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ed_conta, ed_documento, ed_codigo_cliente, ed_nome_cliente,
                                                        ImageCliente, ed_valor_custo, ed_valor_total, ed_vr_comissao,
                                                        ed_obs, ed_funcionario_codigo, ed_funcionario_nome,
                                                        ImageFuncionario})
        w->setEnabled(sim);
}

void TformModuloReceberParcelas::bntAddPagmentoClick()
{
    struct Checagem {
        bool falhou;
        const char *mensagem;
        QWidget *foco;
    };
    bool okTotal = false;
    const double totalLido = funcaoMoeda::moedaParaValor(ed_valor_total->text(), &okTotal);
    // One or two digits, at least 1: "-5", "1e9" or "abc" pasted in are no count.
    static const QRegularExpression contagem(QStringLiteral("^[0-9]{1,2}$"));
    const QString textoParcelas = parcelas->text().trimmed();
    const int quantidade = contagem.match(textoParcelas).hasMatch() ? textoParcelas.toInt() : 0;
    const Checagem checagens[] = {
        {ed_conta->currentText().trimmed().isEmpty(), "Preencha a conta de lançamento.", ed_conta},
        {ed_documento->text().trimmed().isEmpty(), "Preencha o campo \"Documento\".", ed_documento},
        {ed_codigo_cliente->text().trimmed().isEmpty(), "Informe o cliente.", ed_codigo_cliente},
        {ed_nome_cliente->text().trimmed().isEmpty(), "Informe o cliente.", ed_codigo_cliente},
        {ed_valor_custo->text().trimmed().isEmpty(), "Informe se houve valor de custo, ou deixe zerado!", ed_valor_custo},
        {ed_valor_total->text().trimmed().isEmpty(), "Informe o valor total da dívida.", ed_valor_total},
        {okTotal && !(totalLido > 0), "Informe o valor total da dívida.", ed_valor_total},
        {ed_vr_comissao->text().trimmed().isEmpty(), "Informe se houve valor de comissão, ou deixe zerado!", ed_vr_comissao},
        {ed_obs->toPlainText().trimmed().isEmpty(), "Informe o motivo do lançamento.", ed_obs},
        {ed_funcionario_codigo->text().trimmed().isEmpty(), "Informe o funcionário responsável por este lançamento.",
         ed_funcionario_codigo},
        {ed_funcionario_nome->text().trimmed().isEmpty(), "Informe o funcionário responsável por este lançamento.",
         ed_funcionario_codigo},
        // A count of 0 would divide by nothing: refused like an empty one.
        {quantidade <= 0, "Informe a quantidade de parcelas que queira dividir.", parcelas},
    };
    for (const Checagem &k : checagens) {
        if (k.falhou) {
            mensagem::aviso(kTitulo, QString::fromUtf8(k.mensagem));
            k.foco->setFocus();
            return;
        }
    }
    TDataSet *t = formBanco->qTempReceber;
    if (esta_gerado) {
        mensagem::aviso(kTitulo, QStringLiteral("ATENÇÃO: As parcelas para esta venda já foram geradas, caso deseje mudar "
                                                "clique em \"Limpar Parcelas (Excluir Tudo)\" e gere novamente!"));
        bntLimpar->setFocus();
        habilitarEntradas(false);
        return;
    }
    // Amounts that do not read as numbers, or that no money column holds, stop here,
    // before anything is written; so does a first due date out of range.
    double valores[3] = {0, 0, 0};
    QLineEdit *campos[3] = {ed_valor_total, ed_valor_custo, ed_vr_comissao};
    const char *nomes[3] = {"Vr. Total", "Vr. de Custo", "Comissão"};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        valores[i] = funcaoMoeda::moedaParaValor(campos[i]->text(), &ok);
        if (!ok) {
            mensagem::erro(kTitulo, QStringLiteral("\"%1\" não é um valor válido.").arg(campos[i]->text()));
            campos[i]->setFocus();
            return;
        }
        if (!funcaoMoeda::cabeNaColuna(valores[i])) {
            mensagem::aviso(kTitulo, funcaoMoeda::mensagemLimite(QString::fromUtf8(nomes[i])));
            campos[i]->setFocus();
            return;
        }
    }
    if (!controles::verificarData(vencimento))
        return;
    const QDate base = uReceberCalculos::dataBase(vencimento->date());
    const auto plano = uReceberCalculos::planejar(valores[0], valores[1], valores[2], parcelas->text(), vencimento->date());
    const QDateTime agora = QDateTime::currentDateTime();
    try {
        if (!t->isOpen())
            t->open();
        TTransacao transacao(formBanco->ConexaoTemp());
        for (const uReceberCalculos::Parcela &p : plano) {
            t->append();
            t->setField(QStringLiteral("T_REC_CONTA"), ed_conta->currentText());
            t->setField(QStringLiteral("T_REC_PARCELA"), p.parcela);
            t->setField(QStringLiteral("T_REC_DOCUMENTO"), ed_documento->text());
            t->setField(QStringLiteral("T_REC_CLIENTE"), ed_codigo_cliente->text().toLongLong());
            t->setField(QStringLiteral("T_REC_DT_EMISSAO"), agora.date());
            t->setField(QStringLiteral("T_REC_HR_EMISSAO"), agora.time());
            t->setField(QStringLiteral("T_REC_DT_VENCIMENTO"), p.vencimento);
            t->setField(QStringLiteral("T_REC_VR_CUSTO"), p.custo);
            t->setField(QStringLiteral("T_REC_VR_TOTAL"), p.total);
            t->setField(QStringLiteral("T_REC_VR_RECEBIDO"), 0.0);
            t->setField(QStringLiteral("T_REC_FUNCIONARIO"), ed_funcionario_codigo->text().toLongLong());
            t->setField(QStringLiteral("T_REC_COMISSAO"), p.comissao);
            t->setField(QStringLiteral("T_REC_OBS"), ed_obs->toPlainText());
            t->post();
        }
        transacao.commit();
    } catch (const EBancoErro &e) {
        t->cancel();
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro ao gerar parcelas, verifique suas informações."),
                                                     e.mensagem()));
        bntLimparClick();
        return;
    }
    esta_gerado = true;
    bntConfirmar->setEnabled(true);
    try {
        t->refresh();
    } catch (const EBancoErro &) {
    }
    vencimento->setDate(base.addMonths(1));
    habilitarEntradas(false);
}

void TformModuloReceberParcelas::bntLimparClick()
{
    try {
        TDataSet *tq = formBanco->TempoQuery;
        tq->close();
        tq->setSQL(QStringLiteral("DELETE FROM RECEBER_TEMP;"));
        tq->execSQL();
        formBanco->qTempReceber->close();
        formBanco->qTempReceber->open();
    } catch (const EBancoErro &e) {
        mensagem::erro(kTitulo, e.mensagem());
    }
    esta_gerado = false;
    bntConfirmar->setEnabled(false);
    habilitarEntradas(true);
}

void TformModuloReceberParcelas::bntConfirmarClick()
{
    if (!esta_gerado) {
        mensagem::aviso(kTitulo, QStringLiteral("ATENÇÃO: Você precisa gerar as parcelas para continuar"));
        parcelas->setFocus();
        return;
    }
    TDataSet *t = formBanco->qTempReceber;
    TDataSet *r = formBanco->qReceber;
    const QDateTime agora = QDateTime::currentDateTime();
    // The whole plan or nothing: a sale is never left half registered.
    try {
        if (!r->isOpen())
            r->open();
        TTransacao transacao(formBanco->Banco());
        for (t->first(); !t->eof(); t->next()) {
            auto arred = [t](const char *c) {
                return uReceberCalculos::arredondar005(t->field(QString::fromLatin1(c)).toDouble());
            };
            r->append();
            r->setField(QStringLiteral("REC_CONTA"), ed_conta->currentText());
            r->setField(QStringLiteral("REC_PARCELA"), t->field(QStringLiteral("T_REC_PARCELA")));
            r->setField(QStringLiteral("REC_DOCUMENTO"), ed_documento->text());
            r->setField(QStringLiteral("REC_CLIENTE"), t->field(QStringLiteral("T_REC_CLIENTE")));
            r->setField(QStringLiteral("REC_DT_EMISSAO"), agora.date());
            r->setField(QStringLiteral("REC_HR_EMISSAO"), agora.time());
            r->setField(QStringLiteral("REC_DT_VENCIMENTO"), t->field(QStringLiteral("T_REC_DT_VENCIMENTO")));
            r->setField(QStringLiteral("REC_VR_CUSTO"), arred("T_REC_VR_CUSTO"));
            r->setField(QStringLiteral("REC_VR_TOTAL"), arred("T_REC_VR_TOTAL"));
            r->setField(QStringLiteral("REC_VR_RECEBIDO"), arred("T_REC_VR_RECEBIDO"));
            r->setField(QStringLiteral("REC_FUNCIONARIO"), t->field(QStringLiteral("T_REC_FUNCIONARIO")));
            r->setField(QStringLiteral("REC_COMISSAO"), arred("T_REC_COMISSAO"));
            r->setField(QStringLiteral("REC_OBS"), ed_obs->toPlainText());
            r->post();
        }
        transacao.commit();
    } catch (const EBancoErro &e) {
        r->cancel();
        // Rows posted before the failure were rolled back with the rest: show the table as it is.
        try {
            r->refresh();
        } catch (const EBancoErro &) {
        }
        mensagem::erro(kTitulo, controles::textoErro(QStringLiteral("Erro salvar dados. Nenhuma parcela foi gravada."),
                                                     e.mensagem()));
        return;
    }
    fechar = true;
    t->first();
    close();
}

void TformModuloReceberParcelas::descartar() { formBanco->qReceber->cancel(); }

void TformModuloReceberParcelas::aoFechar() { bntLimparClick(); }
