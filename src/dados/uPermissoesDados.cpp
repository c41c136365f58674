/*
 * Decides whether an employee holds a named action by comparing the token stored in PERMISSOES
 * with an HMAC-SHA-256 of the employee code and action key, keyed with the database secret kept by
 * uSenhas. Checks read the secret with segredoGuardado, which never creates it, while token uses
 * segredo, which creates one when none is stored. converterTokens rewrites unkeyed MD5 tokens as
 * keyed ones. The action table fixes the keys, their captions and their order for the permissions
 * window and for chavesDe.
 */
#include "dados/uPermissoesDados.h"

#include "dados/uDataSet.h"
#include "dados/uSenhas.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace uPermissoes {
namespace {

QString tokenCom(int codigoFuncionario, const QString &acao, const QByteArray &segredo)
{
    // The code in decimal followed by the key in UTF-8: employee 12 with "ExcluirClientes" signs
    // the text "12ExcluirClientes". The hex is upper-cased to match stored tokens.
    const QByteArray texto = QByteArray::number(codigoFuncionario) + acao.toUtf8();
    return QString::fromLatin1(QMessageAuthenticationCode::hash(texto, segredo, QCryptographicHash::Sha256).toHex().toUpper());
}

// A check only reads: with no secret yet no token was ever made, and none is valid.
bool valido(int codigoFuncionario, const QString &acao, const QString &gravada, const QByteArray &segredo)
{
    // The stored text must equal the computed token exactly, case included.
    return !gravada.isEmpty() && !segredo.isEmpty() && gravada == tokenCom(codigoFuncionario, acao, segredo);
}

} // namespace

QString token(int codigoFuncionario, const QString &acao, const QString &conexao)
{
    return tokenCom(codigoFuncionario, acao, uSenhas::segredo(conexao));
}

QString tokenAntigo(int codigoFuncionario, const QString &acao)
{
    // The same text as tokenCom, but with the key encoded as Latin-1 and hashed with unkeyed MD5.
    const QByteArray texto = QByteArray::number(codigoFuncionario) + acao.toLatin1();
    return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex().toUpper());
}

int converterTokens(const QString &conexao)
{
    // Every row is read and the query closed before any update, so the UPDATEs never run under the
    // open cursor.
    TDataSet q(conexao, QStringLiteral("qPermissoesConverter"));
    q.setSQL(QStringLiteral("SELECT PER_CODIGO, PER_FUNCIONARIO, PER_ACAO, PER_PERMISSAO FROM PERMISSOES"));
    q.open();
    struct Linha { QVariant codigo; QString novo; };
    QVector<Linha> linhas;
    int convertidos = 0;
    for (q.first(); !q.eof(); q.next()) {
        const int funcionario = q.field(QStringLiteral("PER_FUNCIONARIO")).toInt();
        const QString acao = q.fieldTexto(QStringLiteral("PER_ACAO"));
        const QString gravada = q.fieldTexto(QStringLiteral("PER_PERMISSAO"));
        // A keyed token never equals tokenAntigo, so a row converted earlier is emptied if this
        // runs again.
        const bool valida = !gravada.isEmpty() && gravada == tokenAntigo(funcionario, acao);
        convertidos += valida ? 1 : 0;
        // token() may create the database secret on its first call.
        linhas.append({q.field(QStringLiteral("PER_CODIGO")), valida ? token(funcionario, acao, conexao) : QString()});
    }
    q.close();
    for (const Linha &l : linhas)
        TDataSet::executar(conexao, QStringLiteral("UPDATE PERMISSOES SET PER_PERMISSAO = ? WHERE PER_CODIGO = ?"), {l.novo, l.codigo});
    return convertidos;
}

QString permissaoGravada(int codigoFuncionario, const QString &acao, const QString &conexao)
{
    TDataSet q(conexao, QStringLiteral("qPermissao"));
    q.setSQL(QStringLiteral("SELECT * FROM PERMISSOES WHERE PER_FUNCIONARIO = ? AND PER_ACAO = ?"), {codigoFuncionario, acao});
    q.open();
    // Takes PER_PERMISSAO from the current row, the first one returned.
    return q.isEmpty() ? QString() : q.fieldTexto(QStringLiteral("PER_PERMISSAO"));
}

bool funcionarioTem(int codigoFuncionario, const QString &acao, const QString &conexao)
{
    // Employee 1 never reaches the table, so it holds every action even with no rows and no
    // secret.
    if (codigoFuncionario == 1)
        return true;
    const QString gravada = permissaoGravada(codigoFuncionario, acao, conexao);
    // With no stored secret, valido refuses every token, so until a token has been made only
    // employee 1 holds anything.
    return !gravada.isEmpty() && valido(codigoFuncionario, acao, gravada, uSenhas::segredoGuardado(conexao));
}

bool temPermissao(const TSessao &sessao, const QString &acao)
{
    return sessao.logado() && funcionarioTem(sessao.usuario(), acao, sessao.conexao());
}

QString rotulo(const QString &acao)
{
    // A linear search over the fixed table, comparing against each key.
    for (const Acao &a : acoes())
        if (acao == QLatin1String(a.chave))
            return QString::fromUtf8(a.rotulo);
    return acao;
}

QString mensagemSemPermissao(const QString &acao)
{
    QString t = QStringLiteral("Você não tem permissão para executar esta ação.");
    // Who is refused needs to know what to ask for, and from whom.
    if (!acao.isEmpty())
        t += QStringLiteral("\n\nPermissão necessária: \"%1\".\nUm administrador pode concedê-la na janela \"Permissões\" "
                            "(menu \"Cadastros\").")
                 .arg(rotulo(acao));
    return t;
}

const QVector<Acao> &acoes()
{
    // Built once on the first call. This order is the order chaves and chavesDe return.
    static const QVector<Acao> lista = {
        {"PesquisarClientes", "Pesquisar Clientes", 2},
        {"PesquisarFornecedores", "Pesquisar Fornecedores", 2},
        {"PesquisarFuncionarios", "Pesquisar Funcionarios", 2},
        {"PesquisarGruposDeClientes", "Pesquisar Grupo de Clientes", 2},
        {"ConsultarLivroDoCaixa", "Consultar Livro do Caixa", 2},
        {"ConsultarContasReceber", "Consultar Contas À Receber", 2},
        {"ConsultarContasPagar", "Consultar Contas À Pagar", 2},
        {"ConsultarPagamentosDeFuncionarios", "Consultar Pagamentos de Funcionarios", 2},
        {"CadastrarClientes", "Cadastrar Clientes", 1},
        {"CadastrarFonecedores", "Cadastrar Fornecedores", 1},
        {"CadastrarFuncionarios", "Cadastrar Funcionarios", 1},
        {"CadastrarGruposDeClientes", "Cadastrar Grupos de Clientes", 1},
        {"ModificarDadosDaEmpresa", "Modificar Dados da Empresa", 1},
        {"AdicionarEditarValoresNoCaixa", "Adicionar/Editar  Valores no Caixa", 1},
        {"AdicionarEditarValoresDoContasReceber", "Adicionar/Editar Valores do Contas À Receber", 1},
        {"AdicionarEditarValoresDoContasPagar", "Adicionar/Editar Valores das Contas À Pagar", 1},
        {"RealizarRecebimentoEmContasReceber", "Realizar Recebimento em Contas À Receber", 1},
        {"RealizarPagamentoDasContasPagar", "Realizar Pagamento das Contas À Pagar", 1},
        {"ConciliarExtratos", "Conciliar Extratos Bancários", 1},
        {"ExcluirClientes", "Excluir Clientes", 3},
        {"ExcluirFornecedores", "Excluir Fornecedores", 3},
        {"ExcluirFuncionarios", "Excluir Funcionarios", 3},
        {"ExcluirGruposDeClientes", "Excluir Grupos de Clientes", 3},
        {"ExcluirContasReceber", "Excluir Contas À Receber", 3},
        {"ExcluirContasPagar", "Excluir Contas À Pagar", 3},
        {"RealizarPagamentoParaFuncionarios", "Realizar Pagamento para Funcionarios", 3},
        {"ApagarMovimentacoesDoCaixa", "Apagar Movimentações do Caixa", 3},
        {"RealizarBackupDoBancoDeDados", "Realizar Backup do Banco de Dados", 3},
        {"RestaurarBackupDoBancoDeDados", "Restaurar Backup do Banco de Dados", 3},
        {"AcessarAsConfiguracoesDoSistema", "Acessar as Configurações do Sistema", 3},
        {"AcessoTotalAoSistema", "Rudaruva Total do Sistema (Inclusive acessar esta janela?)", 0},
    };
    return lista;
}

QStringList chaves()
{
    QStringList l;
    for (const Acao &a : acoes())
        l << QString::fromLatin1(a.chave);
    return l;
}

QStringList chavesDe(int codigoFuncionario, const QString &conexao)
{
    if (codigoFuncionario == 1)
        return chaves();
    TDataSet q(conexao, QStringLiteral("qPermissoesDe"));
    q.setSQL(QStringLiteral("SELECT PER_ACAO, PER_PERMISSAO FROM PERMISSOES WHERE PER_FUNCIONARIO = ?"), {codigoFuncionario});
    q.open();
    QStringList tem;
    // The secret is read once for the whole loop.
    const QByteArray segredo = uSenhas::segredoGuardado(conexao);
    for (q.first(); !q.eof(); q.next()) {
        const QString acao = q.fieldTexto(QStringLiteral("PER_ACAO"));
        // A key counts only if its token checks, and a key stored twice is listed once.
        if (valido(codigoFuncionario, acao, q.fieldTexto(QStringLiteral("PER_PERMISSAO")), segredo) && !tem.contains(acao))
            tem << acao;
    }
    QStringList ordem;
    // Reordered by acoes(), so keys stored in the table but absent from it are dropped.
    for (const QString &k : chaves())
        if (tem.contains(k))
            ordem << k;
    return ordem;
}

} // namespace uPermissoes
