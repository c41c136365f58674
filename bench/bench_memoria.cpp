// Memory that grows with use: every window of the menu opened and closed through its
// launcher, ten times to warm up, then TQ_BENCH_ABERTURAS times (1,000 by default); the
// resident memory after the first ten and after the rest, and the process's peak. A window
// that keeps nothing once closed grows the process by nothing but allocator noise.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_memoria [item ...]  (the empty database of
// the benchmarks; TQ_BENCH_BASE=1 for the big one, 2 for the small one)
#include "core/uBanco.h"
#include "core/uLancadores.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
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

void abrir(const QString &item)
{
    uLancadores::lancador(item)(nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    // Each window is shown and painted as a user would see it, then closed.
    instalarManipuladorModal([](QDialog *d) {
        d->show();
        QApplication::processEvents();
        d->close();
        return 0;
    });
    const int vezes = qEnvironmentVariableIntValue("TQ_BENCH_ABERTURAS") > 0 ? qEnvironmentVariableIntValue("TQ_BENCH_ABERTURAS")
                                                                              : 1000;
    QStringList itens;
    for (int i = 1; i < argc; ++i)
        itens << QString::fromLocal8Bit(argv[i]);
    if (itens.isEmpty())
        for (const QString &i : uLancadores::itens())
            // They write scripts that end the program.
            if (i != QLatin1String("configConexao") && i != QLatin1String("MenuBackup"))
                itens << i;
    std::printf("%-26s %9s %14s %14s %12s %10s\n", "janela", "ms/abrir", "residente 10", qPrintable(QStringLiteral("residente %1").arg(vezes + 10)),
                "cresceu MiB", "pico MiB");
    double total = 0;
    for (const QString &item : std::as_const(itens)) {
        for (int i = 0; i < 10; ++i)
            abrir(item);
        const double antes = residenteMiB();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < vezes; ++i)
            abrir(item);
        const double ms = double(t.elapsed()) / vezes;
        const double depois = residenteMiB();
        total += depois - antes;
        std::printf("%-26s %9.2f %14.1f %14.1f %12.2f %10.1f\n", qPrintable(item), ms, antes, depois, depois - antes,
                    gerador::picoMemoriaMiB());
        std::fflush(stdout);
    }
    std::printf("soma do que cresceu: %.2f MiB\n", total);
    instalarManipuladorModal({});
    delete formBanco;
    formBanco = nullptr;
    return 0;
}
