#pragma once
// One sale split into installments: the plan is built in RECEBER_TEMP, shown,
// and saved into RECEBER as a whole.
#include "platform/uJanela.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TGrade;

class TformModuloReceberParcelas : public TJanelaEdicao
{
    Q_OBJECT
public:
    explicit TformModuloReceberParcelas(QWidget *pai = nullptr);

    bool esta_gerado = false;

    QComboBox *ed_conta;
    QLineEdit *ed_documento, *ed_codigo_cliente, *ed_nome_cliente, *ed_valor_custo, *ed_valor_total, *ed_vr_comissao,
        *ed_funcionario_codigo, *ed_funcionario_nome, *parcelas;
    QLabel *ImageCliente, *ImageFuncionario;
    QPlainTextEdit *ed_obs;
    QGroupBox *grupo_parcelado;
    QDateEdit *vencimento;
    QPushButton *bntAddPagmento, *bntLimpar, *bntConfirmar, *bntCancelar;
    TGrade *DBGrid1;

    void bntAddPagmentoClick();
    void bntLimparClick();
    void bntConfirmarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void descartar() override;
    void aoFechar() override;

private:
    void clienteMudou();
    void funcionarioMudou();
    void pesquisarCliente();
    void pesquisarFuncionario();
    void habilitarEntradas(bool sim);
    bool m_mostrado = false;
};
