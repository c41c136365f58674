/*
 * One process-wide table maps each report kind to its print function, and registrar replaces any
 * earlier one. A kind with no entry yields an empty function, so disponivel is false and imprimir
 * returns false without calling anything.
 */
#include "core/uImpressao.h"

#include <QHash>

namespace uImpressao {

namespace {
QHash<int, Impressao> &registro()
{
    static QHash<int, Impressao> r;
    return r;
}
} // namespace

void registrar(Relatorio r, Impressao impressao) { registro().insert(static_cast<int>(r), std::move(impressao)); }

void remover(Relatorio r) { registro().remove(static_cast<int>(r)); }

bool disponivel(Relatorio r) { return static_cast<bool>(registro().value(static_cast<int>(r))); }

bool imprimir(Relatorio r, QWidget *pai, const TSessao &sessao, TDataSet *mostrados, const QVariant &chave)
{
    const Impressao f = registro().value(static_cast<int>(r));
    return f && f(pai, sessao, mostrados, chave);
}

} // namespace uImpressao
