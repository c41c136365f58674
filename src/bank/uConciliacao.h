#pragma once
// Bank statement lines kept in the database and reconciled with the cash book:
// importing adds only lines not yet known; matching proposes a cash row or an open
// installment for each line; reconciling links, settles or posts, each in one
// transaction; undoing takes back exactly what the reconciliation did.
#include "bank/uExtrato.h"
#include "contas/uContaOperacoes.h"
#include "dados/uSessao.h"
#include "helpers/uDinheiro.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

namespace uConciliacao {

struct TImportacao {
    bool ok = false;
    QString erro;
    qlonglong extrato = 0;      // the import's record (its first account's)
    int lidas = 0, novas = 0;   // lines in the file, lines not known before
    int ignoradas = 0;          // new lines of R$ 0,00, kept as "Ignorada"
    bool cancelada = false;     // stopped by the person: nothing stored
    QStringList conhecidas;     // the lines already imported, as "date  amount  description"
    QStringList cortadas;       // new lines kept with their description or document cut to the
                                // column (255 and 40 characters), each named and how long it was
};
// Stores the lines not yet kept, all or none, with a record of the import per account.
// A line is known by its account, day and amount with the bank's id (where the file gives
// each line an id of its own), or with the letters of its description (digits, blanks and
// signs set aside); one kept line answers for one line of the file, so identical movements
// of a day are kept as many times as the file holds them. Lines of R$ 0,00 are kept
// "Ignorada". Imports of two machines take turns.
// `progresso`, when given, hears how many lines of how many were looked at; false cancels the
// import, which then stores nothing.
using TProgresso = std::function<bool(int feitas, int total)>;
TImportacao importar(const QVector<TExtrato> &contas, const QString &arquivo, const TSessao &sessao,
                     const TProgresso &progresso = {});
TImportacao importar(const TExtrato &e, const QString &arquivo, const TSessao &sessao);
// The letters of a description, what a line is recognised by: no digits, blanks, signs or accents.
QString textoDaLinha(const QString &descricao);

// Removes lines that are not reconciled (refused when any is), and an import left with none.
TResultado excluirLinhas(const QVector<qlonglong> &codigos, const TSessao &sessao);
// Removes an import and the lines it stored; refused while any of them is reconciled.
TResultado excluirImportacao(qlonglong extrato, const TSessao &sessao);

enum class Situacao { Conciliado, Sugerido, Pendente, Ignorada };
QString textoSituacao(Situacao s); // "Conciliado", "Sugerido", "Pendente", "Ignorada"

struct TProposta {
    enum class Tipo { Nenhuma, Caixa, Receber, Pagar } tipo = Tipo::Nenhuma;
    qlonglong codigo = 0; // CAIXA_CODIGO, REC_CODIGO or PAG_CODIGO
    QString texto;        // what it is, for the grid and the print
};

struct TLinha {
    qlonglong codigo = 0;
    qlonglong extrato = 0; // the import that stored it
    QString banco, conta;
    QDate data;
    TDinheiro valor;      // credits positive, debits negative
    QString descricao, documento;
    qlonglong caixa = 0;  // the cash row it is reconciled with, 0 when none
    bool criadoAqui = false; // that cash row was written by the reconciliation
    TProposta proposta;
    Situacao situacao = Situacao::Pendente;
    QString ligacao;      // what it is reconciled with or proposed for
};

// The lines of a period (and of one bank account when `conta` is not empty), oldest
// first, each reconciled one with what it is linked to and the others with their best
// proposal. Throws EBancoErro.
QVector<TLinha> linhas(const TSessao &sessao, const QDate &de, const QDate &ate, const QString &banco = QString(),
                       const QString &conta = QString(), int diasAntesDoVencimento = 0);
// Proposes, for every line not reconciled (oldest first, no cash row or installment for two
// lines): a cash row not reconciled with the same movement within 3 days (nearest day first,
// then the row whose document the line names); otherwise an open installment whose open
// amount is the line's (credits: receivables, debits: payables) issued on or before the
// line's day: one whose document or counterparty the description names (document first, then
// the nearest due date); for a line naming no one, the only installment open of that amount,
// due no later than the line's day plus `diasAntesDoVencimento`; a line naming a client or
// supplier gets no one else's installment. Throws EBancoErro.
void propor(QVector<TLinha> &linhas, const TSessao &sessao, int diasAntesDoVencimento = 0);

// Reconciles the line with its proposal: links a cash row, or settles the installment as
// the receiving or paying window would (dated on the line's date, paid by what the line
// says: "PIX", "DÉBITO AUTOMÁTICO", "TRANSFERÊNCIA", otherwise "DEPÓSITO BANCÁRIO") and links
// the cash row written, in one transaction.
TResultado conciliar(const TLinha &l, const TSessao &sessao);
// Posts a pending line as a new cash entry on `contaCaixa`, linked, in one transaction, and
// remembers the account for descriptions like it.
TResultado criarLancamento(const TLinha &l, const QString &contaCaixa, const TSessao &sessao);
// A cash row not reconciled with any line, offered for linking by hand.
struct TCaixaLivre {
    qlonglong codigo = 0;
    QDate data;
    QString conta, documento, obs;
};
// The cash rows with the line's movement not reconciled with any line, of any date, the nearest
// day first (at most 200): the row of a payment settled elsewhere, days away from the bank's date.
// Throws EBancoErro.
QVector<TCaixaLivre> lancamentosParaLigar(const TLinha &l, const TSessao &sessao);
// Links the line by hand to the cash row `caixa`: the same movement, of any date, not reconciled
// with another line. Nothing is written in the cash book.
TResultado ligarLancamento(const TLinha &l, qlonglong caixa, const TSessao &sessao);

// An open installment a line may settle by hand.
struct TParcelaAberta {
    qlonglong codigo = 0;
    QString documento, parcela, nome;
    QDate vencimento;
    TDinheiro aberto;
};
// The open installments of the line's direction (receivables for money in, payables for money
// out) whose document or counterparty contains `filtro` (all when empty), due date first, at
// most 500. Throws EBancoErro.
QVector<TParcelaAberta> parcelasAbertas(const TLinha &l, const QString &filtro, const TSessao &sessao);
// What a line worth less than the installments chosen does to them.
enum class Falta { Parcial, Desconto };
// Settles the chosen installments with the line's money in one cash row, oldest first, through the
// spread of the receiving by client and paying by supplier windows, and links the line to it, all
// in one transaction. Money beyond what they have open is interest received or paid (the cash
// row's interest column, as the receiving window books it); money short of it leaves the rest
// open (Parcial: the last ones stay open in part) or is a discount (each settled whole).
TResultado quitarParcelas(const TLinha &l, const QVector<qlonglong> &parcelas, Falta falta, const TSessao &sessao);

// Unlinks; a cash row the reconciliation wrote is removed (and the settlement it made
// undone) with the later balances brought in line. Nothing else is deleted.
TResultado desfazer(const TLinha &l, const TSessao &sessao);

// The payment method a line's description tells.
QString formaDaLinha(const QString &descricao);

// The lines whose cash row was changed or removed since they were reconciled (they are
// "Pendente" again), as "date  amount  description"; told once, then forgotten.
QStringList desligadas(const TSessao &sessao);

// The words of a description that say what it is (no digits, dates, punctuation or accents).
QString chaveDescricao(const QString &descricao);
// The cash account last used for a description like it; empty when none.
QString contaLembrada(const QString &descricao, const TSessao &sessao);

struct TSaldos {
    bool temSaldo = false;
    QDate data;
    TDinheiro extrato, caixa, diferenca;
    int pendentes = 0;          // lines up to that date not reconciled
    TDinheiro somaPendentes;
};
// The last statement balance of the account (the newest import that carried one), the
// cash book's balance on that date and what is not reconciled up to it.
TSaldos saldos(const QString &banco, const QString &conta, const TSessao &sessao);

// The balances said in words, for the window's labels and the print.
struct TTextosSaldos { QString extrato, caixa, diferenca, explicacao; };
TTextosSaldos textos(const TSaldos &s, bool contaEscolhida);

// The bank accounts statements were imported for: "banco|conta".
QStringList contasBancarias(const TSessao &sessao);

// CSV layouts the user described: key of a header line -> the column map as text.
QString chaveLayout(const QString &cabecalho);
QString layoutLembrado(const QString &chave, const TSessao &sessao);
void lembrarLayout(const QString &chave, const QString &mapa, const TSessao &sessao);

} // namespace uConciliacao
