/*
 * Fills in each register's configuration from a TPessoa row and builds the person fields that
 * clients and suppliers share. configuracao turns the row's prefix into the base's column names.
 * The constructor hands that configuration to TformCadastroBase and keeps the row, which coluna()
 * uses to prefix every column. A subclass constructor calls the montar* pieces in its own order on
 * one TMontador, then comportamentoPessoa, which needs the edits and Label1 those pieces created.
 * aoMostrar needs the m_documento that comportamentoPessoa set.
 */
#include "registers/uCadastroPessoa.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace cadastro;
namespace cc = comportamentoCampo;

// One row per register: columns, table, defaults, title, captions, messages.
const TPessoa TPessoa::cliente{
    "CLI_", "CLIENTES", "formClientesCadastro_", ".:: TQ Zidevore Riradizazi :: Cadastro de Clientes ::.",
    "Nome / Razão Social", "Apelido / Nome Fantasia", "CPF/CNPJ", "ID/IE", "E-mail",
    "Informe ao menos o campo \"Nome / Razão Social\".", "Cliente salvo com sucesso!", "Erro ao incluir novo cliente."};
// The strings fill TPessoa in declaration order: prefix, table, settings key, title, the five
// captions, then the empty-name warning, the saved message and the new-record error.
const TPessoa TPessoa::fornecedor{
    "FOR_", "FORNECEDORES", "formFornecedoresCadastro_", ".:: Cadastro de Fornecedores ::.",
    "Razão Social / Nome", "Nome Fantasia / Apelido", "CNPJ/CPF", "IE/ID", "Email",
    "Informe ao menos o campo \"Razão Social / Nome\".", "Fornecedor salvo com sucesso!", "Erro ao incluir novo fornecedor."};

// Each base name gets the row's prefix, so the client row gives "CLI_CODIGO", "CLI_NOME",
// "CLI_CADASTRO", "CLI_ALTERACAO" and "CLI_STATUS".
TConfigCadastro cadastro::configuracao(const TPessoa &p, TDataSet *ds)
{
    const QString prefixo = QString::fromLatin1(p.prefixo);
    TConfigCadastro c;
    c.ds = ds;
    // Titles, warnings and messages contain accented letters, so they are read as UTF-8. Prefixes
    // and table names are read as Latin-1.
    c.titulo = QString::fromUtf8(p.titulo);
    c.colunaCodigo = prefixo + QStringLiteral("CODIGO");
    c.colunaNome = prefixo + QStringLiteral("NOME");
    c.colunaCadastro = prefixo + QStringLiteral("CADASTRO");
    c.colunaAlteracao = prefixo + QStringLiteral("ALTERACAO");
    c.colunaStatus = prefixo + QStringLiteral("STATUS");
    c.tabelaNomeRepetido = QString::fromLatin1(p.tabela);
    c.avisoNomeVazio = QString::fromUtf8(p.avisoNomeVazio);
    c.salvo = QString::fromUtf8(p.salvo);
    // The two save errors are the same for both kinds. aspaAbrindo keeps its default of true.
    c.erroSalvar = QStringLiteral("Erro ao salvar cadastro.");
    c.erroSalvarNovo = QStringLiteral("Erro ao salvar cadastro");
    c.erroNovo = QString::fromUtf8(p.erroNovo);
    return c;
}

// m_pessoa is a reference, so p must outlive the form. The static rows cliente and fornecedor do.
TformCadastroPessoa::TformCadastroPessoa(const TPessoa &p, TDataSet *ds, QWidget *pai)
    : TformCadastroBase(configuracao(p, ds), pai), m_pessoa(p)
{
}

void TformCadastroPessoa::montarNomes(TMontador &m)
{
    // ed_codigo and ed_nome are base members that concluir later uses, so they must be set here
    // before the subclass calls concluir.
    ed_codigo = m.somenteLeitura(QStringLiteral("ed_codigo"), QStringLiteral("Código"), coluna("CODIGO"));
    // The name spans 3 grid columns and the trade name 2. With the code's 1 column, that fills a
    // 6-column grid: 1 + 3 + 2 = 6.
    ed_nome = m.texto(QStringLiteral("ed_nome"), QString::fromUtf8(m_pessoa.rotuloNome), coluna("NOME"), Caixa::Maiusculas, 3);
    ed_fantasia = m.texto(QStringLiteral("ed_fantasia"), QString::fromUtf8(m_pessoa.rotuloFantasia), coluna("APELIDO"),
                          Caixa::Maiusculas, 2);
}

void TformCadastroPessoa::montarDocumentos(TMontador &m, bool novaLinha)
{
    // Right after this call, ultimoRotulo() is this edit's caption. Label1 is placed in that
    // caption's cell, so the lookup below must happen before the next texto call replaces it.
    ed_doc_fin = m.texto(QStringLiteral("ed_doc_fin"), QString::fromUtf8(m_pessoa.rotuloDocFin), coluna("DOC_FIN"),
                         Caixa::Maiusculas, 1, novaLinha);
    // The bold green "CPF"/"CNPJ" beside the caption.
    Label1 = new QLabel(QStringLiteral("."), principal);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));
    // a and b receive the row and column spans and are not used.
    int linha, col, a, b;
    m.grade()->getItemPosition(m.grade()->indexOf(m.ultimoRotulo()), &linha, &col, &a, &b);
    m.grade()->addWidget(Label1, linha, col, Qt::AlignRight);
    ed_doc_id = m.texto(QStringLiteral("ed_doc_id"), QString::fromUtf8(m_pessoa.rotuloDocId), coluna("DOC_ID"));
}

void TformCadastroPessoa::montarContatos(TMontador &m, bool telefoneNovaLinha, int larguraEmail)
{
    // Phones use Caixa::Livre so their text keeps its case. The e-mail below is forced to small
    // letters, and its width is left to the caller.
    ed_telefone = m.texto(QStringLiteral("ed_telefone"), QStringLiteral("Telefone"), coluna("TELEFONE"), Caixa::Livre, 1,
                          telefoneNovaLinha);
    ed_fax = m.texto(QStringLiteral("ed_fax"), QStringLiteral("Fax"), coluna("FAX"), Caixa::Livre);
    ed_celular = m.texto(QStringLiteral("ed_celular"), QStringLiteral("Celular"), coluna("CELULAR"), Caixa::Livre);
    ed_email = m.texto(QStringLiteral("ed_email"), QString::fromUtf8(m_pessoa.rotuloEmail), coluna("EMAIL"), Caixa::Minusculas,
                       larguraEmail);
}

void TformCadastroPessoa::montarEndereco(TMontador &m)
{
    // The address starts a fresh row with a 3-column street. Bairro and País below each start
    // their own rows too.
    ed_logadouro = m.texto(QStringLiteral("ed_logadouro"), QStringLiteral("Logradouro"), coluna("LOGADOURO"),
                           Caixa::Maiusculas, 3, true);
    ed_numero = m.texto(QStringLiteral("ed_numero"), QStringLiteral("Número"), coluna("NUMERO"));
    ed_complemento = m.texto(QStringLiteral("ed_complemento"), QStringLiteral("Complemento"), coluna("COMPLEMENTO"),
                             Caixa::Maiusculas, 2);
    ed_bairro = m.texto(QStringLiteral("ed_bairro"), QStringLiteral("Bairro"), coluna("BAIRRO"), Caixa::Maiusculas, 2, true);
    ed_cep = m.texto(QStringLiteral("ed_cep"), QStringLiteral("CEP"), coluna("CEP"), Caixa::Livre);
    ed_cidade = m.texto(QStringLiteral("ed_cidade"), QStringLiteral("Cidade"), coluna("CIDADE"), Caixa::Maiusculas, 2);
    // The state list cannot be edited, so only one of the estados() codes can be chosen.
    ed_estado = m.lista(QStringLiteral("ed_estado"), QStringLiteral("Estado"), coluna("ESTADO"), estados(), false);
    ed_pais = m.texto(QStringLiteral("ed_pais"), QStringLiteral("País"), coluna("PAIS"), Caixa::Maiusculas, 2, true);
}

// Must run after montarNomes, montarDocumentos and montarEndereco, since it uses their edits and
// Label1. The settings keys join chavePadrao to the field, e.g. "formClientesCadastro_" +
// "BAIRRO".
void TformCadastroPessoa::comportamentoPessoa()
{
    TDataSet *ds = dados();
    const QString k = QString::fromLatin1(m_pessoa.chavePadrao);
    // The result is kept in m_documento, which aoMostrar calls without a null check.
    m_documento = cc::campoDocumento(ed_doc_fin, cc::VarianteDocumento::Cadastro, Label1, ds, coluna("DOC_FIN"));
    cc::padraoNomeFantasia(ed_fantasia, ds, coluna("APELIDO"), coluna("NOME"));
    cc::padraoSimples(ed_bairro, ds, coluna("BAIRRO"), k + QStringLiteral("BAIRRO"));
    cc::padraoSimples(ed_cidade, ds, coluna("CIDADE"), k + QStringLiteral("CIDADE"));
    // The CEP uses padraoMascarado because a masked edit's text is never empty, so the column
    // decides whether a default applies.
    padraoMascarado(ed_cep, ds, coluna("CEP"), k + QStringLiteral("CEP"));
    cc::padraoPorColuna(ed_estado, ds, coluna("ESTADO"), k + QStringLiteral("ESTADO"));
    cc::padraoComReserva(ed_pais, ds, coluna("PAIS"), k + QStringLiteral("PAIS"));
}

// m_documento is dereferenced directly, so comportamentoPessoa must have run before the form is
// first shown.
void TformCadastroPessoa::aoMostrar() { m_documento->mostrar(); }
