#include "helpers/funcaoPix.h"

#include "helpers/funcaoRemoverAcentos.h"

namespace funcaoPix {
namespace {

// ID, two-digit length, value; false when the value is longer than 99.
bool campo(QString &saida, const char *id, const QString &valor)
{
    const QByteArray bytes = valor.toUtf8();
    if (bytes.size() > 99)
        return false;
    saida += QLatin1String(id) + QStringLiteral("%1").arg(bytes.size(), 2, 10, QLatin1Char('0')) + valor;
    return true;
}

} // namespace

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
    const QString sem = funcaoRemoverAcentos::removerAcentos(texto.simplified());
    QString r;
    for (const QChar c : sem)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            r += c;
    return r.left(maximo).trimmed();
}

QString idTransacao(const QString &documento, const QString &parcela)
{
    QString r;
    for (const QChar c : funcaoRemoverAcentos::removerAcentos(documento + parcela))
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            r += c;
    r = r.left(25);
    return r.isEmpty() ? QStringLiteral("***") : r;
}

QString payload(const Cobranca &c)
{
    const QString chave = c.chave.trimmed();
    const QString nome = textoLimpo(c.nome, 25);
    const QString cidade = textoLimpo(c.cidade, 15);
    if (chave.isEmpty() || nome.isEmpty() || cidade.isEmpty())
        return QString();
    QString conta;
    campo(conta, "00", QStringLiteral("br.gov.bcb.pix"));
    if (!campo(conta, "01", chave))
        return QString();
    QString p;
    campo(p, "00", QStringLiteral("01"));
    if (!campo(p, "26", conta))
        return QString();
    campo(p, "52", QStringLiteral("0000"));
    campo(p, "53", QStringLiteral("986"));
    if (c.centavos > 0)
        campo(p, "54", QStringLiteral("%1.%2").arg(c.centavos / 100).arg(c.centavos % 100, 2, 10, QLatin1Char('0')));
    campo(p, "58", QStringLiteral("BR"));
    campo(p, "59", nome);
    campo(p, "60", cidade);
    QString adicional;
    const QString txid = c.txid.isEmpty() ? QStringLiteral("***") : c.txid.left(25);
    campo(adicional, "05", txid);
    campo(p, "62", adicional);
    p += QStringLiteral("6304");
    return p + crc16(p.toUtf8());
}

} // namespace funcaoPix
