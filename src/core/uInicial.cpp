#include "core/uInicial.h"

#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "platform/uMensagem.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace uInicial {

int executar(QApplication &app)
{
    app.setApplicationName(globais::tituloPrograma);
    mensagem::carregarTraducoes();
    QMainWindow janela;
    janela.setObjectName(QStringLiteral("formInicial"));
    janela.setWindowTitle(QStringLiteral(".:: ") + globais::tituloPrograma + QStringLiteral(" ::."));
    auto *centro = new QLabel(globais::tituloPrograma, &janela);
    centro->setAlignment(Qt::AlignCenter);
    janela.setCentralWidget(centro);
    janela.showMaximized();
    QTimer::singleShot(10, &janela, [&janela] {
        if (uConexao::conectarBanco() != uConexao::Resultado::Conectado)
            return;
        formBanco->qConfiguracoes->open();
        janela.statusBar()->showMessage(QStringLiteral("Banco de Dados Conectado: ") + formBanco->descricaoConexao());
    });
    const int r = app.exec();
    delete formBanco;
    return r;
}

} // namespace uInicial
