#include "core/uInicial.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return uInicial::executar(app);
}
