// Logging in with a password kept as an Argon2id hash, against the plainest way of doing the
// same work (reading the stored text and comparing it with the typed one, as passwords kept
// as typed were checked). The hash is slow on purpose, so that a stolen table cannot be tried
// fast: the figure that matters is the whole login's time, which must stay well under half a
// second on the machines the program runs on.
//   - BM_SqlPuro_SenhaComoDigitada: SELECT FUN_SENHA and compare;
//   - BM_Login_Resumo: uSenhas::confere (read, Argon2id verify);
//   - BM_Login_JanelaDeLogin: the login window's "Entrar", name found, hash verified, session made.
// Run: build/bench/bench_login
#include "core/uBanco.h"
#include "core/uModuloLogin.h"
#include "dados/uDataSet.h"
#include "dados/uSenhas.h"
#include "gerador.h"
#include "platform/uAmbiente.h"
#include "platform/uMensagem.h"
#include "platform/uModal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kSenha = QStringLiteral("ZEBRA-7781");

struct Ambiente {
    QTemporaryDir pasta;
    Ambiente()
    {
        gerador::abrirPrograma(pasta.path(), gerador::gerar(QStringLiteral("login.fdb"), {}));
        const QString c = formBanco->Banco();
        TDataSet::executar(c, QStringLiteral("DELETE FROM FUNCIONARIOS WHERE FUN_CODIGO = 2"));
        TDataSet::executar(c, QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES "
                                             "(2, 'ANA', ?, 1)"),
                           {uSenhas::resumo(kSenha)});
        TDataSet::executar(c, QStringLiteral("DELETE FROM FUNCIONARIOS WHERE FUN_CODIGO = 3"));
        TDataSet::executar(c, QStringLiteral("INSERT INTO FUNCIONARIOS (FUN_CODIGO, FUN_NOME, FUN_SENHA, FUN_STATUS) VALUES "
                                             "(3, 'BETO', ?, 1)"),
                           {kSenha});
        ambiente::ganchos().tocarSom = [](const QString &) {};
        // Every tenth login thanks the user and opens the contact window: answered at once here.
        mensagem::instalarRespondedor([](mensagem::Tipo, const QString &, const QString &) { return false; });
        instalarManipuladorModal([](QDialog *) { return 0; });
    }
};

Ambiente &amb()
{
    static Ambiente *a = new Ambiente;
    return *a;
}

void BM_SqlPuro_SenhaComoDigitada(benchmark::State &st)
{
    amb();
    QSqlDatabase db = QSqlDatabase::database(formBanco->Banco());
    for (auto _ : st) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT FUN_SENHA FROM FUNCIONARIOS WHERE FUN_CODIGO = ?"));
        q.addBindValue(3);
        q.exec();
        const bool ok = q.next() && q.value(0).toString() == kSenha;
        if (!ok)
            st.SkipWithError("senha não confere");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_SqlPuro_SenhaComoDigitada)->Unit(benchmark::kMillisecond);

void BM_Login_Resumo(benchmark::State &st)
{
    amb();
    for (auto _ : st) {
        const bool ok = uSenhas::confere(2, kSenha, formBanco->Banco());
        if (!ok)
            st.SkipWithError("senha não confere");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_Login_Resumo)->Unit(benchmark::kMillisecond);

void BM_Login_JanelaDeLogin(benchmark::State &st)
{
    amb();
    TformModuloLogin f;
    f.Desabilitar_AutoLogin = true;
    f.preparar();
    f.TimerAutoLogin->stop();
    for (auto _ : st) {
        f.login = false;
        f.ed_funcionario->setEditText(QStringLiteral("ANA"));
        f.ed_senha->setText(kSenha);
        f.bntEntrar->click();
        if (!f.login)
            st.SkipWithError("não entrou");
    }
}
BENCHMARK(BM_Login_JanelaDeLogin)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return gerador::executar(argc, argv); }
