#include "UsciteFile.h"

#include "ErroreVb.h"
#include "Importo.h"
#include "Testo.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRigheBlocco = 100;

[[noreturn]] void ErroreFile(const QString &file, const QString &causa)
{
    throw ErroreVb(75, QStringLiteral("Impossibile scrivere il file %1: %2").arg(file, causa));
}

void Scrivi(QSaveFile &uscita, const QByteArray &byte)
{
    if (uscita.write(byte) != byte.size())
        ErroreFile(uscita.fileName(), uscita.errorString());
}

bool Chiudi(QSaveFile &uscita, bool completo)
{
    if (!completo) {
        uscita.cancelWriting();
        return false;
    }
    if (!uscita.commit())
        ErroreFile(uscita.fileName(), uscita.errorString());
    return true;
}

void Apri(QSaveFile &uscita)
{
    if (!uscita.open(QIODevice::WriteOnly))
        ErroreFile(uscita.fileName(), uscita.errorString());
}

QString Qualificato(const QString &testo, const QString &qualificatore)
{
    if (qualificatore.isEmpty())
        return testo;
    QString t = testo;
    t.replace(qualificatore, qualificatore + qualificatore);
    return qualificatore + t + qualificatore;
}

int Decimali(const QString &testo)
{
    const qsizetype virgola = testo.lastIndexOf(u',');
    return virgola < 0 ? 0 : int(testo.size() - virgola - 1);
}

bool Numero(const FonteRighe &fonte, int riga, int colonna, double &numero)
{
    const QVariant v = fonte.Valore(riga, colonna);
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() != QMetaType::QString) {
        bool ok = false;
        numero = v.toDouble(&ok);
        if (ok)
            return true;
    }
    bool ok = false;
    numero = Decimale::daTesto(UsciteFile::NumeroSenzaFormato(fonte, riga, colonna), &ok).toDouble();
    return ok;
}

} // namespace

QString UsciteFile::NumeroSenzaFormato(const FonteRighe &fonte, int riga, int colonna)
{
    QString t = fonte.Testo(riga, colonna).trimmed();
    t.remove(u'.');
    return t;
}

bool UsciteFile::ScriviDelimitato(const QString &file, const FonteRighe &fonte, const QList<int> &colonne,
                                  const QString &separatore, const QString &qualificatore, bool numeriSenzaFormato,
                                  const Avanzamento &avanza)
{
    QSaveFile uscita(file);
    Apri(uscita);
    auto riga = [&](auto cella) {
        QStringList campi;
        for (int i = 0; i < colonne.size(); ++i)
            campi.append(cella(colonne[i]));
        Scrivi(uscita, (campi.join(separatore) + QStringLiteral("\r\n")).toUtf8());
    };
    Scrivi(uscita, QByteArray("\xEF\xBB\xBF"));
    riga([&](int c) { return Qualificato(fonte.Colonna(c).titolo, qualificatore); });
    for (int r = 0; r < fonte.NumRighe(); ++r) {
        if (r % kRigheBlocco == 0 && avanza && !avanza(r / kRigheBlocco + 1))
            return Chiudi(uscita, false);
        riga([&](int c) {
            switch (fonte.Colonna(c).tipo) {
            case ColonnaStampa::Numero:
                return numeriSenzaFormato ? NumeroSenzaFormato(fonte, r, c) : fonte.Testo(r, c);
            case ColonnaStampa::Data: return fonte.Testo(r, c);
            case ColonnaStampa::Testo: break;
            }
            return Qualificato(fonte.Testo(r, c), qualificatore);
        });
    }
    return Chiudi(uscita, true);
}

bool UsciteFile::ScriviXlsx(const QString &file, const FonteRighe &fonte, const QList<int> &colonne,
                            bool numeriSenzaFormato, const Avanzamento &avanza)
{
    // The workbook is written under a temporary name beside the file.
    const QFileInfo info(file);
    QTemporaryFile temporaneo(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!temporaneo.open())
        ErroreFile(file, temporaneo.errorString());
    temporaneo.close();
    const QByteArray nomeTemp = QFile::encodeName(temporaneo.fileName());

    lxw_workbook_options opzioni{};
    opzioni.constant_memory = LXW_TRUE;
    lxw_workbook *libro = workbook_new_opt(nomeTemp.constData(), &opzioni);
    if (!libro)
        ErroreFile(file, QStringLiteral("cartella non scrivibile"));
    lxw_worksheet *foglio = workbook_add_worksheet(libro, "Lista");
    lxw_format *grassetto = workbook_add_format(libro);
    format_set_bold(grassetto);
    lxw_format *formatoData = workbook_add_format(libro);
    format_set_num_format(formatoData, "dd/mm/yyyy");
    QList<lxw_format *> formatiNumero;
    for (int d = 0; d <= 6; ++d) {
        lxw_format *f = workbook_add_format(libro);
        format_set_num_format(f, (QStringLiteral("#,##0") + (d ? QStringLiteral(".") + QString(d, u'0') : QString()))
                                     .toLatin1()
                                     .constData());
        formatiNumero.append(f);
    }

    for (int i = 0; i < colonne.size(); ++i) {
        const ColonnaStampa colonna = fonte.Colonna(colonne[i]);
        const double larghezza = std::max<double>(colonna.larghezza, double(colonna.titolo.size())) + 2;
        worksheet_set_column(foglio, lxw_col_t(i), lxw_col_t(i), larghezza, nullptr);
        worksheet_write_string(foglio, 0, lxw_col_t(i), colonna.titolo.toUtf8().constData(), grassetto);
    }
    bool completo = true;
    for (int r = 0; r < fonte.NumRighe() && completo; ++r) {
        if (r % kRigheBlocco == 0 && avanza && !avanza(r / kRigheBlocco + 1)) {
            completo = false;
            break;
        }
        const lxw_row_t riga = lxw_row_t(r + 1);
        for (int i = 0; i < colonne.size(); ++i) {
            const int c = colonne[i];
            const lxw_col_t col = lxw_col_t(i);
            switch (fonte.Colonna(c).tipo) {
            case ColonnaStampa::Numero: {
                double numero = 0;
                if (Numero(fonte, r, c, numero))
                    worksheet_write_number(
                        foglio, riga, col, numero,
                        numeriSenzaFormato ? nullptr
                                           : formatiNumero[std::min(6, Decimali(fonte.Testo(r, c)))]);
                continue;
            }
            case ColonnaStampa::Data: {
                const QDate d = fonte.Valore(r, c).toDate();
                if (d.isValid() && d.year() >= 1900) {
                    lxw_datetime data{d.year(), d.month(), d.day(), 0, 0, 0};
                    worksheet_write_datetime(foglio, riga, col, &data, formatoData);
                    continue;
                }
                break;
            }
            case ColonnaStampa::Testo: break;
            }
            const QString testo = fonte.Testo(r, c);
            if (!testo.isEmpty())
                worksheet_write_string(foglio, riga, col, testo.toUtf8().constData(), nullptr);
        }
    }
    const lxw_error esito = workbook_close(libro);
    if (!completo)
        return false;
    if (esito != LXW_NO_ERROR)
        ErroreFile(file, QString::fromUtf8(lxw_strerror(esito)));
    if (std::rename(nomeTemp.constData(), QFile::encodeName(file).constData()) != 0)
        ErroreFile(file, QString::fromLocal8Bit(std::strerror(errno)));
    temporaneo.setAutoRemove(false);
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
    QList<int> larghezze;
    for (int c : colonne) {
        const ColonnaStampa colonna = fonte.Colonna(c);
        larghezze.append(std::max<int>(colonna.larghezza, int(colonna.titolo.size())));
    }
    auto taglia = [&](const QString &linea) {
        return modulo.colonne > 0 ? linea.left(modulo.colonne) : linea;
    };
    auto linea = [&](auto cella) {
        QStringList campi;
        for (int i = 0; i < colonne.size(); ++i) {
            const QString t = cella(i).left(larghezze[i]);
            campi.append(fonte.Colonna(colonne[i]).tipo == ColonnaStampa::Numero ? t.rightJustified(larghezze[i])
                                                                                  : t.leftJustified(larghezze[i]));
        }
        return taglia(campi.join(u' '));
    };
    const QString captions = linea([&](int i) { return fonte.Colonna(colonne[i]).titolo; });
    const QString tratto = taglia(QString(captions.size(), u'-'));
    constexpr int kTestata = 3;
    const int corpo = modulo.righe > 0 ? modulo.righe - modulo.margineAlto - modulo.margineBasso - kTestata : 0;
    if (modulo.righe > 0 && corpo < 1)
        throw ErroreVb(5, QStringLiteral("Righe per pagina insufficienti per la stampa a lunghezza fissa"));

    QSaveFile uscita(file);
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
        QString testata = modulo.titolo;
        if (modulo.numeriPagina) {
            const QString numero = QStringLiteral("Pag. %1").arg(p);
            const int spazio = std::max<int>(int(captions.size()), modulo.colonne) - int(numero.size()) - 1;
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
