#pragma once
// Shared settings: text values under text keys in CONFIGURACOES, read through
// the open dataset qConfiguracoes of formBanco. Keys are found ignoring case;
// values are compared exactly.
#include <QString>

namespace uConfiguracoes {

// Value of the key, or "" when missing, in which case the key is created with
// the description "Configuracoes da Chave: " + key. Errors go to the debug log.
QString consultar(const QString &chave);

// Stores the value (no update sent when unchanged); false when anything failed.
bool gravar(const QString &valor, const QString &chave);

// The windows' own lookup: a missing key is created with the description
// "DESCRICAO-FACILITA-PESQUISA"; errors are ignored and yield "".
QString consultarInline(const QString &chave);

} // namespace uConfiguracoes
