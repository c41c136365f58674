#pragma once
// PIX on printed installments: the receiver's data (settings keys and company
// row) and a report source that adds to the installment rows the payload of
// each one ("PIX") and its caption ("PIX_LEGENDA"), both empty when no PIX key
// is set or nothing remains open, so a design prints the QR code and its
// "copia e cola" text only then.
#include "helpers/funcaoPix.h"
#include "helpers/uDinheiro.h"
#include "platform/uRelatorio.h"

#include <QHash>
#include <functional>
#include <memory>

namespace uPix {

// Settings keys, edited in the general settings window.
extern const QString chaveConfigChave;    // "formConfig_PIX_CHAVE": the PIX key
extern const QString chaveConfigCidade;   // "formConfig_PIX_CIDADE": merchant city

// The receiver: the key, the company's trade name (its name when there is none)
// and the city of the settings (the company's city when it is empty).
funcaoPix::Cobranca recebedor();

// The charge of one installment for that receiver: what remains open of it
// (nothing once it is received in full).
funcaoPix::Cobranca cobranca(const funcaoPix::Cobranca &recebedor, const QString &documento, const QString &parcela,
                             TDinheiro total, TDinheiro recebido = TDinheiro());

// Installment rows (REC_DOCUMENTO, REC_PARCELA, REC_VR_TOTAL, REC_VR_RECEBIDO) with the two PIX columns added.
class TFontePix : public relatorio::Fonte
{
public:
    TFontePix(std::shared_ptr<relatorio::Fonte> base, std::function<funcaoPix::Cobranca()> recebedor = uPix::recebedor);
    bool aberta() const override { return m_base->aberta(); }
    int linhas() override;
    int linhaAtual() const override { return m_base->linhaAtual(); }
    int indiceCampo(const QString &nome) const override;
    TCampo campo(int coluna) const override;
    QVariant valor(int linha, int coluna) const override;
    QString exibicao(int linha, int coluna) const override;

private:
    QString payload(int linha) const;

    std::shared_ptr<relatorio::Fonte> m_base;
    std::function<funcaoPix::Cobranca()> m_lerRecebedor;
    // Read once per print, and only by a design that prints the code.
    mutable funcaoPix::Cobranca m_recebedor;
    mutable bool m_recebedorLido = false;
    mutable QHash<int, QString> m_cache;
};

} // namespace uPix
