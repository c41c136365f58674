#pragma once
// A read-only grid on a data source: whole-row selection kept in step with the
// dataset's current row, column widths and centred titles from a table, row
// colours from the window, and the selected row painted in the program's blue.
// No column is narrower than its title, nor than the texts of the rows it has shown.
#include <QHash>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <functional>

class TDataSource;

// A grid header that remembers the size of each label it measured: the view asks for
// the sizes of every label whenever rows arrive or the model resets, and the labels
// (titles, row numbers) repeat. Measured again after a change of font or style.
class TCabecalho : public QHeaderView
{
public:
    explicit TCabecalho(Qt::Orientation o, QWidget *pai = nullptr);
    // Both headers of a table view, set up as the view's own.
    static void instalar(QTableView *grade);

protected:
    QSize sectionSizeFromContents(int secao) const override;
    void changeEvent(QEvent *e) override;

private:
    mutable QHash<QString, QSize> m_tamanhos;
};

class TGrade : public QTableView
{
    Q_OBJECT
public:
    struct Coluna {
        const char *campo;
        int largura;
        bool centralizado = false;
        const char *titulo = nullptr; // replaces the column label when set
    };

    explicit TGrade(QWidget *pai = nullptr);
    void setFonte(TDataSource *ds, const QVector<Coluna> &colunas = {});
    TDataSource *fonte() const { return m_ds; }
    // Widths that fit the texts of the rows fetched so far.
    void ajustarColunas();
    // The narrowest width that shows a column's whole title: the header's own
    // measure, in its font made bold (as a selected row draws every title)
    // plus the style's margins.
    static int larguraTitulo(const QTableView *grade, int coluna);

private:
    void sincronizarSelecao(int linha);
    // Widens (never narrows) the columns whose cells in these rows would be cut.
    void alargarParaConteudo(int primeira, int ultima);

    TDataSource *m_ds = nullptr;
    bool m_sincronizando = false;
};
