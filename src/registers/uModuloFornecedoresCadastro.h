/*
 * Declares the supplier register as a person form for suppliers, exposing the widgets it adds
 * beyond the shared person fields so callers can reach them.
 */
#pragma once
// The supplier register, on the current row of formBanco->qFornecedores.
#include "registers/uCadastroPessoa.h"

class TDataSet;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class TformModuloFornecedoresCadastro : public TformCadastroPessoa
{
    Q_OBJECT
public:
    explicit TformModuloFornecedoresCadastro(TDataSet *fornecedores, QWidget *pai = nullptr);
    static cadastro::TConfigCadastro configuracao(TDataSet *fornecedores);

    QLineEdit *DBEdit10, *DBEdit11;
    QPlainTextEdit *ed_obs;
    QCheckBox *checaativo;
};
