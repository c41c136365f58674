#pragma once
// Contact window: the maker's contact form for this program and version.
#include <QDialog>

class TNavegador;

class TformModuloContato : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloContato(QWidget *pai = nullptr);
    QString endereco_html;
    TNavegador *NavegaAjuda;

    // Creates, shows modally and destroys the window.
    static void mostrar(QWidget *pai);

protected:
    void showEvent(QShowEvent *e) override;
};
