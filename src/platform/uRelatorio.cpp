// Binding a design to its row sources and laying it out: expressions, formats,
// sums and groups, text measured and broken into lines, bands cut into pages.
#include "platform/uRelatorio.h"

#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoCNPJCPF.h"
#include "helpers/funcaoMoedaExtenso.h"
#include "platform/uAmbiente.h"
#include "platform/uRelatorioPaginador.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QLocale>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <qrencode.h>

// The message is kept as a QString as well as the UTF-8 text that std::runtime_error holds.
ERelatorioErro::ERelatorioErro(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
{
}

namespace relatorio {

namespace {

// Tolerance in mm for comparing cut points, fragment edges and operation tops.
constexpr double folga = 1e-6;
constexpr double dpiImagem = 300;   // images are kept near this resolution of their printed size
// Private-use characters written in place of PAGINA and PAGINAS. They are replaced with the real
// numbers only after pagination, once the page total is known.
const QChar marcaPagina(0xE000);
const QChar marcaPaginas(0xE001);

// ---------------------------------------------------------------- formats

QString formatarData(const QDateTime &dt, bool temData, const QString &f)
{
    // Day and month names come out in Brazilian Portuguese.
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString s;
    int i = 0;
    while (i < f.size()) {
        const QChar c = f.at(i);
        // Text inside double or single quotes is copied without its quotes. An unclosed quote
        // takes the rest of the format as literal.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int fim = f.indexOf(c, i + 1);
            const int ate = fim < 0 ? f.size() : fim;
            s += f.mid(i + 1, ate - i - 1);
            i = ate + 1;
            continue;
        }
        const QChar lc = c.toLower();
        // Counts a run of the same letter regardless of case, and the length of the run picks the
        // form. Example: day 5 gives 05 for dd and 5 for d, while ddd and dddd give the short and
        // full day names.
        int n = 1;
        while (i + n < f.size() && f.at(i + n).toLower() == lc)
            ++n;
        const QDate d = dt.date();
        const QTime t = dt.time();
        // With temData false (a time alone), d, m and y fall through to the literal branch. m is
        // always the month; minutes use n.
        if (lc == QLatin1Char('d') && temData) {
            s += n >= 4 ? br.dayName(d.dayOfWeek()) : n == 3 ? br.dayName(d.dayOfWeek(), QLocale::ShortFormat)
                 : n == 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else if (lc == QLatin1Char('m') && temData) {
            s += n >= 4 ? br.monthName(d.month()) : n == 3 ? br.monthName(d.month(), QLocale::ShortFormat)
                 : n == 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
        } else if (lc == QLatin1Char('y') && temData) {
            // y or yy gives the year's last two digits, zero-padded. Three or more y give the full
            // year.
            s += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0')) : QString::number(d.year());
        } else if (lc == QLatin1Char('h')) {
            // h gives the hour unpadded and hh or longer gives two digits. n and s always give two
            // digits, whatever the length of their run.
            s += QStringLiteral("%1").arg(t.hour(), n >= 2 ? 2 : 1, 10, QLatin1Char('0'));
        } else if (lc == QLatin1Char('n')) {
            s += QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
        } else if (lc == QLatin1Char('s')) {
            s += QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
        } else {
            // Any other character, along with its whole run, is copied unchanged.
            s += QString(n, c);
        }
        i += n;
    }
    return s;
}

} // namespace

QString formatar(const QVariant &valor, const TCampo &campo, const QString &formato)
{
    // A null value gives empty text whatever the format, so empty fields print nothing.
    if (valor.isNull())
        return QString();
    const QString f = formato.trimmed();
    // With no format the text is the dataset's own display of the field.
    if (f.isEmpty())
        return TDataSet::textoExibicao(campo, valor);
    // The amount is rounded to cents before it is written out in words.
    if (f == QLatin1String("extenso"))
        return funcaoMoedaExtenso::valorPorExtenso(funcaoMoeda::arredondarCentavos(valor.toDouble()));
    if (f == QLatin1String("maiusculas"))
        return TDataSet::textoExibicao(campo, valor).toUpper();
    if (f == QLatin1String("documento")) {
        // CPF or CNPJ by the number of digits stored; anything else as it is.
        const QString d = valor.toString();
        if (d.size() == 11 && funcaoCNPJCPF::validarCPF(d))
            return funcaoCNPJCPF::mascararCPF(d);
        if (d.size() == 14 && funcaoCNPJCPF::validarCNPJ(d))
            return funcaoCNPJCPF::mascararCNPJ(d);
        return d;
    }
    // Only the pattern itself is replaced, so text around it in the format stays. Example: "Total
    // #,##0.00" keeps "Total " before the grouped amount.
    if (f.contains(QLatin1String("#,##0.00"))) {
        QString s = f;
        return s.replace(QLatin1String("#,##0.00"),
                         funcaoMoeda::valorParaTextoAgrupado(funcaoMoeda::arredondarCentavos(valor.toDouble())));
    }
    static const QRegularExpression zeros(QStringLiteral("^0+$"));
    // A format made only of zeros goes to the dataset's integer formatting with that format.
    if (zeros.match(f).hasMatch())
        return TDataSet::formatarInteiro(valor.toLongLong(), f);
    // An input mask of digits ("999.999.999-99") shows stored digits with its punctuation.
    static const QRegularExpression mascara(QStringLiteral("^[().\\-/ ]*9[9().\\-/ ]*$"));
    // The mask must contain at least one 9 and nothing but 9s, parentheses, dots, hyphens, slashes
    // and spaces.
    if (mascara.match(f).hasMatch()) {
        TCampo c = campo;
        c.tipo = TTipoCampo::Texto;
        // The value is shown as a text field carrying this mask, so the dataset's display applies
        // the punctuation.
        c.mascara = f + QStringLiteral(";0;_");
        return TDataSet::textoExibicao(c, valor.toString());
    }
    // The value's own type decides first. A time alone gets a placeholder date and temData false,
    // so only h, n and s are filled in.
    const int tipo = valor.metaType().id();
    if (tipo == QMetaType::QDate)
        return formatarData(QDateTime(valor.toDate(), QTime(0, 0)), true, f);
    if (tipo == QMetaType::QDateTime)
        return formatarData(valor.toDateTime(), true, f);
    if (tipo == QMetaType::QTime)
        return formatarData(QDateTime(QDate(2000, 1, 1), valor.toTime()), false, f);
    // Date fields that hold ISO text are parsed. Text that does not parse falls through to the
    // plain display.
    if (campo.tipo == TTipoCampo::Data || campo.tipo == TTipoCampo::DataHora) {
        const QDate d = QDate::fromString(valor.toString(), Qt::ISODate);
        if (d.isValid())
            return formatarData(QDateTime(d, QTime(0, 0)), true, f);
    }
    return TDataSet::textoExibicao(campo, valor);
}

// ---------------------------------------------------------------- sources

bool FonteDataSet::aberta() const
{
    TDataSet *d = m_ds();
    // A missing dataset counts as closed. The other members call m_ds() without this check, so
    // they rely on aberta() having been checked before; Montador::fonteDe and montar check it.
    return d && d->isOpen();
}

int FonteDataSet::linhas()
{
    return m_ds()->recordCount();
}

int FonteDataSet::linhaAtual() const
{
    return m_ds()->recNo();
}

int FonteDataSet::indiceCampo(const QString &nome) const
{
    return m_ds()->indiceCampo(nome);
}

TCampo FonteDataSet::campo(int coluna) const
{
    return m_ds()->campo(coluna);
}

QVariant FonteDataSet::valor(int linha, int coluna) const
{
    return m_ds()->valor(linha, coluna);
}

QString FonteDataSet::exibicao(int linha, int coluna) const
{
    return m_ds()->exibicao(linha, coluna);
}

int FonteMemoria::indiceCampo(const QString &nome) const
{
    // Names are compared ignoring case, and the first match wins. Gives -1 when no field matches.
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString FonteMemoria::exibicao(int linha, int coluna) const
{
    return TDataSet::textoExibicao(m_campos.at(coluna), m_linhas.at(linha).at(coluna));
}
int FonteFiltrada::linhas()
{
    // The filter is run again on every call, rebuilding the list of base rows that pass.
    // linhaAtual reads the list left by the last call.
    m_linhas.clear();
    const int n = m_base->linhas();
    for (int i = 0; i < n; ++i)
        if (m_passa(*m_base, i))
            m_linhas.append(i);
    return m_linhas.size();
}

int FonteFiltrada::linhaAtual() const
{
    const int i = m_linhas.indexOf(m_base->linhaAtual());
    // The base's current row is mapped to its filtered position. If that row was filtered out, the
    // result is the first row, or -1 when no row passes.
    return i >= 0 ? i : (m_linhas.isEmpty() ? -1 : 0);
}

// ---------------------------------------------------------------- engine

struct Relatorio::Fontes {
    // Parallel to fontes: a name and its source share one index, which every Termo then uses.
    QVector<QString> nomes;
    QVector<std::shared_ptr<Fonte>> fontes;
    // Set by definirPagina. When set, preparar lays out on this page size and these margins
    // instead of the design's own.
    bool paginaDefinida = false;
    QSizeF tamanho;
    QMarginsF margens;
};

Relatorio::Relatorio(QObject *pai) : QObject(pai), m_fontes(std::make_unique<Fontes>())
{
}

Relatorio::~Relatorio() = default;

void Relatorio::registrarFonte(const QString &nome, std::shared_ptr<Fonte> fonte)
{
    // The name is compared exactly, including case. Registering a name again replaces its source
    // in place, so indexes stay stable, while a new name is appended.
    const int i = m_fontes->nomes.indexOf(nome);
    if (i >= 0) {
        m_fontes->fontes[i] = std::move(fonte);
    } else {
        m_fontes->nomes.append(nome);
        m_fontes->fontes.append(std::move(fonte));
    }
}

QStringList Relatorio::nomesFontes() const
{
    return QStringList(m_fontes->nomes.begin(), m_fontes->nomes.end());
}

void Relatorio::limpar()
{
    m_desenho = Desenho();
    m_carregado = false;
    // Clearing also drops the page override, and both loaders clear first, so definirPagina must
    // be called after carregar or carregarDoArquivo.
    m_fontes->paginaDefinida = false;
}

void Relatorio::carregarDoArquivo(const QString &caminho)
{
    limpar();
    // If reading the design throws, the report stays cleared and unloaded, and preparar will
    // refuse to run.
    m_desenho = carregarDesenho(caminho);
    m_carregado = true;
}

void Relatorio::carregar(const Desenho &desenho)
{
    limpar();
    m_desenho = desenho;
    m_carregado = true;
}

void Relatorio::definirPagina(const QSizeF &tamanhoMm, const QMarginsF &margensMm)
{
    m_fontes->paginaDefinida = true;
    m_fontes->tamanho = tamanhoMm;
    m_fontes->margens = margensMm;
}

namespace {

struct Termo {
    // fonte is an index into the registered sources and coluna a field index in that source. Both
    // are resolved once, at binding.
    int fonte = -1;
    int coluna = -1;
    // +1 or -1: terms of an expression are added or subtracted.
    double sinal = 1;
};

struct Parte {
    // Literal holds texto as is. Variavel holds the upper-cased variable name in texto. Campo
    // reads its termos. Agregado points at m_agregados through agregado.
    enum Tipo { Literal, Campo, Variavel, Agregado } tipo = Literal;
    QString texto;
    QVector<Termo> termos;
    QString formato;
    int agregado = -1;
};

struct Modelo {
    QVector<Parte> partes;
    bool fixo = true;   // literal only
};

struct AgregadoDef {
    QVector<Termo> termos;   // empty: a count
    TCampo campo;
};

struct FonteTexto {
    QFont fonte;
    QFontMetricsF metricas;
    // The font's line spacing converted from device pixels to mm, the step between wrapped lines.
    double alturaLinha;   // mm
};

// What every text of one element shares.
struct TextoElemento {
    int fonte = -1;        // its entry in the report's faces
    Operacao linha;        // the operation each of its lines starts from
    // Measuring shapes the whole text. A column that repeats its texts (cities, dates,
    // amounts) keeps the widths it measured; one whose texts hardly repeat (names, codes)
    // soon stops keeping them, as remembering would cost more than it saves.
    QHash<QString, qreal> larguras;
    // Lookups and hits since the element started measuring. They decide when the width cache is
    // given up.
    int consultas = 0, acertos = 0;

    qreal largura(const QFontMetricsF &fm, const QString &texto)
    {
        // After 256 lookups, fewer than one hit in four turns the cache off for good, because
        // consultas stops growing. Example: 256 lookups with 63 hits gives 252 < 256, so the cache
        // is dropped.
        if (consultas >= 256 && acertos * 4 < consultas) {
            if (!larguras.isEmpty())
                larguras = {};
            return fm.horizontalAdvance(texto);
        }
        ++consultas;
        const auto it = larguras.constFind(texto);
        if (it != larguras.constEnd()) {
            ++acertos;
            return *it;
        }
        // At 4096 entries the cache is emptied whole rather than trimmed.
        if (larguras.size() >= 4096)
            larguras.clear();
        const qreal l = fm.horizontalAdvance(texto);
        larguras.insert(texto, l);
        return l;
    }
};

// Where `preparar` keeps what it binds and measures.
class Montador
{
public:
    Montador(const Desenho &d, const QVector<QString> &nomes, const QVector<std::shared_ptr<Fonte>> &fontes,
             QPaintDevice *medida)
        : m_d(d), m_nomes(nomes), m_fontes(fontes), m_medida(medida)
    {
        // Device pixels per mm. Example: the default 600 dpi measuring device gives 600 / 25.4 ≈
        // 23.62.
        m_pxPorMm = medida->logicalDpiY() / 25.4;
        // The printable width in mm, used for the zebra background.
        m_largura = d.pagina.width() - d.margens.left() - d.margens.right();
    }

    Documento montar();

private:
    // Every binding error names the design file and the band's line in it.
    [[noreturn]] void falhar(const Banda &b, const QString &texto) const
    {
        throw ERelatorioErro(QStringLiteral("Erro no relatório \"%1\" (banda da linha %2):\n%3")
                                 .arg(QDir::toNativeSeparators(m_d.arquivo)).arg(b.linha).arg(texto));
    }
    int fonteDe(const Banda &b, const QString &nome) const;
    Termo termo(const Banda &b, const QString &dataset, const QString &campo) const;
    QVector<Termo> termos(const Banda &b, const QString &expr) const;
    Modelo compilar(const Banda &b, int nivelAgregado, const QString &texto);
    QString avaliar(const Modelo &m, int linhaMestre, int escopo, int numeroLinha) const;
    QString valorCampo(const Parte &p, int linhaMestre) const;
    int linhaDe(int fonte, int linhaMestre) const;
    int fonteTexto(const Elemento &e);
    QImage imagemDe(const Elemento &e, const Modelo &m, int linhaMestre);

    struct Instancia {
        int banda = 0;
        QVector<Operacao> ops;
        double altura = 0;
        QVector<double> cortes;
        QStringList textos;   // the data band's texts, for CSV
    };
    Instancia instanciar(int indiceBanda, int linhaMestre, int escopo, int numeroLinha, double areaUtil);

    const Desenho &m_d;
    const QVector<QString> &m_nomes;
    const QVector<std::shared_ptr<Fonte>> &m_fontes;
    QPaintDevice *m_medida;
    double m_pxPorMm = 1;
    double m_largura = 0;

    // The index of the data band's source, or -1 when the design has no data band.
    int m_mestre = -1;
    QVector<int> m_linhaFixa;                 // current row of every other source
    QVector<QVector<Modelo>> m_modelos;       // per band, per element
    QVector<AgregadoDef> m_agregados;
    // One row of sums per group level, then one for the whole report. Each row holds one entry per
    // aggregate.
    QVector<QVector<double>> m_somas;         // per scope (group levels, then the report)
    QVector<int> m_contagens;
    QHash<QString, int> m_indiceFonteTexto;
    std::vector<FonteTexto> m_fontesTexto;
    QVector<QVector<TextoElemento>> m_textos;   // per band, per element
    const Operacao m_vazia;   // copied: a new one would take the application's font, under a lock
    QHash<QString, QImage> m_imagensArquivo;
    // Set when any expression uses PAGINA or PAGINAS. Only then does montar go back over the pages
    // to fill in the numbers.
    bool m_usaPaginas = false;
};

int Montador::fonteDe(const Banda &b, const QString &nome) const
{
    // Names are compared ignoring case. A registered source that is null or closed fails just as
    // an unknown name does.
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes.at(i).compare(nome, Qt::CaseInsensitive) == 0) {
            if (!m_fontes.at(i) || !m_fontes.at(i)->aberta())
                falhar(b, QStringLiteral("O conjunto de dados \"%1\" não está aberto.").arg(nome));
            return i;
        }
    falhar(b, QStringLiteral("O conjunto de dados \"%1\" não existe.").arg(nome));
}

Termo Montador::termo(const Banda &b, const QString &dataset, const QString &campo) const
{
    Termo t;
    t.fonte = fonteDe(b, dataset);
    // The field is looked up in the named source. A missing field stops the report instead of
    // printing empty text.
    t.coluna = m_fontes.at(t.fonte)->indiceCampo(campo);
    if (t.coluna < 0)
        falhar(b, QStringLiteral("O campo \"%1\" não existe no conjunto de dados \"%2\".").arg(campo, dataset));
    return t;
}

// `Dados."CAMPO"`, or a sum/difference of such terms.
QVector<Termo> Montador::termos(const Banda &b, const QString &expr) const
{
    // Matches an optional sign, a source name, a dot and a field name in double quotes, together
    // with the spaces around them.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)\\s*([A-Za-z_][A-Za-z0-9_]*)\\.\"([^\"]+)\"\\s*"));
    QVector<Termo> ts;
    QString resto = expr;
    while (!resto.trimmed().isEmpty()) {
        const auto m = re.match(resto);
        // Every term after the first needs an explicit + or -. Example: A."X" B."Y" fails, while
        // A."X" - B."Y" gives two terms with signs +1 and -1.
        if (!m.hasMatch() || (!ts.isEmpty() && m.captured(1).isEmpty()))
            falhar(b, QStringLiteral("Expressão inválida: [%1]").arg(expr));
        Termo t = termo(b, m.captured(2), m.captured(3));
        if (m.captured(1) == QLatin1String("-"))
            t.sinal = -1;
        ts.append(t);
        // Drops the matched term, with its trailing spaces, and goes on with what is left.
        resto = resto.mid(m.capturedLength());
    }
    // Reached when the expression is empty or made only of spaces.
    if (ts.isEmpty())
        falhar(b, QStringLiteral("Expressão vazia: []"));
    return ts;
}

// Compiles an element's text into parts. Text outside brackets becomes literals, and each
// bracketed expression becomes a variable, an aggregate or a field, with an optional format after
// "|". Example: Total: [SOMA(Dados."VALOR")|#,##0.00] gives the literal "Total: " and an aggregate
// formatted with #,##0.00.
Modelo Montador::compilar(const Banda &b, int escopoAgregado, const QString &texto)
{
    static const QRegularExpression agregado(
        QStringLiteral("^\\s*(SOMA|CONTAGEM)\\s*\\((.*)\\)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QStringList variaveis{QStringLiteral("PAGINA"), QStringLiteral("PAGINAS"), QStringLiteral("DATA"),
                                       QStringLiteral("HORA"), QStringLiteral("TITULO"), QStringLiteral("LINHA")};
    Modelo m;
    int i = 0;
    QString literal;
    while (i < texto.size()) {
        const int ab = texto.indexOf(QLatin1Char('['), i);
        // With no "[" left, the rest of the text is literal.
        if (ab < 0) {
            literal += texto.mid(i);
            break;
        }
        literal += texto.mid(i, ab - i);
        // A closing bracket inside quotes belongs to the field's name.
        int fe = ab + 1;
        bool aspas = false;
        for (; fe < texto.size(); ++fe) {
            if (texto.at(fe) == QLatin1Char('"'))
                aspas = !aspas;
            else if (texto.at(fe) == QLatin1Char(']') && !aspas)
                break;
        }
        // A "[" with no closing "]" outside quotes stops the report.
        if (fe >= texto.size())
            falhar(b, QStringLiteral("Falta \"]\" em: %1").arg(texto));
        QString expr = texto.mid(ab + 1, fe - ab - 1);
        i = fe + 1;
        // The literal gathered so far goes in before the expression's part, so parts keep the
        // text's order.
        if (!literal.isEmpty()) {
            m.partes.append({Parte::Literal, literal, {}, {}, -1});
            literal.clear();
        }
        Parte p;
        // The format follows the first "|" outside quotes (formats may quote text themselves).
        int barra = -1;
        for (int k = 0, q = 0; k < expr.size() && barra < 0; ++k) {
            if (expr.at(k) == QLatin1Char('"'))
                q ^= 1;
            else if (expr.at(k) == QLatin1Char('|') && !q)
                barra = k;
        }
        if (barra >= 0) {
            p.formato = expr.mid(barra + 1);
            expr = expr.left(barra);
        }
        const QString nome = expr.trimmed().toUpper();
        // Variables are recognised ignoring case and surrounding spaces. A format after "|"
        // applies to DATA and HORA.
        if (variaveis.contains(nome)) {
            p.tipo = Parte::Variavel;
            p.texto = nome;
            if (nome.startsWith(QLatin1String("PAGINA")))
                m_usaPaginas = true;
        } else if (const auto ag = agregado.match(expr); ag.hasMatch()) {
            // Bands other than group footers and the summary get -1 from montar, as does every
            // band when there is no data band, so aggregates there stop the report.
            if (escopoAgregado < 0)
                falhar(b, QStringLiteral("Totais ([%1]) só podem ser usados no rodapé de grupo ou no resumo.").arg(expr));
            AgregadoDef def;
            if (ag.captured(1).toUpper() == QLatin1String("SOMA")) {
                def.termos = termos(b, ag.captured(2));
                // A sum is taken row by row over the master source only.
                for (const Termo &t : def.termos)
                    if (t.fonte != m_mestre)
                        falhar(b, QStringLiteral("[%1] deve somar um campo do conjunto de dados da banda de dados.").arg(expr));
                // A single term keeps its field's type and display formatting. A sum of several
                // terms is treated as an amount.
                def.campo = def.termos.size() == 1 ? m_fontes.at(m_mestre)->campo(def.termos.first().coluna) : TCampo();
                if (def.termos.size() > 1)
                    def.campo.tipo = TTipoCampo::Valor;
                if (def.campo.tipo != TTipoCampo::Valor && def.campo.tipo != TTipoCampo::Real)
                    def.campo.formato.clear();   // a sum of codes is a plain number
            } else {
                // For CONTAGEM the text inside the parentheses is not read.
                def.campo.tipo = TTipoCampo::Inteiro;
            }
            p.tipo = Parte::Agregado;
            p.agregado = m_agregados.size();
            m_agregados.append(def);
        } else {
            p.tipo = Parte::Campo;
            p.termos = termos(b, expr);
        }
        // Any bracketed expression, even a variable alone, makes the model be evaluated for each
        // instance.
        m.fixo = false;
        m.partes.append(p);
    }
    if (!literal.isEmpty())
        m.partes.append({Parte::Literal, literal, {}, {}, -1});
    return m;
}

int Montador::linhaDe(int fonte, int linhaMestre) const
{
    // The master follows the row being laid out. Every other source stays on the row fixed at
    // binding, so its fields repeat on every row.
    return fonte == m_mestre ? linhaMestre : m_linhaFixa.at(fonte);
}

QString Montador::valorCampo(const Parte &p, int linhaMestre) const
{
    if (p.termos.size() == 1) {
        const Termo &t = p.termos.first();
        const int linha = linhaDe(t.fonte, linhaMestre);
        // -1 means the source was closed or empty at binding, and the field prints as empty text.
        if (linha < 0)
            return QString();
        const Fonte &f = *m_fontes.at(t.fonte);
        // With no format, the text is the source's own display of the field, so the value is not
        // formatted here.
        if (p.formato.isEmpty())
            return f.exibicao(linha, t.coluna);
        return formatar(f.valor(linha, t.coluna), f.campo(t.coluna), p.formato);
    }
    // Several terms are summed as an amount, and sources without a row add nothing. Example: A."X"
    // - B."Y" with 100 and 30 gives 70.
    double soma = 0;
    for (const Termo &t : p.termos) {
        const int linha = linhaDe(t.fonte, linhaMestre);
        if (linha >= 0)
            soma += t.sinal * m_fontes.at(t.fonte)->valor(linha, t.coluna).toDouble();
    }
    TCampo c;
    c.tipo = TTipoCampo::Valor;
    return formatar(soma, c, p.formato);
}

QString Montador::avaliar(const Modelo &m, int linhaMestre, int escopo, int numeroLinha) const
{
    QString s;
    for (const Parte &p : m.partes) {
        switch (p.tipo) {
        case Parte::Literal:
            s += p.texto;
            break;
        case Parte::Campo:
            // The page marks are the engine's own: in data they are only unknown characters.
            s += valorCampo(p, linhaMestre)
                     .replace(marcaPagina, QChar(QChar::ReplacementCharacter))
                     .replace(marcaPaginas, QChar(QChar::ReplacementCharacter));
            break;
        case Parte::Variavel:
            // Page numbers are not known yet, so marks are written and replaced after pagination.
            if (p.texto == QLatin1String("PAGINA"))
                s += marcaPagina;
            else if (p.texto == QLatin1String("PAGINAS"))
                s += marcaPaginas;
            else if (p.texto == QLatin1String("DATA"))
                s += formatar(QDate::currentDate(), TCampo(), p.formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : p.formato);
            else if (p.texto == QLatin1String("HORA"))
                s += formatar(QTime::currentTime(), TCampo(), p.formato.isEmpty() ? QStringLiteral("hh:nn") : p.formato);
            else if (p.texto == QLatin1String("TITULO"))
                s += m_d.titulo;
            else
                s += QString::number(numeroLinha);
            break;
        case Parte::Agregado: {
            const AgregadoDef &a = m_agregados.at(p.agregado);
            // The scope picks a group level or the whole report. A count reads m_contagens and a
            // sum reads its own entry in m_somas.
            const QVariant v = a.termos.isEmpty() ? QVariant(m_contagens.at(escopo)) : QVariant(m_somas.at(escopo).at(p.agregado));
            s += formatar(v, a.campo, p.formato);
            break;
        }
        }
    }
    return s;
}

// Elements of the same face share one font and one set of metrics.
int Montador::fonteTexto(const Elemento &e)
{
    // The key joins face, size, bold and italic, so elements that agree on all four share one
    // FonteTexto.
    const QString chave = QStringLiteral("%1|%2|%3|%4").arg(e.fonte).arg(e.tamanho).arg(e.negrito).arg(e.italico);
    auto it = m_indiceFonteTexto.constFind(chave);
    if (it != m_indiceFonteTexto.constEnd())
        return *it;
    QFont f(e.fonte);
    f.setPointSizeF(e.tamanho);
    f.setBold(e.negrito);
    f.setItalic(e.italico);
    f.setHintingPreference(QFont::PreferNoHinting);
    QFontMetricsF fm(f, m_medida);
    // The line spacing is measured in device pixels and converted to mm.
    m_fontesTexto.push_back(FonteTexto{f, fm, fm.lineSpacing() / m_pxPorMm});
    const int i = int(m_fontesTexto.size()) - 1;
    m_indiceFonteTexto.insert(chave, i);
    return i;
}

// Decoded no larger than about 300 dpi of the printed size: a camera photo as
// a logo would otherwise be carried whole into every page.
QImage lerImagemLimitada(const QByteArray &bytes, const QSizeF &mm)
{
    // Empty bytes, as from an empty field, give a null image, and nothing is drawn.
    if (bytes.isEmpty())
        return QImage();
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf);
    // The image's orientation metadata is applied, so photos come out upright.
    r.setAutoTransform(true);
    const QSize original = r.size();
    // Example: a 50 mm wide element allows 50 / 25.4 × 300 ≈ 590 pixels. The limit is never below
    // 1 pixel.
    const QSize limite(std::max(1, int(mm.width() / 25.4 * dpiImagem)), std::max(1, int(mm.height() / 25.4 * dpiImagem)));
    // When the header gives a size, the decoder scales while reading, which spares decoding the
    // full image.
    if (original.isValid() && (original.width() > limite.width() || original.height() > limite.height()))
        r.setScaledSize(original.scaled(limite, Qt::KeepAspectRatio));
    QImage img = r.read();
    // For a reader that could not scale while reading, the decoded image is scaled down
    // afterwards.
    if (!img.isNull() && (img.width() > limite.width() || img.height() > limite.height()))
        img = img.scaled(limite, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img;
}

QImage Montador::imagemDe(const Elemento &e, const Modelo &m, int linhaMestre)
{
    const QSizeF mm(e.largura, e.altura);
    if (!e.arquivo.isEmpty()) {
        // The file path is relative to the design's folder. Each path is read once per layout and
        // kept, and a failed read is kept as a null image.
        const QString caminho = QFileInfo(m_d.arquivo).dir().filePath(e.arquivo);
        auto it = m_imagensArquivo.find(caminho);
        if (it == m_imagensArquivo.end()) {
            QFile f(caminho);
            it = m_imagensArquivo.insert(caminho, f.open(QIODevice::ReadOnly) ? lerImagemLimitada(f.readAll(), mm) : QImage());
        }
        return *it;
    }
    // Without a file, the first field part of the element's expression gives the image bytes from
    // the current row. Literals and variables are passed over.
    for (const Parte &p : m.partes) {
        if (p.tipo != Parte::Campo)
            continue;
        const Termo &t = p.termos.first();
        const int linha = linhaDe(t.fonte, linhaMestre);
        if (linha < 0)
            return QImage();
        const QVariant v = m_fontes.at(t.fonte)->valor(linha, t.coluna);
        return lerImagemLimitada(v.toByteArray(), mm);
    }
    return QImage();
}

} // namespace

QImage imagemQR(const QString &texto, const QSizeF &mm)
{
    if (texto.isEmpty())
        return QImage();
    const QByteArray dados = texto.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the data, with medium error
    // correction.
    QRcode *qr = QRcode_encodeData(dados.size(), reinterpret_cast<const unsigned char *>(dados.constData()), 0, QR_ECLEVEL_M);
    if (!qr)
        return QImage();
    // The margin is four blank modules on each side.
    const int margem = 4;
    const int modulos = qr->width + 2 * margem;
    const int alvo = int(std::min(mm.width(), mm.height()) / 25.4 * dpiImagem);
    // The scale is whole pixels per module. Example: 25 mm gives 295 pixels; a 21-module symbol
    // plus margins is 29 modules, so the scale is 10 and the image is 290 pixels square.
    const int escala = std::max(1, alvo / modulos);
    QImage img(modulos * escala, modulos * escala, QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                for (int dy = 0; dy < escala; ++dy) {
                    uchar *linha = img.scanLine((y + margem) * escala + dy);
                    std::fill_n(linha + (x + margem) * escala, escala, uchar(0));
                }
    QRcode_free(qr);
    return img;
}

namespace {

// A rectangle element, or the frame and background of a text.
Operacao retanguloDe(const Elemento &e)
{
    Operacao o;
    o.tipo = Operacao::Retangulo;
    o.somenteTela = e.somenteTela;
    o.r = QRectF(e.x, e.y, e.largura, e.altura);
    o.cor = e.borda;
    o.fundo = e.fundo;
    o.espessura = e.espessura;
    o.estilo = e.estilo;
    o.raio = e.raio;
    return o;
}

// Lays out one band for one master row. Operations are built in mm relative to the band's top-left
// corner, and the height grows for lines, images and growing text. When the band is taller than
// areaUtil, it also finds the heights at which it can be cut across pages.
Montador::Instancia Montador::instanciar(int indiceBanda, int linhaMestre, int escopo, int numeroLinha, double areaUtil)
{
    const Banda &b = m_d.bandas.at(indiceBanda);
    Instancia inst;
    inst.banda = indiceBanda;
    inst.ops.reserve(b.elementos.size() + 1);
    double altura = b.altura;
    // The zebra background goes on even row numbers (2, 4, 6…), first in the list so everything
    // else draws over it.
    if (b.zebrado.isValid() && numeroLinha % 2 == 0) {
        Operacao o = m_vazia;
        o.tipo = Operacao::Retangulo;
        o.r = QRectF(0, 0, m_largura, b.altura);   // grown below, once the height is known
        o.fundo = b.zebrado;
        inst.ops.append(std::move(o));
    }
    const QVector<Modelo> &modelos = m_modelos.at(indiceBanda);
    for (int ei = 0; ei < b.elementos.size(); ++ei) {
        const Elemento &e = b.elementos.at(ei);
        const Modelo &mod = modelos.at(ei);
        if (e.tipo == TipoElemento::Linha) {
            Operacao o;
            o.tipo = Operacao::Linha;
            o.somenteTela = e.somenteTela;
            // The rectangle runs from the line's start to its end, so a negative altura draws a
            // rising line. That is why the height takes the larger of both ends.
            o.r = QRectF(QPointF(e.x, e.y), QPointF(e.x + e.largura, e.y + e.altura));
            o.cor = e.cor;
            o.espessura = e.espessura;
            o.estilo = e.estilo;
            inst.ops.append(o);
            altura = std::max(altura, std::max(e.y, e.y + e.altura));
            continue;
        }
        if (e.tipo == TipoElemento::Retangulo) {
            inst.ops.append(retanguloDe(e));
            altura = std::max(altura, e.y + e.altura);
            continue;
        }
        if (e.tipo == TipoElemento::Imagem) {
            const QImage img = e.qr ? imagemQR(avaliar(mod, linhaMestre, escopo, numeroLinha), QSizeF(e.largura, e.altura))
                                    : imagemDe(e, mod, linhaMestre);
            if (!img.isNull()) {
                // The image is fitted inside the element keeping its aspect, then aligned.
                // Example: 600×300 pixels in a 40×40 mm box becomes 40×20 mm, moved down 10 mm
                // when vertically centred.
                QSizeF t = QSizeF(img.size()).scaled(QSizeF(e.largura, e.altura), Qt::KeepAspectRatio);
                double x = e.x, y = e.y;
                if (e.alinhamento & Qt::AlignHCenter)
                    x += (e.largura - t.width()) / 2;
                else if (e.alinhamento & Qt::AlignRight)
                    x += e.largura - t.width();
                if (e.alinhamento & Qt::AlignVCenter)
                    y += (e.altura - t.height()) / 2;
                else if (e.alinhamento & Qt::AlignBottom)
                    y += e.altura - t.height();
                Operacao o;
                o.tipo = Operacao::Imagem;
                o.somenteTela = e.somenteTela;
                o.r = QRectF(QPointF(x, y), t);
                o.imagem = img;
                inst.ops.append(o);
            }
            altura = std::max(altura, e.y + e.altura);
            continue;
        }

        // Text.
        const QString texto = mod.fixo ? (mod.partes.isEmpty() ? QString() : mod.partes.first().texto)
                                       : avaliar(mod, linhaMestre, escopo, numeroLinha);
        // The CSV row gets every printed text of the data band, in element order, matching the
        // column titles built in montar. A fixed text is its one literal and is not evaluated.
        if (b.tipo == TipoBanda::Dados && !e.somenteTela)
            inst.textos.append(texto);
        TextoElemento &te = m_textos[indiceBanda][ei];
        const FonteTexto &ft = m_fontesTexto.at(te.fonte);
        // Where the frame goes, if there is one, so its height can be set once the lines are
        // counted.
        const int indiceFundo = inst.ops.size();
        if (e.fundo.isValid() || e.borda.isValid())
            inst.ops.append(retanguloDe(e));
        // Rotated text is a single operation in its box: it is not wrapped and never grows.
        if (e.rotacao != 0) {
            Operacao o;
            o.tipo = Operacao::Texto;
            o.somenteTela = e.somenteTela;
            o.rotacao = qint16(e.rotacao);
            o.r = QRectF(e.x, e.y, e.largura, e.altura);
            o.texto = texto;
            o.fonte = ft.fonte;
            o.cor = e.cor;
            o.alinhamento = int(e.alinhamento);
            inst.ops.append(o);
            altura = std::max(altura, e.y + e.altura);
            continue;
        }
        QStringList linhas;
        const double larguraPx = e.largura * m_pxPorMm;
        auto quebrar = [&](const QString &par) {
            // The whole paragraph is measured first, through the element's cache, in device
            // pixels. Only a paragraph wider than the element with wrapping on goes through
            // QTextLayout.
            if (!e.quebra || te.largura(ft.metricas, par) <= larguraPx) {
                linhas.append(par);
                return;
            }
            QTextLayout tl(par, ft.fonte, m_medida);
            QTextOption opc;
            opc.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            tl.setTextOption(opc);
            tl.beginLayout();
            for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
                l.setLineWidth(larguraPx);
                QString parte = par.mid(l.textStart(), l.textLength());
                // Trailing spaces are trimmed so right-aligned and centred lines sit on their
                // text.
                while (!parte.isEmpty() && parte.back().isSpace())
                    parte.chop(1);
                linhas.append(parte);
            }
            tl.endLayout();
        };
        // Most texts are one paragraph: no copy and no split for them.
        if (texto.contains(QLatin1Char('\n'))) {
            // Windows line ends are normalised before splitting. Each paragraph is wrapped on its
            // own, and an empty paragraph still takes a line.
            const QStringList paragrafos = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
            for (const QString &par : paragrafos)
                quebrar(par);
        } else if (!texto.isEmpty()) {
            quebrar(texto);
        }
        const double lh = ft.alturaLinha;
        int cabem = linhas.size();
        // A non-growing element shows only the whole lines that fit its height, and always at
        // least one. Example: 10 mm with 4.2 mm lines gives int(10.01 / 4.2) = 2 lines, and the
        // rest are dropped.
        if (!e.crescer)
            cabem = std::min(cabem, std::max(1, int((e.altura + 0.01) / lh)));
        const double total = cabem * lh;
        // A growing element is never shorter than designed and takes the height of all its lines.
        const double alturaEl = e.crescer ? std::max(e.altura, total) : e.altura;
        double y = e.y;
        // Vertical alignment moves the block of lines only when they leave room in the element.
        if (total < alturaEl) {
            if (e.alinhamento & Qt::AlignVCenter)
                y += (alturaEl - total) / 2;
            else if (e.alinhamento & Qt::AlignBottom)
                y += alturaEl - total;
        }
        for (int li = 0; li < cabem; ++li) {
            Operacao o = te.linha;
            o.r = QRectF(e.x, y + li * lh, e.largura, lh);
            o.texto = linhas.at(li);
            inst.ops.append(std::move(o));
        }
        // The tipo check is needed because without a frame this index points at the first text
        // line, or past the end when there are no lines.
        if (indiceFundo < inst.ops.size() && inst.ops.at(indiceFundo).tipo == Operacao::Retangulo)
            inst.ops[indiceFundo].r.setHeight(alturaEl);
        altura = std::max(altura, e.y + alturaEl);
    }
    inst.altura = altura;
    // The zebra background, first in the list, is stretched to the band's final height.
    if (!inst.ops.isEmpty() && b.zebrado.isValid() && numeroLinha % 2 == 0)
        inst.ops[0].r.setHeight(altura);

    // Cut points only matter for a band taller than a page: between ops, never across one.
    if (altura > areaUtil) {
        // Candidates are the bottoms of text lines, tried in rising order. One is kept when no
        // operation straddles it, apart from rectangles taller than a page, and when it lies above
        // the last kept cut, so cuts strictly increase.
        QVector<double> candidatos;
        for (const Operacao &o : std::as_const(inst.ops))
            if (o.tipo == Operacao::Texto)
                candidatos.append(std::max(o.r.top(), o.r.bottom()));
        std::sort(candidatos.begin(), candidatos.end());
        for (double c : candidatos) {
            bool livre = true;
            for (const Operacao &o : std::as_const(inst.ops)) {
                const double t = std::min(o.r.top(), o.r.bottom()), f = std::max(o.r.top(), o.r.bottom());
                // Backgrounds as tall as the band are cut with it.
                if (o.tipo == Operacao::Retangulo && f - t > areaUtil)
                    continue;
                if (t < c - folga && f > c + folga) {
                    livre = false;
                    break;
                }
            }
            if (livre && (inst.cortes.isEmpty() || c > inst.cortes.last() + folga))
                inst.cortes.append(c);
        }
    }
    return inst;
}

Documento Montador::montar()
{
    // Bind: the master source, the other sources' current rows, every expression.
    for (const Banda &b : m_d.bandas) {
        // Only one data band is allowed, and its source becomes the master that groups, sums and
        // LINHA follow.
        if (b.tipo == TipoBanda::Dados) {
            if (m_mestre >= 0)
                falhar(b, QStringLiteral("O relatório só pode ter uma banda de dados."));
            m_mestre = fonteDe(b, b.dataset);
        }
    }
    m_linhaFixa.resize(m_fontes.size());
    for (int i = 0; i < m_fontes.size(); ++i) {
        if (!m_fontes.at(i) || !m_fontes.at(i)->aberta()) {
            m_linhaFixa[i] = -1;
            continue;
        }
        const int atual = m_fontes.at(i)->linhaAtual();
        // Other sources stay on their current row. A source with no current row uses its first row
        // when it has rows, or -1, which leaves its fields empty.
        m_linhaFixa[i] = atual >= 0 ? atual : (m_fontes.at(i)->linhas() > 0 ? 0 : -1);
    }
    const int linhasMestre = m_mestre >= 0 ? m_fontes.at(m_mestre)->linhas() : 0;

    QHash<TipoBanda, QVector<int>> porTipo;   // band indexes in file order
    for (int i = 0; i < m_d.bandas.size(); ++i)
        porTipo[m_d.bandas.at(i).tipo].append(i);
    // Group headers are levels in file order: the first header is level 0, the outermost.
    const QVector<int> gruposCab = porTipo.value(TipoBanda::CabecalhoGrupo);   // one per group level
    const QVector<int> bandasDados = porTipo.value(TipoBanda::Dados), bandasTitulo = porTipo.value(TipoBanda::TituloRelatorio),
                       bandasResumo = porTipo.value(TipoBanda::Resumo), bandasCab = porTipo.value(TipoBanda::CabecalhoPagina),
                       bandasRod = porTipo.value(TipoBanda::RodapePagina);
    QVector<QVector<int>> gruposRod;          // footers per level
    QVector<Modelo> quebras;
    const int niveis = gruposCab.size();
    if (niveis > 0 && m_mestre < 0)
        falhar(m_d.bandas.at(gruposCab.first()), QStringLiteral("Grupos precisam de uma banda de dados."));
    gruposRod.resize(niveis);
    QVector<int> escopoBanda(m_d.bandas.size(), -1);
    for (int i = 0; i < m_d.bandas.size(); ++i) {
        const Banda &b = m_d.bandas.at(i);
        // The summary's scope is niveis, the report-wide row of sums and counts.
        if (b.tipo == TipoBanda::Resumo)
            escopoBanda[i] = niveis;
        if (b.tipo != TipoBanda::RodapeGrupo)
            continue;
        int nivel = -1;
        // A footer is matched to the header whose band name equals its grupo. When several headers
        // share a name, the last one wins.
        for (int g = 0; g < niveis; ++g)
            if (m_d.bandas.at(gruposCab.at(g)).nome == b.grupo)
                nivel = g;
        if (nivel < 0)
            falhar(b, QStringLiteral("O grupo \"%1\" não tem cabeçalho.").arg(b.grupo));
        gruposRod[nivel].append(i);
        escopoBanda[i] = nivel;
    }
    m_modelos.resize(m_d.bandas.size());
    for (int i = 0; i < m_d.bandas.size(); ++i) {
        const Banda &b = m_d.bandas.at(i);
        // Without a master source no band has a scope, so any aggregate fails in compilar.
        if (escopoBanda.at(i) >= 0 && m_mestre < 0)
            escopoBanda[i] = -1;
        for (const Elemento &e : b.elementos) {
            // An image with text compiles it: a QR image prints the evaluated text, and a field
            // image takes its bytes from the first field.
            if (e.tipo == TipoElemento::Texto || (e.tipo == TipoElemento::Imagem && !e.texto.isEmpty()))
                m_modelos[i].append(compilar(b, escopoBanda.at(i), e.texto));
            else
                m_modelos[i].append(Modelo());
        }
        if (b.tipo == TipoBanda::CabecalhoGrupo)
            quebras.append(compilar(b, -1, b.quebra));
    }
    m_textos.resize(m_d.bandas.size());
    for (int i = 0; i < m_d.bandas.size(); ++i) {
        const QVector<Elemento> &elementos = m_d.bandas.at(i).elementos;
        m_textos[i].resize(elementos.size());
        for (int ei = 0; ei < elementos.size(); ++ei) {
            const Elemento &e = elementos.at(ei);
            if (e.tipo != TipoElemento::Texto)
                continue;
            TextoElemento &te = m_textos[i][ei];
            te.fonte = fonteTexto(e);
            // The template every line of this text copies: type, font, colour and screen-only
            // flag, leaving each line only its rectangle and text.
            te.linha.tipo = Operacao::Texto;
            te.linha.somenteTela = e.somenteTela;
            te.linha.fonte = m_fontesTexto.at(te.fonte).fonte;
            te.linha.cor = e.cor;
            // Only horizontal alignment is kept, because vertical alignment is done by placing the
            // lines.
            te.linha.alinhamento = int(e.alinhamento & Qt::AlignHorizontal_Mask);
        }
    }
    // One row per group level plus one for the report, all starting at zero.
    m_somas.fill(QVector<double>(m_agregados.size(), 0.0), niveis + 1);
    m_contagens.fill(0, niveis + 1);

    // Page header and footer: measured once, page numbers filled in per page.
    const double alturaPagina = m_d.pagina.height() - m_d.margens.top() - m_d.margens.bottom();
    QVector<Instancia> cabecalhos, rodapes;
    double alturaCab = 0, alturaRod = 0;
    for (int i : bandasCab) {
        // Headers and footers are laid out once, on the first master row with line number 1. The
        // 1e9 area means no cut points are sought for them.
        cabecalhos.append(instanciar(i, linhasMestre > 0 ? 0 : -1, -1, 1, 1e9));
        alturaCab += cabecalhos.last().altura;
    }
    for (int i : bandasRod) {
        rodapes.append(instanciar(i, linhasMestre > 0 ? 0 : -1, -1, 1, 1e9));
        alturaRod += rodapes.last().altura;
    }
    const double areaUtil = alturaPagina - alturaCab - alturaRod;
    // Less than 5 mm left between header and footer stops the report.
    if (areaUtil < 5)
        throw ERelatorioErro(QStringLiteral("Erro no relatório \"%1\":\nO cabeçalho e o rodapé da página não deixam espaço para os dados.")
                                 .arg(QDir::toNativeSeparators(m_d.arquivo)));

    // The flow of bands, in order.
    QVector<Instancia> fluxo;
    fluxo.reserve(linhasMestre + 16);
    QVector<BlocoPaginar> blocos;
    blocos.reserve(linhasMestre + 16);
    Documento doc;
    // Data bands also add their texts as a CSV row. Each block passes its height, cut points,
    // keep-with-next and new-page flags to the paginator, at the same index as its instance in
    // fluxo.
    auto adicionar = [&](Instancia &&inst) {
        const Banda &b = m_d.bandas.at(inst.banda);
        if (b.tipo == TipoBanda::Dados)
            doc.linhasCsv.append(std::move(inst.textos));
        blocos.append({inst.altura, inst.cortes, b.manterComProxima, b.novaPagina});
        fluxo.append(std::move(inst));
    };
    for (int i : bandasTitulo)
        adicionar(instanciar(i, linhasMestre > 0 ? 0 : -1, -1, 1, areaUtil));

    QVector<QString> chaves(niveis);
    for (int r = 0; r < linhasMestre; ++r) {
        // mudou becomes the outermost level whose break value changed, or niveis when none did. On
        // the first row level 0 counts as changed, so every header prints.
        int mudou = niveis;
        for (int g = 0; g < niveis; ++g) {
            const QString k = avaliar(quebras.at(g), r, -1, r + 1);
            if ((r == 0 || k != chaves.at(g)) && mudou == niveis)
                mudou = g;
            chaves[g] = k;
        }
        // Footers of the closing levels print innermost first, on the previous row and with their
        // own scope, before the sums are reset. Example: with keys A, A, B, the footer for A shows
        // the sums of the first two rows.
        if (r > 0)
            for (int g = niveis - 1; g >= mudou; --g)
                for (int i : gruposRod.at(g))
                    adicionar(instanciar(i, r - 1, g, r, areaUtil));
        // When a level changes, every inner level restarts too. Headers print outermost first,
        // after their scope's sums and count are cleared.
        for (int g = mudou; g < niveis; ++g) {
            m_somas[g].fill(0.0);
            m_contagens[g] = 0;
            adicionar(instanciar(gruposCab.at(g), r, -1, r + 1, areaUtil));
        }
        // The row's value is added to every scope before the data band is laid out. Group footers
        // emitted later therefore include every row of the group.
        for (int a = 0; a < m_agregados.size(); ++a) {
            double v = 0;
            for (const Termo &t : m_agregados.at(a).termos)
                v += t.sinal * m_fontes.at(m_mestre)->valor(r, t.coluna).toDouble();
            for (int s = 0; s <= niveis; ++s)
                m_somas[s][a] += v;
        }
        for (int s = 0; s <= niveis; ++s)
            ++m_contagens[s];
        for (int i : bandasDados)
            adicionar(instanciar(i, r, -1, r + 1, areaUtil));
    }
    // After the last row every group closes, innermost first, on the last row.
    if (linhasMestre > 0)
        for (int g = niveis - 1; g >= 0; --g)
            for (int i : gruposRod.at(g))
                adicionar(instanciar(i, linhasMestre - 1, g, linhasMestre, areaUtil));
    // The summary sees the last master row, or -1 when there are none, and the report-wide totals.
    for (int i : bandasResumo)
        adicionar(instanciar(i, linhasMestre > 0 ? linhasMestre - 1 : -1, niveis, linhasMestre, areaUtil));

    // CSV titles come from the first data band's printed texts: each element's titulo, or else its
    // expression without brackets. Example: [Dados."NOME"] becomes Dados."NOME".
    if (!bandasDados.isEmpty()) {
        const Banda &b = m_d.bandas.at(bandasDados.first());
        for (const Elemento &e : b.elementos)
            if (e.tipo == TipoElemento::Texto && !e.somenteTela)
                doc.colunasCsv.append(e.titulo.isEmpty() ? QString(e.texto).remove(QLatin1Char('[')).remove(QLatin1Char(']')) : e.titulo);
    }

    // Pages.
    const Paginacao pg = paginar(blocos, areaUtil);
    doc.titulo = m_d.titulo;
    doc.tamanho = m_d.pagina;
    doc.paginas.resize(pg.paginas);
    {
        // Every page's operations in one allocation.
        qsizetype fixas = 0;
        // Every page carries all header and footer operations, plus those of the fragments placed
        // on it.
        for (const Instancia &b : std::as_const(cabecalhos))
            fixas += b.ops.size();
        for (const Instancia &b : std::as_const(rodapes))
            fixas += b.ops.size();
        QVector<qsizetype> porPagina(pg.paginas, fixas);
        for (const Fragmento &f : pg.fragmentos)
            porPagina[f.pagina] += fluxo.at(f.bloco).ops.size();
        for (int p = 0; p < pg.paginas; ++p)
            doc.paginas[p].ops.reserve(porPagina.at(p));
    }
    const double x0 = m_d.margens.left();
    const double topo = m_d.margens.top();
    // The footer's top: the footers stack downwards from here to the bottom margin.
    const double baseRodape = m_d.pagina.height() - m_d.margens.bottom() - alturaRod;
    // Page headers and footers, stacked from y0 on every page.
    auto estampar = [&](const QVector<Instancia> &bandas, double y0) {
        // Each page gets its own copy of every header and footer operation, moved to page
        // coordinates.
        for (int p = 0; p < pg.paginas; ++p) {
            double y = y0;
            for (const Instancia &b : bandas) {
                for (Operacao o : b.ops) {
                    o.r.translate(x0, y);
                    doc.paginas[p].ops.append(std::move(o));
                }
                y += b.altura;
            }
        }
    };
    estampar(cabecalhos, topo);
    for (const Fragmento &f : pg.fragmentos) {
        Instancia &inst = fluxo[f.bloco];
        // A fragment covering the whole block moves its operations out; the block is emptied
        // afterwards.
        const bool inteiro = f.inicio <= folga && f.fim >= inst.altura - folga;
        // Moves the block's height f.inicio to page position f.y, below the page headers.
        const double dy = topo + alturaCab + f.y - f.inicio;
        QVector<Operacao> &destino = doc.paginas[f.pagina].ops;
        for (Operacao &o : inst.ops) {
            const double t = std::min(o.r.top(), o.r.bottom());
            if (!inteiro) {
                // A rectangle taller than the fragment is clipped to the fragment's span on each
                // page it crosses. A clip with no height is skipped.
                const bool fundoAlto = o.tipo == Operacao::Retangulo && o.r.height() > f.fim - f.inicio;
                if (fundoAlto) {
                    Operacao c = o;
                    const double ini = std::max(c.r.top(), f.inicio), fim = std::min(c.r.bottom(), f.fim);
                    if (fim <= ini)
                        continue;
                    c.r.setTop(ini);
                    c.r.setBottom(fim);
                    c.r.translate(x0, dy);
                    destino.append(c);
                    continue;
                }
                // Other operations go only to the fragment that holds their top. The cut points
                // keep them from straddling a cut.
                if (t < f.inicio - folga || t >= f.fim - folga)
                    continue;
                Operacao c = o;   // the block's other pieces still read the original
                c.r.translate(x0, dy);
                destino.append(std::move(c));
                continue;
            }
            o.r.translate(x0, dy);
            destino.append(std::move(o));
        }
        if (inteiro)
            inst.ops.clear();
    }
    estampar(rodapes, baseRodape);
    // Every text on a page with a page mark gets the page's 1-based number and the total page
    // count.
    if (m_usaPaginas) {
        const QString total = QString::number(pg.paginas);
        for (int p = 0; p < pg.paginas; ++p) {
            const QString numero = QString::number(p + 1);
            for (Operacao &o : doc.paginas[p].ops)
                if (o.tipo == Operacao::Texto && (o.texto.contains(marcaPagina) || o.texto.contains(marcaPaginas)))
                    o.texto.replace(marcaPagina, numero).replace(marcaPaginas, total);
        }
    }
    return doc;
}

// Text is measured for PDF output unless the caller names another device.
QPaintDevice *dispositivoMedida()
{
    // A PDF writer at 600 dpi on an in-memory buffer, created on first use and kept for the rest
    // of the process, serves only for measuring.
    static QBuffer buffer;
    static QPdfWriter *escritor = [] {
        buffer.open(QIODevice::WriteOnly);
        auto *w = new QPdfWriter(&buffer);
        w->setResolution(600);
        return w;
    }();
    return escritor;
}

void garantirFontes()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    // Runs once per process. Fonts shipped with the program are added only when DejaVu Sans is not
    // installed.
    if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        return;
    // Fonts shipped beside the program serve machines without them installed.
    const QDir pasta(ambiente::pastaPrograma() + QStringLiteral("fontes"));
    for (const QString &f : pasta.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(pasta.filePath(f));
}

} // namespace

Documento Relatorio::preparar(QPaintDevice *medida)
{
    if (!m_carregado)
        throw ERelatorioErro(QStringLiteral("Nenhum relatório foi carregado."));
    garantirFontes();
    // The design is copied, so a page override never changes the loaded design.
    Desenho d = m_desenho;
    if (m_fontes->paginaDefinida) {
        d.pagina = m_fontes->tamanho;
        d.margens = m_fontes->margens;
    }
    Montador m(d, m_fontes->nomes, m_fontes->fontes, medida ? medida : dispositivoMedida());
    try {
        return m.montar();
    } catch (const EBancoErro &e) {
        throw ERelatorioErro(QStringLiteral("Erro ao ler os dados do relatório \"%1\".\n\nDados técnicos do erro: \"%2\"")
                                 .arg(QDir::toNativeSeparators(d.arquivo), e.mensagem()));
    }
}

} // namespace relatorio
