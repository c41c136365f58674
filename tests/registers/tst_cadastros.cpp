// The register windows driven as a user would: controls found by name, keys
// typed, message boxes answered, nested modal windows handled in turn.
#include "core/uBanco.h"
#include "dados/uSenhas.h"
#include "core/uGlobais.h"
#include "core/uPermissoes.h"
#include "core/uModuloPermissoes.h"
#include "core/uPesquisas.h"
#include "dados/uDataSet.h"
#include "documents/uModuloRelatorios.h"
#include "platform/uAmbiente.h"
#include "platform/uGridModel.h"
#include "platform/uModal.h"
#include "platform/uDbControles.h"
#include "registers/uModuloClientesCadastro.h"
#include "registers/uModuloClientesGrupos.h"
#include "registers/uModuloClientesPesquisa.h"
#include "registers/uModuloEmpresa.h"
#include "registers/uModuloFornecedoresCadastro.h"
#include "registers/uModuloFornecedoresPesquisa.h"
#include "registers/uModuloFuncionariosCadastro.h"
#include "registers/uModuloFuncionariosPesquisa.h"
#include "support/uBancoTeste.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <deque>

using namespace tqteste;
using mensagem::Tipo;

namespace {

// Modal windows answered in the order they open.
class Modais
{
public:
    using Passo = std::function<void(QDialog *)>;
    // Installs one handler for every modal window opened while this object lives. The lambda
    // captures this, so the handler must not outlive the object, which is why the destructor
    // removes it.
    Modais()
    {
        instalarManipuladorModal([this](QDialog *d) {
            if (m_passos.empty()) {
                ++m_semPasso;
                d->reject();
                return 0;
            }
            // Steps are taken front first. The first queued step answers the first dialog opened
            // and the next step the following one, including dialogs opened from inside a step.
            Passo p = std::move(m_passos.front());
            m_passos.pop_front();
            // The dialog is made active and waited for before the step runs, so key clicks and
            // focus checks inside the step reach it.
            d->activateWindow();
            QTest::qWaitForWindowActive(d);
            p(d);
            // The result is read after the step, so a step that saved, accepted or closed the
            // dialog decides the value handed back for it.
            return d->result();
        });
    }
    // An empty handler replaces this one, because the installed lambda would otherwise refer to a
    // destroyed object.
    ~Modais() { instalarManipuladorModal({}); }
    // Queues a step and returns the object, so steps can be chained as modais << first << second.
    Modais &operator<<(Passo p)
    {
        m_passos.push_back(std::move(p));
        return *this;
    }
    // True only when every queued step was consumed and no dialog arrived without one. A test that
    // expects a window not to open compares this with false.
    bool todosUsados() const { return m_passos.empty() && m_semPasso == 0; }

private:
    // Pending steps, kept in the order the dialogs are expected to open.
    std::deque<Passo> m_passos;
    // Number of dialogs that opened while the queue was empty.
    int m_semPasso = 0;
};

// Finds a descendant control by object name. A missing name ends the whole run through qFatal, not
// just the current test.
template <typename T>
T *achar(QObject *w, const char *nome)
{
    T *c = w->findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        qFatal("controle %s não encontrado", nome);
    return c;
}

// Shows and activates a window and reports whether it became active; the tests check this with
// QVERIFY before typing into it.
bool ativar(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Moves focus the way Tab would, then processes events so the focus-out handler of the old field
// and the focus-in handler of the new one run before the next assertion. For example, leaving
// ed_nome is what fills ed_fantasia.
void entrar(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Types into a field as a user who clicked at its start.
void digitar(QLineEdit *e, const QString &texto)
{
    // Any selection is dropped and the cursor is put at 0, so the text goes in before whatever the
    // field holds. Typing "DONA " into "MARIA SILVA" gives "DONA MARIA SILVA".
    entrar(e);
    e->deselect();
    e->setCursorPosition(0);
    for (QChar c : texto) {
        // ASCII characters go through keyClick's char overload. Others, such as 'Á', are sent as a
        // key event with Key_unknown that carries only the text.
        if (c.unicode() < 0x80)
            QTest::keyClick(e, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks the centre of the cell in column 1 of the given row. The row must be laid out in the
// viewport for the click to land on it.
void clicarLinha(QTableView *v, int linha)
{
    const QRect r = v->visualRect(v->model()->index(linha, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

// Collects, for every row, the value of the dataset's field at index 1. That is the column the
// assertions compare with names.
QStringList nomesDaGrade(QTableView *v)
{
    // The cast assumes the view's model is a TGridModel, as it is for every grid these tests read.
    auto *m = static_cast<TGridModel *>(v->model());
    // The model loads rows in batches. Fetching until canFetchMore is false makes rowCount cover
    // the whole result, not only the first batch.
    while (m->canFetchMore({}))
        m->fetchMore({});
    // The grid column is looked up by the field's name, because the grid's column order need not
    // match the dataset's field order.
    const int c = m->colunaDoCampo(m->dataSet()->campo(1).nome);
    QStringList l;
    for (int i = 0; i < m->rowCount(); ++i)
        l << m->index(i, c).data().toString();
    return l;
}

// Writes a settings key that the forms read when they open. The refresh lets the already open
// settings dataset see the new row, so settings must be written before the window is built.
void configurar(BancoTeste &b, const QString &chave, const QString &valor)
{
    b.executar("INSERT INTO CONFIGURACOES (CHAVE, VALOR, DESCRICAO) VALUES (?, ?, 'teste')", {chave, valor});
    formBanco->qConfiguracoes->refresh();
}

// Inserts a client group and returns its id as the largest id in the table, which is the new one
// as long as ids only grow.
int novoGrupo(BancoTeste &b, const char *nome)
{
    b.executar("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES (?)", {QString::fromLatin1(nome)});
    return b.escalar("SELECT MAX(CLI_GRUPO_ID) FROM CLIENTES_GRUPO").toInt();
}

// Inserts a client with a name plus optional columns: colunas names the columns and outros holds
// their values in the same order. For colunas "CLI_CIDADE, CLI_GRUPO" and two values, the
// statement is INSERT INTO CLIENTES (CLI_NOME, CLI_CIDADE, CLI_GRUPO) VALUES (?, ?, ?).
int novoCliente(BancoTeste &b, const QString &nome, const QVariantList &outros = {}, const QString &colunas = QString())
{
    QString sql = QStringLiteral("INSERT INTO CLIENTES (CLI_NOME%1) VALUES (?%2)")
                      .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas,
                           QString(QStringLiteral(", ?")).repeated(outros.size()));
    // The name is always the first parameter, matching CLI_NOME placed first in the column list.
    QVariantList p{nome};
    p << outros;
    b.executar(sql, p);
    // Returns the largest code, which is the new client's as long as codes only grow.
    return b.escalar("SELECT MAX(CLI_CODIGO) FROM CLIENTES").toInt();
}

} // namespace

// Each private slot is a test that QTest runs in declaration order, with init before and cleanup
// after each one. A slot ending in _data supplies the rows its namesake is run once for.
class TesteCadastros : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void novoClienteComPadroesDasConfiguracoes();
    void nomeRepetidoSoEmClienteNovo();
    void listaLivreNaoCompletaSozinha();
    void salvarSemNomeESalvarENovo();
    void fotoGravadaCom200PixelsDeLargura();
    void grupoEscolhidoPeloCadastro();

    void condicoesDaPesquisa_data();
    void condicoesDaPesquisa();
    void aniversarioEmQualquerAno();
    void teclasDoTextoDePesquisa_data();
    void teclasDoTextoDePesquisa();
    void configuracoesDaPesquisaEExibirTodos();
    void pesquisasComTextosHostis_data();
    void pesquisasComTextosHostis();
    void filtraAoDigitarSemAcentos_data();
    void filtraAoDigitarSemAcentos();
    void colunasAjustadasAoTexto();
    void titulosDasColunasCabem();
    void exclusaoDeCliente();
    void relatorioDaListaAtual();
    void modoEscolhaDevolveOCliente();
    void permissoesRecusam();

    void gruposDeClientes();

    void fornecedorBloqueadoEPesquisaFantasia();
    void regrasDeGravacaoDoFuncionario_data();
    void regrasDeGravacaoDoFuncionario();
    void novoFuncionarioOfereceAsPermissoes_data();
    void novoFuncionarioOfereceAsPermissoes();
    void funcionario1Protegido();
    void edicaoGuardaASenha();
    void camposNoTamanhoDaColuna_data();
    void camposNoTamanhoDaColuna();
    void enterPercorreOCadastro_data();
    void enterPercorreOCadastro();
    void admissaoECpfDoFuncionario();

    void empresaCamposObrigatoriosEFechamento();

private:
    // A fresh test database for each test, created in init and released in cleanup; every test
    // reaches it through b.
    std::unique_ptr<BancoTeste> b;
};

void TesteCadastros::init()
{
    // The database is built first and the settings dataset opened after it, so configurar always
    // has an open dataset to refresh.
    b = std::make_unique<BancoTeste>();
    formBanco->qConfiguracoes->open();
}

void TesteCadastros::cleanup()
{
    // Clears any handler still installed, so the next test's dialogs are never handed to a Modais
    // that no longer exists.
    instalarManipuladorModal({});
    // The database is released last, after the handler is gone.
    b.reset();
}

void TesteCadastros::novoClienteComPadroesDasConfiguracoes()
{
    // The group is created first because the GRUPO default stores its id.
    const int grupo = novoGrupo(*b, "ATACADO");
    // Each pair becomes a default under the key formClientesCadastro_<name>, for example
    // formClientesCadastro_CIDADE = RECIFE. A new client register reads these defaults when it
    // opens.
    for (auto [k, v] : {std::pair{"PAIS", "BRASIL"}, {"CIDADE", "RECIFE"}, {"BAIRRO", "CENTRO"}, {"CEP", "65000000"},
                        {"ESTADO", "MA"}, {"SALARIO", "2000,00"}, {"LIMITE", "30"}, {"CASA", "ALUGADA"}})
        configurar(*b, QStringLiteral("formClientesCadastro_") + QString::fromLatin1(k), QString::fromUtf8(v));
    configurar(*b, QStringLiteral("formClientesCadastro_GRUPO"), QString::number(grupo));
    Mensagens m;
    Modais modais;
    bool visto = false;
    // The register opens as a modal from the search window's Cadastrar button, so all the editing
    // happens inside this step.
    modais << [&](QDialog *d) {
        visto = true;
        auto *f = qobject_cast<TformModuloClientesCadastro *>(d);
        QVERIFY(f);
        // A new client register starts with focus on the name field.
        QCOMPARE(QApplication::focusWidget(), f->ed_nome);
        digitar(f->ed_nome, QStringLiteral("comercial silva ltda-me."));
        // A name typed in lower case is held in upper case.
        QCOMPARE(f->ed_nome->text(), QStringLiteral("COMERCIAL SILVA LTDA-ME."));
        // Leaving the name proposes a trade name: "COMERCIAL SILVA LTDA-ME." gives "COMERCIAL
        // SILVA".
        entrar(f->ed_fantasia);
        QCOMPARE(f->ed_fantasia->text(), QStringLiteral("COMERCIAL SILVA"));
        digitar(f->ed_doc_fin, QStringLiteral("11222333000181"));
        // Each field is entered in turn so its focus handlers run; that is when the defaults and
        // formats checked below appear.
        for (QWidget *w : QList<QWidget *>{f->ed_salario, f->ed_limite, f->ed_bairro, f->ed_cep, f->ed_cidade,
                                           f->ed_estado, f->ed_pais, f->ed_casa, f->ed_grupo})
            entrar(w);
        // Fourteen digits are formatted as a CNPJ, and the document's label changes to match.
        QCOMPARE(f->ed_doc_fin->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(f->Label1->text(), QStringLiteral("CNPJ"));
        // The expected 600,00 is 30 percent of the 2000,00 salary default, which matches the
        // LIMITE default of 30.
        QCOMPARE(f->ed_limite->text(), QStringLiteral("600,00"));
        QCOMPARE(f->ed_cep->text(), QStringLiteral("65.000-000"));
        QCOMPARE(f->ed_grupo->currentText(), QStringLiteral("ATACADO"));
        digitar(f->ed_telefone, QStringLiteral("98987654321"));
        QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
        // Saving sets fechar, the same flag other tests set by hand before a register window is
        // destroyed.
        QVERIFY(f->fechar);
    };
    TformModuloClientesPesquisa p(sessao());
    // The checks below run after the click returns, by which time the queued step has run.
    QVERIFY(ativar(&p));
    p.bntCadastrar->click();
    QVERIFY(visto);
    QVERIFY(modais.todosUsados());
    QVERIFY(m.textos().contains(QStringLiteral("Cliente salvo com sucesso!")));
    // Exactly one row is saved. Masks are not stored (the CEP is 65000000 and the document is
    // digits only), the status is 1, and both the creation and change dates are today.
    const auto linhas = b->linhas(
        "SELECT CLI_APELIDO, CLI_DOC_FIN, CLI_SALARIO, CLI_LIMITE, CLI_BAIRRO, CLI_CEP, CLI_CIDADE, CLI_ESTADO, CLI_PAIS, "
        "CLI_CASA, CLI_GRUPO, CLI_TELEFONE, CLI_STATUS, CLI_CADASTRO, CLI_ALTERACAO FROM CLIENTES");
    QCOMPARE(linhas.size(), 1);
    const QVariantList l = linhas.first();
    QCOMPARE(l.at(0).toString(), QStringLiteral("COMERCIAL SILVA"));
    QCOMPARE(l.at(1).toString(), QStringLiteral("11222333000181"));
    QCOMPARE(l.at(2).toDouble(), 2000.0);
    QCOMPARE(l.at(3).toDouble(), 600.0);
    QCOMPARE(l.at(4).toString(), QStringLiteral("CENTRO"));
    QCOMPARE(l.at(5).toString(), QStringLiteral("65000000"));
    QCOMPARE(l.at(6).toString(), QStringLiteral("RECIFE"));
    QCOMPARE(l.at(7).toString(), QStringLiteral("MA"));
    QCOMPARE(l.at(8).toString(), QStringLiteral("BRASIL"));
    QCOMPARE(l.at(9).toString(), QStringLiteral("ALUGADA"));
    QCOMPARE(l.at(10).toInt(), grupo);
    QCOMPARE(l.at(11).toString(), QStringLiteral("98987654321"));
    QCOMPARE(l.at(12).toInt(), 1);
    QCOMPARE(l.at(13).toDate(), QDate::currentDate());
    QCOMPARE(l.at(14).toDate(), QDate::currentDate());
    // The search moved to the new client.
    QCOMPARE(p.config().ds->fieldTexto(QStringLiteral("CLI_NOME")), QStringLiteral("COMERCIAL SILVA LTDA-ME."));
}

// A free-text list keeps what is typed: "motorista" stays "MOTORISTA", not the longer entry of the
// list that starts with it, unless the person picks it.
void TesteCadastros::listaLivreNaoCompletaSozinha()
{
    Mensagens m;
    Modais modais;
    QString digitado;
    modais << [&](QDialog *d) {
        auto *f = qobject_cast<TformModuloClientesCadastro *>(d);
        digitar(f->ed_nome, QStringLiteral("JOANA"));
        // Focus is set directly so the keys below reach the combo's own line edit.
        f->ed_profissao->setFocus();
        QTest::keyClicks(f->ed_profissao->lineEdit(), QStringLiteral("motorista"));
        // Read before Enter: the text is the typed word in upper case. The check after the modal
        // confirms it was not completed to a longer list entry.
        digitado = f->ed_profissao->currentText();
        // Enter accepts the typed text, and the saved CLI_PROFISSAO must still be exactly that
        // word.
        QTest::keyClick(f->ed_profissao->lineEdit(), Qt::Key_Return);
        QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
        return 0;
    };
    TformModuloClientesPesquisa p(sessao());
    QVERIFY(ativar(&p));
    p.bntCadastrar->click();
    QCOMPARE(digitado, QStringLiteral("MOTORISTA"));
    QCOMPARE(b->escalar(QStringLiteral("SELECT CLI_PROFISSAO FROM CLIENTES WHERE CLI_NOME = 'JOANA'")).toString(),
             QStringLiteral("MOTORISTA"));
}

void TesteCadastros::nomeRepetidoSoEmClienteNovo()
{
    // An existing client whose name contains an apostrophe. The new record below repeats the name
    // exactly.
    novoCliente(*b, QStringLiteral("JOAO D'AVILA"));
    Mensagens m;
    // The register edits the shared client dataset. The test puts the dataset into insert or edit
    // state itself before building the form.
    TDataSet *q = formBanco->qClientes;
    q->open();
    const auto cfg = TformModuloClientesCadastro::configuracao(formBanco->qClientes);
    const QString aviso = QStringLiteral("AVISO: Já existe um outro cadastro com este mesmo nome.");

    // A new client named like another: warned, and the focus stays.
    cadastro::iniciarNovo(q, cfg);
    {
        TformModuloClientesCadastro f(sessao(), formBanco->qClientes);
        QVERIFY(ativar(&f));
        digitar(f.ed_nome, QStringLiteral("JOAO D'AVILA"));
        entrar(f.ed_fantasia);
        // Leaving a repeated name gives exactly one message, of type Aviso, and focus goes back to
        // the name.
        QCOMPARE(m.textos(), QStringList{aviso});
        QCOMPARE(m.vistas().first().tipo, Tipo::Aviso);
        QCOMPARE(QApplication::focusWidget(), f.ed_nome);
        m.limpar();
        // The field is cleared first because digitar inserts at the start; without clearing, it
        // would read "JOAO D'AVILA FILHOJOAO D'AVILA".
        f.ed_nome->setText(QString());
        digitar(f.ed_nome, QStringLiteral("JOAO D'AVILA FILHO"));
        entrar(f.ed_fantasia);
        QVERIFY(m.textos().isEmpty());
        // Set before the window is destroyed at the end of the block, as other tests do for a
        // register that is left open.
        f.fechar = true;
    }
    // Drops the insert started for the window, so the dataset is browsing again before the edit
    // part.
    q->cancel();

    // The client itself, edited, keeps its name without a warning.
    q->first();
    cadastro::iniciarEdicao(q, cfg);
    {
        TformModuloClientesCadastro f(sessao(), formBanco->qClientes);
        QVERIFY(ativar(&f));
        // An existing client's code is shown five characters long.
        QCOMPARE(f.ed_codigo->text().size(), 5);
        // The edited record keeps its own name, and leaving it for the trade name produces no
        // message.
        entrar(f.ed_fantasia);
        QVERIFY(m.textos().isEmpty());
        f.fechar = true;
    }
    q->cancel();
}

void TesteCadastros::salvarSemNomeESalvarENovo()
{
    Mensagens m;
    TDataSet *q = formBanco->qClientes;
    q->open();
    cadastro::iniciarNovo(q, TformModuloClientesCadastro::configuracao(formBanco->qClientes));
    TformModuloClientesCadastro f(sessao(), formBanco->qClientes);
    QVERIFY(ativar(&f));
    // Only the e-mail field is entered, so the name is still empty when saving is attempted.
    entrar(f.ed_email);
    QTest::mouseClick(f.bntSalvarCadastro, Qt::LeftButton);
    // An empty name blocks the save with one message, moves focus to the name and writes nothing.
    QCOMPARE(m.textos(), QStringList{QStringLiteral("Informe ao menos o campo \"Nome / Razão Social\".")});
    QCOMPARE(QApplication::focusWidget(), f.ed_nome);
    QCOMPARE(b->escalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 0);

    // Save and new: saved, the window stays on a fresh record.
    m.limpar();
    digitar(f.ed_nome, QStringLiteral("MARIA"));
    // The e-mail is typed in mixed case and stored in lower case, as the row check below shows.
    digitar(f.ed_email, QStringLiteral("Maria@Loja.com"));
    // Save-and-new writes the record and starts another insert in the same window instead of
    // closing it.
    QTest::mouseClick(f.bntSalvarNovo, Qt::LeftButton);
    QCOMPARE(m.textos(), QStringList{QStringLiteral("Cliente salvo com sucesso!")});
    QVERIFY(f.isVisible());
    QCOMPARE(q->estado(), TDataSet::Inserindo);
    QVERIFY(f.ed_nome->text().isEmpty());
    QCOMPARE(b->linhas("SELECT CLI_NOME, CLI_EMAIL, CLI_STATUS FROM CLIENTES"),
             (QVector<QVariantList>{{QStringLiteral("MARIA"), QStringLiteral("maria@loja.com"), 1}}));

    // Closing asks; No keeps the window, Yes drops only the fresh record.
    m.limpar();
    // Answers for the next two questions, in order: No to the first, Yes to the second.
    m.responder({false, true});
    digitar(f.ed_nome, QStringLiteral("RASCUNHO"));
    // First close: the answer is No, so the window stays open and the draft is kept.
    f.close();
    QVERIFY(f.isVisible());
    // Second close: the answer is Yes, which cancels only the fresh insert. The saved MARIA row
    // remains, so the count stays at 1.
    f.close();
    QVERIFY(!f.isVisible());
    QCOMPARE(m.textos(), QStringList(2, QStringLiteral("Tem certeza que deseja cancelar? Todos os dados modificados serão perdidos!")));
    QCOMPARE(q->estado(), TDataSet::Navegando);
    QCOMPARE(b->escalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 1);
}

void TesteCadastros::fotoGravadaCom200PixelsDeLargura()
{
    // An 800 by 600 picture. Scaled to 200 wide with the same 4:3 ratio, it must come back as 200
    // by 150.
    QImage imagem(800, 600, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    const QString arquivo = b->pasta().caminho() + QStringLiteral("foto.png");
    QVERIFY(imagem.save(arquivo));
    QString resposta = arquivo;
    // Replaces the file dialog. The lambda returns resposta by reference, so changing resposta
    // sets the answer for the next click.
    ambiente::ganchos().arquivoAbrir = [&](QWidget *, const QString &, const QString &, const QString &) { return resposta; };

    Mensagens m;
    TDataSet *q = formBanco->qClientes;
    q->open();
    cadastro::iniciarNovo(q, TformModuloClientesCadastro::configuracao(formBanco->qClientes));
    TformModuloClientesCadastro f(sessao(), formBanco->qClientes);
    QVERIFY(ativar(&f));
    // A cancelled dialog or a missing file changes nothing.
    for (const QString &r : {QString(), b->pasta().caminho() + QStringLiteral("nao-existe.jpg")}) {
        resposta = r;
        QTest::mouseClick(f.foto, Qt::LeftButton);
        QVERIFY(q->fieldNulo(QStringLiteral("CLI_FOTO")));
    }
    resposta = arquivo;
    // Clicking the label next to the picture opens the same choice as clicking the picture.
    QTest::mouseClick(f.lb_foto, Qt::LeftButton);
    digitar(f.ed_nome, QStringLiteral("FOTOGENICO"));
    QTest::mouseClick(f.bntSalvarCadastro, Qt::LeftButton);
    // The stored bytes must decode as JPEG even though the source file was a PNG.
    const QByteArray bytes = b->escalar("SELECT CLI_FOTO FROM CLIENTES").toByteArray();
    QImage gravada;
    QVERIFY(gravada.loadFromData(bytes, "JPG"));
    QCOMPARE(gravada.size(), QSize(200, 150));
    QVERIFY(!f.foto->pixmap().isNull());
}

void TesteCadastros::grupoEscolhidoPeloCadastro()
{
    // ATACADO is inserted first, so VAREJO is not the first row and has to be looked up in the
    // grid.
    b->executar("INSERT INTO CLIENTES_GRUPO (CLI_GRUPO_NOME) VALUES ('ATACADO')");
    const int varejo = novoGrupo(*b, "VAREJO");
    Mensagens m;
    TDataSet *q = formBanco->qClientes;
    q->open();
    cadastro::iniciarNovo(q, TformModuloClientesCadastro::configuracao(formBanco->qClientes));
    TformModuloClientesCadastro f(sessao(), formBanco->qClientes);
    QVERIFY(ativar(&f));
    Modais modais;
    // First time closed without choosing: nothing changes. Then No keeps the list open and Yes picks.
    modais << [](QDialog *d) { d->close(); } << [&](QDialog *d) {
        auto *g = qobject_cast<TformModuloClientesGrupos *>(d);
        QVERIFY(g);
        // The row is found by name in the fully fetched grid.
        const int linha = nomesDaGrade(g->DBGrid1).indexOf(QStringLiteral("VAREJO"));
        QVERIFY(linha >= 0);
        // Each of the two clicks below asks a question. No to the first keeps the list open; Yes
        // to the second picks VAREJO and closes the list.
        m.responder({false, true});
        clicarLinha(g->DBGrid1, linha);
        QVERIFY(g->isVisible());
        clicarLinha(g->DBGrid1, linha);
        QVERIFY(!g->isVisible());
    };
    // Image1 opens the group list as a modal, and each click uses the next queued step.
    QTest::mouseClick(f.Image1, Qt::LeftButton);
    QVERIFY(q->fieldNulo(QStringLiteral("CLI_GRUPO")));
    QTest::mouseClick(f.Image1, Qt::LeftButton);
    QVERIFY(modais.todosUsados());
    // The same question is asked twice, once for each row click.
    QCOMPARE(m.textos(), QStringList(2, QStringLiteral("Deseja selecionar o grupo/categoria VAREJO?")));
    QCOMPARE(q->field(QStringLiteral("CLI_GRUPO")).toInt(), varejo);
    QCOMPARE(f.ed_grupo->currentText(), QStringLiteral("VAREJO"));
    // The list shows every group again, in code order.
    QCOMPARE(formBanco->qClientesGrupo->sql(), QStringLiteral("SELECT * FROM CLIENTES_GRUPO ORDER BY CLI_GRUPO_ID"));
    QCOMPARE(f.ed_grupo->count(), 2);
    f.fechar = true;
    q->cancel();
}

namespace {
// Three clients with codes 1, 2, 3 and two groups.
void semearClientes(BancoTeste &b)
{
    const int atacado = novoGrupo(b, "ATACADO");
    const int varejo = novoGrupo(b, "VAREJO");
    // The seven columns that each value list fills, in this order. QVariant() leaves a column
    // null.
    const QString cols = QStringLiteral("CLI_CIDADE, CLI_GRUPO, CLI_SALARIO, CLI_TELEFONE, CLI_DOC_FIN, CLI_EMAIL, CLI_CASA");
    // JOAO, code 1: RECIFE, group ATACADO, salary 1500.5, phone and CNPJ set, house ALUGADA.
    novoCliente(b, QStringLiteral("JOAO D'AVILA"), {"RECIFE", atacado, 1500.5, "98987654321", "11222333000181", QVariant(), "ALUGADA"}, cols);
    novoCliente(b, QStringLiteral("MARIA SILVA"), {"SAO LUIS", QVariant(), 2000.0, QVariant(), QVariant(), QVariant(), "PRÓPRIA"}, cols);
    // ANA, code 3: RECIFE, group VAREJO, and an e-mail as her only contact.
    novoCliente(b, QStringLiteral("ANA SILVA"), {"RECIFE", varejo, 900.0, QVariant(), QVariant(), "ana@x.com", QVariant()}, cols);
}
} // namespace

void TesteCadastros::condicoesDaPesquisa_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QStringList>("esperado");
    // An empty expectation means the search must find nothing and show the not-found notice.
    const QStringList nada;
    QTest::newRow("parte do nome") << "NOME/RAZÃO SOCIAL" << "SILVA" << "" << QStringList{"MARIA SILVA", "ANA SILVA"};
    QTest::newRow("aspas no texto") << "NOME/RAZÃO SOCIAL" << "D'AVILA" << "" << QStringList{"JOAO D'AVILA"};
    // Text shaped to change a query built by joining strings. It must match nothing when the
    // search passes it as a parameter.
    QTest::newRow("SQL no texto") << "NOME/RAZÃO SOCIAL" << "' OR '1'='1" << "" << nada;
    QTest::newRow("com grupo") << "CIDADE" << "RECIFE" << "ATACADO" << QStringList{"JOAO D'AVILA"};
    QTest::newRow("sem grupo") << "CIDADE" << "RECIFE" << "" << QStringList{"JOAO D'AVILA", "ANA SILVA"};
    // Codes are matched for equality, not as substrings: code 2 finds only MARIA SILVA.
    QTest::newRow("codigo igual") << "CÓDIGO" << "2" << "" << QStringList{"MARIA SILVA"};
    // The salary is matched by value, with a point as the decimal separator: 1500.5 finds JOAO.
    QTest::newRow("salario igual") << "SALÁRIO" << "1500.5" << "" << QStringList{"JOAO D'AVILA"};
    QTest::newRow("telefone igual") << "TELEFONE" << "98987654321" << "" << QStringList{"JOAO D'AVILA"};
    // Phones are matched whole, so the first four digits of a stored phone find nothing.
    QTest::newRow("telefone parcial nao") << "TELEFONE" << "9898" << "" << nada;
    QTest::newRow("documento") << "CPF/CNPJ" << "11222333000181" << "" << QStringList{"JOAO D'AVILA"};
    // E-mail matches any part of the address.
    QTest::newRow("email parcial") << "E-MAIL" << "ana@" << "" << QStringList{"ANA SILVA"};
    QTest::newRow("tipo de casa") << "TIPO DE CASA" << "PRÓPRIA" << "" << QStringList{"MARIA SILVA"};
    // No text is typed for the registration-date field, and no client is expected.
    QTest::newRow("data de cadastro") << "DT. CADASTRO" << "" << "" << nada;
}

void TesteCadastros::condicoesDaPesquisa()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, grupo);
    QFETCH(QStringList, esperado);
    semearClientes(*b);
    Mensagens m;
    TformModuloClientesPesquisa p(sessao());
    QVERIFY(ativar(&p));
    // Fields are chosen by their label in the combo.
    p.ComboCampo->setCurrentText(campo);
    if (!texto.isEmpty())
        p.TextoPesquisa->setEditText(texto);
    if (!grupo.isEmpty()) {
        // Groups are listed as "code - name", so the group is found by how its text ends. Index 0
        // is the all-categories entry, hence i > 0.
        const int i = p.clientes_grupos->findText(grupo, Qt::MatchEndsWith);
        QVERIFY(i > 0);
        p.clientes_grupos->setCurrentIndex(i);
    }
    QTest::mouseClick(p.bntPesquisar, Qt::LeftButton);
    // Names come back in the grid's order, and the expected lists follow that order.
    QCOMPARE(nomesDaGrade(p.ExibeDados), esperado);
    // A search with no results produces the not-found notice and nothing else; a search with
    // results produces no message.
    QCOMPARE(m.textos(), esperado.isEmpty()
                 ? QStringList{QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!")}
                 : QStringList());
    // The value travels as a parameter, never in the statement.
    if (!texto.isEmpty())
        QVERIFY(!p.config().ds->sql().contains(texto));
}

void TesteCadastros::aniversarioEmQualquerAno()
{
    const QString col = QStringLiteral("CLI_NASCIMENTO");
    // A and C share a 5 March birthday in different years. B is one day later, and D swaps day and
    // month (3 May). Only a match on day and month that ignores the year returns A and C.
    novoCliente(*b, QStringLiteral("A"), {QDate(1980, 3, 5)}, col);
    novoCliente(*b, QStringLiteral("B"), {QDate(1980, 3, 6)}, col);
    novoCliente(*b, QStringLiteral("C"), {QDate(1995, 3, 5)}, col);
    novoCliente(*b, QStringLiteral("D"), {QDate(1995, 5, 3)}, col);
    Mensagens m;
    TformModuloClientesPesquisa p(sessao());
    QVERIFY(ativar(&p));
    // The date editor is shown only while a date field is chosen.
    QVERIFY(p.PesquisaData->isHidden());
    p.ComboCampo->setCurrentText(QStringLiteral("DT. NASCIMENTO"));
    QVERIFY(p.PesquisaData->isVisible());
    // Choosing the date field fills the search text with today's date in ISO form.
    QCOMPARE(p.TextoPesquisa->currentText(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The date editor writes its date into the text as yyyy-MM-dd, here 2024-03-05.
    p.PesquisaData->setDate(QDate(2024, 3, 5));
    QCOMPARE(p.TextoPesquisa->currentText(), QStringLiteral("2024-03-05"));
    entrar(p.PesquisaData);
    // Enter in the date editor runs the search.
    QTest::keyClick(p.PesquisaData, Qt::Key_Return);
    QCOMPARE(nomesDaGrade(p.ExibeDados), (QStringList{"A", "C"}));
    p.ComboCampo->setCurrentText(QStringLiteral("CIDADE"));
    // Switching back to a text field hides the date editor.
    QVERIFY(p.PesquisaData->isHidden());
}

void TesteCadastros::teclasDoTextoDePesquisa_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("esperado");
    // The salary keeps one decimal point and drops commas and repeated points: "12.5.0,1" gives
    // "12.501".
    QTest::newRow("salario um ponto, sem virgula") << "SALÁRIO" << "12.5.0,1" << "12.501";
    // A minus sign is kept only as the first character, and plus is dropped: "-1-2+" gives "-12".
    QTest::newRow("sinal so no inicio") << "LIMITE DE CRÉDITO" << "-1-2+" << "-12";
    // Code and CEP accept only digits, so letters, spaces, points and dashes are dropped.
    QTest::newRow("codigo so digitos") << "CÓDIGO" << "a1 b2." << "12";
    QTest::newRow("cep so digitos") << "CEP" << "65.000-000" << "65000000";
    // Name text is upper-cased but keeps its digits and points.
    QTest::newRow("nome em maiusculas") << "NOME/RAZÃO SOCIAL" << "ana 1." << "ANA 1.";
    QTest::newRow("email em minusculas") << "E-MAIL" << "AnA@X.Com" << "ana@x.com";
}

void TesteCadastros::teclasDoTextoDePesquisa()
{
    QFETCH(QString, campo);
    QFETCH(QString, teclas);
    QFETCH(QString, esperado);
    TformModuloClientesPesquisa p(sessao());
    QVERIFY(ativar(&p));
    p.ComboCampo->setCurrentText(campo);
    entrar(p.TextoPesquisa);
    // keyClicks sends each character as a key press, so the field's key filtering applies just as
    // it would for a user.
    QTest::keyClicks(p.TextoPesquisa, teclas);
    QCOMPARE(p.TextoPesquisa->currentText(), esperado);
}

void TesteCadastros::configuracoesDaPesquisaEExibirTodos()
{
    semearClientes(*b);
    // Saved search settings, read when the window opens: field CIDADE, sort by name, direction
    // DESC.
    configurar(*b, QStringLiteral("formClientesPesquisa_CAMPO"), QStringLiteral("CIDADE"));
    configurar(*b, QStringLiteral("formClientesPesquisa_ORDENAR"), QStringLiteral("NOME/RAZÃO SOCIAL"));
    configurar(*b, QStringLiteral("formClientesPesquisa_FORMA"), QStringLiteral("DESC"));
    Mensagens m;
    {
        TformModuloClientesPesquisa p(sessao());
        QVERIFY(ativar(&p));
        QCOMPARE(p.ComboCampo->currentText(), QStringLiteral("CIDADE"));
        QCOMPARE(p.ComboOrdenar->currentText(), QStringLiteral("NOME/RAZÃO SOCIAL"));
        QCOMPARE(p.ComboFOdernacao->currentText(), QStringLiteral("DESC"));
        // Index 0 is the all-categories entry. Groups follow as a three-digit code, a dash and the
        // name.
        QCOMPARE(p.clientes_grupos->itemText(0), QStringLiteral("TODAS AS CATEGORIAS"));
        QCOMPARE(p.clientes_grupos->itemText(1), QStringLiteral("001 - ATACADO"));
        // Opened in name order.
        QCOMPARE(nomesDaGrade(p.ExibeDados), (QStringList{"ANA SILVA", "JOAO D'AVILA", "MARIA SILVA"}));

        p.TextoPesquisa->setEditText(QStringLiteral("RECIFE"));
        QTest::mouseClick(p.bntTodos, Qt::LeftButton);
        QCOMPARE(nomesDaGrade(p.ExibeDados), (QStringList{"MARIA SILVA", "JOAO D'AVILA", "ANA SILVA"}));
        QVERIFY(p.TextoPesquisa->currentText().isEmpty());
        // Searching with empty text gives an information message asking for something to search.
        QTest::mouseClick(p.bntPesquisar, Qt::LeftButton);
        QCOMPARE(m.textos(), QStringList{QStringLiteral("Você tem que digitar algo no campo de pesquisa!")});
        QCOMPARE(m.vistas().first().tipo, Tipo::Informacao);
    }
    // A kind opened for the first time creates its keys, empty, for the settings window.
    TformModuloFornecedoresPesquisa f(sessao());
    QVERIFY(ativar(&f));
    // With its keys still empty, the supplier search uses its own first field label.
    QCOMPARE(f.ComboCampo->currentText(), QStringLiteral("RAZÃO SOCIAL/NOME"));
    // The keys carry the window's prefix with the suffixes _CAMPO, _FORMA and _ORDENAR. STARTING
    // WITH selects all of them, ordered by key.
    QCOMPARE(b->linhas("SELECT CHAVE, VALOR, DESCRICAO FROM CONFIGURACOES WHERE CHAVE STARTING WITH 'formFornecedoresPesquisa' "
                       "ORDER BY CHAVE"),
             (QVector<QVariantList>{{"formFornecedoresPesquisa_CAMPO", "", "DESCRICAO-FACILITA-PESQUISA"},
                                    {"formFornecedoresPesquisa_FORMA", "", "DESCRICAO-FACILITA-PESQUISA"},
                                    {"formFornecedoresPesquisa_ORDENAR", "", "DESCRICAO-FACILITA-PESQUISA"}}));
}

namespace {
// Short columns (state, sex, postcode), accents and wildcards across the three register kinds and the groups.
void semearPesquisasHostis(BancoTeste &b)
{
    // Columns for the three clients. CLI_DOC_ID is set only for MARIA SILVA, which the ID/IE row
    // relies on.
    const QString cols = QStringLiteral("CLI_ESTADO, CLI_SEXO, CLI_CIDADE, CLI_CEP, CLI_DOC_ID");
    novoCliente(b, QStringLiteral("MARIA SILVA"), {"MA", "FEMININO", QStringLiteral("SÃO LUÍS"), "65000000", "123"}, cols);
    novoCliente(b, QStringLiteral("JOSÉ RIBAMAR"), {"MA", "MASCULINO", QStringLiteral("SÃO LUÍS"), "65000001", QVariant()}, cols);
    novoCliente(b, QStringLiteral("ANA SOUZA"), {"PE", "FEMININO", "RECIFE", "50000000", QVariant()}, cols);
    // Supplier states MA and RS, so searching MA finds one supplier.
    b.executar("INSERT INTO FORNECEDORES (FOR_NOME, FOR_ESTADO) VALUES ('DISTRIBUIDORA NORTE', 'MA')");
    b.executar("INSERT INTO FORNECEDORES (FOR_NOME, FOR_ESTADO) VALUES ('ATACADO SUL', 'RS')");
    // Employee codes are given explicitly.
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SEXO) VALUES (1, 'CARLA', 'FEMININO')");
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SEXO) VALUES (2, 'PEDRO', 'MASCULINO')");
    // Two groups for the grupos rows; "ACA" matches only ATACADO.
    novoGrupo(b, "ATACADO");
    novoGrupo(b, "VAREJO");
}
} // namespace

void TesteCadastros::pesquisasComTextosHostis_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    const QStringList nada;
    const QStringList maranhao{"MARIA SILVA", QStringLiteral("JOSÉ RIBAMAR")};
    // Ten thousand letters, far longer than any column, reused for several fields.
    const QString dezMil(10000, QLatin1Char('A'));
    QTest::newRow("estado curto") << "clientes" << "ESTADO" << "MA" << maranhao;
    // A state longer than its column must simply find nothing, not make the query fail.
    QTest::newRow("estado maior que a coluna") << "clientes" << "ESTADO" << QStringLiteral("MARANHÃO") << nada;
    // "É" matches the E in ANA SOUZA's state PE, because the comparison ignores accents.
    QTest::newRow("estado acentuado, sem acentos") << "clientes" << "ESTADO" << QStringLiteral("É") << QStringList{"ANA SOUZA"};
    QTest::newRow("sexo feminino") << "clientes" << "SEXO" << "FEMININO" << QStringList{"MARIA SILVA", "ANA SOUZA"};
    QTest::newRow("sexo masculino") << "clientes" << "SEXO" << "MASCULINO" << QStringList{QStringLiteral("JOSÉ RIBAMAR")};
    QTest::newRow("cidade acentuada") << "clientes" << "CIDADE" << QStringLiteral("SÃO LUÍS") << maranhao;
    // Texts longer than their columns (CEP, phone, document, e-mail, name) are expected to find
    // nothing and raise no error.
    QTest::newRow("cep longo") << "clientes" << "CEP" << "650000000000000" << nada;
    QTest::newRow("telefone longo") << "clientes" << "TELEFONE" << QString(40, QLatin1Char('9')) << nada;
    QTest::newRow("nome de dez mil letras") << "clientes" << "NOME/RAZÃO SOCIAL" << dezMil << nada;
    // Percent signs work as wildcards. Ten thousand of them before SILVA still find MARIA SILVA,
    // the only seeded client whose name contains SILVA.
    QTest::newRow("dez mil curingas") << "clientes" << "NOME/RAZÃO SOCIAL" << QString(10000, QLatin1Char('%')) + "SILVA"
                                      << QStringList{"MARIA SILVA"};
    // The underscore stands for one character, so "_ARIA" finds MARIA SILVA.
    QTest::newRow("curinga de uma letra") << "clientes" << "NOME/RAZÃO SOCIAL" << "_ARIA" << QStringList{"MARIA SILVA"};
    QTest::newRow("documento de dez mil digitos") << "clientes" << "CPF/CNPJ" << QString(10000, QLatin1Char('1')) << nada;
    // Trailing blanks are ignored: "123" followed by ten thousand spaces finds the document "123".
    QTest::newRow("id com brancos no fim") << "clientes" << "ID/IE" << "123" + QString(10000, QLatin1Char(' '))
                                           << QStringList{"MARIA SILVA"};
    // 4294967297 is 2^32 + 1, beyond a 32-bit integer. The code search must find nothing rather
    // than end in an error.
    QTest::newRow("codigo alem do inteiro") << "clientes" << "CÓDIGO" << "4294967297" << nada;
    QTest::newRow("codigo de dez mil digitos") << "clientes" << "CÓDIGO" << QString(10000, QLatin1Char('9')) << nada;
    // Thirty nines, beyond the salary's numeric range.
    QTest::newRow("salario enorme") << "clientes" << "SALÁRIO" << QString(30, QLatin1Char('9')) << nada;
    QTest::newRow("email de dez mil letras") << "clientes" << "E-MAIL" << dezMil.toLower() << nada;
    QTest::newRow("fornecedor estado") << "fornecedores" << "ESTADO" << "MA" << QStringList{"DISTRIBUIDORA NORTE"};
    QTest::newRow("fornecedor estado longo") << "fornecedores" << "ESTADO" << QStringLiteral("MARANHÃO") << nada;
    QTest::newRow("funcionario sexo") << "funcionarios" << "SEXO" << "FEMININO" << QStringList{"CARLA"};
    QTest::newRow("funcionario nome longo") << "funcionarios" << "NOME" << dezMil << nada;
    QTest::newRow("grupo nome longo") << "grupos" << "NOME" << dezMil << nada;
    QTest::newRow("grupo nome") << "grupos" << "NOME" << "ACA" << QStringList{"ATACADO"};
    // The same out-of-range code in the groups window, whose search box is a plain line edit.
    QTest::newRow("grupo codigo alem do inteiro") << "grupos" << "CÓDIGO" << "4294967297" << nada;
}

void TesteCadastros::pesquisasComTextosHostis()
{
    QFETCH(QString, janela);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    semearPesquisasHostis(*b);
    Mensagens m;
    QStringList achados;
    // The groups window is not a TformPesquisaBase: its text box is a QLineEdit and its grid is
    // DBGrid1, so it gets its own branch.
    if (janela == QLatin1String("grupos")) {
        TformModuloClientesGrupos g(sessao());
        QVERIFY(ativar(&g));
        g.ComboCampo->setCurrentText(campo);
        g.TextoPesquisa->setText(texto);
        QTest::mouseClick(g.bntPesquisar, Qt::LeftButton);
        achados = nomesDaGrade(g.DBGrid1);
    } else {
        // The three search windows share TformPesquisaBase, so one pointer serves whichever window
        // the row names.
        std::unique_ptr<TformPesquisaBase> p;
        if (janela == QLatin1String("clientes"))
            p = std::make_unique<TformModuloClientesPesquisa>(sessao());
        else if (janela == QLatin1String("fornecedores"))
            p = std::make_unique<TformModuloFornecedoresPesquisa>(sessao());
        else
            p = std::make_unique<TformModuloFuncionariosPesquisa>(sessao());
        QVERIFY(ativar(p.get()));
        p->ComboCampo->setCurrentText(campo);
        // Confirms the label exists in that window's combo; otherwise the search would run on the
        // default field without any sign.
        QCOMPARE(p->ComboCampo->currentText(), campo);
        p->TextoPesquisa->setEditText(texto);
        QTest::mouseClick(p->bntPesquisar, Qt::LeftButton);
        // An open dataset after the search shows the statement ran.
        QVERIFY(p->config().ds->isOpen());
        achados = nomesDaGrade(p->ExibeDados);
    }
    QCOMPARE(achados, esperado);
    // Nothing found is the plain notice, never an engine error.
    QCOMPARE(m.contar(Tipo::Erro), 0);
    // Messages from the groups window are not compared; only the error count above applies to it.
    if (janela != QLatin1String("grupos"))
        QCOMPARE(m.textos(), esperado.isEmpty()
                     ? QStringList{QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!")}
                     : QStringList());
}

void TesteCadastros::filtraAoDigitarSemAcentos_data()
{
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QStringList>("esperado");
    // Typing "claudia" finds "ANA CLÁUDIA", a client the test adds itself.
    QTest::newRow("sem acento acha acentuado") << "clientes" << "NOME/RAZÃO SOCIAL" << "claudia" << QStringList{QStringLiteral("ANA CLÁUDIA")};
    // An accent typed where the name has none still matches: "sóuza" finds ANA SOUZA.
    QTest::newRow("acento acha sem acento") << "clientes" << "NOME/RAZÃO SOCIAL" << QStringLiteral("sóuza") << QStringList{"ANA SOUZA"};
    QTest::newRow("cidade") << "clientes" << "CIDADE" << "sao luis" << QStringList{"MARIA SILVA", QStringLiteral("JOSÉ RIBAMAR")};
    // Filtering while typing never reports an empty result; only Enter does.
    QTest::newRow("nada achado, sem aviso") << "clientes" << "NOME/RAZÃO SOCIAL" << "xyz" << QStringList{};
    QTest::newRow("fornecedor") << "fornecedores" << "RAZÃO SOCIAL/NOME" << "norte" << QStringList{"DISTRIBUIDORA NORTE"};
    QTest::newRow("funcionario") << "funcionarios" << "NOME" << "pedr" << QStringList{"PEDRO"};
}

// Typed, not confirmed: the list follows the keys, without case or accents, and says nothing.
void TesteCadastros::filtraAoDigitarSemAcentos()
{
    QFETCH(QString, janela);
    QFETCH(QString, campo);
    QFETCH(QString, teclas);
    QFETCH(QStringList, esperado);
    semearPesquisasHostis(*b);
    // Added only here, as the accented name the first row needs.
    novoCliente(*b, QStringLiteral("ANA CLÁUDIA"));
    Mensagens m;
    std::unique_ptr<TformPesquisaBase> p;
    if (janela == QLatin1String("clientes"))
        p = std::make_unique<TformModuloClientesPesquisa>(sessao());
    else if (janela == QLatin1String("fornecedores"))
        p = std::make_unique<TformModuloFornecedoresPesquisa>(sessao());
    else
        p = std::make_unique<TformModuloFuncionariosPesquisa>(sessao());
    QVERIFY(ativar(p.get()));
    p->ComboCampo->setCurrentText(campo);
    QCOMPARE(p->ComboCampo->currentText(), campo);
    // digitar types into the combo's line edit one key at a time, and those keys are what drive
    // the filter.
    digitar(p->TextoPesquisa->lineEdit(), teclas);
    // Polls until the grid holds the expected names, since the filter need not have run by the
    // time the last key returns.
    QTRY_COMPARE(nomesDaGrade(p->ExibeDados), esperado);
    QVERIFY(m.textos().isEmpty());
    // Enter still searches, and says when nothing was found.
    QTest::keyClick(p->TextoPesquisa, Qt::Key_Return);
    QCOMPARE(nomesDaGrade(p->ExibeDados), esperado);
    QCOMPARE(m.textos(), esperado.isEmpty()
                 ? QStringList{QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!")}
                 : QStringList());
}

void TesteCadastros::colunasAjustadasAoTexto()
{
    // Inserts 1500 rows named CLIENTE 0000 to CLIENTE 1499, with LPAD padding the counter to four
    // digits, so the table holds more than the first load reads.
    b->executar("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1500) DO BEGIN "
                "INSERT INTO CLIENTES (CLI_NOME) VALUES ('CLIENTE ' || LPAD(:I, 4, '0')); I = I + 1; END END");
    // Inserted after the block, this client has the highest code and also sorts after every
    // CLIENTE row by name, so it is among the last rows in either order.
    const QString longo = QStringLiteral("ZULEIDE DE ALBUQUERQUE CAVALCANTI PESSOA DE MELLO E SOUZA");
    novoCliente(*b, longo);
    TformModuloClientesPesquisa p(sessao());
    QVERIFY(ativar(&p));
    TDataSet *q = p.config().ds;
    const int coluna = p.modelo()->colunaDoCampo(QStringLiteral("CLI_NOME"));
    const QFont fonte = p.ExibeDados->font();
    // Fitted on the first rows, title included, without reading the whole table.
    QVERIFY(!q->todasCarregadas());
    // Never narrower than the header's own measure of the title (bold, with its margins).
    QHeaderView *h = p.ExibeDados->horizontalHeader();
    // The title is measured in the header's font and the cells in the grid's font; 10 is the
    // margin added to the text.
    const int titulo = QFontMetrics(h->font()).horizontalAdvance(QStringLiteral("Nome / Razão Social"));
    const int primeiro = QFontMetrics(fonte).horizontalAdvance(QStringLiteral("CLIENTE 0000"));
    // The name column is the wider of the title and the first row, plus 10, and never below the
    // header's size hint. For example, a 120-pixel title, a 90-pixel row and a 125 hint give
    // max(130, 125) = 130.
    QCOMPARE(p.ExibeDados->columnWidth(coluna), qMax(qMax(titulo, primeiro) + 10, h->sectionSizeHint(coluna)));
    const int colunaCodigo = p.modelo()->colunaDoCampo(QStringLiteral("CLI_CODIGO"));
    // The code column is fitted to its title alone, plus 10, and is also never below the section
    // size hint.
    QCOMPARE(p.ExibeDados->columnWidth(colunaCodigo),
             qMax(QFontMetrics(h->font()).horizontalAdvance(QStringLiteral("Código")) + 10, h->sectionSizeHint(colunaCodigo)));
    // The long name at the end widens the column once the grid reaches it.
    p.ExibeDados->scrollToBottom();
    // Fetching the remaining rows lets the grid reach the long last name, and the column then
    // grows to that name's width plus 10.
    while (p.modelo()->canFetchMore({}))
        p.modelo()->fetchMore({});
    QCOMPARE(p.ExibeDados->columnWidth(coluna), QFontMetrics(fonte).horizontalAdvance(longo) + 10);
}

// A selected row draws every title in bold: each column still shows its whole
// title, measured in the header's font made bold plus the style's margins.
void TesteCadastros::titulosDasColunasCabem()
{
    semearPesquisasHostis(*b);
    Mensagens m;
    // One window of each kind. Each has rows from semearPesquisasHostis, so selectRow has a row 0
    // to select.
    std::unique_ptr<TformPesquisaBase> janelas[] = {std::make_unique<TformModuloClientesPesquisa>(sessao()),
                                                    std::make_unique<TformModuloFornecedoresPesquisa>(sessao()),
                                                    std::make_unique<TformModuloFuncionariosPesquisa>(sessao())};
    for (auto &p : janelas) {
        QVERIFY(ativar(p.get()));
        p->ExibeDados->selectRow(0);
        QHeaderView *h = p->ExibeDados->horizontalHeader();
        QFont negrito = h->font();
        negrito.setBold(true);
        // One margin on each side, as the style reports for a header section.
        const int margens = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < p->modelo()->columnCount(); ++c) {
            // Each title must fit in bold plus both margins. A failure message names the window
            // and the title.
            const QString titulo = p->modelo()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(p->ExibeDados->columnWidth(c) >= QFontMetrics(negrito).horizontalAdvance(titulo) + margens,
                     qPrintable(p->objectName() + QStringLiteral(": ") + titulo));
        }
        // Closed before the next window is activated.
        p->close();
    }
}

void TesteCadastros::exclusaoDeCliente()
{
    semearClientes(*b);
    // A receivable already received still holds the client.
    b->executar("INSERT INTO RECEBER (REC_CONTA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, REC_VR_TOTAL, REC_VR_RECEBIDO) "
                "VALUES ('VENDA', 1, CURRENT_DATE, CURRENT_TIME, 100, 100)");
    Mensagens m;
    TformModuloClientesPesquisa p(sessao());
    p.editar = true;
    QVERIFY(ativar(&p));
    TDataSet *q = p.config().ds;
    // The dataset's cursor chooses the row that Apagar acts on.
    QVERIFY(q->locate(QStringLiteral("CLI_CODIGO"), 1));
    QTest::mouseClick(p.bntApagar, Qt::LeftButton);
    // The blocked deletion gives one Aviso and asks no question.
    QCOMPARE(m.textos(), QStringList{QStringLiteral("Não é possível excluir porque existem contas a receber relacionadas!")});
    QCOMPARE(m.vistas().first().tipo, Tipo::Aviso);
    QCOMPARE(b->escalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 3);

    m.limpar();
    // The first question gets No and the second gets Yes.
    m.responder({false, true});
    QVERIFY(q->locate(QStringLiteral("CLI_CODIGO"), 2));
    // First press: the answer is No, so the client is kept.
    QTest::mouseClick(p.bntApagar, Qt::LeftButton);
    QCOMPARE(b->escalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 3);
    QTest::mouseClick(p.bntApagar, Qt::LeftButton);
    // Messages since limpar: the first question (answered No), the second question with this
    // title, then the success notice.
    QCOMPARE(m.vistas().at(1).titulo, QStringLiteral("Confirmar Exclusão"));
    QCOMPARE(m.textos().last(), QStringLiteral("Cliente excluído com sucesso!"));
    QCOMPARE(b->linhas("SELECT CLI_CODIGO FROM CLIENTES ORDER BY CLI_CODIGO"), (QVector<QVariantList>{{1}, {3}}));
    // The grid drops the row without a new search.
    QCOMPARE(nomesDaGrade(p.ExibeDados).size(), 2);
}

void TesteCadastros::relatorioDaListaAtual()
{
    semearClientes(*b);
    // The designs beside the program, as the build places them.
    const QString origem = QFileInfo(pastaModelo() + TformModuloRelatorios::arqClientesLista).path();
    const QString destino = QFileInfo(b->pasta().caminho() + TformModuloRelatorios::arqClientesLista).path();
    QDir().mkpath(destino);
    for (const QString &arq : QDir(origem).entryList(QDir::Files))
        QVERIFY(QFile::copy(origem + QLatin1Char('/') + arq, destino + QLatin1Char('/') + arq));
    {
        // The list is registered with the print gateway, which makes the report form when needed.
        TformModuloClientesPesquisa p(sessao());
        // The list action is enabled in a window built before any report form exists.
        QVERIFY(p.acaoListaSimplificada->isEnabled());
    }
    // The report form the action needs; it exists for the rest of the test.
    TformModuloRelatorios relatorios;
    Mensagens m;
    Modais modais;
    QStringList listados;
    // Set once the window is built, this pointer lets the step read the search's SQL at the moment
    // the report window opens.
    const TformPesquisaBase *pesquisa = nullptr;
    modais << [&](QDialog *d) {
        // Records the search's SQL and closes the report window, the only modal expected.
        listados = QStringList{pesquisa ? pesquisa->config().ds->sql() : QString()};
        d->close();
    };
    TformModuloClientesPesquisa p(sessao());
    pesquisa = &p;
    QVERIFY(ativar(&p));
    QVERIFY(p.acaoListaSimplificada->isEnabled());
    // Searching for SILVA leaves a filtered statement in the search dataset.
    p.TextoPesquisa->setEditText(QStringLiteral("SILVA"));
    QTest::mouseClick(p.bntPesquisar, Qt::LeftButton);
    p.acaoListaSimplificada->trigger();
    QVERIFY(modais.todosUsados());
    QVERIFY(m.textos().isEmpty());
    // Printed over the search's own result.
    QVERIFY(listados.value(0).contains(QStringLiteral("CLI_NOME COLLATE UNICODE_CI_AI LIKE CAST(? AS VARCHAR(")));
}

void TesteCadastros::modoEscolhaDevolveOCliente()
{
    semearClientes(*b);
    Mensagens m;
    Modais modais;
    // A step reused three times: it searches for MARIA, answers Yes to the pick question and
    // clicks the only row.
    auto escolherMaria = [&](QDialog *d) {
        auto *p = qobject_cast<TformPesquisaBase *>(d);
        QVERIFY(p);
        p->TextoPesquisa->setEditText(QStringLiteral("MARIA"));
        QTest::keyClick(p->TextoPesquisa, Qt::Key_Return);
        QCOMPARE(nomesDaGrade(p->ExibeDados), QStringList{"MARIA SILVA"});
        m.responder({true});
        clicarLinha(p->ExibeDados, 0);
    };
    // The shared dataset lists every client; the pick leaves it so.
    TDataSet *q = formBanco->qClientes;
    // The shared client dataset gets a known statement and row count, so the checks can show the
    // pick leaves both unchanged.
    q->close();
    q->setSQL(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
    q->open();
    const int todos = q->recordCount();
    QVERIFY(todos > 1);
    modais << escolherMaria;
    // escolher opens the search as a modal and returns the pick, or nothing if the window closes
    // without one.
    const auto escolha = TformModuloClientesPesquisa::escolher(nullptr, sessao());
    QVERIFY(escolha);
    // MARIA SILVA is code 2, following the insertion order in semearClientes.
    QCOMPARE(escolha->codigo, QVariant(2));
    QCOMPARE(escolha->nome, QStringLiteral("MARIA SILVA"));
    QCOMPARE(m.textos().last(), QStringLiteral("Deseja selecionar o cliente MARIA SILVA?"));
    QCOMPARE(q->sql(), QStringLiteral("SELECT * FROM CLIENTES ORDER BY CLI_NOME"));
    QCOMPARE(q->recordCount(), todos);
    // Other modules reach the same pick through uPesquisas.
    modais << escolherMaria;
    const auto outra = uPesquisas::escolherCliente(nullptr, sessao());
    QVERIFY(outra);
    QCOMPARE(outra->codigo.toInt(), 2);
    // Closed without choosing: nothing picked.
    modais << [](QDialog *d) { d->close(); };
    // With the close step no client is chosen, and the shared dataset still holds every client.
    QVERIFY(!TformModuloClientesPesquisa::escolher(nullptr, sessao()));
    QCOMPARE(q->recordCount(), todos);

    // Edit mode: the same choice opens the client for editing.
    modais << [&](QDialog *d) {
        auto *f = qobject_cast<TformModuloClientesCadastro *>(d);
        QVERIFY(f);
        QCOMPARE(f->ed_nome->text(), QStringLiteral("MARIA SILVA"));
        digitar(f->ed_nome, QStringLiteral("DONA "));
        QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
    };
    TformModuloClientesPesquisa p(sessao());
    p.editar = true;
    QVERIFY(ativar(&p));
    // Called directly on the visible window, not as a modal step. Its row click opens the
    // register, which the queued step handles.
    escolherMaria(&p);
    QVERIFY(modais.todosUsados());
    QCOMPARE(b->escalar("SELECT CLI_NOME FROM CLIENTES WHERE CLI_CODIGO = 2").toString(), QStringLiteral("DONA MARIA SILVA"));
    // The search window stays open after the edit.
    QVERIFY(p.isVisible());
}

void TesteCadastros::permissoesRecusam()
{
    semearClientes(*b);
    const QString recusa = QStringLiteral("Você não tem permissão para executar esta ação.");
    // Employee 2 holds a single permission, PesquisarClientes, stored as a token built from the
    // employee, the action and the database.
    b->executar("INSERT INTO PERMISSOES (PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO) VALUES (2, 'PesquisarClientes', ?)",
                {uPermissoes::token(2, QStringLiteral("PesquisarClientes"), formBanco->Banco())});
    Mensagens m;
    {
        // sessao(2) runs the window as employee 2, who can open the search but do nothing else.
        TformModuloClientesPesquisa p(sessao(2));
        QVERIFY(ativar(&p));
        QVERIFY(m.textos().isEmpty());
        // Each button is refused with one message. Its first line is the refusal, and it names the
        // missing permission: "Cadastrar Clientes" for new and edit, "Excluir Clientes" for
        // delete.
        for (QPushButton *botao : {p.bntCadastrar, p.bntEditar, p.bntApagar}) {
            m.limpar();
            QTest::mouseClick(botao, Qt::LeftButton);
            QCOMPARE(m.textos().size(), 1);
            QCOMPARE(m.textos().first().section(QLatin1Char('\n'), 0, 0), recusa);
            QVERIFY2(m.textos().first().contains(botao == p.bntApagar ? QStringLiteral("\"Excluir Clientes\"")
                                                                      : QStringLiteral("\"Cadastrar Clientes\"")),
                     qPrintable(m.textos().first()));
            QCOMPARE(m.vistas().first().titulo, QStringLiteral("Mensagem"));
        }
        // The refusals leave the dataset browsing and the table unchanged.
        QCOMPARE(p.config().ds->estado(), TDataSet::Navegando);
        QCOMPARE(b->escalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 3);
    }
    // Without the search permission the window closes itself.
    m.limpar();
    // Employee 3 holds no permission, so showing the window brings a refusal naming "Pesquisar
    // Clientes".
    TformModuloClientesPesquisa p(sessao(3));
    p.show();
    QCOMPARE(m.textos().size(), 1);
    QCOMPARE(m.textos().first().section(QLatin1Char('\n'), 0, 0), recusa);
    QVERIFY(m.textos().first().contains(QStringLiteral("\"Pesquisar Clientes\"")));
    // The window may hide only after show returns, so this polls.
    QTRY_VERIFY(!p.isVisible());
}

void TesteCadastros::gruposDeClientes()
{
    const int usado = novoGrupo(*b, "ATACADO");
    // A client with status 0 uses the group, so even an inactive client keeps the group from being
    // deleted.
    novoCliente(*b, QStringLiteral("INATIVO"), {usado, 0}, QStringLiteral("CLI_GRUPO, CLI_STATUS"));
    Mensagens m;
    {
        // First opening: the key is created empty and the search stays by name.
        TformModuloClientesGrupos g(sessao());
        QVERIFY(ativar(&g));
        // The first opening creates the ordering key empty, and the search field stays NOME.
        QCOMPARE(g.ComboCampo->currentText(), QStringLiteral("NOME"));
        QCOMPARE(b->linhas("SELECT VALOR, DESCRICAO FROM CONFIGURACOES WHERE CHAVE = 'formClientesGrupos_ORDENAR'"),
                 (QVector<QVariantList>{{"", "DESCRICAO-FACILITA-PESQUISA"}}));
        // With no add or edit under way, the name field and Salvar are disabled.
        QVERIFY(!g.bntSalvar->isEnabled());
        QVERIFY(!g.nome->isEnabled());

        // Adding: "Salvar" waits for the name to change.
        QTest::mouseClick(g.bntAdicionar, Qt::LeftButton);
        // Adding keeps Salvar off until the name changes and locks add, edit and delete, while
        // Cancelar and the name field become available.
        QVERIFY(!g.bntSalvar->isEnabled());
        QVERIFY(!g.bntAdicionar->isEnabled() && !g.bntEditar->isEnabled() && !g.bntExcluir->isEnabled());
        QVERIFY(g.bntCancelar->isEnabled() && g.nome->isEnabled());
        // "varejo" typed in lower case is saved as VAREJO, as the count below shows.
        QTest::keyClicks(g.nome, QStringLiteral("varejo"));
        QVERIFY(g.bntSalvar->isEnabled());
        QTest::mouseClick(g.bntSalvar, Qt::LeftButton);
        QCOMPARE(m.textos(), QStringList{QStringLiteral("Dados salvos com sucesso!")});
        QVERIFY(!g.nome->isEnabled() && !g.bntSalvar->isEnabled() && g.bntAdicionar->isEnabled());
        QCOMPARE(b->escalar("SELECT COUNT(*) FROM CLIENTES_GRUPO WHERE CLI_GRUPO_NOME = 'VAREJO'").toInt(), 1);

        // A group any client uses, active or not, is kept.
        m.limpar();
        // Locating the group on the window's dataset makes it the one Excluir acts on.
        QVERIFY(g.grupos()->locate(QStringLiteral("CLI_GRUPO_ID"), usado));
        QTest::mouseClick(g.bntExcluir, Qt::LeftButton);
        QCOMPARE(m.textos(), QStringList{QStringLiteral("Não é possível excluir. Pois existem clientes cadastrados com este grupo.")});
        QCOMPARE(b->escalar("SELECT COUNT(*) FROM CLIENTES_GRUPO").toInt(), 2);

        // An unused one goes after the confirmation.
        m.limpar();
        QVERIFY(g.grupos()->locate(QStringLiteral("CLI_GRUPO_NOME"), QStringLiteral("VAREJO")));
        QTest::mouseClick(g.bntExcluir, Qt::LeftButton);
        // Deleting first asks under this title; the unused group is then removed.
        QCOMPARE(m.vistas().first().titulo, QStringLiteral("Confirmar exclusão de dados"));
        QCOMPARE(b->escalar("SELECT COUNT(*) FROM CLIENTES_GRUPO").toInt(), 1);

        // Editing then cancelling leaves the name as it was.
        QTest::mouseClick(g.bntEditar, Qt::LeftButton);
        // Editing keeps Salvar off until the name changes.
        QVERIFY(g.bntEditar->isEnabled() && !g.bntSalvar->isEnabled());
        QTest::keyClicks(g.nome, QStringLiteral("X"));
        // Cancelling after typing "X" leaves the stored name as ATACADO.
        QTest::mouseClick(g.bntCancelar, Qt::LeftButton);
        QCOMPARE(b->escalar("SELECT CLI_GRUPO_NOME FROM CLIENTES_GRUPO").toString(), QStringLiteral("ATACADO"));
    }
    // The empty value now chooses the code search, which takes digits only.
    TformModuloClientesGrupos g(sessao());
    QVERIFY(ativar(&g));
    // The empty key stored by the first opening now selects the code search.
    QCOMPARE(g.ComboCampo->currentText(), QStringLiteral("CÓDIGO"));
    entrar(g.TextoPesquisa);
    // The letter is dropped and only the id's digits remain.
    QTest::keyClicks(g.TextoPesquisa, QStringLiteral("a%1").arg(usado));
    QCOMPARE(g.TextoPesquisa->text(), QString::number(usado));
    QTest::keyClick(g.TextoPesquisa, Qt::Key_Return);
    QCOMPARE(nomesDaGrade(g.DBGrid1), QStringList{"ATACADO"});
}

void TesteCadastros::fornecedorBloqueadoEPesquisaFantasia()
{
    Mensagens m;
    Modais modais;
    // The step fills in a new supplier opened from the search window's Cadastrar button.
    modais << [&](QDialog *d) {
        auto *f = qobject_cast<TformModuloFornecedoresCadastro *>(d);
        QVERIFY(f);
        digitar(f->ed_nome, QStringLiteral("AUTO PECAS NORTE LTDA"));
        entrar(f->ed_fantasia);
        // As with clients, a trade name is proposed from the name: "AUTO PECAS NORTE LTDA" gives
        // "AUTO PECAS NORTE".
        QCOMPARE(f->ed_fantasia->text(), QStringLiteral("AUTO PECAS NORTE"));
        // Ticking checaativo blocks the supplier, which is saved with FOR_STATUS 0.
        QTest::mouseClick(f->checaativo, Qt::LeftButton);
        QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
    };
    TformModuloFornecedoresPesquisa p(sessao());
    QVERIFY(ativar(&p));
    QTest::mouseClick(p.bntCadastrar, Qt::LeftButton);
    QVERIFY(modais.todosUsados());
    QCOMPARE(m.textos(), QStringList{QStringLiteral("Fornecedor salvo com sucesso!")});
    QCOMPARE(b->linhas("SELECT FOR_APELIDO, FOR_STATUS FROM FORNECEDORES"),
             (QVector<QVariantList>{{"AUTO PECAS NORTE", 0}}));

    // The trade-name field matches part of the trade name: PECAS finds the supplier, which the
    // grid lists by its name.
    p.ComboCampo->setCurrentText(QStringLiteral("FANTASIA/APELIDO"));
    p.TextoPesquisa->setEditText(QStringLiteral("PECAS"));
    QTest::mouseClick(p.bntPesquisar, Qt::LeftButton);
    QCOMPARE(nomesDaGrade(p.ExibeDados), QStringList{"AUTO PECAS NORTE LTDA"});

    // A supplier with payables is kept, as a client with receivables is.
    m.limpar();
    // FIRST 1 takes the only supplier's code for the payable.
    b->executar("INSERT INTO PAGAR (PAG_CONTA, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, PAG_VR_TOTAL) "
                "VALUES ('COMPRA', (SELECT FIRST 1 FOR_CODIGO FROM FORNECEDORES), CURRENT_DATE, CURRENT_TIME, 10)");
    // The cursor is still on that supplier, so Apagar is refused with the payables message and the
    // row stays.
    QTest::mouseClick(p.bntApagar, Qt::LeftButton);
    QCOMPARE(m.textos(), QStringList{QStringLiteral("Não é possível excluir porque existem contas a pagar relacionadas!")});
    QCOMPARE(b->escalar("SELECT COUNT(*) FROM FORNECEDORES").toInt(), 1);
}

void TesteCadastros::regrasDeGravacaoDoFuncionario_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("aviso"); // empty: saved
    const QString semEmail = QStringLiteral("ATENÇÃO: Você precisa infomar um email válido para recuperar a senha caso esqueça!");
    // The password "486" saves without an e-mail; any other password needs one.
    QTest::newRow("senha padrao sem email") << "486" << "" << "";
    QTest::newRow("outra senha sem email") << "segredo" << "" << semEmail;
    // An address with a dot before the at sign is accepted.
    QTest::newRow("ponto antes da arroba") << "segredo" << "juliana.costa@gmail.com" << "";
    QTest::newRow("outra senha com email") << "segredo" << "joao@loja.com" << "";
    // An empty password is refused first, whatever the e-mail.
    QTest::newRow("sem senha") << "" << "joao@loja.com"
                               << "ATENÇÃO: Você precisar informar a senha de acesso do funcionario";
}

void TesteCadastros::regrasDeGravacaoDoFuncionario()
{
    QFETCH(QString, senha);
    QFETCH(QString, email);
    QFETCH(QString, aviso);
    Mensagens m;
    TDataSet *q = formBanco->qFuncionarios;
    q->open();
    cadastro::iniciarNovo(q, TformModuloFuncionariosCadastro::configuracao(formBanco->qFuncionarios));
    TformModuloFuncionariosCadastro f(sessao(), formBanco->qFuncionarios);
    QVERIFY(ativar(&f));
    digitar(f.ed_nome, QStringLiteral("JOAO"));
    // digitar with an empty string types nothing, so the field stays empty.
    digitar(f.ed_senha, senha);
    digitar(f.ed_email, email);
    QTest::mouseClick(f.bntSalvarCadastro, Qt::LeftButton);
    if (aviso.isEmpty()) {
        QCOMPARE(m.textos(), QStringList{QStringLiteral("Funcionario salvo com sucesso!")});
        QCOMPARE(b->linhas("SELECT FUN_NOME, FUN_STATUS FROM FUNCIONARIOS"), (QVector<QVariantList>{{"JOAO", 1}}));
        // Kept as a hash only: what was typed opens it, and is nowhere in the row.
        const QString guardada = b->escalar("SELECT FUN_SENHA FROM FUNCIONARIOS").toString();
        // The stored value must have the hash form; the failure message shows it.
        QVERIFY2(uSenhas::ehResumo(guardada), qPrintable(guardada));
        // The typed password, upper-cased, must not appear inside the stored value. Passwords
        // under six characters are exempt, since a short one such as "486" could occur in a hash
        // by chance.
        QVERIFY(senha.size() < 6 || !guardada.contains(senha.toUpper()));
        // The stored hash must verify the upper-cased password for the saved code.
        QVERIFY(uSenhas::confere(b->escalar("SELECT FUN_CODIGO FROM FUNCIONARIOS").toInt(), senha.toUpper(), formBanco->Banco()));
    } else {
        QCOMPARE(m.textos(), QStringList{aviso});
        // Focus goes to the field at fault: the password when it is empty, otherwise the e-mail.
        QCOMPARE(QApplication::focusWidget(), senha.isEmpty() ? f.ed_senha : f.ed_email);
        QCOMPARE(b->escalar("SELECT COUNT(*) FROM FUNCIONARIOS").toInt(), 0);
        f.fechar = true;
    }
}

void TesteCadastros::novoFuncionarioOfereceAsPermissoes_data()
{
    QTest::addColumn<int>("usuario");    // who saves the new employee
    QTest::addColumn<bool>("resposta");  // to the offer
    QTest::addColumn<bool>("oferecida");
    // The administrator is offered the permissions window and may accept or refuse it. Employee 2
    // holds only CadastrarFuncionarios, so no offer is made.
    QTest::newRow("administrador aceita") << 1 << true << true;
    QTest::newRow("administrador recusa") << 1 << false << true;
    QTest::newRow("quem nao concede permissoes") << 2 << true << false;
}

// A new employee holds no key: whoever grants them is offered the permissions window with its presets.
void TesteCadastros::novoFuncionarioOfereceAsPermissoes()
{
    QFETCH(int, usuario);
    QFETCH(bool, resposta);
    QFETCH(bool, oferecida);
    // Two employees with fixed codes; the CAIXA is then given the right to register employees.
    b->executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (1, 'ADMIN', '486', 1)");
    b->executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (2, 'CAIXA', '1', 1)");
    conceder(*b, 2, {QStringLiteral("CadastrarFuncionarios")});
    // Moves the employee generator so the new code does not clash with codes 1 and 2. The check
    // below only requires a code above 2.
    b->executar("ALTER SEQUENCE GEN_FUNCIONARIOS_ID RESTART WITH 2");
    Mensagens m;
    // One answer, queued for the offer question.
    m.responder({resposta});
    Modais modais;
    QString nomeNaJanela;
    modais << [&](QDialog *d) {
        auto *f = qobject_cast<TformModuloPermissoes *>(d);
        QVERIFY(f);
        // Shown so its buttons can be clicked. The step then reads the name the window displays
        // and applies the supervisor preset.
        f->show();
        nomeNaJanela = f->ed_funcionario_nome->text();
        QTest::mouseClick(f->Button4, Qt::LeftButton); // "Marcar p/ Supervisor"
        QTest::mouseClick(f->bntAplicar, Qt::LeftButton);
    };
    TDataSet *q = formBanco->qFuncionarios;
    q->open();
    cadastro::iniciarNovo(q, TformModuloFuncionariosCadastro::configuracao(formBanco->qFuncionarios));
    TformModuloFuncionariosCadastro f(sessao(usuario), formBanco->qFuncionarios);
    QVERIFY(ativar(&f));
    digitar(f.ed_nome, QStringLiteral("JULIANA"));
    digitar(f.ed_senha, QStringLiteral("segredo"));
    digitar(f.ed_email, QStringLiteral("juliana.costa@gmail.com"));
    QTest::mouseClick(f.bntSalvarCadastro, Qt::LeftButton);
    const int codigo = b->escalar("SELECT FUN_CODIGO FROM FUNCIONARIOS WHERE FUN_NOME = 'JULIANA'").toInt();
    QVERIFY(codigo > 2);
    QCOMPARE(m.textos().value(0), QStringLiteral("Funcionario salvo com sucesso!"));
    // The question appears exactly once, and only when the person saving can grant permissions.
    QCOMPARE(m.contar(Tipo::Pergunta), oferecida ? 1 : 0);
    const bool aberta = oferecida && resposta;
    QCOMPARE(modais.todosUsados(), aberta);
    QStringList tem;
    // Gathers every permission key the new employee holds. It must equal the supervisor preset
    // when the window was applied, and be empty otherwise.
    for (const QString &k : uPermissoes::chaves())
        if (uPermissoes::funcionarioTem(codigo, k, formBanco->Banco()))
            tem << k;
    QStringList supervisor = TformModuloPermissoes::presetSupervisor();
    supervisor.sort();
    tem.sort();
    QCOMPARE(tem, aberta ? supervisor : QStringList());
    // The window shows the new employee's name at the end of its text.
    if (aberta)
        QVERIFY2(nomeNaJanela.endsWith(QStringLiteral("JULIANA")), qPrintable(nomeNaJanela));
}

void TesteCadastros::enterPercorreOCadastro_data()
{
    QTest::addColumn<QString>("cadastro");
    QTest::newRow("clientes") << "clientes";
    QTest::newRow("fornecedores") << "fornecedores";
    QTest::newRow("funcionarios") << "funcionarios";
}

// Enter from the first field around the whole register: it stops only where something is typed or
// picked (no button, no read-only field), and passes the "Bloqueado?" box without ticking it.
void TesteCadastros::enterPercorreOCadastro()
{
    QFETCH(QString, cadastro);
    Mensagens m;
    std::unique_ptr<TformCadastroBase> f;
    if (cadastro == QLatin1String("clientes")) {
        formBanco->qClientes->open();
        cadastro::iniciarNovo(formBanco->qClientes, TformModuloClientesCadastro::configuracao(formBanco->qClientes));
        f = std::make_unique<TformModuloClientesCadastro>(sessao(), formBanco->qClientes);
    } else if (cadastro == QLatin1String("fornecedores")) {
        formBanco->qFornecedores->open();
        cadastro::iniciarNovo(formBanco->qFornecedores, TformModuloFornecedoresCadastro::configuracao(formBanco->qFornecedores));
        // The supplier register takes only the dataset, with no session.
        f = std::make_unique<TformModuloFornecedoresCadastro>(formBanco->qFornecedores);
    } else {
        formBanco->qFuncionarios->open();
        cadastro::iniciarNovo(formBanco->qFuncionarios, TformModuloFuncionariosCadastro::configuracao(formBanco->qFuncionarios));
        f = std::make_unique<TformModuloFuncionariosCadastro>(sessao(), formBanco->qFuncionarios);
    }
    QVERIFY(ativar(f.get()));
    // Typing the name leaves focus on that field, where the walk starts.
    digitar(f->ed_nome, QStringLiteral("ANA"));
    QStringList paradas;
    // At most 80 presses. Each must move focus to a different widget, and reaching the name again
    // ends the walk; a walk that never comes back fails the check after the loop.
    for (int i = 0; i < 80; ++i) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key_Return);
        QWidget *agora = QApplication::focusWidget();
        // An Enter that leaves focus where it was fails, naming the field.
        QVERIFY2(agora && agora != w, qPrintable(QStringLiteral("Enter parou em ") + (w ? w->objectName() : QString())));
        if (agora == f->ed_nome)
            break;
        paradas << agora->objectName();
        const auto *e = qobject_cast<QLineEdit *>(agora);
        // Stopping on a push button or a read-only line edit fails, listing the path so far.
        QVERIFY2(!qobject_cast<QPushButton *>(agora) && !(e && e->isReadOnly()), qPrintable(paradas.join(' ')));
    }
    QCOMPARE(QApplication::focusWidget(), f->ed_nome);
    // The code field must never be a stop.
    QVERIFY2(!paradas.contains(QStringLiteral("ed_codigo")), qPrintable(paradas.join(' ')));
    auto *bloqueado = f->findChild<QCheckBox *>(QStringLiteral("ChecaBloqueado"));
    // The block box is checked only where the form shows it; the walk must pass over it without
    // ticking it.
    if (bloqueado && bloqueado->isVisible()) {
        QVERIFY2(paradas.contains(QStringLiteral("ChecaBloqueado")), qPrintable(paradas.join(' ')));
        QVERIFY(!bloqueado->isChecked());
    }
    f->fechar = true;
}

void TesteCadastros::funcionario1Protegido()
{
    // Three employees take codes from the generator; the checks below expect them to be 1, 2 and
    // 3.
    for (const char *nome : {"ADMIN", "CAIXA", "NOVATO"})
        b->executar("INSERT INTO FUNCIONARIOS (FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES (?, '486', 1)", {nome});
    // A cash entry for employee 2, which keeps that employee from being deleted.
    b->executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_FUNCIONARIO) VALUES ('VENDA', CURRENT_DATE, 5, 2)");
    Mensagens m;
    Modais modais;
    TformModuloFuncionariosPesquisa p(sessao());
    p.editar = true;
    QVERIFY(ativar(&p));
    TDataSet *q = p.config().ds;
    const QStringList avisos{QStringLiteral("Não é possível excluir o funcionario 1. Você pode alterar os dados clicando em Editar!"),
                             QStringLiteral("Não é possível excluir porque existem lançamentos no caixa relacionados!")};
    // Employee 1 is refused by rule and employee 2 because of the cash entry; the two warnings
    // appear in that order.
    for (int codigo : {1, 2}) {
        QVERIFY(q->locate(QStringLiteral("FUN_CODIGO"), codigo));
        QTest::mouseClick(p.bntApagar, Qt::LeftButton);
    }
    QCOMPARE(m.textos(), avisos);
    m.limpar();
    QVERIFY(q->locate(QStringLiteral("FUN_CODIGO"), 3));
    // Employee 3 has nothing tied to it: first the question, then the success notice.
    QTest::mouseClick(p.bntApagar, Qt::LeftButton);
    QCOMPARE(m.textos(), (QStringList{QStringLiteral("Tem certeza que deseja excluir este funcionario?"),
                                      QStringLiteral("Funcionario excluído com sucesso!")}));
    QCOMPARE(b->escalar("SELECT COUNT(*) FROM FUNCIONARIOS").toInt(), 2);

    // Employee 1 cannot be blocked; another one can, with a warning.
    bool blocoDesabilitado = false;
    // First step: employee 1's register has the block box disabled, and the window is closed
    // unchanged.
    modais << [&](QDialog *d) {
        blocoDesabilitado = !qobject_cast<TformModuloFuncionariosCadastro *>(d)->ChecaBloqueado->isEnabled();
        d->close();
    } << [&](QDialog *d) {
        // Second step: ticking the box for employee 2 shows a warning, and saving stores status 0.
        auto *f = qobject_cast<TformModuloFuncionariosCadastro *>(d);
        QVERIFY(f->ChecaBloqueado->isEnabled());
        QTest::mouseClick(f->ChecaBloqueado, Qt::LeftButton);
        QVERIFY(f->ChecaBloqueado->isChecked());
        QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
    };
    m.limpar();
    QVERIFY(q->locate(QStringLiteral("FUN_CODIGO"), 1));
    QTest::mouseClick(p.bntEditar, Qt::LeftButton);
    QVERIFY(blocoDesabilitado);
    QVERIFY(q->locate(QStringLiteral("FUN_CODIGO"), 2));
    QTest::mouseClick(p.bntEditar, Qt::LeftButton);
    QVERIFY(modais.todosUsados());
    QVERIFY(m.textos().contains(
        QStringLiteral("ATENÇÃO: Se bloquear este funcionario, ele não poderá mais entrar até que seja desbloqueado!")));
    QCOMPARE(b->escalar("SELECT FUN_STATUS FROM FUNCIONARIOS WHERE FUN_CODIGO = 2").toInt(), 0);
}

// The register holds the stored hash, never a password: editing another field, passing over
// the password field with Enter, keeps the hash as it was and the employee's password working.
void TesteCadastros::edicaoGuardaASenha()
{
    // The hash is made before the insert, so the row holds it as the stored password.
    const QString resumo = uSenhas::resumo(QStringLiteral("SEGREDO1"));
    b->executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_EMAIL, FUN_STATUS) "
                "VALUES (2, 'CAIXA', ?, 'caixa@loja.com', 1)",
                {resumo});
    Mensagens m;
    Modais modais;
    TformModuloFuncionariosPesquisa p(sessao());
    p.editar = true;
    QVERIFY(ativar(&p));
    modais << [&](QDialog *d) {
        auto *f = qobject_cast<TformModuloFuncionariosCadastro *>(d);
        // The name becomes "NOVO CAIXA" because digitar inserts at the start.
        digitar(f->ed_nome, QStringLiteral("NOVO "));
        entrar(f->ed_senha);
        // Enter on the password field moves past it; the saved hash must come out unchanged.
        QTest::keyClick(f->ed_senha, Qt::Key_Return);
        QTest::mouseClick(f->bntSalvarCadastro, Qt::LeftButton);
    };
    QVERIFY(p.config().ds->locate(QStringLiteral("FUN_CODIGO"), 2));
    QTest::mouseClick(p.bntEditar, Qt::LeftButton);
    QVERIFY(modais.todosUsados());
    QVERIFY2(m.textos().contains(QStringLiteral("Funcionario salvo com sucesso!")), qPrintable(m.textos().join('\n')));
    QCOMPARE(b->linhas("SELECT FUN_NOME, FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = 2"),
             (QVector<QVariantList>{{QStringLiteral("NOVO CAIXA"), resumo}}));
    // The original password must still verify after the edit.
    QVERIFY(uSenhas::confere(2, QStringLiteral("SEGREDO1"), formBanco->Banco()));
}

// Every text field of the registers takes as many characters as its column holds, read from the
// database's own catalogue, and shows one more as cut before anything is saved.
void TesteCadastros::camposNoTamanhoDaColuna_data()
{
    QTest::addColumn<QString>("cadastro");
    QTest::newRow("clientes") << "CLIENTES";
    QTest::newRow("fornecedores") << "FORNECEDORES";
    QTest::newRow("funcionarios") << "FUNCIONARIOS";
}

void TesteCadastros::camposNoTamanhoDaColuna()
{
    QFETCH(QString, cadastro);
    QHash<QString, int> tamanhos;
    // Firebird's catalogue gives each character column's length. TRIM removes the padding of the
    // system name column, and columns without a character length are left out.
    for (const QVariantList &l : b->linhas("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf "
                                           "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                           "WHERE rf.RDB$RELATION_NAME = ? AND f.RDB$CHARACTER_LENGTH IS NOT NULL",
                                           {cadastro}))
        tamanhos.insert(l.at(0).toString(), l.at(1).toInt());
    // Guards against a catalogue query that returned almost nothing.
    QVERIFY(tamanhos.size() > 10);
    Mensagens m;
    std::unique_ptr<TformCadastroBase> f;
    TDataSet *q = nullptr;
    if (cadastro == QLatin1String("CLIENTES")) {
        q = formBanco->qClientes;
        q->open();
        cadastro::iniciarNovo(q, TformModuloClientesCadastro::configuracao(q));
        f = std::make_unique<TformModuloClientesCadastro>(sessao(), q);
    } else if (cadastro == QLatin1String("FORNECEDORES")) {
        q = formBanco->qFornecedores;
        q->open();
        cadastro::iniciarNovo(q, TformModuloFornecedoresCadastro::configuracao(q));
        f = std::make_unique<TformModuloFornecedoresCadastro>(q);
    } else {
        q = formBanco->qFuncionarios;
        q->open();
        cadastro::iniciarNovo(q, TformModuloFuncionariosCadastro::configuracao(q));
        f = std::make_unique<TformModuloFuncionariosCadastro>(sessao(), q);
    }
    QVERIFY(ativar(f.get()));
    QStringList vistos;
    for (QLineEdit *e : f->findChildren<QLineEdit *>()) {
        // Only line edits with a direct TVinculo child are bound to a column, and campo() names
        // that column.
        const auto *v = e->findChild<TVinculo *>(QString(), Qt::FindDirectChildrenOnly);
        // Masked fields (dates, documents, phones) have their own form; read-only ones take nothing.
        if (!v || !tamanhos.contains(v->campo()) || !e->inputMask().isEmpty() || e->isReadOnly() || !e->isEnabled())
            continue;
        const int n = tamanhos.value(v->campo());
        QString letra = QStringLiteral("A");
        int pos = 0;
        // Fields whose validator rejects a letter are filled with digits instead.
        if (e->validator() && e->validator()->validate(letra, pos) == QValidator::Invalid)
            letra = QStringLiteral("7");
        entrar(e);
        e->clear();
        // Types one character more than the column holds. For a 60-character column, 61 keys leave
        // 60 characters in the field and in the dataset.
        QTest::keyClicks(e, QString(n + 1, letra.at(0)));
        QVERIFY2(e->text().size() == n, qPrintable(QStringLiteral("%1: %2 de %3").arg(v->campo()).arg(e->text().size()).arg(n)));
        QCOMPARE(q->fieldTexto(v->campo()).size(), n);
        vistos << v->campo();
    }
    // At least eight bound fields must have been checked, so a form where most fields were skipped
    // fails.
    QVERIFY2(vistos.size() >= 8, qPrintable(vistos.join(' ')));
}

void TesteCadastros::admissaoECpfDoFuncionario()
{
    Mensagens m;
    TDataSet *q = formBanco->qFuncionarios;
    q->open();
    cadastro::iniciarNovo(q, TformModuloFuncionariosCadastro::configuracao(formBanco->qFuncionarios));
    TformModuloFuncionariosCadastro f(sessao(), formBanco->qFuncionarios);
    QVERIFY(ativar(&f));
    // Entering the empty admission field fills it with today's date.
    entrar(f.ed_admissao);
    QCOMPARE(q->field(QStringLiteral("FUN_ADMISSAO")).toDate(), QDate::currentDate());
    // A date set on the dataset survives leaving and re-entering the field. It is shown as
    // dd/MM/yyyy, so 2 January 2020 reads "02/01/2020".
    q->setField(QStringLiteral("FUN_ADMISSAO"), QDate(2020, 1, 2));
    entrar(f.ed_nome);
    entrar(f.ed_admissao);
    QCOMPARE(q->field(QStringLiteral("FUN_ADMISSAO")).toDate(), QDate(2020, 1, 2));
    QCOMPARE(f.ed_admissao->text(), QStringLiteral("02/01/2020"));

    // Only eleven digits are tested; ten pass silently.
    digitar(f.ed_doc_fin, QStringLiteral("9876543210"));
    entrar(f.ed_nome);
    // Ten digits give no message when the field is left.
    QVERIFY(m.textos().isEmpty());
    f.ed_doc_fin->clear();
    digitar(f.ed_doc_fin, QStringLiteral("98765432101"));
    entrar(f.ed_nome);
    // Eleven digits that fail the check give a warning and keep focus on the field.
    QCOMPARE(m.textos(), QStringList{QStringLiteral("CPF inválido. Favor verificar...")});
    QCOMPARE(QApplication::focusWidget(), f.ed_doc_fin);
    f.ed_doc_fin->clear();
    digitar(f.ed_doc_fin, QStringLiteral("98765432100"));
    // A valid CPF is shown with its mask and stored as plain digits.
    QCOMPARE(f.ed_doc_fin->text(), QStringLiteral("987.654.321-00"));
    QCOMPARE(q->fieldTexto(QStringLiteral("FUN_DOC_FIN")), QStringLiteral("98765432100"));
    f.fechar = true;
    // Drops the insert so the shared dataset ends up browsing.
    q->cancel();
}

void TesteCadastros::empresaCamposObrigatoriosEFechamento()
{
    Mensagens m;
    // Every required field except the trade name, each typed in through achar by object name.
    const QList<std::pair<const char *, QString>> valores{
        {"ed_razao_social", "Padaria Pão Quente Ltda"}, {"ed_doc_fin", "11222333000181"}, {"ed_telefone", "98987654321"},
        {"ed_logadouro", "Rua A"}, {"ed_numero", "10"}, {"ed_bairro", "Centro"}, {"ed_cep", "65000000"},
        {"ed_cidade", "São Luís"}, {"ed_pais", "Brasil"}};
    // The company dataset that the prints read. After the save it must show the new trade name.
    formBanco->qEmpresa->open(); // what the prints read
    {
        TformModuloEmpresa f(sessao());
        QVERIFY(ativar(&f));
        // Required fields start in the required colour, and other fields in the normal colour.
        QCOMPARE(comportamentoCampo::corAtual(f.ed_nome_fantasia), TformModuloEmpresa::corObrigatorio());
        QCOMPARE(comportamentoCampo::corAtual(f.DBEdit4), comportamentoCampo::corNormal());
        // With an empty company table, the form opens inserting.
        QCOMPARE(f.empresa()->estado(), TDataSet::Inserindo);

        // A number of another length is refused on leaving; the pink stays.
        digitar(f.ed_doc_fin, QStringLiteral("1122233300018"));
        entrar(f.ed_razao_social);
        // Thirteen digits is neither a CPF length nor a CNPJ length, so it is refused on leaving
        // and the field stays marked as required.
        QVERIFY(m.textos().first().startsWith(QStringLiteral("Se for CPF tem que ter 11 digitos")));
        QCOMPARE(comportamentoCampo::corAtual(f.ed_doc_fin), TformModuloEmpresa::corObrigatorio());
        m.limpar();
        // Cleared so the loop below types the CNPJ into an empty field.
        f.ed_doc_fin->clear();
        for (const auto &[nome, valor] : valores)
            digitar(achar<QLineEdit>(&f, nome), valor);
        f.ed_estado->setCurrentText(QStringLiteral("MA"));
        entrar(f.ed_razao_social);
        QCOMPARE(f.ed_doc_fin->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(f.lb_doc_fin->text(), QStringLiteral("CNPJ"));
        QVERIFY(m.textos().isEmpty());

        // Trade name missing: the save fails and the window stays.
        QTest::mouseClick(f.bntSalvarCadastro, Qt::LeftButton);
        // The missing trade name makes the save fail with exactly one error message, which carries
        // technical details and names the field.
        QCOMPARE(m.vistas().size(), 1);
        QCOMPARE(m.vistas().first().tipo, Tipo::Erro);
        QVERIFY(m.textos().first().startsWith(QStringLiteral("Erro ao salvar cadastro.\n\nDados técnicos do erro: \" ")));
        QVERIFY(m.textos().first().contains(QStringLiteral("Nome Fantasia / Apelido")));
        QVERIFY(f.isVisible());
        // The close box only brings the focus back to the name.
        entrar(f.ed_cidade);
        // After the failed save, closing keeps the window open and sends focus to the company
        // name.
        f.close();
        QVERIFY(f.isVisible());
        QCOMPARE(QApplication::focusWidget(), f.ed_razao_social);

        m.limpar();
        digitar(f.ed_nome_fantasia, QStringLiteral("Pão Quente"));
        QTest::mouseClick(f.bntSalvarCadastro, Qt::LeftButton);
        // With the trade name filled in, the save succeeds and the window closes.
        QCOMPARE(m.textos(), QStringList{QStringLiteral("Parabéns! Seus dados foram atualizado com sucesso!")});
        QVERIFY(!f.isVisible());
    }
    QCOMPARE(b->linhas("SELECT EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_CIDADE FROM EMPRESA"),
             (QVector<QVariantList>{{"Padaria Pão Quente Ltda", "Pão Quente", "11222333000181", "São Luís"}}));
    QCOMPARE(formBanco->qEmpresa->fieldTexto(QStringLiteral("EMP_APELIDO")), QStringLiteral("Pão Quente"));

    // "Cancelar" drops what was typed: not saved, not shown next time.
    {
        TformModuloEmpresa f(sessao());
        QVERIFY(ativar(&f));
        // A new window shows the saved document as plain digits.
        QCOMPARE(f.ed_doc_fin->text(), QStringLiteral("11222333000181"));
        digitar(f.ed_nome_fantasia, QStringLiteral("XX "));
        // Cancelar closes the window and returns the dataset to browsing without saving "XX ".
        QTest::mouseClick(f.bntCancelarEdicao, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.empresa()->estado(), TDataSet::Navegando);
    }
    TformModuloEmpresa f(sessao());
    QVERIFY(ativar(&f));
    // A new window shows the saved trade name, and the table still has exactly one row.
    QCOMPARE(f.ed_nome_fantasia->text(), QStringLiteral("Pão Quente"));
    QCOMPARE(b->escalar("SELECT COUNT(*) FROM EMPRESA").toInt(), 1);
    f.fechar = true;
}

// QTEST_MAIN builds the application and runs the slots of TesteCadastros.
QTEST_MAIN(TesteCadastros)
#include "tst_cadastros.moc"
