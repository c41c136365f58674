#pragma once
// The invisible progress log of the main window. It lives for the whole run,
// grows and is never saved; the main window shows it in a hidden text box.
#include <QObject>
#include <QString>

class TDebugLog : public QObject
{
    Q_OBJECT
public:
    static TDebugLog &instancia();
    void adicionar(const QString &linha);
    QString texto() const { return m_texto; }
    void limpar() { m_texto.clear(); } // tests only

signals:
    void adicionado(const QString &linha);

private:
    QString m_texto;
};

inline void debugLog(const QString &linha) { TDebugLog::instancia().adicionar(linha); }
