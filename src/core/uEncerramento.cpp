/*
 * Turns SIGTERM and SIGINT into a close run on the main thread. The handler only records the
 * request and writes one byte to a socket pair, and a notifier on the read end calls
 * fecharPrograma from the event loop. instalar sets this up once, and retomar puts the handlers
 * back.
 */
#include "core/uEncerramento.h"

#include "platform/uAmbiente.h"
#include "platform/uDebugLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace uEncerramento {

namespace {

int g_par[2] = {-1, -1};
// Set by the first signal and never cleared, so every later signal takes the default path.
volatile sig_atomic_t g_pedidos = 0;
std::function<void()> g_fecharJanela;

void aoSinal(int sinal)
{
    if (g_pedidos) {
        // Asked again while closing: the default action, at once.
        ::signal(sinal, SIG_DFL);
        ::raise(sinal);
        return;
    }
    g_pedidos = 1;
    // errno is restored so that the interrupted code never sees an error from the write.
    const int salvo = errno;
    const char c = char(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_par[1], &c, 1);
    errno = salvo;
}

void tomarSinais()
{
    struct sigaction a {};
    a.sa_handler = aoSinal;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &a, nullptr);
    ::sigaction(SIGINT, &a, nullptr);
}

} // namespace

void fecharPrograma()
{
    debugLog(QStringLiteral("# Fim pedido de fora do programa (sinal): fechando a janela principal."));
    if (g_fecharJanela)
        g_fecharJanela();
    ambiente::encerrarPrograma();
}

void instalar(std::function<void()> fecharJanelaPrincipal)
{
    if (g_par[0] >= 0)
        return;
    g_fecharJanela = std::move(fecharJanelaPrincipal);
    // The ends are non-blocking, so the handler's write cannot stall and the drain loop stops once
    // the pair is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_par) != 0) {
        g_par[0] = g_par[1] = -1;
        return;
    }
    auto *leitor = new QSocketNotifier(g_par[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(leitor, &QSocketNotifier::activated, leitor, [] {
        char c;
        while (::read(g_par[0], &c, 1) > 0) {
        }
        fecharPrograma();
    });
    tomarSinais();
}

void retomar()
{
    if (g_par[0] >= 0)
        tomarSinais();
}

} // namespace uEncerramento
