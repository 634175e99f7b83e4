#include "ListaAiuto.h"

#include "TabelleAiuto.h"
#include "Testo.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kTwipPerPixel = 15;

} // namespace

ListaAiuto::ListaAiuto(QObject *parent) : ImpostazioniAiuto(parent), m_griglia(new ImpostazioniAiuto(this)) {}

frmListaAiuto::frmListaAiuto(const QString &titolo, const QStringList &colonne, const QList<RigaAiuto> &righe,
                             bool perDescrizione, QWidget *parent)
    : QDialog(parent), m_colonne(colonne), m_righe(righe), m_perDescrizione(perDescrizione)
{
    setObjectName(QStringLiteral("frmListaAiuto"));
    setWindowTitle(titolo);
    auto *layout = new QVBoxLayout(this);
    txtCerca = new QLineEdit(this);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    layout->addWidget(txtCerca);

    dbgLista = new QTableWidget(int(righe.size()), int(colonne.size()), this);
    dbgLista->setObjectName(QStringLiteral("dbgLista"));
    dbgLista->setHorizontalHeaderLabels(colonne);
    dbgLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLista->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on to Ok and Annulla; the arrows choose the row.
    dbgLista->setTabKeyNavigation(false);
    dbgLista->verticalHeader()->hide();
    for (int r = 0; r < righe.size(); ++r) {
        const RigaAiuto &riga = righe.at(r);
        for (int c = 0; c < colonne.size(); ++c) {
            QString testo;
            if (c == 0)
                testo = riga.codice;
            else if (c == 1)
                testo = riga.descrizione;
            else
                testo = riga.colonne.value(colonne.at(c).toLower()).toString();
            dbgLista->setItem(r, c, new QTableWidgetItem(testo));
        }
    }
    dbgLista->resizeColumnsToContents();
    layout->addWidget(dbgLista);

    auto *pulsanti = new QHBoxLayout;
    ComOk = new QPushButton(QStringLiteral("&Ok"), this);
    ComOk->setObjectName(QStringLiteral("ComOk"));
    ComAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    ComAnnulla->setObjectName(QStringLiteral("ComAnnulla"));
    pulsanti->addStretch();
    pulsanti->addWidget(ComOk);
    pulsanti->addWidget(ComAnnulla);
    layout->addLayout(pulsanti);
    resize(600, 400);

    connect(txtCerca, &QLineEdit::textChanged, this, &frmListaAiuto::Filtra);
    connect(txtCerca, &QLineEdit::returnPressed, this, &frmListaAiuto::Scegli);
    connect(dbgLista, &QTableWidget::cellDoubleClicked, this, &frmListaAiuto::Scegli);
    connect(dbgLista, &QTableWidget::currentCellChanged, this, &frmListaAiuto::AggiornaImmagine);
    connect(ComOk, &QPushButton::clicked, this, &frmListaAiuto::Scegli);
    connect(ComAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    ComOk->setDefault(true);
}

bool frmListaAiuto::Filtra(const QString &testo)
{
    const QString chiave = m_perDescrizione ? testo.trimmed() : TabellaAiuto::ChiaveRicerca(testo);
    // The key leaves out blanks and "-", so "A1" also shows "A-1": the row
    // spelt as typed is the current one, the one Enter chooses.
    const QString digitato = m_perDescrizione ? QString() : testo.trimmed();
    int prima = -1;
    int uguale = -1;
    // Each row hidden with updates on makes the grid place every row again:
    // a search over a long list would hold the window for seconds a key.
    dbgLista->setUpdatesEnabled(false);
    for (int r = 0; r < m_righe.size(); ++r) {
        const RigaAiuto &riga = m_righe.at(r);
        const bool visibile = m_perDescrizione ? riga.descrizione.contains(chiave, Qt::CaseInsensitive)
                                               : TabellaAiuto::ChiaveRicerca(riga.codice).startsWith(chiave);
        dbgLista->setRowHidden(r, !visibile);
        if (visibile && prima < 0)
            prima = r;
        if (visibile && uguale < 0 && !digitato.isEmpty() && UgualeTesto(riga.codice.trimmed(), digitato))
            uguale = r;
    }
    dbgLista->setUpdatesEnabled(true);
    if (prima >= 0)
        dbgLista->setCurrentCell(uguale >= 0 ? uguale : prima, 0);
    return prima >= 0;
}

QString frmListaAiuto::ColonnaScelta() const
{
    const int c = dbgLista->currentColumn();
    return c >= 0 && c < m_colonne.size() ? m_colonne.at(c) : QString();
}

QString frmListaAiuto::TestoScelto() const
{
    const QTableWidgetItem *i = dbgLista->currentItem();
    return i ? i->text() : QString();
}

void frmListaAiuto::Scegli()
{
    const int r = dbgLista->currentRow();
    if (r < 0 || dbgLista->isRowHidden(r))
        return;
    m_scelta = r;
    accept();
}

void frmListaAiuto::MostraImmagini(const ImmaginiAiuto &immagini)
{
    m_immagini = immagini;
    if (!immagini.mostra || immagini.colonna.isEmpty())
        return;
    imgRiga = new QLabel(this);
    imgRiga->setObjectName(QStringLiteral("imgRiga"));
    imgRiga->setAlignment(Qt::AlignCenter);
    const int spazio = qMax(1, immagini.spazio / kTwipPerPixel);
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    const bool sopraSotto = immagini.lato == QLatin1String("A") || immagini.lato == QLatin1String("B");
    if (sopraSotto) {
        imgRiga->setFixedHeight(spazio);
        if (immagini.rapporto > 0)
            imgRiga->setFixedWidth(int(spazio / immagini.rapporto));
        layout->insertWidget(immagini.lato == QLatin1String("A") ? 0 : 2, imgRiga);
    } else {
        imgRiga->setFixedWidth(spazio);
        if (immagini.rapporto > 0)
            imgRiga->setFixedHeight(int(spazio * immagini.rapporto));
        auto *riga = new QHBoxLayout;
        layout->removeWidget(dbgLista);
        if (immagini.lato == QLatin1String("S")) {
            riga->addWidget(imgRiga);
            riga->addWidget(dbgLista);
        } else {
            riga->addWidget(dbgLista);
            riga->addWidget(imgRiga);
        }
        layout->insertLayout(1, riga);
    }
    AggiornaImmagine();
}

void frmListaAiuto::AggiornaImmagine()
{
    if (!imgRiga)
        return;
    const int r = dbgLista->currentRow();
    const QString file = r >= 0 && r < m_righe.size()
                             ? m_righe.at(r).colonne.value(m_immagini.colonna.toLower()).toString().trimmed()
                             : QString();
    QPixmap immagine;
    // Only a plain file: reading a named pipe or a device named in the table
    // would hold the window, and a folder holds no image.
    const QFileInfo percorso(QDir(m_immagini.cartella).filePath(file));
    if (!file.isEmpty() && percorso.isFile() && percorso.isReadable())
        immagine.load(percorso.filePath());
    if (!immagine.isNull() && !m_immagini.dimReali)
        immagine = immagine.scaled(imgRiga->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgRiga->setPixmap(immagine);
}
