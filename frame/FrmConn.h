#pragma once
// The loading window frmConn ("Connessione al database"): the only window
// shown while the program starts and while a database opens, with the menu
// program's version.

#include <QWidget>

class QLabel;
class QLineEdit;

class frmConn : public QWidget
{
    Q_OBJECT
public:
    frmConn();

    QLineEdit *txtNomeDb;
    QLabel *imgLogo;
    QLabel *labTitolo;
    QLabel *labVersione;
    QLabel *LabDataVer;
    QLabel *imgOracle;
    QLabel *imgAccess;

protected:
    void showEvent(QShowEvent *evento) override;
};

// The loaded loading window, loaded when missing; null after its unloading.
frmConn *CaricaFrmConn();
frmConn *FrmConn();
void ScaricaFrmConn();

// Shows the menu program's version on the loading window ("Versione ",
// "del "), loading it when `carica`; imgAccess is shown when `accesso`.
void MostraVersione(bool carica, bool accesso);
// The menu variable "OSPlatform" as read.
QString LeggiOSPlatform();
