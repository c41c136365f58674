#include "receivables/uReceberComum.h"

#include "core/uBanco.h"
#include "helpers/funcaoMoeda.h"
#include "platform/uGridModel.h"

#include <QComboBox>
#include <QDate>

namespace uReceberComum {

const QString kNenhumResultado = QStringLiteral("Nenhum resultado foi encontrado. Reveja os critérios da sua busca!");

QString conta(const TDataSet *ds)
{
    QString c = ds->fieldTexto(QStringLiteral("REC_CONTA"));
    while (c.endsWith(QLatin1Char(' ')))
        c.chop(1);
    return c;
}

double emAberto(double total, double recebido)
{
    qint64 t = 0;
    qint64 r = 0;
    if (!funcaoMoeda::paraCentavos(total, &t) || !funcaoMoeda::paraCentavos(recebido, &r))
        return 0.0;
    return r < t ? funcaoMoeda::deCentavos(t - r) : 0.0;
}

void declararEmAberto(TDataSet *ds)
{
    ds->adicionarCalculado(QStringLiteral("REC_VR_ABERTO"), QStringLiteral("Em Aberto"), TTipoCampo::Valor,
                           [](const auto &valorDe) {
                               return QVariant(emAberto(valorDe(QStringLiteral("REC_VR_TOTAL")).toDouble(),
                                                        valorDe(QStringLiteral("REC_VR_RECEBIDO")).toDouble()));
                           });
}

void preencherContas(QComboBox *lista)
{
    const QString texto = lista->currentText();
    lista->blockSignals(true);
    lista->clear();
    try {
        TDataSet *q = formBanco->qExecuta;
        q->close();
        q->setSQL(QStringLiteral("SELECT REC_CONTA FROM RECEBER GROUP BY REC_CONTA"));
        q->open();
        for (q->first(); !q->eof(); q->next())
            lista->addItem(conta(q));
        q->close();
    } catch (const EBancoErro &) {
    }
    lista->setEditText(texto);
    lista->blockSignals(false);
}

QColor corAtrasada() { return QColor(255, 191, 191); }
QColor corEmDias() { return QColor(255, 231, 185); }
QColor corQuitada() { return QColor(213, 255, 213); }
QColor corSelecionada() { return QColor(0, 128, 255); }

QColor corParcela(double total, double pago, const QVariant &vencimento, const QDate &hoje)
{
    if (total > pago) {
        const QDate v = vencimento.toDate();
        return v.isValid() && hoje > v ? corAtrasada() : corEmDias();
    }
    return corQuitada();
}

void colorirParcelas(TGridModel *modelo)
{
    modelo->setColorir([](const TDataSet *ds, int linha, int papel) -> QVariant {
        if (papel != Qt::BackgroundRole)
            return QVariant();
        const int it = ds->indiceCampo(QStringLiteral("REC_VR_TOTAL"));
        const int ir = ds->indiceCampo(QStringLiteral("REC_VR_RECEBIDO"));
        const int iv = ds->indiceCampo(QStringLiteral("REC_DT_VENCIMENTO"));
        if (it < 0 || ir < 0)
            return QVariant();
        return corParcela(ds->valor(linha, it).toDouble(), ds->valor(linha, ir).toDouble(), ds->valor(linha, iv),
                          QDate::currentDate());
    });
}

} // namespace uReceberComum
