/*
 * Builds the suggested path for a save dialog from a sanitised name in the documents folder, hands
 * it to the replaceable arquivoSalvar hook, and adds the extension afterwards when needed.
 */
#include "platform/uArquivoSalvar.h"

#include "platform/uAmbiente.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace ambiente {

QString arquivoSalvarEmDocumentos(QWidget *pai, const QString &titulo, const QString &nome, const QString &extensao,
                                  const QString &filtro)
{
    QString sugerido = nome;
    sugerido.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty())
        pasta = QDir::homePath();
    QString arq = arquivoSalvar(pai, titulo, QDir(pasta).filePath(sugerido + extensao), filtro);
    // The check ignores case: for ".csv", "dados.CSV" is kept as chosen, and "dados" becomes
    // "dados.csv".
    if (!arq.isEmpty() && !arq.endsWith(extensao, Qt::CaseInsensitive))
        arq += extensao;
    return arq;
}

} // namespace ambiente
