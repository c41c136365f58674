#pragma once
// A bank statement as read from the bank's file, before anything is matched or stored.
// A file is read whole or not at all: a failed reading carries no lines.
#include "helpers/uDinheiro.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

struct TLinhaExtrato
{
    QString banco;
    QString conta;
    QDate data;
    TDinheiro valor;      // credit positive, debit negative
    QString descricao;
    QString documento;
    QString idBanco;      // FITID; for CSV: date|cents|description|occurrence
    int linhaArquivo = 0; // where the line starts in the file
};

struct TExtrato
{
    QString banco;
    QString conta;
    QVector<TLinhaExtrato> linhas;
    bool temSaldo = false;
    TDinheiro saldo;
    QDate dataSaldo;
};

struct TLeituraExtrato
{
    bool ok = false;
    QString erro;       // "linha N: ..." when !ok
    int linhaErro = 0;
    QStringList avisos; // what was left out on purpose (never a line of the statement)
    TExtrato extrato;   // empty when !ok

    static TLeituraExtrato falha(int linha, const QString &texto);
};

namespace uExtrato {

// Valid UTF-8 is read as such; otherwise each line that is not valid UTF-8 is read as
// Windows-1252 (a superset of the ISO-8859-1 letters): banks mix them whatever their header says.
QString decodificar(const QByteArray &dados);

// Amount text to cents: optional blanks and sign, digits, at most one decimal
// separator (`decimal`, or '.'/',' when 0 and the text has only one of them), thousands
// grouped by three with the other separator. More than two decimals reads only when
// the extra ones are zeros. Anything else gives *ok false.
TDinheiro lerValor(const QString &texto, bool *ok, QChar decimal = QChar());

// The bytes open as an OFX file (1.x header or 2.x processing instruction or <OFX>).
bool pareceOfx(const QByteArray &dados);

} // namespace uExtrato
