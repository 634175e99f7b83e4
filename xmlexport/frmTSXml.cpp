/*
 * Builds and runs the window that prepares the Tessera Sanitaria export file. It lays out the
 * boxes and options, then fills them with defaults taken from the INI, the menu's firm values and
 * the working date. On Estrai it gathers them into a ParametriExport that m_run executes. Text
 * boxes live in m_txt by index (10 year, 14 and 16 the date range, 20 the file name, 30 to 60 the
 * sending data, 70 expenses per row), and their focus events keep the file name and the dates in
 * step. The run reports progress through the two callbacks set in ImpostaAvanzamento and yields to
 * events while it works, so a click on Estrai or a close can arrive mid-run; m_run.InElab,
 * m_chiudiAFine and miLoadOk guard those.
 */
#include "frmTSXml.h"

#include "AiutoHtml.h"
#include "ColoriVb.h"
#include "ComandiMenu.h"
#include "Configurazione.h"
#include "ControlliExport.h"
#include "CriptaStringhe.h"
#include "Globali.h"
#include "MsgCom.h"
#include "ProtocolloForm.h"
#include "RegistroDialoghi.h"
#include "Testo.h"
#include "Toolkit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Window title, also read back into msTitoloForm as the prefix of load error messages.
const QString kCaption = QStringLiteral("Preparazione file XML per Tessera Sanitaria");
constexpr long kContestoAiuto = 43420;
// The run shows its row and yields to the window's events at its first row
// and then at most this often: a yield at every row of a year's file would
// cost more than writing the row.
constexpr qint64 kIntervalloRigaMs = 50;

// The format in which the date boxes are filled.
QString TestoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// m_msgSistema exists only when no messages object is passed, and m_msg then refers to it; m_run
// reports through m_msg either way.
frmTSXml::frmTSXml(MessaggiExport *messaggi, QWidget *parent)
    : FinestraPrg(parent), m_msgSistema(messaggi ? nullptr : std::make_unique<MessaggiProgramma>()),
      m_msg(messaggi ? *messaggi : *m_msgSistema), m_run(m_msg)
{
    setObjectName(QStringLiteral("frmTSXml"));
    // Closing unloads the window, as the extraction window does.
    setAttribute(Qt::WA_DeleteOnClose);
    // Controls first: Form_Load writes into the boxes and labels created here.
    CreaControlli();
    Form_Load();
}

frmTSXml::~frmTSXml() = default;

void frmTSXml::CreaControlli()
{
    using namespace Disegno;
    setWindowTitle(kCaption);
    // Focus events of every txt box reach txt_GotFocus and txt_LostFocus with the box's index.
    auto *eventi = new EventiCampo(this);
    eventi->GotFocus = [this](int i) { txt_GotFocus(i); };
    eventi->LostFocus = [this](int i) { txt_LostFocus(i); };
    // Called for each control the builder makes; only the "txt" array is kept, in m_txt under its
    // index, which txt(i) looks up afterwards.
    CostruttoreFinestra c([this, eventi](const QString &array, int indice, QWidget *controllo) {
        if (array != u"txt")
            return;
        auto *e = static_cast<QLineEdit *>(controllo);
        eventi->Collega(e);
        m_txt.insert(indice, e);
    });
    auto *principale = new QVBoxLayout(this);
    auto *titolo = new QLabel(QStringLiteral("Creazione file XML per Tessera Sanitaria"), this);
    QFont f = titolo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titolo->setFont(f);
    titolo->setAlignment(Qt::AlignCenter);
    principale->addWidget(titolo);

    ComOpz = c.Pulsante(QStringLiteral("ComOpz"), QStringLiteral("Cambia"), this, [this] { ComOpz_Click(); });
    auto *periodo = new QWidget(this);
    c.Modulo(periodo, {{Didascalia(QStringLiteral("Anno:")), Campo(10, 700)},
                       c.RigaInFila(periodo, Didascalia(QStringLiteral("Data documento da:")),
                                    {Campo(14, 1200), Didascalia(QStringLiteral("a:")), Campo(16, 1200)}),
                       {Didascalia(QStringLiteral("Nome File XML:")), Campo(20), Di(ComOpz)}})
        ->setColumnStretch(1, 1);
    // A four-digit year.
    txt(10)->setMaxLength(4);
    // The file's whole name in view, or in the tooltip when longer than the
    // screen has room for.
    CostruttoreFinestra::LargaQuantoIlTesto(txt(20));
    CostruttoreFinestra::TestoNelSuggerimento(txt(20));
    principale->addWidget(periodo);
    principale->addLayout(CreaOpzioni(c));

    labOpensslManca = c.Didascalia(QStringLiteral("File openssl.exe NON trovato"), this, QStringLiteral("labOpensslManca"));
    labSanitelManca = c.Didascalia(QStringLiteral("File SanitelCF.cer NON trovato"), this, QStringLiteral("labSanitelManca"));
    for (QLabel *l : {labOpensslManca, labSanitelManca}) {
        l->setStyleSheet(QStringLiteral("color: red"));
        l->setVisible(false);
        principale->addWidget(l);
    }

    auto *invio = new QGroupBox(QStringLiteral("Dati di invio"), this);
    const QList<QPair<int, QString>> datiInvio{{30, QStringLiteral("Codice fiscale Medico o struttura:")},
                                               {35, QStringLiteral("Partita Iva di chi emette la fattura:")},
                                               {40, QStringLiteral("Tessera Sanitaria: Codice Regione:")},
                                               {50, QStringLiteral("Codice ASL di appartenenza:")},
                                               {60, QStringLiteral("Codice SSA:")}};
    QList<RigaModulo> righe;
    for (const auto &[indice, didascalia] : datiInvio)
        righe.append({Didascalia(didascalia), Campo(indice, 2400)});
    c.Modulo(invio, righe);
    principale->addWidget(invio);
    principale->addWidget(CreaAvanzamento(c));

    ComEstrai = c.Pulsante(QStringLiteral("ComEstrai"), QStringLiteral("&Estrai"), this, [this] { ComEstrai_Click(); });
    ComEsci = c.Pulsante(QStringLiteral("ComEsci"), QStringLiteral("&Chiudi"), this, [this] { ComEsci_Click(); });
    principale->addLayout(CostruttoreFinestra::Pulsantiera({ComEstrai, ComEsci}));

    CostruttoreFinestra::OrdineTab({txt(10), txt(14), txt(16), txt(20), cheCriptato, CheRaggr, CheRigheA0, CheCsv,
                                    txt(70), CheTipoOperaz[0], CheTipoOperaz[1], CheTipoOperaz[2], CheTipoOperaz[3],
                                    ComEstrai, ComEsci, ComOpz, txt(30), txt(35), txt(40), txt(50), txt(60)});
    // clicked fires on the user's click and not on setChecked, so Form_Load's defaults do not
    // rebuild the name through this; PrepNomeFile swaps the extension.
    connect(CheCsv, &QCheckBox::clicked, this, &frmTSXml::CheCsv_Click);
    ImpostaAvanzamento();
}

QLayout *frmTSXml::CreaOpzioni(CostruttoreFinestra &c)
{
    cheCriptato = c.Spunta(QStringLiteral("cheCriptato"), QStringLiteral("Estrai codici fiscali criptati"), this);
    CheRaggr = c.Spunta(QStringLiteral("CheRaggr"), QStringLiteral("Raggruppa codici di spesa"), this);
    CheRigheA0 = c.Spunta(QStringLiteral("CheRigheA0"), QStringLiteral("Estrai righe a valore 0"), this);
    CheCsv = c.Spunta(QStringLiteral("CheCsv"), QStringLiteral("Estrai su csv"), this);
    auto *opzioni = new QGridLayout;
    opzioni->addWidget(cheCriptato, 0, 0);
    opzioni->addWidget(CheRaggr, 1, 0);
    opzioni->addWidget(CheRigheA0, 2, 0);
    opzioni->addWidget(CheCsv, 3, 0);
    opzioni->addWidget(c.Didascalia(QStringLiteral("Num. spese per riga:"), this), 3, 1);
    opzioni->addWidget(c.Casella(70, this, 500), 3, 2);

    auto *tipi = new QGroupBox(QStringLiteral("Tipo operazione da estrarre"), this);
    auto *tipiLayout = new QVBoxLayout(tipi);
    const QStringList nomiTipi{QStringLiteral("Inserimento"), QStringLiteral("Variazione"), QStringLiteral("Rimborso"),
                               QStringLiteral("Cancellazione")};
    // The four boxes follow the order of ParametriExport::tipiOperazione, which the selection
    // pairs by index with CodiciOperazione.
    for (int i = 0; i < 4; ++i) {
        CheTipoOperaz[i] = c.Spunta(QStringLiteral("CheTipoOperaz_%1").arg(i), nomiTipi[i], tipi);
        tipiLayout->addWidget(CheTipoOperaz[i]);
    }
    // The operation types span the four option rows, in the fourth column.
    opzioni->addWidget(tipi, 0, 3, 4, 1);
    opzioni->setColumnStretch(1, 1);
    return opzioni;
}

QFrame *frmTSXml::CreaAvanzamento(CostruttoreFinestra &c)
{
    PicElab = new QFrame(this);
    PicElab->setObjectName(QStringLiteral("PicElab"));
    PicElab->setFrameShape(QFrame::StyledPanel);
    auto *elab = new QHBoxLayout(PicElab);
    txtInElab = new QLineEdit(PicElab);
    txtInElab->setObjectName(QStringLiteral("txtInElab"));
    txtElabTot = new QLineEdit(PicElab);
    txtElabTot->setObjectName(QStringLiteral("txtElabTot"));
    for (QLineEdit *e : {txtInElab, txtElabTot})
        e->setReadOnly(true);
    elab->addWidget(c.Didascalia(QStringLiteral("Elaborazione in corso"), PicElab));
    elab->addWidget(txtInElab);
    elab->addWidget(c.Didascalia(QStringLiteral("di"), PicElab));
    elab->addWidget(txtElabTot);
    // Hidden until the run's first row, when mostraRiga shows it.
    PicElab->setVisible(false);
    return PicElab;
}

void frmTSXml::ImpostaAvanzamento()
{
    // The total can come before or after the rows; ComEstrai_Click sets m_totaleRighe to -1 so
    // that no row matches it until it is known.
    m_run.mostraTotale = [this](long totale) {
        m_totaleRighe = totale;
        txtElabTot->setText(TestoContatore(totale));
        // Counted once the rows were over: the row shown last is the last.
        if (m_rigaCorrente == totale)
            txtInElab->setText(TestoContatore(totale));
    };
    m_run.mostraRiga = [this](long riga) {
        m_rigaCorrente = riga;
        if (riga == 1) {
            PicElab->setVisible(true);
            m_ultimoAggiornamento.start();
        }
        // Example: with 1000 rows, row 1 is shown and yields, rows within 50 ms of the last yield
        // are skipped, and row 1000 always gets its number but yields only once the interval has
        // passed.
        const bool cedi = riga == 1 || m_ultimoAggiornamento.elapsed() >= kIntervalloRigaMs;
        if (cedi || riga == m_totaleRighe)
            txtInElab->setText(TestoContatore(riga));
        if (!cedi)
            return;
        m_ultimoAggiornamento.restart();
        // Lets the window repaint and take clicks, among them Chiudi, which closeEvent turns into
        // an interruption.
        QCoreApplication::processEvents();
    };
}

void frmTSXml::Form_Load()
{
    // Stays -1 unless the load reaches its end, and closeEvent then closes without asking.
    miLoadOk = -1;
    ImpostaContestoAiuto(this, kContestoAiuto);
    msTitoloForm = windowTitle();
    try {
        PrepForm(this);
        msDirExport = LeggiIniValore(QStringLiteral("Base"), QStringLiteral("DirVitral"));
        if (msDirExport.trimmed().isEmpty())
            msDirExport = LeggiIniValore(QStringLiteral("Base"), QStringLiteral("DriveDB"))
                          + LeggiIniValore(QStringLiteral("Base"), QStringLiteral("DirDB"));
        msPathExe = ConSeparatore(
            LeggiIniValore(QStringLiteral("Menu"), QStringLiteral("PathExe"), QCoreApplication::applicationDirPath()));
        // Tested once, here: the run relies on these labels.
        labOpensslManca->setVisible(ProgrammaOpenssl(msPathExe).isEmpty());
        labSanitelManca->setVisible(TrovaFile(msPathExe, CertificatoSanitel).isEmpty());

        const QDate oggi = gtDataLavoro.isValid() ? gtDataLavoro : QDate::currentDate();
        // January still belongs to last year: on 15/01/2024 the year is 2023, on 10/03/2024 it is
        // 2024; before 2021 it is always the previous year.
        txt(10)->setText(QString::number(oggi.year() >= 2021 && oggi.month() != 1 ? oggi.year() : oggi.year() - 1));
        // From February 2021 on, the range is the whole previous month: on 10/03/2024 it is
        // 01/02/2024 to 29/02/2024, and on 15/01/2024 it is 01/12/2023 to 31/12/2023.
        if (oggi.year() > 2021 || (oggi.year() == 2021 && oggi.month() != 1)) {
            const QDate primo = QDate(oggi.year(), oggi.month(), 1).addMonths(-1);
            txt(14)->setText(TestoData(primo));
            txt(16)->setText(TestoData(goUtil.FineMese(primo)));
        }
        // Defaults are encrypted codes, grouped lines, no zero lines, XML, three expenses per row,
        // and the first and third operation types.
        cheCriptato->setChecked(true);
        CheRaggr->setChecked(true);
        CheRigheA0->setChecked(false);
        CheCsv->setChecked(false);
        txt(70)->setText(QStringLiteral("3"));
        CheTipoOperaz[0]->setChecked(true);
        CheTipoOperaz[2]->setChecked(true);

        msDirScelta.clear();
        // Needs the year and date boxes already filled above.
        PrepNomeFile();

        // The run takes the owner's values from the boxes, where the operator
        // may have changed them.
        QString cfProprietario = LeggiVarMenu(QStringLiteral("Ditta.CodFisc"));
        const QString partitaIva = LeggiVarMenu(QStringLiteral("Ditta.PartIva"));
        // A code of blanks is no code: the firm sends its VAT number.
        if (cfProprietario.trimmed().isEmpty())
            cfProprietario = partitaIva;
        txt(35)->setText(partitaIva);
        // With neither a code nor a VAT number, the box says so in words.
        txt(30)->setText(cfProprietario.trimmed().isEmpty() ? QStringLiteral("Mancante") : cfProprietario);
        txt(40)->setText(LeggiVarMenu(QStringLiteral("Ditta.TSCodRegione")));
        txt(50)->setText(LeggiVarMenu(QStringLiteral("Ditta.TSCodASL")));
        txt(60)->setText(LeggiVarMenu(QStringLiteral("Ditta.TSCodSSA")));
        msStaAnnoDoc = LeggiParPers(QStringLiteral("Fiscali"), QStringLiteral("StaAnnoDoc"), QString());
        DopoLoadForm(this);
        miLoadOk = 1;
    } catch (const ErroreVb &e) {
        // The error text is kept and the program marked as closing; miLoadOk stays -1, so the
        // close asks nothing.
        msErroreLoad = TestoErrore(e, msTitoloForm + QStringLiteral("\r\n"));
        gbChiusuraInCorso = true;
        // The menu shows the failure; a menu already gone changes nothing.
        try {
            ErroreAlMenu(e, msTitoloForm + QStringLiteral("\r\n"));
        } catch (const ErroreVb &) {
        }
    }
}

void frmTSXml::PrepNomeFile()
{
    // Example: folder Exp, year 2024, start date 01/03/2024 and XML give Exp, a separator, then
    // Vitral202403.xml; a year before 2021, or a start date that is missing, in error or empty,
    // leaves out the month.
    QString nome = msDirExport.isEmpty() ? QString() : ConSeparatore(msDirExport);
    nome += QStringLiteral("Vitral") + txt(10)->text();
    if (goUtil.Valore(txt(10)).intero() >= 2021 && !txt(14)->text().isEmpty() && !ColoriVb::inErrore(txt(14))) {
        const QDate d = goUtil.ValoreData(txt(14));
        if (d.isValid() && d != UtilGen::DataVuota())
            nome += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    }
    nome += CheCsv->isChecked() ? QStringLiteral(".csv") : QStringLiteral(".xml");
    txt(20)->setText(nome);
}

ParametriExport frmTSXml::Parametri() const
{
    ParametriExport p;
    p.anno = txt(10)->text();
    p.dataDa = txt(14)->text();
    p.dataA = txt(16)->text();
    p.nomeFile = txt(20)->text();
    p.cfProprietario = txt(30)->text();
    p.partitaIva = txt(35)->text();
    p.codRegione = txt(40)->text();
    p.codAsl = txt(50)->text();
    p.codSSA = txt(60)->text();
    p.speseRiga = txt(70)->text();
    // The first date box whose background marks an error, 14 before 16, so that the run knows
    // which box failed.
    for (int i : {14, 16})
        if (p.dataInErrore < 0 && ColoriVb::inErrore(txt(i)))
            p.dataInErrore = i;
    p.criptato = cheCriptato->isChecked();
    p.raggruppa = CheRaggr->isChecked();
    p.righeA0 = CheRigheA0->isChecked();
    p.csv = CheCsv->isChecked();
    for (int i = 0; i < 4; ++i)
        p.tipiOperazione[i] = CheTipoOperaz[i]->isChecked();
    // isHidden tells whether Form_Load hid the label even while the window itself is not shown,
    // when isVisible would report false.
    p.opensslManca = !labOpensslManca->isHidden();
    p.sanitelManca = !labSanitelManca->isHidden();
    p.pathExe = msPathExe;
    p.staAnnoDoc = msStaAnnoDoc;
    p.dirScelta = msDirScelta;
    // The main INI's folder, also when the INI was named without one (a
    // bare name found in the current folder).
    p.cartellaLavoro = gsFileIni.isEmpty() ? QString() : QFileInfo(gsFileIni).absolutePath();
    return p;
}

void frmTSXml::ComEstrai_Click()
{
    // processEvents in mostraRiga can deliver a second click while Esegui is still on the stack.
    if (m_run.InElab())
        return;
    // The total of an earlier run is not this one's.
    m_totaleRighe = -1;
    m_rigaCorrente = 0;
    txtElabTot->clear();
    // Returns only when the run is over; meanwhile events reach the window only through
    // mostraRiga's yields.
    const EsportazioneTS::Esito esito = m_run.Esegui(DbPrincipale(), gsConnDb, Parametri());
    // A failed check names the box to fix by its index.
    if (esito.stato == EsportazioneTS::Esito::ControlloFallito && esito.focus >= 0)
        txt(esito.focus)->setFocus();
    // m_chiudiAFine is set by closeEvent when the operator stopped the run in order to close.
    if (esito.chiudiFinestra || m_chiudiAFine)
        close();
}

void frmTSXml::ComEsci_Click()
{
    close();
}

void frmTSXml::CheCsv_Click()
{
    PrepNomeFile();
}

void frmTSXml::ComOpz_Click()
{
    const QString titolo = QStringLiteral("Nome del file");
    QString scelto;
    auto &registro = RegistroDialoghi::istanza();
    if (registro.attivo()) {
        // With the dialog register active, the name comes from it instead of a file window.
        scelto = registro.registraInput({QStringLiteral("salva"), txt(20)->text(), titolo, {}}, QString());
    } else {
        QFileDialog dialogo(this, titolo, msDirExport, QStringLiteral("Testo (*.xml);;csv (*.csv)"));
        dialogo.setObjectName(QStringLiteral("codFile"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.selectFile(txt(20)->text());
        if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
            scelto = dialogo.selectedFiles().constFirst();
    }
    // A cancelled dialog changes nothing.
    if (scelto.isEmpty())
        return;
    txt(20)->setText(scelto);
    const QString titoloFile = QFileInfo(scelto).fileName();
    // Keeps the folder part of a path that has one, as D:/out/a.xml gives D:/out/; a bare name
    // leaves the earlier folder as it was.
    if (!UgualeTesto(scelto, titoloFile))
        msDirScelta = scelto.left(scelto.size() - titoloFile.size());
}

void frmTSXml::PassaA()
{
    // Only when a menu client is present.
    if (goMenuClient)
        goMenuClient->AggiungiPassaA(TitoloExport, objectName(), msKeySec);
}

void frmTSXml::Form_KeyDown(int &KeyCode, int Shift)
{
    // A positive result means GestKeyDown handled the key; otherwise the toolbar's keys get their
    // turn.
    if (GestKeyDown(KeyCode, Shift, this) > 0)
        return;
    TastiToolbar(KeyCode, Shift, this, {});
}

void frmTSXml::Form_KeyPress(int &KeyAscii)
{
    KeyAscii = FiltraKeyPress(KeyAscii);
}

void frmTSXml::txt_GotFocus(int indice)
{
    QLineEdit *e = txt(indice);
    SelezionaTesto();
    // The year box is set up for a whole number.
    if (indice == 10)
        goUtil.PreparaCampo(e, SqlIntero);
    TxtGotFocus(e);
    // What the box held as it took the focus tells on leaving whether it changed.
    e->setProperty("tag", e->text());
}

void frmTSXml::txt_LostFocus(int indice)
{
    QLineEdit *e = txt(indice);
    TxtLostFocus(e);
    const auto cambiato = [e] { return !UgualeTesto(e->text(), e->property("tag").toString()); };
    // cambiato compares with the tag set in txt_GotFocus, so a box left unchanged does not rebuild
    // the name.
    switch (indice) {
    case 10:
    case 70:
        ColoriVb::impostaSfondo(e, glColoreNormale);
        goUtil.FormattaCampo(e, SqlIntero, QStringLiteral("#"));
        if (cambiato() && !ColoriVb::inErrore(e))
            PrepNomeFile();
        break;
    case 14:
    case 16:
        ControllaData(e, -2, 1);
        if (!ColoriVb::inErrore(e))
            goUtil.FormattaCampo(e, SqlData, {});
        // A new start date sets the end to its month's last day, as 15/02/2024 gives 29/02/2024,
        // and the name's month follows.
        if (indice == 14 && cambiato() && !e->text().isEmpty() && !ColoriVb::inErrore(e)) {
            // Blanks hold no date: the empty date's month is no last date.
            const QDate da = goUtil.ValoreData(e);
            if (da.isValid() && da != UtilGen::DataVuota()) {
                txt(16)->setText(TestoData(goUtil.FineMese(da)));
                // A wrong date it held is gone: its error colour goes with it.
                ColoriVb::impostaSfondo(txt(16), glColoreNormale);
            }
            PrepNomeFile();
        }
        break;
    default:
        break;
    }
}

void frmTSXml::closeEvent(QCloseEvent *evento)
{
    // A window whose load failed closes at once, without asking.
    if (miLoadOk != 1) {
        evento->accept();
        return;
    }
    if (m_run.InElab()) {
        // The run is on the call stack below this event: it stops at its
        // next row, writes no file and closes the window itself.
        if (m_msg.Messaggio(QStringLiteral("Elaborazione in corso\r\nConfermi interruzione"),
                            {QStringLiteral("&Sì"), QStringLiteral("&No")}, {}, 2)
            == 1) {
            m_run.Interrompi();
            m_chiudiAFine = true;
        }
        // The window stays open until ComEstrai_Click sees m_chiudiAFine once the run returns.
        evento->ignore();
        return;
    }
    evento->accept();
    // Only a loaded window with no run in progress reaches ChiusuraForm.
    ChiusuraForm(this, true);
}
