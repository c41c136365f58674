#include "contas/uCaixaConsultas.h"

#include "dados/uDataSet.h"

#include <QRegularExpression>

namespace uCaixaConsultas {

namespace {
const QString kOrdem = QStringLiteral(" ORDER BY CAIXA_CODIGO DESC");

// The period's rows, newest code first, as three statements reach them. Walking the
// descending code index stops once a screen is read, but passes every entry outside the
// period on its way; the sorted one ("+ 0" keeps the index out of the order) reads the
// whole period through the date index first.
const QString kPeriodoOrdenado = QStringLiteral(
    "SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO + 0 DESC");
const QString kPeriodoPeloCodigo =
    QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO DESC");
const QString kPeriodoEntreCodigos = QStringLiteral("SELECT * FROM CAIXA WHERE CAIXA_CODIGO BETWEEN ? AND ? "
                                                    "AND CAIXA_DATA >= ? AND CAIXA_DATA <= ? ORDER BY CAIXA_CODIGO DESC");
// A grid's first screen, and the codes at the top of a range it is looked for among.
const int kTela = 40;
const int kTopo = 2048;

QVariantList lerLinha(const QString &conexao, const QString &sql, const QVariantList &parametros)
{
    TDataSet q(conexao, QStringLiteral("qCaixaPlano"));
    q.setSQL(sql, parametros);
    q.open();
    QVariantList l;
    for (int i = 0; i < q.numCampos(); ++i)
        l << q.valor(0, i);
    q.close();
    return l;
}

int mes(const QDate &d) { return d.year() * 100 + d.month(); }

TConsulta plano(const QDate &inicio, const QDate &fim, const QString &conexao)
{
    const TConsulta ordenado{kPeriodoOrdenado, {inicio, fim}};
    QVariantList faixa;
    try {
        faixa = lerLinha(conexao, QStringLiteral("SELECT MIN(CM_MENOR), MAX(CM_MAIOR) FROM CAIXA_MESES WHERE CM_MES BETWEEN ? AND ?"),
                         {mes(inicio), mes(fim)});
    } catch (const EBancoErro &) {
        // A database made before the months were kept: the latest period is still walked,
        // when at most a few hundred entries are dated after it.
        const QVariantList depois = lerLinha(conexao,
                                             QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 256 CAIXA_DATA FROM CAIXA "
                                                            "WHERE CAIXA_DATA > ? ORDER BY CAIXA_DATA)"),
                                             {fim});
        return depois.value(0).toInt() < 256 ? TConsulta{kPeriodoPeloCodigo, {inicio, fim}} : ordenado;
    }
    if (faixa.size() < 2 || faixa.at(0).isNull() || faixa.at(1).isNull())
        return ordenado; // nothing posted in those months
    const qlonglong menor = faixa.at(0).toLongLong(), maior = faixa.at(1).toLongLong();
    // The walk pays off when a screen of the period is among the top codes of the range; an
    // entry back-dated long after the rest would otherwise send it across every code between.
    const QVariantList topo = lerLinha(conexao,
                                       QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 CAIXA_CODIGO FROM CAIXA WHERE CAIXA_CODIGO "
                                                      "BETWEEN ? AND ? AND CAIXA_DATA >= ? AND CAIXA_DATA <= ?)")
                                           .arg(kTela),
                                       {qMax(menor, maior - kTopo + 1), maior, inicio, fim});
    if (topo.value(0).toInt() < kTela)
        return ordenado;
    return TConsulta{kPeriodoEntreCodigos, {menor, maior, inicio, fim}};
}
} // namespace

TConsulta todos() { return {QStringLiteral("SELECT * FROM CAIXA") + kOrdem, {}}; }

TConsulta periodo(const QDate &inicio, const QDate &fim, const QString &conexao)
{
    try {
        return plano(inicio, fim, conexao);
    } catch (const EBancoErro &) {
        // The sorted statement serves any period; an error it meets is reported when it opens.
        return {kPeriodoOrdenado, {inicio, fim}};
    }
}

TConsulta porDocumento(const QString &documento)
{
    TConsulta c;
    c.sql = QStringLiteral("SELECT * FROM CAIXA WHERE ") + uCondicoes::igual(QStringLiteral("CAIXA_DOCUMENTO"), documento, &c.parametros)
            + kOrdem;
    return c;
}

TConsulta porObs(const QString &texto)
{
    TConsulta c;
    c.sql = QStringLiteral("SELECT * FROM CAIXA WHERE ") + uCondicoes::contem(QStringLiteral("CAIXA_OBS"), texto, &c.parametros) + kOrdem;
    return c;
}

QString agrupado(const QString &sqlAtual, const QString &colunaGrupo)
{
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
    static const QRegularExpression ordem(QStringLiteral("ORDER\\s+BY\\s+CAIXA_CODIGO(\\s*\\+\\s*0)?\\s+DESC"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString s = sqlAtual;
    s.replace(selecao, colunaGrupo == QLatin1String("CAIXA_CONTA") ? porConta : porForma);
    s.replace(ordem, QString());
    return s + QStringLiteral("\n GROUP BY ") + colunaGrupo;
}

QString sqlTotais()
{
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
    caixa->adicionarLookup(QStringLiteral("FuncionarioNome"), QStringLiteral("Nome do Funcionario"), funcionarios,
                           QStringLiteral("CAIXA_FUNCIONARIO"), QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
}


} // namespace uCaixaConsultas
