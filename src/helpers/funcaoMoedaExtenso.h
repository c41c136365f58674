#pragma once
#include <QString>

namespace funcaoMoedaExtenso {

// The amount of reais written out in Portuguese words, as printed on receipts
// and booklets ("um mil, um real e cinquenta centavos"). Never fails: above
// 999 trilhões the result is the error text itself.
QString valorPorExtenso(double valor);

} // namespace funcaoMoedaExtenso
