#include "core/uModuloPermissoes.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uPermissoes.h"
#include "platform/comportamentoCampo.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TformModuloPermissoes::TformModuloPermissoes(const TSessao &sessao, QWidget *pai) : QDialog(pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloPermissoes"));
    setWindowTitle(QStringLiteral(
        ".:: TQ Zidevore Riradizazi :: Permissões (Funcionarios, Supervisores, Gerentes, Administradores) ::."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ed_funcionario_nome = new QLineEdit(this);
    ed_funcionario_nome->setObjectName(QStringLiteral("ed_funcionario_nome"));
    ed_funcionario_nome->setReadOnly(true);
    QFont fn = ed_funcionario_nome->font();
    fn.setBold(true);
    ed_funcionario_nome->setFont(fn);

    GroupBox1 = new QGroupBox(QStringLiteral("Cadastros/Edições/Modificações"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2 = new QGroupBox(QStringLiteral("Pesquisas/Consultas/Visualizações"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox3 = new QGroupBox(QStringLiteral("Exclusões/Estornos/Edições Importantes"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    // Slot 0 is null so that an action's grupo value 1 to 3 indexes its frame directly; grupo 0
    // means the box belongs to the dialog itself.
    QGroupBox *grupos[] = {nullptr, GroupBox1, GroupBox2, GroupBox3};
    for (int g = 1; g <= 3; ++g)
        new QVBoxLayout(grupos[g]);

    AcessoTotalAoSistema = nullptr;
    // Each action with a grupo gets a box stacked in that frame. The one with grupo 0 becomes
    // AcessoTotalAoSistema, which the layout below places under the three frames.
    for (const uPermissoes::Acao &a : uPermissoes::acoes()) {
        const QString chave = QString::fromLatin1(a.chave);
        QWidget *dono = a.grupo ? static_cast<QWidget *>(grupos[a.grupo]) : this;
        auto *c = new QCheckBox(QString::fromUtf8(a.rotulo), dono);
        c->setObjectName(chave);
        // The filter lets Enter on any box move focus to the next field (see eventFilter).
        c->installEventFilter(this);
        if (a.grupo)
            grupos[a.grupo]->layout()->addWidget(c);
        else
            AcessoTotalAoSistema = c;
        // Keyed by the action key. showEvent, marcadas and bntAplicarClick look each key of
        // uPermissoes::chaves() up here. marcar skips keys that have no box.
        m_caixas.insert(chave, c);
    }
    // The action list must contain an entry with grupo 0, since its box is used from here on.
    QFont ft = AcessoTotalAoSistema->font();
    ft.setBold(true);
    AcessoTotalAoSistema->setFont(ft);
    // Ticking total access ticks every box, itself included. Unticking it leaves the others as
    // they are.
    connect(AcessoTotalAoSistema, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado)
            return;
        for (QCheckBox *c : std::as_const(m_caixas))
            c->setChecked(true);
    });

    // autoDefault is off so a focused button never becomes the default that Enter would press;
    // Enter is instead handled by eventFilter.
    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    bntMarcarFuncionario = botao("bntMarcarFuncionario", QStringLiteral("Marcar p/ Funcionário"));
    Button4 = botao("Button4", QStringLiteral("Marcar p/ Supervisor"));
    Button3 = botao("Button3", QStringLiteral("Marcar p/ Gerente"));
    Button6 = botao("Button6", QStringLiteral("Marcar p/Administrador"));
    bntAplicar = botao("bntAplicar", QStringLiteral("Aplicar Configurações"));
    bntCancelar = botao("bntCancelar", QStringLiteral("Cancelar"));
    bntDesmarcarTodos = botao("bntDesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    // Hidden from the user, but every preset calls its click() so that the preset replaces the
    // ticks rather than adding to them.
    bntDesmarcarTodos->hide();
    connect(bntDesmarcarTodos, &QPushButton::clicked, this, &TformModuloPermissoes::bntDesmarcarTodosClick);
    connect(bntMarcarFuncionario, &QPushButton::clicked, this, &TformModuloPermissoes::bntMarcarFuncionarioClick);
    connect(Button4, &QPushButton::clicked, this, &TformModuloPermissoes::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &TformModuloPermissoes::Button3Click);
    connect(Button6, &QPushButton::clicked, this, &TformModuloPermissoes::Button6Click);
    connect(bntAplicar, &QPushButton::clicked, this, &TformModuloPermissoes::bntAplicarClick);
    // Cancel closes the dialog without writing anything.
    connect(bntCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *frames = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(GroupBox1);
    esquerda->addStretch();
    frames->addLayout(esquerda);
    auto *meio = new QVBoxLayout;
    meio->addWidget(GroupBox2);
    meio->addStretch();
    frames->addLayout(meio);
    auto *direita = new QVBoxLayout;
    direita->addWidget(GroupBox3);
    direita->addStretch();
    frames->addLayout(direita);

    auto *presets = new QHBoxLayout;
    presets->addWidget(bntMarcarFuncionario);
    presets->addWidget(Button4);
    presets->addWidget(Button3);
    presets->addWidget(Button6);
    presets->addWidget(bntDesmarcarTodos);
    presets->addStretch();
    presets->addWidget(bntAplicar);
    presets->addWidget(bntCancelar);

    auto *l = new QVBoxLayout(this);
    l->addWidget(ed_funcionario_nome);
    l->addLayout(frames);
    l->addWidget(AcessoTotalAoSistema);
    l->addLayout(presets);
    // The fixed-size constraint keeps the window at the size its layout asks for, matching the
    // fixed-size window hint.
    l->setSizeConstraint(QLayout::SetFixedSize);
}

// Return or Enter on a check box moves focus to the next field and is consumed, so it never
// reaches the dialog. Every other event goes through the base filter.
bool TformModuloPermissoes::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QCheckBox *>(o)) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            comportamentoCampo::focarProximo(static_cast<QWidget *>(o));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TformModuloPermissoes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // This sets the process-wide default locale, so it affects every QLocale created afterwards
    // anywhere in the program, not only this window.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bntMarcarFuncionario->setFocus();
    try {
        // Boxes are only ticked here, never cleared. A box is ticked when the employee holds the
        // key, except for employee 1, whose boxes stay clear.
        for (const QString &chave : uPermissoes::chaves()) {
            if (uPermissoes::funcionarioTem(funcionario_sendo_editado, chave, formBanco->Banco())
                && funcionario_sendo_editado != 1)
                m_caixas.value(chave)->setChecked(true);
        }
    } catch (const EBancoErro &erro) {
        // On a read error the message is shown and the window stays open with whatever boxes were
        // ticked before the failure.
        mensagem::erro(globais::tituloMensagem(),
                       QStringLiteral("Não foi possível ler as permissões deste funcionário.") + mensagem::dadosTecnicos(erro.mensagem()));
    }
}

// The keys come back in the order of uPermissoes::chaves(), not in the order of m_caixas.
QStringList TformModuloPermissoes::marcadas() const
{
    QStringList l;
    for (const QString &chave : uPermissoes::chaves())
        if (m_caixas.value(chave)->isChecked())
            l << chave;
    return l;
}

void TformModuloPermissoes::marcar(const QStringList &chaves)
{
    for (const QString &c : chaves)
        if (QCheckBox *b = m_caixas.value(c))
            b->setChecked(true);
}

void TformModuloPermissoes::bntDesmarcarTodosClick()
{
    for (QCheckBox *c : std::as_const(m_caixas))
        c->setChecked(false);
}

// Six keys: searches of clients, suppliers and client groups, viewing receivables, adding clients
// and taking receipts.
QStringList TformModuloPermissoes::presetFuncionario()
{
    return {QStringLiteral("PesquisarClientes"), QStringLiteral("PesquisarFornecedores"),
            QStringLiteral("PesquisarGruposDeClientes"), QStringLiteral("ConsultarContasReceber"),
            QStringLiteral("CadastrarClientes"), QStringLiteral("RealizarRecebimentoEmContasReceber")};
}

// Sixteen keys, including backup and restore of the database.
QStringList TformModuloPermissoes::presetSupervisor()
{
    return {QStringLiteral("PesquisarClientes"),          QStringLiteral("PesquisarFornecedores"),
            QStringLiteral("PesquisarFuncionarios"),      QStringLiteral("PesquisarGruposDeClientes"),
            QStringLiteral("ConsultarLivroDoCaixa"),      QStringLiteral("ConsultarContasReceber"),
            QStringLiteral("ConsultarContasPagar"),       QStringLiteral("ConsultarPagamentosDeFuncionarios"),
            QStringLiteral("CadastrarClientes"),          QStringLiteral("CadastrarFonecedores"),
            QStringLiteral("CadastrarGruposDeClientes"),  QStringLiteral("RealizarRecebimentoEmContasReceber"),
            QStringLiteral("ExcluirContasReceber"),       QStringLiteral("ApagarMovimentacoesDoCaixa"),
            QStringLiteral("RealizarBackupDoBancoDeDados"), QStringLiteral("RestaurarBackupDoBancoDeDados")};
}

// All keys except restore, system settings and total access. With thirty keys, 27 remain.
QStringList TformModuloPermissoes::presetGerente()
{
    QStringList l = uPermissoes::chaves();
    l.removeAll(QStringLiteral("RestaurarBackupDoBancoDeDados"));
    l.removeAll(QStringLiteral("AcessarAsConfiguracoesDoSistema"));
    l.removeAll(QStringLiteral("AcessoTotalAoSistema"));
    return l;
}

void TformModuloPermissoes::bntMarcarFuncionarioClick()
{
    bntDesmarcarTodos->click();
    marcar(presetFuncionario());
}

void TformModuloPermissoes::Button4Click()
{
    bntDesmarcarTodos->click();
    marcar(presetSupervisor());
}

void TformModuloPermissoes::Button3Click()
{
    bntDesmarcarTodos->click();
    marcar(presetGerente());
}

// Only the total-access box is ticked here; the toggled handler set up in the constructor ticks
// the rest.
void TformModuloPermissoes::Button6Click() { AcessoTotalAoSistema->setChecked(true); }

void TformModuloPermissoes::bntAplicarClick()
{
    const int codigo = funcionario_sendo_editado;
    try {
        // No one gives or takes away what he does not hold himself.
        const QStringList meus = uPermissoes::chavesDe(m_sessao.usuario(), m_sessao.conexao());
        // Holds the keys the employee has now plus the keys ticked now, duplicates included. Each
        // must be among the user's own keys. For example, if the employee holds A, B is ticked and
        // the user holds only A, the check stops at B. When nothing is held and nothing is ticked,
        // the loop has nothing to refuse.
        QStringList mexidas = uPermissoes::chavesDe(codigo, m_sessao.conexao());
        mexidas << marcadas();
        for (const QString &k : std::as_const(mexidas)) {
            // A user who is not logged in is refused on the first key. The check returns before
            // any write, so a refusal changes nothing.
            if (!m_sessao.logado() || !meus.contains(k)) {
                mensagem::aviso(globais::tituloMensagem(), uPermissoes::mensagemSemPermissao(k));
                return;
            }
        }
        // Every key is written, ticked or not. A ticked key stores the token built from employee,
        // key and database; an unticked key stores an empty string. No row is ever deleted.
        for (const QString &chave : uPermissoes::chaves()) {
            const QString novo = m_caixas.value(chave)->isChecked() ? uPermissoes::token(codigo, chave, formBanco->Banco()) : QString();
            TDataSet *q = formBanco->qExecuta;
            q->close();
            q->setSQL(QStringLiteral("SELECT * FROM PERMISSOES WHERE PER_FUNCIONARIO = ? AND PER_ACAO = ?"), {codigo, chave});
            q->open();
            // The lookup decides between UPDATE and INSERT, so each employee and key pair keeps a
            // single row.
            const bool existe = !q->isEmpty();
            q->close();
            if (existe)
                q->setSQL(QStringLiteral("UPDATE PERMISSOES SET PER_PERMISSAO = ? WHERE PER_FUNCIONARIO = ? AND PER_ACAO = ?"),
                          {novo, codigo, chave});
            else
                q->setSQL(QStringLiteral("INSERT INTO PERMISSOES(PER_FUNCIONARIO,PER_ACAO,PER_PERMISSAO) VALUES (?,?,?)"),
                          {codigo, chave, novo});
            q->execSQL();
        }
    } catch (const EBancoErro &erro) {
        mensagem::erro(globais::tituloMensagemCurto(),
                       QStringLiteral("Não foi possível salvar as permissões.") + mensagem::dadosTecnicos(erro.mensagem()));
        return;
    }
    mensagem::informacao(globais::tituloMensagemCurto(), QStringLiteral("Suas preferências foram salvas com sucesso!"));
    // accept is reached only after every key was written without an error.
    accept();
}

// Employee 1 is refused before any query, so that employee's permissions can never be opened here.
void TformModuloPermissoes::abrirParaFuncionario(int codigo, const TSessao &sessao, QWidget *pai)
{
    if (codigo == 1) {
        mensagem::aviso(globais::tituloMensagem(),
                        QStringLiteral("O funcionário 1 tem que ter direito total sobre o programa, não pode ser modificado!"));
        return;
    }
    QString nome;
    TDataSet *q = formBanco->qExecuta;
    q->close();
    q->setSQL(QStringLiteral("SELECT FUN_NOME FROM FUNCIONARIOS WHERE FUN_CODIGO = ?"), {codigo});
    q->open();
    // When no employee has this code, the name stays empty and the dialog still opens.
    if (!q->isEmpty())
        nome = q->fieldTexto(QStringLiteral("FUN_NOME"));
    q->close();
    TformModuloPermissoes f(sessao, pai);
    // Must be set before executarModal, because showEvent reads it when the window first appears.
    f.funcionario_sendo_editado = codigo;
    f.ed_funcionario_nome->setText(QStringLiteral("ESSAS CONFIGURAÇÕES SÃO À RESPEITO DE: ") + nome.toUpper());
    executarModal(&f);
}
