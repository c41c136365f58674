#pragma once
#include <QFont>
#include <QString>

class QStatusBar;

namespace funcaoAjustaStatusBar {

// The panels of a status bar are the QLabels placed on it, in the order they
// were added. Fits panel `painel` to its text; the last panel, which takes the
// rest of the bar, and indexes beyond it are left alone.
void ajustarPainel(QStatusBar *barra, int painel);

// Width in pixels of the text drawn in that font on the screen.
int larguraTexto(const QFont &fonte, const QString &texto);

} // namespace funcaoAjustaStatusBar
