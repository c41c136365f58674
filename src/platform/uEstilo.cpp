#include "platform/uEstilo.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
// Sets of colours kept; a program uses a handful. Past this, palettes are drawn as given.
const int kMaximoComuns = 64;
// Identities remembered: every widget with a palette of its own adds one, so now and
// then they start again (each lookup after that compares a few palettes).
const int kMaximoIdentidades = 4096;
} // namespace

TEstilo::TEstilo(QStyle *base) : QProxyStyle(base ? base : QStyleFactory::create(QApplication::style()->name())) {}

QPalette TEstilo::comum(const QPalette &p) const
{
    const qint64 identidade = p.cacheKey();
    int i = m_porIdentidade.value(identidade, -1);
    if (i < 0) {
        for (int j = 0; j < m_comuns.size() && i < 0; ++j)
            if (m_comuns.at(j) == p)
                i = j;
        if (i < 0) {
            if (m_comuns.size() >= kMaximoComuns)
                return p;
            m_comuns.append(p);
            i = int(m_comuns.size()) - 1;
        }
        if (m_porIdentidade.size() >= kMaximoIdentidades)
            m_porIdentidade.clear();
        m_porIdentidade.insert(identidade, i);
    }
    QPalette c = m_comuns.at(i);
    // The group a widget draws in (active, inactive, disabled) is not part of its identity.
    c.setCurrentColorGroup(p.currentColorGroup());
    return c;
}

// The option is the caller's, made for this one drawing; its palette is swapped for the
// shared one of the same colours while the base style draws, and given back.
template <class O, class F> void TEstilo::comPaletaComum(const O *o, F desenhar) const
{
    if (!o) {
        desenhar(o);
        return;
    }
    O *opcao = const_cast<O *>(o);
    const QPalette propria = opcao->palette;
    opcao->palette = comum(propria);
    desenhar(opcao);
    opcao->palette = propria;
}

void TEstilo::drawPrimitive(PrimitiveElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    comPaletaComum(o, [&](const QStyleOption *x) { QProxyStyle::drawPrimitive(e, x, p, w); });
}

void TEstilo::drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    comPaletaComum(o, [&](const QStyleOption *x) { QProxyStyle::drawControl(e, x, p, w); });
}

void TEstilo::drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const
{
    comPaletaComum(o, [&](const QStyleOptionComplex *x) { QProxyStyle::drawComplexControl(c, x, p, w); });
}

namespace uEstilo {

void instalar()
{
    if (qobject_cast<TEstilo *>(QApplication::style()))
        return;
    QApplication::setStyle(new TEstilo);
}

} // namespace uEstilo
