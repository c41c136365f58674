#pragma once
// Change calculator of the booklet generator: sale and received amounts in,
// the change out as they are typed. Stores nothing.
#include <QDialog>

class QLabel;
class QLineEdit;

class TformModuloCalcularTroco : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloCalcularTroco(QWidget *pai = nullptr);

    QLineEdit *edVenda, *edRecebido;
    QLabel *lbVendaRecebido, *lb_troco;

    void atualizar();

protected:
    void showEvent(QShowEvent *e) override;
};
