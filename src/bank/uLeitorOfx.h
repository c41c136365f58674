#pragma once
// OFX 1.x (SGML, leaf tags left open) and 2.x (XML) bank and card statements.
#include "bank/uExtrato.h"

namespace uLeitorOfx {
TLeituraExtrato ler(const QByteArray &dados);
}
