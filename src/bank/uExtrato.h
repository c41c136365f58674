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
    QString idBanco;      // FITID as the bank wrote it (may be empty, "0" or repeated); for CSV: date|cents|description|occurrence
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
    QString erro;       // "linha N: ..." when !ok, cut to a readable length
    int linhaErro = 0;
    QStringList avisos; // what was left out on purpose (never a line of the statement)
    TExtrato extrato;   // empty when !ok; the file's first account
    QVector<TExtrato> outrasContas; // further accounts of the same file (an OFX may carry several)

    // Every account the file carries, the first one first.
    QVector<TExtrato> contas() const;

    static TLeituraExtrato falha(int linha, const QString &texto);
};

namespace uExtrato {

// The largest statement file read; a larger one is refused before it is read.
constexpr qint64 kLimiteArquivo = 50LL * 1024 * 1024;

// The bytes of a statement file: a regular file (no device, pipe or folder) of at most
// kLimiteArquivo bytes. False with *erro saying why.
bool lerArquivoBytes(const QString &caminho, QByteArray *dados, QString *erro);

// A text from the file as it is kept and shown: control characters (NUL, tabs, line
// breaks, C1) become blanks, runs of blanks one, and the whole no longer than `maximo`.
QString limparTexto(QStringView texto, int maximo = 255);
// How much of a line's description or document the readers keep: more than the columns hold,
// so that the import can say which lines it had to cut; bounded against a file made to be huge.
constexpr int kTextoLido = 2000;
// A piece of the file quoted in a message: cleaned and cut to `maximo` characters with "...".
QString trecho(QStringView texto, int maximo = 40);

// The dates a statement line may carry: from 1900 to 2100.
bool dataAceita(const QDate &d);

// How a file writes the decimals of its amounts, from the amounts that show it: "386,80",
// "1.234,56" or "1.234.567" show a decimal comma; "1500.00" or "1,234.56" a decimal point.
// An amount like "1.000" or "2,500" shows nothing and is read by the file's rule; where
// the file shows both separators such an amount contradicts it and is refused.
class TRegraValores
{
public:
    explicit TRegraValores(QChar padrao = QChar()) : m_padrao(padrao) {}
    // Notes what the amount shows about the file's separator.
    void observar(QStringView texto, int linha);
    // Reads the amount by its own separator, or by the file's when it shows none. False with
    // *erro (no "linha N:") when it is unreadable or contradicts the file.
    bool ler(QStringView texto, TDinheiro *v, QString *erro) const;
    QChar decimal() const; // ',' or '.' when the file shows one only, otherwise null
    int linhaVirgula() const { return m_linhaVirgula; } // the first line showing each, 0 when none
    int linhaPonto() const { return m_linhaPonto; }

private:
    QChar m_padrao; // used when the file shows none
    int m_linhaVirgula = 0, m_linhaPonto = 0;
};

// Valid UTF-8 is read as such; otherwise each line that is not valid UTF-8 is read as
// Windows-1252 (a superset of the ISO-8859-1 letters): banks mix them whatever their header says.
QString decodificar(const QByteArray &dados);

// Amount text to cents: optional blanks and sign, digits, at most one decimal
// separator (`decimal`, or '.'/',' when 0 and the text has only one of them), thousands
// grouped by three with the other separator. More than two decimals reads only when
// the extra ones are zeros. Anything else gives *ok false.
TDinheiro lerValor(QStringView texto, bool *ok, QChar decimal = QChar());

// The bytes open as an OFX file (1.x header or 2.x processing instruction or <OFX>).
bool pareceOfx(const QByteArray &dados);

} // namespace uExtrato
