// The database's version and its upgrade at connection: a database holding only the
// first version's tables, with rows, is copied and brought up to date, and every
// window opens on it; opening it again changes nothing; a database of an earlier build
// takes what it lacks; a newer or foreign one is refused untouched; a step that fails
// puts the copy back.
#include "contas/uTotais.h"
#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uRestauracao.h"
#include "core/uScriptComando.h"
#include "core/uVersaoBanco.h"
#include "dados/uDataSet.h"
#include "dados/uPermissoesDados.h"
#include "dados/uSenhas.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTest>

using namespace tqteste;

namespace {

// Replaces the fixture's database with an empty one holding the first version's tables.
void bancoDaPrimeiraVersao(BancoTeste &b)
{
    formBanco->desconectar();
    QFile::remove(b.arquivoBanco());
    const QString script = b.pasta().caminho() + QStringLiteral("criar.sql");
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'pinecrown' PAGE_SIZE 8192 "
                           "DEFAULT CHARACTER SET UTF8;\nCOMMIT;\n")
                .arg(b.arquivoBanco())
                .toUtf8());
    f.close();
    QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        isql = QStringLiteral("isql");
    const ResultadoFerramenta r = executarFerramenta(isql, {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), script}, 60000);
    QVERIFY2(r.ok, qPrintable(r.descricao));
    formBanco->conectar();
    uVersaoBanco::aplicar(formBanco->Banco(), 0, 1);
}

// A few rows as a shop of the first version has them.
void linhasDeUmaLoja(BancoTeste &b)
{
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (1, 'ADMINISTRADOR', 'S', 1)");
    b.executar("INSERT INTO CLIENTES (CLI_NOME, CLI_STATUS) VALUES ('ANA SOUZA', 1)");
    b.executar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
               "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) VALUES ('VENDAS', '1/1', 'NF1', 1, '2015-01-10', '09:00', "
               "'2015-02-10', 100, 0)");
    b.executar("INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_DT_VENCIMENTO, "
               "PAG_VR_TOTAL, PAG_VR_PAGO) VALUES ('ALUGUEL', '1/1', 'A1', '2015-01-10', '09:00', '2015-02-10', 900, 0)");
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', '2015-01-05', 500, 500)");
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_SAIDA, CAIXA_VATUAL) VALUES ('LUZ', '2015-01-20', 50, 450)");
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('VENDAS', '2015-03-02', 10, 460)");
}

int copias(const QString &pasta)
{
    return QDir(pasta + QStringLiteral("backups")).entryList({QStringLiteral("*_antes_da_atualizacao_*")}, QDir::Files).size();
}

struct Encerrar {
    int vezes = 0;
    Encerrar() { ambiente::ganchos().encerrarPrograma = [this] { ++vezes; }; }
    ~Encerrar() { ambiente::restaurar(); }
};

// The database's shape: every table, column, index and trigger, for "nothing changed".
QStringList forma(BancoTeste &b)
{
    QStringList r;
    for (const auto &l : b.linhas("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                  "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"))
        r << l[0].toString();
    for (const auto &l : b.linhas("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"))
        r << l[0].toString();
    for (const auto &l : b.linhas("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"))
        r << l[0].toString();
    return r;
}

} // namespace

class TstVersao : public QObject
{
    Q_OBJECT

private slots:
    // Statements are split at the terminator in force, outside quotes and comments.
    void instrucoesDoScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("simples") << "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);"
                                 << QStringList{"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"};
        QTest::newRow("ponto e vírgula em texto e comentário")
            << "/* a; b */ INSERT INTO A VALUES ('x;y');\n-- c;\nSELECT 1 FROM RDB$DATABASE;"
            << QStringList{"/* a; b */ INSERT INTO A VALUES ('x;y')", "-- c;\nSELECT 1 FROM RDB$DATABASE"};
        QTest::newRow("set term")
            << "SET TERM ^ ;\nCREATE TRIGGER T FOR A AS BEGIN X = 1; END^\nSET TERM ; ^\nCOMMENT ON TABLE A IS 'z';"
            << QStringList{"CREATE TRIGGER T FOR A AS BEGIN X = 1; END", "COMMENT ON TABLE A IS 'z'"};
        QTest::newRow("sem terminador no fim") << "SELECT 1 FROM RDB$DATABASE" << QStringList{"SELECT 1 FROM RDB$DATABASE"};
    }
    void instrucoesDoScript()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, esperadas);
        QCOMPARE(uVersaoBanco::instrucoes(script), esperadas);
    }

    // The template is at the program's version.
    void modeloNaVersaoDoPrograma()
    {
        BancoTeste b;
        QCOMPARE(uVersaoBanco::versao(formBanco->Banco()), uVersaoBanco::versaoPrograma());
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM ESQUEMA_VERSAO").toInt(), 1);
    }

    // The first version's tables with rows: copied, brought up to date, the kept lists
    // filled from the rows; every window opens; a second connection changes nothing.
    void primeiraVersaoAtualizadaAoConectar()
    {
        BancoTeste b;
        const QStringList atual = forma(b);
        bancoDaPrimeiraVersao(b);
        linhasDeUmaLoja(b);
        QCOMPARE(uVersaoBanco::versao(formBanco->Banco()), 1);
        QVERIFY(forma(b) != atual);

        Mensagens m;
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        QCOMPARE(m.contar(mensagem::Tipo::Erro), 0);
        QCOMPARE(e.vezes, 0);
        QCOMPARE(uVersaoBanco::versao(formBanco->Banco()), uVersaoBanco::versaoPrograma());
        QCOMPARE(copias(b.pasta().caminho()), 1);
        QCOMPARE(forma(b), atual);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CONTAS_USADAS").toInt(), 5);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CONTAS_USADAS WHERE CU_TABELA = 'CAIXA'").toInt(), 3);
        const auto meses = b.linhas("SELECT CM_MES, CM_MAIOR - CM_MENOR FROM CAIXA_MESES ORDER BY CM_MES");
        QCOMPARE(meses.size(), 2);
        QCOMPARE(meses[0][0].toInt(), 201501);
        QCOMPARE(meses[0][1].toInt(), 1);
        QCOMPARE(meses[1][0].toInt(), 201503);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 3);
        // The totals the charts and notices read are built from the rows it held.
        QCOMPARE(b.linhas("SELECT CD_DIA, CD_ENTRADA, CD_SAIDA FROM CAIXA_DIAS ORDER BY CD_DIA"),
                 (QVector<QVariantList>{{QDate(2015, 1, 5), 500.0, 0.0}, {QDate(2015, 1, 20), 0.0, 50.0},
                                        {QDate(2015, 3, 2), 10.0, 0.0}}));
        QCOMPARE(b.linhas("SELECT CV_TABELA, CV_VENCIMENTO, CV_PARCELAS, CV_ABERTO FROM CONTAS_VENCIMENTOS ORDER BY 1"),
                 (QVector<QVariantList>{{"PAGAR", QDate(2015, 2, 10), 1, 900.0}, {"RECEBER", QDate(2015, 2, 10), 1, 100.0}}));
        QCOMPARE(b.escalar("SELECT SUM(RAC_ABERTO) FROM RECEBER_ABERTO_CLIENTE WHERE RAC_CLIENTE = 1").toDouble(), 100.0);
        QVERIFY(uTotais::conferir(formBanco->Banco()).isEmpty());

        // Every window opens on it, with no error.
        b.pasta().copiarDesenhos();
        formBanco->qConfiguracoes->open();
        QStringList abertas;
        instalarManipuladorModal([&](QDialog *d) {
            abertas << d->objectName();
            return 0;
        });
        for (const QString &item : uLancadores::itens()) {
            if (item == QLatin1String("configConexao") || item == QLatin1String("MenuBackup"))
                continue; // they write scripts that end the program
            uLancadores::lancador(item)(nullptr, sessao());
        }
        instalarManipuladorModal({});
        QVERIFY2(abertas.size() >= 15, qPrintable(abertas.join(',')));
        QVERIFY2(m.contar(mensagem::Tipo::Erro) == 0, qPrintable(m.textos().join('\n')));

        // Again: nothing to do, no copy.
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        QCOMPARE(copias(b.pasta().caminho()), 1);
        QCOMPARE(forma(b), atual);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CONTAS_USADAS").toInt(), 5);
    }

    // A database of an earlier build holds most of the second version without knowing
    // its version: it takes the rest and keeps its rows.
    void bancoDeUmaVersaoAnteriorDoPrograma()
    {
        BancoTeste b;
        const QStringList atual = forma(b);
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', '2020-01-05', 5, 5)");
        b.executar("DROP TABLE ESQUEMA_VERSAO");
        b.executar("DROP INDEX IX_CLIENTES_CIDADE");
        Mensagens m;
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        QCOMPARE(m.contar(mensagem::Tipo::Erro), 0);
        QCOMPARE(forma(b), atual);
        QCOMPARE(uVersaoBanco::versao(formBanco->Banco()), uVersaoBanco::versaoPrograma());
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA_MESES").toInt(), 1);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CONTAS_USADAS").toInt(), 1);
    }

    // Refused with a message, nothing changed and no copy made.
    void recusadosSemAlterar_data()
    {
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<QString>("trecho");
        QTest::newRow("versão mais nova") << QStringList{"UPDATE ESQUEMA_VERSAO SET EV_VERSAO = 99"}
                                          << "versão mais nova do programa (versão 99";
        QTest::newRow("banco de outro programa")
            << QStringList{"DROP TRIGGER CAIXA_MESES_AIU", "DROP TRIGGER CAIXA_CONTAS", "DROP TRIGGER CAIXA_BI",
                           "DROP TRIGGER CAIXA_ORIGEM_AD", "DROP PROCEDURE CAIXA_REFAZER_SALDOS", "DROP PROCEDURE CAIXA_CADEIA", "DROP PROCEDURE CAIXA_SALDO_ANTES",
                           "DROP PROCEDURE CAIXA_PRIMEIRA_QUEBRA", "DROP TRIGGER CAIXA_TOTAIS",
                           "DROP PROCEDURE TOTAIS_REFAZER", "DROP PROCEDURE TOTAIS_CAIXA_DIA",
                           "DROP TABLE CAIXA", "DROP TABLE ESQUEMA_VERSAO"}
            << "não é um banco de dados deste programa";
        // Said as found, not as "none of the program's tables".
        QTest::newRow("versão que não é número")
            << QStringList{"DROP TABLE ESQUEMA_VERSAO", "CREATE TABLE ESQUEMA_VERSAO (EV_VERSAO VARCHAR(20), EV_ATUALIZADO TIMESTAMP)",
                           "INSERT INTO ESQUEMA_VERSAO (EV_VERSAO) VALUES ('nove')"}
            << "A tabela ESQUEMA_VERSAO guarda \"nove\", que não é um número de versão deste programa.";
    }
    void recusadosSemAlterar()
    {
        QFETCH(QStringList, preparo);
        QFETCH(QString, trecho);
        BancoTeste b;
        for (const QString &sql : preparo)
            b.executar(sql);
        const QStringList antes = forma(b);
        Mensagens m;
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(e.vezes, 1);
        QCOMPARE(m.contar(mensagem::Tipo::Erro), 1);
        QVERIFY2(m.textos().first().contains(trecho), qPrintable(m.textos().first()));
        QVERIFY(m.textos().first().contains(QStringLiteral("Nada foi alterado")));
        QCOMPARE(copias(b.pasta().caminho()), 0);
        formBanco->conectar();
        QCOMPARE(forma(b), antes);
    }

    // A shop of the previous version keeps passwords as typed and MD5 permission tokens. The
    // upgrade hashes every password (each employee logs in, through the login window, with the
    // password he had), keys the tokens with the database's own secret (what was granted stays
    // granted; a token made the old way afterwards grants nothing), and a backup made after it
    // holds no password as typed.
    void senhasEChavesConvertidas()
    {
        BancoTeste b;
        bancoDaPrimeiraVersao(b);
        // The version before passwords were hashed (later steps run after it too).
        int anterior = 0;
        for (const uVersaoBanco::Passo &p : uVersaoBanco::passos())
            if (p.arquivo.contains(QLatin1String("senhas")))
                anterior = p.versao - 1;
        QVERIFY(anterior > 0);
        uVersaoBanco::aplicar(formBanco->Banco(), 1, anterior);
        QCOMPARE(uVersaoBanco::versao(formBanco->Banco()), anterior);
        const QStringList senhas{QStringLiteral("486"), QStringLiteral("ZEBRA-7781-QUARTZO"), QStringLiteral("P@SSAROVERDE9923")};
        const QStringList nomes{QStringLiteral("FUNCIONARIO PADRAO"), QStringLiteral("ANA"), QStringLiteral("BETO")};
        for (int i = 0; i < 3; ++i)
            b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (?, ?, ?, 1)",
                       {i + 1, nomes.at(i), senhas.at(i)});
        for (const char *k : {"CadastrarClientes", "ExcluirClientes"})
            b.executar("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (2, ?, ?)",
                       {QLatin1String(k), uPermissoes::tokenAntigo(2, QLatin1String(k))});
        // Beto's row was forged from Ana's: it granted nothing before and grants nothing after.
        b.executar("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (3, 'ExcluirClientes', ?)",
                   {uPermissoes::tokenAntigo(2, QStringLiteral("ExcluirClientes"))});

        Mensagens m;
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        QVERIFY2(m.contar(mensagem::Tipo::Erro) == 0, qPrintable(m.textos().join('\n')));
        QCOMPARE(uVersaoBanco::versao(formBanco->Banco()), uVersaoBanco::versaoPrograma());
        for (const QVariantList &l : b.linhas("SELECT FUN_SENHA FROM FUNCIONARIOS"))
            QVERIFY2(uSenhas::ehResumo(l.at(0).toString()), qPrintable(l.at(0).toString()));
        for (int i = 0; i < 3; ++i) {
            const std::optional<TSessao> s = entrar(nomes.at(i), senhas.at(i));
            QVERIFY2(s && s->usuario() == i + 1, qPrintable(nomes.at(i)));
            QVERIFY(!entrar(nomes.at(i), senhas.at(i) + QLatin1Char('X')));
        }
        const QString c = formBanco->Banco();
        QVERIFY(uPermissoes::funcionarioTem(2, QStringLiteral("CadastrarClientes"), c));
        QVERIFY(uPermissoes::funcionarioTem(2, QStringLiteral("ExcluirClientes"), c));
        QVERIFY(!uPermissoes::funcionarioTem(3, QStringLiteral("ExcluirClientes"), c));
        QVERIFY(!uPermissoes::funcionarioTem(2, QStringLiteral("PesquisarClientes"), c));
        // Whoever can write the table but knows no secret makes no key.
        b.executar("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (3, 'PesquisarClientes', ?)",
                   {uPermissoes::tokenAntigo(3, QStringLiteral("PesquisarClientes"))});
        QVERIFY(!uPermissoes::funcionarioTem(3, QStringLiteral("PesquisarClientes"), c));

        // A backup made now, read as the strings program reads it.
        const QString copia = b.pasta().caminho() + QStringLiteral("depois.fbk");
        formBanco->desconectar();
        const ResultadoFerramenta g = executarFerramenta(QStringLiteral("gbak"), {QStringLiteral("-b"), QStringLiteral("-user"),
                                                          QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                                          QStringLiteral("pinecrown"), b.arquivoBanco(), copia}, 120000);
        formBanco->conectar();
        QVERIFY2(g.ok, qPrintable(g.descricao));
        for (const QString &arquivo : {copia, b.arquivoBanco()}) {
            const ResultadoFerramenta t = executarFerramenta(QStringLiteral("strings"), {arquivo}, 60000);
            QVERIFY2(t.ok, qPrintable(t.descricao));
            for (const QString &senha : senhas.mid(1))
                QVERIFY2(!t.saida.contains(senha.toUtf8()), qPrintable(arquivo + QStringLiteral(": ") + senha));
        }
    }

    // A step the database cannot take (a table of the same name and other columns stands
    // in the way): the copy is put back and the message names the step.
    void etapaQueFalhaDevolveOBanco()
    {
        BancoTeste b;
        bancoDaPrimeiraVersao(b);
        linhasDeUmaLoja(b);
        b.executar("CREATE TABLE CAIXA_MESES (OUTRA INTEGER)");
        b.executar("INSERT INTO CAIXA_MESES (OUTRA) VALUES (7)");
        const QStringList antes = forma(b);
        Mensagens m;
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.contar(mensagem::Tipo::Erro), 1);
        const QString t = m.textos().first();
        QVERIFY2(t.contains(QStringLiteral("Não foi possível atualizar o banco de dados da versão 1 para a")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("Etapa 2")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("voltou a ser como era")), qPrintable(t));
        formBanco->conectar();
        QCOMPARE(forma(b), antes);
        QCOMPARE(uVersaoBanco::versao(formBanco->Banco()), 1);
        QCOMPARE(b.escalar("SELECT OUTRA FROM CAIXA_MESES").toInt(), 7);
        QCOMPARE(b.escalar("SELECT COUNT(*) FROM CAIXA").toInt(), 3);
    }

    // The last step fails when its rows are committed (a commit trigger refuses them, as a full
    // disk refuses them): the driver is left with a transaction it cannot end, so the engine
    // keeps the file. The copy is restored beside the database and swapped in only when
    // nothing holds the file; the database comes back whole, rows and all.
    void etapaQueFalhaAoGravarDevolveOBanco_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::newRow("motor embutido") << false;
        QTest::newRow("servidor") << true;
    }
    void etapaQueFalhaAoGravarDevolveOBanco()
    {
        QFETCH(bool, servidor);
        if (servidor && hostServidor().isEmpty()) {
            if (servidorExigido())
                QFAIL("TQ_EXIGIR_SERVIDOR=1 e o servidor de teste não está disponível");
            QSKIP("sem o servidor Firebird de teste (TQ_FB_HOST)");
        }
        const int anterior = uVersaoBanco::versaoPrograma() - 1;
        BancoTeste b(servidor);
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', '2020-01-05', 5, 5)");
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_SAIDA, CAIXA_VATUAL) VALUES ('LUZ', '2020-01-06', 2, 3)");
        b.executar("UPDATE ESQUEMA_VERSAO SET EV_VERSAO = ?", {anterior});
        b.executar("CREATE EXCEPTION E_RECUSA_NO_COMMIT 'recusado ao gravar'");
        b.executar(QStringLiteral("CREATE TRIGGER RECUSA_NO_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                                  "IF (EXISTS (SELECT 1 FROM ESQUEMA_VERSAO WHERE EV_VERSAO = %1)) THEN "
                                  "EXCEPTION E_RECUSA_NO_COMMIT; END")
                       .arg(uVersaoBanco::versaoPrograma()));
        const QStringList antes = forma(b);
        const qint64 tamanho = QFileInfo(b.arquivoBanco()).size();
        QVERIFY(tamanho > 0);
        Mensagens m;
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.contar(mensagem::Tipo::Erro), 1);
        const QString t = m.textos().first();
        QVERIFY2(t.contains(QStringLiteral("recusado ao gravar")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("voltou a ser como era")), qPrintable(t));
        // Nothing is left beside it: neither the new file nor the old one's second name.
        const QFileInfo vivo(b.arquivoBanco());
        QCOMPARE(QDir(vivo.absolutePath()).entryList({vivo.completeBaseName() + QStringLiteral("_*")}, QDir::Files),
                 QStringList());
        formBanco->conectar();
        QCOMPARE(uVersaoBanco::versao(formBanco->Banco()), anterior);
        QCOMPARE(forma(b), antes);
        QCOMPARE(b.escalar("SELECT SUM(CAIXA_ENTRADA - CAIXA_SAIDA) FROM CAIXA").toDouble(), 3.0);
    }

    // gbak on a full disk asks at its console to reopen the file: with no standard input it reads
    // an end at once and fails, the start is not held, and the message names the full disk.
    void copiaComDiscoCheioNaoEspera()
    {
        BancoTeste b;
        b.executar("UPDATE ESQUEMA_VERSAO SET EV_VERSAO = ?", {uVersaoBanco::versaoPrograma() - 1});
        QFile f(b.pasta().caminho() + QStringLiteral("gbak"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/bash\n"
                "printf '%s\\n%s\\n' 'gbak: ERROR:I/O error during \"write\" operation for file' "
                "'gbak: ERROR:    No space left on device'\n"
                "printf '%s' 'Press return to reopen that file, or type a new name followed by return to open a different file.'\n"
                "if read -t 5 x; then echo 'leu uma resposta'; exit 3; fi\n"
                "[ $? -gt 128 ] && { echo 'ficou esperando a resposta'; exit 4; }\n"
                "exit 1\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        Mensagens m;
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Encerrar);
        QCOMPARE(m.contar(mensagem::Tipo::Erro), 1);
        const QString t = m.textos().first();
        QVERIFY2(t.contains(QStringLiteral("ficou cheio durante a cópia")), qPrintable(t));
        QVERIFY2(!t.contains(QStringLiteral("esperando")) && !t.contains(QStringLiteral("leu uma resposta")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Nada foi alterado no banco de dados")));
        QCOMPARE(copias(b.pasta().caminho()), 0);
    }

    // A disk without room for the database is named before any copy starts.
    void espacoConferidoAntesDaCopia()
    {
        const QString pasta = QDir::tempPath();
        const qint64 livre = QStorageInfo(pasta).bytesAvailable();
        QVERIFY(livre > 0);
        QVERIFY(uRestauracao::faltaDeEspaco(pasta, 1024).isEmpty());
        const QString t = uRestauracao::faltaDeEspaco(pasta, livre + 1024LL * 1024 * 1024);
        QVERIFY2(t.contains(QStringLiteral("está cheio")) && t.contains(pasta), qPrintable(t));
    }

    // A database file nobody may write is refused as read-only, not as a missing Firebird.
    void arquivoSomenteLeitura()
    {
        BancoTeste b;
        formBanco->desconectar();
        // Immutable, so that even the administrator cannot write it (a plain mode would not stop root).
        const ResultadoFerramenta r = executarFerramenta(QStringLiteral("chattr"), {QStringLiteral("+i"), b.arquivoBanco()}, 10000);
        if (!r.ok)
            QSKIP("chattr +i não é possível nesta pasta");
        struct Soltar {
            QString f;
            ~Soltar() { executarFerramenta(QStringLiteral("chattr"), {QStringLiteral("-i"), f}, 10000); }
        } soltar{b.arquivoBanco()};
        Mensagens m;
        Encerrar e;
        QStringList janelas;
        instalarManipuladorModal([&](QDialog *d) {
            janelas << d->objectName();
            return 0;
        });
        const uConexao::Resultado resultado = uConexao::conectarBanco();
        instalarManipuladorModal({});
        QCOMPARE(resultado, uConexao::Resultado::Encerrar);
        // Nothing in the connection's settings is wrong: no settings window.
        QCOMPARE(janelas, QStringList());
        QCOMPARE(e.vezes, 1);
        QCOMPARE(m.contar(mensagem::Tipo::Erro), 1);
        const QString t = m.textos().first();
        QVERIFY2(t.contains(QStringLiteral("é somente leitura")), qPrintable(t));
        QVERIFY2(!t.contains(QStringLiteral("Firebird está instalado")), qPrintable(t));
    }

    // Copies of every kind the program makes before changing the database: the newest ten stay.
    void copiasPodadas()
    {
        BancoTeste b;
        const QString pasta = b.pasta().caminho() + QStringLiteral("backups/");
        QDir().mkpath(pasta);
        const QString prefixo = uScriptComando::nomeBase() + QStringLiteral("_antes_de_corrigir_saldos_");
        for (int i = 0; i < 12; ++i) {
            QFile f(pasta + prefixo + QStringLiteral("2020_01_%1_10_00_00.fbk").arg(i + 10));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile outro(pasta + uScriptComando::nomeBase() + QStringLiteral("_antes_da_atualizacao_2019_01_01_10_00_00.fbk"));
        QVERIFY(outro.open(QIODevice::WriteOnly));
        outro.close();
        QString copia, erro;
        QVERIFY2(uVersaoBanco::copiaDeSeguranca(QStringLiteral("antes_de_corrigir_saldos"), &copia, &erro), qPrintable(erro));
        QStringList ficaram = QDir(pasta).entryList({prefixo + QStringLiteral("*")}, QDir::Files, QDir::Name);
        QCOMPARE(ficaram.size(), 10);
        QVERIFY(ficaram.contains(QFileInfo(copia).fileName()));
        QVERIFY(!ficaram.contains(prefixo + QStringLiteral("2020_01_12_10_00_00.fbk")));
        QVERIFY(ficaram.contains(prefixo + QStringLiteral("2020_01_13_10_00_00.fbk")));
        // Another kind's copies are counted apart.
        QVERIFY(outro.exists());
    }

    // A book the earlier program left with a break (a balance off the chain): right after the
    // upgrade the break is told, and correcting it is offered with a copy first; refused, the
    // balances stay as they were, for the person to correct later.
    // After an upgrade, the first one to log in hears of a break the earlier program left: the
    // correction is offered to whom holds the cash book's key, and done by the operation that
    // asks it; another employee is told who may correct it, and nothing is written.
    void quebraDeixadaPeloProgramaAnteriorOferecidaAposAtualizar_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<bool>("corrigir");
        QTest::newRow("corrige") << 1 << true;
        QTest::newRow("deixa para depois") << 1 << false;
        QTest::newRow("sem a chave do caixa") << 2 << true;
    }
    void quebraDeixadaPeloProgramaAnteriorOferecidaAposAtualizar()
    {
        QFETCH(int, usuario);
        QFETCH(bool, corrigir);
        BancoTeste b;
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', '2015-01-05', 500, 500)");
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_SAIDA, CAIXA_VATUAL) VALUES ('LUZ', '2015-01-20', 50, 633.35)");
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('VENDAS', '2015-03-02', 10, 643.35)");
        const qlonglong luz = b.escalar("SELECT CAIXA_CODIGO FROM CAIXA WHERE CAIXA_CONTA = 'LUZ'").toLongLong();
        b.executar("UPDATE ESQUEMA_VERSAO SET EV_VERSAO = ?", {uVersaoBanco::versaoPrograma() - 1});
        Mensagens m;
        m.responder({corrigir});
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        // No one is logged in yet: nothing is said or offered.
        QCOMPARE(m.textos(), QStringList());
        uVersaoBanco::conferirSaldosAposAtualizar(sessao(usuario));
        QCOMPARE(m.vistas().size() >= 1, true);
        const QString aviso = m.vistas().first().texto;
        QVERIFY2(aviso.contains(QStringLiteral("lançamento nº %1 (20/01/2015, conta \"LUZ\"): está gravado R$ 633,35, mas "
                                                "deveria ser R$ 450,00")
                                     .arg(luz)),
                 qPrintable(aviso));
        const bool pode = usuario == 1;
        QCOMPARE(m.contar(mensagem::Tipo::Pergunta), pode ? 1 : 0);
        if (!pode)
            QVERIFY2(aviso.contains(QStringLiteral("Quem tem a permissão")), qPrintable(aviso));
        const int copias = QDir(b.pasta().caminho() + QStringLiteral("backups"))
                               .entryList({QStringLiteral("*_antes_de_corrigir_saldos_*")}, QDir::Files)
                               .size();
        const auto saldos = b.linhas("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_CODIGO");
        if (pode && corrigir) {
            QCOMPARE(copias, 1);
            QCOMPARE(saldos, (QVector<QVariantList>{{500.0}, {450.0}, {460.0}}));
            QVERIFY(m.textos().last().startsWith(QStringLiteral("Saldos corrigidos a partir do lançamento nº %1").arg(luz)));
        } else {
            QCOMPARE(copias, 0);
            QCOMPARE(saldos, (QVector<QVariantList>{{500.0}, {633.35}, {643.35}}));
            QCOMPARE(m.textos().size(), 1);
        }
        // Told once: the next login, and the next connection, say nothing.
        m.limpar();
        uVersaoBanco::conferirSaldosAposAtualizar(sessao(1));
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        uVersaoBanco::conferirSaldosAposAtualizar(sessao(1));
        QCOMPARE(m.textos(), QStringList());
    }

    // A book the earlier program kept in the order rows were entered, with a row dated back: after
    // the upgrade the book runs in date order, so the check names the first row that order moves
    // and, accepted, brings it and the rest in line by date.
    void livroForaDaOrdemDasDatasAposAtualizar()
    {
        BancoTeste b;
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', '2015-01-05', '10:00', 500, 500)");
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('VENDAS', '2015-03-02', '10:00', 10, 510)");
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_SAIDA, CAIXA_VATUAL) VALUES ('LUZ', '2015-01-20', '10:00', 50, 460)");
        const qlonglong luz = b.escalar("SELECT CAIXA_CODIGO FROM CAIXA WHERE CAIXA_CONTA = 'LUZ'").toLongLong();
        b.executar("UPDATE ESQUEMA_VERSAO SET EV_VERSAO = ?", {uVersaoBanco::versaoPrograma() - 1});
        Mensagens m;
        m.responder({true});
        Encerrar e;
        QCOMPARE(uConexao::conectarBanco(), uConexao::Resultado::Conectado);
        uVersaoBanco::conferirSaldosAposAtualizar(sessao(1));
        QCOMPARE(m.contar(mensagem::Tipo::Pergunta), 1);
        const QString pergunta = m.vistas().first().texto;
        QVERIFY2(pergunta.contains(QStringLiteral("lançamento nº %1 (20/01/2015, conta \"LUZ\"): está gravado R$ 460,00, mas "
                                                  "deveria ser R$ 450,00")
                                       .arg(luz))
                     && pergunta.contains(QStringLiteral("ordem das datas")),
                 qPrintable(pergunta));
        QCOMPARE(b.linhas("SELECT CAIXA_VATUAL FROM CAIXA ORDER BY CAIXA_DATA, CAIXA_HORA, CAIXA_CODIGO"),
                 (QVector<QVariantList>{{500.0}, {450.0}, {460.0}}));
        QCOMPARE(quebraNaOrdemDasDatas(b), QString());
    }
};

QTEST_MAIN(TstVersao)
#include "tst_versao.moc"
