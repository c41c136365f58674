#include "receivables/uReceberComum.h"

#include "helpers/funcaoMoeda.h"
#include "helpers/uDinheiro.h"
#include "parcelas/uParcelasComum.h"
#include "platform/uDataSet.h"

namespace uReceberComum {

double emAberto(double total, double recebido)
{
    qint64 t = 0;
    qint64 r = 0;
    if (!funcaoMoeda::paraCentavos(total, &t) || !funcaoMoeda::paraCentavos(recebido, &r))
        return 0.0;
    return r < t ? funcaoMoeda::deCentavos(t - r) : 0.0;
}

void declararEmAberto(TDataSet *ds)
{
    ds->adicionarCalculado(QStringLiteral("REC_VR_ABERTO"), QStringLiteral("Em Aberto"), TTipoCampo::Valor,
                           [](const auto &valorDe) {
                               return QVariant(emAberto(valorDe(QStringLiteral("REC_VR_TOTAL")).toDouble(),
                                                        valorDe(QStringLiteral("REC_VR_RECEBIDO")).toDouble()));
                           });
}

QColor corParcela(double total, double pago, const QVariant &vencimento, const QDate &hoje)
{
    return uParcelasComum::corParcela(TDinheiro::deReais(total), TDinheiro::deReais(pago), vencimento, hoje);
}

} // namespace uReceberComum
