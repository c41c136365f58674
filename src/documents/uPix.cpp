/*
 * Supplies PIX data to printed installments: recebedor gathers the key and city from the settings
 * and the name (and a fallback city) from the company row, cobranca adds one installment's
 * transaction id and open amount, and TFontePix wraps an installment report source. Columns below
 * kColunaPix go to the wrapped source unchanged; the two added columns are computed from the row's
 * REC_ fields. linhas() starts a new print by clearing the receiver and the per-row cache, so
 * payload reads the receiver lazily, at most once per print, and builds each row's text once.
 */
#include "documents/uPix.h"

#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "contas/uConta.h"

namespace uPix {

const QString chaveConfigChave = QStringLiteral("formConfig_PIX_CHAVE");
const QString chaveConfigCidade = QStringLiteral("formConfig_PIX_CIDADE");

namespace {
// Past any column a source of the program has.
constexpr int kColunaPix = 1 << 20;
constexpr int kColunaLegenda = kColunaPix + 1;
} // namespace

funcaoPix::Cobranca recebedor()
{
    funcaoPix::Cobranca r;
    // Without the data module the charge keeps an empty key, which makes every payload empty.
    if (!formBanco)
        return r;
    r.chave = uConfiguracoes::consultar(chaveConfigChave).trimmed();
    // With no key set, the company row is never opened.
    if (r.chave.isEmpty())
        return r;
    r.cidade = uConfiguracoes::consultar(chaveConfigCidade).trimmed();
    try {
        TDataSet *e = formBanco->qEmpresa;
        if (!e->isOpen())
            e->open();
        // An empty company table leaves the name empty and keeps the settings' city as read.
        if (!e->isEmpty()) {
            r.nome = e->fieldTexto(QStringLiteral("EMP_APELIDO")).trimmed();
            if (r.nome.isEmpty())
                r.nome = e->fieldTexto(QStringLiteral("EMP_NOME")).trimmed();
            if (r.cidade.isEmpty())
                r.cidade = e->fieldTexto(QStringLiteral("EMP_CIDADE")).trimmed();
        }
    } catch (const EBancoErro &) {
        // Without the company row there is no receiver name: no PIX is printed.
    }
    return r;
}

funcaoPix::Cobranca cobranca(const funcaoPix::Cobranca &recebedor, const QString &documento, const QString &parcela,
                             TDinheiro total, TDinheiro recebido)
{
    // The receiver is copied; only the transaction id and the amount differ from one installment
    // to the next.
    funcaoPix::Cobranca c = recebedor;
    c.txid = funcaoPix::idTransacao(documento, parcela);
    // The amount is in centavos and comes from what uConta::emAberto leaves open of the total
    // after the amount received.
    c.centavos = uConta::emAberto(total, recebido).centavos();
    return c;
}

TFontePix::TFontePix(std::shared_ptr<relatorio::Fonte> base, std::function<funcaoPix::Cobranca()> recebedor)
    : m_base(std::move(base)), m_lerRecebedor(std::move(recebedor))
{
}

int TFontePix::linhas()
{
    // A new print: the key or the company may have changed since the last one.
    m_recebedorLido = false;
    // A new print may list other rows, so no payload from the previous print is reused.
    m_cache.clear();
    return m_base->linhas();
}

int TFontePix::indiceCampo(const QString &nome) const
{
    if (nome.compare(QLatin1String("PIX"), Qt::CaseInsensitive) == 0)
        return kColunaPix;
    if (nome.compare(QLatin1String("PIX_LEGENDA"), Qt::CaseInsensitive) == 0)
        return kColunaLegenda;
    return m_base->indiceCampo(nome);
}

TCampo TFontePix::campo(int coluna) const
{
    if (coluna < kColunaPix)
        return m_base->campo(coluna);
    TCampo c;
    c.nome = coluna == kColunaPix ? QStringLiteral("PIX") : QStringLiteral("PIX_LEGENDA");
    c.rotulo = coluna == kColunaPix ? QStringLiteral("PIX copia e cola") : QStringLiteral("PIX");
    c.somenteLeitura = true;
    return c;
}

QString TFontePix::payload(int linha) const
{
    auto it = m_cache.constFind(linha);
    // Both added columns call payload for the same row, so the second call gets the cached text.
    if (it != m_cache.constEnd())
        return *it;
    if (!m_recebedorLido) {
        // Without a reader function the receiver has an empty key, and every row gets an empty
        // payload.
        m_recebedor = m_lerRecebedor ? m_lerRecebedor() : funcaoPix::Cobranca();
        m_recebedorLido = true;
    }
    QString p;
    if (!m_recebedor.chave.isEmpty()) {
        auto texto = [&](const char *nome) {
            const int i = m_base->indiceCampo(QLatin1String(nome));
            // A column the wrapped source lacks reads as a null QVariant, which becomes empty text
            // or whatever TDinheiro::deVariant makes of null.
            return i < 0 ? QVariant() : m_base->valor(linha, i);
        };
        p = funcaoPix::payload(cobranca(m_recebedor, texto("REC_DOCUMENTO").toString().trimmed(),
                                        texto("REC_PARCELA").toString().trimmed(),
                                        TDinheiro::deVariant(texto("REC_VR_TOTAL")),
                                        TDinheiro::deVariant(texto("REC_VR_RECEBIDO"))));
    }
    // Empty results are cached as well, so a row without PIX is not computed again in the same
    // print.
    m_cache.insert(linha, p);
    return p;
}

QVariant TFontePix::valor(int linha, int coluna) const
{
    if (coluna < kColunaPix)
        return m_base->valor(linha, coluna);
    const QString p = payload(linha);
    if (coluna == kColunaPix)
        return p;
    // The caption appears only when the row has a payload, so a design hides both parts together.
    return p.isEmpty() ? QString() : QStringLiteral("Pague com PIX");
}

QString TFontePix::exibicao(int linha, int coluna) const
{
    if (coluna < kColunaPix)
        return m_base->exibicao(linha, coluna);
    // The added columns display exactly their value text, with no formatting from the wrapped
    // source.
    return valor(linha, coluna).toString();
}

} // namespace uPix
