/*
 * Builds the SELECT statements and their bound parameters for the installment and counterparty
 * lists of either account kind, taking table and column names from the descriptor. The installment
 * lists start from de; those with a status filter end with filtro, which adds the status condition
 * and the newest-issue-first order.
 */
#include "contas/uContaConsultas.h"

namespace uContaConsultas {

namespace {
QString ordem(const TConta &c) { return QStringLiteral(" ORDER BY ") + c.cDtEmissao + QStringLiteral(" DESC"); }

QString de(const TConta &c) { return QStringLiteral("SELECT * FROM ") + c.tabela; }
} // namespace

// Appended after a WHERE criterion, hence the leading AND. For payables and Aberta it gives " AND
// PAG_VR_PAGO < PAG_VR_TOTAL ORDER BY PAG_DT_EMISSAO DESC".
QString filtro(const TConta &c, uConta::Situacao s)
{
    const QString condicao = uConta::condicao(c, s);
    return (condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao) + ordem(c);
}

TConsulta situacao(const TConta &c, uConta::Situacao s)
{
    // With no criterion the status condition needs its own WHERE, and Todas lists the whole table.
    const QString condicao = uConta::condicao(c, s);
    return {de(c) + (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao) + ordem(c), {}};
}

TConsulta entreDatas(const TConta &c, const QString &coluna, const QDate &inicio, const QDate &fim, uConta::Situacao s)
{
    // Both bounds are inclusive and are bound in the order inicio, fim.
    return {de(c) + QStringLiteral(" WHERE %1 >= ? AND %1 <= ?").arg(coluna) + filtro(c, s), {inicio, fim}};
}

TConsulta porDocumento(const TConta &c, const QString &documento, uConta::Situacao s)
{
    TConsulta r;
    // uCondicoes::igual writes the comparison and appends its parameters to r.parametros, so the
    // statement and its parameter list stay in step.
    r.sql = de(c) + QStringLiteral(" WHERE ") + uCondicoes::igual(c.cDocumento, documento, &r.parametros) + filtro(c, s);
    return r;
}

TConsulta porConta(const TConta &c, const QString &conta, uConta::Situacao s)
{
    TConsulta r;
    r.sql = de(c) + QStringLiteral(" WHERE ") + uCondicoes::igual(c.cConta, conta, &r.parametros) + filtro(c, s);
    return r;
}

TConsulta porContraparte(const TConta &c, const QVariant &contraparte, uConta::Situacao s)
{
    return {de(c) + QStringLiteral(" WHERE %1 = ?").arg(c.cContraparte) + filtro(c, s), {contraparte}};
}

TConsulta porCodigo(const TConta &c, const QVariant &codigo)
{
    return {de(c) + QStringLiteral(" WHERE %1 = ?").arg(c.cCodigo), {codigo}};
}

TConsulta abertasDaContraparte(const TConta &c, const QVariant &contraparte)
{
    // The open rows are sorted: the descending date index would walk every row of the table.
    return {de(c) + QStringLiteral(" WHERE %1 ORDER BY %2 + 0 DESC, %3")
                        .arg(uConta::abertasDaContraparte(c), c.cDtEmissao, c.cCodigo),
            {contraparte, contraparte}};
}

TConsulta contrapartes(const TConta &c)
{
    return {QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(c.tabelaContraparte, c.cContraparteNome), {}};
}

TConsulta contraparte(const TConta &c, const QVariant &codigo)
{
    return {QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(c.tabelaContraparte, c.cContraparteCodigo), {codigo}};
}

} // namespace uContaConsultas
