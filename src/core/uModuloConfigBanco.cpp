/*
 * Edits the "Banco_Dados" connection values, tries them out, and restores a backup into the
 * location they name. The dialog's fields are refilled from the INI file each time it is shown. A
 * test opens a throwaway connection of its own. Confirming re-runs that test, asks for permission
 * when the database changes, writes the INI keys, and then runs a restart script and ends the
 * program. A restore checks the port, asks permission on the target with exclusive access, and
 * asks for confirmation and a file; it then decides whether the current data must be copied first
 * and hands everything to a generated script. liberado holds the target open under
 * kConexaoConferir only while it decides, and closes it afterwards.
 */
#include "core/uModuloConfigBanco.h"

#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uLancadores.h"
#include "core/uModuloPedirSenha.h"
#include "core/uPermissoes.h"
#include "core/uRestauracao.h"
#include "platform/uDebugLog.h"
#include "platform/comportamentoCampo.h"
#include "helpers/funcaoVersaoExe.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStyle>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Shows the dialog modally with the given session; both the "configConexao" launcher and the
// connection hook come here, the hook with no parent and an empty session, so no permission is
// tied to a login.
void abrirJanela(QWidget *pai, const TSessao &sessao)
{
    TformModuloConfigBanco f(pai, sessao);
    executarModal(&f);
}

// The connect step sends the user here whenever the database cannot be reached.
const bool g_gancho = (uConexao::janelaConfiguracaoConexao() = [] { abrirJanela(nullptr, TSessao()); }, true);

// One of these two filters is picked by ChecaZIP2 when the restore asks for the backup file.
const QString kFiltroBackup = QStringLiteral("Arquivo de Backup do Firebird (*.fbk)");
const QString kFiltroZip = QStringLiteral("Backup compactado do Firebird (*.zip)");

QString titulo() { return globais::tituloMensagemDoisEspacos(); }

// Name of the reading connection that liberado opens on the target; abrirParaLer, semFuncionarios,
// autorizarNoBanco and fecharLeitura all get this same name, so they all act on that one
// connection.
const QString kConexaoConferir = QStringLiteral("tqConfigBancoConferir");

// Two connections count as the same database when the trimmed hosts match ignoring case, the ports
// match, and the files match; for example " Servidor " with port "" and "servidor" with port "0"
// agree on host and port, but "" and "3050" do not.
bool mesmoBanco(const uScriptComando::Conexao &a, const uScriptComando::Conexao &b)
{
    // A port that is empty, not a number or not positive counts as 0, so "abc", "-1" and "" all
    // compare equal.
    const auto porta = [](const QString &p) { return p.trimmed().toInt() > 0 ? p.trimmed().toInt() : 0; };
    // With no host the path is a local file and is compared as an absolute path, so "dados.fdb"
    // and the full path to it match; a server path is compared only as trimmed text.
    const auto arquivo = [](const uScriptComando::Conexao &c) {
        return c.hostName.isEmpty() ? QFileInfo(c.database).absoluteFilePath() : c.database.trimmed();
    };
    return a.hostName.trimmed().compare(b.hostName.trimmed(), Qt::CaseInsensitive) == 0 && porta(a.port) == porta(b.port)
        && arquivo(a) == arquivo(b);
}

} // namespace

// Lets other code open this dialog by the name "configConexao" through abrirJanela.
TQ_REGISTRAR_LANCADOR("configConexao", abrirJanela);

TformModuloConfigBanco::TformModuloConfigBanco(QWidget *pai, const TSessao &sessao) : QDialog(pai), m_sessao(sessao)
{
    // Naming g_gancho marks it as used; its initializer, which installs the hook, has already run
    // at static initialization and does not run here.
    Q_UNUSED(g_gancho);
    setObjectName(QStringLiteral("formModuloConfigBanco"));
    setWindowFlag(Qt::Tool);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);
    auto *frame = new QGroupBox(QStringLiteral("Conexão com o Banco de Dados:"), this);
    auto *g = new QGridLayout(frame);
    raiz->addWidget(frame);

    // Makes a line edit that carries its member's name as its object name.
    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    // Makes a flat question-mark button that never takes focus, so tabbing skips from field to
    // field; a click on it shows its help text.
    auto ajuda = [this](const char *nome) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    ed_Database = edit("ed_Database");
    ed_HostName = edit("ed_HostName");
    ed_Password = edit("ed_Password");
    // Anyone allowed into the settings would otherwise read the database password over the shoulder.
    ed_Password->setEchoMode(QLineEdit::Password);
    ed_Port = edit("ed_Port");
    // Up to five digits, and an empty field, can be typed, so 99999 gets past this and is then
    // refused by portaValida.
    ed_Port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), ed_Port));
    ed_User = edit("ed_User");
    ed_Protocol = new QComboBox(this);
    ed_Protocol->setObjectName(QStringLiteral("ed_Protocol"));
    ed_Protocol->setEditable(true);
    ed_Protocol->addItems({QStringLiteral("firebird-1.0"), QStringLiteral("firebird-1.5"), QStringLiteral("firebird-2.0"),
                           QStringLiteral("firebird-2.1"), QStringLiteral("firebird-2.5")});
    bntAbrirBanco = new QPushButton(QStringLiteral("..."), this);
    bntAbrirBanco->setObjectName(QStringLiteral("bntAbrirBanco"));
    bntAbrirBanco->setMaximumWidth(32);
    Image2 = ajuda("Image2");
    Image3 = ajuda("Image3");
    Image4 = ajuda("Image4");
    Image5 = ajuda("Image5");
    Image6 = ajuda("Image6");
    Image7 = ajuda("Image7");

    int linha = 0;
    // Puts the label in column 0, the field in column 1 (next to an optional extra widget in a
    // horizontal box), and the help button in column 2, then moves down one row.
    auto poe = [&](const QString &rotulo, QWidget *campo, QToolButton *img, QWidget *extra = nullptr) {
        g->addWidget(new QLabel(rotulo, frame), linha, 0);
        if (extra) {
            auto *h = new QHBoxLayout;
            h->addWidget(campo);
            h->addWidget(extra);
            g->addLayout(h, linha, 1);
        } else {
            g->addWidget(campo, linha, 1);
        }
        g->addWidget(img, linha, 2);
        ++linha;
    };
    poe(QStringLiteral("Banco de Dados:"), ed_Database, Image2, bntAbrirBanco);
    poe(QStringLiteral("Servidor:"), ed_HostName, Image3);
    poe(QStringLiteral("Porta:"), ed_Port, Image4);
    poe(QStringLiteral("Usuário:"), ed_User, Image5);
    poe(QStringLiteral("Senha:"), ed_Password, Image6);
    ChecaLembrarSenha = new QCheckBox(QStringLiteral("Lembrar a senha neste computador"), this);
    ChecaLembrarSenha->setObjectName(QStringLiteral("ChecaLembrarSenha"));
    // The check box takes a row of its own under the fields, between the password and the
    // protocol.
    g->addWidget(ChecaLembrarSenha, linha++, 1);
    poe(QStringLiteral("Protocolo:"), ed_Protocol, Image7);
    ed_Database->setMinimumWidth(360);

    auto *botoes = new QHBoxLayout;
    bntTestar = new QPushButton(QStringLiteral("Testar Conexão"), this);
    bntTestar->setObjectName(QStringLiteral("bntTestar"));
    bntOK = new QPushButton(QStringLiteral("Confirmar"), this);
    bntOK->setObjectName(QStringLiteral("bntOK"));
    bntCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelar->setObjectName(QStringLiteral("bntCancelar"));
    botoes->addWidget(bntTestar);
    botoes->addStretch();
    botoes->addWidget(bntOK);
    botoes->addWidget(bntCancelar);
    raiz->addLayout(botoes);
    bntRestore = new QPushButton(QStringLiteral("Restaurar copia de segurança do Banco de Dados (Restore)"), this);
    bntRestore->setObjectName(QStringLiteral("bntRestore"));
    ChecaZIP2 = new QCheckBox(QStringLiteral("Arquivo compactado (*.zip)?"), this);
    ChecaZIP2->setObjectName(QStringLiteral("ChecaZIP2"));
    raiz->addWidget(bntRestore);
    raiz->addWidget(ChecaZIP2);
    raiz->setSizeConstraint(QLayout::SetMinimumSize);
    // With auto-default off, Enter pressed in a field does not click whichever of these buttons
    // last had focus.
    for (QPushButton *b : {bntAbrirBanco, bntTestar, bntOK, bntCancelar, bntRestore})
        b->setAutoDefault(false);

    comportamentoCampo::campos({ed_Database, ed_HostName, ed_Port, ed_User, ed_Password, ed_Protocol});

    const QMap<QToolButton *, QString> ajudas{
        {Image2, QStringLiteral("Este é o caminho do arquivo de dados no servidor\n\nO padrão é: ") + globais::caminhoBancoPadrao()},
        {Image3, QStringLiteral("Este é o endereço do servidor, o Nome do Computador onde está o banco de dados ou o IP (se "
                                "for fixo).\n\nSe o banco de dados ficar neste mesmo computador, pode deixar em branco: o "
                                "programa usa o banco de dados diretamente, sem servidor.")},
        {Image4, QStringLiteral("Este é a porta que o Firebird está utilizando. Por padrão ele utiliza a porta 3050, não mude "
                                "a menos que saiba o que esteja fazendo.")},
        {Image5, QStringLiteral("Este é o usuário de acesso ao banco de dados. O padrão é SYSDBA.")},
        {Image6, QStringLiteral("Este é a senha de acesso ao banco de dados.")},
        {Image7, QStringLiteral("Esta é a versão do Firebird instalada. É recomendável usar sempre a útlima!")}};
    // Each lambda gets its own copy of the text, so the map can go out of scope when the
    // constructor returns.
    for (auto it = ajudas.cbegin(); it != ajudas.cend(); ++it) {
        const QString texto = it.value();
        connect(it.key(), &QToolButton::clicked, this, [texto] { mensagem::simples(titulo(), texto); });
    }
    connect(bntAbrirBanco, &QPushButton::clicked, this, &TformModuloConfigBanco::bntAbrirBancoClick);
    connect(bntTestar, &QPushButton::clicked, this, &TformModuloConfigBanco::bntTestarClick);
    connect(bntOK, &QPushButton::clicked, this, &TformModuloConfigBanco::bntOKClick);
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bntRestore, &QPushButton::clicked, this, &TformModuloConfigBanco::bntRestoreClick);
    // The warning appears only when the box is ticked, not when it is cleared.
    connect(ChecaZIP2, &QCheckBox::clicked, this, [](bool marcado) {
        if (marcado)
            mensagem::aviso(titulo(), uScriptComando::avisoCompactado());
    });
}

// Each showing reloads every field from the INI file, so edits left from an earlier showing that
// was not confirmed are lost.
void TformModuloConfigBanco::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    setWindowTitle(QStringLiteral(".:: ") + globais::tituloPrograma + QLatin1Char(' ') + funcaoVersaoExe::versaoExe()
                   + QStringLiteral(" - Configuração da conexão com o Banco de Dados ::."));
    const uIni::ConfigBanco c = uIni::lerConfigBanco();
    // Only a local file can be looked for from here.
    if ((c.hostName.isEmpty() || c.hostName == QLatin1String("localhost"))
        && !QFileInfo::exists(globais::caminhoBancoPadrao()) && !QFileInfo::exists(c.database)) {
        mensagem::informacao(titulo(), QStringLiteral("Caso seja a primeira execução do programa clique no botão de "
                                                      "restauração e selecione o arquivo \"%1\"")
                                           .arg(ambiente::pastaPrograma() + QStringLiteral("FINANCEIRO_DADOS_VAZIO.fbk")));
    }
    ed_Database->setText(c.database);
    ed_HostName->setText(c.hostName);
    ed_Password->setText(c.password);
    ed_Port->setText(c.port);
    ed_Protocol->setCurrentText(c.protocol);
    ed_User->setText(c.user);
    ChecaLembrarSenha->setChecked(uIni::lembrarSenhaBanco());
    ed_Database->setFocus();
}

void TformModuloConfigBanco::done(int r)
{
    // Closing never ends the program itself: after a failed start-up the start-up step still
    // has its message and a second look at these settings to show, and ends the program then.
    QDialog::done(r);
}

// Examples: "" and "3050" are accepted; "70000" reads as a number but is above 65535; "30a" does
// not read; "-1" cannot be typed but can arrive from the INI file through showEvent, and is
// refused.
bool TformModuloConfigBanco::portaValida()
{
    // The INI is edited by hand: a port that is not a number would test as the standard one
    // and then fail at every start.
    const QString porta = ed_Port->text().trimmed();
    bool ok = porta.isEmpty();
    if (!ok) {
        const int n = porta.toInt(&ok);
        ok = ok && n >= 0 && n <= 65535;
    }
    if (!ok) {
        mensagem::aviso(titulo(), QStringLiteral("O campo \"Porta\" (Port) não é um número de porta: \"%1\".\n"
                                                 "Informe um número de 0 a 65535, ou deixe vazio para usar a porta padrão.")
                                      .arg(porta));
        ed_Port->setFocus();
        ed_Port->selectAll();
    }
    return ok;
}

// An empty port becomes "0", which bntOKClick then stores as such; host and path are trimmed,
// while user and password are kept exactly as typed.
uScriptComando::Conexao TformModuloConfigBanco::conexaoDosCampos() const
{
    const QString porta = ed_Port->text().trimmed();
    return {ed_HostName->text().trimmed(), porta.isEmpty() ? QStringLiteral("0") : porta, ed_Database->text().trimmed(),
            ed_User->text(), ed_Password->text()};
}

// A UUID in the connection name keeps this test from clashing with any other connection the
// program holds.
bool TformModuloConfigBanco::testar(const uScriptComando::Conexao &c, QString *erro)
{
    const QString nome = QStringLiteral("ConexaoTeste_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(c.database);
        db.setUserName(c.user);
        db.setPassword(c.password);
        // Asks the server for UTF-8 text.
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        // With no host the path is opened as a local file and no host or port is set; a port of 0
        // or one that does not read becomes -1, the driver's default.
        if (!c.hostName.isEmpty()) {
            db.setHostName(c.hostName);
            const int porta = c.port.toInt();
            db.setPort(porta > 0 ? porta : -1);
        }
        ok = db.open();
        if (!ok && erro) {
            const QSqlError e = db.lastError();
            *erro = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return ok;
}

// The file dialog starts in the folder of the current path, and only a file that exists is taken,
// stored with its absolute path.
void TformModuloConfigBanco::bntAbrirBancoClick()
{
    const QString atual = QFileInfo(ed_Database->text()).absolutePath();
    const QString f = ambiente::arquivoAbrir(this, QStringLiteral("Banco de Dados"), atual,
                                             QStringLiteral("Banco de Dados do Firebird (*.fdb *.FDB);;Todos (*)"));
    if (!f.isEmpty() && QFileInfo::exists(f))
        ed_Database->setText(QFileInfo(f).absoluteFilePath());
}

// Returns whether the connection worked so bntOKClick can use it as its first step, which means
// confirming also shows the success message.
bool TformModuloConfigBanco::bntTestarClick()
{
    if (!portaValida())
        return false;
    QString erro;
    if (!testar(conexaoDosCampos(), &erro)) {
        mensagem::informacao(titulo(), QStringLiteral("Conexão mal sucedida, ocorreu o seguinte erro: \n") + erro);
        return false;
    }
    mensagem::simples(titulo(), QStringLiteral("Conectado com sucesso!"));
    return true;
}

void TformModuloConfigBanco::bntOKClick()
{
    if (!bntTestarClick())
        return;
    const uScriptComando::Conexao c = conexaoDosCampos();
    // Leaving the database in use for another is asked of someone who may change the settings there.
    const uScriptComando::Conexao atual = uScriptComando::conexaoIni();
    // Permission is asked only when the fields point away from the stored database; an unreadable
    // stored database does not block leaving it (ilegivelLivre true), and it is opened without
    // exclusive access.
    if (!mesmoBanco(c, atual) && !liberado(atual, QStringLiteral("AcessarAsConfiguracoesDoSistema"), false, true))
        return;
    const QString secao = QStringLiteral("Banco_Dados");
    uIni::gravar(secao, QStringLiteral("Database"), c.database);
    uIni::gravar(secao, QStringLiteral("HostName"), c.hostName);
    uIni::gravar(secao, QStringLiteral("Port"), c.port);
    uIni::gravar(secao, QStringLiteral("User"), c.user);
    // Kept on the disk only when asked; otherwise the next start asks it.
    const bool lembrar = ChecaLembrarSenha->isChecked();
    uIni::gravar(secao, QStringLiteral("Password"), lembrar ? c.password : QString());
    uIni::gravar(secao, QStringLiteral("LembrarSenha"), lembrar ? QStringLiteral("sim") : QStringLiteral("nao"));
    // The protocol is stored as the combo box's text, which may be typed freely since the box is
    // editable.
    uIni::gravar(secao, QStringLiteral("Protocol"), ed_Protocol->currentText());
    mensagem::informacao(titulo(),
                         QStringLiteral("As novas configurações foram aplicadas e o aplicativo será reiniciado. Caso as "
                                        "configurações estejam corretas o aplicativo irá funcionar corretamente!\n\nSe "
                                        "precisar entre em contato com o suporte, que tentaremos resolver o seu problema. "
                                        "Não esqueça de consultar o manual de ajuda antes!"));
    // The restart script is started before the program is ended, so the new INI values are read on
    // the next start.
    uScriptComando::gravarEExecutar(uScriptComando::scriptReiniciar());
    ambiente::encerrarPrograma();
    accept();
}

void TformModuloConfigBanco::bntRestoreClick()
{
    if (!portaValida())
        return;
    // A restore replaces every table: asked, before anything else, of someone who may restore there.
    if (!liberado(conexaoDosCampos(), QStringLiteral("RestaurarBackupDoBancoDeDados"), true, false))
        return;
    caminho_gbak = uScriptComando::caminhoGbak();
    const uScriptComando::Conexao c = conexaoDosCampos();
    if (!mensagem::perguntaAviso(
            titulo(),
            QStringLiteral("ATENÇÃO: Esse procedimento irá restaurar a partir de um arquivo de backup que você tenha "
                           "feito.\n\nCertifique-se que o arquivo é realmente deste programa.\n\nO arquivo será restaurado "
                           "para: ")
                + uScriptComando::alvoBanco(c.hostName, c.database) + QLatin1Char('\n')
                + QStringLiteral("Todos os dados contidos serão substituídos pelo do arquivo de backup.\n\nEstá ciente "
                                 "deste processo e deseja prosseguir com a restauração?")))
        return;
    usuario = c.user;
    senha = c.password;
    servidor = c.hostName;
    caminho = c.database;
    const bool zip = ChecaZIP2->isChecked();
    // The dialog starts in the folder stored under Backup/Ultima_Pasta and filters for .zip or
    // .fbk according to ChecaZIP2.
    const QString arquivo = ambiente::arquivoAbrir(this, QStringLiteral("Restaurar backup"),
                                                   uIni::ler(QStringLiteral("Backup"), QStringLiteral("Ultima_Pasta")),
                                                   zip ? kFiltroZip : kFiltroBackup);
    if (arquivo.isEmpty())
        return;
    if (!QFileInfo(arquivo).isFile()) {
        mensagem::aviso(titulo(), QStringLiteral("O arquivo \"%1\" não existe.").arg(arquivo));
        return;
    }
    // What the restore replaces is copied first when it is there; a new location has nothing to keep.
    using uScriptComando::CopiaAnterior;
    CopiaAnterior copia;
    // A local target can be checked on disk: if present it must be copied, if absent there is
    // nothing to copy. A server target cannot be checked that way, so a quiet test connection
    // decides: reachable means Exigir, unreachable means Tentar.
    if (c.hostName.isEmpty())
        copia = QFileInfo::exists(c.database) ? CopiaAnterior::Exigir : CopiaAnterior::Nenhuma;
    else
        copia = testar(c, nullptr) ? CopiaAnterior::Exigir : CopiaAnterior::Tentar;
    mensagem::informacao(titulo(), QStringLiteral("O programa será fechado e executado o procedimento de restauração.\n"
                                                  "Depois o programa será aberto novamente. Verifique se saiu tudo como "
                                                  "planejado!"));
    // Only a failure to write or start the script is reported here, and the message states that
    // nothing was changed.
    if (!uScriptComando::gravarEExecutar(uScriptComando::scriptRestauracao(c, arquivo, zip, copia)))
        mensagem::erro(titulo(), QStringLiteral("Não foi possível gravar ou executar o arquivo \"%1\". Nada foi alterado.")
                                     .arg(uScriptComando::caminho()));
}

bool TformModuloConfigBanco::liberado(const uScriptComando::Conexao &c, const QString &acao, bool exclusivo, bool ilegivelLivre)
{
    // The database's name, built from host, port and path, is used only in the messages.
    const QString banco = uScriptComando::alvoBanco(c.hostName, c.port, c.database);
    QString erro;
    // The target is opened for reading before deciding, with exclusive access when requested; the
    // resulting presence picks the case below.
    const uRestauracao::Presenca p = uRestauracao::abrirParaLer(c, kConexaoConferir, exclusivo, &erro);
    bool ok = false;
    switch (p) {
    case uRestauracao::Presenca::Nenhum:
        ok = true;
        break;
    case uRestauracao::Presenca::EmOutraCopia:
        mensagem::aviso(titulo(), QStringLiteral("O banco de dados \"%1\" está aberto em outra cópia do programa (neste ou em "
                                                 "outro computador). Feche a outra cópia antes: nada foi feito.")
                                      .arg(banco));
        break;
    case uRestauracao::Presenca::Ilegivel:
        if (ilegivelLivre) {
            debugLog(QStringLiteral("Banco de dados %1 ilegível ao trocar de banco: %2\r").arg(banco, erro));
            ok = true;
        } else {
            mensagem::aviso(titulo(), QStringLiteral("Não foi possível abrir o banco de dados \"%1\" para saber quem pode fazer "
                                                     "isso: nada foi feito.")
                                          .arg(banco)
                                          + mensagem::dadosTecnicos(erro));
        }
        break;
    case uRestauracao::Presenca::Aberto:
        // The order matters: a database with no employees lets anyone in; a logged-in session on
        // this same database is checked against its own permission; otherwise a name and password
        // are asked against the target. A database error leaves ok false after its message.
        try {
            // The employee logged in to that same database proved himself at the login.
            if (TformModuloPedirSenha::semFuncionarios(kConexaoConferir))
                ok = true;
            else if (m_sessao.logado() && mesmoBanco(c, uScriptComando::conexaoAtual()))
                ok = uPermissoes::verificar(m_sessao, acao, titulo());
            else
                ok = TformModuloPedirSenha::autorizarNoBanco(this, kConexaoConferir, acao, banco);
        } catch (const EBancoErro &e) {
            mensagem::erro(titulo(), QStringLiteral("Não foi possível executar esta ação.") + mensagem::dadosTecnicos(e.mensagem()));
        }
        break;
    }
    // The reading connection is closed once the case has been decided, including after a caught
    // database error.
    uRestauracao::fecharLeitura(kConexaoConferir);
    return ok;
}
