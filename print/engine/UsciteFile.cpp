#include "UsciteFile.h"

#include "ErroreVb.h"
#include "FileSpeciale.h"
#include "FileUscita.h"
#include "LibroXlsx.h"
#include "Testo.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRigheBlocco = 100;

using UsciteFile::ErroreFile;
using UsciteFile::FileSalvato;

// The system's cause of the failure just met, which Qt does not always
// keep (a write cut by the size limit gives "Unknown error").
[[noreturn]] void Fallita(const FileSalvato &uscita)
{
    ErroreFile(uscita.File(), CausaFile(uscita));
}

void Scrivi(FileSalvato &uscita, const QByteArray &byte)
{
    errno = 0;
    if (uscita.write(byte) != byte.size())
        Fallita(uscita);
}

bool Chiudi(FileSalvato &uscita, bool completo)
{
    if (!completo) {
        uscita.cancelWriting();
        return false;
    }
    errno = 0;
    if (!uscita.Completa())
        Fallita(uscita);
    return true;
}

void Apri(FileSalvato &uscita)
{
    UsciteFile::ControllaDestinazione(uscita.File());
    errno = 0;
    if (!uscita.open(QIODevice::WriteOnly))
        Fallita(uscita);
}

// The workbook `scritto` replaces `file` as the other forms do: with the
// earlier file's permissions, or a new file's, not the private ones of a
// temporary file; a file the user may not write is not replaced.
void CopiaSuFile(const QString &libro, const QString &file)
{
    QFile scritto(libro);
    errno = 0;
    if (!scritto.open(QIODevice::ReadOnly))
        ErroreFile(file, CausaFile(scritto));
    FileSalvato uscita(file);
    Apri(uscita);
    while (!scritto.atEnd()) {
        errno = 0;
        const QByteArray blocco = scritto.read(1 << 20);
        if (blocco.isEmpty())
            ErroreFile(file, CausaFile(scritto));
        Scrivi(uscita, blocco);
    }
    Chiudi(uscita, true);
}

QString Qualificato(const QString &testo, const QString &qualificatore)
{
    QString t = testo;
    t.replace(qualificatore, qualificatore + qualificatore);
    return qualificatore + t + qualificatore;
}

// The fields of a delimited file, one per column whatever they hold.
class Delimitatore
{
public:
    Delimitatore(QString separatore, QString qualificatore)
        : m_separatore(std::move(separatore)), m_qualificatore(std::move(qualificatore))
    {
    }

    // A text goes between the qualifier. Without one, a text that holds the
    // separator or a line end, or starts with a double quote, goes between
    // double quotes, as readers of delimited files expect.
    QString Testo(const QString &testo) const
    {
        if (!m_qualificatore.isEmpty())
            return Qualificato(testo, m_qualificatore);
        return DaRacchiudere(testo) ? Qualificato(testo, QStringLiteral("\"")) : testo;
    }
    // A number or a date stays bare unless it holds the separator, the
    // qualifier or a line end: it is then qualified like a text or, without
    // a qualifier, a number is written with a decimal point and no grouping.
    QString Valore(const QString &testo, bool numero) const
    {
        if (!DaRacchiudere(testo))
            return testo;
        if (m_qualificatore.isEmpty() && numero) {
            QString punto = testo;
            punto.remove(u'.').replace(u',', u'.');
            if (!DaRacchiudere(punto))
                return punto;
        }
        return Testo(testo);
    }

private:
    bool DaRacchiudere(const QString &testo) const
    {
        return (!m_separatore.isEmpty() && testo.contains(m_separatore)) || testo.contains(u'\r')
               || testo.contains(u'\n')
               || (m_qualificatore.isEmpty() ? testo.startsWith(u'"') : testo.contains(m_qualificatore));
    }

    QString m_separatore;
    QString m_qualificatore;
};

// A text of the fixed-length form on one line, its letters and accents
// composed: an accent stored apart from its letter ("e" and U+0301) is
// no character of the code page and printed "e?", where "é" is one. A
// character held in two units (an emoji) is one "?" too, one place wide:
// as two it pushed the column's text out and could be cut in half.
QString SuUnaRigaComposta(const QString &testo)
{
    const QString composto = SuUnaRiga(testo).normalized(QString::NormalizationForm_C);
    if (std::none_of(composto.cbegin(), composto.cend(), [](QChar c) { return c.isSurrogate(); }))
        return composto;
    QString esito;
    esito.reserve(composto.size());
    for (qsizetype i = 0; i < composto.size(); ++i) {
        const bool coppia = composto.at(i).isHighSurrogate() && i + 1 < composto.size()
                            && composto.at(i + 1).isLowSurrogate();
        esito += coppia ? QChar(u'?') : composto.at(i);
        i += coppia ? 1 : 0;
    }
    return esito;
}

// The widths of the columns of a fixed-length print, in characters: the
// list's own, or its caption's. A text too long for its column is cut; an
// amount or a date cut would read as another, so their columns take the
// longest of the rows.
QList<int> LarghezzeFisse(const FonteRighe &fonte, const QList<int> &colonne, const QList<ColonnaStampa> &descritte)
{
    QList<int> larghezze;
    for (int i = 0; i < descritte.size(); ++i) {
        int l = std::max<int>(descritte[i].larghezza, int(descritte[i].titolo.size()));
        if (descritte[i].tipo != ColonnaStampa::Testo)
            l = std::max(l, int(TestoPiuLungo(fonte, colonne[i])));
        larghezze.append(l);
    }
    return larghezze;
}

// Where the lines of columns of `larghezze`, a blank apart, end on a form
// of `colonneModulo` characters: after the last column that fits whole, as
// a value cut at the edge would read as another; at the edge when not even
// the first fits.
int LarghezzaVisibile(const QList<int> &larghezze, int colonneModulo)
{
    int visibili = 0;
    int fine = -1;
    for (int l : larghezze) {
        fine += 1 + l;
        if (fine > colonneModulo)
            break;
        visibili = fine;
    }
    return visibili > 0 ? visibili : colonneModulo;
}

// Whether `testo` is the fraction `valore` written as stored, with a
// decimal point; a text is no such value.
bool NumeroComeMemorizzato(const QVariant &valore, const QString &testo)
{
    return (valore.typeId() == QMetaType::Double || valore.typeId() == QMetaType::Float) && !valore.isNull()
           && valore.toString() == testo;
}

} // namespace

UsciteFile::FileSalvato::FileSalvato(const QString &file) : QSaveFile(file), m_file(file)
{
    m_bersaglio = QFile::encodeName(FileUscita::Destinazione(file));
    QByteArray corto = FileUscita::NomeTemporaneo(m_bersaglio);
    // A name with room for the suffix is QSaveFile's; one too long even
    // alone is refused by it, saying so.
    if (corto.isEmpty() || corto == m_bersaglio + ".XXXXXX")
        return;
    const int fd = mkostemp(corto.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    ::close(fd);
    m_corto = corto;
    setFileName(QFile::decodeName(m_corto));
}

bool UsciteFile::FileSalvato::open(OpenMode modo)
{
    if (!QSaveFile::open(modo))
        return false;
    FileUscita::TieniProprietario(handle(), m_bersaglio);
    return true;
}

UsciteFile::FileSalvato::~FileSalvato()
{
    if (!m_corto.isEmpty())
        ::unlink(m_corto.constData());
}

bool UsciteFile::FileSalvato::Completa()
{
    // The last bytes wait in the file's buffer, and commit() puts the file
    // in place even when handing them to the system fails (a full disk):
    // a file smaller than the buffer went there cut, as if written whole.
    if (!flush()) {
        const int codice = errno;
        cancelWriting();
        commit(); // removes the file written
        errno = codice;
        return false;
    }
    if (!commit())
        return false;
    if (m_corto.isEmpty())
        return true;
    // The permissions of the file it replaces, or those of a new file.
    if (::chmod(m_corto.constData(), FileUscita::Permessi(m_bersaglio)) != 0
        || ::rename(m_corto.constData(), m_bersaglio.constData()) != 0)
        return false;
    m_corto.clear();
    return true;
}

void UsciteFile::ErroreFile(const QString &file, const QString &causa)
{
    throw ErroreVb(75, QStringLiteral("Impossibile scrivere il file %1: %2").arg(file, causa));
}

void UsciteFile::ControllaDestinazione(const QString &file)
{
    // Qt's own words would be English, or another failure's: a folder read
    // as a file that does not exist.
    if (const QString causa = CausaDestinazioneRifiutata(file); !causa.isEmpty())
        ErroreFile(file, causa);
}

QString UsciteFile::NumeroSenzaFormato(const FonteRighe &fonte, int riga, int colonna)
{
    // Only a number in the display format loses its grouping points: a value
    // shown as stored ("1.5e+30", "n.d.", 12.5 in a column of whole numbers)
    // would read as another without them. A number shown as its own text
    // (2.125 in a column of whole numbers) is shown as stored, however like
    // a grouped one it looks.
    static const QRegularExpression formato(QStringLiteral("^[-+]?\\d{1,3}(?:\\.\\d{3})+(?:,\\d*)?$"));
    QString t = fonte.Testo(riga, colonna).trimmed();
    if (formato.match(t).hasMatch() && !NumeroComeMemorizzato(fonte.Valore(riga, colonna), t))
        t.remove(u'.');
    return t;
}

bool UsciteFile::ScriviDelimitato(const QString &file, const FonteRighe &fonte, const QList<int> &colonne,
                                  const QString &separatore, const QString &qualificatore, bool numeriSenzaFormato,
                                  const Avanzamento &avanza)
{
    FileSalvato uscita(file);
    Apri(uscita);
    const QList<ColonnaStampa> descritte = ColonneStampa(fonte, colonne);
    // `cella` gives the field of the i-th column printed.
    auto riga = [&](auto cella) {
        QStringList campi;
        for (int i = 0; i < colonne.size(); ++i)
            campi.append(cella(i));
        Scrivi(uscita, (campi.join(separatore) + QStringLiteral("\r\n")).toUtf8());
    };
    Scrivi(uscita, QByteArray("\xEF\xBB\xBF"));
    const Delimitatore campo(separatore, qualificatore);
    riga([&](int i) { return campo.Testo(descritte[i].titolo); });
    for (int r = 0; r < fonte.NumRighe(); ++r) {
        if (r % kRigheBlocco == 0 && avanza && !avanza(r / kRigheBlocco + 1))
            return Chiudi(uscita, false);
        riga([&](int i) {
            const int c = colonne[i];
            switch (descritte[i].tipo) {
            case ColonnaStampa::Numero:
                return campo.Valore(numeriSenzaFormato ? NumeroSenzaFormato(fonte, r, c) : fonte.Testo(r, c), true);
            case ColonnaStampa::Data: return campo.Valore(fonte.Testo(r, c), false);
            case ColonnaStampa::Testo: break;
            }
            return campo.Testo(fonte.Testo(r, c));
        });
    }
    return Chiudi(uscita, true);
}

bool UsciteFile::ScriviXlsx(const QString &file, const FonteRighe &fonte, const QList<int> &colonne,
                            bool numeriSenzaFormato, const Avanzamento &avanza, QStringList *avvisi)
{
    // The workbook is written under a temporary name beside the file, and
    // so are the library's own temporary files: a full system temporary
    // folder cannot cut it. Beside the file a link leads to, where it is
    // written: the link's own folder may be one the user cannot write.
    ControllaDestinazione(file);
    const QFileInfo info(FileUscita::Destinazione(file));
    const QByteArray modello = FileUscita::NomeTemporaneo(QFile::encodeName(info.absoluteFilePath()));
    if (modello.isEmpty())
        ErroreFile(file, CausaSistema(ENAMETOOLONG));
    QTemporaryFile temporaneo(QFile::decodeName(modello));
    errno = 0;
    if (!temporaneo.open())
        ErroreFile(file, CausaFile(temporaneo));
    temporaneo.close();
    const QByteArray nomeTemp = QFile::encodeName(temporaneo.fileName());
    LibroXlsx libro(file, nomeTemp, QFile::encodeName(info.absolutePath()), numeriSenzaFormato);
    libro.Titoli(fonte, colonne);
    for (int r = 0; r < fonte.NumRighe(); ++r) {
        if (r % kRigheBlocco == 0 && avanza && !avanza(r / kRigheBlocco + 1))
            return false;
        libro.Riga(fonte, colonne, r);
    }
    libro.Chiudi();
    // The library does not tell a failed write of its temporary files: the
    // workbook is read back whole before it replaces the file.
    if (const QString difetto = VerificaXlsx(temporaneo.fileName(), libro.UltimaRiga()); !difetto.isEmpty())
        ErroreFile(file, QStringLiteral("la cartella di lavoro scritta è incompleta (%1): spazio su disco esaurito "
                                        "o file troppo grande")
                             .arg(difetto));
    CopiaSuFile(temporaneo.fileName(), file);
    if (avvisi && !libro.Avviso().isEmpty())
        avvisi->append(libro.Avviso());
    return true;
}

QByteArray UsciteFile::SequenzaControllo(const QString &testo)
{
    const QStringList parti = testo.split(u',', Qt::SkipEmptyParts);
    QByteArray codici;
    for (const QString &p : parti) {
        bool ok = false;
        const int codice = p.trimmed().toInt(&ok);
        if (!ok || codice < 0 || codice > 255)
            return Cp1252::codifica(testo);
        codici.append(char(codice));
    }
    return codici.isEmpty() ? Cp1252::codifica(testo) : codici;
}

bool UsciteFile::ScriviFisso(const QString &file, const ModuloFisso &modulo, const FonteRighe &fonte,
                             const QList<int> &colonne, const Avanzamento &avanza)
{
    const QList<ColonnaStampa> descritte = ColonneStampa(fonte, colonne);
    const QList<int> larghezze = LarghezzeFisse(fonte, colonne, descritte);
    auto taglia = [&](const QString &linea) {
        return modulo.colonne > 0 ? linea.left(modulo.colonne) : linea;
    };
    const int visibili = modulo.colonne > 0 ? LarghezzaVisibile(larghezze, modulo.colonne) : 0;
    auto linea = [&](auto cella) {
        QStringList campi;
        for (int i = 0; i < colonne.size(); ++i) {
            const QString t = SuUnaRigaComposta(cella(i)).left(larghezze[i]);
            campi.append(descritte[i].tipo == ColonnaStampa::Numero ? t.rightJustified(larghezze[i])
                                                                    : t.leftJustified(larghezze[i]));
        }
        const QString l = campi.join(u' ');
        return visibili > 0 ? l.left(visibili) : l;
    };
    const QString captions = linea([&](int i) { return descritte[i].titolo; });
    const QString tratto(captions.size(), u'-');
    constexpr int kTestata = 3;
    const int corpo = modulo.righe > 0 ? modulo.righe - modulo.margineAlto - modulo.margineBasso - kTestata : 0;
    if (modulo.righe > 0 && corpo < 1)
        throw ErroreVb(5, QStringLiteral("Righe per pagina insufficienti per la stampa a lunghezza fissa"));

    FileSalvato uscita(file);
    Apri(uscita);
    const QByteArray acapo("\r\n");
    auto scriviLinea = [&](const QString &t) { Scrivi(uscita, Cp1252::codifica(t) + acapo); };
    if (!modulo.inizioCompresso.isEmpty())
        Scrivi(uscita, modulo.inizioCompresso);
    const int righe = fonte.NumRighe();
    const int pagine = corpo > 0 ? std::max(1, (righe + corpo - 1) / corpo) : 1;
    for (int p = 1; p <= pagine; ++p) {
        if (avanza && !avanza(p))
            return Chiudi(uscita, false);
        for (int i = 0; i < modulo.margineAlto; ++i)
            scriviLinea({});
        QString testata = SuUnaRigaComposta(modulo.titolo);
        if (modulo.numeriPagina) {
            // The number ends where the lines or the form end. A form
            // without a limit cuts no title: over a list narrower than the
            // title, the number follows it rather than hiding it.
            const QString numero = QStringLiteral("Pag. %1").arg(p);
            int spazio = std::max<int>(int(captions.size()), modulo.colonne) - int(numero.size()) - 1;
            if (modulo.colonne <= 0)
                spazio = std::max(spazio, int(testata.size()));
            testata = testata.left(std::max(0, spazio)).leftJustified(std::max(0, spazio)) + u' ' + numero;
        }
        scriviLinea(taglia(testata));
        scriviLinea(captions);
        scriviLinea(tratto);
        const int prima = corpo > 0 ? (p - 1) * corpo : 0;
        const int ultima = corpo > 0 ? std::min(righe, prima + corpo) : righe;
        for (int r = prima; r < ultima; ++r)
            scriviLinea(linea([&](int i) { return fonte.Testo(r, colonne[i]); }));
        if (modulo.righe > 0) {
            for (int i = ultima - prima; i < corpo; ++i)
                scriviLinea({});
            for (int i = 0; i < modulo.margineBasso; ++i)
                scriviLinea({});
        }
    }
    if (!modulo.fineCompresso.isEmpty())
        Scrivi(uscita, modulo.fineCompresso);
    return Chiudi(uscita, true);
}
