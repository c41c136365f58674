#pragma once
// Text forms of amounts of reais, always in the Brazilian convention
// ("," decimal, "." thousands), never taken from the machine's locale.
#include "helpers/uDinheiro.h"

#include <QString>
#include <QtGlobal>

namespace funcaoMoeda {

// The one reading of a typed amount, for every money field: "" is 0, blanks are
// trimmed, "R$" (or "r$", "$") may stand in front. "." groups thousands when the
// text also has a "," ("1.000,50") or when it stands before groups of three digits
// ("1.000", "12.345.678"); otherwise it is the decimal separator typed by habit
// ("12.5"). Nothing else is dropped or guessed: a letter, an exponent ("1e9"), a
// second sign or separator make the text no amount.
// On failure returns 0 and sets *ok to false.
double moedaParaValor(const QString &texto, bool *ok = nullptr);

// Strict reading of a number with "," as decimal separator (sign, digits,
// one ","; no exponent); nothing is removed or replaced first.
double lerNumero(const QString &texto, bool *ok = nullptr);

// "R$ 2345,60": money text of edit fields.
QString valorParaMoeda(double valor);
// "R$ 2.345,60": read-only labels and totals.
QString valorParaMoedaExibicao(double valor);
// "2345,60": plain amount fields.
QString valorParaTexto(double valor);
// "2.345,60": the amount grouped, without prefix.
QString valorParaTextoAgrupado(double valor);

// The same text forms of an amount in cents.
QString valorParaMoeda(TDinheiro valor);
QString valorParaMoedaExibicao(TDinheiro valor);
QString valorParaTexto(TDinheiro valor);
QString valorParaTextoAgrupado(TDinheiro valor);
// Reads a typed amount as moedaParaValor does, into cents; *ok false (and 0) when the
// text does not read or no money column holds the amount.
TDinheiro moedaParaDinheiro(const QString &texto, bool *ok = nullptr);

// Money columns are DECIMAL(15,2): 15 digits, two of them centavos. The largest
// amount they hold to the cent is 9.999.999.999.999,99 (and its negative).
constexpr qint64 kMaiorCentavos = TDinheiro::kMaximoCentavos;

// The amount in whole centavos (a half away from zero, after trimming binary noise
// to 15 significant digits). False, and *centavos untouched, for an amount that a
// money column cannot hold (beyond the limit, infinite, not a number).
bool paraCentavos(double valor, qint64 *centavos);
double deCentavos(qint64 centavos);
// For comparing amounts: the centavos, with anything beyond the limit one centavo past
// it (and not a number as 0), so a huge amount still compares as huge.
qint64 centavos(double valor);
bool cabeNaColuna(double valor);
// The amount rounded to centavos (as paraCentavos); amounts beyond the limit come
// back unchanged, for whoever stores them to refuse.
double arredondarCentavos(double valor);
// Refusal of an amount beyond the limit, naming the field:
// O valor de "Entrada" passa do limite. O maior valor aceito é R$ 9.999.999.999.999,99.
QString mensagemLimite(const QString &campo);

} // namespace funcaoMoeda
