#pragma once
// What the booklet generator's windows share: the generator's own SQLite file
// "gerador_dados.db3" beside the program (the payer of the document being
// printed, the installments of the last booklet, every receipt), the report
// component its documents print through, and the field pieces of its windows.
// The generator's menu window (uProgramaGerador) is one of these; the carnê and
// receipt windows are handed it.
#include "helpers/uDinheiro.h"
#include "platform/uRelatorio.h"

#include <QDate>
#include <QDialog>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TformGeradorBase : public QDialog
{
    Q_OBJECT
public:
    explicit TformGeradorBase(QWidget *pai = nullptr);
    ~TformGeradorBase() override;

    relatorio::Relatorio *FastProjeto;

    // Report designs, relative to the program's folder.
    static const QString arqCarne01, arqPromissoria, arqDuplicata, arqRecibo01, arqRecibo02;

    // Name of the connection to the data file.
    QString Conexao() const { return m_conexao; }
    // Opens the data file in the program's folder, making the tables it lacks.
    // Throws EBancoErro.
    void conectar();
    bool conectado() const;

    // Amounts as the documents print them: integer cents, rounded to R$ 0,05
    // (a remainder of 0 or 1 centavo rounds down, 2, 3 or 4 up); 0 and below unchanged.
    static qint64 arredondar05(qint64 centavos);
    static double Round_05(double valor);
    // Installment amount of a booklet: total ÷ count in whole cents, rounded as above.
    static TDinheiro valorParcela(TDinheiro total, int quantidade);
    // An installment that can be stored and printed: above zero and within a money column.
    static bool parcelaValida(TDinheiro valor);
    // The amount of a money field of the generator's windows, read as every money field of
    // the program reads it; false when it does not read or no money column holds it (the
    // common warning shown, naming the field, and the field focused).
    static bool lerValor(QLineEdit *campo, const QString &nome, TDinheiro &valor);

    // The scratch payer row (name, document, address, guarantors), by column name.
    static const QStringList colunasPagador;
    QVariantMap pagador();                       // empty map when there is none
    // Saves it over the previous payer (the table keeps one row); returns its code. Throws.
    qlonglong gravarPagador(const QVariantMap &dados);

    // Active clients of the main database: names for the payer lists, and the
    // document and address of one by its exact name (letter case ignored).
    static QStringList nomesClientesAtivos();
    static bool buscarClientePrincipal(const QString &nome, QVariantMap &dados);

    struct Parcela {
        qlonglong codigo = 0;
        QString parcela;
        QString documento;
        QDate vencimento;
        qint64 centavos = 0;
        QString extenso;
    };
    // Replaces the booklet's installments in one transaction. Throws.
    void substituirParcelas(qlonglong cliente, const QVector<Parcela> &parcelas);
    QVector<Parcela> parcelas();                 // throws
    // Due dates, amounts and words of existing installments, in one transaction. Throws.
    void atualizarParcelas(const QVector<Parcela> &parcelas);

    struct Recibo {
        qlonglong codigo = 0;                    // 0 until stored
        qlonglong numero = 0;
        qint64 centavos = 0;
        QString extenso;
        QDate data;
        QString referente;
        qlonglong cliente = 0;
    };
    // Highest number ever issued + 1 (1 for the first); a deleted receipt's number
    // is not given again. Throws.
    qlonglong proximoNumeroRecibo();
    // Inserts or updates the receipt and records its number as issued, in one transaction. Throws.
    void gravarRecibo(Recibo &recibo);

    // Loads the design with the generator's data (the receipt `codigoRecibo` as
    // "Recibos") and shows its print preview; errors in the standard error box.
    bool imprimir(const QString &arquivoRelativo, qlonglong codigoRecibo = 0);
    // The pages the preview would show.
    bool preparar(const QString &arquivoRelativo, relatorio::Documento &doc, qlonglong codigoRecibo = 0);

    // Field pieces the receipt and booklet windows share: upper-case typing, and the
    // payer's name list of active clients whose document and address are handed to
    // `encontrado` when the field is left with the exact name of one of them.
    static void maiusculas(QLineEdit *campo);
    static QComboBox *campoNomePagador(QWidget *pai, std::function<void(const QVariantMap &)> encontrado);
    // The frame of the receipt and booklet windows: name, title, 16-pixel border,
    // sized to its contents, the group "ESCOLHA DO MODELO" with the list `ed_modelo`
    // (its grid in *grade, for what the window adds beside it).
    static QVBoxLayout *montarJanela(QDialog *janela, const char *nome, const QString &titulo,
                                     const QStringList &modelos, QComboBox **ed_modelo, QGridLayout **grade);
    static QLineEdit *novoCampo(QWidget *pai, const char *nome);
    static QPushButton *botaoConfirmar(QWidget *pai, const QString &texto);
    // A refused confirmation: the warning, and the field that needs attention focused.
    static void avisar(QWidget *campo, const QString &texto);

    // Remembered choices in "config.ini" beside the program.
    static int lerEscolha(const QString &secao, const QString &chave, int padrao);
    static void gravarEscolha(const QString &secao, const QString &chave, int valor);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void registrarFontes(qlonglong codigoRecibo);
    QString m_conexao;
    bool m_mostrada = false;
};
