/*
 * Builds a working program environment for tests. A temporary program folder is hooked into
 * ambiente, an empty Firebird database is copied from a template restored once with gbak, and a
 * config-local.ini pointing at it is written before a new global formBanco connects. Helpers run
 * SQL through that connection, answer modal dialogs by object name and message boxes in queued
 * order, and log in through the real login form. Mensagens and ModaisPorNome replace the program's
 * handlers for their lifetime and remove them when destroyed. BancoTeste owns formBanco: it
 * deletes any earlier one and deletes its own on destruction.
 */
#include "support/uBancoTeste.h"
#include "dados/uSenhas.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uModuloLogin.h"
#include "core/uPermissoes.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <tuple>

namespace tqteste {

// TQ_PASTA_MODELO is fixed at build time; the trailing slash lets callers append file names
// directly.
QString pastaModelo() { return QStringLiteral(TQ_PASTA_MODELO "/"); }

// The hook captures the path by value, so program code asking for its folder gets this temporary
// directory until the destructor restores the hooks.
PastaPrograma::PastaPrograma()
{
    m_dir.setAutoRemove(true);
    const QString p = caminho();
    ambiente::ganchos().pastaPrograma = [p] { return p; };
}

PastaPrograma::~PastaPrograma() { ambiente::restaurar(); }

QString PastaPrograma::caminho() const { return m_dir.path() + QLatin1Char('/'); }

// Replaces the whole file; if it cannot be opened, nothing is written and no error is reported.
void PastaPrograma::escreverIni(const QString &conteudo)
{
    QFile f(caminho() + QStringLiteral("config-local.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(conteudo.toUtf8());
}

// The old copy is removed first because QFile::copy does not overwrite an existing file.
void PastaPrograma::copiarTemp()
{
    QFile::remove(caminho() + QStringLiteral("temp.db"));
    QFile::copy(pastaModelo() + QStringLiteral("temp.db"), caminho() + QStringLiteral("temp.db"));
    QFile(caminho() + QStringLiteral("temp.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void PastaPrograma::copiarModelo()
{
    QFile::copy(pastaModelo() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk"),
                caminho() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk"));
}

// Copies every file under the template's relatorios folder, keeping relative paths. mkpath is
// needed because QFile::copy does not create missing folders.
void PastaPrograma::copiarDesenhos()
{
    const QString origem = pastaModelo() + QStringLiteral("relatorios");
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arq = it.next();
        const QString destino = caminho() + QStringLiteral("relatorios/") + QDir(origem).relativeFilePath(arq);
        QDir().mkpath(QFileInfo(destino).path());
        QFile::copy(arq, destino);
    }
}

namespace {

// Below one second the value is shown in milliseconds, otherwise in whole seconds truncated: 1500
// gives "1 s".
QString tempoTexto(int ms) { return ms < 1000 ? QStringLiteral("%1 ms").arg(ms) : QStringLiteral("%1 s").arg(ms / 1000); }

// The last lines of what a tool wrote, enough to say why it failed.
QString ultimasLinhas(const QByteArray &texto)
{
    QStringList l = QString::fromLocal8Bit(texto).trimmed().split(QLatin1Char('\n'));
    if (l.size() > 8)
        l = l.mid(l.size() - 8);
    return l.join(QLatin1Char('\n'));
}

const int kTempoRestauro = 180000;

} // namespace

// Returns ok only when the tool started within 30 s, exited normally and returned code 0;
// otherwise descricao says why. Standard input is closed so a tool waiting for input reaches end
// of file. On timeout the process is killed and its output is still collected. For a nonzero code
// the description ends with the tail of stderr, or of stdout when stderr is blank.
ResultadoFerramenta executarFerramenta(const QString &programa, const QStringList &args, int tempoMs)
{
    ResultadoFerramenta r;
    const QString nome = QFileInfo(programa).fileName();
    QProcess p;
    p.start(programa, args);
    if (!p.waitForStarted(30000)) {
        r.descricao = QStringLiteral("%1 não pôde ser iniciado: %2").arg(nome, p.errorString());
        return r;
    }
    p.closeWriteChannel();
    if (!p.waitForFinished(tempoMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.saida = p.readAllStandardOutput();
        r.erros = p.readAllStandardError();
        r.descricao = QStringLiteral("%1 não terminou em %2 e foi interrompido").arg(nome, tempoTexto(tempoMs));
        return r;
    }
    r.saida = p.readAllStandardOutput();
    r.erros = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit) {
        r.descricao = QStringLiteral("%1 terminou de forma anormal: %2").arg(nome, p.errorString());
    } else if (p.exitCode() != 0) {
        const QString texto = ultimasLinhas(r.erros.trimmed().isEmpty() ? r.saida : r.erros);
        r.descricao = QStringLiteral("%1 terminou com código %2: %3").arg(nome).arg(p.exitCode()).arg(texto);
    } else {
        r.ok = true;
    }
    return r;
}

// Runs gbak with fixed options and SYSDBA credentials to restore the backup file into destino.
ResultadoFerramenta restaurarBackup(const QString &backup, const QString &destino, int tempoMs)
{
    return executarFerramenta(QStringLiteral("gbak"),
                              {QStringLiteral("-r"), QStringLiteral("-o"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                               QStringLiteral("-password"), QStringLiteral("pinecrown"), backup, destino},
                              tempoMs);
}

// Restores the template once per process and caches the path in a static. A process that finds the
// named file already present under the lock only reuses it. Any failure ends the run with qFatal.
QString modeloRestaurado()
{
    static QString pronto;
    if (!pronto.isEmpty())
        return pronto;
    const QFileInfo fbk(pastaModelo() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk"));
    if (!fbk.exists())
        qFatal("modelo do banco não encontrado: %s (compile o alvo banco_modelo)", qPrintable(fbk.filePath()));
    // Named after the template it came from, so a rebuilt template is restored again.
    const QString pasta = QDir(pastaModelo() + QStringLiteral("../modelo-testes")).absolutePath();
    // The file name comes from the backup's size and modification time, so any change to the
    // template leads to a new name.
    QDir().mkpath(pasta);
    const QString nome = QStringLiteral("vazio-%1-%2.fdb").arg(fbk.size()).arg(fbk.lastModified().toMSecsSinceEpoch());
    const QString arquivo = pasta + QLatin1Char('/') + nome;

    // Test processes started together wait for the one that restores.
    QLockFile trava(pasta + QStringLiteral("/restauro.lock"));
    trava.setStaleLockTime(0); // only a dead holder frees it, however long gbak takes
    // The wait is the restore timeout plus one minute, four minutes in all, so a holder running a
    // full restore can finish.
    const int espera = kTempoRestauro + 60000;
    if (!trava.tryLock(espera)) {
        // LockFailedError means another process still holds the lock; any other error means the
        // lock file itself could not be made.
        if (trava.error() == QLockFile::LockFailedError)
            qFatal("outro processo de teste não terminou de restaurar o modelo do banco em %s (trava %s)",
                   qPrintable(tempoTexto(espera)), qPrintable(trava.fileName()));
        qFatal("não foi possível criar a trava %s", qPrintable(trava.fileName()));
    }
    // Checked only while holding the lock, so among processes started together only the first one
    // restores.
    if (!QFile::exists(arquivo)) {
        // Earlier restores of older templates are deleted before the new one is made.
        for (const QString &velho : QDir(pasta).entryList({QStringLiteral("vazio-*")}, QDir::Files))
            QFile::remove(pasta + QLatin1Char('/') + velho);
        // Restoring under a .parcial name and renaming afterwards means a restore that failed or
        // was cut short never has the final name that makes later runs skip restoring.
        const QString parcial = arquivo + QStringLiteral(".parcial");
        const ResultadoFerramenta r = restaurarBackup(fbk.filePath(), parcial, kTempoRestauro);
        if (!r.ok) {
            QFile::remove(parcial);
            qFatal("não foi possível restaurar o modelo do banco: %s", qPrintable(r.descricao));
        }
        QFile f(parcial);
        if (!f.rename(arquivo))
            qFatal("não foi possível renomear %s para %s: %s", qPrintable(parcial), qPrintable(arquivo),
                   qPrintable(f.errorString()));
    }
    trava.unlock();
    pronto = arquivo;
    return pronto;
}

// Each database starts as a copy of the cached restored template. Any existing destination is
// removed first because copy will not overwrite. Read and write are granted to everyone so a
// server running as another user can open the file.
void criarBancoVazio(const QString &destino)
{
    const QString modelo = modeloRestaurado();
    QFile::remove(destino);
    QFile f(modelo);
    if (!f.copy(destino))
        qFatal("não foi possível copiar o banco vazio %s para %s: %s", qPrintable(modelo), qPrintable(destino),
               qPrintable(f.errorString()));
    QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                  | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

QString hostServidor() { return qEnvironmentVariable("TQ_FB_HOST"); }
// Unset or non-numeric variables give 0 for the port and the pid.
int portaServidor() { return qEnvironmentVariableIntValue("TQ_FB_PORT"); }
qint64 pidServidor() { return qEnvironmentVariable("TQ_FB_PID").toLongLong(); }
// A default password is used when TQ_FB_SENHA is unset or empty.
QString senhaServidor()
{
    const QString s = qEnvironmentVariable("TQ_FB_SENHA");
    return s.isEmpty() ? QStringLiteral("pinecrown") : s;
}
// Only the exact value "1" counts as required.
bool servidorExigido() { return qEnvironmentVariable("TQ_EXIGIR_SERVIDOR") == QLatin1String("1"); }

// Order matters: the program folder and temp.db exist before the database is created, and the ini
// is written before TformBanco is built, because the connection reads it.
BancoTeste::BancoTeste(bool servidor) : m_pasta(std::make_unique<PastaPrograma>())
{
    m_pasta->copiarTemp();
    QString ini;
    if (servidor) {
        // Files reached through the server must be readable by its own user.
        m_pastaServidor = QStringLiteral("/tmp/tq-servidor-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDir().mkpath(m_pastaServidor);
        QFile(m_pastaServidor).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                                              | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
        m_arquivo = m_pastaServidor + QStringLiteral("/FINANCEIRO_DADOS.FDB");
        criarBancoVazio(m_arquivo);
        ini = QStringLiteral("[Banco_Dados]\nHostName=%1\nPort=%2\nDatabase=%3\nPassword=%4\n")
                  .arg(hostServidor())
                  .arg(portaServidor())
                  .arg(m_arquivo, senhaServidor());
    } else {
        m_arquivo = m_pasta->caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB");
        criarBancoVazio(m_arquivo);
        ini = QStringLiteral("[Banco_Dados]\nDatabase=%1\n").arg(m_arquivo);
    }
    m_pasta->escreverIni(ini);
    // Any earlier global connection is deleted so only this test's database is in use.
    delete formBanco;
    formBanco = new TformBanco();
    formBanco->conectar();
}

// The local database file goes away with the temporary program folder owned by m_pasta. Only the
// server folder needs explicit removal.
BancoTeste::~BancoTeste()
{
    delete formBanco;
    formBanco = nullptr;
    if (!m_pastaServidor.isEmpty())
        QDir(m_pastaServidor).removeRecursively();
}

TformBanco *BancoTeste::banco() const { return formBanco; }

// Runs one statement with positional parameters in its own transaction. A failure is recorded in
// the running test and the transaction is rolled back; nothing is returned to the caller.
void BancoTeste::executar(const QString &sql, const QVariantList &params)
{
    QSqlDatabase db = formBanco->banco();
    db.transaction();
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec()) {
            // The error text is read before clear, which resets the query, and the statement is
            // released before the rollback.
            const QString e = q.lastError().text();
            q.clear();
            db.rollback();
            QTest::qFail(qPrintable(QStringLiteral("SQL falhou: %1: %2").arg(sql, e)), __FILE__, __LINE__);
            return;
        }
    }
    db.commit();
}

// Returns each result row as a list of column values. Statements that are not SELECT or WITH stop
// after their first row.
QVector<QVariantList> BancoTeste::linhas(const QString &sql, const QVariantList &params)
{
    QVector<QVariantList> r;
    QSqlDatabase db = formBanco->banco();
    db.transaction();
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec())
            QTest::qFail(qPrintable(QStringLiteral("SQL falhou: %1: %2").arg(sql, q.lastError().text())), __FILE__, __LINE__);
        // A write with RETURNING gives one row; the driver would hand it back forever.
        const bool escrita = !sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            && !sql.trimmed().startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
        // Statements with no result set report isSelect as false, so no rows are read from them.
        while (q.isSelect() && q.next()) {
            QVariantList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i);
            r << l;
            if (escrita)
                break;
        }
    }
    db.commit();
    return r;
}

// Returns the first column of the first row, or an invalid QVariant when there is no row or no
// column.
QVariant BancoTeste::escalar(const QString &sql, const QVariantList &params)
{
    const auto l = linhas(sql, params);
    return l.isEmpty() || l.first().isEmpty() ? QVariant() : l.first().first();
}

// Every dialog shown records its object name in vistas. If an action is registered under that
// name, it handles the dialog and supplies the returned value; otherwise the handler returns 0.
ModaisPorNome::ModaisPorNome()
{
    instalarManipuladorModal([this](QDialog *d) {
        vistas << d->objectName();
        if (acoes.contains(d->objectName()))
            return acoes.value(d->objectName())(d);
        return 0;
    });
}

ModaisPorNome::~ModaisPorNome() { instalarManipuladorModal({}); }

// Polls every 5 ms until the dialog is hidden or ms elapse, and returns the dialog's result in
// either case.
int esperarFechar(QDialog *d, int ms)
{
    QElapsedTimer t;
    t.start();
    while (d->isVisible() && t.elapsed() < ms)
        QTest::qWait(5);
    return d->result();
}

// Returns false without touching any dialog other than the password prompt, so callers can chain
// handlers.
bool entrarSenha(QDialog *d, const QString &senha)
{
    if (d->objectName() != QLatin1String("formModuloPedirSenha"))
        return false;
    QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("ed_senha")), senha);
    QMetaObject::invokeMethod(d->findChild<QPushButton *>(QStringLiteral("bntEntrar")), "click");
    return true;
}

// Inserts one permission row per key, with a token computed from the employee code, the key and
// the open database.
void conceder(BancoTeste &b, int codigo, const QStringList &chaves)
{
    for (const QString &k : chaves)
        b.executar(QStringLiteral("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (?, ?, ?)"),
                   {codigo, k, uPermissoes::token(codigo, k, formBanco->Banco())});
}

// Creates an active employee with the given code, grants the keys, then logs in through the real
// form. It returns nullopt when the login fails or yields a different user.
std::optional<TSessao> entrarComo(BancoTeste &b, int codigo, const QString &nome, const QString &senha,
                                  const QStringList &chaves)
{
    // Kept as the program keeps passwords.
    b.executar(QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (?, ?, ?, 1)"),
               {codigo, nome, uSenhas::resumo(senha)});
    conceder(b, codigo, chaves);
    const std::optional<TSessao> s = entrar(nome, senha);
    if (!s || s->usuario() != codigo)
        return std::nullopt;
    return s;
}

// Sounds are silenced, and auto-login is disabled and its timer stopped, so only the typed name
// and password decide the login. The fields are cleared before typing.
std::optional<TSessao> entrar(const QString &nome, const QString &senha)
{
    ambiente::ganchos().tocarSom = [](const QString &) {};
    TformModuloLogin f;
    f.Desabilitar_AutoLogin = true;
    f.preparar();
    f.TimerAutoLogin->stop();
    f.ed_funcionario->setEditText(QString());
    f.ed_senha->clear();
    QTest::keyClicks(f.ed_funcionario->lineEdit(), nome);
    QTest::keyClicks(f.ed_senha, senha);
    QTest::mouseClick(f.bntEntrar, Qt::LeftButton);
    if (!f.login)
        return std::nullopt;
    return f.sessao;
}

TSessao sessao(int usuario)
{
    // Without a connection this returns a default-constructed TSessao.
    return formBanco ? TSessao(formBanco->Banco(), usuario, QString(), formBanco->descricaoConexao()) : TSessao();
}

// Every message is recorded. Non-questions are answered true, and each question takes the next
// queued answer, or true when none is left.
Mensagens::Mensagens()
{
    mensagem::instalarRespondedor([this](mensagem::Tipo t, const QString &titulo, const QString &texto) {
        m_vistas.append({t, titulo, texto});
        if (t != mensagem::Tipo::Pergunta && t != mensagem::Tipo::PerguntaAviso)
            return true;
        return m_respostas.isEmpty() ? true : m_respostas.takeFirst();
    });
}

Mensagens::~Mensagens() { mensagem::instalarRespondedor({}); }

// Answers are added after any still queued, and are used in order.
void Mensagens::responder(std::initializer_list<bool> respostas)
{
    for (bool b : respostas)
        m_respostas.append(b);
}

QStringList Mensagens::textos() const
{
    QStringList l;
    for (const auto &m : m_vistas)
        l << m.texto;
    return l;
}

int Mensagens::contar(mensagem::Tipo tipo) const
{
    int n = 0;
    for (const auto &m : m_vistas)
        n += m.tipo == tipo;
    return n;
}

} // namespace tqteste

namespace tqteste {

// Recomputes the cash running balance in centavos, ordering entries by date, time and code, and
// returns a description of the first entry whose stored CAIXA_VATUAL differs; an empty string
// means all agree. Each movement is entrada plus rjuros minus saida minus pjuros plus the sum of
// its CORRECAO origins. Entries of +100.00 and then -30.00 must store 10000 and 7000 centavos.
QString quebraNaOrdemDasDatas(BancoTeste &b)
{
    struct Linha {
        QDate data;
        QTime hora;
        qlonglong codigo;
        qint64 movimento, saldo;
    };
    // Rounding to whole centavos keeps tiny double errors, like 0.1 times 100, from causing false
    // mismatches.
    const auto centavos = [](const QVariant &v) { return qRound64(v.toDouble() * 100.0); };
    QVector<Linha> l;
    for (const QVariantList &r : b.linhas(QStringLiteral(
             "SELECT C.CAIXA_DATA, C.CAIXA_HORA, C.CAIXA_CODIGO, COALESCE(C.CAIXA_ENTRADA, 0) + COALESCE(C.CAIXA_RJUROS, 0) "
             "- COALESCE(C.CAIXA_SAIDA, 0) - COALESCE(C.CAIXA_PJUROS, 0) + COALESCE((SELECT SUM(O.CO_VALOR) FROM CAIXA_ORIGEM O "
             "WHERE O.CO_CAIXA = C.CAIXA_CODIGO AND O.CO_TIPO = 'CORRECAO'), 0), C.CAIXA_VATUAL FROM CAIXA C")))
        l.append({r[0].toDate(), r[1].toTime(), r[2].toLongLong(), centavos(r[3]), centavos(r[4])});
    // Entries with an invalid date or time sort before valid ones, because false orders before
    // true in the tuple.
    std::sort(l.begin(), l.end(), [](const Linha &a, const Linha &c) {
        return std::make_tuple(a.data.isValid(), a.data, a.hora.isValid(), a.hora, a.codigo)
            < std::make_tuple(c.data.isValid(), c.data, c.hora.isValid(), c.hora, c.codigo);
    });
    qint64 saldo = 0;
    for (const Linha &x : l) {
        saldo += x.movimento;
        if (x.saldo != saldo)
            return QStringLiteral("lançamento %1 (%2 %3): gravado %4, deveria ser %5")
                .arg(x.codigo)
                .arg(x.data.toString(Qt::ISODate), x.hora.toString(Qt::ISODate))
                .arg(x.saldo)
                .arg(saldo);
    }
    return QString();
}

} // namespace tqteste
