#include "registers/uModuloClientesCadastro.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uDbControles.h"
#include "platform/uModal.h"
#include "registers/uModuloClientesGrupos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace cadastro;
namespace cc = comportamentoCampo;

cadastro::TConfigCadastro TformModuloClientesCadastro::configuracao()
{
    TConfigCadastro c;
    c.ds = formBanco->qClientes;
    c.titulo = QStringLiteral(".:: TQ Zidevore Riradizazi :: Cadastro de Clientes ::.");
    c.colunaCodigo = QStringLiteral("CLI_CODIGO");
    c.colunaNome = QStringLiteral("CLI_NOME");
    c.colunaCadastro = QStringLiteral("CLI_CADASTRO");
    c.colunaAlteracao = QStringLiteral("CLI_ALTERACAO");
    c.colunaStatus = QStringLiteral("CLI_STATUS");
    c.tabelaNomeRepetido = QStringLiteral("CLIENTES");
    c.avisoNomeVazio = QStringLiteral("Informe ao menos o campo \"Nome / Razão Social\".");
    c.salvo = QStringLiteral("Cliente salvo com sucesso!");
    c.erroSalvar = QStringLiteral("Erro ao salvar cadastro.");
    c.erroSalvarNovo = QStringLiteral("Erro ao salvar cadastro");
    c.erroNovo = QStringLiteral("Erro ao incluir novo cliente.");
    return c;
}

TformModuloClientesCadastro::TformModuloClientesCadastro(QWidget *pai) : TformCadastroBase(configuracao(), pai)
{
    setObjectName(QStringLiteral("formModuloClientesCadastro"));
    TDataSet *ds = formBanco->qClientes;
    TMontador m(principal, ds, 6);
    ed_codigo = m.somenteLeitura(QStringLiteral("ed_codigo"), QStringLiteral("Código"), QStringLiteral("CLI_CODIGO"));
    ed_nome = m.texto(QStringLiteral("ed_nome"), QStringLiteral("Nome / Razão Social"), QStringLiteral("CLI_NOME"),
                      Caixa::Maiusculas, 3);
    ed_fantasia = m.texto(QStringLiteral("ed_fantasia"), QStringLiteral("Apelido / Nome Fantasia"),
                          QStringLiteral("CLI_APELIDO"), Caixa::Maiusculas, 2);
    ed_sexo = m.lista(QStringLiteral("ed_sexo"), QStringLiteral("Sexo"), QStringLiteral("CLI_SEXO"),
                      {QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")}, false, 1, true);
    ed_civil = m.lista(QStringLiteral("ed_civil"), QStringLiteral("Estado Civil"), QStringLiteral("CLI_CIVIL"), civis(), false);
    ed_doc_fin = m.texto(QStringLiteral("ed_doc_fin"), QStringLiteral("CPF/CNPJ"), QStringLiteral("CLI_DOC_FIN"));
    {
        // The bold green "CPF"/"CNPJ" beside the caption.
        Label1 = new QLabel(QStringLiteral("."), principal);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setStyleSheet(QStringLiteral("font-weight: bold; color: green;"));
        int linha, coluna, a, b;
        m.grade()->getItemPosition(m.grade()->indexOf(m.ultimoRotulo()), &linha, &coluna, &a, &b);
        m.grade()->addWidget(Label1, linha, coluna, Qt::AlignRight);
    }
    ed_doc_id = m.texto(QStringLiteral("ed_doc_id"), QStringLiteral("ID/IE"), QStringLiteral("CLI_DOC_ID"));
    ed_nascimento = m.texto(QStringLiteral("ed_nascimento"), QStringLiteral("Dt. Nascimento"),
                            QStringLiteral("CLI_NASCIMENTO"), Caixa::Livre);
    ed_telefone = m.texto(QStringLiteral("ed_telefone"), QStringLiteral("Telefone"), QStringLiteral("CLI_TELEFONE"),
                          Caixa::Livre, 1, true);
    ed_fax = m.texto(QStringLiteral("ed_fax"), QStringLiteral("Fax"), QStringLiteral("CLI_FAX"), Caixa::Livre);
    ed_celular = m.texto(QStringLiteral("ed_celular"), QStringLiteral("Celular"), QStringLiteral("CLI_CELULAR"), Caixa::Livre);
    ed_email = m.texto(QStringLiteral("ed_email"), QStringLiteral("E-mail"), QStringLiteral("CLI_EMAIL"),
                       Caixa::Minusculas, 3);

    ed_grupo = new QComboBox(principal);
    ed_grupo->setObjectName(QStringLiteral("ed_grupo"));
    m.posicionar(ed_grupo, QStringLiteral("Grupo/Categoria"), 2, true);
    {
        Image1 = new QLabel(QStringLiteral("[...]"), principal);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setCursor(Qt::PointingHandCursor);
        Image1->setToolTip(QStringLiteral("Grupos de Clientes"));
        int linha, coluna, a, b;
        m.grade()->getItemPosition(m.grade()->indexOf(m.ultimoRotulo()), &linha, &coluna, &a, &b);
        m.grade()->addWidget(Image1, linha, coluna + 1, Qt::AlignRight);
    }
    if (!formBanco->qClientesGrupo->isOpen()) {
        try {
            formBanco->qClientesGrupo->open();
        } catch (const EBancoErro &) {
        }
    }
    TVinculo::vincularLookup(ed_grupo, ds, QStringLiteral("CLI_GRUPO"), formBanco->qClientesGrupo,
                             QStringLiteral("CLI_GRUPO_ID"), QStringLiteral("CLI_GRUPO_NOME"));
    cc::campo(ed_grupo);
    ed_casa = m.lista(QStringLiteral("ed_casa"), QStringLiteral("Tipo de Casa"), QStringLiteral("CLI_CASA"), casas(), true);
    ed_profissao = m.lista(QStringLiteral("ed_profissao"), QStringLiteral("Profissão"), QStringLiteral("CLI_PROFISSAO"),
                           profissoes(), true, 3);
    ed_empresa = m.texto(QStringLiteral("ed_empresa"), QStringLiteral("Empresa"), QStringLiteral("CLI_EMPRESA"),
                         Caixa::Maiusculas, 2, true);
    ed_salario = m.texto(QStringLiteral("ed_salario"), QStringLiteral("Salário"), QStringLiteral("CLI_SALARIO"), Caixa::Livre);
    ed_limite = m.texto(QStringLiteral("ed_limite"), QStringLiteral("Limite de Crédito"), QStringLiteral("CLI_LIMITE"),
                        Caixa::Livre);
    ed_logadouro = m.texto(QStringLiteral("ed_logadouro"), QStringLiteral("Logradouro"), QStringLiteral("CLI_LOGADOURO"),
                           Caixa::Maiusculas, 3, true);
    ed_numero = m.texto(QStringLiteral("ed_numero"), QStringLiteral("Número"), QStringLiteral("CLI_NUMERO"));
    ed_complemento = m.texto(QStringLiteral("ed_complemento"), QStringLiteral("Complemento"),
                             QStringLiteral("CLI_COMPLEMENTO"), Caixa::Maiusculas, 2);
    ed_bairro = m.texto(QStringLiteral("ed_bairro"), QStringLiteral("Bairro"), QStringLiteral("CLI_BAIRRO"),
                        Caixa::Maiusculas, 2, true);
    ed_cep = m.texto(QStringLiteral("ed_cep"), QStringLiteral("CEP"), QStringLiteral("CLI_CEP"), Caixa::Livre);
    ed_cidade = m.texto(QStringLiteral("ed_cidade"), QStringLiteral("Cidade"), QStringLiteral("CLI_CIDADE"),
                        Caixa::Maiusculas, 2);
    ed_estado = m.lista(QStringLiteral("ed_estado"), QStringLiteral("Estado"), QStringLiteral("CLI_ESTADO"), estados(), false);
    ed_pais = m.texto(QStringLiteral("ed_pais"), QStringLiteral("País"), QStringLiteral("CLI_PAIS"), Caixa::Maiusculas, 2,
                      true);
    ed_nome_pai = m.texto(QStringLiteral("ed_nome_pai"), QStringLiteral("Nome do pai"), QStringLiteral("CLI_PAI"),
                          Caixa::Maiusculas, 2);
    ed_nome_mae = m.texto(QStringLiteral("ed_nome_mae"), QStringLiteral("Nome da mãe"), QStringLiteral("CLI_MAE"),
                          Caixa::Maiusculas, 2);
    ed_conjugue = m.texto(QStringLiteral("ed_conjugue"), QStringLiteral("Conjugue (Esposa/Esposo)"),
                          QStringLiteral("CLI_CONJUGUE"), Caixa::Maiusculas, 2, true);
    ed_data_cadastro = m.somenteLeitura(QStringLiteral("ed_data_cadastro"), QStringLiteral("Dt. Cadastro"),
                                        QStringLiteral("CLI_CADASTRO"));
    ed_data_alteracao = m.somenteLeitura(QStringLiteral("ed_data_alteracao"), QStringLiteral("Dt. Alteração"),
                                         QStringLiteral("CLI_ALTERACAO"));
    ed_obs = m.memo(QStringLiteral("ed_obs"), QStringLiteral("Observações"), QStringLiteral("CLI_OBS"), 4, true);

    foto = new QLabel(principal);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(160, 120);
    foto->setFrameShape(QFrame::Box);
    foto->setAlignment(Qt::AlignCenter);
    foto->setCursor(Qt::PointingHandCursor);
    m.posicionar(foto, QStringLiteral("Foto do Cliente (Clique p/ Alterar)"), 2, false, &lb_foto);
    lb_foto->setObjectName(QStringLiteral("lb_foto"));
    lb_foto->setCursor(Qt::PointingHandCursor);
    aoClicar({foto, lb_foto}, [this] { trocarFoto(this, foto, formBanco->qClientes, QStringLiteral("CLI_FOTO")); });

    // Status is kept bound but never changed here.
    ChecaBloqueado = m.marca(QStringLiteral("ChecaBloqueado"), QStringLiteral("Bloqueado?"), QStringLiteral("CLI_STATUS"));
    ChecaBloqueado->hide();
    bntPadraoGrupo = new QPushButton(QStringLiteral("Padrão Grupo"), this);
    bntPadraoGrupo->setObjectName(QStringLiteral("bntPadraoGrupo"));
    bntPadraoGrupo->hide();
    connect(bntPadraoGrupo, &QPushButton::clicked, this, &TformModuloClientesCadastro::bntPadraoGrupoClick);

    // Field behaviour beyond the usual one.
    m_documento = cc::campoDocumento(ed_doc_fin, cc::VarianteDocumento::Cadastro, Label1, ds, QStringLiteral("CLI_DOC_FIN"));
    cc::padraoNomeFantasia(ed_fantasia, ds, QStringLiteral("CLI_APELIDO"), QStringLiteral("CLI_NOME"));
    cc::filtroValor(ed_salario, true);
    cc::filtroValor(ed_limite, true);
    cc::padraoCalculado(ed_salario, ds, QStringLiteral("CLI_SALARIO"), []() -> QVariant {
        bool ok = false;
        const QString t = uConfiguracoes::consultar(QStringLiteral("formClientesCadastro_SALARIO"));
        const double v = funcaoMoeda::moedaParaValor(t, &ok);
        return ok && !t.trimmed().isEmpty() ? QVariant(v) : QVariant();
    });
    cc::padraoLimiteCredito(ed_limite, ds, QStringLiteral("CLI_LIMITE"), QStringLiteral("CLI_SALARIO"),
                            QStringLiteral("formClientesCadastro_LIMITE"));
    cc::padraoComReserva(ed_pais, ds, QStringLiteral("CLI_PAIS"), QStringLiteral("formClientesCadastro_PAIS"));
    cc::padraoSimples(ed_bairro, ds, QStringLiteral("CLI_BAIRRO"), QStringLiteral("formClientesCadastro_BAIRRO"));
    cc::padraoSimples(ed_cidade, ds, QStringLiteral("CLI_CIDADE"), QStringLiteral("formClientesCadastro_CIDADE"));
    padraoMascarado(ed_cep, ds, QStringLiteral("CLI_CEP"), QStringLiteral("formClientesCadastro_CEP"));
    cc::padraoPorColuna(ed_estado, ds, QStringLiteral("CLI_ESTADO"), QStringLiteral("formClientesCadastro_ESTADO"));
    cc::padraoInline(ed_casa, ds, QStringLiteral("CLI_CASA"), QStringLiteral("formClientesCadastro_CASA"));
    cc::aoEntrar(ed_grupo, [this] {
        if (ed_grupo->currentIndex() < 0)
            bntPadraoGrupo->click();
    });
    aoClicar({Image1}, [this] { Image1Click(); });

    concluir({ed_nome, ed_fantasia, ed_sexo, ed_civil, ed_doc_fin, ed_doc_id, ed_nascimento, ed_telefone, ed_fax,
              ed_celular, ed_email, ed_grupo, ed_casa, ed_profissao, ed_empresa, ed_salario, ed_limite, ed_logadouro,
              ed_numero, ed_complemento, ed_bairro, ed_cep, ed_cidade, ed_estado, ed_pais, ed_nome_pai, ed_nome_mae,
              ed_conjugue, ed_obs});
}

void TformModuloClientesCadastro::aoMostrar()
{
    m_documento->mostrar();
    try {
        mostrarFoto(foto, formBanco->qClientes->field(QStringLiteral("CLI_FOTO")).toByteArray());
    } catch (const EBancoErro &) {
    }
}

void TformModuloClientesCadastro::bntPadraoGrupoClick()
{
    TDataSet *ds = formBanco->qClientes;
    try {
        if (!ds->fieldTexto(QStringLiteral("CLI_GRUPO")).isEmpty())
            return;
        const QString valor = uConfiguracoes::consultarInline(QStringLiteral("formClientesCadastro_GRUPO"));
        if (!valor.isEmpty())
            ds->setField(QStringLiteral("CLI_GRUPO"), valor);
    } catch (const EBancoErro &) {
    }
}

void TformModuloClientesCadastro::Image1Click()
{
    TDataSet *grupos = formBanco->qClientesGrupo;
    bool escolhido = false;
    {
        TformModuloClientesGrupos f(this);
        executarModal(&f);
        escolhido = f.selecionado;
    }
    try {
        // Only a group the user confirmed; closing the list changes nothing.
        if (escolhido && grupos->isOpen() && grupos->recNo() >= 0)
            formBanco->qClientes->setField(QStringLiteral("CLI_GRUPO"), grupos->field(QStringLiteral("CLI_GRUPO_ID")));
        grupos->close();
        grupos->setSQL(QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"));
        grupos->open();
    } catch (const EBancoErro &) {
    }
}
