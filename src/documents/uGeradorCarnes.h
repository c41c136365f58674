#pragma once
// Carnês, promissory notes and trade bills of the booklet generator: the total
// split into installments rounded to R$ 0,05 with due dates and amounts in
// words, optionally corrected by hand, then printed from the chosen model.
#include "documents/uGeradorBase.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TformGeradorCarnes : public QDialog
{
    Q_OBJECT
public:
    TformGeradorCarnes(TformGeradorBase *gerador, QWidget *pai = nullptr);

    QComboBox *ed_modelo, *ed_nome, *ed_estado;
    QLineEdit *ed_av1, *ed_av2, *ed_id, *ed_doc_fin, *ed_logradouro, *ed_numero, *ed_complemento, *ed_bairro, *ed_cep,
        *ed_cidade, *ed_documento, *ed_parcelas, *ed_valor_total, *ed_valor_parcela;
    QLabel *lb_av1, *lb_av2, *lb_id, *lb_status_doc_fin, *lb_estado;
    QDateEdit *vencimento;
    QGroupBox *Intervalo;
    QButtonGroup *intervalos;
    QCheckBox *checkEditar;
    QPushButton *bntConfirmar;

    // Due date of installment i (1-based) for the interval index (0 "Anual" … 6 "Semanal").
    static QDate vencimentoParcela(const QDate &primeiro, int intervalo, int i);

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void abrir();
    void aplicarModelo();
    void atualizarPrevia();
    void bntConfirmarClick();
    bool gerarParcelas(TDinheiro valor);
    QVariantMap dadosPagador() const;

    TformGeradorBase *m_gerador;
    bool m_aberta = false;
};

class TformGeradorCarnesEditar : public QDialog
{
    Q_OBJECT
public:
    TformGeradorCarnesEditar(TformGeradorBase *gerador, QWidget *pai = nullptr);

    QTableWidget *DBGrid1;
    QLineEdit *ed_dt_vencimento, *ed_vr_total;
    QPushButton *bntAnterior, *bntProximo, *bntEditar, *bntGravar, *bntFinalizar;

private:
    void carregar();
    void mostrarLinha();
    void bntFinalizarClick();

    TformGeradorBase *m_gerador;
    QVector<TformGeradorBase::Parcela> m_parcelas;
};
