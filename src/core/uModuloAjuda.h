#pragma once
// Help window: ajuda.html from the program's folder.
#include <QDialog>

class TNavegador;

class TformModuloAjuda : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloAjuda(QWidget *pai = nullptr);
    TNavegador *NavegaAjuda;

protected:
    void showEvent(QShowEvent *e) override;
};
