#pragma once
#include <QString>

namespace funcaoRemoverAcentos {
// Accented letters of Portuguese (and ä, ë, ï, ñ...) by their plain letter;
// everything else unchanged.
QString removerAcentos(const QString &texto);
}
