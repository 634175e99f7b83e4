#include "NordaAiuto.h"

#include "DatiComuni.h"
#include "Forms.h"
#include "MenuClient.h"

frmAiuto::frmAiuto(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAiuto"));
    setWindowTitle(QStringLiteral("Aiuto"));
}

void frmAiuto::ChiudiAiuto()
{
    Forms::Scarica(this);
}

NordaAiuto::~NordaAiuto()
{
    if (m_form)
        Forms::Scarica(m_form.data());
}

frmAiuto *NordaAiuto::FormAiuto()
{
    if (!m_form) {
        m_form = new frmAiuto;
        Forms::Carica(m_form.data());
    }
    return m_form.data();
}

void NordaAiuto::Inizializza(QWidget *&principale, MenuClient *menu, DatiComuni *&datiComuni, GestoreDb *db,
                             const QString &connDb, const QString &dbDitta, long coloreNormale, long coloreErrore,
                             const QString &siglaPrg, const QString &formatoData)
{
    m_principale = principale;
    m_menu = menu;
    m_dati = datiComuni;
    m_db = db;
    m_connDb = connDb;
    m_dbDitta = dbDitta;
    m_coloreNormale = coloreNormale;
    m_coloreErrore = coloreErrore;
    m_sigla = siglaPrg;
    m_formatoData = formatoData;
    principale = m_principale.data();
    datiComuni = m_dati.data();
}

void NordaAiuto::ImpostaPar(const QString &nome, int, const QVariant &valore)
{
    m_parametri.insert(nome.toLower(), valore);
}
