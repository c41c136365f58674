#pragma once
// A dataset over a Qt SQL connection: the program's windows open, filter and
// reopen the data sets they show and edit their current row.
// Values always travel as bound parameters, never inside the SQL text.
#include "dados/uCondicoes.h"
#include "dados/uLeitura.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>

class QSqlQuery;

// A database failure, with the engine's own text and code (SQLCODE for Firebird).
class EBancoErro : public std::runtime_error
{
public:
    explicit EBancoErro(const QString &mensagem, int codigo = 0);
    QString mensagem() const { return m_mensagem; }
    int codigo() const { return m_codigo; }

private:
    QString m_mensagem;
    int m_codigo;
};

enum class TTipoCampo { Inteiro, InteiroGrande, Texto, TextoFixo, Data, Hora, DataHora, Valor, Real, Memo, Blob };

// A calculated column's value, from the other columns of the same row (read through valorDe).
using TCalculo = std::function<QVariant(const std::function<QVariant(const QString &coluna)> &valorDe)>;

// What travels with a column: label, mask, display format, required flag.
struct TCampo {
    QString nome;
    TTipoCampo tipo = TTipoCampo::Texto;
    int tamanho = 0;
    bool obrigatorio = false;
    QString rotulo;         // display label
    QString mascara;        // edit mask "pattern;keep-literals;blank"
    QString formato;        // display format of integers, e.g. "00000"
    bool somenteLeitura = false;
    // Lookup columns: display only, found by key among the rows of another dataset's
    // table (narrowed to that dataset's statement while it is open).
    bool lookup = false;
    class TDataSet *lookupOrigem = nullptr;
    QString lookupChaveLocal;
    QString lookupChaveOrigem;
    QString lookupResultado;
    TCalculo calculo;       // calculated column (display only, like a lookup)
};

class TDataSet : public QObject
{
    Q_OBJECT
public:
    enum Estado { Inativo, Navegando, Inserindo, Editando };
    Q_ENUM(Estado)

    TDataSet(const QString &nomeConexao, const QString &nome, QObject *pai = nullptr);
    ~TDataSet() override;

    QString nomeConexao() const { return m_conexao; }
    QSqlDatabase banco() const;

    // Statement and its positional "?" parameters. Changing the statement closes nothing:
    // callers close, set and reopen as the windows always do.
    void setSQL(const QString &sql, const QVariantList &parametros = {});
    QString sql() const { return m_sql; }
    void setParametros(const QVariantList &p) { m_parametros = p; }
    QVariantList parametros() const { return m_parametros; }

    // Whole-table dataset (SELECT * FROM tabela).
    void setTabelaInteira(const QString &tabela);
    // Table and key column that post/remove write to; inferred from the statement when unset.
    void setTabela(const QString &tabela, const QString &chave = QString());
    QString tabela() const;
    QString chave() const;

    void open();
    void close();
    // Close, set the statement and open: what a window does to list something else.
    void reabrir(const uCondicoes::TConsulta &consulta);
    void refresh();   // close and reopen with the same statement, keeping the row when it still exists
    bool isOpen() const { return m_estado != Inativo; }
    bool active() const { return isOpen(); }
    Estado estado() const { return m_estado; }
    // Runs the statement as a command (no result); returns rows affected.
    int execSQL();

    // Rows. Rows are fetched from the cursor in pages as they are needed.
    int recordCount();               // fetches every row
    int linhasCarregadas() const { return m_linhas.size(); }
    bool todasCarregadas() const { return !m_cursor && !m_leitura; }
    int carregarMais(int quantidade); // returns rows added
    bool isEmpty();

    int recNo() const { return m_atual; }    // 0-based; -1 when empty
    bool setRecNo(int linha);
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // Finds the first row (from the top) whose columns equal the values; moves to it.
    bool locate(const QString &campos, const QVariant &valor, bool ignorarCaixa = false, bool parcial = false);
    bool locate(const QStringList &campos, const QVariantList &valores, bool ignorarCaixa = false, bool parcial = false);

    // Columns.
    int numCampos() const { return m_campos.size(); }
    int indiceCampo(const QString &nome) const;
    bool temCampo(const QString &nome) const { return indiceCampo(nome) >= 0; }
    const TCampo &campo(int i) const { return m_campos.at(i); }
    const TCampo &campo(const QString &nome) const;
    TCampo &campoEditavel(const QString &nome); // to change label/format per window
    QStringList nomesCampos() const;

    // Lookup columns are declared once and survive reopening.
    void adicionarLookup(const QString &nome, const QString &rotulo, TDataSet *origem,
                         const QString &chaveLocal, const QString &chaveOrigem, const QString &resultado,
                         TTipoCampo tipo = TTipoCampo::Texto, int tamanho = 100, const QString &mascara = QString());

    // Calculated columns are declared once too, and are read-only like lookups.
    void adicionarCalculado(const QString &nome, const QString &rotulo, TTipoCampo tipo, TCalculo calculo);

    // Current row values (the edit buffer while inserting or editing).
    QVariant field(const QString &nome) const;
    QString fieldTexto(const QString &nome) const;       // plain text ("" for null)
    QString fieldExibicao(const QString &nome) const;    // display text (formats, money, dates)
    bool fieldNulo(const QString &nome) const { return field(nome).isNull(); }
    void setField(const QString &nome, const QVariant &valor);

    // Any row, for grids.
    QVariant valor(int linha, int coluna) const;
    QString exibicao(int linha, int coluna) const;

    // Editing. Post writes with INSERT … RETURNING / UPDATE / DELETE by the key column.
    void append();
    void insert() { append(); }
    void edit();
    void post();
    void cancel();
    void remove();
    bool modificado() const { return !m_alterados.isEmpty(); }
    // Refuses (EBancoErro naming the field's label) a required column left empty, as post does first.
    void validarObrigatorios() const;
    // Whether a column of the row being edited or inserted was set since edit/append.
    bool campoAlterado(const QString &nome) const;

    // Column descriptions of the tables, registered once by the data module; a
    // dataset takes labels, masks, formats and required flags from here on open.
    static void registrarTabela(const QString &tabela, const QString &chave, const QVector<TCampo> &campos);
    static const TCampo *campoRegistrado(const QString &tabela, const QString &nome);
    static QString chaveRegistrada(const QString &tabela);
    // Statements are described once per connection; a change of connection or of a
    // table's columns (made through execSQL or elsewhere) must forget the descriptions.
    static void esquecerDescricoes();
    // One statement on its own data set: the first column of the first row (null when
    // none), or the rows a command changed. Throw EBancoErro.
    static QVariant valorUnico(const QString &conexao, const QString &sql, const QVariantList &parametros = {});
    static int executar(const QString &conexao, const QString &sql, const QVariantList &parametros = {});
    // A label that survives reopening (aggregates name their own columns).
    void definirRotulo(const QString &nome, const QString &rotulo) { m_rotulos.insert(nome.toUpper(), rotulo); }

    // Text forms shared by grids and bound controls.
    static QString textoExibicao(const TCampo &c, const QVariant &v);
    static QString formatarInteiro(qlonglong v, const QString &formato);

signals:
    void aberto();
    void fechado();
    void linhaAtualMudou(int linha);
    void estadoMudou(TDataSet::Estado estado);
    void campoMudou(const QString &nome);         // a value of the current row changed
    void linhasAdicionadas(int primeira, int ultima);
    void linhaAlterada(int linha);
    void linhaRemovida(int linha);

private:
    void montarCampos(const class QSqlRecord &r);
    bool temCursor() const { return m_cursor || m_leitura; }
    int buscar(int quantidade);
    void carregarTudo();
    void fecharCursor();
    void exigirAberto() const;
    void exigirCampo(int i, const QString &nome) const;
    QVariant converterLido(int coluna, const QVariant &v) const;
    QVariant converterGravar(int coluna, const QVariant &v) const;
    QVector<QVariant> executarRetorno(QSqlQuery &q, const QVector<int> &colunas);
    // One write in the current transaction, or in its own when there is none; whatever
    // aposExecutar throws undoes the write.
    void escrever(const QString &sql, const QVariantList &params,
                  const std::function<void(QSqlQuery &)> &aposExecutar = {});
    QVariant valorLookup(int linha, const TCampo &c) const;
    // WHERE condition that finds a stored row (by key, or by all its values); binds into params.
    QString ondeLinha(const QVector<QVariant> &original, QVariantList &params) const;
    void prepararLookups() const;
    QStringList colunasTabela() const;
    void moverPara(int linha);

    QString m_conexao;
    QString m_sql;
    QVariantList m_parametros;
    QString m_tabela;
    QString m_chave;
    bool m_tabelaInteira = false;
    QHash<QString, QString> m_rotulos;
    QVector<bool> m_gravavel;           // column belongs to the table that post writes

    Estado m_estado = Inativo;
    QVector<TCampo> m_campos;
    QVector<TCampo> m_lookups;          // declared lookups, appended to m_campos on open
    QHash<QString, int> m_indice;       // upper-case name -> column
    int m_colunasBanco = 0;             // columns that come from the statement
    QVector<int> m_converter;           // columns needing conversion when read
    QVector<QVector<QVariant>> m_linhas;
    // The rows still to read: the driver's cursor inside a transaction of the program (it sees
    // that transaction's writes), a reading of its own outside one (uLeitura.h).
    std::unique_ptr<QSqlQuery> m_cursor;
    std::unique_ptr<TLeitura> m_leitura;
    int m_atual = -1;
    bool m_eof = true;
    bool m_bof = true;

    // Edit buffer.
    QVector<QVariant> m_buffer;
    QSet<int> m_alterados;
    int m_linhaEditada = -1;

    // Writes made inside a TTransacao, undone in memory if it rolls back, newest first.
    friend class TTransacao;
    struct Desfazer {
        enum Tipo { Inserida, Alterada, Removida } tipo;
        int linha;
        QVector<QVariant> valores; // the row as it was (changed or removed)
    };
    struct Antes {
        Estado estado;
        QVector<QVariant> buffer;
        QSet<int> alterados;
        int linhaEditada;
        int atual;
    };
    void lembrarAntesDeGravar();
    void anotar(Desfazer d);
    void restaurar();
    void esquecer();
    std::unique_ptr<Antes> m_antes;
    QVector<Desfazer> m_desfazer;
    bool m_reabertoNaTransacao = false;

    // Lookup caches: per source and key, the result columns of each key already asked for
    // (empty when not found), read from the database a batch of keys at a time and
    // forgotten when the source changes or this data set reads its rows again.
    struct CacheLookup {
        TDataSet *origem;
        QString chave;
        QStringList colunas;
        QHash<QString, QVector<QVariant>> valores;
    };
    mutable QVector<CacheLookup> m_caches;
    void invalidarCaches();
    QVariant chaveDeLookup(const TCampo &c, const QVariant &k) const;
    void buscarLookup(CacheLookup &cl, const TCampo &c, int linha, const QVariant &chave) const;
    static QVariant converterValor(const TCampo &c, const QVariant &v);
};

// A transaction on one connection: everything posted or executed while it is
// alive belongs to it. Rolled back on destruction unless committed; a rollback also
// puts back the rows and the edit state of every data set that posted or deleted in
// it, so the windows show what the database still holds without refreshing.
class TTransacao
{
public:
    explicit TTransacao(const QString &nomeConexao);
    ~TTransacao();
    void commit();
    void rollback();
    static bool ativa(const QString &nomeConexao);

private:
    QString m_conexao;
    bool m_aberta = false;
};

// A statement prepared once and run many times (a line of a file each, an amount each),
// read straight from its forward-only cursor. Errors are thrown as EBancoErro.
class TPreparada
{
public:
    TPreparada(const QString &nomeConexao, const QString &sql);
    QSqlQuery &executar(const QVariantList &parametros);

private:
    QSqlQuery m_q;
};
