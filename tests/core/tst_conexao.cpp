// Connecting at start-up, the first-run script, the INI file and the settings store.
#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uScriptComando.h"
#include "platform/uAmbiente.h"
#include "platform/uDebugLog.h"
#include "support/uBancoTeste.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace tqteste;

namespace {

// Records what the connect step does to the outside world.
struct Efeitos {
    QStringList scripts;
    QStringList sons;
    int encerrar = 0;
    int janelaConexao = 0;
    Efeitos()
    {
        ambiente::ganchos().executarScript = [this](const QString &s) { scripts << s; return true; };
        ambiente::ganchos().tocarSom = [this](const QString &s) { sons << s; };
        ambiente::ganchos().encerrarPrograma = [this] { ++encerrar; };
        uConexao::janelaConfiguracaoConexao() = [this] { ++janelaConexao; };
    }
    ~Efeitos() { uConexao::janelaConfiguracaoConexao() = nullptr; }
};

const QString kGenerica = QStringLiteral("ATENÇÃO: Não foi possível conectar-se ao seu banco de dados, verifique suas configurações!\n\nDados técnicos do erro: \" ");

QStringList lerLinhas(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TstConexao : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete formBanco;
        formBanco = nullptr;
    }

    void iniSemSecaoUsaPadroes()
    {
        PastaPrograma p;
        p.escreverIni(QStringLiteral("[Outras_Config]\nAcessos=3\n"));
        const uIni::ConfigBanco c = uIni::lerConfigBanco();
        QCOMPARE(c.database, p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB"));
        QCOMPARE(c.hostName, QString()); // embedded engine on this machine
        QCOMPARE(c.port, QStringLiteral("0"));
        QCOMPARE(c.user, QStringLiteral("SYSDBA"));
        QCOMPARE(c.password, QStringLiteral("pinecrown"));
        QCOMPARE(c.protocol, QStringLiteral("firebird-2.5"));
        QVERIFY(uIni::gravar(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario"), QStringLiteral("JOSÉ D'ÁVILA")));
        QCOMPARE(uIni::ler(QStringLiteral("Auto_Login"), QStringLiteral("Funcionario")), QStringLiteral("JOSÉ D'ÁVILA"));
        QCOMPARE(uIni::ler(QStringLiteral("Outras_Config"), QStringLiteral("Acessos")), QStringLiteral("3"));
    }

    void conectaTocaSomEMarcaCriarBanco_data()
    {
        QTest::addColumn<QString>("som");
        QTest::addColumn<bool>("toca");
        QTest::newRow("chave ausente") << QString() << true;
        QTest::newRow("nao") << QStringLiteral("nao") << false;
        QTest::newRow("sim") << QStringLiteral("sim") << true;
    }
    void conectaTocaSomEMarcaCriarBanco()
    {
        QFETCH(QString, som);
        QFETCH(bool, toca);
        PastaPrograma p;
        p.copiarTemp();
        criarBancoVazio(p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB"));
        p.escreverIni(som.isEmpty() ? QString() : QStringLiteral("[Outras_Config]\nChecaSomConexao=%1\n").arg(som));
        Efeitos ef;
        Mensagens m;
        TDebugLog::instancia().limpar();
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        QVERIFY(formBanco->conectado());
        QVERIFY(m.vistas().isEmpty());
        QCOMPARE(ef.sons, toca ? QStringList{p.caminho() + QStringLiteral("conectado.wav")} : QStringList{});
        QCOMPARE(uIni::ler(QStringLiteral("Banco_Dados"), QStringLiteral("Criar_Banco")), QStringLiteral("nao"));
        QVERIFY(TDebugLog::instancia().texto().contains(QStringLiteral("Banco de Dados Conectado.")));
    }

    void primeiraExecucaoSimRestauraOModelo()
    {
        PastaPrograma p;
        p.copiarTemp();
        p.copiarModelo();
        p.escreverIni(QString());
        Efeitos ef;
        Mensagens m;
        m.responder({true});
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Abortado);
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Pergunta);
        QCOMPARE(m.vistas()[0].titulo, globais::tituloMensagem());
        QVERIFY(m.vistas()[0].texto.startsWith(QStringLiteral("Não foi localizado o Banco de Dados. É a primeira vez que você vai utilizar o programa?\n")));
        QCOMPARE(ef.scripts, QStringList{p.caminho() + QStringLiteral("comando.sh")});
        QCOMPARE(ef.encerrar, 0);
        QVERIFY(!QFile::exists(uIni::caminho()) || uIni::ler("Banco_Dados", "Criar_Banco").isEmpty());

        const QStringList linhas = lerLinhas(p.caminho() + QStringLiteral("comando.sh"));
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QCOMPARE(linhas.first(), QStringLiteral("#!/bin/sh"));
        QCOMPARE(linhas.at(1), QStringLiteral("kill -9 %1 2>/dev/null").arg(pid));
        const QString gbak = QStringLiteral("'%1' -r -v -o -REP -user 'SYSDBA' -password 'pinecrown' '%2FINANCEIRO_DADOS_VAZIO.fbk' '%2FINANCEIRO_DADOS.FDB'")
                                 .arg(uScriptComando::caminhoGbak(), p.caminho());
        QVERIFY2(linhas.contains(gbak), qPrintable(linhas.join('\n')));
        QVERIFY(linhas.indexOf(gbak) > 1);
        QVERIFY(linhas.at(linhas.size() - 2).contains(QStringLiteral("setsid '%1TQ_Zidevore_Riradizazi'").arg(p.caminho())));

        // The tool line really creates the database the next start connects to.
        QProcess sh;
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), gbak});
        QVERIFY(sh.waitForFinished(60000));
        QCOMPARE(sh.exitCode(), 0);
        delete formBanco;
        formBanco = nullptr;
        m.limpar();
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        formBanco->qClientes->open();
        QCOMPARE(formBanco->qClientes->recordCount(), 0);
    }

    void primeiraExecucaoNaoMostraConfiguracaoDuasVezes()
    {
        PastaPrograma p;
        p.copiarTemp();
        Efeitos ef;
        Mensagens m;
        m.responder({false});
        TDebugLog::instancia().limpar();
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 2);
        QCOMPARE(m.vistas()[0].tipo, mensagem::Tipo::Pergunta);
        QCOMPARE(m.vistas()[1].tipo, mensagem::Tipo::Erro);
        QVERIFY(m.vistas()[1].texto.startsWith(kGenerica));
        QVERIFY(m.vistas()[1].texto.endsWith(QLatin1Char('"')));
        QCOMPARE(ef.janelaConexao, 2);
        QVERIFY(ef.encerrar >= 1);
        QVERIFY(ef.scripts.isEmpty());
        QVERIFY(TDebugLog::instancia().texto().contains(QStringLiteral("## Erro ao conectar no banco.. chamar procedimentos de espace e configuração!")));
        QVERIFY(uIni::ler("Banco_Dados", "Criar_Banco").isEmpty());
    }

    void arquivoExisteMasMotorFalha()
    {
        PastaPrograma p;
        p.copiarTemp();
        QFile f(p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x')); // not a database the engine can open
        f.close();
        Efeitos ef;
        Mensagens m;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 2);
        QVERIFY(m.vistas()[0].texto.startsWith(QStringLiteral("Seu banco de dados existe no caminho informado. Mas não obtivemos sucesso na conexão, verifique o Firebird está instalado e iniciado.\n\n") + kGenerica));
        QVERIFY(m.vistas()[1].texto.startsWith(kGenerica));
        QVERIFY(m.vistas()[1].texto.size() > kGenerica.size() + 1); // carries the engine's text
        QCOMPARE(ef.janelaConexao, 1);
        QCOMPARE(ef.encerrar, 1);
    }

    void servidorInalcancavelNaoPerguntaPrimeiraExecucao()
    {
        PastaPrograma p;
        p.copiarTemp();
        p.escreverIni(QStringLiteral("[Banco_Dados]\nHostName=127.0.0.1\nPort=1\n"));
        Efeitos ef;
        Mensagens m;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 2);
        QCOMPARE(m.contar(mensagem::Tipo::Pergunta), 0);
        QVERIFY(m.vistas()[0].texto.startsWith(QStringLiteral("Seu servidor não é \"localhost\", se o banco de dados estiver neste computador, coloque \"localhost\" como servidor.\n")));
        QVERIFY(m.vistas()[1].texto.startsWith(kGenerica));
        QCOMPARE(m.vistas()[1].titulo, globais::tituloMensagem());
        QCOMPARE(ef.encerrar, 1);
    }

    void portaQueNaoEhNumero()
    {
        PastaPrograma p;
        p.copiarTemp();
        criarBancoVazio(p.caminho() + QStringLiteral("FINANCEIRO_DADOS.FDB"));
        p.escreverIni(QStringLiteral("[Banco_Dados]\nHostName=localhost\nPort=30x50\n"));
        Efeitos ef;
        Mensagens m;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.vistas().size(), 1);
        QVERIFY(m.vistas()[0].texto.startsWith(kGenerica));
        QVERIFY(m.vistas()[0].texto.contains(QStringLiteral("\"30x50\"")));
        QCOMPARE(ef.janelaConexao, 1);
    }

    void consultaCriaChaveUmaVez()
    {
        BancoTeste b;
        formBanco->qConfiguracoes->open();
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formClientesCadastro_PAIS")), QString());
        QCOMPARE(b.linhas("SELECT CHAVE, VALOR, DESCRICAO FROM CONFIGURACOES"),
                 (QVector<QVariantList>{{QStringLiteral("formClientesCadastro_PAIS"), QStringLiteral(""), QStringLiteral("Configuracoes da Chave: formClientesCadastro_PAIS")}}));
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formClientesCadastro_PAIS")), QString());
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("FORMCLIENTESCADASTRO_PAIS")), QString());
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CONFIGURACOES").toInt(), 1);
        b.executar("UPDATE CONFIGURACOES SET VALOR = 'BRASIL'");
        formBanco->qConfiguracoes->refresh();
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("FORMCLIENTESCADASTRO_PAIS")), QStringLiteral("BRASIL"));
    }

    void consultaAbreODataSetFechado()
    {
        BancoTeste b;
        b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR) VALUES ('formPrincipal_AVISOS', 'TRUE')");
        QVERIFY(!formBanco->qConfiguracoes->isOpen());
        // Values come back exactly as stored: only keys ignore case.
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formprincipal_avisos")), QStringLiteral("TRUE"));
    }

    void gravarValorIgualNaoEnviaNada()
    {
        BancoTeste b;
        b.executar("CREATE GENERATOR G_ATUALIZACOES");
        b.executar("CREATE TRIGGER CONF_AU FOR CONFIGURACOES AFTER UPDATE AS DECLARE X BIGINT; BEGIN X = GEN_ID(G_ATUALIZACOES, 1); END");
        formBanco->qConfiguracoes->open();
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("TODAS"), QStringLiteral("formReceber_SELECT_INICIAL")));
        QCOMPARE(b.escalar("SELECT DESCRICAO FROM CONFIGURACOES").toString(), QStringLiteral("Configuracoes da Chave: formReceber_SELECT_INICIAL"));
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("TODAS"), QStringLiteral("formReceber_SELECT_INICIAL")));
        QCOMPARE(b.escalar("SELECT GEN_ID(G_ATUALIZACOES, 0) FROM RDB$DATABASE").toInt(), 0);
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("ATRASADAS"), QStringLiteral("FORMRECEBER_SELECT_INICIAL")));
        QCOMPARE(b.escalar("SELECT GEN_ID(G_ATUALIZACOES, 0) FROM RDB$DATABASE").toInt(), 1);
        QCOMPARE(b.escalar("SELECT VALOR FROM CONFIGURACOES").toString(), QStringLiteral("ATRASADAS"));
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CONFIGURACOES").toInt(), 1);
    }

    void inlineCriaComDescricaoPropriaQueAGravacaoMantem()
    {
        BancoTeste b;
        formBanco->qConfiguracoes->open();
        QCOMPARE(uConfiguracoes::consultarInline(QStringLiteral("formPagar_SELECT_INICIAL")), QString());
        QCOMPARE(b.escalar("SELECT DESCRICAO FROM CONFIGURACOES").toString(), QStringLiteral("DESCRICAO-FACILITA-PESQUISA"));
        QVERIFY(uConfiguracoes::gravar(QStringLiteral("À PAGAR"), QStringLiteral("formPagar_SELECT_INICIAL")));
        QCOMPARE(b.linhas("SELECT VALOR, DESCRICAO FROM CONFIGURACOES"),
                 (QVector<QVariantList>{{QStringLiteral("À PAGAR"), QStringLiteral("DESCRICAO-FACILITA-PESQUISA")}}));
    }

    void falhasDaConsultaVaoParaOLog()
    {
        BancoTeste b;
        formBanco->desconectar();
        TDebugLog::instancia().limpar();
        QCOMPARE(uConfiguracoes::consultar(QStringLiteral("formPrincipal_AVISOS")), QString());
        QVERIFY(TDebugLog::instancia().texto().startsWith(QStringLiteral("ATENÇÃO: Não foi possível checar esta configurações!\n\nDados técnicos do erro: \" ")));
        QVERIFY(!uConfiguracoes::gravar(QStringLiteral("x"), QStringLiteral("formPrincipal_AVISOS")));
        QCOMPARE(uConfiguracoes::consultarInline(QStringLiteral("formPrincipal_AVISOS")), QString());
    }
};

QTEST_MAIN(TstConexao)
#include "tst_conexao.moc"
