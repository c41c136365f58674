#pragma once
// What the installment windows list, as statements their data sets reopen on, for
// either kind of account (the descriptor names table and columns). The browser's
// lists keep only the installments of one situation (Todas: every one) and show the
// newest issue first.
#include "contas/uConta.h"
#include "dados/uCondicoes.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace uContaConsultas {

using uCondicoes::TConsulta;

TConsulta situacao(const TConta &c, uConta::Situacao s);
// What follows a criterion: " AND " the situation's condition (none for Todas), then the order.
QString filtro(const TConta &c, uConta::Situacao s);
// `coluna`: the due-date or the issue-date column of the descriptor.
TConsulta entreDatas(const TConta &c, const QString &coluna, const QDate &de, const QDate &ate, uConta::Situacao s);
TConsulta porDocumento(const TConta &c, const QString &documento, uConta::Situacao s);
TConsulta porConta(const TConta &c, const QString &conta, uConta::Situacao s);
TConsulta porContraparte(const TConta &c, const QVariant &contraparte, uConta::Situacao s);
// One installment by its code.
TConsulta porCodigo(const TConta &c, const QVariant &codigo);
// The counterparty's open installments, newest issue first, for a spread payment.
TConsulta abertasDaContraparte(const TConta &c, const QVariant &contraparte);

// The clients or suppliers, by name; one of them by code.
TConsulta contrapartes(const TConta &c);
TConsulta contraparte(const TConta &c, const QVariant &codigo);

} // namespace uContaConsultas
