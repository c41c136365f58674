// A 5,000-line bank statement (OFX, three months) against a shop's ten years (1,000,000
// cash entries, 1,000,000 receivables, 100,000 payables):
//   - the program: reading the file, importing its lines (each checked against the lines
//     already kept) and showing them with a proposal for each (uConciliacao::linhas);
//   - the plainest way of the same size: reading the file and one indexed look-up per line
//     (a cash row by its key, every column taken);
//   - the same with the lines written by a bare INSERT each in one transaction, since
//     keeping a statement writes its lines whatever else it does.
// A third of the lines carry a movement the cash book has, a third the open amount of the
// receivables, a third nothing to match.
// A settlement dated 30 days back (on the bank's date) at ten years, which brings every later
// balance of the book in line, against the bare rewrite of those balances: one INSERT of the row,
// one UPDATE of the balances after it and one of the installment, in one transaction.
//   build/bench/bench_conciliacao --benchmark_filter='Atras'
// The readers alone, against reading the file's bytes (no database needed):
//   build/bench/bench_conciliacao --benchmark_filter='Leitor|Bytes'
// Run: build/bench/bench_conciliacao  (first run generates the data, kept in /tmp/tq-bench or
// the folder named by TQ_BENCH_DADOS)
#include "bank/uConciliacao.h"
#include "bank/uExtratoArquivo.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "gerador.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const int kLinhas = 5000;
const QDate kInicio(2026, 9, 1);

QSqlDatabase banco() { return formBanco->banco(); }

void executar(const QString &sql)
{
    QSqlDatabase db = banco();
    db.transaction();
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    db.commit();
}

QString centavos(qint64 c)
{
    return QStringLiteral("%1%2.%3").arg(c < 0 ? "-" : "").arg(qAbs(c) / 100).arg(qAbs(c) % 100, 2, 10, QLatin1Char('0'));
}

// The statement as a Brazilian bank exports it: OFX 1.x, open leaf tags.
QByteArray extrato()
{
    QByteArray o = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nCHARSET:1252\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
                   "<CURDEF>BRC\n<BANKACCTFROM><BANKID>0341\n<ACCTID>56789-0\n</BANKACCTFROM><BANKTRANLIST>\n";
    for (int i = 0; i < kLinhas; ++i) {
        const QDate d = kInicio.addDays(i * 90 / kLinhas);
        qint64 c;
        switch (i % 3) {
        case 0:
            c = (i % 7) * 1000 - (i % 5) * 300; // a movement of the generated book
            break;
        case 1:
            c = 10050; // an open receivable's amount
            break;
        default:
            c = -(123457 + i); // nothing like it
        }
        if (c == 0)
            c = 4000;
        o += QStringLiteral("<STMTTRN>\n<TRNTYPE>%1\n<DTPOSTED>%2\n<TRNAMT>%3\n<FITID>B%4\n<MEMO>LANCAMENTO %4 DOC%5\n</STMTTRN>\n")
                 .arg(c < 0 ? "DEBIT" : "CREDIT", d.toString(QStringLiteral("yyyyMMdd")), centavos(c))
                 .arg(i)
                 .arg(i * 7)
                 .toLatin1();
    }
    o += "</BANKTRANLIST><LEDGERBAL><BALAMT>1000.00\n<DTASOF>20261130\n</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    return o;
}

// The same 5,000 movements as a bank's CSV: title lines, decimal comma, a balance column.
QByteArray extratoCsv()
{
    QByteArray c = "Extrato de conta corrente\nAgência: 1234;Conta: 56789-0\n\nData;Histórico;Docto.;Valor (R$);Saldo (R$)\n";
    qint64 saldo = 100000;
    for (int i = 0; i < kLinhas; ++i) {
        const qint64 v = i % 3 ? -(123457 + i) : 10050 + i;
        saldo += v;
        const auto texto = [](qint64 x) {
            const QString r = QString::number(qAbs(x) / 100);
            QString milhar;
            for (int k = 0; k < r.size(); ++k) {
                if (k && (r.size() - k) % 3 == 0)
                    milhar += u'.';
                milhar += r[k];
            }
            return QStringLiteral("%1%2,%3").arg(x < 0 ? "-" : "", milhar).arg(qAbs(x) % 100, 2, 10, QLatin1Char('0'));
        };
        c += QStringLiteral("%1;PAGTO ELETRÔNICO COBRANÇA %2;%3;%4;%5\n")
                 .arg(kInicio.addDays(i * 90 / kLinhas).toString(QStringLiteral("dd/MM/yyyy")))
                 .arg(i)
                 .arg(i * 7)
                 .arg(texto(v), texto(saldo))
                 .toUtf8();
    }
    return c;
}

// The two files on disk, for the readers and for the plain read of their bytes.
struct Arquivos {
    QTemporaryDir pasta;
    QString ofx = pasta.filePath(QStringLiteral("extrato.ofx")), csv = pasta.filePath(QStringLiteral("extrato.csv"));
    Arquivos()
    {
        for (const auto &[caminho, dados] : {std::make_pair(ofx, extrato()), std::make_pair(csv, extratoCsv())}) {
            QFile f(caminho);
            if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
                qFatal("%s", qPrintable(caminho));
        }
    }
};
Arquivos &arquivos()
{
    static Arquivos a;
    return a;
}

// The plainest way: the file's bytes read into memory.
void bytes(benchmark::State &st, const QString &caminho)
{
    qint64 n = 0;
    for (auto _ : st) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            st.SkipWithError("arquivo");
        const QByteArray d = f.readAll();
        benchmark::DoNotOptimize(d.constData());
        n += d.size();
    }
    st.SetBytesProcessed(n);
}

// The program's reader, from the file's name to its lines.
void leitor(benchmark::State &st, const QString &caminho, const QString &banco, const QString &conta)
{
    qint64 n = QFileInfo(caminho).size(), total = 0, linhas = 0;
    for (auto _ : st) {
        const TLeituraExtrato r = uExtrato::lerArquivo(caminho, banco, conta);
        if (!r.ok)
            st.SkipWithError(qPrintable(r.erro));
        linhas = r.extrato.linhas.size();
        total += n;
    }
    st.SetBytesProcessed(total);
    st.counters["linhas"] = double(linhas);
}

void BM_Bytes_Ofx(benchmark::State &st) { bytes(st, arquivos().ofx); }
void BM_Leitor_Ofx(benchmark::State &st) { leitor(st, arquivos().ofx, QString(), QString()); }
void BM_Bytes_Csv(benchmark::State &st) { bytes(st, arquivos().csv); }
void BM_Leitor_Csv(benchmark::State &st) { leitor(st, arquivos().csv, QStringLiteral("0341"), QStringLiteral("56789-0")); }

struct Ambiente {
    QTemporaryDir pasta;
    QByteArray dados = extrato();
    qlonglong primeiro = 0, ultimo = 0;
    QDate ultimoDia;
    Ambiente()
    {
        gerador::abrirCopia(pasta.path(), gerador::bancoDaLoja(1000000), QStringLiteral("loja.fdb"));
        QSqlQuery q(banco());
        q.exec(QStringLiteral("SELECT MIN(CAIXA_CODIGO), MAX(CAIXA_CODIGO), MAX(CAIXA_DATA) FROM CAIXA"));
        q.next();
        primeiro = q.value(0).toLongLong();
        ultimo = q.value(1).toLongLong();
        ultimoDia = q.value(2).toDate();
    }
};
Ambiente &amb()
{
    static Ambiente a;
    return a;
}

// `linhas` cash rows read by their key, spread over the book, every column taken.
int umaBuscaPorLinha(const Ambiente &a, int linhas)
{
    QSqlQuery q(banco());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO = ?"));
    const qlonglong faixa = a.ultimo - a.primeiro;
    int colunas = -1;
    for (int i = 0; i < linhas; ++i) {
        q.bindValue(0, a.primeiro + (qlonglong(i) * 7919) % faixa);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        // The driver describes the columns in a transaction of its own: once is enough.
        if (colunas < 0)
            colunas = q.record().count();
        while (q.next())
            for (int c = 0; c < colunas; ++c)
                benchmark::DoNotOptimize(q.value(c));
    }
    return linhas;
}

void BM_SqlPuro_LerEUmaBuscaPorLinha(benchmark::State &st)
{
    Ambiente &a = amb();
    qint64 lidas = 0;
    for (auto _ : st) {
        const TLeituraExtrato r = uExtrato::ler(a.dados);
        if (!r.ok)
            st.SkipWithError(qPrintable(r.erro));
        lidas += umaBuscaPorLinha(a, int(r.extrato.linhas.size()));
    }
    st.counters["linhas"] = double(lidas) / double(st.iterations());
}

// The same, and the lines written with a bare INSERT each, in one transaction: what keeping
// a statement costs at the least, without telling known lines from new ones.
void BM_SqlPuro_LerGravarEUmaBuscaPorLinha(benchmark::State &st)
{
    Ambiente &a = amb();
    for (auto _ : st) {
        const TLeituraExtrato r = uExtrato::ler(a.dados);
        if (!r.ok)
            st.SkipWithError(qPrintable(r.erro));
        QSqlDatabase db = banco();
        db.transaction();
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO EXTRATO_LINHAS (EL_CODIGO, EL_EXTRATO, EL_BANCO, EL_CONTA, EL_ID, EL_CHAVE, "
                                     "EL_DATA, EL_VALOR, EL_DESCRICAO, EL_DOCUMENTO) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (int i = 0; i < r.extrato.linhas.size(); ++i) {
                const TLinhaExtrato &l = r.extrato.linhas.at(i);
                const QVariantList v{i + 1, r.extrato.banco, r.extrato.conta, l.idBanco, l.idBanco, l.data, l.valor.paraBanco(),
                                     l.descricao, l.documento};
                for (int k = 0; k < v.size(); ++k)
                    q.bindValue(k, v.at(k));
                if (!q.exec())
                    qFatal("%s", qPrintable(q.lastError().text()));
            }
        }
        db.commit();
        umaBuscaPorLinha(a, int(r.extrato.linhas.size()));
        st.PauseTiming();
        executar(QStringLiteral("DELETE FROM EXTRATO_LINHAS"));
        st.ResumeTiming();
    }
}

void BM_Conciliacao_ImportarEPropor(benchmark::State &st)
{
    Ambiente &a = amb();
    int novas = 0, sugeridas = 0, mostradas = 0;
    qint64 lerMs = 0, importarMs = 0, proporMs = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const TLeituraExtrato r = uExtrato::ler(a.dados);
        if (!r.ok)
            st.SkipWithError(qPrintable(r.erro));
        const qint64 lido = t.elapsed();
        const uConciliacao::TImportacao i = uConciliacao::importar(r.extrato, QStringLiteral("extrato.ofx"), gerador::sessaoBench());
        if (!i.ok)
            st.SkipWithError(qPrintable(i.erro));
        const qint64 importado = t.elapsed();
        const QVector<uConciliacao::TLinha> ls =
            uConciliacao::linhas(gerador::sessaoBench(), kInicio, kInicio.addDays(90), QStringLiteral("0341"), QStringLiteral("56789-0"));
        lerMs += lido;
        importarMs += importado - lido;
        proporMs += t.elapsed() - importado;
        st.PauseTiming();
        novas = i.novas;
        mostradas = ls.size();
        sugeridas = 0;
        for (const uConciliacao::TLinha &l : ls)
            sugeridas += l.situacao == uConciliacao::Situacao::Sugerido;
        // The next round imports the same file into a book without it.
        executar(QStringLiteral("DELETE FROM EXTRATO_LINHAS"));
        executar(QStringLiteral("DELETE FROM EXTRATOS"));
        st.ResumeTiming();
    }
    if (novas != kLinhas || mostradas != kLinhas)
        st.SkipWithError("o extrato não foi importado inteiro");
    st.counters["linhas"] = mostradas;
    st.counters["sugeridas"] = sugeridas;
    // Where the time goes, in ms per round: reading the file, importing, the lines with proposals.
    st.counters["ler_ms"] = double(lerMs) / double(st.iterations());
    st.counters["importar_ms"] = double(importarMs) / double(st.iterations());
    st.counters["propor_ms"] = double(proporMs) / double(st.iterations());
}


// An installment open and issued before the day the settlement is dated on.
qlonglong parcelaAberta(const QDate &dia)
{
    QSqlQuery q(banco());
    q.prepare(QStringLiteral("SELECT FIRST 1 REC_CODIGO FROM RECEBER WHERE REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_EMISSAO <= ? "
                             "ORDER BY REC_DT_EMISSAO DESC"));
    q.addBindValue(dia);
    if (!q.exec() || !q.next())
        qFatal("nenhuma parcela em aberto antes de %s", qPrintable(dia.toString(Qt::ISODate)));
    return q.value(0).toLongLong();
}

qlonglong depoisDe(const QDate &dia)
{
    QSqlQuery q(banco());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE CAIXA_DATA > ?"));
    q.addBindValue(dia);
    q.exec();
    q.next();
    return q.value(0).toLongLong();
}

void executarCom(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(banco());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// The program: R$ 50,00 of an installment received 30 days back, as the receiving window and the
// reconciliation write it; undone (untimed) for the next round.
void BM_Caixa_QuitacaoDe30DiasAtras(benchmark::State &st)
{
    Ambiente &a = amb();
    const QDate dia = a.ultimoDia.addDays(-30);
    const qlonglong parcela = parcelaAberta(dia);
    for (auto _ : st) {
        uContaOperacoes::TQuitacao q;
        q.codigoParcela = parcela;
        q.valor = TDinheiro::deCentavos(5000);
        q.formaPagamento = QStringLiteral("PIX");
        q.quando = QDateTime(dia, QTime(12, 0));
        const TResultado r = uContaOperacoes::quitar(contaReceber(), q, gerador::sessaoBench());
        st.PauseTiming();
        if (!r.ok)
            st.SkipWithError(qPrintable(r.recusa + r.erroBanco));
        QSqlQuery m(banco());
        m.exec(QStringLiteral("SELECT MAX(CAIXA_CODIGO) FROM CAIXA"));
        m.next();
        const TResultado d = uContaOperacoes::excluirLancamento(m.value(0).toLongLong(), true, gerador::sessaoBench());
        if (!d.ok)
            st.SkipWithError(qPrintable(d.recusa + d.erroBanco));
        st.ResumeTiming();
    }
    st.counters["saldos_refeitos"] = double(depoisDe(dia));
}

// The bare way: the row with its balance read before it, the balances after it moved by its
// amount in one UPDATE, the installment raised; one transaction. Undone (untimed).
void BM_SqlPuro_ReescreverSaldosDe30DiasAtras(benchmark::State &st)
{
    Ambiente &a = amb();
    const QDate dia = a.ultimoDia.addDays(-30);
    const qlonglong parcela = parcelaAberta(dia);
    for (auto _ : st) {
        QSqlDatabase db = banco();
        db.transaction();
        QVariant saldo;
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT FIRST 1 CAIXA_VATUAL FROM CAIXA WHERE CAIXA_DATA <= ? ORDER BY CAIXA_DATA DESC, "
                                     "CAIXA_HORA DESC, CAIXA_CODIGO DESC"));
            q.addBindValue(dia);
            q.exec();
            q.next();
            saldo = q.value(0).toDouble() + 50.0;
        }
        executarCom(QStringLiteral("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_HORA, CAIXA_ENTRADA, CAIXA_VATUAL, "
                                   "CAIXA_FPAGAMENTO, CAIXA_FUNCIONARIO) VALUES ('VENDAS', ?, '12:00', 50, ?, 'PIX', 1)"),
                    {dia, saldo});
        executarCom(QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL + 50 WHERE CAIXA_DATA > ?"), {dia});
        executarCom(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = REC_VR_RECEBIDO + 50 WHERE REC_CODIGO = ?"), {parcela});
        db.commit();
        st.PauseTiming();
        db.transaction();
        executarCom(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = (SELECT MAX(CAIXA_CODIGO) FROM CAIXA)"), {});
        executarCom(QStringLiteral("UPDATE CAIXA SET CAIXA_VATUAL = CAIXA_VATUAL - 50 WHERE CAIXA_DATA > ?"), {dia});
        executarCom(QStringLiteral("UPDATE RECEBER SET REC_VR_RECEBIDO = REC_VR_RECEBIDO - 50 WHERE REC_CODIGO = ?"), {parcela});
        db.commit();
        st.ResumeTiming();
    }
    st.counters["saldos_refeitos"] = double(depoisDe(dia));
}
} // namespace

BENCHMARK(BM_Bytes_Ofx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Leitor_Ofx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bytes_Csv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Leitor_Csv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqlPuro_LerEUmaBuscaPorLinha)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SqlPuro_LerGravarEUmaBuscaPorLinha)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Conciliacao_ImportarEPropor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SqlPuro_ReescreverSaldosDe30DiasAtras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Caixa_QuitacaoDe30DiasAtras)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
