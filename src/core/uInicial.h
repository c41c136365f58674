#pragma once
class QApplication;

namespace uInicial {
// Program entry: main window, start-up sequence, message loop.
int executar(QApplication &app);
}
