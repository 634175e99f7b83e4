#pragma once
// A top-level window of the program: the members the frame reads and
// writes by name as it opens, activates and closes the window (the window
// protocol). A window derives from it and sets miLoadOk at the end of a
// good load.

#include <QString>
#include <QWidget>

class FinestraPrg : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString osKeySec READ osKeySec WRITE setOsKeySec)
    Q_PROPERTY(QString osKeyLancia MEMBER osKeyLancia)
    Q_PROPERTY(QString osKeySecLancia MEMBER osKeySecLancia)
    Q_PROPERTY(QString osParamLancia MEMBER osParamLancia)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(int oiAbilRW MEMBER oiAbilRW)
    Q_PROPERTY(int oiLoadOk READ oiLoadOk)

public:
    using QWidget::QWidget;

    // Who launched the window, and its launch switches.
    QString osKeyLancia;
    QString osKeySecLancia;
    QString osParamLancia;
    QString osParam;
    // 1 editable, 0 read-only (the launch switch "RO").
    int oiAbilRW = 0;

    // -1 while loading and after a failed load, 1 after a good one.
    int oiLoadOk() const { return miLoadOk; }
    QString osKeySec() const { return msKeySec; }
    void setOsKeySec(const QString &psKeySec) { msKeySec = psKeySec; }

protected:
    int miLoadOk = -1;
    QString msKeySec;
};
