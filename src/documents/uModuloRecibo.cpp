/*
 * Builds the receipt dialog and, on its first show, restores the saved model, fills in today's
 * date and asks the generator for the next receipt number. The payer look-up fills m_pagador and
 * the CPF/CNPJ field; typing in the name drops m_pagador, so a different name is never stored with
 * looked-up data. The amount is written in words into a read-only field as it changes. The number
 * field stays read-only unless "Número Manual" is checked. On confirmation the inputs are checked
 * in a fixed order, then the payer and the receipt are written through the generator and the
 * chosen model is printed. The model index is saved every time the dialog hides.
 */
#include "documents/uModuloRecibo.h"

#include "core/uGlobais.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoMoedaExtenso.h"
#include "platform/comportamentoCampo.h"
#include "platform/uMensagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Settings section and key under which the model index is kept between dialogs.
const QString kSecao = QStringLiteral("Recibos");
const QString kChave = QStringLiteral("modelo_selecionado");
// Light yellow, used to paint the fields the user fills in.
const QColor kAmarelo(255, 255, 193);

QLabel *rotulo(QWidget *pai, const QString &texto) { return new QLabel(texto, pai); }

// Short wrappers over the generator's shared field and warning helpers.
QLineEdit *edit(QWidget *pai, const char *nome) { return TformGeradorBase::novoCampo(pai, nome); }
void avisar(QWidget *campo, const QString &texto) { TformGeradorBase::avisar(campo, texto); }

} // namespace

TformModuloRecibo::TformModuloRecibo(TformGeradorBase *gerador, QWidget *pai) : QDialog(pai), m_gerador(gerador)
{
    QGridLayout *lm = nullptr;
    // montarJanela returns the root layout and hands back the model combo and its grid through the
    // last two arguments. lm is used right away, so the call must set it.
    auto *raiz = TformGeradorBase::montarJanela(this, "formModuloRecibo", QStringLiteral(".:: Recibo de Pagamento ::."),
                                                    {QStringLiteral("Modelo 01"), QStringLiteral("Modelo 02")}, &ed_modelo, &lm);
    lm->addWidget(rotulo(ed_modelo->parentWidget(), QStringLiteral("Modelo")), 0, 0);
    lm->addWidget(ed_modelo, 1, 0);
    lm->setColumnStretch(1, 1);

    auto *gCliente = new QGroupBox(QStringLiteral("DADOS DO CLIENTE"), this);
    auto *lc = new QGridLayout(gCliente);
    // The look-up callback keeps the whole row it found and copies CLI_DOC_FIN into the document
    // field.
    ed_nome = TformGeradorBase::campoNomePagador(gCliente, [this](const QVariantMap &d) {
        m_pagador = d;
        ed_doc_fin->setText(d.value(QStringLiteral("CLI_DOC_FIN")).toString());
    });
    ed_nome->setMinimumWidth(380);
    // Any edit of the name text drops the look-up result. The payer's data are then built only
    // from what the fields show.
    connect(ed_nome, &QComboBox::editTextChanged, this, [this] { m_pagador.clear(); });
    ed_doc_fin = edit(gCliente, "ed_doc_fin");
    TformGeradorBase::maiusculas(ed_doc_fin);
    lb_status_doc_fin = new QLabel(QStringLiteral("."), gCliente);
    lb_status_doc_fin->setObjectName(QStringLiteral("lb_status_doc_fin"));
    lc->addWidget(rotulo(gCliente, QStringLiteral("Nome do Cliente")), 0, 0);
    lc->addWidget(rotulo(gCliente, QStringLiteral("CPF ou CNPJ")), 0, 1);
    lc->addWidget(ed_nome, 1, 0);
    lc->addWidget(ed_doc_fin, 1, 1);
    lc->addWidget(lb_status_doc_fin, 1, 2);
    raiz->addWidget(gCliente);

    auto *gFin = new QGroupBox(QStringLiteral("DADOS FINANCEIROS DO RECIBO"), this);
    auto *lf = new QGridLayout(gFin);
    ed_valor = edit(gFin, "ed_valor");
    // DBEdit9 holds the amount in words. It is read-only and takes no focus, so tabbing skips it.
    DBEdit9 = edit(gFin, "DBEdit9");
    DBEdit9->setReadOnly(true);
    DBEdit9->setFocusPolicy(Qt::NoFocus);
    ed_data = edit(gFin, "ed_data");
    // The mask accepts only digits in dd/MM/yyyy form, which is the same format bntConfirmarClick
    // parses with.
    ed_data->setInputMask(QStringLiteral("99/99/9999"));
    ed_referente = edit(gFin, "ed_referente");
    ChecaManual = new QCheckBox(QStringLiteral("Número Manual ?"), gFin);
    ChecaManual->setObjectName(QStringLiteral("ChecaManual"));
    ChecaManual->setFocusPolicy(Qt::NoFocus);
    ChecaManual->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ed_numero = edit(gFin, "ed_numero");
    // At most nine digits, so toLongLong in bntConfirmarClick cannot overflow; an empty number is
    // still accepted here.
    ed_numero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), ed_numero));
    QFont grande = ed_numero->font();
    grande.setPointSize(18);
    grande.setBold(true);
    ed_numero->setFont(grande);
    ed_numero->setAlignment(Qt::AlignCenter);
    lf->addWidget(rotulo(gFin, QStringLiteral("Valor do Recibo")), 0, 0);
    lf->addWidget(rotulo(gFin, QStringLiteral("Valor por Extenso (Automático)")), 0, 1);
    lf->addWidget(ed_valor, 1, 0);
    lf->addWidget(DBEdit9, 1, 1, 1, 2);
    lf->addWidget(rotulo(gFin, QStringLiteral("Data")), 2, 0);
    lf->addWidget(ChecaManual, 2, 2);
    lf->addWidget(ed_data, 3, 0);
    lf->addWidget(ed_numero, 3, 2, 2, 1);
    lf->addWidget(rotulo(gFin, QStringLiteral("Referente")), 4, 0);
    lf->addWidget(ed_referente, 5, 0, 1, 3);
    lf->setColumnMinimumWidth(1, 300);
    raiz->addWidget(gFin);

    bntConfirmar = TformGeradorBase::botaoConfirmar(this, QStringLiteral("CONFIRMAR E IMPRIMIR RECIBO"));
    raiz->addWidget(bntConfirmar);

    comportamentoCampo::campo(ed_doc_fin);
    comportamentoCampo::campoDocumento(ed_doc_fin, comportamentoCampo::VarianteDocumento::ColunaPrimeiro, lb_status_doc_fin);
    // Amount, date and reference keep their yellow on entry and exit.
    for (QLineEdit *e : {ed_valor, ed_data, ed_referente}) {
        comportamentoCampo::pintar(e, kAmarelo);
        comportamentoCampo::enterProximo(e);
    }
    comportamentoCampo::enterProximo(ed_modelo);
    comportamentoCampo::filtroValor(ed_valor, true);
    comportamentoCampo::somenteLeitura(DBEdit9);
    // The number starts in automatic mode: read-only and unfocusable until ChecaManual is checked.
    ChecaManual->setChecked(false);
    ed_numero->setReadOnly(true);
    ed_numero->setFocusPolicy(Qt::NoFocus);
    comportamentoCampo::somenteLeitura(ed_numero);

    // The words are refreshed on every text change and again on entry and exit.
    connect(ed_valor, &QLineEdit::textChanged, this, [this] { atualizarExtenso(); });
    comportamentoCampo::aoEntrar(ed_valor, [this] { atualizarExtenso(); });
    comportamentoCampo::aoSair(ed_valor, [this] { atualizarExtenso(); });
    connect(ChecaManual, &QCheckBox::toggled, this, [this] { ChecaManualClick(); });
    connect(bntConfirmar, &QPushButton::clicked, this, [this] { bntConfirmarClick(); });
}

void TformModuloRecibo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // abrir runs only on the first show. Later shows keep the fields as the last use left them.
    if (!m_aberta) {
        m_aberta = true;
        abrir();
    }
}

// Saves the model index on every hide, so the next dialog's abrir opens with the same model.
void TformModuloRecibo::hideEvent(QHideEvent *e)
{
    // Nothing is stored before a confirmation, so closing leaves no receipt behind.
    TformGeradorBase::gravarEscolha(kSecao, kChave, ed_modelo->currentIndex());
    QDialog::hideEvent(e);
}

void TformModuloRecibo::abrir()
{
    const int modelo = TformGeradorBase::lerEscolha(kSecao, kChave, 0);
    // An out-of-range saved index is ignored. For example, a stored 5 with two models leaves the
    // combo at its default.
    if (modelo >= 0 && modelo < ed_modelo->count())
        ed_modelo->setCurrentIndex(modelo);
    ed_data->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    numerar();
    ed_nome->setFocus();
}

// In manual mode the typed number is left alone. Otherwise the field is refilled with the
// generator's next receipt number.
void TformModuloRecibo::numerar()
{
    if (ChecaManual->isChecked())
        return;
    // On a database error the field is left empty. Confirming then fails the number check and
    // points at ChecaManual, so the number must be typed by hand.
    try {
        ed_numero->setText(QString::number(m_gerador->proximoNumeroRecibo()));
    } catch (const EBancoErro &) {
        // Left empty: the number can be typed by hand.
        ed_numero->clear();
    }
}

void TformModuloRecibo::atualizarExtenso()
{
    bool ok = false;
    // Unreadable text leaves the previous words in place rather than clearing them.
    const TDinheiro v = funcaoMoeda::moedaParaDinheiro(ed_valor->text(), &ok);
    if (ok)
        DBEdit9->setText(funcaoMoedaExtenso::valorPorExtenso(v.reais()));
}

void TformModuloRecibo::ChecaManualClick()
{
    if (ChecaManual->isChecked()) {
        ed_numero->setReadOnly(false);
        ed_numero->setFocusPolicy(Qt::StrongFocus);
        comportamentoCampo::pintar(ed_numero, kAmarelo);
        ed_numero->setFocus();
    } else {
        ed_numero->setReadOnly(true);
        ed_numero->setFocusPolicy(Qt::NoFocus);
        comportamentoCampo::somenteLeitura(ed_numero);
        // Unchecking asks for a fresh number, which overwrites any number typed by hand.
        numerar();
    }
}

void TformModuloRecibo::bntConfirmarClick()
{
    // Checks run in order (name, amount, date, Referente, number), and each failure warns on its
    // own widget and stops.
    const QString nome = ed_nome->currentText().trimmed();
    if (nome.isEmpty())
        return avisar(ed_nome, QStringLiteral("Informe o nome."));
    // The literal "0" is rejected before parsing. If lerValor fails, the method just returns
    // without a further warning here.
    if (ed_valor->text().isEmpty() || ed_valor->text() == QLatin1String("0"))
        return avisar(ed_valor, QStringLiteral("Informe o valor do recibo"));
    TDinheiro valor;
    if (!TformGeradorBase::lerValor(ed_valor, QStringLiteral("Valor do Recibo"), valor))
        return;
    // Catches amounts that parse but are not positive, such as "0,00", which passes the literal
    // check.
    if (!valor.positivo())
        return avisar(ed_valor, QStringLiteral("Informe o valor do recibo"));
    const QDate data = QDate::fromString(ed_data->text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        return avisar(ed_data, QStringLiteral("Informe a data."));
    if (ed_referente->text().trimmed().isEmpty())
        return avisar(ed_referente, QStringLiteral("Informe o campo Referente."));
    // toLongLong gives 0 for empty text, so an empty number fails here. In automatic mode the
    // warning goes to ChecaManual, because the number field cannot be edited.
    const qlonglong numero = ed_numero->text().toLongLong();
    if (numero <= 0)
        return avisar(ChecaManual->isChecked() ? static_cast<QWidget *>(ed_numero) : ChecaManual,
                      QStringLiteral("Informe o número do recibo."));

    try {
        // Starts from the generator's last payer and keeps only its CLI_CIDADE, CLI_ESTADO and
        // CLI_DOC_ID from the payer columns. The look-up row then overrides that, and the typed
        // name and document override everything.
        QVariantMap p = m_gerador->pagador();
        // The payer's own data of the last document are not carried over to this one.
        for (const QString &c : TformGeradorBase::colunasPagador)
            if (c != QLatin1String("CLI_CIDADE") && c != QLatin1String("CLI_ESTADO") && c != QLatin1String("CLI_DOC_ID"))
                p.remove(c);
        for (auto it = m_pagador.cbegin(); it != m_pagador.cend(); ++it)
            p.insert(it.key(), it.value());
        p.insert(QStringLiteral("CLI_NOME"), nome);
        p.insert(QStringLiteral("CLI_DOC_FIN"), ed_doc_fin->text());
        // The code returned for the stored payer becomes the receipt's client.
        m_recibo.cliente = m_gerador->gravarPagador(p);
        m_recibo.numero = numero;
        m_recibo.centavos = valor.centavos();
        m_recibo.extenso = funcaoMoedaExtenso::valorPorExtenso(valor.reais());
        m_recibo.data = data;
        m_recibo.referente = ed_referente->text().trimmed();
        // m_recibo is kept as a member. Printing below uses its codigo after this call, and
        // recibo() exposes it to callers.
        m_gerador->gravarRecibo(m_recibo);
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao gravar o recibo.") + mensagem::dadosTecnicos(e.mensagem()));
        return;
    }
    // After storing, the words field shows exactly the text that was saved with the receipt.
    DBEdit9->setText(m_recibo.extenso);
    // Model index 1 prints model 02; any other index prints model 01.
    m_gerador->imprimir(ed_modelo->currentIndex() == 1 ? TformGeradorBase::arqRecibo02 : TformGeradorBase::arqRecibo01,
                        m_recibo.codigo);
}
