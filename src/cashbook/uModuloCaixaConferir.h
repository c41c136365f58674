#pragma once
// "Conferir Saldos do Caixa": finds the first entry whose stored balance breaks the
// chain (a database of an earlier build, a row changed outside the program), shows it,
// and on request brings it and every later balance in line, after a backup copy. It also
// checks the totals kept for the charts and notices against a recount, and rebuilds them.
#include "dados/uSessao.h"
#include <QDialog>

class QLabel;
class QPushButton;

class TformModuloCaixaConferir : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloCaixaConferir(const TSessao &sessao, QWidget *pai = nullptr);

    QLabel *resultado;
    QPushButton *bntConferir, *bntCorrigir, *bntFechar;
    qlonglong quebra = 0; // the first entry out of line, 0 when none was found
    int totaisDiferentes = 0; // keys whose kept totals differ from the recount

    void bntConferirClick();
    void bntCorrigirClick();

    // A change refused because the balances after it were already broken: tells it and offers
    // this window, already conferred, where "Corrigir Saldos" corrects them after a copy.
    static void oferecerCorrecao(QWidget *pai, const TSessao &sessao, const QString &titulo, const QString &texto);

private:
    void conferir();

private:
    TSessao m_sessao;
};
