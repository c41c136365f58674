#pragma once
// A list read outside any write, on the Firebird connection a data set uses: its own
// read-only, read-committed transaction of the Firebird client, beside the driver's.
//
// Qt's Firebird driver starts every transaction as a write snapshot and keeps it while a
// cursor is open, so a grid showing the first page of a long list held back the engine's
// garbage collection on every machine for as long as the window stayed open. A read-only
// read-committed transaction is committed for the engine from its start: it holds back
// nothing however long the cursor lives, and each page shows what is committed when read.
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class TLeitura
{
public:
    // Executes the statement; null when the driver must run it instead (not Firebird, not a
    // plain SELECT, a statement that writes, a parameter or column type this reader does not
    // read). Throws EBancoErro with the engine's text and SQLCODE, as the driver would.
    static std::unique_ptr<TLeitura> abrir(const QSqlDatabase &db, const QString &sql, const QVariantList &parametros);
    ~TLeitura();

    int colunas() const;
    // The columns as the driver describes them (name, type, length).
    QSqlRecord registro() const;
    // Fills the first colunas() values of `linha` with the next row; false at the end, where the
    // transaction is already ended. Throws EBancoErro.
    bool proxima(QVector<QVariant> &linha);
    // Ends the statement and its transaction (nothing was written: nothing is lost).
    void fechar();

    // Ends every reading still open on this connection: a connection is closed only when no
    // transaction of it is left, or the engine keeps it attached.
    static void encerrarLeituras(const QSqlDatabase &db);
    // Readings open now, on every connection (their transactions are alive).
    static int abertas();

    struct Dados;

private:
    explicit TLeitura(std::unique_ptr<Dados> d);
    std::unique_ptr<Dados> d;
};
