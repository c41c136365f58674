#pragma once
// The payables browser: the installment browser over PAGAR, with the supplier
// in place of the client and no documents to print.
#include "parcelas/uParcelasNavegador.h"

class TformModuloPagar : public TParcelasNavegador
{
    Q_OBJECT
public:
    explicit TformModuloPagar(const TSessao &sessao, QWidget *pai = nullptr);

    QCheckBox *&checaPagar = checaAberta;
    QCheckBox *&checaPagas = checaQuitada;
    QLineEdit *&ed_fornecedor_nome = ed_contraparte_nome;
    QLabel *&PesquisarFornecedor = PesquisarContraparte;
    QPushButton *&bntPagar = bntQuitar;

protected:
    TParcelasEditar *criarEditor() override;
    QDialog *criarPlanejamento() override;
    void quitarSelecionada() override;
    void listaSimplificada() override;
};
