/*
 * Builds the general settings dialog, opened by the MenuConfigGerais launcher, as four tabs of
 * fields that are mostly named after the setting key they hold. Database settings, read through
 * uConfiguracoes, are loaded by carregar on every show and are written only by bntOKClick, after
 * the PIX key, the late charges and the reconciliation days pass validation. Per-machine options
 * (sounds, backup prompt, auto-login) go to the INI file as soon as they are clicked or edited,
 * whether or not the dialog is confirmed. edit and lista record text controls in m_controles, and
 * chavesTexto drives loading and saving through that map. m_carregando mutes change handlers while
 * fields are being filled, and m_senhaPendente marks a typed password that gravarLoginAutomatico
 * has not yet turned into a token.
 */
#include "core/uModuloConfig.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uInicial.h"
#include "core/uLancadores.h"
#include "dados/uDataSet.h"
#include "dados/uSenhas.h"
#include "helpers/funcaoPix.h"
#include "platform/comportamentoCampo.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

// sessao is not used; the dialog works through the global formBanco connection.
TQ_REGISTRAR_LANCADOR("MenuConfigGerais", [](QWidget *pai, const TSessao &sessao) {
    TformModuloConfig f(pai);
    executarModal(&f);
});

// These keys are handled outside chavesTexto because their controls are not built by edit or
// lista; each one is also the objectName of its widget.
const QString TformModuloConfig::chavePixChave = QStringLiteral("formConfig_PIX_CHAVE");
const QString TformModuloConfig::chavePixCidade = QStringLiteral("formConfig_PIX_CIDADE");
const QString TformModuloConfig::chaveMultiplos005 = QStringLiteral("formReceberParcelas_MULTIPLOS_005");
const QString TformModuloConfig::chaveBackupAoFechar = QStringLiteral("formPrincipal_BACKUP_AO_FECHAR");

namespace {

// The 27 Brazilian state abbreviations offered by the three Estado lists; the chosen text itself
// is what gets stored.
const QStringList kEstados{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
// These are the sort directions offered by the three "de Forma" lists.
const QStringList kFormas{"ASC", "DESC"};

// Client column captions, offered both as the default search field and as the sort field; the
// caption text is stored as chosen.
const QStringList kCamposClientes{
    "CÓDIGO",      "NOME/RAZÃO SOCIAL", "APELIDO/FANTASIA",  "SEXO",         "ESTADO CIVIL",  "CPF/CNPJ", "ID/IE",
    "DT. NASCIMENTO", "TELEFONE",       "FAX",               "CELULAR",      "E-MAIL",        "TIPO DE CASA", "PROFISSÃO",
    "EMPRESA",     "SALÁRIO",           "LIMITE DE CRÉDITO", "DT. CADASTRO", "DT. ALTERAÇÃO", "LOGADOURO", "BAIRRO",
    "CEP",         "CIDADE",            "ESTADO",            "PAÍS",         "NOME DO PAI",   "NOME DA MÃE", "CONJUGUE"};
const QStringList kCamposFornecedores{"CÓDIGO",   "RAZÃO SOCIAL/NOME", "FANTASIA/APELIDO", "CNPJ/CPF",      "IE/ID",
                                      "TELEFONE", "FAX",               "CELULAR",          "E-MAIL",        "DT. CADASTRO",
                                      "DT. ALTERAÇÃO", "LOGADOURO",    "BAIRRO",           "CEP",           "CIDADE",
                                      "ESTADO",   "PAÍS"};
const QStringList kCamposFuncionarios{
    "CÓDIGO", "NOME",   "SEXO",       "ESTADO CIVIL", "CPF",     "IDENTIDADE",   "DT. NASCIMENTO", "TELEFONE",
    "FAX",    "CELULAR", "E-MAIL",    "DT. CADASTRO", "DT. ALTERAÇÃO", "LOGADOURO", "BAIRRO",     "CEP",
    "CIDADE", "ESTADO", "PAÍS",       "FUNÇÃO",       "SALÁRIO", "DT. ADMISSÃO", "CARTEIRA DE TRABALHO", "NÚMERO DO PIS"};

// This is the INI section for the sound and backup-prompt boxes, which are keyed by their
// objectName.
const QString kOutras = QStringLiteral("Outras_Config");
// This is the INI section holding Habilitado, Funcionario, Senha and Token for auto-login.
const QString kAuto = QStringLiteral("Auto_Login");

// Check-box states go to the INI file as "sim" or "nao". carregar treats anything but "nao" as
// checked for the sound and backup boxes, but only "sim" as enabled for auto-login.
QString simNao(bool b) { return b ? QStringLiteral("sim") : QStringLiteral("nao"); }

// Reads a registered control whatever its kind. A null or unknown widget gives an empty string, so
// a key with no control would be saved empty.
QString textoDe(QWidget *w)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    return QString();
}

// This is the counterpart of textoDe, and a null widget is ignored. On an editable combo, text
// that is not one of its items still goes into the edit field.
void porTexto(QWidget *w, const QString &t)
{
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentText(t);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(t);
}

// Letters typed become capitals before anyone sees the text.
class Maiusculas : public QValidator
{
public:
    using QValidator::QValidator;
    // The text is converted in place and always accepted, so typing is never blocked, only
    // upper-cased; the cursor position is left alone.
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

// The line edit owns the validator, so the validator is deleted with it.
void maiusculas(QLineEdit *e) { e->setValidator(new Maiusculas(e)); }

// Enter in a check box moves on as in a field.
class EnterNaCaixa : public QObject
{
public:
    using QObject::QObject;
    // Return and Enter are consumed and focus moves on; every other event passes through. The cast
    // to QWidget relies on the filter being installed only on check boxes.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                comportamentoCampo::focarProximo(static_cast<QWidget *>(o));
                return true;
            }
        }
        return false;
    }
};

QGroupBox *frame(const QString &titulo, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    return g;
}

} // namespace

// These are the keys read into and written from controls found in m_controles by key. Every entry
// needs a matching edit or lista call, or it would load nothing and save an empty value.
const QStringList &TformModuloConfig::chavesTexto()
{
    static const QStringList l{
        "formClientesPesquisa_CAMPO",      "formClientesPesquisa_ORDENAR",     "formClientesPesquisa_FORMA",
        "formClientesCadastro_CASA",       "formClientesCadastro_GRUPO",       "formClientesCadastro_SALARIO",
        "formClientesCadastro_LIMITE",     "formClientesCadastro_BAIRRO",      "formClientesCadastro_CEP",
        "formClientesCadastro_CIDADE",     "formClientesCadastro_ESTADO",      "formClientesCadastro_PAIS",
        "formFornecedoresPesquisa_CAMPO",  "formFornecedoresPesquisa_ORDENAR", "formFornecedoresPesquisa_FORMA",
        "formFornecedoresCadastro_BAIRRO", "formFornecedoresCadastro_CEP",     "formFornecedoresCadastro_CIDADE",
        "formFornecedoresCadastro_ESTADO", "formFornecedoresCadastro_PAIS",    "formFuncionariosPesquisa_CAMPO",
        "formFuncionariosPesquisa_ORDENAR", "formFuncionariosPesquisa_FORMA",  "formFuncionariosCadastro_BAIRRO",
        "formFuncionariosCadastro_CEP",    "formFuncionariosCadastro_CIDADE",  "formFuncionariosCadastro_ESTADO",
        "formFuncionariosCadastro_PAIS",   "formFuncionariosCadastro_FUNCAO",  "formFuncionariosCadastro_SALARIO",
        "formClientesGrupos_ORDENAR",      "formPagar_SELECT_INICIAL",         "formReceber_SELECT_INICIAL",
        "formCaixaLivro_PESQUISA_PADRAO"};
    return l;
}

// carregar and bntOKClick use entries 0 and 1 by index, so the order of this list matters.
const QStringList &TformModuloConfig::chavesSimNao()
{
    static const QStringList l{"formPrincipal_MENU_BOTOES", "formPrincipal_AVISOS", "formPrincipal_BACKUP_AO_FECHAR"};
    return l;
}

TformModuloConfig::TformModuloConfig(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formModuloConfig"));
    setWindowTitle(QStringLiteral(".:: Configurações Gerais do Sistema ::."));
    setFixedSize(792, 566);
    config_local = uIni::caminho();

    auto *raiz = new QVBoxLayout(this);
    auto *externo = new QTabWidget(this);
    raiz->addWidget(externo);
    auto *geral = new QWidget(externo);
    externo->addTab(geral, QStringLiteral("Configurações Gerais"));
    auto *lg = new QVBoxLayout(geral);
    auto *padroes = frame(QStringLiteral("Padrões [Define os dados padrões: ao realizar cadastros, ao realizar pesquisas, "
                                         "preferências do programa, dentre outros.]"),
                          geral);
    lg->addWidget(padroes);
    auto *lp = new QVBoxLayout(padroes);
    paginas = new QTabWidget(padroes);
    paginas->setObjectName(QStringLiteral("paginas"));
    lp->addWidget(paginas);
    // The pages must be built before the loops at the end of the constructor, because findChildren
    // only sees controls that already exist.
    paginas->addTab(paginaPrincipal(), QStringLiteral("Principais Configurações"));
    paginas->addTab(paginaPesquisas(), QStringLiteral("Pesquisas"));
    paginas->addTab(paginaCadastros(), QStringLiteral("Cadastros (Clientes, Fornecedores, Funcionarios)"));
    paginas->addTab(paginaReceber(), QStringLiteral("Contas à Receber"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    bntOK = new QPushButton(QStringLiteral("Confirmar Configurações"), this);
    bntOK->setObjectName(QStringLiteral("bntOK"));
    // With autoDefault off, neither button becomes the dialog's default, so Enter in a field
    // neither confirms nor cancels.
    for (QPushButton *b : {bntCancelar, bntOK})
        b->setAutoDefault(false);
    botoes->addWidget(bntCancelar);
    botoes->addWidget(bntOK);
    raiz->addLayout(botoes);

    connect(bntOK, &QPushButton::clicked, this, &TformModuloConfig::bntOKClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // logo.jpg is re-read into the preview whenever the first tab becomes current again.
    connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            mostrarImagem();
    });

    auto *enter = new EnterNaCaixa(this);
    // Line edits inside combo boxes are skipped here, because the combo loop below already treats
    // them through their combo.
    for (QCheckBox *c : findChildren<QCheckBox *>())
        c->installEventFilter(enter);
    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (!e->parentWidget() || !qobject_cast<QComboBox *>(e->parentWidget()))
            comportamentoCampo::campo(e);
    for (QComboBox *c : findChildren<QComboBox *>())
        comportamentoCampo::campo(c);
    // This runs after the loop above, which also applied campo to this read-only group-name field.
    comportamentoCampo::somenteLeitura(formClientesCadastro_GRUPO_TEXTO);
}

QLineEdit *TformModuloConfig::edit(const QString &chave)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(chave);
    e->setMaxLength(100); // what the settings table holds
    // QMap::insert replaces an earlier entry, so a key created twice keeps only its last control.
    m_controles.insert(chave, e);
    return e;
}

QComboBox *TformModuloConfig::lista(const QString &chave, const QStringList &itens)
{
    auto *c = new QComboBox(this);
    c->setObjectName(chave);
    // The list is editable so that a value outside it can be typed and stored; NoInsert keeps
    // typed text out of the item list.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(itens);
    // This is the same 100-character cap that edit puts on plain fields.
    c->lineEdit()->setMaxLength(100);
    m_controles.insert(chave, c);
    return c;
}

QWidget *TformModuloConfig::paginaPrincipal()
{
    auto *p = new QWidget(this);
    auto *g = new QGridLayout(p);

    auto *exib = frame(QStringLiteral("Exibição da Tela Principal"), p);
    auto *le = new QVBoxLayout(exib);
    formPrincipal_MENU_BOTOES = new QCheckBox(QStringLiteral("Exibir menu rápido (Botões na Tela Principal)"), exib);
    formPrincipal_MENU_BOTOES->setObjectName(QStringLiteral("formPrincipal_MENU_BOTOES"));
    formPrincipal_AVISOS = new QCheckBox(QStringLiteral("Exibir Avisos Úteis na Tela Principal"), exib);
    formPrincipal_AVISOS->setObjectName(QStringLiteral("formPrincipal_AVISOS"));
    le->addWidget(formPrincipal_MENU_BOTOES);
    le->addWidget(formPrincipal_AVISOS);

    auto *outras = frame(QStringLiteral("Outras Configurações:"), p);
    auto *lo = new QVBoxLayout(outras);
    auto caixa = [outras, lo](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, outras);
        c->setObjectName(QString::fromLatin1(nome));
        // The boxes start checked, and carregar then sets the INI-backed ones from the file.
        c->setChecked(true);
        lo->addWidget(c);
        return c;
    };
    ChecaSomBemVindo = caixa("ChecaSomBemVindo", QStringLiteral("Tocar Som de \"Bem Vindo\"?"));
    ChecaSomConexao = caixa("ChecaSomConexao", QStringLiteral("Tocar Som de \"Conexão\"?"));
    ChecaPeguntarBackup = caixa("ChecaPeguntarBackup", QStringLiteral("Perguntar se deseja fazer backup ao fechar?"));
    // This box is built like the INI boxes but is left out of the click loop below, because it is
    // a database key saved only on confirmation.
    formPrincipal_BACKUP_AO_FECHAR =
        caixa("formPrincipal_BACKUP_AO_FECHAR", QStringLiteral("Fazer cópia de segurança ao fechar o programa"));
    // These three write to the INI file immediately, so Cancel does not undo them. clicked fires
    // only on user action, so carregar's setChecked does not rewrite them.
    for (QCheckBox *c : {ChecaSomBemVindo, ChecaSomConexao, ChecaPeguntarBackup})
        connect(c, &QCheckBox::clicked, this, [c](bool marcado) { uIni::gravar(kOutras, c->objectName(), simNao(marcado)); });

    auto *auto_ = frame(QStringLiteral("AutoLogin (Não pedirá senha para entrar)"), p);
    auto *la = new QFormLayout(auto_);
    ChecaAutoLogin = new QCheckBox(QStringLiteral("Habilitar o AutoLogin para Funcionário:"), auto_);
    ChecaAutoLogin->setObjectName(QStringLiteral("ChecaAutoLogin"));
    ed_funcionario_nome = new QComboBox(auto_);
    ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
    ed_funcionario_nome->setEditable(true);
    ed_funcionario_nome->setInsertPolicy(QComboBox::NoInsert);
    maiusculas(ed_funcionario_nome->lineEdit());
    ed_funcionario_senha = new QLineEdit(auto_);
    ed_funcionario_senha->setObjectName(QStringLiteral("ed_funcionario_senha"));
    ed_funcionario_senha->setEchoMode(QLineEdit::Password);
    maiusculas(ed_funcionario_senha);
    la->addRow(ChecaAutoLogin, ed_funcionario_nome);
    la->addRow(QStringLiteral("Senha deste Funcionário:"), ed_funcionario_senha);
    // Turning auto-login on writes only the flag; the name and token come from the handlers below.
    // Turning it off resets the name to "**" and blanks the password and the token.
    connect(ChecaAutoLogin, &QCheckBox::clicked, this, [](bool marcado) {
        uIni::gravar(kAuto, QStringLiteral("Habilitado"), simNao(marcado));
        if (!marcado) {
            uIni::gravar(kAuto, QStringLiteral("Funcionario"), QStringLiteral("**"));
            uIni::gravar(kAuto, QStringLiteral("Senha"), QString());
            uIni::gravar(kAuto, QStringLiteral("Token"), QString());
        }
    });
    // The INI file keeps no password: the right password of the employee named gets a token
    // bound to this machine and to him; another name needs his password again.
    connect(ed_funcionario_nome, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        // carregar changes this text several times while refilling the combo; without this guard
        // each change would rewrite the name and wipe the token.
        if (m_carregando)
            return;
        // A different name invalidates the old token and clears the password field, so that
        // employee's password has to be typed again.
        uIni::gravar(kAuto, QStringLiteral("Funcionario"), t);
        uIni::gravar(kAuto, QStringLiteral("Token"), QString());
        ed_funcionario_senha->clear();
        m_senhaPendente = false;
    });
    // textEdited fires only for typing, so clearing the field in code never marks a password as
    // pending.
    connect(ed_funcionario_senha, &QLineEdit::textEdited, this, [this] { m_senhaPendente = true; });
    // editingFinished covers leaving the field or pressing Enter in it; done covers closing the
    // window while the field still has focus.
    connect(ed_funcionario_senha, &QLineEdit::editingFinished, this, &TformModuloConfig::gravarLoginAutomatico);

    auto *imagem = frame(QStringLiteral("Imagen de Fundo:"), p);
    auto *li = new QVBoxLayout(imagem);
    bntTrocarImagem = new QPushButton(QStringLiteral("Alterar a Imagem de Fundo?"), imagem);
    bntTrocarImagem->setObjectName(QStringLiteral("bntTrocarImagem"));
    bntTrocarImagem->setAutoDefault(false);
    ImagemFundoWeb = new QLabel(imagem);
    ImagemFundoWeb->setObjectName(QStringLiteral("ImagemFundoWeb"));
    ImagemFundoWeb->setFixedSize(240, 150);
    // Any picture is stretched to the fixed 240×150 preview.
    ImagemFundoWeb->setScaledContents(true);
    ImagemFundoWeb->setFrameShape(QFrame::StyledPanel);
    li->addWidget(bntTrocarImagem);
    li->addWidget(ImagemFundoWeb);
    connect(bntTrocarImagem, &QPushButton::clicked, this, &TformModuloConfig::bntTrocarImagemClick);

    auto *pix = frame(QStringLiteral("PIX (impresso nos carnês):"), p);
    auto *lx = new QFormLayout(pix);
    // The PIX fields are not registered in m_controles; bntOKClick validates the key before
    // storing it.
    formConfig_PIX_CHAVE = new QLineEdit(pix);
    formConfig_PIX_CHAVE->setObjectName(chavePixChave);
    formConfig_PIX_CHAVE->setMaxLength(100);
    formConfig_PIX_CIDADE = new QLineEdit(pix);
    formConfig_PIX_CIDADE->setObjectName(chavePixCidade);
    formConfig_PIX_CIDADE->setMaxLength(100);
    lx->addRow(QStringLiteral("Chave PIX:"), formConfig_PIX_CHAVE);
    lx->addRow(QStringLiteral("Cidade do recebedor:"), formConfig_PIX_CIDADE);

    g->addWidget(exib, 0, 0);
    g->addWidget(outras, 1, 0);
    g->addWidget(auto_, 2, 0);
    g->addWidget(imagem, 0, 1, 2, 1);
    g->addWidget(pix, 2, 1);
    return p;
}

QWidget *TformModuloConfig::paginaPesquisas()
{
    auto *p = new QWidget(this);
    auto *g = new QGridLayout(p);
    auto *grupos = frame(QStringLiteral("Grupos/Categorias"), p);
    auto *l1 = new QFormLayout(grupos);
    // Every list on this page comes from lista, so all of them are loaded and saved through
    // chavesTexto.
    l1->addRow(QStringLiteral("Clientes - Campo:"), lista("formClientesGrupos_ORDENAR", {"CÓDIGO", "NOME"}));

    auto *forma = frame(QStringLiteral("Pesquisas (Forma Padrão)"), p);
    auto *l2 = new QFormLayout(forma);
    l2->addRow(QStringLiteral("Contas À Pagar:"),
               lista("formPagar_SELECT_INICIAL", {"TODAS", "À PAGAR", "ATRASADAS", "VENCENDO HOJE"}));
    l2->addRow(QStringLiteral("Contas À Receber:"),
               lista("formReceber_SELECT_INICIAL", {"TODAS", "À RECEBER", "ATRASADAS", "VENCENDO HOJE"}));
    l2->addRow(QStringLiteral("Livro do Caixa"),
               lista("formCaixaLivro_PESQUISA_PADRAO", {"DATA", "DOCUMENTO", "OBSERVAÇÕES"}));

    auto *campos = frame(QStringLiteral("Pesquisas (Campos Padrões)"), p);
    auto *l3 = new QFormLayout(campos);
    l3->addRow(QStringLiteral("Clientes - Campo Padrão:"), lista("formClientesPesquisa_CAMPO", kCamposClientes));
    l3->addRow(QStringLiteral("Clientes - Ordenar por:"), lista("formClientesPesquisa_ORDENAR", kCamposClientes));
    l3->addRow(QStringLiteral("de Forma:"), lista("formClientesPesquisa_FORMA", kFormas));
    l3->addRow(QStringLiteral("Fornecedores - Campo Padrão"), lista("formFornecedoresPesquisa_CAMPO", kCamposFornecedores));
    l3->addRow(QStringLiteral("Fornecedores - Ordenar por:"), lista("formFornecedoresPesquisa_ORDENAR", kCamposFornecedores));
    l3->addRow(QStringLiteral("de Forma:"), lista("formFornecedoresPesquisa_FORMA", kFormas));
    l3->addRow(QStringLiteral("Funcionarios - Campo Padrão:"), lista("formFuncionariosPesquisa_CAMPO", kCamposFuncionarios));
    l3->addRow(QStringLiteral("Funcionarios - Ordenar por:"), lista("formFuncionariosPesquisa_ORDENAR", kCamposFuncionarios));
    l3->addRow(QStringLiteral("de Forma:"), lista("formFuncionariosPesquisa_FORMA", kFormas));

    g->addWidget(grupos, 0, 0);
    g->addWidget(forma, 1, 0);
    // The defaults frame spans three rows on the right, and stretching row 2 keeps the two left
    // frames at the top.
    g->addWidget(campos, 0, 1, 3, 1);
    g->setRowStretch(2, 1);
    return p;
}

QWidget *TformModuloConfig::paginaCadastros()
{
    auto *p = new QWidget(this);
    auto *g = new QGridLayout(p);

    auto *cli = frame(QStringLiteral("Cadastro de Clientes"), p);
    auto *l1 = new QFormLayout(cli);
    auto *grupo = new QHBoxLayout;
    // Only the group code is a stored key; the name beside it is looked up by grupoMudou and is
    // never saved.
    QLineEdit *ed_grupo = edit("formClientesCadastro_GRUPO");
    ed_grupo->setMaximumWidth(70);
    formClientesCadastro_GRUPO_TEXTO = new QLineEdit(cli);
    formClientesCadastro_GRUPO_TEXTO->setObjectName(QStringLiteral("formClientesCadastro_GRUPO_TEXTO"));
    formClientesCadastro_GRUPO_TEXTO->setReadOnly(true);
    formClientesCadastro_GRUPO_TEXTO->setFocusPolicy(Qt::NoFocus);
    grupo->addWidget(ed_grupo);
    grupo->addWidget(formClientesCadastro_GRUPO_TEXTO);
    l1->addRow(QStringLiteral("Grupo/Categoria"), grupo);
    l1->addRow(QStringLiteral("Tipo de Casa"), lista("formClientesCadastro_CASA", {"PRÓPRIA", "ALUGADA", "REPÚBLICA", "PARENTES"}));
    l1->addRow(QStringLiteral("Salário"), edit("formClientesCadastro_SALARIO"));
    l1->addRow(QStringLiteral("Limite de Crédito (%)"), edit("formClientesCadastro_LIMITE"));
    l1->addRow(QStringLiteral("País"), edit("formClientesCadastro_PAIS"));
    l1->addRow(QStringLiteral("Estado"), lista("formClientesCadastro_ESTADO", kEstados));
    l1->addRow(QStringLiteral("Cidade"), edit("formClientesCadastro_CIDADE"));
    l1->addRow(QStringLiteral("CEP"), edit("formClientesCadastro_CEP"));
    l1->addRow(QStringLiteral("Bairro"), edit("formClientesCadastro_BAIRRO"));
    // setText also emits textChanged, so the group name is filled in when carregar loads the code.
    connect(ed_grupo, &QLineEdit::textChanged, this, &TformModuloConfig::grupoMudou);

    auto *forn = frame(QStringLiteral("Cadastro de Fornecedores"), p);
    auto *l2 = new QFormLayout(forn);
    l2->addRow(QStringLiteral("Bairro"), edit("formFornecedoresCadastro_BAIRRO"));
    l2->addRow(QStringLiteral("CEP"), edit("formFornecedoresCadastro_CEP"));
    l2->addRow(QStringLiteral("Cidade"), edit("formFornecedoresCadastro_CIDADE"));
    l2->addRow(QStringLiteral("Estado"), lista("formFornecedoresCadastro_ESTADO", kEstados));
    l2->addRow(QStringLiteral("País"), edit("formFornecedoresCadastro_PAIS"));

    auto *fun = frame(QStringLiteral("Cadastro de Funcionarios"), p);
    auto *l3 = new QFormLayout(fun);
    l3->addRow(QStringLiteral("Bairro"), edit("formFuncionariosCadastro_BAIRRO"));
    l3->addRow(QStringLiteral("CEP"), edit("formFuncionariosCadastro_CEP"));
    l3->addRow(QStringLiteral("Cidade"), edit("formFuncionariosCadastro_CIDADE"));
    l3->addRow(QStringLiteral("Estado"), lista("formFuncionariosCadastro_ESTADO", kEstados));
    l3->addRow(QStringLiteral("País"), edit("formFuncionariosCadastro_PAIS"));
    l3->addRow(QStringLiteral("Função (na loja)"), edit("formFuncionariosCadastro_FUNCAO"));
    l3->addRow(QStringLiteral("Salário"), edit("formFuncionariosCadastro_SALARIO"));

    g->addWidget(cli, 0, 0, 2, 1);
    g->addWidget(forn, 0, 1);
    g->addWidget(fun, 1, 1);
    return p;
}

QWidget *TformModuloConfig::paginaReceber()
{
    auto *p = new QWidget(this);
    auto *l = new QVBoxLayout(p);
    auto *encargos = frame(QStringLiteral("Encargos por Atraso (propostos ao receber e impressos nos carnês, promissórias e duplicatas):"), p);
    auto *lf = new QFormLayout(encargos);
    // camposEncargos builds and lays out the three charge fields; the pointers are kept for
    // carregar and bntOKClick.
    const TCamposEncargos c = camposEncargos(encargos, lf);
    ed_juros_atraso = c.juros;
    ed_multa_atraso = c.multa;
    ed_carencia_atraso = c.carencia;
    l->addWidget(encargos);

    auto *conciliacao = frame(QStringLiteral("Conciliação Bancária:"), p);
    auto *lc = new QFormLayout(conciliacao);
    ed_dias_conciliacao = new QLineEdit(conciliacao);
    // The objectName is the settings key, and carregar loads this field by it. Three characters
    // allow up to 999, but bntOKClick accepts only 0 to 365.
    ed_dias_conciliacao->setObjectName(uConfiguracoes::kChaveDiasConciliacao);
    ed_dias_conciliacao->setMaxLength(3);
    ed_dias_conciliacao->setToolTip(QStringLiteral("Uma linha do extrato que não diz o documento nem o nome só baixa uma parcela "
                                                   "que vence até este número de dias depois da data da linha."));
    lc->addRow(QStringLiteral("Dias antes do vencimento:"), ed_dias_conciliacao);
    l->addWidget(conciliacao);

    auto *parcelas = frame(QStringLiteral("Parcelamento:"), p);
    auto *lp = new QVBoxLayout(parcelas);
    formReceberParcelas_MULTIPLOS_005 = new QCheckBox(QStringLiteral("Parcelas em múltiplos de R$ 0,05"), parcelas);
    formReceberParcelas_MULTIPLOS_005->setObjectName(chaveMultiplos005);
    lp->addWidget(formReceberParcelas_MULTIPLOS_005);
    l->addWidget(parcelas);
    l->addStretch();
    return p;
}

void TformModuloConfig::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The dialog is centred over its parent before loading.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // A database failure leaves the fields as far as loading got, and m_carregando is reset so the
    // name handler works again.
    try {
        carregar();
    } catch (const EBancoErro &erro) {
        m_carregando = false;
        mensagem::erro(globais::tituloMensagemCurto(),
                       QStringLiteral("Não foi possível ler as configurações.") + mensagem::dadosTecnicos(erro.mensagem()));
    }
    // The preview is refreshed even when loading failed.
    mostrarImagem();
}

void TformModuloConfig::gravarLoginAutomatico()
{
    // m_senhaPendente makes the second of the two callers (editingFinished and done) do nothing
    // after the first, and m_carregando blocks the method during loading. An empty password only
    // drops the pending flag and leaves the INI file untouched.
    if (m_carregando || !m_senhaPendente)
        return;
    m_senhaPendente = false;
    if (ed_funcionario_senha->text().isEmpty())
        return;
    QString token;
    try {
        // The name is matched case-insensitively against the employees table.
        const QVariant codigo = TDataSet::valorUnico(
            formBanco->Banco(), QStringLiteral("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE UPPER(FUN_NOME) = UPPER(?)"),
            {ed_funcionario_nome->currentText()});
        // Only a confirmed password yields a token; an unknown name, a wrong password or a
        // swallowed database error leaves token empty.
        if (!codigo.isNull() && uSenhas::confere(codigo.toInt(), ed_funcionario_senha->text(), formBanco->Banco()))
            token = uSenhas::criarLoginAutomatico(codigo.toInt(), formBanco->Banco());
    } catch (const EBancoErro &) {
    }
    // Senha is always blanked and Token always overwritten, so a wrong password also removes any
    // earlier token.
    uIni::gravar(kAuto, QStringLiteral("Senha"), QString());
    uIni::gravar(kAuto, QStringLiteral("Token"), token);
    if (token.isEmpty())
        mensagem::aviso(QStringLiteral("Mensagem"), QStringLiteral("ATENÇÃO: Senha Incorreta!"));
}

void TformModuloConfig::done(int r)
{
    // A password typed and the window closed at once (Enter leaves the field only when it
    // has the focus) still becomes the token.
    gravarLoginAutomatico();
    // accept and reject both pass through done, so the pending-password check runs on every way
    // the dialog closes.
    QDialog::done(r);
}

void TformModuloConfig::carregar()
{
    // This is thrown so that showEvent reports a missing connection like any database error.
    if (!formBanco)
        throw EBancoErro(QStringLiteral("sem conexão com o banco de dados"));
    // The flag is set before any control is touched, and it is cleared at the end or, when an
    // exception escapes, by showEvent.
    m_carregando = true;
    TDataSet *q = formBanco->qConfiguracoes;
    // formBanco's shared qConfiguracoes is reopened with every row, ordered by key, before any
    // setting is read.
    q->close();
    q->setSQL(QStringLiteral("SELECT * FROM CONFIGURACOES ORDER BY CHAVE"));
    q->open();

    for (QCheckBox *c : {ChecaSomBemVindo, ChecaSomConexao, ChecaPeguntarBackup})
        c->setChecked(uIni::ler(kOutras, c->objectName()) != QLatin1String("nao"));
    const bool autoLogin = uIni::ler(kAuto, QStringLiteral("Habilitado")) == QLatin1String("sim");
    ChecaAutoLogin->setChecked(autoLogin);
    ed_funcionario_nome->setCurrentText(autoLogin ? uIni::ler(kAuto, QStringLiteral("Funcionario")) : QString());
    ed_funcionario_senha->clear();

    for (const QString &k : chavesTexto())
        porTexto(m_controles.value(k), uConfiguracoes::consultar(k));
    // Only the exact text "true" checks these boxes, so a missing or empty value means unchecked.
    formPrincipal_MENU_BOTOES->setChecked(uConfiguracoes::consultar(chavesSimNao().at(0)) == QLatin1String("true"));
    formPrincipal_AVISOS->setChecked(uConfiguracoes::consultar(chavesSimNao().at(1)) == QLatin1String("true"));
    formPrincipal_BACKUP_AO_FECHAR->setChecked(uConfiguracoes::consultar(chaveBackupAoFechar) == QLatin1String("true"));
    formConfig_PIX_CHAVE->setText(uConfiguracoes::consultar(chavePixChave));
    formConfig_PIX_CIDADE->setText(uConfiguracoes::consultar(chavePixCidade));
    // These four fields are loaded by their objectName, which is their settings key.
    for (QLineEdit *e : {ed_juros_atraso, ed_multa_atraso, ed_carencia_atraso, ed_dias_conciliacao})
        e->setText(uConfiguracoes::consultar(e->objectName()));
    // The default is reversed here: anything but "false", empty included, leaves the 0,05
    // multiples option on.
    formReceberParcelas_MULTIPLOS_005->setChecked(uConfiguracoes::consultar(chaveMultiplos005) != QLatin1String("false"));

    TDataSet f(formBanco->Banco(), QStringLiteral("qNomesFuncionarios"));
    f.setSQL(QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS ORDER BY FUN_CODIGO"));
    f.open();
    // clear() also empties the edit text, so the saved name is put back only after the list has
    // been refilled.
    ed_funcionario_nome->clear();
    // Employee names are listed in code order, exactly as stored; gravarLoginAutomatico matches
    // them regardless of case.
    for (f.first(); !f.eof(); f.next())
        ed_funcionario_nome->addItem(f.fieldTexto(QStringLiteral("FUN_NOME")));
    ed_funcionario_nome->setCurrentText(uIni::ler(kAuto, QStringLiteral("Funcionario")));
    m_carregando = false;
}

// An empty code clears the name, a number is looked up and its group name shown in capitals, and
// database errors are swallowed, leaving the name unchanged. For example, "7" becomes 7 and shows
// group 7's name, or blanks the name if no group has that id.
void TformModuloConfig::grupoMudou()
{
    const QString t = textoDe(m_controles.value(QStringLiteral("formClientesCadastro_GRUPO"))).trimmed();
    if (t.isEmpty()) {
        formClientesCadastro_GRUPO_TEXTO->clear();
        return;
    }
    bool ok = false;
    const int codigo = t.toInt(&ok);
    if (!ok || !formBanco)
        return; // not a code: the name stays as it was
    try {
        TDataSet q(formBanco->Banco(), QStringLiteral("qGrupoNome"));
        q.setSQL(QStringLiteral("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO WHERE CLI_GRUPO_ID = ?"), {codigo});
        q.open();
        // eof straight after open means no group has that id.
        formClientesCadastro_GRUPO_TEXTO->setText(q.eof() ? QString() : q.fieldTexto(QStringLiteral("CLI_GRUPO_NOME")).toUpper());
    } catch (const EBancoErro &) {
    }
}

void TformModuloConfig::mostrarImagem()
{
    // A new QPixmap is loaded on each call; a missing or unreadable logo.jpg gives a null pixmap
    // and an empty preview.
    ImagemFundoWeb->setPixmap(QPixmap(ambiente::pastaPrograma() + QStringLiteral("logo.jpg")));
}

void TformModuloConfig::bntTrocarImagemClick()
{
    const QString origem = ambiente::arquivoAbrir(this, QStringLiteral("TrocaImagem"), QString(),
                                                  QStringLiteral("Arquivo de Imagem JPEG (*.jpg)"));
    // An empty result means the user cancelled; a file that no longer exists is ignored too.
    if (origem.isEmpty() || !QFileInfo::exists(origem))
        return;
    const QString logo = ambiente::pastaPrograma() + QStringLiteral("logo.jpg");
    bool ok = true;
    // Choosing the current picture itself keeps it; otherwise the old one goes only once the new one is whole.
    if (QFileInfo(origem).canonicalFilePath() != QFileInfo(logo).canonicalFilePath()) {
        const QString novo = logo + QStringLiteral(".novo");
        // QFile::copy does not overwrite, so any leftover .novo file is removed first.
        QFile::remove(novo);
        ok = QFile::copy(origem, novo);
        if (ok) {
            // QFile::rename refuses an existing target, so the old logo is removed just before the
            // rename.
            QFile::remove(logo);
            ok = QFile::rename(novo, logo);
        }
        // On failure the partial copy is dropped, and the error message below is shown.
        if (!ok)
            QFile::remove(novo);
    }
    if (!ok) {
        mensagem::erro(globais::tituloMensagemCurto(), QStringLiteral("Falha ao selecionar imagem! Tente novamente!"));
        return;
    }
    mostrarImagem();
    mensagem::informacao(globais::tituloMensagemCurto(), QStringLiteral("Imagem alterada com sucesso!"));
    // formInicial can be null; when it exists, its background label gets the new picture at once.
    if (formInicial)
        formInicial->ImgFundo->setPixmap(QPixmap(logo));
}

TformModuloConfig::TCamposEncargos TformModuloConfig::camposEncargos(QWidget *pai, QFormLayout *l)
{
    // Each field's objectName is its settings key, which is what carregar uses to fill it.
    auto campo = [pai](const QString &chave) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(chave);
        e->setMaxLength(12);
        return e;
    };
    TCamposEncargos c{campo(uConfiguracoes::kChaveJurosAtraso), campo(uConfiguracoes::kChaveMultaAtraso),
                      campo(uConfiguracoes::kChaveCarenciaAtraso)};
    l->addRow(QStringLiteral("Juros por mês (%):"), c.juros);
    l->addRow(QStringLiteral("Multa (%, no máximo 2,00):"), c.multa);
    l->addRow(QStringLiteral("Dias de carência:"), c.carencia);
    return c;
}

namespace {
// The three charges read; false with a message naming the first that does not.
bool lerEncargos(const TformModuloConfig::TCamposEncargos &c, qint64 *juros, qint64 *multa, int *carencia, bool avisar)
{
    // With avisar false, gravarEncargos can re-parse silently after conferirEncargos has already
    // warned. With avisar true, the warning is shown and focus goes to the bad field.
    auto recusar = [avisar](QLineEdit *e, const QString &texto) {
        if (avisar) {
            mensagem::aviso(globais::tituloMensagemCurto(), texto);
            e->setFocus();
        }
        return false;
    };
    // The charges are parsed by uReceberCalculos, so the multa limit below is compared on the same
    // scale as kMultaMaxima.
    if (!uReceberCalculos::lerPercentual(c.juros->text(), juros))
        return recusar(c.juros, QStringLiteral("Informe os juros por mês em porcentagem, por exemplo 1,00."));
    if (!uReceberCalculos::lerPercentual(c.multa->text(), multa))
        return recusar(c.multa, QStringLiteral("Informe a multa em porcentagem, por exemplo 2,00."));
    // Above what the consumer code allows.
    if (*multa > uReceberCalculos::kMultaMaxima)
        return recusar(c.multa, QStringLiteral("A multa por atraso não pode passar de 2,00 % (Código de Defesa do Consumidor)."));
    const QString dias = c.carencia->text().trimmed();
    // ok starts true only for an empty field, which means 0 days; otherwise toInt decides. For
    // example, "" gives 0 and is accepted, "30" gives 30, and "-1", "400" or "abc" are refused.
    bool ok = dias.isEmpty();
    *carencia = dias.isEmpty() ? 0 : dias.toInt(&ok);
    if (!ok || *carencia < 0 || *carencia > 365)
        return recusar(c.carencia, QStringLiteral("Informe os dias de carência: um número de 0 a 365."));
    return true;
}
} // namespace

// This only validates, warning about and focusing the first bad field; the parsed values are
// thrown away.
bool TformModuloConfig::conferirEncargos(const TCamposEncargos &c)
{
    qint64 juros = 0, multa = 0;
    int carencia = 0;
    return lerEncargos(c, &juros, &multa, &carencia, true);
}

// Returns the keys that could not be stored. The list is also empty when the fields do not parse,
// so callers must run conferirEncargos first, as bntOKClick does.
QStringList TformModuloConfig::gravarEncargos(const TCamposEncargos &c)
{
    qint64 juros = 0, multa = 0;
    int carencia = 0;
    if (!lerEncargos(c, &juros, &multa, &carencia, false))
        return {};
    QStringList falharam;
    const auto gravar = [&falharam](QLineEdit *e, const QString &valor, const QString &chave) {
        // A blank field stores an empty value instead of the parsed value's text; otherwise the
        // normalised text from uReceberCalculos is stored, not what was typed.
        if (!uConfiguracoes::gravar(e->text().trimmed().isEmpty() ? QString() : valor, chave))
            falharam << chave;
    };
    gravar(c.juros, uReceberCalculos::percentualTexto(juros), uConfiguracoes::kChaveJurosAtraso);
    gravar(c.multa, uReceberCalculos::percentualTexto(multa), uConfiguracoes::kChaveMultaAtraso);
    gravar(c.carencia, QString::number(carencia), uConfiguracoes::kChaveCarenciaAtraso);
    return falharam;
}

bool TformModuloConfig::conferirChavePix(QLineEdit *campo, QString *chave)
{
    // An empty or all-blank field passes with chave left empty, so saving removes the stored key.
    // Otherwise tipoChave classifies the text and fills chave, which bntOKClick then shows and
    // stores.
    chave->clear();
    // A key of no kind would print codes no bank reads (or none at all): refused before anything is stored.
    if (!campo->text().trimmed().isEmpty() && funcaoPix::tipoChave(campo->text(), chave) == funcaoPix::TipoChave::Invalida) {
        mensagem::aviso(globais::tituloMensagemCurto(), funcaoPix::mensagemChaveInvalida());
        campo->setFocus();
        return false;
    }
    return true;
}

void TformModuloConfig::bntOKClick()
{
    QString chavePix;
    const TCamposEncargos encargos{ed_juros_atraso, ed_multa_atraso, ed_carencia_atraso};
    // Validation runs in a fixed order: PIX key, charges, then reconciliation days. The first
    // failure returns with the dialog still open and nothing stored.
    if (!conferirChavePix(formConfig_PIX_CHAVE, &chavePix) || !conferirEncargos(encargos))
        return;
    bool diasConciliacaoOk = false;
    const int diasConciliacao = ed_dias_conciliacao->text().trimmed().toInt(&diasConciliacaoOk);
    // A blank field is allowed and saved empty; otherwise the value must be an integer from 0 to
    // 365. For example, "" passes with 0 but stores "", "10" stores "10", and "-3" or "x" gives
    // the warning.
    if ((!diasConciliacaoOk && !ed_dias_conciliacao->text().trimmed().isEmpty()) || diasConciliacao < 0 || diasConciliacao > 365) {
        mensagem::aviso(globais::tituloMensagemCurto(),
                        QStringLiteral("Informe os dias antes do vencimento da conciliação bancária: um número de 0 a 365."));
        ed_dias_conciliacao->setFocus();
        return;
    }
    // Every key is tried; one that could not be stored is named, and success is not claimed.
    QStringList falharam;
    const auto gravar = [&falharam](const QString &valor, const QString &chave) {
        if (!uConfiguracoes::gravar(valor, chave))
            falharam << chave;
    };
    // Text keys are stored as they are shown, including text typed into an editable list that is
    // not one of its items.
    for (const QString &k : chavesTexto())
        gravar(textoDe(m_controles.value(k)), k);
    gravar(ed_dias_conciliacao->text().trimmed().isEmpty() ? QString() : QString::number(diasConciliacao),
           uConfiguracoes::kChaveDiasConciliacao);
    // The charge keys that failed to store are added to the same failure list.
    falharam << gravarEncargos(encargos);
    // The field now shows the normalised key that is about to be stored.
    formConfig_PIX_CHAVE->setText(chavePix);
    gravar(chavePix, chavePixChave);
    gravar(formConfig_PIX_CIDADE->text(), chavePixCidade);
    // The fourth pair is the 0,05 multiples option from the Contas à Receber tab; all four are
    // stored as "true" or "false".
    const QList<QPair<QString, QCheckBox *>> simNao{{chavesSimNao().at(0), formPrincipal_MENU_BOTOES},
                                                    {chavesSimNao().at(1), formPrincipal_AVISOS},
                                                    {chaveBackupAoFechar, formPrincipal_BACKUP_AO_FECHAR},
                                                    {chaveMultiplos005, formReceberParcelas_MULTIPLOS_005}};
    for (const auto &p : simNao)
        gravar(p.second->isChecked() ? QStringLiteral("true") : QStringLiteral("false"), p.first);
    // The dialog stays open on any failure so the user can retry; the keys that succeeded are
    // already stored.
    if (!falharam.isEmpty()) {
        mensagem::erro(globais::tituloMensagemCurto(),
                       QStringLiteral("Não foi possível salvar a configuração \"%1\". Tente novamente.")
                           .arg(falharam.join(QStringLiteral("\", \""))));
        return;
    }
    mensagem::informacao(globais::tituloMensagemCurto(), QStringLiteral("Suas preferências foram salvas com sucesso!"));
    // accept goes through done, which gives a still-pending password its chance to become a token.
    accept();
}
