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
#include <QVector>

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

// The cash rows a reversal of the payment would remove: its own (by their origin); for a payment
// made before origins were kept and with none of its own, the row it most likely wrote (its
// account and number, with no origin of its own), which the person must confirm by name.
struct TLancamentosDoPagamento {
    QVector<qlonglong> proprios;
    qlonglong antigo = 0;          // 0: none
    QString descricaoAntigo;       // "nº 1305, de 10/03/2015, saída de R$ 1.850,00"
    bool vazio() const { return proprios.isEmpty() && antigo == 0; }
};
TLancamentosDoPagamento lancamentosDoPagamento(const QVariant &codigoPagamento, const QString &conexao);

// Deletes the payment and its own cash rows (or, for a payment made before origins were kept,
// the row `antigoConfirmado` the person confirmed, checked again under the lock), brings the later
// balances in line, all together; *lancamentos gets the number of cash rows removed. A payment
// with no cash row to remove is refused and nothing is deleted.
TResultado estornar(const QVariant &codigoPagamento, const TSessao &sessao, int *lancamentos = nullptr,
                    qlonglong antigoConfirmado = 0);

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
