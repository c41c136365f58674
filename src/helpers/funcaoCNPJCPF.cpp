#include "helpers/funcaoCNPJCPF.h"

#include <array>

namespace funcaoCNPJCPF {
namespace {

int digitoDe(int soma)
{
    const int dv = 11 - soma % 11;
    return dv >= 10 ? 0 : dv;
}

// pesos: the weights of the second check digit; those of the first are the
// same list without its first entry. The N weighted characters are followed
// by the two check characters, compared as text.
template <std::size_t N>
bool validar(const QString &texto, const std::array<int, N + 1> &pesos)
{
    if (texto.size() < int(N) + 2)
        return false;
    std::array<int, N + 1> d{};
    for (std::size_t i = 0; i < N; ++i) {
        const QChar c = texto.at(int(i));
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        d[i] = c.unicode() - '0';
    }
    int soma = 0;
    for (std::size_t i = 0; i < N; ++i)
        soma += d[i] * pesos[i + 1];
    d[N] = digitoDe(soma);
    soma = 0;
    for (std::size_t i = 0; i <= N; ++i)
        soma += d[i] * pesos[i];
    const int segundo = digitoDe(soma);
    return texto.mid(int(N), 2) == QString::number(d[N]) + QString::number(segundo);
}

// Inserts each separator before the character at its position.
QString mascarar(const QString &texto, int tamanho, std::initializer_list<std::pair<int, char>> separadores)
{
    if (texto.size() != tamanho)
        return texto;
    QString r = texto;
    int deslocamento = 0;
    for (const auto &[posicao, sep] : separadores)
        r.insert(posicao + deslocamento++, QLatin1Char(sep));
    return r;
}

} // namespace

bool validarCPF(const QString &cpf)
{
    return validar<9>(cpf, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool validarCNPJ(const QString &cnpj)
{
    return validar<12>(cnpj, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

QString mascararCPF(const QString &cpf)
{
    return mascarar(cpf, 11, {{3, '.'}, {6, '.'}, {9, '-'}});
}

QString mascararCNPJ(const QString &cnpj)
{
    return mascarar(cnpj, 14, {{2, '.'}, {5, '.'}, {8, '/'}, {12, '-'}});
}

} // namespace funcaoCNPJCPF
