#pragma once
// The history of employee payments: filters, observations, voucher and list
// prints, and the reversal of a payment with its cash entries.
#include "dados/uCondicoes.h"
#include "dados/uSessao.h"
#include "payroll/uFolhaDados.h"

#include <QDialog>
#include <QVariant>

class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TGrade;

class TformModuloFuncionariosPagamentos : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloFuncionariosPagamentos(const TSessao &sessao, QWidget *pai = nullptr);

    // Reopens the datasets (all payments, newest first) and shows the window modally.
    static void abrir(QWidget *pai, const TSessao &sessao);
    // The same after the permission check the menu makes ("ConsultarPagamentosDeFuncionarios").
    static void abrirComPermissao(QWidget *pai, const TSessao &sessao);

    QDateEdit *datainicial, *datafinal;
    QPushButton *bntFiltrarDatas, *bntPesquisarFuncionario, *bntSalvar, *bntImprimirComprovante,
        *bntEntornoCancelamento, *bntTodos, *bntRelatorios;
    QLineEdit *ed_funcionario_nome;
    TGrade *ExibeDados;
    QPlainTextEdit *ed_obs;
    QMenu *PopRelatorios;

    // The payments it lists (its own, with the employee's columns).
    TDataSet *pagamentos() const { return m_dados.pagamentos; }

    void bntFiltrarDatasClick();
    void bntPesquisarFuncionarioClick();
    void bntSalvarClick();
    void bntImprimirComprovanteClick();
    void bntEntornoCancelamentoClick();
    void bntTodosClick();
    void listaSimplificada();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // Sets the list's statement and opens it; false (after the message) when empty or failed.
    bool filtrar(const uCondicoes::TConsulta &consulta, QWidget *focoSeVazio);
    // The selected payment's code; with no rows, the no-results message and nothing.
    QVariant selecionado(QWidget *focoSeVazio = nullptr);
    bool m_mostrado = false;

private:
    TSessao m_sessao;
    uFolhaDados::TDados m_dados;
};
