/*
 * A QTextBrowser that follows links itself, reading local files directly and fetching http and
 * https pages with a QNetworkAccessManager. At most one web request is tracked in m_resposta.
 * navegar drops any pending request before loading, and the reply handler ignores replies that are
 * no longer current. Every load ends with carregado(true) or carregado(false); a failed load shows
 * one of the program's own error pages.
 */
#include "core/uNavegador.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

int &TNavegador::tempoLimite()
{
    // A function-local static shared by every instance. It defaults to 15 seconds, can be changed
    // through the returned reference and is read at each request.
    static int s = 15;
    return s;
}

TNavegador::TNavegador(QWidget *pai) : QTextBrowser(pai)
{
    // QTextBrowser follows no link itself; the anchorClicked handler below decides every
    // navigation.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme().isEmpty() || url.isLocalFile()) {
            // Anchors inside a local page.
            if (!url.fragment().isEmpty() && (url.path().isEmpty() || url.toLocalFile() == m_endereco)) {
                scrollToAnchor(url.fragment());
                return;
            }
        }
        QUrl alvo = url;
        // A relative link is resolved against the current address. For example, "cap2.html"
        // clicked on "/docs/ajuda.html" opens "/docs/cap2.html".
        if (alvo.isRelative() && !m_endereco.isEmpty())
            alvo = (m_endereco.startsWith(QLatin1String("http")) ? QUrl(m_endereco) : QUrl::fromLocalFile(m_endereco)).resolved(url);
        navegar(alvo.isLocalFile() ? alvo.toLocalFile() : alvo.toString());
    });
}

QString TNavegador::paginaSemConexao(const QString &endereco, const QString &motivo)
{
    return QStringLiteral(
               "<html><body style=\"font-family: sans-serif;\">"
               "<h2 style=\"color:#8a1c1c;\">Não foi possível abrir esta página</h2>"
               "<p>O programa não conseguiu se comunicar com o endereço abaixo. Verifique se este computador "
               "está conectado à internet e tente novamente mais tarde.</p>"
               "<p><b>Endereço:</b> %1</p>"
               "<p style=\"color:#555;\"><b>Detalhes:</b> %2</p>"
               "<hr><p style=\"color:#555;\">Você pode continuar usando o programa normalmente; "
               "nada foi alterado nos seus dados.</p></body></html>")
        .arg(endereco.toHtmlEscaped(), motivo.toHtmlEscaped());
}

QString TNavegador::paginaArquivoAusente(const QString &arquivo)
{
    return QStringLiteral("<html><body style=\"font-family: sans-serif;\">"
                          "<h2 style=\"color:#8a1c1c;\">Arquivo não encontrado</h2>"
                          "<p>O arquivo <b>%1</b> não foi encontrado na pasta do programa.</p>"
                          "</body></html>")
        .arg(arquivo.toHtmlEscaped());
}

void TNavegador::mostrarHtml(const QString &html, const QUrl &base)
{
    document()->setBaseUrl(base);
    setHtml(html);
}

void TNavegador::navegar(const QString &endereco)
{
    // Disconnecting first keeps the aborted reply's finished handler from replacing the page about
    // to load.
    if (m_resposta) {
        m_resposta->disconnect(this);
        m_resposta->abort();
        m_resposta->deleteLater();
        m_resposta = nullptr;
    }
    m_endereco = endereco;
    const QUrl url(endereco);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        abrirWeb(url);
        return;
    }
    QString caminho = url.isLocalFile() ? url.toLocalFile() : endereco;
    QString fragmento;
    // A "#section" suffix is split off so the file can be opened, then scrolled to after loading.
    const int h = caminho.indexOf(QLatin1Char('#'));
    if (h >= 0) {
        fragmento = caminho.mid(h + 1);
        caminho.truncate(h);
    }
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        mostrarHtml(paginaArquivoAusente(caminho), QUrl());
        emit carregado(false);
        return;
    }
    // The base is the file's folder with a trailing slash, so relative images and style sheets
    // resolve beside the file.
    mostrarHtml(QString::fromUtf8(f.readAll()), QUrl::fromLocalFile(QFileInfo(caminho).absolutePath() + QLatin1Char('/')));
    if (!fragmento.isEmpty())
        scrollToAnchor(fragmento);
    emit carregado(true);
}

void TNavegador::abrirWeb(const QUrl &url)
{
    mostrarHtml(QStringLiteral("<html><body style=\"font-family: sans-serif;\"><p>Carregando %1 ...</p></body></html>")
                    .arg(url.toString().toHtmlEscaped()),
                QUrl());
    if (!m_rede)
        m_rede = new QNetworkAccessManager(this);
    QNetworkRequest pedido(url);
    // The timeout is set in milliseconds; with the default of 15 seconds it is 15000.
    pedido.setTransferTimeout(tempoLimite() * 1000);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_resposta = m_rede->get(pedido);
    QNetworkReply *r = m_resposta;
    connect(r, &QNetworkReply::finished, this, [this, r, url] {
        // A reply that is no longer the current one is ignored. In the abort case of navegar, the
        // disconnect already stops this handler from running.
        if (r != m_resposta)
            return;
        m_resposta = nullptr;
        // deleteLater lets the reply still be read below before it is destroyed.
        r->deleteLater();
        if (r->error() != QNetworkReply::NoError) {
            mostrarHtml(paginaSemConexao(url.toString(), r->errorString()), QUrl());
            emit carregado(false);
            return;
        }
        mostrarHtml(QString::fromUtf8(r->readAll()), url);
        emit carregado(true);
    });
}

QVariant TNavegador::loadResource(int tipo, const QUrl &nome)
{
    // Pictures and style sheets of web pages are not fetched; local ones are.
    if (nome.scheme() == QLatin1String("http") || nome.scheme() == QLatin1String("https"))
        return QVariant();
    // Local resources go to the base class, which resolves them against the base URL set by
    // mostrarHtml.
    return QTextBrowser::loadResource(tipo, nome);
}
