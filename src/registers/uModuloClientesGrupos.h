#pragma once
// Client groups: list, search, add, rename, delete, and pick one. Works on its
// own list; after a pick (`selecionado`) the list stays on the chosen group.
// After a change the data module's groups list (the client form's choices and
// the search's filter) is read again.
#include "dados/uSessao.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TDataSet;
class TGridModel;

class TformModuloClientesGrupos : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloClientesGrupos(const TSessao &sessao, QWidget *pai = nullptr);

    bool selecionado = false;
    // The groups it lists (its own), on the chosen one after a pick.
    TDataSet *grupos() const { return m_grupos; }

    QLineEdit *codigo, *nome;
    QComboBox *ComboCampo;
    QLineEdit *TextoPesquisa;
    QPushButton *bntPesquisar, *bntAdicionar, *bntEditar, *bntSalvar, *bntExcluir, *bntCancelar;
    QTableView *DBGrid1;

protected:
    TSessao m_sessao;
    TDataSet *m_grupos;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    enum class Estado { Navegando, Adicionando, Editando };
    void botoes(Estado e);
    void ajustarTexto();
    void FormShow();
    void bntPesquisarClick();
    void bntAdicionarClick();
    void bntEditarClick();
    void bntSalvarClick();
    void bntCancelarClick();
    void bntExcluirClick();
    void DBGrid1CellClick();
    void voltarPesquisa();

    TGridModel *m_modelo;
    bool m_mostrado = false;
};
