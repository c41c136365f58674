// The program's style draws palettes equal in colours as one, so the pieces the style keeps
// in the pixmap cache for a window are found again when the window is opened again, and
// draws every window exactly as the style under it does.
#include "platform/comportamentoCampo.h"
#include "platform/uEstilo.h"
#include "platform/uGrade.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QSet>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <memory>

namespace {

// Fusion, noting the palette identity of every piece it draws that it keeps in the cache.
class Espiao : public QProxyStyle
{
public:
    Espiao() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}
    QSet<qint64> *chaves = nullptr;
    void drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        if (e == CE_HeaderSection && chaves)
            chaves->insert(o->palette.cacheKey());
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const override
    {
        if ((c == CC_ComboBox || c == CC_SpinBox) && chaves)
            chaves->insert(o->palette.cacheKey());
        QProxyStyle::drawComplexControl(c, o, p, w);
    }
};

// A window as the program builds them: a grid with its selection colour, and fields in
// their yellow, one of them in the green of the field with the focus.
struct Janela {
    QWidget w;
    QStandardItemModel modelo{3, 4};
    Janela()
    {
        auto *l = new QHBoxLayout(&w);
        auto *g = new TGrade(&w);
        g->setModel(&modelo);
        modelo.setHorizontalHeaderLabels({QStringLiteral("Conta"), QStringLiteral("Parcela"), QStringLiteral("Vencimento"),
                                          QStringLiteral("Total")});
        for (int i = 0; i < 3; ++i)
            modelo.setItem(i, 0, new QStandardItem(QStringLiteral("VENDAS %1").arg(i)));
        g->selectRow(1);
        auto *c = new QComboBox(&w);
        c->addItems({QStringLiteral("VENDAS"), QStringLiteral("SERVIÇOS")});
        comportamentoCampo::cores(c);
        auto *verde = new QComboBox(&w);
        verde->addItem(QStringLiteral("MERCADORIAS"));
        comportamentoCampo::pintar(verde, comportamentoCampo::corFoco());
        auto *d = new QDateEdit(QDate(2024, 3, 15), &w);
        comportamentoCampo::cores(d);
        l->addWidget(g);
        l->addWidget(c);
        l->addWidget(verde);
        l->addWidget(d);
        w.resize(760, 200);
    }
    QImage imagem() { return w.grab().toImage(); }
};

} // namespace

class TstEstilo : public QObject
{
    Q_OBJECT
private slots:
    void init() { QPixmapCache::clear(); }

    void janelaAbertaDeNovoDesenhaComAsMesmasPaletas()
    {
        auto *espiao = new Espiao;
        QApplication::setStyle(new TEstilo(espiao));
        QSet<qint64> primeira, segunda;
        espiao->chaves = &primeira;
        { Janela j; j.imagem(); }
        espiao->chaves = &segunda;
        { Janela j; j.imagem(); }
        espiao->chaves = nullptr;
        QVERIFY(!primeira.isEmpty());
        QVERIFY2(segunda.subtract(primeira).isEmpty(), "the second window drew with palettes the first did not use");
        // The grid's header, the yellow fields and the green one are three sets of colours.
        QVERIFY(primeira.size() >= 3);
    }

    void desenhaComoOEstiloDeBase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
        QImage antes;
        { Janela j; antes = j.imagem(); }
        QPixmapCache::clear();
        QApplication::setStyle(new TEstilo(QStyleFactory::create(QStringLiteral("fusion"))));
        // Twice: the second finds the first one's pieces in the cache.
        for (int vez = 0; vez < 2; ++vez) {
            Janela j;
            QCOMPARE(j.imagem(), antes);
        }
    }
};

QTEST_MAIN(TstEstilo)
#include "tst_estilo.moc"
