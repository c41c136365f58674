#pragma once
// Employees' passwords and the automatic login. A password is kept only as an Argon2id
// hash (libsodium: a salt of its own and the parameters inside the stored text), never as
// typed; the automatic login keeps in the INI file a random token bound to this machine and
// that employee, of which the database keeps only a hash, revoked when his password
// changes. The default password "486" of a new database stops working once any password
// has been changed. Every reader and writer of FUN_SENHA goes through here.
#include <QByteArray>
#include <QString>

namespace uSenhas {

// The default employee's password while no password was ever changed.
QString senhaPadrao();

// The stored form of a password (Argon2id, crypto_pwhash_str); empty when libsodium
// could not make it (out of memory).
QString resumo(const QString &senha);
// Is the stored text a hash this program made (and not a password as typed)?
bool ehResumo(const QString &guardado);

// Is `senha` the password of employee `funcionario`? False when there is no such employee,
// when nothing is stored, and for the default password once any was changed. Throws EBancoErro.
bool confere(int funcionario, const QString &senha, const QString &conexao);
// The same answer, writing nothing: a password still kept as typed is compared and left so.
bool confereSemGravar(int funcionario, const QString &senha, const QString &conexao);

// Keeps `senha` (hashed) as the password of employee `funcionario`, in the caller's
// transaction when there is one; his automatic logins are revoked, and once employee 1 has
// another password the default one stops working for everyone. Throws EBancoErro.
void gravar(int funcionario, const QString &senha, const QString &conexao);
// What follows a new password stored by other means (the employee register stores the hash
// with the rest of the row): his automatic logins revoked, the default closed as above.
void trocada(int funcionario, const QString &senha, const QString &conexao);
// The default password stops working (the first-run assistant set the real ones).
void encerrarSenhaPadrao(const QString &conexao);
bool senhaPadraoEncerrada(const QString &conexao);

// The database's own secret (32 random bytes), made at first need; it keys the
// permission tokens. Throws EBancoErro.
QByteArray segredo(const QString &conexao);
// The secret as stored, made by no one: empty when none was made yet. Throws EBancoErro.
QByteArray segredoGuardado(const QString &conexao);

// This machine, as the automatic login is bound to it.
QString maquina();
// A new automatic login for the employee on this machine: the token to keep in the INI
// file (the database keeps its hash). Throws EBancoErro.
QString criarLoginAutomatico(int funcionario, const QString &conexao);
// Does the token open the automatic login of that employee on this machine? Throws EBancoErro.
bool loginAutomatico(int funcionario, const QString &token, const QString &conexao);
void revogarLoginsAutomaticos(int funcionario, const QString &conexao);

// Hashes every password still kept as typed; the number converted. Throws EBancoErro.
int converterSenhas(const QString &conexao);

} // namespace uSenhas
