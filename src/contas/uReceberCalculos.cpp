#include "contas/uReceberCalculos.h"

#include <cmath>

namespace uReceberCalculos {

double jurosAtraso(double emAberto, double taxaMensal, const QDate &vencimento, const QDate &hoje)
{
    if (!vencimento.isValid() || hoje <= vencimento)
        return 0.0;
    const qint64 dias = vencimento.daysTo(hoje);
    return (emAberto / 100.0) * (taxaMensal / 30.5) * double(dias);
}

double taxaDoTexto(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return 0.0;
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace uReceberCalculos
