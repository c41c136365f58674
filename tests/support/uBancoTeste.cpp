#include "support/uBancoTeste.h"

#include "core/uBanco.h"
#include "platform/uAmbiente.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

namespace tqteste {

QString pastaModelo() { return QStringLiteral(TQ_PASTA_MODELO "/"); }

PastaPrograma::PastaPrograma()
{
    m_dir.setAutoRemove(true);
    const QString p = caminho();
    ambiente::ganchos().pastaPrograma = [p] { return p; };
}

PastaPrograma::~PastaPrograma() { ambiente::restaurar(); }

QString PastaPrograma::caminho() const { return m_dir.path() + QLatin1Char('/'); }

void PastaPrograma::escreverIni(const QString &conteudo)
{
    QFile f(caminho() + QStringLiteral("config-local.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(conteudo.toUtf8());
}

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

void criarBancoVazio(const QString &destino)
{
    static QTemporaryDir cache;
    const QString vazio = cache.path() + QStringLiteral("/vazio.fdb");
    if (!QFile::exists(vazio)) {
        QProcess gbak;
        gbak.start(QStringLiteral("gbak"), {QStringLiteral("-r"), QStringLiteral("-o"), QStringLiteral("-user"),
                                            QStringLiteral("SYSDBA"), QStringLiteral("-password"), QStringLiteral("pinecrown"),
                                            pastaModelo() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk"), vazio});
        gbak.waitForFinished(60000);
        if (gbak.exitCode() != 0)
            qFatal("gbak falhou: %s", gbak.readAllStandardError().constData());
    }
    QFile::remove(destino);
    if (!QFile::copy(vazio, destino))
        qFatal("não foi possível copiar o banco vazio para %s", qPrintable(destino));
    QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                  | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

QString hostServidor() { return qEnvironmentVariable("TQ_FB_HOST"); }
QString senhaServidor()
{
    const QString s = qEnvironmentVariable("TQ_FB_SENHA");
    return s.isEmpty() ? QStringLiteral("pinecrown") : s;
}
bool servidorExigido() { return qEnvironmentVariable("TQ_EXIGIR_SERVIDOR") == QLatin1String("1"); }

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
        ini = QStringLiteral("[Banco_Dados]\nHostName=%1\nDatabase=%2\nPassword=%3\n")
                  .arg(hostServidor(), m_arquivo, senhaServidor());
    } else {
        m_arquivo = m_pasta->caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB");
        criarBancoVazio(m_arquivo);
        ini = QStringLiteral("[Banco_Dados]\nDatabase=%1\n").arg(m_arquivo);
    }
    m_pasta->escreverIni(ini);
    delete formBanco;
    formBanco = new TformBanco();
    formBanco->conectar();
}

BancoTeste::~BancoTeste()
{
    delete formBanco;
    formBanco = nullptr;
    if (!m_pastaServidor.isEmpty())
        QDir(m_pastaServidor).removeRecursively();
}

TformBanco *BancoTeste::banco() const { return formBanco; }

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
            const QString e = q.lastError().text();
            q.clear();
            db.rollback();
            QTest::qFail(qPrintable(QStringLiteral("SQL falhou: %1: %2").arg(sql, e)), __FILE__, __LINE__);
            return;
        }
    }
    db.commit();
}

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

QVariant BancoTeste::escalar(const QString &sql, const QVariantList &params)
{
    const auto l = linhas(sql, params);
    return l.isEmpty() || l.first().isEmpty() ? QVariant() : l.first().first();
}

bool entrarSenha(QDialog *d, const QString &senha)
{
    if (d->objectName() != QLatin1String("formModuloPedirSenha"))
        return false;
    QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("ed_senha")), senha);
    QMetaObject::invokeMethod(d->findChild<QPushButton *>(QStringLiteral("bntEntrar")), "click");
    return true;
}

Mensagens::Mensagens()
{
    mensagem::instalarRespondedor([this](mensagem::Tipo t, const QString &titulo, const QString &texto) {
        m_vistas.append({t, titulo, texto});
        if (t != mensagem::Tipo::Pergunta)
            return true;
        return m_respostas.isEmpty() ? true : m_respostas.takeFirst();
    });
}

Mensagens::~Mensagens() { mensagem::instalarRespondedor({}); }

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
