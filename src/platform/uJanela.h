#pragma once
// Editing windows: closing by any means (button, close box, Escape) asks the
// cancel question unless `fechar` was set by a save; Yes discards the pending
// work through descartar() and closes.
#include <QDialog>

class TJanelaEdicao : public QDialog
{
    Q_OBJECT
public:
    explicit TJanelaEdicao(QWidget *pai = nullptr);
    bool fechar = false;

    static QString perguntaCancelar(); // "Tem certeza que deseja cancelar? ..."

protected:
    // The question asked before closing unsaved work.
    virtual QString pergunta() const { return perguntaCancelar(); }
    // Called when the user confirms leaving without saving.
    virtual void descartar() {}
    // Called on every close that goes ahead (saved or discarded).
    virtual void aoFechar() {}
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    bool podeFechar();
    bool m_aprovado = false;
};
