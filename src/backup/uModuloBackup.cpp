/*
 * The backup dialog is registered under "MenuBackup" and offers a database backup and a database
 * restore. Each button checks its permission, then asks for a file starting in the remembered
 * folder and stores that file's folder. For a compressed file it checks that zip or unzip is
 * installed, and it checks free disk space. It then has uScriptComando write and run the script,
 * after telling the user the program will close. The connection values the scripts need are taken
 * in showEvent, so the buttons only work from a shown dialog. done() reconnects formBanco if the
 * connection was lost while the dialog was open.
 */
#include "backup/uModuloBackup.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uLancadores.h"
#include "core/uPermissoes.h"
#include "core/uRestauracao.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

// The menu entry builds the dialog on the stack with the caller's session and runs it modally; the
// dialog is destroyed once executarModal returns.
TQ_REGISTRAR_LANCADOR("MenuBackup", [](QWidget *pai, const TSessao &sessao) {
    TformModuloBackup f(sessao, pai);
    executarModal(&f);
});

namespace {

// Looks the program up on the PATH. When it is missing, a warning names the tool and the operation
// that cannot run, and false tells the caller to stop before anything is written.
bool ferramentaInstalada(const char *nome, const QString &oQue)
{
    if (!QStandardPaths::findExecutable(QString::fromLatin1(nome)).isEmpty())
        return true;
    mensagem::aviso(globais::tituloMensagemCurto(),
                    QStringLiteral("O %1 não está instalado neste computador: %2 não pode ser feito.")
                        .arg(QString::fromLatin1(nome), oQue));
    return false;
}

// The notice is shown before the script is written and run. When writing or running fails, the
// only result is an error naming the script's path.
void executar(const QStringList &script, const QString &aviso)
{
    mensagem::informacao(globais::tituloMensagemCurto(), aviso);
    if (!uScriptComando::gravarEExecutar(script))
        mensagem::erro(globais::tituloMensagemCurto(),
                       QStringLiteral("Não foi possível gravar ou executar o arquivo \"%1\". Nada foi alterado.")
                           .arg(uScriptComando::caminho()));
}

} // namespace

TformModuloBackup::TformModuloBackup(const TSessao &sessao, QWidget *pai) : QDialog(pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloBackup"));
    setWindowTitle(QStringLiteral(".:: Opções de Backup ::."));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    bntBackup = new QPushButton(QStringLiteral("Realizar copia de segurança do Banco de Dados (Backup)"), this);
    bntBackup->setObjectName(QStringLiteral("bntBackup"));
    ChecaZIP = new QCheckBox(QStringLiteral("Arquivo compactado (*.zip)?"), this);
    ChecaZIP->setObjectName(QStringLiteral("ChecaZIP"));
    bntRestore = new QPushButton(QStringLiteral("Restaurar copia de segurança do Banco de Dados (Restore)"), this);
    bntRestore->setObjectName(QStringLiteral("bntRestore"));
    ChecaZIP2 = new QCheckBox(QStringLiteral("Arquivo compactado (*.zip)?"), this);
    ChecaZIP2->setObjectName(QStringLiteral("ChecaZIP2"));
    // Auto-default is off on both buttons, so Enter in the dialog presses neither the backup nor
    // the restore.
    for (QPushButton *b : {bntBackup, bntRestore}) {
        b->setMinimumHeight(40);
        b->setAutoDefault(false);
    }
    l->addWidget(bntBackup);
    l->addWidget(ChecaZIP);
    l->addSpacing(12);
    l->addWidget(bntRestore);
    l->addWidget(ChecaZIP2);
    // A fixed-size constraint keeps the window at the size its layout asks for.
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(bntBackup, &QPushButton::clicked, this, &TformModuloBackup::bntBackupClick);
    connect(bntRestore, &QPushButton::clicked, this, &TformModuloBackup::bntRestoreClick);
    // Both checkboxes share one handler. Checking either one shows the compression warning;
    // unchecking shows nothing.
    connect(ChecaZIP, &QCheckBox::clicked, this, &TformModuloBackup::ChecaZIPClick);
    connect(ChecaZIP2, &QCheckBox::clicked, this, &TformModuloBackup::ChecaZIPClick);
}

void TformModuloBackup::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The connection values are captured each time the window is shown, not in the constructor.
    // The scripts built by both buttons use these values.
    conexao = uScriptComando::conexaoAtual();
    bntBackup->setFocus();
}

void TformModuloBackup::done(int r)
{
    // The connection is normally still there; when it is not, this is where it comes back.
    if (formBanco && !formBanco->conectado()) {
        // A failed reconnection is swallowed, so closing the dialog never throws.
        try {
            formBanco->conectar();
        } catch (const EBancoErro &) {
        }
    }
    QDialog::done(r);
}

QString TformModuloBackup::filtro(bool compactado)
{
    // The label is the program's title and short version joined by a space. The compressed flag
    // chooses between the *.zip and *.fbk patterns.
    const QString nome = globais::tituloPrograma + QLatin1Char(' ') + globais::versaoCurta;
    return compactado ? QStringLiteral("Backup compactado do %1 (*.zip)").arg(nome)
                      : QStringLiteral("Backup do %1 (*.fbk)").arg(nome);
}

QString TformModuloBackup::comExtensao(const QString &arquivo, bool compactado)
{
    const QString ext = compactado ? QStringLiteral(".zip") : QStringLiteral(".fbk");
    // Any suffix at all counts as an extension. For example, "copia" with zip checked becomes
    // "copia.zip", while "copia.fbk" stays unchanged even with zip checked.
    return QFileInfo(arquivo).suffix().isEmpty() ? arquivo + ext : arquivo;
}

QString TformModuloBackup::ultimaPasta()
{
    QString p = uIni::ler(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"));
    if (p.isEmpty())
        p = ambiente::pastaPrograma();
    // The trailing slash lets a suggested file name be appended directly, as bntBackupClick does.
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

void TformModuloBackup::lembrarPasta(const QString &arquivo)
{
    // The folder of the file chosen, so the next backup lands beside this one.
    uIni::gravar(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta"), QFileInfo(arquivo).absolutePath());
}

void TformModuloBackup::ChecaZIPClick(bool marcado)
{
    if (marcado)
        mensagem::aviso(globais::tituloMensagemCurto(), uScriptComando::avisoCompactado());
}

void TformModuloBackup::bntBackupClick()
{
    // A refused permission is reported by uPermissoes::verificar itself; here the click simply
    // ends.
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("RealizarBackupDoBancoDeDados"), globais::tituloMensagemCurto()))
        return;
    const bool zip = ChecaZIP->isChecked();
    const QString pasta = ultimaPasta();
    // The suggested file is the remembered folder plus a name built from today's date and the
    // extension matching the checkbox.
    QString arquivo = ambiente::arquivoSalvar(this, QStringLiteral("Backup do ") + globais::tituloPrograma,
                                              pasta + uScriptComando::nomeSugerido(QDate::currentDate())
                                                  + (zip ? QStringLiteral(".zip") : QStringLiteral(".fbk")),
                                              filtro(zip));
    // An empty name means the save dialog was cancelled.
    if (arquivo.isEmpty())
        return;
    arquivo = comExtensao(arquivo, zip);
    // The folder is remembered before the zip check, so it is kept even when the backup then stops
    // for a missing tool.
    lembrarPasta(arquivo);
    if (zip && !ferramentaInstalada("zip", QStringLiteral("o backup compactado")))
        return;
    // A full disk is named before the program is closed for the copy.
    const QString falta = uRestauracao::faltaDeEspaco(QFileInfo(arquivo).absolutePath(),
                                                      uRestauracao::tamanhoBanco(m_sessao.conexao()));
    // faltaDeEspaco returns text only when the folder lacks room for a file the size of the live
    // database.
    if (!falta.isEmpty()) {
        mensagem::aviso(globais::tituloMensagemCurto(), falta + QStringLiteral(" Nada foi feito."));
        return;
    }
    executar(uScriptComando::scriptBackup(conexao, arquivo, zip),
             QStringLiteral("O programa será fechado e executado o procedimento de backup.\nDepois o programa será aberto "
                            "novamente. Verifique se saiu tudo como planejado!"));
}

void TformModuloBackup::bntRestoreClick()
{
    if (!uPermissoes::verificar(m_sessao, QStringLiteral("RestaurarBackupDoBancoDeDados"), globais::tituloMensagemCurto()))
        return;
    const bool zip = ChecaZIP2->isChecked();
    const QString pasta = ultimaPasta();
    const QString arquivo = ambiente::arquivoAbrir(this, QStringLiteral("Restaurar backup do ") + globais::tituloPrograma,
                                                   pasta, filtro(zip));
    if (arquivo.isEmpty())
        return;
    // The open dialog can return a name the user typed that does not exist; that case is refused
    // here before anything is remembered.
    if (!QFileInfo(arquivo).isFile()) {
        mensagem::aviso(globais::tituloMensagemCurto(), QStringLiteral("O arquivo \"%1\" não existe.").arg(arquivo));
        return;
    }
    lembrarPasta(arquivo);
    if (zip && !ferramentaInstalada("unzip", QStringLiteral("a restauração compactada")))
        return;
    // The copy of the live database and the restored file beside it both need room.
    const qint64 tamanho = uRestauracao::tamanhoBanco(m_sessao.conexao());
    // The backups folder is checked first. When that has room and the connection has a local
    // database file, that file's folder is checked as well, with the same size.
    QString falta = uRestauracao::faltaDeEspaco(uScriptComando::pastaBackups(), tamanho);
    if (falta.isEmpty() && !uRestauracao::arquivoLocal(conexao).isEmpty())
        falta = uRestauracao::faltaDeEspaco(QFileInfo(uRestauracao::arquivoLocal(conexao)).absolutePath(), tamanho);
    if (!falta.isEmpty()) {
        mensagem::aviso(globais::tituloMensagemCurto(), falta + QStringLiteral(" Nada foi alterado."));
        return;
    }
    // The live database exists: without a copy of it first, nothing is replaced.
    executar(uScriptComando::scriptRestauracao(conexao, arquivo, zip, uScriptComando::CopiaAnterior::Exigir),
             QStringLiteral("O programa será fechado e executado o procedimento de restauração.\nDepois o programa será "
                            "aberto novamente. Verifique se saiu tudo como planejado!"));
}
