/*
 * Defines the program's fixed names and derives from them the default database path and four
 * message titles. The titles differ only in whether the executable's version is included and in
 * the spacing before "Mensagem".
 */
#include "core/uGlobais.h"

#include "helpers/funcaoVersaoExe.h"
#include "platform/uAmbiente.h"

namespace globais {

const QString tituloPrograma = QStringLiteral("TQ Zidevore Riradizazi");
const QString versaoCurta = QStringLiteral("1.5");
const QString nomeExecutavel = QStringLiteral("TQ_Zidevore_Riradizazi");
const QString nomeOutroPrograma = QStringLiteral("TQ_Vuvuvizo_Zar");


QString caminhoBancoPadrao() { return ambiente::pastaPrograma() + QStringLiteral("FINANCEIRO_DADOS.FDB"); }

QString tituloMensagem() { return tituloPrograma + QLatin1Char(' ') + funcaoVersaoExe::versaoExe() + QStringLiteral(" - Mensagem"); }
// Two spaces before "Mensagem"; this is the title executarItem uses for items marked DoisEspacos.
QString tituloMensagemDoisEspacos() { return tituloPrograma + QLatin1Char(' ') + funcaoVersaoExe::versaoExe() + QStringLiteral(" -  Mensagem"); }
QString tituloMensagemCurto() { return tituloPrograma + QStringLiteral(" - Mensagem"); }
QString tituloMensagemSimples() { return QStringLiteral("Mensagem"); }


} // namespace globais
