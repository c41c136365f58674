#pragma once
// What the cash book lists, as statements its data set reopens on: every entry,
// a period, a document, words of the notes; all newest first in the book's order.
#include "dados/uCondicoes.h"

#include <QDate>
#include <QString>

class TDataSet;

namespace uCaixaConsultas {

using uCondicoes::TConsulta;

TConsulta todos();
// The period's rows, newest first in the book's order.
TConsulta periodo(const QDate &inicio, const QDate &fim);
TConsulta porDocumento(const QString &documento);
TConsulta porObs(const QString &texto);
// A cash book statement (every column, its filter and order) grouped by `colunaGrupo`
// (CAIXA_CONTA or CAIXA_FPAGAMENTO): the amounts summed, the rest the group's latest.
QString agrupado(const QString &sqlAtual, const QString &colunaGrupo);
// The sums of a period (cost, in, out, interest received and paid, profit as the balance window
// defines it), one row; and the labels its columns show.
TConsulta totais(const QDate &inicio, const QDate &fim);
QString sqlTotais(); // the same over the whole book
void declararTotais(TDataSet *totais);

// The employee's name an entry shows (FuncionarioNome), looked up in `funcionarios`.
void declararFuncionario(TDataSet *caixa, TDataSet *funcionarios);

} // namespace uCaixaConsultas
