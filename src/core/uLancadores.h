#pragma once
// Module launchers of the main window's menu and button bar, registered by the
// module that owns the window, so that no one edits the main window to enable
// an item. The main window keeps the table of items (the permission key it
// checks first with its refusal title, the debug-log line, what it refreshes
// afterwards); the launcher registered here is only "open the module":
// create the window, set its fields, show it through executarModal, destroy it.
//
// A menu item whose launcher is not registered is shown disabled.
//
// In the module's .cpp (any file linked into the program):
//
//   #include "core/uLancadores.h"
//   TQ_REGISTRAR_LANCADOR("MenuReceber", [](QWidget *pai, const TSessao &sessao) {
//       TformModuloReceber f(sessao, pai);
//       executarModal(&f);
//   });
//
// Item names (QAction objectName in the main window; buttons share their item):
//   Cadastros:   MenuClientes (+ bntClientes), MenuFornecedores (+ bntFornecedores),
//                MenuFuncionarios, MenuGrupoClientes, MenuPermissoes, MenuEmpresa
//   Zidevore Riradizazi: MenuSaldoCaixa, MenuCaixa (+ bntCaixa), MenuReceber (+ bntReceber),
//                MenuReceberCliente, MenuPagar (+ bntPagar), MenuPagarFornecedor, MenuBalanco,
//                MenuPagarFuncionarios, MenuConsultarPagamentos, MenuGerador, MenuConciliacao
//   Relatórios:  MenuRelClientes, MenuRelFornecedores, MenuRelFuncionarios, MenuRelCaixa,
//                MenuRelPagar, MenuRelReceber
//   Ferramentas: MenuBackup, MenuConferirSaldos, configConexao, MenuConfigGerais
//   Start-up:    AssistenteInicial (the first-run assistant; no menu item)
// The main window's own items (help, about, contact, update, calculator, user
// switch, "Sair") are built in and need no registration.
#include "dados/uSessao.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace uLancadores {

// `sessao`: who is logged in on which company, handed by the main window.
using Lancador = std::function<void(QWidget *pai, const TSessao &sessao)>;

// Registers (or replaces) the launcher of an item. Safe during static initialisation.
void registrar(const QString &item, Lancador lancador);
// Removes it again (tests).
void remover(const QString &item);
bool registrado(const QString &item);
Lancador lancador(const QString &item);
QStringList itens();

// Work done once when the program starts, after the main window is created
// (for example the report window that lives for the whole run).
void aoIniciar(std::function<void(QWidget *formInicial)> funcao);
void executarInicializacoes(QWidget *formInicial);

} // namespace uLancadores

#define TQ_LANCADOR_JUNTAR2(a, b) a##b
#define TQ_LANCADOR_JUNTAR(a, b) TQ_LANCADOR_JUNTAR2(a, b)
#define TQ_REGISTRAR_LANCADOR(item, ...)                                                                     \
    namespace {                                                                                              \
    const bool TQ_LANCADOR_JUNTAR(tqLancadorRegistrado_, __LINE__) =                                         \
        (uLancadores::registrar(QStringLiteral(item), __VA_ARGS__), true);                                   \
    }
