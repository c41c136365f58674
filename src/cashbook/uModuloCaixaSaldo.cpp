/*
 * Shows the cash book's summed cost, entries, exits, interest received, interest paid and profit
 * for a date range, and also the current balance. The constructor builds one read-only field per
 * total from a table of widget, name, label and colour, and wires the filter button and the Enter
 * key on the final date to the same handler. totais() reopens m_totais with the range's query and
 * copies each sum into its field. On show, the dates come from controles::abrirNoMes, then the
 * totals and the status legend are loaded, and the current balance is read apart from the dates.
 */
#include "cashbook/uModuloCaixaSaldo.h"

#include "contas/uCaixa.h"
#include "contas/uCaixaConsultas.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "platform/comportamentoCampo.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TformModuloCaixaSaldo::TformModuloCaixaSaldo(const TSessao &sessao, QWidget *pai)
    : QDialog(pai), m_sessao(sessao), m_totais(new TDataSet(sessao.conexao(), QStringLiteral("qCaixaStatus"), this))
{
    // The total fields are declared once here, before totais() reopens the data set with each
    // period's query.
    uCaixaConsultas::declararTotais(m_totais);
    setObjectName(QStringLiteral("formModuloCaixaSaldo"));
    setWindowTitle(QStringLiteral(".:: Saldo em Caixa - Balanços/Saldo Atual ::."));
    QGroupBox *grupo = controles::grupoDatas(this, QStringLiteral("Filtro entre Datas (Vencimento/Emissão)..."), &datainicial,
                                             &datafinal, {{&bntFiltrar, "bntFiltrar", "Filtrar por Data"}});
    bntFiltrar->setAutoDefault(false);
    status = new QLabel(QStringLiteral("Exibindo valores com base em todos os lançamentos."), this);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    status->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));

    auto *g = new QGridLayout(this);
    g->addWidget(grupo, 0, 0, 1, 3);
    g->addWidget(status, 0, 3, 1, 3);
    // Each entry ties a member pointer (filled through alvo) to its object name, label text and
    // colour. The order of caixas is therefore the column order, 0 to 5.
    struct Caixa {
        QLineEdit **alvo;
        const char *nome;
        const char *rotulo;
        const char *campo;
        const char *cor;
    };
    const Caixa caixas[] = {{&ed_custo, "ed_custo", "Valor de Custo", "CAIXA_VCUSTO", "red"},
                            {&ed_entrada, "ed_entrada", "Entrada", "CAIXA_ENTRADA", "blue"},
                            {&ed_saida, "ed_saida", "Saída", "CAIXA_SAIDA", "grey"},
                            {&ed_recebidos, "ed_recebidos", "Juros Recebidos", "CAIXA_RJUROS", "blue"},
                            {&ed_pagos, "ed_pagos", "Juros Pagos", "CAIXA_PJUROS", "red"},
                            {&ed_lucro, "ed_lucro", "Lucro", "CAIXA_LUCRO", "blue"}};
    // col moves on once per entry, so labels go in row 1 and fields in row 2 at columns 0 to 5.
    // saldo_atual then sits below, in row 3 at column 5.
    int col = 0;
    for (const Caixa &c : caixas) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(c.nome));
        e->setReadOnly(true);
        e->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 19px;").arg(QString::fromLatin1(c.cor)));
        *c.alvo = e;
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), this), 1, col);
        g->addWidget(e, 2, col++);
    }
    saldo_atual = new QLineEdit(this);
    saldo_atual->setObjectName(QStringLiteral("saldo_atual"));
    saldo_atual->setReadOnly(true);
    saldo_atual->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 21px;"));
    g->addWidget(new QLabel(QStringLiteral("Saldo Atual:"), this), 3, 4, Qt::AlignRight);
    g->addWidget(saldo_atual, 3, 5);
    resize(858, 177);

    for (QLineEdit *e : {ed_custo, ed_entrada, ed_saida, ed_recebidos, ed_pagos, ed_lucro, saldo_atual})
        comportamentoCampo::campo(e);
    comportamentoCampo::campo(datainicial);
    comportamentoCampo::cores(datafinal);
    // Enter in the final date runs the same filter as the button, so the user can type both dates
    // and press Enter.
    comportamentoCampo::enterPesquisa(datafinal, [this] { bntFiltrarClick(); });
    connect(bntFiltrar, &QPushButton::clicked, this, &TformModuloCaixaSaldo::bntFiltrarClick);
}

// Returns false after showing the database error. If reabrir itself fails, every field keeps its
// old text; a failure while reading fields leaves the ones already set with new text.
bool TformModuloCaixaSaldo::totais()
{
    TDataSet *s = m_totais;
    try {
        s->reabrir(uCaixaConsultas::totais(datainicial->date(), datafinal->date()));
        ed_custo->setText(s->fieldExibicao(QStringLiteral("CAIXA_VCUSTO")));
        ed_entrada->setText(s->fieldExibicao(QStringLiteral("CAIXA_ENTRADA")));
        ed_saida->setText(s->fieldExibicao(QStringLiteral("CAIXA_SAIDA")));
        ed_recebidos->setText(s->fieldExibicao(QStringLiteral("CAIXA_RJUROS")));
        ed_pagos->setText(s->fieldExibicao(QStringLiteral("CAIXA_PJUROS")));
        ed_lucro->setText(s->fieldExibicao(QStringLiteral("CAIXA_LUCRO")));
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return false;
    }
    return true;
}

void TformModuloCaixaSaldo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // When abrirNoMes (given m_mostrado and both date edits) returns false, neither the totals nor
    // the balance are read.
    if (!controles::abrirNoMes(m_mostrado, datainicial, datafinal))
        return;
    // The totals shown are the month's: the label says so from the start.
    if (totais())
        status->setText(uCaixa::legendaPeriodo(datainicial->date(), datafinal->date()));
    // The balance takes only the connection, not the dates, so it is the same whatever period is
    // filtered. Its error is reported on its own and leaves the totals already shown in place.
    try {
        saldo_atual->setText(funcaoMoeda::valorParaMoedaExibicao(uCaixa::saldoAnterior(m_sessao.conexao())));
    } catch (const EBancoErro &erro) {
        mensagem::erro(globais::tituloMensagem(), erro.mensagem());
    }
}

void TformModuloCaixaSaldo::bntFiltrarClick()
{
    // The legend changes only on success, so after a failed read the status still names the last
    // period that loaded.
    if (totais())
        status->setText(uCaixa::legendaPeriodo(datainicial->date(), datafinal->date()));
}

// Registers a launcher under this menu key. It builds the dialog on the stack and runs it modally,
// so the dialog is destroyed when executarModal returns.
TQ_REGISTRAR_LANCADOR("MenuSaldoCaixa", [](QWidget *pai, const TSessao &sessao) {
    TformModuloCaixaSaldo f(sessao, pai);
    executarModal(&f);
})
