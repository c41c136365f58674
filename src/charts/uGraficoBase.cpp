/*
 * Builds a chart dialog with a chart view, a warning label, a summary label, a table and a button
 * bar. On first show it loads the company name and calls carregar, then titles the chart "company
 * - chart name - period". limparGrafico, barras (with its money axis) and preencherTabela build
 * the content. imagem and desenhar render that same chart for PNG, PDF and printer output: they
 * resize it for the output, draw it, then set it back to the size the view had.
 */
#include "charts/uGraficoBase.h"

#include "contas/uGraficosDados.h"
#include "core/uGlobais.h"
#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uArquivoSalvar.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TGraficoBase::TGraficoBase(const TSessao &sessao, const QString &nomeObjeto, const QString &nomeGrafico, QWidget *pai)
    : QDialog(pai), m_sessao(sessao), m_nomeGrafico(nomeGrafico)
{
    setObjectName(nomeObjeto);
    setWindowTitle(QStringLiteral(".:: Gráficos - %1 ::.").arg(nomeGrafico));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QFont f = chart->titleFont();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    chart->setTitleFont(f);
    grafico = new QChartView(chart, this);
    grafico->setObjectName(QStringLiteral("grafico"));
    grafico->setRenderHint(QPainter::Antialiasing);
    grafico->setMinimumHeight(330);

    aviso = new QLabel(this);
    aviso->setObjectName(QStringLiteral("aviso"));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold; font-size: 15px;"));
    aviso->hide();
    resumo = new QLabel(this);
    resumo->setObjectName(QStringLiteral("resumo"));
    resumo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    resumo->hide();

    tabela = new QTableWidget(this);
    tabela->setObjectName(QStringLiteral("tabela"));
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tabela->setMinimumHeight(150);

    // Each button gets autoDefault off so that pressing Enter inside the dialog does not trigger
    // one of them.
    auto botao = [this](QPushButton **alvo, const char *nome, const char *texto) {
        *alvo = new QPushButton(QString::fromUtf8(texto), this);
        (*alvo)->setObjectName(QString::fromLatin1(nome));
        (*alvo)->setAutoDefault(false);
    };
    botao(&bntImprimir, "bntImprimir", "Imprimir...");
    botao(&bntExportarPNG, "bntExportarPNG", "Exportar PNG...");
    botao(&bntExportarPDF, "bntExportarPDF", "Exportar PDF...");
    botao(&bntFechar, "bntFechar", "Fechar");

    // barraFiltro starts empty; anything added to it sits left of the stretch, while the action
    // buttons stay on the right.
    barraFiltro = new QHBoxLayout;
    auto *barra = new QHBoxLayout;
    barra->addLayout(barraFiltro);
    barra->addStretch(1);
    for (QPushButton *b : {bntImprimir, bntExportarPNG, bntExportarPDF, bntFechar})
        barra->addWidget(b);

    auto *v = new QVBoxLayout(this);
    v->addLayout(barra);
    v->addWidget(aviso);
    // The stretch factors 3 and 2 split spare height between chart and table in that ratio.
    v->addWidget(grafico, 3);
    v->addWidget(resumo);
    v->addWidget(tabela, 2);
    resize(1000, 720);

    connect(bntImprimir, &QPushButton::clicked, this, &TGraficoBase::bntImprimirClick);
    connect(bntExportarPNG, &QPushButton::clicked, this, &TGraficoBase::bntExportarPNGClick);
    connect(bntExportarPDF, &QPushButton::clicked, this, &TGraficoBase::bntExportarPDFClick);
    connect(bntFechar, &QPushButton::clicked, this, &QDialog::reject);
}

QChart *TGraficoBase::chart() const
{
    return grafico->chart();
}

// Empty parts are dropped, so with no company and no period the title is just the chart name, with
// no stray separators.
QString TGraficoBase::tituloGrafico() const
{
    QStringList partes;
    if (!m_empresa.isEmpty())
        partes << m_empresa;
    partes << m_nomeGrafico;
    if (!m_periodo.isEmpty())
        partes << m_periodo;
    return partes.join(QStringLiteral(" - "));
}

void TGraficoBase::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // m_mostrado makes data load only on the first show; hiding and showing the dialog again does
    // not reload it.
    if (m_mostrado)
        return;
    m_mostrado = true;
    atualizar();
}

void TGraficoBase::atualizar()
{
    // A database error is reported, not propagated, and the title is still set afterwards, so the
    // chart shows whatever carregar managed to build.
    try {
        m_empresa = uGraficosDados::nomeEmpresa(m_sessao.conexao());
        carregar();
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagemSimples(),
                       QStringLiteral("Erro ao ler os dados do gráfico.") + mensagem::dadosTecnicos(e.mensagem()));
    }
    chart()->setTitle(tituloGrafico());
}

// removeAllSeries deletes the series, but QChart::removeAxis hands the axis back to the caller, so
// each removed axis must be deleted here.
void TGraficoBase::limparGrafico()
{
    QChart *c = chart();
    c->removeAllSeries();
    const auto eixos = c->axes();
    for (QAbstractAxis *a : eixos) {
        c->removeAxis(a);
        delete a;
    }
}

void TGraficoBase::definirPeriodo(const QString &periodo)
{
    m_periodo = periodo;
    chart()->setTitle(tituloGrafico());
}

void TGraficoBase::mostrarAviso(const QString &texto)
{
    aviso->setText(texto);
    aviso->setVisible(!texto.isEmpty());
}

// Example with minimo 0 and maximo 730: bruto is 91.25 and grandeza is 10; no factor times 10
// reaches 91.25, so passo is 100. That gives primeiro 0 and ultimo 8, and the axis runs from 0 to
// 800. With maximo exactly 800, ultimo is bumped to 9 so the bar stays below the top.
QCategoryAxis *TGraficoBase::eixoMoeda(double minimo, double maximo)
{
    double baixo = std::min(0.0, minimo), alto = std::max(0.0, maximo);
    // The range always includes zero, and this floor keeps log10 away from zero or a negative
    // number.
    if (alto - baixo < 0.01)
        alto = baixo + 100.0;   // nothing to scale: a plain 0 to 100 reais
    // About eight steps of 1, 2, 2,5 or 5 times a power of ten, never under a centavo.
    const double bruto = (alto - baixo) / 8.0;
    // grandeza is the largest power of ten not above bruto, so bruto / grandeza lies in [1, 10).
    const double grandeza = std::pow(10.0, std::floor(std::log10(bruto)));
    // This fallback applies when bruto is more than 5 times grandeza; the step is then the next
    // power of ten.
    double passo = 10.0 * grandeza;
    for (double f : {1.0, 2.0, 2.5, 5.0}) {
        if (f * grandeza >= bruto) {
            passo = f * grandeza;
            break;
        }
    }
    passo = std::max(passo, 0.01);
    // A round step beyond the largest bar (and below the lowest one): no bar touches the frame.
    long long primeiro = static_cast<long long>(std::floor(baixo / passo + 1e-9));
    long long ultimo = static_cast<long long>(std::ceil(alto / passo - 1e-9));
    if (maximo > 0 && ultimo * passo <= maximo + passo * 1e-9)
        ++ultimo;
    if (minimo < 0 && primeiro * passo >= minimo - passo * 1e-9)
        --primeiro;
    auto *e = new QCategoryAxis;
    // The first category spans one step ending at primeiro * passo; since labels sit on their end
    // value, that label becomes the lowest tick.
    e->setStartValue((primeiro - 1) * passo);
    for (long long i = primeiro; i <= ultimo; ++i)
        e->append(funcaoMoeda::valorParaMoedaExibicao(i * passo), i * passo);
    e->setRange(primeiro * passo, ultimo * passo);
    e->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return e;
}

// The caller must fill categorias before calling, one label per bar index. The series takes the
// sets, and the value axis is sized from their extremes, with zero always included. When
// eixoValores is given, it receives the new axis.
QBarSeries *TGraficoBase::barras(const QVector<QBarSet *> &conjuntos, QCategoryAxis **eixoValores)
{
    auto *serie = new QBarSeries;
    double minimo = 0, maximo = 0;
    for (QBarSet *c : conjuntos) {
        serie->append(c);
        for (int i = 0; i < c->count(); ++i) {
            minimo = std::min(minimo, c->at(i));
            maximo = std::max(maximo, c->at(i));
        }
    }
    QChart *ch = chart();
    ch->addSeries(serie);
    auto *x = new QBarCategoryAxis;
    x->append(categorias);
    ch->addAxis(x, Qt::AlignBottom);
    serie->attachAxis(x);
    QCategoryAxis *y = eixoMoeda(minimo, maximo);
    ch->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(y);
    if (eixoValores)
        *eixoValores = y;
    // Hovering a bar shows its set label, category and amount through dica, and leaving the bar
    // hides the tooltip.
    connect(serie, &QBarSeries::hovered, this, [this](bool dentro, int indice, QBarSet *conjunto) {
        if (dentro)
            QToolTip::showText(QCursor::pos(), dica(conjunto, indice), grafico);
        else
            QToolTip::hideText();
    });
    return serie;
}

QString TGraficoBase::dica(QBarSet *conjunto, int indice) const
{
    // An out-of-range index or a null set gives an empty tip; a category missing from categorias
    // shows as empty text.
    if (!conjunto || indice < 0 || indice >= conjunto->count())
        return QString();
    return conjunto->label() + QStringLiteral(" - ") + categorias.value(indice) + QStringLiteral(": ")
           + funcaoMoeda::valorParaMoedaExibicao(conjunto->at(indice));
}

// Cells a row lacks come out empty through value(c). When totais is set, the last row is bolded,
// and desenhar later reads that bold to print the row in bold.
void TGraficoBase::preencherTabela(const QStringList &cabecalho, const QVector<QStringList> &linhas, bool totais)
{
    tabela->clear();
    tabela->setColumnCount(cabecalho.size());
    tabela->setHorizontalHeaderLabels(cabecalho);
    tabela->setRowCount(linhas.size());
    for (int r = 0; r < linhas.size(); ++r) {
        for (int c = 0; c < cabecalho.size(); ++c) {
            auto *item = new QTableWidgetItem(linhas.at(r).value(c));
            item->setTextAlignment(Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight));
            if (totais && r == linhas.size() - 1) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            tabela->setItem(r, c, item);
        }
    }
}

namespace {
// The chart laid out again at once, not at the next event loop pass.
void ajustar(QChart *c, const QSizeF &tamanho)
{
    c->resize(tamanho);
    // activate forces the layout to apply immediately, so a render right after resize sees the new
    // geometry.
    if (QGraphicsLayout *l = c->layout())
        l->activate();
}
} // namespace

QImage TGraficoBase::imagem(const QSize &tamanho)
{
    // Laid out at the export size, then given back to the view.
    QChart *c = chart();
    const QSizeF antes = c->size();
    ajustar(c, tamanho);
    // The image is filled white first because a new QImage holds uninitialised pixels, and the
    // chart would only paint over part of them.
    QImage img(tamanho, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The source rectangle starts at the chart's own scene position, so only the chart is
        // captured and nothing else in the scene.
        grafico->scene()->render(&p, QRectF(QPointF(0, 0), tamanho), QRectF(c->pos(), QSizeF(tamanho)));
    }
    // Restoring the old size keeps the on-screen view from being left at the export size.
    ajustar(c, antes);
    return img;
}

bool TGraficoBase::gravarPNG(const QString &arquivo)
{
    return imagem().save(arquivo, "PNG");
}

// The PDF is A4 landscape at 300 dpi with 10 mm margins. It returns false when the painter cannot
// open the file; otherwise the result of ending the painter.
bool TGraficoBase::gravarPDF(const QString &arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setTitle(tituloGrafico());
    pdf.setCreator(globais::tituloPrograma);
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    desenhar(p, &pdf);
    return p.end();
}

void TGraficoBase::desenhar(QPainter &p, QPagedPaintDevice *dispositivo)
{
    // The page is measured in device units, so the same code serves the 300 dpi PDF and any
    // printer resolution.
    const QRectF pagina(0, 0, dispositivo->width(), dispositivo->height());
    // The chart over the upper part of the page, laid out at a screen size of the same shape.
    const QRectF areaGrafico(pagina.topLeft(), QSizeF(pagina.width(), pagina.height() * 0.6));
    // For example, a 3000 by 2000 page gives a 3000 by 1200 chart area, which is laid out at 1200
    // by 480 and scaled up, keeping fonts at screen proportion.
    const QSize logico(1200, qRound(1200 * areaGrafico.height() / areaGrafico.width()));
    QChart *c = chart();
    const QSizeF antes = c->size();
    ajustar(c, logico);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    grafico->scene()->render(&p, areaGrafico, QRectF(c->pos(), QSizeF(logico)));
    p.restore();
    ajustar(c, antes);

    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(9);
    QFont negrito = fonte;
    negrito.setBold(true);
    // The metrics are taken against the device so line heights come out in its units, not in
    // screen pixels.
    const QFontMetricsF fm(fonte, dispositivo);
    const double alturaLinha = fm.height() * 1.5;
    double y = areaGrafico.bottom() + alturaLinha * 0.5;

    // Only the labels currently visible are printed, each in bold 11 point below the chart.
    const QStringList textosAviso = {aviso->isVisible() ? aviso->text() : QString(), resumo->isVisible() ? resumo->text() : QString()};
    for (const QString &t : textosAviso) {
        if (t.isEmpty())
            continue;
        QFont f = negrito;
        f.setPointSizeF(11);
        p.setFont(f);
        p.drawText(QRectF(pagina.left(), y, pagina.width(), alturaLinha * 1.3), int(Qt::AlignLeft | Qt::AlignVCenter), t);
        y += alturaLinha * 1.4;
    }

    const int colunas = tabela->columnCount();
    if (colunas == 0)
        return;
    // The first column (names, periods) twice as wide as the amounts.
    const double unidade = pagina.width() / (colunas + 1);
    auto xColuna = [&](int col) { return pagina.left() + (col == 0 ? 0 : unidade * (col + 1)); };
    auto larguraColuna = [&](int col) { return col == 0 ? unidade * 2 : unidade; };
    const double folga = unidade * 0.04;
    auto linha = [&](const QStringList &textos, const QVector<Qt::Alignment> &alinhamentos, const QFont &f) {
        p.setFont(f);
        for (int col = 0; col < colunas; ++col)
            p.drawText(QRectF(xColuna(col) + folga, y, larguraColuna(col) - 2 * folga, alturaLinha),
                       int(alinhamentos.value(col) | Qt::AlignVCenter), textos.value(col));
        y += alturaLinha;
    };
    QStringList cabecalho;
    QVector<Qt::Alignment> alinhamentos;
    for (int col = 0; col < colunas; ++col) {
        const QTableWidgetItem *h = tabela->horizontalHeaderItem(col);
        cabecalho << (h ? h->text() : QString());
        alinhamentos << (col == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    auto cabecalhoTabela = [&] {
        linha(cabecalho, alinhamentos, negrito);
        p.drawLine(QPointF(pagina.left(), y), QPointF(pagina.right(), y));
    };
    cabecalhoTabela();
    for (int r = 0; r < tabela->rowCount(); ++r) {
        // When a row would cross the bottom, a new page starts at the top with the header
        // repeated.
        if (y + alturaLinha > pagina.bottom()) {
            dispositivo->newPage();
            y = pagina.top();
            cabecalhoTabela();
        }
        QStringList textos;
        bool emNegrito = false;
        for (int col = 0; col < colunas; ++col) {
            const QTableWidgetItem *it = tabela->item(r, col);
            textos << (it ? it->text() : QString());
            // A row prints bold if any of its cells is bold, which is how the totals row from
            // preencherTabela carries over.
            emNegrito = emNegrito || (it && it->font().bold());
        }
        linha(textos, alinhamentos, emNegrito ? negrito : fonte);
    }
}

QString TGraficoBase::arquivoDestino(const QString &titulo, const QString &extensao, const QString &filtro)
{
    // The suggested file name is the chart name followed by the period, when there is one.
    const QString nome = m_nomeGrafico + (m_periodo.isEmpty() ? QString() : QStringLiteral(" ") + m_periodo);
    return ambiente::arquivoSalvarEmDocumentos(this, titulo, nome, extensao, filtro);
}

namespace {
void informarGravacao(bool ok, const QString &arquivo)
{
    if (ok)
        mensagem::informacao(globais::tituloMensagemSimples(), QStringLiteral("Gráfico exportado com sucesso!"));
    else
        mensagem::erro(globais::tituloMensagemSimples(),
                       QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
}
} // namespace

void TGraficoBase::bntExportarPNGClick()
{
    const QString arq = arquivoDestino(QStringLiteral("Exportar PNG"), QStringLiteral(".png"), QStringLiteral("Imagem PNG (*.png)"));
    // An empty path means the save dialog was cancelled, so nothing is written and no message is
    // shown.
    if (!arq.isEmpty())
        informarGravacao(gravarPNG(arq), arq);
}

void TGraficoBase::bntExportarPDFClick()
{
    const QString arq = arquivoDestino(QStringLiteral("Exportar PDF"), QStringLiteral(".pdf"), QStringLiteral("Documento PDF (*.pdf)"));
    if (!arq.isEmpty())
        informarGravacao(gravarPDF(arq), arq);
}

void TGraficoBase::bntImprimirClick()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(tituloGrafico());
    impressora.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dlg(&impressora, this);
    // Nothing prints unless the print dialog is accepted; a printer that refuses to start painting
    // gets an error naming it.
    if (executarModal(&dlg) != QDialog::Accepted)
        return;
    QPainter p;
    if (!p.begin(&impressora)) {
        mensagem::erro(globais::tituloMensagemSimples(),
                       QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\".").arg(impressora.printerName()));
        return;
    }
    desenhar(p, &impressora);
    p.end();
}
