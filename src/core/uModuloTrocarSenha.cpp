/*
 * Lets the logged-in employee change his own password. The dialog checks the current password
 * first, then that the new one is not empty, then that it was typed the same twice, and only then
 * writes it through uSenhas. trocar runs the dialog modally and reports through the trocada flag.
 * The file also registers trocar as the launcher for "MenuTrocarSenha".
 */
#include "core/uModuloTrocarSenha.h"

#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uModuloLogin.h"
#include "dados/uDataSet.h"
#include "dados/uSenhas.h"
#include "platform/comportamentoCampo.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TformModuloTrocarSenha::TformModuloTrocarSenha(const TSessao &sessao, QWidget *pai) : QDialog(pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloTrocarSenha"));
    setWindowTitle(QStringLiteral(".:: Alterar Minha Senha ::."));
    // All three fields are masked and forced to upper case like the login fields, so a password
    // saved here compares equal to what the login window sends.
    auto campo = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(220);
        // Typed as the login window types them.
        TformModuloLogin::forcarMaiusculas(e);
        comportamentoCampo::cores(e);
        return e;
    };
    ed_senha_atual = campo("ed_senha_atual");
    ed_senha_nova = campo("ed_senha_nova");
    ed_senha_confirmar = campo("ed_senha_confirmar");
    bntConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    bntConfirmar->setObjectName(QStringLiteral("bntConfirmar"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    connect(bntConfirmar, &QPushButton::clicked, this, &TformModuloTrocarSenha::bntConfirmarClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *f = new QFormLayout(this);
    f->addRow(QStringLiteral("Senha atual:"), ed_senha_atual);
    f->addRow(QStringLiteral("Nova senha:"), ed_senha_nova);
    f->addRow(QStringLiteral("Confirme a nova senha:"), ed_senha_confirmar);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(bntConfirmar);
    b->addWidget(bntCancelar);
    f->addRow(b);
    f->setSizeConstraint(QLayout::SetFixedSize);
}

void TformModuloTrocarSenha::bntConfirmarClick()
{
    const QString titulo = globais::tituloMensagemSimples();
    try {
        // Each failed check shows a warning, puts focus on the field at fault and leaves the
        // dialog open. For example, "ABC" against "ABD" fails the third check, and focus goes to
        // the confirmation field.
        if (!m_sessao.logado() || !uSenhas::confere(m_sessao.usuario(), ed_senha_atual->text(), m_sessao.conexao())) {
            mensagem::aviso(titulo, QStringLiteral("ATENÇÃO: Senha inválida. Você precisa digitar a senha do funcionario que "
                                                   "estiver logado!"));
            ed_senha_atual->setFocus();
            return;
        }
        if (ed_senha_nova->text().isEmpty()) {
            mensagem::aviso(titulo, QStringLiteral("Informe a nova senha."));
            ed_senha_nova->setFocus();
            return;
        }
        if (ed_senha_nova->text() != ed_senha_confirmar->text()) {
            mensagem::aviso(titulo, QStringLiteral("A confirmação não é igual à nova senha."));
            ed_senha_confirmar->setFocus();
            return;
        }
        // A database error here, or in the check above, lands in the catch. trocada then stays
        // false and the dialog stays open.
        uSenhas::gravar(m_sessao.usuario(), ed_senha_nova->text(), m_sessao.conexao());
    } catch (const EBancoErro &e) {
        mensagem::erro(titulo, QStringLiteral("Não foi possível alterar a senha.") + mensagem::dadosTecnicos(e.mensagem()));
        return;
    }
    // Set only after gravar returned, so trocar reports true only for a password that was written.
    trocada = true;
    mensagem::informacao(titulo, QStringLiteral("Senha alterada com sucesso!"));
    accept();
}

// Returns false when the user cancels or closes the window.
bool TformModuloTrocarSenha::trocar(QWidget *pai, const TSessao &sessao)
{
    TformModuloTrocarSenha f(sessao, pai);
    executarModal(&f);
    return f.trocada;
}

// The launcher ignores the result of trocar.
TQ_REGISTRAR_LANCADOR("MenuTrocarSenha", [](QWidget *pai, const TSessao &sessao) { TformModuloTrocarSenha::trocar(pai, sessao); })
