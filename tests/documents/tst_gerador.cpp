// The booklet generator: the PIX payload, the 0,05 rounding and due dates, and
// the real windows (booklet, receipt, change calculator) driven through their
// controls, with the printed pages read back by pdftotext and their QR codes by zbarimg.
#include "core/uBanco.h"
#include "core/uConfiguracoes.h"
#include "core/uLancadores.h"
#include "documents/uGeradorCarnes.h"
#include "documents/uModuloCalcularTroco.h"
#include "documents/uModuloRecibo.h"
#include "documents/uModuloRelatorios.h"
#include "documents/uPix.h"
#include "documents/uProgramaGerador.h"
#include "helpers/funcaoPix.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"
#include "platform/uRelatorioPreview.h"
#include "support/uBancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace tqteste;

namespace {

QString rodar(const QString &programa, const QStringList &args, bool *ok = nullptr)
{
    QProcess p;
    p.start(programa, args);
    const bool terminou = p.waitForFinished(120000);
    if (ok)
        *ok = terminou && p.exitStatus() == QProcess::NormalExit;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textoPdf(const QString &pdf) { return rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}); }

// Every QR code of every page, as zbarimg reads it from the rendered PDF.
QStringList codigosQR(const QString &pdf)
{
    QTemporaryDir dir;
    bool ok = false;
    rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf,
                                       dir.filePath(QStringLiteral("p"))}, &ok);
    QStringList codigos;
    const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &png : pngs) {
        const QString saida = rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                                 QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"),
                                                                 dir.filePath(png)});
        for (const QString &l : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            codigos.append(l);
    }
    return codigos;
}

// TLV fields of a payload (top level), and whether its CRC checks.
QMap<QString, QString> campos(const QString &payload, bool *crcOk = nullptr)
{
    QMap<QString, QString> m;
    int i = 0;
    while (i + 4 <= payload.size()) {
        const QString id = payload.mid(i, 2);
        const int n = payload.mid(i + 2, 2).toInt();
        m.insert(id, payload.mid(i + 4, n));
        i += 4 + n;
    }
    if (crcOk)
        *crcOk = payload.size() > 4 && funcaoPix::crc16(payload.left(payload.size() - 4).toUtf8()) == payload.right(4);
    return m;
}

QString semEspacos(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

struct Cenario {
    BancoTeste b;
    Mensagens m;
    QTemporaryDir saida;
    QStringList pdfs;
    // Acts on each modal window by type; previews are written to PDF and closed.
    QHash<QString, std::function<void(QDialog *)>> acoes;

    Cenario()
    {
        b.pasta().copiarDesenhos();
        b.executar(QStringLiteral("INSERT INTO EMPRESA (EMP_NOME, EMP_APELIDO, EMP_DOC_FIN, EMP_TELEFONE, EMP_LOGADOURO, "
                                  "EMP_NUMERO, EMP_BAIRRO, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_PAIS) VALUES (?,?,?,?,?,?,?,?,?,?,'BRASIL')"),
                   {QStringLiteral("COMERCIAL PINHEIRO LTDA"), QStringLiteral("Casa Pinheiro Açaí"),
                    QStringLiteral("11.222.333/0001-81"), QStringLiteral("11987654321"), QStringLiteral("RUA DAS FLORES"),
                    QStringLiteral("120"), QStringLiteral("CENTRO"), QStringLiteral("01234-000"),
                    QStringLiteral("SÃO PAULO"), QStringLiteral("SP")});
        b.executar(QStringLiteral("INSERT INTO CLIENTES (CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO, CLI_NUMERO, CLI_BAIRRO, "
                                  "CLI_CEP, CLI_CIDADE, CLI_ESTADO, CLI_STATUS) VALUES (?,?,?,?,?,?,?,?,1)"),
                   {QStringLiteral("MARIA DA SILVA"), QStringLiteral("123.456.789-09"), QStringLiteral("AV. BRASIL"),
                    QStringLiteral("45"), QStringLiteral("JARDIM"), QStringLiteral("04567-000"), QStringLiteral("SANTOS"),
                    QStringLiteral("SP")});
        instalarManipuladorModal([this](QDialog *d) {
            if (auto *pv = qobject_cast<TRelatorioPreview *>(d)) {
                pdfs.append(saida.filePath(QStringLiteral("doc%1.pdf").arg(pdfs.size() + 1)));
                relatorio::exportarPDF(pv->documento(), pdfs.last());
                return 0;
            }
            const auto acao = acoes.value(QString::fromLatin1(d->metaObject()->className()));
            if (acao)
                acao(d);
            return 0;
        });
    }
    ~Cenario() { instalarManipuladorModal({}); }

    void pix(const QString &chave, const QString &cidade)
    {
        uConfiguracoes::consultar(uPix::chaveConfigChave);   // opens the settings
        uConfiguracoes::gravar(chave, uPix::chaveConfigChave);
        uConfiguracoes::gravar(cidade, uPix::chaveConfigCidade);
    }
    // The generator as the main window opens it, with `acao` run on it.
    void gerador(std::function<void(TformProgramaGerador *)> acao)
    {
        acoes.insert(QStringLiteral("TformProgramaGerador"), [acao](QDialog *d) {
            acao(static_cast<TformProgramaGerador *>(d));
        });
        QVERIFY(uLancadores::registrado(QStringLiteral("MenuGerador")));
        uLancadores::lancador(QStringLiteral("MenuGerador"))(nullptr);
    }
    QVector<QVariantList> dados(const QString &sql)
    {
        QVector<QVariantList> r;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura"));
        db.setDatabaseName(b.pasta().caminho() + QStringLiteral("gerador_dados.db3"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(sql);
            while (q.next()) {
                QVariantList l;
                for (int i = 0; i < q.record().count(); ++i)
                    l.append(q.value(i));
                r.append(l);
            }
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
        return r;
    }
};

void digitar(QWidget *campo, const QString &texto)
{
    campo->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(campo)) {
        l->selectAll();
        QTest::keyClick(l, Qt::Key_Backspace);
    } else if (auto *c = qobject_cast<QComboBox *>(campo)) {
        c->lineEdit()->selectAll();
        QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
    }
    QTest::keyClicks(campo, texto);
}

template <typename T> T *achar(QWidget *w, const char *nome)
{
    T *c = w->findChild<T *>(QLatin1String(nome));
    if (!c)
        qWarning("controle %s não encontrado", nome);
    return c;
}

// The booklet window filled with a payer and a plan; `antes` may change anything before confirming.
void preencherCarne(QDialog *d, const QString &nome, const QString &parcelas, const QString &total, const QDate &venc,
                    int intervalo = 4)
{
    digitar(achar<QComboBox>(d, "ed_nome"), nome);
    digitar(achar<QLineEdit>(d, "ed_documento"), QStringLiteral("NF 1234"));
    digitar(achar<QLineEdit>(d, "ed_parcelas"), parcelas);
    digitar(achar<QLineEdit>(d, "ed_valor_total"), total);
    achar<QDateEdit>(d, "vencimento")->setDate(venc);
    QTest::mouseClick(d->findChild<QRadioButton *>(QStringLiteral("Intervalo_%1").arg(intervalo)), Qt::LeftButton);
}

} // namespace

class TstGerador : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *p : {"pdftotext", "pdftoppm", "zbarimg"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(p)).isEmpty(), p);
    }

    void payloadDoManual()
    {
        funcaoPix::Cobranca c;
        c.chave = QStringLiteral("123e4567-e12b-12d1-a456-426655440000");
        c.nome = QStringLiteral("Fulano de Tal");
        c.cidade = QStringLiteral("BRASILIA");
        QCOMPARE(funcaoPix::payload(c),
                 QStringLiteral("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
                                "5913Fulano de Tal6008BRASILIA62070503***63041D3D"));
        c.chave.clear();
        QCOMPARE(funcaoPix::payload(c), QString());
    }

    void payloadCampos_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("parcela");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("f59");
        QTest::addColumn<QString>("f60");
        QTest::addColumn<QString>("f54");
        QTest::addColumn<QString>("f62");
        QTest::newRow("acentos") << "Padaria São João Ltda" << "Ribeirão Preto" << "NF-77" << "2/3" << 33.35
                                 << "Padaria Sao Joao Ltda" << "Ribeirao Preto" << "33.35" << "0506NF7723";
        QTest::newRow("nomes longos cortados")
            << "Comercial de Alimentos Irmãos Figueiredo" << "São José do Rio Preto" << "" << "" << 1234.5
            << "Comercial de Alimentos Ir" << "Sao Jose do Rio" << "1234.50" << "0503***";
        QTest::newRow("centavos e id longo") << "Loja" << "Natal" << "PEDIDO-2025-000123456789" << "10/12" << 0.07
                                             << "Loja" << "Natal" << "0.07" << "0525PEDIDO2025000123456789101";
        QTest::newRow("sem valor") << "Loja" << "Natal" << "A" << "1/1" << 0.0 << "Loja" << "Natal" << "" << "0503A11";
    }
    void payloadCampos()
    {
        QFETCH(QString, nome);
        QFETCH(QString, cidade);
        QFETCH(QString, documento);
        QFETCH(QString, parcela);
        QFETCH(double, valor);
        funcaoPix::Cobranca r;
        r.chave = QStringLiteral("+5511987654321");
        r.nome = nome;
        r.cidade = cidade;
        const QString p = funcaoPix::payload(uPix::cobranca(r, documento, parcela, valor));
        bool crc = false;
        const auto f = campos(p, &crc);
        QVERIFY2(crc, qPrintable(p));
        QCOMPARE(f.value("00"), QStringLiteral("01"));
        QCOMPARE(f.value("26"), QStringLiteral("0014br.gov.bcb.pix0114+5511987654321"));
        QCOMPARE(f.value("52"), QStringLiteral("0000"));
        QCOMPARE(f.value("53"), QStringLiteral("986"));
        QCOMPARE(f.value("58"), QStringLiteral("BR"));
        QTEST(f.value("59"), "f59");
        QTEST(f.value("60"), "f60");
        QTEST(f.value("54"), "f54");
        QTEST(f.value("62"), "f62");
        QVERIFY(p.contains(QStringLiteral("6304")));
    }

    void arredondamento_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("10,11 desce") << 10.11 << 10.10;
        QTest::newRow("10,12 sobe (em centavos inteiros)") << 10.12 << 10.15;
        QTest::newRow("10,13") << 10.13 << 10.15;
        QTest::newRow("10,14") << 10.14 << 10.15;
        QTest::newRow("10,17") << 10.17 << 10.20;
        QTest::newRow("37,50 fica") << 37.50 << 37.50;
        QTest::newRow("100/3") << 100.0 / 3 << 33.35;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("negativo") << -5.12 << -5.12;
    }
    void arredondamento()
    {
        QFETCH(double, valor);
        QFETCH(double, esperado);
        QCOMPARE(TformProgramaGerador::Round_05(valor), esperado);
        if (valor > 0)
            QCOMPARE(TformProgramaGerador::arredondar05(TformProgramaGerador::centavosDe(valor)), std::llround(esperado * 100));
    }

    void vencimentos_data()
    {
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<QList<QDate>>("esperado");
        QTest::newRow("mensal fim de mês") << QDate(2025, 1, 31) << 4
                                           << QList<QDate>{{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 31}};
        QTest::newRow("semanal") << QDate(2025, 3, 1) << 6 << QList<QDate>{{2025, 3, 1}, {2025, 3, 8}, {2025, 3, 15}};
        QTest::newRow("quinzenal") << QDate(2025, 3, 1) << 5 << QList<QDate>{{2025, 3, 1}, {2025, 3, 15}, {2025, 3, 29}};
        QTest::newRow("anual bissexto") << QDate(2024, 2, 29) << 0 << QList<QDate>{{2024, 2, 29}, {2025, 2, 28}};
        QTest::newRow("trimestral") << QDate(2025, 11, 30) << 2 << QList<QDate>{{2025, 11, 30}, {2026, 2, 28}, {2026, 5, 30}};
    }
    void vencimentos()
    {
        QFETCH(QDate, primeiro);
        QFETCH(int, intervalo);
        QFETCH(QList<QDate>, esperado);
        for (int i = 0; i < esperado.size(); ++i)
            QCOMPARE(TformGeradorCarnes::vencimentoParcela(primeiro, intervalo, i + 1), esperado.at(i));
    }

    // The whole path: menu item, generator, booklet window, preview; the PDF reads as a
    // carnê and every QR code on it decodes to that installment's payload.
    void carneImpressoComPixQueDecodifica()
    {
        Cenario c;
        c.pix(QStringLiteral("financeiro@casapinheiro.com.br"), QString());
        QString previa;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("maria da silva"), QStringLiteral("3"), QStringLiteral("100"), QDate(2025, 1, 31));
            previa = achar<QLineEdit>(d, "ed_valor_parcela")->text();
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QCOMPARE(c.m.vistas().size(), 0);
        QCOMPARE(previa, QStringLiteral("R$ 33,35"));
        QCOMPARE(c.pdfs.size(), 1);

        const auto linhas = c.dados(QStringLiteral("SELECT REC_PARCELA, REC_DOCUMENTO, REC_DT_VENCIMENTO, REC_VR_TOTAL, "
                                                     "REC_OBS, REC_CONTA FROM RECEBER ORDER BY REC_CODIGO"));
        QCOMPARE(linhas.size(), 3);
        const QStringList datas = {"2025-01-31", "2025-02-28", "2025-03-31"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(linhas[i][0].toString(), QStringLiteral("%1/3").arg(i + 1));
            QCOMPARE(linhas[i][2].toString(), datas.at(i));
            QCOMPARE(linhas[i][3].toDouble(), 33.35);
            QCOMPARE(linhas[i][4].toString(), QStringLiteral("trinta e três reais e trinta e cinco centavos"));
            QCOMPARE(linhas[i][5].toString().trimmed(), QStringLiteral("COMPRA PARCELADA"));
        }

        const QString t = textoPdf(c.pdfs.first());
        for (const QString &e : {QStringLiteral("CARNÊ DE PAGAMENTO"), QStringLiteral("MARIA DA SILVA"),
                                 QStringLiteral("123.456.789-09"), QStringLiteral("AV. BRASIL, 45"),
                                 QStringLiteral("COMERCIAL PINHEIRO LTDA"), QStringLiteral("11.222.333/0001-81"),
                                 QStringLiteral("trinta e três reais e trinta e cinco centavos"), QStringLiteral("31/01/2025"),
                                 QStringLiteral("28/02/2025"), QStringLiteral("31/03/2025"), QStringLiteral("R$ 33,35"),
                                 QStringLiteral("Pague com PIX"), QStringLiteral("Pagável no estabelecimento"),
                                 QStringLiteral("Assinatura do recebedor"), QStringLiteral("Emissão: ")
                                     + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))})
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));

        // The payload of each installment: trade name and the company's city without accents.
        QStringList esperados;
        for (int i = 1; i <= 3; ++i) {
            funcaoPix::Cobranca r;
            r.chave = QStringLiteral("financeiro@casapinheiro.com.br");
            r.nome = QStringLiteral("Casa Pinheiro Acai");
            r.cidade = QStringLiteral("SAO PAULO");
            esperados.append(funcaoPix::payload(uPix::cobranca(r, QStringLiteral("NF 1234"), QStringLiteral("%1/3").arg(i), 33.35)));
        }
        QCOMPARE(campos(esperados.first()).value("62"), QStringLiteral("0508NF123413"));
        QStringList lidos = codigosQR(c.pdfs.first());
        lidos.sort();
        QStringList ordenados = esperados;
        ordenados.sort();
        QCOMPARE(lidos, ordenados);
        for (const QString &p : lidos) {
            bool crc = false;
            campos(p, &crc);
            QVERIFY(crc);
            // Its "copia e cola" text is printed under the code.
            QVERIFY2(semEspacos(t).contains(semEspacos(p)), qPrintable(p));
        }
    }

    // Without a PIX key nothing of PIX is printed; the promissory note and the trade bill
    // carry the guarantors and the IE of their models.
    void modelosSemPix_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("Promissória") << 1 << QStringList{"NOTA PROMISSÓRIA", "JOSE AVALISTA 111.444.777-35", "EMITENTE",
                                                         "PAGÁVEL EM", "SÃO PAULO/SP", "ASSINATURA DO EMITENTE",
                                                         "setenta e cinco reais", "10 de maio de 2025", "10 de junho de 2025"};
        QTest::newRow("Duplicata") << 2 << QStringList{"DUPLICATA", "IE:", "ISENTO", "Assinatura do sacado",
                                                       "setenta e cinco reais", "10/05/2025", "10/06/2025"};
    }
    void modelosSemPix()
    {
        QFETCH(int, modelo);
        QFETCH(QStringList, esperado);
        Cenario c;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            auto *m = achar<QComboBox>(d, "ed_modelo");
            m->setCurrentIndex(modelo);
            QCOMPARE(achar<QLineEdit>(d, "ed_av1")->isVisibleTo(d), modelo == 1);
            QCOMPARE(achar<QLineEdit>(d, "ed_av2")->isVisibleTo(d), modelo == 1);
            QCOMPARE(achar<QLineEdit>(d, "ed_id")->isVisibleTo(d), modelo == 2);
            if (modelo == 1)
                digitar(achar<QLineEdit>(d, "ed_av1"), QStringLiteral("jose avalista 111.444.777-35"));
            else
                digitar(achar<QLineEdit>(d, "ed_id"), QStringLiteral("ISENTO"));
            preencherCarne(d, QStringLiteral("JOAO PEREIRA"), QStringLiteral("2"), QStringLiteral("150"), QDate(2025, 5, 10));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QCOMPARE(c.pdfs.size(), 1);
        const QString t = textoPdf(c.pdfs.first());
        for (const QString &e : esperado)
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));
        QVERIFY(!t.contains(QStringLiteral("Pague com PIX")));
        QVERIFY(!t.contains(QStringLiteral("br.gov.bcb.pix")));
        QVERIFY(codigosQR(c.pdfs.first()).isEmpty());
        // The model is remembered for the next opening.
        QCOMPARE(TformProgramaGerador::lerEscolha(QStringLiteral("Carnes"), QStringLiteral("modelo_selecionado"), -1), modelo);
    }

    // The label "Estado" lists the codes; the interval clicked is remembered at once.
    void estadosEIntervaloLembrado()
    {
        Cenario c;
        QStringList marcados;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            for (int i = 0; i < 7; ++i)
                if (d->findChild<QRadioButton *>(QStringLiteral("Intervalo_%1").arg(i))->isChecked())
                    marcados.append(QString::number(i));
            QTest::mouseClick(achar<QLabel>(d, "lb_estado"), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QRadioButton *>(QStringLiteral("Intervalo_6")), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) {
            QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton);
            QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton);
        });
        QCOMPARE(marcados, (QStringList{"4", "6"}));
        QCOMPARE(c.m.vistas().size(), 2);
        QCOMPARE(c.m.vistas().first().tipo, mensagem::Tipo::Simples);
        const QStringList linhas = c.m.vistas().first().texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), 27);
        QCOMPARE(linhas.first(), QStringLiteral("AC=Acre"));
        QCOMPARE(linhas.at(25), QStringLiteral("SE=Sergipe"));
    }

    // Refusals leave the last booklet as it was; 120 installments are accepted.
    void confirmacaoRecusada_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("parcelas");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem nome") << "" << "3" << "100" << "Informe o nome.";
        QTest::newRow("sem parcelas") << "ANA" << "0" << "100" << "Informe a quantidade de parcelas!";
        QTest::newRow("sem total") << "ANA" << "3" << "0" << "Informe o valor total!";
        QTest::newRow("121 parcelas") << "ANA" << "121" << "100"
                                      << "Desculpe, mas 120 parcelas já dá 10 anos.\n\nTenho certeza que você não precisa mais que isso!";
        QTest::newRow("total ilegível") << "ANA" << "3" << "-" << "\"-\" não é um valor válido.";
    }
    void confirmacaoRecusada()
    {
        QFETCH(QString, nome);
        QFETCH(QString, parcelas);
        QFETCH(QString, total);
        QFETCH(QString, mensagem);
        Cenario c;
        bool primeiro = true;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            if (primeiro) {
                preencherCarne(d, QStringLiteral("ANA"), QStringLiteral("2"), QStringLiteral("50"), QDate(2025, 5, 10));
                QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
                primeiro = false;
            }
            c.m.limpar();
            preencherCarne(d, nome, parcelas, total, QDate(2025, 5, 10));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
            QCOMPARE(achar<QPushButton>(d, "bntConfirmar")->text(), QStringLiteral("CONFIRMAR E IMPRIMIR"));
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QCOMPARE(c.m.textos(), QStringList{mensagem});
        QCOMPARE(c.pdfs.size(), 1);
        QCOMPARE(c.dados(QStringLiteral("SELECT COUNT(*) FROM RECEBER")).first().first().toInt(), 2);
    }

    void centoEVinteParcelasAceitas()
    {
        Cenario c;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("ANA"), QStringLiteral("120"), QStringLiteral("1200"), QDate(2025, 1, 10));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QVERIFY(c.m.vistas().isEmpty());
        const auto r = c.dados(QStringLiteral("SELECT COUNT(*), MAX(REC_DT_VENCIMENTO), MIN(REC_VR_TOTAL), MAX(REC_PARCELA) "
                                                "FROM RECEBER"));
        QCOMPARE(r.first().at(0).toInt(), 120);
        QCOMPARE(r.first().at(1).toString(), QStringLiteral("2034-12-10"));
        QCOMPARE(r.first().at(2).toDouble(), 10.0);
        QCOMPARE(c.pdfs.size(), 1);
    }

    // A corrected amount is printed with its own words, and stored.
    void edicaoAntesDeImprimir()
    {
        Cenario c;
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("ANA"), QStringLiteral("3"), QStringLiteral("100"), QDate(2025, 5, 10));
            QTest::mouseClick(achar<QCheckBox>(d, "checkEditar"), Qt::LeftButton);
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.acoes.insert(QStringLiteral("TformGeradorCarnesEditar"), [&](QDialog *d) {
            auto *grade = achar<QTableWidget>(d, "DBGrid1");
            QCOMPARE(grade->rowCount(), 3);
            QTest::mouseClick(achar<QPushButton>(d, "bntProximo"), Qt::LeftButton);
            QCOMPARE(grade->currentRow(), 1);
            QTest::mouseClick(achar<QPushButton>(d, "bntEditar"), Qt::LeftButton);
            digitar(achar<QLineEdit>(d, "ed_vr_total"), QStringLiteral("29,30"));
            digitar(achar<QLineEdit>(d, "ed_dt_vencimento"), QStringLiteral("20/06/2025"));
            QTest::mouseClick(achar<QPushButton>(d, "bntGravar"), Qt::LeftButton);
            QTest::mouseClick(achar<QPushButton>(d, "bntFinalizar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton); });
        QVERIFY(c.m.vistas().isEmpty());
        const auto r = c.dados(QStringLiteral("SELECT REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_OBS FROM RECEBER ORDER BY REC_CODIGO"));
        QCOMPARE(r.at(1).at(0).toString(), QStringLiteral("2025-06-20"));
        QCOMPARE(r.at(1).at(1).toDouble(), 29.30);
        QCOMPARE(r.at(1).at(2).toString(), QStringLiteral("vinte e nove reais e trinta centavos"));
        QCOMPARE(r.at(2).at(1).toDouble(), 33.35);
        const QString t = textoPdf(c.pdfs.first());
        QVERIFY(t.contains(QStringLiteral("vinte e nove reais e trinta centavos")));
        QVERIFY(t.contains(QStringLiteral("20/06/2025")));
        QVERIFY(t.contains(QStringLiteral("29,30")));
    }

    // A receipt for one payer then a booklet for another: the generator keeps one payer row,
    // the second one. The receipt reads as a receipt and is numbered from the table.
    void reciboEDepoisCarneGuardamUmPagador()
    {
        Cenario c;
        QString extenso;
        c.acoes.insert(QStringLiteral("TformModuloRecibo"), [&](QDialog *d) {
            QCOMPARE(achar<QLineEdit>(d, "ed_numero")->text(), QStringLiteral("1"));
            digitar(achar<QComboBox>(d, "ed_nome"), QStringLiteral("Maria da Silva"));
            digitar(achar<QLineEdit>(d, "ed_valor"), QStringLiteral("2456,5"));
            extenso = achar<QLineEdit>(d, "DBEdit9")->text();
            QCOMPARE(achar<QLineEdit>(d, "ed_doc_fin")->text(), QStringLiteral("123.456.789-09"));
            digitar(achar<QLineEdit>(d, "ed_referente"), QStringLiteral("compra de moveis"));
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.acoes.insert(QStringLiteral("TformGeradorCarnes"), [&](QDialog *d) {
            preencherCarne(d, QStringLiteral("PEDRO NINGUEM"), QStringLiteral("1"), QStringLiteral("10"), QDate(2025, 5, 10));
            QCOMPARE(achar<QLineEdit>(d, "ed_doc_fin")->text(), QString());
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) {
            QTest::mouseClick(g->bntRecibo, Qt::LeftButton);
            QTest::mouseClick(g->bntGerarCarne, Qt::LeftButton);
        });
        QVERIFY2(c.m.vistas().isEmpty(), qPrintable(c.m.textos().join('|')));
        QCOMPARE(extenso, QStringLiteral("dois mil, quatrocentos e cinquenta e seis reais e cinquenta centavos"));
        const auto clientes = c.dados(QStringLiteral("SELECT CLI_NOME, CLI_DOC_FIN, CLI_LOGADOURO FROM CLIENTES"));
        QCOMPARE(clientes.size(), 1);
        QCOMPARE(clientes.first().at(0).toString(), QStringLiteral("PEDRO NINGUEM"));
        QCOMPARE(clientes.first().at(1).toString(), QString());
        QCOMPARE(clientes.first().at(2).toString(), QString());
        const auto recibos = c.dados(QStringLiteral("SELECT RECIBO_NUMERO, RECIBO_VALOR, RECIBO_REFERENTE FROM RECIBOS"));
        QCOMPARE(recibos.size(), 1);
        QCOMPARE(recibos.first().at(0).toInt(), 1);
        QCOMPARE(recibos.first().at(1).toDouble(), 2456.5);
        QCOMPARE(c.pdfs.size(), 2);
        const QString t = textoPdf(c.pdfs.first());
        for (const QString &e : {QStringLiteral("RECIBO"), QStringLiteral("000001"), QStringLiteral("R$ 2.456,50"),
                                 QStringLiteral("MARIA DA SILVA"), QStringLiteral("123.456.789-09"),
                                 QStringLiteral("dois mil, quatrocentos e cinquenta e seis reais e cinquenta centavos"),
                                 QStringLiteral("compra de moveis"), QStringLiteral("COMERCIAL PINHEIRO LTDA"),
                                 QStringLiteral("11.222.333/0001-81"), QStringLiteral("Assinatura do emitente"),
                                 QStringLiteral("SÃO PAULO/SP, ")})
            QVERIFY2(t.contains(e), qPrintable(e + QStringLiteral(" ausente em:\n") + t));
    }

    // Numbers come from the table: after 57 comes 58, also when a lower number was typed
    // by hand later; a deleted last receipt's number is not given again; closing without
    // confirming stores nothing and offers the same number next time.
    void numeracaoDosRecibos()
    {
        Cenario c;
        QStringList oferecidos;
        auto emitir = [&](const QString &numeroManual, bool confirmar) {
            c.acoes.insert(QStringLiteral("TformModuloRecibo"), [&, numeroManual, confirmar](QDialog *d) {
                oferecidos.append(achar<QLineEdit>(d, "ed_numero")->text());
                if (!numeroManual.isEmpty()) {
                    QTest::mouseClick(achar<QCheckBox>(d, "ChecaManual"), Qt::LeftButton);
                    QVERIFY(!achar<QLineEdit>(d, "ed_numero")->isReadOnly());
                    digitar(achar<QLineEdit>(d, "ed_numero"), numeroManual);
                }
                digitar(achar<QComboBox>(d, "ed_nome"), QStringLiteral("CLIENTE AVULSO"));
                digitar(achar<QLineEdit>(d, "ed_valor"), QStringLiteral("10"));
                digitar(achar<QLineEdit>(d, "ed_referente"), QStringLiteral("SERVICO"));
                if (confirmar)
                    QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
            });
            c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntRecibo, Qt::LeftButton); });
        };
        emitir(QString(), true);                 // 1
        emitir(QStringLiteral("57"), true);
        emitir(QStringLiteral("5"), true);
        emitir(QString(), true);                 // 58
        c.dados(QStringLiteral("DELETE FROM RECIBOS WHERE RECIBO_NUMERO = 58"));
        emitir(QString(), false);                // offered 59, not stored
        emitir(QString(), true);                 // 59 again
        QVERIFY(c.m.vistas().isEmpty());
        QCOMPARE(oferecidos, (QStringList{"1", "2", "58", "58", "59", "59"}));
        QVector<int> numeros;
        for (const auto &l : c.dados(QStringLiteral("SELECT RECIBO_NUMERO FROM RECIBOS ORDER BY RECIBO_CODIGO")))
            numeros.append(l.first().toInt());
        QCOMPARE(numeros, (QVector<int>{1, 57, 5, 59}));
    }

    void reciboRecusado_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("referente");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("nome") << "" << "10" << "01/02/2025" << "X" << "Informe o nome.";
        QTest::newRow("valor") << "ANA" << "0" << "01/02/2025" << "X" << "Informe o valor do recibo";
        QTest::newRow("data") << "ANA" << "10" << "" << "X" << "Informe a data.";
        QTest::newRow("data inválida") << "ANA" << "10" << "31/02/2025" << "X" << "Informe a data.";
        QTest::newRow("referente") << "ANA" << "10" << "01/02/2025" << "" << "Informe o campo Referente.";
    }
    void reciboRecusado()
    {
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        QFETCH(QString, data);
        QFETCH(QString, referente);
        Cenario c;
        c.acoes.insert(QStringLiteral("TformModuloRecibo"), [&](QDialog *d) {
            digitar(achar<QComboBox>(d, "ed_nome"), nome);
            digitar(achar<QLineEdit>(d, "ed_valor"), valor);
            auto *ed = achar<QLineEdit>(d, "ed_data");
            ed->setFocus();
            ed->clear();
            QTest::keyClicks(ed, QString(data).remove(QLatin1Char('/')));
            digitar(achar<QLineEdit>(d, "ed_referente"), referente);
            QTest::mouseClick(achar<QPushButton>(d, "bntConfirmar"), Qt::LeftButton);
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->bntRecibo, Qt::LeftButton); });
        QTEST(c.m.textos().value(0), "mensagem");
        QCOMPARE(c.m.vistas().size(), 1);
        QCOMPARE(c.m.vistas().first().tipo, mensagem::Tipo::Aviso);
        QVERIFY(c.pdfs.isEmpty());
        QCOMPARE(c.dados(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")).first().first().toInt(), 0);
    }

    void calcularTroco_data()
    {
        QTest::addColumn<QString>("venda");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<QString>("troco");
        QTest::addColumn<QString>("vendaRecebido");
        QTest::newRow("troco") << "32,50" << "50" << "R$17,50" << "R$50,00 - R$32,50";
        QTest::newRow("falta") << "10" << "7,50" << "R$-2,50" << "R$7,50 - R$10,00";
        QTest::newRow("milhar") << "1234,56" << "2000" << "R$765,44" << "R$2.000,00 - R$1.234,56";
    }
    void calcularTroco()
    {
        QFETCH(QString, venda);
        QFETCH(QString, recebido);
        Cenario c;
        c.acoes.insert(QStringLiteral("TformModuloCalcularTroco"), [&](QDialog *d) {
            auto *v = achar<QLineEdit>(d, "edVenda");
            auto *r = achar<QLineEdit>(d, "edRecebido");
            QVERIFY(v->hasFocus());
            QTest::keyClicks(v, venda);
            QTest::keyClick(v, Qt::Key_Return);
            QVERIFY(r->hasFocus());
            QTest::keyClicks(r, recebido);
            QTEST(achar<QLabel>(d, "lb_troco")->text(), "troco");
            QTEST(achar<QLabel>(d, "lbVendaRecebido")->text(), "vendaRecebido");
            // Leaving writes the amount with its prefix and no thousands dots.
            QVERIFY(v->text().startsWith(QStringLiteral("R$ ")));
            QVERIFY(!v->text().contains(QLatin1Char('.')));
            // Clearing one field empties the change, the amounts line stays.
            r->selectAll();
            QTest::keyClick(r, Qt::Key_Backspace);
            QCOMPARE(achar<QLabel>(d, "lb_troco")->text(), QString());
            QTEST(achar<QLabel>(d, "lbVendaRecebido")->text(), "vendaRecebido");
        });
        c.gerador([](TformProgramaGerador *g) { QTest::mouseClick(g->btnCalcularTroco, Qt::LeftButton); });
        QVERIFY(c.m.vistas().isEmpty());
    }

    void trocoRecusaTeclas()
    {
        TformModuloCalcularTroco f;
        Mensagens m;
        f.show();
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        f.edVenda->setFocus();
        // Money fields keep every key typed: the reading refuses, never the keyboard.
        QTest::keyClicks(f.edVenda, QStringLiteral("R$1.2,3,4-"));
        QCOMPARE(f.edVenda->text(), QStringLiteral("R$1.2,3,4-"));
        f.edVenda->clear();
        QTest::keyClicks(f.edVenda, QStringLiteral("-5"));
        QCOMPARE(f.edVenda->text(), QStringLiteral("-5"));
        f.edVenda->clear();
        f.edRecebido->setFocus();
        QCOMPARE(m.textos(), QStringList{QStringLiteral("ATENÇÃO: Valor parece inválido.")});
    }

    // The receivables documents of the main books print the PIX code too.
    void documentosDoContasReceberComPix()
    {
        Cenario c;
        c.pix(QStringLiteral("11.222.333/0001-81"), QStringLiteral("Guarujá"));
        TformModuloRelatorios rel;
        c.b.executar(QStringLiteral("INSERT INTO RECEBER (REC_CONTA, REC_PARCELA, REC_DOCUMENTO, REC_CLIENTE, REC_DT_EMISSAO, "
                                    "REC_HR_EMISSAO, REC_DT_VENCIMENTO, REC_VR_TOTAL, REC_VR_RECEBIDO, REC_FUNCIONARIO) "
                                    "VALUES ('VENDA', '1/1', 'NF9', 1, ?, ?, ?, 150.1, 0, 1)"),
                     {QDate(2025, 3, 1), QTime(9, 0), QDate(2025, 4, 10)});
        formBanco->qClientes->close();
        formBanco->qClientes->setSQL(QStringLiteral("SELECT * FROM CLIENTES"));
        formBanco->qClientes->open();
        formBanco->qReceber->close();
        formBanco->qReceber->setSQL(QStringLiteral("SELECT * FROM RECEBER"));
        formBanco->qReceber->open();
        funcaoPix::Cobranca r;
        r.chave = QStringLiteral("11.222.333/0001-81");
        r.nome = QStringLiteral("Casa Pinheiro Acai");
        r.cidade = QStringLiteral("Guaruja");
        const QString esperado = funcaoPix::payload(uPix::cobranca(r, QStringLiteral("NF9"), QStringLiteral("1/1"), 150.10));
        for (const QString &arq : {TformModuloRelatorios::arqCarnes, TformModuloRelatorios::arqPromissoria,
                                   TformModuloRelatorios::arqDuplicata}) {
            QVERIFY(rel.imprimir(arq));
            QCOMPARE(codigosQR(c.pdfs.last()), QStringList{esperado});
            QVERIFY(textoPdf(c.pdfs.last()).contains(QStringLiteral("cento e cinquenta reais e dez centavos")));
        }
        QVERIFY(c.m.vistas().isEmpty());
    }

    // The data file is made beside the program when missing, and tables it lacks are made again.
    void arquivoDeDadosRefeito()
    {
        Cenario c;
        const QString arq = c.b.pasta().caminho() + QStringLiteral("gerador_dados.db3");
        QVERIFY(!QFile::exists(arq));
        c.gerador([](TformProgramaGerador *) {});
        QVERIFY(QFile::exists(arq));
        c.dados(QStringLiteral("DROP TABLE RECIBOS"));
        QVERIFY(c.dados(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'RECIBOS'")).isEmpty());
        qlonglong numero = 0;
        c.gerador([&](TformProgramaGerador *g) { numero = g->proximoNumeroRecibo(); });
        QCOMPARE(numero, 1LL);
        QCOMPARE(c.dados(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'RECIBOS'")).size(), 1);
        QVERIFY(c.m.vistas().isEmpty());
    }
};

QTEST_MAIN(TstGerador)
#include "tst_gerador.moc"
