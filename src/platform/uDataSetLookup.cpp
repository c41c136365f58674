#include "platform/uDataSet.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

// Lookup and calculated columns: declared once, shown beside the table's own
// columns, and read from the source table a batch of keys at a time.

namespace {

QString chaveTexto(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

// A column declared on the data set rather than read from the statement: display only.
TCampo campoDeclarado(const QString &nome, const QString &rotulo, TTipoCampo tipo)
{
    TCampo c;
    c.nome = nome.toUpper();
    c.rotulo = rotulo;
    c.tipo = tipo;
    c.lookup = true;
    c.somenteLeitura = true;
    return c;
}
} // namespace

void TDataSet::adicionarLookup(const QString &nome, const QString &rotulo, TDataSet *origem,
                               const QString &chaveLocal, const QString &chaveOrigem, const QString &resultado,
                               TTipoCampo tipo, int tamanho, const QString &mascara)
{
    TCampo c = campoDeclarado(nome, rotulo, tipo);
    c.tamanho = tamanho;
    c.mascara = mascara;
    c.lookupOrigem = origem;
    c.lookupChaveLocal = chaveLocal.toUpper();
    c.lookupChaveOrigem = chaveOrigem.toUpper();
    c.lookupResultado = resultado.toUpper();
    m_lookups.append(c);
    bool conectado = false;
    for (const CacheLookup &cl : std::as_const(m_caches))
        conectado = conectado || cl.origem == origem;
    if (!conectado) {
        // Rows posted, changed or re-read in the source may change what a key shows.
        auto invalida = [this] { invalidarCaches(); };
        connect(origem, &TDataSet::aberto, this, invalida);
        connect(origem, &TDataSet::fechado, this, invalida);
        connect(origem, &TDataSet::linhasAdicionadas, this, invalida);
        connect(origem, &TDataSet::linhaAlterada, this, invalida);
        connect(origem, &TDataSet::linhaRemovida, this, invalida);
    }
    for (CacheLookup &cl : m_caches) {
        if (cl.origem == origem && cl.chave == c.lookupChaveOrigem) {
            if (!cl.colunas.contains(c.lookupResultado)) {
                cl.colunas << c.lookupResultado;
                cl.valores.clear();
            }
            return;
        }
    }
    m_caches.append(CacheLookup{origem, c.lookupChaveOrigem, {c.lookupResultado}, {}});
}

void TDataSet::adicionarCalculado(const QString &nome, const QString &rotulo, TTipoCampo tipo, TCalculo calculo)
{
    TCampo c = campoDeclarado(nome, rotulo, tipo);
    c.calculo = std::move(calculo);
    m_lookups.append(c);
}

void TDataSet::invalidarCaches()
{
    for (CacheLookup &c : m_caches)
        c.valores.clear();
}

namespace {
// Rows whose keys one statement asks for: a couple of screens of a grid (painting asks
// for the rows on screen only), well under the engine's limit of keys in a list.
const int kLoteLookup = 64;
// Past this many keys a lookup cache starts again, so a long report keeps memory flat.
const int kLimiteCacheLookup = 50000;

// The source's statement without its final ordering, which the lookup does not need
// (an ordering that keeps only some rows stays).
QString semOrdenacao(const QString &sql)
{
    static const QRegularExpression ordem(QStringLiteral("\\bORDER\\s+BY\\b[^()?']*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression limite(QStringLiteral("\\b(FIRST|SKIP|ROWS|LIMIT|OFFSET|FETCH)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (limite.match(sql).hasMatch())
        return sql;
    QString s = sql;
    return s.remove(ordem);
}
} // namespace

QVariant TDataSet::chaveDeLookup(const TCampo &c, const QVariant &k) const
{
    if (k.isNull())
        return QVariant();
    const int iLocal = indiceCampo(c.lookupChaveLocal);
    const TTipoCampo t = iLocal >= 0 ? m_campos.at(iLocal).tipo : TTipoCampo::Texto;
    // A code typed into an edit arrives as text: only a number can find anything.
    if ((t == TTipoCampo::Inteiro || t == TTipoCampo::InteiroGrande) && k.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qlonglong n = k.toString().trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    return k;
}

void TDataSet::buscarLookup(CacheLookup &cl, const TCampo &c, int linha, const QVariant &chave) const
{
    // The key asked for, then the keys of the rows that follow it not yet known: the rows
    // a grid paints next or a report prints next.
    QVariantList chaves{chave};
    QSet<QString> pedidas{chaveTexto(chave)};
    const int iLocal = indiceCampo(c.lookupChaveLocal);
    if (linha >= 0 && iLocal >= 0) {
        const int fim = qMin(int(m_linhas.size()), linha + kLoteLookup);
        for (int r = linha + 1; r < fim; ++r) {
            const QVariant k = chaveDeLookup(c, m_linhas.at(r).at(iLocal));
            if (k.isNull())
                continue;
            const QString t = chaveTexto(k);
            if (cl.valores.contains(t) || pedidas.contains(t))
                continue;
            pedidas.insert(t);
            chaves << k;
        }
    }
    if (cl.valores.size() + chaves.size() > kLimiteCacheLookup)
        cl.valores.clear();

    QHash<QString, QVector<QVariant>> achadas;
    TDataSet *origem = cl.origem;
    const QString tabela = origem->tabela();
    QSqlDatabase db = origem->banco();
    if (!tabela.isEmpty() && db.isOpen()) {
        // An open source narrows what a key finds to its own rows; a closed one is the whole table.
        QString de = tabela;
        QVariantList params;
        if (origem->isOpen()) {
            de = QLatin1Char('(') + semOrdenacao(origem->sql()) + QLatin1Char(')');
            params = origem->parametros();
        }
        QStringList colunas{QStringLiteral("L.") + cl.chave};
        for (const QString &r : std::as_const(cl.colunas))
            colunas << QStringLiteral("L.") + r;
        QStringList marcas;
        for (const QVariant &k : std::as_const(chaves)) {
            marcas << QStringLiteral("?");
            params << k;
        }
        const QString sql = QStringLiteral("SELECT %1 FROM %2 L WHERE L.%3 IN (%4)")
                                .arg(colunas.join(QStringLiteral(", ")), de, cl.chave, marcas.join(QStringLiteral(", ")));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        for (const QVariant &p : std::as_const(params))
            q.addBindValue(p);
        ok = ok && q.exec();
        if (!ok)
            qWarning("%s: lookup em %s falhou: %s", qPrintable(objectName()), qPrintable(tabela),
                     qPrintable(q.lastError().text()));
        QVector<const TCampo *> descricoes;
        for (const QString &r : std::as_const(cl.colunas))
            descricoes << campoRegistrado(tabela, r);
        while (ok && q.next()) {
            QVector<QVariant> v(cl.colunas.size());
            for (int i = 0; i < v.size(); ++i)
                v[i] = descricoes.at(i) ? converterValor(*descricoes.at(i), q.value(i + 1)) : q.value(i + 1);
            achadas.insert(chaveTexto(q.value(0)), v);
        }
    }
    // Keys not found are remembered too (as empty), so a grid does not ask for them on every paint.
    for (const QVariant &k : std::as_const(chaves)) {
        const QString t = chaveTexto(k);
        cl.valores.insert(t, achadas.value(t));
    }
}

QVariant TDataSet::valorLookup(int linha, const TCampo &c) const
{
    if (c.calculo) {
        const bool doBuffer = (linha == m_linhaEditada || linha < 0) && !m_buffer.isEmpty();
        return c.calculo([this, linha, doBuffer](const QString &coluna) {
            const int i = indiceCampo(coluna);
            if (i < 0 || i >= m_colunasBanco)
                return QVariant();
            return doBuffer ? m_buffer.value(i) : m_linhas.value(linha).value(i);
        });
    }
    if (!c.lookupOrigem)
        return QVariant();
    const int iLocal = indiceCampo(c.lookupChaveLocal);
    if (iLocal < 0)
        return QVariant();
    const bool doBuffer = (linha == m_linhaEditada || linha < 0) && !m_buffer.isEmpty();
    const QVariant k = chaveDeLookup(c, doBuffer ? m_buffer.value(iLocal) : m_linhas.at(linha).value(iLocal));
    if (k.isNull())
        return QVariant();
    const QString texto = chaveTexto(k);
    for (CacheLookup &cl : m_caches) {
        if (cl.origem != c.lookupOrigem || cl.chave != c.lookupChaveOrigem)
            continue;
        auto it = cl.valores.constFind(texto);
        // The row being edited asks again for a key not found: its register may have
        // been made meanwhile.
        if (it == cl.valores.constEnd() || (doBuffer && it->isEmpty())) {
            buscarLookup(cl, c, doBuffer ? -1 : linha, k);
            it = cl.valores.constFind(texto);
        }
        const int j = cl.colunas.indexOf(c.lookupResultado);
        if (it == cl.valores.constEnd() || j < 0 || j >= it->size())
            return QVariant();
        return it->at(j);
    }
    return QVariant();
}
