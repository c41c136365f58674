#pragma once
// Small services around the modules: restarting the program through comando.sh,
// the maker's addresses, the calculator and the product page.
#include <QString>
#include <QStringList>

class QWidget;

namespace uServicos {

// The maker's web site and support address.
QString enderecoFabricante();      // "https://www.zidevore.com.br"
QString emailSuporte();            // the address named in the program's help texts
QString paginaProduto();           // product page opened from the help menu
QString enderecoAtualizacao(const QString &dataAntiga);
QString enderecoContato();
// Build date passed to the update check.
QString dataCompilacao();          // "20170731"

// The restart script: end this process, run the extra command (an empty line
// when there is none), start the program again from its folder.
QStringList scriptReiniciar(const QString &comandoExtra = QString());
// Writes comando.sh and runs it without waiting; returns at once.
void reiniciar(const QString &comandoExtra = QString());

// Starts the first calculator found on this machine; a message when there is none.
void calculadora();
// Opens the product page in the default browser.
void abrirPaginaProduto();

} // namespace uServicos
