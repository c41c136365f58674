/*
 * Runs the login dialog. preparar loads employee names from formBanco->qFuncionarios into the
 * editable combo, creates a missing employee table, adds the default employee to an empty one and
 * may start a single-shot auto-login timer. bntEntrarClick locates the typed name in that open
 * dataset, checks the password or INI token through uSenhas, refuses blocked employees and on
 * success fills sessao, sets login and closes. The flags abandonada, reiniciando and bancoNovo
 * carry preparar's outcome to showEvent and the static openers, which call preparar first.
 * closeEvent and reject refuse to end the dialog before a login; reject gives way once it is
 * abandoned.
 */
#include "core/uModuloLogin.h"

#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uModuloContato.h"
#include "core/uServicos.h"
#include "dados/uSenhas.h"
#include "platform/comportamentoCampo.h"
#include "helpers/funcaoVersaoExe.h"
#include "platform/uAmbiente.h"
#include "platform/uDebugLog.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace {
// INI section and key names shared by preparar, tokenDoIni, desabilitarAutoLoginIni and
// contarAcesso; preparar compares the kHabilitado value with "sim".
const QString kAutoLogin = QStringLiteral("Auto_Login");
const QString kHabilitado = QStringLiteral("Habilitado");
const QString kOutras = QStringLiteral("Outras_Config");

// The default employee is inserted with code 1 while the generator may still be
// at 0: move it past the highest code so the next employee does not get 1 again.
void ajustarGerador()
{
    try {
        TDataSet *q = formBanco->qExecuta;
        q->close();
        q->setSQL(QStringLiteral("SELECT GEN_ID(gen_funcionarios_id, 0) AS ATUAL, "
                                 "(SELECT MAX(FUN_CODIGO) FROM FUNCIONARIOS) AS MAIOR FROM RDB$DATABASE"));
        q->open();
        // GEN_ID with a step of 0 reads the generator's current value without moving it.
        const qlonglong atual = q->field(QStringLiteral("ATUAL")).toLongLong();
        const qlonglong maior = q->field(QStringLiteral("MAIOR")).toLongLong();
        q->close();
        // Example: generator at 0 and highest code 1 gives a step of 1, so the trigger's next
        // gen_id(...,1) yields 2 instead of colliding with code 1.
        if (maior <= atual)
            return;
        // A positive step advances the generator by exactly maior - atual; the query is opened
        // only for that side effect and its result is discarded.
        q->setSQL(QStringLiteral("SELECT GEN_ID(gen_funcionarios_id, CAST(? AS BIGINT)) FROM RDB$DATABASE"), {maior - atual});
        q->open();
        q->close();
    } catch (const EBancoErro &) {
    }
}

// Called after a failed attempt; preparar only auto-logs in when this key reads "sim", so the next
// start waits for typed input.
void desabilitarAutoLoginIni()
{
    uIni::gravar(kAutoLogin, kHabilitado, QStringLiteral("nao"));
}
} // namespace

// setText inside textChanged fires the signal again; the equality check ends that second round.
// The cursor is clamped to the new length because upper-casing can change it and setText moves the
// cursor to the end.
void TformModuloLogin::forcarMaiusculas(QLineEdit *campo)
{
    QObject::connect(campo, &QLineEdit::textChanged, campo, [campo](const QString &t) {
        const QString m = t.toUpper();
        if (m == t)
            return;
        const int cursor = campo->cursorPosition();
        campo->setText(m);
        campo->setCursorPosition(qMin(cursor, m.size()));
    });
}

// Code 1 is fixed here, not taken from the generator; ajustarGerador moves the generator past it
// and conferir treats code 1 as holding every permission.
QString TformModuloLogin::sqlFuncionarioPadrao()
{
    return QStringLiteral("INSERT INTO \"FUNCIONARIOS\" (\"FUN_CODIGO\",\"FUN_NOME\",\"FUN_SEXO\",\"FUN_SENHA\",\"FUN_STATUS\") "
                          "VALUES (1,'FUNCIONARIO PADRAO',0,'486',1);");
}

QString TformModuloLogin::sqlCriarTabela()
{
    // Each row is {column name, SQL type}; the loop below quotes each name and puts a comma after
    // every row but the last.
    static const char *const colunas[][2] = {
        {"FUN_CODIGO", "integer PRIMARY KEY"}, {"FUN_NOME", "varchar(100)"},     {"FUN_SEXO", "varchar(9)"},
        {"FUN_CIVIL", "varchar(25)"},          {"FUN_DOC_FIN", "varchar(19)"},   {"FUN_DOC_ID", "varchar(25)"},
        {"FUN_NASCIMENTO", "date"},            {"FUN_TELEFONE", "varchar(15)"},  {"FUN_FAX", "varchar(15)"},
        {"FUN_CELULAR", "varchar(15)"},        {"FUN_EMAIL", "varchar(100)"},    {"FUN_CADASTRO", "date"},
        {"FUN_ALTERACAO", "date"},             {"FUN_LOGADOURO", "varchar(100)"}, {"FUN_NUMERO", "varchar(15)"},
        {"FUN_COMPLEMENTO", "varchar(25)"},    {"FUN_BAIRRO", "varchar(100)"},   {"FUN_CEP", "varchar(11)"},
        {"FUN_CIDADE", "varchar(100)"},        {"FUN_ESTADO", "varchar(50)"},    {"FUN_PAIS", "varchar(50)"},
        {"FUN_FUNCAO", "varchar(100)"},        {"FUN_SALARIO", "decimal(15, 2)"}, {"FUN_ADMISSAO", "date"},
        {"FUN_CARTEIRA", "varchar(20)"},       {"FUN_PIS", "varchar(20)"},       {"FUN_SENHA", "varchar(128)"},
        {"FUN_OBS", "blob sub_type 1"},        {"FUN_STATUS", "integer"},
    };
    QStringList l;
    l << QStringLiteral("CREATE TABLE \"FUNCIONARIOS\" (");
    // The row count comes from the array size, so adding a row needs no change to the loop.
    const int n = int(sizeof colunas / sizeof colunas[0]);
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("\"%1\" %2%3").arg(QString::fromLatin1(colunas[i][0]), QString::fromLatin1(colunas[i][1]),
                                                i + 1 < n ? QStringLiteral(",") : QString());
    l << QStringLiteral(")");
    return l.join(QLatin1Char('\n'));
}

// The trigger fills FUN_CODIGO from gen_funcionarios_id only when an insert leaves it null, so the
// default employee's explicit code 1 never advances the generator, which is why ajustarGerador
// exists.
QString TformModuloLogin::sqlCriarGatilho()
{
    return QStringList{QStringLiteral("CREATE TRIGGER \"FUNCIONARIOS_BI\""),
                       QStringLiteral("ACTIVE"),
                       QStringLiteral("BEFORE INSERT"),
                       QStringLiteral("POSITION 0"),
                       QStringLiteral("ON \"FUNCIONARIOS\""),
                       QStringLiteral("as"),
                       QStringLiteral("begin"),
                       QStringLiteral("if (new.fun_codigo is null) then"),
                       QStringLiteral("new.fun_codigo = gen_id(gen_funcionarios_id,1);"),
                       QStringLiteral("end")}
        .join(QLatin1Char('\n'));
}

TformModuloLogin::TformModuloLogin(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formModuloLogin"));
    setWindowTitle(QStringLiteral(".:: Login ::."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Funcionário:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Senha:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setText(QStringLiteral("Se estiver tendo algum problema com o uso do programa, envie um e-mail para: ")
                    + uServicos::emailSuporte()
                    + QStringLiteral(" que responderemos o mais rápido possível."));

    ed_funcionario = new QComboBox(this);
    ed_funcionario->setObjectName(QStringLiteral("ed_funcionario"));
    ed_funcionario->setEditable(true);
    // Typed names are never added to the list; the combo only offers the names loaded by
    // carregarFuncionarios.
    ed_funcionario->setInsertPolicy(QComboBox::NoInsert);
    ed_funcionario->setToolTip(QStringLiteral("Nome do Funcionario"));
    ed_funcionario->lineEdit()->setPlaceholderText(QStringLiteral("Nome do Funcionario"));
    ed_funcionario->setMinimumWidth(280);
    // Both fields upper-case their text; tokenDoIni upper-cases a stored password for the same
    // reason.
    forcarMaiusculas(ed_funcionario->lineEdit());
    comportamentoCampo::cores(ed_funcionario);
    ed_funcionario->installEventFilter(this);
    // The filter goes on the line edit too, because Return typed into an editable combo reaches
    // its line edit.
    ed_funcionario->lineEdit()->installEventFilter(this);

    ed_senha = new QLineEdit(this);
    ed_senha->setObjectName(QStringLiteral("ed_senha"));
    ed_senha->setEchoMode(QLineEdit::Password);
    ed_senha->setToolTip(QStringLiteral("Digite sua senha"));
    ed_senha->setPlaceholderText(QStringLiteral("Digite sua senha"));
    forcarMaiusculas(ed_senha);
    comportamentoCampo::cores(ed_senha);
    ed_senha->installEventFilter(this);

    bntEntrar = new QPushButton(QStringLiteral("Entrar"), this);
    bntEntrar->setObjectName(QStringLiteral("bntEntrar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    // With auto-default off, Return clicks no button; eventFilter alone decides what Return does.
    bntEntrar->setAutoDefault(false);
    bntCancelar->setAutoDefault(false);
    connect(bntEntrar, &QPushButton::clicked, this, &TformModuloLogin::bntEntrarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &TformModuloLogin::bntCancelarClick);

    TimerAutoLogin = new QTimer(this);
    TimerAutoLogin->setObjectName(QStringLiteral("TimerAutoLogin"));
    // Single-shot and 12 ms: the automatic login runs from the event loop after the dialog is up,
    // not inside preparar.
    TimerAutoLogin->setInterval(12);
    TimerAutoLogin->setSingleShot(true);
    connect(TimerAutoLogin, &QTimer::timeout, this, &TformModuloLogin::TimerAutoLoginTimer);

    auto *g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(ed_funcionario, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(ed_senha, 1, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(bntEntrar);
    b->addWidget(bntCancelar);
    g->addLayout(b, 2, 0, 1, 2);
    g->addWidget(Label3, 3, 0, 1, 2);
    Label3->setMaximumWidth(380);
    g->setSizeConstraint(QLayout::SetFixedSize);
}

// Return in the name field moves focus to the password; Return in the password submits. Returning
// true consumes the key so it goes no further.
bool TformModuloLogin::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == ed_funcionario || o == ed_funcionario->lineEdit()) {
                ed_senha->setFocus();
                return true;
            }
            if (o == ed_senha) {
                bntEntrarClick();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Reopens qFuncionarios, refills the combo with every FUN_NOME and restores the typed text,
// because clear() also empties the edit text. The dataset is left open on its first row, which
// bntEntrarClick and tokenDoIni need for locate. Errors from open reach the caller, where preparar
// catches EBancoErro.
bool TformModuloLogin::carregarFuncionarios()
{
    TDataSet *q = formBanco->qFuncionarios;
    q->close();
    q->open();
    const QString texto = ed_funcionario->currentText();
    ed_funcionario->clear();
    for (q->first(); !q->eof(); q->next())
        ed_funcionario->addItem(q->fieldTexto(QStringLiteral("FUN_NOME")));
    q->first();
    ed_funcionario->setEditText(texto);
    return true;
}

// Reached when the employee list cannot be read on a connected database. It checks the catalogue
// for a user table named FUNCIONARIOS; if found, or if even that query fails, it gives up.
// Otherwise it creates the table, trigger and default employee, moves the generator and asks for a
// restart. Every path sets abandonada.
void TformModuloLogin::repararTabela(const QString &erroLeitura)
{
    bool existe = true;
    try {
        TDataSet *q = formBanco->qExecuta;
        q->close();
        q->setSQL(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'FUNCIONARIOS' "
                                 "AND RDB$VIEW_BLR IS NULL AND (RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL) "
                                 "ORDER BY RDB$RELATION_NAME"));
        q->open();
        existe = !q->isEmpty();
        q->close();
    } catch (const EBancoErro &) {
        existe = true; // nothing can be read at all: give up as below
    }
    if (existe) {
        // The table is there but cannot be read: the start-up ends without a login.
        abandonada = true;
        return;
    }
    try {
        TDataSet *q = formBanco->qExecuta2;
        // The trigger and the insert both need the table, so the statements run in this order.
        for (const QString &sql : {sqlCriarTabela(), sqlCriarGatilho(), sqlFuncionarioPadrao()}) {
            q->close();
            q->setSQL(QString());
            q->setSQL(sql);
            q->execSQL();
        }
    } catch (const EBancoErro &) {
        mensagem::erro(globais::tituloMensagemSimples(),
                       QStringLiteral("#2307 - ANTEÇÃO: Seu banco de dados foi conectado. Porém não estamos conseguindo ler a "
                                      "tabela FUNCIONARIOS. Certifique-se se o banco de dados selecionado é realmente um "
                                      "Banco de Dados do PROGRAMA. Reveja suas configurações...\n\nDados técnicos do erro: \" ")
                           + erroLeitura + QLatin1Char('"'));
        // The connection settings window opens only when one was registered; the dialog is
        // abandoned either way.
        if (uConexao::janelaConfiguracaoConexao())
            uConexao::janelaConfiguracaoConexao()();
        abandonada = true;
        return;
    }
    ajustarGerador();
    // A failure to reopen the list is ignored, since the program restarts regardless.
    try {
        formBanco->qFuncionarios->close();
        formBanco->qFuncionarios->open();
    } catch (const EBancoErro &) {
    }
    mensagem::simples(globais::tituloMensagemSimples(),
                      QStringLiteral("O programa será reiniciado para criação da tabela de funcionários."));
    // reiniciando makes preparar stop the auto-login timer; abandonada makes showEvent or the
    // opener end the dialog without a login.
    reiniciando = true;
    uServicos::reiniciar();
    abandonada = true;
}

// Runs once: the static openers and showEvent both call it, and m_preparada turns the second call
// into a no-op.
void TformModuloLogin::preparar()
{
    if (m_preparada)
        return;
    m_preparada = true;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setWindowTitle(QStringLiteral(".:: ") + globais::tituloPrograma + QLatin1Char(' ') + funcaoVersaoExe::versaoExe()
                   + QStringLiteral(" - Login ::."));
    login = false;

    // The employee list; a table that cannot be read is repaired or the window gives up.
    try {
        if (!formBanco)
            throw EBancoErro(QStringLiteral("O banco de dados não está conectado."));
        carregarFuncionarios();
    } catch (const EBancoErro &e) {
        // A lost connection cannot be repaired, so only a connected database with an unreadable
        // table goes to repararTabela.
        if (!formBanco || !formBanco->conectado()) {
            abandonada = true;
            return;
        }
        // repararTabela always leaves abandonada set, so the prefill steps below are skipped.
        repararTabela(e.mensagem());
        return;
    }

    // A table without employees is a database just created: it gets the default administrator,
    // who logs in at once; nothing needs a restart.
    try {
        // isOpen guards the case where the list could not be loaded; a failure in this block
        // leaves bancoNovo false and carries on to the prefill.
        if (formBanco->qFuncionarios->isOpen() && formBanco->qFuncionarios->isEmpty()) {
            TDataSet *q = formBanco->qExecuta;
            q->close();
            q->setSQL(sqlFuncionarioPadrao());
            q->execSQL();
            // The default password is kept as every other one is.
            uSenhas::converterSenhas(formBanco->Banco());
            ajustarGerador();
            carregarFuncionarios();
            bancoNovo = true;
        }
    } catch (const EBancoErro &) {
    }

    // Prefill for the automatic login: the INI file keeps the employee's name and a token of
    // this machine, never a password.
    if (uIni::ler(kAutoLogin, kHabilitado) == QLatin1String("sim")) {
        ed_funcionario->setEditText(uIni::ler(kAutoLogin, QStringLiteral("Funcionario")));
        // m_token must be loaded before the timer fires, because bntEntrarClick uses it when the
        // password field is empty.
        m_token = tokenDoIni();
        ed_senha->clear();
        TimerAutoLogin->start();
    } else {
        // Without automatic login, the default employee is prefilled and logged in by the timer
        // only while its password still matches uSenhas::senhaPadrao; otherwise the timer stays
        // stopped and the user types.
        bool padrao = false;
        try {
            TDataSet *q = formBanco->qExecuta;
            q->close();
            q->setSQL(QStringLiteral("SELECT \"FUN_CODIGO\" FROM \"FUNCIONARIOS\" WHERE \"FUN_NOME\" = 'FUNCIONARIO PADRAO'"));
            q->open();
            const QVariant codigo = q->isEmpty() ? QVariant() : q->field(QStringLiteral("FUN_CODIGO"));
            q->close();
            padrao = codigo.isValid() && uSenhas::confere(codigo.toInt(), uSenhas::senhaPadrao(), formBanco->Banco());
        } catch (const EBancoErro &) {
        }
        if (padrao) {
            ed_funcionario->setEditText(QStringLiteral("FUNCIONARIO PADRAO"));
            // A non-empty password field makes bntEntrarClick check it with uSenhas::confere, not
            // with a token.
            ed_senha->setText(QStringLiteral("486"));
            TimerAutoLogin->start();
        } else {
            TimerAutoLogin->stop();
        }
    }
    // This process is about to be ended by the restart script: no login in it.
    if (reiniciando)
        TimerAutoLogin->stop();
}

// preparar here only does work for a dialog no opener prepared. An abandoned dialog is ended
// through QDialog::done, which skips the reject override that refuses without a login; the
// zero-delay timer lets the show finish first.
void TformModuloLogin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ed_funcionario->setFocus();
    preparar();
    if (abandonada)
        QTimer::singleShot(0, this, [this] { QDialog::done(QDialog::Rejected); });
}

// Under a user switch the timer still fires, but no login is attempted.
void TformModuloLogin::TimerAutoLoginTimer()
{
    TimerAutoLogin->stop();
    if (!Desabilitar_AutoLogin)
        bntEntrarClick();
}

void TformModuloLogin::bntEntrarClick()
{
    TDataSet *q = formBanco ? formBanco->qFuncionarios : nullptr;
    bool achou = false;
    try {
        // Found in the open list, ignoring case: the typed name never reaches SQL.
        achou = q && q->isOpen() && q->locate(QStringLiteral("FUN_NOME"), ed_funcionario->currentText(), true);
    } catch (const EBancoErro &) {
        achou = false;
    }
    if (!achou) {
        // At start-up a failed attempt switches the automatic login off in the INI; a user switch
        // leaves the INI untouched.
        if (!Desabilitar_AutoLogin)
            desabilitarAutoLoginIni();
        mensagem::aviso(globais::tituloMensagemSimples(),
                        QStringLiteral("Nenhum funcionário foi encontrado com este nome!\n\nSe precisar de ajuda envie um "
                                       "e-mail para: ")
                            + uServicos::emailSuporte());
        ed_funcionario->setFocus();
        return;
    }
    bool confere = false;
    try {
        const int codigo = q->field(QStringLiteral("FUN_CODIGO")).toInt();
        // The automatic login's token opens only the employee and the machine it was made for.
        confere = ed_senha->text().isEmpty() && !m_token.isEmpty()
                      ? uSenhas::loginAutomatico(codigo, m_token, formBanco->Banco())
                      : uSenhas::confere(codigo, ed_senha->text(), formBanco->Banco());
    } catch (const EBancoErro &) {
        confere = false;
    }
    if (!confere) {
        mensagem::simples(globais::tituloMensagemSimples(), QStringLiteral("ATENÇÃO: Senha Incorreta!"));
        if (!Desabilitar_AutoLogin)
            desabilitarAutoLoginIni();
        ed_senha->setFocus();
        return;
    }
    const QVariant status = q->field(QStringLiteral("FUN_STATUS"));
    // A null FUN_STATUS counts as active; only an explicit 0 blocks, and login stays false so the
    // dialog cannot be closed.
    if (!status.isNull() && status.toInt() == 0) {
        login = false;
        mensagem::aviso(globais::tituloMensagemSimples(),
                        QStringLiteral("ATENÇÃO: Você está bloqueado. Fale com seu Gerente ou Pessoa responsável pelo sistema!"));
        return;
    }
    // Built from the dataset's current row, the one locate found.
    sessao = TSessao(formBanco->Banco(), q->field(QStringLiteral("FUN_CODIGO")).toInt(), q->fieldTexto(QStringLiteral("FUN_NOME")),
                     formBanco->descricaoConexao());
    login = true;
    // login is set before this point so that close() below gets past closeEvent.
    contarAcesso();
    if (uIni::ler(kOutras, QStringLiteral("ChecaSomBemVindo")) != QLatin1String("nao"))
        ambiente::tocarSom(ambiente::pastaPrograma() + QStringLiteral("bemvindo.wav"));
    close();
}

QString TformModuloLogin::tokenDoIni()
{
    const QString token = uIni::ler(kAutoLogin, QStringLiteral("Token"));
    // Typed into the password field, it was taken in capitals.
    const QString senha = uIni::ler(kAutoLogin, QStringLiteral("Senha")).toUpper();
    // A user switch leaves the INI file as it is.
    if (senha.isEmpty() || senha == QLatin1String("**") || Desabilitar_AutoLogin)
        return token;
    // Past the early return, the stored password is always erased and the token replaced by novo,
    // which stays empty when the name is not found, the password does not match or the database
    // fails.
    QString novo;
    try {
        TDataSet *q = formBanco->qFuncionarios;
        // The name is the one saved in the INI, matched ignoring case like a typed one.
        if (q->isOpen() && q->locate(QStringLiteral("FUN_NOME"), uIni::ler(kAutoLogin, QStringLiteral("Funcionario")), true)) {
            const int codigo = q->field(QStringLiteral("FUN_CODIGO")).toInt();
            if (uSenhas::confere(codigo, senha, formBanco->Banco()))
                novo = uSenhas::criarLoginAutomatico(codigo, formBanco->Banco());
        }
    } catch (const EBancoErro &) {
    }
    uIni::gravar(kAutoLogin, QStringLiteral("Senha"), QString());
    uIni::gravar(kAutoLogin, QStringLiteral("Token"), novo);
    return novo;
}

// Increments Acessos in the INI; a non-numeric value or a failed write resets it to 0. The value
// is read back, and any count ending in 0 shows a thank-you message and the contact window: 9
// becomes 10 and shows them, 10 becomes 11 and does not.
void TformModuloLogin::contarAcesso()
{
    bool ok = false;
    const int acessos = uIni::ler(kOutras, QStringLiteral("Acessos")).trimmed().toInt(&ok);
    if (!ok || !uIni::gravar(kOutras, QStringLiteral("Acessos"), QString::number(acessos + 1))) {
        uIni::gravar(kOutras, QStringLiteral("Acessos"), QStringLiteral("0"));
        return;
    }
    if (!uIni::ler(kOutras, QStringLiteral("Acessos")).endsWith(QLatin1Char('0')))
        return;
    const QString t = globais::tituloPrograma;
    mensagem::informacao(
        globais::tituloMensagemCurto(),
        QStringLiteral("Olá ") + sessao.usuarioNome() + QStringLiteral(", tudo bem? Obrigado por está usando o \"") + t
            + QStringLiteral("\", ficamos muito agradecidos por isso.") + QLatin1Char('\n') + QStringLiteral("Para que o \"")
            + t
            + QStringLiteral("\" se torne um programa cada vez melhor, pedimos que colabore com os nossos desenvolvedores "
                             "enviando suas opniões.")
            + QStringLiteral("\n\n") + QStringLiteral("VOCÊ PODE ENVIAR:\n")
            + QStringLiteral("Qualquer erro que o programa estiver apresentando.\n")
            + QStringLiteral("Sua sugestão para melhorar ainda mais o programa\n")
            + QStringLiteral("Elogios, Críticas, Dúvidas ou Pedidos de Suporte\n\n")
            + QStringLiteral("Faremos tudo para responder o mais rápido possível, para isso informe corretamente seu e-mail."));
    TformModuloContato::mostrar(this);
}

// Every close is ignored while nobody is logged in; the successful path in bntEntrarClick sets
// login before calling close().
void TformModuloLogin::closeEvent(QCloseEvent *e)
{
    if (!login) {
        mensagem::simples(globais::tituloMensagemSimples(), QStringLiteral("Não logado..."));
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Escape and QDialog's own close handling end up here; without a login the dialog stays open
// unless it was abandoned.
void TformModuloLogin::reject()
{
    if (!login && !abandonada) {
        mensagem::simples(globais::tituloMensagemSimples(), QStringLiteral("Não logado..."));
        return;
    }
    QDialog::reject();
}

// Cancel does not close the dialog: it shows the support address and asks ambiente to end the
// program.
void TformModuloLogin::bntCancelarClick()
{
    mensagem::aviso(globais::tituloMensagemSimples(),
                    QStringLiteral("ATENÇÃO: Precisando de ajuda, para qualquer problema, envie um e-mail para: ")
                        + uServicos::emailSuporte() + QStringLiteral(" que responderemos assim que possível."));
    ambiente::encerrarPrograma();
}

// preparar runs before the modal loop so bancoNovo and abandonada are known first; an abandoned
// dialog is never shown. A session is returned only when login was set.
std::optional<TSessao> TformModuloLogin::mostrarInicio(QWidget *pai, bool *bancoNovo)
{
    debugLog(QStringLiteral("Eu vou chamar o formulário de LOGIN padrão do framework"));
    TformModuloLogin f(pai);
    f.preparar();
    if (bancoNovo)
        *bancoNovo = f.bancoNovo;
    if (f.abandonada)
        return std::nullopt;
    executarModal(&f);
    return f.login ? std::optional<TSessao>(f.sessao) : std::nullopt;
}

// Desabilitar_AutoLogin is set before preparar, so tokenDoIni leaves the INI as it is and failed
// attempts do not switch the automatic login off.
std::optional<TSessao> TformModuloLogin::trocarUsuario(QWidget *pai)
{
    TformModuloLogin f(pai);
    f.Desabilitar_AutoLogin = true;
    f.preparar();
    if (f.abandonada)
        return std::nullopt;
    executarModal(&f);
    return f.login ? std::optional<TSessao>(f.sessao) : std::nullopt;
}
