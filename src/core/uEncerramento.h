#pragma once
// Ending the program from outside: SIGTERM (as a desktop logout sends) and
// SIGINT close it as the main window's own close does.
#include <functional>

namespace uEncerramento {

// Takes SIGTERM and SIGINT: the handler only writes to a socket pair, and the
// main thread, reading it, closes the program. Call once, after the application
// object exists, with what closes the main window (handed in, so that this
// piece, which the main window uses, does not know it). A second signal while
// closing ends the program at once.
void instalar(std::function<void()> fecharJanelaPrincipal);

// The database client puts its own handlers on both signals at its first
// attach and keeps the signal to itself; call after connecting to take them
// back. Does nothing unless instalar() ran.
void retomar();

// What a signal does: closes the main window and ends every event loop, modal
// windows included, without saving what they hold.
void fecharPrograma();

} // namespace uEncerramento
