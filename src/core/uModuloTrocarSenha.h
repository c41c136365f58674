#pragma once
// The logged-in employee changes his own password, whatever keys he holds: the current
// password first, then the new one twice.
//
//   TformModuloTrocarSenha::trocar(pai, sessao);
#include "dados/uSessao.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TformModuloTrocarSenha : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloTrocarSenha(const TSessao &sessao, QWidget *pai = nullptr);

    // Shows the window through executarModal; true when the password was changed.
    static bool trocar(QWidget *pai, const TSessao &sessao);

    bool trocada = false;
    QLineEdit *ed_senha_atual, *ed_senha_nova, *ed_senha_confirmar;
    QPushButton *bntConfirmar, *bntCancelar;

private:
    void bntConfirmarClick();

    TSessao m_sessao;
};
