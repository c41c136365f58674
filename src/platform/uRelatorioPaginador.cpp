/*
 * Places blocks of known height, in order, onto pages that all have the same free height, and
 * returns where each piece of each block lands. A block goes to a new page when it asks for one,
 * or when it does not fit in what is left on the current page. A kept block must also fit together
 * with the next block. A block is cut, at its allowed offsets, only when it is taller than a page.
 */
#include "platform/uRelatorioPaginador.h"

#include <algorithm>

namespace relatorio {

namespace {
// Tolerance for summed heights, so that three 10 mm blocks still share a 30 mm area despite
// rounding.
constexpr double folga = 1e-6;
}

Paginacao paginar(const QVector<BlocoPaginar> &blocos, double areaUtil)
{
    Paginacao res;
    res.fragmentos.reserve(blocos.size());
    int pagina = 0;
    double y = 0;
    bool vazia = true;
    auto novaPagina = [&] {
        ++pagina;
        y = 0;
        vazia = true;
    };

    for (int i = 0; i < blocos.size(); ++i) {
        const BlocoPaginar &b = blocos.at(i);
        // A page that is still empty is reused, so a forced break never produces a blank page.
        if (b.novaPaginaAntes && !vazia)
            novaPagina();
        // For example, an 8 mm header kept with a 5 mm row needs 13 mm, so with 10 mm left it
        // moves to a new page. The cap keeps a pair taller than a page from being pushed forever.
        double necessario = b.altura;
        if (b.manterComProximo && i + 1 < blocos.size())
            necessario += blocos.at(i + 1).altura;
        necessario = std::min(necessario, areaUtil);
        if (!vazia && y + necessario > areaUtil + folga)
            novaPagina();

        if (y + b.altura <= areaUtil + folga) {
            res.fragmentos.append({i, 0, b.altura, pagina, y});
            y += b.altura;
            vazia = false;
            continue;
        }

        // Taller than what is left even of an empty page: cut between whole lines.
        double inicio = 0;
        // For example, a 250 mm block with a cut every 10 mm in a 100 mm area goes as [0,100) and
        // [100,200) on two pages, and then [200,250) at the top of a third.
        while (b.altura - inicio > areaUtil - y + folga) {
            const double limite = inicio + (areaUtil - y);
            double corte = -1;
            for (double c : b.cortes) {
                if (c > inicio + folga && c <= limite + folga)
                    corte = c;
                else if (c > limite + folga)
                    break;
            }
            // When no cut fits below a page's existing content, the loop retries on a fresh page.
            // Only on an empty page is the block cut exactly at the page end.
            if (corte < 0) {
                if (!vazia) {
                    novaPagina();
                    continue;
                }
                corte = limite;   // a single line taller than a page: cut it where the page ends
            }
            res.fragmentos.append({i, inicio, corte, pagina, y});
            inicio = corte;
            novaPagina();
        }
        res.fragmentos.append({i, inicio, b.altura, pagina, y});
        y += b.altura - inicio;
        vazia = false;
    }
    // Page indices start at 0, so with no blocks the count is still 1.
    res.paginas = pagina + 1;
    return res;
}

} // namespace relatorio
