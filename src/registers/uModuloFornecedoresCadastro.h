#pragma once
// The supplier register, on the current row of formBanco->qFornecedores.
#include "registers/uCadastroBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TformModuloFornecedoresCadastro : public TformCadastroBase
{
    Q_OBJECT
public:
    explicit TformModuloFornecedoresCadastro(QWidget *pai = nullptr);
    static cadastro::TConfigCadastro configuracao();

    QLineEdit *ed_fantasia, *ed_doc_fin, *ed_doc_id, *ed_telefone, *ed_fax, *ed_celular, *ed_email, *DBEdit10,
        *DBEdit11, *ed_logadouro, *ed_numero, *ed_complemento, *ed_bairro, *ed_cep, *ed_cidade, *ed_pais;
    QComboBox *ed_estado;
    QPlainTextEdit *ed_obs;
    QCheckBox *checaativo;
    QLabel *Label1;

protected:
    void aoMostrar() override;
};
