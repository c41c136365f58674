/*
 * Reads and writes key/value settings through the shared qConfiguracoes dataset, creating a row
 * for any key that is looked up and missing. It also derives the late-payment rule and the
 * reconciliation days from those values. consultar opens the dataset when needed and logs
 * failures; gravar and consultarInline do not open it and swallow EBancoErro. A static initializer
 * connects these readers to the field-behaviour settings source when the program loads.
 */
#include "core/uConfiguracoes.h"

#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "platform/comportamentoCampo.h"
#include "platform/uDebugLog.h"

namespace uConfiguracoes {
namespace {

const QString kPrefixo = QStringLiteral("Configuracoes da Chave: ");

// Finds the key in the open snapshot, ignoring case; false when absent.
bool localizar(TDataSet *q, const QString &chave)
{
    return q->locate(QStringLiteral("CHAVE"), chave, true, false);
}

// Any exception cancels the pending row before being rethrown, so the dataset is not left in
// append state.
void criar(TDataSet *q, const QString &chave, const QString &valor, const QString &descricao)
{
    q->append();
    try {
        q->setField(QStringLiteral("CHAVE"), chave);
        q->setField(QStringLiteral("VALOR"), valor);
        q->setField(QStringLiteral("DESCRICAO"), descricao);
        q->post();
    } catch (...) {
        q->cancel();
        throw;
    }
}

} // namespace

// A missing key is created with an empty value and the description "Configuracoes da Chave:
// <key>", so the caller gets an empty string either way. With no module, the throw is caught,
// logged and returns empty.
QString consultar(const QString &chave)
{
    try {
        if (!formBanco)
            throw EBancoErro(QStringLiteral("sem módulo de dados"));
        TDataSet *q = formBanco->qConfiguracoes;
        if (!q->isOpen())
            q->open();
        if (localizar(q, chave))
            return q->fieldTexto(QStringLiteral("VALOR"));
        criar(q, chave, QString(), kPrefixo + chave);
        return QString();
    } catch (const EBancoErro &e) {
        debugLog(QStringLiteral("ATENÇÃO: Não foi possível checar esta configurações!\r\rDados técnicos do erro: \" ")
                 + e.mensagem() + QLatin1Char('"'));
        return QString();
    }
}

// Edits only when the value differs. Returns false with no module or on a database error.
bool gravar(const QString &valor, const QString &chave)
{
    try {
        if (!formBanco)
            return false;
        TDataSet *q = formBanco->qConfiguracoes;
        if (localizar(q, chave)) {
            if (q->fieldTexto(QStringLiteral("VALOR")) != valor) {
                q->edit();
                try {
                    q->setField(QStringLiteral("VALOR"), valor);
                    q->post();
                } catch (...) {
                    q->cancel();
                    throw;
                }
            }
        } else {
            criar(q, chave, valor, kPrefixo + chave);
        }
        return true;
    } catch (const EBancoErro &) {
        return false;
    }
}

QString consultarInline(const QString &chave)
{
    try {
        if (!formBanco)
            return QString();
        TDataSet *q = formBanco->qConfiguracoes;
        if (localizar(q, chave))
            return q->fieldTexto(QStringLiteral("VALOR"));
        // Missing keys created here get a fixed description instead of one naming the key.
        criar(q, chave, QString(), QStringLiteral("DESCRICAO-FACILITA-PESQUISA"));
    } catch (const EBancoErro &) {
    }
    return QString();
}

const QString kChaveJurosAtraso = QStringLiteral("formVendasNova_JUROS_ATRASOS");
const QString kChaveMultaAtraso = QStringLiteral("formVendasNova_MULTA_ATRASOS");
const QString kChaveCarenciaAtraso = QStringLiteral("formVendasNova_CARENCIA_ATRASOS");
const QString kChaveDiasConciliacao = QStringLiteral("formConciliacao_DIAS_ANTES_VENCIMENTO");

int diasConciliacao()
{
    bool ok = false;
    // "30" gives 30, "500" is capped to 365, and "-2" or "x" gives 0.
    const int d = consultar(kChaveDiasConciliacao).trimmed().toInt(&ok);
    return ok && d > 0 ? std::min(d, 365) : 0;
}
const QString kChaveMultiplos005 = QStringLiteral("formReceberParcelas_MULTIPLOS_005");

uReceberCalculos::TRegraAtraso regraAtraso()
{
    uReceberCalculos::TRegraAtraso r;
    // An unreadable percentage counts as 0, and the fine is then capped at kMultaMaxima.
    if (!uReceberCalculos::lerPercentual(consultarInline(kChaveJurosAtraso), &r.jurosMensal))
        r.jurosMensal = 0;
    if (!uReceberCalculos::lerPercentual(consultarInline(kChaveMultaAtraso), &r.multa))
        r.multa = 0;
    r.multa = qMin(r.multa, uReceberCalculos::kMultaMaxima);
    bool ok = false;
    const int dias = consultarInline(kChaveCarenciaAtraso).trimmed().toInt(&ok);
    // A non-numeric or non-positive grace period gives 0.
    r.carencia = ok && dias > 0 ? dias : 0;
    return r;
}

} // namespace uConfiguracoes

namespace {
// The field behaviour reads its defaults through the settings store.
const bool kFonteDosCampos = [] {
    // Runs once at load. The lambdas call the settings only when used, so formBanco may still be
    // null at that point.
    auto &f = comportamentoCampo::fonteConfiguracao();
    f.consultar = [](const QString &chave) { return uConfiguracoes::consultar(chave); };
    f.consultarInline = [](const QString &chave) { return uConfiguracoes::consultarInline(chave); };
    f.tituloPrograma = [] { return globais::tituloPrograma; };
    return true;
}();
} // namespace
