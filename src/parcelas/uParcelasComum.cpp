/*
 * Helpers shared by the installment windows, chosen by the account's sentido: Saida takes
 * formBanco's payable and supplier data sets, any other sentido the receivable and client ones.
 * criarLista builds a window's own list with the all-situations query. preencherContas fills the
 * account list through formBanco->qExecuta. colorirParcelas gives a grid a background callback
 * that maps total, settled amount and due date through uConta::situacao to a colour.
 * montarCabecalho lays out captions and fields.
 */
#include "parcelas/uParcelasComum.h"

#include "contas/uConta.h"
#include "contas/uContaConsultas.h"
#include "contas/uListaContas.h"
#include "core/uBanco.h"
#include "dados/uDataSet.h"
#include "core/uPesquisas.h"
#include "helpers/uDinheiro.h"
#include "platform/uDataSource.h"
#include "platform/uDbControles.h"
#include "platform/uGridModel.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QElapsedTimer>

namespace uParcelasComum {

const QString kNenhumResultado = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
const QString kTitulo = QStringLiteral("Mensagem");

TFontes fontes(const TConta &c)
{
    TformBanco *b = formBanco;
    if (c.sentido == TConta::Sentido::Saida)
        return {b->qTempPagar, b->qFornecedores, b->dsTempPagar, b->dsFornecedores};
    return {b->qTempReceber, b->qClientes, b->dsTempReceber, b->dsClientes};
}

TLista criarLista(const TConta &c, const QString &conexao, QObject *dono)
{
    const bool pagar = c.sentido == TConta::Sentido::Saida;
    // Object names "qPagar" or "qReceber"; both the data set and its source are children of dono.
    auto *contas = new TDataSet(conexao, pagar ? QStringLiteral("qPagar") : QStringLiteral("qReceber"), dono);
    contas->setSQL(uContaConsultas::situacao(c, uConta::Situacao::Todas).sql);
    contas->setTabela(c.tabela);
    uConta::declararColunas(contas, c, fontes(c).contrapartes, formBanco->qFuncionarios);
    return {contas, new TDataSource(contas, pagar ? QStringLiteral("dsPagar") : QStringLiteral("dsReceber"), dono)};
}

QString conta(const TConta &c, const TDataSet *ds)
{
    // Only trailing spaces are cut; leading ones are kept.
    QString t = ds->fieldTexto(c.cConta);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

void preencherContas(const TConta &c, QComboBox *lista)
{
    const QString texto = lista->currentText();
    // Signals are blocked while the list is cleared and refilled, and the typed text is put back
    // afterwards, whether or not loading failed.
    lista->blockSignals(true);
    lista->clear();
    try {
        TDataSet *q = formBanco->qExecuta;
        uListaContas::abrir(q, c.tabela, c.cConta);
        for (q->first(); !q->eof(); q->next())
            lista->addItem(conta(c, q));
        q->close();
    } catch (const EBancoErro &) {
    }
    lista->setEditText(texto);
    lista->blockSignals(false);
}

QColor corAtrasada() { return QColor(255, 191, 191); }
QColor corEmDias() { return QColor(255, 231, 185); }
QColor corQuitada() { return QColor(213, 255, 213); }
QColor corSelecionada() { return QColor(0, 128, 255); }

QColor corParcela(TDinheiro total, TDinheiro quitado, const QVariant &vencimento, const QDate &hoje)
{
    // A null due date becomes an invalid QDate; every situation other than Quitada and Atrasada
    // takes the in-time colour.
    switch (uConta::situacao(total, quitado, vencimento.toDate(), hoje)) {
    case uConta::Situacao::Quitada:
        return corQuitada();
    case uConta::Situacao::Atrasada:
        return corAtrasada();
    default:
        return corEmDias();
    }
}

namespace {
// Today's date for the colours of a paint: every cell asks, and reading the clock reads the
// time zone each time. Read again after a second, so a grid painted past midnight is right.
QDate hojeParaCores()
{
    // Shared by every grid; the first call always reads, as the timer starts invalid.
    static QDate hoje;
    static QElapsedTimer lido;
    if (!lido.isValid() || lido.hasExpired(1000)) {
        hoje = QDate::currentDate();
        lido.start();
    }
    return hoje;
}
} // namespace

void colorirParcelas(const TConta &c, TGridModel *modelo)
{
    // Column names are copied so the callback does not depend on c staying alive.
    const QString cTotal = c.cVrTotal, cQuitado = c.cVrQuitado, cVenc = c.cDtVencimento;
    modelo->setColorir([cTotal, cQuitado, cVenc](const TDataSet *ds, int linha, int papel) -> QVariant {
        if (papel != Qt::BackgroundRole)
            return QVariant();
        // Indices are looked up on every call; without a total or settled column there is no
        // colour, and without a due date a null one is passed.
        const int it = ds->indiceCampo(cTotal);
        const int iq = ds->indiceCampo(cQuitado);
        const int iv = ds->indiceCampo(cVenc);
        if (it < 0 || iq < 0)
            return QVariant();
        return corParcela(TDinheiro::deVariant(ds->valor(linha, it)), TDinheiro::deVariant(ds->valor(linha, iq)),
                          iv < 0 ? QVariant() : ds->valor(linha, iv), hojeParaCores());
    });
}

std::optional<uPesquisas::Escolha> escolherContraparte(const TConta &c, QWidget *pai, const TSessao &sessao)
{
    return c.sentido == TConta::Sentido::Saida ? uPesquisas::escolherFornecedor(pai, sessao)
                                                : uPesquisas::escolherCliente(pai, sessao);
}

QString textoFalha(const QString &frase, const QString &erroBanco, const QString &recusa)
{
    // An engine error takes precedence over a refusal; with neither, the phrase itself is
    // returned.
    if (!erroBanco.isEmpty())
        return controles::textoErro(frase, erroBanco);
    return recusa.isEmpty() ? frase : recusa;
}

int montarCabecalho(QWidget *janela, QGridLayout *g, const QVector<TLinhaCabecalho> &linhas, QWidget *obs)
{
    auto rotulo = [janela](const char *texto) { return new QLabel(QString::fromUtf8(texto), janela); };
    int linha = 0, largura = 0;
    for (const TLinhaCabecalho &l : linhas) {
        int coluna = 0;
        // Each field spans its largura columns, captions on grid row linha, fields on linha + 1.
        for (const TCampoCabecalho &c : l.campos) {
            g->addWidget(rotulo(c.rotulo), linha, coluna, 1, c.largura);
            coluna += c.largura;
        }
        coluna = 0;
        for (const TCampoCabecalho &c : l.campos) {
            g->addWidget(c.campo, linha + 1, coluna, 1, c.largura);
            coluna += c.largura;
        }
        // The picture goes in the column right after the last field.
        if (l.imagem)
            g->addWidget(l.imagem, linha + 1, coluna);
        // Width is taken from the first row only: Conta(2), Parc.(1) and Documento(1) give 4, so
        // the caption spans 4 columns and the observation 5, reaching the picture column.
        if (&l == &linhas.first())
            largura = coluna;
        // An empty row still takes its two grid rows.
        linha += 2;
    }
    g->addWidget(rotulo("Observação/Descrição/Motivo:"), linha, 0, 1, largura);
    g->addWidget(obs, linha + 1, 0, 1, largura + 1);
    return linha + 2;
}

} // namespace uParcelasComum
