#pragma once
// The receivables browser: the installment browser over RECEBER, with the
// client, the seller's commission and the documents printed for the list.
#include "parcelas/uParcelasNavegador.h"

#include <functional>

class TformModuloReceber : public TParcelasNavegador
{
    Q_OBJECT
public:
    explicit TformModuloReceber(QWidget *pai = nullptr);

    QCheckBox *&checaReceber = checaAberta;
    QCheckBox *&checaRecebidas = checaQuitada;
    QLineEdit *&ed_cliente_nome = ed_contraparte_nome;
    QLabel *&PesquisarCliente = PesquisarContraparte;
    QPushButton *&bntReceber = bntQuitar;
    QPushButton *bntDocumentos;
    QMenu *PopPagamento;

    // Printing entry points, filled in by the reports module.
    enum class Documento { Duplicata, Carne, Promissoria };
    static std::function<void(Documento, QWidget *)> &imprimirDocumento();
    static std::function<void(QWidget *)> &imprimirLista();

protected:
    TParcelasEditar *criarEditor() override;
    QDialog *criarPlanejamento() override;
    void quitarSelecionada() override;
    void preencherNovo(TDataSet *ds) override;
    void listaSimplificada() override;

private:
    void documentoTodos(Documento d);
    void documentoSelecionado(Documento d);
};
