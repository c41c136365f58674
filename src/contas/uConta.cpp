/*
 * Builds the two account descriptors once each: receivables over RECEBER and payables over PAGAR.
 * From a descriptor it derives the SQL conditions for an installment's status, the in-memory tests
 * for open and overdue, and the calculated and lookup columns an installment data set shows.
 * colunas composes every shared column name from the table prefix, so the condition builders read
 * table and column names from the descriptor's fields. The calculated columns capture the
 * descriptor by reference and read each row through the valorDe accessor the data set passes them.
 */
#include "contas/uConta.h"

#include "dados/uDataSet.h"

namespace {

// Both tables name their columns alike: prefix + the same words, but for the counterparty
// and the settlement.
void colunas(TConta &c, const QString &p, const QString &contraparte, const QString &quitacao, const QString &quitado)
{
    // Each column is the prefix plus a fixed word. With p "REC_" this gives REC_CODIGO, and the
    // settlement words give REC_DT_RECEBIMENTO, REC_HR_RECEBIMENTO and REC_VR_RECEBIDO; payables
    // get PAG_DT_PAGAMENTO and PAG_VR_PAGO.
    c.cCodigo = p + QStringLiteral("CODIGO");
    c.cConta = p + QStringLiteral("CONTA");
    c.cParcela = p + QStringLiteral("PARCELA");
    c.cDocumento = p + QStringLiteral("DOCUMENTO");
    c.cContraparte = p + contraparte;
    c.cDtEmissao = p + QStringLiteral("DT_EMISSAO");
    c.cHrEmissao = p + QStringLiteral("HR_EMISSAO");
    c.cDtVencimento = p + QStringLiteral("DT_VENCIMENTO");
    c.cDtQuitacao = p + QStringLiteral("DT_") + quitacao;
    c.cHrQuitacao = p + QStringLiteral("HR_") + quitacao;
    c.cVrCusto = p + QStringLiteral("VR_CUSTO");
    c.cVrTotal = p + QStringLiteral("VR_TOTAL");
    c.cVrQuitado = p + QStringLiteral("VR_") + quitado;
    c.cObs = p + QStringLiteral("OBS");
}

// Receivables bring money in, add interest to the settled amount, carry commission and seller
// columns, and round shares to five cents. cComissao and cFuncionario are set only here, so
// payables keep them empty.
TConta montarReceber()
{
    TConta c;
    c.tabela = QStringLiteral("RECEBER");
    colunas(c, QStringLiteral("REC_"), QStringLiteral("CLIENTE"), QStringLiteral("RECEBIMENTO"), QStringLiteral("RECEBIDO"));
    c.cComissao = QStringLiteral("REC_COMISSAO");
    c.cFuncionario = QStringLiteral("REC_FUNCIONARIO");
    c.tabelaContraparte = QStringLiteral("CLIENTES");
    c.cContraparteCodigo = QStringLiteral("CLI_CODIGO");
    c.cContraparteNome = QStringLiteral("CLI_NOME");
    c.lookupContraparte = QStringLiteral("ClienteNome");
    c.tabelaTemp = QStringLiteral("RECEBER_TEMP");
    c.prefixoTemp = QStringLiteral("T_REC_");
    c.sentido = TConta::Sentido::Entrada;
    c.jurosContaNoQuitado = true;
    c.temComissao = true;
    c.caixaNomeiaUsuario = false;
    c.arredondamento = TConta::Arredondamento::CincoCentavos;
    c.chaveConsultar = QStringLiteral("ConsultarContasReceber");
    c.chaveAdicionarEditar = QStringLiteral("AdicionarEditarValoresDoContasReceber");
    c.chaveQuitar = QStringLiteral("RealizarRecebimentoEmContasReceber");
    c.chaveExcluir = QStringLiteral("ExcluirContasReceber");
    c.textoAberto = QStringLiteral("A Receber");
    c.textoQuitado = QStringLiteral("Recebidas");
    c.erroQuitar = QStringLiteral("Desculpe-nos! Houve um erro ao tentar receber.");
    c.recusaAcimaDoAberto = QStringLiteral("O valor a receber deve ser igual ou menor que o valor da dívida!");
    c.recusaAcimaDoAbertoContraparte = QStringLiteral("O valor a receber deve ser menor ou igual ao valor da dívida.");
    c.recusaJaQuitada = QStringLiteral("Esta conta já foi recebida. Se tiver algum dado errado edite-a!");
    return c;
}

// Payables differ from receivables in direction, rounding to the cent, having no commission,
// keeping interest out of the settled amount, and having the cash row name the logged-in user.
TConta montarPagar()
{
    TConta c;
    c.tabela = QStringLiteral("PAGAR");
    colunas(c, QStringLiteral("PAG_"), QStringLiteral("FORNECEDOR"), QStringLiteral("PAGAMENTO"), QStringLiteral("PAGO"));
    c.tabelaContraparte = QStringLiteral("FORNECEDORES");
    c.cContraparteCodigo = QStringLiteral("FOR_CODIGO");
    c.cContraparteNome = QStringLiteral("FOR_NOME");
    c.lookupContraparte = QStringLiteral("FornecedorNome");
    c.tabelaTemp = QStringLiteral("PAGAR_TEMP");
    c.prefixoTemp = QStringLiteral("T_PAG_");
    c.sentido = TConta::Sentido::Saida;
    c.jurosContaNoQuitado = false;
    c.temComissao = false;
    c.caixaNomeiaUsuario = true;
    c.arredondamento = TConta::Arredondamento::Centavo;
    c.chaveConsultar = QStringLiteral("ConsultarContasPagar");
    c.chaveAdicionarEditar = QStringLiteral("AdicionarEditarValoresDoContasPagar");
    c.chaveQuitar = QStringLiteral("RealizarPagamentoDasContasPagar");
    c.chaveExcluir = QStringLiteral("ExcluirContasPagar");
    c.textoAberto = QStringLiteral("A Pagar");
    c.textoQuitado = QStringLiteral("Pagas");
    c.erroQuitar = QStringLiteral("Desculpe-nos! Houve um erro ao tentar pagar.");
    c.recusaAcimaDoAberto = QStringLiteral("O valor a pagar deve ser igual ou menor que o valor da dívida!");
    c.recusaAcimaDoAbertoContraparte = QStringLiteral("O valor a pagar deve ser menor ou igual ao valor da dívida.");
    c.recusaJaQuitada = QStringLiteral("Esta conta já foi paga. Se tiver algum dado errado edite-a!");
    return c;
}

} // namespace

// Built on the first call and kept for the program's life. The calculated columns declared further
// down capture this object by reference, so they depend on it outliving their data sets.
const TConta &contaReceber()
{
    static const TConta c = montarReceber();
    return c;
}

const TConta &contaPagar()
{
    static const TConta c = montarPagar();
    return c;
}

namespace uConta {

// Quitada uses >= so an installment settled above its total counts as settled, and the three
// due-date cases all start from the open test. For payables and Atrasada this gives "PAG_VR_PAGO <
// PAG_VR_TOTAL AND PAG_DT_VENCIMENTO < CURRENT_DATE".
QString condicao(const TConta &c, Situacao s)
{
    const QString aberta = c.cVrQuitado + QStringLiteral(" < ") + c.cVrTotal;
    const QString vence = QStringLiteral(" AND ") + c.cDtVencimento;
    switch (s) {
    case Situacao::Todas:
        return QString();
    case Situacao::Aberta:
        return aberta;
    case Situacao::Quitada:
        return c.cVrQuitado + QStringLiteral(" >= ") + c.cVrTotal;
    case Situacao::Atrasada:
        return aberta + vence + QStringLiteral(" < CURRENT_DATE");
    case Situacao::VenceHoje:
        return aberta + vence + QStringLiteral(" = CURRENT_DATE");
    case Situacao::EmDias:
        return aberta + vence + QStringLiteral(" >= CURRENT_DATE");
    }
    // Reached only by a value outside the enumerators; it gives no condition, as Todas does.
    return QString();
}

// For receivables this gives "REC_CLIENTE = ? AND IIF(REC_VR_RECEBIDO < REC_VR_TOTAL, REC_CLIENTE,
// NULL) = ?". Both parameters must be bound to the same code, and a settled row fails the second
// test because the IIF yields NULL.
QString abertasDaContraparte(const TConta &c)
{
    return c.cContraparte + QStringLiteral(" = ? AND IIF(") + condicao(c, Situacao::Aberta) + QStringLiteral(", ")
           + c.cContraparte + QStringLiteral(", NULL) = ?");
}

bool aberta(TDinheiro total, TDinheiro quitado) { return quitado < total; }

// A total of 100,00 with 40,00 settled gives 60,00; with 105,00 settled it gives zero rather than
// -5,00.
TDinheiro emAberto(TDinheiro total, TDinheiro quitado)
{
    return aberta(total, quitado) ? total - quitado : TDinheiro();
}

// There is no VenceHoje here: a due date equal to hoje stays EmDias, and an invalid due date never
// makes an installment overdue.
Situacao situacao(TDinheiro total, TDinheiro quitado, const QDate &vencimento, const QDate &hoje)
{
    if (!aberta(total, quitado))
        return Situacao::Quitada;
    return vencimento.isValid() && hoje > vencimento ? Situacao::Atrasada : Situacao::EmDias;
}

// Relies on cVrTotal ending in VR_TOTAL, so "REC_VR_TOTAL" becomes "REC_VR_ABERTO".
QString colunaEmAberto(const TConta &c)
{
    QString coluna = c.cVrTotal;
    return coluna.replace(QStringLiteral("VR_TOTAL"), QStringLiteral("VR_ABERTO"));
}

// Payables stop after the open amount and the supplier's name. Receivables add the client's name,
// the seller's name, eight client fields, the open amount, and the principal, interest and
// duplicata number columns.
void declararColunas(TDataSet *ds, const TConta &c, TDataSet *contrapartes, TDataSet *funcionarios)
{
    if (c.sentido == TConta::Sentido::Saida) {
        declararEmAberto(ds, c);
        ds->adicionarLookup(QStringLiteral("FornecedorNome"), QStringLiteral("Nome do Fornecedor"), contrapartes,
                            QStringLiteral("PAG_FORNECEDOR"), QStringLiteral("FOR_CODIGO"), QStringLiteral("FOR_NOME"));
        return;
    }
    ds->adicionarLookup(QStringLiteral("ClienteNome"), QStringLiteral("Nome do Cliente"), contrapartes,
                        QStringLiteral("REC_CLIENTE"), QStringLiteral("CLI_CODIGO"), QStringLiteral("CLI_NOME"));
    ds->adicionarLookup(QStringLiteral("FuncionarioNome"), QStringLiteral("Nome do Funcionario"), funcionarios,
                        QStringLiteral("REC_FUNCIONARIO"), QStringLiteral("FUN_CODIGO"), QStringLiteral("FUN_NOME"));
    struct L {
        const char *campo, *rotulo;
        int tam;
        const char *mascara;
    };
    // Each entry is a client column shown under its own field name, looked up from REC_CLIENTE
    // against CLI_CODIGO as text of the given width. Only CEP carries an edit mask.
    const L clientes[] = {{"CLI_DOC_FIN", "CPF/CNPJ", 20, ""}, {"CLI_LOGADOURO", "Logadouro", 100, ""},
                          {"CLI_NUMERO", "Número", 20, ""},    {"CLI_COMPLEMENTO", "Complemento", 50, ""},
                          {"CLI_BAIRRO", "Bairro", 50, ""},    {"CLI_CEP", "CEP", 15, "99.999-999;0;_"},
                          {"CLI_CIDADE", "Cidade", 100, ""},   {"CLI_ESTADO", "Estado", 2, ""}};
    for (const L &l : clientes)
        ds->adicionarLookup(QString::fromLatin1(l.campo), QString::fromUtf8(l.rotulo), contrapartes, QStringLiteral("REC_CLIENTE"),
                            QStringLiteral("CLI_CODIGO"), QString::fromLatin1(l.campo), TTipoCampo::Texto, l.tam,
                            QString::fromLatin1(l.mascara));
    declararEmAberto(ds, c);
    // What was received apart: the part that brought the balance down (the total less what is
    // open) and what came beyond it (interest and fine), so that total - principal = open.
    auto principal = [&c](const auto &valorDe) {
        // A total of 100,00 with 40,00 settled leaves 60,00 open, so the principal is 40,00. With
        // 105,00 settled nothing is open, so the principal is the whole 100,00.
        const TDinheiro total = TDinheiro::deVariant(valorDe(c.cVrTotal));
        return total - emAberto(total, TDinheiro::deVariant(valorDe(c.cVrQuitado)));
    };
    ds->adicionarCalculado(QStringLiteral("REC_VR_PRINCIPAL"), QStringLiteral("Principal Recebido"), TTipoCampo::Valor,
                           [principal](const auto &valorDe) { return QVariant(principal(valorDe).reais()); });
    ds->adicionarCalculado(QStringLiteral("REC_VR_JUROS"), QStringLiteral("Juros Recebidos"), TTipoCampo::Valor,
                           [principal, &c](const auto &valorDe) {
                               // Interest is what was settled beyond the principal: 105,00 -
                               // 100,00 gives 5,00. A partial settlement gives zero, and any
                               // negative difference is shown as zero.
                               const TDinheiro juros = TDinheiro::deVariant(valorDe(c.cVrQuitado)) - principal(valorDe);
                               return QVariant((juros.negativo() ? TDinheiro() : juros).reais());
                           });
    // The duplicata's number: document and installment, or the installment alone.
    ds->adicionarCalculado(QStringLiteral("REC_NUMERO_DUPLICATA"), QStringLiteral("Duplicata Nº"), TTipoCampo::Texto,
                           [](const auto &valorDe) {
                               // Both parts are trimmed. Document "123" and installment "2/3" give
                               // "123-2/3"; an empty document gives "2/3" alone.
                               const QString documento = valorDe(QStringLiteral("REC_DOCUMENTO")).toString().trimmed();
                               const QString parcela = valorDe(QStringLiteral("REC_PARCELA")).toString().trimmed();
                               return QVariant(documento.isEmpty() ? parcela : documento + QLatin1Char('-') + parcela);
                           });
}

void declararEmAberto(TDataSet *ds, const TConta &c)
{
    // The name comes from colunaEmAberto, so the column follows the descriptor's prefix. Each
    // row's value is emAberto of its own total and settled amount, converted to reais for the
    // grid.
    ds->adicionarCalculado(colunaEmAberto(c), QStringLiteral("Em Aberto"), TTipoCampo::Valor,
                           [&c](const auto &valorDe) {
                               return QVariant(emAberto(TDinheiro::deVariant(valorDe(c.cVrTotal)),
                                                        TDinheiro::deVariant(valorDe(c.cVrQuitado)))
                                                   .reais());
                           });
}

} // namespace uConta
