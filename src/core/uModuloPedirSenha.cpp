/*
 * Asks for a password in a small tool dialog, in one of two modes chosen by constructor. The
 * session mode checks the typed password against the logged-in user through uSenhas. The database
 * mode also asks for a name and, through conferir, looks for an employee of another connection who
 * holds a given permission. Both constructors call montar for the shared password row and buttons;
 * the database mode adds its rows below, and a set ed_funcionario marks that mode throughout.
 * confirmar and autorizarNoBanco run it modally and return autorizado.
 */
#include "core/uModuloPedirSenha.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uModuloLogin.h"
#include "core/uVersaoBanco.h"
#include "dados/uDataSet.h"
#include "dados/uPermissoesDados.h"
#include "dados/uSenhas.h"
#include "platform/comportamentoCampo.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

TformModuloPedirSenha::TformModuloPedirSenha(const TSessao &sessao, QWidget *pai) : QDialog(pai), m_sessao(sessao)
{
    setWindowTitle(QStringLiteral("Entre com sua senha..."));
    montar();
}

// montar must run first: it creates ed_senha and the grid layout that the extra rows 2 and 3 are
// added to, below its rows 0 and 1.
TformModuloPedirSenha::TformModuloPedirSenha(const QString &conexao, const QString &acao, const QString &banco, QWidget *pai)
    : QDialog(pai), m_conexao(conexao), m_acao(acao)
{
    setWindowTitle(QStringLiteral("Quem pode fazer isso neste banco de dados?"));
    ed_funcionario = new QLineEdit(this);
    ed_funcionario->setObjectName(QStringLiteral("ed_funcionario"));
    ed_funcionario->setPlaceholderText(QStringLiteral("Nome do Funcionario"));
    TformModuloLogin::forcarMaiusculas(ed_funcionario);
    comportamentoCampo::cores(ed_funcionario);
    auto *aviso = new QLabel(QStringLiteral("Banco de dados: %1\nInforme o nome e a senha de um funcionário deste banco de "
                                            "dados que tenha a permissão \"%2\".")
                                 .arg(banco, uPermissoes::rotulo(acao)),
                             this);
    aviso->setObjectName(QStringLiteral("lbAviso"));
    aviso->setWordWrap(true);
    montar();
    auto *g = static_cast<QGridLayout *>(layout());
    g->addWidget(aviso, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Funcionário:"), this), 3, 0);
    g->addWidget(ed_funcionario, 3, 1);
    // The name field comes before the password in tab order, although its row sits below.
    setTabOrder(ed_funcionario, ed_senha);
}

void TformModuloPedirSenha::montar()
{
    setObjectName(QStringLiteral("formModuloPedirSenha"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *rotulo = new QLabel(QStringLiteral("Senha:"), this);
    ed_senha = new QLineEdit(this);
    ed_senha->setObjectName(QStringLiteral("ed_senha"));
    ed_senha->setEchoMode(QLineEdit::Password);
    ed_senha->setPlaceholderText(QStringLiteral("Entre com sua senha..."));
    ed_senha->setToolTip(QStringLiteral("Entre com sua senha..."));
    ed_senha->setMinimumWidth(220);
    TformModuloLogin::forcarMaiusculas(ed_senha);
    comportamentoCampo::cores(ed_senha);
    ed_senha->installEventFilter(this);
    bntEntrar = new QPushButton(QStringLiteral("Confirmar"), this);
    bntEntrar->setObjectName(QStringLiteral("bntEntrar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    // With auto-default off Return clicks no button; eventFilter submits on Return in the password
    // field.
    bntEntrar->setAutoDefault(false);
    bntCancelar->setAutoDefault(false);
    connect(bntEntrar, &QPushButton::clicked, this, &TformModuloPedirSenha::bntEntrarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &TformModuloPedirSenha::bntCancelarClick);

    auto *g = new QGridLayout(this);
    g->addWidget(rotulo, 0, 0);
    g->addWidget(ed_senha, 0, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(bntEntrar);
    b->addWidget(bntCancelar);
    g->addLayout(b, 1, 0, 1, 2);
    g->setSizeConstraint(QLayout::SetFixedSize);
}

// autorizado is reset on every show. In session mode the user code is appended to the title, and
// the contains check keeps a later show from appending it twice.
void TformModuloPedirSenha::showEvent(QShowEvent *e)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    autorizado = false;
    if (!ed_funcionario && !windowTitle().contains(QStringLiteral(" - Funcionário: ")))
        setWindowTitle(windowTitle() + QStringLiteral(" - Funcionário: ") + QString::number(m_sessao.usuario()));
    QDialog::showEvent(e);
    if (ed_funcionario)
        ed_funcionario->setFocus();
    else
        ed_senha->setFocus();
}

bool TformModuloPedirSenha::eventFilter(QObject *o, QEvent *e)
{
    if (o == ed_senha && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            bntEntrarClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloPedirSenha::bntEntrarClick()
{
    // Database mode: the answer from conferir picks the message and whether the dialog stays open.
    if (ed_funcionario) {
        Resposta r = Resposta::SenhaInvalida;
        try {
            r = conferir(m_conexao, ed_funcionario->text(), ed_senha->text(), m_acao);
        } catch (const EBancoErro &e) {
            mensagem::erro(globais::tituloMensagemSimples(),
                           QStringLiteral("Não foi possível ler os funcionários deste banco de dados.")
                               + mensagem::dadosTecnicos(e.mensagem()));
            return;
        }
        // A wrong name or password keeps the dialog open for another try; a blocked employee or a
        // missing permission ends it rejected.
        switch (r) {
        case Resposta::Autorizado:
            autorizado = true;
            accept();
            return;
        case Resposta::SenhaInvalida:
            mensagem::aviso(globais::tituloMensagemSimples(),
                            QStringLiteral("ATENÇÃO: Funcionário ou senha inválidos neste banco de dados!"));
            ed_senha->clear();
            ed_funcionario->setFocus();
            return;
        case Resposta::Bloqueado:
            mensagem::aviso(globais::tituloMensagemSimples(),
                            QStringLiteral("ATENÇÃO: Você está bloqueado. Fale com seu Gerente ou Pessoa responsável pelo sistema!"));
            break;
        case Resposta::SemPermissao:
            mensagem::aviso(globais::tituloMensagemSimples(), uPermissoes::mensagemSemPermissao(m_acao));
            break;
        }
        autorizado = false;
        reject();
        return;
    }
    // The typed text is bound as a value: quotes or SQL in it are only characters of a password.
    bool achou = false;
    try {
        // Requires a logged-in session and checks against the session's own connection.
        achou = m_sessao.logado() && uSenhas::confere(m_sessao.usuario(), ed_senha->text(), m_sessao.conexao());
    } catch (const EBancoErro &) {
        achou = false;
    }
    if (achou) {
        autorizado = true;
        accept();
        return;
    }
    mensagem::aviso(globais::tituloMensagemSimples(),
                    QStringLiteral("ATENÇÃO: Senha inválida. Você precisa digitar a senha do funcionario que estiver logado!"));
    autorizado = false;
    ed_senha->setFocus();
}

void TformModuloPedirSenha::bntCancelarClick()
{
    autorizado = false;
    reject();
}

bool TformModuloPedirSenha::confirmar(QWidget *pai, const TSessao &sessao)
{
    TformModuloPedirSenha f(sessao, pai);
    executarModal(&f);
    return f.autorizado;
}

bool TformModuloPedirSenha::autorizarNoBanco(QWidget *pai, const QString &conexao, const QString &acao, const QString &banco)
{
    TformModuloPedirSenha f(conexao, acao, banco, pai);
    executarModal(&f);
    return f.autorizado;
}

TformModuloPedirSenha::Resposta TformModuloPedirSenha::conferir(const QString &conexao, const QString &nome,
                                                                const QString &senha, const QString &acao)
{
    // Passwords and tokens of the database's own version: whoever restores over an older
    // database proves himself by its rules, and nothing in it is converted before it is replaced.
    const bool antigo = uVersaoBanco::versao(conexao) < uVersaoBanco::versaoSenhasProtegidas;
    TDataSet q(conexao, QStringLiteral("qAutorizarNoBanco"));
    // Both sides are upper-cased and the name trimmed, so case and outer spaces do not matter.
    // Employees sharing a name are tried in code order.
    q.setSQL(QStringLiteral("SELECT FUN_CODIGO, FUN_SENHA, FUN_STATUS FROM FUNCIONARIOS WHERE UPPER(FUN_NOME) = UPPER(?) "
                            "ORDER BY FUN_CODIGO"),
             {nome.trimmed()});
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int codigo = q.field(QStringLiteral("FUN_CODIGO")).toInt();
        // In an old database the stored text is compared as it is, and an empty password never
        // matches; otherwise uSenhas checks it without writing anything back.
        const bool confere = antigo ? !senha.isEmpty() && q.fieldTexto(QStringLiteral("FUN_SENHA")) == senha
                                    : uSenhas::confereSemGravar(codigo, senha, conexao);
        if (!confere)
            continue;
        const QVariant status = q.field(QStringLiteral("FUN_STATUS"));
        // The first employee whose password matches decides the answer; later ones with the same
        // name are not tried.
        if (!status.isNull() && status.toInt() == 0)
            return Resposta::Bloqueado;
        // Code 1, the default employee, is authorised for every action.
        const bool tem = codigo == 1
            || (antigo ? uPermissoes::permissaoGravada(codigo, acao, conexao) == uPermissoes::tokenAntigo(codigo, acao)
                       : uPermissoes::funcionarioTem(codigo, acao, conexao));
        return tem ? Resposta::Autorizado : Resposta::SemPermissao;
    }
    // An unknown name and a wrong password give the same answer.
    return Resposta::SenhaInvalida;
}

// True when the table has no rows, and also when reading it fails with error code -204; any other
// database error is rethrown to the caller.
bool TformModuloPedirSenha::semFuncionarios(const QString &conexao)
{
    try {
        return TDataSet::valorUnico(conexao, QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS")).toInt() == 0;
    } catch (const EBancoErro &e) {
        if (e.codigo() == -204)
            return true;
        throw;
    }
}
