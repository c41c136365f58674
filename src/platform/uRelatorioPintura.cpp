// Painting prepared pages on any device, and the PDF, HTML and CSV exports.
#include "platform/uRelatorio.h"

#include <QRegularExpression>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace relatorio {

// k is device pixels per millimetre. The painter's state is saved and restored, so the caller's
// settings survive. Lines and rectangles set their own pens and clear canetaTexto, so the next
// text sets its colour again.
void pintarPagina(QPainter &p, const Pagina &pagina, double k, bool tela)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // At k = 600/25.4 ≈ 23.6, a 10 mm wide rectangle becomes about 236 pixels wide.
    auto px = [k](const QRectF &r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    // Most texts of a page share one font; the PDF engine pays for every change.
    QFont fonte;
    bool temFonte = false;
    // Likewise their colour: a pen is only made when it changes.
    QColor corTexto;
    bool canetaTexto = false;
    for (const Operacao &o : pagina.ops) {
        if (o.somenteTela && !tela)
            continue;
        switch (o.tipo) {
        case Operacao::Texto: {
            if (!temFonte || o.fonte != fonte) {
                fonte = o.fonte;
                p.setFont(fonte);
                temFonte = true;
            }
            if (!canetaTexto || o.cor != corTexto) {
                p.setPen(o.cor);
                corTexto = o.cor;
                canetaTexto = true;
            }
            const QRectF r = px(o.r);
            // Rotated text is turned about its box centre: 90 turns counter-clockwise, 270
            // clockwise. It is drawn centred in the box with width and height swapped, and the
            // element's own alignment is not applied.
            if (o.rotacao != 0) {
                p.save();
                p.translate(r.center());
                p.rotate(o.rotacao == 90 ? -90 : 90);
                p.drawText(QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width()),
                           Qt::AlignCenter | Qt::TextDontClip, o.texto);
                p.restore();
            } else {
                // Each operation already holds one measured line. TextDontClip keeps overhanging
                // glyphs visible.
                p.drawText(r, o.alinhamento | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, o.texto);
            }
            break;
        }
        case Operacao::Linha: {
            // A minimum width of 0.5 pixels keeps thin lines visible at low scales. Flat caps end
            // the line exactly at its points.
            QPen caneta(o.cor, std::max(0.5, o.espessura * k), o.estilo, Qt::FlatCap);
            p.setPen(caneta);
            canetaTexto = false;
            p.drawLine(QPointF(o.r.left() * k, o.r.top() * k), QPointF(o.r.right() * k, o.r.bottom() * k));
            break;
        }
        case Operacao::Retangulo: {
            p.setPen(o.cor.isValid() ? QPen(o.cor, std::max(0.5, o.espessura * k), o.estilo) : QPen(Qt::NoPen));
            canetaTexto = false;
            p.setBrush(o.fundo.isValid() ? QBrush(o.fundo) : QBrush(Qt::NoBrush));
            if (o.raio > 0)
                p.drawRoundedRect(px(o.r), o.raio * k, o.raio * k);
            else
                p.drawRect(px(o.r));
            // The brush is cleared so that no later shape inherits the fill.
            p.setBrush(Qt::NoBrush);
            break;
        }
        case Operacao::Imagem:
            // The image is scaled to fill the whole box.
            p.drawImage(px(o.r), o.imagem);
            break;
        }
    }
    p.restore();
}

void exportarPDF(const Documento &doc, const QString &caminho)
{
    // The file is opened first, so a failure carries the system's own message. The writer lives in
    // an inner scope, so it is destroyed before the file is closed.
    QFile arq(caminho);
    if (!arq.open(QIODevice::WriteOnly))
        throw ERelatorioErro(QStringLiteral("Não foi possível gravar o arquivo:\n%1\n\n%2")
                                 .arg(QDir::toNativeSeparators(caminho), arq.errorString()));
    {
        QPdfWriter w(&arq);
        // At 600 dpi, k is about 23.6 pixels per millimetre. The page margins are zero because
        // operation positions are already measured from the page's corner.
        w.setResolution(600);
        w.setPageSize(QPageSize(doc.tamanho, QPageSize::Millimeter));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setTitle(doc.titulo);
        w.setCreator(QStringLiteral("TQ Zidevore Riradizazi"));
        QPainter p;
        if (!p.begin(&w))
            throw ERelatorioErro(QStringLiteral("Não foi possível gerar o PDF:\n%1").arg(QDir::toNativeSeparators(caminho)));
        const double k = w.resolution() / 25.4;
        for (int i = 0; i < doc.paginas.size(); ++i) {
            if (i > 0)
                w.newPage();
            // Passing false omits the operations meant only for the screen.
            pintarPagina(p, doc.paginas.at(i), k, false);
        }
        p.end();
    }
    arq.close();
}

namespace {

QString escaparHtml(const QString &s)
{
    return s.toHtmlEscaped();
}

QString mm(double v)
{
    // For example, 12.5 gives "12.50mm".
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString corCss(const QColor &c)
{
    return c.isValid() ? c.name() : QStringLiteral("transparent");
}

void gravarTexto(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    // A short write also counts as a failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size())
        throw ERelatorioErro(QStringLiteral("Não foi possível gravar o arquivo:\n%1\n\n%2")
                                 .arg(QDir::toNativeSeparators(caminho), f.errorString()));
}

} // namespace

// Each page becomes a positioned div. Lines and rectangles go into an SVG whose viewBox is in
// millimetres, so their coordinates are written unscaled. Texts and images follow as absolutely
// positioned divs, so they always sit above the shapes whatever the operation order.
void exportarHTML(const Documento &doc, const QString &caminho)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>%1</title>\n<style>\n"
                        "body{background:#777;margin:0;padding:8px}\n"
                        ".pg{position:relative;background:#fff;margin:0 auto 8px auto;overflow:hidden;width:%2;height:%3}\n"
                        ".pg div{position:absolute;white-space:pre;overflow:visible}\n"
                        ".pg svg{position:absolute;left:0;top:0}\n"
                        "@media print{body{background:none;padding:0}.pg{margin:0;page-break-after:always}}\n")
             .arg(escaparHtml(doc.titulo), mm(doc.tamanho.width()), mm(doc.tamanho.height()));
    // Each picture once, referenced by class from every page.
    QHash<qint64, int> imagens;
    // Images are keyed by cacheKey, so shared copies of one QImage are embedded once, as a base64
    // PNG in class imN, where N is the order of first appearance.
    for (const Pagina &pg : doc.paginas)
        for (const Operacao &o : pg.ops)
            if (o.tipo == Operacao::Imagem && !imagens.contains(o.imagem.cacheKey())) {
                const int n = imagens.size();
                imagens.insert(o.imagem.cacheKey(), n);
                QByteArray png;
                QBuffer b(&png);
                b.open(QIODevice::WriteOnly);
                o.imagem.save(&b, "PNG");
                h += QStringLiteral(".im%1{background:url(data:image/png;base64,%2) center/contain no-repeat}\n")
                         .arg(n).arg(QString::fromLatin1(png.toBase64()));
            }
    h += QStringLiteral("</style></head><body>\n");
    for (const Pagina &pg : doc.paginas) {
        h += QStringLiteral("<div class=\"pg\">\n<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n")
                 .arg(mm(doc.tamanho.width()), mm(doc.tamanho.height()))
                 .arg(doc.tamanho.width()).arg(doc.tamanho.height());
        for (const Operacao &o : pg.ops) {
            if (o.somenteTela)
                continue;
            // Dash lengths are in millimetres, the SVG's unit.
            const QString tracos = o.estilo == Qt::DotLine ? QStringLiteral(" stroke-dasharray=\"0.3 0.6\"")
                                   : o.estilo == Qt::DashLine ? QStringLiteral(" stroke-dasharray=\"1.5 0.8\"") : QString();
            if (o.tipo == Operacao::Linha)
                h += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"%7/>\n")
                         .arg(o.r.left()).arg(o.r.top()).arg(o.r.right()).arg(o.r.bottom())
                         .arg(corCss(o.cor)).arg(o.espessura).arg(tracos);
            else if (o.tipo == Operacao::Retangulo)
                h += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\" stroke=\"%7\" stroke-width=\"%8\"%9/>\n")
                         .arg(o.r.x()).arg(o.r.y()).arg(o.r.width()).arg(o.r.height()).arg(o.raio)
                         .arg(o.fundo.isValid() ? o.fundo.name() : QStringLiteral("none"),
                              o.cor.isValid() ? o.cor.name() : QStringLiteral("none"))
                         .arg(o.espessura).arg(tracos);
        }
        h += QStringLiteral("</svg>\n");
        for (const Operacao &o : pg.ops) {
            if (o.somenteTela)
                continue;
            if (o.tipo == Operacao::Imagem) {
                h += QStringLiteral("<div class=\"im%1\" style=\"left:%2;top:%3;width:%4;height:%5\"></div>\n")
                         .arg(imagens.value(o.imagem.cacheKey()))
                         .arg(mm(o.r.x()), mm(o.r.y()), mm(o.r.width()), mm(o.r.height()));
            } else if (o.tipo == Operacao::Texto) {
                // Centre is checked first, then right; anything else is left.
                const QString alin = (o.alinhamento & Qt::AlignHCenter) ? QStringLiteral("center")
                                     : (o.alinhamento & Qt::AlignRight) ? QStringLiteral("right") : QStringLiteral("left");
                QString estilo = QStringLiteral("left:%1;top:%2;width:%3;height:%4;font:%5%6%7pt '%8';color:%9;text-align:%10")
                                     .arg(mm(o.r.x()), mm(o.r.y()), mm(o.r.width()), mm(o.r.height()),
                                          o.fonte.italic() ? QStringLiteral("italic ") : QString(),
                                          o.fonte.bold() ? QStringLiteral("bold ") : QString())
                                     .arg(o.fonte.pointSizeF())
                                     .arg(o.fonte.family(), corCss(o.cor), alin);
                // Uses the same angle mapping as pintarPagina, so 90 turns counter-clockwise.
                if (o.rotacao != 0)
                    estilo += QStringLiteral(";display:flex;align-items:center;justify-content:center;transform:rotate(%1deg)")
                                  .arg(o.rotacao == 90 ? -90 : 90);
                h += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(estilo, escaparHtml(o.texto));
            }
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body></html>\n");
    gravarTexto(caminho, h.toUtf8());
}

QString textoDePlanilha(const QString &texto)
{
    // A spreadsheet runs a cell that starts like a formula: such a text gets a quote in front
    // and stays text. A number (an amount, a negative one too) is no formula and is kept.
    static const QRegularExpression numero(QStringLiteral("^[-+]?\\d[\\d.,]*$"));
    QString s;
    s.reserve(texto.size() + 1);
    // "-12,50" matches the number pattern and is kept. "=SOMA(A1)" becomes "'=SOMA(A1)". The quote
    // is decided before control characters are dropped, so "\t=1" becomes "'=1".
    if (!texto.isEmpty() && QStringLiteral("=+-@\t\r").contains(texto.at(0)) && !numero.match(texto).hasMatch())
        s += QLatin1Char('\'');
    // Control characters say nothing to a reader; a line break inside a text stays.
    for (const QChar c : texto)
        if (c == QLatin1Char('\n') || c.category() != QChar::Other_Control)
            s += c;
    return s;
}

void exportarCSV(const Documento &doc, const QString &caminho)
{
    // A field is quoted only when it contains a semicolon, a double quote or a line break, and
    // inner quotes are doubled: a"b;c becomes "a""b;c".
    auto campo = [](const QString &texto) {
        const QString s = textoDePlanilha(texto);
        if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
            return s;
        return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    };
    auto linha = [&](const QStringList &l) {
        QStringList c;
        c.reserve(l.size());
        for (const QString &s : l)
            c.append(campo(s));
        // Fields are joined by semicolons, and each row ends with CRLF.
        return c.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    // The BOM lets spreadsheet programs read the accents as UTF-8.
    QString s = QString(QChar(0xFEFF)) + linha(doc.colunasCsv);
    // The header row comes from colunasCsv, then one row per record.
    for (const QStringList &l : doc.linhasCsv)
        s += linha(l);
    gravarTexto(caminho, s.toUtf8());
}

} // namespace relatorio
