#pragma once
// Asks the current user's password again before a sensitive edit or deletion; or, where no
// one is logged in to it, the name and password of an employee of a database who holds a key
// (before a restore over it, or before the program leaves it for another).
//
//   if (!TformModuloPedirSenha::confirmar(this, m_sessao)) return;   // refused or cancelled
#include "dados/uSessao.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TformModuloPedirSenha : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloPedirSenha(const TSessao &sessao, QWidget *pai = nullptr);

    // The name and password field, for an employee of the database on `conexao` who holds `acao`.
    TformModuloPedirSenha(const QString &conexao, const QString &acao, const QString &banco, QWidget *pai = nullptr);

    // Creates the dialog, shows it through executarModal, returns `autorizado`.
    static bool confirmar(QWidget *pai, const TSessao &sessao);
    // The same for an employee of the database on `conexao` (named `banco` to the user) holding `acao`.
    static bool autorizarNoBanco(QWidget *pai, const QString &conexao, const QString &acao, const QString &banco);

    enum class Resposta { Autorizado, SenhaInvalida, Bloqueado, SemPermissao };
    // Is `nome`/`senha` an employee of the database on `conexao` who holds `acao`? Only reads:
    // a database of a version before passwords were hashed is read by its own rules (passwords
    // as typed, MD5 tokens). Throws EBancoErro.
    // No employee to ask (the table empty or missing): the login would make the default one
    // for whoever comes, so nothing is protected by asking. Throws EBancoErro.
    static bool semFuncionarios(const QString &conexao);
    static Resposta conferir(const QString &conexao, const QString &nome, const QString &senha, const QString &acao);

    bool autorizado = false;
    QLineEdit *ed_funcionario = nullptr; // only when asking in a database
    QLineEdit *ed_senha;
    QPushButton *bntEntrar;
    QPushButton *bntCancelar;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void montar();
    void bntEntrarClick();
    void bntCancelarClick();

    TSessao m_sessao;
    QString m_conexao, m_acao; // asking in a database

};
