#pragma once
// What the register windows (clients, suppliers, employees, company) share:
// the fixed lists, the photo, the form builder, and the register skeleton
// with its save, save-and-new and cancel rules. Each register states only
// its fields and the short table of its differences (TConfigCadastro).
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/comportamentoCampo.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDataSet;

namespace cadastro {

const QStringList &estados();    // the 27 state codes
const QStringList &civis();      // civil states
const QStringList &casas();      // types of home
const QStringList &profissoes(); // the 108 professions

// Text typed into an edit turned into capitals or small letters.
enum class Caixa { Livre, Maiusculas, Minusculas };
void aplicarCaixa(QLineEdit *e, Caixa caixa);

// A picture file scaled to 200 pixels wide, keeping the proportions, as JPEG
// bytes; empty when the file cannot be read as a picture.
extern const int kQualidadeJpeg;
QByteArray fotoJpeg(const QString &arquivo);
// Shows stored JPEG bytes in the picture label, scaled to fit it; false when
// they are not a picture (the label is left as it was).
bool mostrarFoto(QLabel *foto, const QByteArray &bytes);
// Asks for a picture file and writes it, scaled, into the column; true when changed.
bool trocarFoto(QWidget *pai, QLabel *foto, TDataSet *ds, const QString &coluna);
// Clicking any of the widgets runs the action.
void aoClicar(std::initializer_list<QWidget *> widgets, std::function<void()> acao);

// Keeps the grid's current row and the dataset's current row together. A row
// being inserted or edited is never moved away from by the grid.
void ligarGrade(QTableView *grade, TDataSet *ds);

// "\n\nDados técnicos do erro: \" <msg>\"" (or without the opening quote).
QString dadosTecnicos(const QString &erro, bool aspaAbrindo = true);


// Default of a masked edit: its text is never empty (the literals stay), so
// the column says whether it is.
void padraoMascarado(QLineEdit *campo, TDataSet *ds, const QString &coluna, const QString &chave);

// Builds the rows of a register page: caption above the control, laid out in
// a grid; every control is bound to its column and gets the usual field feel.
class TMontador
{
public:
    TMontador(QWidget *pagina, TDataSet *ds, int colunasGrade = 4);
    QGridLayout *grade() const { return m_grade; }
    // Next position; `largura` grid columns wide; `novaLinha` starts a row.
    void posicionar(QWidget *w, const QString &rotulo, int largura = 1, bool novaLinha = false,
                    QLabel **rotuloCriado = nullptr);

    // `mudarCor` false: the field keeps the normal colour on entry and exit.
    QLineEdit *texto(const QString &nome, const QString &rotulo, const QString &coluna, Caixa caixa = Caixa::Maiusculas,
                     int largura = 1, bool novaLinha = false, bool mudarCor = true);
    QLineEdit *somenteLeitura(const QString &nome, const QString &rotulo, const QString &coluna, int largura = 1,
                              bool novaLinha = false);
    QComboBox *lista(const QString &nome, const QString &rotulo, const QString &coluna, const QStringList &itens,
                     bool editavel, int largura = 1, bool novaLinha = false);
    QPlainTextEdit *memo(const QString &nome, const QString &rotulo, const QString &coluna, int largura, bool novaLinha);
    QCheckBox *marca(const QString &nome, const QString &texto, const QString &coluna, int largura = 1,
                     bool novaLinha = false);
    QLabel *ultimoRotulo() const { return m_ultimoRotulo; }

private:
    QWidget *m_pagina;
    TDataSet *m_ds;
    QGridLayout *m_grade;
    int m_colunas;
    int m_linha = 0;
    int m_coluna = 0;
    QLabel *m_ultimoRotulo = nullptr;
};

// What distinguishes one register from another.
struct TConfigCadastro {
    TDataSet *ds = nullptr;
    QString titulo;
    QString colunaCodigo, colunaNome, colunaCadastro, colunaAlteracao, colunaStatus;
    QString tabelaNomeRepetido;   // table of the duplicate-name check; empty: no check
    QString avisoNomeVazio;
    QString salvo;                // "Cliente salvo com sucesso!"
    QString erroSalvar;           // after "Salvar Cadastro"
    QString erroSalvarNovo;       // after "Salvar Cadastro e Cadastrar Novo"
    QString erroNovo;             // starting the fresh record failed
    bool aspaAbrindo = true;      // the error's own text opens with a double quote
};

// Starts a new row: insert state, creation and alteration stamped, active.
void iniciarNovo(TDataSet *ds, const TConfigCadastro &c);
// Puts the current row into edit state with the alteration stamped.
void iniciarEdicao(TDataSet *ds, const TConfigCadastro &c);

} // namespace cadastro

// The register skeleton: a page "Principal" the subclass fills, the three
// buttons, the close-after-save flag and the cancel question on every close.
class TformCadastroBase : public QDialog
{
    Q_OBJECT
public:
    bool fechar = false;

    QTabWidget *paginas;
    QWidget *principal;
    QLineEdit *ed_codigo = nullptr;
    QLineEdit *ed_nome = nullptr;
    QPushButton *bntSalvarCadastro;
    QPushButton *bntSalvarNovo;
    QPushButton *bntCancelarEdicao;

    const cadastro::TConfigCadastro &config() const { return m_config; }
    // The list whose current row it edits.
    TDataSet *dados() const { return m_config.ds; }

protected:
    TformCadastroBase(const cadastro::TConfigCadastro &config, QWidget *pai);
    // Called by the subclass once its fields exist: tab order, name check.
    void concluir(const QList<QWidget *> &ordemTab);
    // The kind's own save tests, after the name; false stops the save.
    virtual bool validar(bool salvarNovo);
    // Before posting (documents to digits).
    virtual void antesDeGravar() {}
    // After a row was written; `novo` when it was a new row.
    virtual void depoisDeGravar(bool novo) { Q_UNUSED(novo); }
    virtual void aoMostrar() {}

    void showEvent(QShowEvent *e) override;
    void reject() override;

    comportamentoCampo::TCampoDocumento *m_documento = nullptr;

private:
    bool gravar(const QString &textoErro);
    void bntSalvarCadastroClick();
    void bntSalvarNovoClick();
    void ed_nomeExit();

    cadastro::TConfigCadastro m_config;
    bool m_mostrado = false;
    bool m_gravouNovo = false;
};
