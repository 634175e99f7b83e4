/*
 * Binds a grid to a list model and serves the list window: opening a query, refreshing while
 * staying on the same record, sorting by a clicked column, stepping through rows, searching a
 * column from the window's search strip, and printing. Rows are identified across refreshes by
 * Segno, a mark built from the record's key columns; the bookmark commands and AggiornaDati
 * compare these marks. FonteComlin feeds the print from the live model, or from a snapshot taken
 * while printing is active, so a refresh of the list does not change a print under way. Prepara
 * must run after the grid and the model are set; most other calls throw OggettoNonImpostato or do
 * nothing without them.
 */
#include "Comlin.h"

#include "ErroreVb.h"
#include "QueryLista.h"
#include "Testo.h"
#include "UnitaDisegno.h"
#include "UtilGen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>

#include <algorithm>

namespace {

// Ridimensiona divides its dimension by this to get pixels: 1500 gives a top offset of 100 pixels.
constexpr int kTwipPerPixel = 15;

// An ORDER BY item without its direction.
QString SenzaDirezione(const QString &voce)
{
    // Strips a trailing direction preceded by whitespace, in any case: "Nome desc" gives "Nome",
    // and "Nome" is left as it is.
    static const QRegularExpression direzione(QStringLiteral("\\s+(ASC|DESC)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    return QString(voce).remove(direzione).trimmed();
}

bool Discendente(const QString &voce)
{
    return voce.trimmed().endsWith(QLatin1String("DESC"), Qt::CaseInsensitive);
}

// A number as the operator reads it in the grid: points that group its
// thousands ("1.234", "12.500,50") are no decimal separator.
bool NumeroCercato(const QString &testo, Decimale &numero)
{
    // Only a number whose points group exact threes loses them: "12.500,50" becomes "12500,50",
    // while "1.5" is passed on unchanged.
    static const QRegularExpression raggruppato(QStringLiteral("^[-+]?\\d{1,3}(?:\\.\\d{3})+(?:,\\d*)?$"));
    QString t = testo.trimmed();
    if (raggruppato.match(t).hasMatch())
        t.remove(u'.');
    return UtilGen().NumeroScritto(t, numero);
}

// A number column may hold what another program stored there, a text or a
// number beyond any amount: it equals no number sought. An amount is found
// also by the two decimals the grid shows of it.
bool UgualeNumero(const QVariant &valore, const Decimale &numero, int tipo)
{
    // A value that is not a number gives no optional and never matches. For a DaoValuta column,
    // the stored amount rounded by Arrotonda is also compared, so the operator can find it by what
    // the grid shows.
    const std::optional<Decimale> n = Decimale::seNumero(valore);
    if (!n)
        return false;
    return *n == numero
           || (tipo == DaoValuta && UtilGen().Arrotonda(*n, QStringLiteral("A"), 1, -2) == numero);
}

} // namespace

void FonteComlin::Fissa(bool fissa)
{
    // Resetting first means that Fissa(false), or a list with no data, leaves the source reading
    // the live model.
    m_fissata.reset();
    const DatiLista *dati = m_lista.ogData();
    if (!fissa || !dati)
        return;
    Fissata f;
    // Column descriptions, types, rows and the date format are taken now, so the print reads these
    // rather than the model while the snapshot lasts.
    for (int c = 0; c < dati->NumeroCampi(); ++c) {
        f.colonne.append(ColonnaDellaLista(c));
        f.tipi.append(dati->Campo(c).tipo);
    }
    f.righe = dati->Righe();
    f.formatoData = dati->FormatoData();
    m_fissata = std::move(f);
}

int FonteComlin::NumColonne() const
{
    if (m_fissata)
        return int(m_fissata->colonne.size());
    return m_lista.ogData() ? m_lista.ogData()->NumeroCampi() : 0;
}

ColonnaStampa FonteComlin::Colonna(int colonna) const
{
    return m_fissata ? m_fissata->colonne.at(colonna) : ColonnaDellaLista(colonna);
}

// Type codes 3 to 7 print as numbers and 8 as a date; any other prints as text. The width is in
// characters: a 120-pixel column in a font whose '0' is 8 pixels wide gives 15. A hidden column
// gives 0 and is not visible. Without a grid, visibility and width keep ColonnaStampa's defaults.
ColonnaStampa FonteComlin::ColonnaDellaLista(int colonna) const
{
    ColonnaStampa c;
    const DatiLista *dati = m_lista.ogData();
    if (!dati)
        return c;
    c.titolo = dati->headerData(colonna, Qt::Horizontal).toString();
    switch (dati->Campo(colonna).tipo) {
    case 3: case 4: case 5: case 6: case 7: c.tipo = ColonnaStampa::Numero; break;
    case 8: c.tipo = ColonnaStampa::Data; break;
    default: break;
    }
    if (const QTableView *griglia = m_lista.ogGriglia()) {
        const int pixel = griglia->isColumnHidden(colonna) ? 0 : griglia->columnWidth(colonna);
        c.visibile = pixel > 0;
        c.larghezza = pixel / std::max(1, griglia->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    }
    return c;
}

int FonteComlin::NumRighe() const
{
    if (m_fissata)
        return int(m_fissata->righe.size());
    return m_lista.ogData() ? m_lista.ogData()->RecordCount() : 0;
}

QString FonteComlin::Testo(int riga, int colonna) const
{
    // The snapshot formats values itself with the date format that was current when it was taken.
    if (m_fissata)
        return DatiLista::TestoValore(m_fissata->righe.at(riga).at(colonna), m_fissata->tipi.at(colonna),
                                      m_fissata->formatoData);
    return m_lista.ogData()->Testo(riga, colonna);
}

QVariant FonteComlin::Valore(int riga, int colonna) const
{
    return m_fissata ? m_fissata->righe.at(riga).at(colonna) : m_lista.ogData()->Valore(riga, colonna);
}

Comlin::Comlin(QObject *parent) : ComponenteForm(parent), m_fonte(*this), m_stampa(m_fonte, QString(), this)
{
    setObjectName(QStringLiteral("ogComlin"));
    m_stampa.setObjectName(QStringLiteral("ogStampa"));
    // The print flag is the list window's.
    m_stampa.ImpostaStampaAttiva = [this](int attiva) {
        m_fonte.Fissa(attiva == 1);
        if (ogForm)
            ogForm->setOiStaAtt(attiva);
    };
}

void Comlin::ImpostaDatabase(GestoreDb &db, const QString &connessione)
{
    if (!m_dati)
        throw ErroreVb::OggettoNonImpostato();
    m_dati->ImpostaDatabase(&db, connessione);
}

void Comlin::Prepara()
{
    if (!m_griglia || !m_dati)
        throw ErroreVb::OggettoNonImpostato();
    m_griglia->setModel(m_dati);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setTabKeyNavigation(false);
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setSectionsClickable(true);
    m_griglia->horizontalHeader()->setHighlightSections(false);
    m_griglia->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 shows no column as sorted until OrdinaColonna sets one.
    m_griglia->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    MostraPosizione();
}

// A failed refresh is shown through GestErrore, and false is returned. Without a list window,
// GestErrore rethrows and the failure escapes from here. Either way the sort mark is cleared, the
// first row is selected if there is one, and the search combo is refilled. PersColonne runs only
// after a successful open.
bool Comlin::ApriLista(const QueryLista &query)
{
    if (!m_dati || !m_griglia)
        throw ErroreVb::OggettoNonImpostato();
    m_dati->RecordSource = query;
    bool aperta = true;
    try {
        m_dati->Refresh();
    } catch (const ErroreVb &e) {
        int risposta = 0;
        GestErrore(e, risposta);
        aperta = false;
    }
    m_griglia->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    VaiRiga(0);
    MostraPosizione();
    if (aperta && ogForm)
        ogForm->PersColonne();
    RiempiCobCerca();
    return aperta;
}

void Comlin::AggiornaDati(bool aggiorna, const QString &formatoData)
{
    if (!m_dati)
        throw ErroreVb::OggettoNonImpostato();
    // The date format changes even when no refresh is asked for.
    m_dati->ImpostaFormatoData(formatoData);
    if (!aggiorna)
        return;
    // The current record is found again after the refresh by its mark. If it is gone, the same
    // position is kept, clamped: row 5 of a list shrunk to 3 rows becomes row 2, and an empty list
    // gives -1, which VaiRiga ignores. When several rows share the mark, the last one wins.
    const int riga = RigaCorrente();
    const QString segno = riga >= 0 ? Segno(riga) : QString();
    try {
        m_dati->Refresh();
    } catch (const ErroreVb &e) {
        int risposta = 0;
        GestErrore(e, risposta);
    }
    int nuova = qMin(qMax(riga, 0), m_dati->RecordCount() - 1);
    for (int r = 0; r < m_dati->RecordCount() && !segno.isEmpty(); ++r)
        if (Segno(r) == segno)
            nuova = r;
    VaiRiga(nuova);
    MostraPosizione();
}

// Returns 0 when the list is reopened sorted and 1 otherwise. Column positions follow the SELECT
// items, and an item that is not a column cannot be sorted. Example on a text column Nome with
// "ORDER BY Nome, Id": the first click gives UPPER(Nome), Nome, Id; the second gives UPPER(Nome)
// DESC, Nome DESC, Id; the third gives ascending again.
int Comlin::OrdinaColonna(int colonna, QueryLista &query)
{
    const QList<SqlLista::VoceSelect> voci = SqlLista::ElencoSelect(query.testo);
    if (colonna < 0 || colonna >= voci.size() || !voci.at(colonna).colonna())
        return 1;
    const QString espressione = voci.at(colonna).espressione;
    const QString maiuscole = QStringLiteral("UPPER(%1)").arg(espressione);
    // Texts go in alphabetical order whatever the case of their letters, as
    // the suite's database ordered them and whichever server holds the firm
    // ("de Luca" before "Rossi"); those equal so, in the order of the text.
    const QStringList chiavi = ColonnaDiTesti(colonna) ? QStringList{maiuscole, espressione} : QStringList{espressione};
    QStringList ordine = SqlLista::ElencoOrdine(query.testo);
    const bool discendente =
        !ordine.isEmpty() && UgualeTesto(SenzaDirezione(ordine.first()), chiavi.first()) && !Discendente(ordine.first());
    // Earlier items for this column, plain or in UPPER, are removed so the column appears only
    // once, in front.
    ordine.erase(std::remove_if(ordine.begin(), ordine.end(),
                                [&](const QString &v) {
                                    const QString voce = SenzaDirezione(v);
                                    return UgualeTesto(voce, espressione) || UgualeTesto(voce, maiuscole);
                                }),
                 ordine.end());
    for (qsizetype i = chiavi.size() - 1; i >= 0; --i)
        ordine.prepend(discendente ? chiavi.at(i) + QStringLiteral(" DESC") : chiavi.at(i));
    QueryLista ordinata = query;
    ordinata.testo = SqlLista::ConOrdine(query.testo, ordine);
    // `query` changes only when the sorted text opened; otherwise the list is reopened on the old
    // text.
    if (!ApriLista(ordinata)) {
        ApriLista(query);
        return 1;
    }
    query = ordinata;
    m_griglia->horizontalHeader()->setSortIndicator(colonna, discendente ? Qt::DescendingOrder : Qt::AscendingOrder);
    return 0;
}

void Comlin::EseguiPulsante(const QString &chiave)
{
    const QString k = chiave.trimmed();
    if (UgualeTesto(k, QStringLiteral("Precedente"))) {
        Muovi(-1);
    } else if (UgualeTesto(k, QStringLiteral("Successiva"))) {
        Muovi(1);
    } else if (UgualeTesto(k, QStringLiteral("Inizio"))) {
        VaiRiga(0);
    } else if (UgualeTesto(k, QStringLiteral("Fine"))) {
        if (m_dati)
            VaiRiga(m_dati->RecordCount() - 1);
    } else if (UgualeTesto(k, QStringLiteral("Punta"))) {
        // Punta stores the current row's mark in the list window, and VaiA looks for it. VaiA
        // beeps when no mark is stored or no row carries it any more.
        if (ogForm && RigaCorrente() >= 0)
            ogForm->setOvfrmBookmark(Segno(RigaCorrente()));
    } else if (UgualeTesto(k, QStringLiteral("VaiA"))) {
        const QString segno = ogForm ? ogForm->ovfrmBookmark() : QString();
        for (int r = 0; m_dati && r < m_dati->RecordCount() && !segno.isEmpty(); ++r)
            if (Segno(r) == segno)
                return VaiRiga(r);
        QApplication::beep();
    } else if (UgualeTesto(k, QStringLiteral("Aggiorna"))) {
        if (ogForm)
            ogForm->DatRefresh();
    } else if (UgualeTesto(k, QStringLiteral("Trova"))) {
        Trova();
    } else if (UgualeTesto(k, QStringLiteral("Cerca"))) {
        Cerca();
    } else if (UgualeTesto(k, QStringLiteral("Stampa"))) {
        Stampa();
    }
}

// With no list window the error goes back to the caller; with one, it is shown and the answer is
// 0.
void Comlin::GestErrore(const ErroreVb &errore, int &risposta)
{
    if (!ogForm)
        throw errore;
    ogForm->MostraErrore(errore);
    risposta = 0;
}

void Comlin::PosizioneRecord(QString &posizione, QString &totale) const
{
    const int riga = RigaCorrente();
    // Positions are 1-based, and 0 means no current row.
    posizione = QString::number(riga >= 0 ? riga + 1 : 0);
    totale = QString::number(m_dati ? m_dati->RecordCount() : 0);
}

void Comlin::MostraPosizione()
{
    if (!m_txtRiga)
        return;
    QString posizione, totale;
    PosizioneRecord(posizione, totale);
    m_txtRiga->setText(posizione + QStringLiteral(" / ") + totale);
}

void Comlin::Ridimensiona(const QVariant &dimensione)
{
    QWidget *finestra = m_griglia ? m_griglia->parentWidget() : nullptr;
    if (!finestra)
        return;
    const int margine = finestra->layout() ? finestra->layout()->contentsMargins().left() : 0;
    // The grid fills the window below the offset, with the layout's left margin on the left, the
    // right and the bottom. For a window of 800 by 600 with margin 10 and dimension 1500, the
    // geometry is 10, 100, 780, 490.
    const int alto = qMax(0, dimensione.toInt() / kTwipPerPixel);
    m_griglia->setGeometry(margine, alto, qMax(0, finestra->width() - 2 * margine),
                           qMax(0, finestra->height() - alto - margine));
    if (m_griglia->currentIndex().isValid())
        m_griglia->scrollTo(m_griglia->currentIndex());
}

void Comlin::ImpostaTitCol(int colonna, const QString &titolo)
{
    if (m_dati)
        m_dati->setHeaderData(colonna, Qt::Horizontal, titolo);
}

void Comlin::ImpostaLargCol(const QString &titolo, long larghezza)
{
    if (!m_dati || !m_griglia)
        return;
    // The grid's font, scaled with the window, gives the design units.
    for (int c = 0; c < m_dati->columnCount(); ++c)
        if (UgualeTesto(m_dati->headerData(c, Qt::Horizontal).toString(), titolo))
            ImpostaLarghezzaColonna(m_griglia, c, larghezza);
}

int Comlin::RigaCorrente() const
{
    // -1 when there is no grid, no model, no row, or no current cell.
    if (!m_griglia || !m_dati || m_dati->RecordCount() == 0)
        return -1;
    return m_griglia->currentIndex().isValid() ? m_griglia->currentIndex().row() : -1;
}

void Comlin::VaiRiga(int riga)
{
    if (!m_griglia || !m_dati || riga < 0 || riga >= m_dati->RecordCount())
        return;
    // The current column is kept, clamped to the last one. A row out of range is ignored without
    // notice.
    const int colonna = qMax(0, m_griglia->currentIndex().column());
    const QModelIndex indice = m_dati->index(riga, qMin(colonna, m_dati->columnCount() - 1));
    m_griglia->setCurrentIndex(indice);
    m_griglia->selectRow(riga);
    m_griglia->scrollTo(indice);
    MostraPosizione();
}

bool Comlin::Muovi(int passo)
{
    const int riga = RigaCorrente() + passo;
    // False at either end or with no current row: from row 0, a step of -1 moves nothing.
    if (RigaCorrente() < 0 || riga < 0 || riga >= m_dati->RecordCount())
        return false;
    VaiRiga(riga);
    return true;
}

bool Comlin::ColonnaDiTesti(int colonna) const
{
    // A column SQLite's driver reports as one of texts may hold numbers as
    // well (one declared without a type keeps what it is given): its
    // values tell.
    if (m_dati->Campo(colonna).tipo != DaoTesto)
        return false;
    // True only when at least one value is present and every present value is a string. A column
    // holding only nulls sorts without UPPER.
    bool testi = false;
    for (int r = 0; r < m_dati->RecordCount(); ++r) {
        const QVariant v = m_dati->Valore(r, colonna);
        if (!v.isValid())
            continue;
        if (v.typeId() != QMetaType::QString)
            return false;
        testi = true;
    }
    return testi;
}

QString Comlin::Segno(int riga) const
{
    // By the record's key where the list holds it: the row's other values
    // change when its record is edited, and its columns with the options of
    // a new search.
    QList<int> campi;
    // If any key column named by the list window is missing from the list, every column is used
    // instead. Null values read as empty text, so they mark like empty strings.
    for (const QString &nome : ogForm ? ogForm->CampiChiave() : QStringList()) {
        const int campo = m_dati->IndiceCampo(nome);
        if (campo < 0) {
            campi.clear();
            break;
        }
        campi << campo;
    }
    if (campi.isEmpty())
        for (int c = 0; c < m_dati->NumeroCampi(); ++c)
            campi << c;
    QStringList valori;
    for (int c : std::as_const(campi))
        valori << m_dati->Valore(riga, c).toString();
    // Values are joined by a control character, so ("a","bc") and ("ab","c") give different marks
    // unless a value holds that character.
    return valori.join(QChar(0x1F));
}

void Comlin::RiempiCobCerca()
{
    QWidget *finestra = ogForm ? ogForm->Finestra() : nullptr;
    auto *cob = finestra ? finestra->findChild<QComboBox *>(QStringLiteral("CobCerca")) : nullptr;
    if (!cob || !m_dati)
        return;
    // The column chosen stays chosen by its caption: a new search may add or
    // take away columns before it.
    const int scelta = cob->currentIndex();
    const QString titolo = cob->currentText();
    cob->clear();
    for (int c = 0; c < m_dati->columnCount(); ++c)
        cob->addItem(m_dati->headerData(c, Qt::Horizontal).toString());
    const int stessa = scelta >= 0 ? cob->findText(titolo, Qt::MatchFixedString | Qt::MatchCaseSensitive) : -1;
    cob->setCurrentIndex(stessa >= 0 ? stessa
                                     : (scelta >= 0 && scelta < cob->count() ? scelta : (cob->count() > 0 ? 0 : -1)));
}

void Comlin::Trova()
{
    QWidget *finestra = ogForm ? ogForm->Finestra() : nullptr;
    if (!finestra)
        return;
    if (QWidget *strip = finestra->findChild<QWidget *>(QStringLiteral("FraCerca")))
        strip->show();
    if (auto *testo = finestra->findChild<QLineEdit *>(QStringLiteral("txtCerca"))) {
        testo->setFocus(Qt::OtherFocusReason);
        testo->selectAll();
    }
}

// Silent when the text is empty, the list is empty or no column is chosen; beeps when nothing
// matches. The checked optDirez_0 to optDirez_3 picks the direction, and the last checked one
// wins. There is no wrap-around: with 10 rows and current row 4, Precedente tries rows 3 down to
// 0.
void Comlin::Cerca()
{
    QWidget *finestra = ogForm ? ogForm->Finestra() : nullptr;
    auto *testo = finestra ? finestra->findChild<QLineEdit *>(QStringLiteral("txtCerca")) : nullptr;
    auto *cob = finestra ? finestra->findChild<QComboBox *>(QStringLiteral("CobCerca")) : nullptr;
    if (!testo || !cob || !m_dati || m_dati->RecordCount() == 0 || cob->currentIndex() < 0)
        return;
    const QString cercato = testo->text().trimmed();
    if (cercato.isEmpty())
        return;
    int direzione = 0;
    for (int i = 0; i < 4; ++i)
        if (auto *o = finestra->findChild<QAbstractButton *>(QStringLiteral("optDirez_%1").arg(i)); o && o->isChecked())
            direzione = i;
    const int colonna = cob->currentIndex();
    // The combo follows the grid's columns; when the list window maps a column to no field of the
    // model, the combo's index is used as the field.
    int campo = m_dati->IndiceCampo(ogForm->ColToSourceField(colonna));
    if (campo < 0)
        campo = colonna;
    const int tipo = ogForm->ovField(colonna, QStringLiteral("type")).toInt();
    const UtilGen util;
    const QDate data = util.ValoreData(QVariant(cercato));
    Decimale numero;
    const bool eNumero = NumeroCercato(cercato, numero);
    auto corrisponde = [&](int riga) {
        const QVariant v = m_dati->Valore(riga, campo);
        // Code 8 compares dates and codes 2 to 7 compare numbers. Any other column matches when
        // its shown text begins with the sought text, as IniziaCon judges.
        if (tipo == 8)
            return data.isValid() && v.isValid() && v.toDate() == data;
        if (tipo >= 2 && tipo <= 7)
            return eNumero && v.isValid() && UgualeNumero(v, numero, tipo);
        return IniziaCon(m_dati->Testo(riga, campo), cercato);
    };
    const int n = m_dati->RecordCount();
    // With no current row, counting starts from row 0, so Successivo starts at row 1.
    const int corrente = qMax(RigaCorrente(), 0);
    // Primo, Successivo, Precedente, Ultimo.
    const int inizio[] = {0, corrente + 1, corrente - 1, n - 1};
    const int passo = direzione >= 2 ? -1 : 1;
    for (int r = inizio[direzione]; r >= 0 && r < n; r += passo)
        if (corrisponde(r))
            return VaiRiga(r);
    QApplication::beep();
}

// The print window must have an ogComlin property, otherwise MembroMancante is thrown. It receives
// the print object, titled with the list window's caption and using its section for saved options,
// and is then shown in front.
void Comlin::Stampa()
{
    if (!m_frmStampa)
        throw ErroreVb::OggettoNonImpostato();
    if (m_frmStampa->metaObject()->indexOfProperty("ogComlin") < 0)
        throw ErroreVb::MembroMancante(QStringLiteral("ogComlin"));
    // The print carries the list window's caption; its saved options are
    // those of the list window's section.
    if (ogForm && ogForm->Finestra()) {
        m_stampa.setOsTitolo(ogForm->Finestra()->windowTitle());
        m_stampa.osSezione = ogForm->Finestra()->objectName();
    }
    m_frmStampa->setProperty("ogComlin", QVariant::fromValue<QObject *>(&m_stampa));
    m_frmStampa->show();
    m_frmStampa->raise();
    m_frmStampa->activateWindow();
}
