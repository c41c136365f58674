/*
 * Builds the About window once: a logo read from the program folder, a bold name label, a
 * description ending in the maker's address and support email, and a hidden busy bar. The name
 * label and the window title are filled in showEvent, so they carry the current title and version
 * on every show.
 */
#include "core/uModuloSobre.h"

#include "core/uGlobais.h"
#include "core/uServicos.h"
#include "helpers/funcaoVersaoExe.h"
#include "platform/uAmbiente.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

TformModuloSobre::TformModuloSobre(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formModuloSobre"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // When logo.jpg is missing or unreadable, the pixmap is null and the label stays empty.
    // Otherwise the image is shrunk to fit 220 by 160, keeping its proportions.
    const QPixmap foto(ambiente::pastaPrograma() + QStringLiteral("logo.jpg"));
    if (!foto.isNull())
        Image1->setPixmap(foto.scaled(220, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lb_nome = new QLabel(this);
    lb_nome->setObjectName(QStringLiteral("lb_nome"));
    lb_nome->setAlignment(Qt::AlignCenter);
    QFont f = lb_nome->font();
    f.setBold(true);
    f.setPixelSize(16);
    lb_nome->setFont(f);
    auto *texto = new QLabel(this);
    texto->setObjectName(QStringLiteral("lb_descricao"));
    texto->setWordWrap(true);
    texto->setText(QStringLiteral("Controle financeiro para pequenos negócios: clientes, fornecedores, funcionários, "
                                  "contas a receber e a pagar, livro do caixa, relatórios e carnês.\n\n")
                   + uServicos::enderecoFabricante() + QLatin1Char('\n') + uServicos::emailSuporte());
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 0 makes an indeterminate busy bar. It starts hidden and nothing here shows
    // it.
    ProgressBar1->setRange(0, 0); // marquee
    ProgressBar1->hide();

    auto *direita = new QVBoxLayout;
    direita->addWidget(lb_nome);
    direita->addWidget(texto, 1);
    direita->addWidget(ProgressBar1);
    auto *l = new QHBoxLayout(this);
    l->addWidget(Image1, 0, Qt::AlignTop);
    l->addLayout(direita, 1);
    // The text is held to at least 300 pixels wide so the wrapped description does not shrink into
    // a narrow column.
    texto->setMinimumWidth(300);
    l->setSizeConstraint(QLayout::SetFixedSize);
}

void TformModuloSobre::showEvent(QShowEvent *e)
{
    // The version is read on each show and used in both the label and the title.
    const QString versao = funcaoVersaoExe::versaoExe();
    lb_nome->setText(globais::tituloPrograma + QLatin1Char(' ') + versao);
    setWindowTitle(QStringLiteral(".:: ") + globais::tituloPrograma + QLatin1Char(' ') + versao + QStringLiteral(" :: ")
                   + uServicos::enderecoFabricante() + QStringLiteral(" ::."));
    QDialog::showEvent(e);
}
