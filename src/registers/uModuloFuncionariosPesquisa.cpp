/*
 * Employee search window. configuracao describes the FUNCIONARIOS table for TformPesquisaBase and
 * adds the employee rules: the podeAlterar check before editing or deleting, the refusal to delete
 * employee 1, and three tables whose rows block a delete. Two menu launchers use the window. One
 * opens it in edit mode; the other picks an employee and opens the permissions for that pick.
 * escolher is installed into uPesquisas for other modules.
 */
#include "registers/uModuloFuncionariosPesquisa.h"

#include "core/uBanco.h"
#include "core/uLancadores.h"
#include "core/uPesquisas.h"
#include "core/uModuloPermissoes.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "registers/uModuloFuncionariosCadastro.h"

using namespace pesquisa;

pesquisa::TConfigPesquisa TformModuloFuncionariosPesquisa::configuracao()
{
    using C = Condicao;
    using T = Teclas;
    TConfigPesquisa c;
    c.objeto = QStringLiteral("formModuloFuncionariosPesquisa");
    c.titulo = QStringLiteral(".:: Funcionários Pesquisa ::.");
    c.prefixoChave = QStringLiteral("formFuncionariosPesquisa");
    c.nomeDados = QStringLiteral("qFuncionarios");
    // Refreshed after saves and deletes, so windows reading formBanco->qFuncionarios see the
    // change.
    c.compartilhada = formBanco->qFuncionarios;
    c.tabela = QStringLiteral("FUNCIONARIOS");
    c.colunaCodigo = QStringLiteral("FUN_CODIGO");
    c.colunaNome = QStringLiteral("FUN_NOME");
    // The password is never shown.
    c.colunasGrade = {"FUN_CODIGO", "FUN_NOME", "FUN_SEXO", "FUN_CIVIL", "FUN_DOC_FIN", "FUN_DOC_ID", "FUN_NASCIMENTO",
                      "FUN_TELEFONE", "FUN_FAX", "FUN_CELULAR", "FUN_EMAIL", "FUN_CADASTRO", "FUN_ALTERACAO",
                      "FUN_LOGADOURO", "FUN_NUMERO", "FUN_COMPLEMENTO", "FUN_BAIRRO", "FUN_CEP", "FUN_CIDADE",
                      "FUN_ESTADO", "FUN_PAIS", "FUN_FUNCAO", "FUN_SALARIO", "FUN_ADMISSAO", "FUN_CARTEIRA", "FUN_PIS"};
    // ESTADO CIVIL offers the same civil-status list the register uses as suggestions. SALÁRIO
    // accepts only number keys: digits, one point and a leading sign.
    c.campos = {
        {QStringLiteral("CÓDIGO"), "FUN_CODIGO", C::Igual, T::Digitos},
        {QStringLiteral("NOME"), "FUN_NOME"},
        {QStringLiteral("SEXO"), "FUN_SEXO"},
        {QStringLiteral("ESTADO CIVIL"), "FUN_CIVIL", C::Contem, T::Livre, false, cadastro::civis()},
        {QStringLiteral("CPF"), "FUN_DOC_FIN", C::Igual, T::Digitos},
        {QStringLiteral("IDENTIDADE"), "FUN_DOC_ID", C::Igual},
        {QStringLiteral("DT. NASCIMENTO"), "FUN_NASCIMENTO", C::Igual, T::Livre, true},
        {QStringLiteral("TELEFONE"), "FUN_TELEFONE", C::Igual, T::Digitos},
        {QStringLiteral("FAX"), "FUN_FAX", C::Igual, T::Digitos},
        {QStringLiteral("CELULAR"), "FUN_CELULAR", C::Igual, T::Digitos},
        {QStringLiteral("E-MAIL"), "FUN_EMAIL", C::Contem, T::Livre, false, {}, true},
        {QStringLiteral("DT. CADASTRO"), "FUN_CADASTRO", C::Igual, T::Livre, true},
        {QStringLiteral("DT. ALTERAÇÃO"), "FUN_ALTERACAO", C::Igual, T::Livre, true},
        {QStringLiteral("LOGADOURO"), "FUN_LOGADOURO"},
        {QStringLiteral("BAIRRO"), "FUN_BAIRRO"},
        {QStringLiteral("CEP"), "FUN_CEP", C::Igual, T::Digitos},
        {QStringLiteral("CIDADE"), "FUN_CIDADE"},
        {QStringLiteral("ESTADO"), "FUN_ESTADO"},
        {QStringLiteral("PAÍS"), "FUN_PAIS"},
        {QStringLiteral("FUNÇÃO"), "FUN_FUNCAO"},
        {QStringLiteral("SALÁRIO"), "FUN_SALARIO", C::Igual, T::Valor},
        {QStringLiteral("DT. ADMISSÃO"), "FUN_ADMISSAO", C::Igual, T::Livre, true},
        {QStringLiteral("CARTEIRA DE TRABALHO"), "FUN_CARTEIRA", C::Igual},
        {QStringLiteral("NÚMERO DO PIS"), "FUN_PIS", C::Igual},
    };
    c.campoInicial = QStringLiteral("NOME");
    c.ordenarInicial = QStringLiteral("CÓDIGO");
    c.permPesquisar = QStringLiteral("PesquisarFuncionarios");
    c.permCadastrar = QStringLiteral("CadastrarFuncionarios");
    c.permExcluir = QStringLiteral("ExcluirFuncionarios");
    // Built with no dataset; the search base points it at its own dataset before any register
    // opens.
    c.cadastro = TformModuloFuncionariosCadastro::configuracao(nullptr);
    // Unlike suppliers, the register takes the session for its permission and password checks.
    c.criarCadastro = [](QWidget *pai, const TSessao &sessao, TDataSet *ds) -> TformCadastroBase * {
        return new TformModuloFuncionariosCadastro(sessao, ds, pai);
    };
    c.perguntaSelecionar = QStringLiteral("Deseja selecionar o funcionario ");
    c.tituloSelecionar = QStringLiteral("Selecionar funcionario");
    c.nenhumAoSelecionar = QStringLiteral("Nenhum funcionario foi encontrado, realize uma nova pesquisa!");
    c.erroAoSelecionar = QStringLiteral("Certifique se realmente há um funcionario selecionado!");
    // Runs on the current row before the edit starts; false leaves the row untouched.
    c.antesDeEditar = [](TDataSet *ds, const TSessao &sessao) {
        return TformModuloFuncionariosCadastro::podeAlterar(ds->field(QStringLiteral("FUN_CODIGO")), sessao);
    };
    c.antesDeExcluir = [](TDataSet *ds, const TSessao &sessao) {
        const QVariant codigo = ds->field(QStringLiteral("FUN_CODIGO"));
        // Employee 1 can never be deleted, and every other employee needs the same key check as an
        // edit. Example: code 7 goes to podeAlterar, while code 1 gets the notice and false.
        if (codigo.toInt() != 1)
            return TformModuloFuncionariosCadastro::podeAlterar(codigo, sessao);
        mensagem::aviso(QStringLiteral("Mensagem"),
                        QStringLiteral("Não é possível excluir o funcionario 1. Você pode alterar os dados clicando em Editar!"));
        return false;
    };
    // Each query gets the employee code as its only parameter, and the first one that returns a
    // row stops the delete with its message.
    c.bloqueios = {
        {QStringLiteral("SELECT FIRST 1 REC_CODIGO FROM RECEBER WHERE REC_FUNCIONARIO = ?"),
         QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!")},
        {QStringLiteral("SELECT FIRST 1 CAIXA_CODIGO FROM CAIXA WHERE CAIXA_FUNCIONARIO = ?"),
         QStringLiteral("Não é possível excluir porque existem lançamentos no caixa relacionados!")},
        // The payment history would lose whom it paid.
        {QStringLiteral("SELECT FIRST 1 FPAG_CODIGO FROM FUNCIONARIOS_PAGAMENTOS WHERE FPAG_FUNCIONARIO = ?"),
         QStringLiteral("Não é possível excluir porque existem pagamentos de funcionario relacionados!")},
    };
    c.perguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este funcionario?");
    c.tituloExcluir = QStringLiteral("Mensagem");
    c.excluido = QStringLiteral("Funcionario excluído com sucesso!");
    c.erroExcluir = QStringLiteral("Erro ao excluir funcionario.");
    c.aspaAbrindo = false;
    c.relatorio = uImpressao::Relatorio::FuncionariosLista;
    return c;
}

TformModuloFuncionariosPesquisa::TformModuloFuncionariosPesquisa(const TSessao &sessao, QWidget *pai)
    : TformPesquisaBase(sessao, configuracao(), pai)
{
}

std::optional<uPesquisas::Escolha> TformModuloFuncionariosPesquisa::escolher(QWidget *pai, const TSessao &sessao)
{
    return escolherCom<TformModuloFuncionariosPesquisa>(pai, sessao);
}

// Edit mode: a clicked row opens its register instead of being returned.
TQ_REGISTRAR_LANCADOR("MenuFuncionarios", [](QWidget *pai, const TSessao &sessao) {
    TformModuloFuncionariosPesquisa f(sessao, pai);
    f.editar = true;
    executarModal(&f);
})

// Permissions are edited only for an employee the user actually picked.
TQ_REGISTRAR_LANCADOR("MenuPermissoes", [](QWidget *pai, const TSessao &sessao) {
    // e->codigo holds the FUN_CODIGO value of the picked row, read here as an integer.
    if (const auto e = TformModuloFuncionariosPesquisa::escolher(pai, sessao))
        TformModuloPermissoes::abrirParaFuncionario(e->codigo.toInt(), sessao, pai);
})

// Other modules pick through uPesquisas without knowing this window.
namespace {
// Stores escolher in the slot that uPesquisas::funcionarios() returns; the comma makes the
// expression yield true. It runs when this file's namespace-scope objects are initialized.
const bool kPesquisaInstalada = (uPesquisas::funcionarios() = &TformModuloFuncionariosPesquisa::escolher, true);
}
