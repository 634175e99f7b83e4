/*
 * Keeps a list window's filter fields, turns their filled values into a bound WHERE condition, and
 * runs the list's toolbar commands. At set-up, AggiungiCampo and ovDefault fill m_campi, and Avvia
 * checks that the window, toolbar and grid are set. At run time, EseguiPulsante dispatches to
 * Ricerca, Azzera, Seleziona and Torna. Ricerca asks the window's VerSelez, then passes Where's
 * condition through PrepSql to SettaRecordset. The grid's current row gives the key (ChiaveLista)
 * that Seleziona and the step methods hand to the linked record page, and the error colour painted
 * on fields is cleared by Azzera and Filtra.
 */
#include "LisPag.h"

#include "ColoriVb.h"
#include "Comlin.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "Testo.h"
#include "UtilGen.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QWidget>

#include <limits>

namespace {

// Twips in one pixel of the design screen; ovDimensione turns a pixel edge into twips with it, so
// an edge at pixel 40 answers 600.
constexpr int kTwipPerPixel = 15;

// Error 5 with the rejected operator, column or type in its text; AggiungiCampo throws it.
ErroreVb ArgomentoNonValido(const QString &dettaglio)
{
    return ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi (%1)").arg(dettaglio));
}

// True only for the two range operators; AggiungiCampo accepts these and "=" as the only operators
// of a field that is not "pers".
bool Intervallo(const QString &operatore)
{
    return operatore == QLatin1String(">=") || operatore == QLatin1String("<=");
}

// A range's bound on a column. A date's upper bound takes its whole day,
// the time a date may be stored with included.
CondizioneSql CondizioneIntervallo(const CampoLista &campo, const QVariant &valore)
{
    // A Date field's "<=" bound takes its condition text and values from FinoAlGiorno, given the
    // column and the date.
    if (campo.tipo == LisPag::Data && campo.operatore == QLatin1String("<=")) {
        const IstruzioneSql fino = FinoAlGiorno(campo.osCampo, valore.toDate());
        return {fino.sql, fino.valori};
    }
    // Any other bound, e.g. column Anno with ">=" and 2020, gives "Anno >= ?" with 2020 bound to
    // the placeholder.
    return {campo.osCampo + u' ' + campo.operatore + QStringLiteral(" ?"), {valore}};
}

} // namespace

// A field is "pers" when its operator matches "pers" by UgualeTesto; such a field skips
// AggiungiCampo's checks and its condition comes from the window.
bool CampoLista::pers() const
{
    return UgualeTesto(operatore, QStringLiteral("pers"));
}

QString CampoLista::Valore() const
{
    return Testo().trimmed();
}

QString CampoLista::Testo() const
{
    return TestoControllo(controllo);
}

LisPag::LisPag(QObject *parent) : ComponenteForm(parent)
{
    setObjectName(QStringLiteral("ogLisPag"));
}

// The window as a reference for the commands that need it; with ogForm unset, every caller stops
// on OggettoNonImpostato.
FormLista &LisPag::Form() const
{
    if (!ogForm)
        throw ErroreVb::OggettoNonImpostato();
    return *ogForm;
}

void LisPag::AggiungiCampo(const QString &colonna, QWidget *controllo, const QString &operatore, int tipo,
                           const QString &suffisso)
{
    CampoLista c;
    c.osCampo = colonna;
    c.controllo = controllo;
    c.operatore = operatore.trimmed();
    c.tipo = tipo;
    c.suffisso = suffisso;
    // The field is built before the control check, but nothing is stored unless every check
    // passes.
    if (!controllo)
        throw ErroreVb::OggettoNonImpostato();
    // A "pers" field is stored as given: its column may be a composite like "|-|A|B|C", and
    // neither its operator nor its type is checked.
    if (!c.pers()) {
        if (c.operatore != QLatin1String("=") && !Intervallo(c.operatore))
            throw ArgomentoNonValido(c.operatore);
        if (!UtilGen().NomeSqlValido(colonna))
            throw ArgomentoNonValido(colonna);
        // Type 0 means text; any other type must be one of TipoCampo's three values.
        if (tipo != 0 && tipo != Intero && tipo != Lungo && tipo != Data)
            throw ArgomentoNonValido(QString::number(tipo));
    }
    // Fields keep the order of the calls; Where joins their conditions in that order, and Ricerca
    // focuses the first one in error.
    m_campi << c;
}

void LisPag::ovDefault(const QString &chiave, const QString &valore)
{
    // Stops at the first field whose column plus suffix matches the key, so when two fields share
    // a key only the first gets the default.
    for (CampoLista &c : m_campi) {
        if (!UgualeTesto(c.chiave(), chiave))
            continue;
        // Kept for Azzera and shown in the control at once.
        c.predefinito = valore;
        ImpostaTestoControllo(c.controllo, valore);
        return;
    }
    throw ErroreVb::IndiceFuoriIntervallo();
}

void LisPag::Avvia()
{
    if (!ogForm || !ogToolbar || !ogStampaLista)
        throw ErroreVb::OggettoNonImpostato();
    // The window's bookmark is set to an empty string, but only after all three set-up objects are
    // found present.
    ogForm->setOvfrmBookmark(QString());
}

void LisPag::ImpostaToolbar()
{
    if (!ogToolbar)
        throw ErroreVb::OggettoNonImpostato();
    // Each entry pairs an action's object name with a standard icon of the application's style;
    // actions with other names keep their icons.
    static const QList<QPair<const char *, QStyle::StandardPixmap>> immagini{
        {"Ricerca", QStyle::SP_FileDialogContentsView}, {"AzzSel", QStyle::SP_DialogResetButton},
        {"Torna", QStyle::SP_ArrowBack},                {"Seleziona", QStyle::SP_DialogApplyButton},
        {"Punta", QStyle::SP_DialogYesButton},          {"VaiA", QStyle::SP_ArrowForward},
        {"Inizio", QStyle::SP_MediaSkipBackward},       {"Fine", QStyle::SP_MediaSkipForward},
        {"Aggiorna", QStyle::SP_BrowserReload},         {"Trova", QStyle::SP_FileDialogDetailedView},
        {"Stampa", QStyle::SP_FileIcon},                {"Chiudi", QStyle::SP_DialogCloseButton},
        {"Menu", QStyle::SP_DesktopIcon}};
    QStyle *stile = QApplication::style();
    for (QAction *a : ogToolbar->actions())
        for (const auto &[chiave, immagine] : immagini)
            if (UgualeTesto(a->objectName(), QLatin1String(chiave)))
                a->setIcon(stile->standardIcon(immagine));
}

void LisPag::EseguiPulsante(const QString &chiave)
{
    // The key is trimmed and compared by UgualeTesto; a key matching none of these branches does
    // nothing here.
    const QString k = chiave.trimmed();
    if (UgualeTesto(k, QStringLiteral("Ricerca")))
        Ricerca();
    else if (UgualeTesto(k, QStringLiteral("AzzSel")))
        Azzera();
    else if (UgualeTesto(k, QStringLiteral("Seleziona")))
        Seleziona();
    else if (UgualeTesto(k, QStringLiteral("Torna")))
        Torna();
    else if (UgualeTesto(k, QStringLiteral("Chiudi")))
        Form().ChiudiFrm();
    else if (UgualeTesto(k, QStringLiteral("Menu")))
        Form().MenuFrm();
}

std::optional<QVariant> LisPag::ValoreTipizzato(const CampoLista &campo) const
{
    const QString testo = campo.Valore();
    const UtilGen util;
    // A date goes through UtilGen::ValoreData; an invalid date or UtilGen's empty date counts as
    // no value.
    if (campo.tipo == Data) {
        const QDate d = util.ValoreData(QVariant(testo));
        if (!d.isValid() || d == UtilGen::DataVuota())
            return std::nullopt;
        return QVariant(d);
    }
    // Digits only: "1.000" is a thousand to the operator and 1 as a decimal,
    // so a whole number written with a point or a comma is no value.
    static const QRegularExpression intero(QStringLiteral("^[+-]?[0-9]+$"));
    Decimale n;
    if (!intero.match(testo).hasMatch() || !util.NumeroScritto(testo, n))
        return std::nullopt;
    // Intero is bounded by the 16-bit range and Lungo by the 32-bit one: for Intero, 32767 and
    // -32768 pass while 32768 and -32769 give nothing.
    const long long limite = campo.tipo == Intero ? std::numeric_limits<qint16>::max()
                                                  : std::numeric_limits<qint32>::max();
    if (n.intero() > limite || n.intero() < -limite - 1)
        return std::nullopt;
    // The answer is the whole part of the parsed number, as a qlonglong.
    return QVariant(qlonglong(n.intero()));
}

bool LisPag::ErroriFiltro()
{
    bool errori = false;
    for (const CampoLista &c : std::as_const(m_campi)) {
        // Text fields, "pers" fields and fields whose control is gone are never checked.
        if (c.pers() || c.tipo == 0 || !c.controllo)
            continue;
        // An empty field is valid, since it filters nothing.
        const bool errato = !c.Valore().isEmpty() && !ValoreTipizzato(c);
        if (errato)
            ColoriVb::impostaSfondo(c.controllo, olColErrore);
        else if (ColoriVb::sfondo(c.controllo) == olColErrore)
            ColoriVb::impostaSfondo(c.controllo, olColSfondo);
        // Every field is visited even after an error, so each one's colour is brought up to date.
        errori = errori || errato;
    }
    return errori;
}

CondizioneSql LisPag::Where()
{
    CondizioneSql where;
    // Text fields compare as UPPER(column) operator UPPER(?), so "rossi" typed in Nome with "="
    // gives UPPER(Nome) = UPPER(?) with "rossi" bound.
    for (const CampoLista &c : std::as_const(m_campi)) {
        const QString valore = c.Valore();
        // A field that is empty after trimming adds nothing to the condition.
        if (valore.isEmpty())
            continue;
        if (c.pers()) {
            // A "pers" field hands the window its untrimmed text; PersListaVarie answers the
            // condition text, or nothing to skip the field, and the values left in param go with
            // it.
            ParametriPers param{QString(), c.Testo(), {}};
            const std::optional<QString> condizione = Form().PersListaVarie(1, c, param);
            if (condizione)
                where.Aggiungi({*condizione, param.valori});
        } else if (c.tipo != 0) {
            const std::optional<QVariant> v = ValoreTipizzato(c);
            // A number or date that does not parse stops the whole search with a type-mismatch
            // error naming the value and the field's key.
            if (!v)
                throw ErroreVb(ErroreVb::TipoNonCorrispondente,
                               QStringLiteral("Tipo non corrispondente: '%1' in %2").arg(valore, c.chiave()));
            where.Aggiungi(CondizioneIntervallo(c, *v));
        } else {
            where.Aggiungi({QStringLiteral("UPPER(%1) %2 UPPER(?)").arg(c.osCampo, c.operatore), {valore}});
        }
    }
    // Conditions are joined with AND; with every field empty, the condition stays empty.
    return where;
}

void LisPag::Ricerca()
{
    FormLista &form = Form();
    // When the window's check fails, no search runs, and the first field painted in the error
    // colour gets the focus.
    if (!form.VerSelez()) {
        for (const CampoLista &c : std::as_const(m_campi)) {
            if (c.controllo && ColoriVb::sfondo(c.controllo) == olColErrore) {
                c.controllo->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        return;
    }
    form.SettaRecordset(form.PrepSql(Where()));
}

void LisPag::Azzera()
{
    for (const CampoLista &c : std::as_const(m_campi)) {
        // Every field goes back to its ovDefault value, or to empty when none was set, and loses
        // only the error colour, never another background.
        ImpostaTestoControllo(c.controllo, c.predefinito);
        if (c.controllo && ColoriVb::sfondo(c.controllo) == olColErrore)
            ColoriVb::impostaSfondo(c.controllo, olColSfondo);
    }
}

void LisPag::Filtra(const QList<QPair<QString, QString>> &valori)
{
    // The first value given for a column, compared by UgualeTesto; nothing when the column is
    // absent.
    const auto valore = [&valori](const QString &colonna) -> std::optional<QString> {
        for (const auto &[c, v] : valori)
            if (UgualeTesto(c, colonna))
                return v;
        return std::nullopt;
    };
    for (const CampoLista &c : std::as_const(m_campi)) {
        QString testo;
        if (c.osCampo.startsWith(u'|')) {
            // "|" separator "|" column "|" column ...
            const QStringList parti = c.osCampo.split(u'|');
            QStringList pezzi;
            for (qsizetype i = 2; i < parti.size(); ++i)
                if (const auto v = valore(parti.at(i)))
                    pezzi << *v;
            // With A=1 and B=2, the field shows "1-2"; if any of its columns is missing, the field
            // stays empty.
            if (parti.size() > 2 && pezzi.size() == parti.size() - 2)
                testo = pezzi.join(parti.value(1));
        } else if (!c.pers()) {
            if (const auto v = valore(c.osCampo))
                testo = *v;
        }
        // Every field is written, so fields with no value given are emptied.
        ImpostaTestoControllo(c.controllo, testo);
        if (c.controllo && ColoriVb::sfondo(c.controllo) == olColErrore)
            ColoriVb::impostaSfondo(c.controllo, olColSfondo);
    }
}

QVariantList LisPag::ChiaveLista()
{
    // No linked page, grid or data means no key.
    if (!ogPagCollegata || !ogStampaLista || !ogStampaLista->ogRecordset())
        return {};
    const int riga = ogStampaLista->RigaCorrente();
    if (riga < 0)
        return {};
    const DatiLista &dati = *ogStampaLista->ogRecordset();
    QVariantList chiave;
    for (const QString &colonna : ogPagCollegata->ColonneChiave()) {
        // Columns are looked up by name in the grid's data; a missing one is an error rather than
        // a shorter key.
        const int campo = dati.IndiceCampo(colonna);
        if (campo < 0)
            throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + colonna);
        chiave << dati.Valore(riga, campo);
    }
    return chiave;
}

void LisPag::Seleziona()
{
    FormLista &form = Form();
    if (!ogPagCollegata)
        return;
    // The window's ListaKey runs before the key is read.
    form.ListaKey();
    QVariantList chiave = ChiaveLista();
    if (chiave.isEmpty())
        return;
    QVariant propria;
    // The window may refuse the selection by answering false, or give its own key; a non-empty
    // list from it replaces the row's key.
    if (!form.PersListaKey(propria))
        return;
    if (!propria.toList().isEmpty())
        chiave = propria.toList();
    // The page shows that record, the window's CompilaKey runs, and then the page is brought to
    // the front.
    ogPagCollegata->MostraRecord(chiave);
    form.CompilaKey();
    Torna();
}

void LisPag::Torna()
{
    if (!ogPagCollegata)
        return;
    // The page is shown, raised and activated, only when the linked page has a window.
    if (QWidget *pagina = ogPagCollegata->FinestraPagina()) {
        pagina->show();
        pagina->raise();
        pagina->activateWindow();
    }
}

QVariantList LisPag::Muovi(int passo)
{
    // When the grid cannot move, the row stays and the answer is empty; otherwise the answer is
    // the new row's key.
    if (!ogStampaLista || !ogStampaLista->Muovi(passo))
        return {};
    return ChiaveLista();
}

QVariantList LisPag::ListaAvanti()
{
    return Muovi(1);
}

QVariantList LisPag::ListaIndietro()
{
    return Muovi(-1);
}

QVariant LisPag::ovDimensione() const
{
    if (!ogForm || !ogForm->Finestra())
        return 0;
    // The grid itself is left out, as are hidden widgets and separate windows; only direct
    // children of the window count.
    const QWidget *griglia = ogStampaLista ? ogStampaLista->ogGriglia() : nullptr;
    int fondo = 0;
    for (const QWidget *w : ogForm->Finestra()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != griglia && w->isVisible() && !w->isWindow())
            fondo = qMax(fondo, w->geometry().bottom() + 1);
    // bottom() is the last pixel row, so adding 1 gives the edge: a child at y 10 with height 30
    // ends at 40, and the answer is 600 twips.
    return fondo * kTwipPerPixel;
}
