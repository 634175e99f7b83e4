// The line component on a small table of an SQLite file and (as
// tst_linpag_pg) of PostgreSQL, served by a window that records its hooks:
// the numeric format given as a number, the hooks at their moments, a hook
// that stops a save with its message, the answers of VerificaModifica, the
// question of "Annulla" and "MsgAnn", what ChiudiPagina leaves, a new line
// placed after another, and the grid's columns by name.
#include "ControlloDati.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "LinPag.h"
#include "NumeroErrore.h"
#include "SupportoPg.h"
#include "UnitaDisegno.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <functional>

namespace {

// A window served by the component: it records the hooks and the
// questions, numbers a new line as the highest plus one, and lets a test act
// in a hook.
class FinestraRighe : public QWidget, public ClienteRighe
{
public:
    FinestraRighe()
    {
        for (const char *n : {"doc", "riga", "tipo", "importo"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(n));
            campi.insert(QString::fromLatin1(n), e);
        }
        barra = new QToolBar(this);
        for (const char *k : {"Nuovo", "Salva", "Cancella", "Annulla", "EsciNoSalva"})
            barra->addAction(QString::fromLatin1(k))->setObjectName(QString::fromLatin1(k));
        griglia = new QTableView(this);
        dati = new ControlloDati(this);
        griglia->setModel(dati);
    }

    LinPag righe;
    QHash<QString, QLineEdit *> campi;
    QToolBar *barra;
    QTableView *griglia;
    ControlloDati *dati;
    QStringList chiamate;
    QStringList domande;
    int risposta = 1;
    std::function<QVariant(int operazione, QVariant &risposta)> prima;
    GestoreDb *db = nullptr;
    QString conn;

    QVariant PersLPaPri(int op, QVariant &rit, QVariantList &) override
    {
        chiamate << QStringLiteral("Pri %1").arg(op);
        if (prima)
            return prima(op, rit);
        if (op == LinPag::OpSalva && campi.value(QStringLiteral("riga"))->text().isEmpty()) {
            GestoreRecordset rs;
            const QString h = rs.Apri(*db, conn, {}, QStringLiteral("SELECT COALESCE(MAX(Riga), 0) + 1 AS n FROM Righe"));
            campi.value(QStringLiteral("riga"))->setText(QString::number(rs.LeggiIntero(h, QStringLiteral("n"))));
        }
        return 0;
    }
    QVariant PersLPaDop(int op, QVariant &, QVariantList &dati) override
    {
        chiamate << (op == LinPag::OpStato ? QStringLiteral("Dop 7 %1").arg(dati.value(0).toInt())
                                           : QStringLiteral("Dop %1").arg(op));
        return 0;
    }
    void DatRefresh() override { righe.AggiornaDati(); }
    QVariant ovField(int, const QVariant &) override { return 10; }
    QString ovfrmBookmark() const override { return segnalibro; }
    void setOvfrmBookmark(const QString &s) override { segnalibro = s; }
    int MessaggioRighe(const QString &testo, const QStringList &, int) override
    {
        domande << testo;
        return risposta;
    }
    void ErroreRighe(const ErroreVb &e) override { domande << QStringLiteral("Errore(%1)").arg(e.numero()); }

    QString segnalibro;
};

} // namespace

class TstLinPag : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString nomeDb;
    QString schema;
    GestoreDb db;
    QString conn;
    std::unique_ptr<FinestraRighe> f;

    LinPag &c() { return f->righe; }
    QLineEdit *campo(const QString &n) { return f->campi.value(n); }
    void esegui(const QString &sql, const QVariantList &v = {}) { db.Esegui(conn, sql, v); }
    QStringList righe()
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(db, conn, {}, QStringLiteral("SELECT Riga, Tipo, Importo FROM Righe ORDER BY Riga"));
        QStringList r;
        for (; !rs.FineDati(h); rs.MuoviSucc(h))
            r << QStringLiteral("%1:%2:%3")
                     .arg(rs.LeggiIntero(h, QStringLiteral("Riga")))
                     .arg(rs.LeggiTesto(h, QStringLiteral("Tipo")), rs.LeggiImporto(h, QStringLiteral("Importo")).testo(2));
        return r;
    }
    // The component set up on the lines of document 1, as a window does.
    void prepara(const QList<int> &numeri)
    {
        for (int n : numeri)
            esegui(QStringLiteral("INSERT INTO Righe (Doc, Riga, Tipo, Importo) VALUES (1, ?, 'FC', 5)"), {n});
        f = std::make_unique<FinestraRighe>();
        f->db = &db;
        f->conn = conn;
        LinPag &r = c();
        r.setOgForm(f.get());
        r.ogToolbar = f->barra;
        r.ogDb = &db;
        r.osConnDb = conn;
        r.ogGriglia = f->griglia;
        r.ogData = f->dati;
        r.osTabella = QStringLiteral("Righe");
        r.AggiungiCampo(QStringLiteral("Doc"), campo("doc"), {}, {}, {}, 1, -1, 2, -1, 0, {}, 0, {}, {}, {}, 2, -1);
        r.AggiungiCampo(QStringLiteral("Riga"), campo("riga"), {}, {}, {}, 1, -1, 0, -1, 0, {}, 0, true, {}, {}, 2, -1);
        r.AggiungiCampo(QStringLiteral("Tipo"), campo("tipo"), {}, {}, {}, 0, -1, 0, -1, 0, {}, 0, true, {}, {}, 2, 0);
        r.AggiungiCampo(QStringLiteral("Importo"), campo("importo"), QStringLiteral("Importo"), {}, {}, 0, 7, 0, -1, 0, {},
                        Decimale::daTesto(QStringLiteral("-14.2")), true, QStringLiteral("#,##0.00"),
                        QStringLiteral("#,##0.00"), 2, 0);
        r.ogCampoRiga = campo("riga");
        r.ogCampoPrimo = campo("importo");
        for (int op : {4, 6, 7, 8, 10, 13, 16, 17, 20})
            r.AbilitaPers(op);
        r.ImpostaToolbar(QStringLiteral("p-ts"));
        campo("doc")->setText(QStringLiteral("1"));
        r.ApriRighe(QStringLiteral("SELECT Doc, Riga, Tipo, Importo FROM Righe WHERE Doc = 1 ORDER BY Riga"));
        r.AvviaPagina();
        f->chiamate.clear();
    }

private slots:
    void initTestCase()
    {
        VITRAL_DB_PROVA(nomeDb, schema, dir.filePath(QStringLiteral("righe.db")));
        conn = db.ApriConnessione(nomeDb);
        esegui(QStringLiteral("CREATE TABLE Righe (Doc INTEGER NOT NULL, Riga INTEGER NOT NULL, Tipo VARCHAR(2), "
                              "Importo NUMERIC(19,4), PRIMARY KEY (Doc, Riga))"));
    }

    void cleanupTestCase()
    {
        f.reset();
        db.ChiudiConnessione(conn);
        SupportoPg::eliminaSchema(schema);
    }

    void init() { esegui(QStringLiteral("DELETE FROM Righe")); }

    // The numeric format handed as a number: a sign, the digits, the
    // decimals.
    void formatoNumerico_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("buono");
        QTest::addColumn<QString>("cattivo");
        QTest::newRow("-14.2") << "-14.2" << "-12,34" << "1,234";
        QTest::newRow("-14.0") << "-14" << "-12" << "1,5";
        QTest::newRow("5.2") << "5.2" << "99999,99" << "-1";
        QTest::newRow("7") << "7" << "1234567" << "12345678";
        QTest::newRow("-7") << "-7" << "-1" << "1,5";
    }
    void formatoNumerico()
    {
        QFETCH(QString, formato);
        QFETCH(QString, buono);
        QFETCH(QString, cattivo);
        LinPag r;
        QLineEdit casella;
        r.AggiungiCampo(QStringLiteral("Importo"), &casella, {}, {}, {}, 0, -1, 0, -1, 0, {},
                        Decimale::daTesto(formato), {}, {}, {}, 2, 0);
        casella.setText(buono);
        QVERIFY(r.ocCampi(QStringLiteral("Importo")).Valori().has_value());
        casella.setText(cattivo);
        QVERIFY(!r.ocCampi(QStringLiteral("Importo")).Valori().has_value());
        QCOMPARE(NumeroErrore([&] {
                     r.AggiungiCampo(QStringLiteral("Importo"), &casella, {}, {}, {}, 0, -1, 0, -1, 0, {}, 0, {}, {}, {},
                                     2, 0);
                 }),
                 5L);
    }

    // A new line saved: the hooks at their moments, and the line shown.
    void nuovaRiga()
    {
        prepara({1, 2});
        QCOMPARE(c().oiFlagOpe(), 1);
        QCOMPARE(c().EseguiPulsante(QStringLiteral("Nuovo")), QString());
        QCOMPARE(f->chiamate, (QStringList{"Pri 8", "Dop 7 2", "Dop 8"}));
        QCOMPARE(c().oiStatoUscita(), 0);
        campo("tipo")->setText(QStringLiteral("SP"));
        campo("importo")->setText(QStringLiteral("3,5"));
        QCOMPARE(c().oiStatoUscita(), 1);
        f->chiamate.clear();
        QCOMPARE(c().EseguiPulsante(QStringLiteral("Salva")), QString());
        QCOMPARE(f->chiamate, (QStringList{"Pri 10", "Dop 10", "Dop 7 1", "Dop 16"}));
        QCOMPARE(righe(), (QStringList{"1:FC:5.00", "2:FC:5.00", "3:SP:3.50"}));
        QCOMPARE(c().oiFlagOpe(), 1);
        QCOMPARE(campo("riga")->text(), QStringLiteral("3"));
        QCOMPARE(c().oiStatoUscita(), 0);
    }

    // A hook answering 1 stops the save with its message, shown once.
    void salvataggioFermato()
    {
        prepara({1});
        f->prima = [](int op, QVariant &rit) -> QVariant {
            if (op != LinPag::OpSalva)
                return 0;
            rit = QStringLiteral("Campo obbligatorio: Tipo");
            return LinPag::RispostaNonProcedere;
        };
        campo("importo")->setText(QStringLiteral("9"));
        QCOMPARE(c().EseguiPulsante(QStringLiteral("Salva")), QStringLiteral("Campo obbligatorio: Tipo"));
        QCOMPARE(c().osMsgErrore(), QStringLiteral("Campo obbligatorio: Tipo"));
        QCOMPARE(f->domande, QStringList{"Campo obbligatorio: Tipo"});
        QCOMPARE(righe(), QStringList{"1:FC:5.00"});
    }

    // A text that a database would not keep as typed, or that the field
    // shows otherwise than it would be saved, stops the save with the
    // field's message; a letter outside ASCII goes and comes back.
    void caratteri_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("accentata") << QStringLiteral("È") << "";
        QTest::newRow("U+FFFE") << QString(QChar(0xFFFE)) << "Campo errato, caratteri non ammessi (Tipo)";
        QTest::newRow("NUL all'inizio") << QString(QChar(0)) + u'X' << "Campo errato, caratteri non ammessi (Tipo)";
        QTest::newRow("surrogato spaiato") << QString(QChar(0xDC00)) << "Campo errato, caratteri non ammessi (Tipo)";
        // Typed or pasted: what the one-line field shows otherwise than it
        // would be saved, or more than the column holds.
        QTest::newRow("tabulazione") << QStringLiteral("F\tC") << "Campo errato, caratteri non ammessi (Tipo)";
        QTest::newRow("spazio invisibile") << QStringLiteral("F\u200B") << "Campo errato, caratteri non ammessi (Tipo)";
        QTest::newRow("oltre la colonna") << QStringLiteral("FCX") << "Campo troppo lungo (Tipo): al massimo 2 caratteri";
    }
    void caratteri()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, motivo);
        prepara({1});
        campo("tipo")->setText(tipo);
        QCOMPARE(c().EseguiPulsante(QStringLiteral("Salva")), motivo);
        QCOMPARE(f->domande, motivo.isEmpty() ? QStringList{} : QStringList{motivo});
        QCOMPARE(righe(), QStringList{QStringLiteral("1:%1:5.00").arg(motivo.isEmpty() ? tipo : QStringLiteral("FC"))});
    }

    // VerificaModifica: "" without changes, "-1" saved, "-2" dropped, the
    // fields' names with the reason when the save fails.
    void verificaModifica_data()
    {
        QTest::addColumn<QString>("importo"); // typed; empty: nothing changed
        QTest::addColumn<bool>("salva");
        QTest::addColumn<QString>("esito");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("salvata");
        QTest::newRow("invariata") << "" << true << "" << "" << "1:FC:5.00";
        QTest::newRow("salvata") << "7" << true << "-1" << "" << "1:FC:7.00";
        QTest::newRow("lasciata") << "7" << false << "-2" << "" << "1:FC:5.00";
        QTest::newRow("non valida") << "7,123" << true << "Importo,"
                                    << "Campo numerico: valore non valido (Importo)" << "1:FC:5.00";
    }
    void verificaModifica()
    {
        QFETCH(QString, importo);
        QFETCH(bool, salva);
        QFETCH(QString, esito);
        QFETCH(QString, motivo);
        QFETCH(QString, salvata);
        prepara({1});
        if (!importo.isEmpty())
            campo("importo")->setText(importo);
        QCOMPARE(c().VerificaModifica(salva), esito);
        QCOMPARE(c().osMsgErrore(), motivo);
        QCOMPARE(righe(), QStringList{salvata});
        if (esito == QLatin1String("-2"))
            QCOMPARE(campo("importo")->text(), QStringLiteral("5,00"));
    }

    // "Annulla" asks before it drops what was typed, unless "MsgAnn" is
    // "N"; a line nothing was typed into goes without a question.
    void annulla_data()
    {
        QTest::addColumn<QString>("msgAnn");
        QTest::addColumn<bool>("digitata");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<int>("stato");
        QTest::addColumn<int>("domande");
        QTest::newRow("chiede, Sì") << "" << true << 1 << 1 << 1;
        QTest::newRow("chiede, No") << "" << true << 2 << 2 << 1;
        QTest::newRow("MsgAnn N") << "N" << true << 2 << 1 << 0;
        QTest::newRow("niente digitato") << "" << false << 2 << 1 << 0;
    }
    void annulla()
    {
        QFETCH(QString, msgAnn);
        QFETCH(bool, digitata);
        QFETCH(int, risposta);
        QFETCH(int, stato);
        QFETCH(int, domande);
        prepara({1});
        c().setOvLeggiPar(QStringLiteral("MsgAnn"), msgAnn);
        c().EseguiPulsante(QStringLiteral("Nuovo"));
        if (digitata)
            campo("importo")->setText(QStringLiteral("2"));
        f->risposta = risposta;
        c().EseguiPulsante(QStringLiteral("Annulla"));
        QCOMPARE(c().oiFlagOpe(), stato);
        QCOMPARE(f->domande.size(), domande);
        QCOMPARE(f->dati->rowCount(), stato == 2 ? 2 : 1);
    }

    // ChiudiPagina lets the window go: an empty new line is dropped, a line
    // with changes keeps them for the window to ask about.
    void chiudiPagina()
    {
        prepara({1});
        c().EseguiPulsante(QStringLiteral("Nuovo"));
        QVERIFY(c().ChiudiPagina());
        QCOMPARE(c().oiFlagOpe(), 1);
        QCOMPARE(f->dati->rowCount(), 1);
        campo("importo")->setText(QStringLiteral("8"));
        QVERIFY(c().ChiudiPagina());
        QCOMPARE(c().oiStatoUscita(), 1);
        QAction *esci = f->barra->actions().constLast();
        QVERIFY(esci->isVisible() && esci->isEnabled());
        QCOMPARE(righe(), QStringList{"1:FC:5.00"});
    }

    // A new line put after the first: saved with the next number, it takes
    // the second place and the others move down.
    void inserimento()
    {
        prepara({1, 2, 3});
        c().oiInsPosiz = 1;
        c().olPosInserimento = 1;
        c().EseguiPulsante(QStringLiteral("Nuovo"));
        QString corrente, totale;
        c().RecCorrSuTot(corrente, totale);
        QCOMPARE(corrente + u'/' + totale, QStringLiteral("2/4"));
        campo("tipo")->setText(QStringLiteral("AD"));
        campo("importo")->setText(QStringLiteral("1"));
        QCOMPARE(c().EseguiPulsante(QStringLiteral("Salva")), QString());
        QCOMPARE(righe(), (QStringList{"1:FC:5.00", "2:AD:1.00", "3:FC:5.00", "4:FC:5.00"}));
        QCOMPARE(campo("riga")->text(), QStringLiteral("2"));
        QCOMPARE(db.LivelloTransazione(conn), 0);
    }

    // The grid's columns by name; a column the query lacks is error 3265.
    void colonne()
    {
        prepara({1});
        c().ImpostaTitCol(QStringLiteral("importo"), QStringLiteral("Euro"));
        QCOMPARE(f->dati->headerData(f->dati->Colonna(QStringLiteral("Importo")), Qt::Horizontal).toString(),
                 QStringLiteral("Euro"));
        c().ImpostaLargCol(QStringLiteral("Tipo"), 1500);
        // 1500 twips in the grid's font, wider than the column's texts.
        QCOMPARE(f->griglia->columnWidth(f->dati->Colonna(QStringLiteral("Tipo"))),
                 UnitaDisegno(f->griglia->font()).Larghezza(1500));
        QCOMPARE(NumeroErrore([&] { c().ImpostaLargCol(QStringLiteral("Manca"), 10); }), long(ErroreVb::CampoNonTrovato));
        QCOMPARE(f->dati->item(0, f->dati->Colonna(QStringLiteral("Importo")))->text(), QStringLiteral("5,00"));
    }
};

QTEST_MAIN(TstLinPag)
#include "tst_linpag.moc"
