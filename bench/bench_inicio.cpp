// Start-up as a user waits for it, on an empty database, a small shop (1,000 receivables and
// cash entries) and a shop's ten years (TQ_BENCH_LINHAS receivables and cash entries,
// 1,000,000 by default): from the main window's creation through connecting, the upgrade
// check, the status bar, the login (the name typed and "Entrar" clicked at once, without the
// automatic login's timer) and the notices filled, to the window painted. Beside it the
// connection step alone and the bare way of connecting (a QSqlDatabase opened). A table at
// the end puts the three databases side by side with the big/empty ratio.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_inicio  (the databases are generated on the
// first run and kept in /tmp/tq-bench, or TQ_BENCH_DADOS)
#include "core/uBanco.h"
#include "core/uConexao.h"
#include "core/uInicial.h"
#include "core/uIni.h"
#include "core/uLancadores.h"
#include "core/uModuloLogin.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uModal.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <benchmark/benchmark.h>

namespace {

// The program's folder of `base`, with no connection open: each start-up makes its own.
void prepararBase(int base)
{
    gerador::usarBase(base);
    delete formBanco;
    formBanco = nullptr;
}

void BM_Inicio(benchmark::State &st)
{
    prepararBase(int(st.range(0)));
    instalarManipuladorModal([](QDialog *d) {
        auto *login = qobject_cast<TformModuloLogin *>(d);
        if (!login)
            return 0;
        login->show();
        login->ed_funcionario->setEditText(QStringLiteral("FUNCIONARIO PADRAO"));
        login->ed_senha->clear();
        login->bntEntrar->click();
        return int(login->login ? QDialog::Accepted : QDialog::Rejected);
    });
    for (auto _ : st) {
        delete formBanco;
        formBanco = nullptr;
        // Every tenth login thanks the user in a box and opens the contact window: not timed here.
        uIni::gravar(QStringLiteral("Outras_Config"), QStringLiteral("Acessos"), QStringLiteral("1"));
        QElapsedTimer t;
        t.start();
        {
            TformInicial janela;
            uLancadores::executarInicializacoes(&janela);
            janela.show();
            // What the start-up timer runs once the window is on screen.
            if (janela.executarInicio() != TformInicial::Inicio::Completo || !janela.panelAvisos->isVisible()
                || !janela.lb_aviso03->text().startsWith(QStringLiteral("Contas a Receber Hoje [R$ ")))
                st.SkipWithError("a partida não chegou à janela com os avisos");
            QApplication::processEvents();
            st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
        }
    }
    instalarManipuladorModal({});
}

// The connection step alone: the data module made, connected, the version checked.
void BM_Conectar(benchmark::State &st)
{
    prepararBase(int(st.range(0)));
    for (auto _ : st) {
        delete formBanco;
        formBanco = nullptr;
        QElapsedTimer t;
        t.start();
        if (uConexao::conectarBanco() != uConexao::Resultado::Conectado)
            st.SkipWithError("não conectou");
        st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
    }
}

// The plainest way: a connection to the same file opened with the same settings.
void BM_SqlPuro_Conectar(benchmark::State &st)
{
    prepararBase(int(st.range(0)));
    const uIni::ConfigBanco c = uIni::lerConfigBanco();
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("puro"));
            db.setDatabaseName(c.database);
            db.setUserName(c.user);
            db.setPassword(c.password);
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            if (!db.open())
                st.SkipWithError("não abriu");
            st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("puro"));
    }
    // The benchmarks after this one find the program connected.
    uConexao::conectarBanco();
}

} // namespace

int main(int argc, char **argv)
{
    const std::pair<const char *, void (*)(benchmark::State &)> lista[] = {
        {"BM_Inicio", BM_Inicio},
        {"BM_Conectar", BM_Conectar},
        {"BM_SqlPuro_Conectar", BM_SqlPuro_Conectar},
    };
    return gerador::executarPorBase(argc, argv, [&] {
        uInicial::prepararAplicacao();
        // Nothing may play a sound or open a page while timed.
        ambiente::ganchos().tocarSom = [](const QString &) {};
        ambiente::ganchos().abrirUrl = [](const QString &) { return true; };
        for (int base : {gerador::Vazio, gerador::Grande, gerador::Pequeno})
            for (const auto &b : lista)
                benchmark::RegisterBenchmark(b.first, b.second)
                    ->Arg(base)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->MinTime(0.5);
    });
}
