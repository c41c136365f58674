/*
 * Fits one status-bar panel to its text: the panel is a QLabel among the bar's direct children,
 * and its fixed width comes from the text measured in the bar's font plus padding.
 */
#include "platform/funcaoAjustaStatusBar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

namespace funcaoAjustaStatusBar {

void ajustarPainel(QStatusBar *barra, int painel)
{
    if (!barra)
        return;
    const QList<QLabel *> paineis = barra->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    if (painel < 0 || painel >= paineis.size() - 1)
        return;
    const int entrePaineis = barra->layout() ? qMax(0, barra->layout()->spacing()) : 0;
    QLabel *p = paineis.at(painel);
    // Example: text 80 px and layout spacing 6 give 80 + 2×6 + 20 = 112 px; with no layout the
    // spacing counts as 0.
    p->setFixedWidth(larguraTexto(barra->font(), p->text()) + 2 * entrePaineis + 20);
}

int larguraTexto(const QFont &fonte, const QString &texto)
{
    return QFontMetrics(fonte).horizontalAdvance(texto);
}

} // namespace funcaoAjustaStatusBar
