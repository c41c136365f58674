#include "core/uEncerramento.h"
#include "core/uInicial.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // SIGTERM and SIGINT close the program as its window's close does.
    uEncerramento::instalar([] {
        if (formInicial)
            formInicial->close();
    });
    return uInicial::executar(app);
}
