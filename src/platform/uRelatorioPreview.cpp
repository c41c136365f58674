/*
 * Shows a prepared report in a dialog, one page at a time, drawing each page as an image at the
 * current zoom. The toolbar buttons, the page spin box and the navigation keys all go through
 * irParaPagina or definirZoom. Those two change m_pagina or m_zoom and then call atualizar, which
 * clamps the page, syncs the spin box and label, and draws again. Printing and page setup share
 * one QPrinter that lives as long as the dialog. Page setup makes the report prepare m_doc again.
 * Each export passes m_doc and a chosen path to a relatorio export function.
 */
#include "platform/uRelatorioPreview.h"

#include "platform/uArquivoSalvar.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Title of every message box raised from this dialog.
const QString tituloMensagem = QStringLiteral("Mensagem");

// Creates a text-only, auto-raised tool button owned by `pai` and appends it to the toolbar
// layout. Returning the button lets the caller connect its clicked signal in the same expression.
QToolButton *botao(QWidget *pai, QHBoxLayout *barra, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    barra->addWidget(b);
    return b;
}

} // namespace

// The printer is built once at high resolution, and imprimir and configurarPagina both reuse it.
// The window title falls back to "Relatório" when the document has no title.
TRelatorioPreview::TRelatorioPreview(relatorio::Relatorio *rel, relatorio::Documento documento, QWidget *pai)
    : QDialog(pai), m_relatorio(rel), m_doc(std::move(documento)), m_impressora(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("formRelatorioPreview"));
    setWindowTitle(QStringLiteral("Visualizar Impressão - ") + (m_doc.titulo.isEmpty() ? QStringLiteral("Relatório") : m_doc.titulo));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(960, 760);

    auto *barra = new QHBoxLayout;
    barra->setSpacing(2);
    connect(botao(this, barra, "bntImprimir", QStringLiteral("Imprimir..."), QStringLiteral("Imprimir (Ctrl+P)")),
            &QToolButton::clicked, this, &TRelatorioPreview::imprimir);
    connect(botao(this, barra, "bntConfigurarPagina", QStringLiteral("Configurar Página..."), QStringLiteral("Tamanho do papel e margens")),
            &QToolButton::clicked, this, &TRelatorioPreview::configurarPagina);
    barra->addSpacing(8);
    connect(botao(this, barra, "bntExportarPDF", QStringLiteral("PDF"), QStringLiteral("Exportar para PDF")),
            &QToolButton::clicked, this, &TRelatorioPreview::exportarPDF);
    connect(botao(this, barra, "bntExportarHTML", QStringLiteral("HTML"), QStringLiteral("Exportar para HTML")),
            &QToolButton::clicked, this, &TRelatorioPreview::exportarHTML);
    connect(botao(this, barra, "bntExportarCSV", QStringLiteral("CSV"), QStringLiteral("Exportar para CSV (separador \";\")")),
            &QToolButton::clicked, this, &TRelatorioPreview::exportarCSV);
    barra->addSpacing(8);
    connect(botao(this, barra, "bntZoomMenos", QStringLiteral("−"), QStringLiteral("Diminuir o zoom")),
            &QToolButton::clicked, this, [this] { definirZoom(m_zoom / 1.25); });
    connect(botao(this, barra, "bntZoomMais", QStringLiteral("+"), QStringLiteral("Aumentar o zoom")),
            &QToolButton::clicked, this, [this] { definirZoom(m_zoom * 1.25); });
    connect(botao(this, barra, "bntZoomLargura", QStringLiteral("Largura"), QStringLiteral("Ajustar à largura da janela")),
            &QToolButton::clicked, this, [this] {
                // Converts the page width from millimetres to screen pixels at zoom 1, then
                // divides the viewport width, less 24 pixels of margin, by it. Example: a 210 mm
                // page at 96 dpi is about 793.7 px, so a 1000 px viewport gives a zoom of 976 /
                // 793.7 ≈ 1.23.
                const double dpi = logicalDpiX();
                const double largura = m_doc.tamanho.width() / 25.4 * dpi;
                definirZoom((m_rolagem->viewport()->width() - 24) / largura);
            });
    connect(botao(this, barra, "bntZoomPagina", QStringLiteral("Página Inteira"), QStringLiteral("Mostrar a página inteira")),
            &QToolButton::clicked, this, [this] {
                // Takes the smaller of the height and width ratios, so that the whole page fits in
                // both directions.
                const double dpi = logicalDpiY();
                const double altura = m_doc.tamanho.height() / 25.4 * dpi;
                const double largura = m_doc.tamanho.width() / 25.4 * dpi;
                definirZoom(std::min((m_rolagem->viewport()->height() - 24) / altura,
                                     (m_rolagem->viewport()->width() - 24) / largura));
            });
    barra->addSpacing(8);
    connect(botao(this, barra, "bntPrimeira", QStringLiteral("|<"), QStringLiteral("Primeira página")),
            &QToolButton::clicked, this, [this] { irParaPagina(0); });
    connect(botao(this, barra, "bntAnterior", QStringLiteral("<"), QStringLiteral("Página anterior")),
            &QToolButton::clicked, this, [this] { irParaPagina(m_pagina - 1); });
    // The spin box is 1-based. With keyboard tracking off, valueChanged fires when editing ends
    // rather than on every digit typed.
    m_edPagina = new QSpinBox(this);
    m_edPagina->setObjectName(QStringLiteral("ed_pagina"));
    m_edPagina->setKeyboardTracking(false);
    barra->addWidget(m_edPagina);
    m_lbPaginas = new QLabel(this);
    m_lbPaginas->setObjectName(QStringLiteral("lb_paginas"));
    barra->addWidget(m_lbPaginas);
    connect(botao(this, barra, "bntProxima", QStringLiteral(">"), QStringLiteral("Próxima página")),
            &QToolButton::clicked, this, [this] { irParaPagina(m_pagina + 1); });
    connect(botao(this, barra, "bntUltima", QStringLiteral(">|"), QStringLiteral("Última página")),
            &QToolButton::clicked, this, [this] { irParaPagina(totalPaginas() - 1); });
    barra->addStretch();
    connect(botao(this, barra, "bntFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar a visualização")),
            &QToolButton::clicked, this, &QDialog::reject);
    // Converts the 1-based spin value to the 0-based page. atualizar blocks this signal while it
    // sets the value, so the update does not run irParaPagina again.
    connect(m_edPagina, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { irParaPagina(v - 1); });

    // The label has no parent here; setWidget hands it to the scroll area. Because the area is
    // resizable and centred, a page smaller than the viewport sits in the middle of the dark
    // background.
    m_folha = new QLabel;
    m_folha->setObjectName(QStringLiteral("folha"));
    m_folha->setAlignment(Qt::AlignCenter);
    m_rolagem = new QScrollArea(this);
    m_rolagem->setObjectName(QStringLiteral("rolagem"));
    m_rolagem->setWidget(m_folha);
    m_rolagem->setWidgetResizable(true);
    m_rolagem->setAlignment(Qt::AlignCenter);
    m_rolagem->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(barra);
    layout->addWidget(m_rolagem, 1);
    // Runs last because it needs m_edPagina, m_lbPaginas and m_folha to exist already.
    atualizar();
}

// Defined here rather than in the header, so that the unique_ptr deletes a complete QPrinter; the
// header only forward-declares it.
TRelatorioPreview::~TRelatorioPreview() = default;

// Returns a null image for a page out of range. k is pixels per millimetre. Example: an A4 page of
// 210×297 mm at 96 dpi gives k ≈ 3.78 and a 794×1123 image.
QImage TRelatorioPreview::imagemPagina(int pagina, double dpi) const
{
    if (pagina < 0 || pagina >= m_doc.paginas.size())
        return QImage();
    const double k = dpi / 25.4;
    QImage img(QSize(int(m_doc.tamanho.width() * k + 0.5), int(m_doc.tamanho.height() * k + 0.5)), QImage::Format_RGB32);
    // Fonts take their size from the image's resolution, as on paper.
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    // The RGB32 buffer starts uninitialised, so it is painted white before the page is drawn on
    // it.
    img.fill(Qt::white);
    QPainter p(&img);
    // Uses the same routine as imprimir; the flag passed is true here and false there.
    relatorio::pintarPagina(p, m_doc.paginas.at(pagina), k, true);
    return img;
}

// With n pages the current page is clamped to 0..n-1. With no pages it stays 0, and the spin box
// gets range 0–0 showing 0. The page is drawn at the screen dpi times the zoom, e.g. 96 × 1.25 =
// 120 dpi. An empty document yields a null image, so the sheet shows nothing.
void TRelatorioPreview::atualizar()
{
    const int n = totalPaginas();
    m_pagina = std::clamp(m_pagina, 0, std::max(0, n - 1));
    {
        const QSignalBlocker b(m_edPagina);
        m_edPagina->setRange(n > 0 ? 1 : 0, n);
        m_edPagina->setValue(n > 0 ? m_pagina + 1 : 0);
    }
    m_lbPaginas->setText(QStringLiteral("de %1").arg(n));
    const double dpi = logicalDpiX() * m_zoom;
    const QImage img = imagemPagina(m_pagina, dpi);
    m_folha->setPixmap(QPixmap::fromImage(img));
}

// Ignores pages out of range and the page already shown. At the last page, "next" or PageDown
// therefore does nothing and nothing is redrawn. Only a real change scrolls the view back to the
// top.
void TRelatorioPreview::irParaPagina(int pagina)
{
    if (pagina < 0 || pagina >= totalPaginas() || pagina == m_pagina)
        return;
    m_pagina = pagina;
    atualizar();
    m_rolagem->verticalScrollBar()->setValue(0);
}

void TRelatorioPreview::definirZoom(double zoom)
{
    // Redraws even when the clamped value equals the old zoom.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    atualizar();
}

// Page keys are handled before the base class. Every other key goes to QDialog, which keeps Escape
// closing the dialog. The print shortcut is checked only after the switch.
void TRelatorioPreview::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        irParaPagina(m_pagina + 1);
        return;
    case Qt::Key_PageUp:
        irParaPagina(m_pagina - 1);
        return;
    case Qt::Key_Home:
        irParaPagina(0);
        return;
    case Qt::Key_End:
        irParaPagina(totalPaginas() - 1);
        return;
    default:
        break;
    }
    if (e->matches(QKeySequence::Print)) {
        imprimir();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Does nothing for an empty document. Full-page mode puts the drawing origin at the paper corner.
// The paper size comes from the document in millimetres, and the orientation is landscape when the
// page is wider than tall.
void TRelatorioPreview::imprimir()
{
    if (m_doc.paginas.isEmpty())
        return;
    QPrinter &imp = *m_impressora;
    imp.setDocName(m_doc.titulo);
    imp.setFullPage(true);
    imp.setPageSize(QPageSize(m_doc.tamanho, QPageSize::Millimeter));
    imp.setPageOrientation(m_doc.tamanho.width() > m_doc.tamanho.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dlg(&imp, this);
    // Limits the dialog's page range to the document's pages.
    dlg.setMinMax(1, totalPaginas());
    if (executarModal(&dlg) != QDialog::Accepted)
        return;
    QPainter p;
    // If the painter cannot start on the printer, an error naming the printer is shown and nothing
    // is printed.
    if (!p.begin(&imp)) {
        mensagem::erro(tituloMensagem, QStringLiteral("Não foi possível iniciar a impressão na impressora \"%1\".").arg(imp.printerName()));
        return;
    }
    // A zero from fromPage or toPage means no range was chosen. The range is converted to 0-based,
    // and the end is capped at the page count. Example: range 2–5 on a 3-page document gives de =
    // 1 and ate = 2.
    const int de = imp.fromPage() > 0 ? imp.fromPage() - 1 : 0;
    const int ate = imp.toPage() > 0 ? std::min(imp.toPage(), totalPaginas()) - 1 : totalPaginas() - 1;
    // Printer dots per millimetre, e.g. 1200 / 25.4 ≈ 47.24 for a 1200 dpi printer.
    const double k = imp.resolution() / 25.4;
    for (int i = de; i <= ate; ++i) {
        // begin already opened the first sheet, so a new page is started only between pages.
        if (i > de)
            imp.newPage();
        relatorio::pintarPagina(p, m_doc.paginas.at(i), k, false);
    }
    p.end();
}

// Does nothing without a report. The setup dialog starts from the document size, in portrait, with
// the report's margins; full-page mode is off so those margins apply. Once accepted, the chosen
// paper size and margins are set on the report before it prepares again. If preparing throws, the
// error is shown and m_doc keeps the earlier pages.
void TRelatorioPreview::configurarPagina()
{
    if (!m_relatorio)
        return;
    QPrinter &imp = *m_impressora;
    const relatorio::Desenho &d = m_relatorio->desenho();
    imp.setFullPage(false);
    imp.setPageLayout(QPageLayout(QPageSize(m_doc.tamanho, QPageSize::Millimeter), QPageLayout::Portrait,
                                  d.margens, QPageLayout::Millimeter));
    QPageSetupDialog dlg(&imp, this);
    if (executarModal(&dlg) != QDialog::Accepted)
        return;
    const QPageLayout l = imp.pageLayout();
    m_relatorio->definirPagina(l.fullRect(QPageLayout::Millimeter).size(), l.margins(QPageLayout::Millimeter));
    try {
        m_doc = m_relatorio->preparar();
    } catch (const ERelatorioErro &e) {
        mensagem::erro(tituloMensagem, e.mensagem());
        return;
    }
    atualizar();
}

// The suggested file name is the document title, or "relatorio" when the title is empty.
QString TRelatorioPreview::arquivoDestino(const QString &titulo, const QString &extensao, const QString &filtro)
{
    return ambiente::arquivoSalvarEmDocumentos(this, titulo, m_doc.titulo.isEmpty() ? QStringLiteral("relatorio") : m_doc.titulo,
                                               extensao, filtro);
}

// Shared by the three exports: `funcao` writes m_doc to the chosen path. An empty path means the
// user cancelled, and nothing is written. An ERelatorioErro is shown as an error, and then no
// success message follows. On success, the path is shown with the platform's separators.
void TRelatorioPreview::exportar(const QString &titulo, const QString &extensao, const QString &filtro,
                                 void (*funcao)(const relatorio::Documento &, const QString &))
{
    const QString arq = arquivoDestino(titulo, extensao, filtro);
    if (arq.isEmpty())
        return;
    try {
        funcao(m_doc, arq);
    } catch (const ERelatorioErro &e) {
        mensagem::erro(tituloMensagem, e.mensagem());
        return;
    }
    mensagem::informacao(tituloMensagem, QStringLiteral("Arquivo gerado com sucesso:\n") + QDir::toNativeSeparators(arq));
}

void TRelatorioPreview::exportarPDF()
{
    // The extension and the filter pair the save dialog with relatorio::exportarPDF.
    exportar(QStringLiteral("Exportar para PDF"), QStringLiteral(".pdf"), QStringLiteral("Documento PDF (*.pdf)"),
             &relatorio::exportarPDF);
}

void TRelatorioPreview::exportarHTML()
{
    exportar(QStringLiteral("Exportar para HTML"), QStringLiteral(".html"), QStringLiteral("Página HTML (*.html *.htm)"),
             &relatorio::exportarHTML);
}

void TRelatorioPreview::exportarCSV()
{
    exportar(QStringLiteral("Exportar para CSV"), QStringLiteral(".csv"), QStringLiteral("Planilha CSV (*.csv)"),
             &relatorio::exportarCSV);
}
