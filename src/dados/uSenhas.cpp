#include "dados/uSenhas.h"

#include "dados/uDataSet.h"

namespace uSenhas {

bool confere(int funcionario, const QString &senha, const QString &conexao)
{
    const QVariant guardada = TDataSet::valorUnico(conexao, QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = ?"),
                                                   {funcionario});
    return !guardada.isNull() && guardada.toString() == senha;
}

void gravar(int funcionario, const QString &senha, const QString &conexao)
{
    TDataSet::executar(conexao, QStringLiteral("UPDATE FUNCIONARIOS SET FUN_SENHA = ? WHERE FUN_CODIGO = ?"), {senha, funcionario});
}

} // namespace uSenhas
