/*
 * Supplier search window. configuracao describes the FORNECEDORES table to TformPesquisaBase: its
 * grid columns, searchable fields, permission keys, messages and delete blocks. TformPesquisaBase
 * then does all the searching, editing and deleting from that description. The menu launcher opens
 * the window in edit mode. escolher runs it in pick mode and is installed into uPesquisas so other
 * modules can ask for a supplier.
 */
#include "registers/uModuloFornecedoresPesquisa.h"

#include "core/uBanco.h"
#include "core/uLancadores.h"
#include "core/uPesquisas.h"
#include "platform/uModal.h"
#include "registers/uModuloFornecedoresCadastro.h"

using namespace pesquisa;

pesquisa::TConfigPesquisa TformModuloFornecedoresPesquisa::configuracao()
{
    using C = Condicao;
    using T = Teclas;
    TConfigPesquisa c;
    c.objeto = QStringLiteral("formModuloFornecedoresPesquisa");
    c.titulo = QStringLiteral(".:: Fornecedores - Pesquisa ::.");
    c.prefixoChave = QStringLiteral("formFornecedoresPesquisa");
    c.nomeDados = QStringLiteral("qFornecedores");
    // Refreshed after saves and deletes, so windows reading formBanco->qFornecedores see the
    // change.
    c.compartilhada = formBanco->qFornecedores;
    c.tabela = QStringLiteral("FORNECEDORES");
    c.colunaCodigo = QStringLiteral("FOR_CODIGO");
    c.colunaNome = QStringLiteral("FOR_NOME");
    c.colunasGrade = {"FOR_CODIGO", "FOR_NOME", "FOR_APELIDO", "FOR_DOC_FIN", "FOR_DOC_ID", "FOR_TELEFONE", "FOR_FAX",
                      "FOR_CELULAR", "FOR_EMAIL", "FOR_CADASTRO", "FOR_ALTERACAO", "FOR_LOGADOURO", "FOR_NUMERO",
                      "FOR_COMPLEMENTO", "FOR_BAIRRO", "FOR_CEP", "FOR_CIDADE", "FOR_ESTADO", "FOR_PAIS"};
    // Each entry gives the combo item and its column, then the match rule and the keys the text
    // box accepts. Codes, CNPJ/CPF, phones and CEP match exactly and accept only digit keys.
    c.campos = {
        {QStringLiteral("CÓDIGO"), "FOR_CODIGO", C::Igual, T::Digitos},
        {QStringLiteral("RAZÃO SOCIAL/NOME"), "FOR_NOME"},
        {QStringLiteral("FANTASIA/APELIDO"), "FOR_APELIDO"},
        {QStringLiteral("CNPJ/CPF"), "FOR_DOC_FIN", C::Igual, T::Digitos},
        {QStringLiteral("IE/ID"), "FOR_DOC_ID", C::Igual},
        {QStringLiteral("TELEFONE"), "FOR_TELEFONE", C::Igual, T::Digitos},
        {QStringLiteral("FAX"), "FOR_FAX", C::Igual, T::Digitos},
        {QStringLiteral("CELULAR"), "FOR_CELULAR", C::Igual, T::Digitos},
        {QStringLiteral("E-MAIL"), "FOR_EMAIL", C::Contem, T::Livre, false, {}, true},
        {QStringLiteral("DT. CADASTRO"), "FOR_CADASTRO", C::Igual, T::Livre, true},
        {QStringLiteral("DT. ALTERAÇÃO"), "FOR_ALTERACAO", C::Igual, T::Livre, true},
        {QStringLiteral("LOGRADOURO"), "FOR_LOGADOURO"},
        {QStringLiteral("BAIRRO"), "FOR_BAIRRO"},
        {QStringLiteral("CEP"), "FOR_CEP", C::Igual, T::Digitos},
        {QStringLiteral("CIDADE"), "FOR_CIDADE"},
        {QStringLiteral("ESTADO"), "FOR_ESTADO"},
        {QStringLiteral("PAÍS"), "FOR_PAIS"},
    };
    c.campoInicial = QStringLiteral("RAZÃO SOCIAL/NOME");
    c.ordenarInicial = QStringLiteral("CÓDIGO");
    // With this off, Enter in the date editor moves to the next field instead of running the
    // search.
    c.enterNaData = false;
    c.permPesquisar = QStringLiteral("PesquisarFornecedores");
    c.permCadastrar = QStringLiteral("CadastrarFonecedores");
    c.permExcluir = QStringLiteral("ExcluirFornecedores");
    // Built with no dataset; TformPesquisaBase points it at its own dataset when the window is
    // made.
    c.cadastro = TformModuloFornecedoresCadastro::configuracao(nullptr);
    // The register opens on the search's own dataset, already put into the new or edited row;
    // suppliers do not need the session.
    c.criarCadastro = [](QWidget *pai, const TSessao &, TDataSet *ds) -> TformCadastroBase * {
        return new TformModuloFornecedoresCadastro(ds, pai);
    };
    c.perguntaSelecionar = QStringLiteral("Deseja selecionar o fornecedor ");
    c.tituloSelecionar = QStringLiteral("Mensagem");
    c.nenhumAoSelecionar = QStringLiteral("Nenhum fornecedor foi encontrado, realize uma nova pesquisa!");
    c.erroAoSelecionar = QStringLiteral("Certifique se realmente há um fornecedor selecionado!");
    // Payables would be left pointing at no supplier.
    c.bloqueios = {{QStringLiteral("SELECT FIRST 1 PAG_CODIGO FROM PAGAR WHERE PAG_FORNECEDOR = ?"),
                    QStringLiteral("Não é possível excluir porque existem contas a pagar relacionadas!")}};
    c.perguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este fornecedor?");
    c.tituloExcluir = QStringLiteral("Confirmar Exclusão");
    c.excluido = QStringLiteral("Fornecedor excluído com sucesso!");
    c.erroExcluir = QStringLiteral("Erro ao excluir fornecedor.");
    c.relatorio = uImpressao::Relatorio::FornecedoresLista;
    return c;
}

TformModuloFornecedoresPesquisa::TformModuloFornecedoresPesquisa(const TSessao &sessao, QWidget *pai)
    : TformPesquisaBase(sessao, configuracao(), pai)
{
}

std::optional<uPesquisas::Escolha> TformModuloFornecedoresPesquisa::escolher(QWidget *pai, const TSessao &sessao)
{
    return escolherCom<TformModuloFornecedoresPesquisa>(pai, sessao);
}

// Menu entry: with editar set, clicking a row edits it instead of returning it.
TQ_REGISTRAR_LANCADOR("MenuFornecedores", [](QWidget *pai, const TSessao &sessao) {
    TformModuloFornecedoresPesquisa f(sessao, pai);
    f.editar = true;
    executarModal(&f);
})

// Other modules pick through uPesquisas without knowing this window.
namespace {
// The comma expression stores escolher in the slot that uPesquisas::fornecedores() returns and
// yields true. It runs when this file's namespace-scope objects are initialized.
const bool kPesquisaInstalada = (uPesquisas::fornecedores() = &TformModuloFornecedoresPesquisa::escolher, true);
}
