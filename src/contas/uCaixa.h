#pragma once
// The cash book's running balance. Every writer of CAIXA posts through here:
// the previous balance is read inside the writer's own transaction, after the
// cash book is locked against every other writer on every machine, so two
// entries can never be built on the same previous balance.
#include "helpers/uDinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QVector>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;

namespace uCaixa {

// The payment-method list, in order.
QStringList formasPagamento();

// "Exibindo valores com base nos laçamentos entre as datas: d1 e d2." for the balance windows.
QString legendaPeriodo(const QDate &inicio, const QDate &fim);

// The book's order: date, then time, then entry number (a row without a date or time comes
// first, as the engine sorts NULLs). The running balance, the lists, the prints and the balance
// at a date all follow it: "CAIXA_DATA, CAIXA_HORA, CAIXA_CODIGO" (each DESC when `decrescente`),
// the columns prefixed with `apelido` and a dot when one is given.
QString ordem(bool decrescente = false, const QString &apelido = {});

// A place in the book's order. The default one comes before every row.
struct TPosicao {
    QDate data;
    QTime hora;
    qlonglong codigo = 0;
};
// Whether `a` comes before `b` in the book's order.
bool antes(const TPosicao &a, const TPosicao &b);
// Where the row `codigo` stands (the default position when there is none).
TPosicao posicao(qlonglong codigo, const QString &conexao);
// The balance of the last row before `p` in the book's order (0 when there is none).
TDinheiro saldoAntes(const TPosicao &p, const QString &conexao);
// The balance after the last row dated on or before `dia` (0 when there is none).
TDinheiro saldoEm(const QDate &dia, const QString &conexao);

// The balance after the book's last row (0 when the book is empty), for display only.
double saldoAnterior(const QString &conexao);

// Balance after an entry: previous + (in + interest received) - (out + interest paid).
double saldoApos(double anterior, double entrada, double rjuros, double saida, double pjuros);
TDinheiro saldoApos(TDinheiro anterior, TDinheiro entrada, TDinheiro rjuros, TDinheiro saida, TDinheiro pjuros);

// Runs `unidade` in one transaction holding the cash book lock; it receives the
// previous balance read under the lock. Update conflicts with another writer are
// retried for up to 30 seconds, then thrown as "outro computador está alterando o caixa;
// tente de novo em instantes"; anything else is thrown as it came.
void comSaldo(const std::function<void(double saldoAnterior)> &unidade, const QString &conexao);

// What produced a cash row (the table CAIXA_ORIGEM): one or more per row.
namespace origem {
inline const char *kRecebimento = "RECEBIMENTO"; // one receivable installment settled
inline const char *kPagamento = "PAGAMENTO";     // one payable installment settled
inline const char *kRateio = "RATEIO";           // a spread: one line per installment and its share
inline const char *kFolha = "FOLHA";             // an employee payment
inline const char *kManual = "MANUAL";           // typed in the cash entry window
inline const char *kCorrecao = "CORRECAO";       // a correction of the book
inline const char *kExtrato = "EXTRATO";         // written by reconciling a bank statement line (EXTRATO_LINHAS)
inline const char *kDesconto = "DESCONTO";       // what an installment was settled for beyond the money: a discount
inline const char *kSaldoInicial = "SALDOINICIAL"; // the opening balance typed in the first-run assistant
} // namespace origem
struct TOrigem {
    QString tipo;
    QString tabela;        // RECEBER, PAGAR, FUNCIONARIOS_PAGAMENTOS, or empty
    QVariant codigo;       // the row of that table
    TDinheiro valor, juros; // what this row settled of it, interest apart
};

// An amount or balance that no money column holds (the field's name in `campo`).
struct EForaDaFaixa {
    QString campo;
};

// A change or deletion refused because the balances after it were already broken at row
// `caixa`: bringing them in line would silently repair a break it did not cause.
struct EQuebraAdiante {
    qlonglong caixa;
};
// "O saldo do caixa não confere a partir do lançamento nº N…", said of such a refusal.
QString textoQuebraAdiante(qlonglong caixa);

// A new cash row as values; the balance is computed by the writer.
struct TLancamentoCaixa {
    QString conta, documento, forma, obs;
    QDateTime quando;
    TDinheiro custo, entrada, saida, rjuros, pjuros, comissao;
    QVariant funcionario;
    QVariant vpagamento;   // CAIXA_VPAGAMENTO, when the row has one
    QVector<TOrigem> origens;
};

// Writes the row and its origins inside a comSaldo unit, with its balance the one of the row
// before it in the book's order plus its movement, and brings the rows after it (a row dated
// back) in line; returns its code. Throws EBancoErro; an amount or balance no column holds is
// refused (EForaDaFaixa) before the row is written.
qlonglong gravar(const TLancamentoCaixa &l, const QString &conexao);
// Writes a new row on its own: comSaldo + gravar. Returns its code. Throws EBancoErro
// (an amount beyond the columns with the common limit message).
qlonglong lancar(const TLancamentoCaixa &l, const QString &conexao);
// Changes the row `codigo` to the values of `l` (its origins stay) and brings its balance and
// every later one in line, in one transaction under the lock; when the rows from it on already
// break the chain, nothing is changed and EQuebraAdiante is thrown. With `saldoDigitado` the row takes
// that balance as a correction: the difference between it and the balance its movement gives is
// kept with the row (its CORRECAO origin), so a later change of the row's amounts moves its
// balance by the change and the correction stays what was typed on top. `progresso` hears the
// share recomputed. Throws EBancoErro.
void alterar(qlonglong codigo, const TLancamentoCaixa &l, const TDinheiro *saldoDigitado,
             const QString &conexao, const std::function<void(double)> &progresso = {});
// The stored row `codigo` as values (its origins apart); an empty one when there is none.
TLancamentoCaixa lancamento(qlonglong codigo, const QString &conexao);
// The balance stored in the row `codigo` (0 when there is none).
TDinheiro saldoGravado(qlonglong codigo, const QString &conexao);
// Records origins of a row already written, in the caller's transaction.
void registrarOrigens(qlonglong caixa, const QVector<TOrigem> &origens, const QString &conexao);

// The origins of a cash row (empty: unknown, a row written before they were kept).
QVector<TOrigem> origens(qlonglong caixa, const QString &conexao);

// The chain: every row's stored balance is the one before it plus its own movement (the
// first row's, 0 plus its movement); a row whose balance was typed by hand (origin CORRECAO)
// adds the difference kept in that origin's CO_VALOR.
//
// Inside a comSaldo unit, after a row was changed or removed: every row from the position `de`
// on (in the book's order) is brought in line with the chain, the first one starting from the
// stored balance of the row before it (0 when none). A removed row's position is read before
// it goes. `progresso` hears the share done (0..1) between blocks of rows. Returns the number
// of rows read.
qint64 refazerSaldos(const TPosicao &de, const QString &conexao,
                     const std::function<void(double)> &progresso = {});

// Inside a comSaldo unit, before a change or the deletion of row `de`: throws EQuebraAdiante when
// the rows from `de` on (in the book's order) already break the chain, the first starting from
// the stored balance of the row before it.
void exigirCadeiaAdiante(qlonglong de, const QString &conexao);

// Every balance typed by hand, in the book's order: the row, its day and the difference it adds.
struct TCorrecao {
    qlonglong caixa = 0;
    QDate data;
    TDinheiro diferenca;
};
QVector<TCorrecao> correcoes(const QString &conexao);

// The first row (in the book's order) whose stored balance breaks the chain, reading the whole
// book in blocks; 0 when the chain is exact. *esperado gets the balance it should hold.
qlonglong primeiraQuebra(const QString &conexao, TDinheiro *esperado = nullptr,
                         const std::function<void(double)> &progresso = {});

} // namespace uCaixa
