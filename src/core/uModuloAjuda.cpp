/*
 * Builds a resizable help dialog whose only content is a margin-free TNavegador. Each time the
 * dialog is shown, the browser is pointed at ajuda.html in the program folder.
 */
#include "core/uModuloAjuda.h"

#include "core/uNavegador.h"
#include "platform/uAmbiente.h"

#include <QVBoxLayout>

TformModuloAjuda::TformModuloAjuda(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formModuloAjuda"));
    setWindowTitle(QStringLiteral(".:: Índice de Ajuda ::."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(792, 566);
    NavegaAjuda = new TNavegador(this);
    NavegaAjuda->setObjectName(QStringLiteral("NavegaAjuda"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(NavegaAjuda);
}

void TformModuloAjuda::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Navigation happens here rather than in the constructor, so every show of the same dialog
    // navigates again.
    NavegaAjuda->navegar(ambiente::pastaPrograma() + QStringLiteral("ajuda.html"));
}
