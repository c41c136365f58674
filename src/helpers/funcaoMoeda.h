#pragma once
// Text forms of amounts of reais, always in the Brazilian convention
// ("," decimal, "." thousands), never taken from the machine's locale.
#include <QString>

namespace funcaoMoeda {

// Reads a typed amount: "" is 0, "." counts as ",", "R", "r" and "$" are
// dropped, blanks trimmed. No thousands separator is accepted.
// On failure returns 0 and sets *ok to false.
double moedaParaValor(const QString &texto, bool *ok = nullptr);

// Strict reading of a number with "," as decimal separator (sign, digits,
// one ",", exponent); nothing is removed or replaced first.
double lerNumero(const QString &texto, bool *ok = nullptr);

// "R$ 2345,60": money text of edit fields.
QString valorParaMoeda(double valor);
// "R$ 2.345,60": read-only labels and totals.
QString valorParaMoedaExibicao(double valor);
// "2345,60": plain amount fields.
QString valorParaTexto(double valor);
// "2.345,60": the amount grouped, without prefix.
QString valorParaTextoAgrupado(double valor);

} // namespace funcaoMoeda
