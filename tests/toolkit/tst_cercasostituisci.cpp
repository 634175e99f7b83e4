// Find and replace in the text boxes of a window, with Ctrl+Alt keys:
// forwards from the start, backwards from the end, next and previous
// occurrence, replacing, the comparison mode, a text not found.
#include "Controlli.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ProvaToolkit.h"
#include "RegistroDialoghi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// One key: Qt key and modifiers (Ctrl+Alt always), with the answers to
// the prompts it asks.
struct Passo
{
    int tasto;
    bool maiusc;
    QStringList risposte;
};

} // namespace

Q_DECLARE_METATYPE(QList<Passo>)

class TstCercaSostituisci : public QObject
{
    Q_OBJECT
    std::unique_ptr<FinestraToolkit> f;

    static Passo P(int tasto, bool maiusc = false, const QStringList &risposte = {})
    {
        return {tasto, maiusc, risposte};
    }

    // The columns of a case in a box, after its own: the selection, the keys
    // pressed, then the text, the selection and the prompts they leave.
    static void colonnePassi()
    {
        QTest::addColumn<int>("inizio");
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<QList<Passo>>("passi");
        QTest::addColumn<QString>("risultato");
        QTest::addColumn<int>("inizioDopo");
        QTest::addColumn<int>("lunghezzaDopo");
        QTest::addColumn<QStringList>("dialoghi");
    }
    // Selects in `e` as the case says, presses its keys answering their
    // prompts, and checks what they leave.
    void premiEVerifica(QLineEdit *e)
    {
        QFETCH(int, inizio);
        QFETCH(int, lunghezza);
        QFETCH(QList<Passo>, passi);
        QFETCH(QString, risultato);
        QFETCH(int, inizioDopo);
        QFETCH(int, lunghezzaDopo);
        QFETCH(QStringList, dialoghi);
        e->setSelection(inizio, lunghezza);
        if (lunghezza == 0)
            e->setCursorPosition(inizio);
        for (const Passo &p : passi) {
            for (const QString &r : p.risposte)
                RegistroDialoghi::istanza().accodaTesto(r);
            const auto mod = Qt::ControlModifier | Qt::AltModifier | (p.maiusc ? Qt::ShiftModifier : Qt::NoModifier);
            QTest::keyClick(e, Qt::Key(p.tasto), mod);
        }
        QCOMPARE(e->text(), risultato);
        const int inizioSel = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        QCOMPARE(inizioSel, inizioDopo);
        QCOMPARE(int(e->selectedText().size()), lunghezzaDopo);
        QCOMPARE(RegistroDialoghi::istanza().testi(), dialoghi);
    }

private slots:
    void init()
    {
        goMenuClient = new MenuFinto(this);
        StatoRicerca() = {};
        RegistroDialoghi::istanza().azzera();
        f = ApriFinestraToolkit();
        QVERIFY(f);
    }
    void cleanup()
    {
        f.reset();
        delete goMenuClient;
        goMenuClient = nullptr;
    }

    void casella_data()
    {
        QTest::addColumn<QString>("testo");
        colonnePassi();
        const QString t = QStringLiteral("alfa beta alfa");
        const QStringList cerca{QStringLiteral("Stringa da cercare")};
        const QStringList cercaSost{QStringLiteral("Stringa da cercare"), QStringLiteral("Sostituire con")};
        const QStringList nonTrovato{QStringLiteral("Stringa da cercare"), QStringLiteral("Testo non trovato")};
        const QString alfa = QStringLiteral("alfa");
        const QString omega = QStringLiteral("omega");
        QTest::newRow("trova dall'inizio") << t << 7 << 0 << QList<Passo>{P('F', false, {alfa})} << t << 0 << 4 << cerca;
        QTest::newRow("trova dalla fine") << t << 0 << 0 << QList<Passo>{P('F', true, {alfa})} << t << 10 << 4 << cerca;
        QTest::newRow("successiva") << t << 0 << 0 << QList<Passo>{P('F', false, {alfa}), P(Qt::Key_PageDown)} << t << 10
                                    << 4 << cerca;
        QTest::newRow("precedente") << t << 0 << 0
                                    << QList<Passo>{P('F', true, {alfa}), P(Qt::Key_PageUp), P(Qt::Key_PageUp)}
                                    << t << 0 << 4 << (cerca + QStringList{QStringLiteral("Testo non trovato")});
        QTest::newRow("pagina giù prima di cercare: nulla") << t << 3 << 0 << QList<Passo>{P(Qt::Key_PageDown)} << t << 3
                                                           << 0 << QStringList();
        QTest::newRow("non trovato") << t << 5 << 4 << QList<Passo>{P('F', false, {QStringLiteral("zeta")})} << t << 5
                                     << 4 << nonTrovato;
        QTest::newRow("risposta vuota: nulla") << t << 5 << 4 << QList<Passo>{P('F', false, {QString()})} << t << 5 << 4
                                               << cerca;
        QTest::newRow("sostituisci la prima") << t << 7 << 0 << QList<Passo>{P('S', false, {alfa, omega})}
                                              << QStringLiteral("omega beta alfa") << 0 << 5 << cercaSost;
        QTest::newRow("sostituisci dalla fine") << t << 0 << 0 << QList<Passo>{P('S', true, {alfa, omega})}
                                                << QStringLiteral("alfa beta omega") << 10 << 5 << cercaSost;
        // The found text selected: replaced, and the next one selected.
        QTest::newRow("sostituisci la selezione e vai avanti")
            << t << 0 << 4 << QList<Passo>{P('S', false, {alfa, omega})} << QStringLiteral("omega beta alfa") << 11 << 4
            << cercaSost;
        QTest::newRow("Maiusc+pagina giù sostituisce ancora")
            << t << 7 << 0 << QList<Passo>{P('S', false, {alfa, omega}), P(Qt::Key_PageDown, true)}
            << QStringLiteral("omega beta omega") << 11 << 5 << cercaSost;
        QTest::newRow("sostituisci, non trovato") << t << 0 << 0
                                                  << QList<Passo>{P('S', false, {QStringLiteral("zeta"), omega})} << t << 0
                                                  << 0
                                                  << (cercaSost + QStringList{QStringLiteral("Testo non trovato")});
        // The replacement holds the text sought: the next one is sought after it.
        QTest::newRow("sostituto che contiene il cercato")
            << QStringLiteral("a a") << 0 << 1
            << QList<Passo>{P('S', false, {QStringLiteral("a"), QStringLiteral("ba")}), P(Qt::Key_PageDown, true)}
            << QStringLiteral("ba ba") << 3 << 2 << (cercaSost + QStringList{QStringLiteral("Testo non trovato")});
        QTest::newRow("sostituto che contiene il cercato, più avanti")
            << QStringLiteral("x-x") << 0 << 1 << QList<Passo>{P('S', false, {QStringLiteral("x"), QStringLiteral("<x>")})}
            << QStringLiteral("<x>-x") << 4 << 1 << cercaSost;
        QTest::newRow("confronto senza maiuscole") << QStringLiteral("alfa ALFA") << 9 << 0
                                                   << QList<Passo>{P('F', false, {QStringLiteral("ALFA")})}
                                                   << QStringLiteral("alfa ALFA") << 0 << 4 << cerca;
        QTest::newRow("confronto esatto")
            << QStringLiteral("alfa ALFA") << 9 << 0
            << QList<Passo>{P(Qt::Key_Backslash, true), P('F', false, {QStringLiteral("ALFA")})}
            << QStringLiteral("alfa ALFA") << 5 << 4 << cerca;
    }
    void casella()
    {
        QFETCH(QString, testo);
        QLineEdit *e = f->txt(1);
        QVERIFY(Fuoco(e));
        e->setText(testo);
        premiEVerifica(e);
    }

    // A box with a length limit never has a replacement cut: one that would
    // not fit is refused, said, and the text sought stays selected.
    void casellaConLimite_data()
    {
        QTest::addColumn<int>("massimo");
        colonnePassi();
        const QStringList cercaSost{QStringLiteral("Stringa da cercare"), QStringLiteral("Sostituire con")};
        const QStringList troppo{QStringLiteral("Sostituzione non eseguita: il campo accetta al massimo 15 caratteri")};
        const QStringList alfaOmega{QStringLiteral("alfa"), QStringLiteral("omega")};
        const QString t = QStringLiteral("alfa beta alfa");
        QTest::newRow("entra giusta") << 15 << 7 << 0 << QList<Passo>{P('S', false, alfaOmega)}
                                      << QStringLiteral("omega beta alfa") << 0 << 5 << cercaSost;
        QTest::newRow("trovata, non entra") << 15 << 11 << 0 << QList<Passo>{P('S', false, alfaOmega), P('S', false, alfaOmega)}
                                            << QStringLiteral("omega beta alfa") << 11 << 4 << (cercaSost + cercaSost + troppo);
        QTest::newRow("selezionata, non entra")
            << 15 << 0 << 0
            << QList<Passo>{P('S', false, alfaOmega), P(Qt::Key_PageDown), P(Qt::Key_PageDown, true)}
            << QStringLiteral("omega beta alfa") << 11 << 4 << (cercaSost + troppo);
        QTest::newRow("più corta, a campo pieno")
            << 15 << 0 << 0
            << QList<Passo>{P('S', false, alfaOmega), P('S', false, {QStringLiteral("alfa"), QStringLiteral("a")})}
            << QStringLiteral("omega beta a") << 11 << 1 << (cercaSost + cercaSost);
    }
    void casellaConLimite()
    {
        QFETCH(int, massimo);
        QLineEdit *e = f->txt(1);
        QVERIFY(Fuoco(e));
        e->setMaxLength(massimo);
        e->setText(QStringLiteral("alfa beta alfa"));
        premiEVerifica(e);
    }

    // A box that takes no typing (a locked key or a read-only page) takes no
    // replacement either: the text sought is only found and selected.
    void casellaSolaLettura_data()
    {
        QTest::addColumn<bool>("multiRiga");
        QTest::addColumn<int>("inizio");
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<QList<Passo>>("passi");
        QTest::addColumn<int>("inizioDopo");
        const QStringList alfaOmega{QStringLiteral("alfa"), QStringLiteral("omega")};
        const QList<Passo> sostituisci{P('S', false, alfaOmega)};
        QTest::newRow("sostituisci: trovata") << false << 7 << 0 << sostituisci << 0;
        QTest::newRow("sostituisci la selezione: la successiva") << false << 0 << 4 << sostituisci << 10;
        QTest::newRow("sostituisci dalla fine") << false << 0 << 0 << QList<Passo>{P('S', true, alfaOmega)} << 10;
        QTest::newRow("Maiusc+pagina giù") << false << 0 << 0
                                           << QList<Passo>{P('F', false, {QStringLiteral("alfa")}),
                                                           P(Qt::Key_PageDown, true)}
                                           << 10;
        QTest::newRow("più righe") << true << 7 << 0 << sostituisci << 0;
    }
    void casellaSolaLettura()
    {
        QFETCH(bool, multiRiga);
        QFETCH(int, inizio);
        QFETCH(int, lunghezza);
        QFETCH(QList<Passo>, passi);
        QFETCH(int, inizioDopo);
        const QString testo = QStringLiteral("alfa beta alfa");
        QWidget *w = multiRiga ? static_cast<QWidget *>(f->txt_2) : f->txt(1);
        CasellaTesto casella(w);
        casella.impostaTesto(testo);
        if (multiRiga)
            f->txt_2->setReadOnly(true);
        else
            f->txt(1)->setReadOnly(true);
        QVERIFY(Fuoco(w));
        casella.seleziona(inizio, lunghezza);
        for (const Passo &p : passi) {
            for (const QString &r : p.risposte)
                RegistroDialoghi::istanza().accodaTesto(r);
            const auto mod = Qt::ControlModifier | Qt::AltModifier | (p.maiusc ? Qt::ShiftModifier : Qt::NoModifier);
            QTest::keyClick(w, Qt::Key(p.tasto), mod);
        }
        QCOMPARE(casella.testo(), testo);
        QCOMPARE(casella.inizioSelezione(), inizioDopo);
        QCOMPARE(casella.selezione(), QStringLiteral("alfa"));
        QVERIFY(!RegistroDialoghi::istanza().testi().contains(QStringLiteral("Testo non trovato")));
    }

    // The texts of the last search are offered again, in any window.
    void testiProposti()
    {
        QVERIFY(Fuoco(f->txt(1)));
        f->txt(1)->setText(QStringLiteral("uno due"));
        RegistroDialoghi::istanza().accodaTesto(QStringLiteral("due"));
        QTest::keyClick(f->txt(1), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        // No answer queued: the box answers its default, the text last sought.
        QVERIFY(Fuoco(f->txt_2));
        f->txt_2->setPlainText(QStringLiteral("tre\ndue"));
        QTest::keyClick(f->txt_2, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(f->txt_2->textCursor().selectedText(), QStringLiteral("due"));
        QCOMPARE(f->txt_2->textCursor().selectionStart(), 4);
    }

    // Outside a text box the keys are left to the window.
    void fuoriDaUnaCasella()
    {
        QVERIFY(Fuoco(f->cob_6));
        int k = 'F';
        QCOMPARE(GestKeyDown(k, Maiusc::Ctrl | Maiusc::Alt, f.get()), 0);
        QCOMPARE(k, int('F'));
        QVERIFY(RegistroDialoghi::istanza().dialoghi().isEmpty());
    }
};

QTEST_MAIN(TstCercaSostituisci)
#include "tst_cercasostituisci.moc"
