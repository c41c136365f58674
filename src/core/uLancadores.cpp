/*
 * Keeps two process-wide registries that other files fill through static initialisers: a map from
 * item name to launcher, and a list of start-up callbacks. Both are function-local statics, so
 * each exists on first use, whatever order files are initialised in.
 */
#include "core/uLancadores.h"

#include <QList>
#include <QMap>

namespace uLancadores {
namespace {
QMap<QString, Lancador> &tabela()
{
    static QMap<QString, Lancador> t;
    return t;
}
} // namespace

void registrar(const QString &item, Lancador lancador) { tabela().insert(item, std::move(lancador)); }
void remover(const QString &item) { tabela().remove(item); }
// A key that is stored with an empty function counts as not registered.
bool registrado(const QString &item) { return tabela().contains(item) && tabela().value(item); }
Lancador lancador(const QString &item) { return tabela().value(item); }
QStringList itens() { return tabela().keys(); }

namespace {
QList<std::function<void(QWidget *)>> &inicializacoes()
{
    static QList<std::function<void(QWidget *)>> l;
    return l;
}
} // namespace

void aoIniciar(std::function<void(QWidget *)> funcao) { inicializacoes().append(std::move(funcao)); }
void executarInicializacoes(QWidget *formInicial)
{
    // Callbacks run in the order aoIniciar added them, and empty ones are skipped.
    for (const auto &f : std::as_const(inicializacoes()))
        if (f)
            f(formInicial);
}

} // namespace uLancadores
