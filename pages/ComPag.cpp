/*
 * Drives a record page over one table. Fields registered with AggiungiCampo tie controls to
 * columns, ImpostaForm binds the window, database and connection and checks every declared column,
 * and ImpostaToolbar adds the buttons that EseguiPulsante dispatches. The page has three states in
 * oiFlagOpe: 0 an empty search form, 1 a stored row shown, 2 a new row being entered; ImpostaStato
 * switches between them and relocks fields and buttons. A row is read into the recordset handle
 * m_handle, kept while it is shown, and FissaOriginali snapshots its texts so that Cambiato can
 * tell which fields were edited. Saving and deleting run in a unit of work and match the row as
 * read, so a row changed elsewhere meanwhile affects no row and is refused through Rifiuto.
 */
#include "ComPag.h"

#include "ColoriVb.h"
#include "Testo.h"
#include "UnitaDiLavoro.h"
#include "UtilGen.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

namespace {

// One shared helper, used to check names that are pasted into SQL and to read an obligatory flag
// given as text.
const UtilGen kUtil;

const QString kNonTrovato = QStringLiteral("Dato non trovato");
const QString kNonEsistePiu = QStringLiteral("Il dato non esiste più: è stato cancellato da un altro utente");
// Why a write under the shown row's key found it changed (ErroreVb::ModificatoDaAltri).
const QString kCambiato = QStringLiteral("Il dato è stato modificato da un altro utente dopo essere stato letto: ");
// Thrown through Rifiuto by Aggiorna when an UPDATE under the shown key matched no row while that
// key still exists.
const QString kCambiatoSalva =
    kCambiato + QStringLiteral("le modifiche non sono state salvate e restano a video. Rileggere il dato con Ricerca e "
                               "ripeterle");
// The same for the DELETE in Cancella; the row stays on the page.
const QString kCambiatoCancella =
    kCambiato + QStringLiteral("non è stato cancellato. Rileggere il dato con Ricerca prima di cancellarlo");
// Button captions for Chiedi; Abbandona and Cancella read answer 1 as kSi and 2 as kNo.
const QString kSi = QStringLiteral("&Sì");
const QString kNo = QStringLiteral("&No");

// The page's buttons: key, tooltip with the Alt letter, icon.
struct PulsantePagina
{
    const char *chiave;
    const char *suggerimento;
    QStyle::StandardPixmap icona;
};

// The toolbar order; each key is both the action's text and its objectName, which Pulsante and
// EseguiPulsante match against.
const PulsantePagina kPulsanti[] = {
    {"Ricerca", "Ricerca (R)", QStyle::SP_FileDialogContentsView},
    {"Salva", "Salva (S)", QStyle::SP_DialogSaveButton},
    {"Cancella", "Cancella (C)", QStyle::SP_TrashIcon},
    {"Annulla", "Annulla (A)", QStyle::SP_DialogCancelButton},
    {"Inizio", "Inizio archivio (I)", QStyle::SP_MediaSkipBackward},
    {"Precedente", "Precedente (P)", QStyle::SP_MediaSeekBackward},
    {"Successivo", "Successivo (U)", QStyle::SP_MediaSeekForward},
    {"Fine", "Fine archivio (F)", QStyle::SP_MediaSkipForward},
    {"Lista", "Lista (L)", QStyle::SP_FileDialogListView},
    {"Duplica", "Duplica (D)", QStyle::SP_FileIcon},
    {"Dettaglio", "Dettaglio (E)", QStyle::SP_FileDialogDetailedView},
    {"Chiudi", "Chiudi (H)", QStyle::SP_DialogCloseButton},
    {"Menu", "Menu (M)", QStyle::SP_DirHomeIcon},
};

// An operator of a search condition: only comparisons.
bool OperatoreValido(const QString &op)
{
    // The operator is pasted into the SQL text, not bound, so AggiungiCampo and SqlCondizioni
    // accept only these six; an empty operator is refused as well.
    static const QStringList validi{QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                                    QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
    return validi.contains(op);
}

} // namespace

ComPag::ComPag(QObject *parent) : ComponenteRecord(parent)
{
    setObjectName(QStringLiteral("ogComPag"));
}

ComPag::~ComPag() = default;

// ---- fields -------------------------------------------------------------------

CampoPagina &ComPag::ocCampi(const QString &campo)
{
    // Names are stored lowercased, so "Cod" and "COD" find the same field; an unknown name throws
    // CampoNonTrovato rather than giving a dangling reference.
    CampoPagina *c = m_campi.value(campo.toLower());
    if (!c)
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + campo);
    return *c;
}

QString ComPag::CampoDaControllo(const QWidget *controllo) const
{
    // A linear search in declaration order: the first field bound to the control wins, and a null
    // control always ends in the throw.
    for (const CampoPagina *c : m_ordine)
        if (controllo && c->ogControllo == controllo)
            return c->osCampo;
    throw ErroreVb(ErroreVb::CampoNonTrovato,
                   QStringLiteral("Controllo non associato a un campo: ") + (controllo ? controllo->objectName() : QString()));
}

int ComPag::AggiungiCampo(const QString &campo, QWidget *controllo, const QString &descrizione, int chiave,
                          const QVariant &predefinito, const QString &specNumerica, const QVariant &obbligatorio,
                          const QString &formato, bool flag, const QString &operatore)
{
    // ImpostaCampo runs first, so a malformed column name throws error 5 before the null-control,
    // duplicate-name and operator checks.
    auto c = std::make_unique<CampoPagina>();
    c->ImpostaCampo(campo);
    if (!controllo || m_campi.contains(campo.toLower()) || !OperatoreValido(operatore))
        throw ErroreVb::ArgomentoNonValido(campo);
    c->ogControllo = controllo;
    c->osDescrizione = descrizione;
    c->chiave = chiave != 0;
    c->ovDefault = predefinito;
    c->ImpostaSpecNumerica(specNumerica);
    // A text flag counts as obligatory unless UtilGen's Valore reads it as zero; any other type
    // goes through QVariant::toBool.
    c->obbligatorio = obbligatorio.metaType().id() == QMetaType::QString ? !kUtil.Valore(obbligatorio).zero()
                                                                           : obbligatorio.toBool();
    c->osFormato = formato;
    c->flag = flag;
    c->osOperatore = operatore;
    // A tooltip already set on the control is kept; only an empty one takes the description.
    if (controllo->toolTip().isEmpty())
        controllo->setToolTip(descrizione);
    // m_proprietari owns the field; m_ordine and m_campi hold raw pointers to it, valid for as
    // long as the page lives.
    CampoPagina *p = c.get();
    m_proprietari.push_back(std::move(c));
    m_ordine.append(p);
    m_campi.insert(campo.toLower(), p);
    // The 1-based position of the new field, so the first field returns 1 and is VarDati(0).
    return int(m_ordine.size());
}

QString ComPag::DescrizioneCampo(const QString &campo, bool prepara)
{
    CampoPagina &c = ocCampi(campo);
    if (prepara)
        c.PreparaPerScrittura();
    return c.osDescrizione;
}

bool ComPag::ValidaCampo(const QString &campo)
{
    return ocCampi(campo).Valida(olColErrore, olColSfondo);
}

QString ComPag::CampiCambiati(bool pbChiave) const
{
    // An empty search form has nothing to compare with, so no field counts as changed there.
    if (oiFlagOpe() == 0)
        return {};
    QString cambiati;
    for (CampoPagina *c : m_ordine) {
        if (c->chiave && !pbChiave)
            continue;
        // Each changed name is followed by a comma, e.g. "nome,cap,"; the callers here only test
        // whether the result is empty.
        if (Cambiato(c))
            cambiati += c->osCampo + u',';
    }
    return cambiati;
}

bool ComPag::Cambiato(CampoPagina *campo) const
{
    // Normalized texts are compared, so a number retyped with other grouping is no change; a field
    // missing from m_originali compares against an empty string.
    return campo->Normalizzato(campo->Testo()) != m_originali.value(campo);
}

QString ComPag::VarDati(int indice) const
{
    // -1 asks for the changed fields, keys included; any other index is 0-based in declaration
    // order, and one out of range gives an empty text.
    if (indice == -1)
        return CampiCambiati(true);
    return indice >= 0 && indice < m_ordine.size() ? m_ordine.at(indice)->Testo() : QString();
}

void ComPag::FissaOriginali()
{
    // Called after the hooks that follow a read or a new row, so whatever those hooks write counts
    // as original; CampoCambiato then refreshes Salva.
    m_originali.clear();
    for (CampoPagina *c : m_ordine)
        m_originali.insert(c, c->Normalizzato(c->Testo()));
    CampoCambiato();
}

// ---- binding and toolbar --------------------------------------------------------

QWidget *ComPag::ImpostaForm(QWidget *finestra, GestoreDb *db, const QString &connessione, QWidget *&lista)
{
    // The window must implement ClientePagina, whose hooks and messages the page calls; otherwise
    // the missing member is reported as PersPagPri.
    m_cliente = dynamic_cast<ClientePagina *>(finestra);
    if (!m_cliente)
        throw ErroreVb::MembroMancante(QStringLiteral("PersPagPri"));
    if (!db)
        throw ErroreVb::OggettoNonImpostato();
    // osTabella is pasted into every statement, so it must pass the name check before anything is
    // bound.
    if (!kUtil.NomeSqlValido(osTabella))
        throw ErroreVb::ArgomentoNonValido(osTabella);
    m_finestra = finestra;
    m_db = db;
    m_conn = connessione;
    // The table's columns by lowercased name; a misspelt column in any field fails here instead of
    // at the first read.
    const QHash<QString, DatabaseDao::Colonna> colonne = db->DatabaseDao(connessione).Colonne(osTabella);
    for (CampoPagina *c : std::as_const(m_ordine)) {
        for (const QString &col : std::as_const(c->colonne))
            if (!colonne.contains(col.toLower()))
                throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Campo inesistente: %1.%2").arg(osTabella, col));
        // A composite takes its kind and its length from its first column only.
        const DatabaseDao::Colonna prima = colonne.value(c->colonne.constFirst().toLower());
        c->ImpostaTipoColonna(prima.tipo);
        c->lunghezzaMassima = prima.lunghezza;
    }
    ogFormLista = lista;
    // A freshly bound page starts in search state, key fields showing their defaults.
    PaginaVuota();
    setOiFlagOpe(0);
    Congela();
    return lista;
}

void ComPag::ImpostaToolbar(const QString &, QToolBar *toolbar)
{
    if (!toolbar)
        throw ErroreVb::OggettoNonImpostato();
    m_toolbar = toolbar;
    ogToolbar = toolbar;
    for (const PulsantePagina &p : kPulsanti) {
        // Actions are added on every call, with the key as their visible text.
        QAction *a = toolbar->addAction(QApplication::style()->standardIcon(p.icona), QString::fromUtf8(p.chiave));
        a->setObjectName(QString::fromUtf8(p.chiave));
        a->setToolTip(QString::fromUtf8(p.suggerimento));
    }
    // Also runs the OpPulsanti after-hook, so the window can adjust the buttons.
    AggiornaPulsanti(true);
}

QAction *ComPag::Pulsante(const QString &chiave) const
{
    // Before ImpostaToolbar there are no buttons, and AggiornaPulsanti then changes nothing.
    if (!m_toolbar)
        return nullptr;
    for (QAction *a : m_toolbar->actions())
        if (UgualeTesto(a->objectName(), chiave))
            return a;
    return nullptr;
}

void ComPag::AbilitaPers(int piOper)
{
    // Each operation is kept once; repeated calls add nothing.
    if (!m_abilitate.contains(piOper))
        m_abilitate.append(piOper);
}

void ComPag::ImpostaVar(const QString &nome, int, const QVariant &valore)
{
    // Keys are lowercased; Fuoco reads "inmuovi", so a value of "S" stops the page from moving
    // focus.
    m_variabili.insert(nome.toLower(), valore);
}

void ComPag::setOiAbilRW(int valore)
{
    ComponenteRecord::setOiAbilRW(valore);
    // Before ImpostaForm no window is bound, so only the stored value changes and locks and
    // buttons wait for binding.
    if (m_cliente) {
        Congela();
        AggiornaPulsanti(false);
    }
}

int ComPag::CodiceStatoPagina() const
{
    const bool sola = oiAbilRW() == 0;
    switch (oiFlagOpe()) {
    case 1: return sola ? StatoMostratoSolaLettura : StatoMostrato;
    case 2: return StatoNuovo;
    default: return sola ? StatoVuotoSolaLettura : StatoVuoto;
    }
}

void ComPag::AggiornaPulsanti(bool conHook)
{
    const int s = oiFlagOpe();
    const bool rw = oiAbilRW() != 0;
    const auto abilita = [this](const char *chiave, bool si) {
        if (QAction *a = Pulsante(QString::fromUtf8(chiave)))
            a->setEnabled(si);
    };
    // A shown row needs an actual change, keys included, though Salva then refuses a changed key;
    // a new row can always be saved on a writable page.
    abilita("Salva", rw && (s == 2 || (s == 1 && !CampiCambiati(true).isEmpty())));
    abilita("Cancella", rw && s == 1);
    abilita("Duplica", rw && s == 1);
    // Moving is disabled while a new row is entered, matching MuoviRecord's refusal in state 2.
    for (const char *k : {"Inizio", "Precedente", "Successivo", "Fine"})
        abilita(k, s != 2);
    // Lista also needs the ApriLista callback to be set.
    abilita("Lista", s != 2 && bool(ApriLista));
    // An optional label named lblTipOpe in the window names the mode.
    if (auto *etichetta = m_finestra ? m_finestra->findChild<QLabel *>(QStringLiteral("lblTipOpe")) : nullptr)
        etichetta->setText(s == 1 ? QStringLiteral("Variazione") : s == 2 ? QStringLiteral("Inserimento")
                                                                           : QStringLiteral("Ricerca"));
    if (conHook) {
        QVariantList dati{CodiceStatoPagina(), false, 0};
        Dopo(OpPulsanti, dati);
    }
}

void ComPag::CampoCambiato()
{
    // Only a shown row depends on its changes; in state 2 Salva stays as AggiornaPulsanti set it.
    if (oiFlagOpe() == 1)
        if (QAction *a = Pulsante(QStringLiteral("Salva")))
            a->setEnabled(oiAbilRW() != 0 && !CampiCambiati(true).isEmpty());
}

// Key fields are locked while a new row is entered; data fields while a
// stored row is shown read-only.
void ComPag::Congela()
{
    const int s = oiFlagOpe();
    if (ogPicTest)
        ogPicTest->setEnabled(s != 2);
    for (CampoPagina *c : std::as_const(m_ordine)) {
        const bool bloccato = c->chiave ? s == 2 : s == 1 && oiAbilRW() == 0;
        // Only a QLineEdit can be made read-only; any other control is just shown in the grey text
        // colour.
        if (auto *e = qobject_cast<QLineEdit *>(c->ogControllo.data()))
            e->setReadOnly(bloccato);
        ColoriVb::impostaTesto(c->ogControllo, bloccato ? olColGrigio : olColTesto);
    }
}

void ComPag::ImpostaStato(int stato)
{
    // The order matters: Congela and AggiornaPulsanti both read the state set here.
    setOiFlagOpe(stato);
    Congela();
    AggiornaPulsanti(true);
}

// ---- hooks and messages -------------------------------------------------------------

bool ComPag::Prima(int operazione, QVariantList &dati)
{
    // With Abilitata false the operation goes ahead unasked; a hook that throws shows its error
    // and stops it, one that answers RispostaNonProcedere stops it silently.
    if (!Abilitata(operazione))
        return true;
    QVariant risposta;
    try {
        m_cliente->PersPagPri(operazione, risposta, dati);
    } catch (const ErroreVb &e) {
        MostraErrore(e);
        return false;
    }
    return risposta.toInt() != RispostaNonProcedere;
}

void ComPag::Dopo(int operazione, QVariantList &dati)
{
    if (!Abilitata(operazione))
        return;
    QVariant risposta;
    try {
        // The after-hook's answer is ignored, and its error is shown without undoing the
        // operation.
        m_cliente->PersPagDop(operazione, risposta, dati);
    } catch (const ErroreVb &e) {
        MostraErrore(e);
    }
}

void ComPag::MostraErrore(const ErroreVb &errore)
{
    if (m_cliente)
        m_cliente->ErrorePagina(errore);
}

int ComPag::Chiedi(const QString &testo, const QStringList &pulsanti, int predefinito)
{
    // Without a client the answer is 0, which Abbandona and Cancella both read as neither yes nor
    // no.
    return m_cliente ? m_cliente->MessaggioPagina(testo, pulsanti, predefinito) : 0;
}

void ComPag::Fuoco(QWidget *controllo)
{
    // The window suspends focus moves by setting "inmuovi" to "S" through ImpostaVar.
    if (UgualeTesto(m_variabili.value(QStringLiteral("inmuovi")).toString(), QStringLiteral("S")))
        return;
    // A hidden or disabled control cannot take focus, so it is left alone.
    if (controllo && controllo->isVisible() && controllo->isEnabled())
        controllo->setFocus(Qt::OtherFocusReason);
}

// ---- the page's contents ---------------------------------------------------------------

void ComPag::PaginaVuota()
{
    // Drops the row shown together with its recordset.
    m_rs.Chiudi(m_handle);
    m_handle.clear();
    for (CampoPagina *c : std::as_const(m_ordine)) {
        // Key fields show their default and all others go empty, whereas Svuota keeps what was
        // typed in the keys.
        c->ScriviTesto(c->chiave ? c->TestoDaValore(c->ovDefault) : QString());
        ColoriVb::impostaSfondo(c->ogControllo, olColSfondo);
    }
}

void ComPag::Svuota(bool conDefault)
{
    m_rs.Chiudi(m_handle);
    m_handle.clear();
    for (CampoPagina *c : std::as_const(m_ordine)) {
        // Key fields keep their typed text, so a key searched and not found becomes the key of the
        // new row.
        if (!c->chiave)
            c->ScriviTesto(QString());
        if (conDefault && c->Testo().trimmed().isEmpty())
            c->ScriviTesto(c->colonne.size() > 1 ? c->ovDefault.toString() : c->TestoDaValore(c->ovDefault));
        ColoriVb::impostaSfondo(c->ogControllo, olColSfondo);
    }
}

std::optional<QVariantList> ComPag::ChiaveDigitata() const
{
    QVariantList chiave;
    for (const CampoPagina *c : m_ordine) {
        if (!c->chiave)
            continue;
        const auto v = c->Valori();
        // Any key field blank or unreadable means no full key, and Cerca falls back to a list or a
        // condition search; values are flattened one per column, so a three-column composite adds
        // three.
        if (!v || c->Testo().trimmed().isEmpty())
            return std::nullopt;
        chiave << *v;
    }
    return chiave;
}

QVariantList ComPag::ChiaveMostrata()
{
    QVariantList chiave;
    // One value per key column in declaration order, read from the row as stored rather than from
    // the controls.
    for (const CampoPagina *c : std::as_const(m_ordine))
        if (c->chiave)
            for (const QString &col : c->colonne)
                chiave << m_rs.LeggiCampo(m_handle, col);
    return chiave;
}

QString ComPag::SqlChiave(QVariantList &valori, const QVariantList &chiave) const
{
    QStringList parti;
    qsizetype i = 0;
    for (const CampoPagina *c : m_ordine) {
        if (!c->chiave)
            continue;
        for (const QString &col : c->colonne) {
            // Appends to valori instead of replacing it, so Aggiorna's SET values stay first; a
            // key value missing from chiave binds as an invalid QVariant.
            parti << col + QStringLiteral(" = ?");
            valori << ValoreLegabile(chiave.value(i++));
        }
    }
    return parti.join(QStringLiteral(" AND "));
}

QString ComPag::Ordine(bool discendente) const
{
    QStringList parti;
    // Key columns in declaration order, e.g. "anno DESC, numero DESC"; MuoviRecord's comparisons
    // walk the columns in this same order.
    for (const CampoPagina *c : m_ordine)
        if (c->chiave)
            for (const QString &col : c->colonne)
                parti << (discendente ? col + QStringLiteral(" DESC") : col);
    return parti.join(QStringLiteral(", "));
}

QList<CondizionePagina> ComPag::Condizioni() const
{
    QList<CondizionePagina> condizioni;
    for (const CampoPagina *c : m_ordine) {
        // Blank and unreadable fields add no condition.
        if (c->Testo().trimmed().isEmpty())
            continue;
        const auto valori = c->Valori();
        if (!valori)
            continue;
        for (qsizetype i = 0; i < c->colonne.size(); ++i) {
            const QVariant v = valori->at(i);
            // For a composite, a part left empty adds no condition while the other parts still
            // filter.
            if (v.isNull() || (c->colonne.size() > 1 && v.toString().isEmpty()))
                continue;
            // Each column takes the field's operator, so a composite declared with ">=" compares
            // every filled part with ">=".
            condizioni.append({c->colonne.at(i), c->osOperatore, v});
        }
    }
    return condizioni;
}

QString ComPag::SqlCondizioni(const QList<CondizionePagina> &condizioni, QVariantList &valori)
{
    QStringList parti;
    for (const CondizionePagina &c : condizioni) {
        // Column and operator are both pasted into the SQL, so each is checked here whatever built
        // the list.
        if (!kUtil.NomeSqlValido(c.colonna) || !OperatoreValido(c.operatore))
            throw ErroreVb::ArgomentoNonValido(c.colonna + u' ' + c.operatore);
        // Codes and names compare ignoring case, as the suite's database did.
        if (c.valore.metaType().id() == QMetaType::QString)
            parti << QStringLiteral("UPPER(%1) %2 UPPER(?)").arg(c.colonna, c.operatore);
        else
            parti << QStringLiteral("%1 %2 ?").arg(c.colonna, c.operatore);
        // Only the value is bound, after ValoreLegabile has turned decimals into text with a
        // point.
        valori << ValoreLegabile(c.valore);
    }
    // No condition matches every row, so Cerca then shows the first row in key order.
    return parti.isEmpty() ? QStringLiteral("1 = 1") : parti.join(QStringLiteral(" AND "));
}

ComPag::Lettura ComPag::TrovaEMostra(const QString &condizioni, const QVariantList &valori, const QString &ordine,
                                     int operazione)
{
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(osTabella, condizioni);
    // With an order only the first row in it is read; without one the condition must single the
    // row out, as Mostra's full key does.
    if (!ordine.isEmpty())
        sql += QStringLiteral(" ORDER BY %1 LIMIT 1").arg(ordine);
    QString h;
    try {
        h = m_rs.Apri(*m_db, m_conn, {}, sql, false, GestoreRecordset::Dinamico, valori);
        // A miss closes only the new recordset, so any row already shown keeps its handle and its
        // texts.
        if (m_rs.Vuoto(h)) {
            m_rs.Chiudi(h);
            return Lettura::Assente;
        }
        m_rs.Chiudi(m_handle);
        m_handle = h;
        for (CampoPagina *c : std::as_const(m_ordine)) {
            QString testo;
            // A composite shows its columns' texts trimmed and joined by the separator, e.g. "01",
            // "02" and "003" with "-" give "01-02-003".
            if (c->colonne.size() > 1) {
                QStringList parti;
                for (const QString &col : std::as_const(c->colonne))
                    parti << m_rs.LeggiTesto(h, col).trimmed();
                testo = parti.join(c->separatore);
            } else {
                testo = c->TestoDaValore(m_rs.LeggiCampo(h, c->colonne.constFirst()));
            }
            c->ScriviTesto(testo);
            ColoriVb::impostaSfondo(c->ogControllo, olColSfondo);
        }
    } catch (const ErroreVb &e) {
        MostraErrore(e);
        return Lettura::Fallita;
    }
    // State 1 comes first so the hooks see a shown row; OpMostrato always runs, then the operation
    // that asked for the read, and only then are the originals fixed.
    ImpostaStato(1);
    QVariantList dati{CodiceStatoPagina(), false, 0};
    Dopo(OpMostrato, dati);
    if (operazione != 0)
        Dopo(operazione, dati);
    FissaOriginali();
    Fuoco(ogPrimoCtlDett);
    return Lettura::Mostrata;
}

ComPag::Lettura ComPag::Mostra(const QVariantList &chiave, int operazione)
{
    QVariantList valori;
    const QString condizioni = SqlChiave(valori, chiave);
    // No order is given: the key is expected to match one row.
    return TrovaEMostra(condizioni, valori, {}, operazione);
}

// ---- operations --------------------------------------------------------------------------

bool ComPag::EseguiPulsante(const QString &chiave)
{
    if (!m_cliente)
        throw ErroreVb::OggettoNonImpostato();
    const auto e = [&chiave](const char *k) { return UgualeTesto(chiave, QString::fromUtf8(k)); };
    // In search state Ricerca searches; otherwise it abandons the row, offering to save changes,
    // and returns to an empty search form.
    if (e("Ricerca"))
        return oiFlagOpe() == 0 ? Cerca() : MuoviRecord(AllaRicerca);
    if (e("Salva"))
        return Salva();
    if (e("Cancella"))
        return Cancella();
    if (e("Annulla"))
        return Annulla();
    if (e("Inizio"))
        return MuoviRecord(AlPrimo);
    if (e("Precedente"))
        return MuoviRecord(AlPrecedente);
    if (e("Successivo"))
        return MuoviRecord(AlSuccessivo);
    if (e("Fine"))
        return MuoviRecord(AllUltimo);
    if (e("Lista")) {
        // From a shown row the page first returns to search, which clears the non-key fields, so
        // the list is filtered only by the keys left typed.
        if (!ApriLista || oiFlagOpe() == 2 || !MuoviRecord(AllaRicerca))
            return false;
        ApriLista(*this, Condizioni());
        return true;
    }
    // Duplica keeps every field's text and drops only the recordset, so the copy is saved as a new
    // row.
    if (e("Duplica"))
        return oiFlagOpe() == 1 && Nuovo(true);
    if (e("Chiudi"))
        return m_finestra && m_finestra->close();
    if (e("Menu"))
        return m_finestra && QMetaObject::invokeMethod(m_finestra, "MenuFrm", Qt::DirectConnection);
    // Dettaglio is accepted without action here; an unknown key returns false.
    return UgualeTesto(chiave, QStringLiteral("Dettaglio"));
}

bool ComPag::Cerca()
{
    QVariantList dati{CodiceStatoPagina(), false, 0};
    if (!Prima(OpRicerca, dati))
        return false;
    bool esito = false;
    // oiInserisci is a one-shot request: it is cleared and a new row starts with the typed key
    // instead of a search.
    if (oiInserisci == 1) {
        oiInserisci = 0;
        esito = Nuovo(false);
    } else {
        // The first typed value of the wrong kind stops the search, painted and focused; the
        // OpRicerca after-hook then does not run.
        for (CampoPagina *c : std::as_const(m_ordine)) {
            QString errore;
            if (!c->Testo().trimmed().isEmpty() && !c->Valori(&errore)) {
                ColoriVb::impostaSfondo(c->ogControllo, olColErrore);
                Chiedi(errore, {QStringLiteral("&Ok")});
                Fuoco(c->ogControllo);
                return false;
            }
        }
        // A full key shows that row; otherwise a list window is preferred, and only without one is
        // the first row matching the typed fields shown.
        if (const auto chiave = ChiaveDigitata()) {
            const Lettura letta = Mostra(*chiave, 0);
            esito = letta == Lettura::Mostrata;
            if (letta == Lettura::Assente)
                Chiedi(kNonTrovato + QStringLiteral("\r\n") + osMsgInserisci.trimmed(), {QStringLiteral("&Ok")});
        } else if (ApriLista) {
            ApriLista(*this, Condizioni());
            esito = true;
        } else {
            QVariantList valori;
            const QString condizioni = SqlCondizioni(Condizioni(), valori);
            const Lettura letta = TrovaEMostra(condizioni, valori, Ordine(false), 0);
            esito = letta == Lettura::Mostrata;
            if (letta == Lettura::Assente)
                Chiedi(kNonTrovato, {QStringLiteral("&Ok")});
        }
    }
    Dopo(OpRicerca, dati);
    return esito;
}

bool ComPag::MostraChiave(const QVariantList &chiave)
{
    if (!m_cliente)
        throw ErroreVb::OggettoNonImpostato();
    // A row already shown or being entered must be abandoned first, which may save it or cancel
    // the request.
    if (oiFlagOpe() != 0 && !Abbandona())
        return false;
    QVariantList dati{CodiceStatoPagina(), false, 0};
    if (!Prima(OpLista, dati))
        return false;
    const Lettura letta = Mostra(chiave, OpLista);
    if (letta == Lettura::Assente)
        Chiedi(kNonTrovato, {QStringLiteral("&Ok")});
    return letta == Lettura::Mostrata;
}

bool ComPag::Nuovo(bool copia)
{
    // A read-only page refuses before any hook runs.
    if (oiAbilRW() == 0) {
        Chiedi(MsgSolaLettura(), {QStringLiteral("&Ok")});
        return false;
    }
    QVariantList dati{StatoNuovo, true, 0};
    if (!Prima(OpNuovo, dati))
        return false;
    // A copy keeps the field texts; a fresh row clears the non-key fields and fills the blank ones
    // with defaults.
    if (copia) {
        m_rs.Chiudi(m_handle);
        m_handle.clear();
    } else {
        Svuota(true);
    }
    ImpostaStato(2);
    Dopo(OpSvuotato, dati);
    Dopo(OpNuovo, dati);
    FissaOriginali();
    Fuoco(ogPrimoCtlDett);
    return true;
}

void ComPag::AvviaRicerca()
{
    // Keeps the typed keys and, unlike Annulla, asks no before-hook.
    Svuota(false);
    ImpostaStato(0);
    QVariantList dati{CodiceStatoPagina(), false, 0};
    Dopo(OpSvuotato, dati);
    Fuoco(ogPrimoCtlTest);
}

bool ComPag::Annulla()
{
    QVariantList dati{CodiceStatoPagina(), false, 0};
    if (!Prima(OpAnnulla, dati))
        return false;
    // Annulla discards everything, keys back to their defaults.
    PaginaVuota();
    ImpostaStato(0);
    Dopo(OpSvuotato, dati);
    Dopo(OpAnnulla, dati);
    Fuoco(ogPrimoCtlTest);
    return true;
}

bool ComPag::Abbandona()
{
    // A stored row's key typed over is a search, not a change: it is never
    // written, and asking to save it would only end in the save's refusal.
    if (oiFlagOpe() == 0 || oiAbilRW() == 0 || CampiCambiati(oiFlagOpe() != 1).isEmpty())
        return true;
    // 1 saves and leaves only if the save succeeds, 2 leaves discarding the changes, and any other
    // answer stays.
    switch (Chiedi(QStringLiteral("I dati sono stati modificati. Salvare le modifiche?"), {kSi, kNo, QStringLiteral("&Annulla")})) {
    case 1: return Salva();
    case 2: return true;
    default: return false;
    }
}

bool ComPag::ChiudiPagina()
{
    if (!m_cliente)
        return true;
    QVariantList dati{CodiceStatoPagina(), false, 0};
    // The hook may veto closing before the operator is asked about changes.
    if (!Prima(OpChiusura, dati) || !Abbandona())
        return false;
    Dopo(OpChiusura, dati);
    return true;
}

bool ComPag::MuoviRecord(int destinazione)
{
    if (!m_cliente)
        throw ErroreVb::OggettoNonImpostato();
    if (destinazione == AllaRicerca) {
        if (oiFlagOpe() == 0)
            return true;
        if (!Abbandona())
            return false;
        AvviaRicerca();
        return true;
    }
    // Refused while a new row is entered, for an unknown destination, or when leaving a changed
    // row is cancelled.
    if (oiFlagOpe() == 2 || destinazione < AlPrimo || destinazione > AllUltimo || !Abbandona())
        return false;
    QVariantList dati{CodiceStatoPagina(), false, 0};
    if (!Prima(OpSpostamento, dati))
        return false;

    // The key parts held fixed, and the key the move starts from.
    QStringList condizioni;
    QVariantList valori;
    QStringList colonneLibere;
    QVariantList base;
    std::optional<QVariantList> partenza;
    // From a shown row the move starts at the stored key; from the search form at the typed key,
    // or from none when it is incomplete.
    if (oiFlagOpe() == 1)
        partenza = ChiaveMostrata();
    else
        partenza = ChiaveDigitata();
    qsizetype i = 0;
    for (const CampoPagina *c : std::as_const(m_ordine)) {
        if (!c->chiave)
            continue;
        const auto v = c->Valori();
        // A key field with oiKeyFisso 2 and a readable typed value pins its columns by equality,
        // e.g. a pinned A = 2 walks only rows with A = 2; the other key columns are the ones
        // walked.
        const bool fisso = c->oiKeyFisso == 2 && v && !c->Testo().trimmed().isEmpty();
        for (qsizetype k = 0; k < c->colonne.size(); ++k, ++i) {
            if (fisso) {
                condizioni << c->colonne.at(k) + QStringLiteral(" = ?");
                valori << ValoreLegabile(v->at(k));
            } else {
                colonneLibere << c->colonne.at(k);
                // i counts every key column, pinned or free, so partenza's flattened values line
                // up with the column visited.
                if (partenza)
                    base << partenza->value(i);
            }
        }
    }
    const bool avanti = destinazione == AlPrimo || destinazione == AlSuccessivo;
    // Lexicographic order over the free columns: with columns A, B and start (5, 7), Successivo
    // builds (A > ?) OR (A = ? AND B > ?) bound to 5, 5, 7, and Precedente the same with <; Inizio
    // and Fine add no comparison.
    if ((destinazione == AlPrecedente || destinazione == AlSuccessivo) && partenza && !colonneLibere.isEmpty()) {
        // After (or before) the starting key in key order.
        const QString verso = avanti ? QStringLiteral(">") : QStringLiteral("<");
        QStringList alternative;
        for (qsizetype j = 0; j < colonneLibere.size(); ++j) {
            QStringList parte;
            for (qsizetype u = 0; u < j; ++u) {
                parte << colonneLibere.at(u) + QStringLiteral(" = ?");
                valori << ValoreLegabile(base.at(u));
            }
            parte << colonneLibere.at(j) + u' ' + verso + QStringLiteral(" ?");
            valori << ValoreLegabile(base.at(j));
            alternative << u'(' + parte.join(QStringLiteral(" AND ")) + u')';
        }
        condizioni << u'(' + alternative.join(QStringLiteral(" OR ")) + u')';
    }
    const QString dove = condizioni.isEmpty() ? QStringLiteral("1 = 1") : condizioni.join(QStringLiteral(" AND "));
    // Descending for Precedente and Fine, so the one row read is the nearest before the start, or
    // the last.
    const Lettura letta = TrovaEMostra(dove, valori, Ordine(!avanti), OpSpostamento);
    if (letta == Lettura::Assente) {
        // Without a starting key nothing at all matched, so the message is not-found rather than
        // the archive's end.
        const bool inMezzo = (destinazione == AlPrecedente || destinazione == AlSuccessivo) && partenza;
        Chiedi(!inMezzo ? kNonTrovato : avanti ? QStringLiteral("Fine archivio") : QStringLiteral("Inizio archivio"),
               {QStringLiteral("&Ok")});
    }
    return letta == Lettura::Mostrata;
}

bool ComPag::Controlla()
{
    for (CampoPagina *c : std::as_const(m_ordine)) {
        // A stored row's key names it as read and is not written: another
        // program may have numbered it where the field cannot.
        if (c->chiave && oiFlagOpe() == 1)
            continue;
        // A stored row's field left untouched is not written: it is a value
        // of its kind, whatever digits the field takes typed.
        const bool digitato = oiFlagOpe() == 2 || Cambiato(c);
        // An untouched field of a shown row is checked as read, bounded only by its kind; what the
        // operator typed is also checked for characters and length.
        QString errore = c->Errore(olColErrore, !digitato);
        if (errore.isEmpty() && digitato)
            errore = c->ErroreDigitato();
        if (!errore.isEmpty()) {
            Chiedi(errore, {QStringLiteral("&Ok")});
            Fuoco(c->ogControllo);
            return false;
        }
    }
    return true;
}

bool ComPag::Salva()
{
    const int stato = oiFlagOpe();
    if ((stato != 1 && stato != 2) || oiAbilRW() == 0)
        return false;
    // The key of a shown row is never written, so a changed key is refused here and the operator
    // is sent to search it.
    if (stato == 1) {
        for (CampoPagina *c : std::as_const(m_ordine)) {
            if (c->chiave && Cambiato(c)) {
                Chiedi(QStringLiteral("La chiave del dato mostrato è stata modificata: premere Ricerca per cercarla"),
                       {QStringLiteral("&Ok")});
                return false;
            }
        }
    }
    if (!Controlla())
        return false;
    // The fourth element carries an error's description to the after-hook when an insert fails.
    QVariantList dati{stato, false, 0, QString()};
    if (!Prima(OpSalva, dati))
        return false;

    // osErrGestiti lists error numbers, e.g. "10,20"; an insert failing with one of them goes to
    // the after-hook, which may answer RispostaRiprova to run the whole unit again.
    const QStringList gestiti = osErrGestiti.split(u',', Qt::SkipEmptyParts);
    QVariantList chiave;
    for (;;) {
        std::optional<ErroreVb> errore;
        bool scritto = false;
        try {
            // Each attempt has its own unit of work; leaving the block without Conferma, by a
            // throw or by RispostaFerma, confirms nothing.
            UnitaDiLavoro unita(*m_db, m_conn);
            chiave = Scrivi(stato);
            scritto = true;
            if (Abilitata(OpSalva)) {
                QVariant risposta;
                QVariantList esito{stato, false, 0, QString()};
                m_cliente->PersPagDop(OpSalva, risposta, esito);
                // The hook has said why: the unit of work goes back unsaid.
                if (risposta.toInt() == RispostaFerma)
                    return false;
            }
            unita.Conferma();
        } catch (const ErroreVb &e) {
            errore = e;
        }
        if (!errore)
            break;
        // Only an insert whose own write failed is offered for a retry; an error after the write
        // is just shown.
        if (stato == 2 && !scritto && gestiti.contains(QString::number(errore->numero())) && Abilitata(OpSalva)) {
            QVariant risposta;
            QVariantList esito{stato, false, qlonglong(errore->numero()), errore->descrizione()};
            try {
                m_cliente->PersPagDop(OpSalva, risposta, esito);
            } catch (const ErroreVb &e) {
                MostraErrore(e);
                return false;
            }
            if (risposta.toInt() == RispostaRiprova)
                continue;
            return false;
        }
        MostraErrore(*errore);
        return false;
    }
    // The row is read back under the key just written; the save still counts as done when it is
    // not found.
    if (Mostra(chiave, 0) == Lettura::Assente)
        Chiedi(kNonTrovato, {QStringLiteral("&Ok")});
    return true;
}

QVariantList ComPag::Scrivi(int stato)
{
    QStringList colonne;
    QVariantList valori;
    QVariantList valoriChiave;
    for (CampoPagina *c : std::as_const(m_ordine)) {
        // A stored row keeps its key as read (ChiaveMostrata), and the
        // fields left untouched as stored.
        if (stato == 1 && (c->chiave || !Cambiato(c)))
            continue;
        // A hook may have written the fields again (the retry's number).
        QString testo;
        // Values are read again from the controls; a text that no longer reads as its kind aborts
        // the write with TipoNonCorrispondente.
        const auto letti = c->Valori(&testo);
        if (!letti)
            throw ErroreVb(ErroreVb::TipoNonCorrispondente, testo);
        const QVariantList &v = *letti;
        for (qsizetype k = 0; k < c->colonne.size(); ++k) {
            // An empty date is the empty date of the suite.
            QVariant valore = c->tipo == TipoColonna::Data && v.at(k).isNull() ? QVariant(UtilGen::DataVuota()) : v.at(k);
            // Only an insert reaches here with key fields, so on an update valoriChiave stays
            // empty and the key comes from ChiaveMostrata.
            if (c->chiave)
                valoriChiave << valore;
            colonne << c->colonne.at(k);
            valori << ValoreLegabile(valore);
        }
    }
    if (stato == 2) {
        QStringList segni;
        for (qsizetype k = 0; k < colonne.size(); ++k)
            segni << QStringLiteral("?");
        m_db->Esegui(m_conn,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(osTabella, colonne.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                     valori);
        return valoriChiave;
    }
    // An update with nothing changed sends no statement, yet Salva still reads the row again.
    if (!colonne.isEmpty())
        Aggiorna(colonne, valori);
    return ChiaveMostrata();
}

void ComPag::Aggiorna(const QStringList &colonne, QVariantList valori)
{
    QStringList assegna;
    for (const QString &col : colonne)
        assegna << col + QStringLiteral(" = ?");
    // Only where each column written still holds what the page read: a
    // change another workstation saved meanwhile is neither overwritten nor
    // taken for the operator's. The columns that tell the row shown from
    // another put under its key must hold it too, whatever is written.
    // A column computed afresh (ColonneRicalcolate) is written as it is.
    QStringList comeLette;
    // A recomputed column is written without comparing its old value, while the identity columns
    // are compared even when not written.
    for (const QString &col : colonne)
        if (!ColonneRicalcolate.contains(col, Qt::CaseInsensitive))
            comeLette << col;
    for (const QString &col : std::as_const(ColonneIdentita))
        if (!comeLette.contains(col, Qt::CaseInsensitive))
            comeLette << col;
    // valori already holds the SET values, and DoveComeLetto appends the key and the read values
    // after them, matching the placeholders: SET nome = ? WHERE cod = ? AND ... binds the new
    // name, the key, then the old name.
    const QString dove = DoveComeLetto(valori, comeLette);
    m_db->Esegui(m_conn, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(osTabella, assegna.join(QStringLiteral(", ")), dove),
                 valori);
    // No row matched: either the row is gone or a compared column changed, and Rifiuto tells
    // which.
    if (m_db->RecordsAffected(m_conn) < 1)
        throw Rifiuto(kCambiatoSalva);
}

QString ComPag::DoveComeLetto(QVariantList &valori, const QStringList &colonne)
{
    // The key as read from the recordset, not as typed, then each column compared with the value
    // the recordset holds for it.
    QStringList parti{SqlChiave(valori, ChiaveMostrata())};
    for (const QString &col : colonne) {
        const IstruzioneSql uguale = ValeAncora(col, m_rs.LeggiCampo(m_handle, col));
        parti << uguale.sql;
        valori << uguale.valori;
    }
    return parti.join(QStringLiteral(" AND "));
}

ErroreVb ComPag::Rifiuto(const QString &seCambiato)
{
    QVariantList valori;
    const QString dove = SqlChiave(valori, ChiaveMostrata());
    GestoreRecordset rs;
    // A separate snapshot recordset, so the page's own handle and its row stay untouched.
    const QString h = rs.Apri(*m_db, m_conn, {}, QStringLiteral("SELECT 1 AS c FROM %1 WHERE %2").arg(osTabella, dove), false,
                              GestoreRecordset::Snapshot, valori);
    // The key is gone: kNonEsistePiu; otherwise the row exists but differs and the caller's
    // message is used, the error being returned for the caller to throw.
    if (rs.Vuoto(h))
        return ErroreVb(3021, kNonEsistePiu);
    return ErroreVb(ErroreVb::ModificatoDaAltri, seCambiato);
}

bool ComPag::Cancella()
{
    // Only a shown row on a writable page can be deleted, and the question defaults to No.
    if (oiFlagOpe() != 1 || oiAbilRW() == 0)
        return false;
    if (Chiedi(QStringLiteral("Confermi la cancellazione del dato?"), {kSi, kNo}, 2) != 1)
        return false;
    try {
        UnitaDiLavoro unita(*m_db, m_conn);
        QVariantList dati{CodiceStatoPagina(), false, 0};
        // The before-hook runs inside the unit, so its own writes go back with the unit when the
        // row cannot be deleted.
        if (Abilitata(OpCancella)) {
            QVariant risposta;
            m_cliente->PersPagPri(OpCancella, risposta, dati);
            if (risposta.toInt() == RispostaNonProcedere)
                return false;
        }
        // Only the row shown, as shown: every field the page read still
        // holds what it read. Under the same key another workstation may
        // have put another row (a deletion and a new row, a renumbering),
        // which no one field tells apart; a row changed meanwhile is shown
        // again before it goes.
        QStringList colonne;
        // A composite adds all its columns; the key itself is matched by SqlChiave in
        // DoveComeLetto.
        for (const CampoPagina *c : std::as_const(m_ordine))
            if (!c->chiave)
                colonne << c->colonne;
        QVariantList valori;
        const QString dove = DoveComeLetto(valori, colonne);
        m_db->Esegui(m_conn, QStringLiteral("DELETE FROM %1 WHERE %2").arg(osTabella, dove), valori);
        // The hook's work (the lines) goes back with the unit.
        if (m_db->RecordsAffected(m_conn) < 1)
            throw Rifiuto(kCambiatoCancella);
        if (Abilitata(OpCancella)) {
            QVariant risposta;
            m_cliente->PersPagDop(OpCancella, risposta, dati);
        }
        unita.Conferma();
    } catch (const ErroreVb &e) {
        MostraErrore(e);
        return false;
    }
    // After a deletion the page returns to search, the deleted row's key still typed in the key
    // fields.
    AvviaRicerca();
    return true;
}
