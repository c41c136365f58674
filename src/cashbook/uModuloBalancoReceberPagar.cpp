/*
 * Shows, for a chosen range of dates, how much is still open in the receivable account and in the
 * payable account, and what is left when the second is taken from the first. The constructor lays
 * out the date group, a status line and three read-only boxes, and the first showEvent sets the
 * range. Each click on "Filtrar por Data" runs bntFiltrarClick, which reads both amounts, keeps
 * them in receber, pagar and lucro, and writes them formatted. The dialog is opened modally from
 * the launcher registered as "MenuBalanco".
 */
#include "cashbook/uModuloBalancoReceberPagar.h"

#include "contas/uCaixa.h"
#include "contas/uConta.h"
#include "contas/uContaOperacoes.h"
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

TformModuloBalancoReceberPagar::TformModuloBalancoReceberPagar(const TSessao &sessao, QWidget *pai) : QDialog(pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloBalancoReceberPagar"));
    setWindowTitle(QStringLiteral(".:: Balanço Contas a Receber e Contas a Pagar ::."));
    QGroupBox *grupo = controles::grupoDatas(this, QStringLiteral("Filtro entre Datas (Vencimento/Emissão)..."), &datainicial,
                                             &datafinal, {{&bntFiltrar, "bntFiltrar", "Filtrar por Data"}});
    bntFiltrar->setAutoDefault(false);
    status = new QLabel(QStringLiteral("Por favor selecione o período que deseja ver o Balanço e clique em \"Filtrar por Data\""), this);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    auto *g = new QGridLayout(this);
    g->setContentsMargins(8, 8, 8, 8);
    g->addWidget(grupo, 0, 0, 1, 3);
    g->addWidget(status, 1, 0, 1, 3);
    const std::pair<QLineEdit **, std::pair<const char *, const char *>> caixas[] = {
        {&ed_receber, {"ed_receber", "Valor a Receber"}},
        {&ed_pagar, {"ed_pagar", "Valor a Pagar"}},
        {&ed_lucro, {"ed_lucro", "Dinheiro que Sobra"}}};
    int col = 0;
    // Each entry names the member to fill, its object name and its caption; captions go on row 2
    // and boxes on row 3, in columns 0, 1 and 2.
    for (const auto &[alvo, n] : caixas) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(n.first));
        e->setReadOnly(true);
        *alvo = e;
        g->addWidget(new QLabel(QString::fromUtf8(n.second), this), 2, col);
        g->addWidget(e, 3, col++);
    }
    setFixedSize(sizeHint());
    comportamentoCampo::campos({datainicial, datafinal, ed_receber, ed_pagar, ed_lucro});
    connect(bntFiltrar, &QPushButton::clicked, this, &TformModuloBalancoReceberPagar::bntFiltrarClick);
}

void TformModuloBalancoReceberPagar::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the first show sets the dates, so showing the dialog again keeps a range already
    // chosen. From 31 January the end date becomes the last day of February, because
    // QDate::addMonths clamps the day.
    if (m_mostrado)
        return;
    m_mostrado = true;
    datainicial->setFocus();
    datainicial->setDate(QDate::currentDate());
    datafinal->setDate(QDate::currentDate().addMonths(1));
}

void TformModuloBalancoReceberPagar::bntFiltrarClick()
{
    const QDate a = datainicial->date(), b = datafinal->date();
    // Both amounts are read into locals first: if the second query throws, receber, pagar and the
    // boxes keep the last filter's values.
    try {
        const double r = uContaOperacoes::abertoNoPeriodo(contaReceber(), a, b, m_sessao).reais();
        const double p = uContaOperacoes::abertoNoPeriodo(contaPagar(), a, b, m_sessao).reais();
        receber = r;
        pagar = p;
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return;
    }
    // This is negative when more is owed than due: 1500.00 to receive and 2000.00 to pay leave
    // -500.00.
    lucro = receber - pagar;
    ed_receber->setText(funcaoMoeda::valorParaMoedaExibicao(receber));
    ed_pagar->setText(funcaoMoeda::valorParaMoedaExibicao(pagar));
    ed_lucro->setText(funcaoMoeda::valorParaMoedaExibicao(lucro));
    status->setText(uCaixa::legendaPeriodo(a, b));
}

TQ_REGISTRAR_LANCADOR("MenuBalanco", [](QWidget *pai, const TSessao &sessao) {
    TformModuloBalancoReceberPagar f(sessao, pai);
    executarModal(&f);
})
