/*
 * Joins the four TQ_VERSAO_ macros into a dotted version text.
 */
#include "helpers/funcaoVersaoExe.h"

namespace funcaoVersaoExe {
QString versaoExe()
{
    return QStringLiteral("%1.%2.%3.%4").arg(TQ_VERSAO_MAIOR).arg(TQ_VERSAO_MENOR).arg(TQ_VERSAO_REVISAO).arg(TQ_VERSAO_BUILD);
}
} // namespace funcaoVersaoExe
