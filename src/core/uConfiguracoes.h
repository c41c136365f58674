#pragma once
// Shared settings: text values under text keys in CONFIGURACOES, read through
// the open dataset qConfiguracoes of formBanco. Keys are found ignoring case;
// values are compared exactly.
#include "contas/uReceberCalculos.h"

#include <QString>

namespace uConfiguracoes {

// The late charges of receivables: monthly interest, fine and days of grace.
extern const QString kChaveJurosAtraso;    // "formVendasNova_JUROS_ATRASOS"
extern const QString kChaveMultaAtraso;    // "formVendasNova_MULTA_ATRASOS"
extern const QString kChaveCarenciaAtraso; // "formVendasNova_CARENCIA_ATRASOS"
// Receivables planning: "false" spreads to the cent (the remainder on the last installment);
// anything else keeps every installment a multiple of R$ 0,05.
extern const QString kChaveMultiplos005;   // "formReceberParcelas_MULTIPLOS_005"
// Bank reconciliation: how many days before its due date a bank line may settle an
// installment neither its document nor its counterparty's name tells (0 when not set).
extern const QString kChaveDiasConciliacao; // "formConciliacao_DIAS_ANTES_VENCIMENTO"
int diasConciliacao();
// Read from the settings; a value that does not read counts as 0, a fine above the
// ceiling as the ceiling.
uReceberCalculos::TRegraAtraso regraAtraso();

// Value of the key, or "" when missing, in which case the key is created with
// the description "Configuracoes da Chave: " + key. Errors go to the debug log.
QString consultar(const QString &chave);

// Stores the value (no update sent when unchanged); false when anything failed.
bool gravar(const QString &valor, const QString &chave);

// The windows' own lookup: a missing key is created with the description
// "DESCRICAO-FACILITA-PESQUISA"; errors are ignored and yield "".
QString consultarInline(const QString &chave);

} // namespace uConfiguracoes
