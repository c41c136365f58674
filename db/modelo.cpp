// Makes the tables of a new, empty database with the program's upgrade steps:
// the template and every upgraded database come from the same statements.
#include "core/uVersaoBanco.h"
#include "dados/uDataSet.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: tq_modelo BANCO.FDB\n");
        return 2;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("modelo"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("pinecrown"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        try {
            uVersaoBanco::aplicar(QStringLiteral("modelo"), uVersaoBanco::versao(QStringLiteral("modelo")),
                                  uVersaoBanco::versaoPrograma());
        } catch (const EBancoErro &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
            return 1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("modelo"));
    return 0;
}
