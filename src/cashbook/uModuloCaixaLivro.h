#pragma once
// The cash book browser: entries newest first, coloured credit/debit/neutral,
// filtered by date, document or description; add, edit, delete and reports.
#include "dados/uCondicoes.h"
#include "dados/uSessao.h"
#include <QDialog>
#include <QVariantList>

class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class TDataSet;
class TDataSource;
class TGrade;

class TformModuloCaixaLivro : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloCaixaLivro(const TSessao &sessao, QWidget *pai = nullptr);

    QDateEdit *datainicial, *datafinal;
    QPushButton *bntFiltrarDatas, *bntPesquisaNumero, *bntPesquisarCliente;
    QLineEdit *ed_documento, *obs;
    TGrade *ExibeDados;
    QLineEdit *Credito, *Debito, *Neutro;
    QPushButton *bntNovaEntrada, *bntEditar, *bntApagar, *bntBalanco, *bntTodos, *bntRelatorios;
    QMenu *PopRelatorios;

    void bntFiltrarDatasClick();
    void bntPesquisaNumeroClick();
    void bntPesquisarClienteClick();
    void bntTodosClick();
    void bntNovaEntradaClick();
    void bntEditarClick();
    void bntApagarClick();
    void bntBalancoClick();

    // The entries it lists (its own, on the session's connection).
    TDataSet *caixa() const { return m_caixa; }

    // Row colour of an entry: credit, debit or neutral.
    static QColor corLancamento(double entrada, double saida);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool abrir(const uCondicoes::TConsulta &consulta, QWidget *foco, bool errosSimples);
    bool semLinhas();
    bool m_mostrado = false;

private:
    TSessao m_sessao;
    TDataSet *m_caixa;
    TDataSource *m_fonte;
};
