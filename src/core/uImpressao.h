#pragma once
// One way to print from a window. Windows name the list or document they
// want and hand the data set they show; the reports module registers how each
// one is printed (which design it loads, what else it looks up) when the
// program starts, as modules register their launchers. So no window includes
// the reports module, and a report nobody registered leaves its menu item
// disabled.
#include "dados/uSessao.h"

#include <QVariant>
#include <functional>

class QWidget;
class TDataSet;

namespace uImpressao {

enum class Relatorio {
    Nenhum,
    // Lists over what the window shows now.
    ClientesLista,
    FornecedoresLista,
    FuncionariosLista,
    ContasReceber,
    ContasPagar,
    CaixaLista,
    CaixaPorConta, // the cash book grouped, its filter kept
    CaixaPorForma,
    FuncionariosPagamentos,
    // Documents of the installments the receivables browser lists now.
    Duplicata,
    Carne,
    Promissoria,
    // One employee payment; `chave` is its FPAG_CODIGO.
    ReciboFuncionario,
    // The reconciliation of a period; `chave` is a map: de, ate (dates), banco, conta.
    Conciliacao,
};

// Prints (previews) the report; false when it failed (it said why) or nobody registered it.
// `sessao` is the printing window's: reports that read the accounts read them on its connection.
// `mostrados` is the data set the window shows: a list or document prints its rows, as they
// stand (null: the report reads its own).
using Impressao = std::function<bool(QWidget *pai, const TSessao &sessao, TDataSet *mostrados, const QVariant &chave)>;

void registrar(Relatorio r, Impressao impressao);
void remover(Relatorio r); // tests
bool disponivel(Relatorio r);
bool imprimir(Relatorio r, QWidget *pai, const TSessao &sessao, TDataSet *mostrados = nullptr,
              const QVariant &chave = QVariant());

} // namespace uImpressao
