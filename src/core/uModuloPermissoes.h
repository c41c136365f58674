#pragma once
// The permissions window: the thirty action keys of one employee as check
// boxes in three frames, with presets, written to PERMISSOES on "Aplicar".
//
// Opening for the employee picked in the employee search (the search module
// does the picking; its launcher of "MenuPermissoes" then calls):
//   TformModuloPermissoes::abrirParaFuncionario(codigo, sessao, pai);
// The "AcessoTotalAoSistema" check is done by the main window before the launcher runs.
// "Aplicar" writes only for a user who holds every key the employee holds and every key ticked.
#include "dados/uSessao.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TformModuloPermissoes : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloPermissoes(const TSessao &sessao, QWidget *pai = nullptr);

    static void abrirParaFuncionario(int codigo, const TSessao &sessao, QWidget *pai);

    int funcionario_sendo_editado = 0;

    QCheckBox *caixa(const QString &chave) const { return m_caixas.value(chave); }
    QStringList marcadas() const;

    QLineEdit *ed_funcionario_nome;
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
    QCheckBox *AcessoTotalAoSistema;
    QPushButton *bntMarcarFuncionario, *Button4, *Button3, *Button6, *bntAplicar, *bntCancelar, *bntDesmarcarTodos;

    // Presets.
    static QStringList presetFuncionario();
    static QStringList presetSupervisor();
    static QStringList presetGerente();

public slots:
    void bntDesmarcarTodosClick();
    void bntMarcarFuncionarioClick();
    void Button4Click();
    void Button3Click();
    void Button6Click();
    void bntAplicarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void marcar(const QStringList &chaves);

    TSessao m_sessao;
    QMap<QString, QCheckBox *> m_caixas;
};
