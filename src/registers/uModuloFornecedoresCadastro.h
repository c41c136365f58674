#pragma once
// The supplier register, on the current row of formBanco->qFornecedores.
#include "registers/uCadastroPessoa.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class TformModuloFornecedoresCadastro : public TformCadastroPessoa
{
    Q_OBJECT
public:
    explicit TformModuloFornecedoresCadastro(QWidget *pai = nullptr);
    static cadastro::TConfigCadastro configuracao();

    QLineEdit *DBEdit10, *DBEdit11;
    QPlainTextEdit *ed_obs;
    QCheckBox *checaativo;
};
