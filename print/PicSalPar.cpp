#include "PicSalPar.h"

#include "Configurazione.h"
#include "FrmSceltaStam.h"
#include "Globali.h"
#include "MsgCom.h"
#include "OpzioniSalvate.h"
#include "OpzioniStampa.h"
#include "Toolkit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kSezioneComune = QStringLiteral("Opzioni Stampa");

const std::array<QString, 25> kEtichette{
    QStringLiteral("Dove stampare:"),
    QStringLiteral("Forza verticale:"),
    QStringLiteral("File di stampa per stampe su file:"),
    QStringLiteral("Formato di stampa per stampe su file:"),
    QStringLiteral("Path di default:"),
    QStringLiteral("Separatore campi per stampe su file:"),
    QStringLiteral("Qualificatore testo per stampe su file:"),
    QStringLiteral("Tolgo il formato nei campi numerici  per stampe su file:"),
    QStringLiteral("Fattore di visualizzazione:"),
    QStringLiteral("Memorizza pagine per stampa a video:"),
    QStringLiteral("Nome file per stampa fissa:"),
    QStringLiteral("Stampa fissa su:"),
    QStringLiteral("Righe vuote in alto per stampa fissa:"),
    QStringLiteral("Righe vuote in basso per stampa fissa:"),
    QStringLiteral("Numero di colonne per stampa fissa:"),
    QStringLiteral("Righe per pagina per stampa fissa:"),
    QStringLiteral("Sequenza inizio compresso:"),
    QStringLiteral("Sequenza fine compresso:"),
    QStringLiteral("Stampa in compresso per stampa fissa:"),
    QStringLiteral("Nome stampante:"),
    QStringLiteral("Porta stampante:"),
    QStringLiteral("Cassetto:"),
    QStringLiteral("Nome file Pdf autom."),
    QStringLiteral("Invia per Email"),
    QStringLiteral("Tipo carta:"),
};

// The rows of the panel, left and right box (-1: none).
constexpr std::array<std::pair<int, int>, 13> kRighe{{{0, 1}, {19, 20}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11},
                                                      {12, 13}, {14, 15}, {16, 17}, {18, 21}, {22, 23}, {-1, 24}}};

QString SiNo(bool valore)
{
    return valore ? QStringLiteral("Sì") : QStringLiteral("No");
}

// What the value label of a box shows, apart from the saved text.
std::optional<QString> ValoreMostrato(int casella, const OpzioniStampa &o, const QString &fileScelto)
{
    switch (casella) {
    case 0: {
        static const QStringList destinazioni{QStringLiteral("Stampante"), QStringLiteral("Video"), QStringLiteral("File"),
                                              QStringLiteral("Fissa")};
        if (o.oiStaVid < 0 || o.oiStaVid >= destinazioni.size())
            return std::nullopt; // the label stays as it was
        return destinazioni.at(o.oiStaVid);
    }
    case 1: return SiNo(o.obForzaVert);
    case 3: return OpzioniStampa::DescrFormato(o.oiFileForm);
    case 4: return fileScelto.isEmpty() ? o.osPathDefault() : goUtil.CartellaDi(fileScelto);
    case 5:
        if (o.osSepCampi == u"\t")
            return QStringLiteral("Tab");
        if (o.osSepCampi == u" ")
            return QStringLiteral("Spazio");
        return o.osSepCampi;
    case 6: return o.osDelimStr;
    case 7: return SiNo(o.obNumNoForm);
    case 11: return o.obFisStampante ? QStringLiteral("Stampante") : QStringLiteral("File");
    case 18: return SiNo(o.obFisUtilComp);
    case 19: return o.osNomeStampante;
    case 21:
    case 24: {
        const int n = o.OpzioneIntera(casella == 21 ? QStringLiteral("NumCassetto") : QStringLiteral("NumTipoCarta"));
        return n > 0 ? QString::number(n) : QStringLiteral("Default");
    }
    default: break;
    }
    for (const OpzioneSalvata &opzione : OpzioniSalvabili())
        if (opzione.casella == casella)
            return opzione.testo(o).value_or(QString());
    return QString();
}

} // namespace

PicSalPar::PicSalPar(FrmSceltaStam &dialogo) : QFrame(&dialogo), m_dialogo(dialogo)
{
    setObjectName(QStringLiteral("PicSalPar"));
    setFrameShape(QFrame::Box);
    CostruttoreFinestra c;
    auto *principale = new QVBoxLayout(this);
    for (int i = 0; i < kOpzioniSalvabili; ++i) {
        Che[i] = c.Spunta(QStringLiteral("Che_%1").arg(i), {}, this);
        LabDaSalvare[i] = c.Etichetta(QStringLiteral("LabDaSalvare"), i, this, kEtichette[i]);
    }
    for (int i = 0; i < int(LabValParam.size()); ++i)
        LabValParam[i] = c.Etichetta(QStringLiteral("LabValParam"), i, this);
    // Each row: a box, its caption and its value, twice.
    QList<RigaModulo> righe;
    for (const auto &[sinistra, destra] : kRighe) {
        RigaModulo riga;
        for (const int casella : {sinistra, destra}) {
            if (casella < 0) {
                riga << Disegno::Salta(3);
                continue;
            }
            QLabel *valore = ValoreDi(casella);
            riga << Disegno::Di(Che[casella]) << Disegno::Di(LabDaSalvare[casella])
                 << (valore ? Disegno::Di(valore) : Disegno::Salta());
        }
        righe << riga;
    }
    // Tab goes through the boxes row by row, as they are shown.
    QList<QWidget *> ordine;
    for (const auto &[sinistra, destra] : kRighe)
        for (const int casella : {sinistra, destra})
            if (casella >= 0)
                ordine << Che[casella];
    CostruttoreFinestra::OrdineTab(ordine);
    auto *caselle = new QWidget(this);
    QGridLayout *griglia = c.Modulo(caselle, righe);
    // Room to spare goes to the values and below the boxes.
    griglia->setColumnStretch(2, 1);
    griglia->setColumnStretch(5, 1);
    principale->addWidget(caselle);
    principale->addStretch(1);

    FraQualeIni = c.Cornice(QStringLiteral("FraQualeIni"), QStringLiteral("Dove salvare"), this);
    OptIniPers = c.Opzione(QStringLiteral("OptIniPers"), QStringLiteral("Parametri di questo terminale"), FraQualeIni);
    OptIniStd = c.Opzione(QStringLiteral("OptIniStd"), QStringLiteral("Parametri comuni a tutti i terminali"), FraQualeIni);
    c.Modulo(FraQualeIni, {{Disegno::Di(OptIniPers)}, {Disegno::Di(OptIniStd)}});
    FraDoveSalva = c.Cornice(QStringLiteral("FraDoveSalva"), QStringLiteral("In quale zona parametri"), this);
    OptSalInDef = c.Opzione(QStringLiteral("OptSalInDef"), QStringLiteral("Nei valori di default"), FraDoveSalva);
    OptSalInStamp = c.Opzione(QStringLiteral("OptSalInStamp"), QStringLiteral("Solo per questa stampa"), FraDoveSalva);
    c.Modulo(FraDoveSalva, {{Disegno::Di(OptSalInDef)}, {Disegno::Di(OptSalInStamp)}});
    auto *scelte = new QHBoxLayout;
    scelte->addWidget(FraQualeIni);
    scelte->addWidget(FraDoveSalva);
    principale->addLayout(scelte);

    ComOk = c.Pulsante(QStringLiteral("ComOk"), QStringLiteral("Sal&va"), this, [this] { ComOk_Click(); });
    ComAnnulla = c.Pulsante(QStringLiteral("ComAnnulla"), QStringLiteral("Annu&lla"), this, [this] { ComAnnulla_Click(); });
    ComSelTutto = c.Pulsante(QStringLiteral("ComSelTutto"), QStringLiteral("Seleziona &tutto"), this,
                             [this] { SelDeselSalOpz(true); });
    ComDeSelTutto = c.Pulsante(QStringLiteral("ComDeSelTutto"), QStringLiteral("Deseleziona t&utto"), this,
                               [this] { SelDeselSalOpz(false); });
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {ComOk, ComAnnulla, ComSelTutto, ComDeSelTutto})
        pulsanti->addWidget(p);
    principale->addLayout(pulsanti);
}

QLabel *PicSalPar::ValoreDi(int casella) const
{
    if (casella == 24)
        return LabValParam[22];
    return casella < 22 ? LabValParam[casella] : nullptr;
}

void PicSalPar::Reimposta()
{
    hide();
    m_cancella = true;
    OptIniPers->setChecked(true);
    OptSalInStamp->setChecked(true);
}

void PicSalPar::Apri(bool cancella)
{
    MettiValOpz();
    SelDeselSalOpz(true);
    // Only a file and a section that exist can be chosen.
    OptIniStd->setEnabled(!gsFileIni2.isEmpty());
    if (!OptIniStd->isEnabled())
        OptIniPers->setChecked(true);
    const bool sezionePropria = m_dialogo.ogOpzSta && !m_dialogo.ogOpzSta->osSezione().isEmpty();
    OptSalInStamp->setEnabled(sezionePropria);
    if (!sezionePropria)
        OptSalInDef->setChecked(true);
    show();
    raise();
    m_cancella = cancella;
    FraQualeIni->setTitle(cancella ? QStringLiteral("Dove cancellare") : QStringLiteral("Dove salvare"));
    ComOk->setText(cancella ? QStringLiteral("&Cancellare") : QStringLiteral("&Salvare"));
}

void PicSalPar::MettiValOpz()
{
    const OpzioniStampa *opzioni = m_dialogo.ogOpzSta;
    if (!opzioni)
        return;
    for (int casella = 0; casella < kOpzioniSalvabili; ++casella)
        if (QLabel *etichetta = ValoreDi(casella))
            if (const std::optional<QString> valore = ValoreMostrato(casella, *opzioni, m_dialogo.FileScelto()))
                etichetta->setText(*valore);
}

void PicSalPar::SelDeselSalOpz(bool selezionati)
{
    for (QCheckBox *c : Che)
        c->setChecked(selezionati);
}

void PicSalPar::ComOk_Click()
{
    const OpzioniStampa *opzioni = m_dialogo.ogOpzSta;
    if (!opzioni)
        return;
    const bool personale = OptIniPers->isChecked();
    const QString file = personale ? gsFileIni : gsFileIni2;
    const QString sezione = OptSalInDef->isChecked() ? kSezioneComune : opzioni->osSezione();
    CaselleOpzioni spuntate{};
    bool tutte = true;
    for (int i = 0; i < kOpzioniSalvabili; ++i) {
        spuntate[i] = Che[i]->isChecked();
        tutte = tutte && spuntate[i];
    }
    QStringList fallite;
    if (m_cancella && personale && tutte) {
        // The whole section goes, keys of no box included.
        if (!ScriviIni(sezione, {}, {}, false, true, 1, true, false, file))
            fallite.append(QStringLiteral("(tutta la sezione)"));
    } else {
        fallite = ScriviOpzioniSalvate(*opzioni, file, sezione, spuntate, m_cancella);
    }
    hide();
    if (!fallite.isEmpty())
        msgComUsuale(QStringLiteral("Aggiornamento del file : ") + file + QStringLiteral("\r\nnella sezione : ") + sezione
                     + QStringLiteral("\r\nparametri : ") + fallite.join(QStringLiteral(", "))
                     + QStringLiteral("\r\nNON RIUSCITO."));
}

void PicSalPar::ComAnnulla_Click()
{
    hide();
}
