#include "ComPag.h"

#include "CodiceConto.h"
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

const UtilGen kUtil;

const QString kNonTrovato = QStringLiteral("Dato non trovato");
const QString kSi = QStringLiteral("&Sì");
const QString kNo = QStringLiteral("&No");

ErroreVb ArgomentoNonValido(const QString &cosa)
{
    return ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi (%1)").arg(cosa));
}

// The page's buttons: key, tooltip with the Alt letter, icon.
struct PulsantePagina
{
    const char *chiave;
    const char *suggerimento;
    QStyle::StandardPixmap icona;
};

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
    static const QStringList validi{QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"),
                                    QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
    return validi.contains(op);
}

// A typed Null, so that every driver can bind it.
QVariant Nullo(TipoColonna tipo)
{
    switch (tipo) {
    case TipoColonna::Intero: return QVariant(QMetaType::fromType<qlonglong>());
    case TipoColonna::Data: return QVariant(QMetaType::fromType<QDate>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

// A value as it is bound: numbers with decimals as text with a point.
QVariant Legabile(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimale>())
        return v.value<Decimale>().testo();
    return v;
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
    CampoPagina *c = m_campi.value(campo.toLower());
    if (!c)
        throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Elemento non trovato in questo insieme: ") + campo);
    return *c;
}

QString ComPag::CampoDaControllo(const QWidget *controllo) const
{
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
    auto c = std::make_unique<CampoPagina>();
    c->osCampo = campo;
    if (campo.startsWith(u'|')) {
        const QStringList parti = campo.split(u'|');
        if (parti.size() < 4)
            throw ArgomentoNonValido(campo);
        c->separatore = parti.at(1);
        c->colonne = parti.mid(2);
    } else {
        c->colonne = {campo};
    }
    for (const QString &col : std::as_const(c->colonne))
        if (!kUtil.NomeSqlValido(col))
            throw ArgomentoNonValido(campo);
    if (!controllo || m_campi.contains(campo.toLower()) || !OperatoreValido(operatore))
        throw ArgomentoNonValido(campo);
    c->ogControllo = controllo;
    c->osDescrizione = descrizione;
    c->chiave = chiave != 0;
    c->ovDefault = predefinito;
    if (const QString spec = specNumerica.trimmed(); !spec.isEmpty()) {
        c->numerico = true;
        c->segno = spec.startsWith(u'-');
        const QString cifre = c->segno ? spec.mid(1) : spec;
        bool okInteri = false, okDecimali = true;
        c->interi = cifre.section(u'.', 0, 0).toInt(&okInteri);
        if (cifre.contains(u'.'))
            c->decimali = cifre.section(u'.', 1).toInt(&okDecimali);
        if (!okInteri || !okDecimali || c->interi <= 0 || c->decimali < 0)
            throw ArgomentoNonValido(spec);
        c->tipo = c->decimali > 0 ? TipoColonna::Numero : TipoColonna::Intero;
    }
    c->obbligatorio = obbligatorio.metaType().id() == QMetaType::QString ? !kUtil.Valore(obbligatorio).zero()
                                                                           : obbligatorio.toBool();
    c->osFormato = formato;
    c->flag = flag;
    c->osOperatore = operatore;
    if (controllo->toolTip().isEmpty())
        controllo->setToolTip(descrizione);
    CampoPagina *p = c.get();
    m_proprietari.push_back(std::move(c));
    m_ordine.append(p);
    m_campi.insert(campo.toLower(), p);
    return int(m_ordine.size());
}

QString ComPag::TestoCampo(const CampoPagina &c) const
{
    return TestoControllo(c.ogControllo);
}

void ComPag::ScriviCampo(CampoPagina &c, const QString &testo)
{
    ImpostaTestoControllo(c.ogControllo, testo);
}

namespace {

// A number typed in a field: "." groups thousands in a whole number and
// wherever a "," is the decimal separator.
bool NumeroDelCampo(const CampoPagina &c, const QString &testo, Decimale &n)
{
    QString t = testo.trimmed();
    if (c.decimali == 0 || t.contains(u','))
        t.remove(u'.');
    if (!kUtil.NumeroScritto(t, n))
        return false;
    if (!c.numerico)
        return true;
    if (!c.segno && n < Decimale(0))
        return false;
    const QString cifre = (n < Decimale(0) ? -n : n).testo();
    const qsizetype punto = cifre.indexOf(u'.');
    const qsizetype interi = punto < 0 ? cifre.size() : punto;
    const qsizetype decimali = punto < 0 ? 0 : cifre.size() - punto - 1;
    return interi <= c.interi && decimali <= c.decimali;
}

// The parts of a composite's text, trimmed; nullopt when they are not as
// many as its columns. An account ("|-|" and three columns) is also read in
// its edit form, without separators (CodiceConto.h).
std::optional<QStringList> PartiComposto(const CampoPagina &c, const QString &testo)
{
    if (c.separatore == QLatin1String("-") && c.colonne.size() == 3) {
        const CodiceConto conto = SeparaCodiceConto(testo);
        if (!conto.valido)
            return std::nullopt;
        return QStringList{conto.gruppo, conto.mastro, conto.conto};
    }
    QStringList parti = testo.split(c.separatore);
    if (parti.size() != c.colonne.size())
        return std::nullopt;
    for (QString &p : parti)
        p = p.trimmed();
    return parti;
}

} // namespace

std::optional<QVariantList> ComPag::Valori(const CampoPagina &c, QString *errore) const
{
    const QString t = TestoCampo(c).trimmed();
    const QString nome = c.osDescrizione.isEmpty() ? c.osCampo : c.osDescrizione;
    if (c.colonne.size() > 1) {
        QVariantList parti;
        if (t.isEmpty()) {
            for (qsizetype i = 0; i < c.colonne.size(); ++i)
                parti << Nullo(TipoColonna::Testo);
            return parti;
        }
        const auto testi = PartiComposto(c, t);
        if (!testi) {
            if (errore)
                *errore = QStringLiteral("Campo errato (%1)").arg(nome);
            return std::nullopt;
        }
        for (const QString &p : *testi)
            parti << p;
        return parti;
    }
    switch (c.tipo) {
    case TipoColonna::Intero:
    case TipoColonna::Numero: {
        if (t.isEmpty())
            return QVariantList{Nullo(c.tipo)};
        Decimale n;
        if (!NumeroDelCampo(c, t, n)) {
            if (errore)
                *errore = QStringLiteral("Campo numerico: valore non valido (%1)").arg(nome);
            return std::nullopt;
        }
        if (c.tipo == TipoColonna::Intero)
            return QVariantList{QVariant(n.intero())};
        return QVariantList{QVariant::fromValue(n)};
    }
    case TipoColonna::Data: {
        const QDate d = kUtil.ValoreData(QVariant(t));
        if (!d.isValid()) {
            if (errore)
                *errore = QStringLiteral("Data errata (%1)").arg(nome);
            return std::nullopt;
        }
        return QVariantList{d};
    }
    case TipoColonna::Testo:
        break;
    }
    return QVariantList{t.isEmpty() ? Nullo(TipoColonna::Testo) : QVariant(t)};
}

QString ComPag::TestoDaValore(const CampoPagina &c, const QVariant &valore) const
{
    if (valore.isNull() || !valore.isValid())
        return {};
    switch (c.tipo) {
    case TipoColonna::Intero:
    case TipoColonna::Numero: {
        const Decimale n = Decimale::daVariant(valore);
        if (!c.osFormato.isEmpty())
            return kUtil.FormattaMaschera(n, c.osFormato);
        return c.tipo == TipoColonna::Intero ? QString::number(n.intero()) : kUtil.FormattaNumero(n, c.decimali, false);
    }
    case TipoColonna::Data: {
        const QDate d = GestoreRecordset::DataDaValore(valore);
        return !d.isValid() || d == UtilGen::DataVuota() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    case TipoColonna::Testo:
        break;
    }
    return valore.toString();
}

QString ComPag::Normalizzato(const CampoPagina &c, const QString &testo) const
{
    if (c.colonne.size() > 1) {
        if (testo.trimmed().isEmpty())
            return {};
        const auto parti = PartiComposto(c, testo);
        return parti ? parti->join(u'|') : u'?' + testo;
    }
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return {};
    if (c.tipo == TipoColonna::Intero || c.tipo == TipoColonna::Numero) {
        Decimale n;
        return NumeroDelCampo(c, t, n) ? n.testo() : u'?' + t;
    }
    if (c.tipo == TipoColonna::Data) {
        const QDate d = kUtil.ValoreData(QVariant(t));
        return !d.isValid() ? u'?' + t : d == UtilGen::DataVuota() ? QString() : d.toString(Qt::ISODate);
    }
    return t;
}

QString ComPag::DescrizioneCampo(const QString &campo, bool prepara)
{
    CampoPagina &c = ocCampi(campo);
    if (prepara && (c.tipo == TipoColonna::Intero || c.tipo == TipoColonna::Numero)) {
        QString t = TestoCampo(c);
        if (c.decimali == 0 || t.contains(u','))
            t.remove(u'.');
        ScriviCampo(c, t.trimmed());
    }
    return c.osDescrizione;
}

bool ComPag::ValidaCampo(const QString &campo)
{
    CampoPagina &c = ocCampi(campo);
    const auto valori = Valori(c);
    if (!valori) {
        ColoriVb::impostaSfondo(c.ogControllo, olColErrore);
        return false;
    }
    ColoriVb::impostaSfondo(c.ogControllo, olColSfondo);
    if (c.colonne.size() == 1 && !TestoCampo(c).trimmed().isEmpty())
        ScriviCampo(c, TestoDaValore(c, valori->constFirst()));
    return true;
}

QString ComPag::CampiCambiati(bool pbChiave) const
{
    if (oiFlagOpe() == 0)
        return {};
    QString cambiati;
    for (CampoPagina *c : m_ordine) {
        if (c->chiave && !pbChiave)
            continue;
        if (Normalizzato(*c, TestoCampo(*c)) != m_originali.value(c))
            cambiati += c->osCampo + u',';
    }
    return cambiati;
}

QString ComPag::VarDati(int indice) const
{
    if (indice == -1)
        return CampiCambiati(true);
    return indice >= 0 && indice < m_ordine.size() ? TestoCampo(*m_ordine.at(indice)) : QString();
}

void ComPag::FissaOriginali()
{
    m_originali.clear();
    for (CampoPagina *c : m_ordine)
        m_originali.insert(c, Normalizzato(*c, TestoCampo(*c)));
    CampoCambiato();
}

// ---- binding and toolbar --------------------------------------------------------

QWidget *ComPag::ImpostaForm(QWidget *finestra, GestoreDb *db, const QString &connessione, QWidget *&lista)
{
    m_cliente = dynamic_cast<ClientePagina *>(finestra);
    if (!m_cliente)
        throw ErroreVb::MembroMancante(QStringLiteral("PersPagPri"));
    if (!db)
        throw ErroreVb::OggettoNonImpostato();
    if (!kUtil.NomeSqlValido(osTabella))
        throw ArgomentoNonValido(osTabella);
    m_finestra = finestra;
    m_db = db;
    m_conn = connessione;
    const QHash<QString, TipoColonna> tipi = db->DatabaseDao(connessione).TipiCampi(osTabella);
    for (CampoPagina *c : std::as_const(m_ordine)) {
        for (const QString &col : std::as_const(c->colonne))
            if (!tipi.contains(col.toLower()))
                throw ErroreVb(ErroreVb::CampoNonTrovato, QStringLiteral("Campo inesistente: %1.%2").arg(osTabella, col));
        if (!c->numerico && c->colonne.size() == 1)
            c->tipo = tipi.value(c->colonne.constFirst().toLower());
    }
    ogFormLista = lista;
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
        QAction *a = toolbar->addAction(QApplication::style()->standardIcon(p.icona), QString::fromUtf8(p.chiave));
        a->setObjectName(QString::fromUtf8(p.chiave));
        a->setToolTip(QString::fromUtf8(p.suggerimento));
    }
    AggiornaPulsanti(true);
}

QAction *ComPag::Pulsante(const QString &chiave) const
{
    if (!m_toolbar)
        return nullptr;
    for (QAction *a : m_toolbar->actions())
        if (UgualeTesto(a->objectName(), chiave))
            return a;
    return nullptr;
}

void ComPag::AbilitaPers(int piOper)
{
    if (!m_abilitate.contains(piOper))
        m_abilitate.append(piOper);
}

void ComPag::ImpostaVar(const QString &nome, int, const QVariant &valore)
{
    m_variabili.insert(nome.toLower(), valore);
}

void ComPag::setOiAbilRW(int valore)
{
    ComponenteRecord::setOiAbilRW(valore);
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
    abilita("Salva", rw && (s == 2 || (s == 1 && !CampiCambiati(true).isEmpty())));
    abilita("Cancella", rw && s == 1);
    abilita("Duplica", rw && s == 1);
    for (const char *k : {"Inizio", "Precedente", "Successivo", "Fine"})
        abilita(k, s != 2);
    abilita("Lista", s != 2 && bool(ApriLista));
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
        if (auto *e = qobject_cast<QLineEdit *>(c->ogControllo.data()))
            e->setReadOnly(bloccato);
        ColoriVb::impostaTesto(c->ogControllo, bloccato ? olColGrigio : olColTesto);
    }
}

void ComPag::ImpostaStato(int stato)
{
    setOiFlagOpe(stato);
    Congela();
    AggiornaPulsanti(true);
}

// ---- hooks and messages -------------------------------------------------------------

bool ComPag::Prima(int operazione, QVariantList &dati)
{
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
    return m_cliente ? m_cliente->MessaggioPagina(testo, pulsanti, predefinito) : 0;
}

void ComPag::Fuoco(QWidget *controllo)
{
    if (UgualeTesto(m_variabili.value(QStringLiteral("inmuovi")).toString(), QStringLiteral("S")))
        return;
    if (controllo && controllo->isVisible() && controllo->isEnabled())
        controllo->setFocus(Qt::OtherFocusReason);
}

// ---- the page's contents ---------------------------------------------------------------

void ComPag::PaginaVuota()
{
    m_rs.Chiudi(m_handle);
    m_handle.clear();
    for (CampoPagina *c : std::as_const(m_ordine)) {
        ScriviCampo(*c, c->chiave ? TestoDaValore(*c, c->ovDefault) : QString());
        ColoriVb::impostaSfondo(c->ogControllo, olColSfondo);
    }
}

void ComPag::Svuota(bool conDefault)
{
    m_rs.Chiudi(m_handle);
    m_handle.clear();
    for (CampoPagina *c : std::as_const(m_ordine)) {
        if (!c->chiave)
            ScriviCampo(*c, QString());
        if (conDefault && TestoCampo(*c).trimmed().isEmpty())
            ScriviCampo(*c, c->colonne.size() > 1 ? c->ovDefault.toString() : TestoDaValore(*c, c->ovDefault));
        ColoriVb::impostaSfondo(c->ogControllo, olColSfondo);
    }
}

std::optional<QVariantList> ComPag::ChiaveDigitata() const
{
    QVariantList chiave;
    for (const CampoPagina *c : m_ordine) {
        if (!c->chiave)
            continue;
        const auto v = Valori(*c);
        if (!v || TestoCampo(*c).trimmed().isEmpty())
            return std::nullopt;
        chiave << *v;
    }
    return chiave;
}

QVariantList ComPag::ChiaveMostrata()
{
    QVariantList chiave;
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
            parti << col + QStringLiteral(" = ?");
            valori << Legabile(chiave.value(i++));
        }
    }
    return parti.join(QStringLiteral(" AND "));
}

QString ComPag::Ordine(bool discendente) const
{
    QStringList parti;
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
        if (TestoCampo(*c).trimmed().isEmpty())
            continue;
        const auto valori = Valori(*c);
        if (!valori)
            continue;
        for (qsizetype i = 0; i < c->colonne.size(); ++i) {
            const QVariant v = valori->at(i);
            if (v.isNull() || (c->colonne.size() > 1 && v.toString().isEmpty()))
                continue;
            condizioni.append({c->colonne.at(i), c->osOperatore, v});
        }
    }
    return condizioni;
}

QString ComPag::SqlCondizioni(const QList<CondizionePagina> &condizioni, QVariantList &valori)
{
    QStringList parti;
    for (const CondizionePagina &c : condizioni) {
        if (!kUtil.NomeSqlValido(c.colonna) || !OperatoreValido(c.operatore))
            throw ArgomentoNonValido(c.colonna + u' ' + c.operatore);
        // Codes and names compare ignoring case, as the suite's database did.
        if (c.valore.metaType().id() == QMetaType::QString)
            parti << QStringLiteral("UPPER(%1) %2 UPPER(?)").arg(c.colonna, c.operatore);
        else
            parti << QStringLiteral("%1 %2 ?").arg(c.colonna, c.operatore);
        valori << Legabile(c.valore);
    }
    return parti.isEmpty() ? QStringLiteral("1 = 1") : parti.join(QStringLiteral(" AND "));
}

bool ComPag::TrovaEMostra(const QString &condizioni, const QVariantList &valori, const QString &ordine,
                          int operazione)
{
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(osTabella, condizioni);
    if (!ordine.isEmpty())
        sql += QStringLiteral(" ORDER BY %1 LIMIT 1").arg(ordine);
    QString h;
    try {
        h = m_rs.Apri(*m_db, m_conn, {}, sql, false, GestoreRecordset::Dinamico, valori);
        if (m_rs.Vuoto(h)) {
            m_rs.Chiudi(h);
            return false;
        }
        m_rs.Chiudi(m_handle);
        m_handle = h;
        for (CampoPagina *c : std::as_const(m_ordine)) {
            QString testo;
            if (c->colonne.size() > 1) {
                QStringList parti;
                for (const QString &col : std::as_const(c->colonne))
                    parti << m_rs.LeggiTesto(h, col).trimmed();
                testo = parti.join(c->separatore);
            } else {
                testo = TestoDaValore(*c, m_rs.LeggiCampo(h, c->colonne.constFirst()));
            }
            ScriviCampo(*c, testo);
            ColoriVb::impostaSfondo(c->ogControllo, olColSfondo);
        }
    } catch (const ErroreVb &e) {
        MostraErrore(e);
        return false;
    }
    ImpostaStato(1);
    QVariantList dati{CodiceStatoPagina(), false, 0};
    Dopo(OpMostrato, dati);
    if (operazione != 0)
        Dopo(operazione, dati);
    FissaOriginali();
    Fuoco(ogPrimoCtlDett);
    return true;
}

bool ComPag::Mostra(const QVariantList &chiave, int operazione)
{
    QVariantList valori;
    const QString condizioni = SqlChiave(valori, chiave);
    return TrovaEMostra(condizioni, valori, {}, operazione);
}

// ---- operations --------------------------------------------------------------------------

bool ComPag::EseguiPulsante(const QString &chiave)
{
    if (!m_cliente)
        throw ErroreVb::OggettoNonImpostato();
    const auto e = [&chiave](const char *k) { return UgualeTesto(chiave, QString::fromUtf8(k)); };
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
        if (!ApriLista || oiFlagOpe() == 2 || !MuoviRecord(AllaRicerca))
            return false;
        ApriLista(*this, Condizioni());
        return true;
    }
    if (e("Duplica"))
        return oiFlagOpe() == 1 && Nuovo(true);
    if (e("Chiudi"))
        return m_finestra && m_finestra->close();
    if (e("Menu"))
        return m_finestra && QMetaObject::invokeMethod(m_finestra, "MenuFrm", Qt::DirectConnection);
    return UgualeTesto(chiave, QStringLiteral("Dettaglio"));
}

bool ComPag::Cerca()
{
    QVariantList dati{CodiceStatoPagina(), false, 0};
    if (!Prima(OpRicerca, dati))
        return false;
    bool esito = false;
    if (oiInserisci == 1) {
        oiInserisci = 0;
        esito = Nuovo(false);
    } else {
        for (CampoPagina *c : std::as_const(m_ordine)) {
            QString errore;
            if (!TestoCampo(*c).trimmed().isEmpty() && !Valori(*c, &errore)) {
                ColoriVb::impostaSfondo(c->ogControllo, olColErrore);
                Chiedi(errore, {QStringLiteral("&Ok")});
                Fuoco(c->ogControllo);
                return false;
            }
        }
        if (const auto chiave = ChiaveDigitata()) {
            esito = Mostra(*chiave, 0);
            if (!esito)
                Chiedi(kNonTrovato + QStringLiteral("\r\n") + osMsgInserisci.trimmed(), {QStringLiteral("&Ok")});
        } else if (ApriLista) {
            ApriLista(*this, Condizioni());
            esito = true;
        } else {
            QVariantList valori;
            const QString condizioni = SqlCondizioni(Condizioni(), valori);
            esito = TrovaEMostra(condizioni, valori, Ordine(false), 0);
            if (!esito)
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
    if (oiFlagOpe() != 0 && !Abbandona())
        return false;
    QVariantList dati{CodiceStatoPagina(), false, 0};
    if (!Prima(OpLista, dati))
        return false;
    if (Mostra(chiave, OpLista))
        return true;
    Chiedi(kNonTrovato, {QStringLiteral("&Ok")});
    return false;
}

bool ComPag::Nuovo(bool copia)
{
    if (oiAbilRW() == 0) {
        Chiedi(QStringLiteral("Inserimento non consentito: la maschera è in sola lettura"), {QStringLiteral("&Ok")});
        return false;
    }
    QVariantList dati{StatoNuovo, true, 0};
    if (!Prima(OpNuovo, dati))
        return false;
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
    PaginaVuota();
    ImpostaStato(0);
    Dopo(OpSvuotato, dati);
    Dopo(OpAnnulla, dati);
    Fuoco(ogPrimoCtlTest);
    return true;
}

bool ComPag::Abbandona()
{
    if (oiFlagOpe() == 0 || oiAbilRW() == 0 || CampiCambiati(true).isEmpty())
        return true;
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
    if (oiFlagOpe() == 1)
        partenza = ChiaveMostrata();
    else
        partenza = ChiaveDigitata();
    qsizetype i = 0;
    for (const CampoPagina *c : std::as_const(m_ordine)) {
        if (!c->chiave)
            continue;
        const auto v = Valori(*c);
        const bool fisso = c->oiKeyFisso == 2 && v && !TestoCampo(*c).trimmed().isEmpty();
        for (qsizetype k = 0; k < c->colonne.size(); ++k, ++i) {
            if (fisso) {
                condizioni << c->colonne.at(k) + QStringLiteral(" = ?");
                valori << Legabile(v->at(k));
            } else {
                colonneLibere << c->colonne.at(k);
                if (partenza)
                    base << partenza->value(i);
            }
        }
    }
    const bool avanti = destinazione == AlPrimo || destinazione == AlSuccessivo;
    if ((destinazione == AlPrecedente || destinazione == AlSuccessivo) && partenza && !colonneLibere.isEmpty()) {
        // After (or before) the starting key in key order.
        const QString verso = avanti ? QStringLiteral(">") : QStringLiteral("<");
        QStringList alternative;
        for (qsizetype j = 0; j < colonneLibere.size(); ++j) {
            QStringList parte;
            for (qsizetype u = 0; u < j; ++u) {
                parte << colonneLibere.at(u) + QStringLiteral(" = ?");
                valori << Legabile(base.at(u));
            }
            parte << colonneLibere.at(j) + u' ' + verso + QStringLiteral(" ?");
            valori << Legabile(base.at(j));
            alternative << u'(' + parte.join(QStringLiteral(" AND ")) + u')';
        }
        condizioni << u'(' + alternative.join(QStringLiteral(" OR ")) + u')';
    }
    const QString dove = condizioni.isEmpty() ? QStringLiteral("1 = 1") : condizioni.join(QStringLiteral(" AND "));
    const bool trovato = TrovaEMostra(dove, valori, Ordine(!avanti), OpSpostamento);
    if (!trovato) {
        const bool inMezzo = (destinazione == AlPrecedente || destinazione == AlSuccessivo) && partenza;
        Chiedi(!inMezzo ? kNonTrovato : avanti ? QStringLiteral("Fine archivio") : QStringLiteral("Inizio archivio"),
               {QStringLiteral("&Ok")});
    }
    return trovato;
}

bool ComPag::Controlla()
{
    for (CampoPagina *c : std::as_const(m_ordine)) {
        QString errore;
        const QString nome = c->osDescrizione.isEmpty() ? c->osCampo : c->osDescrizione;
        if (!Valori(*c, &errore))
            ColoriVb::impostaSfondo(c->ogControllo, olColErrore);
        else if (ColoriVb::sfondo(c->ogControllo) == olColErrore)
            errore = QStringLiteral("Campo errato (%1)").arg(nome);
        else if (c->obbligatorio && TestoCampo(*c).trimmed().isEmpty())
            errore = QStringLiteral("Campo obbligatorio: %1").arg(nome);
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
    if (stato == 1) {
        for (CampoPagina *c : std::as_const(m_ordine)) {
            if (c->chiave && Normalizzato(*c, TestoCampo(*c)) != m_originali.value(c)) {
                Chiedi(QStringLiteral("La chiave del dato mostrato è stata modificata: premere Ricerca per cercarla"),
                       {QStringLiteral("&Ok")});
                return false;
            }
        }
    }
    if (!Controlla())
        return false;
    QVariantList dati{stato, false, 0, QString()};
    if (!Prima(OpSalva, dati))
        return false;

    const QStringList gestiti = osErrGestiti.split(u',', Qt::SkipEmptyParts);
    QVariantList chiave;
    for (;;) {
        std::optional<ErroreVb> errore;
        bool scritto = false;
        try {
            UnitaDiLavoro unita(*m_db, m_conn);
            QStringList colonne;
            QVariantList valori;
            QVariantList valoriChiave;
            for (const CampoPagina *c : std::as_const(m_ordine)) {
                // A hook may have written the fields again (the retry's number).
                QString testo;
                const auto letti = Valori(*c, &testo);
                if (!letti)
                    throw ErroreVb(ErroreVb::TipoNonCorrispondente, testo);
                const QVariantList &v = *letti;
                for (qsizetype k = 0; k < c->colonne.size(); ++k) {
                    // An empty date is the empty date of the suite.
                    QVariant valore = c->tipo == TipoColonna::Data && v.at(k).isNull() ? QVariant(UtilGen::DataVuota())
                                                                                       : v.at(k);
                    if (c->chiave)
                        valoriChiave << valore;
                    if (stato == 1 && c->chiave)
                        continue;
                    colonne << c->colonne.at(k);
                    valori << Legabile(valore);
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
                chiave = valoriChiave;
            } else {
                chiave = ChiaveMostrata();
                QStringList assegna;
                for (const QString &col : std::as_const(colonne))
                    assegna << col + QStringLiteral(" = ?");
                const QString dove = SqlChiave(valori, chiave);
                m_db->Esegui(m_conn,
                             QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(osTabella, assegna.join(QStringLiteral(", ")), dove),
                             valori);
                if (m_db->RecordsAffected(m_conn) < 1)
                    throw ErroreVb(3021, QStringLiteral("Il dato non esiste più: è stato cancellato da un altro utente"));
            }
            scritto = true;
            if (Abilitata(OpSalva)) {
                QVariant risposta;
                QVariantList esito{stato, false, 0, QString()};
                m_cliente->PersPagDop(OpSalva, risposta, esito);
            }
            unita.Conferma();
        } catch (const ErroreVb &e) {
            errore = e;
        }
        if (!errore)
            break;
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
    if (!Mostra(chiave, 0))
        Chiedi(kNonTrovato, {QStringLiteral("&Ok")});
    return true;
}

bool ComPag::Cancella()
{
    if (oiFlagOpe() != 1 || oiAbilRW() == 0)
        return false;
    if (Chiedi(QStringLiteral("Confermi la cancellazione del dato?"), {kSi, kNo}, 2) != 1)
        return false;
    try {
        UnitaDiLavoro unita(*m_db, m_conn);
        QVariantList dati{CodiceStatoPagina(), false, 0};
        if (Abilitata(OpCancella)) {
            QVariant risposta;
            m_cliente->PersPagPri(OpCancella, risposta, dati);
            if (risposta.toInt() == RispostaNonProcedere)
                return false;
        }
        QVariantList valori;
        const QString dove = SqlChiave(valori, ChiaveMostrata());
        m_db->Esegui(m_conn, QStringLiteral("DELETE FROM %1 WHERE %2").arg(osTabella, dove), valori);
        if (Abilitata(OpCancella)) {
            QVariant risposta;
            m_cliente->PersPagDop(OpCancella, risposta, dati);
        }
        unita.Conferma();
    } catch (const ErroreVb &e) {
        MostraErrore(e);
        return false;
    }
    AvviaRicerca();
    return true;
}
