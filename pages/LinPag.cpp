/*
 * Runs the lines of a document page: fields typed in line edits, a grid listing the document's
 * lines read from one table, and toolbar commands. ApriRighe opens the result set in m_rs under
 * handle m_h, loads it into the Data control and sizes the grid. Mostra copies a line into the
 * fields, Nuova adds a grid row with no result-set row, and Salva and Cancella write back inside a
 * unit of work. m_stato is 0 with no line, 1 for a stored line shown and 2 for a new line at grid
 * row m_nuova. Commands pass the window's hooks through Prima, which can stop them, and Dopo.
 */
#include "LinPag.h"

#include "ColoriVb.h"
#include "ControlloDati.h"
#include "GestoreDb.h"
#include "LettoreSql.h"
#include "NumeriDiAttesa.h"
#include "Testo.h"
#include "UnitaDiLavoro.h"
#include "UnitaDisegno.h"
#include "UtilGen.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace {

// Shared helper for number parsing and SQL name checks, used by AggiungiCampo, ApriRighe and
// Nuova.
const UtilGen kUtil;

// Button captions for MessaggioRighe; Annulla and Cancella go on only on the answer 1, the first
// caption, and offer 2 as the default.
const QString kSi = QStringLiteral("&Sì");
const QString kNo = QStringLiteral("&No");
const QString kOk = QStringLiteral("&Ok");
// Tries of a new line whose number other workstations keep taking.
constexpr int kTentativiNumero = 10;
// Raised by Rifiuto with code 3021 when the key finds no stored line at all.
const QString kRigaNonEsistePiu = QStringLiteral("La riga non esiste più: è stata cancellata da un altro utente");
// Why a write under a line's key found it changed (ErroreVb::ModificatoDaAltri).
const QString kRigaCambiata = QStringLiteral("La riga è stata modificata da un altro utente dopo essere stata letta: ");
// For a failed UPDATE: Salva returns false and the typed texts stay in the fields.
const QString kRigaCambiataSalva =
    kRigaCambiata + QStringLiteral("le modifiche non sono state salvate e restano a video. Annullarle, rileggere le "
                                   "righe con Aggiorna e ripeterle");
// For a failed DELETE: the whole unit rolls back, so no selected line is deleted.
const QString kRigaCambiataCancella =
    kRigaCambiata + QStringLiteral("non è stata cancellata. Rileggere le righe con Aggiorna prima di cancellarla");

// The icons of the buttons the window left without one.
struct IconaPulsante
{
    const char *chiave;
    QStyle::StandardPixmap icona;
};

// ImpostaToolbar gives these standard icons to the actions of matching objectName that have none;
// VarKey and Aggiorna share the reload icon.
const IconaPulsante kIcone[] = {
    {"Nuovo", QStyle::SP_FileIcon},
    {"Salva", QStyle::SP_DialogSaveButton},
    {"Cancella", QStyle::SP_TrashIcon},
    {"Annulla", QStyle::SP_DialogCancelButton},
    {"Duplica", QStyle::SP_FileLinkIcon},
    {"VarKey", QStyle::SP_BrowserReload},
    {"Punta", QStyle::SP_DialogApplyButton},
    {"VaiA", QStyle::SP_ArrowRight},
    {"Inizio", QStyle::SP_MediaSkipBackward},
    {"Fine", QStyle::SP_MediaSkipForward},
    {"Aggiorna", QStyle::SP_BrowserReload},
    {"Trova", QStyle::SP_FileDialogContentsView},
    {"Chiudi", QStyle::SP_DialogCloseButton},
    {"Menu", QStyle::SP_DirHomeIcon},
};

// DAO's codes of the numeric field types: byte, integer, long, currency,
// single, double, decimal.
bool TipoNumerico(const QVariant &tipo)
{
    static const QList<int> numerici{2, 3, 4, 5, 6, 7, 20};
    bool ok = false;
    // A type that does not read as an integer counts as not numeric, so its column stays
    // left-aligned.
    const int t = tipo.toInt(&ok);
    return ok && numerici.contains(t);
}

// Joins the key values with '|', e.g. {2024, 7} gives "2024|7"; keys are compared and bookmarked
// as this text, so 7 and "7" match.
QString TestoChiave(const QVariantList &chiave)
{
    QStringList parti;
    for (const QVariant &v : chiave)
        parti << v.toString();
    return parti.join(u'|');
}

} // namespace

LinPag::LinPag(QObject *parent) : ComponenteRighe(parent)
{
    // The object name the window and its hooks know the component by.
    setObjectName(QStringLiteral("ogLinPag"));
}

LinPag::~LinPag() = default;

// ---- set-up -------------------------------------------------------------------------

void LinPag::setOgForm(QWidget *finestra)
{
    // The window must implement ClienteRighe, the hooks' interface; otherwise it throws and
    // m_finestra keeps its old value.
    m_cliente = dynamic_cast<ClienteRighe *>(finestra);
    if (!m_cliente)
        throw ErroreVb::MembroMancante(QStringLiteral("PersLPaPri"));
    m_finestra = finestra;
}

// Registers a field; the unnamed arguments are ignored. It returns the field's 1-based position in
// declaration order.
int LinPag::AggiungiCampo(const QString &campo, QLineEdit *casella, const QString &titolo, const QVariant &,
                          const QString &descrizione, int chiave, const QVariant &, int collegamento, const QVariant &,
                          const QVariant &, const QVariant &predefinito, const Decimale &formatoNumerico,
                          const QVariant &obbligatorio, const QString &formato, const QString &formatoGriglia,
                          const QVariant &, int protezione)
{
    // ImpostaCampo splits the field name into columns; a field must map to exactly one column,
    // have a line edit and a name not already used, ignoring case.
    auto c = std::make_unique<CampoRiga>();
    c->ImpostaCampo(campo);
    if (!casella || c->colonne.size() != 1 || m_campi.contains(campo.toLower()))
        throw ErroreVb::ArgomentoNonValido(campo);
    c->ogControllo = casella;
    c->osTitolo = titolo;
    c->osDescrizione = descrizione;
    // Key fields identify a line in WHERE clauses; collegato fields (collegamento 2) hold the
    // document's values, survive clearing and make up SqlDocumento.
    c->chiave = chiave != 0;
    c->collegato = collegamento == 2;
    c->ovDefault = predefinito;
    // -14.2 reads as "-14.2"; a whole number as itself.
    if (!formatoNumerico.zero()) {
        QString spec = formatoNumerico.testo();
        if (spec.contains(u'.')) {
            while (spec.endsWith(u'0'))
                spec.chop(1);
            if (spec.endsWith(u'.'))
                spec.chop(1);
        }
        c->ImpostaSpecNumerica(spec);
    }
    // A text flag is read as a number, so "0" means optional and "1" required; other types go by
    // toBool.
    c->obbligatorio = obbligatorio.metaType().id() == QMetaType::QString ? !kUtil.Valore(obbligatorio).zero()
                                                                           : obbligatorio.toBool();
    c->osFormato = formato;
    c->osFormatoGriglia = formatoGriglia;
    c->protetto = protezione != 0;
    if (casella->toolTip().isEmpty())
        casella->setToolTip(descrizione.isEmpty() ? titolo : descrizione);
    // Any typing re-evaluates the buttons, since Salva and Annulla depend on Cambiata.
    connect(casella, &QLineEdit::textChanged, this, [this] { AggiornaPulsanti(); });
    CampoRiga *p = c.get();
    // m_proprietari owns the fields; m_ordine keeps declaration order and m_campi finds them by
    // lower-case name.
    m_proprietari.push_back(std::move(c));
    m_ordine.append(p);
    m_campi.insert(campo.toLower(), p);
    // Applies the current read-only state and protection colour to the new field too.
    Congela();
    return int(m_ordine.size());
}

CampoRiga &LinPag::ocCampi(const QString &campo)
{
    // Lookup ignores case; an unknown name throws CampoNonTrovato.
    CampoRiga *c = m_campi.value(campo.toLower());
    if (!c)
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + campo);
    return *c;
}

// The line-number field is the one whose control is ogCampoRiga; without ogCampoRiga, or with no
// field on it, this throws, which stops Nuova with a position and Salva.
CampoRiga *LinPag::CampoNumero() const
{
    for (CampoRiga *c : m_ordine)
        if (ogCampoRiga && c->ogControllo == ogCampoRiga)
            return c;
    throw ErroreVb::OggettoNonImpostato();
}

void LinPag::ImpostaToolbar(const QString &)
{
    // The argument is ignored; a toolbar must be set first.
    if (!ogToolbar)
        throw ErroreVb::OggettoNonImpostato();
    for (const IconaPulsante &i : kIcone)
        if (QAction *a = Pulsante(i.chiave); a && a->icon().isNull())
            a->setIcon(QApplication::style()->standardIcon(i.icona));
    AggiornaPulsanti();
}

void LinPag::AbilitaPers(int piOper, bool abilita)
{
    // Removing before appending keeps each operation code at most once in the list.
    m_abilitate.removeAll(piOper);
    if (abilita)
        m_abilitate.append(piOper);
}

void LinPag::setOiAbilRW(int valore)
{
    // The base setter runs first so Congela and AggiornaPulsanti see the new value.
    ComponenteRighe::setOiAbilRW(valore);
    Congela();
    AggiornaPulsanti();
}

// Protected fields, and every field of a read-only page, take no typing.
void LinPag::Congela()
{
    const bool soloLettura = oiAbilRW() == 0;
    for (CampoRiga *c : std::as_const(m_ordine)) {
        if (auto *e = qobject_cast<QLineEdit *>(c->ogControllo.data()))
            e->setReadOnly(c->protetto || soloLettura);
        // Protected fields are greyed whatever the page's state.
        ColoriVb::impostaTesto(c->ogControllo, c->protetto ? olColGrigio : olColTesto);
    }
}

// Null without a toolbar or a matching action, so callers skip buttons the window lacks.
QAction *LinPag::Pulsante(const char *chiave) const
{
    if (!ogToolbar)
        return nullptr;
    for (QAction *a : ogToolbar->actions())
        if (UgualeTesto(a->objectName(), QString::fromLatin1(chiave)))
            return a;
    return nullptr;
}

void LinPag::AggiornaPulsanti()
{
    // In state 1, Salva and Annulla light up only once a field differs from its original; a new
    // line can always be saved or dropped.
    const bool rw = oiAbilRW() != 0;
    const bool cambiata = Cambiata();
    const int righe = ogData ? ogData->rowCount() : 0;
    const auto abilita = [this](const char *chiave, bool si) {
        if (QAction *a = Pulsante(chiave))
            a->setEnabled(si);
    };
    abilita("Nuovo", rw);
    abilita("Salva", rw && (m_stato == 2 || (m_stato == 1 && cambiata)));
    abilita("Cancella", rw && m_stato != 0);
    abilita("Annulla", m_stato == 2 || (m_stato == 1 && cambiata));
    abilita("Duplica", rw && m_stato == 1);
    // VarKey and Trova are never enabled on lines.
    abilita("VarKey", false);
    abilita("Trova", false);
    abilita("Punta", m_stato == 1);
    abilita("Inizio", righe > 0);
    abilita("Fine", righe > 0);
    // EsciNoSalva shows only while there are unsaved changes.
    if (QAction *esci = Pulsante("EsciNoSalva")) {
        esci->setVisible(oiStatoUscita() == 1);
        esci->setEnabled(oiStatoUscita() == 1);
    }
}

// ---- hooks and messages ---------------------------------------------------------------

bool LinPag::Prima(int operazione, QVariantList &dati, QVariant *risposta)
{
    // An operation whose hook is not enabled always goes on.
    if (!Abilitata(operazione))
        return true;
    QVariant rit;
    QVariant esito;
    // Cleared so that Rifiuta only skips the message of this call's failure.
    m_erroreDetto.clear();
    try {
        esito = m_cliente->PersLPaPri(operazione, rit, dati);
    } catch (const ErroreVb &e) {
        m_cliente->ErroreRighe(e);
        if (risposta) {
            *risposta = QString::fromUtf8(e.what());
            m_erroreDetto = risposta->toString();
        }
        return false;
    }
    if (risposta)
        *risposta = rit;
    // The hook answers 1, or puts the number 1 in pvRit, to stop.
    const bool numero = rit.metaType().id() != QMetaType::QString;
    return esito.toInt() != RispostaNonProcedere && !(numero && rit.toInt() == RispostaNonProcedere);
}

void LinPag::Dopo(int operazione, QVariantList &dati)
{
    // Dopo's errors are reported to the window and never propagate; the operation already
    // happened.
    if (!Abilitata(operazione))
        return;
    QVariant rit;
    try {
        m_cliente->PersLPaDop(operazione, rit, dati);
    } catch (const ErroreVb &e) {
        m_cliente->ErroreRighe(e);
    }
}

int LinPag::Chiedi(const QString &testo, const QStringList &pulsanti, int predefinito)
{
    // Without a client the answer is 0, which no caller takes as a yes.
    return m_cliente ? m_cliente->MessaggioRighe(testo, pulsanti, predefinito) : 0;
}

QString LinPag::Rifiuta(const QString &messaggio)
{
    // Kept in m_msgErrore for EseguiPulsante to return; std::exchange also clears m_erroreDetto,
    // so the same text shows again on a later failure.
    m_msgErrore = messaggio;
    if (!messaggio.isEmpty() && messaggio != std::exchange(m_erroreDetto, QString()))
        Chiedi(messaggio, {kOk});
    return messaggio;
}

// ---- the lines ----------------------------------------------------------------------

void LinPag::ApriRighe(const QString &sql, const QVariantList &valori)
{
    // Needs the window, database and Data control; the table name goes unquoted into SQL text,
    // hence the name check.
    if (!m_cliente || !ogDb || !ogData)
        throw ErroreVb::OggettoNonImpostato();
    if (!kUtil.NomeSqlValido(osTabella))
        throw ErroreVb::ArgomentoNonValido(osTabella);
    m_sql = sql;
    m_valori = valori;
    // The characters a text column holds, as the record page knows them:
    // a longer text typed is refused in words, not by the database.
    const QHash<QString, DatabaseDao::Colonna> colonne = ogDb->DatabaseDao(osConnDb).Colonne(osTabella);
    for (CampoRiga *c : std::as_const(m_ordine))
        c->lunghezzaMassima = colonne.value(c->colonne.constFirst().toLower()).lunghezza;
    Rileggi();
    if (ogGriglia && ogGriglia->model() != ogData)
        ogGriglia->setModel(ogData);
    // Each column as wide as its title and texts, then as the window lays
    // them out.
    if (ogGriglia)
        for (int c = 0; c < ogData->columnCount(); ++c)
            ImpostaLarghezzaColonna(ogGriglia, c, 0);
    m_cliente->PersColonne();
    // Connected once per Data control, so reopening does not add a second handler.
    if (m_dataCollegato != ogData) {
        // Setting the Data control's position moves to that line.
        connect(ogData, &ControlloDati::Riposizionato, this, [this](int riga) {
            // m_occupato is set while this code moves the Data control itself, so only the user's
            // moves lead to Vai.
            if (!m_occupato)
                Vai(riga);
        });
        m_dataCollegato = ogData;
    }
    // ApriRighe only positions; AvviaPagina or a later move shows the line in the fields.
    m_corrente = ogData->rowCount() > 0 ? 0 : -1;
    AggiornaPosizione();
    AggiornaPulsanti();
}

void LinPag::Rileggi()
{
    const QString vecchio = m_h;
    // The new set is opened before the old closes; if Apri throws, m_h still names the old one.
    m_h = m_rs.Apri(*ogDb, osConnDb, {}, m_sql, false, GestoreRecordset::Dinamico, m_valori);
    if (!vecchio.isEmpty())
        m_rs.Chiudi(vecchio);
    m_occupato = true;
    ogData->Carica(m_rs, m_h);
    m_occupato = false;
    // Loading drops the new line's grid row, so no grid row is new any more; AggiornaDati
    // reinserts it.
    m_nuova = -1;
    FormattaGriglia();
}

// Each column of a field shows the field's grid format, under its caption;
// numbers stand on the right.
void LinPag::FormattaGriglia()
{
    // The suite writes months as "mm"; Qt needs "MM", so "dd/mm/yyyy" becomes "dd/MM/yyyy".
    QString formatoData = osFormatoData.isEmpty() ? QStringLiteral("dd/mm/yyyy") : osFormatoData;
    formatoData.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    for (int col = 0; col < ogData->columnCount(); ++col) {
        // Columns are matched to fields by name, ignoring case; a column with no field shows only
        // its dates formatted.
        CampoRiga *campo = m_campi.value(ogData->NomeColonna(col).toLower());
        CampoDichiarato vista;
        if (campo) {
            // A copy, so the grid format replaces osFormato here without changing the field.
            vista = *campo;
            if (!campo->osFormatoGriglia.isEmpty())
                vista.osFormato = campo->osFormatoGriglia;
            if (!campo->osTitolo.isEmpty())
                ogData->setHeaderData(col, Qt::Horizontal, campo->osTitolo);
        }
        // Alignment follows the DAO type the window reports for the column.
        const bool destra = TipoNumerico(m_cliente->ovField(col, QStringLiteral("Type")));
        for (int r = 0; r < ogData->rowCount(); ++r) {
            QStandardItem *cella = ogData->item(r, col);
            if (!cella)
                continue;
            const QVariant valore = cella->data(Qt::DisplayRole);
            if (campo)
                cella->setText(vista.TestoDaValore(valore));
            else if (valore.metaType().id() == QMetaType::QDate)
                cella->setText(valore.toDate().toString(formatoData));
            if (destra)
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

void LinPag::AggiornaDati()
{
    if (m_h.isEmpty())
        return;
    // Saved first because Rileggi resets m_nuova and can move the result set.
    const QVariantList chiave = m_chiave;
    const int stato = m_stato;
    const int nuova = m_nuova;
    Rileggi();
    if (stato == 2) {
        // The new line keeps its row.
        m_nuova = std::min(nuova, ogData->rowCount());
        ogData->insertRow(m_nuova);
        Evidenzia(m_nuova);
        AggiornaPosizione();
        return;
    }
    // A stored line is found again by its key, else the same row index.
    if (stato == 1)
        VaiAChiave(chiave, m_corrente);
    AggiornaPosizione();
    AggiornaPulsanti();
}

// Maps a grid row to a result-set row around the new line; with m_nuova 2, row 2 gives -1, row 3
// gives 2 and row 1 gives 1.
int LinPag::RigaRs(int rigaGriglia) const
{
    if (m_nuova >= 0 && rigaGriglia == m_nuova)
        return -1;
    return m_nuova >= 0 && rigaGriglia > m_nuova ? rigaGriglia - 1 : rigaGriglia;
}

void LinPag::SuRiga(int rigaRs)
{
    // Walks from the first record; a row past the end leaves the set at its end, a negative one at
    // the first.
    m_rs.MuoviPrimo(m_h);
    for (int i = 0; i < rigaRs && !m_rs.FineDati(m_h); ++i)
        m_rs.MuoviSucc(m_h);
}

void LinPag::Evidenzia(int riga)
{
    if (riga < 0)
        return;
    // The selection changes below must not reach Vai through CambioRiga or Riposizionato.
    m_occupato = true;
    ogData->Segna(riga);
    if (ogGriglia && ogGriglia->selectionModel()) {
        // Keeps the column the user is on, or the first when none.
        const QModelIndex indice = ogData->index(riga, std::max(0, ogGriglia->currentIndex().column()));
        ogGriglia->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect
                                                                 | QItemSelectionModel::Rows);
        ogGriglia->scrollTo(indice, riga == m_nuova && oiRigaGriglia < 0 ? QAbstractItemView::PositionAtBottom
                                                                         : QAbstractItemView::EnsureVisible);
    }
    m_occupato = false;
}

QVariantList LinPag::ChiaveRiga(int rigaRs)
{
    // Key values follow m_ordine, the same order SqlChiave pairs them with key fields.
    SuRiga(rigaRs);
    QVariantList chiave;
    for (const CampoRiga *c : std::as_const(m_ordine))
        if (c->chiave)
            chiave << m_rs.LeggiCampo(m_h, c->colonne.constFirst());
    return chiave;
}

// Each field shows its column's value; the key and the non-key values as read are kept for the
// checks of Salva and Cancella.
void LinPag::Mostra(int riga)
{
    SuRiga(riga);
    Evidenzia(riga);
    QVariantList chiave;
    for (CampoRiga *c : std::as_const(m_ordine)) {
        const QVariant valore = m_rs.LeggiCampo(m_h, c->colonne.constFirst());
        c->ScriviTesto(c->TestoDaValore(valore));
        ColoriVb::impostaSfondo(c->ogControllo, olColSfondo);
        if (c->chiave)
            chiave << valore;
    }
    m_chiave = chiave;
    m_letti = LettiRiga();
    m_corrente = riga;
    ImpostaStato(1);
    QVariantList dati{1};
    // The hook gets state 1; FissaOriginali runs after it, so values the hook writes count as
    // read, not typed.
    Dopo(OpMostrata, dati);
    FissaOriginali();
    AggiornaPosizione();
}

void LinPag::VaiAChiave(const QVariantList &chiave, int rigaAltrimenti)
{
    const int righe = ogData->rowCount();
    // An empty list clears all but the document's fields and leaves state 0 with no line.
    if (righe == 0) {
        for (CampoRiga *c : std::as_const(m_ordine))
            if (!c->collegato)
                c->ScriviTesto({});
        m_chiave.clear();
        m_corrente = -1;
        ImpostaStato(0);
        FissaOriginali();
        AggiornaPosizione();
        return;
    }
    const QString cercata = TestoChiave(chiave);
    // Row keys are compared as text one row at a time; callers pass {} just to show
    // rigaAltrimenti.
    for (int r = 0; r < righe; ++r) {
        if (TestoChiave(ChiaveRiga(r)) == cercata) {
            Mostra(r);
            return;
        }
    }
    // Clamped, e.g. 7 with 5 rows shows row 4, and -1 shows row 0.
    Mostra(std::clamp(rigaAltrimenti, 0, righe - 1));
}

void LinPag::AvviaPagina()
{
    // A writable empty page starts a new line; a read-only one is left empty.
    if (ogData->rowCount() > 0)
        Mostra(std::max(m_corrente, 0));
    else if (oiAbilRW() != 0)
        Nuova(false);
    else
        VaiAChiave({}, 0);
}

// ---- state ------------------------------------------------------------------------------

void LinPag::ImpostaStato(int stato)
{
    m_stato = stato;
    QVariantList dati{stato};
    // Each change of state, even to the same value, reaches the hook as OpStato with the new
    // state.
    Dopo(OpStato, dati);
    AggiornaPulsanti();
}

void LinPag::FissaOriginali()
{
    m_originali.clear();
    for (CampoRiga *c : std::as_const(m_ordine))
        m_originali.insert(c, c->Normalizzato(c->Testo()));
    AggiornaPulsanti();
}

bool LinPag::Cambiata() const
{
    return !CampiCambiati().isEmpty();
}

QString LinPag::CampiCambiati() const
{
    if (m_stato == 0)
        return {};
    QString cambiati;
    for (CampoRiga *c : m_ordine)
        if (Cambiato(c))
            cambiati += c->osCampo + u',';
    return cambiati;
}

bool LinPag::Cambiato(CampoRiga *campo) const
{
    return campo->Normalizzato(campo->Testo()) != m_originali.value(campo);
}

int LinPag::oiStatoUscita() const
{
    return Cambiata() ? 1 : 0;
}

void LinPag::RecCorrSuTot(QString &corrente, QString &totale) const
{
    const int riga = m_stato == 2 ? m_nuova : m_corrente;
    // Position and count as 1-based text: row 4 of 10 gives "5" and "10"; no line gives "0".
    corrente = QString::number(riga + 1);
    totale = QString::number(ogData ? ogData->rowCount() : 0);
}

void LinPag::AggiornaPosizione()
{
    if (!ogTxtRiga)
        return;
    QString corrente, totale;
    RecCorrSuTot(corrente, totale);
    ogTxtRiga->setText(corrente + QStringLiteral(" / ") + totale);
}

// ---- fields --------------------------------------------------------------------------------

void LinPag::EntraCampo(const QString &campo, QVariant *valore)
{
    CampoRiga &c = ocCampi(campo);
    c.PreparaPerScrittura();
    if (valore) {
        // The field's first value, or an invalid QVariant when its text has none.
        const auto v = c.Valori();
        *valore = v ? v->constFirst() : QVariant();
    }
}

bool LinPag::ValidaCampo(const QString &campo, const QString &testo)
{
    CampoRiga &c = ocCampi(campo);
    // Writes only when different, so textChanged does not fire for nothing.
    if (c.Testo() != testo)
        c.ScriviTesto(testo);
    return c.Valida(olColErrore, olColSfondo);
}

QString LinPag::TestoCampo(const QString &campo)
{
    return ocCampi(campo).Testo();
}

QString LinPag::ControllaCampi(const QString &campo)
{
    QString errore;
    // An empty name checks every field; the first error wins and stops the loop.
    for (CampoRiga *c : std::as_const(m_ordine)) {
        if (!campo.isEmpty() && !UgualeTesto(c->osCampo, campo))
            continue;
        errore = c->Errore(olColErrore);
        if (!errore.isEmpty())
            break;
    }
    // The hook runs even when a field is in error.
    QVariantList dati{m_stato};
    Dopo(OpControllo, dati);
    return errore;
}

// ---- commands ---------------------------------------------------------------------------------

QString LinPag::EseguiPulsante(const QString &chiave)
{
    // Needs the window and an open result set; returns "" on success, else the message or question
    // that stopped the command.
    if (!m_cliente || m_h.isEmpty())
        throw ErroreVb::OggettoNonImpostato();
    const auto e = [&chiave](const char *k) { return UgualeTesto(chiave, QString::fromLatin1(k)); };
    const int righe = ogData->rowCount();
    // The line shown, new or stored.
    const int qui = m_stato == 2 ? m_nuova : m_corrente;
    if (e("Nuovo"))
        return Nuova(false) ? QString() : m_msgErrore;
    if (e("Salva"))
        return Salva() ? QString() : m_msgErrore;
    if (e("Cancella"))
        return Cancella();
    if (e("Annulla"))
        return Annulla();
    if (e("Duplica")) {
        QVariantList dati{m_stato};
        if (m_stato != 1 || !Prima(OpDuplica, dati) || !Nuova(true))
            return m_msgErrore;
        Dopo(OpDuplica, dati);
        return {};
    }
    if (e("Precedente"))
        Vai(qui - 1);
    else if (e("Successiva"))
        Vai(qui + 1);
    else if (e("PageUp"))
        Vai(std::max(qui - RighePagina(), 0));
    else if (e("PageDown"))
        Vai(std::min(qui + RighePagina(), righe - 1));
    else if (e("Inizio"))
        Vai(0);
    else if (e("Fine"))
        Vai(righe - 1);
    else if (e("Punta") && m_stato == 1)
        m_cliente->setOvfrmBookmark(TestoChiave(m_chiave));
    else if (e("VaiA"))
        return VaiASegnalibro();
    else if (e("Aggiorna")) {
        QVariantList dati{m_stato};
        // The line is left first, saving its changes; a failed save or a refusing hook stops the
        // refresh.
        if (!Lascia() || !Prima(OpAggiorna, dati))
            return m_msgErrore;
        m_cliente->DatRefresh();
        Dopo(OpAggiorna, dati);
    } else if (e("Chiudi")) {
        if (m_finestra)
            m_finestra->close();
    } else if (e("Menu")) {
        if (m_finestra)
            QMetaObject::invokeMethod(m_finestra, "MenuFrm", Qt::DirectConnection);
    }
    return {};
}

QString LinPag::VaiASegnalibro()
{
    const QString segnalibro = m_cliente->ovfrmBookmark();
    if (segnalibro.isEmpty())
        return {};
    // Searched in result-set rows, then shifted past the new line: found at 3 with m_nuova 2 moves
    // to grid row 4.
    for (int r = 0; r < m_rs.NumRecord(m_h); ++r) {
        if (TestoChiave(ChiaveRiga(r)) == segnalibro) {
            Vai(m_nuova >= 0 && r >= m_nuova ? r + 1 : r);
            return {};
        }
    }
    return Rifiuta(QStringLiteral("Dato non trovato"));
}

int LinPag::RighePagina() const
{
    if (!ogGriglia)
        return 1;
    const int altezza = std::max(ogGriglia->verticalHeader()->defaultSectionSize(), 1);
    // Rows that fit the view, less one, at least 1: a 300-pixel view of 30-pixel rows pages by 9.
    return std::max(ogGriglia->viewport()->height() / altezza - 1, 1);
}

void LinPag::Vai(int riga)
{
    if (riga < 0 || riga >= ogData->rowCount())
        return;
    // Moving to the line already shown does nothing.
    if ((m_stato == 2 && riga == m_nuova) || (m_stato == 1 && riga == m_corrente))
        return;
    const int rigaRs = RigaRs(riga);
    // The target's key is read before Lascia, whose save reloads the set and may renumber lines;
    // VaiAChiave finds it again.
    const QVariantList chiave = ChiaveRiga(rigaRs);
    QVariantList dati{m_stato};
    if (!Prima(OpSpostamento, dati) || !Lascia()) {
        // The grid goes back to the line that stays.
        Evidenzia(m_stato == 2 ? m_nuova : m_corrente);
        return;
    }
    VaiAChiave(chiave, rigaRs);
    Dopo(OpSpostamento, dati);
}

void LinPag::CambioRiga(int, int, QString &corrente, QString &totale)
{
    // Only the user's moves, not those made while m_occupato, change the line shown.
    if (!m_occupato && ogGriglia && ogGriglia->currentIndex().isValid())
        Vai(ogGriglia->currentIndex().row());
    RecCorrSuTot(corrente, totale);
}

void LinPag::CambioSelezione(bool &annulla)
{
    // While a line is new the selection may not move; the new row is selected again.
    annulla = m_stato == 2;
    if (!annulla || m_occupato || !ogGriglia || !ogGriglia->selectionModel())
        return;
    const QModelIndexList scelte = ogGriglia->selectionModel()->selectedRows();
    if (scelte.size() == 1 && scelte.constFirst().row() == m_nuova)
        return;
    Evidenzia(m_nuova);
}

void LinPag::Ridimensiona()
{
    const int riga = m_stato == 2 ? m_nuova : m_corrente;
    // Keeps the line shown in view after a resize.
    if (ogGriglia && riga >= 0)
        ogGriglia->scrollTo(ogData->index(riga, 0));
}

// Leaving the line shown: its changes are saved, a new line without any is
// dropped. False when the save did not go through.
bool LinPag::Lascia()
{
    if (m_stato == 2 && !Cambiata()) {
        LasciaNuova();
        return true;
    }
    if ((m_stato == 1 || m_stato == 2) && Cambiata())
        return Salva();
    return true;
}

bool LinPag::Nuova(bool copia)
{
    if (oiAbilRW() == 0) {
        Rifiuta(MsgSolaLettura());
        return false;
    }
    // An insert point applies only with oiInsPosiz 1; one outside the rows appends.
    const long posizione = oiInsPosiz == 1 ? olPosInserimento : -1;
    if (!Lascia())
        return false;
    QVariantList dati{2, true};
    QVariant risposta;
    if (!Prima(OpNuova, dati, &risposta)) {
        m_msgErrore = risposta.toString();
        return false;
    }
    const int righe = ogData->rowCount();
    const int riga = posizione >= 0 && posizione < righe ? int(posizione) : righe;
    // Set only when the new line goes before stored ones; Scrivi then renumbers those after it.
    m_rigaPrima.reset();
    const auto numeroRiga = [this] {
        return qlonglong(kUtil.EsNumero(m_rs.LeggiCampo(m_h, CampoNumero()->colonne.constFirst())));
    };
    if (riga == 0 && righe > 0) {
        // Before the first line; before 1 unless another program numbered
        // that line below.
        SuRiga(0);
        // A first line numbered 1 gives 0, so the new one takes 1; a first line numbered -3 gives
        // -4.
        m_rigaPrima = std::min(numeroRiga() - 1, 0LL);
    } else if (riga < righe) {
        SuRiga(riga - 1);
        // Inserted after the line before: its number, and the new one takes that plus one.
        m_rigaPrima = numeroRiga();
    }
    QHash<CampoRiga *, QString> copiati;
    if (copia)
        for (CampoRiga *c : std::as_const(m_ordine))
            copiati.insert(c, c->Testo());
    for (CampoRiga *c : std::as_const(m_ordine)) {
        if (!c->collegato)
            c->ScriviTesto({});
        // Defaults fill only fields left blank, including document fields that were empty.
        if (c->Testo().trimmed().isEmpty())
            c->ScriviTesto(c->TestoDaValore(c->ovDefault));
        ColoriVb::impostaSfondo(c->ogControllo, olColSfondo);
    }
    m_occupato = true;
    ogData->insertRow(riga);
    m_occupato = false;
    m_nuova = riga;
    m_corrente = riga;
    m_chiave.clear();
    Evidenzia(riga);
    ImpostaStato(2);
    Dopo(OpNuova, dati);
    // Originals are fixed before the copy goes back, so a duplicate counts as changed and can be
    // saved; its number field is left to the window.
    FissaOriginali();
    if (copia) {
        const CampoRiga *numero = CampoNumero();
        for (auto it = copiati.cbegin(); it != copiati.cend(); ++it)
            if (it.key() != numero)
                it.key()->ScriviTesto(it.value());
    }
    if (ogCampoPrimo && ogCampoPrimo->isVisible() && ogCampoPrimo->isEnabled())
        ogCampoPrimo->setFocus(Qt::OtherFocusReason);
    AggiornaPosizione();
    AggiornaPulsanti();
    return true;
}

void LinPag::SpostaDopo(const QString &colNumero, qlonglong prima, qlonglong nuovo)
{
    // The lines after the place of the new one move down one number and the
    // new one takes the place. On the way each moved line waits at a number
    // below 0 that no line of the document holds nor is to take, so that no
    // two lines share a key, whatever numbers other programs left.
    QVariantList valori;
    // Only lines of this document move; its fields' values are bound to each statement.
    const QString documento = SqlDocumento(valori);
    QSet<qlonglong> presi;
    QList<qlonglong> dopo;
    const QString lette = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(colNumero, osTabella, documento);
    for (LettoreSql righe = ogDb->Leggi(osConnDb, lette, valori); righe.Successiva();) {
        const qlonglong n = GestoreRecordset::InteroDaValore(righe.Valore(0));
        presi.insert(n);
        // The new line itself is not among those moved; its number moves straight to prima + 1.
        if (n > prima && n != nuovo)
            dopo << n;
    }
    const QString sposta = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 AND %2 = ?").arg(osTabella, colNumero, documento);
    const auto aggiorna = [&](qlonglong da, qlonglong a) {
        ogDb->Esegui(osConnDb, sposta, QVariantList{a} + valori + QVariantList{da});
    };
    // Not a number a line holds, nor one a moved line or the new one takes.
    const QList<long long> attesa = NumeriDiAttesa(dopo.size(), [&](long long n) {
        // A waiting number may not be held, be prima + 1, or be one a moved line takes (a held
        // number plus one).
        return presi.contains(n) || n == prima + 1 || presi.contains(n - 1);
    });
    for (qsizetype i = 0; i < dopo.size(); ++i)
        aggiorna(dopo.at(i), attesa.at(i));
    aggiorna(nuovo, prima + 1);
    for (qsizetype i = 0; i < dopo.size(); ++i)
        aggiorna(attesa.at(i), dopo.at(i) + 1);
}

void LinPag::LasciaNuova()
{
    if (m_nuova < 0)
        return;
    const int riga = m_nuova;
    m_occupato = true;
    // Only the grid row goes; the result set never had it.
    ogData->removeRow(riga);
    m_occupato = false;
    m_nuova = -1;
    // The line the new one followed.
    VaiAChiave({}, riga - 1);
}

// The WHERE of the document: each of its fields equals a bound value, added to valori in the same
// order.
QString LinPag::SqlDocumento(QVariantList &valori) const
{
    QStringList parti;
    for (const CampoRiga *c : m_ordine) {
        if (!c->collegato)
            continue;
        const auto v = c->Valori();
        parti << c->colonne.constFirst() + QStringLiteral(" = ?");
        valori << (v ? ValoreLegabile(v->constFirst()) : QVariant());
    }
    return parti.join(QStringLiteral(" AND "));
}

// The non-key columns of the current result-set row, by column name, for the WHERE that checks a
// line is unchanged.
QHash<QString, QVariant> LinPag::LettiRiga()
{
    QHash<QString, QVariant> letti;
    for (const CampoRiga *c : std::as_const(m_ordine))
        if (!c->chiave)
            letti.insert(c->colonne.constFirst(), m_rs.LeggiCampo(m_h, c->colonne.constFirst()));
    return letti;
}

QString LinPag::DoveComeLetta(const QVariantList &chiave, const QHash<QString, QVariant> &letti,
                              const QStringList &colonne, QVariantList &valori) const
{
    // The key, then per column what ValeAncora builds; values are appended after any the caller
    // put first, such as the SET values.
    QStringList parti{SqlChiave(chiave, valori)};
    for (const QString &col : colonne) {
        const IstruzioneSql uguale = ValeAncora(col, letti.value(col));
        parti << uguale.sql;
        valori << uguale.valori;
    }
    return parti.join(QStringLiteral(" AND "));
}

// Tells the two failures apart: no row under the key gives 3021, a row still there was changed.
ErroreVb LinPag::Rifiuto(const QVariantList &chiave, const QString &seCambiata) const
{
    QVariantList valori;
    const QString dove = SqlChiave(chiave, valori);
    GestoreRecordset rs;
    const QString h = rs.Apri(*ogDb, osConnDb, {}, QStringLiteral("SELECT 1 AS c FROM %1 WHERE %2").arg(osTabella, dove),
                              false, GestoreRecordset::Snapshot, valori);
    if (rs.Vuoto(h))
        return ErroreVb(3021, kRigaNonEsistePiu);
    return ErroreVb(ErroreVb::ModificatoDaAltri, seCambiata);
}

QString LinPag::SqlChiave(const QVariantList &chiave, QVariantList &valori) const
{
    QStringList parti;
    qsizetype i = 0;
    for (const CampoRiga *c : m_ordine) {
        if (!c->chiave)
            continue;
        parti << c->colonne.constFirst() + QStringLiteral(" = ?");
        // A key shorter than the key fields binds invalid values for the rest.
        valori << ValoreLegabile(chiave.value(i++));
    }
    return parti.join(QStringLiteral(" AND "));
}

bool LinPag::Salva()
{
    m_msgErrore.clear();
    // Nothing to write: true for an unchanged stored line on a writable page, false with no line
    // or a read-only page.
    if (m_stato == 0 || oiAbilRW() == 0 || (m_stato == 1 && !Cambiata()))
        return m_stato != 0 && oiAbilRW() != 0;
    const int stato = m_stato;
    CampoRiga *numero = CampoNumero();
    // Compared after the hook, to tell whether the hook numbered the line.
    const QString numeroPrima = numero->Testo();
    QVariantList dati{stato};
    QVariant risposta;
    if (!Prima(OpSalva, dati, &risposta)) {
        Rifiuta(risposta.toString());
        return false;
    }
    for (CampoRiga *c : std::as_const(m_ordine)) {
        // What was typed or pasted: a stored value left untouched stays, a
        // number of its kind whatever digits the field takes typed.
        const bool digitato = stato == 2 || Cambiato(c);
        QString errore = c->Errore(olColErrore, !digitato);
        if (errore.isEmpty() && digitato)
            errore = c->ErroreDigitato();
        if (errore.isEmpty())
            continue;
        Rifiuta(errore);
        if (c->ogControllo && c->ogControllo->isVisible())
            c->ogControllo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The window numbered the new line: a number another workstation took
    // meanwhile is refused by the key, and the window gives the next one.
    const bool numerata = numero->Testo() != numeroPrima;
    QVariantList chiave;
    for (int tentativo = 1;; ++tentativo) {
        try {
            // Only a duplicate key on a number the hook gave is retried, at most kTentativiNumero
            // times, with the number put back and the hook asked again.
            chiave = Scrivi(stato, numero);
            break;
        } catch (const ErroreVb &e) {
            if (numerata && e.numero() == ErroreVb::ChiaveDuplicata && tentativo < kTentativiNumero) {
                numero->ScriviTesto(numeroPrima);
                if (Prima(OpSalva, dati, &risposta))
                    continue;
                Rifiuta(risposta.toString());
                return false;
            }
            m_cliente->ErroreRighe(e);
            m_msgErrore = QString::fromUtf8(e.what());
            return false;
        }
    }
    // The saved line is found again by its key after reloading, else at the same row.
    const int riga = m_corrente;
    Rileggi();
    VaiAChiave(chiave, riga);
    return true;
}

QVariantList LinPag::Scrivi(int stato, CampoRiga *numero)
{
    const QString colNumero = numero->colonne.constFirst();
    QVariantList chiave;
    qsizetype posNumero = -1;
    // Every statement below runs in one unit; an error before Conferma leaves the table as it was.
    UnitaDiLavoro unita(*ogDb, osConnDb);
    QStringList colonne;
    QVariantList valori;
    for (CampoRiga *c : std::as_const(m_ordine)) {
        const QVariant v = c->Valori()->constFirst();
        if (c == numero)
            posNumero = chiave.size();
        if (c->chiave)
            chiave << v;
        // A stored line takes only the fields changed; the others keep
        // what is stored, even what a field cannot show exactly.
        if (stato == 1 && (c->chiave || !Cambiato(c)))
            continue;
        colonne << c->colonne.constFirst();
        valori << ValoreLegabile(v);
    }
    if (stato == 2) {
        QStringList segni;
        for (qsizetype k = 0; k < colonne.size(); ++k)
            segni << QStringLiteral("?");
        // A new line writes every field, in m_ordine.
        ogDb->Esegui(osConnDb, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(osTabella, colonne.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                     valori);
        if (m_rigaPrima) {
            SpostaDopo(colNumero, *m_rigaPrima, chiave.value(posNumero).toLongLong());
            if (posNumero >= 0)
                chiave[posNumero] = *m_rigaPrima + 1;
        }
    } else if (!colonne.isEmpty()) {
        QStringList assegna;
        for (const QString &col : std::as_const(colonne))
            assegna << col + QStringLiteral(" = ?");
        // Only while each column written holds what the line shown read.
        const QString dove = DoveComeLetta(m_chiave, m_letti, colonne, valori);
        ogDb->Esegui(osConnDb,
                     QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(osTabella, assegna.join(QStringLiteral(", ")), dove),
                     valori);
        // No row matched: the line was deleted or another workstation changed a column written.
        if (ogDb->RecordsAffected(osConnDb) < 1)
            throw Rifiuto(m_chiave, kRigaCambiataSalva);
    }
    if (Abilitata(OpSalva)) {
        QVariant rit;
        QVariantList esito{stato};
        // The hook's own writes run inside the same unit, and its error undoes the line's.
        m_cliente->PersLPaDop(OpSalva, rit, esito);
    }
    unita.Conferma();
    return chiave;
}

QString LinPag::Annulla()
{
    // The question is skipped when the MsgAnn parameter is "N".
    const bool chiedi = Cambiata()
                        && !UgualeTesto(ovLeggiPar(QStringLiteral("MsgAnn")).toString(), QStringLiteral("N"));
    if (m_stato == 0 || (m_stato == 1 && !Cambiata()))
        return {};
    const QString domanda = m_stato == 2 ? QStringLiteral("Annullare l'inserimento della riga?")
                                         : QStringLiteral("Annullare le modifiche della riga?");
    // A "No" returns the question, which tells the caller nothing was undone.
    if (chiedi && Chiedi(domanda, {kSi, kNo}, 2) != 1)
        return domanda;
    QVariantList dati{m_stato};
    if (!Prima(OpAnnulla, dati))
        return m_msgErrore;
    TerminaModifica();
    Dopo(OpAnnulla, dati);
    return {};
}

void LinPag::TerminaModifica()
{
    // A new line is dropped; a stored one is shown again from the result set, undoing typing.
    if (m_stato == 2)
        LasciaNuova();
    else if (m_stato == 1)
        Mostra(m_corrente);
}

QString LinPag::VerificaModifica(bool salva)
{
    // Returns "" with nothing pending, "-2" once discarded, "-1" once saved, or the changed fields
    // when the save failed.
    if (m_stato == 0 || !Cambiata())
        return {};
    const QString cambiati = CampiCambiati();
    if (!salva) {
        TerminaModifica();
        return QStringLiteral("-2");
    }
    return Salva() ? QStringLiteral("-1") : cambiati;
}

QString LinPag::Cancella()
{
    if (m_stato == 0 || oiAbilRW() == 0)
        return {};
    // Cancelling a new line is Annulla, with its own question.
    if (m_stato == 2)
        return Annulla();
    QList<int> righe;
    if (ogGriglia && ogGriglia->selectionModel())
        for (const QModelIndex &i : ogGriglia->selectionModel()->selectedRows())
            righe << i.row();
    if (righe.isEmpty())
        righe << m_corrente;
    std::sort(righe.begin(), righe.end());
    const QString domanda = righe.size() == 1
                                ? QStringLiteral("Confermi la cancellazione della riga?")
                                : QStringLiteral("Confermi la cancellazione delle %1 righe selezionate?").arg(righe.size());
    if (Chiedi(domanda, {kSi, kNo}, 2) != 1)
        return domanda;
    // Each line as read: every field still holds what the grid read, so
    // that a line another workstation changed, or put under that number
    // (a line inserted before it renumbers those after), stays.
    QList<QVariantList> chiavi;
    QList<QHash<QString, QVariant>> letti;
    for (int r : std::as_const(righe)) {
        // Key and values of every selected row are read before anything is deleted.
        chiavi << ChiaveRiga(r);
        letti << LettiRiga();
    }
    // All rows share the same non-key columns, so the first row's names serve for each.
    const QStringList colonne = letti.isEmpty() ? QStringList() : letti.constFirst().keys();
    // The hook reads the line shown from the result set.
    SuRiga(m_corrente);
    // The hook gets how many lines are to go.
    QVariantList dati{qlonglong(righe.size())};
    QVariant risposta;
    if (!Prima(OpCancella, dati, &risposta))
        return Rifiuta(risposta.toString());
    try {
        UnitaDiLavoro unita(*ogDb, osConnDb);
        for (qsizetype i = 0; i < chiavi.size(); ++i) {
            QVariantList valori;
            const QString dove = DoveComeLetta(chiavi.at(i), letti.at(i), colonne, valori);
            ogDb->Esegui(osConnDb, QStringLiteral("DELETE FROM %1 WHERE %2").arg(osTabella, dove), valori);
            // Another workstation deleted the line, moved it or changed it:
            // the lines deleted before it go back with the unit.
            if (ogDb->RecordsAffected(osConnDb) < 1)
                throw Rifiuto(chiavi.at(i), kRigaCambiataCancella);
        }
        // Read again inside the unit, so the hook sees the lines that remain.
        Rileggi();
        if (Abilitata(OpCancella)) {
            QVariant rit = QString();
            m_cliente->PersLPaDop(OpCancella, rit, dati);
        }
        unita.Conferma();
    } catch (const ErroreVb &e) {
        m_cliente->ErroreRighe(e);
        m_msgErrore = QString::fromUtf8(e.what());
        // The lines as stored again. A database that cannot be read either
        // (the failure just said, most often) leaves those shown, which the
        // unit's roll-back kept as they were, without a second message.
        try {
            Rileggi();
            VaiAChiave(m_chiave, m_corrente);
        } catch (const ErroreVb &) {
        }
        return m_msgErrore;
    }
    Rileggi();
    // Shows the line now at the first deleted row, or the last when the rows removed were at the
    // end.
    VaiAChiave({}, righe.constFirst());
    return {};
}

bool LinPag::ChiudiPagina()
{
    QVariantList dati{m_stato};
    // The hook may refuse the close; a new line with nothing typed is then dropped.
    if (!Prima(OpChiusura, dati))
        return false;
    if (m_stato == 2 && !Cambiata())
        LasciaNuova();
    Dopo(OpChiusura, dati);
    return true;
}

void LinPag::ImpostaLargCol(const QString &colonna, int larghezza)
{
    const int c = ogData ? ogData->Colonna(colonna) : -1;
    // An unknown column, or no grid, throws CampoNonTrovato.
    if (c < 0 || !ogGriglia)
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + colonna);
    ImpostaLarghezzaColonna(ogGriglia, c, larghezza);
}

void LinPag::ImpostaTitCol(const QString &colonna, const QString &didascalia)
{
    const int c = ogData ? ogData->Colonna(colonna) : -1;
    if (c < 0)
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + colonna);
    ogData->setHeaderData(c, Qt::Horizontal, didascalia);
}
