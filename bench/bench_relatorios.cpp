// The report engine against a bare QPainter loop on a 10,000-client list:
//   - the client list (ClientesLista.xml, house frame on every page) written to PDF;
//   - the same report up to its first preview page on screen;
//   - baseline: the same 10,000 rows' six column texts drawn with QPainter into a
//     QPdfWriter, 50 rows a page, no frame, no measuring.
// All read the rows already fetched by qClientes. Peak memory is per process, so run
// one benchmark per process:
//   for f in QPainter Relatorio_PDF Relatorio_Primeira; do
//     QT_QPA_PLATFORM=offscreen build/bench/bench_relatorios --benchmark_filter=$f; done
#include "core/uBanco.h"
#include "documents/uModuloRelatorios.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uRelatorioPreview.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

const int kClientes = 10000;
const QStringList kColunas{"CLI_CODIGO", "CLI_NOME", "CLI_DOC_FIN", "CLI_TELEFONE", "CLI_CELULAR", "CLI_CIDADE"};

struct Ambiente {
    QTemporaryDir pasta;
    TformModuloRelatorios *form = nullptr;
    QString saida;

    Ambiente()
    {
        // The receivables database brings 1,000 clients; a private copy gets the rest.
        const QString banco = pasta.filePath(QStringLiteral("clientes.fdb"));
        QFile::copy(gerador::bancoComReceber(1), banco);
        QFile(banco).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        gerador::copiarDesenhos(pasta.path());
        gerador::abrirPrograma(pasta.path(), banco);
        QSqlDatabase db = formBanco->banco();
        db.transaction();
        {
            QSqlQuery q(db);
            const QString bloco = QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < %1) DO BEGIN "
                "INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE, CLI_ESTADO, CLI_DOC_FIN, CLI_TELEFONE, CLI_CELULAR) VALUES "
                "('CLIENTE DE TESTE NUMERO ' || :I, 'RECIFE', 'PE', '123.456.789-09', '8133334444', '81988887777'); "
                "I = I + 1; END END").arg(kClientes);
            if (!q.exec(bloco))
                qFatal("clientes: %s", qPrintable(q.lastError().text()));
            if (!q.exec(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, "
                                       "EMP_NUMERO, EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES "
                                       "('COMERCIAL TESTE LTDA', 'Casa Teste', '12.345.678/0001-95', '8132221111', "
                                       "'RUA DA AURORA', '100', 'BOA VISTA', '50050-000', 'RECIFE', 'PE', 'BRASIL')")))
                qFatal("empresa: %s", qPrintable(q.lastError().text()));
        }
        db.commit();
        formBanco->qEmpresa->open();
        formBanco->qClientes->open();
        if (formBanco->qClientes->recordCount() != kClientes)
            qFatal("esperados %d clientes", kClientes);
        form = new TformModuloRelatorios();
        saida = pasta.filePath(QStringLiteral("saida.pdf"));
    }
};

Ambiente &amb()
{
    static Ambiente a;
    return a;
}


void BM_QPainter_PDF(benchmark::State &st)
{
    Ambiente &a = amb();
    TDataSet *q = formBanco->qClientes;
    QVector<int> colunas;
    for (const QString &c : kColunas)
        colunas << q->indiceCampo(c);
    const double largura[] = {14, 60, 31, 26, 26, 33};
    for (auto _ : st) {
        QPdfWriter w(a.saida);
        w.setResolution(600);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        QPainter p(&w);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(8);
        p.setFont(f);
        const double k = 600 / 25.4;
        for (int linha = 0; linha < kClientes; ++linha) {
            if (linha > 0 && linha % 50 == 0)
                w.newPage();
            double x = 0;
            const double y = (linha % 50) * 5 * k;
            for (int c = 0; c < colunas.size(); ++c) {
                p.drawText(QRectF(x * k, y, largura[c] * k, 5 * k), Qt::AlignLeft | Qt::AlignTop, q->exibicao(linha, colunas.at(c)));
                x += largura[c];
            }
        }
        p.end();
    }
    st.counters["paginas"] = (kClientes + 49) / 50;
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

void BM_Relatorio_PDF(benchmark::State &st)
{
    Ambiente &a = amb();
    for (auto _ : st) {
        if (!a.form->exportarPDF(TformModuloRelatorios::arqClientesLista, a.saida))
            st.SkipWithError("relatório falhou");
    }
    relatorio::Documento d;
    a.form->preparar(TformModuloRelatorios::arqClientesLista, d);
    st.counters["paginas"] = d.paginas.size();
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

// Everything the user waits for before the first page is on screen: load, bind,
// lay out all pages (the page count is shown), paint page 1.
void BM_Relatorio_PrimeiraPagina(benchmark::State &st)
{
    Ambiente &a = amb();
    for (auto _ : st) {
        relatorio::Documento d;
        if (!a.form->preparar(TformModuloRelatorios::arqClientesLista, d))
            st.SkipWithError("relatório falhou");
        TRelatorioPreview pv(a.form->FastProjeto, std::move(d));
        benchmark::DoNotOptimize(pv.totalPaginas());
    }
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

} // namespace

BENCHMARK(BM_QPainter_PDF)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Relatorio_PDF)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Relatorio_PrimeiraPagina)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
