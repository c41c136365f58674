// Every permission check and every way around one, tried by an employee who logged in
// without the key (the usual refusal, nothing written, nothing opened) and by one who
// holds it (the action happens). Employee 1 passes every check, so he never acts here.
#include "bank/uConciliacao.h"
#include "bank/uExtratoArquivo.h"
#include "contas/uCaixa.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "contas/uFolha.h"
#include "core/uBanco.h"
#include "core/uPermissoes.h"
#include "core/uGlobais.h"
#include "core/uInicial.h"
#include "core/uModuloConfigBanco.h"
#include "core/uModuloPermissoes.h"
#include "core/uModuloTrocarSenha.h"
#include "dados/uDataSet.h"
#include "dados/uSenhas.h"
#include "payroll/uModuloFuncionariosPagamentos.h"
#include "platform/uAmbiente.h"
#include "platform/uJanela.h"
#include "platform/uModal.h"
#include "registers/uModuloClientesGrupos.h"
#include "registers/uModuloFuncionariosCadastro.h"
#include "payables/uModuloPagarFornecedor.h"
#include "receivables/uModuloReceberCliente.h"
#include "registers/uPesquisaBase.h"
#include "support/uBancoTeste.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTableWidget>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tqteste;

namespace {

// Opening sentence shared by every refusal: algumaRecusa matches it as a prefix, so a refusal
// naming any key counts, and recusaDe appends the part that names the key.
const QString kRecusa = QStringLiteral("Você não tem permissão para executar esta ação.");
// entrarComo logs employee 2 ("ANA") in with this password, and the password prompt step
// registered in chaves() types it again whenever a window asks for it.
const QString kSenha = QStringLiteral("ABC"); // the password of the employee who logs in

// Stops at the first recorded message that starts with kRecusa; with no messages recorded the
// answer is false.
bool algumaRecusa(const Mensagens &m)
{
    for (const QString &t : m.textos())
        if (t.startsWith(kRecusa))
            return true;
    return false;
}

// The refusal names the box the administrator ticks, and where.
QString recusaDe(const QString &chave)
{
    // Looks the key up in uPermissoes::acoes() and builds the full refusal from that action's
    // label, read as UTF-8. A key missing from the list gives an empty QString, which matches no
    // refusal actually shown, so a row with such a key fails its comparison.
    for (const uPermissoes::Acao &a : uPermissoes::acoes())
        if (chave == QLatin1String(a.chave))
            return kRecusa + QStringLiteral("\n\nPermissão necessária: \"") + QString::fromUtf8(a.rotulo)
                + QStringLiteral("\".\nUm administrador pode concedê-la na janela \"Permissões\" (menu \"Cadastros\").");
    return QString();
}

// The outside world: scripts run and file dialogs asked for are recorded; dialogs are cancelled.
struct Mundo {
    // scripts holds the text read from each script file, not its path. dialogos holds "abrir: " or
    // "salvar: " plus the dialog title; tests compare only its size before and after the click.
    QStringList scripts, dialogos;
    // Replaces the hooks in ambiente::ganchos(). The lambdas capture this, so every test declares
    // its Mundo before any window that could call a hook.
    Mundo()
    {
        ambiente::Ganchos &g = ambiente::ganchos();
        // Reads and records the script's contents and reports success without running anything.
        g.executarScript = [this](const QString &s) {
            QFile f(s);
            f.open(QIODevice::ReadOnly);
            scripts << QString::fromUtf8(f.readAll());
            return true;
        };
        // Counts the request and returns an empty path, so the caller sees a cancelled dialog and
        // reads no file. pediuArquivo relies on this count.
        g.arquivoAbrir = [this](QWidget *, const QString &titulo, const QString &, const QString &) {
            dialogos << QStringLiteral("abrir: ") + titulo;
            return QString();
        };
        // Same as opening: the request is recorded and an empty path is returned, so nothing is
        // written.
        g.arquivoSalvar = [this](QWidget *, const QString &titulo, const QString &, const QString &) {
            dialogos << QStringLiteral("salvar: ") + titulo;
            return QString();
        };
        // Quitting, sounds and URLs become no-ops, so a test neither ends the process nor opens a
        // browser; abrirUrl still reports success.
        g.encerrarPrograma = [] {};
        g.tocarSom = [](const QString &) {};
        g.abrirUrl = [](const QString &) { return true; };
    }
};

// Each modal window is recorded and handed to the step registered for its name; others are closed.
class Modais
{
public:
    // The handler receives every modal dialog before it is shown. Its name is recorded, and the
    // step registered under that name runs. The int it returns becomes the dialog's result; a name
    // with no step gets 0 at once.
    Modais()
    {
        instalarManipuladorModal([this](QDialog *d) -> int {
            m_vistas << d->objectName();
            const auto passo = m_passos.value(d->objectName());
            return passo ? passo(d) : 0;
        });
    }
    // Installs an empty handler, so modals raised after this object is gone do not reach its
    // captured this. cleanup() does the same after each test function.
    ~Modais() { instalarManipuladorModal({}); }
    // Registering a name a second time replaces the earlier step, because QMap::operator[]
    // overwrites it.
    void em(const QString &nome, std::function<int(QDialog *)> passo) { m_passos[nome] = std::move(passo); }
    // Looks at every window seen since construction, not only since the click. Checks that must
    // ignore earlier windows slice vistas() from a saved count instead.
    bool viu(const QString &nome) const { return m_vistas.contains(nome); }
    const QStringList &vistas() const { return m_vistas; }

private:
    // Steps keyed by the dialog's objectName. They are found by exact name, so a window whose
    // objectName differs gets no step.
    QMap<QString, std::function<int(QDialog *)>> m_passos;
    // Names in the order shown, duplicates kept. Its size is the count Cena::janelas saves.
    QStringList m_vistas;
};

// Every row of every table, the INI file and the scripts run, as text.
QStringList fotografia(BancoTeste &b, const Mundo &mundo)
{
    // One string per table, in the fixed order below, then the INI and the scripts. chaves() and
    // operacoes() compare two snapshots entry by entry, so both must come from this same function.
    QStringList foto;
    // Order matters only for pairing entries between the two snapshots. A table missing from this
    // list escapes the "nothing written" check.
    for (const char *tabela : {"CONFIGURACOES", "PERMISSOES", "FUNCIONARIOS", "CLIENTES_GRUPO", "CLIENTES", "FORNECEDORES",
                               "EMPRESA", "RECEBER", "PAGAR", "CAIXA", "FUNCIONARIOS_PAGAMENTOS", "CONTAS_USADAS",
                               "CAIXA_ORIGEM", "EXTRATOS", "EXTRATO_LINHAS", "EXTRATO_CONTAS", "EXTRATO_LAYOUTS",
                               "CAIXA_DIAS", "CONTAS_VENCIMENTOS", "SEGREDOS", "LOGIN_AUTOMATICO"}) {
        QStringList linhas;
        // SELECT * means every column, so a change to any field of any row shows.
        for (const QVariantList &l : b.linhas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela)))) {
            QStringList campos;
            // NULL becomes "<nulo>" so it differs from an empty string. Byte arrays become hex so
            // binary columns compare as text. Fields are joined with '|'.
            for (const QVariant &v : l)
                campos << (v.isNull() ? QStringLiteral("<nulo>")
                           : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                  : v.toString());
            linhas << campos.join(QLatin1Char('|'));
        }
        // Rows are sorted so the order the database returns them in cannot make two equal tables
        // look different.
        linhas.sort();
        foto << QLatin1String(tabela) + QStringLiteral(": ") + linhas.join(QStringLiteral(" / "));
    }
    // The INI lives in the test's own folder, so settings written there show up in the comparison
    // as well.
    QFile ini(b.pasta().caminho() + QStringLiteral("config-local.ini"));
    ini.open(QIODevice::ReadOnly);
    foto << QStringLiteral("INI: ") + QString::fromUtf8(ini.readAll());
    // Scripts are separated by "---" lines; a run that executed an extra script changes this
    // entry.
    foto << QStringLiteral("scripts: ") + mundo.scripts.join(QStringLiteral("\n---\n"));
    return foto;
}

// Declared early because Cena keeps a reference to a Lugar and Lugar::agir takes a Cena.
struct Lugar;

// One row of the table while it runs.
struct Cena {
    // All references point at objects owned by the test function, which outlive the call to agir.
    BancoTeste &b;
    Mensagens &m;
    Modais &mo;
    Mundo &mundo;
    const Lugar &lugar;
    // Whether this row expects the employee to hold the key; antes() reads it together with
    // lugar.retirada.
    bool tem;
    // Set by antes(), just before the guarded click.
    bool pronta = false;
    // Snapshot taken by antes() just before the click; after a refusal it must equal a fresh one.
    QStringList foto;
    // Counts of modal windows and file dialogs seen before the click. A refusal must leave both
    // unchanged. janelaQuePede overwrites janelas from inside its window.
    int janelas = 0, dialogos = 0;
    // Set by the place after the click: did the guarded action happen?
    bool feito = false;
    // The employee's session, from his login.
    TSessao sessao;

    // Must be called by every place immediately before the guarded click. The test checks pronta
    // to prove the place got that far.
    void antes();
};

// One control that asks a key, and how to reach it and drive it.
struct Lugar {
    QString chave;         // the key asked
    QString onde;          // the control that asks it
    QStringList alem;      // the keys that lead there
    bool retirada = false; // held to get there, taken away on another machine just before the click
    // Drives the whole path from the main window to the click. It calls c.antes() just before the
    // guarded step and sets c.feito afterwards.
    std::function<void(Cena &)> agir;
};

// Prepares the moment before the click: takes the key away when required, snapshots, saves counts
// and clears messages.
void Cena::antes()
{
    // For a retirada place the login gave employee 2 the key so he could get to the control.
    // Deleting its row here means the refusal expected afterwards can only come from a check that
    // reads the table at click time, not from the session.
    if (!tem && lugar.retirada)
        b.executar(QStringLiteral("DELETE FROM PERMISSOES WHERE PER_FUNCIONARIO = 2 AND PER_ACAO = ?"), {lugar.chave});
    // Taken after the deletion, so removing the permission row is not counted as a change made by
    // the click.
    foto = fotografia(b, mundo);
    janelas = mo.vistas().size();
    dialogos = mundo.dialogos.size();
    // Clears messages left by opening windows and searching. The refusal test then sees only what
    // the click produced.
    m.limpar();
    pronta = true;
}

// Reads the first value of the query as int; a NULL result reads as 0 through QVariant::toInt.
int contar(BancoTeste &b, const QString &sql) { return b.escalar(sql).toInt(); }

// A missing or disabled button fails the test and skips the click. A place therefore has to refuse
// with a message on click; disabling the button would fail the refused row rather than pass it.
void clicar(QWidget *janela, const char *botao)
{
    auto *b = janela->findChild<QPushButton *>(QString::fromLatin1(botao));
    QVERIFY2(b, botao);
    QVERIFY2(b->isEnabled(), botao);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types into a field as the user would, replacing what it shows.
void digitar(QLineEdit *e, const QString &texto)
{
    // processEvents lets focus handlers finish before the selection; if they ran later they could
    // change what is selected.
    e->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Select-all then backspace empties the field, whatever it showed, before the new text is
    // typed.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// The main window with its launchers, as after the start-up.
std::unique_ptr<TformInicial> principal(const Cena &c)
{
    // atualizarLancadores runs after definirSessao, so the launchers are refreshed with this
    // employee's session in place.
    auto p = std::make_unique<TformInicial>();
    p->definirSessao(c.sessao);
    p->atualizarLancadores();
    return p;
}

// The window named opens (from `abrir`) and `passo` acts in it while it is shown.
void naJanela(Cena &c, const std::function<void()> &abrir, const QString &janela, std::function<void(QDialog *)> passo)
{
    // The step is registered before abrir() because the handler is consulted as the window is
    // shown. It always returns 0, so the window closes once passo returns.
    c.mo.em(janela, [passo](QDialog *d) {
        passo(d);
        return 0;
    });
    abrir();
    // Fails the test when the window never appeared, for example because opening it was refused.
    QVERIFY2(c.mo.viu(janela), qPrintable(janela));
}

// The main window p stays alive until the modal step has run and returned.
void peloMenu(Cena &c, const QString &item, const QString &janela, std::function<void(QDialog *)> passo)
{
    auto p = principal(c);
    naJanela(c, [&] { p->acao(item)->trigger(); }, janela, std::move(passo));
}

// A menu item or main-window button with a key: the window it opens is the action.
Lugar itemDoMenu(const QString &item, const QString &chave, const QString &janela, const QStringList &alem = {})
{
    // onde reads "menu <item>"; the launcher's key is the one checked, and retirada is false
    // because opening is the guarded step itself.
    return {chave, QStringLiteral("menu ") + item, alem, false, [=](Cena &c) {
                auto p = principal(c);
                // The main window is built before the snapshot, so anything it does on creation is
                // outside the comparison.
                c.antes();
                // item names either a QAction of the main window or a QPushButton's objectName
                // (bntReceber, bntPagar); anything else fails the test.
                if (QAction *a = p->acao(item))
                    a->trigger();
                else if (auto *b = p->findChild<QPushButton *>(item))
                    b->click();
                else
                    QFAIL(qPrintable(item));
                // The action counts as done when the expected window was shown at all. In the
                // refused rows it must never appear.
                c.feito = c.mo.viu(janela);
            }};
}

// A window that checks its key when it is shown: staying open is the action.
Lugar janelaQuePede(const QString &item, const QString &chave, const QString &janela)
{
    // Here the window opens first and checks the key once shown, so the result is judged from
    // inside it.
    return {chave, QStringLiteral("abrir ") + janela, {}, false, [=](Cena &c) {
                // Registered before the trigger, since the window is handled as it opens.
                c.mo.em(janela, [&c](QDialog *d) {
                    // The window that asks is no action of its own; windows it opened would be.
                    c.janelas = c.mo.vistas().size();
                    // A refusal closes it as soon as the events are seen to.
                    QTest::qWait(50);
                    // Still visible after the wait means the window was allowed to stay open.
                    c.feito = d->isVisible();
                    return 0;
                });
                auto p = principal(c);
                c.antes();
                p->acao(item)->trigger();
                // The asking window must have been shown in every row; only its staying open
                // depends on the key.
                QVERIFY(c.mo.viu(janela));
            }};
}

// After the click, in the window still open: did the guarded action happen?
using Feito = std::function<bool(Cena &, QDialog *)>;

// A button of a window opened from the menu, on the row the search finds (all rows when empty).
Lugar botao(const QString &item, const QString &janela, const char *nomeBotao, const QString &chave,
            const QStringList &alem, Feito feito, const QString &procurar = QString())
{
    // onde is "window.button". The menu item opens the window (its key goes in alem), and the
    // guarded click is this button.
    return {chave, janela + QLatin1Char('.') + QLatin1String(nomeBotao), alem, false, [=](Cena &c) {
                peloMenu(c, item, janela, [&](QDialog *d) {
                    // With procurar, the search must leave exactly one row. Editar or Apagar then
                    // act on that row: searching "ALFA" among ALFA and ZULU leaves one.
                    if (!procurar.isEmpty()) {
                        auto *p = qobject_cast<TformPesquisaBase *>(d);
                        QVERIFY(p);
                        p->TextoPesquisa->setEditText(procurar);
                        QTest::mouseClick(p->bntPesquisar, Qt::LeftButton);
                        QCOMPARE(p->config().ds->recordCount(), 1);
                    }
                    // The snapshot follows the search, so loading rows is not compared; only the
                    // button's effect is.
                    c.antes();
                    clicar(d, nomeBotao);
                    // Judged while the window is still open, before the step returns 0 and it
                    // closes.
                    c.feito = feito(c, d);
                });
            }};
}

// Only windows seen after the saved count janelas count, so the window holding the button does
// not.
Feito abriu(const QString &janela)
{
    // Example: the clients search is seen first, then the register on Cadastrar; slicing from the
    // saved count leaves only the register.
    return [janela](Cena &c, QDialog *) { return c.mo.vistas().mid(c.janelas).contains(janela); };
}

// Counts rows with sql and compares. Example: "SELECT COUNT(*) FROM CLIENTES WHERE CLI_CODIGO =
// 10" with 0 means ALFA was deleted.
Feito restam(const QString &sql, int linhas)
{
    return [sql, linhas](Cena &c, QDialog *) { return contar(c.b, sql) == linhas; };
}

// True when a file dialog was asked after antes(); Mundo cancels it, so nothing is read or written
// either way.
Feito pediuArquivo()
{
    return [](Cena &c, QDialog *) { return c.mundo.dialogos.size() > c.dialogos; };
}

// The register of an employee opened from the employee search: types a new password and an
// e-mail and saves; with `retirar` the register is already open when the key is taken away.
Lugar senhaPeloCadastro(const QString &nome, int codigo, bool retirar, const QString &chave = QStringLiteral("AcessoTotalAoSistema"),
                        bool todasAsOutras = false)
{
    // By default the employee holds the search and register keys, so he can reach the register and
    // only `chave` is missing.
    QStringList alem{QStringLiteral("PesquisarFuncionarios"), QStringLiteral("CadastrarFuncionarios")};
    // With todasAsOutras he holds every key but `chave`, so only that one can be the reason for a
    // refusal.
    if (todasAsOutras) {
        alem = uPermissoes::chaves();
        alem.removeAll(chave);
    }
    // onde gains the save button when retirar is set, telling the two rows for the same employee
    // apart in test names.
    Lugar l{chave,
            QStringLiteral("formModuloFuncionariosPesquisa.bntEditar em %1%2")
                .arg(nome, retirar ? QStringLiteral(", formModuloFuncionariosCadastro.bntSalvarCadastro") : QString()),
            alem, retirar, {}};
    // The register step is registered before the search opens, so Editar in the search finds it
    // ready.
    l.agir = [=](Cena &c) {
        c.mo.em(QStringLiteral("formModuloFuncionariosCadastro"), [&c, retirar](QDialog *d) {
            auto *f = qobject_cast<TformModuloFuncionariosCadastro *>(d);
            // A new password and e-mail typed as a user would; "999" is what confere checks
            // afterwards.
            digitar(f->ed_senha, QStringLiteral("999"));
            digitar(f->ed_email, QStringLiteral("gerencia@loja.com"));
            // With retirar the register is already open when the key goes, so Save is the guarded
            // step.
            if (retirar)
                c.antes();
            QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
            f->fechar = true;
            // Returns whatever result the save left on the dialog.
            return d->result();
        });
        // The search must find exactly the one employee named, so Editar opens that employee's
        // register.
        peloMenu(c, QStringLiteral("MenuFuncionarios"), QStringLiteral("formModuloFuncionariosPesquisa"), [&](QDialog *d) {
            auto *p = qobject_cast<TformPesquisaBase *>(d);
            p->TextoPesquisa->setEditText(nome);
            QTest::mouseClick(p->bntPesquisar, Qt::LeftButton);
            QCOMPARE(p->config().ds->recordCount(), 1);
            // Without retirar, opening the register through Editar is the guarded step, so the
            // snapshot comes before it.
            if (!retirar)
                c.antes();
            QTest::mouseClick(p->bntEditar, Qt::LeftButton);
        });
        // Done only when the stored password now matches "999" and the success message was shown.
        c.feito = uSenhas::confere(codigo, QStringLiteral("999"), formBanco->Banco())
                  && c.m.textos().contains(QStringLiteral("Funcionario salvo com sucesso!"));
    };
    return l;
}

// Built once; chaves_data and chaves address places by index, so the order of v must stay the same
// between the two calls.
const QVector<Lugar> &lugares()
{
    // The lambda runs on first use and fills the vector in one go.
    static const QVector<Lugar> l = [] {
        const QString funcionarios = QStringLiteral("formModuloFuncionariosPesquisa");
        const QString grupos = QStringLiteral("formModuloClientesGrupos");
        const QString receber = QStringLiteral("formModuloReceber");
        const QString pagar = QStringLiteral("formModuloPagar");
        const QString livro = QStringLiteral("formModuloCaixaLivro");
        const QString backup = QStringLiteral("formModuloBackup");
        const QStringList aReceber{QStringLiteral("ConsultarContasReceber")};
        const QStringList aPagar{QStringLiteral("ConsultarContasPagar")};
        // Places are appended in the order they appear below. Each becomes three test rows:
        // without the key, with every other key, and with it.
        QVector<Lugar> v;

        // The main window's items and buttons.
        // The permissions window is reached through the employee search, which asks its own key.
        v << itemDoMenu("MenuPermissoes", "AcessoTotalAoSistema", funcionarios, {QStringLiteral("PesquisarFuncionarios")})
          << itemDoMenu("MenuEmpresa", "ModificarDadosDaEmpresa", "formModuloEmpresa")
          << itemDoMenu("MenuReceber", "ConsultarContasReceber", receber)
          << itemDoMenu("bntReceber", "ConsultarContasReceber", receber)
          << itemDoMenu("MenuPagar", "ConsultarContasPagar", pagar)
          << itemDoMenu("bntPagar", "ConsultarContasPagar", pagar)
          << itemDoMenu("MenuBalanco", "ConsultarContasReceber", "formModuloBalancoReceberPagar", aPagar)
          << itemDoMenu("MenuBalanco", "ConsultarContasPagar", "formModuloBalancoReceberPagar", aReceber)
          << itemDoMenu("MenuPagarFuncionarios", "RealizarPagamentoParaFuncionarios", "formModuloFuncionariosPagar")
          << itemDoMenu("MenuConsultarPagamentos", "ConsultarPagamentosDeFuncionarios", "formModuloFuncionariosPagamentos")
          << itemDoMenu("configConexao", "AcessarAsConfiguracoesDoSistema", "formModuloConfigBanco")
          << itemDoMenu("MenuConfigGerais", "AcessarAsConfiguracoesDoSistema", "formModuloConfig");

        // The register searches: opening, new, edit, delete.
        struct Cadastro {
            // item is the menu action; janela the search window and registro the register it
            // opens; tabela is a table plus the WHERE that picks the target row; the three keys
            // gate search, new/edit and delete; alvo is the name searched.
            const char *item, *janela, *registro, *tabela, *pesquisar, *cadastrar, *excluir, *alvo;
        };
        // Targets are the seeded rows: client 10 and supplier 10 named ALFA, employee 3 named
        // ABEL.
        for (const Cadastro &k : {Cadastro{"MenuClientes", "formModuloClientesPesquisa", "formModuloClientesCadastro",
                                           "CLIENTES WHERE CLI_CODIGO = 10", "PesquisarClientes", "CadastrarClientes",
                                           "ExcluirClientes", "ALFA"},
                                  Cadastro{"MenuFornecedores", "formModuloFornecedoresPesquisa",
                                           "formModuloFornecedoresCadastro", "FORNECEDORES WHERE FOR_CODIGO = 10",
                                           "PesquisarFornecedores", "CadastrarFonecedores", "ExcluirFornecedores", "ALFA"},
                                  Cadastro{"MenuFuncionarios", "formModuloFuncionariosPesquisa",
                                           "formModuloFuncionariosCadastro", "FUNCIONARIOS WHERE FUN_CODIGO = 3",
                                           "PesquisarFuncionarios", "CadastrarFuncionarios", "ExcluirFuncionarios", "ABEL"}}) {
            // Held in every row for these buttons, so the search window itself opens.
            const QStringList pesquisar{QLatin1String(k.pesquisar)};
            // Counts only the target row, so a successful delete leaves 0 while other rows stay.
            const QString restantes = QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(k.tabela);
            // Four places per register: opening checks the search key, Cadastrar and Editar both
            // check the register key and must open the register window, and Apagar checks the
            // delete key and must remove the target row.
            v << janelaQuePede(k.item, k.pesquisar, k.janela)
              << botao(k.item, k.janela, "bntCadastrar", k.cadastrar, pesquisar, abriu(k.registro))
              << botao(k.item, k.janela, "bntEditar", k.cadastrar, pesquisar, abriu(k.registro), k.alvo)
              << botao(k.item, k.janela, "bntApagar", k.excluir, pesquisar, restam(restantes, 0), k.alvo);
        }

        // Client groups: opening, add, edit, save, delete.
        const QStringList verGrupos{QStringLiteral("PesquisarGruposDeClientes")};
        // Adicionar and Editar count as done when the groups dataset has left Navegando, i.e. is
        // editing or inserting.
        auto emEdicao = [](Cena &, QDialog *d) {
            return qobject_cast<TformModuloClientesGrupos *>(d)->grupos()->estado() != TDataSet::Navegando;
        };
        v << janelaQuePede("MenuGrupoClientes", "PesquisarGruposDeClientes", grupos)
          << botao("MenuGrupoClientes", grupos, "bntAdicionar", "CadastrarGruposDeClientes", verGrupos, emEdicao)
          << botao("MenuGrupoClientes", grupos, "bntEditar", "CadastrarGruposDeClientes", verGrupos, emEdicao);
        {
            // retirada: the key is held to add a row and type into it, then taken away right
            // before Save.
            Lugar salvar{QStringLiteral("CadastrarGruposDeClientes"), grupos + QStringLiteral(".bntSalvar"), verGrupos, true, {}};
            salvar.agir = [grupos](Cena &c) {
                peloMenu(c, QStringLiteral("MenuGrupoClientes"), grupos, [&](QDialog *d) {
                    auto *f = qobject_cast<TformModuloClientesGrupos *>(d);
                    // Adicionar puts the dataset into insert mode; the name typed next goes into
                    // the new row.
                    QTest::mouseClick(f->bntAdicionar, Qt::LeftButton);
                    digitar(f->nome, QStringLiteral("VAREJO"));
                    // The snapshot comes after typing, so only what Save writes is compared.
                    c.antes();
                    clicar(d, "bntSalvar");
                    // Done when exactly one VAREJO group exists afterwards.
                    c.feito = contar(c.b, QStringLiteral("SELECT COUNT(*) FROM CLIENTES_GRUPO WHERE CLI_GRUPO_NOME = 'VAREJO'")) == 1;
                });
            };
            // Appended in order, between the edit and delete places for groups.
            v << salvar;
        }
        // prepararBase seeds a single group, ATACADO, so deleting it leaves 0.
        v << botao("MenuGrupoClientes", grupos, "bntExcluir", "ExcluirGruposDeClientes", verGrupos,
                   restam(QStringLiteral("SELECT COUNT(*) FROM CLIENTES_GRUPO"), 0));

        // The installment browsers.
        auto popupAberto = [](Cena &, QDialog *d) {
            // Adicionar shows a popup menu rather than a modal, so its visibility is read
            // directly.
            auto *menu = d->findChild<QMenu *>(QStringLiteral("PopAdicionar"));
            const bool aberto = menu && menu->isVisible();
            // Hidden before returning so an open popup does not linger into later events.
            if (menu)
                menu->hide();
            return aberto;
        };
        // Each browser holds the one seeded installment, so a successful delete in RECEBER or
        // PAGAR leaves 0 rows.
        v << botao("MenuReceber", receber, "bntAdicionar", "AdicionarEditarValoresDoContasReceber", aReceber, popupAberto)
          << botao("MenuReceber", receber, "bntEditar", "AdicionarEditarValoresDoContasReceber", aReceber,
                   abriu("formModuloReceberEditar"))
          << botao("MenuReceber", receber, "bntApagar", "ExcluirContasReceber", aReceber,
                   restam(QStringLiteral("SELECT COUNT(*) FROM RECEBER"), 0))
          << botao("MenuReceber", receber, "bntReceber", "RealizarRecebimentoEmContasReceber", aReceber,
                   abriu("formModuloReceberReceber"))
          << botao("MenuPagar", pagar, "bntAdicionar", "AdicionarEditarValoresDoContasPagar", aPagar, popupAberto)
          << botao("MenuPagar", pagar, "bntEditar", "AdicionarEditarValoresDoContasPagar", aPagar, abriu("formModuloPagarEditar"))
          << botao("MenuPagar", pagar, "bntApagar", "ExcluirContasPagar", aPagar,
                   restam(QStringLiteral("SELECT COUNT(*) FROM PAGAR"), 0))
          << botao("MenuPagar", pagar, "bntPagar", "RealizarPagamentoDasContasPagar", aPagar, abriu("formModuloPagarPagar"));

        // The cash book.
        v << botao("MenuCaixa", livro, "bntNovaEntrada", "AdicionarEditarValoresNoCaixa", {}, abriu("formModuloCaixaEditar"))
          << botao("MenuCaixa", livro, "bntEditar", "AdicionarEditarValoresNoCaixa", {}, abriu("formModuloCaixaEditar"))
          << botao("MenuCaixa", livro, "bntApagar", "ApagarMovimentacoesDoCaixa", {},
                   restam(QStringLiteral("SELECT COUNT(*) FROM CAIXA"), 1));

        // Backup and restore.
        v << botao("MenuBackup", backup, "bntBackup", "RealizarBackupDoBancoDeDados", {}, pediuArquivo())
          << botao("MenuBackup", backup, "bntRestore", "RestaurarBackupDoBancoDeDados", {}, pediuArquivo());

        // Bank reconciliation: opening, importing, and settling an installment through a statement line,
        // which asks what the receiving window asks.
        const QString conciliacao = QStringLiteral("formModuloConciliacao");
        // The key that opens the reconciliation window; places that guard something else inside it
        // need it in alem.
        const QStringList conciliar{QStringLiteral("ConciliarExtratos")};
        // Opening the window is itself the guarded step here.
        v << itemDoMenu("MenuConciliacao", "ConciliarExtratos", conciliacao);
        {
            // bntImportar checks the same key that opens the window, so the key is held to get in
            // and taken away before the click.
            Lugar importar = botao("MenuConciliacao", conciliacao, "bntImportar", "ConciliarExtratos", {}, pediuArquivo());
            // Set after botao returns, because botao always builds places with retirada false.
            importar.retirada = true;
            v << importar;
        }
        // One statement line shown in the window, chosen, and `botao` clicked: `feito` tells whether it acted.
        const auto naLinha = [conciliacao](const char *botao, const QString &feito) {
            // Builds a place's action: seeds statement 1 with one line of 300, opens the
            // reconciliation window, selects that line, and clicks.
            return [conciliacao, botao, feito](Cena &c) {
                // Statement rows are written before the window opens, so they are part of the
                // state the snapshot freezes.
                c.b.executar(QStringLiteral("INSERT INTO EXTRATOS (EXT_CODIGO, EXT_BANCO, EXT_CONTA, EXT_IMPORTADO) VALUES "
                                            "(1, '001', '1234', CURRENT_TIMESTAMP)"));
                // 300 and "PIX ZULU NF1" mirror the seeded installment of client 11 (ZULU,
                // document NF1, total 300).
                c.b.executar(QStringLiteral("INSERT INTO EXTRATO_LINHAS (EL_CODIGO, EL_EXTRATO, EL_BANCO, EL_CONTA, EL_ID, EL_CHAVE, "
                                            "EL_DATA, EL_VALOR, EL_DESCRICAO) VALUES (1, 1, '001', '1234', 'F1', 'K1', CURRENT_DATE, "
                                            "300, 'PIX ZULU NF1')"));
                peloMenu(c, QStringLiteral("MenuConciliacao"), conciliacao, [&](QDialog *d) {
                    auto *grade = d->findChild<QTableWidget *>(QStringLiteral("ExibeDados"));
                    QVERIFY(grade);
                    // The grid must show exactly this one line before it is selected.
                    QCOMPARE(grade->rowCount(), 1);
                    grade->selectRow(0);
                    c.antes();
                    clicar(d, botao);
                    // `feito` is a query returning 1 when the action happened.
                    c.feito = contar(c.b, feito) == 1;
                });
            };
        };
        {
            // Settling the line is checked against the receiving key; the reconciliation key goes
            // in alem only to open the window.
            Lugar l{QStringLiteral("RealizarRecebimentoEmContasReceber"), conciliacao + QStringLiteral(".bntConciliar"), conciliar,
                    false, {}};
            // Done when the seeded 300 installment shows 300 received.
            l.agir = naLinha("bntConciliar", QStringLiteral("SELECT COUNT(*) FROM RECEBER WHERE REC_VR_RECEBIDO = 300"));
            v << l;
        }
        // Removing an import's lines.
        for (const char *nome : {"bntExcluirImportacao", "bntExcluirLinhas"}) {
            // Both delete buttons check the key that also opens the window, hence retirada.
            Lugar l{QStringLiteral("ConciliarExtratos"), conciliacao + QLatin1Char('.') + QLatin1String(nome), {}, true, {}};
            // IIF turns "no lines left" into 1, so contar(...) == 1 means every line was removed.
            l.agir = naLinha(nome, QStringLiteral("SELECT IIF(COUNT(*) = 0, 1, 0) FROM EXTRATO_LINHAS"));
            v << l;
        }

        // Reconciliation: posting a line as a cash entry, and undoing a line linked to a cash row the
        // reconciliation did not write (its key, taken away while the window is open) or wrote (the
        // key of deleting cash rows as well).
        {
            // Seeds one line of 75 ("TARIFA PACOTE"). When ligada, EL_CAIXA points at the lowest
            // cash code, the seeded opening row, which the reconciliation did not write; otherwise
            // it is NULL.
            auto linha = [](Cena &c, bool ligada) {
                c.b.executar(QStringLiteral("INSERT INTO EXTRATOS (EXT_CODIGO, EXT_BANCO, EXT_CONTA, EXT_IMPORTADO) VALUES "
                                            "(1, '001', '1234', CURRENT_TIMESTAMP)"));
                c.b.executar(QStringLiteral("INSERT INTO EXTRATO_LINHAS (EL_CODIGO, EL_EXTRATO, EL_BANCO, EL_CONTA, EL_ID, EL_CHAVE, "
                                            "EL_DATA, EL_VALOR, EL_DESCRICAO, EL_CAIXA) VALUES (1, 1, '001', '1234', 'F1', 'K1', "
                                            "CURRENT_DATE, 75, 'TARIFA PACOTE', ?)"),
                             {ligada ? QVariant(c.b.escalar(QStringLiteral("SELECT MIN(CAIXA_CODIGO) FROM CAIXA"))) : QVariant()});
            };
            // Same path as naLinha but takes an optional step before the snapshot and a done-test
            // as a function.
            auto naConciliacao = [conciliacao](Cena &c, const char *botao, std::function<void(QDialog *)> preparar,
                                               std::function<bool(Cena &)> feito) {
                peloMenu(c, QStringLiteral("MenuConciliacao"), conciliacao, [&](QDialog *d) {
                    auto *grade = d->findChild<QTableWidget *>(QStringLiteral("ExibeDados"));
                    QVERIFY(grade);
                    QCOMPARE(grade->rowCount(), 1);
                    grade->selectRow(0);
                    // Runs before antes(), so typing in the window is not part of the compared
                    // change.
                    if (preparar)
                        preparar(d);
                    c.antes();
                    clicar(d, botao);
                    c.feito = feito(c);
                });
            };
            // Gives the new cash entry an account before Criar lançamento is clicked.
            auto contaDigitada = [](QDialog *d) {
                auto *conta = d->findChild<QComboBox *>(QStringLiteral("edConta"));
                QVERIFY(conta);
                conta->setEditText(QStringLiteral("TARIFAS"));
            };
            // Done when the single line has been linked to a cash row.
            auto lancada = [](Cena &c) {
                return contar(c.b, QStringLiteral("SELECT COUNT(*) FROM EXTRATO_LINHAS WHERE EL_CAIXA IS NOT NULL")) == 1;
            };
            // Two places for the same button. Without retirar the cash key is checked and the
            // reconciliation key only opens the window. With retirar the reconciliation key is
            // checked, held to enter and taken away before the click, while the cash key is held
            // throughout.
            for (const bool retirar : {false, true}) {
                Lugar criar{retirar ? QStringLiteral("ConciliarExtratos") : QStringLiteral("AdicionarEditarValoresNoCaixa"),
                            conciliacao + QStringLiteral(".bntCriarLancamento"),
                            retirar ? QStringList{QStringLiteral("AdicionarEditarValoresNoCaixa")} : conciliar, retirar, {}};
                criar.agir = [=](Cena &c) {
                    // An unlinked line, so Criar lançamento has something to post.
                    linha(c, false);
                    naConciliacao(c, "bntCriarLancamento", contaDigitada, lancada);
                };
                v << criar;
            }
            // The line is linked to a row the reconciliation did not write, so undoing asks only
            // the reconciliation key, taken away while the window is open.
            Lugar desfazerLigada{QStringLiteral("ConciliarExtratos"), conciliacao + QStringLiteral(".bntDesfazer"), {}, true, {}};
            // Done when the line is no longer linked to any cash row.
            desfazerLigada.agir = [=](Cena &c) {
                linha(c, true);
                naConciliacao(c, "bntDesfazer", {}, [lancada](Cena &c) { return !lancada(c); });
            };
            v << desfazerLigada;
            // This time the linked row was written by the reconciliation, so undoing deletes it
            // and asks the cash-deleting key.
            Lugar desfazerCriada{QStringLiteral("ApagarMovimentacoesDoCaixa"), conciliacao + QStringLiteral(".bntDesfazer"),
                                 conciliar, false, {}};
            desfazerCriada.agir = [=](Cena &c) {
                linha(c, false);
                // The line was posted by the reconciliation, by employee 1.
                uConciliacao::TLinha l;
                // codigo 1 is the EL_CODIGO seeded by linha(), and 7500 cents is the 75 on that
                // line.
                l.codigo = 1;
                l.data = QDate::currentDate();
                l.valor = TDinheiro::deCentavos(7500);
                l.descricao = QStringLiteral("TARIFA PACOTE");
                // Employee 1 passes every check, so this posting is setup; it writes the TARIFAS
                // cash row and links it.
                QVERIFY(uConciliacao::criarLancamento(l, QStringLiteral("TARIFAS"), sessao(1)).ok);
                // Done when the TARIFAS cash row is gone.
                naConciliacao(c, "bntDesfazer", {}, [](Cena &c) {
                    return contar(c.b, QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_CONTA = 'TARIFAS'")) == 0;
                });
            };
            v << desfazerCriada;
        }

        // Receiving by client and paying by supplier settle installments: the browser's keys.
        {
            // chave is the key checked; janela and botao the window and its button; campo the
            // field for the amount; feito a query returning 1 when settled; criar builds the
            // window for counterparty 11.
            struct PorContraparte {
                const char *chave, *janela, *botao, *campo, *feito;
                std::function<QDialog *(const TSessao &)> criar;
            };
            // One place for receiving from client 11 and one for paying supplier 11.
            for (const PorContraparte &k :
                 {PorContraparte{"RealizarRecebimentoEmContasReceber", "formModuloReceberCliente", "bntReceber", "edReceberAgora",
                                 "SELECT COUNT(*) FROM RECEBER WHERE REC_VR_RECEBIDO = 100",
                                 [](const TSessao &s) -> QDialog * { return new TformModuloReceberCliente(s, 11); }},
                  PorContraparte{"RealizarPagamentoDasContasPagar", "formModuloPagarFornecedor", "bntPagar", "edPagarAgora",
                                 "SELECT COUNT(*) FROM PAGAR WHERE PAG_VR_PAGO = 100",
                                 [](const TSessao &s) -> QDialog * { return new TformModuloPagarFornecedor(s, 11); }}}) {
                // No alem: the window is built directly with the session, not opened from a menu.
                Lugar l{QLatin1String(k.chave), QLatin1String(k.janela) + QLatin1Char('.') + QLatin1String(k.botao), {}, false, {}};
                // naJanela runs the window modally, and the step acts while it is shown.
                l.agir = [k](Cena &c) {
                    naJanela(c, [&] {
                        // The unique_ptr deletes the window once executarModal returns.
                        std::unique_ptr<QDialog> f(k.criar(c.sessao));
                        executarModal(f.get());
                    }, QLatin1String(k.janela), [&](QDialog *d) {
                        // "100,00" uses the comma as decimal separator; the rest fills payment
                        // form, account, document and note so the button can proceed.
                        d->findChild<QLineEdit *>(QLatin1String(k.campo))->setText(QStringLiteral("100,00"));
                        d->findChild<QComboBox *>(QStringLiteral("ed_pagamento"))->setCurrentIndex(0);
                        d->findChild<QComboBox *>(QStringLiteral("edContaLacamento"))->setEditText(QStringLiteral("VENDAS"));
                        d->findChild<QLineEdit *>(QStringLiteral("ed_documento"))->setText(QStringLiteral("D1"));
                        d->findChild<QPlainTextEdit *>(QStringLiteral("ed_obs"))->setPlainText(QStringLiteral("PARTE"));
                        // The snapshot comes after filling in the fields, so only the settlement
                        // is compared.
                        c.antes();
                        clicar(d, k.botao);
                        // 100 of the seeded 300 (receiving) or 200 (paying) is a partial
                        // settlement; exactly one row must show 100.
                        c.feito = contar(c.b, QLatin1String(k.feito)) == 1;
                        qobject_cast<TJanelaEdicao *>(d)->fechar = true;
                    });
                };
                v << l;
            }
        }

        // The lists of the "Relatórios" menu print every row of their subject.
        for (const auto &[item, chave] : {std::pair<const char *, const char *>{"MenuRelClientes", "PesquisarClientes"},
                                          {"MenuRelFornecedores", "PesquisarFornecedores"},
                                          {"MenuRelFuncionarios", "PesquisarFuncionarios"},
                                          {"MenuRelCaixa", "ConsultarLivroDoCaixa"},
                                          {"MenuRelPagar", "ConsultarContasPagar"},
                                          {"MenuRelReceber", "ConsultarContasReceber"}}) {
            // Each report launcher checks its key; done means the preview window was shown.
            Lugar l = itemDoMenu(QLatin1String(item), QLatin1String(chave), QStringLiteral("formRelatorioPreview"));
            // The original action is copied before l.agir is replaced, so the new lambda calls it
            // rather than itself.
            const auto agir = l.agir;
            l.agir = [agir](Cena &c) {
                // Runs first, before the wrapped action builds the main window and calls antes().
                c.b.pasta().copiarDesenhos();
                agir(c);
            };
            v << l;
        }

        // The ways around: the administrator taken over through the employee register.
        // Employee 1 holds every key: only one who holds them all changes him.
        v << senhaPeloCadastro(QStringLiteral("FUNCIONARIO PADRAO"), 1, false, QStringLiteral("AcessoTotalAoSistema"), true)
          << senhaPeloCadastro(QStringLiteral("FUNCIONARIO PADRAO"), 1, false, QStringLiteral("RestaurarBackupDoBancoDeDados"), true)
          << senhaPeloCadastro(QStringLiteral("CARLA"), 5, false)
          << senhaPeloCadastro(QStringLiteral("CARLA"), 5, true)
          // The manager holds no total access, but a key the editor lacks.
          << senhaPeloCadastro(QStringLiteral("GERSON"), 6, false, QStringLiteral("ExcluirContasPagar"))
          << botao("MenuFuncionarios", funcionarios, "bntApagar", "ExcluirContasPagar",
                   {QStringLiteral("PesquisarFuncionarios"), QStringLiteral("ExcluirFuncionarios")},
                   restam(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS WHERE FUN_CODIGO = 6"), 0), QStringLiteral("GERSON"))
          << botao("MenuFuncionarios", funcionarios, "bntApagar", "AcessoTotalAoSistema",
                   {QStringLiteral("PesquisarFuncionarios"), QStringLiteral("ExcluirFuncionarios")},
                   restam(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS WHERE FUN_CODIGO = 5"), 0), QStringLiteral("CARLA"));

        // Paying someone leads to the history of every payment.
        {
            // Confirming a payment opens the payment history, and that step checks the history
            // key. Paying and searching are held so the path gets as far as the confirmation.
            Lugar finalizar{QStringLiteral("ConsultarPagamentosDeFuncionarios"),
                            QStringLiteral("formModuloFuncionariosPagarConfirmar.Button1"),
                            {QStringLiteral("RealizarPagamentoParaFuncionarios"), QStringLiteral("PesquisarFuncionarios")},
                            false,
                            {}};
            finalizar.agir = [](Cena &c) {
                // The pay window: employee 3 (ABEL) by code with Return, dates filtered, extras
                // typed as 0, then Confirmar; returning 1 accepts the window.
                c.mo.em(QStringLiteral("formModuloFuncionariosPagar"), [](QDialog *d) {
                    auto *codigo = d->findChild<QLineEdit *>(QStringLiteral("ed_codigo_funcionario"));
                    digitar(codigo, QStringLiteral("3"));
                    QTest::keyClick(codigo, Qt::Key_Return);
                    clicar(d, "bntFiltrarDatas");
                    auto *extras = d->findChild<QLineEdit *>(QStringLiteral("ed_extras"));
                    QTest::mouseClick(extras, Qt::LeftButton);
                    digitar(extras, QStringLiteral("0"));
                    clicar(d, "bntConfirmar");
                    return 1;
                });
                // The confirmation window: the snapshot is taken here, so only what Button1 does
                // afterwards is compared.
                c.mo.em(QStringLiteral("formModuloFuncionariosPagarConfirmar"), [&c](QDialog *d) {
                    c.antes();
                    clicar(d, "Button1");
                    return 1;
                });
                auto p = principal(c);
                p->acao(QStringLiteral("MenuPagarFuncionarios"))->trigger();
                // Proves the confirmation window was reached.
                QVERIFY(c.pronta);
                // The payment itself is made either way.
                QCOMPARE(contar(c.b, QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_FUNCIONARIO = 3")), 1);
                // abriu looks only at windows after the saved count, so the history must open
                // after the confirmation.
                c.feito = abriu(QStringLiteral("formModuloFuncionariosPagamentos"))(c, nullptr);
            };
            v << finalizar;
        }
        // The history, however it was reached, reverses another employee's payment and its cash exit.
        {
            // No alem: the history is opened directly with the session, so only the reversal
            // button checks the key.
            Lugar estornar{QStringLiteral("ConsultarPagamentosDeFuncionarios"),
                           QStringLiteral("formModuloFuncionariosPagamentos.bntEntornoCancelamento"), {}, false, {}};
            estornar.agir = [](Cena &c) {
                // abrir with a null parent runs the history window, which the step then drives.
                naJanela(c, [&c] { TformModuloFuncionariosPagamentos::abrir(nullptr, c.sessao); },
                         QStringLiteral("formModuloFuncionariosPagamentos"), [&](QDialog *d) {
                             c.antes();
                             clicar(d, "bntEntornoCancelamento");
                         });
                // Done when Beto's payment and its cash exit are gone and only the opening cash
                // row remains: two cash rows before, one after.
                c.feito = contar(c.b, QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIOS_PAGAMENTOS")) == 0
                          && contar(c.b, QStringLiteral("SELECT COUNT(*) FROM CAIXA")) == 1;
            };
            v << estornar;
        }
        // The overdue chart names the clients who owe and how much.
        v << itemDoMenu("MenuGraficoInadimplencia", "ConsultarContasReceber", "formModuloGraficoInadimplencia");
        // The connection window's restore replaces the whole database.
        {
            // The connection window's launcher needs the settings key, so it is held; the restore
            // button checks the backup-restoring key.
            Lugar restaurar{QStringLiteral("RestaurarBackupDoBancoDeDados"), QStringLiteral("formModuloConfigBanco.bntRestore"),
                            {QStringLiteral("AcessarAsConfiguracoesDoSistema")}, false, {}};
            restaurar.agir = [](Cena &c) {
                peloMenu(c, QStringLiteral("configConexao"), QStringLiteral("formModuloConfigBanco"), [&](QDialog *d) {
                    c.antes();
                    clicar(d, "bntRestore");
                    // Done when a file dialog was asked; Mundo cancels it, so no database is
                    // replaced.
                    c.feito = pediuArquivo()(c, d);
                });
            };
            v << restaurar;
        }
        // Order of v fixes each place's index for the whole run.
        return v;
    }();
    return l;
}

// Seeds the rows every place depends on. Each test builds a fresh BancoTeste, so every row starts
// from this state.
void prepararBase(BancoTeste &b)
{
    const QDate hoje = QDate::currentDate();
    // Employee 1 is the one who passes every check; the other employees get the same stored
    // password text.
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (1, 'FUNCIONARIO PADRAO', '486', 1)");
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_SALARIO, FUN_STATUS) VALUES (3, 'ABEL', '486', 1000, 1)");
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_SALARIO, FUN_STATUS) VALUES (4, 'BETO', '486', 1000, 1)");
    // An administrator besides employee 1.
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (5, 'CARLA', '486', 1)");
    // CARLA holds total access, so changing her password or deleting her needs that key.
    conceder(b, 5, {QStringLiteral("AcessoTotalAoSistema")});
    // A manager with one key of his own.
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (6, 'GERSON', '486', 1)");
    // GERSON holds a key that the test's editor may lack, so editing or deleting him asks that
    // key.
    conceder(b, 6, {QStringLiteral("ExcluirContasPagar")});
    b.executar("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('ATACADO')");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (10, 'ALFA', 'A', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_APELIDO, CLI_STATUS) VALUES (11, 'ZULU', 'Z', 1)");
    b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME) VALUES (10, 'ALFA')");
    b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME) VALUES (11, 'ZULU')");
    // Client 11's installment of 300, emitted 40 days ago and due 10 days ago, so it is overdue
    // and nothing of it has been received.
    b.executar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
               "REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO) "
               "VALUES ('VENDAS', '1/1', 'NF1', 11, ?, '09:00', ?, 0, 300, 0, 1, 0)",
               {hoje.addDays(-40), hoje.addDays(-10)});
    // Supplier 11's installment of 200, due in 5 days, with nothing paid.
    b.executar("INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, "
               "PAG_DT_VENCIMENTO, PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('ALUGUEL', '1/1', 'B1', 11, ?, '09:00', ?, 200, 0)",
               {hoje.addDays(-5), hoje.addDays(5)});
    // Opening cash row of 5000. Its code is the lowest, which is what MIN(CAIXA_CODIGO) picks in
    // several places.
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_VATUAL, "
               "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO) VALUES ('ABERTURA', 'M1', ?, '08:00', 5000, 5000, 'DINHEIRO', 1)",
               {hoje});
    // Beto's R$ 1.000 payment, made by employee 1, with its cash exit.
    b.executar("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, FPAG_DT_INICIAL, "
               "FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO) VALUES (4, ?, '09:00', ?, ?, 1000, 0, 0)",
               {hoje, hoje.addMonths(-1), hoje});
    // Code of Beto's payment, stored on its cash exit row.
    const QString pagamento = b.escalar("SELECT MAX(FPAG_CODIGO) FROM FUNCIONARIOS_PAGAMENTOS").toString();
    // The exit of 1000 leaves a running balance of 5000 − 1000 = 4000. The two cash rows are why
    // deleting one in the cash book leaves 1.
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, CAIXA_SAIDA, "
               "CAIXA_VATUAL, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO) VALUES ('PAGAMENTOS DE FUNCIONARIOS', '*', ?, '09:00', "
               "1000, 1000, 4000, ?, 1)",
               {hoje, pagamento});
    // Opened after every seeded row exists.
    formBanco->qConfiguracoes->open();
}

// Joins every message for failure output.
QString textos(const Mensagens &m) { return m.textos().join(QStringLiteral(" | ")); }

// An operation that writes: `preparar` arranges what it needs (as employee 1) and gives back the
// act, called directly as the session given: "" when it did its work, otherwise what it answered.
using Ato = std::function<QString(const TSessao &)>;
// nome and chave label the test rows; preparar seeds as employee 1 and returns the act to call.
struct OperacaoComChave {
    const char *nome, *chave;
    std::function<Ato(BancoTeste &)> preparar;
};

// An empty string means success. A refusal gives only its text, so it compares directly with
// recusaDe. Other failures include the numeric motive and database error, so a "com" row shows why
// it failed.
QString resposta(const TResultado &r)
{
    if (r.ok)
        return QString();
    return r.motivo == TResultado::Motivo::SemPermissao
               ? r.recusa
               : QStringLiteral("(motivo %1) %2%3").arg(int(r.motivo)).arg(r.recusa, r.erroBanco);
}

// First value of the query as long long.
qlonglong primeiro(BancoTeste &b, const char *sql) { return b.escalar(QLatin1String(sql)).toLongLong(); }

// A statement line of `valor`, not reconciled, with its proposal.
uConciliacao::TLinha linhaProposta(BancoTeste &b, TDinheiro valor)
{
    b.executar(QStringLiteral("INSERT INTO EXTRATOS (EXT_CODIGO, EXT_BANCO, EXT_CONTA, EXT_IMPORTADO) VALUES "
                              "(1, '001', '1234', CURRENT_TIMESTAMP)"));
    b.executar(QStringLiteral("INSERT INTO EXTRATO_LINHAS (EL_CODIGO, EL_EXTRATO, EL_BANCO, EL_CONTA, EL_ID, EL_CHAVE, EL_DATA, "
                              "EL_VALOR, EL_DESCRICAO) VALUES (1, 1, '001', '1234', 'F1', 'K1', CURRENT_DATE, ?, 'PIX ZULU NF1')"),
               {valor.paraBanco()});
    return uConciliacao::linhas(sessao(1), QDate::currentDate().addDays(-1), QDate::currentDate().addDays(1)).value(0);
}

// The returned act opens a dataset over the whole table of `c` when it is called, after the
// snapshot, and passes it with the session to `ato`. `c` is captured by reference, so the account
// object must outlive the act.
Ato comParcelas(const TConta &c, std::function<TResultado(TDataSet *, const TSessao &)> ato)
{
    return [&c, ato](const TSessao &s) {
        TDataSet q(formBanco->Banco(), QStringLiteral("qParcelasTeste"));
        q.setSQL(QStringLiteral("SELECT * FROM %1").arg(c.tabela));
        q.setTabela(c.tabela);
        q.open();
        return resposta(ato(&q, s));
    };
}

// A R$ 10,00 manual entry into account AVULSO, paid in cash, stamped now.
uCaixa::TLancamentoCaixa avulso()
{
    uCaixa::TLancamentoCaixa l;
    l.conta = QStringLiteral("AVULSO");
    l.documento = QStringLiteral("A1");
    l.forma = QStringLiteral("DINHEIRO");
    l.quando = QDateTime::currentDateTime();
    l.entrada = TDinheiro::deCentavos(1000);
    l.origens = {{QString::fromLatin1(uCaixa::origem::kManual), {}, {}, {}, {}}};
    return l;
}

// Built once; indices from operacoes_data must match operacoes().
const QVector<OperacaoComChave> &operacoes()
{
    static const QVector<OperacaoComChave> v = [] {
        QVector<OperacaoComChave> o;
        // Each account runs through the same five operations with keys chosen by `rec`.
        for (const TConta *c : {&contaReceber(), &contaPagar()}) {
            const bool rec = c == &contaReceber();
            const char *editar = rec ? "AdicionarEditarValoresDoContasReceber" : "AdicionarEditarValoresDoContasPagar";
            const char *quitar = rec ? "RealizarRecebimentoEmContasReceber" : "RealizarPagamentoDasContasPagar";
            // A plan of 10000 cents for counterparty 11 under account VENDAS.
            o << OperacaoComChave{rec ? "salvarPlano receber" : "salvarPlano pagar", editar, [c](BancoTeste &) -> Ato {
                                      return [c](const TSessao &s) {
                                          const uContaOperacoes::TCabecalhoPlano cab{QStringLiteral("VENDAS"), QStringLiteral("P9"),
                                                                                     11, 1, QStringLiteral("PLANO"), {}};
                                          return resposta(uContaOperacoes::salvarPlano(
                                              *c, cab,
                                              uContaOperacoes::planejar(*c, TDinheiro::deCentavos(10000), {}, {},
                                                                        QStringLiteral("2"), QDate::currentDate()),
                                              s));
                                      };
                                  }};
            // The installment code is read while seeding, so the act settles 5000 cents of the
            // lowest-coded installment.
            o << OperacaoComChave{rec ? "quitar receber" : "quitar pagar", quitar, [c](BancoTeste &b) -> Ato {
                                      uContaOperacoes::TQuitacao q;
                                      q.codigoParcela = b.escalar(QStringLiteral("SELECT MIN(%1) FROM %2").arg(c->cCodigo, c->tabela));
                                      q.valor = TDinheiro::deCentavos(5000);
                                      q.formaPagamento = QStringLiteral("DINHEIRO");
                                      return [c, q](const TSessao &s) { return resposta(uContaOperacoes::quitar(*c, q, s)); };
                                  }};
            // Settles 5000 cents across counterparty 11's installments, posting to account VENDAS.
            o << OperacaoComChave{rec ? "distribuir por cliente" : "distribuir por fornecedor", quitar, [c](BancoTeste &) -> Ato {
                                      uContaOperacoes::TDistribuicao d;
                                      d.contraparte = 11;
                                      d.valor = TDinheiro::deCentavos(5000);
                                      d.formaPagamento = QStringLiteral("DINHEIRO");
                                      d.contaLancamento = QStringLiteral("VENDAS");
                                      d.documento = QStringLiteral("D1");
                                      return [c, d](const TSessao &s) { return resposta(uContaOperacoes::distribuir(*c, d, s)); };
                                  }};
            // Changing the note field is enough for the save to write something.
            o << OperacaoComChave{rec ? "salvarParcela receber" : "salvarParcela pagar", editar, [c](BancoTeste &) {
                                      return comParcelas(*c, [c](TDataSet *q, const TSessao &s) {
                                          q->edit();
                                          q->setField(c->cObs, QStringLiteral("MUDADA"));
                                          return uContaOperacoes::salvarParcela(*c, q, s);
                                      });
                                  }};
            o << OperacaoComChave{rec ? "excluirParcela receber" : "excluirParcela pagar",
                                  rec ? "ExcluirContasReceber" : "ExcluirContasPagar", [c](BancoTeste &) {
                                      return comParcelas(*c, [c](TDataSet *q, const TSessao &s) {
                                          return uContaOperacoes::excluirParcela(*c, q, s);
                                      });
                                  }};
        }
        // Needs no seeding; the act writes the manual entry.
        o << OperacaoComChave{"novoLancamento", "AdicionarEditarValoresNoCaixa", [](BancoTeste &) -> Ato {
                                  return [](const TSessao &s) { return resposta(uContaOperacoes::novoLancamento(avulso(), s)); };
                              }};
        // Rewrites the opening cash row with the manual entry's values.
        o << OperacaoComChave{"alterarLancamento", "AdicionarEditarValoresNoCaixa", [](BancoTeste &b) -> Ato {
                                  const qlonglong c = primeiro(b, "SELECT MIN(CAIXA_CODIGO) FROM CAIXA");
                                  return [c](const TSessao &s) {
                                      return resposta(uContaOperacoes::alterarLancamento(c, avulso(), nullptr, s));
                                  };
                              }};
        // Breaks the newest row's balance so that correcting from the first row has something to
        // write; without that, the "com" row would find nothing changed.
        o << OperacaoComChave{"corrigirSaldos", "AdicionarEditarValoresNoCaixa", [](BancoTeste &b) -> Ato {
                                  // A broken chain, so that the correction has something to write.
                                  b.executar(QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = 1 WHERE CAIXA_CODIGO = "
                                                            "(SELECT MAX(CAIXA_CODIGO) FROM CAIXA)"));
                                  const qlonglong c = primeiro(b, "SELECT MIN(CAIXA_CODIGO) FROM CAIXA");
                                  return [c](const TSessao &s) { return resposta(uContaOperacoes::corrigirSaldos(c, s)); };
                              }};
        // Without the skew the recount would write nothing, and the "com" row's change check would
        // fail.
        o << OperacaoComChave{"refazerTotais", "AdicionarEditarValoresNoCaixa", [](BancoTeste &b) -> Ato {
                                  // A kept total apart from the rows, so that the recount has something to write.
                                  b.executar(QStringLiteral("UPDATE CAIXA_DIAS SET CD_ENTRADA = CD_ENTRADA + 1"));
                                  return [](const TSessao &s) { return resposta(uContaOperacoes::refazerTotais(s)); };
                              }};
        // Deletes the opening row, the lowest code.
        o << OperacaoComChave{"excluirLancamento", "ApagarMovimentacoesDoCaixa", [](BancoTeste &b) -> Ato {
                                  const qlonglong c = primeiro(b, "SELECT MIN(CAIXA_CODIGO) FROM CAIXA");
                                  return [c](const TSessao &s) {
                                      return resposta(uContaOperacoes::excluirLancamento(c, true, s));
                                  };
                              }};
        // Pays ABEL R$ 1.000,00 for the last month.
        o << OperacaoComChave{"uFolha::pagar", "RealizarPagamentoParaFuncionarios", [](BancoTeste &) -> Ato {
                                  return [](const TSessao &s) {
                                      uFolha::TPagamento p;
                                      p.funcionario = 3;
                                      p.nomeFuncionario = QStringLiteral("ABEL");
                                      p.inicial = QDate::currentDate().addMonths(-1);
                                      p.final = QDate::currentDate();
                                      p.salario = TDinheiro::deCentavos(100000);
                                      return resposta(uFolha::pagar(p, s));
                                  };
                              }};
        // Reads the newest payment, Beto's, and its exit row while seeding, so the act reverses
        // both.
        o << OperacaoComChave{"uFolha::estornar", "ConsultarPagamentosDeFuncionarios", [](BancoTeste &b) -> Ato {
                                  const QVariant c = b.escalar(QStringLiteral("SELECT MAX(FPAG_CODIGO) FROM FUNCIONARIOS_PAGAMENTOS"));
                                  // Beto's payment was made before origins were kept: its cash row is confirmed.
                                  const qlonglong caixa = primeiro(b, "SELECT MAX(CAIXA_CODIGO) FROM CAIXA WHERE CAIXA_CONTA = "
                                                                      "'PAGAMENTOS DE FUNCIONARIOS'");
                                  return [c, caixa](const TSessao &s) { return resposta(uFolha::estornar(c, s, nullptr, caixa)); };
                              }};
        o << OperacaoComChave{"uConciliacao::importar", "ConciliarExtratos", [](BancoTeste &) -> Ato {
                                  // Read while seeding; a read failure makes the act return that
                                  // error, so the failure shows up as something other than a
                                  // refusal.
                                  const TLeituraExtrato e = uExtrato::lerArquivo(QStringLiteral(TQ_AMOSTRAS_EXTRATO "/banco_sgml.ofx"));
                                  return [e](const TSessao &s) {
                                      if (!e.ok)
                                          return QStringLiteral("amostra: ") + e.erro;
                                      const uConciliacao::TImportacao r =
                                          uConciliacao::importar(e.extrato, QStringLiteral("banco_sgml.ofx"), s);
                                      return r.ok ? QString() : r.erro;
                                  };
                              }};
        // This call reports through EBancoErro, so in the refused row the exception's message must
        // equal recusaDe.
        o << OperacaoComChave{"uConciliacao::lembrarLayout", "ConciliarExtratos", [](BancoTeste &) -> Ato {
                                  return [](const TSessao &s) {
                                      try {
                                          uConciliacao::lembrarLayout(QStringLiteral("K"), QStringLiteral("data=0"), s);
                                      } catch (const EBancoErro &e) {
                                          return e.mensagem();
                                      }
                                      return QString();
                                  };
                              }};
        // A line of R$ 1.000,00 out is proposed for Beto's payment exit; one of R$ 300,00 in, for
        // Zulu's installment.
        o << OperacaoComChave{"uConciliacao::conciliar caixa", "ConciliarExtratos", [](BancoTeste &b) -> Ato {
                                  const uConciliacao::TLinha l = linhaProposta(b, TDinheiro::deCentavos(-100000));
                                  return [l](const TSessao &s) {
                                      if (l.proposta.tipo != uConciliacao::TProposta::Tipo::Caixa)
                                          return QStringLiteral("sem proposta de lançamento");
                                      return resposta(uConciliacao::conciliar(l, s));
                                  };
                              }};
        // One pair of rows per key: the operation needs both, and each row lacks only one of them.
        for (const char *chave : {"ConciliarExtratos", "RealizarRecebimentoEmContasReceber"})
            o << OperacaoComChave{"uConciliacao::conciliar parcela", chave, [](BancoTeste &b) -> Ato {
                                      const uConciliacao::TLinha l = linhaProposta(b, TDinheiro::deCentavos(30000));
                                      return [l](const TSessao &s) {
                                          if (l.proposta.tipo != uConciliacao::TProposta::Tipo::Receber)
                                              return QStringLiteral("sem proposta de parcela");
                                          return resposta(uConciliacao::conciliar(l, s));
                                      };
                                  }};
        // Matched by hand: the same line linked to Beto's payment exit, and Zulu's installment settled.
        o << OperacaoComChave{"uConciliacao::ligarLancamento", "ConciliarExtratos", [](BancoTeste &b) -> Ato {
                                  const uConciliacao::TLinha l = linhaProposta(b, TDinheiro::deCentavos(-100000));
                                  return [l](const TSessao &s) {
                                      if (l.proposta.tipo != uConciliacao::TProposta::Tipo::Caixa)
                                          return QStringLiteral("sem lançamento de R$ 1.000,00");
                                      return resposta(uConciliacao::ligarLancamento(l, l.proposta.codigo, s));
                                  };
                              }};
        // Settles the proposed installment, with Falta::Parcial passed for any shortfall.
        for (const char *chave : {"ConciliarExtratos", "RealizarRecebimentoEmContasReceber"})
            o << OperacaoComChave{"uConciliacao::quitarParcelas", chave, [](BancoTeste &b) -> Ato {
                                      const uConciliacao::TLinha l = linhaProposta(b, TDinheiro::deCentavos(30000));
                                      return [l](const TSessao &s) {
                                          if (l.proposta.tipo != uConciliacao::TProposta::Tipo::Receber)
                                              return QStringLiteral("sem parcela de R$ 300,00");
                                          return resposta(uConciliacao::quitarParcelas(l, {l.proposta.codigo},
                                                                                       uConciliacao::Falta::Parcial, s));
                                      };
                                  }};
        // Deletes the seeded line by its code.
        o << OperacaoComChave{"uConciliacao::excluirLinhas", "ConciliarExtratos", [](BancoTeste &b) -> Ato {
                                  const uConciliacao::TLinha l = linhaProposta(b, TDinheiro::deCentavos(-7500));
                                  return [l](const TSessao &s) { return resposta(uConciliacao::excluirLinhas({l.codigo}, s)); };
                              }};
        // 1 is the statement code linhaProposta seeds.
        o << OperacaoComChave{"uConciliacao::excluirImportacao", "ConciliarExtratos", [](BancoTeste &b) -> Ato {
                                  linhaProposta(b, TDinheiro::deCentavos(-7500));
                                  return [](const TSessao &s) { return resposta(uConciliacao::excluirImportacao(1, s)); };
                              }};
        // Posting a line as cash needs both keys; each row lacks one.
        for (const char *chave : {"ConciliarExtratos", "AdicionarEditarValoresNoCaixa"})
            o << OperacaoComChave{"uConciliacao::criarLancamento", chave, [](BancoTeste &b) -> Ato {
                                      const uConciliacao::TLinha l = linhaProposta(b, TDinheiro::deCentavos(-7500));
                                      return [l](const TSessao &s) {
                                          return resposta(uConciliacao::criarLancamento(l, QStringLiteral("TARIFAS"), s));
                                      };
                                  }};
        // Undoing a posted line needs both keys; each row lacks one.
        for (const char *chave : {"ConciliarExtratos", "ApagarMovimentacoesDoCaixa"})
            o << OperacaoComChave{"uConciliacao::desfazer", chave, [](BancoTeste &b) -> Ato {
                                      uConciliacao::TLinha l = linhaProposta(b, TDinheiro::deCentavos(-7500));
                                      // Posted as employee 1 while seeding. l was read before
                                      // posting, so its cash link is re-read from the table.
                                      const TResultado r = uConciliacao::criarLancamento(l, QStringLiteral("TARIFAS"), sessao(1));
                                      l.caixa = primeiro(b, "SELECT EL_CAIXA FROM EXTRATO_LINHAS WHERE EL_CODIGO = 1");
                                      return [l, r](const TSessao &s) {
                                          // A failed setup posting is returned as that failure, so
                                          // the row fails for that reason rather than passing as a
                                          // refusal.
                                          return r.ok ? resposta(uConciliacao::desfazer(l, s)) : resposta(r);
                                      };
                                  }};
        return o;
    }();
    return v;
}

} // namespace

// Three test functions walk the places, the direct operations and three special cases; each data
// row builds its own database.
class TstPermissoes : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every row, so a row that failed midway leaves no handler behind.
    void cleanup() { instalarManipuladorModal({}); }

    // Each place that asks a key: the employee who lacks it is refused and nothing
    // changes; the one who holds it gets the action.
    void chaves_data()
    {
        // Places are carried by index because Lugar holds std::function and references that cannot
        // travel as test data.
        QTest::addColumn<int>("indice");
        QTest::addColumn<bool>("tem");
        QTest::addColumn<bool>("todasAsOutras"); // every other key held: only the missing one can refuse
        for (int i = 0; i < lugares().size(); ++i) {
            const Lugar &l = lugares().at(i);
            // No keys beyond those that lead there.
            QTest::addRow("%s @ %s / sem", qPrintable(l.chave), qPrintable(l.onde)) << i << false << false;
            // Every key except the one asked.
            QTest::addRow("%s @ %s / todas menos ela", qPrintable(l.chave), qPrintable(l.onde)) << i << false << true;
            // The leading keys plus the one asked.
            QTest::addRow("%s @ %s / com", qPrintable(l.chave), qPrintable(l.onde)) << i << true << false;
        }
    }
    // Logs employee 2 in with a chosen key set, drives the place, then checks either that the
    // action happened or that the single refusal left everything as it was.
    void chaves()
    {
        QFETCH(int, indice);
        QFETCH(bool, tem);
        QFETCH(bool, todasAsOutras);
        const Lugar &lugar = lugares().at(indice);
        BancoTeste b;
        Mundo mundo;
        Mensagens m;
        Modais mo;
        prepararBase(b);
        // Any password prompt along the way gets the employee's own password; the window is
        // accepted only when entrarSenha succeeds.
        mo.em(QStringLiteral("formModuloPedirSenha"), [](QDialog *d) { return entrarSenha(d, kSenha) ? 1 : 0; });
        // Example with the balance place keyed ConsultarContasReceber and alem
        // {ConsultarContasPagar}: "sem" holds {Pagar}, "todas menos ela" holds every key but
        // Receber, and "com" holds both.
        QStringList chaves = todasAsOutras ? uPermissoes::chaves() : lugar.alem;
        // A retirada place keeps its key in the "todas" row because it is needed to reach the
        // control; antes() deletes it before the click.
        if (todasAsOutras && !lugar.retirada)
            chaves.removeAll(lugar.chave);
        // For the same reason a retirada place gets its key in the "sem" row too.
        if (!todasAsOutras && (tem || lugar.retirada))
            chaves << lugar.chave;
        const std::optional<TSessao> sessao = entrarComo(b, 2, QStringLiteral("ANA"), kSenha, chaves);
        QVERIFY(sessao);
        // Logging in must have shown no message at all.
        QVERIFY2(m.vistas().isEmpty(), qPrintable(textos(m)));
        Cena c{b, m, mo, mundo, lugar, tem};
        c.sessao = *sessao;
        lugar.agir(c);
        // A failure inside agir only returns from the helper that failed, so the test stops here.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(c.pronta, "o lugar não chegou ao clique");
        if (tem) {
            // With the key, no refusal of any kind may appear, and the action must have happened.
            QVERIFY2(!algumaRecusa(m), qPrintable(textos(m)));
            QVERIFY2(c.feito, qPrintable(QStringLiteral("nada aconteceu; mensagens: ") + textos(m)));
            return;
        }
        // Exactly one message, and it is the full refusal naming this key.
        QCOMPARE(m.textos(), QStringList{recusaDe(lugar.chave)});
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Aviso);
        QVERIFY(!c.feito);
        // No window opened after the click.
        QCOMPARE(mo.vistas().mid(c.janelas), QStringList());
        QCOMPARE(mundo.dialogos.size(), c.dialogos);
        const QStringList depois = fotografia(b, mundo);
        // Compared table by table, so a failure names the table that changed.
        for (int i = 0; i < depois.size(); ++i)
            QCOMPARE(depois.at(i), c.foto.at(i));
    }

    // Each operation that writes, called directly (no window) by an employee who holds every key
    // but its own: the common refusal and nothing written. With every key it does its work.
    void operacoes_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<bool>("tem");
        // Two rows per operation: all keys but its own, and all keys.
        for (int i = 0; i < ::operacoes().size(); ++i) {
            const OperacaoComChave &o = ::operacoes().at(i);
            QTest::addRow("%s / %s / sem", o.nome, o.chave) << i << false;
            QTest::addRow("%s / %s / com", o.nome, o.chave) << i << true;
        }
    }
    // Calls the operation directly with the session and compares its answer and the database.
    void operacoes()
    {
        QFETCH(int, indice);
        QFETCH(bool, tem);
        const OperacaoComChave &o = ::operacoes().at(indice);
        BancoTeste b;
        Mundo mundo;
        Mensagens m;
        prepararBase(b);
        // Every key, minus the operation's own in the "sem" row.
        QStringList chaves = uPermissoes::chaves();
        if (!tem)
            chaves.removeAll(QLatin1String(o.chave));
        const std::optional<TSessao> sessao = entrarComo(b, 2, QStringLiteral("ANA"), kSenha, chaves);
        QVERIFY(sessao);
        // Seeding runs after login and before the snapshot, so its writes are not counted.
        const Ato ato = o.preparar(b);
        const QStringList antes = fotografia(b, mundo);
        const QString r = ato(*sessao);
        if (tem) {
            QVERIFY2(r.isEmpty(), qPrintable(r));
            // Success must also have changed something that the snapshot sees.
            QVERIFY(fotografia(b, mundo) != antes);
            return;
        }
        // The refused call answers with the same text a window would show.
        QCOMPARE(r, recusaDe(QLatin1String(o.chave)));
        const QStringList depois = fotografia(b, mundo);
        for (int i = 0; i < depois.size(); ++i)
            QCOMPARE(depois.at(i), antes.at(i));
        // Called directly, the operation shows no message; the refusal comes back only as its
        // result.
        QCOMPARE(m.textos(), QStringList());
    }

    // An employee who holds no key changes his own password from the menu: the current one is
    // asked first; the new one is what the login window takes afterwards.
    void propriaSenha()
    {
        BancoTeste b;
        Mundo mundo;
        Mensagens m;
        Modais mo;
        prepararBase(b);
        // No keys at all: changing one's own password needs none.
        const std::optional<TSessao> s = entrarComo(b, 2, QStringLiteral("ANA"), kSenha, {});
        QVERIFY(s);
        // The first attempt types a wrong current password; the step reads `atual` each time, so
        // changing it changes the next attempt.
        QString atual = QStringLiteral("XYZ");
        // Fills current, new and confirmation, then confirms; the dialog's result is returned as
        // its result.
        mo.em(QStringLiteral("formModuloTrocarSenha"), [&atual](QDialog *d) {
            auto *f = qobject_cast<TformModuloTrocarSenha *>(d);
            digitar(f->ed_senha_atual, atual);
            digitar(f->ed_senha_nova, QStringLiteral("NOVA1"));
            digitar(f->ed_senha_confirmar, QStringLiteral("NOVA1"));
            QTest::mouseClick(f->bntConfirmar, Qt::LeftButton);
            return d->result();
        });
        TformInicial p;
        p.definirSessao(*s);
        p.atualizarLancadores();
        m.limpar();
        p.acao(QStringLiteral("MenuTrocarSenha"))->trigger();
        // The wrong current password is refused with this text, and the new password does not log
        // in.
        QCOMPARE(m.textos(), QStringList{QStringLiteral("ATENÇÃO: Senha inválida. Você precisa digitar a senha do funcionario "
                                                        "que estiver logado!")});
        QVERIFY(!entrar(QStringLiteral("ANA"), QStringLiteral("NOVA1")));
        // The second attempt uses the real password.
        atual = kSenha;
        m.limpar();
        p.acao(QStringLiteral("MenuTrocarSenha"))->trigger();
        QCOMPARE(m.textos(), QStringList{QStringLiteral("Senha alterada com sucesso!")});
        // The old password no longer logs in, and the new one logs in as employee 2.
        QVERIFY(!entrar(QStringLiteral("ANA"), kSenha));
        const std::optional<TSessao> depois = entrar(QStringLiteral("ANA"), QStringLiteral("NOVA1"));
        QVERIFY(depois);
        QCOMPARE(depois->usuario(), 2);
    }

    // The permissions window gives or takes away only what its user holds: an employee with
    // total access but few keys can neither change the manager nor make someone administrator.
    void permissoesSoDoQueTem_data()
    {
        QTest::addColumn<int>("alvo");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("grava");
        // The manager holds ExcluirContasPagar, which this employee lacks, so applying even
        // unchanged rights is refused.
        QTest::newRow("gerente, como está") << 6 << QString() << false;
        // Clicking Button6 on employee 4 before applying is refused.
        QTest::newRow("outro, administrador") << 4 << QStringLiteral("Button6") << false;
        // Clicking bntMarcarFuncionario on employee 4 before applying is refused.
        QTest::newRow("outro, funcionário") << 4 << QStringLiteral("bntMarcarFuncionario") << false;
        // Employee 4 untouched: applying writes one permission row per key.
        QTest::newRow("outro, nada") << 4 << QString() << true;
    }
    void permissoesSoDoQueTem()
    {
        QFETCH(int, alvo);
        QFETCH(QString, botao);
        QFETCH(bool, grava);
        BancoTeste b;
        Mundo mundo;
        Mensagens m;
        Modais mo;
        prepararBase(b);
        // Total access plus the employee search only, so many keys are ones this user lacks.
        const std::optional<TSessao> s = entrarComo(b, 2, QStringLiteral("ANA"), kSenha,
                                                    {QStringLiteral("AcessoTotalAoSistema"), QStringLiteral("PesquisarFuncionarios")});
        QVERIFY(s);
        // Optionally clicks a marking button, then Aplicar; returning 0 closes the window.
        mo.em(QStringLiteral("formModuloPermissoes"), [&botao](QDialog *d) {
            if (!botao.isEmpty())
                clicar(d, qPrintable(botao));
            clicar(d, "bntAplicar");
            return 0;
        });
        const QString linhas = QStringLiteral("SELECT COUNT(*) FROM PERMISSOES WHERE PER_FUNCIONARIO = %1").arg(alvo);
        const int antes = contar(b, linhas);
        m.limpar();
        // The permissions window is opened for the target without a parent.
        TformModuloPermissoes::abrirParaFuncionario(alvo, *s, nullptr);
        QVERIFY(mo.viu(QStringLiteral("formModuloPermissoes")));
        if (grava) {
            QCOMPARE(m.textos(), QStringList{QStringLiteral("Suas preferências foram salvas com sucesso!")});
            // Writing stores a row for every key, whether granted or not, so the count equals the
            // number of keys.
            QCOMPARE(contar(b, linhas), int(uPermissoes::chaves().size()));
            return;
        }
        // One refusal, matched by prefix because the key it names depends on the row.
        QCOMPARE(m.textos().size(), 1);
        QVERIFY2(m.textos().first().startsWith(kRecusa), qPrintable(m.textos().first()));
        // A refusal leaves the target's permission rows as they were.
        QCOMPARE(contar(b, linhas), antes);
    }

    // After a failed start-up no one is logged in and no permission can be read: the
    // restore goes on as before. The database password is never shown.
    void conexaoSemNinguemLogado()
    {
        // No login and no prepararBase: nobody holds a session here.
        BancoTeste b;
        Mundo mundo;
        Mensagens m;
        // The question the restore asks is answered with true.
        m.responder({true});
        // Removes the global database form as a failed start-up leaves it; later code sees
        // formBanco as null.
        delete formBanco;
        formBanco = nullptr;
        TformModuloConfigBanco f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The password field hides what it holds.
        QCOMPARE(f.ed_Password->echoMode(), QLineEdit::Password);
        m.limpar();
        QTest::mouseClick(f.bntRestore, Qt::LeftButton);
        // With nobody logged in the restore asks no key, so no refusal appears.
        QVERIFY2(!algumaRecusa(m), qPrintable(textos(m)));
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::PerguntaAviso);
        // Exactly one file dialog was asked, and Mundo cancelled it, so nothing was restored.
        QCOMPARE(mundo.dialogos.size(), 1);
        f.hide();
    }
};

// Creates the QApplication and runs every test function with its data rows.
QTEST_MAIN(TstPermissoes)
#include "tst_permissoes.moc"
