// The program with the toolkit's test window, for the tests driven by the
// stand-in menu host. With the secondary key "ctrl" the window, once shown,
// presses Ctrl+X (its text selected) and Ctrl+Shift+X in its first field,
// tells the menu host
// what the field then holds (menu variables "testo" and "testo2") and
// closes.
#include "ComandiMenu.h"
#include "FinestraToolkit.h"
#include "ModuloPrg.h"
#include "ProtocolloForm.h"
#include "ProvaToolkit.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class FinestraTastiMenu : public FinestraToolkit
{
public:
    FinestraTastiMenu() { setAttribute(Qt::WA_DeleteOnClose); }

protected:
    void showEvent(QShowEvent *evento) override
    {
        FinestraToolkit::showEvent(evento);
        if (osKeySec == QLatin1String("ctrl") && !m_avviata) {
            m_avviata = true;
            QTimer::singleShot(0, this, &FinestraTastiMenu::Prova);
        }
    }
    void closeEvent(QCloseEvent *evento) override
    {
        evento->accept();
        if (oiLoadOk() == 1)
            ChiusuraForm(this, true);
    }

private:
    void Prova()
    {
        QLineEdit *campo = txt(1);
        if (Fuoco(campo)) {
            campo->setText(QStringLiteral("abc"));
            campo->selectAll();
            QTest::keyClick(campo, Qt::Key_X, Qt::ControlModifier);
            Menu().ScriviVar(QStringLiteral("testo"), campo->text());
            QTest::keyClick(campo, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
            Menu().ScriviVar(QStringLiteral("testo2"), campo->text());
        }
        close();
    }
    bool m_avviata = false;
};

} // namespace

int main(int argc, char *argv[])
{
    return EseguiProgramma(argc, argv, [] {
        RegistraFinestraPrg(QStringLiteral("frmProvaToolkit"), [] { return new FinestraTastiMenu; });
    });
}
