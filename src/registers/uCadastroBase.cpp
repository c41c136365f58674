/*
 * Provides shared pieces for the record forms: fixed pick lists, a letter-case filter, photo
 * conversion to a small JPEG, click hooks, grid and dataset syncing, and start-of-row stamping.
 * TMontador places each bound editor as a label over its widget on a grid of a fixed width.
 * TformCadastroBase is the dialog skeleton: a "Principal" tab and three buttons, with a save flow
 * that runs the name check, then validar, then gravar, then depoisDeGravar. A subclass adds its
 * fields and then calls concluir. concluir sets the tab order, hooks the repeated-name check and
 * fixes the size; showEvent focuses the name field on the first show only.
 */
#include "registers/uCadastroBase.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "dados/uDataSet.h"
#include "platform/comportamentoCampo.h"
#include "platform/uAmbiente.h"
#include "platform/uDbControles.h"
#include "platform/uMensagem.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QItemSelectionModel>
#include <QValidator>
#include <QVBoxLayout>

namespace cadastro {

namespace {

const QString kTitulo = QStringLiteral("Mensagem");

// A validator that only changes the letter case; it never refuses a key.
class TValidadorCaixa : public QValidator
{
public:
    TValidadorCaixa(bool maiusculas, QObject *pai) : QValidator(pai), m_maiusculas(maiusculas) {}
    State validate(QString &texto, int &) const override
    {
        texto = m_maiusculas ? texto.toUpper() : texto.toLower();
        return Acceptable;
    }

private:
    bool m_maiusculas;
};

// An event filter that runs its action on every mouse release over the watched object, and passes
// the event on.
class TClique : public QObject
{
public:
    TClique(QObject *pai, std::function<void()> acao) : QObject(pai), m_acao(std::move(acao)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            m_acao();
        // Returning false lets the widget handle the release itself as well.
        return false;
    }

private:
    std::function<void()> m_acao;
};

} // namespace

// The 27 two-letter Brazilian state codes in alphabetical order, built once on the first call and
// shared after that.
const QStringList &estados()
{
    static const QStringList l = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                  "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    return l;
}

// Pick lists for marital status, housing and profession; like the state list, each is built once
// and returned by reference.
const QStringList &civis()
{
    static const QStringList l = {QStringLiteral("SOLTEIRO(A)"), QStringLiteral("CASADO(A)"), QStringLiteral("SEPARADO(A)"),
                                  QStringLiteral("DIVORCIADO(A)"), QStringLiteral("VIÚVO(A)"), QStringLiteral("OUTRO")};
    return l;
}

const QStringList &casas()
{
    static const QStringList l = {QStringLiteral("PRÓPRIA"), QStringLiteral("ALUGADA"), QStringLiteral("REPÚBLICA"),
                                  QStringLiteral("PARENTES")};
    return l;
}

const QStringList &profissoes()
{
    static const QStringList l = {
        QStringLiteral("ADVOGADO(A)"),
        QStringLiteral("AGENTE DE INSEMINAÇÃO ARTIFICIAL"),
        QStringLiteral("AGENTE OFICIAL DA PROPRIEDADE INDUSTRIAL"),
        QStringLiteral("AJUDANTE DE COZINHEIRO(A)(PROFISSÃO MARÍTIMA)"),
        QStringLiteral("AJUDANTE DE MAQUINISTA"),
        QStringLiteral("ANGARIADOR(A) IMOBILIÁRIO(A)"),
        QStringLiteral("ARQUITECTO(A)"),
        QStringLiteral("ARRAIS DE PESCA LOCAL (M/F)"),
        QStringLiteral("ARRAIS DE PESCA (M/F)"),
        QStringLiteral("CONTRAMESTRE (M/F)"),
        QStringLiteral("CONTRAMESTRE PESCADOR (M/F)"),
        QStringLiteral("COZINHEIRO (A) (PROFISSÃO MARÍTIMA)"),
        QStringLiteral("DIETISTA (M/F)"),
        QStringLiteral("DIRECTOR(A) DE ESCOLA DE CONDUÇÃO"),
        QStringLiteral("DIRECTOR(A) TÉCNICO DA ACTIVIDADE TRANSITÁRIA"),
        QStringLiteral("DOCENTE DO ENSINO SUPERIOR POLITÉCNICO"),
        QStringLiteral("DOCENTE DO ENSINO SUPERIOR UNIVERSITÁRIO"),
        QStringLiteral("EDUCADOR(A) DE INFÂNCIA"),
        QStringLiteral("ELECTRICISTA(M/F)(PROFISSÃO MARÍTIMA)"),
        QStringLiteral("EMPREGADO(A) DE CÂMARAS (PROFISSÃO MARÍTIMA)"),
        QStringLiteral("ENFERMEIRO(A) ESPECIALISTA EM SAÚDE MATERNA E OBSTÉTRICA"),
        QStringLiteral("ENFERMEIRO(A) RESPONSÁVEL POR CUIDADOS GERAIS"),
        QStringLiteral("ENGENHEIRO(A) AGRÓNOMO(A)"),
        QStringLiteral("ENGENHEIRO(A) CIVIL"),
        QStringLiteral("ENGENHEIRO(A) DO AMBIENTE"),
        QStringLiteral("ENGENHEIRO(A) ELECTROTÉCNICO(A)"),
        QStringLiteral("ENGENHEIRO(A) FLORESTAL"),
        QStringLiteral("ENGENHEIRO(A) GEÓGRAFO(A)"),
        QStringLiteral("ENGENHEIRO(A) GEOLÓGO E DE MINAS"),
        QStringLiteral("ENGENHEIRO(A) INFORMÁTICO(A)"),
        QStringLiteral("ENGENHEIRO(A) MECÂNICO(A)"),
        QStringLiteral("ENGENHEIRO(A) METALÚRGICO(A) E DE MATERIAIS"),
        QStringLiteral("ENGENHEIRO(A) NAVAL"),
        QStringLiteral("ENGENHEIRO(A) QUÍMICO(A)"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) AGRÁRIO(A)"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) CIVIL"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) DE ELECTRÓNICA E TELECOMUNICAÇÕES"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) DE ENERGIA E SISTEMAS DE POTÊNCIA"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) DE GEOTECNIA"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) DE INFORMÁTICA"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) MECÂNICO(A)"),
        QStringLiteral("ENGENHEIRO(A) TÉCNICO(A) QUÍMICO(A)"),
        QStringLiteral("EXAMINADOR(A) DE CONDUÇÃO"),
        QStringLiteral("FARMACÊUTICO(A)"),
        QStringLiteral("FISIOTERAPEUTA (M/F)"),
        QStringLiteral("GERENTE, DIRECTOR, ADMINISTRADOR DE EMPRESAS DE TRANSPORTE EM TÁXI OU EMPRESÁRIO EM NOME INDIVIDUAL"),
        QStringLiteral("HIGIENISTA ORAL (M/F)"),
        QStringLiteral("INSTALADOR(A) DE INFRA-ESTRUTURAS DE TELECOMUNICAÇÕES EM EDIFÍCIOS"),
        QStringLiteral("INSTALADOR(A) DE REDES DE GÁS"),
        QStringLiteral("INSTRUTOR(A) DE CONDUÇÃO"),
        QStringLiteral("MAQUINISTA PRÁTICO DE 1ª, 2ª E 3ª CLASSES (M/F)"),
        QStringLiteral("MARINHEIRO(A) DE EMBARCAÇÃO SALVA-VIDAS - PESSOAL DE CONVÉS"),
        QStringLiteral("MARINHEIRO(A) DE TRÁFEGO LOCAL"),
        QStringLiteral("MARINHEIRO(A) DE 1ª E 2ª CLASSES"),
        QStringLiteral("MARINHEIRO(A) MAQUINISTA"),
        QStringLiteral("MARINHEIRO(A) PESCADOR"),
        QStringLiteral("MECÂNICO(A) DE BORDO"),
        QStringLiteral("MECÂNICO(A) DE APARELHOS DE GÁS"),
        QStringLiteral("MECÂNICO(A) DE AUTO/GÁS"),
        QStringLiteral("MÉDICO(A) DENTISTA"),
        QStringLiteral("MÉDICO(A) ESPECIALISTA"),
        QStringLiteral("MÉDICO(A) VETERINÁRIO(A)"),
        QStringLiteral("MÉDICO(A)(COM FORMAÇÃO MÉDICA DE BASE)"),
        QStringLiteral("MESTRE COSTEIRO (M/F)"),
        QStringLiteral("MESTRE COSTEIRO PESCADOR (M/F)"),
        QStringLiteral("MESTRE DE TRÁFEGO LOCAL (M/F)"),
        QStringLiteral("MESTRE DO LARGO PESCADOR (M/F)"),
        QStringLiteral("MOTORISTA DE EMBARCAÇÃO SALVA-VIDAS (M/F)"),
        QStringLiteral("MOTORISTA DE TAXI (M/F)"),
        QStringLiteral("OFICIAL DE PILOTAGEM DA MARINHA MERCANTE (M/F)"),
        QStringLiteral("OFICIAL MAQUINISTA DA MARINHA MERCANTE (M/F)"),
        QStringLiteral("OFICIAL RADIOTÉCNICO/A DA MARINHA MERCANTE (M/F)"),
        QStringLiteral("OPERADOR DE GRUAS FLUTUANTES (M/F)"),
        QStringLiteral("ORTOPROTÉSICO(A)"),
        QStringLiteral("ORTOPTISTA (M/F)"),
        QStringLiteral("PESCADOR(A)"),
        QStringLiteral("PROFESSOR(A) DO ENSINO BÁSICO"),
        QStringLiteral("PROFESSOR(A) DO ENSINO SECUNDÁRIO"),
        QStringLiteral("PROJECTISTA DE INFRA-ESTRUTURAS DE TELECOMUNICAÇÕES EM EDIFÍCIOS"),
        QStringLiteral("PROJECTISTA (DE REDES DE GÁS) (M/F)"),
        QStringLiteral("PSICÓLOGO(A)"),
        QStringLiteral("RADIOTELEGRAFISTA PRÁTICO DA CLASSE A (M/F)"),
        QStringLiteral("RADIOTELEGRAFISTA PRÁTICO DA CLASSE B (M/F)"),
        QStringLiteral("REVISOR(A) OFICIAL DE CONTAS"),
        QStringLiteral("SAPADOR(A) FLORESTAL"),
        QStringLiteral("SOLDADOR(A)"),
        QStringLiteral("TÉCNICO(A)"),
        QStringLiteral("TÉCNICO(A) DE ANATOMIA PATOLÓGICA, CITOLÓGICA E TANATOLÓGICA"),
        QStringLiteral("TÉCNICO(A) DE ANÁLISES CLÍNICAS E DE SAÚDE PÚBLICA"),
        QStringLiteral("TÉCNICO(A) DE AUDIOLOGIA"),
        QStringLiteral("TÉCNICO(A) DE CARDIOPNEUMOLOGIA"),
        QStringLiteral("TÉCNICO(A) DE FARMÁCIA"),
        QStringLiteral("TÉCNICO(A) DE GÁS"),
        QStringLiteral("TÉCNICO(A) DE GÁS (AUTO)"),
        QStringLiteral("TÉCNICO(A) DE MEDICINA NUCLEAR"),
        QStringLiteral("TÉCNICO(A) DE NEUROFISIOLOGIA"),
        QStringLiteral("TÉCNICO(A) DE PRÓTESE DENTÁRIA"),
        QStringLiteral("TÉCNICO(A) DE RADIOLOGIA"),
        QStringLiteral("TÉCNICO(A) DE RADIOTERAPIA"),
        QStringLiteral("TÉCNICO(A) DE SAÚDE AMBIENTAL"),
        QStringLiteral("TÉCNICO(A) DE SEGURANÇA E HIGIENE DO TRABALHO"),
        QStringLiteral("TÉCNICO(A) OFICIAL DE CONTAS"),
        QStringLiteral("TÉCNICO(A) RESPONSÁVEL PELA EXECUÇÃO DE INSTALAÇÕES ELECTRICAS DE SERVIÇO PARTICULAR"),
        QStringLiteral("TÉCNICO(A) RESPONSÁVEL PELA EXPLORAÇÃO DE INSTALAÇÕES ELÉCTRICAS DE SERVIÇO PARTICULAR"),
        QStringLiteral("TÉCNICO(A) RESPONSÁVEL PELO PROJECTO DAS INSTALAÇÕES ELÉCTRICAS DE SERVIÇO PARTICULAR"),
        QStringLiteral("TÉCNICO(A) SUPERIOR"),
        QStringLiteral("TERAPEUTA DA FALA (M/F)"),
        QStringLiteral("TERAPEUTA OCUPACIONAL (M/F)"),
    };
    return l;
}

// Livre removes any earlier validator. The other cases install a case validator owned by the
// editor, so it is freed with the editor.
void aplicarCaixa(QLineEdit *e, Caixa caixa)
{
    if (caixa == Caixa::Livre)
        e->setValidator(nullptr);
    else
        e->setValidator(new TValidadorCaixa(caixa == Caixa::Maiusculas, e));
}

// Good enough for a face or a logo at 200 pixels, a few kilobytes per row.
const int kQualidadeJpeg = 85;

// Scales the image to 200 pixels wide, keeping the proportion, and encodes it as JPEG. For
// example, 800 by 600 gives a height of 600 / (800 / 200) = 150. Any failure returns empty bytes,
// which callers treat as no photo.
QByteArray fotoJpeg(const QString &arquivo)
{
    QImageReader leitor(arquivo);
    // Applies the file's orientation tag, so a rotated camera photo is stored upright.
    leitor.setAutoTransform(true);
    const QImage original = leitor.read();
    // A zero width would divide by zero in the height formula below.
    if (original.isNull() || original.width() <= 0)
        return QByteArray();
    // A very wide image would round down to a height of 0; for example, 10000 by 20 gives 0.4, so
    // the height is raised to 1.
    const int altura = qMax(1, int(original.height() / (original.width() / 200.0)));
    // Converted to RGB32 first, which drops any alpha channel; JPEG has none.
    const QImage escalada = original.convertToFormat(QImage::Format_RGB32)
                                .scaled(200, altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!escalada.save(&buffer, "JPG", kQualidadeJpeg))
        return QByteArray();
    return bytes;
}

bool mostrarFoto(QLabel *foto, const QByteArray &bytes)
{
    QPixmap p;
    // Returns false, leaving the label as it was, when there are no bytes or they do not decode as
    // an image.
    if (bytes.isEmpty() || !p.loadFromData(bytes))
        return false;
    // Fits the image inside the label's current size without distorting it.
    foto->setPixmap(p.scaled(foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

// Returns true only when a file was picked, converted and stored in the column; the label is
// updated only after the field write succeeds, so display and record stay in step.
bool trocarFoto(QWidget *pai, QLabel *foto, TDataSet *ds, const QString &coluna)
{
    const QString arquivo = ambiente::arquivoAbrir(pai, QStringLiteral("Abrir"), QString(),
                                                   QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (arquivo.isEmpty() || !QFile::exists(arquivo))
        return false;
    const QByteArray bytes = fotoJpeg(arquivo);
    if (bytes.isEmpty())
        return false;
    try {
        ds->setField(coluna, bytes);
    } catch (const EBancoErro &) {
        return false;
    }
    mostrarFoto(foto, bytes);
    return true;
}

void aoClicar(std::initializer_list<QWidget *> widgets, std::function<void()> acao)
{
    for (QWidget *w : widgets)
        w->installEventFilter(new TClique(w, acao));
}

// Keeps the grid's selected row and the dataset's current record in step, in both directions; each
// side moves only when the row actually differs, so one change does not echo back and forth.
void ligarGrade(QTableView *grade, TDataSet *ds)
{
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                     [ds](const QModelIndex &atual, const QModelIndex &) {
                         // The grid moves the record only while browsing; while a row is being
                         // inserted or edited, a click in the grid leaves that row alone.
                         if (!atual.isValid() || !ds->isOpen() || ds->estado() != TDataSet::Navegando)
                             return;
                         if (ds->recNo() != atual.row())
                             ds->setRecNo(atual.row());
                     });
    QObject::connect(ds, &TDataSet::linhaAtualMudou, grade, [grade](int linha) {
        // Ignores rows outside the model, for example -1 when there is no current record.
        if (linha < 0 || !grade->model() || linha >= grade->model()->rowCount())
            return;
        if (grade->currentIndex().row() != linha)
            grade->selectRow(linha);
    });
}

// With aspaAbrindo set, the text passed as the second argument to mensagem::dadosTecnicos is a
// quote and a space; otherwise it is empty.
QString dadosTecnicos(const QString &erro, bool aspaAbrindo)
{
    return mensagem::dadosTecnicos(erro, aspaAbrindo ? QStringLiteral("\" ") : QString());
}


// When the editor is entered and its column is empty, the column is filled from the setting chave
// and the text is selected so typing replaces it. A column that already holds text returns early
// and leaves the text unselected.
void padraoMascarado(QLineEdit *campo, TDataSet *ds, const QString &coluna, const QString &chave)
{
    comportamentoCampo::aoEntrar(campo, [campo, ds, coluna, chave] {
        try {
            if (!ds->fieldTexto(coluna).isEmpty())
                return;
            ds->setField(coluna, uConfiguracoes::consultar(chave));
        } catch (const EBancoErro &) {
        }
        comportamentoCampo::selecionarTudo(campo);
    });
}

void iniciarNovo(TDataSet *ds, const TConfigCadastro &c)
{
    // The row is appended first; the date and status writes below need a row in insert state.
    ds->append();
    const QDate hoje = QDate::currentDate();
    ds->setField(c.colunaCadastro, hoje);
    ds->setField(c.colunaAlteracao, hoje);
    // New rows come out active: lists of clients and logins skip status 0 only.
    if (!c.colunaStatus.isEmpty())
        ds->setField(c.colunaStatus, 1);
}

void iniciarEdicao(TDataSet *ds, const TConfigCadastro &c)
{
    // Only the change date is stamped; the creation date keeps its stored value.
    ds->edit();
    ds->setField(c.colunaAlteracao, QDate::currentDate());
}

// ---- form builder ----

TMontador::TMontador(QWidget *pagina, TDataSet *ds, int colunasGrade)
    : m_pagina(pagina), m_ds(ds), m_grade(new QGridLayout(pagina)), m_colunas(colunasGrade)
{
    // Keeps each label close to the widget under it.
    m_grade->setVerticalSpacing(2);
}

// Each field takes two grid rows, its label and then its widget, so a new line moves down by 2.
// With 4 columns, widths 2 and 2 fill row 0. A following width of 1 gives 4 + 1 > 4, so that field
// goes to rows 2 and 3 at column 0. novaLinha breaks only when the current line already holds
// something.
void TMontador::posicionar(QWidget *w, const QString &rotulo, int largura, bool novaLinha, QLabel **rotuloCriado)
{
    if (novaLinha && m_coluna > 0) {
        m_linha += 2;
        m_coluna = 0;
    }
    if (m_coluna + largura > m_colunas) {
        m_linha += 2;
        m_coluna = 0;
    }
    auto *l = new QLabel(rotulo, m_pagina);
    // The buddy ties the label's shortcut letter to the widget.
    l->setBuddy(w);
    m_grade->addWidget(l, m_linha, m_coluna, 1, largura);
    m_grade->addWidget(w, m_linha + 1, m_coluna, 1, largura);
    m_coluna += largura;
    // The last label is kept, so the builder can still reach the label of the most recent field.
    m_ultimoRotulo = l;
    if (rotuloCriado)
        *rotuloCriado = l;
}

QLineEdit *TMontador::texto(const QString &nome, const QString &rotulo, const QString &coluna, Caixa caixa,
                            int largura, bool novaLinha, bool mudarCor)
{
    auto *e = new QLineEdit(m_pagina);
    e->setObjectName(nome);
    posicionar(e, rotulo, largura, novaLinha);
    aplicarCaixa(e, caixa);
    TVinculo::vincular(e, m_ds, coluna);
    // mudarCor gives the full shared field behaviour; without it, the editor keeps the normal
    // colour and only gets Enter-to-next.
    if (mudarCor) {
        comportamentoCampo::campo(e);
    } else {
        comportamentoCampo::pintar(e, comportamentoCampo::corNormal());
        comportamentoCampo::enterProximo(e);
    }
    return e;
}

QLineEdit *TMontador::somenteLeitura(const QString &nome, const QString &rotulo, const QString &coluna, int largura,
                                     bool novaLinha)
{
    auto *e = new QLineEdit(m_pagina);
    e->setObjectName(nome);
    posicionar(e, rotulo, largura, novaLinha);
    TVinculo::vincular(e, m_ds, coluna);
    // Disabled and without focus, so Tab and Enter skip it while it still shows the bound value.
    e->setEnabled(false);
    e->setFocusPolicy(Qt::NoFocus);
    comportamentoCampo::somenteLeitura(e);
    return e;
}

QComboBox *TMontador::lista(const QString &nome, const QString &rotulo, const QString &coluna, const QStringList &itens,
                            bool editavel, int largura, bool novaLinha)
{
    auto *c = new QComboBox(m_pagina);
    c->setObjectName(nome);
    c->setEditable(editavel);
    c->addItems(itens);
    // Starts with no item chosen, so an empty column shows blank rather than the first item.
    c->setCurrentIndex(-1);
    if (editavel) {
        // Typed text is never added to the item list, and the editable part is forced to upper
        // case.
        c->setInsertPolicy(QComboBox::NoInsert);
        aplicarCaixa(c->lineEdit(), Caixa::Maiusculas);
    }
    posicionar(c, rotulo, largura, novaLinha);
    TVinculo::vincular(c, m_ds, coluna);
    comportamentoCampo::campo(c);
    return c;
}

QPlainTextEdit *TMontador::memo(const QString &nome, const QString &rotulo, const QString &coluna, int largura,
                                bool novaLinha)
{
    auto *m = new QPlainTextEdit(m_pagina);
    m->setObjectName(nome);
    // Tab moves to the next field instead of inserting a tab character.
    m->setTabChangesFocus(true);
    m->setMaximumHeight(70);
    posicionar(m, rotulo, largura, novaLinha);
    TVinculo::vincular(m, m_ds, coluna);
    comportamentoCampo::campo(m);
    return m;
}

QCheckBox *TMontador::marca(const QString &nome, const QString &texto, const QString &coluna, int largura,
                            bool novaLinha)
{
    auto *c = new QCheckBox(texto, m_pagina);
    c->setObjectName(nome);
    // The check box carries its own text, so its label above is empty.
    posicionar(c, QString(), largura, novaLinha);
    // Ticked blocks (0); unticked is active (1).
    TVinculo::vincular(c, m_ds, coluna, 0, 1);
    // Enter moves on, as in every field; only Space (or a click) ticks it.
    comportamentoCampo::enterProximo(c);
    return c;
}

} // namespace cadastro

// ---- register skeleton ----

TformCadastroBase::TformCadastroBase(const cadastro::TConfigCadastro &config, QWidget *pai)
    : QDialog(pai), m_config(config)
{
    // Every form gets a "Principal" tab; subclasses build their fields into principal and can add
    // more tabs to paginas.
    setWindowTitle(config.titulo);
    auto *v = new QVBoxLayout(this);
    paginas = new QTabWidget(this);
    principal = new QWidget(paginas);
    paginas->addTab(principal, QStringLiteral("Principal"));
    v->addWidget(paginas);

    auto *botoes = new QHBoxLayout;
    bntSalvarCadastro = new QPushButton(QStringLiteral("Salvar Cadastro"), this);
    bntSalvarCadastro->setObjectName(QStringLiteral("bntSalvarCadastro"));
    bntSalvarNovo = new QPushButton(QStringLiteral("Salvar Cadastro e Cadastrar Novo"), this);
    bntSalvarNovo->setObjectName(QStringLiteral("bntSalvarNovo"));
    bntCancelarEdicao = new QPushButton(QStringLiteral("Cancelar"), this);
    bntCancelarEdicao->setObjectName(QStringLiteral("bntCancelarEdicao"));
    for (QPushButton *b : {bntSalvarCadastro, bntSalvarNovo, bntCancelarEdicao}) {
        // With autoDefault off, no button becomes the dialog's default, so Enter in a field, which
        // moves to the next field, never presses Save.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    connect(bntSalvarCadastro, &QPushButton::clicked, this, &TformCadastroBase::bntSalvarCadastroClick);
    connect(bntSalvarNovo, &QPushButton::clicked, this, &TformCadastroBase::bntSalvarNovoClick);
    // Cancel closes the dialog, which goes through reject and its confirmation.
    connect(bntCancelarEdicao, &QPushButton::clicked, this, &TformCadastroBase::close);
}

// Must run after the subclass has created every field: the tab order runs through ordemTab and
// then the three buttons, and the fixed size is taken from the finished layout.
void TformCadastroBase::concluir(const QList<QWidget *> &ordemTab)
{
    for (int i = 1; i < ordemTab.size(); ++i)
        QWidget::setTabOrder(ordemTab.at(i - 1), ordemTab.at(i));
    if (!ordemTab.isEmpty())
        QWidget::setTabOrder(ordemTab.last(), bntSalvarCadastro);
    QWidget::setTabOrder(bntSalvarCadastro, bntSalvarNovo);
    QWidget::setTabOrder(bntSalvarNovo, bntCancelarEdicao);
    // The repeated-name check is hooked only when the form has a name field and a table to search.
    if (ed_nome && !m_config.tabelaNomeRepetido.isEmpty())
        comportamentoCampo::aoSair(ed_nome, [this] { ed_nomeExit(); });
    setFixedSize(sizeHint());
}

void TformCadastroBase::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Later shows, for example after the window is restored, leave focus where it was.
    if (m_mostrado)
        return;
    m_mostrado = true;
    if (ed_nome)
        ed_nome->setFocus(Qt::OtherFocusReason);
    // A hook for subclasses, run once after the first show.
    aoMostrar();
}

void TformCadastroBase::ed_nomeExit()
{
    // Only clients not saved yet: an edit may keep a name that repeats.
    if (!ed_codigo || !ed_codigo->text().isEmpty())
        return;
    // Uses the data module's shared query, closed before and after, so it is left free for other
    // users.
    TDataSet *q = formBanco->qExecuta;
    bool repetido = false;
    try {
        q->close();
        q->setSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_config.tabelaNomeRepetido, m_config.colunaNome),
                  {ed_nome->text()});
        q->open();
        repetido = !q->isEmpty();
        q->close();
    } catch (const EBancoErro &) {
        return;
    }
    if (repetido) {
        mensagem::aviso(QStringLiteral("Mensagem"), QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome."));
        // The check also runs when focus leaves because the dialog is closing; focus is given back
        // only while the dialog is still shown.
        if (isVisible())
            ed_nome->setFocus(Qt::OtherFocusReason);
    }
}

// Default accepts everything; a subclass override gets true when the save comes from "Salvar
// Cadastro e Cadastrar Novo".
bool TformCadastroBase::validar(bool) { return true; }

bool TformCadastroBase::gravar(const QString &textoErro)
{
    TDataSet *ds = m_config.ds;
    try {
        // The hooks run in order: the document editor's hook, then the subclass's antesDeGravar,
        // then the change date. All of them happen before post, so their values are written with
        // the row.
        if (m_documento)
            m_documento->antesDeGravar();
        antesDeGravar();
        ds->setField(m_config.colunaAlteracao, QDate::currentDate());
        // Read before post, because post ends the insert state; depoisDeGravar later learns
        // through m_gravouNovo whether the row was new.
        const bool novo = ds->estado() == TDataSet::Inserindo;
        ds->post();
        m_gravouNovo = novo;
        return true;
    } catch (const EBancoErro &e) {
        mensagem::erro(QStringLiteral("Mensagem"), textoErro + cadastro::dadosTecnicos(e.mensagem(), m_config.aspaAbrindo));
        return false;
    }
}

void TformCadastroBase::bntSalvarCadastroClick()
{
    // An empty or blank name stops the save before validar or any database work.
    if (ed_nome->text().trimmed().isEmpty()) {
        mensagem::aviso(QStringLiteral("Mensagem"), m_config.avisoNomeVazio);
        ed_nome->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!validar(false))
        return;
    if (!gravar(m_config.erroSalvar))
        return;
    // Marks the dialog as saved before it closes.
    fechar = true;
    mensagem::informacao(QStringLiteral("Mensagem"), m_config.salvo);
    depoisDeGravar(m_gravouNovo);
    accept();
}

void TformCadastroBase::bntSalvarNovoClick()
{
    if (ed_nome->text().trimmed().isEmpty()) {
        mensagem::aviso(QStringLiteral("Mensagem"), m_config.avisoNomeVazio);
        ed_nome->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!validar(true))
        return;
    if (gravar(m_config.erroSalvarNovo)) {
        mensagem::informacao(QStringLiteral("Mensagem"), m_config.salvo);
        depoisDeGravar(m_gravouNovo);
    }
    try {
        cadastro::iniciarNovo(m_config.ds, m_config);
        ed_nome->setFocus(Qt::OtherFocusReason);
    } catch (const EBancoErro &e) {
        mensagem::erro(QStringLiteral("Mensagem"), m_config.erroNovo + cadastro::dadosTecnicos(e.mensagem(), m_config.aspaAbrindo));
    }
}

void TformCadastroBase::reject()
{
    // Unless a save already set fechar, closing asks for confirmation. A No keeps the dialog open
    // with its edits; a Yes cancels the dataset's pending insert or edit.
    if (!fechar) {
        if (!mensagem::pergunta(QStringLiteral("Mensagem"),
                                QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")))
            return;
        m_config.ds->cancel();
    }
    QDialog::reject();
}
