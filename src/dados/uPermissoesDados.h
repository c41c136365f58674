#pragma once
// The permission rule without windows, so that every operation that writes (the
// accounts, the cash book, payroll, bank statements) asks it where the work is
// done, whichever window called it. One named permission per action key, stored in
// PERMISSOES as a token that only that employee's code and that key produce.
// Employee 1 always holds every permission. Nothing is cached: every check reads
// the table. The windows' guard with its message box is core's uPermissoes.h.
#include "dados/uSessao.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace uPermissoes {

// Does the session's user hold the permission? Employee 1 always does; no one logged in
// holds none. Read on the session's connection; a database error propagates (EBancoErro).
bool temPermissao(const TSessao &sessao, const QString &acao);

// Does that employee hold the permission, in the database of `conexao`? The same rule
// as the check, for another employee than the current user.
bool funcionarioTem(int codigoFuncionario, const QString &acao, const QString &conexao);

// HMAC-SHA-256, keyed with the database's own secret, of the employee code in decimal
// followed by the key, in upper-case hex: whoever can write the table but does not know
// the secret cannot make one. Throws EBancoErro.
QString token(int codigoFuncionario, const QString &acao, const QString &conexao);
// The token of earlier versions: MD5 of the same text, 32 upper-case hex digits.
QString tokenAntigo(int codigoFuncionario, const QString &acao);
// Every stored token of earlier versions that was valid becomes the keyed one; any other
// text grants nothing and is emptied. The number converted. Throws EBancoErro.
int converterTokens(const QString &conexao);

// The stored PER_PERMISSAO of (employee, key) on `conexao`; "" when there is no row or it is null.
QString permissaoGravada(int codigoFuncionario, const QString &acao, const QString &conexao);

// The refusal every check shows, windows and operations alike: "Você não tem permissão para
// executar esta ação." followed, when `acao` is given, by the permission's caption as the
// permissions window shows it and who grants it.
QString mensagemSemPermissao(const QString &acao = QString());

// The caption of an action key's box in the permissions window (the key itself when unknown).
QString rotulo(const QString &acao);

// The thirty action keys in their fixed order, with the caption of their box
// in the permissions window and the frame that holds it (0 = outside the frames).
struct Acao {
    const char *chave;
    const char *rotulo;
    int grupo;
};
const QVector<Acao> &acoes();
QStringList chaves();

// The keys among `acoes()` that employee `codigo` holds (every one for employee 1).
QStringList chavesDe(int codigoFuncionario, const QString &conexao);

} // namespace uPermissoes
