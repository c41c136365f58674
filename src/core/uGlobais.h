#pragma once
// Program-wide values: fixed once the main window is shown, read everywhere.
#include <QString>

namespace globais {

extern const QString tituloPrograma;   // "TQ Zidevore Riradizazi"
extern const QString versaoCurta;      // "1.5"
extern const QString nomeExecutavel;   // the executable's file name in this folder
extern const QString nomeOutroPrograma; // the maker's other program, ended by the scripts too

QString caminhoBancoPadrao();          // program's folder + "FINANCEIRO_DADOS.FDB"

// Message titles of the program.
QString tituloMensagem();              // title + " " + version + " - Mensagem"
QString tituloMensagemDoisEspacos();   // title + " " + version + " -  Mensagem"
QString tituloMensagemCurto();         // title + " - Mensagem"
QString tituloMensagemSimples();       // "Mensagem"


} // namespace globais
