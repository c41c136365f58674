#pragma once
// A statement file read by the reader its bytes call for.
#include "bank/uExtrato.h"

namespace uExtrato {

// OFX (1.x SGML or 2.x XML) when the bytes say so, otherwise CSV with its header recognised.
TLeituraExtrato ler(const QByteArray &dados, const QString &banco = QString(), const QString &conta = QString());
TLeituraExtrato lerArquivo(const QString &caminho, const QString &banco = QString(), const QString &conta = QString());

} // namespace uExtrato
