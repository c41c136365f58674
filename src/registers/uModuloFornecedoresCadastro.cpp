#include "registers/uModuloFornecedoresCadastro.h"

#include "core/uBanco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace cadastro;
namespace cc = comportamentoCampo;

cadastro::TConfigCadastro TformModuloFornecedoresCadastro::configuracao()
{
    TConfigCadastro c;
    c.ds = formBanco->qFornecedores;
    c.titulo = QStringLiteral(".:: Cadastro de Fornecedores ::.");
    c.colunaCodigo = QStringLiteral("FOR_CODIGO");
    c.colunaNome = QStringLiteral("FOR_NOME");
    c.colunaCadastro = QStringLiteral("FOR_CADASTRO");
    c.colunaAlteracao = QStringLiteral("FOR_ALTERACAO");
    c.colunaStatus = QStringLiteral("FOR_STATUS");
    c.tabelaNomeRepetido = QStringLiteral("FORNECEDORES");
    c.avisoNomeVazio = QStringLiteral("Informe ao menos o campo \"Razão Social / Nome\".");
    c.salvo = QStringLiteral("Fornecedor salvo com sucesso!");
    c.erroSalvar = QStringLiteral("Erro ao salvar cadastro.");
    c.erroSalvarNovo = QStringLiteral("Erro ao salvar cadastro");
    c.erroNovo = QStringLiteral("Erro ao incluir novo fornecedor.");
    return c;
}

TformModuloFornecedoresCadastro::TformModuloFornecedoresCadastro(QWidget *pai) : TformCadastroBase(configuracao(), pai)
{
    setObjectName(QStringLiteral("formModuloFornecedoresCadastro"));
    TDataSet *ds = formBanco->qFornecedores;
    TMontador m(principal, ds, 6);
    ed_codigo = m.somenteLeitura(QStringLiteral("ed_codigo"), QStringLiteral("Código"), QStringLiteral("FOR_CODIGO"));
    ed_nome = m.texto(QStringLiteral("ed_nome"), QStringLiteral("Razão Social / Nome"), QStringLiteral("FOR_NOME"),
                      Caixa::Maiusculas, 3);
    ed_fantasia = m.texto(QStringLiteral("ed_fantasia"), QStringLiteral("Nome Fantasia / Apelido"),
                          QStringLiteral("FOR_APELIDO"), Caixa::Maiusculas, 2);
    ed_doc_fin = m.texto(QStringLiteral("ed_doc_fin"), QStringLiteral("CNPJ/CPF"), QStringLiteral("FOR_DOC_FIN"),
                         Caixa::Maiusculas, 1, true);
    {
        Label1 = new QLabel(QStringLiteral("."), principal);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));
        int linha, coluna, a, b;
        m.grade()->getItemPosition(m.grade()->indexOf(m.ultimoRotulo()), &linha, &coluna, &a, &b);
        m.grade()->addWidget(Label1, linha, coluna, Qt::AlignRight);
    }
    ed_doc_id = m.texto(QStringLiteral("ed_doc_id"), QStringLiteral("IE/ID"), QStringLiteral("FOR_DOC_ID"));
    ed_telefone = m.texto(QStringLiteral("ed_telefone"), QStringLiteral("Telefone"), QStringLiteral("FOR_TELEFONE"), Caixa::Livre);
    ed_fax = m.texto(QStringLiteral("ed_fax"), QStringLiteral("Fax"), QStringLiteral("FOR_FAX"), Caixa::Livre);
    ed_celular = m.texto(QStringLiteral("ed_celular"), QStringLiteral("Celular"), QStringLiteral("FOR_CELULAR"), Caixa::Livre);
    ed_email = m.texto(QStringLiteral("ed_email"), QStringLiteral("Email"), QStringLiteral("FOR_EMAIL"), Caixa::Minusculas);
    DBEdit10 = m.somenteLeitura(QStringLiteral("DBEdit10"), QStringLiteral("Dt. Cadastro"), QStringLiteral("FOR_CADASTRO"), 1, true);
    DBEdit11 = m.somenteLeitura(QStringLiteral("DBEdit11"), QStringLiteral("Dt. Alteração"), QStringLiteral("FOR_ALTERACAO"));
    ed_logadouro = m.texto(QStringLiteral("ed_logadouro"), QStringLiteral("Logradouro"), QStringLiteral("FOR_LOGADOURO"),
                           Caixa::Maiusculas, 3, true);
    ed_numero = m.texto(QStringLiteral("ed_numero"), QStringLiteral("Número"), QStringLiteral("FOR_NUMERO"));
    ed_complemento = m.texto(QStringLiteral("ed_complemento"), QStringLiteral("Complemento"),
                             QStringLiteral("FOR_COMPLEMENTO"), Caixa::Maiusculas, 2);
    ed_bairro = m.texto(QStringLiteral("ed_bairro"), QStringLiteral("Bairro"), QStringLiteral("FOR_BAIRRO"),
                        Caixa::Maiusculas, 2, true);
    ed_cep = m.texto(QStringLiteral("ed_cep"), QStringLiteral("CEP"), QStringLiteral("FOR_CEP"), Caixa::Livre);
    ed_cidade = m.texto(QStringLiteral("ed_cidade"), QStringLiteral("Cidade"), QStringLiteral("FOR_CIDADE"),
                        Caixa::Maiusculas, 2);
    ed_estado = m.lista(QStringLiteral("ed_estado"), QStringLiteral("Estado"), QStringLiteral("FOR_ESTADO"), estados(), false);
    ed_pais = m.texto(QStringLiteral("ed_pais"), QStringLiteral("País"), QStringLiteral("FOR_PAIS"), Caixa::Maiusculas, 2,
                      true);
    checaativo = m.marca(QStringLiteral("checaativo"), QStringLiteral("BLOQUEAR?"), QStringLiteral("FOR_STATUS"));
    ed_obs = m.memo(QStringLiteral("ed_obs"), QStringLiteral("Observações"), QStringLiteral("FOR_OBS"), 6, true);

    m_documento = cc::campoDocumento(ed_doc_fin, cc::VarianteDocumento::Cadastro, Label1, ds, QStringLiteral("FOR_DOC_FIN"));
    cc::padraoNomeFantasia(ed_fantasia, ds, QStringLiteral("FOR_APELIDO"), QStringLiteral("FOR_NOME"));
    cc::padraoSimples(ed_bairro, ds, QStringLiteral("FOR_BAIRRO"), QStringLiteral("formFornecedoresCadastro_BAIRRO"));
    cc::padraoSimples(ed_cidade, ds, QStringLiteral("FOR_CIDADE"), QStringLiteral("formFornecedoresCadastro_CIDADE"));
    padraoMascarado(ed_cep, ds, QStringLiteral("FOR_CEP"), QStringLiteral("formFornecedoresCadastro_CEP"));
    cc::padraoPorColuna(ed_estado, ds, QStringLiteral("FOR_ESTADO"), QStringLiteral("formFornecedoresCadastro_ESTADO"));
    cc::padraoComReserva(ed_pais, ds, QStringLiteral("FOR_PAIS"), QStringLiteral("formFornecedoresCadastro_PAIS"));

    concluir({ed_nome, ed_fantasia, ed_doc_fin, ed_doc_id, ed_telefone, ed_fax, ed_celular, ed_email, ed_logadouro,
              ed_numero, ed_complemento, ed_bairro, ed_cep, ed_cidade, ed_estado, ed_pais, checaativo, ed_obs});
}

void TformModuloFornecedoresCadastro::aoMostrar() { m_documento->mostrar(); }
