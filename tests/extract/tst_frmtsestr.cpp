// The extraction window offscreen: the values proposed from the working date
// and the personal parameters, the expense-type combos, Delete on a combo,
// the to-date proposed from the from-date (also when "&Ok" is pressed from
// the keyboard in the box), a run through "&Ok" that unloads
// the window and hands control back, the window locked during a run, a
// failed load, the pass-to offer, and the opening by name.
#include "ColoriVb.h"
#include "Forms.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ModuloPrg.h"
#include "RegistroDialoghi.h"
#include "SupportoEstrazione.h"
#include "StileFuoco.h"
#include "TastieraProva.h"
#include "SupportoExport.h"
#include "frmTSEstr.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace SupportoEstrazione;

namespace {

// The program's module with the closing and the return to the menu recorded
// instead of done.
class ModuloRegistrato : public ModuloVitral
{
public:
    QStringList chiamate;
    void FineProgramma(int modo) override { chiamate << QStringLiteral("FineProgramma %1").arg(modo); }
    void TornaAlMenu() override { chiamate << QStringLiteral("TornaAlMenu"); }
};

} // namespace

class TstFrmTSEstr : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    MenuFinto *menu = nullptr;
    ModuloRegistrato modulo;

    static QLineEdit *txt(QWidget *w, int i) { return w->findChild<QLineEdit *>(QStringLiteral("txt_%1").arg(i)); }
    static QComboBox *cob(QWidget *w, int i) { return w->findChild<QComboBox *>(QStringLiteral("cob_%1").arg(i)); }
    static QRadioButton *opt(QWidget *w, int i)
    {
        return w->findChild<QRadioButton *>(QStringLiteral("OptEstrDa_%1").arg(i));
    }

    static void focus(QWidget *w, QEvent::Type tipo)
    {
        QFocusEvent e(tipo, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    // Types into a box as the operator would: enter, type, leave.
    static void digita(QWidget *w, int i, const QString &testo)
    {
        focus(txt(w, i), QEvent::FocusIn);
        txt(w, i)->setText(testo);
        focus(txt(w, i), QEvent::FocusOut);
    }

    // A loaded window; deleted by its own closing.
    static QPointer<frmTSEstr> Carica()
    {
        auto *w = new frmTSEstr;
        w->Form_Load();
        return w;
    }

private slots:
    void initTestCase()
    {
        // The program's style, as the program sets it at start.
        QApplication::setStyle(new StileFuoco);
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&modulo);
        Prepara(SupportoExport::NuovoSqlite(dir.path()));
        // No common menu database: the combos get the built-in list.
        gsConnDbMenu = gsConnDb;
        gsCodEuro = QStringLiteral("EUR");
        gsFileIni = dir.filePath(QStringLiteral("nordawin.ini"));
    }

    void init()
    {
        RegistroDialoghi::istanza().azzera();
        modulo.chiamate.clear();
        delete menu;
        menu = new MenuFinto;
        goMenuClient = menu;
        gtDataLavoro = QDate(2025, 2, 10);
        gbChiusuraInCorso = false;
        Svuota();
        EseguiFile(fileDitta());
    }

    void cleanupTestCase()
    {
        goMenuClient = nullptr;
        delete menu;
        RegistraModuloProgramma(nullptr);
    }

    // The dates are checked as they are left: a wrong date, or one before
    // the smallest accepted, turns red; a good one is written in full.
    void controlloDate_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("errata");
        QTest::addColumn<QString>("scritta");
        QTest::newRow("buona") << "5/3/24" << false << "05/03/2024";
        QTest::newRow("inesistente") << "31/02/2024" << true << "31/02/2024";
        QTest::newRow("prima della minima") << "31/12/1899" << true << "31/12/1899";
    }
    void controlloDate()
    {
        QFETCH(QString, testo);
        QFETCH(bool, errata);
        QFETCH(QString, scritta);
        gsDataMinima = QStringLiteral("01/01/1900");
        QPointer<frmTSEstr> w = Carica();
        digita(w, 30, testo);
        QCOMPARE(ColoriVb::inErrore(txt(w, 30)), errata);
        QCOMPARE(txt(w, 30)->text(), scritta);
        // The check of the window's fields sees the red box.
        QCOMPARE(bool(w->Parametri().campoInErrore), errata);
        w->close();
    }

    void proposte_data()
    {
        QTest::addColumn<QDate>("lavoro");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::newRow("15/01/2023") << QDate(2023, 1, 15) << "2022" << "01/12/2022" << "31/12/2022";
        QTest::newRow("10/03/2023") << QDate(2023, 3, 10) << "2023" << "01/02/2023" << "28/02/2023";
        QTest::newRow("10/01/2021") << QDate(2021, 1, 10) << "2020" << "" << "";
        QTest::newRow("20/05/2020") << QDate(2020, 5, 20) << "2019" << "" << "";
        QTest::newRow("05/02/2021") << QDate(2021, 2, 5) << "2021" << "01/01/2021" << "31/01/2021";
    }
    void proposte()
    {
        QFETCH(QDate, lavoro);
        QFETCH(QString, anno);
        QFETCH(QString, da);
        QFETCH(QString, a);
        gtDataLavoro = lavoro;
        gsDescAzie = QStringLiteral("Sanitaria Rossi");
        QPointer<frmTSEstr> w = Carica();
        gsDescAzie.clear();
        QCOMPARE(w->oiLoadOk(), 1);
        // The window set-up ends the caption with the firm's name.
        QCOMPARE(w->windowTitle(), QStringLiteral("Estrazione dati per Tessera Sanitaria - Sanitaria Rossi"));
        QCOMPARE(txt(w, 10)->text(), anno);
        QCOMPARE(txt(w, 20)->text(), da);
        QCOMPARE(txt(w, 30)->text(), a);
        QVERIFY(!w->findChild<QFrame *>(QStringLiteral("picElab"))->isVisibleTo(w));
        delete w;
    }

    // The four combos list the extraction's types (no "PR"); their choices
    // and the source come from the personal parameters of group "Vitral".
    // The stamp duty's "PR", its default, is added to its combo and shown.
    void parametri_data()
    {
        QTest::addColumn<QStringList>("impostati");
        QTest::addColumn<QStringList>("scelti");
        QTest::addColumn<bool>("primaNota");
        QTest::addColumn<QString>("tipoDocNoFat");
        QTest::newRow("nessuno") << QStringList{} << QStringList{"", "", "AA", "PR"} << false << "";
        QTest::newRow("tutti") << QStringList{"TipoSpesaDef=ND", "TipoSpesaMan=sp", "TipoSpesaBolli=T1",
                                              "EstrDaCoge=s", "TipoDocNoFat=AB,CD"}
                               << QStringList{"ND", "SP", "AA", "T1"} << true << ",AB,CD,";
        QTest::newRow("fonte non S") << QStringList{"EstrDaCoge=X", "TipoSpesaBolli=ZZ"}
                                     << QStringList{"", "", "AA", ""} << false << "";
        // Only the start of a listed code: no type is chosen in its stead.
        QTest::newRow("parte di un codice") << QStringList{"TipoSpesaDef=S", "TipoSpesaMan=f", "TipoSpesaBolli=T"}
                                            << QStringList{"", "", "AA", ""} << false << "";
    }
    void parametri()
    {
        QFETCH(QStringList, impostati);
        QFETCH(QStringList, scelti);
        QFETCH(bool, primaNota);
        QFETCH(QString, tipoDocNoFat);
        for (const QString &p : impostati)
            menu->impostaParPers(QStringLiteral("Vitral"), p.section(u'=', 0, 0), p.section(u'=', 1));
        QPointer<frmTSEstr> w = Carica();
        QCOMPARE(w->oiLoadOk(), 1);
        QStringList codici;
        for (int i : {20, 30, 40, 50}) {
            QComboBox *c = cob(w, i);
            const bool primo = i == 50 && scelti.at(3) == QLatin1String("PR");
            QCOMPARE(c->count(), primo ? 17 : 16);
            QCOMPARE(c->itemText(0), QStringLiteral("TK -> Ticket (Quota fissa e/o differenza...)"));
            QCOMPARE(c->findText(QStringLiteral("PR -> Primo tipo spesa definito nella fattura")), primo ? 16 : -1);
            codici << goUtil.CodiceSelezionato(c);
        }
        QCOMPARE(codici, scelti);
        QCOMPARE(w->Parametri().tipoSpesaBolli.value_or(QString()), scelti.at(3));
        QCOMPARE(opt(w, 1)->isChecked(), primaNota);
        QCOMPARE(opt(w, 0)->isChecked(), !primaNota);
        const ParametriEstrazione p = w->Parametri();
        QCOMPARE(p.tipoDocNoFat, tipoDocNoFat);
        QCOMPARE(p.daPrimaNota, primaNota);
        QCOMPARE(p.tipoSpesaDef.has_value(), !scelti[0].isEmpty());
        delete w;
    }

    // The firm's own list, as the demo's: "PR" offered in mode 2 only, and
    // shown in the stamp duty's combo with the firm's description.
    void bolliDellaDitta()
    {
        for (const char *sql :
             {"CREATE TABLE Decodifiche (TipoTab VARCHAR(30) NOT NULL, Codice VARCHAR(30) NOT NULL, "
              "Descrizione VARCHAR(255), PRIMARY KEY (TipoTab, Codice))",
              "INSERT INTO Decodifiche VALUES ('TsTipoSpesa', '01 TK', 'Ticket')",
              "INSERT INTO Decodifiche VALUES ('TsTipoSpesa', '14 AA', 'Altre spese')",
              "INSERT INTO Decodifiche VALUES ('TsTipoSpesa', '16 ND-34', 'Non definito')",
              "INSERT INTO Decodifiche VALUES ('TsTipoSpesa', '17 PR-2', 'Primo tipo spesa definito nella fattura')"})
            DbPrincipale().Esegui(gsConnDbMenu, QString::fromLatin1(sql));
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("TipoSpesaBolli"), QStringLiteral("PR"));
        QPointer<frmTSEstr> w = Carica();
        DbPrincipale().Esegui(gsConnDbMenu, QStringLiteral("DROP TABLE Decodifiche"));
        QCOMPARE(cob(w, 20)->count(), 3);
        QCOMPARE(cob(w, 50)->currentText(), QStringLiteral("PR -> Primo tipo spesa definito nella fattura"));
        QCOMPARE(cob(w, 50)->count(), 4);
        QCOMPARE(w->Parametri().tipoSpesaBolli.value_or(QString()), QStringLiteral("PR"));
        delete w;
    }

    // Delete alone clears a combo's choice, and only that.
    void cancellaNelCombo()
    {
        QPointer<frmTSEstr> w = Carica();
        QTest::keyClick(cob(w, 40), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(goUtil.CodiceSelezionato(cob(w, 40)), QStringLiteral("AA"));
        QTest::keyClick(cob(w, 40), Qt::Key_Delete);
        QCOMPARE(cob(w, 40)->currentIndex(), -1);
        QVERIFY(!w->Parametri().tipoSpesaSpese);
        QCOMPARE(txt(w, 10)->text(), QStringLiteral("2025"));
        delete w;
    }

    // A new from-date proposes the end of its month; an unchanged, empty or
    // wrong one leaves the to-date alone, and a new to-date never moves it.
    void dataFinale_data()
    {
        QTest::addColumn<int>("casella");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::newRow("bisestile") << 20 << "15/02/2024" << "15/02/2024" << "29/02/2024";
        QTest::newRow("invariata") << 20 << "01/01/2025" << "01/01/2025" << "31/01/2025";
        QTest::newRow("vuota") << 20 << "" << "" << "31/01/2025";
        QTest::newRow("spazi") << 20 << "   " << "   " << "31/01/2025";
        QTest::newRow("errata") << 20 << "45/02/2024" << "45/02/2024" << "31/01/2025";
        QTest::newRow("data finale") << 30 << "10/06/2025" << "01/01/2025" << "10/06/2025";
    }
    void dataFinale()
    {
        QFETCH(int, casella);
        QFETCH(QString, testo);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QPointer<frmTSEstr> w = Carica();
        QCOMPARE(txt(w, 20)->text(), QStringLiteral("01/01/2025"));
        digita(w, casella, testo);
        QCOMPARE(txt(w, 20)->text(), da);
        QCOMPARE(txt(w, 30)->text(), a);
        delete w;
    }

    // Only a move of the focus inside the window leaves a date: switching to
    // another application halfway through a date, or the field's own menu
    // (pasting a date), neither checks and rewrites the text typed so far
    // nor loses the text it had on entry, so the new from-date still
    // proposes the end of its month when the field is left.
    void fuocoFuoriDallaFinestra_data()
    {
        QTest::addColumn<int>("motivo");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("fuori");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::newRow("altra applicazione") << int(Qt::ActiveWindowFocusReason) << "1/3/20" << QString()
                                            << "01/03/2020" << "31/03/2020";
        QTest::newRow("menu del campo") << int(Qt::PopupFocusReason) << "01/01/2025" << "15/02/2025"
                                        << "15/02/2025" << "28/02/2025";
    }
    void fuocoFuoriDallaFinestra()
    {
        QFETCH(int, motivo);
        QFETCH(QString, prima);
        QFETCH(QString, fuori);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QPointer<frmTSEstr> w = Carica();
        const auto sposta = [&](QEvent::Type tipo, Qt::FocusReason m) {
            QFocusEvent e(tipo, m);
            QCoreApplication::sendEvent(txt(w, 20), &e);
        };
        sposta(QEvent::FocusIn, Qt::TabFocusReason);
        txt(w, 20)->setText(prima);
        sposta(QEvent::FocusOut, Qt::FocusReason(motivo));
        if (!fuori.isNull())
            txt(w, 20)->setText(fuori);
        sposta(QEvent::FocusIn, Qt::FocusReason(motivo));
        QCOMPARE(txt(w, 20)->text(), fuori.isNull() ? prima : fuori);
        QCOMPARE(txt(w, 30)->text(), QStringLiteral("31/01/2025"));
        QVERIFY(!ColoriVb::inErrore(txt(w, 20)));
        sposta(QEvent::FocusOut, Qt::TabFocusReason);
        QCOMPARE(txt(w, 20)->text(), da);
        QCOMPARE(txt(w, 30)->text(), a);
        delete w;
    }

    // A to-date left wrong, then replaced by the end of a new from-date's
    // month, is a good date: it no longer stops the run as a field in error.
    // A from-date that is itself wrong proposes nothing and leaves it red.
    void dataFinaleRiparata_data()
    {
        QTest::addColumn<QString>("errata");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<bool>("rossa");
        QTest::newRow("29 febbraio non bisestile") << "29/02/2025" << "01/03/2025" << "31/03/2025" << false;
        QTest::newRow("non una data") << "abc" << "15/02/2025" << "28/02/2025" << false;
        QTest::newRow("iniziale errata") << "31/04/2025" << "31/06/2025" << "31/04/2025" << true;
    }
    void dataFinaleRiparata()
    {
        QFETCH(QString, errata);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(bool, rossa);
        QPointer<frmTSEstr> w = Carica();
        digita(w, 30, errata);
        QVERIFY(ColoriVb::inErrore(txt(w, 30)));
        digita(w, 20, da);
        QCOMPARE(txt(w, 30)->text(), a);
        QCOMPARE(ColoriVb::inErrore(txt(w, 30)), rossa);
        QCOMPARE(bool(w->Parametri().campoInErrore), rossa);
        delete w;
    }

    // "&Ok" with a field that fails a check: the message, the focus on the
    // field, nothing written, the window open.
    void controlloDallaFinestra()
    {
        QPointer<frmTSEstr> w = Carica();
        w->show();
        txt(w, 10)->clear();
        const QString prima = Archivio();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("comOk")), Qt::LeftButton);
        QCOMPARE(Dialoghi(), QStringList{QStringLiteral("Anno di estrazione obbligatorio")});
        QCOMPARE(w->focusWidget(), txt(w, 10));
        QCOMPARE(Archivio(), prima);
        QVERIFY(w);
        // A box painted red by its check stops the run first.
        RegistroDialoghi::istanza().azzera();
        ColoriVb::impostaSfondo(txt(w, 30), glColoreErrore);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("comOk")), Qt::LeftButton);
        QCOMPARE(Dialoghi(), QStringList{QStringLiteral("Data Errata o Campo Errato")});
        QCOMPARE(w->focusWidget(), txt(w, 30));
        delete w;
    }

    // A run with data: the reports, then the window unloads and hands
    // control back to the menu; during the run it is locked and will not
    // close.
    void esecuzione()
    {
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("TipoSpesaDef"), QStringLiteral("ND"));
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("TipoSpesaMan"), QStringLiteral("SP"));
        menu->impostaParPers(QStringLiteral("Vitral"), QStringLiteral("TipoDocNoFat"), QStringLiteral("XX,ri"));
        QPointer<frmTSEstr> w = Carica();
        w->show();
        txt(w, 10)->setText(QStringLiteral("2024"));
        txt(w, 20)->setText(QStringLiteral("01/01/2024"));
        txt(w, 30)->setText(QStringLiteral("31/12/2024"));
        w->findChild<QCheckBox *>(QStringLiteral("CheSegnala"))->setChecked(true);
        bool bloccata = false;
        QTimer::singleShot(0, w, [&] {
            bloccata = !w->findChild<QPushButton *>(QStringLiteral("comOk"))->isEnabled()
                       && !w->findChild<QPushButton *>(QStringLiteral("ComAnnulla"))->isEnabled()
                       && !txt(w, 10)->isEnabled() && w->findChild<QFrame *>(QStringLiteral("picElab"))->isVisible();
            w->close();
        });
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("comOk")), Qt::LeftButton);
        QVERIFY(bloccata);
        QCOMPARE(Dialoghi().mid(1), (QStringList{QStringLiteral("Ci sono 3 righe inserite con Tipo Spesa non definito"),
                                                 QStringLiteral("Elaborazione terminata")}));
        QCOMPARE(Archivio(), QString::fromUtf8([] {
                     QFile f(QStringLiteral(VITRAL_CASI_ESTRAZIONE "/atteso-fatture.txt"));
                     f.open(QIODevice::ReadOnly);
                     return f.readAll();
                 }()));
        QCOMPARE(modulo.chiamate, (QStringList{QStringLiteral("TornaAlMenu"), QStringLiteral("FineProgramma 0")}));
        QTRY_VERIFY(w.isNull());
    }

    // A run with nothing to extract leaves the window open, unlocked, and as
    // it was before the progress panel showed.
    void nessunDato()
    {
        QPointer<frmTSEstr> w = Carica();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QWidget *cornice = w->findChild<QWidget *>(QStringLiteral("Frame1"));
        const int altezzaCornice = cornice->height();
        const int altezza = w->height();
        cob(w, 20)->setCurrentIndex(0);
        cob(w, 30)->setCurrentIndex(0);
        txt(w, 10)->setText(QStringLiteral("2024"));
        txt(w, 20)->setText(QStringLiteral("01/08/2024"));
        txt(w, 30)->setText(QStringLiteral("30/11/2024"));
        int altezzaInCorso = 0;
        QTimer::singleShot(0, w, [&] { altezzaInCorso = w->height(); });
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("comOk")), Qt::LeftButton);
        QCOMPARE(Dialoghi().constLast(), QStringLiteral("Non ci sono dati da estrarre"));
        QVERIFY(w && w->isVisible());
        QVERIFY(w->findChild<QPushButton *>(QStringLiteral("comOk"))->isEnabled());
        QVERIFY(!w->findChild<QFrame *>(QStringLiteral("picElab"))->isVisible());
        QVERIFY(altezzaInCorso > altezza);
        QTRY_COMPARE(w->height(), altezza);
        QTRY_COMPARE(cornice->height(), altezzaCornice);
        QVERIFY(modulo.chiamate.isEmpty());
        // "&Annulla" unloads it.
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("ComAnnulla")), Qt::LeftButton);
        QCOMPARE(modulo.chiamate, (QStringList{QStringLiteral("TornaAlMenu"), QStringLiteral("FineProgramma 0")}));
        QTRY_VERIFY(w.isNull());
    }

    // "&Ok" pressed from the keyboard with the focus still in a date box
    // leaves the box first, as a click does: the last date follows the first
    // one typed, and the run's checks and its question see them both.
    void letteraConFuocoNelCampo_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("messaggio");
        const QString domanda = QStringLiteral("Verranno cancellati eventuali dati estratti in automatico in precedenza "
                                               "per l'anno 2025\r\nData documento da %1 fino a %2");
        QTest::newRow("data iniziale") << 20 << "1/3/2025" << "31/03/2025" << domanda.arg("01/03/2025", "31/03/2025");
        QTest::newRow("data iniziale errata") << 20 << "31/02/2025" << "31/01/2025" << "Data Errata o Campo Errato";
        QTest::newRow("data finale") << 30 << "28/2/2025" << "28/02/2025" << domanda.arg("01/01/2025", "28/02/2025");
    }
    void letteraConFuocoNelCampo()
    {
        QFETCH(int, indice);
        QFETCH(QString, testo);
        QFETCH(QString, a);
        QFETCH(QString, messaggio);
        QPointer<frmTSEstr> w = Carica();
        w->show();
        cob(w, 20)->setCurrentIndex(0);
        cob(w, 30)->setCurrentIndex(0);
        cob(w, 40)->setCurrentIndex(0);
        QVERIFY(Fuoco(txt(w, indice)));
        txt(w, indice)->setText(testo);
        RegistroDialoghi::istanza().accoda(2); // the question: no run
        PremiTasto(w, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(Dialoghi(), QStringList{messaggio});
        QVERIFY(w && w->isVisible());
        QCOMPARE(txt(w, 30)->text(), a);
        delete w;
    }

    // A run started from the keyboard gives the focus back where it was:
    // the run disables every control, which left the window without one,
    // and the keys without a control to reach.
    void fuocoDopoIlRun_data()
    {
        QTest::addColumn<Qt::Key>("tasto");
        QTest::addColumn<Qt::KeyboardModifiers>("modificatori");
        QTest::newRow("spazio") << Qt::Key_Space << Qt::KeyboardModifiers();
        QTest::newRow("Alt+O") << Qt::Key_O << Qt::KeyboardModifiers(Qt::AltModifier);
    }
    void fuocoDopoIlRun()
    {
        QFETCH(Qt::Key, tasto);
        QFETCH(Qt::KeyboardModifiers, modificatori);
        QPointer<frmTSEstr> w = Carica();
        w->show();
        cob(w, 20)->setCurrentIndex(0);
        cob(w, 30)->setCurrentIndex(0);
        txt(w, 10)->setText(QStringLiteral("2024"));
        txt(w, 20)->setText(QStringLiteral("01/08/2024"));
        txt(w, 30)->setText(QStringLiteral("30/11/2024"));
        auto *ok = w->findChild<QPushButton *>(QStringLiteral("comOk"));
        QVERIFY(Fuoco(ok));
        PremiTasto(w, tasto, modificatori);
        QTRY_VERIFY(!Dialoghi().isEmpty());
        QCOMPARE(Dialoghi().constLast(), QStringLiteral("Non ci sono dati da estrarre"));
        QVERIFY(w && w->isVisible());
        // The control the window gives the focus to as it is active again.
        QCOMPARE(w->focusWidget(), ok);
        delete w;
    }

    // During a run the program's other windows take no input: what they
    // wrote would go into the run's unit of work. Afterwards they take it
    // again.
    void altreFinestreFermeDuranteIlRun()
    {
        QWidget altra;
        auto *pulsante = new QPushButton(QStringLiteral("Salva"), &altra);
        altra.resize(200, 100);
        pulsante->setGeometry(10, 10, 100, 30);
        int premuto = 0;
        connect(pulsante, &QPushButton::clicked, [&premuto] { ++premuto; });
        altra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&altra));
        const auto clic = [&] {
            QTest::mouseClick(altra.windowHandle(), Qt::LeftButton, {}, pulsante->geometry().center());
        };
        clic();
        QCOMPARE(premuto, 1);

        QPointer<frmTSEstr> w = Carica();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        cob(w, 20)->setCurrentIndex(0);
        cob(w, 30)->setCurrentIndex(0);
        txt(w, 10)->setText(QStringLiteral("2024"));
        txt(w, 20)->setText(QStringLiteral("01/08/2024"));
        txt(w, 30)->setText(QStringLiteral("30/11/2024"));
        bool modale = false;
        QTimer::singleShot(0, w, [&] {
            modale = QApplication::activeModalWidget() == w;
            clic();
        });
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("comOk")), Qt::LeftButton);
        QCOMPARE(Dialoghi().constLast(), QStringLiteral("Non ci sono dati da estrarre"));
        QCOMPARE(premuto, 1);
        QVERIFY(modale);
        QVERIFY(w && w->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        clic();
        QCOMPARE(premuto, 2);
        delete w;
    }

    // An option button that has the focus shows it, also when the focus
    // came by Enter or from the window rather than by Tab.
    void fuocoVisibile()
    {
        QPointer<frmTSEstr> w = Carica();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QRadioButton *o = opt(w, 1);
        txt(w, 10)->setFocus(Qt::OtherFocusReason);
        const QImage senza = o->grab().toImage();
        o->setFocus(Qt::OtherFocusReason);
        QVERIFY(o->hasFocus());
        QVERIFY(o->grab().toImage() != senza);
        delete w;
    }

    // A load that fails is reported to the menu program and leaves the
    // window for the frame to unload, without handing control back.
    void caricamentoFallito()
    {
        goMenuClient = nullptr;
        auto *w = new frmTSEstr;
        w->Form_Load();
        QCOMPARE(w->oiLoadOk(), -1);
        QVERIFY(gbChiusuraInCorso);
        w->close();
        QVERIFY(modulo.chiamate.isEmpty());
        goMenuClient = menu;
    }

    void passaA()
    {
        QPointer<frmTSEstr> w = Carica();
        w->setProperty("osKeySec", QStringLiteral("k1"));
        QVERIFY(QMetaObject::invokeMethod(w, "PassaA"));
        QCOMPARE(menu->registro.filter(QStringLiteral("AggiungiPassaA")),
                 QStringList{QStringLiteral("AggiungiPassaA Estrazione dati per Tessera Sanitaria - |frmTSEstr|k1")});
        delete w;
    }

    // The menu's switch "F" names the window: the program opens it.
    void apertaPerNome()
    {
        modulo.ApriFormPrg(QStringLiteral(" frmtsestr "), true, QStringLiteral("chiave"), {}, {}, {});
        QWidget *w = nullptr;
        for (QWidget *f : Forms::Elenco())
            if (f->objectName() == QLatin1String("frmTSEstr"))
                w = f;
        QVERIFY(w);
        QCOMPARE(w->property("oiLoadOk").toInt(), 1);
        QCOMPARE(w->property("osKeySec").toString(), QStringLiteral("chiave"));
        QVERIFY(w->isVisible());
        QVERIFY(Forms::Scarica(w));
    }
};

QTEST_MAIN(TstFrmTSEstr)
#include "tst_frmtsestr.moc"
