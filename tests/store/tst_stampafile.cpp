// The document list printed to its files from the list window, on SQLite
// and (as tst_stampafile_pg) on PostgreSQL: the same documents give the
// same cells whichever database holds them. A year or a number of a
// column of whole numbers goes as a number, never as a text; a workbook
// takes an amount as stored, the other files as the list shows it.

#include "FileProva.h"
#include "FrmComlinStampa.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "ModuloProgramma.h"
#include "OpzioniStampa.h"
#include "RegistroDialoghi.h"
#include "SupportoLista.h"
#include "SupportoPg.h"
#include "frmStampaInCorso.h"
#include "frmTsGesTestLis.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace SupportoLista;

namespace {

class ModuloProva : public ModuloProgramma
{
public:
    void FineProgramma(int) override {}
};

QString FoglioXlsx(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cell under caption `titolo` of row `riga` (from 0), as written: a field of
// a delimited file, the XML of a workbook's cell, the columns of a
// fixed-length form.
QString Cella(int formato, const QString &testo, const QString &titolo, int riga)
{
    if (formato == OpzioniStampa::FormatoExcel) {
        // A text is an inline string ("t" attribute), a number its value.
        QRegularExpressionMatchIterator titoli =
            QRegularExpression(QStringLiteral("<c r=\"([A-Z]+)1\"[^>]*><is><t>([^<]*)</t>")).globalMatch(testo);
        while (titoli.hasNext()) {
            const QRegularExpressionMatch t = titoli.next();
            if (t.captured(2) != titolo)
                continue;
            const QRegularExpressionMatch cella =
                QRegularExpression(QStringLiteral("<c r=\"") + t.captured(1) + QString::number(riga + 2) + QStringLiteral("\"([^>]*)>(.*?)</c>"))
                    .match(testo);
            return (cella.captured(1).contains(QStringLiteral("t=")) ? QStringLiteral("testo ") : QString())
                   + cella.captured(2);
        }
        return {};
    }
    const QStringList linee = testo.split(QStringLiteral("\r\n"));
    if (formato == OpzioniStampa::FormatoCsv) {
        const QStringList titoli = QString(linee.value(0)).remove(QChar(0xFEFF)).split(u';');
        return linee.value(riga + 1).split(u';').value(titoli.indexOf(u'"' + titolo + u'"'));
    }
    // The form: the title, the captions, a rule, the rows; a cell aligned
    // as its caption, both on the left or both on the right.
    const qsizetype inizio =
        linee.value(1).indexOf(QRegularExpression(QStringLiteral("(?<= )") + QRegularExpression::escape(titolo)));
    const qsizetype fine = inizio + titolo.size();
    const QString linea = linee.value(riga + 3);
    qsizetype da = inizio;
    while (da < fine && linea.at(da) == u' ')
        ++da;
    if (inizio < 0 || da == fine)
        return {};
    while (da > 0 && linea.at(da - 1) != u' ')
        --da;
    qsizetype a = da;
    while (a < linea.size() && linea.at(a) != u' ')
        ++a;
    const QString lato = da == inizio ? QStringLiteral("a sinistra ") : a == fine ? QStringLiteral("a destra ") : QString();
    return lato + linea.mid(da, a - da);
}

} // namespace

class TstStampaFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_schema;
    QString m_nomeDb;
    ModuloProva m_modulo;
    MenuFinto *m_menu = nullptr;
    QPointer<frmTsGesTestLis> m_lista;

private slots:
    void initTestCase()
    {
        RegistroDialoghi::istanza().attiva();
        RegistraModuloProgramma(&m_modulo);
        m_menu = new MenuFinto(this);
        goMenuClient = m_menu;
        gtDataLavoro = QDate(2025, 3, 1);
        gsFileIni = m_dir.filePath(QStringLiteral("nordawin.ini"));
        VITRAL_DB_PROVA(m_nomeDb, m_schema, m_dir.filePath(QStringLiteral("ditta.db")));
        PreparaDitta(m_nomeDb);
        frmTsGesTestLis::RegistraServizioStampa([] { return FrmComlinStampaIstanza(); },
                                                [] { return frmStampaInCorsoIstanza(); });
    }
    void cleanupTestCase()
    {
        frmTsGesTestLis::RegistraServizioStampa({}, {});
        RegistraModuloProgramma(nullptr);
        if (VITRAL_PG)
            SupportoPg::eliminaSchema(m_schema);
    }
    void cleanup() { ChiudiStampaELista(m_lista); }

    // The rows listed begin with documents 2024/3 (customer 1-10-0001, "SC"
    // 5, totals 30 and 20), 2024/1 and 2024/6 (totals stored as 80.0001).
    void celle_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("atteso");
        const int csv = OpzioniStampa::FormatoCsv;
        const int xlsx = OpzioniStampa::FormatoExcel;
        const int fisso = -1;
        QTest::newRow("csv, anno") << csv << 0 << "Anno" << "2024";
        QTest::newRow("csv, anno del documento d'origine") << csv << 0 << "AnnoDoc" << "2024";
        QTest::newRow("csv, numero") << csv << 0 << "Nr.Doc" << "5";
        QTest::newRow("csv, testo") << csv << 0 << "Doc." << "\"SC\"";
        QTest::newRow("csv, importo") << csv << 2 << "TotDoc" << "80,00";
        QTest::newRow("xlsx, anno") << xlsx << 0 << "Anno" << "<v>2024</v>";
        QTest::newRow("xlsx, anno del documento d'origine") << xlsx << 0 << "AnnoDoc" << "<v>2024</v>";
        QTest::newRow("xlsx, numero") << xlsx << 0 << "NumRifFat" << "<v>3</v>";
        QTest::newRow("xlsx, importo") << xlsx << 0 << "TotRighe" << "<v>20</v>";
        QTest::newRow("xlsx, importo con quattro decimali") << xlsx << 2 << "TotDoc" << "<v>80.0001</v>";
        QTest::newRow("modulo, anno del documento d'origine") << fisso << 0 << "AnnoDoc" << "a destra 2024";
        QTest::newRow("modulo, testo") << fisso << 0 << "Doc." << "a sinistra SC";
        QTest::newRow("modulo, numero") << fisso << 0 << "NumRifFat" << "a destra 3";
        QTest::newRow("modulo, importo") << fisso << 2 << "TotDoc" << "a destra 80,00";
    }
    void celle()
    {
        QFETCH(int, formato);
        QFETCH(int, riga);
        QFETCH(QString, titolo);
        QFETCH(QString, atteso);
        m_lista = ApriLista();
        m_lista->ButtonComando(QStringLiteral("Ricerca"));
        QCOMPARE(Chiavi(*m_lista).mid(0, 3), (QStringList{"2024/3", "2024/1", "2024/6"}));
        m_lista->ButtonComando(QStringLiteral("Stampa"));
        FrmComlinStampa *f = FrmComlinStampaIstanza();
        QVERIFY(f->isVisible() && f->ogComlin);
        const QString file = m_dir.filePath(QStringLiteral("lista.%1").arg(formato));
        OpzioniStampa &opzioni = f->OpzStampa();
        if (formato < 0) {
            opzioni.oiStaVid = OpzioniStampa::SuFissa;
            opzioni.osFisFileName = file;
        } else {
            opzioni.oiStaVid = OpzioniStampa::SuFile;
            opzioni.oiFileForm = formato;
            opzioni.osFileName = file;
        }
        f->CmdStampa->click();
        QVERIFY2(RegistroDialoghi::istanza().testi().isEmpty(), qPrintable(RegistroDialoghi::istanza().testi().join(u'|')));
        const QString testo = formato == OpzioniStampa::FormatoExcel ? FoglioXlsx(file) : LeggiTesto(file);
        QCOMPARE(Cella(formato, testo, titolo, riga), atteso);
    }
};

QTEST_MAIN(TstStampaFile)
#include "tst_stampafile.moc"
