#pragma once
// The report form: never shown, it holds the report component with the report
// datasets over formBanco's datasets, and the printing protocol every window
// uses (set and open the datasets, load the design, preview it modally). It
// registers each list and document with the print gateway (core/uImpressao.h),
// which is how windows reach it.
#include "dados/uSessao.h"
#include "platform/uRelatorio.h"

#include <QHash>
#include <QString>
#include <QWidget>

class TDataSet;
class TformBanco;

class TformModuloRelatorios : public QWidget
{
    Q_OBJECT
public:
    explicit TformModuloRelatorios(QWidget *pai = nullptr);
    ~TformModuloRelatorios() override;

    // Report designs, relative to the program's folder.
    static const QString arqClientesLista, arqFornecedoresLista, arqFuncionariosLista, arqContasReceber,
        arqContasPagar, arqCaixaLista, arqCaixaConta, arqCaixaForma, arqFuncionariosPagamentos, arqCarnes,
        arqDuplicata, arqPromissoria, arqFuncionariosRecibo, arqConciliacao;

    relatorio::Relatorio *FastProjeto;

    // Clears the component, loads the design and shows the preview modally over the
    // datasets as they are now. A missing design or a bad field shows an error box
    // naming it; returns false then.
    bool imprimir(const QString &arquivoRelativo);
    // The same, with the source `fonte` reading the data set the printing window handed
    // (what it shows) instead of the data module's.
    bool imprimir(const QString &arquivoRelativo, const QString &fonte, TDataSet *mostrados);
    // The booklet of the installments handed: a settled one prints no coupon (nothing to pay).
    bool imprimirCarnes(TDataSet *mostrados);
    // The same report written to a PDF file instead of the preview.
    bool exportarPDF(const QString &arquivoRelativo, const QString &destino);
    // The pages the protocol would show, for callers that paint them elsewhere.
    bool preparar(const QString &arquivoRelativo, relatorio::Documento &doc);

    // The "Relatórios" menu of the main window: every record, without permission check.
    void relatorioMenuClientes();
    void relatorioMenuFornecedores();
    void relatorioMenuFuncionarios();
    void relatorioMenuCaixa();
    void relatorioMenuPagar();
    void relatorioMenuReceber();

    // Cash book grouped lists: the current statement grouped by the column, its filter
    // kept; the browser's statement is restored afterwards.
    // `mostrados`: the entries the cash book lists (null: the data module's).
    bool relatorioCaixaAgrupado(const QString &colunaGrupo, TDataSet *mostrados = nullptr);
    bool relatorioCaixaPorConta(TDataSet *mostrados = nullptr) { return relatorioCaixaAgrupado(QStringLiteral("CAIXA_CONTA"), mostrados); }
    bool relatorioCaixaPorForma(TDataSet *mostrados = nullptr)
    {
        return relatorioCaixaAgrupado(QStringLiteral("CAIXA_FPAGAMENTO"), mostrados);
    }

    // Employee payment voucher: the payment list narrowed to that payment, then printed.
    // `mostrados`: the payments the window lists, narrowed here to that payment (null: the data module's).
    bool relatorioFuncionarioRecibo(qlonglong codigoPagamento, TDataSet *mostrados = nullptr);
    // The reconciliation of a period: de, ate, banco, conta. `pdf` exports instead of previewing.
    bool relatorioConciliacao(const TSessao &sessao, const QVariantMap &filtro, const QString &pdf = QString());

private:
    // The data module's data set `membro`, unless a window handed its own for `nome`.
    std::shared_ptr<relatorio::Fonte> fonte(const QString &nome, TDataSet *TformBanco::*membro);
    QHash<QString, TDataSet *> m_mostrados;

    bool carregarEPreparar(const QString &arquivoRelativo, relatorio::Documento &doc);
    bool reabrir(const QVector<QPair<TDataSet *, QString>> &statements);
    bool reabrir(TDataSet *q, const QString &sql, const QVariantList &parametros = {});
    // The menu's message, the statements closed, set and opened in order, then the print.
    bool relatorioMenu(const QVector<QPair<TDataSet *, QString>> &statements, const QString &arquivoRelativo,
                       bool mensagemDepois = false);
};

// Created at start-up with the main window; lives for the whole run.
extern TformModuloRelatorios *formModuloRelatorios;
