/*
 * Builds the benchmark databases, caches them on disk and points the program at them through the
 * global formBanco. gerar restores an empty template into a side file, runs SQL blocks into it and
 * renames it; a file kept from an earlier run is upgraded in place by atualizar, or rebuilt if it
 * is not a program database. abrirPrograma writes a program folder with its config and replaces
 * formBanco with a newly connected one. usarBase switches formBanco among the empty, small and
 * large shop databases and records each one's share of peak memory. executarPorBase runs the
 * benchmarks through Razoes, which prints each benchmark's times per database and their ratios.
 */
#include "gerador.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uVersaoBanco.h"
#include "dados/uDataSet.h"
#include "platform/uAmbiente.h"
#include "platform/uDataSource.h"
#include "platform/uGridModel.h"
#include "platform/uMensagem.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <array>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace gerador {

// TQ_BENCH_DADOS overrides the default folder. The folder is created on every call, which does
// nothing when it already exists.
QString pastaDados()
{
    QString p = qEnvironmentVariable("TQ_BENCH_DADOS");
    if (p.isEmpty())
        p = QStringLiteral("/tmp/tq-bench");
    QDir().mkpath(p);
    return p;
}

namespace {
// The generator's own connection to a database file; the caller removes it when done.
QSqlDatabase abrirGerador(const QString &arquivo)
{
    // Every generator connection uses the fixed name "gerador", so only one can be open at a time,
    // and the caller must remove it once its handles are gone.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("gerador"));
    db.setDatabaseName(arquivo);
    db.setUserName(QStringLiteral("SYSDBA"));
    // The UTF8 character set keeps accented text in the blocks as written.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open())
        qFatal("abrir: %s", qPrintable(db.lastError().text()));
    return db;
}

// A database kept from an earlier run is brought to this build's version by the program's own
// upgrade steps (tables, indexes, triggers, procedures), as a shop's database is at connection,
// so the windows are measured as a new database would run them. False when it is not one of
// the program's databases (a file left half made): it has to be generated again.
bool atualizar(const QString &arquivo)
{
    // Stays true unless the version read is zero or less.
    bool valido = true;
    {
        // The scope ends every QSqlDatabase handle before removeDatabase below, because Qt warns
        // when a connection is removed while a handle to it is still alive.
        QSqlDatabase db = abrirGerador(arquivo);
        const QString conexao = db.connectionName();
        try {
            const int v = uVersaoBanco::versao(conexao);
            const int programa = uVersaoBanco::versaoPrograma();
            // A file newer than this build cannot be downgraded, so the run stops instead of
            // measuring it.
            if (v > programa)
                qFatal("%s: feito por um programa mais novo (versão %d; esta conhece até a %d); apague-o ou use "
                       "outra pasta em TQ_BENCH_DADOS",
                       qPrintable(arquivo), v, programa);
            // A version of zero or less means the program's tables are missing, for example a file
            // left half made.
            valido = v > 0;
            if (valido && v < programa) {
                std::fprintf(stderr, "atualizando %s da versão %d para a %d ...\n", qPrintable(arquivo), v, programa);
                // Runs the program's own steps from version v up to programa, so an old cached
                // file ends up like a newly generated one.
                uVersaoBanco::aplicar(conexao, v, programa);
            }
        } catch (const EBancoErro &e) {
            qFatal("atualizar %s: %s", qPrintable(arquivo), qPrintable(e.mensagem()));
        }
        if (!valido)
            std::fprintf(stderr, "%s: sem as tabelas do programa, gerado de novo\n", qPrintable(arquivo));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gerador"));
    return valido;
}
} // namespace

// Restores the empty template to a fresh file and runs the blocks that fill it.
QString gerar(const QString &nome, const QStringList &blocos)
{
    const QString arquivo = pastaDados() + QLatin1Char('/') + nome;
    // A cached file is reused once it is upgraded. If it is not a valid database, it is deleted
    // and generated again.
    if (QFile::exists(arquivo)) {
        if (atualizar(arquivo))
            return arquivo;
        QFile::remove(arquivo);
    }
    // Generation writes to a side file, and only the rename at the end gives it the final name. An
    // interrupted run therefore leaves only a ".gerando" file, and the next call removes it.
    const QString parcial = arquivo + QStringLiteral(".gerando");
    QFile::remove(parcial);
    QProcess gbak;
    // gbak -r restores the empty template backup into the side file, and -o lets it overwrite.
    gbak.start(QStringLiteral("gbak"), {"-r", "-o", "-user", "SYSDBA", "-password", "pinecrown",
                                        QStringLiteral(TQ_PASTA_MODELO "/FINANCEIRO_DADOS_VAZIO.fbk"), parcial});
    // Waits with no time limit. A nonzero exit stops the process and prints gbak's error output.
    gbak.waitForFinished(-1);
    if (gbak.exitCode() != 0)
        qFatal("gbak: %s", gbak.readAllStandardError().constData());
    std::fprintf(stderr, "gerando %s ...\n", qPrintable(arquivo));
    {
        QSqlDatabase db = abrirGerador(parcial);
        // Each block runs in its own transaction and is committed before the next one starts. Any
        // SQL error stops the process, so a file is never renamed with some of its data missing.
        for (const QString &sql : blocos) {
            db.transaction();
            {
                QSqlQuery q(db);
                if (!q.exec(sql))
                    qFatal("gerar: %s", qPrintable(q.lastError().text()));
            }
            db.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gerador"));
    QFile::rename(parcial, arquivo);
    return arquivo;
}

// Copies the report design tree from the template folder into pasta/relatorios and keeps its
// subfolders. QFile::copy does not overwrite, so a file already at the destination is left as it
// was.
void copiarDesenhos(const QString &pasta)
{
    const QString origem = QStringLiteral(TQ_PASTA_MODELO "/relatorios");
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arq = it.next();
        const QString destino = pasta + QStringLiteral("/relatorios/") + QDir(origem).relativeFilePath(arq);
        QDir().mkpath(QFileInfo(destino).path());
        QFile::copy(arq, destino);
    }
}

double picoMemoriaMiB()
{
    // getrusage reports the process's peak resident size, which never goes down. On Linux
    // ru_maxrss is in KiB, so 204800 becomes 200 MiB.
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024.0;
}

// Fills a cash book with linhas rows and a running balance S, which adds MOD(I,7)*10 and subtracts
// MOD(I,5)*3 at each row. For I = 0, 1, 2 that gives 0, 7 and 21. Dates step evenly over ten years
// through the integer division I*3650/N.
QString bancoComCaixa(int linhas)
{
    // The count is ours, not user input.
    return gerar(QStringLiteral("caixa_%1.fdb").arg(linhas),
                 {QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER = %1; DECLARE S DOUBLE PRECISION = 0; "
                                 "DECLARE D DATE; BEGIN WHILE (I < N) DO BEGIN "
                                 "D = DATE '2016-12-01' + (I * 3650 / N); S = S + MOD(I, 7) * 10 - MOD(I, 5) * 3; "
                                 "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, "
                                 "CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VATUAL, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_OBS) "
                                 "VALUES ('VENDAS', 'DOC' || :I, :D, '10:00:00', 1, MOD(:I, 7) * 10, MOD(:I, 5) * 3, :S, "
                                 "'DINHEIRO', 1, IIF(MOD(:I, 20) = 0, 'LANCAMENTO ' || :I, NULL)); I = I + 1; END END")
                      .arg(linhas)});
}

// Adds 1,000 clients and then linhas installments. For example, I=3 goes to client 4, is received
// in full because MOD(3,3)=0, and is issued three days before 2026-12-01.
QString bancoComReceber(int linhas)
{
    // The count is ours, not user input.
    const char *blocos[] = {
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN "
            "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE, CLI_DOC_FIN) VALUES ('CLIENTE ' || :I, 'RECIFE', '123.456.789-09'); "
            "I = I + 1; END END",
            // Installments spread over ten years, a third received, a few with notes.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER = %1; DECLARE D DATE; BEGIN "
            "WHILE (I < N) DO BEGIN D = DATE '2026-12-01' - MOD(I, 3650); "
            "INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
            "REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO, REC_OBS) VALUES "
            "('VENDA ' || :I, CAST(MOD(:I, 12) + 1 AS VARCHAR(2)) || '/12', 'DOC' || :I, MOD(:I, 1000) + 1, :D, '10:30:00', "
            ":D + 30, 50.25, 100.50, IIF(MOD(:I, 3) = 0, 100.50, 0), 1, 5.03, "
            "IIF(MOD(:I, 10) = 0, 'Observação da parcela ' || :I, NULL)); I = I + 1; END END"};
    return gerar(QStringLiteral("receber_%1.fdb").arg(linhas),
                 {QString::fromUtf8(blocos[0]), QString::fromUtf8(blocos[1]).arg(linhas)});
}

QStringList blocosDaLoja(int linhas)
{
    // The count is ours, not user input.
    const char *blocos[] = {
        "INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (1, 'FUNCIONARIO PADRAO', 1)",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10000) DO BEGIN "
        "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE, CLI_DOC_FIN, CLI_NASCIMENTO, CLI_STATUS) VALUES "
        "('CLIENTE ' || :I, 'RECIFE', '123.456.789-09', DATEADD(MOD(:I * 37, 18250) DAY TO DATE '1950-01-01'), 1); "
        "I = I + 1; END END",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER = %1; DECLARE D DATE; BEGIN "
        "WHILE (I < N) DO BEGIN D = DATE '2026-12-01' - MOD(I, 3650); "
        "INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
        "REC_DT_VENCIMENTO, REC_VR_CUSTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO, REC_COMISSAO, REC_OBS) VALUES "
        "('CONTA ' || MOD(:I, 12), CAST(MOD(:I, 12) + 1 AS VARCHAR(2)) || '/12', 'DOC' || :I, "
        "IIF(MOD(:I, 100) = 0, 1, MOD(:I, 9999) + 2), :D, '10:30:00', :D + 30, 50.25, 100.50, "
        "IIF(:D < DATE '2026-06-01' OR MOD(:I, 3) = 0, 100.50, 0), 1, 5.03, "
        "IIF(MOD(:I, 10) = 0, 'Observação da parcela ' || :I, NULL)); I = I + 1; END END",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER = %1; DECLARE S DOUBLE PRECISION = 0; "
        "DECLARE D DATE; BEGIN WHILE (I < N) DO BEGIN "
        "D = DATE '2016-12-01' + (I * 3650 / N); S = S + MOD(I, 7) * 10 - MOD(I, 5) * 3; "
        "INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DOCUMENTO, CAIXA_DATA, CAIXA_HORA, CAIXA_VCUSTO, "
        "CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VATUAL, CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO, CAIXA_OBS) "
        "VALUES ('CONTA ' || MOD(:I, 12), 'DOC' || :I, :D, '10:00:00', 1, MOD(:I, 7) * 10, MOD(:I, 5) * 3, :S, "
        "'DINHEIRO', 1, IIF(MOD(:I, 20) = 0, 'LANCAMENTO ' || :I, NULL)); I = I + 1; END END",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER = %2; DECLARE D DATE; BEGIN "
        "WHILE (I < N) DO BEGIN D = DATE '2026-12-01' - MOD(I, 3650); "
        "INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_DT_EMISSAO, PAG_HR_EMISSAO, "
        "PAG_DT_VENCIMENTO, PAG_VR_CUSTO, PAG_VR_TOTAL, PAG_VR_PAGO) VALUES "
        "('CONTA ' || MOD(:I, 12), '1/1', 'NF' || :I, :D, '10:30:00', :D + 30, 40.10, 80.20, "
        "IIF(:D < DATE '2026-06-01', 80.20, 0)); I = I + 1; END END"};
    QStringList r;
    for (const char *b : blocos)
        r << QString::fromUtf8(b);
    // arg fills the lowest-numbered placeholder present, so block 4's %2 takes linhas/10. With
    // linhas=1000 that is 100 payables. With 0 all three loops insert nothing.
    r[2] = r[2].arg(linhas);
    r[3] = r[3].arg(linhas);
    r[4] = r[4].arg(linhas / 10);
    return r;
}

QString bancoDaLoja(int linhas)
{
    // The file name carries the count, so each size gets its own cached database.
    return gerar(QStringLiteral("loja_%1.fdb").arg(linhas), blocosDaLoja(linhas));
}

// Works on a private copy, so the benchmark's writes never reach the cached file. Owner read and
// write is set on the copy so the connection can write to it.
QString abrirCopia(const QString &pasta, const QString &origem, const QString &nome)
{
    const QString banco = pasta + QLatin1Char('/') + nome;
    QFile::copy(origem, banco);
    QFile(banco).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    copiarDesenhos(pasta);
    abrirPrograma(pasta, banco);
    return banco;
}

void abrirPrograma(const QString &pasta, const QString &banco)
{
    // Truncate replaces any earlier config in the folder, leaving only this database path.
    QFile f(pasta + QStringLiteral("/config-local.ini"));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QStringLiteral("[Banco_Dados]\nDatabase=%1\n").arg(banco).toUtf8());
    f.close();
    QFile::copy(QStringLiteral(TQ_PASTA_MODELO "/temp.db"), pasta + QStringLiteral("/temp.db"));
    const QString p = pasta + QLatin1Char('/');
    // The program folder hook now returns this folder with a trailing slash, where the config,
    // temp.db and report designs were just placed.
    ambiente::ganchos().pastaPrograma = [p] { return p; };
    // Assigns a new formBanco without freeing the one before it. usarBase and executar delete it
    // themselves.
    formBanco = new TformBanco();
    formBanco->conectar();
}

// Built from formBanco's current connection, so it is only valid after abrirPrograma.
TSessao sessaoBench() { return TSessao(formBanco->Banco(), 1, QString(), formBanco->descricaoConexao()); }

// Reopens the grid's dataset on sql and then fetches batches until the model has at least linhas
// rows or nothing is left to fetch.
void abrirNaGrade(TDataSource *fonte, const QString &sql, int linhas)
{
    TDataSet *ds = fonte->dataSet();
    TGridModel *m = fonte->modelo();
    ds->close();
    ds->setSQL(sql);
    ds->open();
    while (m->rowCount() < linhas && m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
}

int lerLinhas(QSqlQuery &q, int limite)
{
    const int n = q.record().count();
    int lidas = 0;
    // The limit is checked before next(), so no row past the limit is consumed. DoNotOptimize
    // keeps the value reads from being dropped.
    while (lidas < limite && q.next()) {
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(q.value(i));
        ++lidas;
    }
    return lidas;
}

int executar(int argc, char **argv, const std::function<void()> &antesDeSair)
{
    // Widgets can then be created without a display, unless the caller has already chosen a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before any fixture creates windows or connections.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the benchmarks but before formBanco is deleted, so it can still use the
    // connection.
    if (antesDeSair)
        antesDeSair();
    delete formBanco;
    formBanco = nullptr;
    return 0;
}

int linhasGrandes()
{
    // An unset or non-numeric value reads as 0, and then one million rows are used.
    const int n = qEnvironmentVariableIntValue("TQ_BENCH_LINHAS");
    return n > 0 ? n : 1000000;
}

namespace {
// One program folder per database; formBanco is connected to one at a time.
struct Ambiente {
    // Replacing the pointer deletes the previous temporary program folder.
    std::unique_ptr<QTemporaryDir> pasta;
    // Holds -1 until the first database is opened.
    int atual = -1;
    double memoriaAntes = 0, memoriaVazio = 0, memoriaGrande = 0;
} g;
} // namespace

// Does nothing when base is already in use. Otherwise it tears down the connection and opens the
// requested database in a new program folder.
void usarBase(int base)
{
    if (g.atual == base)
        return;
    // The peak never drops, so a base's share is the peak growth since the baseline. For example,
    // a baseline of 100 and a peak of 130 after Vazio give 30.
    if (g.atual == Vazio)
        g.memoriaVazio = picoMemoriaMiB() - g.memoriaAntes;
    // Vazio's share is subtracted as well. Continuing the example, a peak of 500 gives 500-100-30
    // = 370.
    if (g.atual == Grande)
        g.memoriaGrande = picoMemoriaMiB() - g.memoriaAntes - g.memoriaVazio;
    delete formBanco;
    formBanco = nullptr;
    // Grande uses the large shop size, Pequeno uses 1,000 rows, and any other value uses an empty
    // database that holds only the first block, the employee row.
    const QString banco = base == Grande    ? bancoDaLoja(linhasGrandes())
                          : base == Pequeno ? bancoDaLoja(1000)
                                            : gerar(QStringLiteral("vazio.fdb"), {blocosDaLoja(0).first()});
    g.pasta = std::make_unique<QTemporaryDir>();
    abrirPrograma(g.pasta->path(), banco);
    // The settings table is opened before the setting below is written into it.
    formBanco->qConfiguracoes->open();
    uConfiguracoes::gravar(QStringLiteral("true"), QStringLiteral("formPrincipal_AVISOS"));
    // The baseline is taken only on the first switch, after the first database is open, so the
    // program's own setup is left out of every share.
    if (g.atual < 0)
        g.memoriaAntes = picoMemoriaMiB();
    g.atual = base;
}

int baseAtual() { return g.atual; }

double memoriaVazio() { return g.memoriaVazio; }

double memoriaGrande()
{
    // While Grande is still in use its share is recomputed from the current peak.
    if (g.atual == Grande)
        g.memoriaGrande = picoMemoriaMiB() - g.memoriaAntes - g.memoriaVazio;
    return g.memoriaGrande;
}

namespace {
// Collects each benchmark's time on the three databases and prints the ratios at the end.
// Wall time is what a user waits; on a machine shared with other work it swings with the
// load, so the ratio of this thread's CPU time is printed beside it.
class Razoes : public benchmark::ConsoleReporter
{
public:
    explicit Razoes(const TTabela &tabela) : m_tabela(tabela) {}
    struct Tempos {
        // Indexed by base number 0 to 2, the values Finalize reads as Vazio, Pequeno and Grande.
        std::array<double, 3> parede{}, cpu{};
    };
    QMap<QString, Tempos> tempos;
    QStringList ordem;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // With --benchmark_repetitions the median stands for the benchmark.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            // "BM_X/<base>/min_time:..."
            const QStringList partes = QString::fromStdString(r.benchmark_name()).split(QLatin1Char('/'));
            const QString nome = partes.value(0);
            // Millisecond times are kept as they are. Any other unit is scaled by 1e-6, the
            // nanosecond factor.
            const double escala = r.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6;
            if (!ordem.contains(nome))
                ordem << nome;
            // The second part of the name is the base number, clamped to 0..2. A missing part
            // reads as 0.
            const int b = qBound(0, partes.value(1).toInt(), 2);
            tempos[nome].parede[b] = r.GetAdjustedRealTime() * escala;
            tempos[nome].cpu[b] = r.GetAdjustedCPUTime() * escala;
            if (m_tabela.aoMedir)
                m_tabela.aoMedir(nome, b);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A zero denominator prints 0.00 instead of dividing, for example when a benchmark never
        // ran on the empty database.
        auto razao = [](double a, double d) { return d > 0 ? a / d : 0.0; };
        std::printf("\n%-28s %10s %12s %11s %13s %17s %15s\n", m_tabela.coluna, "vazio (ms)", "pequeno (ms)", "grande (ms)",
                    "grande/vazio", "grande/vazio cpu", "grande/pequeno");
        // Appended to rows whose large-database wall time is below dentroMs.
        const QByteArray dentro = QStringLiteral("  (< %1 ms)").arg(m_tabela.dentroMs).toLatin1();
        // Rows are printed in the order the benchmarks were first reported.
        for (const QString &b : ordem) {
            const Tempos &t = tempos[b];
            std::printf("%-28s %10.2f %12.2f %11.2f %13.2f %17.2f %15.2f%s\n", qPrintable(b), t.parede[Vazio],
                        t.parede[Pequeno], t.parede[Grande], razao(t.parede[Grande], t.parede[Vazio]),
                        razao(t.cpu[Grande], t.cpu[Vazio]), razao(t.parede[Grande], t.parede[Pequeno]),
                        t.parede[Grande] < m_tabela.dentroMs ? dentro.constData() : "");
        }
    }

private:
    TTabela m_tabela;
};
} // namespace

int executarPorBase(int argc, char **argv, const std::function<void()> &registrar, const std::function<void()> &depois,
                    const TTabela &tabela)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A box would stop the run: its text goes to the log instead.
    mensagem::instalarRespondedor([](mensagem::Tipo, const QString &, const QString &texto) {
        std::fprintf(stderr, "mensagem: %s\n", qPrintable(texto));
        return true;
    });
    // Nothing here may end or restart the process, nor run a script.
    ambiente::ganchos().executarScript = [](const QString &) { return false; };
    ambiente::ganchos().encerrarPrograma = [] {};
    benchmark::Initialize(&argc, argv);
    // Registration comes after Initialize has parsed the flags and before the run.
    registrar();
    Razoes r(tabela);
    benchmark::RunSpecifiedBenchmarks(&r);
    // Runs before Shutdown and before formBanco is deleted.
    if (depois)
        depois();
    benchmark::Shutdown();
    delete formBanco;
    formBanco = nullptr;
    // Removes the last database's temporary program folder.
    g.pasta.reset();
    return 0;
}

} // namespace gerador
