#pragma once
// The print preview of a prepared report: pages drawn on demand at the chosen
// zoom, page navigation, printing, page setup and export to PDF, HTML and CSV.
#include "platform/uRelatorio.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

class TRelatorioPreview : public QDialog
{
    Q_OBJECT
public:
    // `relatorio` prepares the pages again after a page setup; it may be null.
    TRelatorioPreview(relatorio::Relatorio *relatorio, relatorio::Documento documento, QWidget *pai = nullptr);
    ~TRelatorioPreview() override;

    const relatorio::Documento &documento() const { return m_doc; }
    int paginaAtual() const { return m_pagina; }      // 0-based
    int totalPaginas() const { return m_doc.paginas.size(); }
    double zoom() const { return m_zoom; }

    void irParaPagina(int pagina);
    void definirZoom(double zoom);
    // A page as it is shown on screen, at `dpi` dots per inch.
    QImage imagemPagina(int pagina, double dpi) const;

public slots:
    void imprimir();
    void configurarPagina();
    void exportarPDF();
    void exportarHTML();
    void exportarCSV();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void atualizar();
    QString arquivoDestino(const QString &titulo, const QString &extensao, const QString &filtro);
    void exportar(const QString &titulo, const QString &extensao, const QString &filtro,
                  void (*funcao)(const relatorio::Documento &, const QString &));

    relatorio::Relatorio *m_relatorio;
    relatorio::Documento m_doc;
    std::unique_ptr<QPrinter> m_impressora;
    int m_pagina = 0;
    double m_zoom = 1.0;
    QScrollArea *m_rolagem;
    QLabel *m_folha;
    QSpinBox *m_edPagina;
    QLabel *m_lbPaginas;
};
