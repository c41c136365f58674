#pragma once
// The connection settings window: the six "Banco_Dados" values of
// config-local.ini, a test connection, a restart with the new values, and the
// restore of a backup (normally the empty template) into that location. It is
// where the program sends the user whenever the database cannot be reached.
#include "core/uScriptComando.h"
#include "dados/uSessao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TformModuloConfigBanco : public QDialog
{
    Q_OBJECT
public:
    // Without a session (a start-up that could not connect or log in) no permission is asked.
    explicit TformModuloConfigBanco(QWidget *pai = nullptr, const TSessao &sessao = TSessao());

    QString caminho_gbak;
    QString usuario, senha, servidor, caminho;

    QLineEdit *ed_Database, *ed_HostName, *ed_Password, *ed_Port, *ed_User;
    QComboBox *ed_Protocol;
    QPushButton *bntAbrirBanco, *bntTestar, *bntOK, *bntCancelar, *bntRestore;
    QToolButton *Image2, *Image3, *Image4, *Image5, *Image6, *Image7;
    QCheckBox *ChecaZIP2;
    QCheckBox *ChecaLembrarSenha; // the password kept in config-local.ini, or asked at each start

    // The values in the fields (an empty port is the server's standard one).
    uScriptComando::Conexao conexaoDosCampos() const;
    // Tries them on a connection of its own; the error text when it fails.
    static bool testar(const uScriptComando::Conexao &c, QString *erro);

public slots:
    void bntAbrirBancoClick();
    bool bntTestarClick();
    void bntOKClick();
    void bntRestoreClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    // Refuses, naming the field, a port that is not a number from 0 to 65535.
    bool portaValida();
    // May the person at this machine act on the database at c with the key `acao`? No database
    // there: anyone. Held by another copy of the program: no one, and it is said. Otherwise the
    // employee logged in to that same database, or one of its employees who proves it with his
    // name and password. `ilegivelLivre`: a database that cannot be read at all protects
    // nothing (the program is leaving it).
    bool liberado(const uScriptComando::Conexao &c, const QString &acao, bool exclusivo, bool ilegivelLivre);
    TSessao m_sessao;
};
