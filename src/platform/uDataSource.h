#pragma once
// A data source: the dataset a window's grids and bound controls attach to,
// with the grid model shared by every grid on it.
#include <QObject>

class TDataSet;
class TGridModel;

class TDataSource : public QObject
{
    Q_OBJECT
public:
    TDataSource(TDataSet *ds, const QString &nome, QObject *pai = nullptr);
    TDataSet *dataSet() const { return m_ds; }
    TGridModel *modelo() const { return m_modelo; }

private:
    TDataSet *m_ds;
    TGridModel *m_modelo;
};
