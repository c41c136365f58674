#pragma once
// The static PIX "BR Code" (EMV QR format of the Brazilian central bank): the
// text a bank app reads from the printed QR code or from "copia e cola".
// Every field is printable ASCII, so its length in characters is its length in bytes.
#include <QByteArray>
#include <QString>

namespace funcaoPix {

struct Cobranca {
    QString chave;        // the receiver's PIX key (any of the five kinds, as typed)
    QString nome;         // receiver's name (accents removed, cut to 25)
    QString cidade;       // receiver's city (accents removed, cut to 15)
    QString txid;         // transaction id (letters and digits, cut to 25); empty: "***"
    qint64 centavos = 0;  // amount; 0 or less is nothing to charge
};

// The five kinds of PIX key a bank registers.
enum class TipoChave { Invalida, CPF, CNPJ, Telefone, Email, Aleatoria };

// The kind of a key, and in *normalizada its registered form: CPF and CNPJ as digits
// (check digits verified), the phone as +55 with area code and number, the e-mail in
// lower case (at most 77 characters), the random key as a lower-case UUID.
TipoChave tipoChave(const QString &chave, QString *normalizada = nullptr);
// The refusal shown for a key of no kind, naming the kinds accepted.
QString mensagemChaveInvalida();

// The whole payload with its CRC, or "" when there is nothing to charge (0 or
// less), the key is of no kind, or the name or city is missing.
QString payload(const Cobranca &c);
// CRC16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF) as four upper-case hex digits.
QString crc16(const QByteArray &dados);
// A text as the payload carries it: accents removed, only printable ASCII, cut.
QString textoLimpo(const QString &texto, int maximo);
// Transaction id from a document number and an installment i/n: letters and digits
// only, at most 25, the installment always whole (its number padded to the width of
// the count), so each installment of a document has its own id; a long document
// number is cut instead ("NF 12", "3/10" -> "NF120310").
QString idTransacao(const QString &documento, const QString &parcela);

} // namespace funcaoPix
