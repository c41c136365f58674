#pragma once
// The report engine: designs in the program's own XML format (relatorios/FORMATO.md),
// bound to named row sources, laid out into pages of drawing operations in
// millimetres (text already broken into lines for the target device), painted
// on any device through one scale, and exported to PDF, HTML and CSV.
#include "dados/uDataSet.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>

class QPainter;
class QPaintDevice;

// A report that cannot be loaded or bound: the text names the file, band, field.
class ERelatorioErro : public std::runtime_error
{
public:
    explicit ERelatorioErro(const QString &mensagem);
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

namespace relatorio {

enum class TipoBanda { TituloRelatorio, CabecalhoPagina, CabecalhoGrupo, Dados, RodapeGrupo, Resumo, RodapePagina };
enum class TipoElemento { Texto, Linha, Retangulo, Imagem };

struct Elemento {
    TipoElemento tipo = TipoElemento::Texto;
    double x = 0, y = 0, largura = 0, altura = 0;   // a line runs from (x, y) to (x + largura, y + altura)
    QString texto;                                  // text with [..] expressions; an image's field
    bool qr = false;                                // image: the expression's text drawn as a QR code
    QString arquivo;                                // an image file beside the design
    QString fonte;                                  // empty: the report's
    double tamanho = 0;                             // points; 0: the report's
    bool negrito = false, italico = false;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop;
    bool quebra = true, crescer = false, somenteTela = false;
    int rotacao = 0;
    QColor cor = Qt::black, fundo, borda;           // invalid: not drawn
    double espessura = 0.2, raio = 0;
    Qt::PenStyle estilo = Qt::SolidLine;
    QString titulo;                                 // CSV column title
};

struct Banda {
    TipoBanda tipo = TipoBanda::Dados;
    double altura = 0;
    QString dataset;       // data band: the rows it repeats for
    QString nome;          // group header: its name
    QString grupo;         // group footer: the header it closes
    QString quebra;        // group header: a new group starts when this text changes
    bool novaPagina = false, manterComProxima = false;
    QColor zebrado;        // data band: background of every other row
    int linha = 0;         // line in the file, for messages
    QVector<Elemento> elementos;
};

struct Desenho {
    QString arquivo;
    QString titulo;
    QSizeF pagina{210, 297};
    QMarginsF margens{10, 10, 10, 10};
    QString fonte = QStringLiteral("DejaVu Sans");
    double tamanho = 9;
    QVector<Banda> bandas;
};

// Throws ERelatorioErro naming the file and line of what is wrong.
Desenho lerDesenho(const QByteArray &xml, const QString &arquivo);
Desenho carregarDesenho(const QString &caminho);

// Rows a report reads. Reading never moves the source's current row.
class Fonte
{
public:
    virtual ~Fonte() = default;
    virtual bool aberta() const = 0;
    virtual int linhas() = 0;
    virtual int linhaAtual() const = 0;
    virtual int indiceCampo(const QString &nome) const = 0;
    virtual TCampo campo(int coluna) const = 0;
    virtual QVariant valor(int linha, int coluna) const = 0;
    virtual QString exibicao(int linha, int coluna) const = 0;
};

// Over a dataset found at print time (windows and tests replace formBanco).
class FonteDataSet : public Fonte
{
public:
    explicit FonteDataSet(std::function<TDataSet *()> dataset) : m_ds(std::move(dataset)) {}
    bool aberta() const override;
    int linhas() override;
    int linhaAtual() const override;
    int indiceCampo(const QString &nome) const override;
    TCampo campo(int coluna) const override;
    QVariant valor(int linha, int coluna) const override;
    QString exibicao(int linha, int coluna) const override;

private:
    std::function<TDataSet *()> m_ds;
};

// Rows held in memory.
class FonteMemoria : public Fonte
{
public:
    FonteMemoria(const QVector<TCampo> &campos, const QVector<QVector<QVariant>> &linhas, int atual = 0)
        : m_campos(campos), m_linhas(linhas), m_atual(atual) {}
    bool aberta() const override { return true; }
    int linhas() override { return m_linhas.size(); }
    int linhaAtual() const override { return m_linhas.isEmpty() ? -1 : m_atual; }
    int indiceCampo(const QString &nome) const override;
    TCampo campo(int coluna) const override { return m_campos.at(coluna); }
    QVariant valor(int linha, int coluna) const override { return m_linhas.at(linha).at(coluna); }
    QString exibicao(int linha, int coluna) const override;

private:
    QVector<TCampo> m_campos;
    QVector<QVector<QVariant>> m_linhas;
    int m_atual;
};

// The rows of another source that pass a test, chosen again at each print.
class FonteFiltrada : public Fonte
{
public:
    FonteFiltrada(std::shared_ptr<Fonte> base, std::function<bool(Fonte &, int)> passa)
        : m_base(std::move(base)), m_passa(std::move(passa)) {}
    bool aberta() const override { return m_base->aberta(); }
    int linhas() override;
    int linhaAtual() const override;
    int indiceCampo(const QString &nome) const override { return m_base->indiceCampo(nome); }
    TCampo campo(int coluna) const override { return m_base->campo(coluna); }
    QVariant valor(int linha, int coluna) const override { return m_base->valor(m_linhas.at(linha), coluna); }
    QString exibicao(int linha, int coluna) const override { return m_base->exibicao(m_linhas.at(linha), coluna); }

private:
    std::shared_ptr<Fonte> m_base;
    std::function<bool(Fonte &, int)> m_passa;
    QVector<int> m_linhas; // rows of the base that passed
};

// One drawing operation on a page, in millimetres from the page's top-left corner.
struct Operacao {
    enum Tipo : quint8 { Texto, Linha, Retangulo, Imagem };
    Tipo tipo = Texto;
    bool somenteTela = false;
    qint16 rotacao = 0;
    int alinhamento = 0;
    QRectF r;                // a line runs from r.topLeft() to r.bottomRight()
    QString texto;           // one line of text
    QFont fonte;
    QColor cor, fundo;
    double espessura = 0;
    double raio = 0;
    Qt::PenStyle estilo = Qt::SolidLine;
    QImage imagem;
};

struct Pagina {
    QVector<Operacao> ops;
};

struct Documento {
    QString titulo;
    QSizeF tamanho{210, 297};
    QVector<Pagina> paginas;
    QStringList colunasCsv;            // the data band's texts, one row per record
    QVector<QStringList> linhasCsv;
};

// Text of a value in a format of the designs: "" (the column's own display text),
// "#,##0.00" (Brazilian amount, may carry text around it such as "R$ #,##0.00"),
// "00000" (leading zeros), "999.999.999-99" (digits shown through a mask), date patterns ("dd/mm/yyyy", "dd", "mmmm",
// 'dd "de" mmmm "de" yyyy', "hh:nn"), "extenso" (amount in words), "maiusculas".
QString formatar(const QVariant &valor, const TCampo &campo, const QString &formato);

// A QR code of the text (libqrencode, level M, quiet zone of four modules), in black
// and white at a whole number of pixels per module near 300 dpi of the printed size.
// A null image for an empty text or one too long for a QR code.
QImage imagemQR(const QString &texto, const QSizeF &mm);

// Paints a page with pxPorMm device pixels per millimetre; `tela` keeps the on-screen-only hints.
void pintarPagina(QPainter &p, const Pagina &pagina, double pxPorMm, bool tela);
// Each throws ERelatorioErro when the file cannot be written.
void exportarPDF(const Documento &doc, const QString &caminho);
void exportarHTML(const Documento &doc, const QString &caminho);
// A text as a CSV or spreadsheet cell: one that starts with =, +, -, @, tab or carriage return
// (and is no number) gets a single quote in front, so no spreadsheet runs it as a formula;
// control characters other than the line break are left out.
QString textoDePlanilha(const QString &texto);
void exportarCSV(const Documento &doc, const QString &caminho);

// The report component: named sources, one loaded design, prepared pages.
class Relatorio : public QObject
{
    Q_OBJECT
public:
    explicit Relatorio(QObject *pai = nullptr);
    ~Relatorio() override;

    void registrarFonte(const QString &nome, std::shared_ptr<Fonte> fonte);
    QStringList nomesFontes() const;

    void limpar();
    void carregarDoArquivo(const QString &caminho);   // throws ERelatorioErro
    void carregar(const Desenho &desenho);
    bool carregado() const { return m_carregado; }
    const Desenho &desenho() const { return m_desenho; }

    // Page size and margins chosen in the page setup, in place of the design's.
    void definirPagina(const QSizeF &tamanhoMm, const QMarginsF &margensMm);

    // Binds, measures and paginates; throws ERelatorioErro on a bad field or source.
    // `medida` is the device text is measured for (default: the PDF device).
    Documento preparar(QPaintDevice *medida = nullptr);

private:
    struct Fontes;
    std::unique_ptr<Fontes> m_fontes;
    Desenho m_desenho;
    bool m_carregado = false;
};

} // namespace relatorio
