#pragma once
// The client and supplier registers: the same person fields (names, documents,
// contacts, address) over their own columns, with the same defaults; what tells
// the two apart in them is one table of differences (cadastro::TPessoa, a row
// for each). Each register lays these pieces in its own order among its own fields.
#include "registers/uCadastroBase.h"

namespace cadastro {

struct TPessoa {
    const char *prefixo;       // of the columns: "CLI_", "FOR_"
    const char *tabela;        // of the duplicate-name check
    const char *chavePadrao;   // of the defaults' settings: "formClientesCadastro_"
    const char *titulo;
    const char *rotuloNome, *rotuloFantasia, *rotuloDocFin, *rotuloDocId, *rotuloEmail;
    const char *avisoNomeVazio, *salvo, *erroNovo;

    static const TPessoa cliente, fornecedor;
};
TConfigCadastro configuracao(const TPessoa &p, TDataSet *ds);

} // namespace cadastro

class TformCadastroPessoa : public TformCadastroBase
{
    Q_OBJECT
public:
    QLineEdit *ed_fantasia, *ed_doc_fin, *ed_doc_id, *ed_telefone, *ed_fax, *ed_celular, *ed_email, *ed_logadouro,
        *ed_numero, *ed_complemento, *ed_bairro, *ed_cep, *ed_cidade, *ed_pais;
    QComboBox *ed_estado;
    QLabel *Label1;   // "CPF" or "CNPJ" beside the document caption

protected:
    TformCadastroPessoa(const cadastro::TPessoa &p, TDataSet *ds, QWidget *pai);

    // Code, name and trade name.
    void montarNomes(cadastro::TMontador &m);
    // The document with its CPF/CNPJ mark, and the ID.
    void montarDocumentos(cadastro::TMontador &m, bool novaLinha);
    // Phone, fax, mobile and e-mail.
    void montarContatos(cadastro::TMontador &m, bool telefoneNovaLinha, int larguraEmail);
    // Street to country.
    void montarEndereco(cadastro::TMontador &m);
    // The document check and the defaults of those fields.
    void comportamentoPessoa();
    void aoMostrar() override;

    QString coluna(const char *nome) const { return QLatin1String(m_pessoa.prefixo) + QLatin1String(nome); }

private:
    const cadastro::TPessoa &m_pessoa;
};
