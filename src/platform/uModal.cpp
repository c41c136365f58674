#include "platform/uModal.h"

#include <QApplication>
#include <QDialog>

namespace {
ManipuladorModal &manipulador()
{
    static ManipuladorModal m;
    return m;
}
} // namespace

int executarModal(QDialog *janela)
{
    if (manipulador()) {
        // Handlers see the window as a user would: shown, with its show events run.
        janela->setModal(true);
        janela->show();
        // Active like a real modal window, so that focus (and what runs on entering a field) works.
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        QCoreApplication::processEvents();
        const int r = manipulador()(janela);
        if (janela->isVisible())
            janela->hide();
        return r;
    }
    return janela->exec();
}

void instalarManipuladorModal(ManipuladorModal m) { manipulador() = std::move(m); }
