#pragma once
// The employee register, on the current row of formBanco->qFuncionarios.
// Employees are the users: the password and e-mail rules live here.
#include "dados/uSessao.h"
#include "registers/uCadastroBase.h"

class TDataSet;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TformModuloFuncionariosCadastro : public TformCadastroBase
{
    Q_OBJECT
public:
    TformModuloFuncionariosCadastro(const TSessao &sessao, TDataSet *funcionarios, QWidget *pai = nullptr);
    static cadastro::TConfigCadastro configuracao(TDataSet *funcionarios);
    // The password of employee 1 when the database is created; keeping it needs no e-mail.
    static const QString senhaPadrao;
    // An employee is edited, deleted or given a new password only by a user who holds every
    // key he holds (employee 1 holds them all); anyone else gets the usual refusal. True when
    // the change may go on; a row not saved yet always may.
    static bool podeAlterar(const QVariant &codigoFuncionario, const TSessao &sessao);

    QLineEdit *ed_doc_fin, *ed_doc_id, *ed_nascimento, *telefone, *ed_fax, *ed_celular, *ed_email, *ed_dt_cadastro,
        *ed_dt_alteracao, *ed_logadouro, *ed_numero, *ed_complemento, *ed_bairro, *ed_cep, *ed_cidade, *ed_pais,
        *ed_funcao, *ed_salario, *ed_admissao, *ed_carteira, *ed_pis, *ed_senha;
    QComboBox *ed_sexo, *ed_civil, *ed_estado;
    QCheckBox *ChecaBloqueado;
    QPlainTextEdit *ed_obs;

protected:
    TSessao m_sessao;
    bool validar(bool salvarNovo) override;
    void antesDeGravar() override;
    void aoMostrar() override;
    void depoisDeGravar(bool novo) override;

private:
    QString m_senhaNova; // typed in this save, for what follows a password change
};
