#pragma once
// The totals kept beside the rows for the charts and the notices (CAIXA_DIAS,
// CONTAS_VENCIMENTOS, RECEBER_ABERTO_CLIENTE; their triggers keep them in the
// transaction of every change): checked against a full recount of the rows, and
// rebuilt from the rows.
#include "helpers/uDinheiro.h"

#include <QString>
#include <QVector>
#include <functional>

namespace uTotais {

// One key whose kept figures differ from the recount.
struct TDiferenca {
    QString total;   // "caixa por dia", "receber por vencimento", ...
    QString chave;   // the day, due date or client and due date
    QVector<qint64> guardado, contado; // count, then amounts in centavos
};

// Every kept total against a recount of every row (seconds on a shop's ten years);
// empty when all agree. `progresso` hears the share done. Throws EBancoErro.
QVector<TDiferenca> conferir(const QString &conexao, const std::function<void(double)> &progresso = {});

// "caixa por dia 05/03/2021: guardado ..., recontado ..."
QString descrever(const TDiferenca &d);

// The whole totals of the open installments of `tabela` ("RECEBER" or "PAGAR") due today, or
// due in month `mes` (1-12) of any year: what the main window's notices show. Throws EBancoErro.
TDinheiro aVencerHoje(const QString &tabela, const QString &conexao);
TDinheiro aVencerNoMes(const QString &tabela, int mes, const QString &conexao);

// Rebuilds every kept total from the rows, in one transaction. Throws EBancoErro.
void refazer(const QString &conexao);

} // namespace uTotais
