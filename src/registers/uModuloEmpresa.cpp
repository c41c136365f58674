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

    TDataSet *ds = empresa();
    TMontador m(principal, ds, 6);
    // Fixed colours: pink where the table requires the column, never changed by the focus.
    auto campo = [&](const char *nome, const QString &rotulo, const char *coluna, bool obrigatorio, int largura = 1,
                     bool novaLinha = false) {
        QLineEdit *e = m.texto(QString::fromLatin1(nome), rotulo, QString::fromLatin1(coluna), Caixa::Livre, largura,
                               novaLinha, false);
        cc::pintar(e, obrigatorio ? corObrigatorio() : cc::corNormal());
        return e;
    };
    ed_razao_social = campo("ed_razao_social", QStringLiteral("Razão Social / Nome"), "EMP_NOME", true, 3);
    ed_nome_fantasia = campo("ed_nome_fantasia", QStringLiteral("Nome Fantasia / Apelido"), "EMP_APELIDO", true, 3);
    ed_doc_fin = campo("ed_doc_fin", QStringLiteral("CNPJ/CPF"), "EMP_DOC_FIN", true, 2, true);
    lb_doc_fin = m.ultimoRotulo();
    lb_doc_fin->setObjectName(QStringLiteral("lb_doc_fin"));
    DBEdit4 = campo("DBEdit4", QStringLiteral("IE/ID"), "EMP_DOC_ID", false, 2);
    ed_telefone = campo("ed_telefone", QStringLiteral("Telefone"), "EMP_TELEFONE", true, 1, true);
    DBEdit6 = campo("DBEdit6", QStringLiteral("Fax"), "EMP_FAX", false);
    DBEdit7 = campo("DBEdit7", QStringLiteral("Celular"), "EMP_CELULAR", false);
    DBEdit8 = campo("DBEdit8", QStringLiteral("E-mail"), "EMP_EMAIL", false, 3);
    ed_logadouro = campo("ed_logadouro", QStringLiteral("Logradouro"), "EMP_LOGADOURO", true, 3, true);
    ed_numero = campo("ed_numero", QStringLiteral("Número"), "EMP_NUMERO", true);
    DBEdit11 = campo("DBEdit11", QStringLiteral("Complemento"), "EMP_COMPLEMENTO", false, 2);
    ed_bairro = campo("ed_bairro", QStringLiteral("Bairro"), "EMP_BAIRRO", true, 2, true);
    ed_cep = campo("ed_cep", QStringLiteral("CEP"), "EMP_CEP", true);
    ed_cidade = campo("ed_cidade", QStringLiteral("Cidade"), "EMP_CIDADE", true, 2);
    ed_estado = new QComboBox(principal);
    ed_estado->setObjectName(QStringLiteral("ed_estado"));
    ed_estado->addItems(estados());
    ed_estado->setCurrentIndex(-1);
    m.posicionar(ed_estado, QStringLiteral("Estado"));
    TVinculo::vincular(ed_estado, ds, QStringLiteral("EMP_ESTADO"));
    cc::pintar(ed_estado, corObrigatorio());
    cc::enterProximo(ed_estado);
    ed_pais = campo("ed_pais", QStringLiteral("País"), "EMP_PAIS", false, 2, true);
    ed_slogan = campo("ed_slogan", QStringLiteral("Slogan da Empresa (Essa frase irá aparecer nos relatórios, recibos e "
                                                  "demais documentos)"),
                      "EMP_SLOGAN", false, 6, true);
    foto = new QLabel(principal);
    foto->setObjectName(QStringLiteral("foto"));
    foto->setFixedSize(200, 120);
    foto->setFrameShape(QFrame::Box);
    foto->setAlignment(Qt::AlignCenter);
    foto->setCursor(Qt::PointingHandCursor);
    m.posicionar(foto, QStringLiteral("Logo - Clique para Alterar"), 2, true, &lb_foto);
    lb_foto->setObjectName(QStringLiteral("lb_foto"));
    aoClicar({foto, lb_foto}, [this] { trocarFoto(this, foto, empresa(), QStringLiteral("EMP_IMAGEM")); });
    m_documento = cc::campoDocumento(ed_doc_fin, cc::VarianteDocumento::Empresa, lb_doc_fin, ds, QStringLiteral("EMP_DOC_FIN"));

    auto *botoes = new QHBoxLayout;
    bntSalvarCadastro = new QPushButton(QStringLiteral("Salvar Cadastro"), this);
    bntSalvarCadastro->setObjectName(QStringLiteral("bntSalvarCadastro"));
    bntCancelarEdicao = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelarEdicao->setObjectName(QStringLiteral("bntCancelarEdicao"));
    for (QPushButton *b : {bntSalvarCadastro, bntCancelarEdicao}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    connect(bntSalvarCadastro, &QPushButton::clicked, this, &TformModuloEmpresa::bntSalvarCadastroClick);
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &TformModuloEmpresa::bntCancelarEdicaoClick);
    const QList<QWidget *> ordem{ed_razao_social, ed_nome_fantasia, ed_doc_fin, DBEdit4, ed_telefone, DBEdit6, DBEdit7,
                                 DBEdit8, ed_logadouro, ed_numero, DBEdit11, ed_bairro, ed_cep, ed_cidade, ed_estado,
                                 ed_pais, ed_slogan, bntSalvarCadastro, bntCancelarEdicao};
    for (int i = 1; i < ordem.size(); ++i)
        QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
    setFixedSize(sizeHint());
}

void TformModuloEmpresa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TformModuloEmpresa::FormShow()
{
    TDataSet *ds = empresa();
    try {
        ds->close();
        ds->setSQL(QStringLiteral("SELECT * FROM EMPRESA"));
        ds->open();
        ed_razao_social->setFocus(Qt::OtherFocusReason);
        // Editing from the start; an empty table gets its first row.
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
        mostrarFoto(foto, ds->field(QStringLiteral("EMP_IMAGEM")).toByteArray());
    } catch (const EBancoErro &e) {
        mensagem::erro(QStringLiteral("Mensagem"), QStringLiteral("Erro ao salvar cadastro.") + dadosTecnicos(e.mensagem()));
    }
}

void TformModuloEmpresa::bntSalvarCadastroClick()
{
    TDataSet *ds = empresa();
    try {
        m_documento->antesDeGravar();
        ds->post();
        // Every print's frame reads the company from the data module.
        if (formBanco->qEmpresa->isOpen())
            formBanco->qEmpresa->refresh();
    } catch (const EBancoErro &e) {
        mensagem::erro(QStringLiteral("Mensagem"), QStringLiteral("Erro ao salvar cadastro.") + dadosTecnicos(e.mensagem()));
        return;
    }
    fechar = true;
    mensagem::informacao(QStringLiteral("Mensagem"), QStringLiteral("Parabéns! Seus dados foram atualizado com sucesso!"));
    accept();
}

void TformModuloEmpresa::bntCancelarEdicaoClick()
{
    fechar = true;
    // Pending changes are dropped, neither saved later nor shown next time.
    empresa()->cancel();
    close();
}

void TformModuloEmpresa::reject()
{
    if (!fechar) {
        ed_razao_social->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::reject();
}

TQ_REGISTRAR_LANCADOR("MenuEmpresa", [](QWidget *pai, const TSessao &sessao) {
    TformModuloEmpresa f(sessao, pai);
    executarModal(&f);
})
