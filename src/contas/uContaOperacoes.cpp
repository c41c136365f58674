/*
 * Carries out the writes of installment accounts and the cash book and reports each as a
 * TResultado rather than letting errors escape. The writing operations first check the session's
 * permission key. Settlements, plans, installment edits and cash-row deletion then run inside
 * uCaixa::comSaldo through noCaixa, so reads of open amounts see the state under the cash book
 * lock, and a Recusada thrown midway rolls the work back and comes out as a refusal. Settlements
 * raise an installment's settled amount with marcarQuitado and write one cash row with
 * lancarNoCaixa, whose origins record what was settled; excluirLancamento reads those origins back
 * to undo them.
 */
#include "contas/uContaOperacoes.h"
#include "contas/uTotais.h"

#include "contas/uCaixa.h"
#include "dados/uDataSet.h"
#include "dados/uPermissoesDados.h"

#include <QStringList>
#include <algorithm>

TResultado TResultado::sucesso()
{
    TResultado r;
    r.ok = true;
    return r;
}

TResultado TResultado::recusado(Motivo motivo, const QString &texto)
{
    TResultado r;
    r.motivo = motivo;
    r.recusa = texto;
    return r;
}

TResultado TResultado::deErro(const EBancoErro &e)
{
    TResultado r;
    r.motivo = Motivo::ErroBanco;
    r.erroBanco = e.mensagem();
    return r;
}

// A permission check that fails on the database yields an ErroBanco result; a plain denial gives
// SemPermissao with the text for that action.
TResultado TResultado::exigir(const TSessao &sessao, const QString &acao)
{
    try {
        if (uPermissoes::temPermissao(sessao, acao))
            return sucesso();
    } catch (const EBancoErro &e) {
        return deErro(e);
    }
    return recusado(Motivo::SemPermissao, uPermissoes::mensagemSemPermissao(acao));
}

namespace uContaOperacoes {
namespace {

// A refusal found inside a transaction: thrown past the balance writer so the transaction
// is rolled back, caught by the operation and handed to the window.
struct Recusada {
    TResultado::Motivo motivo;
    QString texto;
};

TResultado recusa(TResultado::Motivo motivo, const QString &texto) { return TResultado::recusado(motivo, texto); }
TResultado sucesso() { return TResultado::sucesso(); }
TResultado erro(const EBancoErro &e) { return TResultado::deErro(e); }

const QString kValorPositivo = QStringLiteral("Informe um valor positivo.");
const QString kJurosNegativos = QStringLiteral("Os juros não podem ser negativos.");
const QString kFormaPagamento = QStringLiteral("Informe a forma de pagamento.");
const QString kForaDaFaixa = QStringLiteral("O valor informado não é válido!");
const QString kNadaEmAberto = QStringLiteral("Não há parcelas em aberto.");
const QString kPlanoVazio = QStringLiteral("ATENÇÃO: Você precisa gerar as parcelas para continuar");

// The checks an amount and its interest pass before anything is read.
bool valoresAceitos(TDinheiro valor, TDinheiro juros, const QString &forma, TResultado *r)
{
    // The first failing check decides the refusal: range, then sign of the amount, then interest,
    // then payment form. When every check passes, r is left as it was.
    if (!valor.cabeNaColuna() || !juros.cabeNaColuna())
        *r = recusa(TResultado::Motivo::ForaDaFaixa, kForaDaFaixa);
    else if (!valor.positivo())
        *r = recusa(TResultado::Motivo::ValorNaoPositivo, kValorPositivo);
    else if (juros.negativo())
        *r = recusa(TResultado::Motivo::JurosNegativo, kJurosNegativos);
    else if (forma.trimmed().isEmpty())
        *r = recusa(TResultado::Motivo::SemFormaPagamento, kFormaPagamento);
    else
        return true;
    return false;
}

QString texto(const QVariant &v)
{
    // Text read back as bytes is decoded as UTF-8; any other value converts through QVariant.
    return v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

// Fixed-width account columns come back padded.
QString semPreenchimento(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

void executar(const QString &conexao, const QString &sql, const QVariantList &params)
{
    TDataSet cmd(conexao, QStringLiteral("qContaGravar"));
    cmd.setSQL(sql, params);
    cmd.execSQL();
}

struct TLancamento {
    QString conta, documento, forma, obs;
    QDateTime quando;
    TDinheiro valor, juros, custo, comissao;
    QVariant funcionario;
    QVector<uCaixa::TOrigem> origens;
};

// The cash row of a settlement, in the descriptor's direction, written under the cash book lock
// by the one balance writer, with what it settled.
qlonglong lancarNoCaixa(const TConta &c, const TLancamento &l, const QString &conexao)
{
    // The descriptor's direction decides which pair of cash columns receives the amount and the
    // interest: receivables fill entrada and rjuros, payables fill saida and pjuros.
    const bool entra = c.sentido == TConta::Sentido::Entrada;
    uCaixa::TLancamentoCaixa n;
    n.conta = l.conta;
    n.documento = l.documento;
    n.forma = l.forma;
    n.obs = l.obs;
    n.quando = l.quando;
    n.custo = l.custo;
    (entra ? n.entrada : n.saida) = l.valor;
    (entra ? n.rjuros : n.pjuros) = l.juros;
    // Commission reaches the cash row only for receivables; payables leave it at its default.
    if (c.temComissao)
        n.comissao = l.comissao;
    n.funcionario = l.funcionario;
    n.origens = l.origens;
    try {
        return uCaixa::gravar(n, conexao);
    } catch (const uCaixa::EForaDaFaixa &) {
        throw Recusada{TResultado::Motivo::ForaDaFaixa, kForaDaFaixa};
    }
}

void marcarQuitado(const TConta &c, const QVariant &codigo, TDinheiro quitado, const QDateTime &quando,
                   const QString &conexao)
{
    // Checked here because the sum of the earlier settlement, the new amount and the interest can
    // exceed the column even when each part fits. Throwing Recusada undoes the transaction.
    if (!quitado.cabeNaColuna())
        throw Recusada{TResultado::Motivo::ForaDaFaixa, kForaDaFaixa};
    // Writes the new settled total given by the caller, which does not add to the stored value,
    // together with the date and time of the settlement.
    executar(conexao,
             QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                 .arg(c.tabela, c.cVrQuitado, c.cDtQuitacao, c.cHrQuitacao, c.cCodigo),
             {quitado.paraBanco(), quando.date(), quando.time(), codigo});
}

// Runs a settlement under the cash book lock; refusals and engine errors become the result.
TResultado noCaixa(const QString &conexao, const std::function<void(double)> &unidade)
{
    // A Recusada, a forward break in the balance chain and an engine error each become a different
    // result; any other exception passes through.
    try {
        uCaixa::comSaldo(unidade, conexao);
    } catch (const Recusada &r) {
        return recusa(r.motivo, r.texto);
    } catch (const uCaixa::EQuebraAdiante &q) {
        return recusa(TResultado::Motivo::QuebraAdiante, uCaixa::textoQuebraAdiante(q.caixa));
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return sucesso();
}

TDinheiro dinheiro(const TDataSet &ds, const QString &campo) { return TDinheiro::deVariant(ds.field(campo)); }

// Equal shares of `valor` over n installments: the 0,05 rule of receivables (the same share for
// each, halves to the even multiple) or the cent with the remainder on the last one.
QVector<TDinheiro> dividir(TConta::Arredondamento arredondamento, TDinheiro valor, int n)
{
    QVector<TDinheiro> partes(n);
    if (arredondamento == TConta::Arredondamento::CincoCentavos) {
        // Five-cent mode works on the absolute value in units of five cents. 100,00 over 3 gives
        // den 15 and k 666 with remainder 10; since 20 > 15, k becomes 667 and every share is
        // 33,35, so the shares sum to 100,05. A remainder of exactly half rounds k to even.
        const qint64 num = valor.centavos() < 0 ? -valor.centavos() : valor.centavos();
        const qint64 den = 5LL * n;
        qint64 k = num / den;
        const qint64 resto = num % den;
        if (resto * 2 > den || (resto * 2 == den && k % 2 == 1))
            ++k;
        const TDinheiro p = TDinheiro::deCentavos((valor.centavos() < 0 ? -k : k) * 5);
        partes.fill(p);
    } else {
        // Cent mode truncates toward zero and puts the difference on the last share: 100,00 over 3
        // gives 33,33, 33,33 and 33,34, summing exactly to the total.
        const TDinheiro p = TDinheiro::deCentavos(valor.centavos() / n);
        partes.fill(p);
        partes[n - 1] = valor - TDinheiro::deCentavos(p.centavos() * (n - 1));
    }
    return partes;
}

} // namespace

// Returns an empty plan when the quantity is not a positive integer, or the down payment is
// negative or not below the total. Quantity "3" with a down payment of 10,00 on 100,00 gives row
// "0/3" due today and already settled, then "1/3" to "3/3" sharing the remaining 90,00.
QVector<TParcelaPlano> planejar(const TConta &c, TDinheiro total, TDinheiro custo, TDinheiro comissao,
                                const QString &quantidadeTexto, const QDate &primeiroVencimento, const TOpcoesPlano &opcoes)
{
    QVector<TParcelaPlano> plano;
    bool ok = false;
    const QString quantidade = quantidadeTexto.trimmed();
    const int n = quantidade.toInt(&ok);
    if (!ok || n <= 0 || opcoes.entrada.negativo() || (opcoes.entrada.positivo() && opcoes.entrada >= total))
        return plano;
    if (opcoes.entrada.positivo()) {
        // The down payment carries its share of cost and commission; the rest is spread.
        TParcelaPlano e;
        e.parcela = QStringLiteral("0/") + quantidade;
        e.vencimento = opcoes.hoje.isValid() ? opcoes.hoje : QDate::currentDate();
        e.total = opcoes.entrada;
        // The cost and commission shares are taken against the full total, before the subtraction
        // below reduces it.
        e.custo = opcoes.entrada.proporcao(custo, total);
        e.comissao = c.temComissao ? opcoes.entrada.proporcao(comissao, total) : TDinheiro();
        e.quitada = true;
        plano.append(e);
        total -= e.total;
        custo -= e.custo;
        comissao -= e.comissao;
    }
    // An explicit rounding in the options overrides the descriptor's.
    const TConta::Arredondamento arredondamento = opcoes.arredondamento.value_or(c.arredondamento);
    // Every due date is taken from one base a month before the first. A first due date of 31 Jan
    // gives base 31 Dec and then 31 Jan, the last day of February, and 31 Mar, rather than each
    // month building on the day left by the one before.
    const QDate base = primeiroVencimento.addMonths(-1);
    const QVector<TDinheiro> totais = dividir(arredondamento, total, n);
    const QVector<TDinheiro> custos = dividir(arredondamento, custo, n);
    // Without commission, every installment carries a zero commission.
    const QVector<TDinheiro> comissoes = c.temComissao ? dividir(arredondamento, comissao, n) : QVector<TDinheiro>(n);
    for (int k = 1; k <= n; ++k)
        plano.append({QString::number(k) + QLatin1Char('/') + quantidade, base.addMonths(k), totais[k - 1],
                      custos[k - 1], comissoes[k - 1]});
    return plano;
}

TDinheiro totalDoPlano(const QVector<TParcelaPlano> &plano)
{
    TDinheiro t;
    for (const TParcelaPlano &p : plano)
        t += p.total;
    return t;
}

TResultado salvarPlano(const TConta &c, const TCabecalhoPlano &cab, const QVector<TParcelaPlano> &parcelas,
                       const TSessao &sessao)
{
    if (TResultado r = TResultado::exigir(sessao, c.chaveAdicionarEditar); !r.ok)
        return r;
    // The plan must be non-empty, must have a payment form when a row is already settled, and
    // every amount must fit its column; all of this is checked before any write.
    if (parcelas.isEmpty())
        return recusa(TResultado::Motivo::PlanoVazio, kPlanoVazio);
    // A settled row is the down payment planejar marks, and only then is a payment form required.
    const bool comEntrada = std::any_of(parcelas.begin(), parcelas.end(), [](const TParcelaPlano &p) { return p.quitada; });
    if (comEntrada && cab.formaEntrada.trimmed().isEmpty())
        return recusa(TResultado::Motivo::SemFormaPagamento, kFormaPagamento);
    for (const TParcelaPlano &p : parcelas)
        if (!p.total.cabeNaColuna() || !p.custo.cabeNaColuna() || !p.comissao.cabeNaColuna())
            return recusa(TResultado::Motivo::ForaDaFaixa, kForaDaFaixa);
    const QString &conexao = sessao.conexao();
    const QDateTime emissao = cab.emissao.isValid() ? cab.emissao : QDateTime::currentDateTime();
    // Installments are written with a zero settled amount. The seller and commission columns are
    // appended only for receivables, and the values list below follows the same order.
    QStringList colunas{c.cConta, c.cParcela, c.cDocumento, c.cContraparte, c.cDtEmissao, c.cHrEmissao,
                        c.cDtVencimento, c.cVrCusto, c.cVrTotal, c.cVrQuitado, c.cObs};
    if (c.temComissao)
        colunas << c.cFuncionario << c.cComissao;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(c.tabela, colunas.join(QStringLiteral(", ")),
                                 QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const auto inserir = [&](const TParcelaPlano &p, const QVariant &codigo) {
        QVariantList valores{cab.conta, p.parcela, cab.documento, cab.contraparte, emissao.date(), emissao.time(),
                             p.vencimento, p.custo.paraBanco(), p.total.paraBanco(), TDinheiro().paraBanco(), cab.obs};
        if (c.temComissao)
            valores << cab.funcionario << p.comissao.paraBanco();
        // Rows without a preset code are inserted without the code column. The down payment's code
        // is fetched first so it can be settled and named as the cash row's origin.
        if (codigo.isNull()) {
            executar(conexao, sql, valores);
            return;
        }
        executar(conexao,
                 QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, %4)")
                     .arg(c.tabela, c.cCodigo, colunas.join(QStringLiteral(", ")),
                          QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                 QVariantList{codigo} + valores);
    };
    // Every writer of installments takes the cash book lock first: the kept totals per due date
    // and per client are shared rows, and one order of locks keeps two machines from waiting on
    // each other; a conflict is retried.
    if (!comEntrada)
        return noCaixa(conexao, [&](double) {
            for (const TParcelaPlano &p : parcelas)
                inserir(p, QVariant());
        });
    // The down payment is received as any installment is: its cash row, through the one balance
    // writer, names it as its origin; all under the cash book lock, with the rest of the plan.
    return noCaixa(conexao, [&](double) {
        for (const TParcelaPlano &p : parcelas) {
            if (!p.quitada) {
                inserir(p, QVariant());
                continue;
            }
            // The code is drawn from the generator GEN_<table>_ID inside the same locked work as
            // the insert.
            const QVariant codigo =
                TDataSet::valorUnico(conexao, QStringLiteral("SELECT GEN_ID(GEN_%1_ID, 1) FROM RDB$DATABASE").arg(c.tabela));
            inserir(p, codigo);
            marcarQuitado(c, codigo, p.total, emissao, conexao);
            TLancamento l;
            l.conta = cab.conta;
            l.documento = cab.documento;
            l.obs = cab.obs;
            l.forma = cab.formaEntrada;
            l.quando = emissao;
            l.valor = p.total;
            l.custo = p.custo;
            l.comissao = p.comissao;
            // Payables always name the logged-in user; receivables name the plan's seller, or the
            // user when none was given.
            l.funcionario = c.caixaNomeiaUsuario || cab.funcionario.isNull() ? sessao.usuarioCampo() : cab.funcionario;
            l.origens = {{QString::fromLatin1(c.sentido == TConta::Sentido::Entrada ? uCaixa::origem::kRecebimento
                                                                                    : uCaixa::origem::kPagamento),
                          c.tabela, codigo, p.total, TDinheiro()}};
            lancarNoCaixa(c, l, conexao);
        }
    });
}

TResultado quitar(const TConta &c, const TQuitacao &q, const TSessao &sessao)
{
    TResultado r = TResultado::exigir(sessao, c.chaveQuitar);
    if (!r.ok)
        return r;
    if (!valoresAceitos(q.valor, q.juros, q.formaPagamento, &r))
        return r;
    const QString &conexao = sessao.conexao();
    // A caller-supplied time is kept; otherwise the settlement is stamped with the current time.
    const QDateTime quando = q.quando.isValid() ? q.quando : QDateTime::currentDateTime();
    return noCaixa(conexao, [&](double) {
        // Read under the lock: a settlement made meanwhile on another machine is counted.
        TDataSet p(conexao, QStringLiteral("qContaParcela"));
        p.setSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(c.tabela, c.cCodigo), {q.codigoParcela});
        p.open();
        // A missing row and an already settled row both get recusaJaQuitada.
        if (p.isEmpty())
            throw Recusada{TResultado::Motivo::NadaEmAberto, c.recusaJaQuitada};
        const TDinheiro total = dinheiro(p, c.cVrTotal);
        const TDinheiro quitado = dinheiro(p, c.cVrQuitado);
        if (!uConta::aberta(total, quitado))
            throw Recusada{TResultado::Motivo::NadaEmAberto, c.recusaJaQuitada};
        // An amount above what is open is refused; the interest is not counted against the open
        // amount.
        if (q.valor > uConta::emAberto(total, quitado))
            throw Recusada{TResultado::Motivo::AcimaDoAberto, c.recusaAcimaDoAberto};

        TLancamento l;
        l.conta = semPreenchimento(p.fieldTexto(c.cConta));
        l.documento = p.fieldTexto(c.cDocumento);
        l.obs = texto(p.field(c.cObs));
        l.forma = q.formaPagamento;
        l.quando = quando;
        l.valor = q.valor;
        l.juros = q.juros;
        // Cost and, for receivables, commission are carried as the amount's share of the
        // installment's figures, as proporcao computes it against the total.
        l.custo = q.valor.proporcao(dinheiro(p, c.cVrCusto), total);
        if (c.temComissao)
            l.comissao = q.valor.proporcao(dinheiro(p, c.cComissao), total);
        // An explicitly given employee wins; otherwise payables name the logged-in user and
        // receivables the installment's seller.
        l.funcionario = !q.funcionario.isNull() ? q.funcionario
                        : c.caixaNomeiaUsuario  ? sessao.usuarioCampo()
                                                : p.field(c.cFuncionario);
        l.origens = {{QString::fromLatin1(c.sentido == TConta::Sentido::Entrada ? uCaixa::origem::kRecebimento
                                                                                : uCaixa::origem::kPagamento),
                      c.tabela, q.codigoParcela, q.valor, q.juros}};
        p.close();

        // Receivables add the interest to the settled amount and payables do not. With total
        // 100,00, settled 40,00, amount 60,00 and interest 5,00, a receivable ends at 105,00 and a
        // payable at 100,00.
        marcarQuitado(c, q.codigoParcela, quitado + q.valor + (c.jurosContaNoQuitado ? q.juros : TDinheiro()), quando,
                      conexao);
        const qlonglong caixa = lancarNoCaixa(c, l, conexao);
        // junto receives the new cash row's code and the connection, still inside the same
        // comSaldo call.
        if (q.junto)
            q.junto(caixa, conexao);
    });
}

namespace {
struct Aberta {
    QVariant codigo;
    TDinheiro total, quitado, custo, comissao;
    QDate vencimento;
};
// Open installments in the order a spread settles them: the counterparty's, or only the chosen ones.
QVector<Aberta> lerAbertas(const TConta &c, const QVariant &contraparte, const QString &conexao,
                           const QVariantList &escolhidas = {})
{
    QVector<Aberta> abertas;
    TDataSet p(conexao, QStringLiteral("qContaAbertas"));
    QString colunas = QStringList{c.cCodigo, c.cVrTotal, c.cVrQuitado, c.cVrCusto, c.cDtVencimento}.join(QStringLiteral(", "));
    if (c.temComissao)
        colunas += QStringLiteral(", ") + c.cComissao;
    if (!escolhidas.isEmpty()) {
        // Only chosen codes that are still open come back, ordered by code. distribuir compares
        // their count with the chosen list to detect one settled meanwhile.
        p.setSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4) AND %5 ORDER BY %3 + 0")
                     .arg(colunas, c.tabela, c.cCodigo, QStringList(escolhidas.size(), QStringLiteral("?")).join(QLatin1Char(',')),
                          uConta::condicao(c, uConta::Situacao::Aberta)),
                 escolhidas);
    } else {
        // Sorted rather than read in code order: walking the key index would visit every row.
        p.setSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 + 0")
                     .arg(colunas, c.tabela, uConta::abertasDaContraparte(c), c.cCodigo),
                 {contraparte, contraparte});
    }
    p.open();
    for (p.first(); !p.eof(); p.next())
        abertas.append({p.field(c.cCodigo), dinheiro(p, c.cVrTotal), dinheiro(p, c.cVrQuitado), dinheiro(p, c.cVrCusto),
                        c.temComissao ? dinheiro(p, c.cComissao) : TDinheiro(), p.field(c.cDtVencimento).toDate()});
    p.close();
    return abertas;
}
} // namespace

// Gives the open amount and due date of each of the counterparty's open installments in code
// order, read without taking the cash book lock.
QVector<uReceberCalculos::TAberta> abertasEmOrdem(const TConta &c, const QVariant &contraparte, const TSessao &sessao)
{
    QVector<uReceberCalculos::TAberta> l;
    for (const Aberta &a : lerAbertas(c, contraparte, sessao.conexao()))
        l.append({uConta::emAberto(a.total, a.quitado), a.vencimento});
    return l;
}

TResultado distribuir(const TConta &c, const TDistribuicao &d, const TSessao &sessao)
{
    // Receiving by client or paying by supplier settles installments as the browser does: the same key.
    TResultado r = TResultado::exigir(sessao, c.chaveQuitar);
    if (!r.ok)
        return r;
    if (!valoresAceitos(d.valor, d.juros, d.formaPagamento, &r))
        return r;
    // Cost and commission given by the caller are range-checked here because they go to the cash
    // row as they stand when no installments are chosen.
    if (!d.custo.cabeNaColuna() || !d.comissao.cabeNaColuna())
        return recusa(TResultado::Motivo::ForaDaFaixa, kForaDaFaixa);
    const QString &conexao = sessao.conexao();
    const QDateTime quando = d.quando.isValid() ? d.quando : QDateTime::currentDateTime();
    return noCaixa(conexao, [&](double) {
        // A non-empty list of chosen codes switches to chosen mode: only those are read, a count
        // mismatch refuses, and a discount may settle them.
        const bool escolhidas = !d.parcelas.isEmpty();
        // Read under the lock: one settled meanwhile on another machine refuses the whole.
        const QVector<Aberta> abertas = lerAbertas(c, d.contraparte, conexao, d.parcelas);
        TDinheiro devido;
        for (const Aberta &a : abertas)
            devido += uConta::emAberto(a.total, a.quitado);
        if (abertas.isEmpty())
            throw Recusada{TResultado::Motivo::NadaEmAberto, escolhidas ? c.recusaJaQuitada : kNadaEmAberto};
        // A chosen installment that is missing or no longer open refuses the whole settlement.
        if (escolhidas && abertas.size() != d.parcelas.size())
            throw Recusada{TResultado::Motivo::NadaEmAberto, c.recusaJaQuitada};
        // The amount is compared with the sum of everything open; the interest is not part of it.
        if (d.valor > devido)
            throw Recusada{TResultado::Motivo::AcimaDoAberto, c.recusaAcimaDoAbertoContraparte};

        // Oldest first; the interest settles no installment; a discount settles the rest of each.
        QVector<uCaixa::TOrigem> origens;
        TDinheiro resto = d.valor, custo, comissao;
        // With open installments of 30,00 and 50,00 and an amount of 60,00, the first gets 30,00
        // and the second 30,00, leaving 20,00 open. With chosen installments and descontar, the
        // second also gets a 20,00 discount and ends settled.
        for (const Aberta &a : abertas) {
            const TDinheiro aberto = uConta::emAberto(a.total, a.quitado);
            const TDinheiro parte = TDinheiro::menor(resto, aberto);
            const TDinheiro desconto = escolhidas && d.descontar ? aberto - parte : TDinheiro();
            // Stops at the first installment that receives neither money nor discount. With a
            // discount, every chosen installment is settled to its total even after the money runs
            // out.
            if (!parte.positivo() && !desconto.positivo())
                break;
            marcarQuitado(c, a.codigo, a.quitado + parte + desconto, quando, conexao);
            resto -= parte;
            if (parte.positivo())
                origens.append({QString::fromLatin1(uCaixa::origem::kRateio), c.tabela, a.codigo, parte, TDinheiro()});
            if (desconto.positivo())
                origens.append({QString::fromLatin1(uCaixa::origem::kDesconto), c.tabela, a.codigo, desconto, TDinheiro()});
            // The cost share counts the discount as settled, while the commission counts only the
            // money received.
            custo += (parte + desconto).proporcao(a.custo, a.total);
            comissao += parte.proporcao(a.comissao, a.total);
        }

        TLancamento l;
        l.origens = origens;
        l.conta = d.contaLancamento;
        l.documento = d.documento;
        l.obs = d.obs;
        l.forma = d.formaPagamento;
        l.quando = quando;
        l.valor = d.valor;
        l.juros = d.juros;
        // Without a choice, the cash row's cost and commission are the caller's figures, not the
        // sums built above.
        l.custo = escolhidas ? custo : d.custo;
        l.comissao = escolhidas ? comissao : d.comissao;
        // The cash row names the given employee, or otherwise the logged-in user, for both kinds.
        l.funcionario = d.funcionario.isNull() ? sessao.usuarioCampo() : d.funcionario;
        const qlonglong caixa = lancarNoCaixa(c, l, conexao);
        if (d.junto)
            d.junto(caixa, conexao);
    });
}

// Keeps only the origins that point at the receivables or payables table; other origins of the
// cash row are left out.
QVector<uCaixa::TOrigem> quitacoesDoLancamento(qlonglong caixa, const TSessao &sessao)
{
    QVector<uCaixa::TOrigem> r;
    for (const uCaixa::TOrigem &o : uCaixa::origens(caixa, sessao.conexao()))
        if (o.tabela == contaReceber().tabela || o.tabela == contaPagar().tabela)
            r.append(o);
    return r;
}

TResultado excluirLancamento(qlonglong caixa, bool desfazerQuitacao, const TSessao &sessao,
                             const std::function<void(double)> &progresso,
                             const std::function<void(const QString &)> &junto)
{
    if (TResultado r = TResultado::exigir(sessao, QStringLiteral("ApagarMovimentacoesDoCaixa")); !r.ok)
        return r;
    const QString &conexao = sessao.conexao();
    return noCaixa(conexao, [&](double) {
        // The balances after it move by its movement only: a break already there is not repaired unseen.
        uCaixa::exigirCadeiaAdiante(caixa, conexao);
        if (desfazerQuitacao) {
            // Each origin is undone on its own installment, and the descriptor is chosen by the
            // origin's table name.
            for (const uCaixa::TOrigem &o : quitacoesDoLancamento(caixa, sessao)) {
                const TConta &c = o.tabela == contaReceber().tabela ? contaReceber() : contaPagar();
                // Receivables remove the interest too, because settling them added it.
                const TDinheiro parte = o.valor + (c.jurosContaNoQuitado ? o.juros : TDinheiro());
                // Read under the lock; a settled amount never goes below zero.
                TDataSet p(conexao, QStringLiteral("qContaDesfazer"));
                p.setSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.cVrQuitado, c.tabela, c.cCodigo), {o.codigo});
                p.open();
                if (p.isEmpty())
                    continue; // the installment itself was deleted since
                const TDinheiro quitado = dinheiro(p, c.cVrQuitado);
                p.close();
                // Settled 40,00 less a 60,00 part stays at zero. When the new amount is not
                // positive, the settlement's date and time are set to NULL.
                const TDinheiro novo = parte > quitado ? TDinheiro() : quitado - parte;
                executar(conexao,
                         QStringLiteral("UPDATE %1 SET %2 = ?, %3 = IIF(? = 1, NULL, %3), %4 = IIF(? = 1, NULL, %4) WHERE %5 = ?")
                             .arg(c.tabela, c.cVrQuitado, c.cDtQuitacao, c.cHrQuitacao, c.cCodigo),
                         {novo.paraBanco(), novo.positivo() ? 0 : 1, novo.positivo() ? 0 : 1, o.codigo});
            }
        }
        // junto runs after the installments are put back and before the cash row is deleted.
        if (junto)
            junto(conexao);
        // The position is read before the delete, because the balances are rebuilt from where the
        // row stood.
        const uCaixa::TPosicao onde = uCaixa::posicao(caixa, conexao);
        TDataSet d(conexao, QStringLiteral("qCaixaExcluir"));
        d.setSQL(QStringLiteral("DELETE FROM CAIXA WHERE CAIXA_CODIGO = ?"), {caixa});
        // No deleted row means the row was changed or removed elsewhere; the refusal rolls back
        // the settlements already undone.
        if (d.execSQL() == 0)
            throw Recusada{TResultado::Motivo::Nenhum,
                           QStringLiteral("O registro não foi encontrado no banco de dados: foi alterado ou excluído por outro usuário.")};
        try {
            // Rebuilds the balances after the removed row from its position; a range overflow
            // rolls everything back as ForaDaFaixa.
            uCaixa::refazerSaldos(onde, conexao, progresso);
        } catch (const uCaixa::EForaDaFaixa &) {
            throw Recusada{TResultado::Motivo::ForaDaFaixa, kForaDaFaixa};
        }
    });
}

namespace {
// An installment row is written through the data set the window edits, behind its key.
template <typename Escrita>
TResultado escreverParcela(const QString &chave, const TSessao &sessao, Escrita escrita)
{
    if (TResultado r = TResultado::exigir(sessao, chave); !r.ok)
        return r;
    // Under the cash book lock, as every writer of installments (their kept totals); a rollback
    // puts the data set's edit back, so a retry posts it again.
    return noCaixa(sessao.conexao(), [&](double) { escrita(); });
}
} // namespace

TResultado salvarParcela(const TConta &c, TDataSet *parcela, const TSessao &sessao)
{
    // Posts the window's pending edit under the add/edit key; excluirParcela removes the current
    // row under the delete key.
    return escreverParcela(c.chaveAdicionarEditar, sessao, [parcela] { parcela->post(); });
}

TResultado excluirParcela(const TConta &c, TDataSet *parcela, const TSessao &sessao)
{
    return escreverParcela(c.chaveExcluir, sessao, [parcela] { parcela->remove(); });
}

TResultado novoLancamento(const uCaixa::TLancamentoCaixa &l, const TSessao &sessao, qlonglong *codigo)
{
    if (TResultado r = TResultado::exigir(sessao, QStringLiteral("AdicionarEditarValoresNoCaixa")); !r.ok)
        return r;
    try {
        // Writes the new cash row through uCaixa::lancar directly rather than through noCaixa; the
        // new code is stored in codigo only when a pointer is given.
        const qlonglong c = uCaixa::lancar(l, sessao.conexao());
        if (codigo)
            *codigo = c;
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return sucesso();
}

TResultado alterarLancamento(qlonglong codigo, const uCaixa::TLancamentoCaixa &l, const TDinheiro *saldoDigitado,
                             const TSessao &sessao, const std::function<void(double)> &progresso)
{
    if (TResultado r = TResultado::exigir(sessao, QStringLiteral("AdicionarEditarValoresNoCaixa")); !r.ok)
        return r;
    try {
        // saldoDigitado is passed to uCaixa::alterar as it stands; a forward break becomes a
        // QuebraAdiante refusal.
        uCaixa::alterar(codigo, l, saldoDigitado, sessao.conexao(), progresso);
    } catch (const uCaixa::EQuebraAdiante &q) {
        return recusa(TResultado::Motivo::QuebraAdiante, uCaixa::textoQuebraAdiante(q.caixa));
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return sucesso();
}

TResultado corrigirSaldos(qlonglong de, const TSessao &sessao, const std::function<void(double)> &progresso,
                          qint64 *linhas)
{
    if (TResultado r = TResultado::exigir(sessao, QStringLiteral("AdicionarEditarValoresNoCaixa")); !r.ok)
        return r;
    const QString &conexao = sessao.conexao();
    try {
        uCaixa::comSaldo(
            [&](double) {
                // Rebuilds the balances from the row de under the cash book lock; linhas, when
                // given, receives the count refazerSaldos returns.
                const qint64 n = uCaixa::refazerSaldos(uCaixa::posicao(de, conexao), conexao, progresso);
                if (linhas)
                    *linhas = n;
            },
            conexao);
    } catch (const uCaixa::EForaDaFaixa &) {
        return recusa(TResultado::Motivo::ForaDaFaixa, kForaDaFaixa);
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return sucesso();
}

TResultado refazerTotais(const TSessao &sessao)
{
    if (TResultado r = TResultado::exigir(sessao, QStringLiteral("AdicionarEditarValoresNoCaixa")); !r.ok)
        return r;
    try {
        // Rebuilds the kept totals under the cash book permission key; only engine errors are
        // turned into a result.
        uTotais::refazer(sessao.conexao());
    } catch (const EBancoErro &e) {
        return erro(e);
    }
    return sucesso();
}

TDinheiro abertoNoPeriodo(const TConta &c, const QDate &de, const QDate &ate, const TSessao &sessao)
{
    // Sums what remains of the open installments due between de and ate, both inclusive, in one
    // query.
    return TDinheiro::deVariant(TDataSet::valorUnico(
        sessao.conexao(),
        QStringLiteral("SELECT SUM(%1 - %2) FROM %3 WHERE %4 >= ? AND %4 <= ? AND %5")
            .arg(c.cVrTotal, c.cVrQuitado, c.tabela, c.cDtVencimento, uConta::condicao(c, uConta::Situacao::Aberta)),
        {de, ate}));
}

TResumoAberto resumoAberto(const TConta &c, const QVariant &contraparte, const TSessao &sessao)
{
    const QString &conexao = sessao.conexao();
    TDataSet p(conexao, QStringLiteral("qContaResumo"));
    // One row of sums whatever the count. The engine adds DECIMALs exactly; read as text they
    // reach the cents without passing through a double. Every row summed is open (quitado <
    // total), so what is open is the total less what was paid.
    QStringList colunas;
    const QString soma = QStringLiteral("CAST(SUM(%1) AS VARCHAR(24)) AS %2");
    colunas << soma.arg(c.cVrTotal, QStringLiteral("TOTAL")) << soma.arg(c.cVrQuitado, QStringLiteral("QUITADO"))
            << soma.arg(c.cVrCusto, QStringLiteral("CUSTO"));
    if (c.temComissao)
        colunas << soma.arg(c.cComissao, QStringLiteral("COMISSAO"));
    colunas << QStringLiteral("COUNT(*) AS PARCELAS");
    p.setSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                 .arg(colunas.join(QStringLiteral(", ")), c.tabela, uConta::abertasDaContraparte(c)),
             {contraparte, contraparte});
    p.open();
    TResumoAberto r;
    r.total = dinheiro(p, QStringLiteral("TOTAL"));
    r.emAberto = r.total - dinheiro(p, QStringLiteral("QUITADO"));
    r.custo = dinheiro(p, QStringLiteral("CUSTO"));
    if (c.temComissao)
        r.comissao = dinheiro(p, QStringLiteral("COMISSAO"));
    // PARCELAS counts the open installments. COUNT(*) is zero when there are none, while each SUM
    // then comes back NULL.
    r.parcelas = p.field(QStringLiteral("PARCELAS")).toInt();
    p.close();
    return r;
}

} // namespace uContaOperacoes
