/*
 * Holds a hidden report component that prints the program's lists and documents. Each named data
 * source resolves to a window's dataset when one was handed in, and otherwise to the shared
 * database form's dataset. Every print clears the component, opens the company row, registers the
 * late-charge instruction, loads the design file and prepares a document, which is then shown in a
 * modal preview or exported to PDF. Menu entries reopen whole tables and print every row; window
 * prints map a source name to the window's rows in m_mostrados only for the duration of the call.
 * A static initializer registers the permission-gated menu launchers and the print handlers, and
 * relatorios() creates the form on first need.
 */
#include "documents/uModuloRelatorios.h"

#include "bank/uConciliacao.h"
#include "contas/uCaixaConsultas.h"
#include "contas/uConta.h"
#include "contas/uContaConsultas.h"
#include "contas/uFolha.h"
#include "contas/uReceberCalculos.h"
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uGlobais.h"
#include "core/uImpressao.h"
#include "core/uLancadores.h"
#include "core/uPermissoes.h"
#include "documents/uPix.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "platform/uRelatorioPreview.h"


// Global access to the form. Only the first instance constructed claims it, and the destructor
// releases it only if it still points at this instance.
TformModuloRelatorios *formModuloRelatorios = nullptr;

// Design paths are relative to the program folder; backslashes in them are turned into slashes
// when loading.
const QString TformModuloRelatorios::arqClientesLista = QStringLiteral("relatorios/modulo/ClientesLista.xml");
const QString TformModuloRelatorios::arqFornecedoresLista = QStringLiteral("relatorios/modulo/FornecedoresLista.xml");
const QString TformModuloRelatorios::arqFuncionariosLista = QStringLiteral("relatorios/modulo/FuncionariosLista.xml");
const QString TformModuloRelatorios::arqContasReceber = QStringLiteral("relatorios/modulo/ContasReceber.xml");
const QString TformModuloRelatorios::arqContasPagar = QStringLiteral("relatorios/modulo/ContasPagar.xml");
const QString TformModuloRelatorios::arqCaixaLista = QStringLiteral("relatorios/modulo/CaixaLista.xml");
const QString TformModuloRelatorios::arqCaixaConta = QStringLiteral("relatorios/modulo/CaixaConta.xml");
const QString TformModuloRelatorios::arqCaixaForma = QStringLiteral("relatorios/modulo/CaixaForma.xml");
const QString TformModuloRelatorios::arqFuncionariosPagamentos = QStringLiteral("relatorios/modulo/FuncionariosPagamentos.xml");
const QString TformModuloRelatorios::arqCarnes = QStringLiteral("relatorios/modulo/documentos/Carnes.xml");
const QString TformModuloRelatorios::arqDuplicata = QStringLiteral("relatorios/modulo/documentos/Duplicata.xml");
const QString TformModuloRelatorios::arqPromissoria = QStringLiteral("relatorios/modulo/documentos/Promissoria.xml");
const QString TformModuloRelatorios::arqConciliacao = QStringLiteral("relatorios/modulo/Conciliacao.xml");
const QString TformModuloRelatorios::arqFuncionariosRecibo = QStringLiteral("relatorios/modulo/documentos/FuncionariosRecibo.xml");

namespace {

const QString textoMenu = QStringLiteral(
    "Será o relatório com todos os dados, caso queira filtrar entre na pesquisa, faça sua busca e clique em "
    "Relatórios escolhendo a opção desejada.");
const QString textoSemResultado = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
const QString sqlClientes = QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_CODIGO");
const QString sqlFornecedores = QStringLiteral("SELECT * FROM FORNECEDORES ORDER BY FOR_CODIGO");
const QString sqlFuncionarios = QStringLiteral("SELECT * FROM FUNCIONARIOS ORDER BY FUN_CODIGO");

void erroBanco(const QString &frase, const EBancoErro &e)
{
    mensagem::erro(globais::tituloMensagem(), frase + mensagem::dadosTecnicos(e.mensagem()));
}

} // namespace

TformModuloRelatorios::TformModuloRelatorios(QWidget *pai) : QWidget(pai, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("formModuloRelatorios"));
    setWindowTitle(QStringLiteral(".:: Formulário dos Relatórios ::."));
    // The widget exists only to own the report component and is never displayed.
    hide();   // holds the report component; never shown itself
    FastProjeto = new relatorio::Relatorio(this);
    FastProjeto->setObjectName(QStringLiteral("FastProjeto"));
    // Each source looks up its dataset through fonte() at print time. Datasets reopened later, and
    // rows handed in by a window, are therefore used without registering again.
    for (const auto &[nome, membro] :
         {std::pair{QStringLiteral("Clientes"), &TformBanco::qClientes}, std::pair{QStringLiteral("Caixa"), &TformBanco::qCaixa},
          std::pair{QStringLiteral("Empresa"), &TformBanco::qEmpresa}, std::pair{QStringLiteral("Fornecedores"), &TformBanco::qFornecedores},
          std::pair{QStringLiteral("Funcionarios"), &TformBanco::qFuncionarios}, std::pair{QStringLiteral("Pagar"), &TformBanco::qPagar},
          std::pair{QStringLiteral("FuncionariosPagamentos"), &TformBanco::qFuncionariosPagamentos}})
        FastProjeto->registrarFonte(nome, fonte(nome, membro));
    // Installments carry their PIX code for the documents that print it.
    FastProjeto->registrarFonte(QStringLiteral("Receber"),
                                std::make_shared<uPix::TFontePix>(fonte(QStringLiteral("Receber"), &TformBanco::qReceber)));
    // A second instance leaves the global pointing at the first one.
    if (!formModuloRelatorios)
        formModuloRelatorios = this;
}

TformModuloRelatorios::~TformModuloRelatorios()
{
    if (formModuloRelatorios == this)
        formModuloRelatorios = nullptr;
}

bool TformModuloRelatorios::carregarEPreparar(const QString &arquivoRelativo, relatorio::Documento &doc)
{
    // The component is cleared before every load, ahead of the Encargos registration below.
    FastProjeto->limpar();
    try {
        // A missing database form is reported through the same report-error path as a bad design
        // file.
        if (!formBanco)
            throw ERelatorioErro(QStringLiteral("Não há conexão com o banco de dados."));
        // Every design prints the company frame: the company row must be at hand.
        if (!formBanco->qEmpresa->isOpen())
            formBanco->qEmpresa->open();
        // What the shop charges after the due date, printed on its documents as it is set now.
        TCampo instrucao;
        instrucao.nome = QStringLiteral("INSTRUCAO");
        // A one-row, one-column in-memory source, registered again on every print so a changed
        // late-charge rule shows up on the next document.
        FastProjeto->registrarFonte(QStringLiteral("Encargos"),
                                    std::make_shared<relatorio::FonteMemoria>(
                                        QVector<TCampo>{instrucao},
                                        QVector<QVector<QVariant>>{{uReceberCalculos::instrucao(uConfiguracoes::regraAtraso())}}));
        // For example, "relatorios\modulo\X.xml" becomes "relatorios/modulo/X.xml" appended to the
        // program folder.
        FastProjeto->carregarDoArquivo(ambiente::pastaPrograma() + QString(arquivoRelativo).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // doc is filled only when true is returned; on either error the message is shown and doc
        // stays as the caller passed it.
        doc = FastProjeto->preparar();
    } catch (const ERelatorioErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return false;
    } catch (const EBancoErro &e) {
        erroBanco(QStringLiteral("Erro ao ler os dados do relatório."), e);
        return false;
    }
    return true;
}

// Public entry to the same load-and-prepare steps, for callers that handle the prepared document
// themselves.
bool TformModuloRelatorios::preparar(const QString &arquivoRelativo, relatorio::Documento &doc)
{
    return carregarEPreparar(arquivoRelativo, doc);
}

// Resolves in two steps: a dataset a window handed in under this name comes first, then the
// database form's member. It yields nullptr when there is no database form.
std::shared_ptr<relatorio::Fonte> TformModuloRelatorios::fonte(const QString &nome, TDataSet *TformBanco::*membro)
{
    return std::make_shared<relatorio::FonteDataSet>([this, nome, membro]() -> TDataSet * {
        if (TDataSet *d = m_mostrados.value(nome))
            return d;
        return formBanco ? formBanco->*membro : nullptr;
    });
}

// The mapping lasts only this call. Passing null prints the shared datasets. A name already mapped
// is replaced by the insert and then dropped by the remove.
bool TformModuloRelatorios::imprimir(const QString &arquivoRelativo, const QString &fonte, TDataSet *mostrados)
{
    if (!mostrados)
        return imprimir(arquivoRelativo);
    m_mostrados.insert(fonte, mostrados);
    const bool ok = imprimir(arquivoRelativo);
    m_mostrados.remove(fonte);
    return ok;
}

// Keeps only installments that uConta::aberta counts as open, judged from total and received
// amount. If either column is missing, every row is kept.
bool TformModuloRelatorios::imprimirCarnes(TDataSet *mostrados)
{
    const auto receber = std::make_shared<uPix::TFontePix>(fonte(QStringLiteral("Receber"), &TformBanco::qReceber));
    const auto abertas = std::make_shared<relatorio::FonteFiltrada>(receber, [](relatorio::Fonte &f, int linha) {
        const int total = f.indiceCampo(QStringLiteral("REC_VR_TOTAL"));
        const int recebido = f.indiceCampo(QStringLiteral("REC_VR_RECEBIDO"));
        return total < 0 || recebido < 0
               || uConta::aberta(TDinheiro::deVariant(f.valor(linha, total)), TDinheiro::deVariant(f.valor(linha, recebido)));
    });
    // The filtered source replaces "Receber" only for this print; a new unfiltered PIX source is
    // registered again before returning.
    FastProjeto->registrarFonte(QStringLiteral("Receber"), abertas);
    if (mostrados)
        m_mostrados.insert(QStringLiteral("Receber"), mostrados);
    bool ok = false;
    // The warning appears only when rows are listed but all are paid. With no rows at all, the
    // print still goes ahead.
    if (abertas->linhas() == 0 && receber->linhas() > 0)
        mensagem::aviso(globais::tituloMensagemSimples(),
                        QStringLiteral("As parcelas listadas já foram recebidas: não há carnê a imprimir."));
    else
        ok = imprimir(arqCarnes);
    m_mostrados.remove(QStringLiteral("Receber"));
    FastProjeto->registrarFonte(QStringLiteral("Receber"), receber);
    return ok;
}

// Returns true once the preview has closed, whether or not the user printed anything.
bool TformModuloRelatorios::imprimir(const QString &arquivoRelativo)
{
    relatorio::Documento doc;
    if (!carregarEPreparar(arquivoRelativo, doc))
        return false;
    // The prepared document is moved into the preview, which runs modally over the calling window.
    TRelatorioPreview preview(FastProjeto, std::move(doc), window());
    executarModal(&preview);
    return true;
}

bool TformModuloRelatorios::exportarPDF(const QString &arquivoRelativo, const QString &destino)
{
    relatorio::Documento doc;
    if (!carregarEPreparar(arquivoRelativo, doc))
        return false;
    try {
        relatorio::exportarPDF(doc, destino);
    } catch (const ERelatorioErro &e) {
        mensagem::erro(globais::tituloMensagem(), e.mensagem());
        return false;
    }
    return true;
}

// All datasets are closed and given their SQL before any is opened. An error stops the loop and
// leaves the remaining datasets closed.
bool TformModuloRelatorios::reabrir(const QVector<QPair<TDataSet *, QString>> &statements)
{
    try {
        for (const auto &s : statements) {
            s.first->close();
            s.first->setSQL(s.second);
        }
        for (const auto &s : statements)
            s.first->open();
    } catch (const EBancoErro &e) {
        erroBanco(QStringLiteral("Erro ao abrir os dados do relatório."), e);
        return false;
    }
    return true;
}

// Same as above for one dataset with bound parameters.
bool TformModuloRelatorios::reabrir(TDataSet *q, const QString &sql, const QVariantList &parametros)
{
    try {
        q->close();
        q->setSQL(sql, parametros);
        q->open();
    } catch (const EBancoErro &e) {
        erroBanco(QStringLiteral("Erro ao abrir os dados do relatório."), e);
        return false;
    }
    return true;
}

// mensagemDepois only moves the information message to after the reopen. When it is set and the
// reopen fails, no message is shown.
bool TformModuloRelatorios::relatorioMenu(const QVector<QPair<TDataSet *, QString>> &statements,
                                          const QString &arquivoRelativo, bool mensagemDepois)
{
    if (!mensagemDepois)
        mensagem::informacao(globais::tituloMensagemSimples(), textoMenu);
    if (!reabrir(statements))
        return false;
    if (mensagemDepois)
        mensagem::informacao(globais::tituloMensagemSimples(), textoMenu);
    return imprimir(arquivoRelativo);
}

void TformModuloRelatorios::relatorioMenuClientes()
{
    // Groups are reopened first, in the same pass as the clients, so both are ready for the
    // design.
    relatorioMenu({{formBanco->qClientesGrupo, QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID")},
                   {formBanco->qClientes, sqlClientes}},
                  arqClientesLista);
}

void TformModuloRelatorios::relatorioMenuFornecedores()
{
    relatorioMenu({{formBanco->qFornecedores, sqlFornecedores}}, arqFornecedoresLista);
}

void TformModuloRelatorios::relatorioMenuFuncionarios()
{
    relatorioMenu({{formBanco->qFuncionarios, sqlFuncionarios}}, arqFuncionariosLista);
}

void TformModuloRelatorios::relatorioMenuCaixa()
{
    // Here the message comes once the datasets are open.
    relatorioMenu({{formBanco->qClientes, sqlClientes},
                   {formBanco->qFuncionarios, sqlFuncionarios},
                   {formBanco->qCaixa, uCaixaConsultas::todos().sql}},
                  arqCaixaLista, true);
}

void TformModuloRelatorios::relatorioMenuPagar()
{
    relatorioMenu({{formBanco->qFornecedores, sqlFornecedores},
                   {formBanco->qPagar, uContaConsultas::situacao(contaPagar(), uConta::Situacao::Todas).sql}},
                  arqContasPagar);
}

void TformModuloRelatorios::relatorioMenuReceber()
{
    relatorioMenu({{formBanco->qClientes, sqlClientes},
                   {formBanco->qReceber, uContaConsultas::situacao(contaReceber(), uConta::Situacao::Todas).sql}},
                  arqContasReceber);
}

// Wraps the current query, from the window's dataset or the shared one, in a grouping query, so
// the window's filter and parameters still apply.
bool TformModuloRelatorios::relatorioCaixaAgrupado(const QString &colunaGrupo, TDataSet *mostrados)
{
    TDataSet *q = mostrados ? mostrados : formBanco->qCaixa;
    const QString salvo = q->sql();
    const QVariantList parametros = q->parametros();
    bool ok = reabrir(q, uCaixaConsultas::agrupado(salvo, colunaGrupo), parametros);
    if (ok)
        ok = imprimir(colunaGrupo == QLatin1String("CAIXA_CONTA") ? arqCaixaConta : arqCaixaForma, QStringLiteral("Caixa"),
                      mostrados);
    // The browser shows again exactly what it showed before.
    return reabrir(q, salvo, parametros) && ok;
}

bool TformModuloRelatorios::relatorioFuncionarioRecibo(qlonglong codigoPagamento, TDataSet *mostrados)
{
    // The voucher shows the employee's data through the payment's look-ups (a window's list
    // has its own employees open).
    if (!mostrados && !formBanco->qFuncionarios->isOpen() && !reabrir(formBanco->qFuncionarios, sqlFuncionarios))
        return false;
    // The payment query for this code reopens the window's dataset when one was handed in, and the
    // shared one otherwise.
    const uCondicoes::TConsulta pagamento = uFolha::pagamento(codigoPagamento);
    if (!reabrir(mostrados ? mostrados : formBanco->qFuncionariosPagamentos, pagamento.sql, pagamento.parametros))
        return false;
    // With null mostrados the shared payments dataset just reopened is printed.
    return imprimir(arqFuncionariosRecibo, QStringLiteral("FuncionariosPagamentos"), mostrados);
}

bool TformModuloRelatorios::relatorioConciliacao(const TSessao &sessao, const QVariantMap &filtro, const QString &pdf)
{
    // Missing keys give null dates and empty strings; an empty bank means every account.
    const QDate de = filtro.value(QStringLiteral("de")).toDate(), ate = filtro.value(QStringLiteral("ate")).toDate();
    const QString banco = filtro.value(QStringLiteral("banco")).toString(), conta = filtro.value(QStringLiteral("conta")).toString();
    QVector<QVector<QVariant>> linhas;
    uConciliacao::TSaldos saldos;
    try {
        for (const uConciliacao::TLinha &l : uConciliacao::linhas(sessao, de, ate, banco, conta))
            linhas.append({l.data, l.descricao, l.documento, l.valor.paraBanco(), uConciliacao::textoSituacao(l.situacao),
                           l.ligacao});
        // Balances are fetched only for one bank. Otherwise the default TSaldos goes to textos
        // together with a false flag.
        if (!banco.isEmpty())
            saldos = uConciliacao::saldos(banco, conta, sessao);
    } catch (const EBancoErro &e) {
        erroBanco(QStringLiteral("Erro ao abrir os dados do relatório."), e);
        return false;
    }
    // The check happens before anything is registered, so an empty period leaves the component's
    // sources untouched.
    if (linhas.isEmpty()) {
        mensagem::aviso(globais::tituloMensagemSimples(), textoSemResultado);
        return false;
    }
    // Builds a typed column description for the in-memory sources.
    const auto campo = [](const char *nome, TTipoCampo tipo) {
        TCampo c;
        c.nome = QString::fromLatin1(nome);
        c.tipo = tipo;
        return c;
    };
    FastProjeto->registrarFonte(
        QStringLiteral("Conciliacao"),
        std::make_shared<relatorio::FonteMemoria>(
            QVector<TCampo>{campo("DATA", TTipoCampo::Data), campo("HISTORICO", TTipoCampo::Texto),
                            campo("DOCUMENTO", TTipoCampo::Texto), campo("VALOR", TTipoCampo::Valor),
                            campo("SITUACAO", TTipoCampo::Texto), campo("LIGACAO", TTipoCampo::Texto)},
            linhas));
    const uConciliacao::TTextosSaldos t = uConciliacao::textos(saldos, !banco.isEmpty());
    // An empty bank prints "todas"; otherwise bank and account are joined as "banco / conta".
    const QString periodo = QStringLiteral("Período: %1 a %2 - Conta bancária: %3")
                                .arg(de.toString(QStringLiteral("dd/MM/yyyy")), ate.toString(QStringLiteral("dd/MM/yyyy")),
                                     banco.isEmpty() ? QStringLiteral("todas") : banco + QStringLiteral(" / ") + conta);
    FastProjeto->registrarFonte(
        QStringLiteral("ConciliacaoSaldos"),
        std::make_shared<relatorio::FonteMemoria>(
            QVector<TCampo>{campo("PERIODO", TTipoCampo::Texto), campo("EXTRATO", TTipoCampo::Texto),
                            campo("CAIXA", TTipoCampo::Texto), campo("DIFERENCA", TTipoCampo::Texto),
                            campo("EXPLICACAO", TTipoCampo::Texto)},
            QVector<QVector<QVariant>>{{periodo, t.extrato, t.caixa, t.diferenca, t.explicacao}}));
    // With an empty path the report opens in the preview; otherwise it is written to that PDF
    // file.
    return pdf.isEmpty() ? imprimir(arqConciliacao) : exportarPDF(arqConciliacao, pdf);
}

namespace {

// The form is created with the main window; a launcher run before that creates it.
TformModuloRelatorios *relatorios(QWidget *pai)
{
    // When the form already exists, pai is ignored. Otherwise the constructor sets the global, so
    // the return below is never null.
    if (!formModuloRelatorios)
        new TformModuloRelatorios(pai ? pai->window() : nullptr);
    return formModuloRelatorios;
}

// Runs during static initialization; the bool only exists so the lambda is executed.
const bool ligado = [] {
    // Creates the form as soon as the program starts, under the initial window.
    uLancadores::aoIniciar([](QWidget *formInicial) { relatorios(formInicial); });
    // Each list of the "Relatórios" menu prints every row of its subject: it asks the key of browsing that subject.
    struct Menu {
        const char *item, *chave;
        void (TformModuloRelatorios::*imprimir)();
    };
    for (const Menu &m : {Menu{"MenuRelClientes", "PesquisarClientes", &TformModuloRelatorios::relatorioMenuClientes},
                          Menu{"MenuRelFornecedores", "PesquisarFornecedores", &TformModuloRelatorios::relatorioMenuFornecedores},
                          Menu{"MenuRelFuncionarios", "PesquisarFuncionarios", &TformModuloRelatorios::relatorioMenuFuncionarios},
                          Menu{"MenuRelCaixa", "ConsultarLivroDoCaixa", &TformModuloRelatorios::relatorioMenuCaixa},
                          Menu{"MenuRelPagar", "ConsultarContasPagar", &TformModuloRelatorios::relatorioMenuPagar},
                          Menu{"MenuRelReceber", "ConsultarContasReceber", &TformModuloRelatorios::relatorioMenuReceber}}) {
        // Each launcher captures its Menu by value. When the permission check fails, nothing is
        // printed and no message is shown here.
        uLancadores::registrar(QString::fromLatin1(m.item), [m](QWidget *p, const TSessao &sessao) {
            if (uPermissoes::verificar(sessao, QString::fromLatin1(m.chave)))
                (relatorios(p)->*m.imprimir)();
        });
    }
    // Lists and documents print over the datasets as the window left them.
    using uImpressao::Relatorio;
    // Each with the source that prints the rows the window handed.
    struct Desenho {
        Relatorio r;
        QString arquivo, fonte;
    };
    // Duplicata and Promissoria print from "Receber", so they get the PIX-carrying source
    // registered in the constructor.
    const Desenho desenhos[] = {
        {Relatorio::ClientesLista, TformModuloRelatorios::arqClientesLista, QStringLiteral("Clientes")},
        {Relatorio::FornecedoresLista, TformModuloRelatorios::arqFornecedoresLista, QStringLiteral("Fornecedores")},
        {Relatorio::FuncionariosLista, TformModuloRelatorios::arqFuncionariosLista, QStringLiteral("Funcionarios")},
        {Relatorio::ContasReceber, TformModuloRelatorios::arqContasReceber, QStringLiteral("Receber")},
        {Relatorio::ContasPagar, TformModuloRelatorios::arqContasPagar, QStringLiteral("Pagar")},
        {Relatorio::CaixaLista, TformModuloRelatorios::arqCaixaLista, QStringLiteral("Caixa")},
        {Relatorio::FuncionariosPagamentos, TformModuloRelatorios::arqFuncionariosPagamentos, QStringLiteral("FuncionariosPagamentos")},
        {Relatorio::Duplicata, TformModuloRelatorios::arqDuplicata, QStringLiteral("Receber")},
        {Relatorio::Promissoria, TformModuloRelatorios::arqPromissoria, QStringLiteral("Receber")}};
    for (const Desenho &d : desenhos)
        uImpressao::registrar(d.r, [arquivo = d.arquivo, fonte = d.fonte](QWidget *p, const TSessao &, TDataSet *mostrados,
                                                                         const QVariant &) {
            return relatorios(p)->imprimir(arquivo, fonte, mostrados);
        });
    // Booklets go through the filter that drops paid installments.
    uImpressao::registrar(Relatorio::Carne, [](QWidget *p, const TSessao &, TDataSet *mostrados, const QVariant &) {
        return relatorios(p)->imprimirCarnes(mostrados);
    });
    uImpressao::registrar(Relatorio::CaixaPorConta, [](QWidget *p, const TSessao &, TDataSet *mostrados, const QVariant &) {
        return relatorios(p)->relatorioCaixaPorConta(mostrados);
    });
    uImpressao::registrar(Relatorio::CaixaPorForma, [](QWidget *p, const TSessao &, TDataSet *mostrados, const QVariant &) {
        return relatorios(p)->relatorioCaixaPorForma(mostrados);
    });
    // The key carries the payment code, read as a number.
    uImpressao::registrar(Relatorio::ReciboFuncionario, [](QWidget *p, const TSessao &, TDataSet *mostrados, const QVariant &chave) {
        return relatorios(p)->relatorioFuncionarioRecibo(chave.toLongLong(), mostrados);
    });
    // The key carries the filter map. No PDF path is passed, so this handler is called without
    // one.
    uImpressao::registrar(Relatorio::Conciliacao, [](QWidget *p, const TSessao &sessao, TDataSet *, const QVariant &chave) {
        return relatorios(p)->relatorioConciliacao(sessao, chave.toMap());
    });
    return true;
}();

} // namespace
