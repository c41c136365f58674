#pragma once
// The main window formInicial: background picture, status bar with clock,
// notices panel, button bar, the whole menu, the hidden debug log and the timed
// start-up sequence (connect, status bar, settings, login, notices, buttons).
// Menu items open their modules through the launchers of core/uLancadores.h.
#include "dados/uSessao.h"

#include <QMainWindow>
#include <QMap>
#include <QDate>
#include <QStringList>
#include <QTime>
#include <functional>

class QAction;
class QApplication;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;

class TformInicial : public QMainWindow
{
    Q_OBJECT
public:
    explicit TformInicial(QWidget *pai = nullptr);
    ~TformInicial() override;

    // The launcher of the first-run assistant, run once after the first login on a database
    // just created (registered by the module that has it; no menu item).
    static const QString kAssistenteInicial;

    // How the start-up sequence ended.
    enum class Inicio { NaoExecutado, Completo, SemConexao, Abortado, SemLogin, Erro };
    Inicio inicio() const { return m_inicio; }

    // Runs the start-up sequence now (TimerComeca calls it once).
    Inicio executarInicio();

    void atualizarBarraStatus();
    void atualizarAvisos();
    void atualizarBotoes();
    // Enables the items whose launcher is registered, disables the others.
    void atualizarLancadores();
    // Runs the launcher of an item as its menu entry does (log line, key check, module, refresh).
    void executarItem(const QString &item);

    // Who is logged in: set by the login at start-up and by "Troca de Usuário...",
    // handed to every module the menu opens.
    const TSessao &sessao() const { return m_sessao; }
    void definirSessao(const TSessao &sessao) { m_sessao = sessao; }

    QAction *acao(const QString &nome) const { return m_acoes.value(nome); }
    QStringList itensComLancador() const;

    // Long date "Domingo, 14 de agosto de 2011" and the clock text "17:52:00".
    static QString dataPorExtenso(const QDate &data);
    static QString horaRelogio(const QTime &hora);

    QLabel *ImgFundo;
    QGroupBox *formPrincipal_MENU_BOTOES;
    QPushButton *bntCaixa, *bntClientes, *bntFornecedores, *bntPagar, *bntReceber;
    QFrame *panelAvisos;
    QLabel *label_avisos;
    QLabel *lb_aviso01, *lb_aviso02, *lb_aviso03, *lb_aviso04, *lb_aviso05, *lb_aviso06;
    QStatusBar *BarraStatus;
    QLabel *painel(int i) const { return m_paineis.value(i); }
    QPlainTextEdit *log;
    QMenuBar *MenuPrincipal;
    QTimer *TimerComeca;
    QTimer *TimerRelogio;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    enum class Titulo { Padrao, DoisEspacos, Simples };
    enum class Depois { Nada, BarraStatus, AvisosEBotoes };
    struct Item {
        QStringList chaves;   // checked in order before the module opens
        Titulo titulo = Titulo::Padrao;
        QString linhaLog;
        Depois depois = Depois::Nada;
        std::function<void()> proprio; // the main window's own action; else the registered launcher
    };

    void criarMenu();
    void criarBotoes();
    void criarAvisos();
    void criarBarraStatus();
    QAction *adicionar(QMenu *menu, const QString &nome, const QString &texto, const Item &item, bool visivel = true);
    void posicionar();
    void carregarFundo();
    void TimerComecaTimer();
    void TimerRelogioTimer();

    QMap<QString, QAction *> m_acoes;
    QMap<QString, Item> m_itens;
    QMap<QPushButton *, QString> m_botoes;
    QList<QLabel *> m_paineis;
    bool m_mostrada = false;
    Inicio m_inicio = Inicio::NaoExecutado;
    TSessao m_sessao;
};

// The main window of the run; null before it is created.
extern TformInicial *formInicial;

namespace uInicial {
// What the program sets up in its application before the first window: its name, the
// translations of Qt's own texts, the locale, its style (platform/uEstilo.h) and how large
// blocks of memory go back to the system. The benchmarks set up theirs the same way.
void prepararAplicacao();
// Program entry: application, main window, start-up, message loop.
int executar(QApplication &app);
}
