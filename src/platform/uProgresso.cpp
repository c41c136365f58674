/*
 * Creates a window-modal progress dialog with a range of 0..1000 and returns a function that sets
 * its value. The dialog is owned by a shared pointer captured by that function. When the last copy
 * of the function is destroyed, the custom deleter closes the dialog and schedules its deletion.
 */
#include "platform/uProgresso.h"

#include <QProgressDialog>
#include <memory>

namespace progresso {

std::function<void(double)> barra(QWidget *pai, const QString &texto)
{
    std::shared_ptr<QProgressDialog> d(new QProgressDialog(texto, QString(), 0, 1000, pai), [](QProgressDialog *p) {
        p->close();
        p->deleteLater();
    });
    d->setObjectName(QStringLiteral("progresso"));
    d->setWindowModality(Qt::WindowModal);
    // Work that ends within 400 ms never shows the dialog.
    d->setMinimumDuration(400);
    d->setAutoClose(false);
    d->setValue(0);
    // The share is scaled to thousandths and clamped. Example: 0.257 gives 257, and 1.3 gives
    // 1000.
    return [d](double parte) { d->setValue(qBound(0, int(parte * 1000), 1000)); };
}

} // namespace progresso
