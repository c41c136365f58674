#pragma once
// "Conciliação Bancária": imports a bank statement (OFX or CSV), shows every line
// with what it matches in the cash book or the open installments, reconciles,
// posts what has no match, undoes, and compares the balances.
#include "dados/uSessao.h"
#include "bank/uConciliacao.h"
#include "bank/uLeitorCsv.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TformModuloConciliacao : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloConciliacao(const TSessao &sessao, QWidget *pai = nullptr);

    QComboBox *cbContaBancaria;
    QDateEdit *edInicio, *edFim;
    QPushButton *bntFiltrar, *bntImportar;
    QTableWidget *ExibeDados;
    QComboBox *edConta;
    QPushButton *bntConciliar, *bntConciliarManual, *bntCriarLancamento, *bntDesfazer, *bntExcluirLinhas, *bntExcluirImportacao, *bntImprimir, *bntFechar;
    QLabel *lbSaldoExtrato, *lbSaldoCaixa, *lbDiferenca, *lbExplicacao;

    const QVector<uConciliacao::TLinha> &linhasExibidas() const { return m_linhas; }

    void bntFiltrarClick();
    void bntImportarClick();
    void bntConciliarClick();
    void bntConciliarManualClick();
    void bntCriarLancamentoClick();
    void bntDesfazerClick();
    void bntExcluirLinhasClick();
    void bntExcluirImportacaoClick();
    void bntImprimirClick();

    // Grid columns.
    enum { ColData, ColHistorico, ColDocumento, ColValor, ColSituacao, ColLigacao, NumColunas };

private:
    void atualizar();
    void mostrarSaldos();
    void linhaEscolhida();
    QVector<int> selecionadas() const;
    QString banco() const;
    QString conta() const;
    // The statement read from the bytes (one per account the file carries); for a CSV whose header is not known, the layout
    // remembered for it or the one the user points out. False when nothing was read (said why).
    bool lerExtrato(const QByteArray &dados, QVector<TExtrato> *contas);
    void erroResultado(const QString &acao, const TResultado &r);

    static QString resumoImportacao(const uConciliacao::TImportacao &r, const QStringList &avisos);

    QVector<uConciliacao::TLinha> m_linhas;
    QStringList m_avisos; // what the reader left out of the file last read

private:
    TSessao m_sessao;
};

// Which bank account a CSV statement is of ("banco / conta"), since the file does not say.
class TformExtratoConta : public QDialog
{
    Q_OBJECT
public:
    TformExtratoConta(const QStringList &contas, const QString &proposta, QWidget *pai = nullptr);
    QComboBox *cbConta;
    QPushButton *bntOK, *bntCancelar;
    QString banco() const;
    QString conta() const;
};

// Which column holds what, for a CSV whose header the program does not recognise.
class TformExtratoColunas : public QDialog
{
    Q_OBJECT
public:
    TformExtratoColunas(const QVector<QStringList> &amostra, QWidget *pai = nullptr);
    QSpinBox *edIgnorar;
    QComboBox *cbData, *cbHistorico, *cbDocumento, *cbValor, *cbDebito, *cbCredito, *cbDC;
    QPushButton *bntOK, *bntCancelar;
    uLeitorCsv::TMapaCsv mapa() const;
};

// A line matched by hand: to a cash row of any date with its movement, or to open installments
// (several, part of one, with interest above, a discount or a part below).
class TformConciliarManual : public QDialog
{
    Q_OBJECT
public:
    TformConciliarManual(const uConciliacao::TLinha &linha, const TSessao &sessao, QWidget *pai = nullptr);
    enum Tipo { Lancamento = 0, Parcelas = 1 };
    QLabel *lbLinha, *lbDiferenca;
    QComboBox *cbTipo, *cbFalta;
    QTableWidget *gradeCaixa, *gradeParcelas;
    QLineEdit *edFiltro;
    QPushButton *bntPesquisar, *bntOK, *bntCancelar;

    // What was chosen once accepted.
    qlonglong caixa() const;
    QVector<qlonglong> parcelas() const;
    uConciliacao::Falta falta() const;

private:
    void pesquisar();
    void mostrarDiferenca();
    void tipoEscolhido();
    TDinheiro escolhido() const;

    uConciliacao::TLinha m_linha;
    TSessao m_sessao;
    QVector<uConciliacao::TCaixaLivre> m_caixa;
    QVector<uConciliacao::TParcelaAberta> m_parcelas;
};
