/*
 * Keeps a visible choice control and its hidden code box in step in both directions. A choice by
 * the operator reaches the box through ScriviCodice; AggiornaScelta sets the control from the box
 * with m_aggiornando raised, so the signals that setting fires write nothing back. Each tie is a
 * child of its box, so it goes with the box and AggNonText finds it among the window's
 * descendants. CheckTreStati supplies the three-state check box the check-box tie uses.
 */
#include "SceltaCodice.h"

#include "Globali.h"
#include "Testo.h"
#include "UtilForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>

CheckTreStati::CheckTreStati(const QString &testo, QWidget *parent) : QCheckBox(testo, parent)
{
    setTristate(true);
}

void CheckTreStati::nextCheckState()
{
    // Grey and cleared both become ticked; only a ticked box becomes cleared, so a click never
    // yields grey.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckTreStati::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Delete) {
        // The key is consumed, so QCheckBox never sees Delete.
        setCheckState(Qt::PartiallyChecked);
        evento->accept();
        return;
    }
    QCheckBox::keyPressEvent(evento);
}

void CheckTreStati::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::RightButton) {
        // Handled on the press; the right button never reaches QCheckBox.
        setCheckState(Qt::PartiallyChecked);
        evento->accept();
        return;
    }
    QCheckBox::mousePressEvent(evento);
}

namespace {

// The text a combo shows with no item chosen. Qt chooses the first item when
// that text is cleared with none chosen; the choice stays as it was.
void NomeAssente(QComboBox *combo, const QString &testo)
{
    // Returning here avoids the index restore when nothing changes.
    if (combo->placeholderText() == testo)
        return;
    const int scelta = combo->currentIndex();
    // Blocks currentIndexChanged while the placeholder changes, so the tie's handler writes no
    // code.
    const QSignalBlocker blocco(combo);
    combo->setPlaceholderText(testo);
    combo->setCurrentIndex(scelta);
}

} // namespace

SceltaCodice::SceltaCodice(QLineEdit *codice) : QObject(codice), m_codice(codice)
{
    codice->hide();
    // The operator can reach the code only through the visible control.
    codice->setFocusPolicy(Qt::NoFocus);
}

SceltaCodice *SceltaCodice::Combo(QLineEdit *codice, QComboBox *combo)
{
    auto *s = new SceltaCodice(codice);
    s->m_combo = combo;
    // Writes the chosen item's code into the box, unless AggiornaScelta is the one changing the
    // index.
    connect(combo, &QComboBox::currentIndexChanged, s,
            [s] { s->ScriviCodice(goUtil.CodiceSelezionato(s->m_combo)); });
    // A code named as absent is no longer the box's once the box changes.
    connect(codice, &QLineEdit::textChanged, s, [s] {
        // Only a box change from outside AggiornaScelta drops the absent-code name.
        if (!s->m_aggiornando)
            NomeAssente(s->m_combo, {});
    });
    // The visible control starts from the code already in the box.
    s->AggiornaScelta();
    return s;
}

SceltaCodice *SceltaCodice::Opzioni(QLineEdit *codice, const QList<QPair<QRadioButton *, QString>> &opzioni,
                                    int predefinita)
{
    auto *s = new SceltaCodice(codice);
    s->m_opzioni = opzioni;
    s->m_predefinita = predefinita;
    for (const auto &o : opzioni) {
        const QString valore = o.second;
        connect(o.first, &QRadioButton::toggled, s, [s, valore](bool scelta) {
            // Switching options also emits toggled(false) from the one turning off; only the one
            // turning on writes its code.
            if (scelta)
                s->ScriviCodice(valore);
        });
    }
    s->AggiornaScelta();
    return s;
}

SceltaCodice *SceltaCodice::Spunta(QLineEdit *codice, QCheckBox *spunta)
{
    auto *s = new SceltaCodice(codice);
    s->m_spunta = spunta;
    // Forced so that an empty or unknown code can show as grey even on a plain QCheckBox.
    spunta->setTristate(true);
    connect(spunta, &QCheckBox::stateChanged, s,
            [s](int stato) { s->ScriviCodice(CodiceSpunta(Qt::CheckState(stato))); });
    s->AggiornaScelta();
    return s;
}

QString SceltaCodice::CodiceSpunta(Qt::CheckState stato)
{
    switch (stato) {
    case Qt::Checked: return QStringLiteral("S");
    case Qt::Unchecked: return QStringLiteral("N");
    // Grey, or any other state, writes an empty code.
    default: return {};
    }
}

Qt::CheckState SceltaCodice::StatoSpunta(const QString &codice)
{
    if (UgualeTesto(codice, QStringLiteral("S")))
        return Qt::Checked;
    if (UgualeTesto(codice, QStringLiteral("N")))
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void SceltaCodice::ScriviCodice(const QString &codice)
{
    if (!m_aggiornando)
        m_codice->setText(codice);
}

void SceltaCodice::AggiornaScelta()
{
    m_aggiornando = true;
    const QString codice = m_codice->text().trimmed();
    if (m_combo) {
        // Cleared first, so an unknown code leaves nothing chosen rather than the previous item.
        m_combo->setCurrentIndex(-1);
        if (!codice.isEmpty())
            goUtil.SelezionaCodice(m_combo, codice);
        // A code the list does not hold (gone from the firm's table) stays
        // in the box; the combo names it rather than look empty.
        NomeAssente(m_combo, m_combo->currentIndex() < 0 && !codice.isEmpty()
                                 ? codice + QStringLiteral(": codice non presente nell'elenco")
                                 : QString());
    } else if (m_spunta) {
        m_spunta->setCheckState(StatoSpunta(codice));
    } else {
        int scelta = m_predefinita;
        // Without a break, the last option whose code matches wins.
        for (int i = 0; i < m_opzioni.size(); ++i)
            if (UgualeTesto(m_opzioni.at(i).second, codice))
                scelta = i;
        // A default of -1, or any index outside the list, clears every option.
        if (scelta >= 0 && scelta < m_opzioni.size()) {
            m_opzioni.at(scelta).first->setChecked(true);
        } else {
            QList<QAbstractButton *> tutte;
            for (const auto &o : std::as_const(m_opzioni))
                tutte << o.first;
            AzzeraOpzioni(tutte);
        }
    }
    m_aggiornando = false;
}

void AggNonText(QWidget *finestra)
{
    if (!finestra)
        return;
    // Finds each tie at any depth under the window, through its hidden box.
    for (SceltaCodice *s : finestra->findChildren<SceltaCodice *>())
        s->AggiornaScelta();
}
