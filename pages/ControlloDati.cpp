/*
 * Fills the model from an open result and keeps the record position. Each column's result name is
 * stored both as the header text and under Qt::UserRole, so NomeColonna and Colonna keep working
 * after a caption change.
 */
#include "ControlloDati.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "Testo.h"

void ControlloDati::Carica(GestoreRecordset &rs, const QString &h)
{
    const QStringList colonne = rs.NomiColonne(h);
    clear();
    setColumnCount(int(colonne.size()));
    for (int c = 0; c < colonne.size(); ++c) {
        setHeaderData(c, Qt::Horizontal, colonne.at(c));
        setHeaderData(c, Qt::Horizontal, colonne.at(c), Qt::UserRole);
    }
    // Walks the result from its first row to its end, leaving the result past its last row.
    for (rs.MuoviPrimo(h); !rs.FineDati(h); rs.MuoviSucc(h)) {
        QList<QStandardItem *> riga;
        for (const QString &c : colonne) {
            auto *cella = new QStandardItem;
            cella->setData(rs.LeggiCampo(h, c), Qt::DisplayRole);
            cella->setEditable(false);
            riga << cella;
        }
        appendRow(riga);
    }
    // The position starts on the first row, or -1 when the result has no rows.
    m_posizione = rowCount() > 0 ? 0 : -1;
}

QString ControlloDati::NomeColonna(int colonna) const
{
    const QVariant nome = headerData(colonna, Qt::Horizontal, Qt::UserRole);
    // A header without a UserRole name falls back to its caption.
    return nome.isValid() ? nome.toString() : headerData(colonna, Qt::Horizontal).toString();
}

int ControlloDati::Colonna(const QString &nome) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (UgualeTesto(NomeColonna(c), nome))
            return c;
    return -1;
}

void ControlloDati::setAbsolutePosition(int posizione)
{
    // Rejected before anything changes: on an empty model every position throws, and the position
    // and signal stay untouched.
    if (posizione < 0 || posizione >= rowCount())
        throw ErroreVb(3001, QStringLiteral("Argomento non valido."));
    m_posizione = posizione;
    emit Riposizionato(posizione);
}
