/*
 * Employee register window, which also manages each employee's login password. The constructor
 * binds one widget per FUN_ column and wires defaults and field behaviour. The base class reaches
 * the employee rules through the overrides validar, antesDeGravar, aoMostrar and depoisDeGravar.
 * antesDeGravar swaps a typed password for its hash and keeps the typed text in m_senhaNova, which
 * depoisDeGravar consumes and clears, so within one save the first must run before the second.
 * podeAlterar is shared with the employee search, which calls it before editing or deleting.
 */
#include "registers/uModuloFuncionariosCadastro.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uModuloPermissoes.h"
#include "core/uPermissoes.h"
#include "dados/uSenhas.h"
#include "helpers/funcaoMoeda.h"
#include "helpers/funcaoVerificarEmail.h"
#include "platform/uMensagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace cadastro;
namespace cc = comportamentoCampo;

// validar compares this only with a typed password, never with a stored hash.
const QString TformModuloFuncionariosCadastro::senhaPadrao = QStringLiteral("486");

bool TformModuloFuncionariosCadastro::podeAlterar(const QVariant &codigoFuncionario, const TSessao &sessao)
{
    bool ok = false;
    const int codigo = codigoFuncionario.toInt(&ok);
    // Otherwise whoever may register employees could set the password of someone who holds
    // more and log in as him: only one who holds every key the employee holds may change him.
    try {
        // toInt fails on the null code of a row not yet saved, and that is how that case is told
        // apart.
        if (!ok)
            return true;
        // The current user's keys are read once, and each key of the target is checked against
        // them. The first missing key is named in the refusal. Example: the target holds keys A
        // and B and the user holds only A, so the warning names B and false is returned. A target
        // with no keys passes at once.
        const QStringList meus = uPermissoes::chavesDe(sessao.usuario(), sessao.conexao());
        for (const QString &k : uPermissoes::chavesDe(codigo, sessao.conexao())) {
            // A session that is not logged in fails on the target's first key.
            if (!sessao.logado() || !meus.contains(k)) {
                mensagem::aviso(QStringLiteral("Mensagem"), uPermissoes::mensagemSemPermissao(k));
                return false;
            }
        }
        return true;
    } catch (const EBancoErro &e) {
        mensagem::erro(QStringLiteral("Mensagem"), QStringLiteral("Não foi possível executar esta ação.")
                                                       + mensagem::dadosTecnicos(e.mensagem()));
        return false;
    }
}

// The column names let the shared register code fill the code, dates and status and check the
// name. The dataset is null when the search builds its settings and is replaced there.
cadastro::TConfigCadastro TformModuloFuncionariosCadastro::configuracao(TDataSet *funcionarios)
{
    TConfigCadastro c;
    c.ds = funcionarios;
    c.titulo = QStringLiteral(".:: Cadastro de Funcionários ::.");
    c.colunaCodigo = QStringLiteral("FUN_CODIGO");
    c.colunaNome = QStringLiteral("FUN_NOME");
    c.colunaCadastro = QStringLiteral("FUN_CADASTRO");
    c.colunaAlteracao = QStringLiteral("FUN_ALTERACAO");
    c.colunaStatus = QStringLiteral("FUN_STATUS");
    c.avisoNomeVazio = QStringLiteral("Informe ao campo \"Nome do Funcionário\".");
    c.salvo = QStringLiteral("Funcionario salvo com sucesso!");
    c.erroSalvar = QStringLiteral("Erro ao salvar cadastro.");
    c.erroSalvarNovo = QStringLiteral("Erro ao salvar cadastro");
    c.erroNovo = QStringLiteral("Erro ao incluir novo funcionario.");
    c.aspaAbrindo = false;
    return c;
}

TformModuloFuncionariosCadastro::TformModuloFuncionariosCadastro(const TSessao &sessao, TDataSet *funcionarios, QWidget *pai)
    : TformCadastroBase(configuracao(funcionarios), pai), m_sessao(sessao)
{
    setObjectName(QStringLiteral("formModuloFuncionariosCadastro"));
    TDataSet *ds = dados();
    TMontador m(principal, ds, 6);
    ed_codigo = m.somenteLeitura(QStringLiteral("ed_codigo"), QStringLiteral("Código"), QStringLiteral("FUN_CODIGO"));
    ed_nome = m.texto(QStringLiteral("ed_nome"), QStringLiteral("Nome do Funcionário"), QStringLiteral("FUN_NOME"),
                      Caixa::Maiusculas, 3);
    ed_sexo = m.lista(QStringLiteral("ed_sexo"), QStringLiteral("Sexo"), QStringLiteral("FUN_SEXO"),
                      {QStringLiteral("MASCULINO"), QStringLiteral("FEMININO")}, false);
    ed_civil = m.lista(QStringLiteral("ed_civil"), QStringLiteral("Estado Civil"), QStringLiteral("FUN_CIVIL"), civis(), false);
    ed_doc_fin = m.texto(QStringLiteral("ed_doc_fin"), QStringLiteral("CPF"), QStringLiteral("FUN_DOC_FIN"), Caixa::Livre, 1, true);
    ed_doc_id = m.texto(QStringLiteral("ed_doc_id"), QStringLiteral("Identidade"), QStringLiteral("FUN_DOC_ID"));
    ed_nascimento = m.texto(QStringLiteral("ed_nascimento"), QStringLiteral("Dt. Nascimento"),
                            QStringLiteral("FUN_NASCIMENTO"), Caixa::Livre);
    telefone = m.texto(QStringLiteral("telefone"), QStringLiteral("Telefone"), QStringLiteral("FUN_TELEFONE"), Caixa::Livre);
    ed_fax = m.texto(QStringLiteral("ed_fax"), QStringLiteral("Fax"), QStringLiteral("FUN_FAX"), Caixa::Livre);
    ed_celular = m.texto(QStringLiteral("ed_celular"), QStringLiteral("Celular"), QStringLiteral("FUN_CELULAR"), Caixa::Livre,
                         1, false, false);
    ed_email = m.texto(QStringLiteral("ed_email"), QStringLiteral("E-mail"), QStringLiteral("FUN_EMAIL"), Caixa::Minusculas,
                       2, true);
    ed_dt_cadastro = m.somenteLeitura(QStringLiteral("ed_dt_cadastro"), QStringLiteral("Dt. Cadastro"),
                                      QStringLiteral("FUN_CADASTRO"));
    ed_dt_alteracao = m.somenteLeitura(QStringLiteral("ed_dt_alteracao"), QStringLiteral("Dt. Alteração"),
                                       QStringLiteral("FUN_ALTERACAO"));
    ed_logadouro = m.texto(QStringLiteral("ed_logadouro"), QStringLiteral("Logradouro"), QStringLiteral("FUN_LOGADOURO"),
                           Caixa::Maiusculas, 3, true);
    ed_numero = m.texto(QStringLiteral("ed_numero"), QStringLiteral("Número"), QStringLiteral("FUN_NUMERO"));
    ed_complemento = m.texto(QStringLiteral("ed_complemento"), QStringLiteral("Complemento"),
                             QStringLiteral("FUN_COMPLEMENTO"), Caixa::Maiusculas, 2);
    ed_bairro = m.texto(QStringLiteral("ed_bairro"), QStringLiteral("Bairro"), QStringLiteral("FUN_BAIRRO"),
                        Caixa::Maiusculas, 2, true, false);
    ed_cep = m.texto(QStringLiteral("ed_cep"), QStringLiteral("CEP"), QStringLiteral("FUN_CEP"), Caixa::Livre);
    ed_cidade = m.texto(QStringLiteral("ed_cidade"), QStringLiteral("Cidade"), QStringLiteral("FUN_CIDADE"),
                        Caixa::Maiusculas, 2);
    ed_estado = m.lista(QStringLiteral("ed_estado"), QStringLiteral("Estado"), QStringLiteral("FUN_ESTADO"), estados(), false);
    ed_pais = m.texto(QStringLiteral("ed_pais"), QStringLiteral("País"), QStringLiteral("FUN_PAIS"), Caixa::Maiusculas, 2,
                      true);
    ed_funcao = m.texto(QStringLiteral("ed_funcao"), QStringLiteral("Função (na loja)"), QStringLiteral("FUN_FUNCAO"),
                        Caixa::Maiusculas, 2);
    ed_salario = m.texto(QStringLiteral("ed_salario"), QStringLiteral("Salário"), QStringLiteral("FUN_SALARIO"), Caixa::Livre);
    ed_admissao = m.texto(QStringLiteral("ed_admissao"), QStringLiteral("Dt. Admissão"), QStringLiteral("FUN_ADMISSAO"),
                          Caixa::Livre, 1, true, false);
    ChecaBloqueado = m.marca(QStringLiteral("ChecaBloqueado"), QStringLiteral("Bloqueado?"), QStringLiteral("FUN_STATUS"));
    ed_carteira = m.texto(QStringLiteral("ed_carteira"), QStringLiteral("Carteira de Trabalho"),
                          QStringLiteral("FUN_CARTEIRA"), Caixa::Maiusculas, 2, false, false);
    ed_pis = m.texto(QStringLiteral("ed_pis"), QStringLiteral("Número do PIS"), QStringLiteral("FUN_PIS"),
                     Caixa::Maiusculas, 1);
    ed_senha = m.texto(QStringLiteral("ed_senha"), QStringLiteral("Senha de Acesso"), QStringLiteral("FUN_SENHA"),
                       Caixa::Maiusculas, 1, true);
    // Masked, since the field holds either the stored hash or the password being typed.
    ed_senha->setEchoMode(QLineEdit::Password);
    ed_obs = m.memo(QStringLiteral("ed_obs"), QStringLiteral("Observações"), QStringLiteral("FUN_OBS"), 6, true);

    // Limits the document field to the CPF variant and ties it to FUN_DOC_FIN; the returned object
    // is kept in m_documento.
    m_documento = cc::campoDocumento(ed_doc_fin, cc::VarianteDocumento::SomenteCPF, nullptr, ds, QStringLiteral("FUN_DOC_FIN"));
    cc::filtroValor(ed_salario, true);
    // These keys follow the same formFuncionariosCadastro_ naming that the salary default below
    // reads through uConfiguracoes.
    cc::padraoSimples(ed_bairro, ds, QStringLiteral("FUN_BAIRRO"), QStringLiteral("formFuncionariosCadastro_BAIRRO"));
    cc::padraoSimples(ed_cidade, ds, QStringLiteral("FUN_CIDADE"), QStringLiteral("formFuncionariosCadastro_CIDADE"));
    cc::padraoSimples(ed_funcao, ds, QStringLiteral("FUN_FUNCAO"), QStringLiteral("formFuncionariosCadastro_FUNCAO"));
    // The salary default is parsed from the currency text saved in the settings, and an empty or
    // unreadable text gives a null value. Example: a text that moedaParaValor cannot read leaves
    // ok false, and QVariant() is returned.
    cc::padraoCalculado(ed_salario, ds, QStringLiteral("FUN_SALARIO"), []() -> QVariant {
        bool ok = false;
        const QString t = uConfiguracoes::consultar(QStringLiteral("formFuncionariosCadastro_SALARIO"));
        const double v = funcaoMoeda::moedaParaValor(t, &ok);
        return ok && !t.trimmed().isEmpty() ? QVariant(v) : QVariant();
    });
    padraoMascarado(ed_cep, ds, QStringLiteral("FUN_CEP"), QStringLiteral("formFuncionariosCadastro_CEP"));
    cc::padraoPorColuna(ed_estado, ds, QStringLiteral("FUN_ESTADO"), QStringLiteral("formFuncionariosCadastro_ESTADO"));
    cc::padraoComReserva(ed_pais, ds, QStringLiteral("FUN_PAIS"), QStringLiteral("formFuncionariosCadastro_PAIS"));
    // On entering the admission field, a null date is filled with today. A database error leaves
    // the field as it was. Either way the text is selected, so typing replaces it.
    cc::aoEntrar(ed_admissao, [this] {
        try {
            if (dados()->fieldNulo(QStringLiteral("FUN_ADMISSAO")))
                dados()->setField(QStringLiteral("FUN_ADMISSAO"), QDate::currentDate());
        } catch (const EBancoErro &) {
        }
        cc::selecionarTudo(ed_admissao);
    });
    // clicked fires on the user's clicks, not when the box is filled from the row, so the warning
    // shows only when someone ticks it.
    connect(ChecaBloqueado, &QCheckBox::clicked, this, [](bool marcado) {
        if (marcado)
            mensagem::aviso(QStringLiteral("Mensagem"),
                            QStringLiteral("ATENÇÃO: Se bloquear este funcionario, ele não poderá mais entrar até que seja desbloqueado!"));
    });

    concluir({ed_nome, ed_sexo, ed_civil, ed_doc_fin, ed_doc_id, ed_nascimento, telefone, ed_fax, ed_celular, ed_email,
              ed_logadouro, ed_numero, ed_complemento, ed_bairro, ed_cep, ed_cidade, ed_estado, ed_pais, ed_funcao,
              ed_salario, ed_admissao, ChecaBloqueado, ed_carteira, ed_pis, ed_senha, ed_obs});
}

void TformModuloFuncionariosCadastro::aoMostrar()
{
    // The first user can never be locked out.
    try {
        // A database error leaves the box as it was. An unsaved row has a null code, so toInt
        // gives 0 and the box stays enabled.
        ChecaBloqueado->setEnabled(dados()->field(QStringLiteral("FUN_CODIGO")).toInt() != 1);
    } catch (const EBancoErro &) {
    }
}

void TformModuloFuncionariosCadastro::depoisDeGravar(bool novo)
{
    // A new password: his automatic logins end with the old one.
    if (!m_senhaNova.isEmpty()) {
        try {
            // The typed password is passed here, not the hash, together with the saved code.
            uSenhas::trocada(dados()->field(QStringLiteral("FUN_CODIGO")).toInt(), m_senhaNova, m_sessao.conexao());
        } catch (const EBancoErro &e) {
            mensagem::erro(QStringLiteral("Mensagem"), QStringLiteral("Não foi possível executar esta ação.")
                                                           + mensagem::dadosTecnicos(e.mensagem()));
        }
        // Cleared even when the call failed, so the form does not hold the typed password past
        // this save.
        m_senhaNova.clear();
    }
    // A new employee holds no permission: whoever may grant them is offered the presets at once.
    if (!novo)
        return;
    try {
        // Only users with full access are offered the permissions window; others return silently.
        if (!uPermissoes::temPermissao(m_sessao, QStringLiteral("AcessoTotalAoSistema")))
            return;
        const int codigo = dados()->field(QStringLiteral("FUN_CODIGO")).toInt();
        const QString nome = dados()->fieldTexto(QStringLiteral("FUN_NOME"));
        // Codes 0 and 1 never get the offer. Code 1 is the first user, and a code that did not
        // read comes out as 0.
        if (codigo <= 1
            || !mensagem::pergunta(QStringLiteral("Mensagem"),
                                   QStringLiteral("%1 ainda não tem nenhuma permissão. Deseja definir agora as permissões deste "
                                                  "funcionário?\n\nNa janela \"Permissões\" os botões \"Marcar p/ Funcionário\", "
                                                  "\"Marcar p/ Supervisor\", \"Marcar p/ Gerente\" e \"Marcar p/Administrador\" "
                                                  "marcam as permissões de cada função.")
                                       .arg(nome)))
            return;
        // Opened over this register, for the code just saved.
        TformModuloPermissoes::abrirParaFuncionario(codigo, m_sessao, this);
    } catch (const EBancoErro &) {
    }
}

bool TformModuloFuncionariosCadastro::validar(bool salvarNovo)
{
    TDataSet *ds = dados();
    // Asked again on saving: the permission may have been taken away since the register opened.
    if (!podeAlterar(ds->field(QStringLiteral("FUN_CODIGO")), m_sessao))
        return false;
    // The field shows the stored hash until a new password is typed over it.
    const QString senha = ds->fieldTexto(QStringLiteral("FUN_SENHA"));
    // ehResumo tells a stored hash from typed text, so an untouched password skips both checks
    // below. Example: editing only the phone leaves the hash in FUN_SENHA, digitada is false, and
    // no e-mail is required.
    const bool digitada = !uSenhas::ehResumo(senha);
    // An empty password is refused whether or not it was typed, and focus goes to the field so it
    // can be filled.
    if (senha.isEmpty()) {
        mensagem::aviso(QStringLiteral("Mensagem"),
                        salvarNovo ? QStringLiteral("ATENÇÃO: Você precisar informar a senha de acesso do funcionário.")
                                   : QStringLiteral("ATENÇÃO: Você precisar informar a senha de acesso do funcionario"));
        ed_senha->setFocus(Qt::OtherFocusReason);
        return false;
    }
    try {
        // senhaPadraoEncerrada is queried only for a typed default password, so other saves need
        // no extra query.
        if (digitada && senha == senhaPadrao && uSenhas::senhaPadraoEncerrada(m_sessao.conexao())) {
            mensagem::aviso(QStringLiteral("Mensagem"),
                            QStringLiteral("ATENÇÃO: A senha padrão não pode mais ser usada. Escolha outra senha de acesso."));
            ed_senha->setFocus(Qt::OtherFocusReason);
            return false;
        }
    } catch (const EBancoErro &e) {
        // When the check cannot run, the save is refused.
        mensagem::erro(QStringLiteral("Mensagem"), QStringLiteral("Não foi possível executar esta ação.")
                                                       + mensagem::dadosTecnicos(e.mensagem()));
        return false;
    }
    // A newly typed password other than the default needs a valid e-mail, and focus moves to the
    // e-mail field.
    if (digitada && senha != senhaPadrao && !funcaoVerificarEmail::verificarEmail(ds->fieldTexto(QStringLiteral("FUN_EMAIL")))) {
        mensagem::aviso(QStringLiteral("Mensagem"),
                        QStringLiteral("ATENÇÃO: Você precisa infomar um email válido para recuperar a senha caso esqueça!"));
        ed_email->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TformModuloFuncionariosCadastro::antesDeGravar()
{
    // Only the hash is stored, never the password as typed.
    TDataSet *ds = dados();
    const QString senha = ds->fieldTexto(QStringLiteral("FUN_SENHA"));
    // Cleared first, so a save that keeps the hash leaves nothing for depoisDeGravar.
    m_senhaNova.clear();
    // An empty password is left for validar to refuse, and an existing hash is kept as is, never
    // hashed twice.
    if (senha.isEmpty() || uSenhas::ehResumo(senha))
        return;
    const QString resumo = uSenhas::resumo(senha);
    // An empty result means uSenhas::resumo failed; the method throws instead of writing anything
    // to FUN_SENHA.
    if (resumo.isEmpty())
        throw EBancoErro(QStringLiteral("Não foi possível proteger a senha (memória insuficiente)."));
    ds->setField(QStringLiteral("FUN_SENHA"), resumo);
    // Kept in plain text only until depoisDeGravar clears it.
    m_senhaNova = senha;
}
