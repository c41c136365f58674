/*
 * Builds the program's read-only grids over a dataset. TGrade shows a TDataSource's model through
 * a proxy that gives each column its title and centring. It sets widths from the window's columns,
 * widened for the rows' text. It keeps the selected row and the dataset's current row in step both
 * ways, with m_sincronizando stopping each side from feeding back into the other. TCabecalho is
 * the header of both grid axes; it remembers section sizes by label so a repeated label is not
 * measured again.
 */
#include "platform/uGrade.h"

#include "dados/uDataSet.h"
#include "platform/uDataSource.h"
#include "platform/uGridModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QStyle>

namespace {
// Titles centred per column and the program's selection colours.
class TModeloTitulos : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // One entry per column given to setFonte, in order; a section past their end gets the source
    // model's header.
    QVector<bool> centralizados;
    QStringList titulos;
    QVariant headerData(int s, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::TextAlignmentRole && s < centralizados.size() && centralizados[s])
            return int(Qt::AlignCenter);
        // An empty title keeps the source model's own header text for that column.
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && s < titulos.size() && !titulos[s].isEmpty())
            return titulos[s];
        return QIdentityProxyModel::headerData(s, o, papel);
    }
};
} // namespace

TCabecalho::TCabecalho(Qt::Orientation o, QWidget *pai) : QHeaderView(o, pai)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

void TCabecalho::instalar(QTableView *grade)
{
    grade->setHorizontalHeader(new TCabecalho(Qt::Horizontal, grade));
    grade->setVerticalHeader(new TCabecalho(Qt::Vertical, grade));
}

QSize TCabecalho::sectionSizeFromContents(int secao) const
{
    const QAbstractItemModel *m = model();
    if (!m)
        return QHeaderView::sectionSizeFromContents(secao);
    // A label with its own size, font or icon is measured each time, as the base does.
    for (int papel : {int(Qt::SizeHintRole), int(Qt::FontRole), int(Qt::DecorationRole)})
        if (m->headerData(secao, orientation(), papel).isValid())
            return QHeaderView::sectionSizeFromContents(secao);
    // The key is the label text, plus a 0x1 character while the sort indicator shows, since the
    // indicator changes the size.
    QString chave = m->headerData(secao, orientation(), Qt::DisplayRole).toString();
    if (isSortIndicatorShown())
        chave += QChar(0x1);
    auto i = m_tamanhos.constFind(chave);
    if (i == m_tamanhos.cend()) {
        // Past 5000 labels the cache starts again rather than growing without end.
        if (m_tamanhos.size() > 5000)
            m_tamanhos.clear();
        i = m_tamanhos.insert(chave, QHeaderView::sectionSizeFromContents(secao));
    }
    return *i;
}

void TCabecalho::changeEvent(QEvent *e)
{
    // A new font or style changes every size, so all remembered ones are dropped.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        m_tamanhos.clear();
    QHeaderView::changeEvent(e);
}

TGrade::TGrade(QWidget *pai) : QTableView(pai)
{
    TCabecalho::instalar(this);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(20);
    QFont f = horizontalHeader()->font();
    f.setBold(true);
    horizontalHeader()->setFont(f);
    horizontalHeader()->setSectionsMovable(false);
    QPalette p = palette();
    // The selection is the same blue with black text whether or not the grid has the focus.
    p.setColor(QPalette::Highlight, QColor(0, 128, 255));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 128, 255));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(p);
}

void TGrade::setFonte(TDataSource *ds, const QVector<Coluna> &colunas)
{
    m_ds = ds;
    TGridModel *m = ds->modelo();
    auto *proxy = new TModeloTitulos(this);
    // With no columns given, the model keeps its own columns and the proxy adds no titles or
    // centring.
    if (!colunas.isEmpty()) {
        QStringList nomes;
        for (const Coluna &c : colunas) {
            nomes << QString::fromLatin1(c.campo);
            proxy->centralizados << c.centralizado;
            proxy->titulos << (c.titulo ? QString::fromUtf8(c.titulo) : QString());
        }
        m->setColunas(nomes);
    }
    proxy->setSourceModel(m);
    setModel(proxy);
    QVector<int> larguras;
    for (const Coluna &c : colunas)
        larguras << c.largura;
    // Each width is the larger of the window's and the title's, then widened for the rows; on an
    // empty model the last row is -1, so alargarParaConteudo returns at once.
    auto aplicar = [this, larguras] {
        for (int i = 0; i < larguras.size(); ++i)
            setColumnWidth(i, qMax(larguras[i], larguraTitulo(this, i)));
        alargarParaConteudo(0, model()->rowCount() - 1);
    };
    aplicar();
    // Reopening the dataset resets the model, and the header with it: the widths are the window's,
    // widened for what the rows show, on every reopening and as more rows arrive.
    connect(proxy, &QAbstractItemModel::modelReset, this, aplicar);
    connect(proxy, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int primeira, int ultima) { alargarParaConteudo(primeira, ultima); });
    // Selecting a row moves the dataset to it; a database error there is ignored and the selection
    // stays as it is.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        if (m_sincronizando || !atual.isValid() || !m_ds->dataSet()->isOpen())
            return;
        m_sincronizando = true;
        try {
            m_ds->dataSet()->setRecNo(atual.row());
        } catch (const EBancoErro &) {
        }
        m_sincronizando = false;
    });
    TDataSet *d = ds->dataSet();
    // The other direction: the dataset's current row selects the grid's row, again when it opens,
    // and once now.
    connect(d, &TDataSet::linhaAtualMudou, this, &TGrade::sincronizarSelecao);
    connect(d, &TDataSet::aberto, this, [this] { sincronizarSelecao(m_ds->dataSet()->recNo()); });
    sincronizarSelecao(d->recNo());
}

void TGrade::sincronizarSelecao(int linha)
{
    if (m_sincronizando || !model())
        return;
    // Setting the current index fires currentRowChanged; the flag keeps that handler from calling
    // setRecNo back.
    m_sincronizando = true;
    // A row outside the model, such as -1 on an empty dataset, clears the selection instead.
    if (linha >= 0 && linha < model()->rowCount()) {
        const QModelIndex i = model()->index(linha, 0);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    } else {
        selectionModel()->clearSelection();
    }
    m_sincronizando = false;
}

void TGrade::alargarParaConteudo(int primeira, int ultima)
{
    QAbstractItemModel *m = model();
    if (!m || primeira > ultima)
        return;
    // The delegate's own margins around a cell's text, and the grid line the view takes off the cell.
    const int margem = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
    const QFontMetrics fm(font());
    // A data set already read whole is not measured whole on reopening: a few screens' worth.
    ultima = qMin(ultima, primeira + 199);
    for (int c = 0; c < m->columnCount(); ++c) {
        int maior = 0;
        for (int l = primeira; l <= ultima; ++l)
            maior = qMax(maior, fm.horizontalAdvance(m->index(l, c).data().toString()));
        // Columns only grow here; shorter text never narrows a column.
        if (maior + margem > columnWidth(c))
            setColumnWidth(c, maior + margem);
    }
}

void TGrade::ajustarColunas()
{
    // Unlike alargarParaConteudo, this sets each column to its contents' size and so can also
    // narrow it.
    resizeColumnsToContents();
}

int TGrade::larguraTitulo(const QTableView *grade, int coluna)
{
    return grade->horizontalHeader()->sectionSizeHint(coluna);
}
