#pragma once
// Payment receipts of the booklet generator: numbered, stored in the generator's
// file, the amount written out in words as it is typed, printed from one of two models.
#include "documents/uGeradorBase.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TformModuloRecibo : public QDialog
{
    Q_OBJECT
public:
    TformModuloRecibo(TformGeradorBase *gerador, QWidget *pai = nullptr);

    QComboBox *ed_modelo, *ed_nome;
    QLineEdit *ed_doc_fin, *ed_valor, *DBEdit9, *ed_data, *ed_referente, *ed_numero;
    QLabel *lb_status_doc_fin;
    QCheckBox *ChecaManual;
    QPushButton *bntConfirmar;

    // The receipt as stored by the last confirmation (codigo 0 before it).
    const TformGeradorBase::Recibo &recibo() const { return m_recibo; }

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void abrir();
    void numerar();
    void atualizarExtenso();
    void ChecaManualClick();
    void bntConfirmarClick();

    TformGeradorBase *m_gerador;
    TformGeradorBase::Recibo m_recibo;
    bool m_aberta = false;
    QVariantMap m_pagador;   // what the payer look-up found, until the name changes
};
