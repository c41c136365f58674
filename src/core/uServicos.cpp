/*
 * Builds the maker's web addresses from one base address plus the program's title and short
 * version, and wraps small menu actions: a restart script, starting a calculator and opening the
 * product page. A restart only writes and starts a shell script; the script's lines from
 * uScriptComando end this process and start it again.
 */
#include "core/uServicos.h"

#include "core/uConexao.h"
#include "core/uGlobais.h"
#include "core/uScriptComando.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"

namespace uServicos {

QString enderecoFabricante() { return QStringLiteral("https://www.zidevore.com.br"); }
QString emailSuporte() { return QString::fromLatin1(uConexao::emailSuporte); }
QString paginaProduto() { return enderecoFabricante() + QStringLiteral("/softwares/tq-zidevore-riradizazi"); }
QString dataCompilacao() { return QStringLiteral("20170731"); }

QString enderecoAtualizacao(const QString &dataAntiga)
{
    return enderecoFabricante() + QStringLiteral("/softwares/verificar_atualizacao.php?nome=") + globais::tituloPrograma
        + QStringLiteral("&versao=") + globais::versaoCurta + QStringLiteral("&data_antiga=") + dataAntiga;
}

QString enderecoContato()
{
    return enderecoFabricante() + QStringLiteral("/softwares/formulario_contato.php?programa=") + globais::tituloPrograma
        + QLatin1Char(' ') + globais::versaoCurta;
}

// Order matters: the running program is ended first. The extra command runs between set -x and set
// +x so the shell echoes it, and it is an empty line when none is given. Only then is the program
// started again.
QStringList scriptReiniciar(const QString &comandoExtra)
{
    QStringList l;
    l << QStringLiteral("#!/bin/sh");
    l << uScriptComando::linhasEncerrar();
    l << QStringLiteral("clear 2>/dev/null");
    l << QStringLiteral("set -x");
    l << comandoExtra;
    l << QStringLiteral("set +x");
    l << uScriptComando::linhaIniciar();
    l << QStringLiteral("exit 0");
    return l;
}

void reiniciar(const QString &comandoExtra)
{
    // The caller goes on; the script ends this process a moment later.
    uScriptComando::gravarEExecutar(scriptReiniciar(comandoExtra));
}

// The warning appears only when no calculator could be started, and lists the ones ambiente knows
// so the user can install one.
void calculadora()
{
    if (!ambiente::iniciarCalculadora())
        mensagem::aviso(globais::tituloMensagem(),
                        QStringLiteral("Nenhuma calculadora foi encontrada neste computador.\n\nInstale uma das calculadoras: ")
                            + ambiente::calculadorasConhecidas().join(QStringLiteral(", ")) + QLatin1Char('.'));
}

void abrirPaginaProduto() { ambiente::abrirUrl(paginaProduto()); }

} // namespace uServicos
