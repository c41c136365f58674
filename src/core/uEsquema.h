#pragma once
// Column descriptions of every table (labels, masks, formats, required
// flags), registered with the datasets once per run; and the tables and
// columns the business database must have for the program to work on it.
#include <QString>
#include <QStringList>
#include <QVector>

namespace uEsquema {
void registrar();

struct Tabela {
    QString nome;
    QStringList colunas;
    bool opcional = false; // the program creates it when it is missing
};
QVector<Tabela> tabelasDoBanco();
}
