#pragma once
// A progress bar for work that may take long (a cash book recomputed from ten years
// back): shown only when the work lasts, closed when the returned function is gone.
#include <QString>
#include <functional>

class QWidget;

namespace progresso {

// The returned function takes the share done, 0..1.
std::function<void(double)> barra(QWidget *pai, const QString &texto);

} // namespace progresso
