#pragma once
// One way to print from a window. Windows name the list or document they
// want; the reports module registers how each one is printed (which datasets
// it reads, which design it loads) when the program starts, as modules
// register their launchers. So no window includes the reports module, and a
// report nobody registered leaves its menu item disabled.
#include "dados/uSessao.h"

#include <QVariant>
#include <functional>

class QWidget;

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
using Impressao = std::function<bool(QWidget *pai, const TSessao &sessao, const QVariant &chave)>;

void registrar(Relatorio r, Impressao impressao);
void remover(Relatorio r); // tests
bool disponivel(Relatorio r);
bool imprimir(Relatorio r, QWidget *pai, const TSessao &sessao, const QVariant &chave = QVariant());

} // namespace uImpressao
