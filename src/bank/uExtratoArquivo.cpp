#include "bank/uExtratoArquivo.h"

#include "bank/uLeitorCsv.h"
#include "bank/uLeitorOfx.h"

#include <QFile>

namespace uExtrato {

TLeituraExtrato ler(const QByteArray &dados, const QString &banco, const QString &conta)
{
    if (pareceOfx(dados)) return uLeitorOfx::ler(dados);
    return uLeitorCsv::ler(dados, banco, conta);
}

TLeituraExtrato lerArquivo(const QString &caminho, const QString &banco, const QString &conta)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return TLeituraExtrato::falha(0, QStringLiteral("não foi possível abrir o arquivo: %1").arg(f.errorString()));
    return ler(f.readAll(), banco, conta);
}

} // namespace uExtrato
