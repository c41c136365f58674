/*
 * Supplier register window built on the shared person form. configuracao hands the supplier kind
 * to the shared register settings. The constructor lays out the shared name, document, contact and
 * address sections, then adds the supplier-only dates, block flag and notes, all bound to FOR_
 * columns of the given dataset.
 */
#include "registers/uModuloFornecedoresCadastro.h"


#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace cadastro;

// The supplier search calls this with a null dataset; the search base then points the settings at
// its own dataset before any register opens.
cadastro::TConfigCadastro TformModuloFornecedoresCadastro::configuracao(TDataSet *fornecedores)
{
    return cadastro::configuracao(TPessoa::fornecedor, fornecedores);
}

TformModuloFornecedoresCadastro::TformModuloFornecedoresCadastro(TDataSet *fornecedores, QWidget *pai)
    : TformCadastroPessoa(TPessoa::fornecedor, fornecedores, pai)
{
    setObjectName(QStringLiteral("formModuloFornecedoresCadastro"));
    TMontador m(principal, fornecedores, 6);
    montarNomes(m);
    montarDocumentos(m, true);
    montarContatos(m, false, 1);
    DBEdit10 = m.somenteLeitura(QStringLiteral("DBEdit10"), QStringLiteral("Dt. Cadastro"), QStringLiteral("FOR_CADASTRO"), 1, true);
    DBEdit11 = m.somenteLeitura(QStringLiteral("DBEdit11"), QStringLiteral("Dt. Alteração"), QStringLiteral("FOR_ALTERACAO"));
    montarEndereco(m);
    checaativo = m.marca(QStringLiteral("checaativo"), QStringLiteral("BLOQUEAR?"), QStringLiteral("FOR_STATUS"));
    ed_obs = m.memo(QStringLiteral("ed_obs"), QStringLiteral("Observações"), QStringLiteral("FOR_OBS"), 6, true);

    comportamentoPessoa();

    concluir({ed_nome, ed_fantasia, ed_doc_fin, ed_doc_id, ed_telefone, ed_fax, ed_celular, ed_email, ed_logadouro,
              ed_numero, ed_complemento, ed_bairro, ed_cep, ed_cidade, ed_estado, ed_pais, checaativo, ed_obs});
}
