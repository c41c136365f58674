#pragma once
// Conditions of the typed searches on text columns. Each selects the rows the
// text would select written between quotes in the statement ("%" and "_" stay
// wildcards), binds the text into `parametros`, and never makes the engine
// fail: the text travels as wide as it was typed, not as the column. `contem`
// ignores case and accents; `igual` compares as typed.
#include <QString>
#include <QVariantList>

namespace uCondicoes {

QString contem(const QString &coluna, const QString &texto, QVariantList *parametros); // coluna LIKE '%texto%', without case or accents
QString igual(const QString &coluna, const QString &texto, QVariantList *parametros);  // coluna = 'texto'

// A statement with its values, as a window reopens its data set on it.
struct TConsulta {
    QString sql;
    QVariantList parametros;
};

} // namespace uCondicoes
