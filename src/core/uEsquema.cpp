/*
 * Holds the column descriptions of every table the program uses, as a list built on first use, and
 * feeds them out in two ways. registrar hands each table's name, key column and columns to
 * TDataSet once per run. tabelasDoBanco turns the tables kept in the business database into lists
 * of names and columns, with FUNCIONARIOS marked optional. Each entry records where its table
 * lives, and that alone decides whether tabelasDoBanco lists it.
 */
#include "core/uEsquema.h"

#include "dados/uDataSet.h"

namespace uEsquema {
namespace {
// Builds one column description from literals. The UTF-8 conversion keeps accented labels such as
// "Código" intact, and mask and format default to empty text.
TCampo c(const char *nome, TTipoCampo tipo, int tamanho, bool obrigatorio, const char *rotulo,
         const char *mascara = "", const char *formato = "")
{
    TCampo x;
    x.nome = QString::fromUtf8(nome);
    x.tipo = tipo;
    x.tamanho = tamanho;
    x.obrigatorio = obrigatorio;
    x.rotulo = QString::fromUtf8(rotulo);
    x.mascara = QString::fromUtf8(mascara);
    x.formato = QString::fromUtf8(formato);
    return x;
}
using T = TTipoCampo;

// Banco: the business database; Temp: the scratch SQLite file; Nenhum: a computed column only.
enum class Onde { Banco, Temp, Nenhum };

// One table: its name, its key column (empty for EMPRESA and CAIXA_TOTAIS), its columns in order
// and where it lives.
struct Definicao {
    QString nome;
    QString chave;
    QVector<TCampo> campos;
    // Banco rows are listed as required of the business database; Temp and Nenhum rows are only
    // registered with the datasets.
    Onde onde;
};

// Fills the static list on the first call and returns it unchanged afterwards. The emptiness test
// is the only guard, so the list must never be left empty once filled. The order of the definir
// calls is the order that registrar and tabelasDoBanco walk.
const QVector<Definicao> &definicoes()
{
    static QVector<Definicao> d;
    if (!d.isEmpty())
        return d;
    // A static local needs no capture, so the lambda appends straight into d. Onde defaults to
    // Banco, the business database.
    const auto definir = [](const QString &nome, const QString &chave, const QVector<TCampo> &campos,
                                    Onde onde = Onde::Banco) { d.push_back({nome, chave, campos, onde}); };
    // Settings map a text key to a text value; CHAVE is the key column and the only required one.
    definir(QStringLiteral("CONFIGURACOES"), QStringLiteral("CHAVE"), {
        c("CHAVE", T::Texto, 100, true, "Chave"),
        c("VALOR", T::Texto, 100, false, "Valor"),
        c("DESCRICAO", T::Texto, 255, false, "Descrição"),
    });
    // Permission rows tie an employee code to an action text, and both are required. The code
    // column is not required, like every key column ending in _CODIGO here.
    definir(QStringLiteral("PERMISSOES"), QStringLiteral("PER_CODIGO"), {
        c("PER_CODIGO", T::Inteiro, 0, false, "Código"),
        c("PER_FUNCIONARIO", T::Inteiro, 0, true, "Funcionario"),
        c("PER_ACAO", T::Texto, 100, true, "Ação"),
        c("PER_PERMISSAO", T::Texto, 100, false, "Permissão"),
    });
    // Employees: only FUN_NOME is required. The "000" and "00000" texts on code columns travel in
    // the format field, FUN_SENHA allows 128 characters and FUN_STATUS has no label.
    definir(QStringLiteral("FUNCIONARIOS"), QStringLiteral("FUN_CODIGO"), {
        c("FUN_CODIGO", T::Inteiro, 0, false, "Código", "", "000"),
        c("FUN_NOME", T::Texto, 100, true, "Nome do Funcionario"),
        c("FUN_SEXO", T::Texto, 9, false, "Sexo"),
        c("FUN_CIVIL", T::Texto, 25, false, "Estado Civil"),
        c("FUN_DOC_FIN", T::Texto, 19, false, "CPF", "999.999.999-99;0;_"),
        c("FUN_DOC_ID", T::Texto, 25, false, "Identidade"),
        c("FUN_NASCIMENTO", T::Data, 0, false, "Dt. Nascimento", "99/99/9999;1;_"),
        c("FUN_TELEFONE", T::Texto, 15, false, "Telefone", "(99) 999999999;0;_"),
        c("FUN_FAX", T::Texto, 15, false, "Fax", "(99) 999999999;0;_"),
        c("FUN_CELULAR", T::Texto, 15, false, "Celular", "(99) 999999999;0;_"),
        c("FUN_EMAIL", T::Texto, 100, false, "E-mail"),
        c("FUN_CADASTRO", T::Data, 0, false, "Dt. Cadastro"),
        c("FUN_ALTERACAO", T::Data, 0, false, "Dt. Alteração"),
        c("FUN_LOGADOURO", T::Texto, 100, false, "Logradouro"),
        c("FUN_NUMERO", T::Texto, 15, false, "Número"),
        c("FUN_COMPLEMENTO", T::Texto, 25, false, "Complemento"),
        c("FUN_BAIRRO", T::Texto, 100, false, "Bairro"),
        c("FUN_CEP", T::Texto, 11, false, "CEP", "99.999-999;0;_"),
        c("FUN_CIDADE", T::Texto, 100, false, "Cidade"),
        c("FUN_ESTADO", T::Texto, 50, false, "Estado"),
        c("FUN_PAIS", T::Texto, 50, false, "País"),
        c("FUN_FUNCAO", T::Texto, 100, false, "Função (na loja)"),
        c("FUN_SALARIO", T::Valor, 0, false, "Salário"),
        c("FUN_ADMISSAO", T::Data, 0, false, "Dt. Admissão", "99/99/9999;1;_"),
        c("FUN_CARTEIRA", T::Texto, 20, false, "Carteira de Trabalho"),
        c("FUN_PIS", T::Texto, 20, false, "Número do PIS"),
        c("FUN_SENHA", T::Texto, 128, false, "Senha de Acesso"),
        c("FUN_OBS", T::Memo, 0, false, "Observações"),
        c("FUN_STATUS", T::Inteiro, 0, false, ""),
    });
    // Clients: CLI_NOME is the only required column. CLI_FOTO is a blob, and CLI_ESTADO takes two
    // characters against 50 for FUN_ESTADO.
    definir(QStringLiteral("CLIENTES"), QStringLiteral("CLI_CODIGO"), {
        c("CLI_CODIGO", T::Inteiro, 0, false, "Código", "", "00000"),
        c("CLI_NOME", T::Texto, 100, true, "Nome / Razão Social"),
        c("CLI_APELIDO", T::Texto, 50, false, "Apelido / Nome Fantasia"),
        c("CLI_SEXO", T::Texto, 9, false, "Sexo"),
        c("CLI_CIVIL", T::Texto, 25, false, "Estado Civil"),
        c("CLI_DOC_FIN", T::Texto, 19, false, "CPF/CNPJ"),
        c("CLI_DOC_ID", T::Texto, 25, false, "ID/IE"),
        c("CLI_NASCIMENTO", T::Data, 0, false, "Dt. Nascimento", "99/99/9999;1;_"),
        c("CLI_TELEFONE", T::Texto, 15, false, "Telefone", "(99) 999999999;0;_"),
        c("CLI_FAX", T::Texto, 15, false, "Fax", "(99) 999999999;0;_"),
        c("CLI_CELULAR", T::Texto, 15, false, "Celular", "(99) 999999999;0;_"),
        c("CLI_EMAIL", T::Texto, 100, false, "E-mail"),
        c("CLI_GRUPO", T::Inteiro, 0, false, "Grupo/Categoria"),
        c("CLI_CASA", T::Texto, 25, false, "Tipo de Casa"),
        c("CLI_PROFISSAO", T::Texto, 50, false, "Profissão"),
        c("CLI_EMPRESA", T::Texto, 100, false, "Empresa"),
        c("CLI_SALARIO", T::Valor, 0, false, "Salário"),
        c("CLI_LIMITE", T::Valor, 0, false, "Limite de Crédito"),
        c("CLI_CADASTRO", T::Data, 0, false, "Dt. Cadastro"),
        c("CLI_ALTERACAO", T::Data, 0, false, "Dt. Alteração"),
        c("CLI_LOGADOURO", T::Texto, 100, false, "Logradouro"),
        c("CLI_NUMERO", T::Texto, 15, false, "Número"),
        c("CLI_COMPLEMENTO", T::Texto, 25, false, "Complemento"),
        c("CLI_BAIRRO", T::Texto, 100, false, "Bairro"),
        c("CLI_CEP", T::Texto, 11, false, "CEP", "99.999-999;0;_"),
        c("CLI_CIDADE", T::Texto, 100, false, "Cidade"),
        c("CLI_ESTADO", T::Texto, 2, false, "Estado"),
        c("CLI_PAIS", T::Texto, 50, false, "País"),
        c("CLI_PAI", T::Texto, 100, false, "Nome do pai"),
        c("CLI_MAE", T::Texto, 100, false, "Nome da mãe"),
        c("CLI_CONJUGUE", T::Texto, 100, false, "Conjugue (Esposa/Esposo)"),
        c("CLI_OBS", T::Memo, 0, false, "Observações"),
        c("CLI_STATUS", T::Inteiro, 0, false, "Status"),
        c("CLI_FOTO", T::Blob, 0, false, "Foto"),
    });
    // Client groups: a code and a required name of up to 25 characters.
    definir(QStringLiteral("CLIENTES_GRUPO"), QStringLiteral("CLI_GRUPO_ID"), {
        c("CLI_GRUPO_ID", T::Inteiro, 0, false, "Código", "", "000"),
        c("CLI_GRUPO_NOME", T::Texto, 25, true, "Nome do Grupo"),
    });
    // Suppliers repeat the client contact and address columns; FOR_NOME alone is required.
    definir(QStringLiteral("FORNECEDORES"), QStringLiteral("FOR_CODIGO"), {
        c("FOR_CODIGO", T::Inteiro, 0, false, "Código", "", "00000"),
        c("FOR_NOME", T::Texto, 100, true, "Razão Social / Nome"),
        c("FOR_APELIDO", T::Texto, 100, false, "Nome Fantasia / Apelido"),
        c("FOR_DOC_FIN", T::Texto, 19, false, "CNPJ/CPF"),
        c("FOR_DOC_ID", T::Texto, 25, false, "IE/ID"),
        c("FOR_TELEFONE", T::Texto, 15, false, "Telefone", "(99) 999999999;0;_"),
        c("FOR_FAX", T::Texto, 15, false, "Fax", "(99) 999999999;0;_"),
        c("FOR_CELULAR", T::Texto, 15, false, "Celular", "(99) 999999999;0;_"),
        c("FOR_EMAIL", T::Texto, 100, false, "E-mail"),
        c("FOR_CADASTRO", T::Data, 0, false, "Dt. Cadastro"),
        c("FOR_ALTERACAO", T::Data, 0, false, "Dt. Alteração"),
        c("FOR_LOGADOURO", T::Texto, 100, false, "Logradouro"),
        c("FOR_NUMERO", T::Texto, 15, false, "Número"),
        c("FOR_COMPLEMENTO", T::Texto, 15, false, "Complemento"),
        c("FOR_BAIRRO", T::Texto, 100, false, "Bairro"),
        c("FOR_CEP", T::Texto, 11, false, "CEP", "99.999-999;0;_"),
        c("FOR_CIDADE", T::Texto, 100, false, "Cidade"),
        c("FOR_ESTADO", T::Texto, 2, false, "Estado"),
        c("FOR_PAIS", T::Texto, 50, false, "País"),
        c("FOR_OBS", T::Memo, 0, false, "Observações"),
        c("FOR_STATUS", T::Inteiro, 0, false, "Status"),
    });
    // The company has no key column, and here most columns are required: every one except IE/ID,
    // fax, mobile, e-mail, complement, slogan and image. EMP_CEP has no mask, unlike the other CEP
    // columns.
    definir(QStringLiteral("EMPRESA"), QStringLiteral(""), {
        c("EMP_NOME", T::Texto, 100, true, "Razão Social / Nome"),
        c("EMP_APELIDO", T::Texto, 50, true, "Nome Fantasia / Apelido"),
        c("EMP_DOC_FIN", T::Texto, 19, true, "CNPJ/CPF"),
        c("EMP_DOC_ID", T::Texto, 25, false, "IE/ID"),
        c("EMP_TELEFONE", T::Texto, 15, true, "Telefone", "(99) 999999999;0;_"),
        c("EMP_FAX", T::Texto, 15, false, "Fax", "(99) 999999999;0;_"),
        c("EMP_CELULAR", T::Texto, 15, false, "Celular", "(99) 999999999;0;_"),
        c("EMP_EMAIL", T::Texto, 100, false, "E-mail"),
        c("EMP_LOGADOURO", T::Texto, 100, true, "Logradouro"),
        c("EMP_NUMERO", T::Texto, 15, true, "Número"),
        c("EMP_COMPLEMENTO", T::Texto, 50, false, "Complemento"),
        c("EMP_BAIRRO", T::Texto, 100, true, "Bairro"),
        c("EMP_CEP", T::Texto, 11, true, "CEP"),
        c("EMP_CIDADE", T::Texto, 100, true, "Cidade"),
        c("EMP_ESTADO", T::Texto, 2, true, "Estado"),
        c("EMP_PAIS", T::Texto, 50, true, "País"),
        c("EMP_SLOGAN", T::Texto, 255, false, ""),
        c("EMP_IMAGEM", T::Blob, 0, false, ""),
    });
    // Receivables: the emission date and time and the total are required. REC_CONTA is the only
    // TextoFixo column in the whole list, and REC_DT_RECEBIMENTO is the only one of its dates with
    // a mask.
    definir(QStringLiteral("RECEBER"), QStringLiteral("REC_CODIGO"), {
        c("REC_CODIGO", T::Inteiro, 0, false, "Código", "", "00000"),
        c("REC_CONTA", T::TextoFixo, 30, false, "Conta"),
        c("REC_PARCELA", T::Texto, 5, false, "Parc."),
        c("REC_DOCUMENTO", T::Texto, 25, false, "Documento"),
        c("REC_CLIENTE", T::Inteiro, 0, false, "Cliente", "", "00000"),
        c("REC_DT_EMISSAO", T::Data, 0, true, "Dt. Emissão"),
        c("REC_HR_EMISSAO", T::Hora, 0, true, "Hr. Emissão"),
        c("REC_DT_VENCIMENTO", T::Data, 0, false, "Dt. Vencimento"),
        c("REC_DT_RECEBIMENTO", T::Data, 0, false, "Dt. Recebimento", "99/99/9999;1;_"),
        c("REC_HR_RECEBIMENTO", T::Hora, 0, false, "Hr. Recebimento"),
        c("REC_VR_CUSTO", T::Valor, 0, false, "Vr. de Custo"),
        c("REC_VR_TOTAL", T::Valor, 0, true, "Vr. Total"),
        c("REC_VR_RECEBIDO", T::Valor, 0, false, "Vr. Recebido"),
        c("REC_FUNCIONARIO", T::Inteiro, 0, false, "Funcionario", "", "000"),
        c("REC_COMISSAO", T::Valor, 0, false, "Comissão"),
        c("REC_OBS", T::Memo, 0, false, "Observações"),
    });
    // Payables: PAG_CONTA is required and PAG_VR_TOTAL is not, the reverse of RECEBER.
    definir(QStringLiteral("PAGAR"), QStringLiteral("PAG_CODIGO"), {
        c("PAG_CODIGO", T::Inteiro, 0, false, "Código", "", "00000"),
        c("PAG_CONTA", T::Texto, 30, true, "Conta"),
        c("PAG_PARCELA", T::Texto, 5, false, "Parc."),
        c("PAG_DOCUMENTO", T::Texto, 10, false, "Documento"),
        c("PAG_FORNECEDOR", T::Inteiro, 0, false, "Fornecedor", "", "00000"),
        c("PAG_DT_EMISSAO", T::Data, 0, true, "Dt. Emissão"),
        c("PAG_HR_EMISSAO", T::Hora, 0, true, "Hr. Emissão"),
        c("PAG_DT_VENCIMENTO", T::Data, 0, false, "Dt. Vencimento"),
        c("PAG_DT_PAGAMENTO", T::Data, 0, false, "Dt. Pagamento"),
        c("PAG_HR_PAGAMENTO", T::Hora, 0, false, "Hr. Pagamento"),
        c("PAG_VR_CUSTO", T::Valor, 0, false, "Vr. de Custo"),
        c("PAG_VR_TOTAL", T::Valor, 0, false, "Vr. Total"),
        c("PAG_VR_PAGO", T::Valor, 0, false, "Vr. Pago"),
        c("PAG_OBS", T::Memo, 0, false, "Observações"),
    });
    // Cash book: separate columns for entry, exit, interest received, interest paid and
    // CAIXA_VATUAL, labelled Saldo. Only CAIXA_CONTA is required.
    definir(QStringLiteral("CAIXA"), QStringLiteral("CAIXA_CODIGO"), {
        c("CAIXA_CODIGO", T::Inteiro, 0, false, "Código", "", "00000"),
        c("CAIXA_CONTA", T::Texto, 30, true, "Conta"),
        c("CAIXA_DOCUMENTO", T::Texto, 25, false, "Documento"),
        c("CAIXA_DATA", T::Data, 0, false, "Dt. Emissão"),
        c("CAIXA_HORA", T::Hora, 0, false, "Hr. Emissão"),
        c("CAIXA_VCUSTO", T::Valor, 0, false, "Vr. Custo"),
        c("CAIXA_ENTRADA", T::Valor, 0, false, "Entrada"),
        c("CAIXA_SAIDA", T::Valor, 0, false, "Saída"),
        c("CAIXA_RJUROS", T::Valor, 0, false, "Juros Rec."),
        c("CAIXA_PJUROS", T::Valor, 0, false, "Juros Pag."),
        c("CAIXA_VATUAL", T::Valor, 0, false, "Saldo"),
        c("CAIXA_FPAGAMENTO", T::Texto, 30, false, "Forma de Pagamento"),
        c("CAIXA_FUNCIONARIO", T::Inteiro, 0, false, "Funcionario", "", "000"),
        c("CAIXA_VCOMISSAO", T::Valor, 0, false, "Comissão"),
        c("CAIXA_OBS", T::Memo, 0, false, "Observações/Descrição/Motivo"),
        c("CAIXA_VPAGAMENTO", T::Inteiro, 0, false, ""),
    });
    // Employee payments: every column except FPAG_CODIGO and FPAG_OBS is required.
    definir(QStringLiteral("FUNCIONARIOS_PAGAMENTOS"), QStringLiteral("FPAG_CODIGO"), {
        c("FPAG_CODIGO", T::Inteiro, 0, false, "Código", "", "00000"),
        c("FPAG_FUNCIONARIO", T::Inteiro, 0, true, "Funcionario", "", "000"),
        c("FPAG_DATA_PAG", T::Data, 0, true, "Dt. Pagamento"),
        c("FPAG_HORA_PAG", T::Hora, 0, true, "Hr. Pagamento"),
        c("FPAG_DT_INICIAL", T::Data, 0, true, "Dt. Inicial"),
        c("FPAG_DT_FINAL", T::Data, 0, true, "Dt. Final"),
        c("FPAG_SALARIO", T::Valor, 0, true, "Salário"),
        c("FPAG_COMISSAO", T::Valor, 0, true, "Comissão"),
        c("FPAG_CUSTO", T::Valor, 0, true, "Custos Extras"),
        c("FPAG_OBS", T::Memo, 0, false, "Observações"),
    });
    // The profit column of the cash totals, so that it shows as money like its neighbours.
    definir(QStringLiteral("CAIXA_TOTAIS"), QString(), {c("CAIXA_LUCRO", T::Valor, 0, false, "Lucro")}, Onde::Nenhum);
    // Scratch copies of the RECEBER columns, with T_ prefixes, in the temporary SQLite file. The
    // code, client and employee columns widen to InteiroGrande and lose their labels, and
    // T_REC_CONTA becomes plain required Texto.
    definir(QStringLiteral("RECEBER_TEMP"), QStringLiteral("T_REC_CODIGO"), {
        c("T_REC_CODIGO", T::InteiroGrande, 0, false, ""),
        c("T_REC_CONTA", T::Texto, 30, true, "Conta"),
        c("T_REC_PARCELA", T::Texto, 5, false, "Parc."),
        c("T_REC_DOCUMENTO", T::Texto, 25, false, "Documento"),
        c("T_REC_CLIENTE", T::InteiroGrande, 0, false, ""),
        c("T_REC_DT_EMISSAO", T::Data, 0, true, "Dt. Emissão"),
        c("T_REC_HR_EMISSAO", T::Hora, 0, true, "Hr. Emissão"),
        c("T_REC_DT_VENCIMENTO", T::Data, 0, false, "Dt. Vencimento"),
        c("T_REC_DT_RECEBIMENTO", T::Data, 0, false, "Dt. Recebimento"),
        c("T_REC_HR_RECEBIMENTO", T::Hora, 0, false, "Hr. Recebimento"),
        c("T_REC_VR_CUSTO", T::Valor, 0, false, "Vr. de Custo"),
        c("T_REC_VR_TOTAL", T::Valor, 0, true, "Vr. Total"),
        c("T_REC_VR_RECEBIDO", T::Valor, 0, false, "Vr. Recebido"),
        c("T_REC_FUNCIONARIO", T::InteiroGrande, 0, false, ""),
        c("T_REC_COMISSAO", T::Valor, 0, false, "Comissão ($)"),
        c("T_REC_OBS", T::Memo, 0, false, "Observações/Descrição/Motivo"),
    }, Onde::Temp);
    // The same for PAGAR: T_PAG_DOCUMENTO takes 25 characters against 10 for PAG_DOCUMENTO, and
    // T_PAG_FORNECEDOR stays Inteiro.
    definir(QStringLiteral("PAGAR_TEMP"), QStringLiteral("T_PAG_CODIGO"), {
        c("T_PAG_CODIGO", T::InteiroGrande, 0, false, ""),
        c("T_PAG_CONTA", T::Texto, 30, true, "Conta"),
        c("T_PAG_PARCELA", T::Texto, 5, false, "Parc."),
        c("T_PAG_DOCUMENTO", T::Texto, 25, false, "Documento"),
        c("T_PAG_FORNECEDOR", T::Inteiro, 0, false, ""),
        c("T_PAG_DT_EMISSAO", T::Data, 0, true, "Dt. Emissão"),
        c("T_PAG_HR_EMISSAO", T::Hora, 0, true, "Hr. Emissão"),
        c("T_PAG_DT_VENCIMENTO", T::Data, 0, false, "Dt. Vencimento"),
        c("T_PAG_DT_PAGAMENTO", T::Data, 0, false, "Dt. Pagamento"),
        c("T_PAG_HR_PAGAMENTO", T::Hora, 0, false, "Hr. Pagamento"),
        c("T_PAG_VR_CUSTO", T::Valor, 0, false, "Vr. de Custo"),
        c("T_PAG_VR_TOTAL", T::Valor, 0, true, "Vr. Total"),
        c("T_PAG_VR_PAGO", T::Valor, 0, false, "Vr. Pago"),
        c("T_PAG_OBS", T::Memo, 0, false, "Observações"),
    }, Onde::Temp);
    return d;
}

} // namespace

// Registers all 14 definitions with TDataSet, the support and computed ones included. feito is set
// before the loop, so any later call returns at once.
void registrar()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    // The same list serves tabelasDoBanco, so a column added here is both described to the
    // datasets and listed as a column the database must have.
    for (const Definicao &t : definicoes())
        TDataSet::registrarTabela(t.nome, t.chave, t.campos);
}

// Lists the 11 definitions kept in the business database, each with its column names in definition
// order. For example, CONFIGURACOES yields CHAVE, VALOR and DESCRICAO, with opcional false.
QVector<Tabela> tabelasDoBanco()
{
    QVector<Tabela> r;
    for (const Definicao &t : definicoes()) {
        // The program's own support tables are not asked for: the upgrade at connection
        // adds them to a database of an earlier version.
        if (t.onde != Onde::Banco)
            continue;
        Tabela x;
        x.nome = t.nome;
        // Every column goes in, required or not: the database must have all of them, whatever the
        // forms ask of the user.
        for (const TCampo &c : t.campos)
            x.colunas << c.nome;
        // The login creates it when it is missing.
        x.opcional = t.nome == QLatin1String("FUNCIONARIOS");
        r << x;
    }
    return r;
}

} // namespace uEsquema
