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
    emit adicionado(l);
}
