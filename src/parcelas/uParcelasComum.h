#pragma once
// What every installment window shares, whatever the kind of account: the
// shared data sets of the kind, the account list, the row colours and the
// pick of a counterparty.
#include <QColor>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "core/uPesquisas.h"

class QComboBox;
class QObject;
class QDate;
class QGridLayout;
class QWidget;
class TDataSet;
class TDataSource;
class TDinheiro;
class TGridModel;
struct TConta;

namespace uParcelasComum {

// The data module's data sets a kind of account shares: the plan's scratch table and the
// counterparties' list (names are looked up in it).
struct TFontes {
    TDataSet *temp, *contrapartes;
    TDataSource *dsTemp, *dsContrapartes;
};
TFontes fontes(const TConta &c);

// A window's own list of installments of the kind, on `conexao`, with the columns the
// data module's list has (names looked up in the shared counterparties and employees).
struct TLista {
    TDataSet *contas;
    TDataSource *fonte;
};
TLista criarLista(const TConta &c, const QString &conexao, QObject *dono);

// The account of the current row without the padding of its fixed-width column.
QString conta(const TConta &c, const TDataSet *ds);

// Fills a list with the accounts already used; errors leave it as far as it got.
void preencherContas(const TConta &c, QComboBox *lista);

// Row colours of installment grids: overdue, in time, settled, and the selected row.
QColor corAtrasada();    // RGB 255,191,191
QColor corEmDias();      // RGB 255,231,185
QColor corQuitada();     // RGB 213,255,213
QColor corSelecionada(); // RGB 0,128,255
// Background of an installment: open and past due, open, or settled.
QColor corParcela(TDinheiro total, TDinheiro quitado, const QVariant &vencimento, const QDate &hoje);
// Installment grids of a kind paint their rows by status.
void colorirParcelas(const TConta &c, TGridModel *modelo);

// Opens the counterparty's search in pick mode; the code and name picked, or nothing.
std::optional<uPesquisas::Escolha> escolherContraparte(const TConta &c, QWidget *pai, const TSessao &sessao);

// The header of the installment windows (editing one row, planning a sale): rows of
// captions over their fields, laid the same way; the two differ only in these rows.
struct TCampoCabecalho {
    const char *rotulo;
    QWidget *campo;
    int largura = 1;   // grid columns
};
struct TLinhaCabecalho {
    QVector<TCampoCabecalho> campos;   // none: the row keeps its place, empty
    QWidget *imagem = nullptr;         // a search picture after the fields
};
// Lays the rows into `g` from its top, two grid rows each, then the observation under
// "Observação/Descrição/Motivo:" as wide as the first row and the pictures beside it.
// Captions belong to `janela`. Returns the next free grid row.
int montarCabecalho(QWidget *janela, QGridLayout *g, const QVector<TLinhaCabecalho> &linhas, QWidget *obs);

// "Desculpe-nos! ..." with the engine's message, or the refusal as it is.
QString textoFalha(const QString &frase, const QString &erroBanco, const QString &recusa);

extern const QString kNenhumResultado;
extern const QString kTitulo; // "Mensagem"

} // namespace uParcelasComum
