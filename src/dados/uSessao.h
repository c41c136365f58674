#pragma once
// Who works on which company: the connection to the company's database, the
// employee who logged in and the database itself (one per company). Created
// when a login succeeds and handed to the windows and operations that read or
// write in that user's name; nothing below the windows keeps one of its own.
#include <QString>
#include <QVariant>

class TSessao
{
public:
    TSessao() = default;
    // `conexao` is the connection name; `usuario` 0 means no one has logged in
    // (tools that work on a database before any login).
    explicit TSessao(QString conexao, int usuario = 0, QString usuarioNome = QString(), QString empresa = QString())
        : m_conexao(std::move(conexao)), m_usuario(usuario), m_usuarioNome(std::move(usuarioNome)),
          m_empresa(std::move(empresa))
    {
    }

    const QString &conexao() const { return m_conexao; }
    int usuario() const { return m_usuario; }
    const QString &usuarioNome() const { return m_usuarioNome; }
    // The company's database as the engine sees it (host:path).
    const QString &empresa() const { return m_empresa; }

    bool logado() const { return m_usuario != 0; }
    // The user as a column value: NULL when no one has logged in.
    QVariant usuarioCampo() const { return logado() ? QVariant(m_usuario) : QVariant(); }

private:
    QString m_conexao;
    int m_usuario = 0;
    QString m_usuarioNome;
    QString m_empresa;
};
