#pragma once
// The first-run assistant: shown once, after the first login on a database just created.
// It asks what a shop needs before its first sale: the company's data, the administrator's
// own password, the opening cash balance, the PIX key and the late charges. Every page may be
// left as it is; "Pular Assistente" closes it writing nothing. "Concluir" writes what was
// given: the settings, the company row, the password, and last the cash row "SALDO INICIAL".
#include "core/uModuloConfig.h"
#include "dados/uSessao.h"
#include "helpers/uDinheiro.h"
#include "registers/uModuloEmpresa.h"

#include <QWizard>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TDataSet;

class TformAssistenteInicial : public QWizard
{
    Q_OBJECT
public:
    explicit TformAssistenteInicial(const TSessao &sessao, QWidget *pai = nullptr);

    enum Pagina { PaginaBoasVindas, PaginaEmpresa, PaginaSenha, PaginaCaixa, PaginaPix };

    // The text of the opening cash row and of its account.
    static const QString contaSaldoInicial;

    // Set once "Concluir" wrote everything.
    bool concluido = false;

    TCamposEmpresa empresa;
    QLineEdit *ed_senha_nova, *ed_senha_confirmar;
    QCheckBox *ChecaAutoLogin;
    QLineEdit *ed_saldo_inicial;
    QDateEdit *ed_data_saldo;
    QLineEdit *formConfig_PIX_CHAVE, *formConfig_PIX_CIDADE;
    TformModuloConfig::TCamposEncargos encargos;

    bool validateCurrentPage() override;
    void accept() override;
    void reject() override;

private:
    QWizardPage *paginaBoasVindas();
    QWizardPage *paginaEmpresa();
    QWizardPage *paginaSenha();
    QWizardPage *paginaCaixa();
    QWizardPage *paginaPix();
    bool conferirEmpresa();
    bool conferirSenha();
    bool conferirCaixa(TDinheiro *saldo = nullptr);
    bool gravar();

    TSessao m_sessao;
    TDataSet *m_empresa;
};
