#include "DbMenu.h"

#include "AperturaDb.h"
#include "BoxSistema.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "FrmConn.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "MsgCom.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool assoluto(const QString &percorso)
{
    return percorso.mid(1, 1) == QLatin1String(":") || percorso.startsWith(QLatin1String("\\\\"))
           || percorso.startsWith(u'/');
}

} // namespace

bool PrepPathDbMenu()
{
    QString nome;
    if (LeggiIni(QStringLiteral("Menu"), QStringLiteral("NomeDB"), QString(), nome) == QLatin1String("0")) {
        BoxSistema::Mostra(QStringLiteral("File di inizializzazioni: \n") + gsFileIni
                               + QStringLiteral("\n non trovato  o con informazioni non corrette.\nCorreggere e "
                                                "rieseguire il programma."),
                           BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica);
        return false;
    }
    gsDriveDbMenu = assoluto(nome) ? QString() : LeggiIniValore(QStringLiteral("Menu"), QStringLiteral("DriveDB"));
    QString percorso = gsDriveDbMenu + nome;
    if (!assoluto(percorso) && QFileInfo(percorso).isRelative() && !gsFileIni.isEmpty())
        percorso = QFileInfo(gsFileIni).absoluteDir().filePath(percorso);
    gsPathDbMenu = percorso;
    return true;
}

int ApriDbMenu()
{
    if (!PrepPathDbMenu())
        return -1;
    gsConnectDbMenu = LeggiIniValore(QStringLiteral("Menu"), QStringLiteral("Connect"));
    QString connessione;
    const auto fallita = [&connessione] { return connessione.isEmpty() || connessione.startsWith(QLatin1String("Err:")); };
    const bool riuscita = AperturaConRiparazione(gsPathDbMenu, [&] {
        frmConn *f = CaricaFrmConn();
        f->setWindowTitle(QStringLiteral("Connessione database Comune"));
        f->show();
        f->repaint();
        connessione = ApriDbPwd(DbPrincipale(), gsPathDbMenu, gsAccMenuPwd, gsConnectDbMenu);
        if (!fallita()) {
            const QString login = LeggiVarMenu(QStringLiteral("SqlLogin"));
            goDbMenu = ApriDatabase(gsPathDbMenu, login, LeggiVarMenu(QStringLiteral("SqlPwd")));
        }
    });
    ScaricaFrmConn();
    if (!riuscita || fallita()) {
        // Nothing is kept: the next caller tries again.
        if (!fallita() && DbPrincipale().ConnessioneAperta(connessione))
            DbPrincipale().ChiudiConnessione(connessione);
        gsConnDbMenu.clear();
        return -1;
    }
    gsConnDbMenu = connessione;
    return 0;
}

QString ConnDbMenu()
{
    if (gsConnDbMenu.isEmpty() && ApriDbMenu() != 0)
        return {};
    return gsConnDbMenu;
}

bool GestAppoggio(const QString &codice, int numero, QString &memo, bool scrivi, bool mostraNonTrovato,
                  QString &descrizione, bool scriviDescrizione)
{
    if (numero < 1 || numero > 5) {
        memo.clear();
        descrizione.clear();
        return false;
    }
    try {
        const QString conn = ConnDbMenu();
        if (conn.isEmpty())
            return false;
        const QString colMemo = QStringLiteral("Memo%1").arg(numero);
        const QString colDescr = QStringLiteral("Descr%1").arg(numero);
        GestoreRecordset rs;
        // The code as written comes before one that differs only in letter
        // case, so that reading and writing keep to the same row.
        const QString h = rs.Apri(DbPrincipale(), conn, {},
                                  QStringLiteral("Select * from Appoggio Where UPPER(Codice) = UPPER(?)"
                                                 " ORDER BY CASE WHEN Codice = ? THEN 0 ELSE 1 END, Codice"),
                                  false, GestoreRecordset::Dinamico, {codice, codice});
        // The recordset closes what it opened when it goes.
        if (!scrivi) {
            if (rs.Vuoto(h)) {
                if (mostraNonTrovato)
                    msgComUsuale(QStringLiteral("Dati non trovati"));
                memo.clear();
                descrizione.clear();
                return false;
            }
            descrizione = rs.LeggiTesto(h, colDescr);
            memo = rs.LeggiTesto(h, colMemo);
            return true;
        }
        if (rs.Vuoto(h)) {
            rs.Aggiungi(h);
            rs.ScriviCampo(h, QStringLiteral("Codice"), codice);
        } else {
            if (!goUtil.EVuoto(rs.LeggiCampo(h, colMemo))
                && msgComUsuale(QStringLiteral("Dati già esistenti: confermi sovrascrittura"), QStringLiteral("&Sì"),
                                QStringLiteral("&No"))
                       != 1)
                return false;
            rs.Modifica(h);
        }
        rs.ScriviCampo(h, colMemo, memo);
        if (scriviDescrizione)
            rs.ScriviCampo(h, colDescr, descrizione);
        rs.Aggiorna(h);
        return true;
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
        return false;
    }
}
