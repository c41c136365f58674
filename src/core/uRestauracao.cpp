#include "core/uRestauracao.h"

#include "core/uVersaoBanco.h"
#include "dados/uDataSet.h"
#include "platform/uDebugLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <functional>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace uRestauracao {
namespace {

const QString kVerificacao = QStringLiteral("tqRestauracaoVerificacao");
const QString kFaxina = QStringLiteral("tqRestauracaoFaxina");

// The engine takes this lock on a database file for as long as it has it open; holding it
// keeps every engine out.
class Trava
{
public:
    explicit Trava(const QString &arquivo)
    {
        m_fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            m_errno = errno;
            return;
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            m_errno = errno;
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Trava()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    bool obtida() const { return m_fd >= 0; }
    // Another open file holds the lock (not: the file could not be opened).
    bool ocupada() const { return m_errno == EWOULDBLOCK; }

private:
    int m_fd = -1;
    int m_errno = 0;
};

bool sincronizar(const QString &caminho, bool pasta)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), (pasta ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool hostLocal(const QString &host)
{
    if (host.isEmpty())
        return true;
    const QHostAddress a(host);
    if (!a.isNull())
        return a.isLoopback();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0;
}

QSqlDatabase abrir(const QString &nome, const uScriptComando::Conexao &c, const QString &arquivo, QString *erro)
{
    QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    db.setDatabaseName(arquivo);
    db.setUserName(c.user);
    db.setPassword(c.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!c.hostName.isEmpty()) {
        db.setHostName(c.hostName);
        const int porta = c.port.trimmed().toInt();
        db.setPort(porta > 0 ? porta : -1);
    }
    if (!db.open() && erro) {
        const QSqlError e = db.lastError();
        *erro = e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed();
    }
    return db;
}

void descartar(const QString &nome)
{
    {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    TDataSet::esquecerDescricoes();
}

// The attachments of this process that a failed commit left behind: the driver forgets a
// transaction whose commit failed, so closing the connection cannot detach it, and the engine
// keeps the file. They are ended from a new attachment; other machines' are left alone.
int encerrarPresas(const uScriptComando::Conexao &c)
{
    QString erro;
    int encerradas = 0;
    {
        QSqlDatabase db = abrir(kFaxina, c, c.database, &erro);
        if (db.isOpen()) {
            QSqlQuery q(db);
            db.transaction();
            const bool embutido = c.hostName.isEmpty();
            // The embedded engine's file is this process's alone; through a server, only the ones of this process.
            const QString sql = QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                               "AND MON$SYSTEM_FLAG = 0")
                + (embutido ? QString() : QStringLiteral(" AND MON$REMOTE_PID = ?"));
            q.prepare(sql);
            if (!embutido)
                q.addBindValue(QCoreApplication::applicationPid());
            if (q.exec())
                encerradas = q.numRowsAffected();
            q.clear();
            db.commit();
        }
    }
    descartar(kFaxina);
    return encerradas;
}

// Waits a little for a server to let go of a file whose last attachment just ended.
bool livreEmAte(const QString &arquivo, int ms)
{
    for (int esperado = 0;; esperado += 100) {
        if (!emUso(arquivo))
            return true;
        if (esperado >= ms)
            return false;
        QThread::msleep(100);
    }
}

} // namespace

int limiteGbakMs() { return 30 * 60 * 1000; }

Ferramenta executar(const QString &programa, const QStringList &args, int limiteMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that asks something (gbak on a full disk: "press return to reopen that file")
    // reads an end of file and stops instead of waiting for ever.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programa, args);
    Ferramenta r;
    if (!p.waitForStarted(30000)) {
        r.saida = QStringLiteral("%1 não pôde ser iniciado: %2").arg(QFileInfo(programa).fileName(), p.errorString());
        return r;
    }
    if (!p.waitForFinished(limiteMs)) {
        p.kill();
        p.waitForFinished(5000);
        r.tempoEsgotado = true;
        r.saida = QString::fromLocal8Bit(p.readAll()).trimmed();
        r.saida = QStringLiteral("%1 não terminou em %2 minutos e foi interrompido.")
                      .arg(QFileInfo(programa).fileName())
                      .arg(limiteMs / 60000)
            + (r.saida.isEmpty() ? QString() : QStringLiteral(" ") + r.saida);
        r.discoCheio = uScriptComando::discoCheio(r.saida.split(QLatin1Char('\n')));
        return r;
    }
    r.saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok && r.saida.isEmpty())
        r.saida = QStringLiteral("%1 terminou com o código %2.").arg(QFileInfo(programa).fileName()).arg(p.exitCode());
    r.discoCheio = !r.ok && uScriptComando::discoCheio(r.saida.split(QLatin1Char('\n')));
    return r;
}

Ferramenta gbak(const QStringList &args) { return executar(uScriptComando::caminhoGbak(), args, limiteGbakMs()); }

QString arquivoLocal(const uScriptComando::Conexao &c)
{
    if (!hostLocal(c.hostName))
        return QString();
    const QFileInfo f(c.database);
    if (!f.isAbsolute() || !f.exists())
        return QString();
    return f.absoluteFilePath();
}

bool emUso(const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return false;
    const Trava t(arquivo);
    return !t.obtida() && t.ocupada();
}

Presenca abrirParaLer(const uScriptComando::Conexao &c, const QString &nome, bool exclusivo, QString *erro)
{
    const bool embutido = c.hostName.isEmpty();
    if (embutido && !QFileInfo::exists(c.database))
        return Presenca::Nenhum;
    QString falha;
    QSqlDatabase db = abrir(nome, c, c.database, &falha);
    if (!db.isOpen()) {
        if (embutido)
            return emUso(c.database) || falha.contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive)
                ? Presenca::EmOutraCopia
                : (*erro = falha, Presenca::Ilegivel);
        // The server says so when the file is not there: "I/O error ... No such file or directory".
        if (falha.contains(QLatin1String("No such file or directory"), Qt::CaseInsensitive))
            return Presenca::Nenhum;
        *erro = falha;
        return Presenca::Ilegivel;
    }
    if (!exclusivo || embutido)
        return Presenca::Aberto; // an embedded file that opened here is held by no other process
    // Through a server: anyone else attached, this process's own connections aside.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                             "AND MON$SYSTEM_FLAG = 0 AND MON$REMOTE_PID IS DISTINCT FROM ?"));
    q.addBindValue(QCoreApplication::applicationPid());
    if (!q.exec() || !q.next()) {
        *erro = q.lastError().databaseText().trimmed();
        return Presenca::Ilegivel;
    }
    const bool outros = q.value(0).toInt() > 0;
    q.finish();
    return outros ? Presenca::EmOutraCopia : Presenca::Aberto;
}

void fecharLeitura(const QString &nome) { descartar(nome); }

bool fecharConexoes(const uScriptComando::Conexao &c, QString *erro)
{
    const QString arquivo = arquivoLocal(c);
    // Every connection of this program to that database, the data module's and any other.
    for (const QString &nome : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (db.driverName() != QLatin1String("QIBASE") || !db.isOpen())
            continue;
        if (db.databaseName() == c.database || (!arquivo.isEmpty() && QFileInfo(db.databaseName()) == QFileInfo(arquivo))) {
            TLeitura::encerrarLeituras(db); // a transaction left open keeps the engine attached
            db.close();
        }
    }
    TDataSet::esquecerDescricoes();
    if (arquivo.isEmpty())
        return true; // nothing of this machine can hold a file it does not reach
    if (!livreEmAte(arquivo, 0)) {
        const int n = encerrarPresas(c);
        if (n > 0)
            debugLog(QStringLiteral("Conexões presas encerradas antes de restaurar: %1\r").arg(n));
    }
    if (livreEmAte(arquivo, c.hostName.isEmpty() ? 500 : 5000))
        return true;
    if (erro)
        *erro = c.hostName.isEmpty()
            ? QStringLiteral("O arquivo do banco de dados \"%1\" continua aberto neste computador.").arg(arquivo)
            : QStringLiteral("O banco de dados \"%1\" continua aberto no servidor (por outro computador ou programa).")
                  .arg(arquivo);
    return false;
}

qint64 tamanhoBanco(const QString &conexao)
{
    try {
        return TDataSet::valorUnico(conexao, QStringLiteral("SELECT CAST(MON$PAGES AS BIGINT) * MON$PAGE_SIZE FROM MON$DATABASE"))
            .toLongLong();
    } catch (const EBancoErro &) {
        return 0;
    }
}

QString faltaDeEspaco(const QString &pasta, qint64 bytes)
{
    if (bytes <= 0)
        return QString();
    QString p = pasta;
    while (!p.isEmpty() && !QFileInfo::exists(p))
        p = QFileInfo(p).absolutePath() == p ? QString() : QFileInfo(p).absolutePath();
    const QStorageInfo s(p.isEmpty() ? QDir::rootPath() : p);
    if (!s.isValid() || s.bytesAvailable() < 0 || s.bytesAvailable() >= bytes)
        return QString();
    const auto mb = [](qint64 b) { return QString::number(double(b) / (1024.0 * 1024.0), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')); };
    return QStringLiteral("O disco de \"%1\" está cheio: há %2 MB livres e o banco de dados ocupa %3 MB. Libere espaço no "
                          "disco e tente de novo.")
        .arg(pasta, mb(s.bytesAvailable()), mb(bytes));
}

bool alcancavel(const uScriptComando::Conexao &c)
{
    if (c.hostName.isEmpty())
        return true;
    const QFileInfo f(c.database);
    return hostLocal(c.hostName) && f.isAbsolute() && QFileInfo(f.absolutePath()).isDir();
}

QString aoLado(const QString &arquivo, const QString &tipo, const QDateTime &quando)
{
    const QFileInfo f(arquivo);
    const QString ext = f.suffix().isEmpty() ? QString() : QLatin1Char('.') + f.suffix();
    return f.absolutePath() + QLatin1Char('/') + f.completeBaseName() + QLatin1Char('_') + tipo + QLatin1Char('_')
        + quando.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss_zzz")) + ext;
}

Resultado colocarCopia(const uScriptComando::Conexao &c, const QString &copia, int versaoEsperada)
{
    Resultado r;
    const QString vivo = arquivoLocal(c);
    if (vivo.isEmpty()) {
        r.erro = QStringLiteral("O arquivo do banco de dados \"%1\" não está neste computador: a cópia só pode ser posta de "
                                "volta no computador em que ele está.")
                     .arg(uScriptComando::alvoBanco(c.hostName, c.port, c.database));
        return r;
    }
    // Taken before anything is written, held until the swap is done: no engine opens the live
    // file meanwhile, and one that holds it stops everything here.
    const Trava trava(vivo);
    if (!trava.obtida()) {
        r.erro = QStringLiteral("O arquivo do banco de dados \"%1\" está aberto (por este ou por outro programa): nada foi "
                                "alterado nele.")
                     .arg(vivo);
        return r;
    }
    const QString falta = faltaDeEspaco(QFileInfo(vivo).absolutePath(), QFileInfo(vivo).size());
    if (!falta.isEmpty()) {
        r.erro = falta;
        return r;
    }
    const QString novo = aoLado(vivo, QStringLiteral("restaurando"));
    QFile::remove(novo);
    const Ferramenta g = gbak({QStringLiteral("-c"), QStringLiteral("-user"), c.user, QStringLiteral("-password"),
                               c.password, copia, uScriptComando::alvoBanco(c.hostName, c.port, novo)});
    if (!g.ok) {
        QFile::remove(novo);
        r.erro = (g.discoCheio ? QStringLiteral("O disco está cheio. ") : QString())
            + QStringLiteral("A cópia não pôde ser restaurada: ") + g.saida;
        return r;
    }
    // The upgrade's own check: the tables of the program, in the version expected.
    {
        QString erro;
        int v = -1;
        if (abrir(kVerificacao, c, novo, &erro).isOpen()) {
            try {
                v = uVersaoBanco::versao(kVerificacao);
            } catch (const EBancoErro &e) {
                erro = e.mensagem();
            }
        }
        descartar(kVerificacao);
        if (v <= 0 || (versaoEsperada > 0 && v != versaoEsperada)) {
            QFile::remove(novo);
            r.erro = v == 0 ? QStringLiteral("A cópia restaurada não é um banco de dados deste programa.")
                : v > 0     ? QStringLiteral("A cópia restaurada está na versão %1 das tabelas, e não na %2.").arg(v).arg(versaoEsperada)
                            : QStringLiteral("A cópia restaurada não pôde ser aberta: ") + erro;
            return r;
        }
    }
    if (!livreEmAte(novo, 5000) || !sincronizar(novo, false)) {
        QFile::remove(novo);
        r.erro = QStringLiteral("A cópia restaurada não pôde ser gravada por inteiro no disco.");
        return r;
    }
    // The old file keeps a second name until the swap is done; the rename replaces the name
    // at once, so the live name always holds one whole database.
    const QString falhou = aoLado(vivo, QStringLiteral("falhou"));
    if (::link(QFile::encodeName(vivo).constData(), QFile::encodeName(falhou).constData()) != 0) {
        QFile::remove(novo);
        r.erro = QStringLiteral("O banco de dados não pôde ser guardado como \"%1\": %2")
                     .arg(falhou, QString::fromLocal8Bit(std::strerror(errno)));
        return r;
    }
    if (::rename(QFile::encodeName(novo).constData(), QFile::encodeName(vivo).constData()) != 0) {
        const QString e = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(falhou);
        QFile::remove(novo);
        r.erro = QStringLiteral("A cópia restaurada não pôde tomar o lugar do banco de dados: ") + e;
        return r;
    }
    r.intocado = false;
    sincronizar(QFileInfo(vivo).absolutePath(), true);
    QFile::remove(falhou);
    sincronizar(QFileInfo(vivo).absolutePath(), true);
    debugLog(QStringLiteral("Cópia %1 posta no lugar de %2\r").arg(copia, vivo));
    r.ok = true;
    return r;
}

QStringList limparSobras(const uScriptComando::Conexao &c)
{
    QStringList removidos;
    const QString vivo = arquivoLocal(c);
    const QFileInfo v(vivo);
    if (vivo.isEmpty() || !v.isFile())
        return removidos;
    const QString ext = v.suffix().isEmpty() ? QString() : QLatin1Char('.') + v.suffix();
    // The names aoLado gives, with its date and time.
    const QRegularExpression nome(QStringLiteral("^%1_(restaurando|falhou)_\\d{4}(_\\d{2}){5}_\\d{3}%2$")
                                      .arg(QRegularExpression::escape(v.completeBaseName()), QRegularExpression::escape(ext)));
    const QDir pasta = v.absoluteDir();
    for (const QFileInfo &f : pasta.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!nome.match(f.fileName()).hasMatch() || f.isSymLink() || f == v)
            continue;
        // A second name of the live file (stopped before the swap) goes whatever holds the file;
        // any other only when no engine has it open (a restore of another machine at work on it).
        struct stat a {}, b {};
        const bool mesmo = ::stat(QFile::encodeName(vivo).constData(), &a) == 0
            && ::stat(QFile::encodeName(f.absoluteFilePath()).constData(), &b) == 0 && a.st_dev == b.st_dev
            && a.st_ino == b.st_ino;
        if (!mesmo && emUso(f.absoluteFilePath()))
            continue;
        if (QFile::remove(f.absoluteFilePath())) {
            removidos << f.absoluteFilePath();
            debugLog(QStringLiteral("Sobra de uma restauração interrompida removida: %1\r").arg(f.absoluteFilePath()));
        }
    }
    return removidos;
}

void podar(const QString &pasta, const QString &prefixo, int manter)
{
    QDir d(pasta);
    QStringList nomes;
    for (const QString &n : d.entryList({prefixo + QStringLiteral("*.fbk")}, QDir::Files)) {
        const QString resto = n.mid(prefixo.size(), n.size() - prefixo.size() - 4);
        if (!resto.isEmpty() && std::all_of(resto.begin(), resto.end(), [](QChar ch) { return ch.isDigit() || ch == QLatin1Char('_'); }))
            nomes << n;
    }
    std::sort(nomes.begin(), nomes.end(), std::greater<QString>());
    for (int i = manter; i < nomes.size(); ++i)
        d.remove(nomes.at(i));
}

} // namespace uRestauracao
