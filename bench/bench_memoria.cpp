// Memory that grows with use: every window the main window's menu opens (its buttons open
// the same ones), opened and closed as a user does, through the menu item: ten times to warm
// up, then TQ_BENCH_ABERTURAS times (1,000 by default). Printed per window: the windows one
// opening shows, the resident memory after the first ten and after the rest, what it grew,
// what the allocator holds in use (the heap) grew, and the process's peak. A window that
// keeps nothing once closed grows the process by nothing but allocator noise.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_memoria [item ...]  (the empty database of
// the benchmarks; TQ_BENCH_BASE=1 for the big one, 2 for the small one)
#include "core/uBanco.h"
#include "core/uInicial.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

double residenteMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMiB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

void abrir(QAction *a)
{
    a->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    uInicial::prepararAplicacao();
    mensagem::instalarRespondedor([](mensagem::Tipo, const QString &, const QString &) { return false; });
    ambiente::ganchos().executarScript = [](const QString &) { return false; };
    ambiente::ganchos().encerrarPrograma = [] {};
    ambiente::ganchos().arquivoSalvar = [](QWidget *, const QString &, const QString &, const QString &) { return QString(); };
    ambiente::ganchos().arquivoAbrir = [](QWidget *, const QString &, const QString &, const QString &) { return QString(); };
    ambiente::ganchos().pastaEscolher = [](QWidget *, const QString &, const QString &) { return QString(); };
    ambiente::ganchos().abrirUrl = [](const QString &) { return true; };
    ambiente::ganchos().iniciarCalculadora = [] { return true; };
    ambiente::ganchos().tocarSom = [](const QString &) {};
    gerador::usarBase(qEnvironmentVariableIntValue("TQ_BENCH_BASE"));
    // The report items open their preview.
    gerador::copiarDesenhos(ambiente::pastaPrograma());
    // Each window is shown and painted as a user would see it, then closed.
    static int janelas = 0;
    instalarManipuladorModal([](QDialog *d) {
        ++janelas;
        d->show();
        QApplication::processEvents();
        d->close();
        return 0;
    });
    const int vezes = qEnvironmentVariableIntValue("TQ_BENCH_ABERTURAS") > 0 ? qEnvironmentVariableIntValue("TQ_BENCH_ABERTURAS")
                                                                              : 1000;
    // The main window as the program makes it (not shown: showing it starts the login); the
    // windows are its children, as in the program.
    auto *principal = new TformInicial;
    principal->definirSessao(gerador::sessaoBench());
    QStringList itens;
    for (int i = 1; i < argc; ++i)
        itens << QString::fromLocal8Bit(argv[i]);
    if (itens.isEmpty())
        for (QAction *a : principal->MenuPrincipal->findChildren<QAction *>())
            // "Sair" closes the main window, the calculator and the home page are other programs,
            // the hidden items open nothing.
            if (!a->objectName().isEmpty() && a->isVisible() && a->isEnabled() && !a->menu()
                && !QStringList{QStringLiteral("MenuSair"), QStringLiteral("MenuCalculadora"), QStringLiteral("MenuPaginaInicial")}
                        .contains(a->objectName()))
                itens << a->objectName();
    std::printf("%-26s %7s %9s %13s %14s %12s %12s %9s\n", "janela", "janelas", "ms/abrir", "residente 10",
                qPrintable(QStringLiteral("residente %1").arg(vezes + 10)), "cresceu MiB", "heap cresceu", "pico MiB");
    double total = 0, pior = 0;
    for (const QString &item : std::as_const(itens)) {
        QAction *a = principal->acao(item);
        if (!a) {
            std::printf("%-30s (não há este item no menu)\n", qPrintable(item));
            continue;
        }
        janelas = 0;
        for (int i = 0; i < 10; ++i)
            abrir(a);
        const int janelasPorVez = janelas / 10;
        const double antes = residenteMiB();
        const double heapAntes = heapMiB();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < vezes; ++i)
            abrir(a);
        const double ms = double(t.elapsed()) / vezes;
        const double depois = residenteMiB();
        total += depois - antes;
        pior = qMax(pior, depois - antes);
        std::printf("%-26s %7d %9.2f %13.1f %14.1f %12.2f %12.2f %9.1f\n", qPrintable(item), janelasPorVez, ms, antes, depois, depois - antes,
                    heapMiB() - heapAntes, gerador::picoMemoriaMiB());
        std::fflush(stdout);
    }
    std::printf("soma do que cresceu: %.2f MiB; a janela que mais cresceu: %.2f MiB\n", total, pior);
    instalarManipuladorModal({});
    delete principal;
    delete formBanco;
    formBanco = nullptr;
    return 0;
}
