#include "bank/uExtratoArquivo.h"

#include "bank/uLeitorCsv.h"
#include "bank/uLeitorOfx.h"


namespace uExtrato {

TLeituraExtrato ler(const QByteArray &dados, const QString &banco, const QString &conta)
{
    if (pareceOfx(dados)) return uLeitorOfx::ler(dados);
    return uLeitorCsv::ler(dados, banco, conta);
}

TLeituraExtrato lerArquivo(const QString &caminho, const QString &banco, const QString &conta)
{
    QByteArray dados;
    QString erro;
    if (!lerArquivoBytes(caminho, &dados, &erro))
        return TLeituraExtrato::falha(0, erro);
    return ler(dados, banco, conta);
}

} // namespace uExtrato
