#pragma once
// Test fixtures: a fresh database in a temporary program folder, captured
// message boxes, and the private Firebird server test.sh starts on 127.0.0.1.
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QTemporaryDir>
#include <QMap>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "dados/uSessao.h"
#include "platform/uMensagem.h"

class QDialog;
class TformBanco;

namespace tqteste {

// Folder with the built template backup and temp.db.
QString pastaModelo();

// A program folder in a temporary directory; the program's folder hook points at it.
class PastaPrograma
{
public:
    PastaPrograma();
    ~PastaPrograma();
    QString caminho() const;   // with trailing "/"
    void escreverIni(const QString &conteudo);
    void copiarTemp();         // temp.db beside the program
    void copiarModelo();       // FINANCEIRO_DADOS_VAZIO.fbk beside the program
    void copiarDesenhos();     // the report designs (relatorios/) beside the program

private:
    QTemporaryDir m_dir;
};

// A fresh business database (embedded engine, or the server with servidor=true),
// a config-local.ini pointing at it, and formBanco created and connected.
class BancoTeste
{
public:
    explicit BancoTeste(bool servidor = false);
    ~BancoTeste();
    PastaPrograma &pasta() { return *m_pasta; }
    QString arquivoBanco() const { return m_arquivo; }
    TformBanco *banco() const;
    // Direct statements for arranging and checking (own transaction).
    void executar(const QString &sql, const QVariantList &params = {});
    QVariant escalar(const QString &sql, const QVariantList &params = {});
    QVector<QVariantList> linhas(const QString &sql, const QVariantList &params = {});

private:
    std::unique_ptr<PastaPrograma> m_pasta;
    QString m_arquivo;
    QString m_pastaServidor;
};

// The first cash row whose stored balance is not the one of the row before it plus its own
// movement (and what a balance typed by hand adds), the rows taken in the book's order (date,
// time, entry number; none before any) as sorted here, not by the program; empty when the
// whole chain holds.
QString quebraNaOrdemDasDatas(BancoTeste &b);

// How an outside tool ended, said as what it was: not started, out of time,
// ended abnormally, or its exit code with what it wrote.
struct ResultadoFerramenta {
    bool ok = false;
    QString descricao; // empty when ok
    QByteArray saida;
    QByteArray erros;
};
ResultadoFerramenta executarFerramenta(const QString &programa, const QStringList &args, int tempoMs);

// Restores a backup into a new database file with gbak.
ResultadoFerramenta restaurarBackup(const QString &backup, const QString &destino, int tempoMs);

// The empty database, restored from the built template once per test run and
// shared by every test process; a failed restore stops the run saying why.
QString modeloRestaurado();

// Copies the restored empty database to a path.
void criarBancoVazio(const QString &destino);

// The private server test.sh starts; host empty when there is none. With
// TQ_EXIGIR_SERVIDOR=1 a missing server is a failure, not a skip.
QString hostServidor();
int portaServidor();   // TQ_FB_PORT; 0 is the server's standard port
qint64 pidServidor();  // TQ_FB_PID, the server's process id; 0 when unknown
QString senhaServidor();
bool servidorExigido();

// When `d` is the password confirmation, types the password and confirms it; true then.
bool entrarSenha(QDialog *d, const QString &senha);

// Modal windows handled by object name (the windows seen, in order); any other is closed at once.
struct ModaisPorNome {
    QStringList vistas;
    QMap<QString, std::function<int(QDialog *)>> acoes;
    ModaisPorNome();
    ~ModaisPorNome();
};

// Waits for a modal window to close itself (timers inside it run meanwhile); its result.
int esperarFechar(QDialog *d, int ms = 3000);

// Grants an employee these permissions, each row as the permissions window writes it.
void conceder(BancoTeste &b, int codigo, const QStringList &chaves);
// Adds an employee (active) with a password and these permissions, then logs in as him
// through the login window, typing name and password and pressing "Entrar". Needs a
// Mensagens alive; his session when the login made him the user.
std::optional<TSessao> entrarComo(BancoTeste &b, int codigo, const QString &nome, const QString &senha,
                                  const QStringList &chaves);

// Logs in through the login window as that employee (typing name and password, pressing
// "Entrar"); his session when the login made him the user. Needs a Mensagens alive.
std::optional<TSessao> entrar(const QString &nome, const QString &senha);

// A session on the connected test database for that employee, as a login would make it.
TSessao sessao(int usuario = 1);

struct MensagemVista {
    mensagem::Tipo tipo;
    QString titulo;
    QString texto;
};

// Records every message box while alive; questions get the queued answers (default: yes).
class Mensagens
{
public:
    Mensagens();
    ~Mensagens();
    void responder(std::initializer_list<bool> respostas);
    const QVector<MensagemVista> &vistas() const { return m_vistas; }
    QStringList textos() const;
    int contar(mensagem::Tipo tipo) const;
    void limpar() { m_vistas.clear(); }

private:
    QVector<MensagemVista> m_vistas;
    QVector<bool> m_respostas;
};

} // namespace tqteste
