#pragma once
// The figures behind the charts of the "Gráficos" menu. Each chart is one
// grouped statement summed by the database; amounts come back in centavos.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

namespace uGraficosDados {

// The cash book's movement in one year, month or day.
struct TMovimento {
    int periodo = 0;   // the year, the month (1-12) or the day of the month
    qint64 entrada = 0, saida = 0, rjuros = 0, pjuros = 0;
    // As the cash balance window defines it: (entrada + juros recebidos) - (custo + juros pagos).
    qint64 lucro = 0;
    // Days only: the balance after the day's last entry (the highest code).
    bool temSaldo = false;
    qint64 saldo = 0;
};

// Each read works on the connection it is handed.
QVector<TMovimento> caixaPorAno(const QString &conexao);
QVector<TMovimento> caixaPorMes(int ano, const QString &conexao);
QVector<TMovimento> caixaPorDia(int ano, int mes, const QString &conexao);
// Year of the oldest dated entry; 0 with an empty cash book.
int primeiroAnoCaixa(const QString &conexao);

// One client who owes past-due money.
struct TDevedor {
    QVariant cliente;   // REC_CLIENTE, null when the installment names none
    QString nome;
    qint64 atrasado = 0;
    int parcelas = 0;
};

// Open receivables: what is past due by age band, and who owes it.
struct TInadimplencia {
    static constexpr int kFaixas = 4;   // 1-30, 31-60, 61-90, over 90 days late
    std::array<qint64, kFaixas> faixas{};
    std::array<int, kFaixas> parcelasFaixa{};
    qint64 emDia = 0;                   // open and not yet past due
    int parcelasEmDia = 0;
    QVector<TDevedor> maiores;          // the clients who owe the most past-due money, largest first

    qint64 atrasado() const;
    qint64 aberto() const { return atrasado() + emDia; }
    // Past-due share of everything open, 0 to 100; 0 when nothing is open.
    double percentual() const;
};

// `limite` clients at most in `maiores`.
TInadimplencia inadimplencia(const QString &conexao, int limite = 10);

// The company's name for titles; empty when the company was never registered.
QString nomeEmpresa(const QString &conexao);

// "R$ 1.234,56" from centavos.
QString moeda(qint64 centavos);
QString nomeMes(int mes);        // "Janeiro"
QString nomeMesCurto(int mes);   // "Jan"
// "01/03/2026 a 31/03/2026"
QString textoPeriodo(const QDate &inicio, const QDate &fim);

} // namespace uGraficosDados
