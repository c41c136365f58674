#pragma once
// Backup and restore of the whole database through comando.sh: the script ends
// the program, runs gbak (and zip/unzip for a compressed file), and starts it
// again; the next start tells how it went. A restore keeps a copy of the
// database it replaces and puts it back when the restore fails.
#include "dados/uSessao.h"
#include "core/uScriptComando.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

class TformModuloBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloBackup(const TSessao &sessao, QWidget *pai = nullptr);

    // Values of the live connection, taken when the window is shown.
    uScriptComando::Conexao conexao;
    bool perguntarBackup = false;

    QPushButton *bntBackup, *bntRestore;
    QCheckBox *ChecaZIP, *ChecaZIP2;

    // Filters of the save and open dialogs.
    static QString filtro(bool compactado);
    // Adds the extension the kind of file calls for when the name has none.
    static QString comExtensao(const QString &arquivo, bool compactado);
    // Folder remembered for both dialogs ("Backup"/"Ultima_Pasta"), the program's folder at first; ends with "/".
    static QString ultimaPasta();
    static void lembrarPasta(const QString &arquivo);

public slots:
    void bntBackupClick();
    void bntRestoreClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void ChecaZIPClick(bool marcado);

private:
    TSessao m_sessao;
};
