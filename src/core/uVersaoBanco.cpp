/*
 * Brings the business database up to the program's version by running the numbered steps that
 * passos lists. atualizarAoConectar reads the version, refuses a foreign or newer database, takes
 * a gbak copy through copiaDeSeguranca and passes the range to aplicar. aplicar runs aplicarPasso
 * for each step: definitions first, skipping tables, indexes, generators, exceptions and fields
 * already present, then row statements, the step's code and the version record in a second
 * transaction. After a failure the copy is put back only where the file is local. After success a
 * flagged step rebuilds the file, and a flag makes the next login check cash balances once.
 */
#include "core/uVersaoBanco.h"

#include "contas/uCaixa.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uRestauracao.h"
#include "core/uScriptComando.h"
#include "dados/uDataSet.h"
#include "dados/uPermissoesDados.h"
#include "dados/uSenhas.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDebugLog.h"
#include "platform/uMensagem.h"
#include "platform/uProgresso.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace uVersaoBanco {
namespace {

// The tables every version has; a database without them is not this program's.
const char *const kTabelasDoPrograma[] = {"CONFIGURACOES", "CLIENTES", "RECEBER", "PAGAR", "CAIXA"};

// Reads a whole resource as UTF-8. An unreadable resource throws EBancoErro, but aplicarPasso
// calls this before its try, so that message reaches the caller without the step's number.
QString texto(const QString &recurso)
{
    QFile f(recurso);
    if (!f.open(QIODevice::ReadOnly))
        throw EBancoErro(QStringLiteral("O arquivo de atualização \"%1\" não foi encontrado no programa.").arg(recurso));
    return QString::fromUtf8(f.readAll());
}

QVariant escalar(const QString &conexao, const QString &sql, const QVariantList &params = {})
{
    return TDataSet::valorUnico(conexao, sql, params);
}

// True when the first column, read as an integer, is above zero; a null result or text that is no
// number reads as 0 and so counts as absent.
bool existe(const QString &conexao, const QString &sql, const QVariantList &params)
{
    return escalar(conexao, sql, params).toInt() > 0;
}

// Firebird pads the names it keeps in RDB$RELATIONS with blanks, hence TRIM. The comparison is
// exact, so the name must come in the case Firebird stores it, which is upper case for unquoted
// names.
bool existeTabela(const QString &conexao, const QString &tabela)
{
    return existe(conexao, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = ?"), {tabela});
}

// Without comments and surrounding blanks, for reading what a statement is.
QString semComentarios(const QString &s)
{
    static const QRegularExpression bloco(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression linha(QStringLiteral("--[^\\n]*"));
    QString t = s;
    t.remove(bloco);
    t.remove(linha);
    // simplified collapses runs of blanks and line breaks into one space, so the patterns
    // elsewhere can anchor with ^ and expect single spaces.
    return t.simplified();
}

// Expects text already without comments, so a leading comment cannot hide the keyword. Anything
// else, INSERT, UPDATE or MERGE among them, becomes a row statement in aplicarPasso.
bool definicao(const QString &limpo)
{
    static const QRegularExpression re(QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|COMMENT)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(limpo).hasMatch();
}

// The statement to run for a definition, or an empty text when the database already
// has what it defines (or, for an index, lacks its table).
QString definicaoQueFalta(const QString &conexao, const QString &instrucao)
{
    // Upper-cased so the case-sensitive patterns below match any spelling, and so the names they
    // capture compare with the upper-case names Firebird keeps for unquoted identifiers.
    const QString limpo = semComentarios(instrucao).toUpper();
    const auto casa = [&](const char *padrao) { return QRegularExpression(QString::fromLatin1(padrao)).match(limpo); };
    QRegularExpressionMatch m = casa("^CREATE\\s+TABLE\\s+(\\w+)");
    if (m.hasMatch())
        return existeTabela(conexao, m.captured(1)) ? QString() : instrucao;
    // For "CREATE UNIQUE DESC INDEX IX_A ON PAGAR (X)" this captures IX_A and PAGAR. An index
    // whose table is absent is skipped rather than run.
    m = casa("^CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)");
    if (m.hasMatch()) {
        if (!existeTabela(conexao, m.captured(2)))
            return QString();
        return existe(conexao, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = ?"),
                      {m.captured(1)})
            ? QString()
            : instrucao;
    }
    m = casa("^CREATE\\s+(?:GENERATOR|SEQUENCE)\\s+(\\w+)");
    if (m.hasMatch())
        return existe(conexao, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE UPPER(TRIM(RDB$GENERATOR_NAME)) = ?"),
                      {m.captured(1)})
            ? QString()
            : instrucao;
    m = casa("^CREATE\\s+EXCEPTION\\s+(\\w+)");
    if (m.hasMatch())
        return existe(conexao, QStringLiteral("SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE TRIM(RDB$EXCEPTION_NAME) = ?"),
                      {m.captured(1)})
            ? QString()
            : instrucao;
    // The lookahead leaves ADD CONSTRAINT out, so such a statement falls through and is run every
    // time its step runs. "ALTER TABLE CLIENTES ADD EMAIL ..." is skipped once CLIENTES has a
    // field named EMAIL.
    m = casa("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?!CONSTRAINT\\b)(\\w+)");
    if (m.hasMatch())
        return existe(conexao,
                      QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE TRIM(RDB$RELATION_NAME) = ? "
                                     "AND TRIM(RDB$FIELD_NAME) = ?"),
                      {m.captured(1), m.captured(2)})
            ? QString()
            : instrucao;
    // A trigger or procedure of an earlier build takes the body this version gives it.
    static const QRegularExpression gatilho(QStringLiteral("^(\\s*(?:/\\*.*?\\*/\\s*)*)CREATE\\s+(TRIGGER|PROCEDURE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    QString t = instrucao;
    t.replace(gatilho, QStringLiteral("\\1CREATE OR ALTER \\2"));
    return t;
}

// Run as written: trigger bodies name their variables ":M", which a prepared statement
// would take for parameters.
void executar(const QString &conexao, const QString &sql)
{
    // The named connection is taken without being opened, as the second argument is false. The
    // server's own text is preferred over Qt's wrapped message, and a native code that is no
    // number becomes 0.
    QSqlQuery q(QSqlDatabase::database(conexao, false));
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        const QString t = e.databaseText().trimmed();
        throw EBancoErro(t.isEmpty() ? e.text() : t, e.nativeErrorCode().toInt());
    }
}

// Caps the statement shown in error messages at 120 characters: a 200-character statement becomes
// its first 117 characters plus "...".
QString resumo(const QString &instrucao)
{
    const QString l = semComentarios(instrucao);
    return l.length() > 120 ? l.left(117) + QStringLiteral("...") : l;
}

void aplicarPasso(const QString &conexao, const Passo &p)
{
    // Each statement is sorted by its first keyword, and each list keeps the file's order.
    QStringList definicoes, linhas;
    for (const QString &i : instrucoes(texto(p.arquivo)))
        (definicao(semComentarios(i)) ? definicoes : linhas) << i;
    QString atual;
    try {
        {
            // All of a step's definitions share this transaction and are committed together before
            // any row statement runs, for the reason the header gives.
            TTransacao t(conexao);
            for (const QString &d : definicoes) {
                // atual tracks the statement being worked on so the catch below can name it.
                atual = d;
                const QString sql = definicaoQueFalta(conexao, d);
                if (!sql.isEmpty())
                    executar(conexao, sql);
            }
            t.commit();
        }
        // Called once the definitions are committed and before the rows' transaction opens;
        // aplicar calls it again after the last step.
        TDataSet::esquecerDescricoes();
        // The second transaction holds the row statements, the step's code and the version record,
        // so one commit below covers all of them.
        TTransacao t(conexao);
        for (const QString &l : linhas) {
            atual = l;
            executar(conexao, l);
        }
        // Cleared so that an error from the step's code or from the version record is not reported
        // against the last row statement.
        atual.clear();
        if (p.codigo)
            p.codigo(conexao);
        // A step that runs before ESQUEMA_VERSAO exists records nothing. versao then falls back to
        // checking the program's tables and answers 1.
        if (existeTabela(conexao, QStringLiteral("ESQUEMA_VERSAO"))) {
            // Delete then insert leaves a single row, holding this step's version.
            executar(conexao, QStringLiteral("DELETE FROM ESQUEMA_VERSAO"));
            // A prepared statement is fine here, unlike in executar, because this text has no
            // trigger body.
            TDataSet v(conexao, QStringLiteral("qVersaoBancoGravar"));
            v.setSQL(QStringLiteral("INSERT INTO ESQUEMA_VERSAO (EV_VERSAO, EV_ATUALIZADO) VALUES (?, CURRENT_TIMESTAMP)"),
                     {p.versao});
            v.execSQL();
        }
        t.commit();
    } catch (const EBancoErro &e) {
        throw EBancoErro(QStringLiteral("Etapa %1 (%2)%3: %4")
                             .arg(p.versao)
                             .arg(p.descricao, atual.isEmpty() ? QString() : QStringLiteral(", em \"%1\"").arg(resumo(atual)),
                                  e.mensagem()),
                         e.codigo());
    }
}

// The target that gbak and the messages name, built from the connection's host, port and database.
QString alvo(const uScriptComando::Conexao &c) { return uScriptComando::alvoBanco(c.hostName, c.port, c.database); }

QString titulo() { return globais::tituloMensagem(); }

// A failed reconnect is swallowed; each caller has already told or will tell its own failure.
void reabrir()
{
    try {
        formBanco->conectar();
    } catch (const EBancoErro &) {
    }
}

// The file rebuilt from a gbak copy of itself: a copy holds only the rows as they are, so
// what the engine left of their earlier versions (a password as typed) is gone. Only where
// this machine reaches the file; the database is whole either way, so a failure is told and
// the work goes on.
void reescreverArquivo(const uScriptComando::Conexao &c)
{
    // Only a file this machine reaches is rewritten; a remote one is logged and left as it is.
    if (uRestauracao::arquivoLocal(c).isEmpty()) {
        debugLog(QStringLiteral("Arquivo do banco fora deste computador: não foi reescrito após a atualização.\r"));
        return;
    }
    QString copia, erro;
    uRestauracao::Resultado r;
    // The copy is only a means: it is put in place of the file and deleted afterwards, whether or
    // not that worked.
    if (copiaDeSeguranca(QStringLiteral("reescrita"), &copia, &erro)) {
        // colocarCopia runs only once the connections are closed. It is passed the program's
        // version, which is what a copy taken after the upgrade holds.
        if (uRestauracao::fecharConexoes(c, &erro))
            r = uRestauracao::colocarCopia(c, copia, versaoPrograma());
        else
            r.erro = erro;
        // Reconnects after the attempt whichever way it went, and before the copy is deleted.
        reabrir();
        QFile::remove(copia);
    } else {
        r.erro = erro;
    }
    // Only a warning: the data is already upgraded, so the caller carries on.
    if (!r.ok)
        mensagem::aviso(titulo(), QStringLiteral("O banco de dados foi atualizado, mas o arquivo não pôde ser reescrito: restos "
                                                 "das senhas antigas podem continuar nas áreas livres dele. Faça uma cópia de "
                                                 "segurança e restaure-a quando ninguém estiver usando o programa.\n\n"
                                                 "Dados técnicos do erro: \"")
                                      + r.erro + QLatin1Char('"'));
}

} // namespace

bool copiaDeSeguranca(const QString &motivo, QString *arquivo, QString *erro)
{
    const uScriptComando::Conexao c = uScriptComando::conexaoAtual();
    // The embedded engine holds the file, so it lets go while gbak reads it.
    const bool embutido = c.hostName.isEmpty();
    const QString pasta = uScriptComando::pastaBackups();
    QDir().mkpath(pasta);
    const QString prefixo = uScriptComando::nomeBase() + QLatin1Char('_') + motivo + QLatin1Char('_');
    // The name is <folder><base>_<motivo>_yyyy_MM_dd_hh_mm_ss.fbk; the shared prefix is what podar
    // groups copies by below.
    const QString copia = pasta + prefixo + QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"))
        + QStringLiteral(".fbk");
    // A full disk is named before gbak starts, not found out half-way through.
    const QString falta = uRestauracao::faltaDeEspaco(pasta, uRestauracao::tamanhoBanco(formBanco->Banco()));
    if (!falta.isEmpty()) {
        *erro = falta;
        return false;
    }
    if (embutido) {
        QString preso;
        // On the embedded engine the file is let go before gbak reads it. If that fails, the
        // connection is reopened and the copy never starts.
        if (!uRestauracao::fecharConexoes(c, &preso)) {
            reabrir();
            *erro = preso;
            return false;
        }
    }
    // gbak -b backs up and -t writes a transportable copy, reading the target as the connected
    // user with that user's password.
    const uRestauracao::Ferramenta b = uRestauracao::gbak({QStringLiteral("-b"), QStringLiteral("-t"), QStringLiteral("-user"),
                                                           c.user, QStringLiteral("-password"), c.password, alvo(c), copia});
    // Reopened before gbak's result is looked at, so the program gets its connection back on both
    // outcomes. A failed reopen discards even a good copy.
    if (embutido) {
        try {
            formBanco->conectar();
        } catch (const EBancoErro &e) {
            QFile::remove(copia);
            *erro = QStringLiteral("Não foi possível reabrir o banco de dados depois da cópia: ") + e.mensagem();
            return false;
        }
    }
    // A failed copy is deleted, so no partial file is left. A full disk gets its own message, with
    // gbak's output in brackets.
    if (!b.ok) {
        QFile::remove(copia);
        *erro = b.discoCheio ? QStringLiteral("O disco de \"%1\" ficou cheio durante a cópia: libere espaço no disco e tente "
                                              "de novo. (%2)")
                                   .arg(pasta, b.saida)
                             : b.saida;
        return false;
    }
    debugLog(QStringLiteral("Cópia de segurança em %1\r").arg(copia));
    // The newest copies of each kind stay; older ones would fill the disk a copy at a time.
    uRestauracao::podar(pasta, prefixo, uScriptComando::copiasGuardadas);
    *arquivo = copia;
    // *arquivo is set only on success; on failure only *erro is written.
    return true;
}

namespace {
// Set by an upgrade; the first login after it hears of the balances.
bool g_conferirAposEntrar = false;
} // namespace

// Kept in ascending order of versao: aplicar walks the list in order and versaoPrograma takes the
// last entry, so a new step goes at the end with the next number.
const QVector<Passo> &passos()
{
    static const QVector<Passo> p = {
        {1, QStringLiteral(":/db/esquema/01_tabelas.sql"), QStringLiteral("tabelas do programa")},
        {2, QStringLiteral(":/db/esquema/02_apoio.sql"),
         QStringLiteral("índices, trava do caixa, contas usadas, meses do caixa e versão do banco")},
        {3, QStringLiteral(":/db/esquema/03_origens.sql"), QStringLiteral("origem dos lançamentos do caixa e saldos exatos")},
        {4, QStringLiteral(":/db/esquema/04_extratos.sql"), QStringLiteral("extratos bancários e conciliação")},
        {5, QStringLiteral(":/db/esquema/05_totais.sql"),
         QStringLiteral("totais do caixa por dia e das contas em aberto por vencimento")},
        {6, QStringLiteral(":/db/esquema/06_linhas_extrato.sql"),
         QStringLiteral("linhas de extrato reconhecidas pelo que o banco diz, importações em vez")},
        {7, QStringLiteral(":/db/esquema/07_extrato_desligadas.sql"),
         QStringLiteral("linhas de extrato que voltam a pendentes quando o lançamento muda")},
        {8, QStringLiteral(":/db/esquema/08_correcoes.sql"), QStringLiteral("saldos digitados como correções")},
        {9, QStringLiteral(":/db/esquema/09_senhas.sql"), QStringLiteral("senhas protegidas e chaves de permissão assinadas"),
         [](const QString &conexao) {
             // Runs in step 9's rows transaction, after its statements and before the version is
             // written. Passwords are converted before tokens.
             uSenhas::converterSenhas(conexao);
             uPermissoes::converterTokens(conexao);
         },
         true},
        {10, QStringLiteral(":/db/esquema/10_ordem_caixa.sql"), QStringLiteral("livro do caixa na ordem das datas")},
    };
    return p;
}

int versaoPrograma() { return passos().last().versao; }

// Scans one character at a time. Comments and quoted text are copied whole, so a terminator inside
// them never splits a statement.
QStringList instrucoes(const QString &script)
{
    QStringList r;
    QString terminador = QStringLiteral(";");
    QString atual;
    const int n = script.size();
    for (int i = 0; i < n;) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const int fim = script.indexOf(QLatin1String("*/"), i + 2);
            const int ate = fim < 0 ? n : fim + 2;
            atual += script.mid(i, ate - i);
            i = ate;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            const int fim = script.indexOf(QLatin1Char('\n'), i);
            const int ate = fim < 0 ? n : fim;
            atual += script.mid(i, ate - i);
            i = ate;
            continue;
        }
        // A doubled quote still works: in 'a;''b' the scan stops at the second quote, the third
        // opens a new run up to the last, and the ; stays inside. An unclosed quote takes the rest
        // of the script.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && script.at(j) != c)
                ++j;
            atual += script.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // "SET TERM ^ ;" ends at the current terminator ";". From then on "^" ends statements
        // until "SET TERM ; ^" brings ";" back. Both SET TERM lines are dropped, as are pieces
        // holding only comments or blanks.
        if (script.mid(i, terminador.size()) == terminador) {
            const int comprimento = terminador.size();
            const QString limpo = semComentarios(atual);
            static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = setTerm.match(limpo);
            if (m.hasMatch())
                terminador = m.captured(1);
            else if (!limpo.isEmpty())
                r << atual.trimmed();
            atual.clear();
            i += comprimento;
            continue;
        }
        atual += c;
        ++i;
    }
    // A last statement with no terminator after it is still kept.
    if (!semComentarios(atual).isEmpty())
        r << atual.trimmed();
    return r;
}

int versao(const QString &conexao)
{
    // The recorded version wins whenever the version table exists; only without it do the
    // program's tables decide.
    if (existeTabela(conexao, QStringLiteral("ESQUEMA_VERSAO"))) {
        const QVariant v = escalar(conexao, QStringLiteral("SELECT MAX(EV_VERSAO) FROM ESQUEMA_VERSAO"));
        // MAX over no rows is null, so an empty version table counts as version 1.
        if (v.isNull())
            return 1;
        // Said as found: a version that is no number is not taken for "none of the program's tables".
        bool ok = false;
        // " 7 " reads as 7; "abc", 0 or a negative value throws instead of being taken as version
        // 0.
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok || n < 1)
            throw EBancoErro(QStringLiteral("A tabela ESQUEMA_VERSAO guarda \"%1\", que não é um número de versão deste "
                                            "programa.")
                                 .arg(v.toString()));
        return n;
    }
    // All five tables must be present; lacking any one marks the database as foreign (0).
    for (const char *t : kTabelasDoPrograma)
        if (!existeTabela(conexao, QString::fromLatin1(t)))
            return 0;
    return 1;
}

void aplicar(const QString &conexao, int de, int ate, const std::function<void(const Passo &)> &progresso)
{
    for (const Passo &p : passos()) {
        // Runs the steps with de < versao <= ate: from 7 to 10 these are steps 8, 9 and 10. A step
        // that throws stops the loop, and the steps before it stay committed.
        if (p.versao <= de || p.versao > ate)
            continue;
        if (progresso)
            progresso(p);
        aplicarPasso(conexao, p);
    }
    TDataSet::esquecerDescricoes();
}

bool atualizarAoConectar()
{
    const QString conexao = formBanco->Banco();
    int v = 0;
    try {
        v = versao(conexao);
    } catch (const EBancoErro &e) {
        mensagem::erro(titulo(), QStringLiteral("Não foi possível ler a versão do banco de dados. Nada foi alterado no banco de "
                                                "dados.\n\nDados técnicos do erro: \"")
                                     + e.mensagem() + QLatin1Char('"'));
        return false;
    }
    const int programa = versaoPrograma();
    // Equal versions pass with no copy and no change.
    if (v == programa)
        return true;
    const uScriptComando::Conexao c = uScriptComando::conexaoAtual();
    if (v == 0) {
        mensagem::erro(titulo(), QStringLiteral("O banco de dados \"%1\" não é um banco de dados deste programa: as tabelas "
                                                "do programa não estão nele. Nada foi alterado no banco de dados.")
                                     .arg(alvo(c)));
        return false;
    }
    // A newer database is refused before any copy is made.
    if (v > programa) {
        mensagem::erro(titulo(),
                       QStringLiteral("Este banco de dados foi atualizado por uma versão mais nova do programa (versão %1 "
                                      "das tabelas; este programa conhece até a versão %2).\nAtualize o programa neste "
                                      "computador antes de usá-lo. Nada foi alterado no banco de dados.")
                           .arg(v)
                           .arg(programa));
        return false;
    }

    debugLog(QStringLiteral("Atualizando o banco de dados da versão %1 para a %2\r").arg(v).arg(programa));
    QString copia, falha;
    // The copy comes before any statement runs; if it fails, nothing in the database is changed.
    if (!copiaDeSeguranca(QStringLiteral("antes_da_atualizacao"), &copia, &falha)) {
        mensagem::erro(titulo(),
                       QStringLiteral("O banco de dados precisa ser atualizado (versão %1 para %2), mas a cópia de segurança "
                                      "feita antes da atualização falhou. Nada foi alterado no banco de dados.\n\n"
                                      "Dados técnicos do erro: \"")
                               .arg(v)
                               .arg(programa)
                           + falha + QLatin1Char('"'));
        return false;
    }

    try {
        auto barra = progresso::barra(nullptr, QStringLiteral("Atualizando o banco de dados..."));
        aplicar(conexao, v, programa, [&](const Passo &p) {
            debugLog(QStringLiteral("Atualização do banco: etapa %1 (%2)\r").arg(p.versao).arg(p.descricao));
            // The bar shows the share of steps done before this one: from 7 to 10, step 8 shows 0,
            // step 9 one third and step 10 two thirds.
            barra(double(p.versao - 1 - v) / double(programa - v));
        });
    } catch (const EBancoErro &e) {
        QString volta;
        // The steps done are committed and the one that failed is not; the copy is put back
        // only where this machine reaches the file, never over a file something holds.
        if (!uRestauracao::arquivoLocal(c).isEmpty()) {
            QString preso;
            uRestauracao::Resultado r;
            if (uRestauracao::fecharConexoes(c, &preso))
                r = uRestauracao::colocarCopia(c, copia, v);
            else
                r.erro = preso;
            volta = r.ok ? QStringLiteral("O banco de dados voltou a ser como era, a partir da cópia \"%1\".").arg(copia)
                         : QStringLiteral("A cópia feita antes da atualização está em \"%1\"; não foi possível colocá-la "
                                          "de volta, e o banco de dados ficou como estava: %2")
                               .arg(copia, r.erro);
            // Reconnects after the attempt, whichever way it went.
            reabrir();
        } else {
            volta = QStringLiteral("As etapas concluídas ficam no banco e a que falhou não foi gravada; a cópia feita antes "
                                   "da atualização está em \"%1\".")
                        .arg(copia);
        }
        mensagem::erro(titulo(), QStringLiteral("Não foi possível atualizar o banco de dados da versão %1 para a %2. %3\n\n"
                                                "Dados técnicos do erro: \"")
                                     .arg(v)
                                     .arg(programa)
                                     .arg(volta)
                                 + e.mensagem() + QLatin1Char('"'));
        return false;
    }
    debugLog(QStringLiteral("Banco de dados atualizado para a versão %1.\r").arg(programa));
    // The file is rebuilt only when a flagged step was in the range just run: from 8 that range
    // holds step 9, but from 9 it does not.
    if (std::any_of(passos().cbegin(), passos().cend(),
                    [&](const Passo &p) { return p.reescreverArquivo && p.versao > v && p.versao <= programa; }))
        reescreverArquivo(c);
    // Read and cleared by conferirSaldosAposAtualizar; set only after a successful upgrade in this
    // process.
    g_conferirAposEntrar = true;
    return true;
}

void conferirSaldosAposAtualizar(const TSessao &sessao)
{
    // Once, right after an upgrade, with the first one to log in: the balances the earlier
    // program left are checked, and a break it left is told and offered for correction, to
    // whom may correct them, instead of being mended silently by the next edit's recompute.
    if (!g_conferirAposEntrar)
        return;
    // Cleared at once, so the check runs a single time even when it finds nothing, fails or is
    // declined.
    g_conferirAposEntrar = false;
    const QString &conexao = sessao.conexao();
    TDinheiro esperado;
    qlonglong quebra = 0;
    bool pode = false;
    QString texto;
    try {
        // primeiraQuebra returns the number of the first entry whose stored balance breaks the
        // rule and fills esperado with the balance it should have; 0 means there is none.
        quebra = uCaixa::primeiraQuebra(conexao, &esperado,
                                        progresso::barra(nullptr, QStringLiteral("Conferindo os saldos do caixa...")));
        if (quebra == 0)
            return;
        const uCaixa::TLancamentoCaixa l = uCaixa::lancamento(quebra, conexao);
        texto = QStringLiteral("O banco de dados foi atualizado. Na conferência dos saldos do caixa, o primeiro saldo fora da regra é "
                               "o do lançamento nº %1 (%2, conta \"%3\"): está gravado %4, mas deveria ser %5. Os saldos dos "
                               "lançamentos seguintes dependem dele; foram deixados assim pela versão anterior do programa, que os calculava na "
                               "ordem em que os lançamentos foram gravados. Agora o livro do caixa segue a ordem das datas (data, "
                               "hora e número do lançamento): um lançamento gravado com data anterior à de outros muda os saldos "
                               "seguintes.")
                    .arg(quebra)
                    .arg(l.quando.date().toString(QStringLiteral("dd/MM/yyyy")), l.conta.trimmed(),
                         funcaoMoeda::valorParaMoedaExibicao(uCaixa::saldoGravado(quebra, conexao)),
                         funcaoMoeda::valorParaMoedaExibicao(esperado));
        // Whether this employee may change cash-book values decides between a plain note and an
        // offer to correct.
        pode = uPermissoes::temPermissao(sessao, QStringLiteral("AdicionarEditarValoresNoCaixa"));
    } catch (const EBancoErro &e) {
        // A failure is only logged, and the login carries on without the check.
        debugLog(QStringLiteral("Conferência dos saldos após a atualização falhou: %1\r").arg(e.mensagem()));
        return;
    }
    if (!pode) {
        mensagem::informacao(titulo(), texto + QStringLiteral("\n\nQuem tem a permissão \"%1\" pode corrigi-los em \"Conferir "
                                                              "Saldos\".")
                                                   .arg(uPermissoes::rotulo(QStringLiteral("AdicionarEditarValoresNoCaixa"))));
        return;
    }
    if (!mensagem::pergunta(titulo(), texto + QStringLiteral("\n\nCorrigir agora o saldo desse lançamento e de todos os seguintes? "
                                                             "Uma cópia de segurança do banco de dados será feita antes.\n"
                                                             "(Se preferir, corrija depois em \"Conferir Saldos\".)")))
        return;
    QString copia, falha;
    // No balance changes unless the copy succeeded.
    if (!copiaDeSeguranca(QStringLiteral("antes_de_corrigir_saldos"), &copia, &falha)) {
        mensagem::erro(titulo(), QStringLiteral("A cópia de segurança falhou e nenhum saldo foi alterado.\n\nDados técnicos do "
                                                "erro: \"")
                                     + falha + QLatin1Char('"'));
        return;
    }
    qint64 linhas = 0;
    // The same operation as "Conferir Saldos", which asks the key where the work is done.
    const TResultado r = uContaOperacoes::corrigirSaldos(
        quebra, sessao, progresso::barra(nullptr, QStringLiteral("Corrigindo os saldos do caixa...")), &linhas);
    // The database's error is shown when there is one; otherwise the refusal from corrigirSaldos
    // is shown.
    if (!r.ok) {
        mensagem::erro(titulo(), QStringLiteral("Erro ao corrigir os saldos do caixa. Nenhum saldo foi alterado.\n\nDados técnicos "
                                                "do erro: \"")
                                     + (r.erroBanco.isEmpty() ? r.recusa : r.erroBanco) + QLatin1Char('"'));
        return;
    }
    mensagem::informacao(titulo(), QStringLiteral("Saldos corrigidos a partir do lançamento nº %1 (%2 lançamentos conferidos). "
                                                  "Cópia de segurança feita antes em \"%3\".")
                                       .arg(quebra)
                                       .arg(linhas)
                                       .arg(copia));
}

} // namespace uVersaoBanco
