#pragma once
// The arithmetic of receivables: the installment plan and what a receipt
// carries into the cash book.
#include <QDate>
#include <QString>
#include <QVector>

namespace uReceberCalculos {

// Nearest multiple of 0,05; an exact half goes to the even multiple. Kept to four decimals.
double arredondar005(double valor);

struct Parcela {
    QString parcela;      // "k/n" with n as typed
    QDate vencimento;
    double total = 0;
    double custo = 0;
    double comissao = 0;
};

// The plan: every installment gets T/n, C/n and M/n rounded to 0,05; due dates are the
// base date (first due date less one calendar month) plus k calendar months.
// `quantidadeTexto` is the count as typed ("03" gives 1/03, 2/03, 3/03).
QVector<Parcela> planejar(double total, double custo, double comissao, const QString &quantidadeTexto,
                          const QDate &primeiroVencimento);
QDate dataBase(const QDate &primeiroVencimento);

// Late interest proposed on a receipt: (open / 100) x (monthly rate / 30.5) x days late.
double jurosAtraso(double emAberto, double taxaMensal, const QDate &vencimento, const QDate &hoje);
// Reads the rate setting (decimal comma); 0 when empty or not a number.
double taxaDoTexto(const QString &texto);

// Share of an installment amount (cost or commission) that a receipt of `recebido` settles.
double parte(double valorDaParcela, double totalDaParcela, double recebido);

} // namespace uReceberCalculos
