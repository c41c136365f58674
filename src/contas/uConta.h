#pragma once
// One kind of installment account (receivables, payables) described as data:
// the windows and the operations read their differences from here and never
// repeat a rule of their own.
#include "helpers/uDinheiro.h"

class TDataSet;

#include <QDate>
#include <QString>

struct TConta {
    enum class Sentido { Entrada, Saida };   // money into the cash book (receivables) or out (payables)
    enum class Arredondamento { CincoCentavos, Centavo };
    QString tabela;             // "RECEBER" / "PAGAR"
    QString cCodigo, cConta, cParcela, cDocumento, cContraparte, cDtEmissao, cHrEmissao, cDtVencimento,
        cDtQuitacao, cHrQuitacao, cVrCusto, cVrTotal, cVrQuitado, cObs;
    QString cComissao, cFuncionario;           // empty for payables
    QString tabelaContraparte, cContraparteCodigo, cContraparteNome; // CLIENTES/CLI_CODIGO/CLI_NOME, FORNECEDORES/FOR_CODIGO/FOR_NOME
    QString lookupContraparte;                 // "ClienteNome" / "FornecedorNome"
    QString tabelaTemp, prefixoTemp;           // "RECEBER_TEMP"/"T_REC_", "PAGAR_TEMP"/"T_PAG_"
    Sentido sentido = Sentido::Entrada;
    bool jurosContaNoQuitado = false;          // receivables: true; payables: false
    bool temComissao = false;
    bool caixaNomeiaUsuario = false;           // the cash row's CAIXA_FUNCIONARIO: payables -> logged-in user; receivables -> REC_FUNCIONARIO
    Arredondamento arredondamento = Arredondamento::Centavo;
    QString chaveConsultar, chaveAdicionarEditar, chaveQuitar, chaveExcluir; // permission keys
    QString textoAberto, textoQuitado;         // "A Receber"/"Recebidas", "A Pagar"/"Pagas"
    QString erroQuitar;                        // "Desculpe-nos! Houve um erro ao tentar receber." / "...pagar."
    // Refusals the operations give back (the windows show the same texts when they check first).
    QString recusaAcimaDoAberto;               // one installment: "O valor a receber deve ser igual ou menor que o valor da dívida!"
    QString recusaAcimaDoAbertoContraparte;    // spread: "O valor a receber deve ser menor ou igual ao valor da dívida."
    QString recusaJaQuitada;                   // "Esta conta já foi recebida. Se tiver algum dado errado edite-a!"

    // The cash book columns a settlement fills: amount and interest.
    QString caixaValor() const { return sentido == Sentido::Entrada ? QStringLiteral("CAIXA_ENTRADA") : QStringLiteral("CAIXA_SAIDA"); }
    QString caixaJuros() const { return sentido == Sentido::Entrada ? QStringLiteral("CAIXA_RJUROS") : QStringLiteral("CAIXA_PJUROS"); }
    // A column of the scratch table: coluna("VR_TOTAL") is "T_REC_VR_TOTAL".
    QString temp(const QString &sufixo) const { return prefixoTemp + sufixo; }
};
const TConta &contaReceber();
const TConta &contaPagar();

namespace uConta {
enum class Situacao { Todas, Aberta, Quitada, Atrasada, VenceHoje, EmDias };
// The SQL condition (no leading WHERE/AND) of a status, e.g.
// "REC_VR_RECEBIDO < REC_VR_TOTAL AND REC_DT_VENCIMENTO < CURRENT_DATE"; empty for Todas.
// The one place where the open-installment condition is written.
QString condicao(const TConta &c, Situacao s);
// Open installments of one counterparty, with two "?" that both take its code: the second
// test is the expression the schema indexes (only open rows carry the code), so the engine
// reads just the open rows; a database without that index still finds them by counterparty.
QString abertasDaContraparte(const TConta &c);
bool aberta(TDinheiro total, TDinheiro quitado);          // quitado < total
TDinheiro emAberto(TDinheiro total, TDinheiro quitado);   // total - quitado, never below zero
// Status of one installment as the grids colour it: Quitada, Atrasada (open, due before hoje) or EmDias.
Situacao situacao(TDinheiro total, TDinheiro quitado, const QDate &vencimento, const QDate &hoje);
// The calculated column "<prefix>VR_ABERTO" ("Em Aberto") of a data set over the kind's table:
// what remains open of each installment, so a printed total sums what is still owed.
QString colunaEmAberto(const TConta &c);
void declararEmAberto(TDataSet *ds, const TConta &c);
// The columns an installment list shows beyond its own: what is open, the counterparty's
// name (receivables: also the client's document and address) looked up in `contrapartes`,
// and for receivables the seller's name looked up in `funcionarios`.
void declararColunas(TDataSet *ds, const TConta &c, TDataSet *contrapartes, TDataSet *funcionarios);
} // namespace uConta
