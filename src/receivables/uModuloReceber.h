#pragma once
// The receivables browser: the installment browser over RECEBER, with the
// client, the seller's commission and the documents printed for the list.
#include "core/uImpressao.h"
#include "parcelas/uParcelasNavegador.h"

class TformModuloReceber : public TParcelasNavegador
{
    Q_OBJECT
public:
    explicit TformModuloReceber(const TSessao &sessao, QWidget *pai = nullptr);

    QCheckBox *&checaReceber = checaAberta;
    QCheckBox *&checaRecebidas = checaQuitada;
    QLineEdit *&ed_cliente_nome = ed_contraparte_nome;
    QLabel *&PesquisarCliente = PesquisarContraparte;
    QPushButton *&bntReceber = bntQuitar;
    QPushButton *bntDocumentos;
    QMenu *PopPagamento;

protected:
    TParcelasEditar *criarEditor() override;
    QDialog *criarPlanejamento() override;
    void quitarSelecionada() override;
    void preencherNovo(TDataSet *ds) override;
    void listaSimplificada() override;

private:
    void documentoTodos(uImpressao::Relatorio d);
    void documentoSelecionado(uImpressao::Relatorio d);
    // The list narrowed to the selected installment.
    void mostrarSoASelecionada();
};
