/*
 * Records payments to employees and reverses them, keeping each payment row and its cash book row
 * together under the cash book lock, and builds the queries and lookup columns the payment windows
 * read. pagar takes the new payment code from the generator, inserts the payment, then writes one
 * cash row whose origin names that payment. estornar finds the payment's cash rows (by origin, or
 * a row written before origins were kept that the user confirmed), deletes them with the payment,
 * and recomputes balances from the earliest removed position. A refusal found inside the locked
 * body is thrown as Recusada so nothing written stays, then turned into a TResultado outside.
 */
#include "contas/uFolha.h"

#include "contas/uCaixa.h"
#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"

#include <algorithm>

namespace uFolha {
namespace {

// A failed result carrying a plain refusal and its motive; ok keeps its default false.
TResultado recusa(TResultado::Motivo motivo, const QString &texto)
{
    TResultado r;
    r.motivo = motivo;
    r.recusa = texto;
    return r;
}

// Thrown from inside a comSaldo body to abandon the whole body; the catch outside turns it into a
// refusal, with the text fixed (pagar) or carried in a captured variable (estornar).
struct Recusada {};

// A database error becomes the engine's message under motive ErroBanco, so the window can show it
// as technical detail.
TResultado erro(const EBancoErro &e)
{
    TResultado r;
    r.motivo = TResultado::Motivo::ErroBanco;
    r.erroBanco = e.mensagem();
    return r;
}

TResultado sucesso()
{
    TResultado r;
    r.ok = true;
    return r;
}

// Shorthands on the given connection: one value, and the affected row count that estornar adds up
// as rows removed.
QVariant escalar(const QString &conexao, const QString &sql, const QVariantList &params)
{
    return TDataSet::valorUnico(conexao, sql, params);
}

int executar(const QString &conexao, const QString &sql, const QVariantList &params)
{
    return TDataSet::executar(conexao, sql, params);
}

// The cash row a payment wrote before origins were kept: its account and number (the payment's
// code in CAIXA_FPAGAMENTO), with no origin of its own. The old program let its amounts and date be
// edited, so those only order the candidates: the row matching day, time and amount first.
const QString kLancamentoDoPagamento = QStringLiteral(
    "SELECT FIRST 1 C.CAIXA_CODIGO, C.CAIXA_DATA, C.CAIXA_SAIDA FROM CAIXA C "
    "JOIN FUNCIONARIOS_PAGAMENTOS P ON P.FPAG_CODIGO = ? "
    "WHERE C.CAIXA_FPAGAMENTO = ? AND C.CAIXA_CONTA = ? AND C.CAIXA_DOCUMENTO = '*' "
    "AND NOT EXISTS (SELECT 1 FROM CAIXA_ORIGEM O WHERE O.CO_CAIXA = C.CAIXA_CODIGO) "
    "ORDER BY CASE WHEN C.CAIXA_DATA = P.FPAG_DATA_PAG AND C.CAIXA_HORA = P.FPAG_HORA_PAG "
    "AND C.CAIXA_SAIDA = P.FPAG_SALARIO + P.FPAG_COMISSAO + P.FPAG_CUSTO THEN 0 ELSE 1 END, C.CAIXA_CODIGO");

// Every cash row whose origin names this payment as a FOLHA entry of FUNCIONARIOS_PAGAMENTOS; one
// payment may have more than one.
QVector<qlonglong> proprios(qlonglong codigo, const QString &conexao)
{
    QVector<qlonglong> linhas;
    TDataSet q(conexao, QStringLiteral("qFolhaLancamentos"));
    q.setSQL(QStringLiteral("SELECT CO_CAIXA FROM CAIXA_ORIGEM WHERE CO_TABELA = ? AND CO_CODIGO = ? AND CO_TIPO = 'FOLHA'"),
             {QStringLiteral("FUNCIONARIOS_PAGAMENTOS"), codigo});
    q.open();
    for (q.first(); !q.eof(); q.next())
        linhas.append(q.field(QStringLiteral("CO_CAIXA")).toLongLong());
    q.close();
    return linhas;
}

// Rows with an origin win; only when there are none is an older row looked for, and its
// description is built for the user to confirm it.
TLancamentosDoPagamento procurar(qlonglong codigo, const QString &conexao)
{
    TLancamentosDoPagamento r;
    r.proprios = proprios(codigo, conexao);
    if (!r.proprios.isEmpty())
        return r;
    TDataSet q(conexao, QStringLiteral("qFolhaLancamentoAntigo"));
    // Parameters follow the placeholders: the payment code for the join, the same code as text for
    // CAIXA_FPAGAMENTO (pagar writes it with QString::number), and the payments account.
    q.setSQL(kLancamentoDoPagamento, {codigo, QString::number(codigo), QString::fromLatin1(kContaPagamentos)});
    q.open();
    if (!q.isEmpty()) {
        r.antigo = q.field(QStringLiteral("CAIXA_CODIGO")).toLongLong();
        r.descricaoAntigo = QStringLiteral("nº %1, de %2, saída de R$ %3")
                                .arg(r.antigo)
                                .arg(q.field(QStringLiteral("CAIXA_DATA")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                     funcaoMoeda::valorParaTextoAgrupado(TDinheiro::deVariant(q.field(QStringLiteral("CAIXA_SAIDA")))));
    }
    q.close();
    return r;
}

} // namespace

// Sums the commission shares of the cash rows naming this employee between the two dates, both
// included.
TDinheiro comissao(const QVariant &funcionario, const QDate &inicio, const QDate &fim, const QString &conexao)
{
    // Each share is turned into whole cents before the sum, so the total is exact.
    const QVariant v = escalar(conexao,
                               QStringLiteral("SELECT SUM(CAST(CAIXA_VCOMISSAO * 100 AS BIGINT)) FROM CAIXA "
                                              "WHERE CAIXA_DATA >= ? AND CAIXA_DATA <= ? AND CAIXA_FUNCIONARIO = ?"),
                               {inicio, fim, funcionario});
    // SUM over no rows gives null, which becomes zero; shares of 10,50 and 2,25 add as 1050 + 225
    // cents, giving 12,75.
    return v.isNull() ? TDinheiro() : TDinheiro::deCentavos(v.toLongLong());
}

// The cash row's note: the employee's name and the day, each between double quotes, followed by
// the document label.
QString descricao(const QString &nome, const QDate &dia)
{
    const QChar a(QLatin1Char('"'));
    return QStringLiteral("PAGAMENTO PARA O FUNCIONARIO: ") + a + nome + a + QStringLiteral(" NO DIA ") + a
        + dia.toString(QStringLiteral("dd/MM/yyyy")) + a + QStringLiteral(" DOCUMENTO: ") + a;
}

// Checks in order: permission, an employee chosen, every amount and the total fit the column, none
// negative, salary plus commission above zero. The cost alone may be the only nonzero part of
// neither check: salary 0, commission 0, cost 50 is refused by the last one.
TResultado pagar(const TPagamento &p, const TSessao &sessao, QVariant *codigo)
{
    if (TResultado r = TResultado::exigir(sessao, QStringLiteral("RealizarPagamentoParaFuncionarios")); !r.ok)
        return r;
    if (p.funcionario.isNull() || p.funcionario.toString().trimmed().isEmpty())
        return recusa(TResultado::Motivo::Nenhum, QStringLiteral("Você presia selecionar um funcionario."));
    // The total is checked too, since parts that each fit can add up past the column.
    for (const TDinheiro &v : {p.salario, p.comissao, p.custo, p.total()})
        if (!v.cabeNaColuna())
            return recusa(TResultado::Motivo::ForaDaFaixa, QStringLiteral("O valor informado não é válido!"));
    if (p.salario.negativo() || p.comissao.negativo() || p.custo.negativo())
        return recusa(TResultado::Motivo::ValorNaoPositivo, QStringLiteral("Os valores não podem ser negativos."));
    if (!(p.salario + p.comissao).positivo())
        return recusa(TResultado::Motivo::ValorNaoPositivo,
                      QStringLiteral("A soma do salário+comissão não pode ser igual ou menor que zero."));

    const QString &conexao = sessao.conexao();
    const QDateTime quando = p.quando.isValid() ? p.quando : QDateTime::currentDateTime();
    // A null usuario means the session's user field names the cash row.
    const QVariant usuario = p.usuario.isNull() ? sessao.usuarioCampo() : p.usuario;
    const TDinheiro total = p.total();
    QVariant novo;
    try {
        uCaixa::comSaldo(
            [&](double) {
                // The code is taken first so the cash row can name it; a rolled-back payment only leaves a gap.
                novo = escalar(conexao,
                               QStringLiteral("SELECT GEN_ID(GEN_FUNCIONARIOS_PAGAMENTOS_ID, 1) FROM RDB$DATABASE"), {});
                executar(conexao,
                         QStringLiteral("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_CODIGO, FPAG_FUNCIONARIO, FPAG_DATA_PAG, "
                                        "FPAG_HORA_PAG, FPAG_DT_INICIAL, FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, "
                                        "FPAG_CUSTO, FPAG_OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {novo, p.funcionario, quando.date(), quando.time(), p.inicial, p.final, p.salario.paraBanco(),
                          p.comissao.paraBanco(), p.custo.paraBanco(), p.obs.isEmpty() ? QVariant() : QVariant(p.obs)});
                // The cash row puts the whole total as both its amount out and its cost, under the
                // payments account with document "*". Its payment method field holds the payment
                // code as text, which is what the search for older rows matches on.
                uCaixa::TLancamentoCaixa l;
                l.conta = QString::fromLatin1(kContaPagamentos);
                l.documento = QStringLiteral("*");
                l.quando = quando;
                l.custo = total;
                l.saida = total;
                l.forma = QString::number(novo.toLongLong());
                l.funcionario = usuario;
                l.obs = descricao(p.nomeFuncionario, quando.date());
                // The origin ties this cash row to the payment, so estornar can find it without
                // guessing by amount or date.
                l.origens = {{QString::fromLatin1(uCaixa::origem::kFolha), QStringLiteral("FUNCIONARIOS_PAGAMENTOS"), novo,
                              total, TDinheiro()}};
                // A range error from the cash writer undoes the whole payment and reaches the
                // caller as ForaDaFaixa instead of a database error.
                try {
                    uCaixa::gravar(l, conexao);
                } catch (const uCaixa::EForaDaFaixa &) {
                    throw Recusada{};
                }
            },
            conexao);
    } catch (const Recusada &) {
        return recusa(TResultado::Motivo::ForaDaFaixa, QStringLiteral("O valor informado não é válido!"));
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    // The new code is handed out only after the payment was stored.
    if (codigo)
        *codigo = novo;
    return sucesso();
}

// A code that is not a positive number gives an empty result without reading the database.
TLancamentosDoPagamento lancamentosDoPagamento(const QVariant &codigoPagamento, const QString &conexao)
{
    bool numero = false;
    const qlonglong codigo = codigoPagamento.toLongLong(&numero);
    if (!numero || codigo <= 0)
        return {};
    return procurar(codigo, conexao);
}

// antigoConfirmado is the older cash row the user confirmed from descricaoAntigo; 0 means none was
// confirmed. *lancamentos gets the number of cash rows deleted.
TResultado estornar(const QVariant &codigoPagamento, const TSessao &sessao, int *lancamentos, qlonglong antigoConfirmado)
{
    // Whoever may consult the payments may reverse one (after confirming the password).
    if (TResultado r = TResultado::exigir(sessao, QStringLiteral("ConsultarPagamentosDeFuncionarios")); !r.ok)
        return r;
    bool numero = false;
    const qlonglong codigo = codigoPagamento.toLongLong(&numero);
    if (!numero || codigo <= 0)
        return recusa(TResultado::Motivo::Nenhum, QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!"));
    const QString &conexao = sessao.conexao();
    int removidos = 0;
    QString recusado;
    try {
        // Under the cash book lock: no writer reads a balance from a row being removed, and the
        // rows after it are brought in line in the same transaction.
        uCaixa::comSaldo(
            [&](double) {
                // The search runs again inside the lock, so what gets deleted is what the rows
                // hold now.
                const TLancamentosDoPagamento achados = procurar(codigo, conexao);
                QVector<qlonglong> linhas = achados.proprios;
                // A row of a payment made before origins were kept goes only as the person confirmed it.
                if (linhas.isEmpty() && antigoConfirmado > 0 && achados.antigo == antigoConfirmado)
                    linhas.append(antigoConfirmado);
                // With an unconfirmed older row the user is asked to confirm it; a confirmation
                // that names another row, or no row at all, gets the not-found message.
                if (linhas.isEmpty()) {
                    recusado = achados.antigo > 0 && antigoConfirmado == 0
                        ? QStringLiteral("Este pagamento foi feito antes de o programa guardar a origem dos lançamentos do "
                                         "caixa: confirme o lançamento %1 antes de estorná-lo. Nada foi removido.")
                              .arg(achados.descricaoAntigo)
                        : QStringLiteral("Nenhum lançamento do caixa deste pagamento foi encontrado (foi excluído ou "
                                         "alterado). Nada foi removido.");
                    throw Recusada{};
                }
                // The earliest of them in the book's order, read before they go.
                uCaixa::TPosicao de;
                // The first row sets the start position; any later row that comes before it in the
                // book replaces it, so the default TPosicao is never compared.
                for (qlonglong c : std::as_const(linhas)) {
                    const uCaixa::TPosicao p = uCaixa::posicao(c, conexao);
                    if (c == linhas.first() || uCaixa::antes(p, de))
                        de = p;
                }
                for (qlonglong c : std::as_const(linhas))
                    removidos += executar(conexao, QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = ?"), {c});
                const int pagamentos =
                    executar(conexao, QStringLiteral("DELETE FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_CODIGO = ?"), {codigo});
                // Removed by another machine meanwhile: nothing of it is undone here.
                if (removidos != linhas.size() || pagamentos == 0) {
                    recusado = QStringLiteral("O pagamento ou o seu lançamento no caixa foi alterado ou excluído por outro "
                                              "usuário. Nada foi removido.");
                    throw Recusada{};
                }
                // Balances are recomputed from the earliest removed position on, since every later
                // balance was carried from the rows just deleted.
                uCaixa::refazerSaldos(de, conexao);
            },
            conexao);
    } catch (const Recusada &) {
        return recusa(TResultado::Motivo::Nenhum, recusado);
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    // Written only when the reversal went through.
    if (lancamentos)
        *lancamentos = removidos;
    return sucesso();
}

namespace {
// Shared base and order for the payment lists: newest payment date first, and within a day the
// higher code first.
const QString kPagamentos = QStringLiteral("SELECT * FROM FUNCIONARIOS_PAGAMENTOS");
const QString kOrdem = QStringLiteral(" ORDER BY FPAG_DATA_PAG DESC, FPAG_CODIGO DESC");
} // namespace

// Every employee, in code order, with no conditions.
uCondicoes::TConsulta funcionarios() { return {QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO"), {}}; }

uCondicoes::TConsulta pagamentos() { return {kPagamentos + kOrdem, {}}; }

// Payment dates from inicio to fim, both included.
uCondicoes::TConsulta pagamentosEntre(const QDate &inicio, const QDate &fim)
{
    return {kPagamentos + QStringLiteral(" WHERE FPAG_DATA_PAG >= ? AND FPAG_DATA_PAG <= ?") + kOrdem, {inicio, fim}};
}

uCondicoes::TConsulta pagamentosDoFuncionario(const QVariant &funcionario)
{
    return {kPagamentos + QStringLiteral(" WHERE FPAG_FUNCIONARIO = ?") + kOrdem, {funcionario}};
}

uCondicoes::TConsulta pagamento(const QVariant &codigo) { return {kPagamentos + QStringLiteral(" WHERE FPAG_CODIGO = ?"), {codigo}}; }

// Adds six lookup columns to the payments set, each reading one employee column through
// FPAG_FUNCIONARIO = FUN_CODIGO; the size is given only for the text columns, 0 otherwise.
void declararFuncionario(TDataSet *pagamentos, TDataSet *funcionarios)
{
    struct F {
        const char *nome, *rotulo, *origem;
        TTipoCampo tipo;
        int tam;
    };
    const F colunas[] = {{"FUNCIONARIO_NOME", "Nome do Funcionario", "FUN_NOME", TTipoCampo::Texto, 100},
                         {"FUNCIONARIO_CPF", "CPF", "FUN_DOC_FIN", TTipoCampo::Texto, 19},
                         {"FUNCIONARIO_SALARIO", "Salário", "FUN_SALARIO", TTipoCampo::Valor, 0},
                         {"FUNCIONARIO_ADMISSAO", "Dt. Admissão", "FUN_ADMISSAO", TTipoCampo::Data, 0},
                         {"FUNCIONARIO_CARTEIRA", "Carteira de Trabalho", "FUN_CARTEIRA", TTipoCampo::Texto, 20},
                         {"FUNCIONARIO_PIS", "Número do PIS", "FUN_PIS", TTipoCampo::Texto, 20}};
    for (const F &f : colunas)
        pagamentos->adicionarLookup(QString::fromLatin1(f.nome), QString::fromUtf8(f.rotulo), funcionarios,
                                    QStringLiteral("FPAG_FUNCIONARIO"), QStringLiteral("FUN_CODIGO"),
                                    QString::fromLatin1(f.origem), f.tipo, f.tam);
}

// CURRENT_DATE is taken by the database, so "today" is the server's date.
uCondicoes::TConsulta pagamentosDeHoje(const QVariant &funcionario)
{
    return {kPagamentos + QStringLiteral(" WHERE FPAG_DATA_PAG = CURRENT_DATE AND FPAG_FUNCIONARIO = ?") + kOrdem, {funcionario}};
}

} // namespace uFolha
