/*
 * Stores employee passwords in FUNCIONARIOS as libsodium Argon2id strings, the HMAC secret and the
 * default-password flag in SEGREDOS, and per-machine automatic logins in LOGIN_AUTOMATICO. A
 * stored plain password is accepted and, when writing is allowed, replaced with a hash;
 * converterSenhas does the same for every row at once. Changing a password revokes the employee's
 * automatic logins, and employee 1 moving off the default password closes it for everyone.
 * Automatic-login tokens are random and are stored only as SHA-256 hashes, tied to a hash of the
 * machine's identity.
 */
#include "dados/uSenhas.h"

#include "dados/uDataSet.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <sodium.h>

namespace uSenhas {
namespace {

const QString kSegredo = QStringLiteral("HMAC");
const QString kSenhaPadrao = QStringLiteral("SENHA_PADRAO");
const QString kEncerrada = QStringLiteral("ENCERRADA");

bool iniciar()
{
    // sodium_init runs once; the static keeps its result for later calls.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QString valor(const QString &chave, const QString &conexao)
{
    return TDataSet::valorUnico(conexao, QStringLiteral("SELECT SEG_VALOR FROM SEGREDOS WHERE SEG_CHAVE = ?"), {chave}).toString();
}

QByteArray aleatorio(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    iniciar();
    // The bytes come from libsodium's generator, which is started first.
    randombytes_buf(b.data(), size_t(n));
    return b;
}

QString hashDoToken(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QString senhaPadrao() { return QStringLiteral("486"); }

QString resumo(const QString &senha)
{
    // Returns empty when libsodium cannot start or hashing fails; gravar and converterSenhas turn
    // that into EBancoErro.
    if (!iniciar())
        return QString();
    const QByteArray s = senha.toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(saida, s.constData(), quint64(s.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(saida);
}

// Argon2id strings from crypto_pwhash_str begin with this prefix; any other text is treated as a
// plain password.
bool ehResumo(const QString &guardado) { return guardado.startsWith(QLatin1String("$argon2id$")); }

namespace {

bool conferir(int funcionario, const QString &senha, const QString &conexao, bool gravar)
{
    const QVariant g = TDataSet::valorUnico(conexao, QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = ?"),
                                            {funcionario});
    const QString guardado = g.toString();
    // A null or empty stored password never matches.
    if (g.isNull() || guardado.isEmpty() || !iniciar())
        return false;
    // Once closed, the default password is refused even for an employee whose stored password is
    // that text or its hash.
    if (senha == senhaPadrao() && senhaPadraoEncerrada(conexao))
        return false;
    if (!ehResumo(guardado)) {
        // Kept as typed (a table the login repaired with the default employee): it opens once
        // and is kept as a hash from then on.
        if (guardado != senha)
            return false;
        // confereSemGravar passes false here, so the plain text is accepted but left as it is.
        const QString h = gravar ? resumo(senha) : QString();
        if (!h.isEmpty())
            TDataSet::executar(conexao, QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = ? WHERE FUN_CODIGO = ?"), {h, funcionario});
        return true;
    }
    const QByteArray s = senha.toUtf8(), h = guardado.toLatin1();
    // The verify call reads the salt and cost parameters from the stored string itself.
    return crypto_pwhash_str_verify(h.constData(), s.constData(), quint64(s.size())) == 0;
}

} // namespace

bool confere(int funcionario, const QString &senha, const QString &conexao) { return conferir(funcionario, senha, conexao, true); }

bool confereSemGravar(int funcionario, const QString &senha, const QString &conexao)
{
    return conferir(funcionario, senha, conexao, false);
}

void encerrarSenhaPadrao(const QString &conexao)
{
    // MATCHING keeps a single row for the key, whether or not one existed.
    TDataSet::executar(conexao, QStringLiteral("UPDATE OR INSERT INTO SEGREDOS (SEG_CHAVE, SEG_VALOR) VALUES (?, ?) MATCHING (SEG_CHAVE)"),
                       {kSenhaPadrao, kEncerrada});
}

bool senhaPadraoEncerrada(const QString &conexao) { return valor(kSenhaPadrao, conexao) == kEncerrada; }

void gravar(int funcionario, const QString &senha, const QString &conexao)
{
    const QString h = resumo(senha);
    if (h.isEmpty())
        throw EBancoErro(QStringLiteral("Não foi possível proteger a senha (memória insuficiente)."));
    TDataSet::executar(conexao, QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = ? WHERE FUN_CODIGO = ?"), {h, funcionario});
    trocada(funcionario, senha, conexao);
}

void trocada(int funcionario, const QString &senha, const QString &conexao)
{
    // Callers that store a password without going through gravar must call this themselves.
    revogarLoginsAutomaticos(funcionario, conexao);
    // Once employee 1 left it, the default password opens no one (not even someone given it later).
    if (funcionario == 1 && senha != senhaPadrao())
        encerrarSenhaPadrao(conexao);
}

QByteArray segredo(const QString &conexao)
{
    QString v = valor(kSegredo, conexao);
    if (v.isEmpty()) {
        // Two machines may make one at once: the first one stored wins, the other reads it.
        TDataSet::executar(conexao,
                           QStringLiteral("INSERT INTO SEGREDOS (SEG_CHAVE, SEG_VALOR) SELECT ?, ? FROM RDB$DATABASE WHERE NOT "
                                          "EXISTS (SELECT 1 FROM SEGREDOS WHERE SEG_CHAVE = ?)"),
                           {kSegredo, QString::fromLatin1(aleatorio(32).toHex()), kSegredo});
        v = valor(kSegredo, conexao);
    }
    // Stored as the hex of 32 random bytes; decoding gives the 32-byte HMAC key.
    return QByteArray::fromHex(v.toLatin1());
}

// Only reads: an absent secret decodes to an empty array.
QByteArray segredoGuardado(const QString &conexao) { return QByteArray::fromHex(valor(kSegredo, conexao).toLatin1()); }

QString maquina()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    const QByteArray base = id.isEmpty() ? QSysInfo::machineHostName().toUtf8() : id;
    // SHA-256 of the machine's unique id, or of its host name when the system gives none. The 64
    // hex digits are the whole digest.
    return QString::fromLatin1(QCryptographicHash::hash(base, QCryptographicHash::Sha256).toHex().left(64));
}

QString criarLoginAutomatico(int funcionario, const QString &conexao)
{
    // Only the hash is stored; the raw token is returned once, for the caller to keep. One row per
    // employee and machine, so a new token replaces that machine's earlier one.
    const QString token = QString::fromLatin1(aleatorio(32).toHex());
    TDataSet::executar(conexao,
                       QStringLiteral("UPDATE OR INSERT INTO LOGIN_AUTOMATICO (LA_FUNCIONARIO, LA_MAQUINA, LA_RESUMO, LA_CRIADO) "
                                      "VALUES (?, ?, ?, CURRENT_TIMESTAMP) MATCHING (LA_FUNCIONARIO, LA_MAQUINA)"),
                       {funcionario, maquina(), hashDoToken(token)});
    return token;
}

bool loginAutomatico(int funcionario, const QString &token, const QString &conexao)
{
    // Tokens are 64 hex digits; any other length is refused without a query.
    if (token.size() != 64)
        return false;
    return TDataSet::valorUnico(conexao,
                                QStringLiteral("SELECT COUNT(*) FROM LOGIN_AUTOMATICO WHERE LA_FUNCIONARIO = ? AND LA_MAQUINA = ? "
                                               "AND LA_RESUMO = ?"),
                                {funcionario, maquina(), hashDoToken(token)})
               .toInt()
        > 0;
}

void revogarLoginsAutomaticos(int funcionario, const QString &conexao)
{
    TDataSet::executar(conexao, QStringLiteral("DELETE FROM LOGIN_AUTOMATICO WHERE LA_FUNCIONARIO = ?"), {funcionario});
}

int converterSenhas(const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qSenhasConverter"));
    q.setSQL(QStringLiteral("SELECT FUN_CODIGO, FUN_SENHA FROM FUNCIONARIOS WHERE FUN_SENHA IS NOT NULL"));
    q.open();
    // Plain passwords are collected and the query is closed before any update. A hashing failure
    // throws after the earlier rows were already updated.
    QVector<QPair<int, QString>> planas;
    for (q.first(); !q.eof(); q.next()) {
        const QString s = q.fieldTexto(QStringLiteral("FUN_SENHA"));
        if (!ehResumo(s))
            planas.append({q.field(QStringLiteral("FUN_CODIGO")).toInt(), s});
    }
    q.close();
    for (const auto &[codigo, senha] : planas) {
        const QString h = resumo(senha);
        if (h.isEmpty())
            throw EBancoErro(QStringLiteral("Não foi possível proteger a senha (memória insuficiente)."));
        TDataSet::executar(conexao, QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = ? WHERE FUN_CODIGO = ?"), {h, codigo});
    }
    return planas.size();
}

} // namespace uSenhas
