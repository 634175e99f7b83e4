/*
 * Builds the loading window and keeps at most one of it in a guarded pointer. CaricaFrmConn
 * creates it and registers it with Forms on its first call. FrmConn only returns it, and that is
 * null before loading or after unloading. ScaricaFrmConn unregisters it and clears the pointer.
 * Every label starts hidden, so until MostraVersione fills and reveals the version labels from the
 * menu variables the window shows only the database name.
 */
#include "FrmConn.h"

#include "Configurazione.h"
#include "Forms.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

namespace {

// A QPointer, so it also reads null once the window is deleted elsewhere; CaricaFrmConn then
// builds a new one on its next call.
QPointer<frmConn> s_conn;

} // namespace

frmConn::frmConn()
    : txtNomeDb(new QLineEdit(this)), imgLogo(new QLabel(this)), labTitolo(new QLabel(this)),
      labVersione(new QLabel(this)), LabDataVer(new QLabel(this)), imgOracle(new QLabel(this)),
      imgAccess(new QLabel(this))
{
    setObjectName(QStringLiteral("frmConn"));
    setWindowTitle(QStringLiteral("Connessione al database"));
    txtNomeDb->setObjectName(QStringLiteral("txtNomeDb"));
    txtNomeDb->setReadOnly(true);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    labTitolo->setObjectName(QStringLiteral("labTitolo"));
    labTitolo->setText(QStringLiteral("Vitral - Tessera Sanitaria"));
    labVersione->setObjectName(QStringLiteral("labVersione"));
    LabDataVer->setObjectName(QStringLiteral("LabDataVer"));
    imgOracle->setObjectName(QStringLiteral("imgOracle"));
    imgAccess->setObjectName(QStringLiteral("imgAccess"));
    // All six start hidden: MostraVersione later shows the title, version, date and logo, and
    // shows imgAccess only on request.
    for (QLabel *l : {imgLogo, labTitolo, labVersione, LabDataVer, imgOracle, imgAccess}) {
        l->setTextFormat(Qt::PlainText); // the version comes from the menu program
        l->hide();
    }
    // The logo spans the three text rows on the left, the two images sit in the right column, and
    // the database name runs across all three columns below.
    auto *g = new QGridLayout(this);
    g->addWidget(imgLogo, 0, 0, 3, 1);
    g->addWidget(labTitolo, 0, 1);
    g->addWidget(labVersione, 1, 1);
    g->addWidget(LabDataVer, 2, 1);
    g->addWidget(imgOracle, 0, 2);
    g->addWidget(imgAccess, 1, 2);
    g->addWidget(txtNomeDb, 3, 0, 1, 3);
    resize(420, 140);
}

void frmConn::showEvent(QShowEvent *evento)
{
    // Recentred on each show rather than once in the constructor, so the size in force at that
    // moment is the one centred; with no primary screen the window keeps its position.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
    QWidget::showEvent(evento);
}

frmConn *CaricaFrmConn()
{
    if (!s_conn) {
        s_conn = new frmConn;
        Forms::Carica(s_conn.data());
    }
    return s_conn.data();
}

frmConn *FrmConn()
{
    return s_conn.data();
}

void ScaricaFrmConn()
{
    if (s_conn)
        Forms::Scarica(s_conn.data());
    // Cleared whether or not Forms::Scarica deleted the window, so FrmConn reads null after this
    // and a later CaricaFrmConn builds a new one.
    s_conn = nullptr;
}

void MostraVersione(bool carica, bool accesso)
{
    if (carica)
        CaricaFrmConn();
    frmConn *f = FrmConn();
    // Without carica and with no window loaded, nothing is created or shown.
    if (!f)
        return;
    f->labVersione->setText(QStringLiteral("Versione ") + LeggiVarMenu(QStringLiteral("Versione")));
    f->LabDataVer->setText(QStringLiteral("del ") + LeggiVarMenu(QStringLiteral("DataVersione")));
    for (QLabel *l : {f->labTitolo, f->labVersione, f->LabDataVer, f->imgLogo})
        l->setVisible(true);
    f->imgAccess->setVisible(accesso);
}

QString LeggiOSPlatform()
{
    return LeggiVarMenu(QStringLiteral("OSPlatform"));
}
