// The report engine on small fixture designs and rows held in memory: page
// breaking, bands with groups and sums, word wrap, tall text, images, formats,
// design errors, the exports and the preview window.
#include "platform/uAmbiente.h"
#include "platform/uRelatorio.h"
#include "platform/uRelatorioPaginador.h"
#include "platform/uRelatorioPreview.h"
#include "support/uBancoTeste.h"

#include <QBuffer>
#include <QDate>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPdfWriter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace relatorio;

namespace {

// Builds the column description that the in-memory sources and the formatos test use. The format
// defaults to an empty string, which the rows of formatos_data treat as "use the column's own
// format".
TCampo campo(const QString &nome, TTipoCampo tipo, const QString &formato = QString())
{
    TCampo c;
    c.nome = nome;
    c.tipo = tipo;
    c.formato = formato;
    return c;
}

// A one-row source registered as "Empresa", with a name and an empty image blob. Through it, "CAB
// [Empresa."EMP_NOME"]" prints as "CAB LOJA MODELO".
std::shared_ptr<Fonte> empresa()
{
    return std::make_shared<FonteMemoria>(
        QVector<TCampo>{campo("EMP_NOME", TTipoCampo::Texto), campo("EMP_IMAGEM", TTipoCampo::Blob)},
        QVector<QVector<QVariant>>{{QStringLiteral("LOJA MODELO"), QByteArray()}});
}

// Rows of D: CODIGO, CAT, VALOR, OBS.
std::shared_ptr<Fonte> dados(const QVector<QVector<QVariant>> &linhas)
{
    // CODIGO carries the format "00000", so code 1 prints as "00001" wherever a design shows it
    // without a format of its own. VALOR is a money column and OBS is a memo.
    return std::make_shared<FonteMemoria>(
        QVector<TCampo>{campo("CODIGO", TTipoCampo::Inteiro, "00000"), campo("CAT", TTipoCampo::Texto),
                        campo("VALOR", TTipoCampo::Valor), campo("OBS", TTipoCampo::Memo)},
        linhas);
}

// Both sources are registered before the design is loaded, and each design refers to them by these
// names. Exceptions from lerDesenho, carregar or preparar reach the caller unchanged, and
// errosDeDesenho relies on that.
Documento preparar(const QByteArray &xml, const std::shared_ptr<Fonte> &d)
{
    Relatorio r;
    r.registrarFonte(QStringLiteral("D"), d);
    r.registrarFonte(QStringLiteral("Empresa"), empresa());
    r.carregar(lerDesenho(xml, QStringLiteral("teste.xml")));
    return r.preparar();
}

// Collects only text operations, leaving out images and rectangles, in the order the engine
// emitted them. That order is not always top to bottom: in bandasGruposESomas the page header's
// text comes before the report title's.
QStringList textos(const Pagina &p)
{
    QStringList t;
    for (const Operacao &o : p.ops)
        if (o.tipo == Operacao::Texto)
            t << o.texto;
    return t;
}

// Joins the texts of all pages in page order, so one list can be compared across page breaks.
QStringList textos(const Documento &d)
{
    QStringList t;
    for (const Pagina &p : d.paginas)
        t << textos(p);
    return t;
}

// Returns a pointer into p.ops for the first text operation equal to texto, or nullptr if there is
// none. The pointer is only valid while the page it points into is alive.
const Operacao *achar(const Pagina &p, const QString &texto)
{
    for (const Operacao &o : p.ops)
        if (o.tipo == Operacao::Texto && o.texto == texto)
            return &o;
    return nullptr;
}

// Page 297 mm, margins 10: 277 mm; header 20 and footer 10 leave 247 = 19 rows of 13 mm.
const QByteArray desenhoPaginado = R"(<relatorio titulo="Teste" margens="10">
  <banda tipo="cabecalhoPagina" altura="20"><texto x="0" y="0" largura="190" altura="5">CAB [Empresa."EMP_NOME"]</texto></banda>
  <banda tipo="dados" dataset="D" altura="13"><texto x="0" y="0" largura="100" altura="5">L[D."CODIGO"]</texto></banda>
  <banda tipo="rodapePagina" altura="10"><texto x="0" y="2" largura="190" altura="5">Pág. [PAGINA]/[PAGINAS]</texto></banda>
</relatorio>)";

// Writes each fragment as "bloco:inicio-fim@pagina/y" and joins them with spaces. For example,
// "1:90-180@2/0" is block 1 from 90 to 180, placed on page 2 at y 0.
QString resumoPaginacao(const Paginacao &p)
{
    QStringList s;
    for (const Fragmento &f : p.fragmentos)
        s << QStringLiteral("%1:%2-%3@%4/%5").arg(f.bloco).arg(f.inicio).arg(f.fim).arg(f.pagina).arg(f.y);
    return s.join(QLatin1Char(' '));
}

} // namespace

// Each private slot is run as a test by QTEST_MAIN. A slot ending in _data supplies the rows for
// the slot of the same name without the suffix.
class TstRelatorioMotor : public QObject
{
    Q_OBJECT

private slots:
    // Every fixed text of the program's designs (column titles, captions) shows whole
    // where it stands: none is wrapped out of its box or cut.
    void textosFixosDosDesenhosCabem_data()
    {
        QTest::addColumn<QString>("arquivo");
        // Walks the relatorios/modulo folder under the model directory, subfolders included, and
        // takes every .xml design it finds.
        QDirIterator it(tqteste::pastaModelo() + QStringLiteral("/relatorios/modulo"), {QStringLiteral("*.xml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int n = 0;
        while (it.hasNext()) {
            const QString a = it.next();
            // Each row is named after the file, so a failure names the design it came from.
            QTest::newRow(qPrintable(QFileInfo(a).fileName())) << a;
            ++n;
        }
        // Guards against a wrong folder: finding fewer than ten designs fails the test instead of
        // passing with almost no rows.
        QVERIFY(n >= 10);
    }
    void textosFixosDosDesenhosCabem()
    {
        QFETCH(QString, arquivo);
        const Desenho d = carregarDesenho(arquivo);
        QStringList cortados;
        for (const Banda &banda : d.bandas)
            for (const Elemento &e : banda.elementos) {
                // Only fixed texts are checked. Texts holding an expression ('['), growing,
                // rotated or blank are skipped, because their printed form is not their literal
                // text.
                if (e.tipo != TipoElemento::Texto || e.texto.contains(QLatin1Char('[')) || e.crescer || e.rotacao != 0
                    || e.texto.trimmed().isEmpty())
                    continue;
                // The text alone in a band of its own, laid out as the report lays it out.
                Desenho um = d;
                // The band is made just tall enough to hold the element at its original y, so it
                // is laid out in the same box as in the real design.
                Banda b;
                b.tipo = TipoBanda::TituloRelatorio;
                b.altura = e.y + e.altura;
                b.elementos = {e};
                // um is a copy of d, so page size, margins and fonts stay as the design sets them.
                // Only the bands are replaced.
                um.bandas = {b};
                Relatorio r;
                r.carregar(um);
                const Documento doc = r.preparar();
                QStringList linhas;
                // value(0) yields an empty page if nothing was produced. An empty document then
                // gives no lines and fails the comparison instead of crashing.
                for (const Operacao &o : doc.paginas.value(0).ops)
                    if (o.tipo == Operacao::Texto)
                        linhas << o.texto;
                // Both sides are joined with spaces and their whitespace collapsed, so only a
                // difference in words counts. Any word missing from the drawn lines makes the two
                // texts differ.
                if (linhas.join(QLatin1Char(' ')).simplified() != e.texto.simplified())
                    cortados << e.texto + QStringLiteral(" -> ") + linhas.join(QLatin1Char('|'));
            }
        // Every clipped text of the design is reported in one failure, not just the first.
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QStringLiteral(" ; "))));
    }

    void paginador_data()
    {
        QTest::addColumn<QVector<BlocoPaginar>>("blocos");
        QTest::addColumn<QString>("esperado");
        // As the rows below use them, a block is {height, cut points, a flag set on the
        // group-header row, a flag set on the new-page rows}. All heights are against a page of
        // 100 (see paginar in paginador).
        QVector<BlocoPaginar> dez(10, BlocoPaginar{10, {}, false, false});
        // Ten blocks of 10 fill the page of 100 exactly: the last one sits at y 90 and ends at
        // 100.
        QTest::newRow("cabe exatamente") << dez << "0:0-10@0/0 1:0-10@0/10 2:0-10@0/20 3:0-10@0/30 4:0-10@0/40 "
                                                   "5:0-10@0/50 6:0-10@0/60 7:0-10@0/70 8:0-10@0/80 9:0-10@0/90";
        QVector<BlocoPaginar> onze = dez;
        onze.append(BlocoPaginar{10, {}, false, false});
        // The eleventh block of 10 would end at 110, so it moves whole to page 1 at y 0.
        QTest::newRow("um bloco a mais vai inteiro para a próxima")
            << onze << "0:0-10@0/0 1:0-10@0/10 2:0-10@0/20 3:0-10@0/30 4:0-10@0/40 5:0-10@0/50 6:0-10@0/60 "
                       "7:0-10@0/70 8:0-10@0/80 9:0-10@0/90 10:0-10@1/0";
        // 95 + 6 = 101 exceeds 100, so the 6-high block starts page 1 instead of being split.
        QTest::newRow("bloco que não cabe no resto da página")
            << QVector<BlocoPaginar>{{95, {}, false, false}, {6, {}, false, false}} << "0:0-95@0/0 1:0-6@1/0";
        // The 8-high header would fit at 85, since 85 + 8 = 93. The 10 after it would not (103),
        // so the header moves with that block, to y 0 and y 8 of page 1.
        QTest::newRow("cabeçalho de grupo não fica sozinho no pé")
            << QVector<BlocoPaginar>{{85, {}, false, false}, {8, {}, true, false}, {10, {}, false, false}}
            << "0:0-85@0/0 1:0-8@1/0 2:0-10@1/8";
        // The flagged blocks each open a new page although all three would fit on one.
        QTest::newRow("nova página antes")
            << QVector<BlocoPaginar>{{10, {}, false, false}, {10, {}, false, true}, {10, {}, false, true}}
            << "0:0-10@0/0 1:0-10@1/0 2:0-10@2/0";
        // After block 0 (30), block 1 (250) starts a fresh page. It is cut at the last cut point
        // within 100, which is 90, then at 180, leaving 70 on page 3. The last block then follows
        // at y 70.
        QTest::newRow("bloco mais alto que a página corta entre linhas")
            << QVector<BlocoPaginar>{{30, {}, false, false}, {250, {45, 90, 135, 180, 225}, false, false}, {5, {}, false, false}}
            << "0:0-30@0/0 1:0-90@1/0 1:90-180@2/0 1:180-250@3/0 2:0-5@3/70";
        // With no cut points, a block taller than the page is cut exactly at the page bottom, here
        // 100.
        QTest::newRow("sem ponto de corte corta no fim da página")
            << QVector<BlocoPaginar>{{150, {}, false, false}} << "0:0-100@0/0 0:100-150@1/0";
    }
    void paginador()
    {
        QFETCH(QVector<BlocoPaginar>, blocos);
        QFETCH(QString, esperado);
        // Every row is paginated against a free area of 100.
        const Paginacao p = paginar(blocos, 100);
        QCOMPARE(resumoPaginacao(p), esperado);
        // No block lost or repeated, no fragment beyond the free area.
        QVector<double> coberto(blocos.size(), 0);
        for (const Fragmento &f : p.fragmentos) {
            // Each fragment must start where the previous one of the same block ended. This rules
            // out gaps, overlaps, repeats and out-of-order pieces.
            QCOMPARE(f.inicio, coberto.at(f.bloco));
            coberto[f.bloco] = f.fim;
            // The fragment's height added to its y must stay within the page of 100, with 1e-6
            // allowed for floating-point error.
            QVERIFY(f.y + (f.fim - f.inicio) <= 100 + 1e-6);
            QVERIFY(f.pagina < p.paginas);
        }
        // After all fragments, every block must be covered up to its full height, so nothing was
        // lost.
        for (int i = 0; i < blocos.size(); ++i)
            QCOMPARE(coberto.at(i), blocos.at(i).altura);
    }

    void formatos_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("esperado");
        // The type column is an int, so each TTipoCampo is stored as an int here and cast back in
        // formatos.
        const int valor = int(TTipoCampo::Valor), inteiro = int(TTipoCampo::Inteiro), data = int(TTipoCampo::Data),
                  texto = int(TTipoCampo::Texto);
        // An empty format falls back to the column type. For a money value that gives "R$" with
        // dot thousands and a comma before the cents.
        QTest::newRow("dinheiro da coluna") << QVariant(1234.56) << valor << "" << "R$ 1.234,56";
        QTest::newRow("#,##0.00") << QVariant(1234567.891) << valor << "#,##0.00" << "1.234.567,89";
        QTest::newRow("#,##0.00 negativo") << QVariant(-0.5) << valor << "#,##0.00" << "-0,50";
        QTest::newRow("com texto em volta") << QVariant(10.0) << valor << "R$ #,##0.00" << "R$ 10,00";
        // An explicit "00000" pads 42 to five digits.
        QTest::newRow("zeros à esquerda") << QVariant(42) << inteiro << "00000" << "00042";
        QTest::newRow("código da coluna") << QVariant(7) << inteiro << "" << "00007";
        // In these date and time formats "mm" is the month and, in the time row, "nn" is the
        // minutes.
        QTest::newRow("data") << QVariant(QDate(2025, 3, 5)) << data << "dd/mm/yyyy" << "05/03/2025";
        QTest::newRow("data por extenso") << QVariant(QDate(2025, 3, 5)) << data << "dd \"de\" mmmm \"de\" yyyy"
                                          << "05 de março de 2025";
        // 3 March 2025 is a Monday, so "dddd" gives its full Portuguese day name.
        QTest::newRow("dia da semana") << QVariant(QDate(2025, 3, 3)) << data << "dddd" << "segunda-feira";
        QTest::newRow("hora") << QVariant(QTime(9, 5, 30)) << int(TTipoCampo::Hora) << "hh:nn" << "09:05";
        QTest::newRow("extenso") << QVariant(1.5) << valor << "extenso" << "um real e cinquenta centavos";
        // The cents rounding of the money type, not the binary 1,00499...
        QTest::newRow("extenso arredonda meio centavo") << QVariant(1.005) << valor << "extenso" << "um real e um centavo";
        // Each 9 of the mask takes the next digit of the value.
        QTest::newRow("máscara") << QVariant(QStringLiteral("12345678909")) << texto << "999.999.999-99" << "123.456.789-09";
        // An already punctuated value yields the same output as the bare digits, so punctuation in
        // the input does not shift the mask.
        QTest::newRow("máscara em valor já pontuado") << QVariant(QStringLiteral("123.456.789-09")) << texto
                                                     << "999.999.999-99" << "123.456.789-09";
        QTest::newRow("documento CPF") << QVariant(QStringLiteral("12345678909")) << texto << "documento" << "123.456.789-09";
        QTest::newRow("documento CNPJ") << QVariant(QStringLiteral("11222333000181")) << texto << "documento" << "11.222.333/0001-81";
        // The other two documento rows take 11 and 14 digits. Four digits matches neither, and the
        // value is returned unchanged.
        QTest::newRow("documento inválido fica como está") << QVariant(QStringLiteral("1234")) << texto << "documento" << "1234";
        // A null value prints as an empty string even when a numeric format is given.
        QTest::newRow("nulo") << QVariant() << valor << "#,##0.00" << "";
    }
    void formatos()
    {
        QFETCH(QVariant, valor);
        QFETCH(int, tipo);
        QFETCH(QString, formato);
        QFETCH(QString, esperado);
        // Only Inteiro columns receive "00000" as their field format. This is what lets the
        // "código da coluna" row pad with no explicit format.
        QCOMPARE(formatar(valor, campo(QStringLiteral("C"), TTipoCampo(tipo), tipo == int(TTipoCampo::Inteiro) ? "00000" : ""), formato),
                 esperado);
    }

    // Title once, page header on every page, groups opened and closed with their own sums,
    // report summary over everything, page numbers resolved.
    void bandasGruposESomas()
    {
        const QByteArray xml = R"(<relatorio titulo="Vendas">
          <banda tipo="tituloRelatorio" altura="8"><texto x="0" y="0" largura="190" altura="6">[TITULO] - [Empresa."EMP_NOME"]</texto></banda>
          <banda tipo="cabecalhoPagina" altura="6"><texto x="0" y="0" largura="190" altura="5">Código Valor</texto></banda>
          <banda tipo="cabecalhoGrupo" nome="cat" quebra='[D."CAT"]' altura="6"><texto x="0" y="0" largura="100" altura="5">Grupo [D."CAT"]</texto></banda>
          <banda tipo="dados" dataset="D" altura="5">
            <texto x="0" y="0" largura="20" altura="5">[D."CODIGO"]</texto>
            <texto x="20" y="0" largura="30" altura="5">[D."VALOR"|#,##0.00]</texto>
          </banda>
          <banda tipo="rodapeGrupo" grupo="cat" altura="6"><texto x="0" y="0" largura="190" altura="5">Soma [D."CAT"]: [SOMA(D."VALOR")] em [CONTAGEM()]</texto></banda>
          <banda tipo="resumo" altura="6"><texto x="0" y="0" largura="190" altura="5">Total [SOMA(D."VALOR")|#,##0.00] ([CONTAGEM()]) líquido [SOMA(D."VALOR" - D."VALOR")|#,##0.00]</texto></banda>
          <banda tipo="rodapePagina" altura="6"><texto x="0" y="0" largura="190" altura="5">Página [PAGINA] de [PAGINAS]</texto></banda>
        </relatorio>)";
        // The categories run A, A, B, B, A and are not sorted. A new group therefore opens
        // whenever CAT changes, and the last A has its own header and sum.
        const Documento d = preparar(xml, dados({{1, "A", 10.0, {}}, {2, "A", 20.5, {}}, {3, "B", 1000.0, {}},
                                                 {4, "B", 4.0, {}}, {5, "A", 200.0, {}}}));
        // Title, header, three groups, summary and footer all fit on one page.
        QCOMPARE(d.paginas.size(), 1);
        // Group sums with no format use the money format of VALOR, for example 10 + 20.5 gives "R$
        // 30,50". The summary totals 10 + 20.5 + 1000 + 4 + 200 = 1234.5, and VALOR − VALOR sums
        // to 0.
        QCOMPARE(textos(d), (QStringList{
                                "Código Valor", "Vendas - LOJA MODELO",
                                "Grupo A", "00001", "10,00", "00002", "20,50", "Soma A: R$ 30,50 em 2",
                                "Grupo B", "00003", "1.000,00", "00004", "4,00", "Soma B: R$ 1.004,00 em 2",
                                "Grupo A", "00005", "200,00", "Soma A: R$ 200,00 em 1",
                                "Total 1.234,50 (5) líquido 0,00", "Página 1 de 1"}));
        // The CSV columns are the data band's expressions exactly as written, including the
        // "|#,##0.00" suffix.
        QCOMPARE(d.colunasCsv, (QStringList{"D.\"CODIGO\"", "D.\"VALOR\"|#,##0.00"}));
        // There is one CSV line per data row; index 2 is the row with code 3, formatted as it
        // prints.
        QCOMPARE(d.linhasCsv.size(), 5);
        QCOMPARE(d.linhasCsv.at(2), (QStringList{"00003", "1.000,00"}));

        // No rows: the frame and the summary still print, with zero totals.
        const Documento vazio = preparar(xml, dados({}));
        // With no rows, the group bands never appear. CONTAGEM gives 0 and both sums print 0,00.
        QCOMPARE(textos(vazio), (QStringList{"Código Valor", "Vendas - LOJA MODELO", "Total 0,00 (0) líquido 0,00",
                                             "Página 1 de 1"}));
    }

    // The engine marks the page number and the page count with two private-use characters:
    // the same characters in data print as unknown characters, never as page numbers.
    void marcasDePaginaNosDados()
    {
        const QByteArray xml = R"(<relatorio titulo="Teste">
          <banda tipo="dados" dataset="D" altura="5"><texto x="0" y="0" largura="190" altura="5">[D."CAT"]</texto></banda>
          <banda tipo="rodapePagina" altura="6"><texto x="0" y="0" largura="190" altura="5">Página [PAGINA] de [PAGINAS]</texto></banda>
        </relatorio>)";
        // Data text carrying the same two private-use characters the engine uses internally as
        // page markers.
        const QString comMarcas = QStringLiteral("A") + QChar(0xE000) + QStringLiteral("B") + QChar(0xE001);
        const Documento d = preparar(xml, dados({{1, comMarcas, 1.0, {}}}));
        const QChar desconhecido(QChar::ReplacementCharacter);
        // Each marker in the data comes out as U+FFFD. The footer still resolves its own markers
        // to "1 de 1".
        QCOMPARE(textos(d), (QStringList{QStringLiteral("A") + desconhecido + QStringLiteral("B") + desconhecido,
                                         QStringLiteral("Página 1 de 1")}));
    }

    // Rows fill each page exactly up to the reserved footer; the next row starts the next page.
    void paginacaoNoLimiteDaBanda()
    {
        QVector<QVector<QVariant>> linhas;
        // 39 rows at 19 per page give pages of 19, 19 and 1.
        for (int i = 1; i <= 39; ++i)
            linhas.append({i, "A", 1.0, {}});
        const Documento d = preparar(desenhoPaginado, dados(linhas));
        QCOMPARE(d.paginas.size(), 3);
        const int porPagina[] = {19, 19, 1};
        int proxima = 1;
        for (int p = 0; p < 3; ++p) {
            const QStringList t = textos(d.paginas.at(p));
            // Every page starts with the page header's text, filled from the Empresa source.
            QCOMPARE(t.first(), QStringLiteral("CAB LOJA MODELO"));
            // The footer is the last text on each page and carries the page number over a total of
            // 3.
            QCOMPARE(t.last(), QStringLiteral("Pág. %1/3").arg(p + 1));
            // Header plus footer plus the rows of that page.
            QCOMPARE(t.size(), porPagina[p] + 2);
            for (int i = 0; i < porPagina[p]; ++i)
                QCOMPARE(t.at(i + 1), QStringLiteral("L%1").arg(proxima++, 5, 10, QLatin1Char('0')));
        }
        const Operacao *ultima = achar(d.paginas.at(0), QStringLiteral("L00019"));
        QVERIFY(ultima);
        // Margin 10 + header 20 + 18 rows × 13 = 264. That row ends at 277, which is 297 − 10 −
        // 10, exactly where the footer starts.
        QCOMPARE(ultima->r.top(), 10.0 + 20 + 18 * 13);
        const Operacao *primeira = achar(d.paginas.at(1), QStringLiteral("L00020"));
        QVERIFY(primeira);
        // The first row of page 2 sits right under that page's header, at 10 + 20 = 30.
        QCOMPARE(primeira->r.top(), 30.0);
    }

    // Wrapped lines fit the column on the PDF device, lose no word and make the row taller.
    void quebraDeTextoFazABandaCrescer()
    {
        const QString longo = QStringLiteral("COMERCIO DE MATERIAIS DE CONSTRUCAO E FERRAGENS IRMAOS OLIVEIRA E FILHOS LIMITADA");
        // tamanho="9" sets the report's font size, which the width check below measures with.
        const QByteArray xml = R"(<relatorio tamanho="9">
          <banda tipo="dados" dataset="D" altura="5">
            <texto x="10" y="0" largura="40" altura="5" crescer="sim">[D."CAT"]</texto>
            <texto x="60" y="0" largura="20" altura="5">[D."CODIGO"]</texto>
          </banda>
        </relatorio>)";
        const Documento d = preparar(xml, dados({{1, longo, 0.0, {}}, {2, "CURTO", 0.0, {}}}));
        QStringList linhas;
        double fimPrimeira = 0;
        // The measuring device is a 600 dpi PDF writer on a buffer parented to the test object, so
        // the buffer is freed with it. At that resolution 1 mm is 600 / 25.4 ≈ 23.6 px.
        QPdfWriter medida(new QBuffer(this));
        medida.setResolution(600);
        const double pxPorMm = 600 / 25.4;
        for (const Operacao &o : d.paginas.at(0).ops) {
            // Only texts at left 20 are kept: the CAT column at x 10 plus the page's 10 mm margin.
            // The code column at x 60 is skipped.
            if (o.tipo != Operacao::Texto || o.r.left() != 20.0)
                continue;
            if (o.texto == QLatin1String("CURTO")) {
                // The second row's short text must start below the last wrapped line of the first
                // row. This shows that the band grew to hold the wrapped text.
                QVERIFY(o.r.top() >= fimPrimeira - 1e-6);
                continue;
            }
            linhas << o.texto;
            fimPrimeira = o.r.bottom();
            // Each wrapped line must measure no more than 40 mm (about 945 px at 600 dpi) in the
            // font the engine used.
            QVERIFY2(QFontMetricsF(o.fonte, &medida).horizontalAdvance(o.texto) <= 40 * pxPorMm, qPrintable(o.texto));
        }
        QVERIFY(linhas.size() >= 3);
        // Joining the lines with spaces must restore the text exactly: no word lost, split or
        // reordered.
        QCOMPARE(linhas.join(QLatin1Char(' ')), longo);
        const Operacao *codigo2 = achar(d.paginas.at(0), QStringLiteral("00002"));
        // The code of row 2 is also pushed below the grown first row.
        QVERIFY(codigo2 && codigo2->r.top() >= fimPrimeira - 1e-6);
    }

    // Widths are remembered per element: the same text fits in a regular column and
    // wraps in a bold one, on every row it comes back.
    void larguraLembradaPorElemento()
    {
        const QString t = QStringLiteral("MATERIAIS DE CONSTRUCAO");
        QPdfWriter medida(new QBuffer(this));
        medida.setResolution(600);
        // Measures t in millimetres at 9 pt, bold or regular, in DejaVu Sans with hinting off. The
        // result is pixel width divided by 600 / 25.4.
        auto largura = [&](bool negrito) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(9);
            f.setBold(negrito);
            f.setHintingPreference(QFont::PreferNoHinting);
            return QFontMetricsF(f, &medida).horizontalAdvance(t) / (600 / 25.4);
        };
        // Bold must be more than 1 mm wider than regular, so a width halfway between them
        // separates the two cases.
        QVERIFY(largura(true) > largura(false) + 1);
        const QByteArray xml = QStringLiteral(R"(<relatorio tamanho="9"><banda tipo="dados" dataset="D" altura="5">
            <texto x="0" y="0" largura="%1" altura="5" crescer="sim">[D."CAT"]</texto>
            <texto x="100" y="0" largura="%1" altura="5" crescer="sim" negrito="sim">[D."CAT"]</texto>
          </banda></relatorio>)").arg((largura(false) + largura(true)) / 2).toUtf8();
        const Documento d = preparar(xml, dados({{1, t, 0.0, {}}, {2, t, 0.0, {}}}));
        QStringList regular, negrito;
        for (const Operacao &o : d.paginas.at(0).ops)
            if (o.tipo == Operacao::Texto)
                (o.r.left() < 100 ? regular : negrito) << o.texto;
        QCOMPARE(regular, QStringList({t, t}));
        // The bold column wraps the same way on both rows, and the regular column stays whole on
        // both.
        QCOMPARE(negrito, QStringList({"MATERIAIS DE", "CONSTRUCAO", "MATERIAIS DE", "CONSTRUCAO"}));
    }

    // A memo taller than a page continues on the next pages, whole lines only, none lost.
    void textoAltoContinuaNaProximaPagina()
    {
        QStringList memo;
        // 150 numbered lines form a memo far taller than one page.
        for (int i = 1; i <= 150; ++i)
            memo << QStringLiteral("linha %1").arg(i);
        const QByteArray xml = R"(<relatorio>
          <banda tipo="rodapePagina" altura="10"><texto x="0" y="0" largura="190" altura="5">fim [PAGINA]</texto></banda>
          <banda tipo="dados" dataset="D" altura="5">
            <retangulo x="0" y="0" largura="190" altura="5" fundo="#EEEEEE" borda="nenhuma"/>
            <texto x="0" y="0" largura="190" altura="5" crescer="sim">[D."OBS"]</texto>
          </banda>
        </relatorio>)";
        // The memo goes into OBS as a single value, with its lines separated by '\n'.
        const Documento d = preparar(xml, dados({{1, "A", 0.0, memo.join(QLatin1Char('\n'))}}));
        QVERIFY(d.paginas.size() >= 2);
        QStringList lidas;
        for (const Pagina &p : d.paginas) {
            for (const Operacao &o : p.ops) {
                if (o.tipo != Operacao::Texto)
                    continue;
                // Footer texts ("fim N") are skipped so that only memo lines are collected.
                if (o.texto.startsWith(QLatin1String("fim ")))
                    continue;
                // No line may end below 297 − 10 − 10 = 277 mm: the page height, less a 10 mm
                // bottom margin and the 10 mm footer.
                QVERIFY2(o.r.bottom() <= 297 - 10 - 10 + 1e-6, qPrintable(o.texto));
                lidas << o.texto;
            }
        }
        // Every memo line appears once and in order across all pages, so the break falls between
        // whole lines.
        QCOMPARE(lidas, memo);
    }

    // A camera-sized picture is kept near 300 dpi of its printed size; bad bytes draw nothing.
    void imagensLimitadasEInvalidas()
    {
        // A 6000 × 3000 picture, encoded as PNG into the png buffer, stands in for a camera photo.
        QImage grande(6000, 3000, QImage::Format_RGB32);
        grande.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        grande.save(&b, "PNG");
        const QByteArray xml = R"(<relatorio>
          <banda tipo="dados" dataset="Fotos" altura="25">
            <imagem x="5" y="0" largura="40" altura="20" campo='[Fotos."FOTO"]'/>
            <texto x="50" y="0" largura="40" altura="5">foto [Fotos."N"]</texto>
          </banda>
        </relatorio>)";
        Relatorio r;
        r.registrarFonte(QStringLiteral("Fotos"),
                         std::make_shared<FonteMemoria>(QVector<TCampo>{campo("N", TTipoCampo::Inteiro), campo("FOTO", TTipoCampo::Blob)},
                                                        QVector<QVector<QVariant>>{{1, png}, {2, QByteArray("não é imagem")}}));
        r.carregar(lerDesenho(xml, QStringLiteral("fotos.xml")));
        const Documento d = r.preparar();
        QVector<const Operacao *> imagens;
        for (const Operacao &o : d.paginas.at(0).ops)
            if (o.tipo == Operacao::Imagem)
                imagens << &o;
        // There is only one image operation: the invalid bytes of row 2 produce none.
        QCOMPARE(imagens.size(), 1);
        const Operacao &o = *imagens.first();
        // 40 mm at 300 dpi is 472.4 px, so the kept width may be at most int(472.4) + 1 = 473.
        QVERIFY2(o.imagem.width() <= int(40 / 25.4 * 300) + 1, qPrintable(QString::number(o.imagem.width())));
        // Requiring at least 400 px means the picture is not shrunk far below the 300 dpi target.
        QVERIFY(o.imagem.width() >= 400);
        // Aspect ratio kept (2:1), centred vertically in its box.
        QCOMPARE(o.r.width(), 40.0);
        QCOMPARE(o.r.height(), 20.0);
        // Row 2 still prints its text even though its picture is dropped.
        QVERIFY(textos(d).contains(QStringLiteral("foto 2")));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("fotos.pdf"));
        exportarPDF(d, pdf);
        // A PDF under 2 MiB shows that the reduced picture, not the 6000 px original, is embedded.
        QVERIFY(QFileInfo(pdf).size() < 2 * 1024 * 1024);
    }

    void errosDeDesenho_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("esperado");
        // The unclosed <texto> is on the third line. The message must name the file given to
        // lerDesenho and that line.
        QTest::newRow("xml quebrado") << QByteArray("<relatorio>\n<banda tipo=\"dados\" dataset=\"D\" altura=\"5\">\n<texto>")
                                      << "teste.xml\", linha 3";
        QTest::newRow("banda desconhecida") << QByteArray(R"(<relatorio><banda tipo="xyz" altura="5"/></relatorio>)")
                                            << "tipo de banda desconhecido \"xyz\"";
        QTest::newRow("campo inexistente")
            << QByteArray(R"(<relatorio><banda tipo="dados" dataset="D" altura="5"><texto x="0" y="0" largura="9" altura="5">[D."NOME"]</texto></banda></relatorio>)")
            << "O campo \"NOME\" não existe no conjunto de dados \"D\"";
        QTest::newRow("conjunto inexistente")
            << QByteArray(R"(<relatorio><banda tipo="resumo" altura="5"><texto x="0" y="0" largura="9" altura="5">[Clientes."CLI_NOME"]</texto></banda></relatorio>)")
            << "O conjunto de dados \"Clientes\" não existe";
        QTest::newRow("total fora do rodapé")
            << QByteArray(R"(<relatorio><banda tipo="dados" dataset="D" altura="5"><texto x="0" y="0" largura="9" altura="5">[SOMA(D."VALOR")]</texto></banda></relatorio>)")
            << "só podem ser usados no rodapé de grupo ou no resumo";
        QTest::newRow("rodapé sem grupo")
            << QByteArray(R"(<relatorio><banda tipo="dados" dataset="D" altura="5"/><banda tipo="rodapeGrupo" grupo="x" altura="5"/></relatorio>)")
            << "O grupo \"x\" não tem cabeçalho";
        QTest::newRow("colchete aberto")
            << QByteArray(R"(<relatorio><banda tipo="resumo" altura="5"><texto x="0" y="0" largura="9" altura="5">[D."VALOR"</texto></banda></relatorio>)")
            << "Falta \"]\"";
        QTest::newRow("inclusão ausente") << QByteArray(R"(<relatorio><incluir arquivo="NaoExiste.xml"/></relatorio>)")
                                          << "NaoExiste.xml";
        QTest::newRow("número inválido") << QByteArray(R"(<relatorio><banda tipo="resumo" altura="cinco"/></relatorio>)")
                                         << "valor inválido \"cinco\" em \"altura\"";
    }
    void errosDeDesenho()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, esperado);
        try {
            // No exception means the design was accepted, and the test fails at QFAIL.
            preparar(xml, dados({{1, "A", 1.0, {}}}));
            QFAIL("deveria falhar");
        } catch (const ERelatorioErro &e) {
            // Only a part of the message is required, so wording around it can change.
            QVERIFY2(e.mensagem().contains(esperado), qPrintable(e.mensagem()));
        }
    }

    void arquivoAusenteNomeiaOCaminho()
    {
        Relatorio r;
        try {
            // The path cannot exist, so loading must throw.
            r.carregarDoArquivo(QStringLiteral("/nao/existe/Lista.xml"));
            QFAIL("deveria falhar");
        } catch (const ERelatorioErro &e) {
            // The message must carry the full path that was asked for.
            QVERIFY(e.mensagem().contains(QStringLiteral("/nao/existe/Lista.xml")));
        }
        // After the failure the report must not count as loaded.
        QVERIFY(!r.carregado());
    }

    // A text that starts like a formula leaves the CSV as text (a quote in front); numbers stay
    // numbers; control characters are left out.
    void csvSemFormulas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("celula");
        // A leading '=' gets a quote in front. The embedded quotes also force the cell into double
        // quotes, with each inner quote doubled.
        QTest::newRow("igual") << QStringLiteral("=HYPERLINK(\"http://x\")") << QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\")\"");
        QTest::newRow("soma") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
        QTest::newRow("mais") << QStringLiteral("+1+1") << QStringLiteral("'+1+1");
        QTest::newRow("menos") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
        QTest::newRow("arroba") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
        // A leading tab or carriage return is dropped and the '=' behind it is still guarded.
        QTest::newRow("tab") << QStringLiteral("\t=1+1") << QStringLiteral("'=1+1");
        QTest::newRow("cr") << QStringLiteral("\r=1+1") << QStringLiteral("'=1+1");
        // Control characters in the middle are removed, leaving "PIX ZULU".
        QTest::newRow("controle no meio") << QStringLiteral("PIX\x07 ZULU\x1b") << QStringLiteral("PIX ZULU");
        // A negative number with thousands and cents separators is exported as it is, without the
        // quote.
        QTest::newRow("número negativo") << QStringLiteral("-1.234,50") << QStringLiteral("-1.234,50");
        // An '=' that is not at the start needs no guard.
        QTest::newRow("texto comum") << QStringLiteral("TARIFA = 3") << QStringLiteral("TARIFA = 3");
    }
    void csvSemFormulas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, celula);
        const QByteArray xml = R"(<relatorio titulo="Exportar">
          <banda tipo="dados" dataset="D" altura="6">
            <texto x="0" y="0" largura="90" altura="5" titulo="Descrição">[D."CAT"]</texto>
          </banda>
        </relatorio>)";
        const Documento d = preparar(xml, dados({{1, texto, 1.0, {}}}));
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("x.csv"));
        exportarCSV(d, csv);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // mid(3) skips the three-byte UTF-8 BOM, which exportacoes checks for. The header is the
        // element's titulo attribute, and lines end with CRLF.
        QCOMPARE(QString::fromUtf8(f.readAll().mid(3)), QStringLiteral("Descrição\r\n") + celula + QStringLiteral("\r\n"));
    }

    void exportacoes()
    {
        const QByteArray xml = R"(<relatorio titulo="Exportar">
          <banda tipo="dados" dataset="D" altura="6">
            <texto x="0" y="0" largura="20" altura="5" titulo="Código">[D."CODIGO"]</texto>
            <texto x="20" y="0" largura="90" altura="5" titulo="Descrição">[D."CAT"]</texto>
            <texto x="110" y="0" largura="30" altura="5" titulo="Valor">[D."VALOR"|#,##0.00]</texto>
            <texto x="150" y="0" largura="30" altura="5" somenteTela="sim">dica</texto>
          </banda>
        </relatorio>)";
        // The values include a semicolon, angle brackets and double quotes, so each export has to
        // escape or quote them.
        const Documento d = preparar(xml, dados({{1, "PARAFUSO; 10 <mm>", 1234.5, {}}, {2, "FITA \"LARGA\"", 2.0, {}}}));
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("x.csv")), html = dir.filePath(QStringLiteral("x.html")),
                      pdf = dir.filePath(QStringLiteral("x.pdf"));
        exportarCSV(d, csv);
        exportarHTML(d, html);
        exportarPDF(d, pdf);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The CSV starts with the UTF-8 byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // Fields are separated by ';'. A field containing ';' or '"' is quoted, with inner quotes
        // doubled. The somenteTela element adds no column.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
                 QStringLiteral("Código;Descrição;Valor\r\n"
                                                         "00001;\"PARAFUSO; 10 <mm>\";1.234,50\r\n"
                                                         "00002;\"FITA \"\"LARGA\"\"\";2,00\r\n"));
        QFile h(html);
        QVERIFY(h.open(QIODevice::ReadOnly));
        const QString t = QString::fromUtf8(h.readAll());
        // The HTML escapes '<' and '>' in data.
        QVERIFY(t.contains(QStringLiteral("PARAFUSO; 10 &lt;mm&gt;")));
        QVERIFY(t.contains(QStringLiteral("1.234,50")));
        // A somenteTela text is left out of the HTML.
        QVERIFY(!t.contains(QStringLiteral(">dica<")));
        QProcess p;
        // Uses the external pdftotext tool, with "-" sending the text to standard output, so the
        // tool must be installed for this test.
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Waits up to 30 s for pdftotext to finish.
        QVERIFY(p.waitForFinished(30000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(QStringLiteral("FITA \"LARGA\"")), qPrintable(texto));
        // The screen-only text is absent from the PDF too.
        QVERIFY(!texto.contains(QStringLiteral("dica")));
        // Writing into a folder that does not exist must raise ERelatorioErro.
        QVERIFY_THROWS_EXCEPTION(ERelatorioErro, exportarCSV(d, dir.filePath(QStringLiteral("nao/existe/x.csv"))));
    }

    // Navigation, zoom and an export through the preview's own buttons.
    void previewNavegaAmpliaEExporta()
    {
        QVector<QVector<QVariant>> linhas;
        // 45 rows at 19 per page in desenhoPaginado give three pages (19, 19, 7).
        for (int i = 1; i <= 45; ++i)
            linhas.append({i, "A", 1.0, {}});
        Relatorio r;
        r.registrarFonte(QStringLiteral("D"), dados(linhas));
        r.registrarFonte(QStringLiteral("Empresa"), empresa());
        r.carregar(lerDesenho(desenhoPaginado, QStringLiteral("teste.xml")));
        TRelatorioPreview pv(&r, r.preparar());
        // The preview's widgets are found by object name. A null from any lookup fails the QVERIFY
        // below.
        auto *folha = pv.findChild<QLabel *>(QStringLiteral("folha"));
        auto *rotulo = pv.findChild<QLabel *>(QStringLiteral("lb_paginas"));
        auto *pagina = pv.findChild<QSpinBox *>(QStringLiteral("ed_pagina"));
        QVERIFY(folha && rotulo && pagina);
        QCOMPARE(rotulo->text(), QStringLiteral("de 3"));
        QCOMPARE(pagina->value(), 1);
        auto clicar = [&](const char *nome) {
            auto *b = pv.findChild<QToolButton *>(QLatin1String(nome));
            QVERIFY2(b, nome);
            QTest::mouseClick(b, Qt::LeftButton);
        };
        clicar("bntProxima");
        // paginaAtual counts from 0, while the spin box shows pages from 1.
        QCOMPARE(pv.paginaAtual(), 1);
        clicar("bntUltima");
        clicar("bntProxima");
        // Pressing next on the last page stays on the last page, index 2.
        QCOMPARE(pv.paginaAtual(), 2);
        QCOMPARE(pagina->value(), 3);
        // Setting the spin box moves the preview to that page, here index 0.
        pagina->setValue(1);
        QCOMPARE(pv.paginaAtual(), 0);
        // The page image's width before zooming, to compare with after.
        const int largura = folha->pixmap().width();
        clicar("bntZoomMais");
        QVERIFY(folha->pixmap().width() > largura);

        QTemporaryDir dir;
        const QString destino = dir.filePath(QStringLiteral("lista"));
        // m collects the messages the program shows while it is alive.
        tqteste::Mensagens m;
        // Replaces the save dialog with a hook that returns destino, which has no extension. The
        // export adds ".csv" to it.
        ambiente::ganchos().arquivoSalvar = [&](QWidget *, const QString &, const QString &, const QString &) { return destino; };
        clicar("bntExportarCSV");
        // The hooks are restored before any check, so a failing check cannot leave the replaced
        // dialog in place for later tests.
        ambiente::restaurar();
        QVERIFY(QFile::exists(destino + QStringLiteral(".csv")));
        // The export shows exactly one message, and it is informational.
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, mensagem::Tipo::Informacao);
    }
};

// Creates the application, runs every test slot of TstRelatorioMotor and returns the result. The
// .moc include provides the meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TstRelatorioMotor)
#include "tst_relatorio_motor.moc"
