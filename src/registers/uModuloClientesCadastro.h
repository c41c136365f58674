#pragma once
// The client register: works on the current row of the clients list it is
// handed, which its opener has put into insert or edit state
// (cadastro::iniciarNovo / iniciarEdicao with configuracao(list)).
#include "dados/uSessao.h"
#include "registers/uCadastroPessoa.h"

class TDataSet;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;

class TformModuloClientesCadastro : public TformCadastroPessoa
{
    Q_OBJECT
public:
    TformModuloClientesCadastro(const TSessao &sessao, TDataSet *clientes, QWidget *pai = nullptr);
    static cadastro::TConfigCadastro configuracao(TDataSet *clientes);

    QLineEdit *ed_nascimento, *ed_empresa, *ed_salario, *ed_limite, *ed_nome_pai, *ed_nome_mae, *ed_conjugue,
        *ed_data_cadastro, *ed_data_alteracao;
    QComboBox *ed_sexo, *ed_civil, *ed_grupo, *ed_casa, *ed_profissao;
    QPlainTextEdit *ed_obs;
    QLabel *Image1;   // opens the groups window
    QLabel *foto;
    QLabel *lb_foto;
    QCheckBox *ChecaBloqueado;
    QPushButton *bntPadraoGrupo;

protected:
    TSessao m_sessao;
    void aoMostrar() override;

private:
    void Image1Click();
    void bntPadraoGrupoClick();
};
