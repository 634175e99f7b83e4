#pragma once
// The print engine's options object: where and how a print is produced.
// The print-options dialog fills it and the engine reads it; it lives with
// the window that prints, so the choices stay for its next print.
//
// Targets (oiStaVid): 0 printer, 1 on-screen preview, 2 file, 3 fixed-length
// form (a file, or a raw job to a printer). File formats (oiFileForm):
// 0 "Compatibile Excel" (csv: ";" between fields, texts in double quotes,
// numbers without their display format), 1 "Testo" (the separator and
// qualifier chosen, numbers formatted unless obNumNoForm), 2 Excel (xlsx).
//
// Named options (ovOpzione), whose names ignore letter case: the integers
// "NumCassetto" and "NumTipoCarta" (tray and paper numbers, 0 none),
// "PaginaDa" and "PaginaA" (page range, 0 open), the flags "MostraNumPag"
// (page numbers, on unless False), "PdfAutomAbil" (the printer target
// writes the PDF file "PdfNomeFile" instead), "EmailInvia", the texts
// "StampanteDefOri", "PdfNomeFile", "EmailToTemp", "StampaDescPrg",
// "StampaCaption", the list "PdfAutomImpPar" and the e-mail data the
// e-mail preparation writes; any other name is kept as given.

#include "InvioEmail.h"
#include "Stampante.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>

class OpzioniStampa
{
public:
    enum Destinazione { SuStampante = 0, SuVideo = 1, SuFile = 2, SuFissa = 3 };
    enum Formato { FormatoCsv = 0, FormatoTesto = 1, FormatoExcel = 2 };
    // Type codes of ovOpzione: 12 the value as given, 8 as text.
    enum TipoOpzione { TipoVariant = 12, TipoTesto = 8 };

    explicit OpzioniStampa(QString sezione = {});

    // The INI section of this print's saved settings; the print object
    // that owns the print names it.
    const QString &osSezione() const { return m_sezione; }
    void ImpostaSezione(const QString &sezione) { m_sezione = sezione; }

    int oiStaVid = SuStampante;

    // File target.
    bool obForzaVert = false;
    int oiFileForm = FormatoCsv;
    QString osFileName;
    const QString &osPathDefault() const { return m_pathDefault; }
    void ImpostaPathDefault(const QString &cartella) { m_pathDefault = cartella; }
    QString osSepCampi = QStringLiteral(";");
    QString osDelimStr = QStringLiteral("\"");
    bool obNumNoForm = false;

    // True after the video target or its settings were chosen, false after
    // the file or fixed-form settings.
    void setObSceltaVideo(bool valore) { m_sceltaVideo = valore; }
    bool SceltaVideo() const { return m_sceltaVideo; }

    // Video target: zoom factor (0 counts as 1) and "Memorizza pagine" (1 on).
    float odFatt = 1;
    int obMemVid = 1;

    // Fixed-length form: the file, or with obFisStampante the printer (its
    // queue name or port) that gets a raw text job; blank lines at the top
    // and bottom of a page, columns per line and lines per page (0: no
    // limit); the texts that switch compressed print on and off, written
    // when obFisUtilComp (numbers separated by commas stand for the
    // character codes: "27,15").
    QString osFisFileName;
    bool obFisStampante = false;
    qint16 oiFisMrAlt = 0;
    qint16 oiFisMrBas = 0;
    qint16 oiFisColonne = 0;
    qint16 oiFisRighe = 0;
    QString osFisCodIniComp;
    QString osFisCodFinComp;
    bool obFisUtilComp = false;

    // Set by a double click on the target frame; the engine offers nothing
    // more with it.
    void setObModoEsteso(bool valore) { m_modoEsteso = valore; }
    bool ModoEsteso() const { return m_modoEsteso; }

    // The chosen printer (empty: the current printer) and its port.
    QString osNomeStampante;
    QString osNomePorta;

    // One line describing the current choice, for the given current printer;
    // the page range where it applies (printer and preview).
    QString DescrStampa(const Stampante &stampante) const;
    // "Compatibile Excel", "Testo", "Excel"; empty for another number.
    static QString DescrFormato(int formato);
    // Brings the file settings in line with the format: "Compatibile Excel"
    // takes ";" and the double quote, and numbers without their format.
    void AggiornaFormato();

    // A target barred for this print (0 to 3; others are never barred).
    bool obStaSuEsclusa(int destinazione) const;
    void setObStaSuEsclusa(int destinazione, bool esclusa);

    // Named options; tipo 8 reads and writes the value as text. A name
    // never written reads as an invalid (empty) value.
    QVariant ovOpzione(const QString &nome, int tipo = TipoVariant) const;
    void setOvOpzione(const QString &nome, int tipo, const QVariant &valore);

    // A named flag: true when set to something true; `predefinito` when
    // never written.
    bool OpzioneAttiva(const QString &nome, bool predefinito = false) const;
    // A named whole number; 0 when unset or not a number.
    int OpzioneIntera(const QString &nome) const;

    // The e-mail options the print service wrote ("EmailTo",
    // "EmailTipoInvio", ...).
    InvioEmail::Dati DatiEmail() const;

private:
    QString m_sezione;
    QString m_pathDefault;
    bool m_sceltaVideo = false;
    bool m_modoEsteso = false;
    std::array<bool, 4> m_escluse{};
    QHash<QString, QVariant> m_opzioni; // names in lower case
};
