// Rules every field keeps, driven through the windows that write money and text:
// a typed amount is read one way in every money field, and a text never passes the
// column it is written to.
#include "cashbook/uModuloCaixaEditar.h"
#include "core/uBanco.h"
#include "core/uGlobais.h"
#include "core/uLancadores.h"
#include "dados/uDataSet.h"
#include "helpers/funcaoMoeda.h"
#include "parcelas/uParcelasQuitar.h"
#include "payables/uModuloPagarFornecedor.h"
#include "payables/uModuloPagarPagar.h"
#include "payables/uModuloPagarParcelas.h"
#include "payroll/uModuloFuncionariosPagamentos.h"
#include "payroll/uModuloFuncionariosPagar.h"
#include "platform/uGrade.h"
#include "platform/uModal.h"
#include "receivables/uModuloReceberReceber.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace tqteste;

namespace {

// Seeds two active employees, one supplier and an opening cash row, then opens the shared
// datasets; the opens follow the inserts so that each dataset is opened over the seeded rows.
void prepararBase(BancoTeste &b)
{
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (1, 'GERENTE', 1)");
    b.executar("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_STATUS) VALUES (2, 'MARIA VENDEDORA', 1)");
    b.executar("INSERT INTO FORNECEDORES (FOR_CODIGO, FOR_NOME, FOR_APELIDO) VALUES (1, 'DISTRIBUIDORA ALFA LTDA', 'ALFA')");
    b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_ENTRADA, CAIXA_VATUAL) VALUES ('ABERTURA', 100000, 100000)");
    formBanco->qFornecedores->open();
    formBanco->qFuncionarios->open();
    formBanco->qConfiguracoes->open();
    formBanco->qCaixa->open();
}

// Adds a one-installment payable for supplier 1, due today, with nothing paid, and returns its
// PAG_CODIGO from the RETURNING clause; documento and total bind to the two placeholders in that
// order.
int conta(BancoTeste &b, const char *documento, double total)
{
    return b.escalar("INSERT INTO PAGAR (PAG_CONTA, PAG_PARCELA, PAG_DOCUMENTO, PAG_FORNECEDOR, PAG_DT_EMISSAO, PAG_HR_EMISSAO, "
                     "PAG_DT_VENCIMENTO, PAG_VR_CUSTO, PAG_VR_TOTAL, PAG_VR_PAGO) "
                     "VALUES ('MERCADORIAS', '1/1', ?, 1, CURRENT_DATE, '09:00', CURRENT_DATE, 0, ?, 0) RETURNING PAG_CODIGO",
                     {QString::fromLatin1(documento), total})
        .toInt();
}

// Clicks with the left button at the centre of the widget, which is where QTest::mouseClick aims
// when no position is given.
void clicar(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

// Types as a user would, over what the field shows.
void digitar(QWidget *campo, const QString &texto)
{
    // The field takes focus before any key arrives, as it would from a user.
    campo->setFocus();
    QLineEdit *e = qobject_cast<QLineEdit *>(campo);
    // An editable combo is typed into through its own line edit; a combo that is not editable has
    // no line edit, and since it is no plain text edit either, nothing is typed into it.
    if (auto *c = qobject_cast<QComboBox *>(campo))
        e = c->lineEdit();
    if (e) {
        // Selecting everything first makes the typed keys replace the current text instead of
        // adding to it.
        e->selectAll();
        QTest::keyClicks(e, texto);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(campo)) {
        m->selectAll();
        QTest::keyClicks(m, texto);
    }
}

// Taken before a window runs, so that every cash row with a higher code is one that window wrote;
// the opening row seeded by prepararBase keeps MAX from being null.
qint64 maiorCaixa(BancoTeste &b) { return b.escalar("SELECT MAX(CAIXA_CODIGO) FROM CAIXA").toLongLong(); }

// What one window made of what was typed in one of its fields.
struct Feito {
    QVariant gravado;     // the column written (null: nothing written)
    // The text of every question shown, in the order the messages were seen.
    QStringList perguntas;
    bool recusado = false; // a warning or error was shown and nothing written
};

// The windows that take money or text, each filled as a user fills it; `campo` names the
// field that gets `texto`, the others get plain values.
struct Janelas {
    BancoTeste &b;
    Mensagens &m;

    // Reads the first column of the first row the query returns as what was written and collects
    // the questions. It then clears the messages and the modal handler, so the next window starts
    // with no leftover messages and no filler.
    Feito concluir(const QString &sql, const QVariantList &p = {})
    {
        Feito f;
        const auto l = b.linhas(sql, p);
        // An empty result becomes a null QVariant, which centavos prints as nothing written.
        f.gravado = l.isEmpty() ? QVariant() : l.first().first();
        for (const MensagemVista &v : m.vistas())
            if (v.tipo == mensagem::Tipo::Pergunta)
                f.perguntas << v.texto;
        // A warning, an error, or an information that opens with "ATENÇÃO" counts toward a
        // refusal.
        for (const MensagemVista &v : m.vistas())
            f.recusado = f.recusado || v.tipo == mensagem::Tipo::Aviso || v.tipo == mensagem::Tipo::Erro
                || (v.tipo == mensagem::Tipo::Informacao && v.texto.startsWith(QStringLiteral("ATENÇÃO")));
        // A refusal only stands when no row came back. A warning that is followed by a write still
        // counts as not refused.
        f.recusado = f.recusado && l.isEmpty();
        m.limpar();
        // The handler installed by the caller captures that call's arguments by reference, so it
        // must not outlive the call.
        instalarManipuladorModal({});
        return f;
    }

    // Pay by supplier: amount, payment method, account, document.
    Feito porFornecedor(const QString &campo, const QString &texto, const char *coluna)
    {
        // Each call adds a fresh 5000 bill for supplier 1, so there is always something to pay.
        // Its document "F1" is one of the two that planejar's query leaves out.
        conta(b, "F1", 5000);
        const qint64 antes = maiorCaixa(b);
        // The handler gets the dialog as it is shown, fills it field by field and clicks pay
        // before returning.
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloPagarFornecedor *>(d);
            // The named field gets the text under test and every other field gets a plain default.
            // For example, with campo "ed_documento" the amount still gets "10" and the document
            // gets texto.
            const auto valor = [&](const char *nome, const QString &padrao) {
                return campo == QLatin1String(nome) ? texto : padrao;
            };
            digitar(f->edPagarAgora, valor("edPagarAgora", "10"));
            digitar(f->ed_pagamento, valor("ed_pagamento", "DINHEIRO"));
            digitar(f->edContaLacamento, valor("edContaLacamento", "FORNECEDORES"));
            digitar(f->ed_documento, valor("ed_documento", "NF 1"));
            digitar(f->ed_obs, QStringLiteral("ACERTO"));
            clicar(f->bntPagar);
            return 1;
        });
        TformModuloPagarFornecedor f(sessao(), 1);
        executarModal(&f);
        // Only rows above antes are read, so the opening row and rows from earlier windows in the
        // same base are ignored; the column name is put into the SQL text because it cannot be
        // bound as a parameter.
        return concluir(QStringLiteral("SELECT %1 FROM CAIXA WHERE CAIXA_CODIGO > ?").arg(QString::fromLatin1(coluna)), {antes});
    }

    // Pay one bill: amount, payment method.
    Feito pagarConta(const QString &campo, const QString &texto, const char *coluna)
    {
        const int codigo = conta(b, "P1", 5000);
        const qint64 antes = maiorCaixa(b);
        // The shared payables dataset is closed, pointed at the one new bill, and reopened, so
        // that the window opens on that row.
        formBanco->qPagar->close();
        formBanco->qPagar->setSQL(QStringLiteral("SELECT * FROM PAGAR WHERE PAG_CODIGO = ?"), {codigo});
        formBanco->qPagar->open();
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloPagarPagar *>(d);
            digitar(f->ed_valor_pago, campo == QLatin1String("ed_valor_pago") ? texto : QStringLiteral("10"));
            if (campo == QLatin1String("fpagamento"))
                digitar(f->fpagamento, texto);
            else
                f->fpagamento->setCurrentIndex(0);
            clicar(f->Confirmar);
            return 1;
        });
        TformModuloPagarPagar f(sessao(), formBanco->qPagar);
        f.executar();
        return concluir(QStringLiteral("SELECT %1 FROM CAIXA WHERE CAIXA_CODIGO > ?").arg(QString::fromLatin1(coluna)), {antes});
    }

    // Pay an employee: the salary typed.
    Feito folha(const QString &texto)
    {
        instalarManipuladorModal([&](QDialog *d) -> int {
            // Every dialog other than the paying window is accepted unchanged.
            if (d->objectName() != QLatin1String("formModuloFuncionariosPagar"))
                return 1; // the confirmation and the history once it is paid
            auto *f = qobject_cast<TformModuloFuncionariosPagar *>(d);
            digitar(f->ed_codigo_funcionario, QStringLiteral("2"));
            // Return is pressed on the employee code, as a user would, before the salary is typed.
            QTest::keyClick(f->ed_codigo_funcionario, Qt::Key_Return);
            digitar(f->ed_salario, texto);
            clicar(f->bntConfirmar);
            return 1;
        });
        // The window is opened through the launcher registered under this name, with no parent.
        uLancadores::lancador(QStringLiteral("MenuPagarFuncionarios"))(nullptr, sessao());
        // No filter is applied, so this relies on the payments table holding only what this call
        // wrote; each test builds a fresh base and calls folha once.
        return concluir(QStringLiteral("SELECT FPAG_SALARIO FROM FUNCIONARIOS_PAGAMENTOS"));
    }

    // A manual cash entry: money in, account, document, payment method.
    Feito caixa(const QString &campo, const QString &texto, const char *coluna)
    {
        const qint64 antes = maiorCaixa(b);
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloCaixaEditar *>(d);
            const auto valor = [&](const char *nome, const QString &padrao) {
                return campo == QLatin1String(nome) ? texto : padrao;
            };
            digitar(f->ed_conta, valor("ed_conta", "SUPRIMENTOS"));
            digitar(f->ed_documento, valor("ed_documento", "NF 10"));
            digitar(f->ed_entrada, valor("ed_entrada", "10"));
            digitar(f->ed_pagamento, valor("ed_pagamento", "DINHEIRO"));
            digitar(f->ed_obs, QStringLiteral("REFORCO"));
            clicar(f->bntConfirmar);
            return 1;
        });
        // The manual entry is added over the shared cash dataset, and the rows above antes are
        // read afterwards.
        TformModuloCaixaEditar::adicionar(nullptr, sessao(), formBanco->qCaixa);
        return concluir(QStringLiteral("SELECT %1 FROM CAIXA WHERE CAIXA_CODIGO > ?").arg(QString::fromLatin1(coluna)), {antes});
    }

    // A bill planned in installments and saved: total, account, document.
    Feito planejar(const QString &campo, const QString &texto, const char *coluna)
    {
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = qobject_cast<TformModuloPagarParcelas *>(d);
            const auto valor = [&](const char *nome, const QString &padrao) {
                return campo == QLatin1String(nome) ? texto : padrao;
            };
            digitar(f->ed_conta, valor("ed_conta", "FORNECEDORES"));
            digitar(f->ed_documento, valor("ed_documento", "NF 7"));
            // The supplier code is always the seeded supplier 1, whatever field is under test.
            digitar(f->ed_codigo_fornecedor, QStringLiteral("1"));
            digitar(f->ed_valor_total, valor("ed_valor_total", "10"));
            digitar(f->ed_obs, QStringLiteral("ESTOQUE"));
            // The installments are generated first. Confirm is clicked only when the window has
            // enabled it, so a refused total leaves nothing saved.
            clicar(f->bntAddPagmento);
            if (f->bntConfirmar->isEnabled())
                clicar(f->bntConfirmar);
            // A plan left generated and locked would keep the window open.
            if (f->isVisible())
                f->fechar = true;
            return 1;
        });
        {
            // The window lives in its own block, so it is destroyed before the rows are read.
            TformModuloPagarParcelas f(sessao(), formBanco->qPagar);
            executarModal(&f);
        }
        // Leaves out the F1 and P1 bills that the other windows add to the same base, so only the
        // planned installments are read, and the first of them is taken.
        return concluir(QStringLiteral("SELECT %1 FROM PAGAR WHERE PAG_DOCUMENTO <> 'F1' AND PAG_DOCUMENTO <> 'P1'")
                            .arg(QString::fromLatin1(coluna)));
    }
};

// What of a text an edit shows: the width it has for it, from the style as the edit paints.
QString cortadoNoCampo(QLineEdit *e)
{
    // Builds the style option the edit paints with. The room for text is the contents rectangle
    // minus the text margins and 4 more pixels. For example, with a 200 px contents width, no
    // margins and 197 px of text, 197 > 196 and the result is "name (197 px em 196)"; text that
    // fits gives an empty string.
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = e->rect();
    // Frame width only counts when the edit draws a frame.
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    const int largura = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).width() - e->textMargins().left()
        - e->textMargins().right() - 4;
    const int texto = e->fontMetrics().horizontalAdvance(e->text());
    return texto <= largura ? QString() : QStringLiteral("%1 (%2 px em %3)").arg(e->objectName()).arg(texto).arg(largura);
}

// The cells of a grid whose text is wider than their column (the delegate's margins taken off).
QStringList cortadosNaGrade(QTableView *g)
{
    QStringList r;
    // The margin is twice (focus frame horizontal margin + 1). For example, a metric of 2 gives 6
    // px, so 95 px of text in a 100 px column is reported, because 101 > 100.
    const int margem = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    QAbstractItemModel *m = g->model();
    for (int l = 0; l < m->rowCount(); ++l)
        for (int c = 0; c < m->columnCount(); ++c) {
            // Every cell of the model is checked through its display text and reported under its
            // column header.
            const QString t = m->index(l, c).data().toString();
            if (g->fontMetrics().horizontalAdvance(t) + margem > g->columnWidth(c))
                r << m->headerData(c, Qt::Horizontal).toString() + ": " + t;
        }
    return r;
}

QString centavos(const QVariant &v)
{
    // A null value reads "nada gravado"; anything else is formatted as money, so results compare
    // as text such as "19,00".
    return v.isNull() ? QStringLiteral("nada gravado") : funcaoMoeda::valorParaTexto(TDinheiro::deVariant(v));
}

} // namespace

class TstCampos : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, so no handler leaks into the next one.
    void cleanup() { instalarManipuladorModal({}); }

    // The same typed text is the same amount, or the same refusal before anything is
    // asked, in every money field; a question asked shows the amount it stores.
    void valorLidoIgualEmTodoCampo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("valor"); // empty: refused
        // Each row with an empty valor must be refused by every window. The other rows give the
        // stored amount as valorParaTexto prints it, for example "1.000,50" stored as "1000,50".
        QTest::newRow("expoente") << "1e9" << "";
        QTest::newRow("expoente com virgula") << "1,5E3" << "";
        QTest::newRow("letra no meio") << "1r2" << "";
        QTest::newRow("letras") << "abc" << "";
        QTest::newRow("espaco no meio") << "4 0" << "";
        QTest::newRow("dois sinais") << "--5" << "";
        QTest::newRow("inteiro") << "19" << "19,00";
        QTest::newRow("milhar e centavos") << "1.000,50" << "1000,50";
        QTest::newRow("ponto decimal") << "12.5" << "12,50";
        QTest::newRow("com R$") << "R$ 7,25" << "7,25";
        QTest::newRow("r$ colado") << "r$12" << "12,00";
    }
    // For one row, runs the five windows one after another in a fresh base, typing texto into each
    // one's money field. Each window reads only the rows it wrote itself.
    void valorLidoIgualEmTodoCampo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, valor);
        BancoTeste b;
        prepararBase(b);
        Mensagens m;
        Janelas j{b, m};
        const QVector<std::pair<QString, std::function<Feito()>>> campos{
            {"pagar por fornecedor", [&] { return j.porFornecedor("edPagarAgora", texto, "CAIXA_SAIDA"); }},
            {"pagar conta", [&] { return j.pagarConta("ed_valor_pago", texto, "CAIXA_SAIDA"); }},
            {"pagar funcionário", [&] { return j.folha(texto); }},
            {"lançamento do caixa", [&] { return j.caixa("ed_entrada", texto, "CAIXA_ENTRADA"); }},
            {"planejar conta", [&] { return j.planejar("ed_valor_total", texto, "PAG_VR_TOTAL"); }},
        };
        // Expected and obtained lines are built for all windows and compared once at the end, so a
        // failure lists every window's result together.
        QStringList obtido, esperado;
        for (const auto &[nome, campo] : campos) {
            const Feito f = campo();
            esperado << nome + QStringLiteral(": ") + (valor.isEmpty() ? QStringLiteral("recusado") : valor);
            if (valor.isEmpty()) {
                // For a row that must be refused, a window that asked something or wrote is listed
                // with what it stored and the questions it asked, so the comparison fails with
                // that detail.
                obtido << nome + QStringLiteral(": ")
                        + (f.recusado && f.perguntas.isEmpty() ? QStringLiteral("recusado")
                                                               : centavos(f.gravado) + " " + f.perguntas.join(" / "));
                continue;
            }
            obtido << nome + QStringLiteral(": ") + centavos(f.gravado);
            // Any question asked must show the amount either as valorParaTextoAgrupado formats it
            // or exactly as it is written in the table.
            const QString agrupado = funcaoMoeda::valorParaTextoAgrupado(funcaoMoeda::moedaParaValor(valor));
            for (const QString &p : f.perguntas)
                QVERIFY2(p.contains(agrupado) || p.contains(valor), qPrintable(nome + ": " + p));
        }
        QCOMPARE(obtido, esperado);
    }

    // A text longer than its column is cut to it where it is typed: nothing technical
    // after the question, and a plan is saved, never left generated and locked.
    void textoCabeNaColuna_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<int>("tamanho");
        QTest::newRow("planejar: documento de 14") << "planejar" << "ed_documento" << "PAG_DOCUMENTO" << 10;
        QTest::newRow("planejar: conta") << "planejar" << "ed_conta" << "PAG_CONTA" << 30;
        QTest::newRow("por fornecedor: forma") << "porFornecedor" << "ed_pagamento" << "CAIXA_FPAGAMENTO" << 30;
        QTest::newRow("por fornecedor: conta") << "porFornecedor" << "edContaLacamento" << "CAIXA_CONTA" << 30;
        QTest::newRow("por fornecedor: documento") << "porFornecedor" << "ed_documento" << "CAIXA_DOCUMENTO" << 25;
        QTest::newRow("pagar conta: forma") << "pagarConta" << "fpagamento" << "CAIXA_FPAGAMENTO" << 30;
        QTest::newRow("caixa: conta") << "caixa" << "ed_conta" << "CAIXA_CONTA" << 30;
        QTest::newRow("caixa: forma") << "caixa" << "ed_pagamento" << "CAIXA_FPAGAMENTO" << 30;
        QTest::newRow("caixa: documento") << "caixa" << "ed_documento" << "CAIXA_DOCUMENTO" << 25;
    }
    void textoCabeNaColuna()
    {
        QFETCH(QString, janela);
        QFETCH(QString, campo);
        QFETCH(QString, coluna);
        QFETCH(int, tamanho);
        BancoTeste b;
        prepararBase(b);
        Mensagens m;
        Janelas j{b, m};
        // "NF-2024-000123" is the 14 characters of a payable's document; longer texts repeat it.
        const QString texto = QStringLiteral("NF-2024-000123 ALFA DISTRIBUICAO DE ALIMENTOS").left(tamanho + 4);
        // The byte array keeps the Latin-1 name alive while constData is used in the call below.
        const QByteArray c = coluna.toLatin1();
        const Feito f = janela == QLatin1String("planejar") ? j.planejar(campo, texto, c.constData())
            : janela == QLatin1String("porFornecedor")       ? j.porFornecedor(campo, texto, c.constData())
            : janela == QLatin1String("pagarConta")          ? j.pagarConta(campo, texto, c.constData())
                                                             : j.caixa(campo, texto, c.constData());
        // Trimmed, so any padding of the stored value to the column width does not count.
        QCOMPARE(f.gravado.toString().trimmed(), texto.left(tamanho));
    }

    // What a window shows fits where it is shown: names in the paying windows, amounts in the
    // payment history, whatever the list was reopened by.
    void larguraMostraOTextoInteiro_data()
    {
        QTest::addColumn<QString>("onde");
        QTest::newRow("pagar conta: fornecedor") << "pagar";
        QTest::newRow("receber conta: cliente e vendedor") << "receber";
        QTest::newRow("histórico: ao abrir") << "historico";
        QTest::newRow("histórico: exibir todos") << "bntTodos";
        QTest::newRow("histórico: filtro de datas") << "bntFiltrarDatas";
        QTest::newRow("histórico: comprovante impresso") << "bntImprimirComprovante";
    }
    // For the paying windows, long client, employee and supplier names are seeded. For the
    // history, one payment row is seeded. Any text that does not fit is collected, and the test
    // then also requires that no message was shown.
    void larguraMostraOTextoInteiro()
    {
        QFETCH(QString, onde);
        BancoTeste b;
        prepararBase(b);
        Mensagens m;
        QStringList cortados;
        if (onde == QLatin1String("pagar") || onde == QLatin1String("receber")) {
            b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (1, 'COMERCIO DE ALIMENTOS SAO JOSE LTDA', 1)");
            b.executar("UPDATE FUNCIONARIOS SET FUN_NOME = 'MARIA APARECIDA DOS SANTOS' WHERE FUN_CODIGO = 2");
            b.executar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                       "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO) "
                       "VALUES ('VENDAS A PRAZO', '1/1', 'NF 1', 1, CURRENT_DATE, '09:00', CURRENT_DATE, 1500, 0, 2)");
            formBanco->qClientes->open();
            const int codigo = conta(b, "NF-000123", 1500);
            instalarManipuladorModal([&](QDialog *d) -> int {
                // Only read-only line edits are measured, and each one is inspected before the
                // handler returns 0.
                for (QLineEdit *e : d->findChildren<QLineEdit *>())
                    if (e->isReadOnly() && !cortadoNoCampo(e).isEmpty())
                        cortados << cortadoNoCampo(e) + ": " + e->text();
                return 0;
            });
            if (onde == QLatin1String("pagar")) {
                formBanco->qPagar->setSQL(QStringLiteral("SELECT * FROM PAGAR WHERE PAG_CODIGO = ?"), {codigo});
                formBanco->qPagar->open();
                TformModuloPagarPagar f(sessao(), formBanco->qPagar);
                f.executar();
            } else {
                formBanco->qReceber->setSQL(QStringLiteral("SELECT * FROM RECEBER"));
                formBanco->qReceber->open();
                TformModuloReceberReceber f(sessao(), formBanco->qReceber);
                f.executar();
            }
        } else {
            // One payment whose cost has cents, so the history grid has amounts of several widths
            // to show.
            b.executar("INSERT INTO FUNCIONARIOS_PAGAMENTOS (FPAG_FUNCIONARIO, FPAG_DATA_PAG, FPAG_HORA_PAG, FPAG_DT_INICIAL, "
                       "FPAG_DT_FINAL, FPAG_SALARIO, FPAG_COMISSAO, FPAG_CUSTO) "
                       "VALUES (2, CURRENT_DATE, '10:00', CURRENT_DATE, CURRENT_DATE, 1500, 230, 1234.56)");
            b.pasta().copiarDesenhos();
            instalarManipuladorModal([&](QDialog *d) -> int {
                auto *f = qobject_cast<TformModuloFuncionariosPagamentos *>(d);
                if (!f)
                    return 0; // the voucher's preview
                // The button is found by the object name given in the data row, for example
                // "bntTodos", and the grid is measured only after that click.
                if (onde != QLatin1String("historico"))
                    clicar(f->findChild<QPushButton *>(onde));
                cortados = cortadosNaGrade(f->ExibeDados);
                return 0;
            });
            TformModuloFuncionariosPagamentos::abrir(nullptr, sessao());
        }
        // Failure lists each cut field or cell with its text.
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(" | ")));
        QVERIFY2(m.textos().isEmpty(), qPrintable(m.textos().join(" | ")));
    }

    // From the confirmation on, the paying windows show only this operation's amounts, behind
    // "Operação concluída com sucesso!" too, though the day's cash book holds other rows.
    void telaMostraSoEstaOperacao_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::newRow("pagar conta") << "pagar";
        QTest::newRow("receber conta") << "receber";
    }
    void telaMostraSoEstaOperacao()
    {
        QFETCH(QString, janela);
        BancoTeste b;
        prepararBase(b);
        // Another of today's cash rows, with 999.99 in and out, so a window that showed the day's
        // totals would show amounts other than this operation's.
        b.executar("INSERT INTO CAIXA (CAIXA_CONTA, CAIXA_DATA, CAIXA_ENTRADA, CAIXA_SAIDA, CAIXA_VATUAL) "
                   "VALUES ('OUTRA', CURRENT_DATE, 999.99, 999.99, 100000)");
        Mensagens m;
        QStringList vistos;
        instalarManipuladorModal([&](QDialog *d) -> int {
            auto *f = static_cast<TParcelasQuitar *>(d);
            digitar(f->ed_valor, QStringLiteral("80"));
            digitar(f->ed_juros, QStringLiteral("1"));
            f->fpagamento->setCurrentIndex(0);
            // Once the edits are filled, any later change made while the dialog is visible is
            // recorded, so texts the window sets after confirming are checked too.
            for (QLineEdit *e : {f->ed_valor, f->ed_juros})
                connect(e, &QLineEdit::textChanged, d, [&vistos, e, d] {
                    if (d->isVisible())
                        vistos << e->objectName() + QStringLiteral(" ") + e->text();
                });
            clicar(f->Confirmar);
            return 1;
        });
        if (janela == QLatin1String("pagar")) {
            formBanco->qPagar->setSQL(QStringLiteral("SELECT * FROM PAGAR WHERE PAG_CODIGO = ?"), {conta(b, "P1", 80)});
            formBanco->qPagar->open();
            TformModuloPagarPagar f(sessao(), formBanco->qPagar);
            f.executar();
        } else {
            b.executar("INSERT INTO CLIENTES (CLI_CODIGO, CLI_NOME, CLI_STATUS) VALUES (1, 'ANA', 1)");
            b.executar("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_CLIENTE, REC_DT_EMISSAO, REC_HR_EMISSAO, "
                       "REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO) "
                       "VALUES ('VENDAS', '1/1', 1, CURRENT_DATE, '09:00', CURRENT_DATE, 80, 0)");
            formBanco->qClientes->open();
            formBanco->qReceber->setSQL(QStringLiteral("SELECT * FROM RECEBER"));
            formBanco->qReceber->open();
            TformModuloReceberReceber f(sessao(), formBanco->qReceber);
            f.executar();
        }
        QVERIFY2(m.textos().contains(QStringLiteral("Operação concluída com sucesso!")), qPrintable(m.textos().join(" | ")));
        for (const QString &v : std::as_const(vistos))
            QVERIFY2(v.endsWith(QStringLiteral(" 80,00")) || v.endsWith(QStringLiteral(" 1,00")), qPrintable(vistos.join(" | ")));
    }

    // The lengths the fields take are the database's own.
    void tamanhosSaoOsDoBanco()
    {
        BancoTeste b;
        // Reads, from the Firebird system tables, each column of a user table that has a character
        // length, together with that length.
        const auto colunas = b.linhas(
            "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME), f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf "
            "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
            "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND f.RDB$CHARACTER_LENGTH IS NOT NULL");
        // Guards against the query finding nothing, which would make the loop check nothing.
        QVERIFY(colunas.size() > 20);
        int registradas = 0;
        for (const QVariantList &c : colunas) {
            // Only columns the dataset layer registers as text or fixed text are compared; the
            // rest are skipped.
            const TCampo *r = TDataSet::campoRegistrado(c[0].toString(), c[1].toString());
            if (!r || (r->tipo != TTipoCampo::Texto && r->tipo != TTipoCampo::TextoFixo))
                continue;
            const int t = r->tamanho;
            ++registradas;
            QVERIFY2(t == c[2].toInt(), qPrintable(c[0].toString() + "." + c[1].toString()));
        }
        // At least 21 registered columns must have been compared, so the test cannot pass by
        // skipping everything.
        QVERIFY(registradas > 20);
    }
};

int main(int argc, char **argv)
{
    // A QApplication is needed because the tests create and paint widgets.
    QApplication app(argc, argv);
    TstCampos t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_campos.moc"
