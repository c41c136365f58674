#pragma once
// The program's style: the platform's own, drawing the same, with one difference in
// what it remembers. The style keeps drawn pieces (header sections, drop-down lists,
// date fields, buttons) in the process's pixmap cache under the identity of the
// palette they were drawn with, and every widget given its own palette (the grids'
// selection colour, the fields' yellow and green) gets a palette of a new identity,
// window after window: each window opened filled the cache with pieces no later
// window could find, up to its 10 MiB. Here palettes equal in colours are drawn as one,
// so the pieces of a window opened again are found and nothing is added.
#include <QHash>
#include <QList>
#include <QPalette>
#include <QProxyStyle>

class TEstilo : public QProxyStyle
{
    Q_OBJECT
public:
    // Draws as `base` does (a new one of the application's style when null); takes it.
    explicit TEstilo(QStyle *base = nullptr);

    void drawPrimitive(PrimitiveElement e, const QStyleOption *o, QPainter *p, const QWidget *w = nullptr) const override;
    void drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w = nullptr) const override;
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p,
                            const QWidget *w = nullptr) const override;

    // The palette of these colours the style draws with: one for all palettes equal to `p`.
    QPalette comum(const QPalette &p) const;

private:
    template <class O, class F> void comPaletaComum(const O *o, F desenhar) const;

    mutable QList<QPalette> m_comuns;         // one per set of colours seen
    mutable QHash<qint64, int> m_porIdentidade; // a palette's identity -> its entry in m_comuns
};

namespace uEstilo {
// Makes TEstilo the application's style (once; the program does it before its first window).
void instalar();
}
