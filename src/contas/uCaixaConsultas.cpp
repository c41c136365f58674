/*
 * Builds the SQL behind the cash book's list windows: each query is returned as text plus its
 * bound values, and every list is ordered newest first by the book's order. The grouped view is
 * not written separately but derived from whatever list query is current, by swapping its row
 * selection for an aggregate one and dropping its ordering. Totals and the labels and employee
 * lookup are declared on the caller's datasets.
 */
#include "contas/uCaixaConsultas.h"

#include "contas/uCaixa.h"
#include "dados/uDataSet.h"

#include <QRegularExpression>

namespace uCaixaConsultas {

namespace {
// Newest first in the book's order; a period walks the descending order index between its dates.
QString kOrdem() { return QStringLiteral(" ORDER BY ") + uCaixa::ordem(true); }
} // namespace

// The whole book, with no values to bind.
TConsulta todos() { return {QStringLiteral("SELECT * FROM CAIXA") + kOrdem(), {}}; }

TConsulta periodo(const QDate &inicio, const QDate &fim)
{
    // Both dates are inclusive; the two values bind to the two placeholders in order, start then
    // end.
    return {QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ?") + kOrdem(), {inicio, fim}};
}

TConsulta porDocumento(const QString &documento)
{
    TConsulta c;
    // The condition helper is handed c.parametros, so the values it needs land in the same query
    // whose text it returns; that is why c is built before its text.
    c.sql = QStringLiteral("SELECT * FROM CAIXA WHERE ") + uCondicoes::igual(QStringLiteral("CAIXA_DOCUMENTO"), documento, &c.parametros)
            + kOrdem();
    return c;
}

TConsulta porObs(const QString &texto)
{
    TConsulta c;
    c.sql = QStringLiteral("SELECT * FROM CAIXA WHERE ") + uCondicoes::contem(QStringLiteral("CAIXA_OBS"), texto, &c.parametros) + kOrdem();
    return c;
}

// Only a statement starting "SELECT * FROM CAIXA" is rewritten; any other keeps its selection and
// just gets GROUP BY appended. The WHERE and its placeholders stay, so the caller's values still
// line up: periodo's text becomes the aggregate selection, its date filter, then GROUP BY
// CAIXA_CONTA.
QString agrupado(const QString &sqlAtual, const QString &colunaGrupo)
{
    // Money columns are summed per group; every other column, CAIXA_VATUAL included, takes its
    // MAX, not the group's last row.
    static const QString porConta = QStringLiteral(
        "SELECT CAIXA_CONTA,MAX(CAIXA_CODIGO) AS CAIXA_CODIGO,MAX(CAIXA_FPAGAMENTO) AS CAIXA_FPAGAMENTO,"
        "MAX(CAIXA_DOCUMENTO) AS CAIXA_DOCUMENTO,MAX(CAIXA_DATA) AS CAIXA_DATA,MAX(CAIXA_HORA) AS CAIXA_HORA,"
        "SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO,SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA,SUM(CAIXA_SAIDA) AS CAIXA_SAIDA,"
        "SUM(CAIXA_RJUROS) AS CAIXA_RJUROS,SUM(CAIXA_PJUROS) AS CAIXA_PJUROS,MAX(CAIXA_VATUAL) AS CAIXA_VATUAL,"
        "MAX(CAIXA_FUNCIONARIO) AS CAIXA_FUNCIONARIO,MAX(CAIXA_VCOMISSAO) AS CAIXA_VCOMISSAO,"
        "MAX(CAIXA_OBS) AS CAIXA_OBS,MAX(CAIXA_VPAGAMENTO) AS CAIXA_VPAGAMENTO FROM CAIXA ");
    static const QString porForma = QStringLiteral(
        "SELECT CAIXA_FPAGAMENTO,MAX(CAIXA_CODIGO) AS CAIXA_CODIGO,MAX(CAIXA_CONTA) AS CAIXA_CONTA,"
        "MAX(CAIXA_DOCUMENTO) AS CAIXA_DOCUMENTO,MAX(CAIXA_DATA) AS CAIXA_DATA,MAX(CAIXA_HORA) AS CAIXA_HORA,"
        "SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO,SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA,SUM(CAIXA_SAIDA) AS CAIXA_SAIDA,"
        "SUM(CAIXA_RJUROS) AS CAIXA_RJUROS,SUM(CAIXA_PJUROS) AS CAIXA_PJUROS,MAX(CAIXA_VATUAL) AS CAIXA_VATUAL,"
        "MAX(CAIXA_FUNCIONARIO) AS CAIXA_FUNCIONARIO,MAX(CAIXA_VCOMISSAO) AS CAIXA_VCOMISSAO,"
        "MAX(CAIXA_OBS) AS CAIXA_OBS,MAX(CAIXA_VPAGAMENTO) AS CAIXA_VPAGAMENTO FROM CAIXA ");
    static const QRegularExpression selecao(QStringLiteral("SELECT\\s+\\*\\s+FROM\\s+CAIXA\\b\\s*"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The ordering clause closes the statement.
    static const QRegularExpression ordem(QStringLiteral("\\s*ORDER\\s+BY\\s+[^()]*$"), QRegularExpression::CaseInsensitiveOption);
    QString s = sqlAtual;
    s.replace(selecao, colunaGrupo == QLatin1String("CAIXA_CONTA") ? porConta : porForma);
    s.replace(ordem, QString());
    return s + QStringLiteral("\n GROUP BY ") + colunaGrupo;
}

QString sqlTotais()
{
    // CAIXA_LUCRO sums each row's (entrada + rjuros) - (custo + pjuros): 100 in, 5 interest, 60
    // cost, 2 paid gives 43. No WHERE here, so one can be appended.
    return QStringLiteral(
        "SELECT SUM(CAIXA_VCUSTO) AS CAIXA_VCUSTO, SUM(CAIXA_ENTRADA) AS CAIXA_ENTRADA, SUM(CAIXA_SAIDA) AS CAIXA_SAIDA, "
        "SUM(CAIXA_RJUROS) AS CAIXA_RJUROS, SUM(CAIXA_PJUROS) AS CAIXA_PJUROS, "
        "SUM((CAIXA_ENTRADA+CAIXA_RJUROS)-(CAIXA_VCUSTO+CAIXA_PJUROS)) AS CAIXA_LUCRO FROM CAIXA");
}

TConsulta totais(const QDate &inicio, const QDate &fim)
{
    return {sqlTotais() + QStringLiteral(" WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ?"), {inicio, fim}};
}

void declararTotais(TDataSet *totais)
{
    totais->definirRotulo(QStringLiteral("CAIXA_VCUSTO"), QStringLiteral("Valor de Custo"));
    totais->definirRotulo(QStringLiteral("CAIXA_ENTRADA"), QStringLiteral("Entrada"));
    totais->definirRotulo(QStringLiteral("CAIXA_SAIDA"), QStringLiteral("Saída"));
    totais->definirRotulo(QStringLiteral("CAIXA_RJUROS"), QStringLiteral("Juros Recebidos"));
    totais->definirRotulo(QStringLiteral("CAIXA_PJUROS"), QStringLiteral("Juros Pagos"));
    totais->definirRotulo(QStringLiteral("CAIXA_LUCRO"), QStringLiteral("Lucro"));
}

void declararFuncionario(TDataSet *caixa, TDataSet *funcionarios)
{
    // Shows FUN_NOME of the employee whose FUN_CODIGO equals the row's CAIXA_FUNCIONARIO.
    caixa->adicionarLookup(QStringLiteral("FuncionarioNome"), QStringLiteral("Nome do Funcionario"), funcionarios,
                           QStringLiteral("CAIXA_FUNCIONARIO"), QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
}


} // namespace uCaixaConsultas
