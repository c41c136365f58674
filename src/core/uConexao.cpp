/*
 * Runs the connect step of start-up and gives each kind of failure its own message.
 * conectarBanco() asks for a server password when needed, creates the one data module and
 * connects. On EBancoErro it tests the causes in a fixed order: bad port, remote host, file held
 * by another process, read-only file, a file that exists while the engine does not answer, and
 * finally no database, where it offers to run the first-run script. After connecting it brings the
 * database version up to date, clears restore leftovers and records that the database no longer
 * needs creating.
 */
#include "core/uConexao.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uScriptComando.h"
#include "core/uRestauracao.h"
#include "core/uVersaoBanco.h"
#include "platform/uAmbiente.h"
#include "platform/uDebugLog.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>

namespace uConexao {

const char *const emailSuporte = "suporte@zidevore.com.br";

namespace {
const QString kAbertoEmOutraCopia = QStringLiteral(
    "O banco de dados já está aberto em outra cópia do programa neste computador.\n"
    "Feche a outra cópia e abra o programa de novo. Para usar o mesmo banco de dados em vários lugares ao mesmo "
    "tempo, todas as cópias devem usar o servidor Firebird: informe o servidor em \"HostName\" "
    "(Ferramentas > Config. de Conexão...).\n\n");
} // namespace

// A function-local static, so the slot exists before any module sets it. While it is empty,
// mostrarConfiguracao does nothing.
std::function<void()> &janelaConfiguracaoConexao()
{
    static std::function<void()> f;
    return f;
}

namespace {

const QString kAtencao = QStringLiteral(
    "ATENÇÃO: Não foi possível conectar-se ao seu banco de dados, verifique suas configurações!\n\nDados técnicos do erro: \" ");

void mostrarConfiguracao()
{
    if (janelaConfiguracaoConexao())
        janelaConfiguracaoConexao()();
}

// Logs, shows the general message with the engine's text, opens the settings window and asks the
// program to end, always returning Encerrar.
Resultado falhaGenerica(const QString &erro)
{
    debugLog(QStringLiteral("## Erro ao conectar no banco.. chamar procedimentos de espace e configuração!\r"));
    mensagem::erro(globais::tituloMensagem(), kAtencao + erro + QLatin1Char('"'));
    mostrarConfiguracao();
    ambiente::encerrarPrograma();
    return Resultado::Encerrar;
}

} // namespace

Resultado conectarBanco()
{
    // Set before any dialog, so later text uses Brazilian Portuguese formats.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A server's password that this machine does not keep is asked before anything connects
    // (the embedded engine checks none).
    if (!formBanco && !uIni::lembrarSenhaBanco() && !uIni::senhaBancoInformada()
        && !uIni::ler(QStringLiteral("Banco_Dados"), QStringLiteral("HostName")).isEmpty()) {
        // Shown only when no module exists yet, the password is neither remembered nor already
        // given, and a HostName is set.
        QInputDialog d;
        d.setObjectName(QStringLiteral("formSenhaBanco"));
        d.setWindowTitle(globais::tituloMensagem());
        d.setLabelText(QStringLiteral("Senha do banco de dados no servidor \"%1\":")
                           .arg(uIni::ler(QStringLiteral("Banco_Dados"), QStringLiteral("HostName"))));
        d.setTextEchoMode(QLineEdit::Password);
        // Cancelling ends the program without trying to connect.
        if (executarModal(&d) != QDialog::Accepted) {
            ambiente::encerrarPrograma();
            return Resultado::Encerrar;
        }
        // Stored before the module is created, because the constructor reads the connection
        // settings, password included.
        uIni::informarSenhaBanco(d.textValue());
    }
    // Created once; later calls reuse it and only reconnect.
    if (!formBanco)
        formBanco = new TformBanco();
    try {
        formBanco->conectar();
    } catch (const EBancoErro &e) {
        const QString erro = e.mensagem();
        // A port that is not a number cannot mean a server or a missing file.
        if (!formBanco->portaInvalida().isEmpty())
            return falhaGenerica(erro);
        const QString host = uIni::ler(QStringLiteral("Banco_Dados"), QStringLiteral("HostName"));
        // Any host other than "localhost" gets the remote-server message first and then the
        // general one.
        if (!host.isEmpty() && host != QLatin1String("localhost")) {
            mensagem::erro(globais::tituloMensagem(),
                           QStringLiteral("Seu servidor não é \"localhost\", se o banco de dados estiver neste computador, "
                                          "coloque \"localhost\" como servidor.\nCaso o servidor esteja em outro computador, "
                                          "verifique a conexão com este outro computador.\n\n")
                               + kAtencao + erro + QLatin1Char('"'));
            return falhaGenerica(erro);
        }
        // The embedded engine of another process holds the file: say so before anything else.
        if (erro.contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive)) {
            mensagem::erro(globais::tituloMensagem(), kAbertoEmOutraCopia + kAtencao + erro + QLatin1Char('"'));
            return falhaGenerica(erro);
        }
        // Database as written in the INI file.
        const QString database = uIni::ler(QStringLiteral("Banco_Dados"), QStringLiteral("Database"));
        // A file that cannot be written is refused as what it is; Firebird is there and answered.
        const QString arquivo = !database.isEmpty() && QFileInfo::exists(database) ? database : globais::caminhoBancoPadrao();
        // Checks the configured file when it exists and the default path otherwise. An empty
        // Database value therefore tests the default path.
        if (QFileInfo::exists(arquivo)
            && (!QFileInfo(arquivo).isWritable() || erro.contains(QLatin1String("no permission for read-write access"), Qt::CaseInsensitive)
                || erro.contains(QLatin1String("read-only"), Qt::CaseInsensitive))) {
            mensagem::erro(globais::tituloMensagem(),
                           QStringLiteral("O arquivo do banco de dados \"%1\" é somente leitura: o programa não pode gravar "
                                          "nele. Nada foi alterado.\nPeça a quem cuida deste computador que permita a gravação "
                                          "do arquivo (ou copie-o para uma pasta em que se possa gravar) e abra o programa de "
                                          "novo.\n\n")
                               .arg(arquivo)
                               + kAtencao + erro + QLatin1Char('"'));
            // A read-only file ends the run without the settings window or the general message.
            ambiente::encerrarPrograma();
            return Resultado::Encerrar;
        }
        // A file on disk means the engine itself did not answer.
        if ((!database.isEmpty() && QFileInfo::exists(database)) || QFileInfo::exists(globais::caminhoBancoPadrao())) {
            mensagem::erro(globais::tituloMensagem(),
                           QStringLiteral("Seu banco de dados existe no caminho informado. Mas não obtivemos sucesso na "
                                          "conexão, verifique o Firebird está instalado e iniciado.\n\n")
                               + kAtencao + erro + QLatin1Char('"'));
            return falhaGenerica(erro);
        }
        const QStringList script = uScriptComando::scriptPrimeiraExecucao();
        const bool sim = mensagem::pergunta(
            globais::tituloMensagem(),
            QStringLiteral("Não foi localizado o Banco de Dados. É a primeira vez que você vai utilizar o programa?\n"
                           "Caso seja a primeira vez que está executando o programa clique em sim para que seu Banco de "
                           "Dados seja criado.\nSe estiver tendo alguma dificuldade entre em contato conosco pelo e-mail: ")
                + QString::fromLatin1(emailSuporte));
        if (sim) {
            // If the script cannot be written or run, the program ends with a message naming the
            // script's path.
            if (!uScriptComando::gravarEExecutar(script)) {
                mensagem::erro(globais::tituloMensagem(),
                               QStringLiteral("Não foi possível gravar ou executar o arquivo \"%1\".")
                                   .arg(uScriptComando::caminho()));
                ambiente::encerrarPrograma();
                return Resultado::Encerrar;
            }
            // The script has started, so this sequence stops without a connection.
            return Resultado::Abortado;
        }
        // The settings first, then the general message and the settings again; the end comes last.
        mostrarConfiguracao();
        return falhaGenerica(erro);
    }

    // An older database is brought up to date before anything reads it; a newer or foreign one is left alone.
    if (!uVersaoBanco::atualizarAoConectar()) {
        // The connection is closed before the program is asked to end.
        formBanco->desconectar();
        ambiente::encerrarPrograma();
        return Resultado::Encerrar;
    }

    // A restore stopped midway leaves its files beside the database; the live one is whole.
    uRestauracao::limparSobras(uScriptComando::conexaoAtual());

    // Plays unless ChecaSomConexao is exactly "nao".
    if (uIni::ler(QStringLiteral("Outras_Config"), QStringLiteral("ChecaSomConexao")) != QLatin1String("nao"))
        ambiente::tocarSom(ambiente::pastaPrograma() + QStringLiteral("conectado.wav"));
    // Written after every successful connection.
    uIni::gravar(QStringLiteral("Banco_Dados"), QStringLiteral("Criar_Banco"), QStringLiteral("nao"));
    debugLog(QStringLiteral("Banco de Dados Conectado.\r"));
    return Resultado::Conectado;
}

} // namespace uConexao
