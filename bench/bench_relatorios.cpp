// The report engine against a bare QPainter loop on a 10,000-client list:
//   - the client list (ClientesLista.xml, house frame on every page) written to PDF;
//   - the same report up to its first preview page on screen;
//   - baseline: the same 228 pages drawn by hand with QPainter into a QPdfWriter, the
//     same texts at the same places in the same fonts, with no design, binding or measuring.
// All read the rows already fetched by qClientes. Peak memory is per process, so run
// one benchmark per process:
//   for f in QPainter Relatorio_PDF Relatorio_Primeira; do
//     QT_QPA_PLATFORM=offscreen build/bench/bench_relatorios --benchmark_filter=$f; done
// TQ_BENCH_PDF=folder keeps the last PDF of each (QPainter.pdf, Relatorio.pdf) to compare.
#include "core/uBanco.h"
#include "documents/uModuloRelatorios.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uRelatorioPreview.h"

#include <QApplication>
#include <QDateTime>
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

struct Ambiente {
    QTemporaryDir pasta;
    TformModuloRelatorios *form = nullptr;
    QString saida;

    Ambiente()
    {
        // The receivables database brings 1,000 clients; a private copy gets the rest.
        gerador::abrirCopia(pasta.path(), gerador::bancoComReceber(1), QStringLiteral("clientes.fdb"));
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

// With TQ_BENCH_PDF set to a folder, the last PDF written is kept there to be looked at.
void guardarSaida(const QString &arquivo, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("TQ_BENCH_PDF");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    QFile::remove(QDir(pasta).filePath(nome));
    QFile::copy(arquivo, QDir(pasta).filePath(nome));
}


// The plainest program printing the same list: every page's company frame, column titles,
// 44 rows of seven columns with every other row shaded, the footer with "Página x de y" and
// the total on the last page, drawn with QPainter at fixed places in the same fonts. It knows
// the row height, so it measures nothing and breaks no text.
void BM_QPainter_PDF(benchmark::State &st)
{
    Ambiente &a = amb();
    TDataSet *q = formBanco->qClientes;
    TDataSet *e = formBanco->qEmpresa;
    auto emp = [e](const char *campo) { return e->exibicao(0, e->indiceCampo(QLatin1String(campo))); };
    struct Coluna {
        const char *campo;
        QString titulo;
        double x, largura;
        int indice;
    };
    QVector<Coluna> colunas{{"CLI_CODIGO", QStringLiteral("Código"), 0.5, 13, 0},
                            {"CLI_NOME", QStringLiteral("Nome / Razão Social"), 15, 60, 0},
                            {"CLI_DOC_FIN", QStringLiteral("CPF/CNPJ"), 76, 30, 0},
                            {"CLI_TELEFONE", QStringLiteral("Telefone"), 107, 25, 0},
                            {"CLI_CELULAR", QStringLiteral("Celular"), 133, 25, 0},
                            {"CLI_CIDADE", QStringLiteral("Cidade"), 159, 24, 0},
                            {"CLI_ESTADO", QStringLiteral("UF"), 184, 6, 0}};
    for (Coluna &c : colunas)
        c.indice = q->indiceCampo(QLatin1String(c.campo));
    const QString endereco = emp("EMP_LOGADOURO") + QStringLiteral(", N° ") + emp("EMP_NUMERO") + QLatin1Char(' ') + emp("EMP_COMPLEMENTO");
    const QStringList cabecalho{endereco, QStringLiteral("Bairro: ") + emp("EMP_BAIRRO") + QStringLiteral(" - CEP: ") + emp("EMP_CEP"),
                                emp("EMP_CIDADE") + QLatin1Char('/') + emp("EMP_ESTADO"),
                                QStringLiteral("Fone: ") + emp("EMP_TELEFONE") + QStringLiteral(" - CNPJ: ") + emp("EMP_DOC_FIN")};
    const QString rodape = emp("EMP_NOME") + QStringLiteral(" - ") + endereco + QStringLiteral(" - ") + emp("EMP_BAIRRO")
                           + QStringLiteral(" CEP: ") + emp("EMP_CEP") + QStringLiteral(" - ") + emp("EMP_CIDADE") + QLatin1Char('/')
                           + emp("EMP_ESTADO") + QStringLiteral(" - Fone: ") + emp("EMP_TELEFONE") + QStringLiteral(" - CNPJ: ")
                           + emp("EMP_DOC_FIN");
    const int porPagina = 44;
    const int paginas = (kClientes + porPagina - 1) / porPagina;
    auto fonte = [](double pontos, bool negrito, bool italico) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(pontos);
        f.setBold(negrito);
        f.setItalic(italico);
        return f;
    };
    const QFont f14 = fonte(14, true, false), f13 = fonte(13, true, false), f8 = fonte(8, false, false),
                f8n = fonte(8, true, false), f7 = fonte(7, false, false);
    const QColor cinza(0x50, 0x50, 0x50), faixa(0xF2, 0xF2, 0xF2), fundoTitulos(0xDD, 0xDD, 0xDD);
    for (auto _ : st) {
        QPdfWriter w(a.saida);
        w.setResolution(600);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        const double k = 600 / 25.4;
        auto texto = [&](double x, double y, double largura, int alinhamento, const QString &t) {
            p.drawText(QRectF(x * k, y * k, largura * k, 5 * k), alinhamento | Qt::AlignTop, t);
        };
        auto linha = [&](double y, double espessura) {
            p.setPen(QPen(Qt::black, espessura * k, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(10 * k, y * k), QPointF(200 * k, y * k));
        };
        auto faixaDe = [&](double y, double altura, const QColor &cor) {
            p.setPen(Qt::NoPen);
            p.setBrush(cor);
            p.drawRect(QRectF(10 * k, y * k, 190 * k, altura * k));
            p.setBrush(Qt::NoBrush);
        };
        const QString impresso = QStringLiteral("Impresso em ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                                 + QStringLiteral(" às ") + QTime::currentTime().toString(QStringLiteral("hh:mm"));
        int registro = 0;
        for (int pagina = 0; pagina < paginas; ++pagina) {
            if (pagina > 0)
                w.newPage();
            p.setPen(Qt::black);
            p.setFont(f14);
            texto(40, 11, 82, Qt::AlignLeft, emp("EMP_APELIDO"));
            p.setFont(f8);
            for (int i = 0; i < cabecalho.size(); ++i)
                texto(122, 11 + 4.5 * i, 78, Qt::AlignHCenter, cabecalho.at(i));
            linha(31.5, 0.4);
            p.setPen(Qt::black);
            p.setFont(f13);
            texto(10, 33, 190, Qt::AlignHCenter, QStringLiteral("Relação de Clientes"));
            linha(41, 0.4);
            faixaDe(43.5, 5.5, fundoTitulos);
            p.setPen(Qt::black);
            p.setFont(f8n);
            for (const Coluna &c : colunas)
                texto(10 + c.x, 44, c.largura, Qt::AlignLeft, c.titulo);
            p.setFont(f8);
            for (int i = 0; i < porPagina && registro < kClientes; ++i, ++registro) {
                const double y = 50 + i * 5;
                if (registro % 2 == 1) {
                    faixaDe(y, 5, faixa);
                    p.setPen(Qt::black);
                }
                for (const Coluna &c : colunas)
                    texto(10 + c.x, y + 0.5, c.largura, Qt::AlignLeft, q->exibicao(registro, c.indice));
            }
            if (registro == kClientes) {
                const double y = 50 + (kClientes - pagina * porPagina) * 5;
                linha(y + 1, 0.3);
                p.setPen(Qt::black);
                p.setFont(f8n);
                texto(10, y + 2, 190, Qt::AlignLeft, QStringLiteral("Total de clientes: %1").arg(kClientes));
            }
            linha(274.5, 0.3);
            p.setPen(Qt::black);
            p.setFont(f7);
            texto(10, 275.5, 190, Qt::AlignHCenter, rodape);
            p.setPen(cinza);
            texto(10, 282.5, 95, Qt::AlignLeft, impresso);
            texto(105, 282.5, 95, Qt::AlignRight, QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas));
        }
        p.end();
    }
    guardarSaida(a.saida, QStringLiteral("QPainter.pdf"));
    st.counters["paginas"] = paginas;
    st.counters["pico_MiB"] = gerador::picoMemoriaMiB();
}

void BM_Relatorio_PDF(benchmark::State &st)
{
    Ambiente &a = amb();
    for (auto _ : st) {
        if (!a.form->exportarPDF(TformModuloRelatorios::arqClientesLista, a.saida))
            st.SkipWithError("relatório falhou");
    }
    guardarSaida(a.saida, QStringLiteral("Relatorio.pdf"));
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
