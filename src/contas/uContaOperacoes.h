#pragma once
// What both kinds of installment account do with their rows, without widgets:
// plan, save a plan, settle one installment, spread one amount over a
// counterparty's open installments. Each write is one transaction (the cash
// row and the installments it settles are stored together or not at all) and
// returns a result for the window to show.
#include "contas/uCaixa.h"
#include "contas/uReceberCalculos.h"
#include "contas/uConta.h"
#include "dados/uDataSet.h"
#include "dados/uSessao.h"
#include "helpers/uDinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

struct TResultado {
    enum class Motivo { Nenhum, ValorNaoPositivo, JurosNegativo, AcimaDoAberto, NadaEmAberto, SemFormaPagamento,
                        PlanoVazio, ForaDaFaixa, ErroBanco, SemPermissao,
                        QuebraAdiante /* the balances after it were already broken: offer "Corrigir Saldos" */ };
    bool ok = false;
    QString erroBanco;     // the engine's message when a database error happened (window shows it after "Dados técnicos do erro:")
    QString recusa;        // a refusal in plain words (bad amount, nothing open...) when ok == false and no engine error
    Motivo motivo = Motivo::Nenhum; // which refusal, so a window can focus the field it concerns

    static TResultado sucesso();
    static TResultado recusado(Motivo motivo, const QString &texto);
    static TResultado deErro(const EBancoErro &e);
    // Success when the session's user holds the key; otherwise the common refusal (SemPermissao),
    // or the error that kept the check from reading. Every operation that writes asks it first.
    static TResultado exigir(const TSessao &sessao, const QString &acao);
};

struct TParcelaPlano {
    QString parcela; QDate vencimento; TDinheiro total, custo, comissao;
    bool quitada = false; // the down payment: received when the plan is saved
};

namespace uContaOperacoes {

// Plan: n installments of total/n, custo/n, comissao/n. Receivables round each share to the
// nearest 0,05 (an exact half to the even multiple) and every installment gets the same amounts;
// payables keep the cent and the last installment takes what the division leaves, so the plan
// adds up to what was typed (100,00 in 3 is 33,33 + 33,33 + 33,34).
// Due dates = (first due date - 1 month) + k months; installment text "k/<quantidadeTexto>".
// A count that is not a positive number gives an empty plan.
struct TOpcoesPlano {
    // Received now: an installment "0/<count>" due today and settled, with its share of cost and
    // commission; what is left is spread. Not below zero and below the total, or the plan is empty.
    TDinheiro entrada;
    std::optional<TConta::Arredondamento> arredondamento; // empty: the descriptor's
    QDate hoje;                                           // the down payment's date; invalid: today
};
QVector<TParcelaPlano> planejar(const TConta &c, TDinheiro total, TDinheiro custo, TDinheiro comissao,
                                const QString &quantidadeTexto, const QDate &primeiroVencimento,
                                const TOpcoesPlano &opcoes = {});
// What the installments of a plan add up to.
TDinheiro totalDoPlano(const QVector<TParcelaPlano> &plano);

struct TCabecalhoPlano {
    QString conta, documento; QVariant contraparte, funcionario; QString obs; QDateTime emissao;
    QString formaEntrada; // the down payment's payment method
};
// Stores the plan in the account table, every installment or none. An invalid emissao means now.
// A settled installment (the down payment) is stored received, with its cash row and origin, in
// the same transaction.
TResultado salvarPlano(const TConta &c, const TCabecalhoPlano &cab, const QVector<TParcelaPlano> &parcelas,
                       const TSessao &sessao);

struct TQuitacao {
    QVariant codigoParcela; TDinheiro valor, juros; QString formaPagamento;
    QVariant funcionario;   // who the cash row names; null: the descriptor's rule (installment's employee or the session's user)
    QDateTime quando;       // invalid: now
    // Runs inside the settlement's transaction once its cash row is written (its code),
    // for a caller whose own rows belong with it; what it throws undoes everything.
    std::function<void(qlonglong caixa, const QString &conexao)> junto;
};
// Settles one installment: refuses valor <= 0, negative interest, no payment method, and an amount
// above what is open (read inside the transaction); writes one cash row (amount and interest in the
// descriptor's direction, the cost and commission shares of the amount, account, document and notes
// of the installment) through the one balance writer, and raises the settled amount (+ interest when
// the descriptor counts it), date and time. All or nothing.
TResultado quitar(const TConta &c, const TQuitacao &q, const TSessao &sessao);

struct TDistribuicao {
    QVariant contraparte; TDinheiro valor, juros; QString formaPagamento, contaLancamento, documento, obs;
    QVariant funcionario; QDateTime quando;   // null funcionario: the session's user; invalid quando: now
    TDinheiro custo, comissao;  // the cash row's CAIXA_VCUSTO / CAIXA_VCOMISSAO, as the window computed them
    // When given: these installments (whoever owes them) instead of the counterparty's, refused
    // unless every one is open; the cost and commission are then each one's share of what it
    // settles, as a single settlement computes them.
    QVector<QVariant> parcelas;
    // With parcelas: each is settled whole, what valor lacks kept as a discount (origin DESCONTO,
    // taken off again when the cash row is removed with its settlement).
    bool descontar = false;
    // Runs inside the transaction once the cash row is written, as TQuitacao::junto.
    std::function<void(qlonglong caixa, const QString &conexao)> junto;
};
// Spreads valor over the counterparty's open installments (or the ones given) oldest first (ORDER BY
// code), one cash row; refuses what the open installments cannot take. The interest goes to the cash
// row only. All or nothing.
TResultado distribuir(const TConta &c, const TDistribuicao &d, const TSessao &sessao);

// The installments a cash row settled, from its origin (empty: none, or a row written before
// origins were kept). Throws EBancoErro.
QVector<uCaixa::TOrigem> quitacoesDoLancamento(qlonglong caixa, const TSessao &sessao);
// Deletes a cash row under the cash book lock; with desfazerQuitacao the amounts it settled
// are taken off its installments (interest too, where the descriptor counts it); the later
// balances are brought in line. All in one transaction. `progresso` hears the share of the
// balances recomputed.
// `junto` runs inside the same transaction, after the settlement is undone and before the row goes.
TResultado excluirLancamento(qlonglong caixa, bool desfazerQuitacao, const TSessao &sessao,
                             const std::function<void(double)> &progresso = {},
                             const std::function<void(const QString &conexao)> &junto = {});

// Writes the installment row the editor changed (the data set in insert or edit state), for a
// user who holds the account's add/edit key; deletes the current row for one who holds its
// delete key. A database error becomes the result, the row keeps its state.
TResultado salvarParcela(const TConta &c, TDataSet *parcela, const TSessao &sessao);
TResultado excluirParcela(const TConta &c, TDataSet *parcela, const TSessao &sessao);

// A cash entry typed by hand, and a change to one, for a user who may add and edit cash
// entries: uCaixa::lancar and uCaixa::alterar with the session's key asked first.
TResultado novoLancamento(const uCaixa::TLancamentoCaixa &l, const TSessao &sessao, qlonglong *codigo = nullptr);
TResultado alterarLancamento(qlonglong codigo, const uCaixa::TLancamentoCaixa &l, const TDinheiro *saldoDigitado,
                             const TSessao &sessao, const std::function<void(double)> &progresso = {});
// Brings every balance from the row `de` on in line with the chain, under the cash book lock
// (the correction of "Conferir Saldos"); *linhas gets the rows read.
TResultado corrigirSaldos(qlonglong de, const TSessao &sessao, const std::function<void(double)> &progresso = {},
                          qint64 *linhas = nullptr);
// Recounts the kept totals (charts, notices) from the rows, the other half of that correction.
TResultado refazerTotais(const TSessao &sessao);

// What is still open of the open installments due between two dates (inclusive), for the
// receivable/payable balance. Throws EBancoErro.
TDinheiro abertoNoPeriodo(const TConta &c, const QDate &de, const QDate &ate, const TSessao &sessao);

// What a counterparty owes: the open balance and the sums behind the average cost and commission
// rates of a spread payment (cost share of an amount v = v.proporcao(custo, total)).
// The counterparty's open installments in the order a spread settles them (code order): what is
// open of each and its due date. Throws EBancoErro.
QVector<uReceberCalculos::TAberta> abertasEmOrdem(const TConta &c, const QVariant &contraparte, const TSessao &sessao);

struct TResumoAberto { TDinheiro emAberto, total, custo, comissao; int parcelas = 0; };
// Throws EBancoErro.
TResumoAberto resumoAberto(const TConta &c, const QVariant &contraparte, const TSessao &sessao);

} // namespace uContaOperacoes
