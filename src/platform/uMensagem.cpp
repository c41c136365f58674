/*
 * Shows the program's message boxes through one function, mostrar. It hands each message to an
 * installed responder if there is one, and otherwise builds a QMessageBox parented to the active
 * window. Question kinds get Yes/No buttons with Yes as default and return whether Yes was chosen;
 * the other kinds show Ok and return true. The responder is a function-local static, so installing
 * one changes every later message.
 */
#include "platform/uMensagem.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace mensagem {
namespace {
Respondedor &respondedor()
{
    // Empty until instalarRespondedor gives it a function, so by default the real boxes are shown.
    static Respondedor r;
    return r;
}

bool mostrar(Tipo tipo, const QString &titulo, const QString &texto)
{
    if (respondedor())
        return respondedor()(tipo, titulo, texto);
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(titulo);
    caixa.setText(texto);
    switch (tipo) {
    case Tipo::Informacao: caixa.setIcon(QMessageBox::Information); break;
    case Tipo::Aviso: caixa.setIcon(QMessageBox::Warning); break;
    case Tipo::Erro: caixa.setIcon(QMessageBox::Critical); break;
    case Tipo::Simples: caixa.setIcon(QMessageBox::NoIcon); break;
    case Tipo::Pergunta: caixa.setIcon(QMessageBox::Question); break;
    // PerguntaAviso shares the warning icon with Aviso but gets the Yes/No buttons below.
    case Tipo::PerguntaAviso: caixa.setIcon(QMessageBox::Warning); break;
    }
    if (tipo == Tipo::Pergunta || tipo == Tipo::PerguntaAviso) {
        caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        caixa.setDefaultButton(QMessageBox::Yes);
        return caixa.exec() == QMessageBox::Yes;
    }
    caixa.setStandardButtons(QMessageBox::Ok);
    caixa.exec();
    return true;
}
} // namespace

void informacao(const QString &t, const QString &x) { mostrar(Tipo::Informacao, t, x); }
void aviso(const QString &t, const QString &x) { mostrar(Tipo::Aviso, t, x); }
void erro(const QString &t, const QString &x) { mostrar(Tipo::Erro, t, x); }
void simples(const QString &t, const QString &x) { mostrar(Tipo::Simples, t, x); }
bool pergunta(const QString &t, const QString &x) { return mostrar(Tipo::Pergunta, t, x); }
bool perguntaAviso(const QString &t, const QString &x) { return mostrar(Tipo::PerguntaAviso, t, x); }

QString dadosTecnicos(const QString &erro, const QString &abertura)
{
    // Example: with erro x and the default abertura, the result is two line breaks, then Dados
    // técnicos do erro: "x".
    return QStringLiteral("\n\nDados técnicos do erro: ") + abertura + erro + QLatin1Char('"');
}

void instalarRespondedor(Respondedor r) { respondedor() = std::move(r); }

void carregarTraducoes()
{
    static bool feito = false;
    // Runs once per process, but only once a QCoreApplication exists, because the translators are
    // parented to it. A call made before the application exists does nothing, and a later call
    // still loads them.
    if (feito || !QCoreApplication::instance())
        return;
    feito = true;
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *nome : {"qtbase_pt_BR", "qt_pt_BR"}) {
        auto *t = new QTranslator(QCoreApplication::instance());
        // Each name is tried on its own. A translator whose file fails to load is deleted rather
        // than installed.
        if (t->load(QString::fromLatin1(nome), pasta))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

} // namespace mensagem
