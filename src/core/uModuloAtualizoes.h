#pragma once
// Update window: shows the maker's update-check page for this version.
#include <QDialog>

class TNavegador;

class TformModuloAtualizoes : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloAtualizoes(QWidget *pai = nullptr);
    QString data_antiga;   // build date, set by the opener
    TNavegador *WebBrowser1;

protected:
    void showEvent(QShowEvent *e) override;
};
