#include "core/uScriptComando.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uEsquema.h"
#include "core/uGlobais.h"
#include "core/uIni.h"
#include "core/uRestauracao.h"
#include "helpers/funcaoRemoverAcentos.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace uScriptComando {

const QString nomeInterno = QStringLiteral("tq_zidevore_riradizazi_backup.fbk");
const int copiasGuardadas = 10;

namespace {

// The process a started script is ending (0: none).
qint64 g_processoEncerrado = 0;

const QString kMarca = QStringLiteral("### TQ-");
const QString kOperacao = QStringLiteral("### TQ-OPERACAO: ");
const QString kResultado = QStringLiteral("### TQ-RESULTADO: ");
const QString kArquivo = QStringLiteral("### TQ-ARQUIVO: ");
const QString kCopia = QStringLiteral("### TQ-COPIA: ");
const QString kPasso = QStringLiteral("### TQ-PASSO: ");
const QString kFalha = QStringLiteral("### TQ-FALHA");
const QString kFalta = QStringLiteral("### TQ-FALTA: ");
const QString kInformado = QStringLiteral("### TQ-INFORMADO");
const QString kNovo = QStringLiteral("### TQ-NOVO: ");
const int kLinhasMostradas = 12;

QString nomeOperacao(Operacao op)
{
    switch (op) {
    case Operacao::Backup: return QStringLiteral("backup");
    case Operacao::Restauracao: return QStringLiteral("restauracao");
    case Operacao::PrimeiraExecucao: return QStringLiteral("primeira_execucao");
    case Operacao::BackupAoFechar: return QStringLiteral("backup_ao_fechar");
    }
    return QString();
}

bool operacaoPorNome(const QString &nome, Operacao *op)
{
    for (Operacao o : {Operacao::Backup, Operacao::Restauracao, Operacao::PrimeiraExecucao, Operacao::BackupAoFechar})
        if (nomeOperacao(o) == nome) {
            *op = o;
            return true;
        }
    return false;
}

// A tool that hangs is ended after the program's time limit (its standard input is already closed).
QString limite() { return QStringLiteral("timeout -k 10 %1 ").arg(uRestauracao::limiteGbakMs() / 1000); }

// The line break first: the tool before may have left its last line open.
QString marca(const QString &prefixo, const QString &valor)
{
    return QStringLiteral("printf '\\n%s\\n' ") + aspas(prefixo + valor);
}

// The next lines of the log belong to this step.
QString passo(const QString &nome) { return marca(kPasso, nome); }

// Sets the result and marks the step that is running as the one that failed.
QString falha(const QString &resultado) { return QStringLiteral("r=") + resultado + QStringLiteral("; ") + marca(kFalha, QString()); }

// Runs the lines only while nothing has gone wrong.
QStringList seOk(const QStringList &linhas)
{
    return QStringList{QStringLiteral("if [ \"$r\" = ok ]; then")} + linhas + QStringList{QStringLiteral("fi")};
}

QString falhaSe(const QString &resultado)
{
    return QStringLiteral("if [ $? -ne 0 ]; then ") + falha(resultado) + QStringLiteral("; fi");
}

// Writes through a side file: a failing tool never leaves half a file under the chosen name,
// and an older file of that name survives until the new one is whole.
QStringList concluir(const QString &parcial, const QString &arquivo)
{
    return seOk({passo(QStringLiteral("gravacao")), QStringLiteral("mv -f %1 %2").arg(aspas(parcial), aspas(arquivo)),
                 falhaSe(QStringLiteral("falhou"))})
        << QStringLiteral("[ \"$r\" = ok ] || rm -f %1").arg(aspas(parcial));
}

// Of the copies named prefix + date and time in the folder, the newest ones stay.
QString linhaPodar(const QString &pasta, const QString &prefixo)
{
    return QStringLiteral("ls -1 %1 | grep -E '^%2[0-9_]+\\.fbk$' | sort -r | tail -n +%3 | "
                          "while IFS= read -r f; do rm -f %1\"$f\"; done")
        .arg(aspas(pasta), prefixo)
        .arg(copiasGuardadas + 1);
}

// Lists, as marks, every table and column of the program's database that the database at c lacks;
// a failure of its own when it cannot be asked, a restored database that is not this program's when
// anything is missing.
QStringList linhasVerificacao(const Conexao &c)
{
    QStringList l;
    l << passo(QStringLiteral("verificacao"));
    l << QStringLiteral("s=$(%1%2 -q -user %3 -password %4 %5 2>&1 <<'TQ_SQL'")
             .arg(limite(), aspas(caminhoIsql()), aspas(c.user), aspas(c.password), aspas(alvoBanco(c.hostName, c.port, c.database)));
    l << QStringLiteral("SET HEADING OFF;");
    for (const uEsquema::Tabela &t : uEsquema::tabelasDoBanco()) {
        QStringList colunas;
        for (const QString &col : t.colunas)
            colunas << QStringLiteral("SELECT '%1' AS C FROM RDB$DATABASE").arg(col);
        QString sql = QStringLiteral("SELECT '%1%2.' || E.C FROM (%3) E WHERE NOT EXISTS (SELECT 1 FROM "
                                     "RDB$RELATION_FIELDS F WHERE F.RDB$RELATION_NAME = '%2' AND F.RDB$FIELD_NAME = E.C)")
                          .arg(kFalta, t.nome, colunas.join(QStringLiteral(" UNION ALL ")));
        if (t.opcional)
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1')").arg(t.nome);
        l << sql + QLatin1Char(';');
    }
    l << QStringLiteral("TQ_SQL");
    l << QStringLiteral(")");
    l << QStringLiteral("v=$?");
    l << QStringLiteral("printf '%s\\n' \"$s\"");
    l << QStringLiteral("if [ $v -ne 0 ]; then %1; elif printf '%s\\n' \"$s\" | grep -q %2; then %3; fi")
             .arg(falha(QStringLiteral("verificacao_falhou")), aspas(QLatin1Char('^') + kFalta),
                  falha(QStringLiteral("outro_banco")));
    return l;
}

} // namespace

QString caminho() { return ambiente::pastaPrograma() + QStringLiteral("comando.sh"); }
QString caminhoLog() { return ambiente::pastaPrograma() + QStringLiteral("comando.log"); }

QString aspas(const QString &valor)
{
    QString v = valor;
    v.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QString caminhoGbak()
{
    const QString local = ambiente::pastaPrograma() + QStringLiteral("gbak");
    if (QFileInfo(local).isExecutable())
        return local;
    const QString naPath = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return naPath.isEmpty() ? QStringLiteral("gbak") : naPath;
}

QString caminhoIsql()
{
    for (const char *nome : {"isql-fb", "isql"}) {
        const QString local = ambiente::pastaPrograma() + QString::fromLatin1(nome);
        if (QFileInfo(local).isExecutable())
            return local;
    }
    // A bare "isql" on PATH is as likely to be another program's.
    const QString naPath = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    return naPath.isEmpty() ? QStringLiteral("isql-fb") : naPath;
}

QString alvoBanco(const QString &host, const QString &database)
{
    return host.isEmpty() ? database : host + QLatin1Char(':') + database;
}

QString alvoBanco(const QString &host, const QString &port, const QString &database)
{
    const int porta = port.trimmed().toInt();
    if (host.isEmpty() || porta <= 0)
        return alvoBanco(host, database);
    return host + QLatin1Char('/') + QString::number(porta) + QLatin1Char(':') + database;
}

Conexao conexaoIni()
{
    const uIni::ConfigBanco b = uIni::lerConfigBanco();
    return {b.hostName, b.port, b.database, b.user, b.password};
}

Conexao conexaoAtual()
{
    if (!formBanco)
        return conexaoIni();
    const QSqlDatabase db = formBanco->banco();
    return {db.hostName(), QString::number(qMax(0, db.port())), db.databaseName(), db.userName(), db.password()};
}

QStringList linhasEncerrar()
{
    const QString pid = QString::number(ambiente::processoAtual());
    return {QStringLiteral("kill -9 %1 2>/dev/null").arg(pid),
            // The embedded engine holds the file until the process is gone (a process its
            // parent has not reaped yet holds nothing, hence the bound).
            QStringLiteral("n=0; while kill -0 %1 2>/dev/null && [ $n -lt 150 ]; do sleep 0.2; n=$((n+1)); done").arg(pid)};
}

QString linhaIniciar()
{
    const QString pasta = ambiente::pastaPrograma();
    return QStringLiteral("cd %1 && setsid %2 >/dev/null 2>&1 </dev/null &")
        .arg(aspas(pasta), aspas(pasta + globais::nomeExecutavel));
}

QString linhaGbakCopiar(const QString &user, const QString &password, const QString &host, const QString &database,
                        const QString &backup)
{
    return linhaGbakCopiar(Conexao{host, QString(), database, user, password}, backup);
}

QString linhaGbakCriar(const Conexao &c, const QString &backup)
{
    return limite() + aspas(caminhoGbak()) + QStringLiteral(" -r -v -c -user ") + aspas(c.user) + QStringLiteral(" -password ")
        + aspas(c.password) + QLatin1Char(' ') + aspas(backup) + QLatin1Char(' ')
        + aspas(alvoBanco(c.hostName, c.port, c.database));
}

QString linhaGbakCopiar(const Conexao &c, const QString &backup)
{
    return limite() + aspas(caminhoGbak()) + QStringLiteral(" -b -v -t -user ") + aspas(c.user) + QStringLiteral(" -password ")
        + aspas(c.password) + QLatin1Char(' ') + aspas(alvoBanco(c.hostName, c.port, c.database)) + QLatin1Char(' ')
        + aspas(backup);
}

QString nomeBase()
{
    QString n = funcaoRemoverAcentos::removerAcentos(globais::tituloPrograma + QLatin1Char('_') + globais::versaoCurta)
                    .toLower();
    n.replace(QLatin1Char(' '), QLatin1Char('_'));
    n.replace(QLatin1Char('.'), QLatin1Char('_'));
    return n;
}

QString nomeSugerido(const QDate &dia) { return nomeBase() + QStringLiteral("_backup_") + dia.toString(QStringLiteral("yyyy_MM_dd")); }

QString avisoCompactado()
{
    return QStringLiteral("ATENÇÃO: Para gerar ou restaurar backups compactados é necessário ter instalados o zip e o "
                          "unzip.");
}

QString pastaBackups() { return ambiente::pastaPrograma() + QStringLiteral("backups/"); }

QString pastaTrabalho()
{
    // mkdtemp: owner only (0700), under a name no other account can guess and plant a link at
    // first. The script that uses it removes it.
    QTemporaryDir d(QDir::tempPath() + QStringLiteral("/tq_zidevore_riradizazi_XXXXXX"));
    if (!d.isValid())
        return QString();
    d.setAutoRemove(false);
    return d.path() + QLatin1Char('/');
}

QStringList linhasBackup(const Conexao &c, const QString &arquivo, bool compactado)
{
    const QString parcial = arquivo + QStringLiteral(".parcial");
    QStringList l;
    l << marca(kArquivo, arquivo);
    l << QStringLiteral("rm -f ") + aspas(parcial);
    if (!compactado) {
        l << passo(QStringLiteral("backup"));
        l << linhaGbakCopiar(c, parcial);
        l << falhaSe(QStringLiteral("falhou"));
    } else {
        const QString w = pastaTrabalho();
        if (w.isEmpty()) {
            l << falha(QStringLiteral("falhou"));
            return l;
        }
        const QString interno = w + nomeInterno;
        const QString pacote = w + QStringLiteral("pacote.zip");
        l << passo(QStringLiteral("backup"));
        l << linhaGbakCopiar(c, interno);
        l << falhaSe(QStringLiteral("falhou"));
        l << seOk({passo(QStringLiteral("compactacao")), limite() + QStringLiteral("zip -j ") + aspas(pacote) + QLatin1Char(' ') + aspas(interno),
                   falhaSe(QStringLiteral("falhou"))});
        l << seOk({passo(QStringLiteral("gravacao")), QStringLiteral("cp ") + aspas(pacote) + QLatin1Char(' ') + aspas(parcial),
                   falhaSe(QStringLiteral("falhou"))});
        l << concluir(parcial, arquivo);
        l << QStringLiteral("rm -rf ") + aspas(w);
        return l;
    }
    l << concluir(parcial, arquivo);
    return l;
}

QStringList linhasRestauracao(const Conexao &c, const QString &arquivo, bool compactado, CopiaAnterior copia,
                              const QDateTime &agora)
{
    const QString w = compactado ? pastaTrabalho() : QString();
    const QString origem = compactado ? w + nomeInterno : arquivo;
    const QString prefixoAnterior = nomeBase() + QStringLiteral("_antes_da_restauracao_");
    const QString anterior =
        pastaBackups() + prefixoAnterior + agora.toString(QStringLiteral("yyyy_MM_dd_HHmmss")) + QStringLiteral(".fbk");
    // The copy is restored into a new file beside the database and checked there; the live file
    // is only ever replaced by a rename, while nothing holds it.
    // A copy this machine cannot swap in waits for the person as "_restaurado_": the next start
    // on the server's machine removes only what a stopped restore leaves ("_restaurando_").
    const bool aqui = uRestauracao::alcancavel(c);
    Conexao novo = c;
    novo.database = uRestauracao::aoLado(c.database, aqui ? QStringLiteral("restaurando") : QStringLiteral("restaurado"), agora);
    const QString falhou = uRestauracao::aoLado(c.database, QStringLiteral("falhou"), agora);
    QStringList l;
    l << marca(kArquivo, arquivo);
    if (compactado && w.isEmpty()) {
        l << falha(QStringLiteral("extracao_falhou"));
        return l;
    }
    if (compactado) {
        l << passo(QStringLiteral("extracao"));
        l << limite() + QStringLiteral("unzip -o -j ") + aspas(arquivo) + QLatin1Char(' ') + aspas(nomeInterno) + QStringLiteral(" -d ")
                + aspas(w);
        l << falhaSe(QStringLiteral("extracao_falhou"));
    }
    l << QStringLiteral("copia=0");
    if (copia != CopiaAnterior::Nenhuma) {
        const QString seFalhar =
            copia == CopiaAnterior::Exigir ? QStringLiteral("; ") + falha(QStringLiteral("copia_falhou")) : QString();
        l << seOk({passo(QStringLiteral("copia")), QStringLiteral("mkdir -p ") + aspas(pastaBackups()),
                   linhaGbakCopiar(c, anterior),
                   QStringLiteral("if [ $? -eq 0 ]; then copia=1; else rm -f %1%2; fi").arg(aspas(anterior), seFalhar)});
        l << QStringLiteral("if [ $copia = 1 ]; then");
        l << marca(kCopia, anterior);
        l << linhaPodar(pastaBackups(), prefixoAnterior);
        l << QStringLiteral("fi");
    }
    QStringList restaurar{passo(QStringLiteral("restauracao"))};
    if (aqui)
        restaurar << QStringLiteral("rm -f ") + aspas(novo.database);
    restaurar << linhaGbakCriar(novo, origem) << falhaSe(QStringLiteral("falhou"));
    l << seOk(restaurar);
    // A backup of some other database restores as well as one of ours.
    l << seOk(linhasVerificacao(novo));
    if (aqui) {
        // The engine's lock on the live file, held for the swap: no engine has it open, and none
        // opens it meanwhile. The old file keeps a second name until the new one holds its name.
        l << seOk({passo(QStringLiteral("troca")),
                   QStringLiteral("if [ -e %1 ]; then flock -w 10 -E 75 -x %1 sh -c 'ln -f \"$1\" \"$2\" && mv -f \"$3\" "
                                  "\"$1\"' troca %1 %2 %3; else mv -f %3 %1; fi")
                       .arg(aspas(c.database), aspas(falhou), aspas(novo.database)),
                   QStringLiteral("v=$?; if [ $v -eq 75 ]; then %1; elif [ $v -ne 0 ]; then %2; fi")
                       .arg(falha(QStringLiteral("em_uso")), falha(QStringLiteral("falhou"))),
                   QStringLiteral("rm -f ") + aspas(falhou)});
        l << QStringLiteral("[ \"$r\" = ok ] || rm -f %1").arg(aspas(novo.database));
    } else {
        // This machine does not reach the server's file: the checked copy waits beside it.
        l << seOk({marca(kNovo, novo.database), QStringLiteral("r=ao_lado")});
    }
    if (compactado)
        l << QStringLiteral("rm -rf ") + aspas(w);
    return l;
}

QStringList linhasBackupAoFechar(const Conexao &c, const QDateTime &agora)
{
    const QString pasta = pastaBackups();
    const QString prefixo = nomeBase() + QStringLiteral("_ao_fechar_");
    const QString arquivo = pasta + prefixo + agora.toString(QStringLiteral("yyyy_MM_dd_HHmmss")) + QStringLiteral(".fbk");
    const QString parcial = arquivo + QStringLiteral(".parcial");
    QStringList l;
    l << marca(kArquivo, arquivo);
    l << QStringLiteral("mkdir -p ") + aspas(pasta);
    l << passo(QStringLiteral("backup"));
    l << linhaGbakCopiar(c, parcial);
    l << falhaSe(QStringLiteral("falhou"));
    l << concluir(parcial, arquivo);
    // Only after a good copy, and only the copies made here.
    l << seOk({linhaPodar(pasta, prefixo)});
    return l;
}

QStringList script(Operacao op, const QStringList &comandos)
{
    QStringList l;
    l << QStringLiteral("#!/bin/sh");
    if (op == Operacao::BackupAoFechar) {
        // The program is closing by itself: give it time, then make sure.
        l << QStringLiteral("n=0; while kill -0 %1 2>/dev/null && [ $n -lt 300 ]; do sleep 0.2; n=$((n+1)); done")
                 .arg(ambiente::processoAtual());
    }
    // Copies, logs and working files it makes are its owner's alone.
    l << QStringLiteral("umask 077");
    l << linhasEncerrar();
    // gbak asks at the console for the next volume of a cut file: it must read an end instead.
    l << QStringLiteral("exec </dev/null");
    l << marca(kOperacao, nomeOperacao(op));
    l << QStringLiteral("r=ok");
    l << comandos;
    l << QStringLiteral("printf '\\n%s%s\\n' ") + aspas(kResultado) + QStringLiteral(" \"$r\"");
    // It holds the database password: gone once it ran. Named by its path, never by "$0", which
    // is the shell itself when the lines run through "sh -c".
    l << QStringLiteral("rm -f ") + aspas(caminho());
    if (op != Operacao::BackupAoFechar)
        l << linhaIniciar();
    l << QStringLiteral("exit 0");
    return l;
}

QStringList scriptBackup(const Conexao &c, const QString &arquivo, bool compactado)
{
    return script(Operacao::Backup, linhasBackup(c, arquivo, compactado));
}

QStringList scriptRestauracao(const Conexao &c, const QString &arquivo, bool compactado, CopiaAnterior copia)
{
    return script(Operacao::Restauracao, linhasRestauracao(c, arquivo, compactado, copia, QDateTime::currentDateTime()));
}

QStringList scriptPrimeiraExecucao()
{
    const Conexao c = conexaoIni();
    QString modelo = globais::caminhoBancoPadrao();
    modelo.replace(QStringLiteral(".FDB"), QStringLiteral("_VAZIO.fbk"), Qt::CaseSensitive);
    return script(Operacao::PrimeiraExecucao,
                  linhasRestauracao(c, modelo, false, CopiaAnterior::Nenhuma, QDateTime::currentDateTime()));
}

QStringList scriptReiniciar()
{
    QStringList l;
    l << QStringLiteral("#!/bin/sh");
    l << linhasEncerrar();
    l << linhaIniciar();
    l << QStringLiteral("exit 0");
    return l;
}

bool gravarEExecutar(const QStringList &linhas)
{
    // The script holds the database password: a new file, its owner's alone before a line is written.
    QFile::remove(caminho());
    QFile f(caminho());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    {
        QTextStream s(&f);
        for (const QString &l : linhas)
            s << l << '\n';
    }
    f.close();
    const bool ok = ambiente::executarScript(f.fileName());
    if (ok)
        g_processoEncerrado = ambiente::processoAtual();
    return ok;
}

bool scriptEmAndamento() { return g_processoEncerrado != 0 && g_processoEncerrado == ambiente::processoAtual(); }

bool backupAoFechar()
{
    // A script already on its way (a restore, a restart) owns comando.sh and the database.
    if (scriptEmAndamento() || !formBanco || !formBanco->conectado())
        return false;
    if (uConfiguracoes::consultar(QStringLiteral("formPrincipal_BACKUP_AO_FECHAR")) != QLatin1String("true"))
        return false;
    return gravarEExecutar(
        script(Operacao::BackupAoFechar, linhasBackupAoFechar(conexaoAtual(), QDateTime::currentDateTime())));
}

bool discoCheio(const QStringList &linhas)
{
    for (const QString &l : linhas)
        if (l.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)
            || l.contains(QStringLiteral("Não há espaço disponível no dispositivo"), Qt::CaseInsensitive))
            return true;
    return false;
}

Relatorio lerRelatorio()
{
    Relatorio r;
    QFile f(caminhoLog());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return r;
    // A mark written right after a line a tool left open still counts as a mark.
    QStringList linhas;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const int m = l.indexOf(kMarca);
        if (m > 0)
            linhas << l.left(m) << l.mid(m);
        else
            linhas << l;
    }
    int inicio = -1;
    for (int i = linhas.size() - 1; i >= 0; --i)
        if (linhas.at(i).startsWith(kOperacao)) {
            inicio = i;
            break;
        }
    if (inicio < 0 || !operacaoPorNome(linhas.at(inicio).mid(kOperacao.size()).trimmed(), &r.operacao))
        return r;
    QString passoAtual;
    QStringList saida;     // of the step running
    QStringList saidaFalha; // of the first step that failed
    bool falhou = false;
    for (int i = inicio + 1; i < linhas.size(); ++i) {
        const QString &l = linhas.at(i);
        if (l.startsWith(kInformado))
            return Relatorio();
        if (l.startsWith(kResultado)) {
            r.resultado = l.mid(kResultado.size()).trimmed();
        } else if (l.startsWith(kArquivo)) {
            r.arquivo = l.mid(kArquivo.size());
        } else if (l.startsWith(kNovo)) {
            r.novo = l.mid(kNovo.size());
        } else if (l.startsWith(kCopia)) {
            r.copia = l.mid(kCopia.size());
        } else if (l.startsWith(kPasso)) {
            passoAtual = l.mid(kPasso.size()).trimmed();
            saida.clear();
        } else if (l.startsWith(kFalha)) {
            // What failed first is the reason; putting the copy back after it only repeats itself.
            if (!falhou) {
                falhou = true;
                r.passoFalhou = passoAtual;
                saidaFalha = saida;
            }
        } else if (l.startsWith(kFalta)) {
            r.faltas << l.mid(kFalta.size()).trimmed();
        } else if (!l.startsWith(kMarca) && !l.trimmed().isEmpty()) {
            saida << l;
        }
    }
    // Unfinished, or a failure not marked: the step that was running last.
    if (!falhou)
        saidaFalha = saida;
    r.discoCheio = discoCheio(saidaFalha);
    r.ultimasLinhas = saidaFalha.mid(qMax(0, saidaFalha.size() - kLinhasMostradas));
    r.pendente = true;
    return r;
}

namespace {

// "a, b e c", at most a few names and how many more.
QString enumerar(const QStringList &nomes)
{
    const int mostrar = 8;
    QStringList l = nomes.mid(0, mostrar);
    if (nomes.size() > mostrar)
        l << QStringLiteral("mais %1").arg(nomes.size() - mostrar);
    if (l.size() == 1)
        return l.first();
    return l.mid(0, l.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + l.last();
}

// What a restored database lacks, by whole tables where a whole table is missing.
QString descreverFaltas(const QStringList &faltas)
{
    QStringList tabelas, colunas;
    for (const uEsquema::Tabela &t : uEsquema::tabelasDoBanco()) {
        QStringList desta;
        for (const QString &c : t.colunas)
            if (faltas.contains(t.nome + QLatin1Char('.') + c))
                desta << t.nome + QLatin1Char('.') + c;
        if (!desta.isEmpty() && desta.size() == t.colunas.size())
            tabelas << t.nome;
        else
            colunas << desta;
    }
    QStringList partes;
    if (!tabelas.isEmpty())
        partes << (tabelas.size() == 1 ? QStringLiteral("a tabela ") : QStringLiteral("as tabelas ")) + enumerar(tabelas);
    if (!colunas.isEmpty())
        partes << (colunas.size() == 1 ? QStringLiteral("a coluna ") : QStringLiteral("as colunas ")) + enumerar(colunas);
    return (tabelas.size() + colunas.size() == 1 ? QStringLiteral("falta ") : QStringLiteral("faltam "))
        + partes.join(QStringLiteral("; "));
}

} // namespace

QString textoRelatorio(const Relatorio &r, bool *erro)
{
    if (erro)
        *erro = false;
    if (!r.pendente)
        return QString();
    const QString &res = r.resultado;
    if (res == QLatin1String("ok")) {
        switch (r.operacao) {
        case Operacao::Backup:
            return QStringLiteral("Backup concluído.\n\nArquivo gravado: ") + r.arquivo;
        case Operacao::Restauracao:
            return QStringLiteral("Restauração concluída.")
                + (r.copia.isEmpty() ? QString()
                                     : QStringLiteral("\n\nO banco de dados substituído foi guardado em: ") + r.copia);
        case Operacao::PrimeiraExecucao:
            return QStringLiteral("Restauração concluída.\n\nO banco de dados foi criado a partir do modelo vazio.");
        case Operacao::BackupAoFechar:
            return QString(); // the usual case needs no word
        }
    }
    QString oQue, fazer;
    const QString tentarDeNovo = QStringLiteral(
        "confira se o arquivo escolhido é mesmo uma cópia de segurança deste programa e se não está danificado, e "
        "tente de novo (com outro arquivo, se preciso).");
    if (res.isEmpty()) {
        oQue = QStringLiteral("O procedimento não chegou ao fim (o registro termina antes do resultado).");
        fazer = QStringLiteral("confira se os dados estão como esperado e, em caso de dúvida, chame o suporte.");
    } else if (r.operacao == Operacao::Backup) {
        oQue = QStringLiteral("O backup falhou. Nenhum arquivo de backup foi gravado.");
        fazer = QStringLiteral("verifique se a pasta escolhida existe, se pode ser gravada e se há espaço livre, e tente de "
                               "novo.");
    } else if (r.operacao == Operacao::BackupAoFechar) {
        oQue = QStringLiteral("A cópia de segurança feita ao fechar o programa falhou.");
        fazer = QStringLiteral("verifique o espaço livre e a pasta \"backups\" ao lado do programa, e faça um backup em "
                               "\"Ferramentas\" / \"Backup/Restauração...\".");
    } else if (r.operacao == Operacao::PrimeiraExecucao) {
        oQue = QStringLiteral("Não foi possível criar o banco de dados a partir do modelo vazio.");
        fazer = QStringLiteral("confira se o arquivo FINANCEIRO_DADOS_VAZIO.fbk está na pasta do programa e se o "
                               "Firebird (gbak) está instalado, e abra o programa de novo.");
    } else if (res == QLatin1String("desfeito")
               || (r.operacao == Operacao::Restauracao
                   && (res == QLatin1String("falhou") || res == QLatin1String("outro_banco")
                       || res == QLatin1String("verificacao_falhou")))) {
        // The backup is restored beside the database and swapped in only when whole: a failure
        // before the swap leaves the database as it was.
        oQue = QStringLiteral("A restauração falhou. O banco de dados foi mantido como estava antes: nenhum dado foi "
                              "perdido.");
        fazer = tentarDeNovo;
    } else if (res == QLatin1String("copia_falhou")) {
        oQue = QStringLiteral("A restauração não foi feita: não foi possível copiar o banco de dados atual antes de "
                              "substituí-lo. Nenhum dado foi alterado.");
        fazer = QStringLiteral("verifique o espaço livre e a pasta \"backups\" ao lado do programa. Se o banco de dados "
                               "atual estiver danificado, chame o suporte.");
    } else if (res == QLatin1String("extracao_falhou")) {
        oQue = QStringLiteral("A restauração não foi feita: não foi possível descompactar o arquivo escolhido. Nenhum "
                              "dado foi alterado.");
        fazer = QStringLiteral("confira se o arquivo é um backup compactado (*.zip) deste programa e se o unzip está "
                               "instalado.");
    } else if (res == QLatin1String("em_uso")) {
        oQue = QStringLiteral("A restauração não foi feita: o banco de dados está aberto em outro programa ou computador. "
                              "Nenhum dado foi alterado.");
        fazer = QStringLiteral("feche o programa nos outros computadores e tente de novo.");
    } else if (res == QLatin1String("ao_lado")) {
        oQue = QStringLiteral("A cópia foi restaurada e conferida no servidor, no arquivo \"%1\", ao lado do banco de dados, "
                              "que não foi alterado: este computador não alcança o arquivo do servidor para trocá-los.")
                   .arg(r.novo);
        fazer = QStringLiteral("no computador do servidor, com o programa fechado em todos os computadores, dê ao arquivo "
                               "restaurado o nome do banco de dados.");
    } else if (res == QLatin1String("perdido")) {
        oQue = QStringLiteral("A restauração falhou e não foi possível repor o banco de dados anterior. A cópia dele está "
                              "guardada em: ")
            + r.copia;
        fazer = QStringLiteral("restaure essa cópia em \"Ferramentas\" / \"Backup/Restauração...\" e, se não conseguir, "
                               "chame o suporte.");
    } else {
        oQue = QStringLiteral("A restauração falhou.");
        fazer = tentarDeNovo;
    }
    // Why, when the log tells it.
    QString motivo;
    if (!r.faltas.isEmpty()) {
        motivo = QStringLiteral("o arquivo restaurado não é um banco de dados deste programa: ") + descreverFaltas(r.faltas)
            + QLatin1Char('.');
        if (r.operacao != Operacao::PrimeiraExecucao)
            fazer = QStringLiteral("escolha uma cópia de segurança feita por este programa e tente de novo.");
    } else if (r.passoFalhou == QLatin1String("verificacao")) {
        motivo = QStringLiteral("não foi possível conferir se o banco de dados restaurado é deste programa.");
        fazer = QStringLiteral("confira se o Firebird (isql-fb) está instalado e tente de novo.");
    } else if (r.discoCheio) {
        motivo = QStringLiteral("o disco está cheio (não há espaço livre).");
        fazer = QStringLiteral("libere espaço no disco, ou escolha uma pasta em outro disco, e tente de novo.");
    }
    if (erro)
        *erro = true;
    QString t = oQue;
    if (!motivo.isEmpty())
        t += QStringLiteral("\n\nMotivo: ") + motivo;
    if (!r.arquivo.isEmpty() && r.operacao != Operacao::BackupAoFechar)
        t += QStringLiteral("\n\nArquivo: ") + r.arquivo;
    if (!r.ultimasLinhas.isEmpty())
        t += QStringLiteral("\n\nÚltimas linhas do registro (") + caminhoLog() + QStringLiteral("):\n")
            + r.ultimasLinhas.join(QLatin1Char('\n'));
    t += QStringLiteral("\n\nO que fazer: ") + fazer;
    return t;
}

QString copiaAoFecharGravada()
{
    const Relatorio r = lerRelatorio();
    return r.pendente && r.operacao == Operacao::BackupAoFechar && r.resultado == QLatin1String("ok") ? r.arquivo : QString();
}

bool informarResultado()
{
    const Relatorio r = lerRelatorio();
    if (!r.pendente)
        return false;
    // Told once: the next start finds the mark and stays quiet.
    QFile f(caminhoLog());
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((kInformado + QLatin1Char('\n')).toUtf8());
    f.close();
    bool erro = false;
    const QString texto = textoRelatorio(r, &erro);
    if (texto.isEmpty())
        return false;
    if (erro)
        mensagem::erro(globais::tituloMensagemCurto(), texto);
    else
        mensagem::informacao(globais::tituloMensagemCurto(), texto);
    return true;
}

} // namespace uScriptComando
