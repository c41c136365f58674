#include "core/uModuloPedirSenha.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uModuloLogin.h"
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
    setObjectName(QStringLiteral("formModuloPedirSenha"));
    setWindowTitle(QStringLiteral("Entre com sua senha..."));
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

void TformModuloPedirSenha::showEvent(QShowEvent *e)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    autorizado = false;
    if (!windowTitle().contains(QStringLiteral(" - Funcionário: ")))
        setWindowTitle(windowTitle() + QStringLiteral(" - Funcionário: ") + QString::number(m_sessao.usuario()));
    QDialog::showEvent(e);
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
    // The typed text is bound as a value: quotes or SQL in it are only characters of a password.
    bool achou = false;
    try {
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
