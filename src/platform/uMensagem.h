#pragma once
// Every message box of the program goes through here, so that a test can
// read what would be shown and answer the questions.
#include <QString>
#include <functional>

class QWidget;

namespace mensagem {

enum class Tipo { Informacao, Aviso, Erro, Simples, Pergunta, PerguntaAviso };

// Answer of a question: true for "Sim". For other kinds the answer is ignored.
using Respondedor = std::function<bool(Tipo tipo, const QString &titulo, const QString &texto)>;

void informacao(const QString &titulo, const QString &texto);
void aviso(const QString &titulo, const QString &texto);
void erro(const QString &titulo, const QString &texto);
void simples(const QString &titulo, const QString &texto);
bool pergunta(const QString &titulo, const QString &texto);
// A yes/no question with the warning icon: for what cannot be undone (a restore).
bool perguntaAviso(const QString &titulo, const QString &texto);

// The tail of every failure message: two line breaks, "Dados técnicos do erro: ",
// then `abertura` (a double quote, with or without a blank after it, as each text has it),
// the error's own text and a closing double quote.
QString dadosTecnicos(const QString &erro, const QString &abertura = QStringLiteral("\""));

// Installs a responder in place of the real boxes; an empty one restores them.
void instalarRespondedor(Respondedor r);

// Loads Qt's pt_BR translations so standard buttons read "Sim"/"Não".
void carregarTraducoes();

} // namespace mensagem
