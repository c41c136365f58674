#pragma once
#include <QDate>
#include <QString>

namespace funcaoData {
// Dates the program takes: real calendar dates from 01/01/1900 to 31/12/2099.
bool dataAceita(const QDate &data);
// The warning for a date that cannot be taken, showing it as typed.
QString mensagemData(const QString &digitado);
}
