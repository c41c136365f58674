/*
 * Keeps one shared context for the whole program and answers its connection and user through the
 * installed functions, with fallbacks when none is installed.
 */
#include "contas/uContexto.h"

namespace uContas {

TContexto &contexto()
{
    static TContexto c;
    return c;
}

QString conexao(const QString &pedida)
{
    if (!pedida.isEmpty() || !contexto().conexao)
        return pedida;
    return contexto().conexao();
}

QVariant usuario() { return contexto().usuario ? contexto().usuario() : QVariant(); }

} // namespace uContas
