/*
 * Appends text to the one run-wide log, each piece ending in a line break, and when the count
 * reaches twice linhasGuardadas cuts the oldest lines so that linhasGuardadas remain.
 */
#include "platform/uDebugLog.h"

TDebugLog &TDebugLog::instancia()
{
    static TDebugLog log;
    return log;
}

void TDebugLog::adicionar(const QString &linha)
{
    // "\r" in the program's texts is a line break.
    QString l = linha;
    l.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_texto += l;
    if (!l.endsWith(QLatin1Char('\n')))
        m_texto += QLatin1Char('\n');
    m_linhas += int(l.count(QLatin1Char('\n'))) + (l.endsWith(QLatin1Char('\n')) ? 0 : 1);
    if (m_linhas >= 2 * linhasGuardadas) {
        qsizetype corte = 0;
        // With 2000 lines, the loop passes 1000 line breaks, so the cut ends right after the
        // 1000th line.
        for (int i = linhasGuardadas; i < m_linhas; ++i)
            corte = m_texto.indexOf(QLatin1Char('\n'), corte) + 1;
        m_texto.remove(0, corte);
        m_texto.squeeze();
        m_linhas = linhasGuardadas;
    }
    emit adicionado(l);
}
