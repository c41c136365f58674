/*
 * A fixed-size dialog whose only content is a TNavegador; each time it is shown it fetches the
 * contact address from uServicos, keeps it in endereco_html and navigates there. mostrar creates
 * it on the stack and runs it modally.
 */
#include "core/uModuloContato.h"

#include "core/uNavegador.h"
#include "core/uServicos.h"
#include "platform/uModal.h"

#include <QVBoxLayout>

TformModuloContato::TformModuloContato(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formModuloContato"));
    setWindowTitle(QStringLiteral(".:: Opções de Contato ::."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    NavegaAjuda = new TNavegador(this);
    NavegaAjuda->setObjectName(QStringLiteral("NavegaAjuda"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(NavegaAjuda);
    // The extra 16 on each side covers the 8-pixel layout margins on both edges.
    setFixedSize(605 + 16, 431 + 16);
}

void TformModuloContato::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    endereco_html = uServicos::enderecoContato();
    NavegaAjuda->navegar(endereco_html);
}

void TformModuloContato::mostrar(QWidget *pai)
{
    TformModuloContato f(pai);
    executarModal(&f);
}
