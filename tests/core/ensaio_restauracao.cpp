// The program's two ways of putting a copy back, run on their own so that a trial can kill
// them at any moment (scripts/ensaio_kill_restauracao.sh):
//   ensaio_restauracao programa BANCO COPIA   the in-program restore (a failed upgrade's)
//   ensaio_restauracao script BANCO COPIA     prints the restore lines of comando.sh
#include "core/uRestauracao.h"
#include "core/uScriptComando.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) {
        QTextStream(stderr) << "uso: ensaio_restauracao programa|script BANCO COPIA\n";
        return 2;
    }
    const uScriptComando::Conexao c{QString(), QStringLiteral("0"), a.at(2), QStringLiteral("SYSDBA"),
                                    QStringLiteral("masterkey")};
    QTextStream out(stdout);
    if (a.at(1) == QLatin1String("script")) {
        out << "r=ok\n"
            << uScriptComando::linhasRestauracao(c, a.at(3), false, uScriptComando::CopiaAnterior::Nenhuma,
                                                  QDateTime::currentDateTime())
                   .join(QLatin1Char('\n'))
            << "\nprintf '%s\\n' \"resultado: $r\"\n";
        return 0;
    }
    QString erro;
    if (!uRestauracao::fecharConexoes(c, &erro)) {
        QTextStream(stderr) << erro << '\n';
        return 1;
    }
    const uRestauracao::Resultado r = uRestauracao::colocarCopia(c, a.at(3));
    if (!r.ok)
        QTextStream(stderr) << r.erro << '\n';
    return r.ok ? 0 : 1;
}
