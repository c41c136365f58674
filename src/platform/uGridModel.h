#pragma once
// Grid model over a dataset: rows come from the dataset's cursor in pages as
// the view scrolls, so a table of a million rows opens at once.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <functional>

class TDataSet;

class TGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Colorir = std::function<QVariant(const TDataSet *ds, int linha, int papel)>;

    explicit TGridModel(TDataSet *ds, QObject *pai = nullptr);

    TDataSet *dataSet() const { return m_ds; }
    // Columns shown, by name; empty shows every column but blobs.
    void setColunas(const QStringList &colunas);
    QStringList colunas() const;
    int colunaDoCampo(const QString &nome) const;
    QString campoDaColuna(int coluna) const;
    // Row colours (Qt::BackgroundRole / Qt::ForegroundRole) from the window.
    void setColorir(Colorir c) { m_colorir = std::move(c); }
    void setTamanhoPagina(int n) { m_pagina = n; }

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &pai) const override;
    void fetchMore(const QModelIndex &pai) override;

private:
    void recarregar();
    void recalcularColunas();

    TDataSet *m_ds;
    QStringList m_nomes;
    QVector<int> m_mapa;
    int m_linhas = 0;
    // About a screen of rows: the view asks for more while its last row shows.
    int m_pagina = 40;
    Colorir m_colorir;
};
