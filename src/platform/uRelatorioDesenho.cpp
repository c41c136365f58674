// Reading a report design: the program's XML (relatorios/FORMATO.md) into a Desenho,
// with included files, every fault named by file and line.
#include "platform/uRelatorio.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>

namespace relatorio {

namespace {

// Holds the reader positioned on the current start element, together with the file name, so every
// attribute lookup and every failure refers to that element and its line. It keeps a reference, so
// it must not outlive the QXmlStreamReader created in lerInterno.
struct Leitor {
    QXmlStreamReader &xml;
    QString arquivo;

    // Throws, so no check after a failure runs. The line is the reader's position at the moment of
    // the throw.
    [[noreturn]] void falhar(const QString &texto) const
    {
        throw ERelatorioErro(QStringLiteral("Erro no desenho do relatório \"%1\", linha %2:\n%3")
                                 .arg(arquivo).arg(xml.lineNumber()).arg(texto));
    }
    // The default is used only when the attribute is absent. An attribute written as "" returns an
    // empty string.
    QString texto(const char *nome, const QString &padrao = QString()) const
    {
        const auto a = xml.attributes();
        return a.hasAttribute(QLatin1String(nome)) ? a.value(QLatin1String(nome)).toString() : padrao;
    }
    // A blank value gives the default. Anything else must parse completely as a finite number, in
    // the C locale: "10.5" passes, while "10,5", "12mm" and "inf" fail and name the attribute.
    double numero(const char *nome, double padrao) const
    {
        const QString t = texto(nome).trimmed();
        if (t.isEmpty())
            return padrao;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            falhar(QStringLiteral("valor inválido \"%1\" em \"%2\".").arg(t, QLatin1String(nome)));
        return v;
    }
    // The comparison ignores case and surrounding spaces. An unrecognised word never falls back to
    // the default; it fails.
    bool logico(const char *nome, bool padrao) const
    {
        const QString t = texto(nome).trimmed().toLower();
        if (t.isEmpty())
            return padrao;
        if (t == QLatin1String("sim") || t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("nao") || t == QStringLiteral("não") || t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        falhar(QStringLiteral("valor inválido \"%1\" em \"%2\" (use sim ou nao).").arg(t, QLatin1String(nome)));
    }
    // A blank value gives the default. "nenhuma" gives an invalid colour, which the element fields
    // treat as not drawn. Anything else must be a colour that QColor::fromString accepts.
    QColor cor(const char *nome, const QColor &padrao) const
    {
        const QString t = texto(nome).trimmed();
        if (t.isEmpty())
            return padrao;
        if (t == QLatin1String("nenhuma"))
            return QColor();
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            falhar(QStringLiteral("cor inválida \"%1\" em \"%2\".").arg(t, QLatin1String(nome)));
        return c;
    }
};

TipoBanda tipoBanda(const Leitor &l, const QString &t)
{
    // Type names must match exactly, including case. A missing "tipo" arrives as an empty string
    // and fails like an unknown name.
    static const QHash<QString, TipoBanda> tipos{
        {QStringLiteral("tituloRelatorio"), TipoBanda::TituloRelatorio},
        {QStringLiteral("cabecalhoPagina"), TipoBanda::CabecalhoPagina},
        {QStringLiteral("cabecalhoGrupo"), TipoBanda::CabecalhoGrupo},
        {QStringLiteral("dados"), TipoBanda::Dados},
        {QStringLiteral("rodapeGrupo"), TipoBanda::RodapeGrupo},
        {QStringLiteral("resumo"), TipoBanda::Resumo},
        {QStringLiteral("rodapePagina"), TipoBanda::RodapePagina},
    };
    const auto it = tipos.find(t);
    if (it == tipos.end())
        l.falhar(QStringLiteral("tipo de banda desconhecido \"%1\".").arg(t));
    return *it;
}

// Reads only the attributes of the element the reader is on. The caller reads a text element's
// content afterwards. Font and size default to the values in d, which the root element has already
// set.
Elemento lerElemento(const Leitor &l, const Desenho &d)
{
    Elemento e;
    const QStringView nome = l.xml.name();
    if (nome == QLatin1String("texto")) {
        e.tipo = TipoElemento::Texto;
    } else if (nome == QLatin1String("linha")) {
        e.tipo = TipoElemento::Linha;
    } else if (nome == QLatin1String("retangulo")) {
        e.tipo = TipoElemento::Retangulo;
    } else if (nome == QLatin1String("imagem")) {
        e.tipo = TipoElemento::Imagem;
    } else {
        l.falhar(QStringLiteral("elemento desconhecido <%1>.").arg(nome.toString()));
    }
    // A line is stored as a start point plus a signed offset. For example, x1=10 and x2=50 give
    // x=10 and largura=40. A missing x2 or y2 makes that offset 0.
    if (e.tipo == TipoElemento::Linha) {
        e.x = l.numero("x1", 0);
        e.y = l.numero("y1", 0);
        e.largura = l.numero("x2", e.x) - e.x;
        e.altura = l.numero("y2", e.y) - e.y;
    } else {
        e.x = l.numero("x", 0);
        e.y = l.numero("y", 0);
        // Defaulting to -1 makes a missing width or height fail the check below, so every element
        // other than a line needs both.
        e.largura = l.numero("largura", -1);
        e.altura = l.numero("altura", -1);
        if (e.largura <= 0 || e.altura <= 0)
            l.falhar(QStringLiteral("<%1> precisa de largura e altura maiores que zero.").arg(nome.toString()));
    }
    e.fonte = l.texto("fonte", d.fonte);
    e.tamanho = l.numero("tamanho", d.tamanho);
    e.negrito = l.logico("negrito", false);
    e.italico = l.logico("italico", false);
    const QString h = l.texto("alinhamento", QStringLiteral("esquerda"));
    // Images default to vertical centring, every other element to the top. The words must match
    // exactly.
    const QString v = l.texto("vertical", e.tipo == TipoElemento::Imagem ? QStringLiteral("meio") : QStringLiteral("topo"));
    Qt::Alignment a;
    if (h == QLatin1String("esquerda"))
        a = Qt::AlignLeft;
    else if (h == QLatin1String("centro"))
        a = Qt::AlignHCenter;
    else if (h == QLatin1String("direita"))
        a = Qt::AlignRight;
    else
        l.falhar(QStringLiteral("alinhamento desconhecido \"%1\".").arg(h));
    if (v == QLatin1String("topo"))
        a |= Qt::AlignTop;
    else if (v == QLatin1String("meio"))
        a |= Qt::AlignVCenter;
    else if (v == QLatin1String("base"))
        a |= Qt::AlignBottom;
    else
        l.falhar(QStringLiteral("alinhamento vertical desconhecido \"%1\".").arg(v));
    e.alinhamento = a;
    e.quebra = l.logico("quebra", true);
    e.crescer = l.logico("crescer", false);
    e.somenteTela = l.logico("somenteTela", false);
    // The value is truncated before the check, so 90.7 is accepted as 90.
    e.rotacao = int(l.numero("rotacao", 0));
    if (e.rotacao != 0 && e.rotacao != 90 && e.rotacao != 270)
        l.falhar(QStringLiteral("rotação aceita somente 0, 90 ou 270."));
    e.cor = l.cor("cor", Qt::black);
    e.fundo = l.cor("fundo", QColor());
    // Only rectangles get a border by default.
    e.borda = l.cor("borda", e.tipo == TipoElemento::Retangulo ? QColor(Qt::black) : QColor());
    e.espessura = l.numero("espessura", 0.2);
    e.raio = l.numero("raio", 0);
    const QString estilo = l.texto("estilo", QStringLiteral("solido"));
    if (estilo == QLatin1String("solido"))
        e.estilo = Qt::SolidLine;
    else if (estilo == QLatin1String("pontilhado"))
        e.estilo = Qt::DotLine;
    else if (estilo == QLatin1String("tracejado"))
        e.estilo = Qt::DashLine;
    else
        l.falhar(QStringLiteral("estilo de linha desconhecido \"%1\".").arg(estilo));
    e.titulo = l.texto("titulo");
    // For an image, "campo" is stored in texto. A QR code needs "campo" because its content comes
    // from that expression.
    if (e.tipo == TipoElemento::Imagem) {
        e.texto = l.texto("campo");
        e.arquivo = l.texto("arquivo");
        if (e.texto.isEmpty() && e.arquivo.isEmpty())
            l.falhar(QStringLiteral("<imagem> precisa de \"campo\" ou \"arquivo\"."));
        const QString codigo = l.texto("codigo");
        e.qr = codigo == QLatin1String("qr");
        if (!codigo.isEmpty() && !e.qr)
            l.falhar(QStringLiteral("código de imagem desconhecido \"%1\" (use \"qr\").").arg(codigo));
        if (e.qr && e.texto.isEmpty())
            l.falhar(QStringLiteral("<imagem codigo=\"qr\"> precisa de \"campo\"."));
    }
    return e;
}

// Declared ahead of its definition because includes recurse back into the reader.
void lerInterno(const QByteArray &conteudo, const QString &arquivo, Desenho &d, bool raiz, int profundidade);

void lerInclusao(const Leitor &l, Desenho &d, int profundidade)
{
    // The path is resolved against the directory of the including file, so each nested file finds
    // its own includes relative to itself.
    const QString rel = l.texto("arquivo");
    if (rel.isEmpty())
        l.falhar(QStringLiteral("<incluir> precisa de \"arquivo\"."));
    // The top file is depth 0. An include read at depth 5 may not include again, which also ends a
    // file that includes itself.
    if (profundidade > 4)
        l.falhar(QStringLiteral("inclusões demais (\"%1\").").arg(rel));
    const QString caminho = QFileInfo(l.arquivo).dir().filePath(rel);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        l.falhar(QStringLiteral("o arquivo incluído \"%1\" não foi encontrado.").arg(QDir::toNativeSeparators(caminho)));
    // Bands from the included file are appended to the same design. Its root attributes are
    // ignored.
    lerInterno(f.readAll(), caminho, d, false, profundidade + 1);
}

// The first start element must be <relatorio>. At root level only <incluir> and <banda> are
// accepted, and every start element inside a band is read as an element of it.
void lerInterno(const QByteArray &conteudo, const QString &arquivo, Desenho &d, bool raiz, int profundidade)
{
    QXmlStreamReader xml(conteudo);
    Leitor l{xml, arquivo};
    // Points into d.bandas. Nothing is appended to d.bandas while it is set, because <banda> and
    // <incluir> are only accepted outside a band, so the pointer stays valid.
    Banda *banda = nullptr;
    bool dentroRaiz = false;
    while (!xml.atEnd()) {
        const auto tok = xml.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            const QStringView nome = xml.name();
            if (!dentroRaiz) {
                if (nome != QLatin1String("relatorio"))
                    l.falhar(QStringLiteral("o elemento raiz deve ser <relatorio>."));
                dentroRaiz = true;
                // Page settings come only from the top file. "margens" sets all four sides and
                // each side can be overridden: margens=15 with margemEsquerda=25 gives 25, 15, 15,
                // 15.
                if (raiz) {
                    d.titulo = l.texto("titulo");
                    d.pagina = QSizeF(l.numero("largura", 210), l.numero("altura", 297));
                    const double m = l.numero("margens", 10);
                    d.margens = QMarginsF(l.numero("margemEsquerda", m), l.numero("margemSuperior", m),
                                          l.numero("margemDireita", m), l.numero("margemInferior", m));
                    d.fonte = l.texto("fonte", d.fonte);
                    d.tamanho = l.numero("tamanho", d.tamanho);
                    // For example, a 210 mm wide page with 100 mm and 110 mm side margins fails,
                    // because no width is left.
                    if (d.pagina.width() <= d.margens.left() + d.margens.right()
                        || d.pagina.height() <= d.margens.top() + d.margens.bottom())
                        l.falhar(QStringLiteral("as margens não deixam espaço na página."));
                }
            } else if (!banda && nome == QLatin1String("incluir")) {
                lerInclusao(l, d, profundidade);
            } else if (!banda && nome == QLatin1String("banda")) {
                Banda b;
                b.tipo = tipoBanda(l, l.texto("tipo"));
                b.altura = l.numero("altura", -1);
                if (b.altura < 0)
                    l.falhar(QStringLiteral("<banda> precisa de altura."));
                b.dataset = l.texto("dataset");
                b.nome = l.texto("nome");
                b.grupo = l.texto("grupo");
                b.quebra = l.texto("quebra");
                b.novaPagina = l.logico("novaPagina", false);
                // Group headers are kept with the next band unless told otherwise.
                b.manterComProxima = l.logico("manterComProxima", b.tipo == TipoBanda::CabecalhoGrupo);
                b.zebrado = l.cor("zebrado", QColor());
                b.linha = int(xml.lineNumber());
                if (b.tipo == TipoBanda::Dados && b.dataset.isEmpty())
                    l.falhar(QStringLiteral("a banda de dados precisa de \"dataset\"."));
                if (b.tipo == TipoBanda::CabecalhoGrupo && (b.nome.isEmpty() || b.quebra.isEmpty()))
                    l.falhar(QStringLiteral("o cabeçalho de grupo precisa de \"nome\" e \"quebra\"."));
                if (b.tipo == TipoBanda::RodapeGrupo && b.grupo.isEmpty())
                    l.falhar(QStringLiteral("o rodapé de grupo precisa de \"grupo\"."));
                d.bandas.append(b);
                banda = &d.bandas.last();
            } else if (banda) {
                // For a text element, readElementText consumes everything up to its end tag and
                // fails on a child element, so the loop never sees </texto>.
                Elemento e = lerElemento(l, d);
                if (e.tipo == TipoElemento::Texto)
                    e.texto = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                banda->elementos.append(e);
            } else {
                l.falhar(QStringLiteral("elemento <%1> fora de uma banda.").arg(nome.toString()));
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            // Only </banda> matters here; every other end tag is ignored.
            if (xml.name() == QLatin1String("banda"))
                banda = nullptr;
        }
    }
    // A parse error ends the loop through atEnd and is reported with the line where the parser
    // stopped.
    if (xml.hasError())
        l.falhar(xml.errorString());
    // A file with no start element at all fails here.
    if (!dentroRaiz)
        l.falhar(QStringLiteral("o arquivo está vazio."));
}

} // namespace

Desenho lerDesenho(const QByteArray &xml, const QString &arquivo)
{
    Desenho d;
    // The path is also used to resolve includes relative to this file.
    d.arquivo = arquivo;
    lerInterno(xml, arquivo, d, true, 0);
    return d;
}

Desenho carregarDesenho(const QString &caminho)
{
    QFile f(caminho);
    // A missing top file gives its own message, without a line number.
    if (!f.open(QIODevice::ReadOnly))
        throw ERelatorioErro(QStringLiteral("O arquivo do relatório não foi encontrado:\n%1")
                                 .arg(QDir::toNativeSeparators(caminho)));
    return lerDesenho(f.readAll(), caminho);
}

} // namespace relatorio
