#include "helpers/funcaoMoeda.h"

#include <QRegularExpression>
#include <cmath>

namespace funcaoMoeda {
namespace {

// Amount rounded to 15 significant digits and then to centavos, a half going
// away from zero. Works on the decimal digits, so 2,675 stays 2,675 and is not
// taken for the binary 2,67499999...
QString formatar(double valor, bool agrupar)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const QString cientifico = QString::number(valor, 'e', 14); // [-]d.dddddddddddddde±XX
    bool negativo = cientifico.startsWith(QLatin1Char('-'));
    const QString corpo = negativo ? cientifico.mid(1) : cientifico;
    const int posE = corpo.indexOf(QLatin1Char('e'));
    QString digitos = corpo.left(posE);
    digitos.remove(QLatin1Char('.'));
    const int antesDoPonto = corpo.mid(posE + 1).toInt() + 1;

    QString inteiro;
    QString fracao;
    if (antesDoPonto <= 0) {
        inteiro = QStringLiteral("0");
        fracao = QString(-antesDoPonto, QLatin1Char('0')) + digitos;
    } else if (antesDoPonto >= digitos.size()) {
        inteiro = digitos + QString(antesDoPonto - digitos.size(), QLatin1Char('0'));
    } else {
        inteiro = digitos.left(antesDoPonto);
        fracao = digitos.mid(antesDoPonto);
    }
    fracao = fracao.leftJustified(3, QLatin1Char('0'));

    // Centavos as one digit string; round on the third decimal.
    QString centavos = inteiro + fracao.left(2);
    if (fracao.at(2) >= QLatin1Char('5')) {
        int i = centavos.size() - 1;
        while (i >= 0 && centavos.at(i) == QLatin1Char('9'))
            centavos[i--] = QLatin1Char('0');
        if (i < 0)
            centavos.prepend(QLatin1Char('1'));
        else
            centavos[i] = QChar(centavos.at(i).unicode() + 1);
    }
    inteiro = centavos.left(centavos.size() - 2);
    fracao = centavos.right(2);
    int zeros = 0;
    while (zeros < inteiro.size() - 1 && inteiro.at(zeros) == QLatin1Char('0'))
        ++zeros;
    inteiro.remove(0, zeros);
    if (inteiro == QLatin1String("0") && fracao == QLatin1String("00"))
        negativo = false; // no "-0,00"

    if (agrupar)
        for (int p = inteiro.size() - 3; p > 0; p -= 3)
            inteiro.insert(p, QLatin1Char('.'));

    return (negativo ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',') + fracao;
}

} // namespace

double lerNumero(const QString &texto, bool *ok)
{
    // No exponent: "1e9" is no amount a person types, and reading it would store a billion.
    static const QRegularExpression numero(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    bool lido = numero.match(texto).hasMatch();
    double valor = 0;
    if (lido) {
        QString c = texto;
        c.replace(QLatin1Char(','), QLatin1Char('.'));
        if (c.startsWith(QLatin1Char('.')) || c.startsWith(QLatin1String("+.")) || c.startsWith(QLatin1String("-.")))
            c.insert(c.indexOf(QLatin1Char('.')), QLatin1Char('0'));
        valor = c.toDouble(&lido);
        lido = lido && std::isfinite(valor);
    }
    if (ok)
        *ok = lido;
    return lido ? valor : 0.0;
}

double moedaParaValor(const QString &texto, bool *ok)
{
    // Thousands grouped the Brazilian way: a non-zero lead of up to three digits, then
    // groups of three, each after a ".".
    static const QRegularExpression agrupado(QStringLiteral("^[+-]?[1-9][0-9]{0,2}(\\.[0-9]{3})+(,.*)?$"));
    // The currency sign only in front ("R$ -5,00", "-R$ 5", "r$12", "$12"): a letter or a "$"
    // anywhere else makes the text no amount, it is never dropped.
    static const QRegularExpression prefixo(QStringLiteral("^([+-]?)\\s*(?:[Rr]\\$|\\$)\\s*"));
    QString t = texto.trimmed();
    if (texto.isEmpty())
        t = QStringLiteral("0");
    const QRegularExpressionMatch m = prefixo.match(t);
    if (m.hasMatch()) {
        const QString sinal = m.captured(1);
        t = t.mid(m.capturedLength());
        if (!sinal.isEmpty()) {
            if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
                t.clear(); // two signs
            else
                t.prepend(sinal);
        }
    }
    if (t.contains(QLatin1Char('.'))) {
        if (agrupado.match(t).hasMatch())
            t.remove(QLatin1Char('.'));
        else if (t.contains(QLatin1Char(',')))
            t.clear(); // "1.2,5": neither grouping nor a second decimal separator
        else
            t.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return lerNumero(t, ok);
}

bool paraCentavos(double valor, qint64 *centavos)
{
    // The one rounding of amounts: TDinheiro's.
    const TDinheiro d = TDinheiro::deReais(valor);
    if (!d.cabeNaColuna())
        return false;
    if (centavos)
        *centavos = d.centavos();
    return true;
}

double deCentavos(qint64 centavos) { return TDinheiro::deCentavos(centavos).reais(); }

QString valorParaMoeda(TDinheiro valor) { return valorParaMoeda(valor.reais()); }
QString valorParaMoedaExibicao(TDinheiro valor) { return valorParaMoedaExibicao(valor.reais()); }
QString valorParaTexto(TDinheiro valor) { return valorParaTexto(valor.reais()); }
QString valorParaTextoAgrupado(TDinheiro valor) { return valorParaTextoAgrupado(valor.reais()); }

TDinheiro moedaParaDinheiro(const QString &texto, bool *ok)
{
    bool lido = false;
    const double v = moedaParaValor(texto, &lido);
    const TDinheiro d = TDinheiro::deReais(v);
    const bool certo = lido && d.cabeNaColuna();
    if (ok)
        *ok = certo;
    return certo ? d : TDinheiro();
}

qint64 centavos(double valor)
{
    qint64 c = 0;
    if (paraCentavos(valor, &c))
        return c;
    if (std::isnan(valor))
        return 0;
    return valor < 0 ? -kMaiorCentavos - 1 : kMaiorCentavos + 1;
}

bool cabeNaColuna(double valor) { return paraCentavos(valor, nullptr); }

double arredondarCentavos(double valor)
{
    qint64 c = 0;
    return paraCentavos(valor, &c) ? deCentavos(c) : valor;
}

QString mensagemLimite(const QString &campo)
{
    const QString maior = valorParaMoedaExibicao(deCentavos(kMaiorCentavos));
    return QStringLiteral("O valor de \"%1\" passa do limite do campo. O maior valor aceito é %2 (e o menor, %3).")
        .arg(campo, maior, valorParaMoedaExibicao(-deCentavos(kMaiorCentavos)));
}

QString valorParaMoeda(double valor)
{
    return QStringLiteral("R$ ") + formatar(valor, false);
}

QString valorParaMoedaExibicao(double valor)
{
    return QStringLiteral("R$ ") + formatar(valor, true);
}

QString valorParaTexto(double valor)
{
    return formatar(valor, false);
}

QString valorParaTextoAgrupado(double valor)
{
    return formatar(valor, true);
}

} // namespace funcaoMoeda
