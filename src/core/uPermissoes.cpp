/*
 * Allows an action, or warns under the caller's title (the standard one when empty) when the
 * permission check refuses it, and returns false.
 */
#include "core/uPermissoes.h"

#include "core/uGlobais.h"
#include "platform/uMensagem.h"

namespace uPermissoes {

bool verificar(const TSessao &sessao, const QString &acao, const QString &titulo)
{
    if (temPermissao(sessao, acao))
        return true;
    mensagem::aviso(titulo.isEmpty() ? globais::tituloMensagem() : titulo, mensagemSemPermissao(acao));
    return false;
}

} // namespace uPermissoes
