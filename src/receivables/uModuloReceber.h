#pragma once
// The receivables browser: installments listed by status, period, document,
// account and client, and the way into planning, editing, receiving and deleting.
#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TGrade;

class TformModuloReceber : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloReceber(QWidget *pai = nullptr);

    QString campo_filtro;
    QString exibe_filtro;

    QCheckBox *checaTodas, *checaReceber, *checaRecebidas, *ChecaAtrasadas, *checaVenceHoje, *checaEmDias;
    QDateEdit *datainicial, *datafinal;
    QPushButton *bntFiltrarDatas, *bntFiltrarEmissao, *bntPesquisaNumero;
    QLineEdit *ed_documento, *ed_cliente_nome;
    QComboBox *ed_conta;
    QLabel *PesquisarConta, *PesquisarCliente, *exibindo;
    QLineEdit *Atrasadas, *Em_Dias, *Recebidas;
    TGrade *ExibeDados;
    QPushButton *bntReceber, *bntAdicionar, *bntEditar, *bntApagar, *bntDocumentos, *bntTodos, *Button5, *bntOpcoesFiltro;
    QMenu *PopAdicionar, *PopPagamento, *PopRelatorios;

    // Status statements of the check boxes and of the initial-list setting.
    static QString sqlStatus(const QString &valor);

    void bntOpcoesFiltroClick();
    void bntFiltrarDatasClick();
    void bntFiltrarEmissaoClick();
    void bntPesquisaNumeroClick();
    void PesquisarContaClick();
    void PesquisarClienteClick();
    void bntTodosClick();
    void bntReceberClick();
    void adicionarUmLancamento();
    void adicionarParcelas();
    void bntEditarClick();
    void bntApagarClick();

    // Printing entry points, filled in by the reports module.
    enum class Documento { Duplicata, Carne, Promissoria };
    static std::function<void(Documento, QWidget *)> &imprimirDocumento();
    static std::function<void(QWidget *)> &imprimirLista();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // Reloads qReceber; when nothing came back and a field is given, focuses it and shows the no-results message.
    bool recarregar(const QString &sql, const QVariantList &params, QWidget *foco);
    void statusClicado(QCheckBox *caixa, bool marcada);
    void filtrarDatas(const QString &coluna, const QString &texto);
    void documentoTodos(Documento d);
    void documentoSelecionado(Documento d);
    bool semLinhas();
    bool m_mostrado = false;
    bool m_mudandoCaixas = false;
};
