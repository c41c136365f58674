#pragma once
// Page breaking as a pure function of band heights, so it can be checked
// without fonts or painting. Heights are in millimetres.
#include <QVector>

namespace relatorio {

struct BlocoPaginar {
    double altura = 0;
    // Offsets inside the block where it may be cut when it does not fit on an
    // empty page (between whole lines of text); sorted ascending.
    QVector<double> cortes;
    bool manterComProximo = false;   // a group header is never left alone at a page's foot
    bool novaPaginaAntes = false;
};

// A piece [inicio, fim) of block `bloco`, placed at `y` from the top of page `pagina`'s free area.
struct Fragmento {
    int bloco = 0;
    double inicio = 0;
    double fim = 0;
    int pagina = 0;
    double y = 0;
};

struct Paginacao {
    QVector<Fragmento> fragmentos;
    int paginas = 1;
};

// areaUtil: the height left on every page once the page header and the page
// footer are reserved. Blocks are never split unless taller than areaUtil.
Paginacao paginar(const QVector<BlocoPaginar> &blocos, double areaUtil);

} // namespace relatorio
