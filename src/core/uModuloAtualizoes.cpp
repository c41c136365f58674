/*
 * Builds a fixed-size update dialog around a TNavegador. On each show it opens the address that
 * uServicos builds from data_antiga, so the opener must set data_antiga before showing the dialog.
 */
#include "core/uModuloAtualizoes.h"

#include "core/uNavegador.h"
#include "core/uServicos.h"

#include <QVBoxLayout>

TformModuloAtualizoes::TformModuloAtualizoes(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formModuloAtualizoes"));
    setWindowTitle(QStringLiteral(".:: Atualizações ::."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    WebBrowser1 = new TNavegador(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(WebBrowser1);
    // The size is the 645×419 browser area plus the 8-pixel margins on both sides, giving 661×435.
    setFixedSize(645 + 16, 419 + 16);
}

void TformModuloAtualizoes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    WebBrowser1->navegar(uServicos::enderecoAtualizacao(data_antiga));
}
