#pragma once
// The embedded browser view of the help, update and contact windows: shows a
// local HTML file or a web page, and a clear page of the program's own when the
// file is missing or the site cannot be reached.
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class TNavegador : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TNavegador(QWidget *pai = nullptr);

    // Local file path or http(s) address.
    void navegar(const QString &endereco);
    QString enderecoAtual() const { return m_endereco; }
    // True while a web page is being fetched.
    bool carregando() const { return m_resposta != nullptr; }
    // The page shown when the address cannot be reached (public for tests).
    static QString paginaSemConexao(const QString &endereco, const QString &motivo);
    static QString paginaArquivoAusente(const QString &arquivo);

    // Seconds before a web request is given up.
    static int &tempoLimite();

signals:
    void carregado(bool sucesso);

protected:
    QVariant loadResource(int tipo, const QUrl &nome) override;

private:
    void abrirWeb(const QUrl &url);
    void mostrarHtml(const QString &html, const QUrl &base);

    QString m_endereco;
    QNetworkAccessManager *m_rede = nullptr;
    QNetworkReply *m_resposta = nullptr;
};
