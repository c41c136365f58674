/*
 * Builds the generator window as a fixed-size column of three bold buttons, each opening one tool
 * window modally. It also registers the "MenuGerador" launcher, which opens this window modally
 * with the program-wide flag set.
 */
#include "documents/uProgramaGerador.h"

#include "core/uLancadores.h"
#include "documents/uGeradorCarnes.h"
#include "documents/uModuloCalcularTroco.h"
#include "documents/uModuloRecibo.h"
#include "platform/uModal.h"

#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

TformProgramaGerador::TformProgramaGerador(QWidget *pai) : TformGeradorBase(pai)
{
    setObjectName(QStringLiteral("formProgramaGerador"));
    setWindowTitle(QStringLiteral(".:: Gerador Vedudidovi ::."));

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(25, 25, 25, 25);
    l->setSpacing(10);
    // Each button is 12-point bold with a minimum size. Setting autoDefault to false means focus
    // never turns it into the dialog's default button.
    auto botao = [this, l](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setMinimumSize(260, 48);
        QFont f = b->font();
        f.setPointSize(12);
        f.setBold(true);
        b->setFont(f);
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    bntGerarCarne = botao("bntGerarCarne", QStringLiteral("Gerar Carnê"));
    bntRecibo = botao("bntRecibo", QStringLiteral("Gerar Recibo"));
    btnCalcularTroco = botao("btnCalcularTroco", QStringLiteral("Calcular Troco"));
    // The window takes the size of its buttons and cannot be resized.
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(bntGerarCarne, &QPushButton::clicked, this, [this] {
        // The window lives on the stack because executarModal blocks until it closes. It is handed
        // the generator as a second argument, whose TformGeradorBase holds the shared data file
        // and report component.
        TformGeradorCarnes f(this, this);
        executarModal(&f);
    });
    connect(bntRecibo, &QPushButton::clicked, this, [this] {
        TformModuloRecibo f(this, this);
        executarModal(&f);
    });
    connect(btnCalcularTroco, &QPushButton::clicked, this, [this] {
        // The change calculator gets only its parent.
        TformModuloCalcularTroco f(this);
        executarModal(&f);
    });
}

TQ_REGISTRAR_LANCADOR("MenuGerador", [](QWidget *pai, const TSessao &sessao) {
    TformProgramaGerador f(pai);
    // The flag is set before the window is shown, so none of its windows changes a program-wide
    // setting.
    f.variaveisGlobaisDefinidas = true;
    executarModal(&f);
});
