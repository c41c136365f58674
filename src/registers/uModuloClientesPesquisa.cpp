/*
 * Client search window: all of its behaviour comes from TformPesquisaBase, driven by the
 * configuration built here. configuracao names the table, the shared dataset, the grid columns,
 * the searchable fields, the permissions, messages, delete blocks and report. It also supplies a
 * factory for the client form used to add or edit. The constructor hands that configuration to the
 * base, escolher runs the window in pick mode, and a static initializer installs escolher in
 * uPesquisas.
 */
#include "registers/uModuloClientesPesquisa.h"

#include "core/uBanco.h"
#include "core/uLancadores.h"
#include "core/uPesquisas.h"
#include "platform/uModal.h"
#include "registers/uCadastroBase.h"
#include "registers/uModuloClientesCadastro.h"

using namespace pesquisa;

pesquisa::TConfigPesquisa TformModuloClientesPesquisa::configuracao()
{
    using C = Condicao;
    using T = Teclas;
    TConfigPesquisa c;
    c.objeto = QStringLiteral("formModuloClientesPesquisa");
    c.titulo = QStringLiteral(".:: Clientes Pesquisa ::.");
    c.prefixoChave = QStringLiteral("formClientesPesquisa");
    c.nomeDados = QStringLiteral("qClientes");
    // The data module's client list, which the base receives as the shared dataset.
    c.compartilhada = formBanco->qClientes;
    c.tabela = QStringLiteral("CLIENTES");
    c.colunaCodigo = QStringLiteral("CLI_CODIGO");
    c.colunaNome = QStringLiteral("CLI_NOME");
    c.colunasGrade = {"CLI_CODIGO", "CLI_NOME", "CLI_APELIDO", "CLI_SEXO", "CLI_CIVIL", "CLI_DOC_FIN", "CLI_DOC_ID",
                      "CLI_NASCIMENTO", "CLI_TELEFONE", "CLI_FAX", "CLI_CELULAR", "CLI_EMAIL", "CLI_CASA",
                      "CLI_PROFISSAO", "CLI_EMPRESA", "CLI_SALARIO", "CLI_LIMITE", "CLI_CADASTRO", "CLI_ALTERACAO",
                      "CLI_LOGADOURO", "CLI_NUMERO", "CLI_COMPLEMENTO", "CLI_BAIRRO", "CLI_CEP", "CLI_CIDADE",
                      "CLI_ESTADO", "CLI_PAIS", "CLI_PAI", "CLI_MAE", "CLI_CONJUGUE"};
    // Each entry gives the label shown in the field combo and the column, then an optional match
    // condition, key rule and further flags. Entries with only a label and a column take the
    // member defaults.
    c.campos = {
        {QStringLiteral("CÓDIGO"), "CLI_CODIGO", C::Igual, T::Digitos},
        {QStringLiteral("NOME/RAZÃO SOCIAL"), "CLI_NOME"},
        {QStringLiteral("APELIDO/FANTASIA"), "CLI_APELIDO"},
        {QStringLiteral("SEXO"), "CLI_SEXO"},
        {QStringLiteral("ESTADO CIVIL"), "CLI_CIVIL", C::Contem, T::Livre, false, cadastro::civis()},
        {QStringLiteral("CPF/CNPJ"), "CLI_DOC_FIN", C::Igual, T::Digitos},
        {QStringLiteral("ID/IE"), "CLI_DOC_ID", C::Igual},
        {QStringLiteral("DT. NASCIMENTO"), "CLI_NASCIMENTO", C::Aniversario, T::Livre, true},
        {QStringLiteral("TELEFONE"), "CLI_TELEFONE", C::Igual, T::Digitos},
        {QStringLiteral("FAX"), "CLI_FAX", C::Igual, T::Digitos},
        {QStringLiteral("CELULAR"), "CLI_CELULAR", C::Igual, T::Digitos},
        {QStringLiteral("E-MAIL"), "CLI_EMAIL", C::Contem, T::Livre, false, {}, true},
        {QStringLiteral("TIPO DE CASA"), "CLI_CASA", C::Contem, T::Livre, false, cadastro::casas()},
        {QStringLiteral("PROFISSÃO"), "CLI_PROFISSAO"},
        {QStringLiteral("EMPRESA"), "CLI_EMPRESA"},
        {QStringLiteral("SALÁRIO"), "CLI_SALARIO", C::Igual, T::Valor},
        {QStringLiteral("LIMITE DE CRÉDITO"), "CLI_LIMITE", C::Igual, T::Valor},
        {QStringLiteral("DT. CADASTRO"), "CLI_CADASTRO", C::Igual, T::Livre, true},
        {QStringLiteral("DT. ALTERAÇÃO"), "CLI_ALTERACAO", C::Igual, T::Livre, true},
        {QStringLiteral("LOGADOURO"), "CLI_LOGADOURO", C::Igual},
        {QStringLiteral("BAIRRO"), "CLI_BAIRRO"},
        {QStringLiteral("CEP"), "CLI_CEP", C::Igual, T::Digitos},
        {QStringLiteral("CIDADE"), "CLI_CIDADE"},
        {QStringLiteral("ESTADO"), "CLI_ESTADO"},
        {QStringLiteral("PAÍS"), "CLI_PAIS"},
        {QStringLiteral("NOME DO PAI"), "CLI_PAI"},
        {QStringLiteral("NOME DA MÃE"), "CLI_MAE"},
        {QStringLiteral("CONJUGUE"), "CLI_CONJUGUE"},
    };
    // Both values are labels from the list above.
    c.campoInicial = QStringLiteral("NOME/RAZÃO SOCIAL");
    c.ordenarInicial = QStringLiteral("CÓDIGO");
    c.grupos = true;
    c.permPesquisar = QStringLiteral("PesquisarClientes");
    c.permCadastrar = QStringLiteral("CadastrarClientes");
    c.permExcluir = QStringLiteral("ExcluirClientes");
    // Field layout of the client form, built without a window (nullptr).
    c.cadastro = TformModuloClientesCadastro::configuracao(nullptr);
    // Factory for adding and editing. The base supplies the parent, session and dataset, and the
    // form is created with pai as its parent.
    c.criarCadastro = [](QWidget *pai, const TSessao &sessao, TDataSet *ds) -> TformCadastroBase * {
        return new TformModuloClientesCadastro(sessao, ds, pai);
    };
    c.perguntaSelecionar = QStringLiteral("Deseja selecionar o cliente ");
    c.tituloSelecionar = QStringLiteral("Mensagem");
    c.nenhumAoSelecionar = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");
    // Selection errors reuse the no-result text.
    c.erroAoSelecionar = c.nenhumAoSelecionar;
    // Paid receivables count too: the history would lose its client.
    c.bloqueios = {{QStringLiteral("SELECT FIRST 1 REC_CODIGO FROM RECEBER WHERE REC_CLIENTE = ?"),
                    QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!")}};
    c.perguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este cliente?");
    c.tituloExcluir = QStringLiteral("Confirmar Exclusão");
    c.excluido = QStringLiteral("Cliente excluído com sucesso!");
    c.erroExcluir = QStringLiteral("Erro ao excluir cliente.");
    c.relatorio = uImpressao::Relatorio::ClientesLista;
    return c;
}

// configuracao is static and is evaluated before the base constructor runs, so it cannot depend on
// this window's members.
TformModuloClientesPesquisa::TformModuloClientesPesquisa(const TSessao &sessao, QWidget *pai)
    : TformPesquisaBase(sessao, configuracao(), pai)
{
}

std::optional<uPesquisas::Escolha> TformModuloClientesPesquisa::escolher(QWidget *pai, const TSessao &sessao)
{
    // Pick mode is the generic base routine instantiated for this window type.
    return escolherCom<TformModuloClientesPesquisa>(pai, sessao);
}

TQ_REGISTRAR_LANCADOR("MenuClientes", [](QWidget *pai, const TSessao &sessao) {
    TformModuloClientesPesquisa f(sessao, pai);
    // The menu entry opens the window with editar set before it runs.
    f.editar = true;
    executarModal(&f);
})

// Other modules pick through uPesquisas without knowing this window.
namespace {
// A comma expression: the assignment stores escolher in the slot that uPesquisas::clientes()
// returns, and true only gives the constant a value. It runs during this file's static
// initialization.
const bool kPesquisaInstalada = (uPesquisas::clientes() = &TformModuloClientesPesquisa::escolher, true);
}
