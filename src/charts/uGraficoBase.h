#pragma once
// What every chart window of the "Gráficos" menu shares: the chart with the
// company and the period in its title, a table of the figures under it, a
// message when there is nothing to draw, money axes and tooltips in reais,
// printing and export to PNG and PDF.
#include "dados/uSessao.h"
#include <QDialog>
#include <QStringList>
#include <QVector>

class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QHBoxLayout;
class QImage;
class QLabel;
class QPagedPaintDevice;
class QPainter;
class QPushButton;
class QTableWidget;

class TGraficoBase : public QDialog
{
    Q_OBJECT
public:
    QChartView *grafico;
    QLabel *aviso;       // shown when there is nothing to draw
    QLabel *resumo;      // one line over the table, when the chart has one
    QTableWidget *tabela;
    QPushButton *bntImprimir, *bntExportarPNG, *bntExportarPDF, *bntFechar;

    QChart *chart() const;
    QString tituloGrafico() const;
    // The chart alone, as exported to PNG.
    QImage imagem(const QSize &tamanho = QSize(1400, 800));
    bool gravarPNG(const QString &arquivo);
    bool gravarPDF(const QString &arquivo);
    // Chart, summary and table on pages of `dispositivo`; the table goes on to new pages.
    void desenhar(QPainter &p, QPagedPaintDevice *dispositivo);
    // Tooltip of a bar.
    virtual QString dica(QBarSet *conjunto, int indice) const;

    void bntImprimirClick();
    void bntExportarPNGClick();
    void bntExportarPDFClick();

protected:
    TGraficoBase(const TSessao &sessao, const QString &nomeObjeto, const QString &nomeGrafico, QWidget *pai);

    // The figures are read on its connection.
    TSessao m_sessao;

    // Reads the figures and fills chart and table; database errors are reported by atualizar().
    virtual void carregar() = 0;
    // Reloads (the first time when the window is shown).
    void atualizar();
    // Selectors reload only once the window is up; before that they just set the period.
    bool mostrado() const { return m_mostrado; }
    void showEvent(QShowEvent *e) override;

    QHBoxLayout *barraFiltro;   // selectors of the period, left of the buttons
    QStringList categorias;     // the x axis, also named by the tooltips

    // Empties the chart of series and axes.
    void limparGrafico();
    void definirPeriodo(const QString &periodo);
    void mostrarAviso(const QString &texto);   // empty hides it
    // Bars over `categorias`, a money axis at the left fitting `extras` too; tooltips connected.
    QBarSeries *barras(const QVector<QBarSet *> &conjuntos, QCategoryAxis **eixoValores = nullptr);
    // A value axis labelled in reais, with round steps, always including zero.
    static QCategoryAxis *eixoMoeda(double minimo, double maximo);
    // Column 0 is text, the others amounts (right-aligned); `totais` makes the last row bold.
    void preencherTabela(const QStringList &cabecalho, const QVector<QStringList> &linhas, bool totais);

private:
    QString arquivoDestino(const QString &titulo, const QString &extensao, const QString &filtro);
    QString m_nomeGrafico;
    QString m_empresa;
    QString m_periodo;
    bool m_mostrado = false;
};
