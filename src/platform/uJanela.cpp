/*
 * Guards the closing of editing windows. The close box and reject() both pass through podeFechar.
 * Unless `fechar` is set, it asks the question and calls descartar on Yes. It then calls aoFechar
 * and remembers the approval, so a later call in the same close goes through without asking again
 * or calling aoFechar twice.
 */
#include "platform/uJanela.h"

#include "platform/uMensagem.h"

#include <QCloseEvent>

TJanelaEdicao::TJanelaEdicao(QWidget *pai) : QDialog(pai) {}

QString TJanelaEdicao::perguntaCancelar()
{
    return QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!");
}

bool TJanelaEdicao::podeFechar()
{
    if (m_aprovado)
        return true;
    if (!fechar) {
        if (!mensagem::pergunta(QStringLiteral("Mensagem"), pergunta()))
            return false;
        descartar();
    }
    aoFechar();
    m_aprovado = true;
    return true;
}

void TJanelaEdicao::closeEvent(QCloseEvent *e)
{
    if (!podeFechar()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TJanelaEdicao::reject()
{
    if (podeFechar())
        QDialog::reject();
}
