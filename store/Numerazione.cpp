#include "Numerazione.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "NumeriDiAttesa.h"
#include "UnitaDiLavoro.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace {

// Table and column names are the program's own; anything else would be
// pasted into the statement.
const QString &nomeSql(const QString &nome)
{
    if (!goUtil.NomeSqlValido(nome))
        throw ErroreVb(ErroreVb::ChiamataOdbcFallita, QStringLiteral("Nome non valido: ") + nome);
    return nome;
}

} // namespace

long NumerazioneDocumenti::RicNuovoNum(int anno, const QString &tabella, const QString &campoNum) const
{
    GestoreRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, {},
                              QStringLiteral("SELECT MAX(%1) AS Ultimo FROM %2 WHERE Anno = ?")
                                  .arg(nomeSql(campoNum), nomeSql(tabella)),
                              false, GestoreRecordset::Snapshot, {anno});
    // MAX over a year without rows is Null: the year starts at 1. So it
    // does when another program left only numbers below 1: a new document
    // is never numbered 0 or below.
    const long ultimo = rs.CampoNullo(h, QStringLiteral("Ultimo")) ? 0 : long(rs.LeggiIntero(h, QStringLiteral("Ultimo")));
    rs.Chiudi(h);
    return std::max(ultimo, 0L) + 1;
}

long NumerazioneDocumenti::RicUltNum(const QString &testoAnno, QLineEdit *campoNumero) const
{
    Decimale valore;
    if (!goUtil.NumeroScritto(testoAnno, valore))
        throw ErroreVb(ErroreVb::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"));
    const long long anno = goUtil.Arrotonda(valore, QStringLiteral("A")).intero();
    if (anno < -32768 || anno > 32767)
        throw ErroreVb(ErroreVb::Overflow, QStringLiteral("Overflow"));
    const long numero = RicNuovoNum(int(anno), QStringLiteral("VitralTest"), QStringLiteral("NumRif"));
    // The page would refuse the number only at the save, in a key field the
    // operator can no longer change.
    if (numero > MassimoNumero)
        throw ErroreVb(ErroreVb::Overflow, MessaggioOltreMassimo());
    if (campoNumero)
        campoNumero->setText(QString::number(numero));
    return numero;
}

RitentaInserimento::RitentaInserimento(const NumerazioneDocumenti &numerazione, Pausa pausa)
    : m_numerazione(numerazione), m_pausa(std::move(pausa))
{
    if (!m_pausa)
        m_pausa = [](int ms) { QThread::msleep(ulong(ms)); };
}

int RitentaInserimento::LimitePausa(int tentativo)
{
    return 2 << std::clamp(tentativo - 2, 0, 5);
}

RitentaInserimento::Esito RitentaInserimento::InserimentoFallito(long errore, const QString &testoAnno,
                                                               QLineEdit *campoNumero)
{
    if (errore != ErroreVb::ChiaveDuplicata)
        return Errore;
    if (m_contatore >= MassimoTentativi)
        return Impossibile;
    ++m_contatore;
    m_pausa(1 + int(QRandomGenerator::global()->bounded(LimitePausa(m_contatore))));
    m_numerazione.RicUltNum(testoAnno, campoNumero);
    return Riprova;
}

long long NumerazioneRighe::NuovoNumero(const QVariant &anno, const QVariant &numRif) const
{
    // MAX over a document without lines is Null: the document starts at 1.
    // The one is added here: on PostgreSQL the largest number plus one
    // overflows inside the statement.
    GestoreRecordset rs;
    const QString h = rs.Apri(m_db, m_conn, {},
                              QStringLiteral("SELECT MAX(RigDet) AS Ultimo FROM VitralDett WHERE Anno = ? AND NumRif = ?"),
                              false, GestoreRecordset::Snapshot, {anno, numRif});
    const long long ultimo = rs.CampoNullo(h, QStringLiteral("Ultimo")) ? 0 : rs.LeggiIntero(h, QStringLiteral("Ultimo"));
    rs.Chiudi(h);
    // Nor is a new line numbered 0 or below.
    return std::max(ultimo, 0LL) + 1;
}

void NumerazioneRighe::Rinumera(GestoreRecordset &rs, const QString &h, const QString &campo, long inizio) const
{
    QList<long long> numeri;
    for (rs.MuoviPrimo(h); !rs.FineDati(h); rs.MuoviSucc(h))
        numeri << rs.LeggiIntero(h, campo);
    // The rows whose number changes wait at numbers no row holds and none is
    // to take.
    qsizetype cambiati = 0;
    for (qsizetype i = 0; i < numeri.size(); ++i)
        cambiati += numeri.at(i) != inizio + i;
    const QSet<long long> presi(numeri.cbegin(), numeri.cend());
    const QList<long long> attesa = NumeriDiAttesa(cambiati, [&](long long n) {
        return presi.contains(n) || (n >= inizio && n < inizio + numeri.size());
    });
    const auto scrivi = [&](auto valore) {
        long long i = 0;
        for (rs.MuoviPrimo(h); !rs.FineDati(h); rs.MuoviSucc(h), ++i) {
            if (numeri.at(i) == inizio + i)
                continue;
            rs.Modifica(h);
            rs.ScriviCampo(h, campo, valore(i));
            rs.Aggiorna(h);
        }
    };
    UnitaDiLavoro unita(m_db, m_conn);
    qsizetype atteso = 0;
    scrivi([&](long long) { return attesa.at(atteso++); });
    scrivi([inizio](long long i) { return inizio + i; });
    unita.Conferma();
}
