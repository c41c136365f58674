#pragma once
// The business's own data: the single row of EMPRESA, on formBanco->qEmpresa.
// The window is left only through "Salvar Cadastro" or "Cancelar".
#include <QColor>
#include "dados/uSessao.h"

#include <QDialog>

class QComboBox;
class TDataSet;
class QLabel;
class QLineEdit;
class QPushButton;

namespace comportamentoCampo {
class TCampoDocumento;
}
class QWidget;

// The company's fields, bound to the single row of EMPRESA in `ds`: the company window and the
// first-run assistant show the same ones, with the same checks (CNPJ/CPF) and colours.
struct TCamposEmpresa {
    QLineEdit *ed_razao_social, *ed_nome_fantasia, *ed_doc_fin, *DBEdit4, *ed_telefone, *DBEdit6, *DBEdit7, *DBEdit8,
        *ed_logadouro, *ed_numero, *DBEdit11, *ed_bairro, *ed_cep, *ed_cidade, *ed_pais, *ed_slogan;
    QComboBox *ed_estado;
    QLabel *lb_doc_fin, *foto, *lb_foto;
    comportamentoCampo::TCampoDocumento *documento;
    // The fields in the order Tab and Enter follow.
    QList<QWidget *> ordem() const;

    // Builds them on `pagina`; `janela` owns the picture dialog.
    static TCamposEmpresa montar(QWidget *pagina, TDataSet *ds, QWidget *janela);
    // Opens the row for editing (an empty table gets its first row) and shows the logo. Throws EBancoErro.
    void abrir(TDataSet *ds);
};

class TformModuloEmpresa : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloEmpresa(const TSessao &sessao, QWidget *pai = nullptr);

    // The company row it edits (its own); the data module's, which the prints read, is read
    // again once this one is saved.
    TDataSet *empresa() const { return m_empresa; }

    bool fechar = false;

    QLineEdit *ed_razao_social, *ed_nome_fantasia, *ed_doc_fin, *DBEdit4, *ed_telefone, *DBEdit6, *DBEdit7, *DBEdit8,
        *ed_logadouro, *ed_numero, *DBEdit11, *ed_bairro, *ed_cep, *ed_cidade, *ed_pais, *ed_slogan;
    QComboBox *ed_estado;
    QLabel *lb_doc_fin;
    QLabel *foto, *lb_foto;
    QPushButton *bntSalvarCadastro, *bntCancelarEdicao;

    static QColor corObrigatorio(); // light pink of the columns the table requires

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    TDataSet *m_empresa;
    void FormShow();
    void bntSalvarCadastroClick();
    void bntCancelarEdicaoClick();

    TCamposEmpresa m_campos;
    bool m_mostrado = false;
};
