/*
 * Checks the cash book and, on request, repairs it. conferir looks for the first entry whose
 * stored balance breaks the chain, lists the balances typed by hand with what each adds, and
 * compares the totals kept for charts and notices with a recount. It leaves the entry code in
 * quebra and the count of differing totals in totaisDiferentes. bntCorrigirClick reads those two
 * members, so it has work only after a check found a fault, and it runs the check again once it
 * has corrected. oferecerCorrecao lets other windows open this dialog already checked.
 */
#include "cashbook/uModuloCaixaConferir.h"

#include "contas/uCaixa.h"
#include "contas/uContaOperacoes.h"
#include "contas/uTotais.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "core/uPermissoes.h"
#include "core/uVersaoBanco.h"
#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "platform/uProgresso.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Conferir Saldos do Caixa");
const QString kSaldos = QStringLiteral("Conferindo os saldos do caixa...");
} // namespace

TformModuloCaixaConferir::TformModuloCaixaConferir(const TSessao &sessao, QWidget *pai) : QDialog(pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloCaixaConferir"));
    setWindowTitle(QStringLiteral(".:: Conferir Saldos do Caixa ::."));
    auto *v = new QVBoxLayout(this);
    // The window grows with what it found: a wrapped result is never cut.
    v->setSizeConstraint(QLayout::SetMinimumSize);
    auto *explica = new QLabel(
        QStringLiteral("O saldo de cada lançamento do caixa é o saldo do lançamento anterior mais a sua entrada e os juros "
                       "recebidos, menos a sua saída e os juros pagos (um saldo digitado na edição é a base dos seguintes).\n"
                       "Esta conferência procura o primeiro lançamento fora dessa regra, e confere os totais guardados "
                       "para os gráficos e os avisos com uma recontagem dos lançamentos e das contas."),
        this);
    explica->setWordWrap(true);
    v->addWidget(explica);
    resultado = new QLabel(this);
    resultado->setObjectName(QStringLiteral("resultado"));
    resultado->setWordWrap(true);
    // A fixed minimum width gives the wrapped text a line length, so a long result makes the
    // window taller rather than cutting the text.
    resultado->setMinimumWidth(560);
    v->addWidget(resultado);
    auto *h = new QHBoxLayout;
    bntConferir = new QPushButton(QStringLiteral("Conferir"), this);
    bntConferir->setObjectName(QStringLiteral("bntConferir"));
    bntCorrigir = new QPushButton(QStringLiteral("Corrigir Saldos"), this);
    bntCorrigir->setObjectName(QStringLiteral("bntCorrigir"));
    // Stays off until a check finds a broken balance or a differing total.
    bntCorrigir->setEnabled(false);
    bntFechar = new QPushButton(QStringLiteral("Fechar"), this);
    bntFechar->setObjectName(QStringLiteral("bntFechar"));
    h->addWidget(bntConferir);
    h->addWidget(bntCorrigir);
    h->addStretch();
    h->addWidget(bntFechar);
    v->addLayout(h);
    connect(bntConferir, &QPushButton::clicked, this, &TformModuloCaixaConferir::bntConferirClick);
    connect(bntCorrigir, &QPushButton::clicked, this, &TformModuloCaixaConferir::bntCorrigirClick);
    connect(bntFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TformModuloCaixaConferir::bntConferirClick()
{
    conferir();
    // Resizes after the new text is set so that the window fits it.
    adjustSize();
}

void TformModuloCaixaConferir::conferir()
{
    // Reset before any query, with the button off, so a check that throws leaves nothing offered
    // for correction.
    quebra = 0;
    totaisDiferentes = 0;
    bntCorrigir->setEnabled(false);
    TDinheiro esperado;
    try {
        // Returns the code of the first entry out of line, or 0, and writes the balance that entry
        // should hold into esperado.
        quebra = uCaixa::primeiraQuebra(m_sessao.conexao(), &esperado, progresso::barra(this, kSaldos));
        QString texto;
        if (quebra == 0) {
            texto = QStringLiteral("Todos os saldos do caixa estão corretos.");
        } else {
            const uCaixa::TLancamentoCaixa l = uCaixa::lancamento(quebra, m_sessao.conexao());
            // The entry is read again to name its date and account, and its stored balance is set
            // against esperado in the message.
            texto = QStringLiteral("O primeiro saldo fora da regra é o do lançamento nº %1 (%2, conta \"%3\"): está gravado %4, "
                                   "mas deveria ser %5. Os saldos dos lançamentos seguintes dependem dele.")
                        .arg(quebra)
                        .arg(l.quando.date().toString(QStringLiteral("dd/MM/yyyy")), l.conta.trimmed(),
                             funcaoMoeda::valorParaMoedaExibicao(uCaixa::saldoGravado(quebra, m_sessao.conexao())),
                             funcaoMoeda::valorParaMoedaExibicao(esperado));
        }
        // Balances typed by hand are corrections the book keeps: each is named with what it adds.
        const QVector<uCaixa::TCorrecao> correcoes = uCaixa::correcoes(m_sessao.conexao());
        // The sign is written separately and the amount is passed unsigned: a difference of -12.50
        // appears as "-" followed by the formatted 12.50, so the formatter never receives a
        // negative amount.
        if (!correcoes.isEmpty()) {
            QStringList l;
            for (const uCaixa::TCorrecao &c : correcoes)
                l << QStringLiteral("nº %1 (%2): %3%4")
                         .arg(c.caixa)
                         .arg(c.data.toString(QStringLiteral("dd/MM/yyyy")),
                              c.diferenca.negativo() ? QStringLiteral("-") : QStringLiteral("+"),
                              funcaoMoeda::valorParaMoedaExibicao(c.diferenca.negativo() ? -c.diferenca : c.diferenca));
            texto += QStringLiteral("\n\nSaldos digitados à mão (correções), com a diferença que cada um soma ao saldo: ")
                + l.join(QStringLiteral("; ")) + QLatin1Char('.');
        }
        // The kept totals against a recount of every row.
        const QVector<uTotais::TDiferenca> d =
            uTotais::conferir(m_sessao.conexao(), progresso::barra(this, QStringLiteral("Conferindo os totais guardados...")));
        // The count of differing points is kept for bntCorrigirClick; the text describes only the
        // first difference.
        totaisDiferentes = d.size();
        texto += d.isEmpty() ? QStringLiteral("\n\nOs totais guardados para os gráficos e os avisos conferem com os lançamentos e "
                                              "as contas.")
                             : QStringLiteral("\n\nOs totais guardados para os gráficos e os avisos diferem da recontagem em %1 "
                                              "ponto(s); o primeiro: %2.")
                                   .arg(d.size())
                                   .arg(uTotais::descrever(d.first()));
        resultado->setText(texto);
        // Either finding alone is enough to offer a correction.
        bntCorrigir->setEnabled(quebra != 0 || totaisDiferentes != 0);
    } catch (const EBancoErro &e) {
        // On a database error the result label keeps its earlier text and the button stays off.
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao conferir os saldos do caixa.\n\nDados técnicos do erro: \"") + e.mensagem()
                           + QLatin1Char('"'));
    }
}

// Asks first, and only a yes opens the dialog. The check runs before the dialog is shown, so the
// finding is already on screen.
void TformModuloCaixaConferir::oferecerCorrecao(QWidget *pai, const TSessao &sessao, const QString &titulo,
                                                 const QString &texto)
{
    if (!mensagem::pergunta(titulo, texto + QStringLiteral("\n\nAbrir \"Conferir Saldos\" agora?")))
        return;
    TformModuloCaixaConferir f(sessao, pai);
    f.bntConferirClick();
    executarModal(&f);
}

void TformModuloCaixaConferir::bntCorrigirClick()
{
    // Guards the click again: nothing found means nothing to do, and the user needs the permission
    // to add or edit cash values.
    if ((quebra == 0 && totaisDiferentes == 0)
        || !uPermissoes::verificar(m_sessao, QStringLiteral("AdicionarEditarValoresNoCaixa"), kTitulo))
        return;
    const QString totais = QStringLiteral("Refazer os totais guardados para os gráficos e os avisos a partir dos lançamentos e "
                                          "das contas?");
    // The question names only what will run. With quebra 57 and differing totals it asks about
    // entry 57 onward and then about the totals; with quebra 0 it asks only about the totals.
    const QString pergunta =
        (quebra != 0 ? QStringLiteral("Corrigir o saldo do lançamento nº %1 e de todos os lançamentos seguintes?").arg(quebra)
                           + (totaisDiferentes != 0 ? QStringLiteral("\n") + totais : QString())
                     : totais)
        + QStringLiteral("\n\nUma cópia de segurança do banco de dados será feita antes.");
    if (!mensagem::pergunta(kTitulo, pergunta))
        return;
    QString copia, falha;
    // The backup comes before any write, and a failed backup returns with nothing changed. copia
    // holds where the backup was made, for the final message.
    if (!uVersaoBanco::copiaDeSeguranca(QStringLiteral("antes_de_corrigir_saldos"), &copia, &falha)) {
        mensagem::erro(kTitulo, QStringLiteral("A cópia de segurança falhou e nenhum saldo foi alterado.\n\nDados técnicos do "
                                               "erro: \"")
                                    + falha + QLatin1Char('"'));
        return;
    }
    qint64 linhas = 0;
    try {
        // Balances are corrected first and the totals are rebuilt after; each step runs only when
        // the check found its fault.
        if (quebra != 0) {
            auto barra = progresso::barra(this, QStringLiteral("Corrigindo os saldos do caixa..."));
            const TResultado r = uContaOperacoes::corrigirSaldos(quebra, m_sessao, barra, &linhas);
            // A refusal for lack of permission is a warning, not an error, and ends the method
            // without the success message; the backup already made stays.
            if (r.motivo == TResultado::Motivo::SemPermissao) {
                mensagem::aviso(kTitulo, r.recusa);
                return;
            }
            // Any other failure becomes an EBancoErro carrying the database text, or the refusal
            // text when there is none, so one handler reports both steps.
            if (!r.ok)
                throw EBancoErro(r.erroBanco.isEmpty() ? r.recusa : r.erroBanco);
        }
        if (totaisDiferentes != 0) {
            const TResultado r = uContaOperacoes::refazerTotais(m_sessao);
            if (r.motivo == TResultado::Motivo::SemPermissao) {
                mensagem::aviso(kTitulo, r.recusa);
                return;
            }
            if (!r.ok)
                throw EBancoErro(r.erroBanco.isEmpty() ? r.recusa : r.erroBanco);
        }
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao corrigir os saldos do caixa. Nenhum saldo foi alterado.\n\nDados técnicos do "
                                      "erro: \"")
                           + e.mensagem() + QLatin1Char('"'));
        return;
    }
    // The summary lists only the steps that ran; linhas is the count that corrigirSaldos reported.
    QStringList feito;
    if (quebra != 0)
        feito << QStringLiteral("Saldos corrigidos a partir do lançamento nº %1 (%2 lançamentos conferidos).").arg(quebra).arg(linhas);
    if (totaisDiferentes != 0)
        feito << QStringLiteral("Totais dos gráficos e dos avisos refeitos.");
    mensagem::informacao(kTitulo, feito.join(QLatin1Char(' '))
                                      + QStringLiteral(" Cópia de segurança feita antes em \"%1\".").arg(copia));
    // Checks again so the window shows the state after the correction, and the button turns off
    // when everything agrees.
    bntConferirClick();
}

TQ_REGISTRAR_LANCADOR("MenuConferirSaldos", [](QWidget *pai, const TSessao &sessao) {
    TformModuloCaixaConferir f(sessao, pai);
    executarModal(&f);
})
