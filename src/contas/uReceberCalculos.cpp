#include "contas/uReceberCalculos.h"

#include "contas/uContaOperacoes.h"

#include <cmath>
#include <cfenv>

namespace uReceberCalculos {

double arredondar005(double valor)
{
    // Trim binary noise first, so that 33,333... x 20 and 0,075 x 20 land where decimal arithmetic puts them.
    const double vezes20 = std::round(valor * 20.0 * 1e8) / 1e8;
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(vezes20) / 20.0;
    return std::round(r * 10000.0) / 10000.0;
}

QDate dataBase(const QDate &primeiroVencimento) { return primeiroVencimento.addMonths(-1); }

QVector<Parcela> planejar(double total, double custo, double comissao, const QString &quantidadeTexto,
                          const QDate &primeiroVencimento)
{
    // The receivables plan is the core's, read back as the window's numbers.
    QVector<Parcela> plano;
    for (const TParcelaPlano &p :
         uContaOperacoes::planejar(contaReceber(), TDinheiro::deReais(total), TDinheiro::deReais(custo),
                                   TDinheiro::deReais(comissao), quantidadeTexto, primeiroVencimento))
        plano.append({p.parcela, p.vencimento, p.total.reais(), p.custo.reais(), p.comissao.reais()});
    return plano;
}

double jurosAtraso(double emAberto, double taxaMensal, const QDate &vencimento, const QDate &hoje)
{
    if (!vencimento.isValid() || hoje <= vencimento)
        return 0.0;
    const qint64 dias = vencimento.daysTo(hoje);
    return (emAberto / 100.0) * (taxaMensal / 30.5) * double(dias);
}

double taxaDoTexto(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return 0.0;
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double parte(double valorDaParcela, double totalDaParcela, double recebido)
{
    // An installment without a total settles no share (and divides by nothing).
    if (totalDaParcela == 0.0)
        return 0.0;
    return valorDaParcela / (totalDaParcela / 100.0) * (recebido / 100.0);
}

} // namespace uReceberCalculos
