#pragma once
// The login window: who is using the program. Shown at start-up (with the
// automatic login) and for "Troca de Usuário...". Completes a database that has
// no employee table (and restarts the program) or no employee (a database just created).
#include "dados/uSessao.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TformModuloLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloLogin(QWidget *pai = nullptr);

    // Start-up: log line, create, show modally, destroy. The new session when someone logged in;
    // *bancoNovo tells whether the database had no employee yet (the default one was added).
    static std::optional<TSessao> mostrarInicio(QWidget *pai, bool *bancoNovo = nullptr);
    // "Troca de Usuário...": automatic login off, INI file untouched by failures.
    static std::optional<TSessao> trocarUsuario(QWidget *pai);

    // Upper-case input, also for text set by the program.
    static void forcarMaiusculas(QLineEdit *campo);

    // The default employee, inserted whenever there is none.
    static QString sqlFuncionarioPadrao();
    // The statements that create the employee table and its trigger.
    static QString sqlCriarTabela();
    static QString sqlCriarGatilho();

    bool login = false;
    // Who logged in, on which database; set with `login`.
    TSessao sessao;
    bool Desabilitar_AutoLogin = false;
    // Set when the window gave up before any login (start-up ends without a user).
    bool abandonada = false;
    // Set when the window asked for a restart (self-repair).
    bool reiniciando = false;
    // Set when the database had no employee: the default administrator was just added.
    bool bancoNovo = false;

    QComboBox *ed_funcionario;
    QLineEdit *ed_senha;
    QPushButton *bntEntrar;
    QPushButton *bntCancelar;
    QLabel *Label1, *Label2, *Label3;
    QTimer *TimerAutoLogin;

    // Steps run when the window is shown (once); public so openers may run them first.
    void preparar();

public slots:
    void bntEntrarClick();
    void bntCancelarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool carregarFuncionarios();
    void repararTabela(const QString &erroLeitura);
    void contarAcesso();
    void TimerAutoLoginTimer();
    // The automatic login's token in the INI file; an INI of an earlier version that kept the
    // password gets a token for it instead (when the password is right) and loses the password.
    QString tokenDoIni();

    bool m_preparada = false;
    QString m_token;
};
