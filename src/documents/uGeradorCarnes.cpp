/*
 * Collects a payer, an installment count, a total, a first due date and an interval, and on
 * confirmation splits the total into equal rounded installments, saves the payer and replaces the
 * stored installments through the generator handed in, then prints the chosen design (Modelo 01,
 * promissory note or duplicate). Model and interval choices are remembered under the "Carnes"
 * section; the model is saved on every hide and restored, with the stored payer's city, state and
 * IE, the first time the window is shown. When "Editar Antes de Imprimir?" is checked, a second
 * dialog loads the stored installments into a grid, lets due dates and amounts be changed row by
 * row, and writes them back in one call before printing. Database failures (EBancoErro) are shown
 * in the error box.
 */
#include "documents/uGeradorCarnes.h"

#include "core/uGlobais.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoMoedaExtenso.h"
#include "platform/comportamentoCampo.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Section of the remembered choices for this window; both "modelo_selecionado" and "Intervalo" are
// stored under it.
const QString kSecao = QStringLiteral("Carnes");
// Caption put back on the button after generation, whether it succeeded or not.
const QString kCaptionConfirmar = QStringLiteral("CONFIRMAR E IMPRIMIR");
// Order matters: the index is what aplicarModelo, dadosPagador and the print choice test (1
// promissory note, 2 duplicate, anything else Modelo 01), and it is the value stored as
// "modelo_selecionado".
const QStringList kModelos = {QStringLiteral("Modelo 01"), QStringLiteral("Promissória"), QStringLiteral("Duplicata")};
// Each name's position is its button id in the interval group and its case in vencimentoParcela,
// from 0 "Anual" to 6 "Semanal"; 4 "Mensal" is the default.
const QStringList kIntervalos = {QStringLiteral("Anual"),      QStringLiteral("Semestral"), QStringLiteral("Trimestral"),
                                 QStringLiteral("Bimestral"),  QStringLiteral("Mensal"),    QStringLiteral("Quinzenal"),
                                 QStringLiteral("Semanal")};
// Codes offered in the editable state list; text typed outside them is kept as well, trimmed and
// upper-cased when the payer is saved.
const QStringList kEstados = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                              "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

QLineEdit *edit(QWidget *pai, const char *nome) { return TformGeradorBase::novoCampo(pai, nome); }

QLabel *rotulo(QWidget *pai, const QString &texto, const char *nome = nullptr)
{
    auto *l = new QLabel(texto, pai);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

// Label above its field, in one grid cell.
QWidget *comRotulo(QLabel *l, QWidget *campo)
{
    // The wrapper is created under the field's current parent and both label and field are moved
    // into it, so hiding the wrapper, as aplicarModelo does through parentWidget(), hides the
    // label together with its field.
    auto *w = new QWidget(campo->parentWidget());
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    l->setParent(w);
    campo->setParent(w);
    v->addWidget(l);
    v->addWidget(campo);
    return w;
}

// Clicking the label "Estado" lists the state codes.
class TRotuloClicavel : public QObject
{
public:
    using QObject::QObject;
    // Run on release; when empty the filter does nothing.
    std::function<void()> acao;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Acts on mouse-button release only, and still returns the base class's answer so the
        // label's own event handling goes on.
        if (e->type() == QEvent::MouseButtonRelease && acao)
            acao();
        return QObject::eventFilter(o, e);
    }
};

// Body of the box shown when the "Estado" label is clicked: one "code=name" line for each code in
// kEstados.
QString textoEstados()
{
    return QStringLiteral(
        "AC=Acre\nAL=Alagoas\nAP=Amapá\nAM=Amazonas\nBA=Bahia\nCE=Ceará\nDF=Distrito Federal\nES=Espírito Santo\n"
        "GO=Goiás\nMA=Maranhão\nMT=Mato Grosso\nMS=Mato Grosso do Sul\nMG=Minas Gerais\nPA=Pará\nPB=Paraíba\n"
        "PR=Paraná\nPE=Pernambuco\nPI=Piauí\nRJ=Rio de Janeiro\nRN=Rio Grande do Norte\nRS=Rio Grande do Sul\n"
        "RO=Rondônia\nRR=Roraima\nSC=Santa Catarina\nSP=São Paulo\nSE=Sergipe\nTO=Tocantins\n");
}

// Local shorthand so each refused check below can end with `return avisar(...)`: warning shown,
// field focused.
void avisar(QWidget *campo, const QString &texto) { TformGeradorBase::avisar(campo, texto); }

} // namespace

// montarJanela builds the frame and the model group, returns the body layout and hands back the
// model list and its grid through the out-parameters; the rest of the window is placed in that
// grid and in the body below it.
TformGeradorCarnes::TformGeradorCarnes(TformGeradorBase *gerador, QWidget *pai) : QDialog(pai), m_gerador(gerador)
{
    QGridLayout *lm = nullptr;
    auto *raiz = TformGeradorBase::montarJanela(this, "formGeradorCarnes",
                                                    QStringLiteral(".:: Carnês, Promissórias e Duplicatas ::."), kModelos,
                                                    &ed_modelo, &lm);
    // The model list's parent is the model group, so the guarantor and IE fields are created there
    // before comRotulo rewraps them.
    QWidget *gModelo = ed_modelo->parentWidget();
    ed_av1 = edit(gModelo, "ed_av1");
    ed_av2 = edit(gModelo, "ed_av2");
    ed_id = edit(gModelo, "ed_id");
    lb_av1 = rotulo(gModelo, QStringLiteral("Primeiro: Avaslista 01 e CPF"), "lb_av1");
    lb_av2 = rotulo(gModelo, QStringLiteral("Segundo: Avaslista 02 e CPF"), "lb_av2");
    lb_id = rotulo(gModelo, QStringLiteral("Documentação Indentificação: IE"), "lb_id");
    lm->addWidget(comRotulo(rotulo(gModelo, QStringLiteral("Modelo")), ed_modelo), 0, 0);
    lm->addWidget(comRotulo(lb_av1, ed_av1), 0, 1);
    lm->addWidget(comRotulo(lb_av2, ed_av2), 0, 2);
    lm->addWidget(comRotulo(lb_id, ed_id), 0, 3);
    // Minimum widths keep both guarantor columns wide enough for a name and CPF.
    lm->setColumnMinimumWidth(1, 220);
    lm->setColumnMinimumWidth(2, 220);

    // Payer.
    auto *gCliente = new QGroupBox(QStringLiteral("DADOS DO CLIENTE"), this);
    auto *lc = new QGridLayout(gCliente);
    // When the name field is left with an active client's exact name, that client's document and
    // address fill these fields; the fields the callback writes are all created below, within this
    // constructor.
    ed_nome = TformGeradorBase::campoNomePagador(gCliente, [this](const QVariantMap &d) {
        ed_doc_fin->setText(d.value(QStringLiteral("CLI_DOC_FIN")).toString());
        ed_logradouro->setText(d.value(QStringLiteral("CLI_LOGADOURO")).toString());
        ed_numero->setText(d.value(QStringLiteral("CLI_NUMERO")).toString());
        ed_complemento->setText(d.value(QStringLiteral("CLI_COMPLEMENTO")).toString());
        ed_bairro->setText(d.value(QStringLiteral("CLI_BAIRRO")).toString());
        ed_cep->setText(d.value(QStringLiteral("CLI_CEP")).toString());
        ed_cidade->setText(d.value(QStringLiteral("CLI_CIDADE")).toString());
        ed_estado->setCurrentText(d.value(QStringLiteral("CLI_ESTADO")).toString());
    });
    ed_nome->setMinimumWidth(360);
    ed_doc_fin = edit(gCliente, "ed_doc_fin");
    // Status label beside the document field, handed to campoDocumento below.
    lb_status_doc_fin = rotulo(gCliente, QStringLiteral("."), "lb_status_doc_fin");
    ed_logradouro = edit(gCliente, "ed_logradouro");
    ed_numero = edit(gCliente, "ed_numero");
    ed_complemento = edit(gCliente, "ed_complemento");
    ed_bairro = edit(gCliente, "ed_bairro");
    ed_cep = edit(gCliente, "ed_cep");
    // Nine characters hold a CEP with its hyphen, as 12345-678.
    ed_cep->setMaxLength(9);
    ed_cidade = edit(gCliente, "ed_cidade");
    ed_estado = new QComboBox(gCliente);
    ed_estado->setObjectName(QStringLiteral("ed_estado"));
    ed_estado->setEditable(true);
    ed_estado->addItems(kEstados);
    // No state preselected; abrir sets it from the stored payer.
    ed_estado->setCurrentIndex(-1);
    lb_estado = rotulo(gCliente, QStringLiteral("<u>Estado</u>"), "lb_estado");
    lb_estado->setCursor(Qt::PointingHandCursor);
    // The filter is parented to the label, so it is destroyed with it.
    auto *clique = new TRotuloClicavel(lb_estado);
    clique->acao = [] { mensagem::simples(globais::tituloMensagemSimples(), textoEstados()); };
    lb_estado->installEventFilter(clique);
    // The document field and its status label share one grid cell, side by side.
    auto *docLinha = new QWidget(gCliente);
    auto *dl = new QHBoxLayout(docLinha);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(ed_doc_fin);
    lb_status_doc_fin->setParent(docLinha);
    dl->addWidget(lb_status_doc_fin);
    lc->addWidget(comRotulo(rotulo(gCliente, QStringLiteral("Nome do Cliente")), ed_nome), 0, 0, 1, 3);
    lc->addWidget(comRotulo(rotulo(gCliente, QStringLiteral("CPF ou CNPJ")), docLinha), 0, 3);
    lc->addWidget(comRotulo(rotulo(gCliente, QStringLiteral("Logradouro")), ed_logradouro), 1, 0, 1, 2);
    lc->addWidget(comRotulo(rotulo(gCliente, QStringLiteral("Número")), ed_numero), 1, 2);
    lc->addWidget(comRotulo(rotulo(gCliente, QStringLiteral("Complemento")), ed_complemento), 1, 3);
    lc->addWidget(comRotulo(rotulo(gCliente, QStringLiteral("Bairro")), ed_bairro), 2, 0);
    lc->addWidget(comRotulo(rotulo(gCliente, QStringLiteral("CEP")), ed_cep), 2, 1);
    lc->addWidget(comRotulo(rotulo(gCliente, QStringLiteral("Cidade")), ed_cidade), 2, 2);
    lc->addWidget(comRotulo(lb_estado, ed_estado), 2, 3);
    raiz->addWidget(gCliente);

    // Booklet.
    auto *gCarne = new QGroupBox(QStringLiteral("INFORMAÇÕES DO CARNÊ"), this);
    auto *lb = new QGridLayout(gCarne);
    ed_documento = edit(gCarne, "ed_documento");
    ed_parcelas = edit(gCarne, "ed_parcelas");
    ed_valor_total = edit(gCarne, "ed_valor_total");
    ed_valor_parcela = edit(gCarne, "ed_valor_parcela");
    // The installment field only shows what atualizarPrevia computes; it cannot be typed into or
    // tabbed to.
    ed_valor_parcela->setReadOnly(true);
    ed_valor_parcela->setFocusPolicy(Qt::NoFocus);
    vencimento = new QDateEdit(gCarne);
    vencimento->setObjectName(QStringLiteral("vencimento"));
    vencimento->setCalendarPopup(true);
    // Same day/month/year format the editing grid writes and parses.
    vencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lb->addWidget(comRotulo(rotulo(gCarne, QStringLiteral("Documento (NF)")), ed_documento), 0, 0);
    lb->addWidget(comRotulo(rotulo(gCarne, QStringLiteral("Qtd. de Parcelas")), ed_parcelas), 0, 1);
    lb->addWidget(comRotulo(rotulo(gCarne, QStringLiteral("Valor Total")), ed_valor_total), 0, 2);
    lb->addWidget(comRotulo(rotulo(gCarne, QStringLiteral("Valor da Parcela")), ed_valor_parcela), 0, 3);
    lb->addWidget(comRotulo(rotulo(gCarne, QStringLiteral("1° Vencimento")), vencimento), 0, 4);
    Intervalo = new QGroupBox(QStringLiteral("Intervalo de Geração:"), gCarne);
    Intervalo->setObjectName(QStringLiteral("Intervalo"));
    auto *li = new QGridLayout(Intervalo);
    // Button ids are indices into kIntervalos, so checkedId() is the value vencimentoParcela
    // switches on.
    intervalos = new QButtonGroup(this);
    for (int i = 0; i < kIntervalos.size(); ++i) {
        auto *r = new QRadioButton(kIntervalos.at(i), Intervalo);
        r->setObjectName(QStringLiteral("Intervalo_%1").arg(i));
        intervalos->addButton(r, i);
        // Four per row: ids 0 to 3 on the first row, 4 to 6 on the second.
        li->addWidget(r, i / 4, i % 4);
    }
    // Monthly until abrir applies the remembered choice.
    intervalos->button(4)->setChecked(true);
    lb->addWidget(Intervalo, 1, 0, 1, 4);
    checkEditar = new QCheckBox(QStringLiteral("Editar Antes de Imprimir?"), gCarne);
    checkEditar->setObjectName(QStringLiteral("checkEditar"));
    checkEditar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    lb->addWidget(checkEditar, 1, 4);
    raiz->addWidget(gCarne);

    bntConfirmar = TformGeradorBase::botaoConfirmar(this, kCaptionConfirmar);
    raiz->addWidget(bntConfirmar);

    // Field behaviour: colours, Enter as Tab, upper case except the IE.
    for (QLineEdit *e : {ed_av1, ed_av2, ed_logradouro, ed_numero, ed_complemento, ed_bairro, ed_cep, ed_cidade,
                         ed_documento})
        TformGeradorBase::maiusculas(e);
    // The document, total and installment fields are left out of the common list and get their own
    // behaviour on the next lines.
    comportamentoCampo::campos({ed_av1, ed_av2, ed_id, ed_logradouro, ed_numero, ed_complemento, ed_bairro, ed_cep,
                                ed_cidade, ed_estado, ed_documento, ed_parcelas, vencimento, ed_modelo, checkEditar});
    comportamentoCampo::campoDocumento(ed_doc_fin, comportamentoCampo::VarianteDocumento::ColunaPrimeiro, lb_status_doc_fin);
    comportamentoCampo::enterProximo(ed_valor_total);
    comportamentoCampo::cores(ed_valor_total);
    // "1.000,50" is a thousand, as in every money field.
    comportamentoCampo::filtroValor(ed_valor_total, true);
    comportamentoCampo::somenteLeitura(ed_valor_parcela);
    // Only digits in the count.
    ed_parcelas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), ed_parcelas));

    connect(ed_modelo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { aplicarModelo(); });
    // Every change to the count or the total recomputes the installment preview.
    connect(ed_parcelas, &QLineEdit::textChanged, this, [this] { atualizarPrevia(); });
    connect(ed_valor_total, &QLineEdit::textChanged, this, [this] { atualizarPrevia(); });
    // The interval is saved as soon as a button is clicked, while the model is saved only when the
    // window hides.
    connect(intervalos, &QButtonGroup::idClicked, this,
            [](int id) { TformGeradorBase::gravarEscolha(kSecao, QStringLiteral("Intervalo"), id); });
    connect(bntConfirmar, &QPushButton::clicked, this, [this] { bntConfirmarClick(); });
}

void TformGeradorCarnes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // abrir runs on the first show only, so hiding and showing the window again keeps what was
    // typed.
    if (!m_aberta) {
        m_aberta = true;
        abrir();
    }
}

void TformGeradorCarnes::hideEvent(QHideEvent *e)
{
    // Saved on every hide, so the next opening starts on the same model.
    TformGeradorBase::gravarEscolha(kSecao, QStringLiteral("modelo_selecionado"), ed_modelo->currentIndex());
    QDialog::hideEvent(e);
}

void TformGeradorCarnes::abrir()
{
    // First due date defaults to one month from today.
    vencimento->setDate(QDate::currentDate().addMonths(1));
    // The payer's city, state and IE stay from the last document; the rest starts empty.
    try {
        const QVariantMap p = m_gerador->pagador();
        ed_cidade->setText(p.value(QStringLiteral("CLI_CIDADE")).toString());
        ed_estado->setCurrentText(p.value(QStringLiteral("CLI_ESTADO")).toString());
        ed_id->setText(p.value(QStringLiteral("CLI_DOC_ID")).toString());
    } catch (const EBancoErro &erro) {
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao abrir os dados do gerador.") + mensagem::dadosTecnicos(erro.mensagem()));
    }
    ed_documento->clear();
    // Count and total start at "0", which the preview and the confirmation both treat as not
    // filled in.
    ed_parcelas->setText(QStringLiteral("0"));
    ed_valor_total->setText(QStringLiteral("0"));
    ed_valor_parcela->setText(QStringLiteral("0"));
    const int modelo = TformGeradorBase::lerEscolha(kSecao, QStringLiteral("modelo_selecionado"), 0);
    // A stored index outside the three models is ignored and the list stays as it is.
    if (modelo >= 0 && modelo < kModelos.size())
        ed_modelo->setCurrentIndex(modelo);
    const int intervalo = TformGeradorBase::lerEscolha(kSecao, QStringLiteral("Intervalo"), 4);
    // A stored id with no button, outside 0 to 6, leaves the current choice checked.
    if (intervalos->button(intervalo))
        intervalos->button(intervalo)->setChecked(true);
    // Called directly because setCurrentIndex emits no change signal when the stored model is
    // already the current one.
    aplicarModelo();
}

void TformGeradorCarnes::aplicarModelo()
{
    // Model 1 shows the guarantors, model 2 the IE, model 0 neither.
    const bool promissoria = ed_modelo->currentIndex() == 1;
    const bool duplicata = ed_modelo->currentIndex() == 2;
    for (QWidget *w : {static_cast<QWidget *>(ed_av1), static_cast<QWidget *>(ed_av2), static_cast<QWidget *>(lb_av1),
                       static_cast<QWidget *>(lb_av2)})
        w->parentWidget()->setVisible(promissoria);
    ed_id->parentWidget()->setVisible(duplicata);
    // Focus goes to the first field the chosen model needs.
    if (duplicata)
        ed_id->setFocus();
    else if (promissoria)
        ed_av1->setFocus();
    else
        ed_nome->setFocus();
}

void TformGeradorCarnes::atualizarPrevia()
{
    const QString tp = ed_parcelas->text(), tt = ed_valor_total->text();
    // While either field is empty, "0" or unreadable, the previous preview stays on screen.
    if (tp.isEmpty() || tp == QLatin1String("0") || tt.isEmpty() || tt == QLatin1String("0"))
        return;
    bool okP = false, okT = false;
    const int n = tp.toInt(&okP);
    const TDinheiro total = funcaoMoeda::moedaParaDinheiro(tt, &okT);
    if (!okP || !okT || n <= 0)
        return;
    // Example: total 100,00 over 3 is 10000 cents ÷ 3 = 3333 whole cents, remainder 3 centavos of
    // the 0,05 step, so it rounds up to 3335, shown as R$ 33,35.
    ed_valor_parcela->setText(QStringLiteral("R$ ") + funcaoMoeda::valorParaTextoAgrupado(TformGeradorBase::valorParcela(total, n)));
}

QDate TformGeradorCarnes::vencimentoParcela(const QDate &primeiro, int intervalo, int i)
{
    // Installment i (from 1) is i−1 steps from the first due date, each counted from the first
    // rather than from the previous one; so with monthly steps from a first date on a 31st,
    // installment 2 falls on the next month's last day (QDate::addMonths clamps) and installment 3
    // back on a 31st. "Quinzenal" steps 14 days; an unknown interval gives an invalid date.
    const int passos = i - 1;
    switch (intervalo) {
    case 0: return primeiro.addYears(passos);
    case 1: return primeiro.addMonths(6 * passos);
    case 2: return primeiro.addMonths(3 * passos);
    case 3: return primeiro.addMonths(2 * passos);
    case 4: return primeiro.addMonths(passos);
    case 5: return primeiro.addDays(14 * passos);
    case 6: return primeiro.addDays(7 * passos);
    default: return QDate();
    }
}

QVariantMap TformGeradorCarnes::dadosPagador() const
{
    // Row saved as the scratch payer, keyed by its column names.
    QVariantMap d;
    d.insert(QStringLiteral("CLI_NOME"), ed_nome->currentText().trimmed());
    d.insert(QStringLiteral("CLI_DOC_FIN"), ed_doc_fin->text());
    d.insert(QStringLiteral("CLI_DOC_ID"), ed_id->text());
    d.insert(QStringLiteral("CLI_LOGADOURO"), ed_logradouro->text());
    d.insert(QStringLiteral("CLI_NUMERO"), ed_numero->text());
    d.insert(QStringLiteral("CLI_COMPLEMENTO"), ed_complemento->text());
    d.insert(QStringLiteral("CLI_BAIRRO"), ed_bairro->text());
    d.insert(QStringLiteral("CLI_CEP"), ed_cep->text());
    d.insert(QStringLiteral("CLI_CIDADE"), ed_cidade->text());
    // The state is stored trimmed and upper-cased whatever was typed.
    d.insert(QStringLiteral("CLI_ESTADO"), ed_estado->currentText().trimmed().toUpper());
    // Guarantors belong to the promissory note only.
    const bool promissoria = ed_modelo->currentIndex() == 1;
    d.insert(QStringLiteral("CLI_AV1"), promissoria ? ed_av1->text() : QString());
    d.insert(QStringLiteral("CLI_AV2"), promissoria ? ed_av2->text() : QString());
    return d;
}

// Checks run in order, each refusal warning, focusing its field and stopping: name, count, total,
// count from 1 to 120, total readable and positive, installment within a money column and above
// zero, an interval chosen. Only after all pass is anything written.
void TformGeradorCarnes::bntConfirmarClick()
{
    const QString tp = ed_parcelas->text(), tt = ed_valor_total->text();
    if (ed_nome->currentText().trimmed().isEmpty())
        return avisar(ed_nome, QStringLiteral("Informe o nome."));
    if (tp.isEmpty() || tp == QLatin1String("0"))
        return avisar(ed_parcelas, QStringLiteral("Informe a quantidade de parcelas!"));
    if (tt.isEmpty() || tt == QLatin1String("0"))
        return avisar(ed_valor_total, QStringLiteral("Informe o valor total!"));
    // The validator allows up to four digits, so n is 0 to 9999; a count like "00" passes the "0"
    // text test above and is refused by n <= 0.
    const int n = tp.toInt();
    if (n > 120)
        return avisar(ed_parcelas, QStringLiteral("Desculpe, mas 120 parcelas já dá 10 anos.\n\n"
                                                  "Tenho certeza que você não precisa mais que isso!"));
    if (n <= 0)
        return avisar(ed_parcelas, QStringLiteral("Informe a quantidade de parcelas!"));
    // Read before anything is replaced: a bad total must not cost the last booklet.
    TDinheiro total;
    if (!TformGeradorBase::lerValor(ed_valor_total, QStringLiteral("Valor Total"), total))
        return;
    // A total that reads as zero, as "0,00", passes the text test above and is refused here.
    if (!total.positivo())
        return avisar(ed_valor_total, QStringLiteral("Informe o valor total!"));
    const TDinheiro parcela = TformGeradorBase::valorParcela(total, n);
    if (!parcela.cabeNaColuna())
        return avisar(ed_valor_total, funcaoMoeda::mensagemLimite(QStringLiteral("Valor da Parcela")));
    // Example: total 0,01 over 3 installments is 0 whole cents each, which parcelaValida refuses.
    if (!TformGeradorBase::parcelaValida(parcela))
        return avisar(ed_valor_total, QStringLiteral("Com este valor total e esta quantidade de parcelas, cada parcela "
                                                     "ficaria em R$ 0,00. Aumente o valor total ou diminua a quantidade "
                                                     "de parcelas."));
    if (intervalos->checkedId() < 0)
        return avisar(ed_parcelas, QStringLiteral("Selecione um intervalo de geração das parcelas."));

    // The caption signals the save; it is restored before the result is checked.
    bntConfirmar->setText(QStringLiteral("AGUARDE SÓ UM MOMENTINHO..."));
    const bool gerado = gerarParcelas(parcela);
    bntConfirmar->setText(kCaptionConfirmar);
    if (!gerado)
        return;
    // The editor runs modally, and printing follows however it was closed.
    if (checkEditar->isChecked()) {
        TformGeradorCarnesEditar editar(m_gerador, this);
        executarModal(&editar);
    }
    const int modelo = ed_modelo->currentIndex();
    // The current model index picks the design: 1 promissory note, 2 duplicate, anything else
    // Modelo 01.
    m_gerador->imprimir(modelo == 1   ? TformGeradorBase::arqPromissoria
                        : modelo == 2 ? TformGeradorBase::arqDuplicata
                                      : TformGeradorBase::arqCarne01);
}

bool TformGeradorCarnes::gerarParcelas(TDinheiro valor)
{
    // Each installment gets the same amount and the same words; only its "i/n" label and due date
    // differ. The payer is saved first and its code ties the new installments to it; on a database
    // error false keeps bntConfirmarClick from printing.
    const int n = ed_parcelas->text().toInt();
    const QString extenso = funcaoMoedaExtenso::valorPorExtenso(valor.reais());
    QVector<TformGeradorBase::Parcela> lista;
    for (int i = 1; i <= n; ++i) {
        TformGeradorBase::Parcela p;
        // The count is written as typed, so 12 installments are labelled "1/12" to "12/12".
        p.parcela = QStringLiteral("%1/%2").arg(i).arg(ed_parcelas->text());
        p.documento = ed_documento->text().trimmed();
        p.vencimento = vencimentoParcela(vencimento->date(), intervalos->checkedId(), i);
        p.centavos = valor.centavos();
        p.extenso = extenso;
        lista.append(p);
    }
    try {
        const qlonglong cliente = m_gerador->gravarPagador(dadosPagador());
        m_gerador->substituirParcelas(cliente, lista);
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), QStringLiteral("Erro ao gerar parcelas, verifique suas informações.")
                                                      + mensagem::dadosTecnicos(e.mensagem()));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- editing before printing

TformGeradorCarnesEditar::TformGeradorCarnesEditar(TformGeradorBase *gerador, QWidget *pai)
    : QDialog(pai), m_gerador(gerador)
{
    setObjectName(QStringLiteral("formGeradorCarnesEditar"));
    setWindowTitle(QStringLiteral(".:: Carnês Editar ::."));
    auto *raiz = new QVBoxLayout(this);
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Columns: label (read-only), due date text, amount text. Changes go into the grid only and
    // reach the data file in bntFinalizarClick.
    DBGrid1->setColumnCount(3);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Parc."), QStringLiteral("Dt. Vencimento"), QStringLiteral("Vr. Total")});
    DBGrid1->setColumnWidth(0, 85);
    DBGrid1->setColumnWidth(1, 116);
    DBGrid1->setColumnWidth(2, 147);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setMinimumSize(390, 300);
    raiz->addWidget(DBGrid1);

    auto *campos = new QGridLayout;
    ed_dt_vencimento = edit(this, "ed_dt_vencimento");
    ed_vr_total = edit(this, "ed_vr_total");
    campos->addWidget(rotulo(this, QStringLiteral("Dt. Vencimento")), 0, 0);
    campos->addWidget(rotulo(this, QStringLiteral("Vr. Total")), 0, 1);
    campos->addWidget(ed_dt_vencimento, 1, 0);
    campos->addWidget(ed_vr_total, 1, 1);
    raiz->addLayout(campos);
    comportamentoCampo::campos({ed_dt_vencimento, ed_vr_total});
    comportamentoCampo::filtroValor(ed_vr_total, true);

    auto *nav = new QHBoxLayout;
    auto botao = [this, nav](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        // Without this, Enter in a field would press the first navigation button.
        b->setAutoDefault(false);
        nav->addWidget(b);
        return b;
    };
    bntAnterior = botao("bntAnterior", QStringLiteral("◀"), QStringLiteral("Anterior"));
    bntProximo = botao("bntProximo", QStringLiteral("▶"), QStringLiteral("Próximo"));
    bntEditar = botao("bntEditar", QStringLiteral("▲"), QStringLiteral("Editar"));
    bntGravar = botao("bntGravar", QStringLiteral("✔"), QStringLiteral("Gravar"));
    raiz->addLayout(nav);
    bntFinalizar = new QPushButton(QStringLiteral("FINALIZAR EDIÇÃO / IMPRIMIR"), this);
    bntFinalizar->setObjectName(QStringLiteral("bntFinalizar"));
    bntFinalizar->setAutoDefault(false);
    bntFinalizar->setMinimumHeight(36);
    raiz->addWidget(bntFinalizar);

    // Moving the current row copies its date and amount into the two fields below.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { mostrarLinha(); });
    connect(bntAnterior, &QPushButton::clicked, this, [this] {
        if (DBGrid1->currentRow() > 0)
            DBGrid1->setCurrentCell(DBGrid1->currentRow() - 1, 1);
    });
    connect(bntProximo, &QPushButton::clicked, this, [this] {
        if (DBGrid1->currentRow() + 1 < DBGrid1->rowCount())
            DBGrid1->setCurrentCell(DBGrid1->currentRow() + 1, 1);
    });
    connect(bntEditar, &QPushButton::clicked, this, [this] {
        ed_dt_vencimento->setReadOnly(false);
        ed_vr_total->setReadOnly(false);
        ed_vr_total->setFocus();
    });
    // The two fields go into the grid's row; the file is written on finishing.
    connect(bntGravar, &QPushButton::clicked, this, [this] {
        // Copies the fields into the current row without checking them; bntFinalizarClick
        // validates every row.
        const int l = DBGrid1->currentRow();
        if (l < 0)
            return;
        DBGrid1->item(l, 1)->setText(ed_dt_vencimento->text());
        DBGrid1->item(l, 2)->setText(ed_vr_total->text());
    });
    connect(bntFinalizar, &QPushButton::clicked, this, [this] { bntFinalizarClick(); });
    // Filled in the constructor, so the grid is ready before executarModal shows it.
    carregar();
}

void TformGeradorCarnesEditar::carregar()
{
    try {
        // On a read failure m_parcelas keeps its earlier content, empty in a new dialog, so the
        // grid shows no rows.
        m_parcelas = m_gerador->parcelas();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao ler as parcelas.") + mensagem::dadosTecnicos(e.mensagem()));
    }
    DBGrid1->setRowCount(m_parcelas.size());
    for (int i = 0; i < m_parcelas.size(); ++i) {
        const auto &p = m_parcelas.at(i);
        auto *parc = new QTableWidgetItem(p.parcela);
        // The installment label cannot be edited in the grid.
        parc->setFlags(parc->flags() & ~Qt::ItemIsEditable);
        parc->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setItem(i, 0, parc);
        DBGrid1->setItem(i, 1, new QTableWidgetItem(p.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        // Amounts are stored in cents: 3335 is shown from 33.35.
        auto *valor = new QTableWidgetItem(funcaoMoeda::valorParaTexto(double(p.centavos) / 100.0));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(i, 2, valor);
    }
    // Making the first row current fills the two fields through mostrarLinha.
    if (!m_parcelas.isEmpty())
        DBGrid1->setCurrentCell(0, 1);
}

void TformGeradorCarnesEditar::mostrarLinha()
{
    const int l = DBGrid1->currentRow();
    // -1 when the grid has no current row.
    if (l < 0)
        return;
    ed_dt_vencimento->setText(DBGrid1->item(l, 1)->text());
    ed_vr_total->setText(DBGrid1->item(l, 2)->text());
}

void TformGeradorCarnesEditar::bntFinalizarClick()
{
    // Works on a copy that keeps each row's code and label; a stop part-way writes nothing.
    QVector<TformGeradorBase::Parcela> lista = m_parcelas;
    for (int i = 0; i < lista.size(); ++i) {
        auto &p = lista[i];
        // The row's amount is read from the field that shows it, as every money field is read.
        DBGrid1->setCurrentCell(i, 2);
        mostrarLinha();
        TDinheiro v;
        if (!TformGeradorBase::lerValor(ed_vr_total, QStringLiteral("Vr. Total"), v))
            return;
        const QDate d = QDate::fromString(DBGrid1->item(i, 1)->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
        // A corrected row that cannot be read would print something nobody typed.
        if (!d.isValid() || !TformGeradorBase::parcelaValida(v)) {
            mensagem::aviso(globais::tituloMensagemSimples(),
                            QStringLiteral("Verifique a parcela %1: informe uma data (dd/mm/aaaa) e um valor maior que zero.")
                                .arg(p.parcela));
            // Focus lands on the date column when the date fails to parse, otherwise on the
            // amount.
            DBGrid1->setCurrentCell(i, d.isValid() ? 2 : 1);
            return;
        }
        p.vencimento = d;
        p.centavos = v.centavos();
        // The words say exactly the amount in figures.
        p.extenso = funcaoMoedaExtenso::valorPorExtenso(v.reais());
    }
    try {
        // Every row is written in one transaction; the dialog closes with accept only after it
        // succeeds, and a failure leaves it open for another try.
        m_gerador->atualizarParcelas(lista);
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao gravar as parcelas.") + mensagem::dadosTecnicos(e.mensagem()));
        return;
    }
    accept();
}
