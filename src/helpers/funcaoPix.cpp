/*
 * Builds the static PIX BR Code text and classifies PIX keys. campo writes every field as ID,
 * two-digit byte length and value. payload classifies the key with tipoChave and cleans the name
 * and city with textoLimpo. It then nests the key inside field 26 and the transaction id inside
 * field 62, and ends with "6304" and the CRC of everything before it.
 */
#include "helpers/funcaoPix.h"

#include "helpers/funcaoCNPJCPF.h"
#include "helpers/funcaoRemoverAcentos.h"

#include <QRegularExpression>

namespace funcaoPix {
namespace {

// ID, two-digit length, value; false when the value is longer than 99.
bool campo(QString &saida, const char *id, const QString &valor)
{
    const QByteArray bytes = valor.toUtf8();
    // A length over 99 cannot be written in two digits; only field 26 has this result checked, the
    // other values being already bounded by their cuts.
    if (bytes.size() > 99)
        return false;
    // Example: id "53" with "986" appends "5303986".
    saida += QLatin1String(id) + QStringLiteral("%1").arg(bytes.size(), 2, 10, QLatin1Char('0')) + valor;
    return true;
}

// Accents off, then whatever still is not ASCII decomposed to its base letter or dropped.
QString ascii(const QString &texto)
{
    // NFKD splits letters the table misses into a base letter and combining marks; the marks,
    // control characters and DEL fall outside 0x20 to 0x7E and are dropped.
    const QString d = funcaoRemoverAcentos::removerAcentos(texto).normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            r += c;
    return r;
}

// Keeps ASCII letters and digits only: "NF-12/3" gives "NF123".
QString letrasEDigitos(const QString &texto)
{
    QString r;
    for (const QChar c : ascii(texto))
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            r += c;
    return r;
}

bool todosIguais(const QString &digitos)
{
    // Needs a non-empty text; it is called only once the digit count is 11 or 14, so keys made of
    // one repeated digit are refused before the check digits.
    return digitos.count(digitos.at(0)) == digitos.size();
}

} // namespace

TipoChave tipoChave(const QString &chave, QString *normalizada)
{
    // +55, a two-digit area code without zeros, then a mobile number of 9 and eight digits or a
    // landline of eight digits starting 2 to 8.
    static const QRegularExpression telefone(QStringLiteral("^\\+55[1-9]{2}(9[0-9]{8}|[2-8][0-9]{7})$"));
    static const QRegularExpression email(QStringLiteral(
        "^[a-z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?)+$"));
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    static const QRegularExpression documento(QStringLiteral("^[0-9./ -]+$"));
    const QString t = chave.trimmed();
    QString n;
    TipoChave tipo = TipoChave::Invalida;
    // Branch order decides the kind: a leading "+" is always read as a phone, then an "@" as an
    // e-mail, then the UUID form.
    if (t.startsWith(QLatin1Char('+'))) {
        n = t;
        // "+55 (11) 98765-4321" becomes "+5511987654321" before matching.
        n.remove(QRegularExpression(QStringLiteral("[ ().-]")));
        if (telefone.match(n).hasMatch())
            tipo = TipoChave::Telefone;
    } else if (t.contains(QLatin1Char('@'))) {
        n = t.toLower();
        if (n.size() <= 77 && email.match(n).hasMatch())
            tipo = TipoChave::Email;
    } else if (uuid.match(t.toLower()).hasMatch()) {
        n = t.toLower();
        tipo = TipoChave::Aleatoria;
    } else if (documento.match(t).hasMatch()) {
        n = t;
        n.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        if (n.size() == 11 && !todosIguais(n) && funcaoCNPJCPF::validarCPF(n))
            tipo = TipoChave::CPF;
        else if (n.size() == 14 && !todosIguais(n) && funcaoCNPJCPF::validarCNPJ(n))
            tipo = TipoChave::CNPJ;
    }
    // An invalid key leaves an empty normalised form.
    if (normalizada)
        *normalizada = tipo == TipoChave::Invalida ? QString() : n;
    return tipo;
}

QString mensagemChaveInvalida()
{
    return QStringLiteral("A chave PIX não é válida. Informe uma chave de um destes tipos:\n"
                          "- CPF (11 dígitos) ou CNPJ (14 dígitos), com os dígitos verificadores corretos;\n"
                          "- celular com +55 e o DDD, por exemplo +5511987654321;\n"
                          "- e-mail de até 77 caracteres, sem acentos;\n"
                          "- chave aleatória, por exemplo 123e4567-e89b-12d3-a456-426614174000.");
}

QString crc16(const QByteArray &dados)
{
    quint16 crc = 0xFFFF;
    for (const char ch : dados) {
        crc ^= quint16(quint8(ch)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString textoLimpo(const QString &texto, int maximo)
{
    // Whitespace is collapsed first so line breaks become spaces instead of being dropped and
    // joining words; after filtering and cutting it is collapsed and trimmed again for the gaps
    // and trailing space left.
    return ascii(texto.simplified()).simplified().left(maximo).trimmed();
}

QString idTransacao(const QString &documento, const QString &parcela)
{
    static const QRegularExpression iDeN(QStringLiteral("^\\s*([0-9]+)\\s*/\\s*([0-9]+)\\s*$"));
    QString parte;
    const QRegularExpressionMatch m = iDeN.match(parcela);
    if (m.hasMatch())
        parte = m.captured(1).rightJustified(m.captured(2).size(), QLatin1Char('0')) + m.captured(2);
    else
        parte = letrasEDigitos(parcela);
    parte = parte.right(25);
    // The installment part keeps its rightmost 25 characters, and the document gets only the room
    // left, taken from its start.
    const QString r = letrasEDigitos(documento).left(25 - parte.size()) + parte;
    return r.isEmpty() ? QStringLiteral("***") : r;
}

QString payload(const Cobranca &c)
{
    QString chave;
    if (c.centavos <= 0 || tipoChave(c.chave, &chave) == TipoChave::Invalida)
        return QString();
    const QString nome = textoLimpo(c.nome, 25);
    const QString cidade = textoLimpo(c.cidade, 15);
    // Example: 12345 centavos give "123.45", 5 give "0.05".
    const QString valor = QStringLiteral("%1.%2").arg(c.centavos / 100).arg(c.centavos % 100, 2, 10, QLatin1Char('0'));
    // The amount field holds 13 characters.
    if (nome.isEmpty() || cidade.isEmpty() || valor.size() > 13)
        return QString();
    QString conta;
    // Field 26 nests its own fields: the PIX domain name, then the normalised key.
    campo(conta, "00", QStringLiteral("br.gov.bcb.pix"));
    campo(conta, "01", chave);
    QString p;
    campo(p, "00", QStringLiteral("01"));
    if (!campo(p, "26", conta))
        return QString();
    campo(p, "52", QStringLiteral("0000"));
    campo(p, "53", QStringLiteral("986"));
    campo(p, "54", valor);
    campo(p, "58", QStringLiteral("BR"));
    campo(p, "59", nome);
    campo(p, "60", cidade);
    QString adicional;
    const QString txid = letrasEDigitos(c.txid).left(25);
    campo(adicional, "05", txid.isEmpty() ? QStringLiteral("***") : txid);
    campo(p, "62", adicional);
    // The CRC field's ID and length are part of the text the CRC covers.
    p += QStringLiteral("6304");
    return p + crc16(p.toUtf8());
}

} // namespace funcaoPix
