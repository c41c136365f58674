/*
 * Builds the first-run wizard from five pages whose ids follow the Pagina enum, so the wizard
 * moves through them in that order. Each page keeps its editors in public members, and the company
 * fields are bound to the dataset m_empresa on table EMPRESA. validateCurrentPage runs one check
 * per page on Next. gravar runs all the checks again, then writes in a fixed order: settings,
 * company row, password, auto-login INI keys, and the cash row. accept sets concluido only after
 * gravar succeeds, and reject cancels any company edit before closing.
 */
#include "registers/uAssistenteInicial.h"

#include "contas/uCaixa.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uLancadores.h"
#include "core/uModuloLogin.h"
#include "dados/uSenhas.h"
#include "helpers/funcaoMoeda.h"
#include "platform/comportamentoCampo.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cc = comportamentoCampo;

// Used both as the account of the opening cash row written by gravar and as the text that row
// shows.
const QString TformAssistenteInicial::contaSaldoInicial = QStringLiteral("SALDO INICIAL");

namespace {
// Employee 1 is the administrator: every key is his.
constexpr int kAdministrador = 1;

// Every message box of the wizard uses this short title.
QString titulo() { return globais::tituloMensagemCurto(); }

// Page explanations are long paragraphs, so each label wraps instead of widening the page.
QLabel *texto(const QString &t, QWidget *pai)
{
    auto *l = new QLabel(t, pai);
    l->setWordWrap(true);
    return l;
}
} // namespace

// The company dataset is created with the wizard as its parent, so it lives exactly as long as the
// wizard; it is named qEmpresa and set to table EMPRESA before paginaEmpresa opens it.
TformAssistenteInicial::TformAssistenteInicial(const TSessao &sessao, QWidget *pai)
    : QWizard(pai), m_sessao(sessao), m_empresa(new TDataSet(sessao.conexao(), QStringLiteral("qEmpresa"), this))
{
    m_empresa->setTabela(QStringLiteral("EMPRESA"));
    setObjectName(QStringLiteral("formAssistenteInicial"));
    setWindowTitle(QStringLiteral(".:: %1 - Primeiros Passos ::.").arg(globais::tituloPrograma));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setButtonText(QWizard::BackButton, QStringLiteral("< &Voltar"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Avançar >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Concluir"));
    setButtonText(QWizard::CancelButton, QStringLiteral("&Pular Assistente"));
    // Each wizard button gets a fixed object name, so other code can find it by name.
    const QPair<QWizard::WizardButton, const char *> botoes[] = {{QWizard::BackButton, "bntVoltar"},
                                                                  {QWizard::NextButton, "bntAvancar"},
                                                                  {QWizard::FinishButton, "bntConcluir"},
                                                                  {QWizard::CancelButton, "bntPular"}};
    for (const auto &b : botoes) {
        button(b.first)->setObjectName(QString::fromLatin1(b.second));
        // The page's own check says what is wrong once: a click does not first leave the field,
        // whose exit check would say it again. Alt and the underlined letter reach them.
        button(b.first)->setFocusPolicy(Qt::NoFocus);
    }

    // The page ids come from the Pagina enum in ascending order, and QWizard's default next page
    // is the next higher id.
    setPage(PaginaBoasVindas, paginaBoasVindas());
    setPage(PaginaEmpresa, paginaEmpresa());
    setPage(PaginaSenha, paginaSenha());
    setPage(PaginaCaixa, paginaCaixa());
    setPage(PaginaPix, paginaPix());
    setStartId(PaginaBoasVindas);
}

QWizardPage *TformAssistenteInicial::paginaBoasVindas()
{
    auto *p = new QWizardPage(this);
    p->setObjectName(QStringLiteral("paginaBoasVindas"));
    p->setTitle(QStringLiteral("Bem-vindo ao %1!").arg(globais::tituloPrograma));
    auto *l = new QVBoxLayout(p);
    l->addWidget(texto(
        QStringLiteral("O banco de dados da sua loja foi criado. Em quatro passos este assistente prepara o programa: "
                       "os dados da empresa, a senha do administrador, o saldo inicial do caixa, a chave PIX e os "
                       "encargos por atraso.\n\n"
                       "Tudo o que for informado aqui pode ser alterado depois, nos menus Cadastros e Ferramentas. "
                       "Se preferir fazer isso mais tarde, clique em \"Pular Assistente\": ele não aparece de novo e o "
                       "administrador continua sendo FUNCIONARIO PADRAO, com a senha 486."),
        p));
    l->addStretch();
    return p;
}

QWizardPage *TformAssistenteInicial::paginaEmpresa()
{
    auto *p = new QWizardPage(this);
    p->setObjectName(QStringLiteral("paginaEmpresa"));
    p->setTitle(QStringLiteral("Dados da Empresa"));
    p->setSubTitle(QStringLiteral("Aparecem nos carnês, promissórias, duplicatas e recibos. Os campos em rosa são "
                                  "obrigatórios; deixe todos em branco para preencher depois em Cadastros > Empresa..."));
    auto *l = new QVBoxLayout(p);
    auto *campos = new QWidget(p);
    // The subtitle is shown again as a wrapping label above the fields, so the whole instruction
    // stays readable.
    l->addWidget(texto(p->subTitle(), p));
    l->addWidget(campos);
    // The company fields are built inside their own container and bound to m_empresa; the returned
    // TCamposEmpresa gives access to the city, country and document editors that the checks use
    // later.
    empresa = TCamposEmpresa::montar(campos, m_empresa, this);
    try {
        // If opening fails, the error is reported and the page is still returned; m_empresa then
        // stays closed, and conferirEmpresa and gravar treat the company as left blank.
        empresa.abrir(m_empresa);
    } catch (const EBancoErro &e) {
        mensagem::erro(titulo(), QStringLiteral("Não foi possível ler os dados da empresa.") + mensagem::dadosTecnicos(e.mensagem()));
    }
    return p;
}

QWizardPage *TformAssistenteInicial::paginaSenha()
{
    auto *p = new QWizardPage(this);
    p->setObjectName(QStringLiteral("paginaSenha"));
    p->setTitle(QStringLiteral("Senha do Administrador"));
    auto *l = new QVBoxLayout(p);
    l->addWidget(texto(QStringLiteral("O administrador FUNCIONARIO PADRAO tem todas as permissões. Escolha a senha dele: "
                                      "depois disso a senha 486 deixa de valer. Cada funcionário cadastrado depois entra "
                                      "com o seu nome e a sua senha."),
                       p));
    auto *f = new QFormLayout;
    // Both password editors are built by this lambda the same way: masked, at most 20 characters,
    // with shared colours, and Enter moving to the next field.
    auto campo = [p](const char *nome) {
        auto *e = new QLineEdit(p);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(20);
        // Typed as the login window types them.
        TformModuloLogin::forcarMaiusculas(e);
        cc::cores(e);
        cc::enterProximo(e);
        return e;
    };
    ed_senha_nova = campo("ed_senha_nova");
    ed_senha_confirmar = campo("ed_senha_confirmar");
    f->addRow(QStringLiteral("Nova senha:"), ed_senha_nova);
    f->addRow(QStringLiteral("Confirme a nova senha:"), ed_senha_confirmar);
    l->addLayout(f);
    // Starts unticked, so auto-login is never turned on unless the user ticks it; gravar reads it
    // to decide whether to create a login token.
    ChecaAutoLogin = new QCheckBox(QStringLiteral("Entrar automaticamente como administrador neste computador, sem pedir a senha"), p);
    ChecaAutoLogin->setObjectName(QStringLiteral("ChecaAutoLogin"));
    ChecaAutoLogin->setChecked(false);
    l->addWidget(ChecaAutoLogin);
    l->addStretch();
    return p;
}

QWizardPage *TformAssistenteInicial::paginaCaixa()
{
    auto *p = new QWizardPage(this);
    p->setObjectName(QStringLiteral("paginaCaixa"));
    p->setTitle(QStringLiteral("Saldo Inicial do Caixa"));
    auto *l = new QVBoxLayout(p);
    l->addWidget(texto(QStringLiteral("Quanto dinheiro há no caixa ao começar a usar o programa? O livro do caixa começa com "
                                      "uma linha \"SALDO INICIAL\" deste valor, e todo saldo seguinte parte dele. Deixe 0,00 "
                                      "se o caixa começa vazio."),
                       p));
    auto *f = new QFormLayout;
    // Starts at "0,00", which gravar treats as no opening row at all.
    ed_saldo_inicial = new QLineEdit(QStringLiteral("0,00"), p);
    ed_saldo_inicial->setObjectName(QStringLiteral("ed_saldo_inicial"));
    cc::campoValor(ed_saldo_inicial, cc::EstiloValor::Simples, QStringLiteral("Saldo inicial"));
    // Wide enough for the longest amount the field is laid out for, plus 16 pixels of margin, so a
    // large value is never clipped.
    ed_saldo_inicial->setMinimumWidth(ed_saldo_inicial->fontMetrics().horizontalAdvance(QStringLiteral("-9.999.999.999.999,99")) + 16);
    // Defaults to today; gravar stamps the cash row with this date at midnight.
    ed_data_saldo = new QDateEdit(QDate::currentDate(), p);
    ed_data_saldo->setObjectName(QStringLiteral("ed_data_saldo"));
    ed_data_saldo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ed_data_saldo->setCalendarPopup(true);
    f->addRow(QStringLiteral("Saldo inicial (R$):"), ed_saldo_inicial);
    f->addRow(QStringLiteral("Data:"), ed_data_saldo);
    l->addLayout(f);
    l->addStretch();
    return p;
}

QWizardPage *TformAssistenteInicial::paginaPix()
{
    auto *p = new QWizardPage(this);
    p->setObjectName(QStringLiteral("paginaPix"));
    p->setTitle(QStringLiteral("PIX e Encargos por Atraso"));
    auto *l = new QVBoxLayout(p);
    l->addWidget(texto(QStringLiteral("A chave PIX é impressa com o código QR nos carnês, promissórias e duplicatas. Os "
                                      "encargos são propostos ao receber uma parcela em atraso e impressos nos documentos. "
                                      "Em branco, nada é cobrado; tudo pode ser mudado em Ferramentas > Configurações "
                                      "Gerais..."),
                       p));
    auto *pix = new QGroupBox(QStringLiteral("PIX (impresso nos carnês):"), p);
    auto *lx = new QFormLayout(pix);
    formConfig_PIX_CHAVE = new QLineEdit(pix);
    // The object names are the setting keys themselves, the same keys gravar later writes these
    // values under.
    formConfig_PIX_CHAVE->setObjectName(TformModuloConfig::chavePixChave);
    formConfig_PIX_CHAVE->setMaxLength(100);
    formConfig_PIX_CIDADE = new QLineEdit(pix);
    formConfig_PIX_CIDADE->setObjectName(TformModuloConfig::chavePixCidade);
    formConfig_PIX_CIDADE->setMaxLength(100);
    lx->addRow(QStringLiteral("Chave PIX:"), formConfig_PIX_CHAVE);
    lx->addRow(QStringLiteral("Cidade do recebedor:"), formConfig_PIX_CIDADE);
    l->addWidget(pix);
    auto *atraso = new QGroupBox(QStringLiteral("Encargos por Atraso:"), p);
    auto *la = new QFormLayout(atraso);
    // The late-charge editors (interest, fine and grace period) come from the settings module, so
    // this page and the settings form build and check them the same way.
    encargos = TformModuloConfig::camposEncargos(atraso, la);
    l->addWidget(atraso);
    // All five editors on the page get the same colours and Enter-to-next behaviour.
    for (QLineEdit *e : {formConfig_PIX_CHAVE, formConfig_PIX_CIDADE, encargos.juros, encargos.multa, encargos.carencia}) {
        cc::cores(e);
        cc::enterProximo(e);
    }
    l->addStretch();
    return p;
}

bool TformAssistenteInicial::validateCurrentPage()
{
    // Each page's check runs only when the user leaves it with Next or Finish; a false return
    // keeps the wizard on that page.
    switch (currentId()) {
    case PaginaEmpresa:
        if (!conferirEmpresa())
            return false;
        // The company's city is the PIX receiver's, unless one was typed there.
        if (formConfig_PIX_CIDADE->text().trimmed().isEmpty())
            formConfig_PIX_CIDADE->setText(empresa.ed_cidade->text().trimmed());
        // The city is copied only after the company check passes, so a refused page never changes
        // the PIX page.
        break;
    case PaginaSenha:
        if (!conferirSenha())
            return false;
        break;
    case PaginaCaixa:
        if (!conferirCaixa())
            return false;
        break;
    case PaginaPix: {
        // The normalised key is not used here; this call only checks it, and gravar checks it
        // again and stores the result.
        QString chave;
        if (!TformModuloConfig::conferirChavePix(formConfig_PIX_CHAVE, &chave) || !TformModuloConfig::conferirEncargos(encargos))
            return false;
        break;
    }
    default:
        break;
    }
    // Returns QWizard's own validation once this page's check has passed.
    return QWizard::validateCurrentPage();
}

bool TformAssistenteInicial::conferirEmpresa()
{
    // Nothing typed: the company is registered later.
    if (!m_empresa->isOpen() || !m_empresa->modificado())
        return true;
    // An empty country is stored as BRASIL before the required-field check, so the country never
    // blocks the save.
    if (empresa.ed_pais->text().trimmed().isEmpty())
        m_empresa->setField(QStringLiteral("EMP_PAIS"), QStringLiteral("BRASIL"));
    // The document editor's own check decides whether the CPF/CNPJ-style document is acceptable; a
    // refusal stops the save.
    if (!empresa.documento->verificar())
        return false;
    try {
        // Throws, with a readable text, when a required column is empty; that text becomes the
        // warning and the page stays.
        m_empresa->validarObrigatorios();
    } catch (const EBancoErro &e) {
        mensagem::aviso(titulo(), e.mensagem());
        return false;
    }
    return true;
}

bool TformAssistenteInicial::conferirSenha()
{
    // The checks run in order and only the first failure is reported: empty, then equal to the
    // program's default password, then a confirmation mismatch.
    const QString nova = ed_senha_nova->text();
    QString aviso;
    // Focus goes back to the new-password field, except on a mismatch, where the confirmation
    // field is the one to retype.
    QLineEdit *campo = ed_senha_nova;
    if (nova.isEmpty())
        aviso = QStringLiteral("Informe a nova senha.");
    else if (nova == uSenhas::senhaPadrao())
        aviso = QStringLiteral("A senha 486 é a senha padrão do programa: escolha outra.");
    else if (nova != ed_senha_confirmar->text()) {
        aviso = QStringLiteral("A confirmação não é igual à nova senha.");
        campo = ed_senha_confirmar;
    }
    if (aviso.isEmpty())
        return true;
    mensagem::aviso(titulo(), aviso);
    campo->setFocus();
    return false;
}

// An empty field counts as zero; otherwise the text must parse as money, for example "1.500,00"
// gives 150000 centavos. The value is handed back only when the caller asks for it, which gravar
// does and validateCurrentPage does not.
bool TformAssistenteInicial::conferirCaixa(TDinheiro *saldo)
{
    bool ok = false;
    const QString t = ed_saldo_inicial->text().trimmed();
    // ok stays false for empty text, so the error test below also checks for empty text and does
    // not reject an empty field.
    const TDinheiro v = t.isEmpty() ? TDinheiro() : funcaoMoeda::moedaParaDinheiro(t, &ok);
    if (!t.isEmpty() && !ok) {
        mensagem::aviso(titulo(), QStringLiteral("Informe o saldo inicial do caixa em reais, por exemplo 1.500,00."));
        ed_saldo_inicial->setFocus();
        return false;
    }
    if (saldo)
        *saldo = v;
    return true;
}

bool TformAssistenteInicial::gravar()
{
    TDinheiro saldo;
    QString chavePix;
    // Whatever a page holds is checked again: a page may have been passed over with Back.
    if (!conferirEmpresa() || !conferirSenha() || !conferirCaixa(&saldo)
        || !TformModuloConfig::conferirChavePix(formConfig_PIX_CHAVE, &chavePix)
        || !TformModuloConfig::conferirEncargos(encargos))
        return false;
    try {
        // Returns the keys of the late-charge settings that could not be stored; the two PIX
        // settings add their own keys to the same list.
        QStringList falharam = TformModuloConfig::gravarEncargos(encargos);
        for (const auto &[valor, chave] : {std::pair{chavePix, TformModuloConfig::chavePixChave},
                                           std::pair{formConfig_PIX_CIDADE->text().trimmed(), TformModuloConfig::chavePixCidade}})
            if (!uConfiguracoes::gravar(valor, chave))
                falharam << chave;
        // A setting not stored is named; nothing else is written and success is not claimed.
        if (!falharam.isEmpty()) {
            mensagem::erro(titulo(), QStringLiteral("Não foi possível salvar a configuração \"%1\". Tente novamente.")
                                         .arg(falharam.join(QStringLiteral("\", \""))));
            return false;
        }

        // The company row is written only when it was opened and something was typed into it, so a
        // blank page leaves the table as it was.
        if (m_empresa->isOpen() && m_empresa->modificado()) {
            // Lets the document editor adjust its column before the row is posted.
            empresa.documento->antesDeGravar();
            m_empresa->post();
            // Every print's frame reads the company from the data module.
            if (formBanco && formBanco->qEmpresa->isOpen())
                formBanco->qEmpresa->refresh();
            // A later failure and a second "Concluir" change the row written, never add one.
            m_empresa->edit();
        }

        // Through the one writer of passwords; the default one stops opening the program.
        uSenhas::gravar(kAdministrador, ed_senha_nova->text(), m_sessao.conexao());
        // The INI file keeps no password: a token bound to this machine and to him, when chosen.
        const QString autoLogin = QStringLiteral("Auto_Login");
        const bool automatico = ChecaAutoLogin->isChecked();
        // A token is created only when auto-login is ticked; otherwise an empty token is stored,
        // which clears any earlier one.
        const QString token = automatico ? uSenhas::criarLoginAutomatico(kAdministrador, m_sessao.conexao()) : QString();
        uIni::gravar(autoLogin, QStringLiteral("Habilitado"), automatico ? QStringLiteral("sim") : QStringLiteral("nao"));
        // Without auto-login the user name is written as "**".
        uIni::gravar(autoLogin, QStringLiteral("Funcionario"), automatico ? m_sessao.usuarioNome() : QStringLiteral("**"));
        // The INI password key is always written empty.
        uIni::gravar(autoLogin, QStringLiteral("Senha"), QString());
        uIni::gravar(autoLogin, QStringLiteral("Token"), token);
    } catch (const EBancoErro &e) {
        mensagem::erro(titulo(), QStringLiteral("Não foi possível salvar os dados.") + mensagem::dadosTecnicos(e.mensagem()));
        return false;
    }

    // Last, so that a failure before it never leaves a second opening row behind.
    if (saldo.centavos() != 0) {
        uCaixa::TLancamentoCaixa l;
        l.conta = contaSaldoInicial;
        l.quando = QDateTime(ed_data_saldo->date(), QTime(0, 0));
        if (saldo.positivo())
            l.entrada = saldo;
        else
            l.saida = TDinheiro::deCentavos(-saldo.centavos());
        l.forma = QStringLiteral("DINHEIRO");
        l.funcionario = m_sessao.usuario();
        l.obs = QStringLiteral("Saldo do caixa ao começar a usar o programa.");
        // The row is tagged with the opening-balance origin and carries the signed amount.
        l.origens = {{QString::fromLatin1(uCaixa::origem::kSaldoInicial), {}, {}, saldo, {}}};
        // Goes through the common posting path, which checks the session user's permission; a
        // refusal is shown as a warning with its own reason, and any other failure as an error
        // with the database text.
        const TResultado r = uContaOperacoes::novoLancamento(l, m_sessao);
        if (!r.ok) {
            if (r.motivo == TResultado::Motivo::SemPermissao)
                mensagem::aviso(titulo(), r.recusa);
            else
                mensagem::erro(titulo(), QStringLiteral("Não foi possível lançar o saldo inicial do caixa.")
                                             + mensagem::dadosTecnicos(r.erroBanco));
            return false;
        }
    }
    return true;
}

void TformAssistenteInicial::accept()
{
    // On any failure the wizard stays open with everything typed still in place, so the user can
    // correct it and press Concluir again.
    if (!gravar())
        return;
    // Set only here, after every write succeeded; callers read it to tell a finished wizard from a
    // skipped one.
    concluido = true;
    QWizard::accept();
}

void TformAssistenteInicial::reject()
{
    // Skipped: nothing typed here is kept.
    if (m_empresa->isOpen())
        m_empresa->cancel();
    QWizard::reject();
}

// Registers the wizard under the name "AssistenteInicial"; each launch builds a new wizard for the
// given session and parent and runs it modally.
TQ_REGISTRAR_LANCADOR("AssistenteInicial", [](QWidget *pai, const TSessao &sessao) {
    TformAssistenteInicial f(sessao, pai);
    executarModal(&f);
})
