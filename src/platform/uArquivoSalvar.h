#pragma once
// Where an export is saved: the save dialog opened in the user's documents
// folder with a suggested file name.
#include <QString>

class QWidget;

namespace ambiente {

// `nome` (characters a file name cannot hold become "_") plus `extensao` is suggested in the
// documents folder (the home folder when there is none). Returns "" when cancelled, and adds
// `extensao` when the chosen name lacks it.
QString arquivoSalvarEmDocumentos(QWidget *pai, const QString &titulo, const QString &nome, const QString &extensao,
                                  const QString &filtro);

} // namespace ambiente
