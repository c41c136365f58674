/*
 * Builds a fixed-size dialog with two amount edits and two labels, and recomputes the change each
 * time either edit's text changes. On entry each edit drops the "R$ " prefix and selects
 * everything, so the amount can simply be retyped. On exit it rewrites a readable amount as
 * currency text without dots, or warns when the text cannot be read. atualizar parses both texts,
 * subtracts in whole cents and shows the result, with the two operands underneath. showEvent
 * clears both labels and focuses the sale edit each time the dialog appears.
 */
#include "documents/uModuloCalcularTroco.h"

#include "platform/comportamentoCampo.h"
#include "helpers/funcaoMoeda.h"
#include "core/uGlobais.h"
#include "platform/uMensagem.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Label text for an amount: "R$" with no space, followed by funcaoMoeda's grouped text. The result
// only goes into labels and is never parsed back.
QString rs(double v) { return QStringLiteral("R$") + funcaoMoeda::valorParaTextoAgrupado(v); }

} // namespace

TformModuloCalcularTroco::TformModuloCalcularTroco(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formModuloCalcularTroco"));
    setWindowTitle(QStringLiteral(".:: CALCULAR TROCO ::."));
    QFont grande = font();
    grande.setPointSize(20);
    grande.setBold(true);
    setFont(grande);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(40, 40, 40, 40);
    // The dialog takes the size its layout asks for, so the user cannot resize it.
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    // Wraps a widget in a titled group box and appends the box to the root layout. Reparenting the
    // widget to the box gives the dialog ownership of edits and labels that were created without a
    // parent.
    auto grupo = [this, raiz](const QString &titulo, QWidget *w) {
        auto *g = new QGroupBox(titulo, this);
        auto *l = new QVBoxLayout(g);
        w->setParent(g);
        l->addWidget(w);
        raiz->addWidget(g);
    };
    // Edits are created without a parent; grupo reparents them. Twelve characters is the most that
    // can be typed into an amount.
    auto campo = [](const char *nome, const QString &dica) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(12);
        e->setPlaceholderText(dica);
        e->setToolTip(dica);
        e->setMinimumWidth(320);
        return e;
    };
    edVenda = campo("edVenda", QStringLiteral("VALOR DA VENDA"));
    edRecebido = campo("edRecebido", QStringLiteral("VALOR RECEBIDO"));
    grupo(QStringLiteral("VALOR DA VENDA"), edVenda);
    grupo(QStringLiteral("VALOR RECEBIDO"), edRecebido);
    lbVendaRecebido = new QLabel(this);
    lbVendaRecebido->setObjectName(QStringLiteral("lbVendaRecebido"));
    lbVendaRecebido->setAlignment(Qt::AlignCenter);
    QFont menor = grande;
    menor.setPointSize(12);
    lbVendaRecebido->setFont(menor);
    raiz->addWidget(lbVendaRecebido);
    // lb_troco gets no parent here because grupo gives it one in the next call.
    lb_troco = new QLabel;
    lb_troco->setObjectName(QStringLiteral("lb_troco"));
    lb_troco->setAlignment(Qt::AlignCenter);
    lb_troco->setMinimumHeight(48);
    grupo(QStringLiteral("TROCO"), lb_troco);

    // The edits keep their own colour; the amounts are read exactly as typed.
    for (QLineEdit *e : {edVenda, edRecebido}) {
        comportamentoCampo::enterProximo(e);
        comportamentoCampo::filtroValor(e, false);
        // Removing "R$ " leaves only the number selected, so the first key typed replaces the
        // whole amount.
        comportamentoCampo::aoEntrar(e, [e] {
            e->setText(e->text().remove(QStringLiteral("R$ ")));
            comportamentoCampo::selecionarTudo(e);
        });
        comportamentoCampo::aoSair(e, [e] {
            bool ok = false;
            // Only a readable value is rewritten. An unreadable one stays in the edit as typed,
            // and atualizar keeps the change label empty for it.
            const double v = funcaoMoeda::lerNumero(e->text(), &ok);
            if (ok)
                e->setText(funcaoMoeda::valorParaMoeda(v).remove(QLatin1Char('.')));
            else
                mensagem::informacao(globais::tituloMensagemSimples(), QStringLiteral("ATENÇÃO: Valor parece inválido."));
        });
        // Every text change recomputes, including the rewrites done on entry and exit, so the
        // change always matches what the edits show.
        connect(e, &QLineEdit::textChanged, this, [this] { atualizar(); });
    }
}

void TformModuloCalcularTroco::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the labels are cleared; the edits keep last time's amounts. Because no textChanged
    // fires here, the labels stay empty until one of the edits changes.
    lb_troco->clear();
    lbVendaRecebido->clear();
    edVenda->setFocus();
}

void TformModuloCalcularTroco::atualizar()
{
    const QString tv = edVenda->text(), tr = edRecebido->text();
    // An empty edit or a bare "0" clears only the change. lbVendaRecebido keeps the last pair it
    // showed.
    if (tv.isEmpty() || tv == QLatin1String("0") || tr.isEmpty() || tr == QLatin1String("0")) {
        lb_troco->clear();
        return;
    }
    bool okV = false, okR = false;
    // The text is copied before remove(), because remove() edits the string in place and tv is
    // const.
    const double venda = funcaoMoeda::lerNumero(QString(tv).remove(QStringLiteral("R$ ")), &okV);
    const double recebido = funcaoMoeda::lerNumero(QString(tr).remove(QStringLiteral("R$ ")), &okR);
    if (!okV || !okR) {
        lb_troco->clear();
        return;
    }
    // In cents, so 50 - 32,50 is exactly 17,50.
    lb_troco->setText(rs(double(std::llround(recebido * 100) - std::llround(venda * 100)) / 100.0));
    // The change above is not clamped. Received 20 and sale 32,50 give 2000 − 3250 = −1250 cents,
    // so −12.5 is passed to rs.
    lbVendaRecebido->setText(rs(recebido) + QStringLiteral(" - ") + rs(venda));
}
