#pragma once
// Statements exported by banks as CSV: ';' or ',' (or tab) separated, fields quoted or not,
// dates dd/mm/yyyy, amounts with decimal comma (or point), one amount column, debit and
// credit columns, or an amount with a D/C column.
#include "bank/uExtrato.h"

namespace uLeitorCsv {

// Which column holds what (0-based; -1 = absent), for layouts whose header is not recognised.
struct TMapaCsv
{
    QChar separador;        // null: detected
    int linhasIgnoradas = 0; // records before the first line of data (title, header)
    int data = -1;
    int descricao = -1;
    int documento = -1;
    int valor = -1;
    int debito = -1;
    int credito = -1;
    int dc = -1;            // "D"/"C" beside an unsigned amount in `valor`
    int saldo = -1;
};

// Finds the header ("Data", "Histórico"/"Descrição", "Documento", "Valor", "Débito",
// "Crédito", "D/C", "Saldo"; case and accents aside) and reads with it.
TLeituraExtrato ler(const QByteArray &dados, const QString &banco, const QString &conta);
TLeituraExtrato ler(const QByteArray &dados, const TMapaCsv &mapa, const QString &banco, const QString &conta);

// The recognised layout, or false with the reason in *erro; *desconhecido tells that no line
// looked like a header at all (the window then asks which column is which).
bool reconhecer(const QByteArray &dados, TMapaCsv *mapa, TLeituraExtrato *erro, bool *desconhecido = nullptr);
// The first record that is not blank: what a layout is known by.
QString cabecalho(const QByteArray &dados);
// A column map as text to keep, and back (false when the text is not one).
QString paraTexto(const TMapaCsv &m);
bool deTexto(const QString &texto, TMapaCsv *m);
// The separator (';', ',' or tab) that splits the record `registro` (0-based) into the most
// fields; with -1, any of the first ten records. ';' when none splits anything.
QChar separadorProvavel(const QByteArray &dados, int registro = -1);
// The first records as fields, for showing the columns to the user.
QVector<QStringList> amostra(const QByteArray &dados, QChar separador, int maximo = 10);

} // namespace uLeitorCsv
