#pragma once
// Windows that follow the window protocol, for the tests of the frame and of
// the program opened by the menu host: they count what the frame does to
// them and can be told to fail their loading, to refuse to close, to open a
// modal dialog or to yield to the event loop once loaded.

#include <QString>
#include <QWidget>

class FinestraProva : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(QString osKeyLancia MEMBER osKeyLancia)
    Q_PROPERTY(QString osKeySecLancia MEMBER osKeySecLancia)
    Q_PROPERTY(QString osParamLancia MEMBER osParamLancia)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(int oiLoadOk READ oiLoadOk)
public:
    explicit FinestraProva(const QString &nome = QStringLiteral("frmProva"));

    QString osKeySec, osKeyLancia, osKeySecLancia, osParamLancia, osParam;
    int oiLoadOk() const { return m_loadOk; }

    bool falliscaCaricamento = false;
    bool erroreInCaricamento = false; // the loading throws error 13
    bool rifiutaChiusura = false;
    bool nonMostrabile = false; // stays hidden whatever shows it
    int caricamenti = 0;
    int attivazioniDaAltri = 0;
    int chiusure = 0;

    Q_INVOKABLE void Form_Load();
    Q_INVOKABLE void AttivatoDaAltri() { ++attivazioniDaAltri; }
    Q_INVOKABLE void PassaA();

    // With osKeySec "fallisci" the loading fails (as falliscaCaricamento).
    // With osKeySec "modale" the loaded window opens a modal dialog, with
    // "cede" it yields to the event loop, until these (or the menu commands
    // "chiudimodale" and "smetti") end them. Without its own dialog,
    // "chiudimodale" closes whatever modal dialog is showing.
    static void ChiudiModale();
    static void SmettiDiCedere();
    // The menu command "premi" with "window.button": clicks the button of a
    // top-level window, as the operator would.
    static void Premi(const QString &finestraPulsante);

    void setVisible(bool visibile) override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    int m_loadOk = -1;
};

// Only the required members, none of the optional ones.
class FinestraMinima : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(QString osKeyLancia MEMBER osKeyLancia)
    Q_PROPERTY(QString osKeySecLancia MEMBER osKeySecLancia)
    Q_PROPERTY(QString osParamLancia MEMBER osParamLancia)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(int oiLoadOk READ oiLoadOk)
public:
    FinestraMinima() { setObjectName(QStringLiteral("frmMinima")); }
    QString osKeySec, osKeyLancia, osKeySecLancia, osParamLancia, osParam;
    int oiLoadOk() const { return 1; }
};

// A window that lacks the required oiLoadOk.
class FinestraIncompleta : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(QString osKeyLancia MEMBER osKeyLancia)
    Q_PROPERTY(QString osKeySecLancia MEMBER osKeySecLancia)
    Q_PROPERTY(QString osParamLancia MEMBER osParamLancia)
    Q_PROPERTY(QString osParam MEMBER osParam)
public:
    FinestraIncompleta() { setObjectName(QStringLiteral("frmIncompleta")); }
    QString osKeySec, osKeyLancia, osKeySecLancia, osParamLancia, osParam;
};
