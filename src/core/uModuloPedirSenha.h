#pragma once
// Asks the current user's password again before a sensitive edit or deletion.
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

    // Creates the dialog, shows it through executarModal, returns `autorizado`.
    static bool confirmar(QWidget *pai, const TSessao &sessao);

    bool autorizado = false;
    QLineEdit *ed_senha;
    QPushButton *bntEntrar;
    QPushButton *bntCancelar;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void bntEntrarClick();
    void bntCancelarClick();

    TSessao m_sessao;
};
