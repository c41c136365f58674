/*
 * Builds and runs the program's main window. Each menu entry is an Item kept in m_itens under its
 * action name, and the buttons reuse those names, so both go through executarItem. It checks the
 * item's permission keys against the session, then runs the item's own function or the launcher
 * registered under that name. Database work waits for the first show, when a 10 ms single-shot
 * timer calls executarInicio to connect, take the signals back, log in and fill the status bar,
 * notices and buttons. A second timer ticks the clock, and uInicial::executar runs the window and,
 * after a complete start, the closing backup.
 */
#include "core/uInicial.h"
#include "core/uVersaoBanco.h"

#include "contas/uTotais.h"
#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uConfiguracoes.h"
#include "core/uEncerramento.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uModuloAjuda.h"
#include "core/uModuloAtualizoes.h"
#include "core/uModuloContato.h"
#include "core/uModuloLogin.h"
#include "core/uModuloSobre.h"
#include "core/uPermissoes.h"
#include "core/uScriptComando.h"
#include "core/uServicos.h"
#include "helpers/funcaoFormatarTelefone.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoVersaoExe.h"
#include "platform/funcaoAjustaStatusBar.h"
#include "platform/uAmbiente.h"
#include "platform/uDebugLog.h"
#include "platform/uEstilo.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Points at the first window built and is cleared by that window's destructor; a second
// TformInicial leaves it pointing at the first.
TformInicial *formInicial = nullptr;
// Launcher name of the first-run assistant, run once after a login to a newly created database.
const QString TformInicial::kAssistenteInicial = QStringLiteral("AssistenteInicial");

namespace {
// Portuguese (Brazil): used for the long date, and set as the default locale both at preparation
// and again at start-up.
const QLocale kBrasil(QLocale::Portuguese, QLocale::Brazil);
}

// Builds every widget and starts only the clock; nothing here touches the database, which waits
// for executarInicio.
TformInicial::TformInicial(QWidget *pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("formInicial"));
    setWindowTitle(QStringLiteral(".:: ") + globais::tituloPrograma + QStringLiteral(" ::."));
    resize(784, 541);
    if (!formInicial)
        formInicial = this;

    ImgFundo = new QLabel(this);
    ImgFundo->setObjectName(QStringLiteral("ImgFundo"));
    ImgFundo->setScaledContents(true);
    ImgFundo->setMinimumSize(1, 1);
    // Ignored size policy with scaled contents: the logo stretches to fill the window and never
    // sets the window's size. The 1x1 minimum lets the window shrink below the picture.
    ImgFundo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setCentralWidget(ImgFundo);

    log = new QPlainTextEdit(this);
    log->setObjectName(QStringLiteral("log"));
    log->setReadOnly(true);
    // The latest lines, as the log keeps them; nothing to undo in it.
    log->setUndoRedoEnabled(false);
    // Keeps no more lines than the debug log itself keeps, dropping the oldest first.
    log->setMaximumBlockCount(TDebugLog::linhasGuardadas);
    log->hide();
    // Seeded with what was logged before the window existed; after that, each new line is appended
    // at the end, with a newline added when the line lacks one.
    log->setPlainText(TDebugLog::instancia().texto());
    connect(&TDebugLog::instancia(), &TDebugLog::adicionado, log, [this](const QString &l) {
        log->moveCursor(QTextCursor::End);
        log->insertPlainText(l.endsWith(QLatin1Char('\n')) ? l : l + QLatin1Char('\n'));
    });

    // criarMenu and criarBotoes must run before atualizarLancadores, which enables their entries
    // from m_itens and m_botoes. criarAvisos and criarBotoes need ImgFundo to exist as the parent.
    criarBarraStatus();
    criarAvisos();
    criarBotoes();
    criarMenu();
    atualizarLancadores();

    TimerComeca = new QTimer(this);
    TimerComeca->setObjectName(QStringLiteral("TimerComeca"));
    // Not started here: showEvent starts it on the first show, so the start-up runs from the event
    // loop after the window has appeared.
    TimerComeca->setInterval(10);
    TimerComeca->setSingleShot(true);
    connect(TimerComeca, &QTimer::timeout, this, &TformInicial::TimerComecaTimer);

    TimerRelogio = new QTimer(this);
    TimerRelogio->setObjectName(QStringLiteral("TimerRelogio"));
    TimerRelogio->setInterval(1000);
    connect(TimerRelogio, &QTimer::timeout, this, &TformInicial::TimerRelogioTimer);
    // The clock ticks from construction on, before any start-up work.
    TimerRelogio->start();
}

TformInicial::~TformInicial()
{
    if (formInicial == this)
        formInicial = nullptr;
}

// ---------------------------------------------------------------- layout

void TformInicial::criarBarraStatus()
{
    BarraStatus = new QStatusBar(this);
    BarraStatus->setObjectName(QStringLiteral("BarraStatus"));
    BarraStatus->setSizeGripEnabled(false);
    setStatusBar(BarraStatus);
    // Widths in pixels of panels 0 to 2. The 0 leaves the last panel unfixed, and its stretch
    // factor of 1 makes it take the rest of the bar.
    const int larguras[] = {220, 310, 200, 0};
    for (int i = 0; i < 4; ++i) {
        auto *p = new QLabel(BarraStatus);
        p->setObjectName(QStringLiteral("Painel%1").arg(i));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        if (larguras[i])
            p->setFixedWidth(larguras[i]);
        // Panel 3 (the clock) aligns right, panel 2 (the long date) aligns left, and the others
        // are centred.
        p->setAlignment(i == 3 ? (Qt::AlignRight | Qt::AlignVCenter) : i == 2 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                                                              : Qt::AlignCenter);
        BarraStatus->addWidget(p, i == 3 ? 1 : 0);
        m_paineis << p;
    }
    // Panel 1 holds a placeholder until atualizarBarraStatus finds a company; panel 2 is filled at
    // the first show.
    m_paineis[0]->setText(globais::tituloPrograma);
    m_paineis[1]->setText(QStringLiteral("Empresa"));
    m_paineis[3]->setText(horaRelogio(QTime::currentTime()));
}

void TformInicial::criarAvisos()
{
    // A child of ImgFundo rather than of a layout, so it floats over the background wherever
    // posicionar puts it.
    panelAvisos = new QFrame(ImgFundo);
    panelAvisos->setObjectName(QStringLiteral("panelAvisos"));
    panelAvisos->setFrameShape(QFrame::Panel);
    panelAvisos->setFrameShadow(QFrame::Raised);
    panelAvisos->setLineWidth(2);
    panelAvisos->setAutoFillBackground(true);
    panelAvisos->setCursor(Qt::PointingHandCursor);
    panelAvisos->setToolTip(QStringLiteral("Clique para atualizar os avisos"));
    auto *l = new QVBoxLayout(panelAvisos);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(1);
    label_avisos = new QLabel(QStringLiteral("Avisos:"), panelAvisos);
    label_avisos->setObjectName(QStringLiteral("label_avisos"));
    QFont fa = label_avisos->font();
    fa.setBold(true);
    fa.setPixelSize(16);
    label_avisos->setFont(fa);
    label_avisos->setStyleSheet(QStringLiteral("color: red;"));
    l->addWidget(label_avisos);
    // The texts that atualizarAvisos rewrites, shown with zero counts and amounts until then.
    const QString textos[] = {QStringLiteral("Clientes fazendo aniversário Hoje [0]"),
                              QStringLiteral("Clientes fazendo anivesário no Mês [0]"),
                              QStringLiteral("Contas a Receber Hoje [R$ 0,00]"),
                              QStringLiteral("Contas a Receber Neste Mês [R$ 0,00]"),
                              QStringLiteral("Contas a Pagar Hoje [R$ 0,00]"),
                              QStringLiteral("Contas a Pagar Neste Mês [R$ 0,00]")};
    // Pointers to the members, so the loop below can store each new label in its own field.
    QLabel **labels[] = {&lb_aviso01, &lb_aviso02, &lb_aviso03, &lb_aviso04, &lb_aviso05, &lb_aviso06};
    QFont fl = label_avisos->font();
    fl.setPixelSize(13);
    for (int i = 0; i < 6; ++i) {
        auto *lb = new QLabel(textos[i], panelAvisos);
        lb->setObjectName(QStringLiteral("lb_aviso0%1").arg(i + 1));
        lb->setFont(fl);
        // The labels start hidden; atualizarAvisos shows all six whenever it reads the settings.
        lb->hide();
        l->addWidget(lb);
        *labels[i] = lb;
    }
    l->addStretch();
    // Clicks on the panel or on any of its labels reach eventFilter, which refreshes the notices.
    panelAvisos->installEventFilter(this);
    for (QLabel **lb : labels)
        (*lb)->installEventFilter(this);
    label_avisos->installEventFilter(this);
    // At least 290 by 135 pixels, the same floor that posicionar keeps.
    panelAvisos->setMinimumSize(290, 135);
    panelAvisos->hide();
}

void TformInicial::criarBotoes()
{
    formPrincipal_MENU_BOTOES = new QGroupBox(ImgFundo);
    formPrincipal_MENU_BOTOES->setObjectName(QStringLiteral("formPrincipal_MENU_BOTOES"));
    auto *l = new QVBoxLayout(formPrincipal_MENU_BOTOES);
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    f.setBold(true);
    f.setPixelSize(13);
    // Each button is stored in m_botoes under a menu item name and runs that item through
    // executarItem. So it obeys the item's permission keys and is enabled only while a launcher is
    // registered under that name.
    auto botao = [&](QPushButton *&b, const char *nome, const QString &texto, QStyle::StandardPixmap icone,
                     const char *item) {
        b = new QPushButton(style()->standardIcon(icone), texto, formPrincipal_MENU_BOTOES);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIconSize(QSize(32, 32));
        b->setFont(f);
        b->setMinimumHeight(44);
        b->setAutoDefault(false);
        l->addWidget(b);
        m_botoes.insert(b, QString::fromLatin1(item));
        const QString it = QString::fromLatin1(item);
        connect(b, &QPushButton::clicked, this, [this, it] { executarItem(it); });
    };
    botao(bntCaixa, "bntCaixa", QStringLiteral("Livro do Caixa"), QStyle::SP_FileDialogDetailedView, "MenuCaixa");
    botao(bntClientes, "bntClientes", QStringLiteral("Clientes"), QStyle::SP_DirHomeIcon, "MenuClientes");
    botao(bntFornecedores, "bntFornecedores", QStringLiteral("Fornecedores"), QStyle::SP_DriveNetIcon, "MenuFornecedores");
    botao(bntPagar, "bntPagar", QStringLiteral("Contas a Pagar"), QStyle::SP_ArrowUp, "MenuPagar");
    botao(bntReceber, "bntReceber", QStringLiteral("Contas a Receber"), QStyle::SP_ArrowDown, "MenuReceber");
    // The designed size, widened where this machine's font needs more for a whole caption.
    const QSize cabe = formPrincipal_MENU_BOTOES->sizeHint();
    // For example, a content hint of 170 by 300 pixels gives a fixed box of 180 by 300.
    formPrincipal_MENU_BOTOES->setFixedSize(qMax(180, cabe.width()), qMax(257, cabe.height()));
    // Hidden until atualizarBotoes reads the settings.
    formPrincipal_MENU_BOTOES->hide();
}

// Registers the action and its Item under one name. That name is the action's object name, the key
// into m_acoes and m_itens, and the launcher name that executarItem looks up. Returns the action
// so that callers can add a shortcut.
QAction *TformInicial::adicionar(QMenu *menu, const QString &nome, const QString &texto, const Item &item, bool visivel)
{
    auto *a = new QAction(texto, menu);
    a->setObjectName(nome);
    a->setVisible(visivel);
    menu->addAction(a);
    m_acoes.insert(nome, a);
    m_itens.insert(nome, item);
    connect(a, &QAction::triggered, this, [this, nome] { executarItem(nome); });
    return a;
}

void TformInicial::criarMenu()
{
    MenuPrincipal = new QMenuBar(this);
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    setMenuBar(MenuPrincipal);
    // Each menu opens with Alt and its underlined letter.
    auto menu = [this](const char *nome, const QString &texto) {
        QMenu *m = MenuPrincipal->addMenu(texto);
        m->setObjectName(QString::fromLatin1(nome));
        return m;
    };
    // An item that only logs a line: it has no keys to check, so it goes straight to the launcher
    // of its name.
    auto log = [](const char *quem) {
        Item i;
        i.linhaLog = QStringLiteral("#Eu vou chamar o formulário de %1 padrão do framework").arg(QString::fromUtf8(quem));
        return i;
    };
    // An item guarded by one permission key, with the title style that its refusal message uses.
    auto chave = [](const QString &k, Titulo t = Titulo::Padrao) {
        Item i;
        i.chaves = QStringList{k};
        i.titulo = t;
        return i;
    };
    // An item with its own function: atualizarLancadores leaves it alone, and itensComLancador
    // leaves it out.
    auto proprio = [](std::function<void()> f) {
        Item i;
        i.proprio = std::move(f);
        return i;
    };
    // A do-nothing own function for the hidden entries, which keeps them out of the launcher
    // lists.
    const Item nada = proprio([] {});

    QMenu *cad = menu("MenuCadastros", QStringLiteral("&Cadastros"));
    adicionar(cad, QStringLiteral("MenuClientes"), QStringLiteral("Clientes..."), log("clientes"));
    adicionar(cad, QStringLiteral("MenuFornecedores"), QStringLiteral("Fornecedores..."), log("FORNECEDORES"));
    adicionar(cad, QStringLiteral("MenuFuncionarios"), QStringLiteral("Funcionários..."), log("FUNCIONARIOS"));
    cad->addSeparator();
    adicionar(cad, QStringLiteral("MenuGrupoClientes"), QStringLiteral("Grupo de Clientes..."), log("GRUPO DE CLIENTES"));
    adicionar(cad, QStringLiteral("MenuPermissoes"), QStringLiteral("Permissões..."), chave(QStringLiteral("AcessoTotalAoSistema")));
    cad->addSeparator();
    {
        // Logs its line, asks for its key and, after the launcher returns, refreshes the status
        // bar, where the company's name and phone show.
        Item i = log("EMPRESA");
        i.chaves = QStringList{QStringLiteral("ModificarDadosDaEmpresa")};
        i.depois = Depois::BarraStatus;
        adicionar(cad, QStringLiteral("MenuEmpresa"), QStringLiteral("Empresa..."), i);
    }
    cad->addSeparator();
    // Closes the main window, as its title bar does.
    adicionar(cad, QStringLiteral("MenuSair"), QStringLiteral("Sair"), proprio([this] { close(); }));

    QMenu *zid = menu("MenuZidevore", QStringLiteral("&Zidevore Riradizazi"));
    adicionar(zid, QStringLiteral("MenuSaldoCaixa"), QStringLiteral("Saldo em Caixa..."), log("EMPRESA"));
    zid->addSeparator();
    adicionar(zid, QStringLiteral("MenuCaixa"), QStringLiteral("Livro do Caixa..."), log("EMPRESA"));
    zid->addSeparator();
    adicionar(zid, QStringLiteral("MenuReceber"), QStringLiteral("Contas a Receber..."), chave(QStringLiteral("ConsultarContasReceber")));
    // An empty Item: no log line and no key, only the launcher registered as MenuReceberCliente.
    adicionar(zid, QStringLiteral("MenuReceberCliente"), QStringLiteral("Contas a Receber por Cliente..."), Item());
    adicionar(zid, QStringLiteral("MenuPagar"), QStringLiteral("Contas a Pagar..."), chave(QStringLiteral("ConsultarContasPagar")));
    adicionar(zid, QStringLiteral("MenuPagarFornecedor"), QStringLiteral("Contas a Pagar por Fornecedor..."), Item());
    {
        Item i;
        // Both keys are checked in order; the first one missing stops the item with its own
        // refusal message.
        i.chaves = QStringList{QStringLiteral("ConsultarContasReceber"), QStringLiteral("ConsultarContasPagar")};
        i.titulo = Titulo::DoisEspacos;
        adicionar(zid, QStringLiteral("MenuBalanco"), QStringLiteral("Balanço Receber/Pagar..."), i);
    }
    zid->addSeparator();
    adicionar(zid, QStringLiteral("MenuPagarFuncionarios"), QStringLiteral("Pagar Funcionários..."),
              chave(QStringLiteral("RealizarPagamentoParaFuncionarios"), Titulo::Simples));
    adicionar(zid, QStringLiteral("MenuConsultarPagamentos"), QStringLiteral("Consultar Pagamentos"),
              chave(QStringLiteral("ConsultarPagamentosDeFuncionarios"), Titulo::Simples));
    adicionar(zid, QStringLiteral("MenuGerador"), QStringLiteral("Gerador Vedudidovi..."), Item());
    adicionar(zid, QStringLiteral("MenuConciliacao"), QStringLiteral("Conciliação Bancária..."),
              chave(QStringLiteral("ConciliarExtratos"), Titulo::Simples));

    // The cash charts read what the cash balance reads, and ask what it asks: nothing. The
    // overdue chart lists clients and what they owe, as the receivables browser does, and asks its key.
    QMenu *gra = menu("MenuGraficos", QStringLiteral("&Gráficos"));
    adicionar(gra, QStringLiteral("MenuGraficoCaixaAnual"), QStringLiteral("Caixa Anual..."), Item());
    adicionar(gra, QStringLiteral("MenuGraficoCaixaMensal"), QStringLiteral("Caixa Mensal..."), Item());
    adicionar(gra, QStringLiteral("MenuGraficoCaixaDiario"), QStringLiteral("Caixa Diário..."), Item());
    adicionar(gra, QStringLiteral("MenuGraficoInadimplencia"), QStringLiteral("Inadimplência..."),
              chave(QStringLiteral("ConsultarContasReceber")));

    QMenu *rel = menu("MenuRelatorios", QStringLiteral("&Relatórios"));
    adicionar(rel, QStringLiteral("MenuRelClientes"), QStringLiteral("Clientes..."), Item());
    adicionar(rel, QStringLiteral("MenuRelFornecedores"), QStringLiteral("Fornecedores..."), Item());
    adicionar(rel, QStringLiteral("MenuRelFuncionarios"), QStringLiteral("Funcionários..."), Item());
    rel->addSeparator();
    // nada with visible false: a hidden entry that does nothing, and whose enabled state launchers
    // never change.
    adicionar(rel, QStringLiteral("MenuRelSaldoCaixa"), QStringLiteral("Saldo em Caixa..."), nada, false);
    adicionar(rel, QStringLiteral("MenuRelCaixa"), QStringLiteral("Livro do Caixa..."), Item());
    adicionar(rel, QStringLiteral("MenuRelPagar"), QStringLiteral("Contas a Pagar..."), Item());
    adicionar(rel, QStringLiteral("MenuRelReceber"), QStringLiteral("Contas a Receber..."), Item());
    adicionar(rel, QStringLiteral("MenuRelFuncionariosPagamentos"), QStringLiteral("Funcionários Pagamentos..."), nada, false);

    QMenu *fer = menu("MenuFerramentas", QStringLiteral("&Ferramentas"));
    adicionar(fer, QStringLiteral("MenuBackup"), QStringLiteral("Backup/Restauração..."), Item());
    adicionar(fer, QStringLiteral("MenuConferirSaldos"), QStringLiteral("Conferir Saldos do Caixa..."), Item());
    adicionar(fer, QStringLiteral("MenuOtimizar"), QStringLiteral("Otimizar Banco de Dados..."), nada, false);
    fer->addSeparator();
    adicionar(fer, QStringLiteral("MenuCalculadora"), QStringLiteral("Calculadora..."), proprio([] { uServicos::calculadora(); }));
    fer->addSeparator();
    adicionar(fer, QStringLiteral("MenuTrocaUsuario"), QStringLiteral("Troca de Usuário..."),
              proprio([this] {
                  // The session changes only when the switch returns one; an empty result keeps
                  // the current session.
                  if (const std::optional<TSessao> s = TformModuloLogin::trocarUsuario(this))
                      m_sessao = *s;
              }));
    // Whoever logged in may change his own password, whatever keys he holds.
    adicionar(fer, QStringLiteral("MenuTrocarSenha"), QStringLiteral("Alterar Minha Senha..."), Item());
    fer->addSeparator();
    adicionar(fer, QStringLiteral("configConexao"), QStringLiteral("Config. de Conexão..."),
              chave(QStringLiteral("AcessarAsConfiguracoesDoSistema")));
    {
        Item i = chave(QStringLiteral("AcessarAsConfiguracoesDoSistema"), Titulo::DoisEspacos);
        // After the settings window returns, the notice panel and the button box re-read their
        // settings keys.
        i.depois = Depois::AvisosEBotoes;
        adicionar(fer, QStringLiteral("MenuConfigGerais"), QStringLiteral("Configurações Gerais..."), i);
    }
    adicionar(fer, QStringLiteral("MenuConfigFormularios"), QStringLiteral("Configurações de Formulários..."), proprio([] {
                  mensagem::simples(globais::tituloMensagem(),
                                    QStringLiteral("ESPAÇO PARA CONFIGURAR CAMPOS DE PESQUISA PADRÃO, PREENCHIMENTO "
                                                   "AUTOMÁTICO, ETC."));
              }),
              false);

    QMenu *aju = menu("MenuAjuda", QStringLiteral("A&juda?"));
    adicionar(aju, QStringLiteral("MenuIndiceAjuda"), QStringLiteral("Índice de Ajuda..."), proprio([this] {
                  TformModuloAjuda f(this);
                  executarModal(&f);
              }))->setShortcut(QKeySequence::HelpContents);
    adicionar(aju, QStringLiteral("MenuDicas"), QStringLiteral("Dicas do Programa..."), nada, false);
    aju->addSeparator();
    adicionar(aju, QStringLiteral("MenuPaginaInicial"), QStringLiteral("Página Inicial do Programa..."),
              proprio([] { uServicos::abrirPaginaProduto(); }));
    aju->addSeparator();
    adicionar(aju, QStringLiteral("MenuAtualizacoes"), QStringLiteral("Verificar Atualizações..."), proprio([this] {
                  TformModuloAtualizoes f(this);
                  // The update window receives the program's build date before it runs.
                  f.data_antiga = uServicos::dataCompilacao();
                  executarModal(&f);
              }));
    adicionar(aju, QStringLiteral("MenuContato"), QStringLiteral("Dúvidas/Sugestões/Críticas/Elogios"),
              proprio([this] { TformModuloContato::mostrar(this); }));
    aju->addSeparator();
    adicionar(aju, QStringLiteral("MenuSobre"), QStringLiteral("Sobre o Programa..."), proprio([this] {
                  TformModuloSobre f(this);
                  executarModal(&f);
              }));
}

// Enables each launcher-backed menu action and each button according to whether a launcher is
// registered under its name. Own-function items are skipped, so the hidden ones stay as they were
// created.
void TformInicial::atualizarLancadores()
{
    for (auto it = m_itens.cbegin(); it != m_itens.cend(); ++it) {
        if (it.value().proprio)
            continue;
        if (QAction *a = m_acoes.value(it.key()))
            a->setEnabled(uLancadores::registrado(it.key()));
    }
    for (auto it = m_botoes.cbegin(); it != m_botoes.cend(); ++it)
        it.key()->setEnabled(uLancadores::registrado(it.value()));
}

// Names of the items that have no own function, that is, those that need a registered launcher.
QStringList TformInicial::itensComLancador() const
{
    QStringList l;
    for (auto it = m_itens.cbegin(); it != m_itens.cend(); ++it)
        if (!it.value().proprio)
            l << it.key();
    return l;
}

// Runs a menu item or button: logs its line, checks every key against the session, runs the own
// function or the named launcher, then does the refresh the item asks for. An unknown name, a
// refused key, a missing launcher or a database error returns without that refresh.
void TformInicial::executarItem(const QString &nome)
{
    if (!m_itens.contains(nome))
        return;
    const Item item = m_itens.value(nome);
    if (!item.linhaLog.isEmpty())
        debugLog(item.linhaLog);
    try {
        for (const QString &k : item.chaves) {
            if (!uPermissoes::temPermissao(m_sessao, k)) {
                // For example, a refused MenuBalanco shows its message under the two-space title,
                // while items left at Padrao use the title with the version.
                const QString titulo = item.titulo == Titulo::DoisEspacos ? globais::tituloMensagemDoisEspacos()
                                       : item.titulo == Titulo::Simples   ? globais::tituloMensagemSimples()
                                                                          : globais::tituloMensagem();
                mensagem::aviso(titulo, uPermissoes::mensagemSemPermissao(k));
                return;
            }
        }
        if (item.proprio) {
            item.proprio();
        } else {
            const uLancadores::Lancador l = uLancadores::lancador(nome);
            // No launcher is registered under this name: nothing happens, and atualizarLancadores
            // disables the same entries.
            if (!l)
                return;
            l(this, m_sessao);
        }
    } catch (const EBancoErro &e) {
        // Only database errors become a message here; any other exception passes on to the caller.
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Não foi possível executar esta ação.") + mensagem::dadosTecnicos(e.mensagem()));
        return;
    }
    if (item.depois == Depois::BarraStatus) {
        atualizarBarraStatus();
    } else if (item.depois == Depois::AvisosEBotoes) {
        atualizarAvisos();
        atualizarBotoes();
    }
}

// Puts the buttons at the top-left margin. The notice panel, at least 290 by 135, sits at the
// top-right: a 784-pixel-wide background and a 290-pixel panel give x = 486, and x never goes
// below the 8-pixel margin.
void TformInicial::posicionar()
{
    const int m = 8;
    formPrincipal_MENU_BOTOES->move(m, m);
    panelAvisos->adjustSize();
    const int larg = qMax(290, panelAvisos->sizeHint().width());
    const int alt = qMax(135, panelAvisos->sizeHint().height());
    panelAvisos->resize(larg, alt);
    panelAvisos->move(qMax(m, ImgFundo->width() - larg - m), m);
}

void TformInicial::resizeEvent(QResizeEvent *e)
{
    // Called after the base, so ImgFundo already has its new width when the panels are placed.
    QMainWindow::resizeEvent(e);
    posicionar();
}

bool TformInicial::eventFilter(QObject *o, QEvent *e)
{
    // A left-button release on the panel or on one of its direct children refreshes the notices
    // and is consumed; everything else goes on to the base filter.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        QWidget *w = qobject_cast<QWidget *>(o);
        if (w && (w == panelAvisos || w->parentWidget() == panelAvisos)) {
            atualizarAvisos();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------- texts

QString TformInicial::dataPorExtenso(const QDate &data)
{
    // Weekday, day, month name and year in Brazilian Portuguese, with the first letter
    // upper-cased. An invalid date gives empty text, which the guard leaves as it is.
    QString t = kBrasil.toString(data, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy"));
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

// A 24-hour clock with seconds, as panel 3 shows it.
QString TformInicial::horaRelogio(const QTime &hora) { return hora.toString(QStringLiteral("HH:mm:ss")); }

// ---------------------------------------------------------------- start-up

void TformInicial::carregarFundo()
{
    // Read from the program's folder on the first show.
    const QPixmap logo(ambiente::pastaPrograma() + QStringLiteral("logo.jpg"));
    ImgFundo->setPixmap(logo); // a missing logo leaves the background empty
}

void TformInicial::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Only the first show runs the start-up; later shows only call the base.
    if (m_mostrada)
        return;
    m_mostrada = true;
    carregarFundo();
    m_paineis[2]->setText(dataPorExtenso(QDate::currentDate()));
    funcaoAjustaStatusBar::ajustarPainel(BarraStatus, 2);
    posicionar();
    // The start-up runs from the timer, so the window is on screen before the connection and the
    // login begin.
    TimerComeca->start();
}

void TformInicial::TimerComecaTimer() { executarInicio(); }

// Runs the start-up sequence and stores each outcome in m_inicio, which executar reads to decide
// on the closing backup. The order matters: connect, take the signals back, open the settings
// dataset, log in, and only then run the assistant and fill the notices and buttons, which need
// the session and the settings.
TformInicial::Inicio TformInicial::executarInicio()
{
    QLocale::setDefault(kBrasil);
    // Stopped even though it is single-shot, so that a direct call cannot leave it pending.
    TimerComeca->stop();
    // After a restart by comando.sh: how the backup or restore went. The copy made at the last
    // close needs no box: the status line says where it is.
    const QString copiaAoFechar = uScriptComando::copiaAoFecharGravada();
    uScriptComando::informarResultado();
    try {
        const uConexao::Resultado r = uConexao::conectarBanco();
        // Connecting gave SIGTERM/SIGINT to the database client: take them back.
        uEncerramento::retomar();
        // Aborted: returns before the status bar is touched.
        if (r == uConexao::Resultado::Abortado)
            return m_inicio = Inicio::Abortado;
        atualizarBarraStatus();
        if (r != uConexao::Resultado::Conectado)
            return m_inicio = Inicio::SemConexao; // the program was asked to terminate
        // uConfiguracoes reads through this dataset, so it must be open before the login and the
        // notices.
        if (!formBanco->qConfiguracoes->isOpen())
            formBanco->qConfiguracoes->open();
        bool bancoNovo = false;
        // bancoNovo is set by the login and decides whether the first-run assistant runs below.
        const std::optional<TSessao> s = TformModuloLogin::mostrarInicio(this, &bancoNovo);
        if (!s)
            return m_inicio = Inicio::SemLogin;
        m_sessao = *s;
        uVersaoBanco::conferirSaldosAposAtualizar(m_sessao);
        if (!copiaAoFechar.isEmpty())
            BarraStatus->showMessage(QStringLiteral("Cópia de segurança feita ao fechar o programa: ") + copiaAoFechar, 30000);
        // A database just created: the shop's first data, once, before anything else.
        if (bancoNovo && uLancadores::registrado(kAssistenteInicial)) {
            uLancadores::lancador(kAssistenteInicial)(this, m_sessao);
            atualizarBarraStatus();
        }
        atualizarAvisos();
        atualizarBotoes();
    } catch (const std::exception &e) {
        // A database error shows its own message; any other standard exception shows what(), read
        // in the local 8-bit encoding.
        const EBancoErro *b = dynamic_cast<const EBancoErro *>(&e);
        mensagem::erro(globais::tituloMensagem(), b ? b->mensagem() : QString::fromLocal8Bit(e.what()));
        return m_inicio = Inicio::Erro;
    }
    return m_inicio = Inicio::Completo;
}

void TformInicial::TimerRelogioTimer() { m_paineis[3]->setText(horaRelogio(QTime::currentTime())); }

// Always sets the title, date and clock panels, then reads the first EMPRESA row through the
// shared qExecuta for panel 1 and the window title. Without a connection or a company row, those
// two keep their text, and either way the log gets the closing line.
void TformInicial::atualizarBarraStatus()
{
    debugLog(QStringLiteral("# VAMOS MUDAR A BARRA DE STATUS:).!"));
    m_paineis[0]->setText(globais::tituloPrograma + QLatin1Char(' ') + funcaoVersaoExe::versaoExe());
    m_paineis[2]->setText(dataPorExtenso(QDate::currentDate()));
    m_paineis[3]->setText(horaRelogio(QTime::currentTime()));
    funcaoAjustaStatusBar::ajustarPainel(BarraStatus, 0);
    funcaoAjustaStatusBar::ajustarPainel(BarraStatus, 2);
    try {
        if (!formBanco)
            throw EBancoErro(QStringLiteral("O banco de dados não está conectado."));
        TDataSet *q = formBanco->qExecuta;
        // qExecuta is shared, so it is closed before its statement is replaced, and closed again
        // right after the two fields are read.
        q->close();
        q->setSQL(QStringLiteral("SELECT * FROM EMPRESA"));
        q->open();
        if (q->isEmpty()) {
            // No company registered yet: panel 1 and the title keep what they show.
            q->close();
            debugLog(QStringLiteral("# PRONTO! STATUS MUDADO!).!"));
            return;
        }
        const QString apelido = q->fieldTexto(QStringLiteral("EMP_APELIDO"));
        const QString telefone = q->fieldTexto(QStringLiteral("EMP_TELEFONE"));
        q->close();
        // For example, a company apelido "Loja" shows as "Loja." in panel 1.
        m_paineis[1]->setText(apelido + QLatin1Char('.'));
        funcaoAjustaStatusBar::ajustarPainel(BarraStatus, 1);
        setWindowTitle(QStringLiteral(".:: ") + globais::tituloPrograma + QStringLiteral(" :: ") + apelido
                       + QStringLiteral(" :: ") + funcaoFormatarTelefone::formatarTelefone(telefone) + QStringLiteral(" :: ")
                       + uServicos::enderecoFabricante() + QStringLiteral(" ::."));
    } catch (const EBancoErro &) {
        debugLog(QStringLiteral("# OU UM ERRO AO TENTAR MUDAR STATUS!!).!"));
    }
    debugLog(QStringLiteral("# PRONTO! STATUS MUDADO!).!"));
}

// Shows the notice panel only when formPrincipal_AVISOS is exactly "true". When it is shown, fills
// two birthday counts and four due totals, then places the panel again, since its size may change.
void TformInicial::atualizarAvisos()
{
    debugLog(QStringLiteral("vamos chamar os avisos agora.!"));
    try {
        if (!formBanco)
            throw EBancoErro(QStringLiteral("O banco de dados não está conectado."));
        // A missing key reads as "" and is created, so on a first run the panel stays hidden.
        const bool exibir = uConfiguracoes::consultar(QStringLiteral("formPrincipal_AVISOS")) == QLatin1String("true");
        panelAvisos->setVisible(exibir);
        // Inside the panel, the six labels are always visible; the panel's own visibility does the
        // hiding.
        for (QLabel *l : {lb_aviso01, lb_aviso02, lb_aviso03, lb_aviso04, lb_aviso05, lb_aviso06})
            l->setVisible(true);
        // Nobody sees a hidden panel: its statements would only cost the start-up.
        if (!exibir)
            return;
        const QDate hoje = QDate::currentDate();
        const int mm = hoje.month();
        const int dd = hoje.day();
        TDataSet *q = formBanco->qExecuta;
        // Birthdays of any year: month * 100 + day, the expression of IX_CLIENTES_ANIVERSARIO.
        auto contar = [q](int de, int ate) {
            q->close();
            q->setSQL(QStringLiteral("SELECT COUNT(*) AS N FROM CLIENTES WHERE EXTRACT(MONTH FROM CLI_NASCIMENTO) * 100 "
                                     "+ EXTRACT(DAY FROM CLI_NASCIMENTO) BETWEEN ? AND ?"),
                      {de, ate});
            q->open();
            const int n = q->field(QStringLiteral("N")).toInt();
            q->close();
            return n;
        };
        // On day 14 of month 7, the count for today covers 714 to 714 and the count for the month
        // covers 701 to 731, a range that takes in every day of any month.
        lb_aviso01->setText(QStringLiteral("Clientes fazendo aniversário Hoje [%1]").arg(contar(mm * 100 + dd, mm * 100 + dd)));
        lb_aviso02->setText(QStringLiteral("Clientes fazendo anivesário no Mês [%1]").arg(contar(mm * 100 + 1, mm * 100 + 31)));
        // The totals of the installments open are kept per due date (uTotais).
        const auto texto = [](TDinheiro v) { return funcaoMoeda::valorParaTextoAgrupado(v); };
        lb_aviso03->setText(QStringLiteral("Contas a Receber Hoje [R$ %1]").arg(texto(uTotais::aVencerHoje(QStringLiteral("RECEBER"), formBanco->Banco()))));
        lb_aviso04->setText(
            QStringLiteral("Contas a Receber Neste Mês [R$ %1]").arg(texto(uTotais::aVencerNoMes(QStringLiteral("RECEBER"), mm, formBanco->Banco()))));
        lb_aviso05->setText(QStringLiteral("Contas a Pagar Hoje [R$ %1]").arg(texto(uTotais::aVencerHoje(QStringLiteral("PAGAR"), formBanco->Banco()))));
        lb_aviso06->setText(
            QStringLiteral("Contas a Pagar Neste Mês [R$ %1]").arg(texto(uTotais::aVencerNoMes(QStringLiteral("PAGAR"), mm, formBanco->Banco()))));
        // The new texts change the panel's size hint, so the panel is placed again.
        posicionar();
    } catch (const EBancoErro &) {
        // Labels keep what they showed.
    }
}

// Shows the button box when formPrincipal_MENU_BOTOES is "true"; otherwise hides it and shows it
// again if formInicial_MENU_BOTOES is "true", so either key shows it. The second key is read, and
// so created when missing, only when the first one is not "true".
void TformInicial::atualizarBotoes()
{
    debugLog(QStringLiteral("# Vende se é para mostrar ou não os botões :).!"));
    try {
        // An empty error, thrown only to skip to the catch when there is no connection.
        if (!formBanco)
            throw EBancoErro(QString());
        if (uConfiguracoes::consultar(QStringLiteral("formPrincipal_MENU_BOTOES")) == QLatin1String("true")) {
            formPrincipal_MENU_BOTOES->show();
        } else {
            formPrincipal_MENU_BOTOES->hide();
            if (uConfiguracoes::consultar(QStringLiteral("formInicial_MENU_BOTOES")) == QLatin1String("true"))
                formPrincipal_MENU_BOTOES->show();
        }
    } catch (const EBancoErro &) {
    }
}

// ---------------------------------------------------------------- program entry

namespace uInicial {

// Application-wide settings made before any window exists: the application name, the message
// translations, the Brazilian default locale and the style.
void prepararAplicacao()
{
    QApplication::setApplicationName(QStringLiteral(".:: ") + globais::tituloPrograma + QStringLiteral(" ::."));
    mensagem::carregarTraducoes();
    QLocale::setDefault(kBrasil);
    uEstilo::instalar();
#if defined(__GLIBC__)
    // A window's backing store (megabytes) is taken from the system and given back when it
    // closes. Left to itself, glibc raises this threshold to the size of the first one freed and
    // serves the later ones from its heap, which keeps what they leave resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Builds the window in its own scope, so it is destroyed before formBanco is deleted, and runs the
// launchers' start-up code with the window before it is shown. The closing backup runs only after
// a complete start, and the result of exec is returned.
int executar(QApplication &app)
{
    prepararAplicacao();
    int r = 0;
    {
        TformInicial janela;
        uLancadores::executarInicializacoes(&janela);
        // Without a window manager "maximized" means nothing: fill the screen anyway.
        if (const QScreen *tela = QGuiApplication::primaryScreen())
            janela.setGeometry(tela->availableGeometry());
        // showMaximized comes after setGeometry, so a window manager still maximizes the window.
        janela.showMaximized();
        r = app.exec();
        if (janela.inicio() == TformInicial::Inicio::Completo)
            uScriptComando::backupAoFechar();
    }
    delete formBanco;
    return r;
}

} // namespace uInicial
