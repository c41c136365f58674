/*
 * Names the source and creates its grid model, parented to the source.
 */
#include "platform/uDataSource.h"

#include "platform/uGridModel.h"

TDataSource::TDataSource(TDataSet *ds, const QString &nome, QObject *pai)
    : QObject(pai), m_ds(ds), m_modelo(new TGridModel(ds, this))
{
    setObjectName(nome);
}
