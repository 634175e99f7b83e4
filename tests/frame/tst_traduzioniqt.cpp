// Qt's own dialogs in Italian once the program has loaded Qt's translation:
// the save-as dialog of "Cambia" is the one an operator meets.
#include "TraduzioniQt.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TstTraduzioniQt : public QObject
{
    Q_OBJECT

    struct Testi
    {
        QString cercaIn;
        QString salva;
        QString annulla;
    };

    static Testi testiDialogo()
    {
        QFileDialog d(nullptr, QStringLiteral("Nome del file"));
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptSave);
        const auto *pulsanti = d.findChild<QDialogButtonBox *>();
        const QPushButton *salva = pulsanti ? qobject_cast<QPushButton *>(pulsanti->buttons().value(0)) : nullptr;
        const QPushButton *annulla = pulsanti ? pulsanti->button(QDialogButtonBox::Cancel) : nullptr;
        const auto *cerca = d.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        return {cerca ? cerca->text() : QString(), salva ? salva->text() : QString(),
                annulla ? annulla->text() : QString()};
    }

private slots:
    void dialogoSalvaInItaliano()
    {
        const Testi prima = testiDialogo();
        QCOMPARE(prima.cercaIn, QStringLiteral("Look in:"));
        QVERIFY(CaricaTraduzioniQt());
        const Testi dopo = testiDialogo();
        QCOMPARE(dopo.cercaIn, QStringLiteral("Cerca in:"));
        QVERIFY2(dopo.salva.contains(QStringLiteral("Salva")), qPrintable(dopo.salva));
        QVERIFY2(dopo.annulla.contains(QStringLiteral("Annulla")), qPrintable(dopo.annulla));
    }
};

QTEST_MAIN(TstTraduzioniQt)
#include "tst_traduzioniqt.moc"
