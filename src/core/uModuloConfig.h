#pragma once
// The general settings window: the shared settings of CONFIGURACOES (what the
// main window shows, how searches and browsers start, register defaults, the
// PIX data of printed installments, the backup when closing) and the
// per-machine options of config-local.ini (sounds, automatic login), plus the
// background picture. Every control that edits a settings key bears its name.
#include <QDialog>
#include <QMap>
#include <QStringList>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TformModuloConfig : public QDialog
{
    Q_OBJECT
public:
    explicit TformModuloConfig(QWidget *pai = nullptr);

    // The text keys, in the order they are loaded and stored.
    static const QStringList &chavesTexto();
    // Yes/no keys of the settings store edited by check boxes.
    static const QStringList &chavesSimNao();
    // Keys of the payment data printed on installments.
    static const QString chavePixChave;
    static const QString chavePixCidade;
    // Back up the database whenever the main window closes.
    static const QString chaveBackupAoFechar;
    // Receivables planning: installments rounded to multiples of R$ 0,05 ("true", the default) or to the cent.
    static const QString chaveMultiplos005;

    // The late charges of receivables as this window and the first-run assistant take them:
    // interest a month, fine and days of grace, each field named as its key.
    struct TCamposEncargos {
        QLineEdit *juros = nullptr, *multa = nullptr, *carencia = nullptr;
    };
    static TCamposEncargos camposEncargos(QWidget *pai, QFormLayout *l);
    // Refuses (message, focus on the field) charges that do not read and a fine above 2 %.
    static bool conferirEncargos(const TCamposEncargos &c);
    // Stores what conferirEncargos accepted, as it is shown next time; an empty field stays empty.
    // The keys that could not be stored.
    static QStringList gravarEncargos(const TCamposEncargos &c);
    // The PIX key as stored (an empty field gives ""); refuses a key of no kind. False when refused.
    static bool conferirChavePix(QLineEdit *campo, QString *chave);

    // The control of a text key (a QLineEdit or an editable QComboBox).
    QWidget *controle(const QString &chave) const { return m_controles.value(chave); }

    QString config_local;
    QCheckBox *formPrincipal_MENU_BOTOES, *formPrincipal_AVISOS, *formPrincipal_BACKUP_AO_FECHAR;
    QCheckBox *ChecaSomBemVindo, *ChecaSomConexao, *ChecaPeguntarBackup, *ChecaAutoLogin;
    QComboBox *ed_funcionario_nome;
    QLineEdit *ed_funcionario_senha;
    QLineEdit *formClientesCadastro_GRUPO_TEXTO;
    QLineEdit *formConfig_PIX_CHAVE, *formConfig_PIX_CIDADE;
    // Late charges of receivables, each named as its key.
    QLineEdit *ed_juros_atraso, *ed_multa_atraso, *ed_carencia_atraso;
    QCheckBox *formReceberParcelas_MULTIPLOS_005;
    QLineEdit *ed_dias_conciliacao; // named as its key

    QPushButton *bntTrocarImagem, *bntCancelar, *bntOK;
    QLabel *ImagemFundoWeb;
    QTabWidget *paginas;

public slots:
    void bntOKClick();
    void bntTrocarImagemClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void carregar();
    // The automatic login's password, once typed: a token of this machine for that employee
    // goes into the INI file, the password nowhere.
    void gravarLoginAutomatico();
    void mostrarImagem();
    void grupoMudou();
    QWidget *paginaPrincipal();
    QWidget *paginaPesquisas();
    QWidget *paginaCadastros();
    QWidget *paginaReceber();
    QLineEdit *edit(const QString &chave);
    QComboBox *lista(const QString &chave, const QStringList &itens);

    QMap<QString, QWidget *> m_controles;
    bool m_carregando = false;
    bool m_senhaPendente = false;
};
