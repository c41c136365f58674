#pragma once
// The static PIX "BR Code" (EMV QR format of the Brazilian central bank): the
// text a bank app reads from the printed QR code or from "copia e cola".
#include <QByteArray>
#include <QString>

namespace funcaoPix {

struct Cobranca {
    QString chave;        // the receiver's PIX key, as registered at the bank
    QString nome;         // receiver's name (accents removed, cut to 25)
    QString cidade;       // receiver's city (accents removed, cut to 15)
    QString txid;         // transaction id (letters and digits, cut to 25); empty: "***"
    qint64 centavos = 0;  // amount; 0 or less leaves the amount to the payer
};

// The whole payload with its CRC, or "" when the key, name or city is missing
// or a field would not fit its two-digit length.
QString payload(const Cobranca &c);
// CRC16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF) as four upper-case hex digits.
QString crc16(const QByteArray &dados);
// A text as the payload carries it: accents removed, only printable ASCII, cut.
QString textoLimpo(const QString &texto, int maximo);
// Transaction id from a document number and an installment ("NF 12", "3/10" -> "NF12310").
QString idTransacao(const QString &documento, const QString &parcela);

} // namespace funcaoPix
