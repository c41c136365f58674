#pragma once
// Client groups: list, search, add, rename, delete, and pick one. Works on
// formBanco->qClientesGrupo; after a pick (`selecionado`) the dataset stays
// on the chosen group.
#include "dados/uSessao.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TGridModel;

class TformModuloClientesGrupos : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloClientesGrupos(const TSessao &sessao, QWidget *pai = nullptr);

    bool selecionado = false;

    QLineEdit *codigo, *nome;
    QComboBox *ComboCampo;
    QLineEdit *TextoPesquisa;
    QPushButton *bntPesquisar, *bntAdicionar, *bntEditar, *bntSalvar, *bntExcluir, *bntCancelar;
    QTableView *DBGrid1;

protected:
    TSessao m_sessao;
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
