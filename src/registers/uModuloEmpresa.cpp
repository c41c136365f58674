/*
 * Edits the business's own record in EMPRESA. TCamposEmpresa builds the bound fields on a page,
 * gives their tab order and opens the row for editing, so the same fields can be built on another
 * page. TformModuloEmpresa places them on one tab, keeps copies of the widget pointers and of the
 * struct, opens the row on first show, posts it on save and refreshes the data module's company
 * row. reject is overridden, so the window closes only after one of its two buttons has set
 * fechar.
 */
#include "registers/uModuloEmpresa.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "helpers/funcaoVersaoExe.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"
#include "registers/uCadastroBase.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace cadastro;
namespace cc = comportamentoCampo;

QColor TformModuloEmpresa::corObrigatorio() { return QColor(255, 234, 234); }

TCamposEmpresa TCamposEmpresa::montar(QWidget *principal, TDataSet *ds, QWidget *janela)
{
    TCamposEmpresa c;
    TMontador m(principal, ds, 6);
    // Fixed colours: pink where the table requires the column, never changed by the focus.
    auto campo = [&](const char *nome, const QString &rotulo, const char *coluna, bool obrigatorio, int largura = 1,
                     bool novaLinha = false) {
        // Builds a free-case text field with its label. largura and novaLinha place it: the
        // CNPJ/CPF field starts a new row two wide.
        QLineEdit *e = m.texto(QString::fromLatin1(nome), rotulo, QString::fromLatin1(coluna), Caixa::Livre, largura,
                               novaLinha, false);
        cc::pintar(e, obrigatorio ? TformModuloEmpresa::corObrigatorio() : cc::corNormal());
        return e;
    };
    c.ed_razao_social = campo("ed_razao_social", QStringLiteral("Razão Social / Nome"), "EMP_NOME", true, 3);
    c.ed_nome_fantasia = campo("ed_nome_fantasia", QStringLiteral("Nome Fantasia / Apelido"), "EMP_APELIDO", true, 3);
    c.ed_doc_fin = campo("ed_doc_fin", QStringLiteral("CNPJ/CPF"), "EMP_DOC_FIN", true, 2, true);
    // The label just created for CNPJ/CPF is kept and passed to campoDocumento below.
    c.lb_doc_fin = m.ultimoRotulo();
    c.lb_doc_fin->setObjectName(QStringLiteral("lb_doc_fin"));
    c.DBEdit4 = campo("DBEdit4", QStringLiteral("IE/ID"), "EMP_DOC_ID", false, 2);
    c.ed_telefone = campo("ed_telefone", QStringLiteral("Telefone"), "EMP_TELEFONE", true, 1, true);
    c.DBEdit6 = campo("DBEdit6", QStringLiteral("Fax"), "EMP_FAX", false);
    c.DBEdit7 = campo("DBEdit7", QStringLiteral("Celular"), "EMP_CELULAR", false);
    c.DBEdit8 = campo("DBEdit8", QStringLiteral("E-mail"), "EMP_EMAIL", false, 3);
    c.ed_logadouro = campo("ed_logadouro", QStringLiteral("Logradouro"), "EMP_LOGADOURO", true, 3, true);
    c.ed_numero = campo("ed_numero", QStringLiteral("Número"), "EMP_NUMERO", true);
    c.DBEdit11 = campo("DBEdit11", QStringLiteral("Complemento"), "EMP_COMPLEMENTO", false, 2);
    c.ed_bairro = campo("ed_bairro", QStringLiteral("Bairro"), "EMP_BAIRRO", true, 2, true);
    c.ed_cep = campo("ed_cep", QStringLiteral("CEP"), "EMP_CEP", true);
    c.ed_cidade = campo("ed_cidade", QStringLiteral("Cidade"), "EMP_CIDADE", true, 2);
    c.ed_estado = new QComboBox(principal);
    c.ed_estado->setObjectName(QStringLiteral("ed_estado"));
    c.ed_estado->addItems(estados());
    // Starts with no state selected instead of the first item.
    c.ed_estado->setCurrentIndex(-1);
    m.posicionar(c.ed_estado, QStringLiteral("Estado"));
    TVinculo::vincular(c.ed_estado, ds, QStringLiteral("EMP_ESTADO"));
    cc::pintar(c.ed_estado, TformModuloEmpresa::corObrigatorio());
    // Enter in the state combo moves to the next field, like the text fields.
    cc::enterProximo(c.ed_estado);
    c.ed_pais = campo("ed_pais", QStringLiteral("País"), "EMP_PAIS", false, 2, true);
    c.ed_slogan = campo("ed_slogan", QStringLiteral("Slogan da Empresa (Essa frase irá aparecer nos relatórios, recibos e "
                                                  "demais documentos)"),
                      "EMP_SLOGAN", false, 6, true);
    c.foto = new QLabel(principal);
    c.foto->setObjectName(QStringLiteral("foto"));
    c.foto->setFixedSize(200, 120);
    c.foto->setFrameShape(QFrame::Box);
    c.foto->setAlignment(Qt::AlignCenter);
    c.foto->setCursor(Qt::PointingHandCursor);
    m.posicionar(c.foto, QStringLiteral("Logo - Clique para Alterar"), 2, true, &c.lb_foto);
    c.lb_foto->setObjectName(QStringLiteral("lb_foto"));
    // Clicking either the picture or its caption runs trocarFoto with janela as parent and the
    // column EMP_IMAGEM of ds.
    aoClicar({c.foto, c.lb_foto}, [janela, foto = c.foto, ds] { trocarFoto(janela, foto, ds, QStringLiteral("EMP_IMAGEM")); });
    // Ties the CNPJ/CPF field, its label and its column together; this window calls its
    // antesDeGravar before every post.
    c.documento = cc::campoDocumento(c.ed_doc_fin, cc::VarianteDocumento::Empresa, c.lb_doc_fin, ds, QStringLiteral("EMP_DOC_FIN"));

    return c;
}

QList<QWidget *> TCamposEmpresa::ordem() const
{
    // foto is left out, so Tab skips the picture.
    return {ed_razao_social, ed_nome_fantasia, ed_doc_fin, DBEdit4, ed_telefone, DBEdit6, DBEdit7, DBEdit8,
            ed_logadouro, ed_numero, DBEdit11, ed_bairro, ed_cep, ed_cidade, ed_estado, ed_pais, ed_slogan};
}

// Reloads all of EMPRESA. An empty table gets a new row through append; otherwise the row current
// after open goes into edit, so the fields are always editable. The logo is then shown from
// EMP_IMAGEM.
void TCamposEmpresa::abrir(TDataSet *ds)
{
    ds->close();
    ds->setSQL(QStringLiteral("SELECT * FROM EMPRESA"));
    ds->open();
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
    mostrarFoto(foto, ds->field(QStringLiteral("EMP_IMAGEM")).toByteArray());
}

// The dataset is built in the initializer list so that montar can bind the fields to it.
TformModuloEmpresa::TformModuloEmpresa(const TSessao &sessao, QWidget *pai)
    : QDialog(pai), m_empresa(new TDataSet(sessao.conexao(), QStringLiteral("qEmpresa"), this))
{
    m_empresa->setTabela(QStringLiteral("EMPRESA"));
    setObjectName(QStringLiteral("formModuloEmpresa"));
    setWindowTitle(QStringLiteral(".:: %1 %2 - Dados da Empresa ::.").arg(globais::tituloPrograma, funcaoVersaoExe::versaoExe()));
    auto *v = new QVBoxLayout(this);
    auto *paginas = new QTabWidget(this);
    auto *principal = new QWidget(paginas);
    paginas->addTab(principal, QStringLiteral("Principal"));
    v->addWidget(paginas);

    const TCamposEmpresa c = TCamposEmpresa::montar(principal, empresa(), this);
    ed_razao_social = c.ed_razao_social;
    ed_nome_fantasia = c.ed_nome_fantasia;
    ed_doc_fin = c.ed_doc_fin;
    DBEdit4 = c.DBEdit4;
    ed_telefone = c.ed_telefone;
    DBEdit6 = c.DBEdit6;
    DBEdit7 = c.DBEdit7;
    DBEdit8 = c.DBEdit8;
    ed_logadouro = c.ed_logadouro;
    ed_numero = c.ed_numero;
    DBEdit11 = c.DBEdit11;
    ed_bairro = c.ed_bairro;
    ed_cep = c.ed_cep;
    ed_cidade = c.ed_cidade;
    ed_estado = c.ed_estado;
    ed_pais = c.ed_pais;
    ed_slogan = c.ed_slogan;
    lb_doc_fin = c.lb_doc_fin;
    foto = c.foto;
    lb_foto = c.lb_foto;
    // The struct copy keeps documento and foto for FormShow and save.
    m_campos = c;

    auto *botoes = new QHBoxLayout;
    bntSalvarCadastro = new QPushButton(QStringLiteral("Salvar Cadastro"), this);
    bntSalvarCadastro->setObjectName(QStringLiteral("bntSalvarCadastro"));
    bntCancelarEdicao = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelarEdicao->setObjectName(QStringLiteral("bntCancelarEdicao"));
    for (QPushButton *b : {bntSalvarCadastro, bntCancelarEdicao}) {
        // With autoDefault off, Enter in a field presses neither button.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    connect(bntSalvarCadastro, &QPushButton::clicked, this, &TformModuloEmpresa::bntSalvarCadastroClick);
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &TformModuloEmpresa::bntCancelarEdicaoClick);
    // Chains Tab through the fields and then the two buttons. With 17 fields and 2 buttons, 18
    // setTabOrder calls link each widget to the next.
    const QList<QWidget *> ordem = c.ordem() + QList<QWidget *>{bntSalvarCadastro, bntCancelarEdicao};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
    // The window is fixed at the size its layout asks for.
    setFixedSize(sizeHint());
}

void TformModuloEmpresa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Opens the row only on the first show, so showing the window again does not discard edits.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TformModuloEmpresa::FormShow()
{
    TDataSet *ds = empresa();
    try {
        ed_razao_social->setFocus(Qt::OtherFocusReason);
        // Editing from the start; an empty table gets its first row.
        m_campos.abrir(ds);
    } catch (const EBancoErro &e) {
        mensagem::erro(QStringLiteral("Mensagem"), QStringLiteral("Erro ao salvar cadastro.") + dadosTecnicos(e.mensagem()));
    }
}

void TformModuloEmpresa::bntSalvarCadastroClick()
{
    TDataSet *ds = empresa();
    try {
        // Runs before post inside the same try, so anything it throws as EBancoErro skips the post
        // and reaches the error message.
        m_campos.documento->antesDeGravar();
        ds->post();
        // Every print's frame reads the company from the data module.
        if (formBanco->qEmpresa->isOpen())
            formBanco->qEmpresa->refresh();
    } catch (const EBancoErro &e) {
        mensagem::erro(QStringLiteral("Mensagem"), QStringLiteral("Erro ao salvar cadastro.") + dadosTecnicos(e.mensagem()));
        return;
    }
    // fechar records that the user chose to close; accept itself does not pass through reject.
    fechar = true;
    mensagem::informacao(QStringLiteral("Mensagem"), QStringLiteral("Parabéns! Seus dados foram atualizado com sucesso!"));
    accept();
}

void TformModuloEmpresa::bntCancelarEdicaoClick()
{
    // fechar must be set before close(), because closing a visible dialog calls reject, which
    // otherwise refuses.
    fechar = true;
    // Pending changes are dropped, neither saved later nor shown next time.
    empresa()->cancel();
    close();
}

void TformModuloEmpresa::reject()
{
    // Esc and the window's close button reach here. Without fechar they only move focus back to
    // the first field, and the window stays open.
    if (!fechar) {
        ed_razao_social->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::reject();
}

TQ_REGISTRAR_LANCADOR("MenuEmpresa", [](QWidget *pai, const TSessao &sessao) {
    // The window lives on the lambda's stack and is destroyed when the lambda ends.
    TformModuloEmpresa f(sessao, pai);
    executarModal(&f);
})
