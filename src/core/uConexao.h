#pragma once
// The first step of start-up: create the data module and connect, or explain
// why not and offer to create the database on a first run.
#include <functional>

namespace uConexao {

enum class Resultado {
    Conectado,   // Banco is connected
    Abortado,    // the first-run script was started; the sequence stops here
    Encerrar     // connecting failed; the program was asked to terminate
};

Resultado conectarBanco();

// Shows the connection settings window modally; set by the module that has it.
std::function<void()> &janelaConfiguracaoConexao();

// Support address named in the first-run question.
extern const char *const emailSuporte;

} // namespace uConexao
