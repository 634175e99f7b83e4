#include "Numerazione.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "Globali.h"

#include <QLineEdit>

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
    // MAX over a year without rows is Null: the year starts at 1.
    const long ultimo = rs.CampoNullo(h, QStringLiteral("Ultimo")) ? 0 : long(rs.LeggiIntero(h, QStringLiteral("Ultimo")));
    rs.Chiudi(h);
    return ultimo + 1;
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
    if (campoNumero)
        campoNumero->setText(QString::number(numero));
    return numero;
}

RitentaInserimento::Esito RitentaInserimento::InserimentoFallito(long errore, const QString &testoAnno,
                                                               QLineEdit *campoNumero)
{
    if (errore != ErroreVb::ChiaveDuplicata)
        return Errore;
    if (m_contatore >= MassimoTentativi)
        return Impossibile;
    ++m_contatore;
    m_numerazione.RicUltNum(testoAnno, campoNumero);
    return Riprova;
}
