#include "contas/uListaContas.h"

#include "dados/uDataSet.h"

namespace uListaContas {

void abrir(TDataSet *q, const QString &tabela, const QString &coluna)
{
    // Table and column come from the program's own descriptors, never from the user.
    // "ORDER BY ... ROWS 1" walks the account index to the first entry and stops; a plain
    // EXISTS would gather every entry of the account first.
    q->close();
    q->setSQL(QStringLiteral("SELECT K AS %2 FROM ("
                             "SELECT CAST(NULL AS VARCHAR(30)) AS K FROM RDB$DATABASE "
                             "WHERE EXISTS (SELECT 1 FROM %1 T WHERE T.%2 IS NULL ORDER BY T.%2 ROWS 1) "
                             "UNION ALL "
                             "SELECT U.CU_CONTA FROM CONTAS_USADAS U WHERE U.CU_TABELA = ? "
                             "AND EXISTS (SELECT 1 FROM %1 T WHERE T.%2 = U.CU_CONTA ORDER BY T.%2 ROWS 1) GROUP BY U.CU_CONTA"
                             ") ORDER BY 1 NULLS FIRST")
                  .arg(tabela, coluna),
              {tabela});
    try {
        q->open();
    } catch (const EBancoErro &e) {
        if (e.codigo() != -204)
            throw;
        q->close();
        q->setSQL(QStringLiteral("SELECT %1 FROM %2 GROUP BY %1").arg(coluna, tabela));
        q->open();
    }
}

} // namespace uListaContas
