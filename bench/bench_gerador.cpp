// A 120-installment carnê of the booklet generator, with a PIX QR code on every
// slip, written to PDF, against the same pages drawn by a bare QPainter loop:
//   - Carne_PDF: the generator's design (Carne01.xml) bound to its data file,
//     laid out and written to PDF;
//   - QPainter_PDF: baseline, the same 120 slips (three per page) drawn straight
//     into a QPdfWriter: the two frames, the rules, the same 45 texts per slip and
//     the QR image of each installment's payload, nothing measured.
// Both compute the payloads and QR images inside the loop.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gerador
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "documents/uPix.h"
#include "documents/uProgramaGerador.h"
#include "gerador.h"
#include "helpers/funcaoMoeda.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 120 installments at three slips per page give 40 pages.
const int kParcelas = 120;

// Shared setup: the generator window g with its company, PIX key, payer and installments, plus the
// PDF path that every iteration overwrites.
struct Ambiente {
    QTemporaryDir pasta;
    TformProgramaGerador *g = nullptr;
    QString saida;

    Ambiente()
    {
        gerador::abrirCopia(pasta.path(), gerador::bancoComReceber(1), QStringLiteral("dados.fdb"));
        QSqlQuery q(formBanco->banco());
        // Emptying EMPRESA leaves only the row inserted below, whose values the QPainter baseline
        // repeats as literal texts.
        q.exec(QStringLiteral("DELETE FROM EMPRESA"));
        // Both benchmarks need this company, so a failed insert aborts the run instead of
        // measuring pages without it.
        if (!q.exec(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, "
                                   "EMP_NUMERO, EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES "
                                   "('COMERCIAL TESTE LTDA', 'Casa Teste', '12.345.678/0001-95', '8132221111', "
                                   "'RUA DA AURORA', '100', 'BOA VISTA', '50050-000', 'RECIFE', 'PE', 'BRASIL')")))
            qFatal("empresa");
        // Releases the statement before qEmpresa and qConfiguracoes open on the same connection.
        q.finish();
        formBanco->qEmpresa->open();
        formBanco->qConfiguracoes->open();
        // With the PIX key set, the generator draws a QR image on each slip, as BM_Carne_PDF
        // counts.
        uConfiguracoes::gravar(QStringLiteral("financeiro@casateste.com.br"), uPix::chaveConfigChave);
        g = new TformProgramaGerador();
        g->conectar();
        QVariantMap p;
        p.insert(QStringLiteral("CLI_NOME"), QStringLiteral("MARIA DA SILVA"));
        p.insert(QStringLiteral("CLI_DOC_FIN"), QStringLiteral("123.456.789-09"));
        p.insert(QStringLiteral("CLI_LOGADOURO"), QStringLiteral("AV. BRASIL"));
        p.insert(QStringLiteral("CLI_NUMERO"), QStringLiteral("45"));
        p.insert(QStringLiteral("CLI_CIDADE"), QStringLiteral("OLINDA"));
        p.insert(QStringLiteral("CLI_ESTADO"), QStringLiteral("PE"));
        // The client id returned here is what substituirParcelas attaches the installments to.
        const qlonglong cliente = g->gravarPagador(p);
        QVector<TformProgramaGerador::Parcela> ps;
        for (int i = 1; i <= kParcelas; ++i) {
            TformProgramaGerador::Parcela x;
            x.parcela = QStringLiteral("%1/%2").arg(i).arg(kParcelas);
            x.documento = QStringLiteral("NF 1234");
            // Due dates one month apart: installment i falls i-1 months after the first.
            x.vencimento = QDate(2025, 1, 10).addMonths(i - 1);
            // 12345 centavos is 123.45 reais, the same amount the baseline passes to deReais and
            // the one the extenso text spells out.
            x.centavos = 12345;
            x.extenso = QStringLiteral("cento e vinte e três reais e quarenta e cinco centavos");
            ps.append(x);
        }
        g->substituirParcelas(cliente, ps);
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
    // The installments and the receiver are read once, outside the timed loop; each slip's payload
    // and QR are still built inside it.
    const auto parcelas = a.g->parcelas();
    const funcaoPix::Cobranca recebedor = uPix::recebedor();
    for (auto _ : st) {
        QPdfWriter w(a.saida);
        // At 600 dpi, k = 600/25.4 ≈ 23.62 dots per millimetre, so r() takes millimetres: a 54 mm
        // frame is about 1275.6 dots wide.
        w.setResolution(600);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        QPainter p(&w);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(7);
        p.setFont(f);
        const double k = 600 / 25.4;
        auto r = [k](double x, double y, double l, double h) { return QRectF(x * k, y * k, l * k, h * k); };
        for (int i = 0; i < parcelas.size(); ++i) {
            // The writer already holds the first page, so a new page starts only at slips 3, 6, 9
            // and so on.
            if (i > 0 && i % 3 == 0)
                w.newPage();
            // Each slip gets an 80 mm band: slot 0 starts at 0 mm, slot 1 at 80 mm, slot 2 at 160
            // mm.
            const double y0 = (i % 3) * 80;
            const auto &x = parcelas.at(i);
            const QString valor = funcaoMoeda::valorParaTextoAgrupado(double(x.centavos) / 100.0);
            const QString venc = x.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
            // Stub frame 54 mm wide at the left. The slip frame beside it runs from 60 mm to 190
            // mm, and both are 72 mm tall.
            p.drawRoundedRect(r(0, y0 + 1, 54, 72), 2 * k, 2 * k);
            p.drawRoundedRect(r(60, y0 + 1, 130, 72), 2 * k, 2 * k);
            for (double yy : {11.0, 21.0, 31.0, 47.0})
                p.drawLine(QPointF(0, (y0 + yy) * k), QPointF(54 * k, (y0 + yy) * k));
            for (double yy : {12.0, 22.0, 32.0, 42.0, 52.0, 62.5})
                p.drawLine(QPointF(60 * k, (y0 + yy) * k), QPointF(190 * k, (y0 + yy) * k));
            const QStringList textos = {
                QStringLiteral("Casa Teste"), QStringLiteral("CANHOTO - via do credor"), QStringLiteral("Parcela"), x.parcela,
                QStringLiteral("Vencimento"), venc, QStringLiteral("Documento"), x.documento, QStringLiteral("Valor R$"), valor,
                QStringLiteral("Pagador"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("CPF/CNPJ: 123.456.789-09"),
                QStringLiteral("Recebido em"), QStringLiteral("____/____/________"), QStringLiteral("Valor pago R$ ______"),
                QStringLiteral("Assinatura / Carimbo"), QStringLiteral("COMERCIAL TESTE LTDA"),
                QStringLiteral("CNPJ: 12.345.678/0001-95 - Fone: (81) 32221111"), QStringLiteral("CARNÊ DE PAGAMENTO"),
                QStringLiteral("Emissão: 10/01/2025"), QStringLiteral("Parcela"), x.parcela, QStringLiteral("Vencimento"), venc,
                QStringLiteral("Documento"), x.documento, QStringLiteral("Valor do Documento"), QStringLiteral("R$ ") + valor,
                QStringLiteral("Pagador"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("CPF/CNPJ"),
                QStringLiteral("123.456.789-09"), QStringLiteral("Endereço do pagador"),
                QStringLiteral("AV. BRASIL, 45 - OLINDA/PE"), QStringLiteral("Valor por extenso"), x.extenso,
                QStringLiteral("Local de pagamento e beneficiário"),
                QStringLiteral("Pagável no estabelecimento de COMERCIAL TESTE LTDA, RUA DA AURORA, 100 - RECIFE/PE."),
                QStringLiteral("Recebido em ____/____/________"), QStringLiteral("Autenticação / Assinatura do recebedor"),
                QStringLiteral("Pague com PIX")};
            // The first 17 texts go in the stub column (x 2 mm, 50 mm wide), the rest in the slip
            // (x 62 mm, 94 mm wide), 4 mm apart by t % 17. For example t = 3 and t = 20 both land
            // at y0 + 14 mm.
            for (int t = 0; t < textos.size(); ++t)
                p.drawText(r(t < 17 ? 2 : 62, y0 + 2 + (t % 17) * 4, t < 17 ? 50 : 94, 4), Qt::AlignLeft | Qt::TextWordWrap,
                           textos.at(t));
            // The payload is rebuilt for every installment, from its document and installment
            // number and the fixed 123.45.
            const QString payload = funcaoPix::payload(uPix::cobranca(recebedor, x.documento, x.parcela, TDinheiro::deReais(123.45)));
            const QImage qr = relatorio::imagemQR(payload, QSizeF(28, 28));
            p.drawImage(r(160, y0 + 26.3, 28, 28), qr);
            // The payload text under the QR may break at any character, so it fits the 30.5 mm
            // width.
            p.drawText(r(159, y0 + 55, 30.5, 17.5), Qt::AlignLeft | Qt::TextWrapAnywhere, payload);
        }
        // Ends the painting before the writer goes out of scope, so each iteration finishes a
        // whole PDF.
        p.end();
    }
    // (120 + 2) / 3 = 40, the page count rounded up for three slips per page.
    st.counters["paginas"] = (kParcelas + 2) / 3;
}

void BM_Carne_PDF(benchmark::State &st)
{
    Ambiente &a = amb();
    int paginas = 0, imagens = 0;
    for (auto _ : st) {
        relatorio::Documento d;
        // Binds the Carne01 design to the data; a failure is reported through SkipWithError.
        if (!a.g->preparar(TformProgramaGerador::arqCarne01, d))
            st.SkipWithError("relatório falhou");
        relatorio::exportarPDF(d, a.saida);
        // Pages and images are counted from the last iteration's document. Each Imagem operation
        // adds 1, so the total equals the number of QR images placed.
        paginas = d.paginas.size();
        imagens = 0;
        for (const auto &pg : d.paginas)
            for (const auto &o : pg.ops)
                imagens += o.tipo == relatorio::Operacao::Imagem;
    }
    st.counters["paginas"] = paginas;
    st.counters["qr"] = imagens;   // one per slip: the PIX key is set
}

} // namespace

BENCHMARK(BM_QPainter_PDF)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Carne_PDF)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
