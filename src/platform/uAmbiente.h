#pragma once
// The outside world, each through one replaceable function: the program's
// folder, scripts, web pages, the calculator, file dialogs and sounds.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ambiente {

struct Ganchos {
    std::function<QString()> pastaPrograma;
    std::function<bool(const QString &caminhoScript)> executarScript;
    std::function<bool(const QString &url)> abrirUrl;
    std::function<bool()> iniciarCalculadora;
    std::function<QString(QWidget *, const QString &titulo, const QString &pasta, const QString &filtro)> arquivoAbrir;
    std::function<QString(QWidget *, const QString &titulo, const QString &pasta, const QString &filtro)> arquivoSalvar;
    std::function<QString(QWidget *, const QString &titulo, const QString &pasta)> pastaEscolher;
    std::function<void(const QString &arquivoWav)> tocarSom;
    std::function<qint64()> processoAtual;
    std::function<void()> encerrarPrograma;
};

// The installed hooks; tests replace members, restaurar() puts the real ones back.
Ganchos &ganchos();
void restaurar();

// The program's folder, always ending with "/".
QString pastaPrograma();
bool executarScript(const QString &caminhoScript);
bool abrirUrl(const QString &url);
bool iniciarCalculadora();
QString arquivoAbrir(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro);
QString arquivoSalvar(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro);
QString pastaEscolher(QWidget *pai, const QString &titulo, const QString &pasta);
void tocarSom(const QString &arquivoWav);
qint64 processoAtual();
// Asks the program to terminate once the event loop gets control back.
void encerrarPrograma();

// Calculator programs tried in order by the default hook.
QStringList calculadorasConhecidas();

} // namespace ambiente
