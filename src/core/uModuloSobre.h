/*
 * A fixed-size dialog built once in its constructor; its name label and title refresh on every
 * show.
 */
#pragma once
// About window: program title and version.
#include <QDialog>

class QLabel;
class QProgressBar;

class TformModuloSobre : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloSobre(QWidget *pai = nullptr);
    QLabel *lb_nome;
    QLabel *Image1;
    QProgressBar *ProgressBar1;

protected:
    void showEvent(QShowEvent *e) override;
};
