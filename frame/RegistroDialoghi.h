#pragma once
// Test mode of the program's dialogs. When active, no message or input box
// is shown: each records what it would have shown and returns the next
// scripted answer (or its default), so that no test ever blocks.

#include <QList>
#include <QString>
#include <QStringList>

struct DialogoRegistrato
{
    QString tipo; // "sistema", "msgCom", "input"
    QString testo;
    QString titolo;
    QStringList pulsanti;
};

class RegistroDialoghi
{
public:
    static RegistroDialoghi &istanza();

    bool attivo() const { return m_attivo; }
    void attiva(bool si = true) { m_attivo = si; }
    void azzera();

    // Answers for the next dialogs, in order: a button number or an input text.
    void accoda(int pulsante) { m_pulsanti.append(pulsante); }
    void accodaTesto(const QString &testo) { m_testi.append(testo); }

    const QList<DialogoRegistrato> &dialoghi() const { return m_dialoghi; }
    QStringList testi() const;

    // Used by the dialogs themselves.
    int registra(const DialogoRegistrato &d, int predefinito);
    QString registraInput(const DialogoRegistrato &d, const QString &predefinito);

private:
    bool m_attivo = false;
    QList<DialogoRegistrato> m_dialoghi;
    QList<int> m_pulsanti;
    QStringList m_testi;
};
