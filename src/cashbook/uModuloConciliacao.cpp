/*
 * Bank reconciliation: imports statement files (OFX, or CSV whose columns are recognised,
 * remembered or asked for), lists the statement lines of a period and account with their status,
 * and ties lines to cash book entries or installment settlements. The main dialog keeps m_linhas
 * in the same order as the rows of ExibeDados, so selected row numbers index straight into it.
 * Each action re-checks permission, acts through the uConciliacao functions, and ends in
 * atualizar(), which rereads the lines, redraws the grid and balances, and reports lines that fell
 * back to pending. TformExtratoConta asks for a CSV's account, TformExtratoColunas maps
 * unrecognised CSV columns, and TformConciliarManual picks a cash entry or open installments for
 * one line. Accounts travel as "bank / account" text, joined and split on kSeparador.
 */
#include "cashbook/uModuloConciliacao.h"
#include "bank/uExtratoArquivo.h"

#include "contas/uConta.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uImpressao.h"
#include "core/uLancadores.h"
#include "contas/uListaContas.h"
#include "core/uPermissoes.h"
#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace uConciliacao;

namespace {
const QString kTitulo = QStringLiteral("Conciliação Bancária");
// Permission key checked at the start of import, line and import deletion, reconciling (automatic
// and manual), entry creation and undo. Filtering and printing do not check it.
const QString kChave = QStringLiteral("ConciliarExtratos");
// Joins bank and account in every combo. banco() and conta() split on it, so a typed text without
// " / " yields two empty parts.
const QString kSeparador = QStringLiteral(" / ");
// TformExtratoConta refuses longer parts, and its banco()/conta() also cut each part to this
// length.
const int kTamanhoConta = 40; // EXTRATO_LINHAS.EL_BANCO and EL_CONTA
// Always the first item of cbContaBancaria. banco() and conta() give empty strings for it, and the
// account loops start at index 1 to skip it.
const QString kTodas = QStringLiteral("Todas as contas");

// The most fields a record of the sample has: one means it is no table at all.
int colunas(const QVector<QStringList> &amostra)
{
    // Example: a sample with records of 3, 5 and 4 fields gives 5; an empty sample gives 0.
    int n = 0;
    for (const QStringList &l : amostra)
        n = std::max(n, int(l.size()));
    return n;
}

QString moeda(TDinheiro v) { return funcaoMoeda::valorParaMoedaExibicao(v); }

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QComboBox *combo(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}
} // namespace

TformModuloConciliacao::TformModuloConciliacao(const TSessao &sessao, QWidget *pai) : QDialog(pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloConciliacao"));
    setWindowTitle(QStringLiteral(".:: Conciliação Bancária ::."));
    auto *v = new QVBoxLayout(this);

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Conta bancária:"), this));
    cbContaBancaria = combo(this, "cbContaBancaria");
    cbContaBancaria->setEditable(true);
    cbContaBancaria->setMinimumWidth(220);
    cbContaBancaria->setToolTip(QStringLiteral("Banco / conta. Um arquivo CSV não diz a conta: escolha ou digite-a antes de importar."));
    filtro->addWidget(cbContaBancaria);
    filtro->addWidget(new QLabel(QStringLiteral("De:"), this));
    // The default period runs from one month ago to today.
    edInicio = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    edInicio->setObjectName(QStringLiteral("edInicio"));
    edInicio->setCalendarPopup(true);
    edInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    filtro->addWidget(edInicio);
    filtro->addWidget(new QLabel(QStringLiteral("Até:"), this));
    edFim = new QDateEdit(QDate::currentDate(), this);
    edFim->setObjectName(QStringLiteral("edFim"));
    edFim->setCalendarPopup(true);
    edFim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    filtro->addWidget(edFim);
    bntFiltrar = botao(this, "bntFiltrar", QStringLiteral("Filtrar"));
    filtro->addWidget(bntFiltrar);
    filtro->addStretch();
    bntImportar = botao(this, "bntImportar", QStringLiteral("Importar Extrato..."));
    filtro->addWidget(bntImportar);
    v->addLayout(filtro);

    // The header labels below must stay in the order that ColValor and ColSituacao index when
    // atualizar() styles cells.
    ExibeDados = new QTableWidget(0, NumColunas, this);
    ExibeDados->setObjectName(QStringLiteral("ExibeDados"));
    ExibeDados->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Histórico"), QStringLiteral("Documento"),
                                           QStringLiteral("Valor"), QStringLiteral("Situação"),
                                           QStringLiteral("Conciliado com / Sugestão")});
    ExibeDados->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be chosen, so that conciliar, desfazer and excluir act on the whole
    // selection.
    ExibeDados->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ExibeDados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExibeDados->horizontalHeader()->setStretchLastSection(true);
    ExibeDados->verticalHeader()->hide();
    ExibeDados->setMinimumSize(900, 320);
    v->addWidget(ExibeDados);

    auto *acoes = new QHBoxLayout;
    acoes->addWidget(new QLabel(QStringLiteral("Conta do lançamento:"), this));
    edConta = combo(this, "edConta");
    edConta->setEditable(true);
    edConta->setMinimumWidth(200);
    acoes->addWidget(edConta);
    bntCriarLancamento = botao(this, "bntCriarLancamento", QStringLiteral("Criar Lançamento"));
    acoes->addWidget(bntCriarLancamento);
    acoes->addStretch();
    bntConciliar = botao(this, "bntConciliar", QStringLiteral("Conciliar"));
    bntConciliarManual = botao(this, "bntConciliarManual", QStringLiteral("Conciliar Manualmente..."));
    bntDesfazer = botao(this, "bntDesfazer", QStringLiteral("Desfazer"));
    bntExcluirLinhas = botao(this, "bntExcluirLinhas", QStringLiteral("Excluir Linhas"));
    bntExcluirImportacao = botao(this, "bntExcluirImportacao", QStringLiteral("Excluir Importação"));
    acoes->addWidget(bntConciliar);
    acoes->addWidget(bntConciliarManual);
    acoes->addWidget(bntDesfazer);
    acoes->addWidget(bntExcluirLinhas);
    acoes->addWidget(bntExcluirImportacao);
    v->addLayout(acoes);

    auto *saldos = new QGridLayout;
    const auto rotulo = [this](const char *nome) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lbSaldoExtrato = rotulo("lbSaldoExtrato");
    lbSaldoCaixa = rotulo("lbSaldoCaixa");
    lbDiferenca = rotulo("lbDiferenca");
    lbExplicacao = rotulo("lbExplicacao");
    lbExplicacao->setWordWrap(true);
    saldos->addWidget(lbSaldoExtrato, 0, 0);
    saldos->addWidget(lbSaldoCaixa, 0, 1);
    saldos->addWidget(lbDiferenca, 0, 2);
    saldos->addWidget(lbExplicacao, 1, 0, 1, 3);
    v->addLayout(saldos);

    auto *fim = new QHBoxLayout;
    fim->addStretch();
    bntImprimir = botao(this, "bntImprimir", QStringLiteral("Imprimir"));
    bntFechar = botao(this, "bntFechar", QStringLiteral("Fechar"));
    fim->addWidget(bntImprimir);
    fim->addWidget(bntFechar);
    v->addLayout(fim);

    connect(bntFiltrar, &QPushButton::clicked, this, &TformModuloConciliacao::bntFiltrarClick);
    connect(bntImportar, &QPushButton::clicked, this, &TformModuloConciliacao::bntImportarClick);
    connect(bntConciliar, &QPushButton::clicked, this, &TformModuloConciliacao::bntConciliarClick);
    connect(bntConciliarManual, &QPushButton::clicked, this, &TformModuloConciliacao::bntConciliarManualClick);
    connect(bntCriarLancamento, &QPushButton::clicked, this, &TformModuloConciliacao::bntCriarLancamentoClick);
    connect(bntDesfazer, &QPushButton::clicked, this, &TformModuloConciliacao::bntDesfazerClick);
    connect(bntExcluirLinhas, &QPushButton::clicked, this, &TformModuloConciliacao::bntExcluirLinhasClick);
    connect(bntExcluirImportacao, &QPushButton::clicked, this, &TformModuloConciliacao::bntExcluirImportacaoClick);
    connect(bntImprimir, &QPushButton::clicked, this, &TformModuloConciliacao::bntImprimirClick);
    connect(bntFechar, &QPushButton::clicked, this, &QWidget::close);
    // Choosing a single pending line proposes the cash account remembered for its description.
    connect(ExibeDados, &QTableWidget::itemSelectionChanged, this, &TformModuloConciliacao::linhaEscolhida);

    // The accounts statements came for, and the cash accounts a line can be posted to.
    cbContaBancaria->addItem(kTodas);
    try {
        // contasBancarias gives "bank|account" texts; the '|' is shown as kSeparador so that
        // banco() and conta() can split it back.
        for (const QString &c : contasBancarias(m_sessao))
            cbContaBancaria->addItem(QString(c).replace(QLatin1Char('|'), kSeparador));
        TDataSet q(formBanco->Banco(), QStringLiteral("qConciliacaoContas"));
        uListaContas::abrir(&q, QStringLiteral("CAIXA"), QStringLiteral("CAIXA_CONTA"));
        // Cash accounts already used in the cash book fill edConta; blank names are skipped.
        for (q.first(); !q.eof(); q.next())
            if (!q.fieldTexto(QStringLiteral("CAIXA_CONTA")).trimmed().isEmpty())
                edConta->addItem(q.fieldTexto(QStringLiteral("CAIXA_CONTA")).trimmed());
        q.close();
    } catch (const EBancoErro &) {
        // The lists stay as far as they were filled; any account can be typed.
    }
    // A count of 2 means exactly one bank account besides kTodas, so that account is selected from
    // the start.
    if (cbContaBancaria->count() == 2)
        cbContaBancaria->setCurrentIndex(1);
    // edConta starts empty, so no account is proposed until linhaEscolhida finds a remembered one.
    edConta->setEditText(QString());
    atualizar();
}

QString TformModuloConciliacao::banco() const
{
    // Example: "341 / 1234-5" gives "341" here and "1234-5" from conta(). kTodas or a text without
    // the separator gives an empty string in both.
    const QString t = cbContaBancaria->currentText().trimmed();
    const int i = t.indexOf(kSeparador);
    return t == kTodas || i < 0 ? QString() : t.left(i).trimmed();
}

QString TformModuloConciliacao::conta() const
{
    const QString t = cbContaBancaria->currentText().trimmed();
    const int i = t.indexOf(kSeparador);
    return t == kTodas || i < 0 ? QString() : t.mid(i + kSeparador.size()).trimmed();
}

void TformModuloConciliacao::atualizar()
{
    try {
        // On a database error the list is emptied, so the grid shows nothing rather than rows that
        // no longer match the filter.
        m_linhas = linhas(m_sessao, edInicio->date(), edFim->date(), banco(), conta(), uConfiguracoes::diasConciliacao());
    } catch (const EBancoErro &e) {
        m_linhas.clear();
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao ler as linhas do extrato.") + mensagem::dadosTecnicos(e.mensagem()));
    }
    // Selection is cleared before rows are replaced, because row numbers now refer to the new
    // m_linhas.
    ExibeDados->clearSelection();
    ExibeDados->setRowCount(m_linhas.size());
    for (int i = 0; i < m_linhas.size(); ++i) {
        const TLinha &l = m_linhas.at(i);
        // The text order matches the grid's column order, one entry per column up to NumColunas.
        const QStringList textos{l.data.toString(QStringLiteral("dd/MM/yyyy")), l.descricao, l.documento, moeda(l.valor),
                                 textoSituacao(l.situacao), l.ligacao};
        for (int c = 0; c < NumColunas; ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            if (c == ColValor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Status colours: green for conciliated, blue for suggested, grey for ignored, red for
            // every other status.
            if (c == ColSituacao)
                item->setForeground(l.situacao == Situacao::Conciliado ? QColor(0, 110, 0)
                                    : l.situacao == Situacao::Sugerido ? QColor(0, 60, 160)
                                    : l.situacao == Situacao::Ignorada ? QColor(110, 110, 110)
                                                                       : QColor(170, 0, 0));
            ExibeDados->setItem(i, c, item);
        }
    }
    ExibeDados->resizeColumnsToContents();
    mostrarSaldos();
    QStringList voltaram;
    try {
        // A read error here is ignored. The notice lists at most 15 lines; for example, 20 lines
        // show 15 names and "... e mais 5."
        voltaram = desligadas(m_sessao);
    } catch (const EBancoErro &) {
    }
    if (!voltaram.isEmpty())
        mensagem::informacao(kTitulo, QStringLiteral("O lançamento do caixa destas linhas foi alterado ou excluído depois da "
                                                     "conciliação; elas voltaram a \"Pendente\":\n")
                                          + voltaram.mid(0, 15).join(QLatin1Char('\n'))
                                          + (voltaram.size() > 15 ? QStringLiteral("\n... e mais %1.").arg(voltaram.size() - 15) : QString()));
}

void TformModuloConciliacao::mostrarSaldos()
{
    TSaldos s;
    // Balances are read only when a specific bank is chosen. With kTodas, or when the read fails,
    // a default TSaldos is shown, and textos is told whether an account was chosen.
    if (!banco().isEmpty()) {
        try {
            s = saldos(banco(), conta(), m_sessao);
        } catch (const EBancoErro &) {
            s = TSaldos();
        }
    }
    const TTextosSaldos t = textos(s, !banco().isEmpty());
    lbSaldoExtrato->setText(t.extrato);
    lbSaldoCaixa->setText(t.caixa);
    lbDiferenca->setText(t.diferenca);
    lbExplicacao->setText(t.explicacao);
}

QVector<int> TformModuloConciliacao::selecionadas() const
{
    // Returns row numbers in ascending order, whatever order the user selected them in. They are
    // indexes into m_linhas.
    QVector<int> r;
    for (const QModelIndex &i : ExibeDados->selectionModel()->selectedRows())
        r.append(i.row());
    std::sort(r.begin(), r.end());
    return r;
}

void TformModuloConciliacao::linhaEscolhida()
{
    const QVector<int> s = selecionadas();
    // Acts only on a single pending line. edConta is left as it is when nothing is remembered or
    // the read fails.
    if (s.size() != 1)
        return;
    const TLinha &l = m_linhas.at(s.first());
    if (l.situacao != Situacao::Pendente)
        return;
    try {
        const QString lembrada = contaLembrada(l.descricao, m_sessao);
        if (!lembrada.isEmpty())
            edConta->setEditText(lembrada);
    } catch (const EBancoErro &) {
    }
}

void TformModuloConciliacao::bntFiltrarClick()
{
    // A reversed period is refused before anything is read, so the grid keeps its previous lines.
    if (edInicio->date() > edFim->date()) {
        mensagem::aviso(kTitulo, QStringLiteral("A data inicial deve ser anterior ou igual à data final."));
        return;
    }
    atualizar();
}

bool TformModuloConciliacao::lerExtrato(const QByteArray &dados, QVector<TExtrato> *e)
{
    // OFX is read directly. For other files, reconhecer either finds a known header and gives its
    // map, or flags an unknown table; in every other case r keeps what reconhecer wrote into it,
    // and the !r.ok check below reports it.
    TLeituraExtrato r;
    if (uExtrato::pareceOfx(dados)) {
        r = uExtrato::ler(dados);
    } else {
        uLeitorCsv::TMapaCsv mapa;
        bool desconhecido = false;
        if (uLeitorCsv::reconhecer(dados, &mapa, &r, &desconhecido)) {
            r = uLeitorCsv::ler(dados, mapa, QString(), QString());
        } else if (desconhecido) {
            // A table with no header the program knows: the columns remembered for it, or asked.
            const QChar separador = uLeitorCsv::separadorProvavel(dados);
            const QVector<QStringList> amostra = uLeitorCsv::amostra(dados, separador);
            // A sample with fewer than two columns is not offered for mapping; r stays as
            // reconhecer left it.
            if (colunas(amostra) >= 2) {
                const QString chave = uConciliacao::chaveLayout(uLeitorCsv::cabecalho(dados));
                QString lembrado;
                try {
                    lembrado = layoutLembrado(chave, m_sessao);
                } catch (const EBancoErro &) {
                }
                // When no usable layout is remembered for this header (including when reading it
                // failed), the user maps the columns; cancelling aborts the import.
                if (!uLeitorCsv::deTexto(lembrado, &mapa)) {
                    TformExtratoColunas f(amostra, this);
                    if (executarModal(&f) != QDialog::Accepted)
                        return false;
                    mapa = f.mapa();
                    // The dialog does not ask for the separator, so the detected one is put into
                    // the map.
                    mapa.separador = separador;
                }
                r = uLeitorCsv::ler(dados, mapa, QString(), QString());
                // The layout is stored only after a successful read with it, so a map that fails
                // is asked for again next time.
                if (r.ok) {
                    try {
                        lembrarLayout(chave, uLeitorCsv::paraTexto(mapa), m_sessao);
                    } catch (const EBancoErro &) {
                        // Only the layout is not remembered; the statement reads.
                    }
                }
            }
        }
    }
    if (!r.ok) {
        mensagem::erro(kTitulo, QStringLiteral("O arquivo não pôde ser lido e nada foi importado.\n\n") + r.erro);
        return false;
    }
    *e = r.contas();
    // Kept so that the summary after importing can list the lines the reader left out.
    m_avisos = r.avisos;
    // A CSV does not say its account: asked every time (a bank writes the same header for all its
    // accounts), offering the one this layout came for last.
    if (!uExtrato::pareceOfx(dados)) {
        // The "conta:" prefix keeps the account remembered for a header apart from the column
        // layout stored under the same header.
        const QString chave = uConciliacao::chaveLayout(QStringLiteral("conta:") + uLeitorCsv::cabecalho(dados));
        QString lembrada;
        try {
            lembrada = layoutLembrado(chave, m_sessao);
        } catch (const EBancoErro &) {
        }
        QStringList contas;
        // Starts at 1 to leave out kTodas.
        for (int i = 1; i < cbContaBancaria->count(); ++i)
            contas << cbContaBancaria->itemText(i);
        // Proposed account, in order of preference: the one remembered for this header, then the
        // account currently filtered, then nothing.
        TformExtratoConta f(contas, !lembrada.isEmpty() ? lembrada : banco().isEmpty() ? QString() : banco() + kSeparador + conta(), this);
        if (executarModal(&f) != QDialog::Accepted)
            return false;
        // The chosen account is written on the first statement and copied onto each of its lines.
        TExtrato &x = (*e)[0];
        x.banco = f.banco();
        x.conta = f.conta();
        for (TLinhaExtrato &l : x.linhas) {
            l.banco = x.banco;
            l.conta = x.conta;
        }
        try {
            lembrarLayout(chave, x.banco + kSeparador + x.conta, m_sessao);
        } catch (const EBancoErro &) {
            // Only the account is not remembered; the statement imports.
        }
    }
    return true;
}

void TformModuloConciliacao::bntImportarClick()
{
    if (!uPermissoes::verificar(m_sessao, kChave, kTitulo))
        return;
    const QString arquivo = ambiente::arquivoAbrir(this, QStringLiteral("Importar Extrato Bancário"), QString(),
                                                   QStringLiteral("Extratos bancários (*.ofx *.OFX *.csv *.CSV *.txt *.TXT);;"
                                                                  "Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    QByteArray dados;
    QString erroArquivo;
    // The file is read before any parsing, and a read failure stops here.
    if (!uExtrato::lerArquivoBytes(arquivo, &dados, &erroArquivo)) {
        mensagem::erro(kTitulo, QStringLiteral("O arquivo não pôde ser lido e nada foi importado.\n\n") + erroArquivo);
        return;
    }
    QVector<TExtrato> contas;
    if (!lerExtrato(dados, &contas))
        return;
    // A long import shows how far it went and can be stopped; a short one shows nothing.
    QProgressDialog progresso(QStringLiteral("Importando o extrato..."), QStringLiteral("Cancelar"), 0, 1, this);
    progresso.setObjectName(QStringLiteral("progressoImportacao"));
    progresso.setWindowTitle(kTitulo);
    progresso.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the import is still running after 500 ms.
    progresso.setMinimumDuration(500);
    // Without this, reaching the maximum would reset the dialog before the loop is done with it.
    progresso.setAutoReset(false);
    progresso.setValue(0);
    const TImportacao r = importar(contas, arquivo, m_sessao, [&progresso](int feitas, int total) {
        progresso.setMaximum(std::max(1, total));
        progresso.setValue(feitas);
        return !progresso.wasCanceled();
    });
    progresso.close();
    // A cancelled import is shown as a warning and any other failure as an error. In both cases
    // the filter and grid are left untouched.
    if (!r.ok) {
        if (r.cancelada)
            mensagem::aviso(kTitulo, r.erro);
        else
            mensagem::erro(kTitulo, r.erro);
        return;
    }
    // Show the statement just read: its account (all of them when it carries several) and its period.
    for (const TExtrato &c : contas) {
        const QString texto = c.banco.trimmed() + kSeparador + c.conta.trimmed();
        if (cbContaBancaria->findText(texto) < 0)
            cbContaBancaria->addItem(texto);
    }
    cbContaBancaria->setCurrentText(contas.size() > 1 ? kTodas : contas.first().banco.trimmed() + kSeparador + contas.first().conta.trimmed());
    QDate de, ate;
    // Finds the earliest and latest line dates across every imported statement.
    for (const TExtrato &c : contas)
        for (const TLinhaExtrato &l : c.linhas) {
            if (!de.isValid() || l.data < de)
                de = l.data;
            if (!ate.isValid() || l.data > ate)
                ate = l.data;
        }
    // The period is only widened. Example: a filter of 1 to 31 May and lines from 20 April to 10
    // May becomes 20 April to 31 May.
    if (de.isValid()) {
        edInicio->setDate(std::min(de, edInicio->date()));
        edFim->setDate(std::max(ate, edFim->date()));
    }
    // The grid is refreshed before the summary appears, so the imported lines are already visible
    // behind it.
    atualizar();
    mensagem::informacao(kTitulo, resumoImportacao(r, m_avisos));
}

// Every line of the file is accounted for: new, already imported (each named), or left out
// by the reader (a balance or total line, named).
QString TformModuloConciliacao::resumoImportacao(const TImportacao &r, const QStringList &avisos)
{
    // Example: lidas 10 and novas 7 reads "10 linhas no arquivo, 7 novas, 3 já importadas antes".
    QString t = QStringLiteral("Extrato importado: %1 linhas no arquivo, %2 novas").arg(r.lidas).arg(r.novas);
    if (r.lidas > r.novas)
        t += QStringLiteral(", %1 já importadas antes (mantidas como estavam)").arg(r.lidas - r.novas);
    t += QLatin1Char('.');
    if (r.ignoradas > 0)
        t += QStringLiteral("\n%1 linha(s) de R$ 0,00 marcada(s) como \"Ignorada\".").arg(r.ignoradas);
    // Each list is skipped when empty and shows at most 15 items, followed by a count of the rest.
    const auto lista = [&t](const QString &titulo, const QStringList &itens) {
        if (itens.isEmpty())
            return;
        const int mostrar = 15;
        t += QStringLiteral("\n\n") + titulo;
        for (int i = 0; i < itens.size() && i < mostrar; ++i)
            t += QStringLiteral("\n") + itens.at(i);
        if (itens.size() > mostrar)
            t += QStringLiteral("\n... e mais %1.").arg(itens.size() - mostrar);
    };
    lista(QStringLiteral("Já importadas:"), r.conhecidas);
    lista(QStringLiteral("Guardadas com a descrição cortada em 255 caracteres (ou o documento em 40):"), r.cortadas);
    lista(QStringLiteral("Linhas do arquivo que não são lançamentos:"), avisos);
    return t;
}

void TformModuloConciliacao::bntExcluirLinhasClick()
{
    if (!uPermissoes::verificar(m_sessao, kChave, kTitulo))
        return;
    QVector<qlonglong> codigos;
    // Lines are deleted by their database code, taken from m_linhas through the selected rows.
    for (int i : selecionadas())
        codigos.append(m_linhas.at(i).codigo);
    if (codigos.isEmpty()) {
        mensagem::aviso(kTitulo, QStringLiteral("Escolha as linhas do extrato a excluir."));
        return;
    }
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Excluir %1 linha(s) do extrato? Elas voltam se o arquivo for importado de novo.")
                                         .arg(codigos.size())))
        return;
    // A failure is reported, but the grid is refreshed either way, so it shows what was actually
    // deleted.
    const TResultado r = excluirLinhas(codigos, m_sessao);
    if (!r.ok)
        erroResultado(QStringLiteral("Erro ao excluir as linhas."), r);
    atualizar();
}

void TformModuloConciliacao::bntExcluirImportacaoClick()
{
    if (!uPermissoes::verificar(m_sessao, kChave, kTitulo))
        return;
    const QVector<int> s = selecionadas();
    if (s.isEmpty()) {
        mensagem::aviso(kTitulo, QStringLiteral("Escolha uma linha da importação a excluir."));
        return;
    }
    // The import to delete is the one of the first selected row; other selected rows play no part.
    const qlonglong extrato = m_linhas.at(s.first()).extrato;
    int linhas = 0;
    // The count covers only lines of that import within the current filter, as the question says;
    // the whole import is deleted.
    for (const TLinha &l : m_linhas)
        linhas += l.extrato == extrato;
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Excluir a importação nº %1 e as linhas que ela trouxe (%2 neste período)?")
                                         .arg(extrato)
                                         .arg(linhas)))
        return;
    const TResultado r = excluirImportacao(extrato, m_sessao);
    if (!r.ok)
        erroResultado(QStringLiteral("Erro ao excluir a importação."), r);
    atualizar();
}

void TformModuloConciliacao::erroResultado(const QString &acao, const TResultado &r)
{
    // A database error is shown as an error with technical details; otherwise r.recusa, the
    // refusal text, is shown as a warning.
    if (!r.erroBanco.isEmpty())
        mensagem::erro(globais::tituloMensagem(), acao + mensagem::dadosTecnicos(r.erroBanco));
    else
        mensagem::aviso(kTitulo, r.recusa);
}

void TformModuloConciliacao::bntConciliarClick()
{
    if (!uPermissoes::verificar(m_sessao, kChave, kTitulo))
        return;
    QVector<int> alvo = selecionadas();
    // With nothing selected, every suggested line is the target and the user confirms the count
    // and sum. A selection is acted on without that question.
    if (alvo.isEmpty()) {
        for (int i = 0; i < m_linhas.size(); ++i)
            if (m_linhas.at(i).situacao == Situacao::Sugerido)
                alvo.append(i);
        if (alvo.isEmpty()) {
            mensagem::aviso(kTitulo, QStringLiteral("Não há linhas com sugestão para conciliar."));
            return;
        }
        TDinheiro total;
        for (int i : alvo)
            total = total + m_linhas.at(i).valor;
        if (!mensagem::pergunta(kTitulo, QStringLiteral("Conciliar %1 linha(s) sugerida(s), somando %2?\nCada linha é ligada ao "
                                                        "lançamento ou baixa a parcela que aparece na coluna da sugestão.")
                                             .arg(alvo.size())
                                             .arg(moeda(total))))
            return;
    }
    // Settling an installment here asks what the receiving or paying window asks.
    for (int i : alvo) {
        // Permission is checked for every suggested line that settles a receivable or payable
        // before any change, so one refusal stops the whole batch.
        const TProposta::Tipo t = m_linhas.at(i).proposta.tipo;
        if (m_linhas.at(i).situacao == Situacao::Sugerido && (t == TProposta::Tipo::Receber || t == TProposta::Tipo::Pagar)
            && !uPermissoes::verificar(m_sessao, (t == TProposta::Tipo::Receber ? contaReceber() : contaPagar()).chaveQuitar, kTitulo))
            return;
    }
    int feitas = 0;
    for (int i : alvo) {
        const TLinha &l = m_linhas.at(i);
        // Selected lines that are not suggested are skipped.
        if (l.situacao != Situacao::Sugerido)
            continue;
        const TResultado r = conciliar(l, m_sessao);
        // Stops at the first failure; lines reconciled before it stay reconciled.
        if (!r.ok) {
            erroResultado(QStringLiteral("Erro ao conciliar a linha de %1.").arg(l.data.toString(QStringLiteral("dd/MM/yyyy"))), r);
            break;
        }
        ++feitas;
    }
    atualizar();
    // Shown when a selection held no suggested line, or when the first attempt failed.
    if (feitas == 0 && !alvo.isEmpty())
        mensagem::aviso(kTitulo, QStringLiteral("Nenhuma linha foi conciliada: escolha linhas com sugestão."));
}

void TformModuloConciliacao::bntConciliarManualClick()
{
    if (!uPermissoes::verificar(m_sessao, kChave, kTitulo))
        return;
    const QVector<int> s = selecionadas();
    // Requires exactly one line that is neither conciliated nor of zero value.
    if (s.size() != 1 || m_linhas.at(s.first()).situacao == Situacao::Conciliado || m_linhas.at(s.first()).valor.isZero()) {
        mensagem::aviso(kTitulo, QStringLiteral("Escolha uma linha não conciliada, de valor diferente de zero, para conciliar "
                                                "manualmente."));
        return;
    }
    // A copy of the line is handed to the dialog and used after it closes.
    const TLinha l = m_linhas.at(s.first());
    TformConciliarManual f(l, m_sessao, this);
    if (executarModal(&f) != QDialog::Accepted)
        return;
    TResultado r;
    // The Lancamento option links the chosen cash entry. The other option settles the chosen
    // installments, which needs the paying permission for a negative line and the receiving
    // permission otherwise.
    if (f.cbTipo->currentIndex() == TformConciliarManual::Lancamento) {
        r = ligarLancamento(l, f.caixa(), m_sessao);
    } else {
        // Settling installments here asks what the receiving or paying window asks.
        if (!uPermissoes::verificar(m_sessao, (l.valor.negativo() ? contaPagar() : contaReceber()).chaveQuitar, kTitulo))
            return;
        r = quitarParcelas(l, f.parcelas(), f.falta(), m_sessao);
    }
    if (!r.ok)
        erroResultado(QStringLiteral("Erro ao conciliar a linha de %1.").arg(l.data.toString(QStringLiteral("dd/MM/yyyy"))), r);
    atualizar();
}

void TformModuloConciliacao::bntCriarLancamentoClick()
{
    // Creating an entry needs both the reconciliation key and the right to add cash values.
    if (!uPermissoes::verificar(m_sessao, kChave, kTitulo) || !uPermissoes::verificar(m_sessao, QStringLiteral("AdicionarEditarValoresNoCaixa"), kTitulo))
        return;
    const QVector<int> s = selecionadas();
    if (s.size() != 1 || m_linhas.at(s.first()).situacao == Situacao::Conciliado) {
        mensagem::aviso(kTitulo, QStringLiteral("Escolha uma linha não conciliada para criar o lançamento."));
        return;
    }
    const TLinha l = m_linhas.at(s.first());
    // The cash account comes from edConta, as typed or proposed by linhaEscolhida.
    const QString contaCaixa = edConta->currentText().trimmed();
    if (contaCaixa.isEmpty()) {
        mensagem::aviso(kTitulo, QStringLiteral("Informe a conta do lançamento."));
        edConta->setFocus();
        return;
    }
    // The question shows the absolute value. Example: a line of -150 is asked as an exit ("a
    // saída") of 150.
    if (!mensagem::pergunta(kTitulo, QStringLiteral("Lançar no caixa %1 de %2 na conta \"%3\"?")
                                         .arg(l.valor.positivo() ? QStringLiteral("a entrada") : QStringLiteral("a saída"),
                                              moeda(l.valor.positivo() ? l.valor : -l.valor), contaCaixa)))
        return;
    const TResultado r = criarLancamento(l, contaCaixa, m_sessao);
    if (!r.ok)
        erroResultado(QStringLiteral("Erro ao criar o lançamento."), r);
    atualizar();
}

void TformModuloConciliacao::bntDesfazerClick()
{
    if (!uPermissoes::verificar(m_sessao, kChave, kTitulo))
        return;
    QVector<int> alvo;
    // Only conciliated lines among the selection are undone; the rest are ignored.
    for (int i : selecionadas())
        if (m_linhas.at(i).situacao == Situacao::Conciliado)
            alvo.append(i);
    if (alvo.isEmpty()) {
        mensagem::aviso(kTitulo, QStringLiteral("Escolha as linhas conciliadas a desfazer."));
        return;
    }
    // If any target had its entry created by reconciliation, undoing deletes cash records, so the
    // delete permission is required and the question warns about it.
    bool criadas = false;
    for (int i : alvo)
        criadas = criadas || m_linhas.at(i).criadoAqui;
    if (criadas && !uPermissoes::verificar(m_sessao, QStringLiteral("ApagarMovimentacoesDoCaixa"), kTitulo))
        return;
    if (!mensagem::pergunta(kTitulo, criadas ? QStringLiteral("Desfazer a conciliação de %1 linha(s)? Os lançamentos e as baixas "
                                                              "feitos pela conciliação serão excluídos do caixa.")
                                                   .arg(alvo.size())
                                             : QStringLiteral("Desfazer a conciliação de %1 linha(s)?").arg(alvo.size())))
        return;
    // Stops at the first failure; lines undone before it stay undone.
    for (int i : alvo) {
        const TResultado r = desfazer(m_linhas.at(i), m_sessao);
        if (!r.ok) {
            erroResultado(QStringLiteral("Erro ao desfazer a conciliação."), r);
            break;
        }
    }
    atualizar();
}

void TformModuloConciliacao::bntImprimirClick()
{
    // The report gets the period and account. Both bank and account are empty when kTodas is
    // selected.
    QVariantMap chave;
    chave.insert(QStringLiteral("de"), edInicio->date());
    chave.insert(QStringLiteral("ate"), edFim->date());
    chave.insert(QStringLiteral("banco"), banco());
    chave.insert(QStringLiteral("conta"), conta());
    uImpressao::imprimir(uImpressao::Relatorio::Conciliacao, this, m_sessao, nullptr, chave);
}

TformExtratoConta::TformExtratoConta(const QStringList &contas, const QString &proposta, QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formExtratoConta"));
    setWindowTitle(QStringLiteral("Conta do Extrato"));
    auto *v = new QVBoxLayout(this);
    auto *explica = new QLabel(QStringLiteral("Um arquivo CSV não diz de que conta é o extrato. Escolha ou digite a conta "
                                              "bancária (banco / conta)."),
                               this);
    explica->setWordWrap(true);
    v->addWidget(explica);
    cbConta = combo(this, "cbConta");
    cbConta->setEditable(true);
    cbConta->addItems(contas);
    // The proposal goes into the edit text, so it can be kept, replaced by a listed account or
    // typed over.
    cbConta->setEditText(proposta);
    v->addWidget(cbConta);
    auto *h = new QHBoxLayout;
    h->addStretch();
    bntOK = botao(this, "bntOK", QStringLiteral("OK"));
    bntCancelar = botao(this, "bntCancelar", QStringLiteral("Cancelar"));
    h->addWidget(bntOK);
    h->addWidget(bntCancelar);
    v->addLayout(h);
    connect(bntOK, &QPushButton::clicked, this, [this] {
        // Example of a valid entry: "341 / 1234-5". Both parts must be non-empty, which also means
        // the separator was found.
        if (banco().isEmpty() || conta().isEmpty()) {
            mensagem::aviso(windowTitle(), QStringLiteral("Informe a conta como banco / conta, por exemplo 341 / 1234-5."));
            return;
        }
        // The columns hold 40 characters each: refused here rather than cut unseen.
        const QString t = cbConta->currentText().trimmed();
        const int i = t.indexOf(kSeparador);
        // i is valid here because the empty-part check above already refused texts without the
        // separator.
        const int tamBanco = t.left(i).trimmed().size(), tamConta = t.mid(i + kSeparador.size()).trimmed().size();
        // The message names the bank when the bank is too long, otherwise the account, and reports
        // the longer of the two lengths.
        if (tamBanco > kTamanhoConta || tamConta > kTamanhoConta) {
            mensagem::aviso(windowTitle(), QStringLiteral("O %1 digitado tem %2 caracteres; o programa guarda até %3.")
                                               .arg(tamBanco > kTamanhoConta ? QStringLiteral("banco") : QStringLiteral("número da conta"))
                                               .arg(qMax(tamBanco, tamConta))
                                               .arg(kTamanhoConta));
            return;
        }
        accept();
    });
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TformExtratoConta::banco() const
{
    const QString t = cbConta->currentText().trimmed();
    const int i = t.indexOf(kSeparador);
    // Returns an empty string when there is no separator. Each part is trimmed and cut to
    // kTamanhoConta.
    return i < 0 ? QString() : t.left(i).trimmed().left(kTamanhoConta);
}

QString TformExtratoConta::conta() const
{
    const QString t = cbConta->currentText().trimmed();
    const int i = t.indexOf(kSeparador);
    return i < 0 ? QString() : t.mid(i + kSeparador.size()).trimmed().left(kTamanhoConta);
}

TformExtratoColunas::TformExtratoColunas(const QVector<QStringList> &amostra, QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("formExtratoColunas"));
    setWindowTitle(QStringLiteral("Colunas do Extrato"));
    auto *v = new QVBoxLayout(this);
    auto *explica = new QLabel(QStringLiteral("O programa não reconheceu o cabeçalho deste arquivo. Indique qual coluna tem "
                                              "cada informação; o programa lembrará para os próximos arquivos iguais."),
                               this);
    explica->setWordWrap(true);
    v->addWidget(explica);
    // The grid is as wide as the widest sample record; shorter records leave their last cells
    // empty.
    const int colunas = ::colunas(amostra);
    auto *grade = new QTableWidget(amostra.size(), colunas, this);
    grade->setObjectName(QStringLiteral("gradeAmostra"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titulos;
    for (int c = 0; c < colunas; ++c)
        titulos << QStringLiteral("Coluna %1").arg(c + 1);
    grade->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < amostra.size(); ++i)
        for (int c = 0; c < amostra.at(i).size(); ++c)
            grade->setItem(i, c, new QTableWidgetItem(amostra.at(i).at(c)));
    grade->setMinimumHeight(160);
    v->addWidget(grade);
    auto *form = new QFormLayout;
    edIgnorar = new QSpinBox(this);
    edIgnorar->setObjectName(QStringLiteral("edIgnorar"));
    // The number of lines to skip ranges from 0 up to the size of the sample.
    edIgnorar->setRange(0, std::max(0, int(amostra.size())));
    form->addRow(QStringLiteral("Linhas antes dos lançamentos:"), edIgnorar);
    // Every column choice starts with "(nenhuma)" carrying -1, then one entry per column carrying
    // its zero-based index. Example: choosing "Coluna 3" stores 2.
    const auto escolha = [&](const char *nome, const QString &rotulo) {
        QComboBox *c = combo(this, nome);
        c->addItem(QStringLiteral("(nenhuma)"), -1);
        for (int i = 0; i < colunas; ++i)
            c->addItem(titulos.at(i), i);
        form->addRow(rotulo, c);
        return c;
    };
    cbData = escolha("cbData", QStringLiteral("Data:"));
    cbHistorico = escolha("cbHistorico", QStringLiteral("Histórico:"));
    cbDocumento = escolha("cbDocumento", QStringLiteral("Documento:"));
    cbValor = escolha("cbValor", QStringLiteral("Valor:"));
    cbDebito = escolha("cbDebito", QStringLiteral("Débito:"));
    cbCredito = escolha("cbCredito", QStringLiteral("Crédito:"));
    cbDC = escolha("cbDC", QStringLiteral("D/C:"));
    v->addLayout(form);
    auto *h = new QHBoxLayout;
    h->addStretch();
    bntOK = botao(this, "bntOK", QStringLiteral("OK"));
    bntCancelar = botao(this, "bntCancelar", QStringLiteral("Cancelar"));
    h->addWidget(bntOK);
    h->addWidget(bntCancelar);
    v->addLayout(h);
    connect(bntOK, &QPushButton::clicked, this, [this] {
        const uLeitorCsv::TMapaCsv m = mapa();
        // Requires the date column plus at least one of value, debit or credit.
        if (m.data < 0 || (m.valor < 0 && m.debito < 0 && m.credito < 0)) {
            mensagem::aviso(windowTitle(), QStringLiteral("Indique ao menos a coluna da data e a do valor (ou as de débito e crédito)."));
            return;
        }
        accept();
    });
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The separator is not set here; lerExtrato fills it from the detected one.
uLeitorCsv::TMapaCsv TformExtratoColunas::mapa() const
{
    uLeitorCsv::TMapaCsv m;
    m.linhasIgnoradas = edIgnorar->value();
    m.data = cbData->currentData().toInt();
    m.descricao = cbHistorico->currentData().toInt();
    m.documento = cbDocumento->currentData().toInt();
    m.valor = cbValor->currentData().toInt();
    m.debito = cbDebito->currentData().toInt();
    m.credito = cbCredito->currentData().toInt();
    m.dc = cbDC->currentData().toInt();
    return m;
}

TQ_REGISTRAR_LANCADOR("MenuConciliacao", [](QWidget *pai, const TSessao &sessao) {
    TformModuloConciliacao f(sessao, pai);
    executarModal(&f);
})

TformConciliarManual::TformConciliarManual(const TLinha &linha, const TSessao &sessao, QWidget *pai)
    : QDialog(pai), m_linha(linha), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formConciliarManual"));
    setWindowTitle(QStringLiteral("Conciliar Manualmente"));
    auto *v = new QVBoxLayout(this);
    lbLinha = new QLabel(QStringLiteral("Linha do extrato: %1  %2  %3")
                             .arg(linha.data.toString(QStringLiteral("dd/MM/yyyy")), moeda(linha.valor), linha.descricao.left(80)),
                         this);
    lbLinha->setObjectName(QStringLiteral("lbLinha"));
    v->addWidget(lbLinha);
    auto *tipo = new QHBoxLayout;
    tipo->addWidget(new QLabel(QStringLiteral("Conciliar com:"), this));
    cbTipo = combo(this, "cbTipo");
    // The second option says payable for a negative line and receivable otherwise; its index is
    // compared against Parcelas.
    cbTipo->addItems({QStringLiteral("Um lançamento do caixa"),
                      linha.valor.negativo() ? QStringLiteral("Parcelas a pagar") : QStringLiteral("Parcelas a receber")});
    tipo->addWidget(cbTipo);
    tipo->addStretch();
    v->addLayout(tipo);

    gradeCaixa = new QTableWidget(0, 5, this);
    gradeCaixa->setObjectName(QStringLiteral("gradeCaixa"));
    gradeCaixa->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Data"), QStringLiteral("Conta"),
                                           QStringLiteral("Documento"), QStringLiteral("Observações")});
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Documento ou nome:"), this));
    edFiltro = new QLineEdit(this);
    edFiltro->setObjectName(QStringLiteral("edFiltro"));
    busca->addWidget(edFiltro);
    bntPesquisar = botao(this, "bntPesquisar", QStringLiteral("Pesquisar"));
    busca->addWidget(bntPesquisar);
    gradeParcelas = new QTableWidget(0, 6, this);
    gradeParcelas->setObjectName(QStringLiteral("gradeParcelas"));
    gradeParcelas->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Documento"), QStringLiteral("Parcela"),
                                              linha.valor.negativo() ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"),
                                              QStringLiteral("Vencimento"), QStringLiteral("Em Aberto")});
    for (QTableWidget *g : {gradeCaixa, gradeParcelas}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->horizontalHeader()->setStretchLastSection(true);
        g->verticalHeader()->hide();
        g->setMinimumSize(720, 220);
    }
    // Only one cash entry can be linked, while several installments can be settled together.
    gradeCaixa->setSelectionMode(QAbstractItemView::SingleSelection);
    gradeParcelas->setSelectionMode(QAbstractItemView::MultiSelection);
    v->addWidget(gradeCaixa);
    v->addLayout(busca);
    v->addWidget(gradeParcelas);
    auto *dif = new QHBoxLayout;
    lbDiferenca = new QLabel(this);
    lbDiferenca->setObjectName(QStringLiteral("lbDiferenca"));
    lbDiferenca->setWordWrap(true);
    dif->addWidget(lbDiferenca, 1);
    cbFalta = combo(this, "cbFalta");
    cbFalta->addItems({QStringLiteral("Baixa parcial (o resto fica em aberto)"), QStringLiteral("Desconto (quita as parcelas)")});
    dif->addWidget(cbFalta);
    v->addLayout(dif);
    auto *h = new QHBoxLayout;
    h->addStretch();
    bntOK = botao(this, "bntOK", QStringLiteral("Conciliar"));
    bntCancelar = botao(this, "bntCancelar", QStringLiteral("Cancelar"));
    h->addWidget(bntOK);
    h->addWidget(bntCancelar);
    v->addLayout(h);

    // Switches which grid is shown and recomputes the difference text.
    connect(cbTipo, qOverload<int>(&QComboBox::currentIndexChanged), this, &TformConciliarManual::tipoEscolhido);
    connect(bntPesquisar, &QPushButton::clicked, this, &TformConciliarManual::pesquisar);
    connect(edFiltro, &QLineEdit::returnPressed, this, &TformConciliarManual::pesquisar);
    // The difference text follows every change of the installment selection.
    connect(gradeParcelas, &QTableWidget::itemSelectionChanged, this, &TformConciliarManual::mostrarDiferenca);
    connect(bntOK, &QPushButton::clicked, this, [this] {
        // On the cash option an entry must be selected (caixa() returns 0 when none is); on the
        // installment option at least one installment must be.
        if (cbTipo->currentIndex() == Lancamento ? caixa() == 0 : parcelas().isEmpty()) {
            mensagem::aviso(kTitulo, cbTipo->currentIndex() == Lancamento
                                         ? QStringLiteral("Escolha o lançamento do caixa desta linha.")
                                         : QStringLiteral("Escolha as parcelas que a linha quita."));
            return;
        }
        accept();
    });
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);

    try {
        // On a read error m_caixa stays empty, so the installment option is chosen below.
        m_caixa = lancamentosParaLigar(linha, sessao);
    } catch (const EBancoErro &e) {
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao ler os lançamentos do caixa.") + mensagem::dadosTecnicos(e.mensagem()));
    }
    gradeCaixa->setRowCount(m_caixa.size());
    for (int i = 0; i < m_caixa.size(); ++i) {
        const TCaixaLivre &c = m_caixa.at(i);
        const QStringList t{QString::number(c.codigo), c.data.toString(QStringLiteral("dd/MM/yyyy")), c.conta, c.documento, c.obs};
        for (int k = 0; k < t.size(); ++k)
            gradeCaixa->setItem(i, k, new QTableWidgetItem(t.at(k)));
    }
    gradeCaixa->resizeColumnsToContents();
    // Fills the installments once, with an empty filter.
    pesquisar();
    // No cash row with the line's movement: installments are what is left to match.
    cbTipo->setCurrentIndex(m_caixa.isEmpty() ? Parcelas : Lancamento);
    // Called directly because setting an index the combo already has emits no change signal.
    tipoEscolhido();
}

void TformConciliarManual::tipoEscolhido()
{
    // Shows either the cash grid or the installment grid with its search. The difference text is
    // then redrawn for the current choice.
    const bool parcelas = cbTipo->currentIndex() == Parcelas;
    gradeCaixa->setVisible(!parcelas);
    gradeParcelas->setVisible(parcelas);
    edFiltro->setVisible(parcelas);
    bntPesquisar->setVisible(parcelas);
    mostrarDiferenca();
}

void TformConciliarManual::pesquisar()
{
    try {
        // On a read error the list is emptied. The selection is cleared before rows are replaced,
        // so escolhido() never reads old row numbers.
        m_parcelas = parcelasAbertas(m_linha, edFiltro->text(), m_sessao);
    } catch (const EBancoErro &e) {
        m_parcelas.clear();
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Erro ao ler as parcelas em aberto.") + mensagem::dadosTecnicos(e.mensagem()));
    }
    gradeParcelas->clearSelection();
    gradeParcelas->setRowCount(m_parcelas.size());
    for (int i = 0; i < m_parcelas.size(); ++i) {
        const TParcelaAberta &p = m_parcelas.at(i);
        const QStringList t{QString::number(p.codigo), p.documento, p.parcela, p.nome,
                            p.vencimento.toString(QStringLiteral("dd/MM/yyyy")), moeda(p.aberto)};
        for (int k = 0; k < t.size(); ++k) {
            auto *item = new QTableWidgetItem(t.at(k));
            // Column 5 is "Em Aberto", the open amount.
            if (k == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gradeParcelas->setItem(i, k, item);
        }
    }
    gradeParcelas->resizeColumnsToContents();
    mostrarDiferenca();
}

TDinheiro TformConciliarManual::escolhido() const
{
    TDinheiro t;
    // Adds up the open amount of each selected installment.
    for (const QModelIndex &i : gradeParcelas->selectionModel()->selectedRows())
        t += m_parcelas.at(i.row()).aberto;
    return t;
}

void TformConciliarManual::mostrarDiferenca()
{
    // Compares absolute values, so payable and receivable lines follow the same rules.
    const TDinheiro valor = m_linha.valor.negativo() ? -m_linha.valor : m_linha.valor;
    const TDinheiro soma = escolhido();
    const bool parcelas = cbTipo->currentIndex() == Parcelas;
    // The shortfall choice shows only for installments whose open amounts add up to more than the
    // line's value.
    cbFalta->setVisible(parcelas && soma.positivo() && valor < soma);
    if (!parcelas) {
        lbDiferenca->setText(QStringLiteral("O lançamento escolhido é ligado à linha; nada é lançado no caixa."));
        return;
    }
    QString t = QStringLiteral("Em aberto nas parcelas escolhidas: %1. Valor da linha: %2.").arg(moeda(soma), moeda(valor));
    // Example: a line of 130 against 120 open posts 10 as interest; a line of 100 against 120
    // leaves 20 to be treated as a partial settlement or a discount.
    if (soma.positivo() && valor > soma)
        t += QStringLiteral(" A diferença de %1 será lançada como juros %2.")
                 .arg(moeda(valor - soma), m_linha.valor.negativo() ? QStringLiteral("pagos") : QStringLiteral("recebidos"));
    else if (soma.positivo() && valor < soma)
        t += QStringLiteral(" Faltam %1: escolha se é baixa parcial ou desconto.").arg(moeda(soma - valor));
    lbDiferenca->setText(t);
}

qlonglong TformConciliarManual::caixa() const
{
    const QModelIndexList s = gradeCaixa->selectionModel()->selectedRows();
    // 0 means no entry is selected; the OK check relies on that.
    return s.isEmpty() ? 0 : m_caixa.at(s.first().row()).codigo;
}

QVector<qlonglong> TformConciliarManual::parcelas() const
{
    QVector<qlonglong> r;
    for (const QModelIndex &i : gradeParcelas->selectionModel()->selectedRows())
        r.append(m_parcelas.at(i.row()).codigo);
    // Installment codes are returned in ascending order, whatever order they were selected in.
    std::sort(r.begin(), r.end());
    return r;
}

// Index 1 is the discount option; every other index means a partial settlement, in the item order
// set in the constructor.
Falta TformConciliarManual::falta() const { return cbFalta->currentIndex() == 1 ? Falta::Desconto : Falta::Parcial; }
