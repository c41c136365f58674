#pragma once
// The windows' side of the permissions: the usual guard that shows the refusal. The
// rule itself (tokens, the check, the keys) lives under the accounts, in
// dados/uPermissoesDados.h, so the operations that write ask it too.
#include "dados/uPermissoesDados.h"
#include "dados/uSessao.h"

#include <QString>

namespace uPermissoes {

// The usual guard: true when allowed; otherwise shows the refusal (warning icon,
// with the caller's title; the standard message title when empty) and returns false.
bool verificar(const TSessao &sessao, const QString &acao, const QString &titulo = QString());

} // namespace uPermissoes
