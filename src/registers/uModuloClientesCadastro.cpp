/*
 * Builds the client register on a six-column grid, mixing the shared person pieces with
 * client-only fields, a group lookup on formBanco->qClientesGrupo, a clickable photo and a hidden
 * status box. Extra field behaviour is then attached, and concluir fixes the tab order. Each time
 * the form is shown, the document state is refreshed and the photo is loaded from CLI_FOTO.
 * Clicking Image1 opens the groups window modally. It writes the confirmed group into CLI_GRUPO
 * and then reopens the groups query.
 */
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

// Openers call this to get the same configuration the form uses when they call iniciarNovo or
// iniciarEdicao.
cadastro::TConfigCadastro TformModuloClientesCadastro::configuracao(TDataSet *clientes)
{
    return cadastro::configuracao(TPessoa::cliente, clientes);
}

TformModuloClientesCadastro::TformModuloClientesCadastro(const TSessao &sessao, TDataSet *clientes, QWidget *pai)
    : TformCadastroPessoa(TPessoa::cliente, clientes, pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloClientesCadastro"));
    TDataSet *ds = dados();
    // The grid has 6 columns. After the names row, the Sexo row holds sexo, civil, document, ID
    // and birth date (5 columns). The contacts row holds phone, fax, mobile and a 3-wide e-mail (6
    // columns).
    TMontador m(principal, ds, 6);
    montarNomes(m);
    ed_sexo = m.lista(QStringLiteral("ed_sexo"), QStringLiteral("Sexo"), QStringLiteral("CLI_SEXO"),
                      {QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")}, false, 1, true);
    ed_civil = m.lista(QStringLiteral("ed_civil"), QStringLiteral("Estado Civil"), QStringLiteral("CLI_CIVIL"), civis(), false);
    montarDocumentos(m, false);
    ed_nascimento = m.texto(QStringLiteral("ed_nascimento"), QStringLiteral("Dt. Nascimento"),
                            QStringLiteral("CLI_NASCIMENTO"), Caixa::Livre);
    montarContatos(m, true, 3);

    // The group combo is created by hand because it is bound through a lookup rather than to a
    // plain column. posicionar only gives it a caption and a place 2 columns wide on a new row.
    ed_grupo = new QComboBox(principal);
    ed_grupo->setObjectName(QStringLiteral("ed_grupo"));
    m.posicionar(ed_grupo, QStringLiteral("Grupo/Categoria"), 2, true);
    {
        Image1 = new QLabel(QStringLiteral("[...]"), principal);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setCursor(Qt::PointingHandCursor);
        Image1->setToolTip(QStringLiteral("Grupos de Clientes"));
        int linha, coluna, a, b;
        // Image1 goes in the caption's row, one grid column to the right of the caption's cell.
        m.grade()->getItemPosition(m.grade()->indexOf(m.ultimoRotulo()), &linha, &coluna, &a, &b);
        m.grade()->addWidget(Image1, linha, coluna + 1, Qt::AlignRight);
    }
    // The groups query is opened before the lookup binds to it. A database error here is
    // swallowed, so the form still builds.
    if (!formBanco->qClientesGrupo->isOpen()) {
        try {
            formBanco->qClientesGrupo->open();
        } catch (const EBancoErro &) {
        }
    }
    TVinculo::vincularLookup(ed_grupo, ds, QStringLiteral("CLI_GRUPO"), formBanco->qClientesGrupo,
                             QStringLiteral("CLI_GRUPO_ID"), QStringLiteral("CLI_GRUPO_NOME"));
    cc::campo(ed_grupo);
    // Home type and profession are editable lists, so a value outside casas() or profissoes() can
    // be typed.
    ed_casa = m.lista(QStringLiteral("ed_casa"), QStringLiteral("Tipo de Casa"), QStringLiteral("CLI_CASA"), casas(), true);
    ed_profissao = m.lista(QStringLiteral("ed_profissao"), QStringLiteral("Profissão"), QStringLiteral("CLI_PROFISSAO"),
                           profissoes(), true, 3);
    ed_empresa = m.texto(QStringLiteral("ed_empresa"), QStringLiteral("Empresa"), QStringLiteral("CLI_EMPRESA"),
                         Caixa::Maiusculas, 2, true);
    ed_salario = m.texto(QStringLiteral("ed_salario"), QStringLiteral("Salário"), QStringLiteral("CLI_SALARIO"), Caixa::Livre);
    ed_limite = m.texto(QStringLiteral("ed_limite"), QStringLiteral("Limite de Crédito"), QStringLiteral("CLI_LIMITE"),
                        Caixa::Livre);
    montarEndereco(m);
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
    // The notes memo is 4 columns wide on a new row, and the 2-wide photo then completes it: 4 + 2
    // = 6.
    ed_obs = m.memo(QStringLiteral("ed_obs"), QStringLiteral("Observações"), QStringLiteral("CLI_OBS"), 4, true);

    foto = new QLabel(principal);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(160, 120);
    foto->setFrameShape(QFrame::Box);
    foto->setAlignment(Qt::AlignCenter);
    foto->setCursor(Qt::PointingHandCursor);
    // The caption that posicionar creates is returned into lb_foto, so that clicking either the
    // caption or the picture changes the photo.
    m.posicionar(foto, QStringLiteral("Foto do Cliente (Clique p/ Alterar)"), 2, false, &lb_foto);
    lb_foto->setObjectName(QStringLiteral("lb_foto"));
    lb_foto->setCursor(Qt::PointingHandCursor);
    // trocarFoto's true/false result is ignored here.
    aoClicar({foto, lb_foto}, [this] { trocarFoto(this, foto, dados(), QStringLiteral("CLI_FOTO")); });

    // Status is kept bound but never changed here.
    ChecaBloqueado = m.marca(QStringLiteral("ChecaBloqueado"), QStringLiteral("Bloqueado?"), QStringLiteral("CLI_STATUS"));
    // The box stays bound to CLI_STATUS but is hidden, so the user never sees it.
    ChecaBloqueado->hide();
    // The button is owned by the dialog, is not put in the grid and stays hidden. It is only
    // clicked from the group combo's entry handler below.
    bntPadraoGrupo = new QPushButton(QStringLiteral("Padrão Grupo"), this);
    bntPadraoGrupo->setObjectName(QStringLiteral("bntPadraoGrupo"));
    bntPadraoGrupo->hide();
    connect(bntPadraoGrupo, &QPushButton::clicked, this, &TformModuloClientesCadastro::bntPadraoGrupoClick);

    // Field behaviour beyond the usual one.
    comportamentoPessoa();
    cc::filtroValor(ed_salario, true);
    cc::filtroValor(ed_limite, true);
    // The salary default comes from a setting. For an empty or blank setting, or one
    // moedaParaValor cannot parse, an invalid QVariant is returned, which means no value.
    cc::padraoCalculado(ed_salario, ds, QStringLiteral("CLI_SALARIO"), []() -> QVariant {
        bool ok = false;
        const QString t = uConfiguracoes::consultar(QStringLiteral("formClientesCadastro_SALARIO"));
        const double v = funcaoMoeda::moedaParaValor(t, &ok);
        return ok && !t.trimmed().isEmpty() ? QVariant(v) : QVariant();
    });
    // The credit limit's default is worked out from CLI_SALARIO and the
    // "formClientesCadastro_LIMITE" setting.
    cc::padraoLimiteCredito(ed_limite, ds, QStringLiteral("CLI_LIMITE"), QStringLiteral("CLI_SALARIO"),
                            QStringLiteral("formClientesCadastro_LIMITE"));
    cc::padraoInline(ed_casa, ds, QStringLiteral("CLI_CASA"), QStringLiteral("formClientesCadastro_CASA"));
    // Entering the group combo with nothing chosen (index -1) clicks the hidden button. That
    // button fills CLI_GRUPO from the setting only if the column is still empty.
    cc::aoEntrar(ed_grupo, [this] {
        if (ed_grupo->currentIndex() < 0)
            bntPadraoGrupo->click();
    });
    aoClicar({Image1}, [this] { Image1Click(); });

    // The code, the two date fields and the hidden box are left out of the tab order.
    concluir({ed_nome, ed_fantasia, ed_sexo, ed_civil, ed_doc_fin, ed_doc_id, ed_nascimento, ed_telefone, ed_fax,
              ed_celular, ed_email, ed_grupo, ed_casa, ed_profissao, ed_empresa, ed_salario, ed_limite, ed_logadouro,
              ed_numero, ed_complemento, ed_bairro, ed_cep, ed_cidade, ed_estado, ed_pais, ed_nome_pai, ed_nome_mae,
              ed_conjugue, ed_obs});
}

void TformModuloClientesCadastro::aoMostrar()
{
    // The document state is refreshed first. A database error while reading the photo is
    // swallowed. If the bytes are not a picture, mostrarFoto leaves the label showing what it had
    // before.
    TformCadastroPessoa::aoMostrar();
    try {
        mostrarFoto(foto, dados()->field(QStringLiteral("CLI_FOTO")).toByteArray());
    } catch (const EBancoErro &) {
    }
}

// An existing group is never overwritten. An empty setting leaves the column unchanged, and
// database errors are ignored.
void TformModuloClientesCadastro::bntPadraoGrupoClick()
{
    TDataSet *ds = dados();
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
    QVariant escolhido;
    {
        TformModuloClientesGrupos f(m_sessao, this);
        executarModal(&f);
        TDataSet *lista = f.grupos();
        // A group counts as chosen only if the window marked a selection and its list is open on a
        // valid row.
        if (f.selecionado && lista->isOpen() && lista->recNo() >= 0)
            escolhido = lista->field(QStringLiteral("CLI_GRUPO_ID"));
    }
    try {
        // Only a group the user confirmed; closing the list changes nothing.
        if (escolhido.isValid())
            dados()->setField(QStringLiteral("CLI_GRUPO"), escolhido);
        // The groups query is reset to the full list ordered by id and reopened, so the lookup
        // sees changes made in the window. Errors are swallowed.
        grupos->close();
        grupos->setSQL(QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"));
        grupos->open();
    } catch (const EBancoErro &) {
    }
}
