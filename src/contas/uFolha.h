#pragma once
// Employee payments without widgets: the commission earned in a period, a payment
// written with its cash exit, and its reversal; each write is one transaction.
#include "contas/uContaOperacoes.h"
#include "dados/uCondicoes.h"
#include "helpers/uDinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

class TDataSet;

namespace uFolha {

// The cash row of a payment is booked under this account.
inline const char *kContaPagamentos = "PAGAMENTOS DE FUNCIONARIOS";

// Commission shares booked with the employee's receipts dated from inicio to fim
// (both days included), summed in cents. Throws EBancoErro.
TDinheiro comissao(const QVariant &funcionario, const QDate &inicio, const QDate &fim, const QString &conexao);

struct TPagamento {
    QVariant funcionario;
    QString nomeFuncionario;  // for the cash row's description
    QDate inicial, final;     // commission period
    TDinheiro salario, comissao, custo;
    QString obs;
    QVariant usuario;         // who pays (the cash row's CAIXA_FUNCIONARIO); null = the session's user
    QDateTime quando;         // invalid = now
    TDinheiro total() const { return salario + comissao + custo; }
};

// The cash row's description: PAGAMENTO PARA O FUNCIONARIO: "name" NO DIA "dd/mm/yyyy" DOCUMENTO: "
QString descricao(const QString &nome, const QDate &dia);

// Writes the payment row and its cash exit together (CAIXA_FPAGAMENTO = the payment's
// code); refuses a missing employee, negative amounts and salary + commission <= 0.
// On success *codigo holds the new payment's code.
TResultado pagar(const TPagamento &p, const TSessao &sessao, QVariant *codigo = nullptr);

// Deletes the payment and the cash row it wrote (found by its origin; for a payment made
// before origins were kept, by its account, number, day, time and amount), brings the
// later balances in line, all together; *lancamentos gets the number of cash rows removed.
TResultado estornar(const QVariant &codigoPagamento, const TSessao &sessao, int *lancamentos = nullptr);

// What the payment windows list, newest payment first: the employees, every payment, the
// payments of a period (both days included), of one employee, of one employee today.
uCondicoes::TConsulta funcionarios();
uCondicoes::TConsulta pagamentos();
uCondicoes::TConsulta pagamentosEntre(const QDate &inicio, const QDate &fim);
uCondicoes::TConsulta pagamentosDoFuncionario(const QVariant &funcionario);
uCondicoes::TConsulta pagamentosDeHoje(const QVariant &funcionario);
uCondicoes::TConsulta pagamento(const QVariant &codigo);

// The employee's columns a payment shows (FUNCIONARIO_NOME, _CPF, _SALARIO, _ADMISSAO,
// _CARTEIRA, _PIS), looked up in `funcionarios` by FPAG_FUNCIONARIO.
void declararFuncionario(TDataSet *pagamentos, TDataSet *funcionarios);

} // namespace uFolha
