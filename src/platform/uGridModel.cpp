/*
 * Adapts a dataset to Qt's table model. The row count follows only the rows the dataset has loaded
 * and grows through fetchMore as the view asks for more. Columns are a map of indexes into the
 * dataset's fields. Dataset signals drive the model: opening or closing resets it, added rows are
 * announced as an insertion at the end, a removed row shrinks the count, and a changed row
 * repaints its cells. m_linhas and m_mapa are all the view sees, and every cell lookup goes
 * through the map.
 */
#include "platform/uGridModel.h"

#include "dados/uDataSet.h"

TGridModel::TGridModel(TDataSet *ds, QObject *pai) : QAbstractTableModel(pai), m_ds(ds)
{
    // Opening and closing both reset the model, because either one can change the field list and
    // the loaded rows.
    connect(ds, &TDataSet::aberto, this, &TGridModel::recarregar);
    connect(ds, &TDataSet::fechado, this, &TGridModel::recarregar);
    connect(ds, &TDataSet::linhasAdicionadas, this, [this](int, int) {
        // The signal's arguments are ignored and the count is read again from the dataset, so rows
        // already counted are never inserted twice. Example: with m_linhas at 40 and 80 rows now
        // loaded, rows 40..79 are inserted.
        const int n = m_ds->linhasCarregadas();
        if (n > m_linhas) {
            beginInsertRows(QModelIndex(), m_linhas, n - 1);
            m_linhas = n;
            endInsertRows();
        }
    });
    connect(ds, &TDataSet::linhaRemovida, this, [this](int linha) {
        // A row the model has not counted is unknown to the view, so there is nothing to remove
        // for it.
        if (linha < m_linhas) {
            beginRemoveRows(QModelIndex(), linha, linha);
            --m_linhas;
            endRemoveRows();
        }
    });
    connect(ds, &TDataSet::linhaAlterada, this, [this](int linha) {
        // The check on m_mapa keeps an empty column set from producing index(linha, -1).
        if (linha >= 0 && linha < m_linhas && !m_mapa.isEmpty())
            emit dataChanged(index(linha, 0), index(linha, m_mapa.size() - 1));
    });
    recarregar();
}

void TGridModel::recalcularColunas()
{
    // A closed dataset leaves zero columns.
    m_mapa.clear();
    if (!m_ds->isOpen())
        return;
    if (m_nomes.isEmpty()) {
        for (int i = 0; i < m_ds->numCampos(); ++i)
            if (m_ds->campo(i).tipo != TTipoCampo::Blob)
                m_mapa.append(i);
    } else {
        // Named columns keep the list's order. A name not found is skipped silently, so there can
        // be fewer columns than names.
        for (const QString &n : std::as_const(m_nomes)) {
            const int i = m_ds->indiceCampo(n);
            if (i >= 0)
                m_mapa.append(i);
        }
    }
}

void TGridModel::recarregar()
{
    // One reset covers both the columns and the rows, so the view never sees the two from
    // different states.
    beginResetModel();
    recalcularColunas();
    m_linhas = m_ds->isOpen() ? m_ds->linhasCarregadas() : 0;
    endResetModel();
}

void TGridModel::setColunas(const QStringList &colunas)
{
    m_nomes = colunas;
    recarregar();
}

QStringList TGridModel::colunas() const
{
    QStringList l;
    for (int i : m_mapa)
        l << m_ds->campo(i).nome;
    return l;
}

int TGridModel::colunaDoCampo(const QString &nome) const
{
    const int i = m_ds->indiceCampo(nome);
    // Gives -1 both for an unknown field and for a field that is not shown.
    return m_mapa.indexOf(i);
}

QString TGridModel::campoDaColuna(int coluna) const
{
    if (coluna < 0 || coluna >= m_mapa.size())
        return QString();
    return m_ds->campo(m_mapa.at(coluna)).nome;
}

int TGridModel::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : m_linhas; }

int TGridModel::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : m_mapa.size(); }

QVariant TGridModel::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_linhas || indice.column() >= m_mapa.size())
        return QVariant();
    const int col = m_mapa.at(indice.column());
    switch (papel) {
    case Qt::DisplayRole:
        // The display text is what the grid shows. EditRole gives the raw value.
        return m_ds->exibicao(indice.row(), col);
    case Qt::EditRole:
        return m_ds->valor(indice.row(), col);
    case Qt::TextAlignmentRole: {
        const TTipoCampo t = m_ds->campo(col).tipo;
        if (t == TTipoCampo::Valor || t == TTipoCampo::Real || t == TTipoCampo::Inteiro || t == TTipoCampo::InteiroGrande)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // The window's callback gets the dataset row and the role. With no callback the style's
        // colours apply.
        return m_colorir ? m_colorir(m_ds, indice.row(), papel) : QVariant();
    default:
        return QVariant();
    }
}

QVariant TGridModel::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (papel != Qt::DisplayRole)
        return QVariant();
    if (o == Qt::Horizontal)
        return secao < m_mapa.size() ? QVariant(m_ds->campo(m_mapa.at(secao)).rotulo) : QVariant();
    // Row labels are numbered from 1.
    return secao + 1;
}

bool TGridModel::canFetchMore(const QModelIndex &pai) const
{
    return !pai.isValid() && m_ds->isOpen() && !m_ds->todasCarregadas();
}

void TGridModel::fetchMore(const QModelIndex &pai)
{
    // This asks the dataset for m_pagina more rows. The model learns of them through
    // linhasAdicionadas, not here.
    if (!pai.isValid())
        m_ds->carregarMais(m_pagina);
}
