#pragma once
// The arithmetic of a receipt that stays in doubles: the late interest the
// receipt window proposes.
#include <QDate>
#include <QString>

namespace uReceberCalculos {

// Late interest proposed on a receipt: (open / 100) x (monthly rate / 30.5) x days late.
double jurosAtraso(double emAberto, double taxaMensal, const QDate &vencimento, const QDate &hoje);
// Reads the rate setting (decimal comma); 0 when empty or not a number.
double taxaDoTexto(const QString &texto);

} // namespace uReceberCalculos
