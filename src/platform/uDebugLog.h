#pragma once
// The invisible progress log of the main window. It lives for the whole run and is
// never saved; the main window shows it in a hidden text box. Every window opened from
// the menu adds a line, so it keeps the latest lines only: a log of the whole run would
// grow the process with use.
#include <QObject>
#include <QString>

class TDebugLog : public QObject
{
    Q_OBJECT
public:
    // Lines kept at least; the oldest go in one piece when twice as many are there.
    static constexpr int linhasGuardadas = 1000;

    static TDebugLog &instancia();
    void adicionar(const QString &linha);
    QString texto() const { return m_texto; }
    void limpar() // tests only
    {
        m_texto.clear();
        m_linhas = 0;
    }

signals:
    void adicionado(const QString &linha);

private:
    QString m_texto;
    int m_linhas = 0;
};

inline void debugLog(const QString &linha) { TDebugLog::instancia().adicionar(linha); }
