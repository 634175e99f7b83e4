// The footer cases of casi/ (see casi/README.md): each folder an invoice and
// the footer expected for it, computed on SQLite and (as tst_casi_pg) on
// PostgreSQL through ODBC, one calculation at a time and as a run.
#include "DbTotali.h"
#include "ErroreVb.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "MenuFinto.h"
#include "RegistroDialoghi.h"
#include "ScriptSql.h"
#include "SupportoPg.h"
#include "UnitaDiLavoro.h"
#include "scCalcPiedeFat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

namespace {

using Valore = std::function<QVariant()>;

// Wraps an amount as a Decimale inside the QVariant, so that uguale and mostra can tell amounts
// apart from other values by their meta type.
QVariant importo(Importo i)
{
    return QVariant::fromValue(Decimale(i));
}

// name = value lines, '#' comments.
QList<QPair<QString, QString>> leggiCoppie(const QString &file)
{
    // Pairs come back in file order, and a repeated name gives a repeated pair. A file that cannot
    // be opened gives an empty list, which callers read as "nothing set" or "nothing expected".
    QList<QPair<QString, QString>> coppie;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return coppie;
    // Each line loses everything from its first '#' and is then split at its first '=', so a value
    // may hold further '='. For example, "odTotIva = 22 # note" gives the pair ("odTotIva", "22").
    for (QString riga : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const qsizetype commento = riga.indexOf(u'#');
        if (commento >= 0)
            riga.truncate(commento);
        const qsizetype uguale = riga.indexOf(u'=');
        // A line that is blank after the comment is cut, or that has no '=', is skipped without
        // any complaint.
        if (riga.trimmed().isEmpty() || uguale < 0)
            continue;
        coppie.append({riga.left(uguale).trimmed(), riga.mid(uguale + 1).trimmed()});
    }
    return coppie;
}

const std::map<QString, MembroComune> &membriComuni()
{
    // Built once, on first use, and shared by every later call. Each entry maps a name in
    // atteso.txt to a pointer to an ImportiComuni member, so the same names serve a VAT code, a
    // counter-account and a cost-centre entry alike.
    static const std::map<QString, MembroComune> m = {
        {"odImpon", &ImportiComuni::odImpon},
        {"odImpos", &ImportiComuni::odImpos},
        {"odMerce", &ImportiComuni::odMerce},
        {"odTotImpoImpos", &ImportiComuni::odTotImpoImpos},
        {"odIvaOmaggioT", &ImportiComuni::odIvaOmaggioT},
        {"odImpOmaggioT", &ImportiComuni::odImpOmaggioT},
        {"odSVal", &ImportiComuni::odSVal},
        {"odSValPerSco", &ImportiComuni::odSValPerSco},
        {"odScoPagam", &ImportiComuni::odScoPagam},
        {"odSValOmaggio", &ImportiComuni::odSValOmaggio},
        {"odSValOmaggioPerSco", &ImportiComuni::odSValOmaggioPerSco},
        {"odScoPagamOmaggio", &ImportiComuni::odScoPagamOmaggio},
        {"odSValOmaggioT", &ImportiComuni::odSValOmaggioT},
        {"odSValSpese", &ImportiComuni::odSValSpese},
        {"odSValSpesePerSco", &ImportiComuni::odSValSpesePerSco},
        {"odScoPagamSpese", &ImportiComuni::odScoPagamSpese},
        {"odSValIvSpese", &ImportiComuni::odSValIvSpese},
        {"odSValIvSpesePerSco", &ImportiComuni::odSValIvSpesePerSco},
    };
    return m;
}

QVariant membroComune(const ImportiComuni &n, const QString &nome)
{
    const auto it = membriComuni().find(nome);
    // An unknown name gives an invalid QVariant, which confronta reports as a difference shown as
    // "<nome sconosciuto>".
    if (it == membriComuni().end())
        return {};
    // The member pointer is applied to whatever object was passed, so any type holding an
    // ImportiComuni base can be read through this table.
    return importo(n.*(it->second));
}

QVariant membroIva(const scIva &iva, const QString &nome)
{
    // The map is rebuilt on each call, and its lambdas hold `iva` by reference. They are only
    // called inside this call, while `iva` is still alive.
    const std::map<QString, std::function<QVariant()>> altri = {
        {"osIva", [&] { return QVariant(iva.osIva); }},
        {"osDescrizione", [&] { return QVariant(iva.osDescrizione); }},
        {"osDescrMemo", [&] { return QVariant(iva.osDescrMemo); }},
        {"osDescrLunga", [&] { return QVariant(iva.osDescrLunga); }},
        {"osTipoIva", [&] { return QVariant(iva.osTipoIva); }},
        {"osApplBolloEse", [&] { return QVariant(iva.osApplBolloEse); }},
        {"obIvaEsente", [&] { return QVariant(iva.obIvaEsente); }},
        {"obForzato", [&] { return QVariant(iva.obForzato); }},
        {"obIvaBolli", [&] { return QVariant(iva.obIvaBolli); }},
        {"oiNumSconti", [&] { return QVariant(iva.oiNumSconti()); }},
        {"odAliquota", [&] { return importo(iva.odAliquota); }},
        {"odBaseScoPagam", [&] { return importo(iva.odBaseScoPagam); }},
        {"odTotScoPagam", [&] { return importo(iva.odTotScoPagam); }},
        {"odIncid", [&] { return importo(iva.odIncid); }},
        {"odSpeseRipart", [&] { return importo(iva.odSpeseRipart); }},
    };
    const auto it = altri.find(nome);
    // Names that are not specific to VAT fall through to the amounts common to every level.
    return it != altri.end() ? it->second() : membroComune(iva, nome);
}

std::map<QString, Valore> membriCalcolo(const scCalcPiedeFat &c)
{
    // Each entry reads its member only when called, so the map can be built before the values are
    // final. It must not outlive `calc`, because every lambda refers into it.
    std::map<QString, Valore> m;
    // Both the helper and the stored lambda capture by reference. `v` is a member of `c`, and `m`
    // is only used inside this function.
    const auto imp = [&](const char *n, const Importo &v) { m[n] = [&v] { return importo(v); }; };
    imp("odTotMerce", c.odTotMerce);
    imp("odTotEsente", c.odTotEsente);
    imp("odTotEsenteAppBol", c.odTotEsenteAppBol);
    imp("odTotSpese", c.odTotSpese);
    imp("odTotFattura", c.odTotFattura);
    imp("odTotPagare", c.odTotPagare);
    imp("odTotImponibile", c.odTotImponibile);
    imp("odTotIva", c.odTotIva);
    imp("odTotBolli", c.odTotBolli);
    imp("odTotImpOmaggi", c.odTotImpOmaggi);
    imp("odTotOmaggiNoIva", c.odTotOmaggiNoIva);
    imp("odTotOmaggi", c.odTotOmaggi);
    imp("odTotImpRitAcc", c.odTotImpRitAcc);
    imp("odTotImpRitAccEff", c.odTotImpRitAccEff);
    imp("odRitAcc", c.odRitAcc);
    imp("ouPercCassaPrev", c.ouPercCassaPrev);
    imp("ouTotCassaPrev", c.ouTotCassaPrev);
    imp("odAbbuono", c.odAbbuono);
    imp("odAcconto", c.odAcconto);
    imp("odScontoPag", c.odScontoPag);
    // Stored with fromValue of its own type rather than through importo, so uguale compares it by
    // whatever meta type that gives.
    m["odTotBolliScad"] = [&] { return QVariant::fromValue(c.odTotBolliScad); };
    const auto flag = [&](const char *n, const bool &v) { m[n] = [&v] { return QVariant(v); }; };
    flag("obFattEsente", c.obFattEsente);
    flag("obApplScontoPag", c.obApplScontoPag);
    flag("obOmaSIvaPres", c.obOmaSIvaPres);
    flag("obOmaTotPres", c.obOmaTotPres);
    flag("obBolliEsenti", c.obBolliEsenti);
    flag("obCassaPrevNoImpon", c.obCassaPrevNoImpon);
    const auto testo = [&](const char *n, const QString &v) { m[n] = [&v] { return QVariant(v); }; };
    testo("osGruppoBol", c.osGruppoBol);
    testo("osMastroBol", c.osMastroBol);
    testo("osContoBol", c.osContoBol);
    testo("osScontoPag", c.osScontoPag);
    testo("osCassaPrevGruppo", c.osCassaPrevGruppo);
    testo("osCassaPrevMastro", c.osCassaPrevMastro);
    testo("osCassaPrevConto", c.osCassaPrevConto);
    // Counts are compared as their text, through QVariant::toString, in uguale.
    m["oiNumErrori"] = [&] { return QVariant(c.oiNumErrori); };
    m["oiNumSconti"] = [&] { return QVariant(c.oiNumSconti); };
    m["oiSpeseScadNum"] = [&] { return QVariant(c.oiSpeseScadNum()); };
    return m;
}

// True when the actual value matches the expected text.
bool uguale(const QVariant &attuale, const QString &atteso)
{
    // Amounts are compared as Decimale values. Expected text that daTesto does not accept always
    // counts as a mismatch.
    if (attuale.metaType() == QMetaType::fromType<Decimale>()) {
        bool ok = false;
        const Decimale d = Decimale::daTesto(atteso, &ok);
        return ok && d == attuale.value<Decimale>();
    }
    // For flags, an expected "S" means true and any other text means false.
    if (attuale.metaType().id() == QMetaType::Bool)
        return attuale.toBool() == (atteso == u"S");
    // Everything else, text and counts alike, must match the expected text exactly, including
    // letter case.
    return attuale.toString() == atteso;
}

QString mostra(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimale>())
        return v.value<Decimale>().testo();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    // An invalid value comes only from a name no table knew, hence this label.
    return v.isValid() ? v.toString() : QStringLiteral("<nome sconosciuto>");
}

QString lista(const QStringList &l)
{
    return l.join(QStringLiteral(", "));
}

// The call of a case, as its parametri.txt sets it.
struct Chiamata
{
    // Defaults used when parametri.txt leaves a field out: year 2024, document 1, a withholding
    // percentage of -1, and no stamp-duty override. They are passed unchanged to CalcPiedeFat.
    int anno = 2024;
    long numero = 1;
    Decimale percRitAcc = Decimale(-1);
    std::optional<QString> addBolli;
};

// Sets the case's parameters (parametri.txt in `cartella`) on the calculator,
// the menu program and the globals, and into `chiamata`; the first name it
// does not know, empty when it knew them all.
QString ImpostaParametri(const QString &cartella, scCalcPiedeFat &calc, MenuFinto &m, Chiamata &chiamata)
{
    // A "-" in parametri.txt stands for an empty table name, since a value left empty after '='
    // would look the same as a missing one.
    const auto tabella = [](const QString &v) { return v == u"-" ? QString() : v; };
    // A missing parametri.txt yields no pairs, so only the defaults apply. When a name repeats,
    // the later line wins.
    for (const auto &[nome, valore] : leggiCoppie(cartella + QStringLiteral("/parametri.txt"))) {
        // Names are matched exactly. The settings read before an unknown name stay applied, even
        // though the caller then fails the case.
        if (nome == u"anno") chiamata.anno = valore.toInt();
        else if (nome == u"numero") chiamata.numero = valore.toLong();
        else if (nome == u"percRitAcc") chiamata.percRitAcc = Decimale::daTesto(valore);
        else if (nome == u"addBolli") chiamata.addBolli = valore;
        else if (nome == u"errNoDett") calc.obErrNoDett = valore == u"S";
        else if (nome == u"tabTesta") calc.osTabTesta = tabella(valore);
        else if (nome == u"tabDett") calc.osTabDett = tabella(valore);
        else if (nome == u"tabLiv") calc.osTabLiv = tabella(valore);
        else if (nome == u"tabSpese") calc.osTabSpese = tabella(valore);
        else if (nome == u"tipoGest") calc.osTipoGest = valore;
        else if (nome == u"ArrotIvaEuro") gsArrotIvaEuro = valore;
        else if (nome == u"CodLira") gsCodLira = valore;
        else if (nome == u"CodEuro") gsCodEuro = valore;
        else if (nome.startsWith(QLatin1String("var."))) m.imposta(nome.mid(4), valore);
        else if (nome.startsWith(QLatin1String("par."))) {
            // For "par.<section>.<name>", the section is the text between "par." and the next dot.
            // For example, "par.Fatture.GestVuotiCauz = S" calls impostaParPers("Fatture",
            // "GestVuotiCauz", "S").
            const qsizetype punto = nome.indexOf(u'.', 4);
            m.impostaParPers(nome.mid(4, punto - 4), nome.mid(punto + 1), valore);
        } else
            return nome;
    }
    return {};
}

// What the calculation gave that differs from the case's atteso.txt (in
// `cartella`), one line each.
QStringList Differenze(const QString &cartella, scCalcPiedeFat &calc)
{
    QStringList differenze;
    // An invalid actual value (an unknown member) is always a difference, whatever was expected.
    const auto confronta = [&](const QString &nome, const QVariant &attuale, const QString &atteso) {
        if (!attuale.isValid() || !uguale(attuale, atteso))
            differenze << QStringLiteral("%1: atteso %2, ottenuto %3").arg(nome, atteso, mostra(attuale));
    };
    // A name is a word, optionally followed by "[a|b|c]" arguments and then ".member". For
    // example, "voce[22|4010|K].odImpon" gives base "voce", arguments ["22", "4010", "K"] and
    // member "odImpon".
    static const QRegularExpression forma(QStringLiteral("^(\\w+)(?:\\[([^\\]]*)\\])?(?:\\.(\\w+))?$"));
    // Built once before the loop. Its lambdas read `calc` at each comparison.
    const auto membri = membriCalcolo(calc);
    for (const auto &[nome, atteso] : leggiCoppie(cartella + QStringLiteral("/atteso.txt"))) {
        const auto f = forma.match(nome);
        if (!f.hasMatch()) {
            differenze << QStringLiteral("nome non valido: ") + nome;
            continue;
        }
        const QString base = f.captured(1);
        // Without brackets, captured(2) is empty, and splitting it yields one empty argument. So
        // arg.at(0) stays in range, and value(n) beyond it gives an empty string.
        const QStringList arg = f.captured(2).split(u'|');
        const QString membro = f.captured(3);
        try {
            // The expected error only has to appear somewhere in osErrori, not equal it.
            if (base == u"errore") {
                if (!calc.osErrori.contains(atteso))
                    differenze << QStringLiteral("errore atteso '%1', osErrori: '%2'").arg(atteso, calc.osErrori);
            } else if (base == u"messaggi") {
                // The number of dialogs recorded since azzera in caso, compared as text. For
                // example, "messaggi = 0" asserts that none was shown.
                confronta(nome, QVariant(QString::number(RegistroDialoghi::istanza().dialoghi().size())), atteso);
            } else if (base == u"messaggio") {
                // All shown texts are joined by newlines, and the expected text may match inside
                // any one of them.
                if (!RegistroDialoghi::istanza().testi().join(u'\n').contains(atteso))
                    differenze << QStringLiteral("messaggio atteso '%1', mostrati: '%2'")
                                      .arg(atteso, RegistroDialoghi::istanza().testi().join(u'|'));
            } else if (base == u"codici") {
                QStringList codici;
                // Listed in the collection's own order, so atteso.txt must give the codes in that
                // order, separated by ", ".
                for (const scIva &iva : calc.ogIve->ocCollIva)
                    codici << iva.osIva;
                confronta(nome, lista(codici), atteso);
            } else if (base == u"iva") {
                // "iva[code].member" reads one VAT code's field. A member that is neither
                // VAT-specific nor common gives an invalid value.
                confronta(nome, membroIva(calc.ogIve->ogIva(arg.at(0)), membro), atteso);
            } else if (base == u"conti") {
                QStringList conti;
                for (const scControP &cp : calc.ogIve->ogIva(arg.at(0)).ocCollControPte)
                    conti << cp.osConto;
                confronta(nome, lista(conti), atteso);
            } else if (base == u"conto") {
                // "conto[vat|account].member" reads a counter-account under a VAT code. A missing
                // second argument is passed as an empty key.
                confronta(nome, membroComune(calc.ogIve->ogIva(arg.at(0)).ogControp(arg.value(1)), membro), atteso);
            } else if (base == u"voci") {
                QStringList voci;
                for (const scControPCDCComp &v : calc.ogIve->ogIva(arg.at(0)).ogControp(arg.value(1)).ocCdcCompetenza)
                    voci << v.osKey;
                confronta(nome, lista(voci), atteso);
            } else if (base == u"voce") {
                const scControP &cp = calc.ogIve->ogIva(arg.at(0)).ogControp(arg.value(1));
                // "voce[vat|account|key].member" reads one cost-centre entry of that
                // counter-account, found by its key.
                const scControPCDCComp &v = cp.ocCdcCompetenza.Item(arg.value(2));
                confronta(nome, membroComune(v, membro), atteso);
            } else if (base == u"livello") {
                // "livello[vat|n]" is the VAT code's goods amount after discount level n. The text
                // n becomes 0 if it is not a number.
                confronta(nome, QVariant::fromValue(calc.ogIve->odMerceSco(arg.at(0), arg.value(1).toInt())), atteso);
            } else if (base == u"merceSco") {
                confronta(nome, QVariant::fromValue(calc.odTotMerceSco(arg.at(0).toInt())), atteso);
            } else if (base == u"spese") {
                confronta(nome, importo(calc.ogSpese->ovValore(arg.at(0))), atteso);
            } else if (base == u"spesePerc") {
                confronta(nome, importo(calc.ogSpesePerc->ovValore(arg.at(0))), atteso);
            } else if (base == u"chiaviSpese") {
                confronta(nome, lista(calc.ogSpese->Chiavi()), atteso);
            } else if (base == u"chiaviSpesePerc") {
                confronta(nome, lista(calc.ogSpesePerc->Chiavi()), atteso);
            } else if (base == u"speseScad") {
                confronta(nome, QVariant::fromValue(calc.odSpeseScad(arg.at(0).toInt())), atteso);
            } else if (membri.count(base)) {
                confronta(nome, membri.at(base)(), atteso);
            } else {
                differenze << QStringLiteral("nome sconosciuto: ") + nome;
            }
        } catch (const ErroreVb &e) {
            differenze << QStringLiteral("%1: %2").arg(nome, e.descrizione());
        }
    }
    return differenze;
}

// A probe's fixture: the menu program's stand-in, and a unit of work that is
// never confirmed, so that what the probe writes goes with it.
struct ProvaAnnullata
{
    // The global menu pointer targets this fixture's menu for exactly the fixture's lifetime.
    // Copying is deleted because a copy would leave the global pointing at the wrong object.
    ProvaAnnullata() { goMenuClient = &menu; }
    // The body clears the global before the members are destroyed: the unit of work first, then
    // the menu.
    ~ProvaAnnullata() { goMenuClient = nullptr; }
    ProvaAnnullata(const ProvaAnnullata &) = delete;
    ProvaAnnullata &operator=(const ProvaAnnullata &) = delete;

    MenuFinto menu;
    // Declared after `menu`, so the menu exists when the unit opens and still exists when the unit
    // closes.
    UnitaDiLavoro unita{DbPrincipale(), gsConnDb};
};

// The calculator on the invoices' tables, as a window (`fissi` false) or a
// run computes.
void tabelleFatture(scCalcPiedeFat &calc, bool fissi)
{
    // These names are the default for every case. ImpostaParametri runs afterwards, so
    // parametri.txt can replace them or blank them with "-".
    calc.osTabTesta = QStringLiteral("FatTest");
    calc.osTabDett = QStringLiteral("FatDett");
    calc.osTabLiv = QStringLiteral("FatLiv");
    calc.osTabSpese = QStringLiteral("FatSpese");
    calc.obDatiFissi = fissi;
}

} // namespace

class TstCasi : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    MenuFinto *menu = nullptr;

    QString schemaPg;
    // Set only once Prepara has returned, so cleanup closes the connection only when the setup got
    // that far.
    bool dbPronto = false;

private slots:
    // One database with the schema and the base data; each case's document
    // is written inside a unit of work that is rolled back after the case.
    void initTestCase()
    {
        // Activated once for the whole run. caso clears the record before each case.
        RegistroDialoghi::istanza().attiva();
        QString nomeDb;
        // Fills `nomeDb` and `schemaPg`. The SQLite file lives in the temporary directory, which
        // is removed with the test object.
        VITRAL_DB_PROVA(nomeDb, schemaPg, dir.filePath(QStringLiteral("casi.db")));
        DbTotali::Prepara(nomeDb);
        dbPronto = true;
    }

    void cleanupTestCase()
    {
        if (dbPronto)
            DbPrincipale().ChiudiConnessione(gsConnDb);
        // Called whether or not the setup finished, with whatever `schemaPg` holds.
        SupportoPg::eliminaSchema(schemaPg);
    }

    // Each case computed as a window computes it, reading everything at the
    // calculation, and as a run does (obDatiFissi): the tables and settings
    // read once, the VAT codes joined in memory, the document read in blocks.
    void caso_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<bool>("fissi");
        const QDir casi(QStringLiteral(VITRAL_DIR_CASI));
        // Only subfolders count, sorted by name, so the row order is stable from run to run.
        const QStringList nomi = casi.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // An empty or missing casi directory fails the data function instead of passing with no
        // rows.
        QVERIFY(!nomi.isEmpty());
        for (const QString &n : nomi) {
            // Each folder gives two rows, the window form first and then the " (run)" form with
            // obDatiFissi set.
            QTest::newRow(qPrintable(n)) << casi.filePath(n) << false;
            QTest::newRow(qPrintable(n + QStringLiteral(" (run)"))) << casi.filePath(n) << true;
        }
    }

    void caso()
    {
        QFETCH(QString, cartella);
        QFETCH(bool, fissi);
        // A folder without atteso.txt would otherwise pass with nothing to compare, so it fails
        // here.
        QVERIFY2(QFile::exists(cartella + QStringLiteral("/atteso.txt")), "manca atteso.txt");

        MenuFinto m;
        // The calculator reaches the menu program through this global. It is cleared only after
        // Differenze has read the results.
        goMenuClient = &m;
        // Defaults set before ImpostaParametri so that parametri.txt can replace them for a single
        // case.
        gsArrotIvaEuro = QStringLiteral("A");
        gsCodLira = QStringLiteral("LIT");
        gsCodEuro = QStringLiteral("EUR");
        // Clears the dialogs left by earlier rows, so that "messaggi" and "messaggio" see only
        // this case.
        RegistroDialoghi::istanza().azzera();

        scCalcPiedeFat calc;
        // Set before the parameters, so a case's tab* lines override the invoice tables and a
        // run's obDatiFissi.
        tabelleFatture(calc, fissi);
        Chiamata chiamata;
        const QString sconosciuto = ImpostaParametri(cartella, calc, m, chiamata);
        if (!sconosciuto.isEmpty())
            QFAIL(qPrintable(QStringLiteral("parametro sconosciuto: ") + sconosciuto));

        {
            // The invoice lives for its case only: the unit is never confirmed.
            UnitaDiLavoro caso(DbPrincipale(), gsConnDb);
            try {
                // The invoice's rows are written inside the unit, and any script error ends the
                // case at once with its description.
                ScriptSql::EseguiFile(DbPrincipale(), gsConnDb, cartella + QStringLiteral("/fattura.sql"));
            } catch (const ErroreVb &e) {
                QFAIL(qPrintable(e.descrizione()));
            }
            // The calculation runs while the unit is still open, so it sees the rows that the unit
            // later discards.
            calc.CalcPiedeFat(chiamata.anno, chiamata.numero, false, chiamata.percRitAcc, chiamata.addBolli);
        }

        // Every expected name is checked before failing, so one failure lists all of the case's
        // differences together.
        const QStringList differenze = Differenze(cartella, calc);
        goMenuClient = nullptr;
        if (!differenze.isEmpty())
            QFAIL(qPrintable(differenze.join(u'\n') + QStringLiteral("\nosErrori: ") + calc.osErrori));
    }

    // A run reads the headers' code tables once and joins them in memory; a
    // header reads as when the statement joins them, whatever its codes: as
    // written, in other letters only, in both (the first in the key's
    // order), unknown, Null, or reaching the reason and the kind of payment
    // through a code in other letters.
    void testataDiUnRun_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QVariant>("moneta");
        QTest::addColumn<QVariant>("pagamento");
        // One expected cell for each column read, in this order. An empty entry means Null, and
        // "?" means the cell is not checked.
        QTest::addColumn<QStringList>("attesi"); // Segno, NumDec, NumScad, TipoEffetto, NotaVar, PagTipi.Tracciabile
        // A Null of text type, written as SQL NULL for a text column.
        const QVariant nullo(QMetaType::fromType<QString>());
        QTest::newRow("come scritti") << "FV" << QVariant("EUR") << QVariant("RD")
                                      << QStringList{"+", "2", "0", "0", "N", "N"};
        QTest::newRow("in altre lettere") << "fv" << QVariant("eur") << QVariant("rb1")
                                          << QStringList{"+", "2", "1", "1", "N", "S"};
        QTest::newRow("causale e tipo in altre lettere") << "xd" << nullo << QVariant("Rb9")
                                                         << QStringList{"-", "", "5", "0", "S", "N"};
        QTest::newRow("in entrambe le forme") << "XD" << QVariant("Lit") << QVariant("P0")
                                              << QStringList{"?", "0", "1", "", "?", ""};
        QTest::newRow("sconosciuti") << "ZZ" << QVariant("XXX") << QVariant("zz")
                                     << QStringList{"", "", "", "", "", ""};
        QTest::newRow("nulli") << QString() << nullo << nullo << QStringList{"", "", "", "", "", ""};
    }
    void testataDiUnRun()
    {
        QFETCH(QString, documento);
        QFETCH(QVariant, moneta);
        QFETCH(QVariant, pagamento);
        QFETCH(QStringList, attesi);
        const ProvaAnnullata prova;
        GestoreDb &db = DbPrincipale();
        // Extra documents and payments whose codes differ only in letter case from others, so the
        // rows can check which one a code in other letters reaches.
        for (const char *sql : {"INSERT INTO FattDocumenti (FattDocumento, Segno, RegimeMargine, Causale)"
                                " VALUES ('xd', '-', 'S', 'nc')",
                                "INSERT INTO FattDocumenti (FattDocumento, Segno, RegimeMargine, Causale)"
                                " VALUES ('Xd', '+', 'N', 'ZZ')",
                                "INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad) VALUES ('rb9', 'rd', 5)",
                                "INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad) VALUES ('P0', NULL, 1)"})
            db.Esegui(gsConnDb, QString::fromLatin1(sql));
        // Header 9001 carries the row's codes. A null document becomes a Null of text type,
        // matching `nullo`.
        db.Esegui(gsConnDb,
                  QStringLiteral("INSERT INTO FatTest (Anno, NumRif, FattDocumento, Moneta, Pagamento, DataRif)"
                                 " VALUES (2024, 9001, ?, ?, ?, ?)"),
                  {documento.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(documento), moneta,
                   pagamento, QDate(2024, 5, 2)});
        // Appended after ColTestata::PrimaAggiunta in this order, so Causali.NotaVar is at
        // PrimaAggiunta and PagTipi.Tracciabile at PrimaAggiunta + 3.
        const QStringList aggiunte{QStringLiteral("Causali.NotaVar"), QStringLiteral("Causali.Causale"),
                                   QStringLiteral("Pagamenti.Tracciabile"), QStringLiteral("PagTipi.Tracciabile"),
                                   QStringLiteral("FatTest.NumDoc")};
        const auto leggi = [&](bool fissi) {
            // A fresh calculator for each form, so the run's cached tables never serve the window
            // read.
            scCalcPiedeFat calc;
            tabelleFatture(calc, fissi);
            calc.osColonneTestata = aggiunte;
            // A run reads what precedes the document too.
            if (fissi)
                calc.RigaTestata(2024, 1);
            const std::optional<RigaLetta> riga = calc.RigaTestata(2024, 9001);
            // As the calculator reads them: PostgreSQL's Nulls have the
            // column's type, those of a join made in memory none.
            QStringList celle;
            // A header that is not found gives an empty list, which the size check below turns
            // into a failure.
            for (int i = 0; riga && i < ColTestata::PrimaAggiunta + aggiunte.size(); ++i)
                celle << (riga->cella(i).isNull() ? QStringLiteral("<nullo>") : riga->cella(i).toString());
            return celle;
        };
        const QStringList finestra = leggi(false);
        const QStringList run = leggi(true);
        // The window read must give every base column plus the five added ones.
        QCOMPARE(finestra.size(), ColTestata::PrimaAggiunta + aggiunte.size());
        // The run must agree with the window cell by cell, Nulls included.
        QCOMPARE(run, finestra);
        // The column of each entry in `attesi`, in the order given where that column is declared.
        const int letti[] = {ColTestata::Segno, ColTestata::NumDec, ColTestata::NumScad, ColTestata::TipoEffetto,
                             ColTestata::PrimaAggiunta, ColTestata::PrimaAggiunta + 3};
        for (int i = 0; i < attesi.size(); ++i) {
            // "?" marks a row where the expected cell is not fixed, so only its agreement with the
            // window read is checked.
            if (attesi.at(i) != u'?')
                QCOMPARE(run.at(letti[i]), attesi.at(i).isEmpty() ? QStringLiteral("<nullo>") : attesi.at(i));
        }
    }

    // A run on SQLite looks each article up the first time a row names it;
    // the rows read as when the statement joins the articles.
    void righeDiUnRun()
    {
        // Not const, because the menu's personal parameter is set through it.
        ProvaAnnullata prova;
        // Setting this personal parameter of the menu program before any calculator reads the
        // rows.
        prova.menu.impostaParPers(QStringLiteral("Fatture"), QStringLiteral("GestVuotiCauz"), QStringLiteral("S"));
        GestoreDb &db = DbPrincipale();
        // Two articles whose codes differ only in letter case. The row naming "Bb" may reach
        // either of them.
        for (const char *sql : {"INSERT INTO Articoli (Articolo, Cauzione, TSTipoSpesa) VALUES ('bB', 'S', 'SR')",
                                "INSERT INTO Articoli (Articolo, Cauzione, TSTipoSpesa) VALUES ('BB', 'N', 'CT')"})
            db.Esegui(gsConnDb, QString::fromLatin1(sql));
        // Code, and the expense type expected of it ("?": either of the two
        // rows that differ from it only in letter case).
        const QList<std::pair<QVariant, QString>> righe{
            {QStringLiteral("SIR01"), QStringLiteral("AD")}, {QStringLiteral("far01"), QStringLiteral("FC")},
            {QStringLiteral("Bb"), QStringLiteral("?")},     {QStringLiteral("NONE"), QString()},
            {QVariant(QMetaType::fromType<QString>()), QString()}, {QStringLiteral("far01"), QStringLiteral("FC")},
            {QStringLiteral("bB"), QStringLiteral("SR")}};
        // RigDet is r + 1, so row r is found under key r + 1 in the map below.
        for (int r = 0; r < righe.size(); ++r)
            db.Esegui(gsConnDb,
                      QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale)"
                                     " VALUES (2024, 9002, ?, 'A', ?, '22', 10)"),
                      {r + 1, righe.at(r).first});
        const QStringList aggiunte{QStringLiteral("Articoli.TSTipoSpesa"), QStringLiteral("FatDett.Articolo")};
        const auto leggi = [&](bool fissi) {
            scCalcPiedeFat calc;
            tabelleFatture(calc, fissi);
            calc.osColonneDettaglio = aggiunte;
            QMap<long long, QStringList> perRiga;
            // Keyed by RigDet, so the two forms are compared row by row whatever order they read
            // the rows in.
            for (const RigaLetta &r : calc.RigheDettaglio(2024, 9002)) {
                QStringList celle;
                for (int i = 0; i < ColDettaglio::PrimaAggiunta + aggiunte.size(); ++i)
                    celle << (r.cella(i).isNull() ? QStringLiteral("<nullo>") : r.cella(i).toString());
                // A repeated RigDet would overwrite its earlier entry, and the size check below
                // would then fail.
                perRiga.insert(r.intero(ColDettaglio::RigDet), celle);
            }
            return perRiga;
        };
        const QMap<long long, QStringList> finestra = leggi(false);
        const QMap<long long, QStringList> run = leggi(true);
        // Every inserted row must be read, including those whose article is unknown or Null.
        QCOMPARE(finestra.size(), righe.size());
        QCOMPARE(run, finestra);
        for (int r = 0; r < righe.size(); ++r) {
            // The first added column is Articoli.TSTipoSpesa, the article's expense type.
            const QString tipo = run.value(r + 1).at(ColDettaglio::PrimaAggiunta);
            if (righe.at(r).second != u'?')
                QCOMPARE(tipo, righe.at(r).second.isEmpty() ? QStringLiteral("<nullo>") : righe.at(r).second);
        }
    }

    // A run's code tables joined in memory find a code in other letters as
    // the database compares codes ignoring case: a letter its comparison
    // does not fold (SQLite's NOCASE folds only ASCII, PostgreSQL's UPPER
    // none beyond ASCII under the C locale) leaves the code unknown, in the
    // header, the tables joined through it and the rows' VAT codes alike.
    void codiciPiegatiDiUnRun_data()
    {
        QTest::addColumn<QString>("inTabella");
        QTest::addColumn<QString>("scritto");
        // Each row pairs the code stored in every table with the spelling the header and detail
        // use to name it.
        QTest::newRow("ASCII in altre lettere") << "QAB" << "qab";
        QTest::newRow("accentata come scritta") << "Q\u00C0x" << "q\u00C0X";
        QTest::newRow("accentata in altre lettere") << "Q\u00C0" << "q\u00E0";
        QTest::newRow("segno del kelvin") << "Q\u212A" << "qk";
        QTest::newRow("esse lunga") << "QS" << "q\u017F";
        QTest::newRow("sigma finale") << "Q\u03A3" << "q\u03C2";
        QTest::newRow("spazi in coda") << "QSP" << "QSP ";
        // An empty code stored and named as empty.
        QTest::newRow("vuoto") << "" << "";
    }
    void codiciPiegatiDiUnRun()
    {
        QFETCH(QString, inTabella);
        QFETCH(QString, scritto);
        // The fixture's unit of work discards these rows when the row's test ends.
        const ProvaAnnullata prova;
        GestoreDb &db = DbPrincipale();
        // Each table holds the code as `inTabella`; the header, the tables
        // joined through others and the row name it as `scritto`.
        const QList<std::pair<const char *, QVariantList>> righe{
            {"INSERT INTO FattDocumenti (FattDocumento, Segno, RegimeMargine, Causale) VALUES (?, '-', 'S', ?)",
             {inTabella, scritto}},
            {"INSERT INTO Causali (Causale, NotaVar) VALUES (?, 'S')", {inTabella}},
            {"INSERT INTO Monete (Moneta, NumDec) VALUES (?, 3)", {inTabella}},
            {"INSERT INTO Pagamenti (Pagamento, PagTipo, NumScad) VALUES (?, ?, 4)", {inTabella, scritto}},
            {"INSERT INTO PagTipi (PagTipo, TipoEffetto, AddBolli, Tracciabile) VALUES (?, '3', 'S', 'S')", {inTabella}},
            {"INSERT INTO TabIva (Iva, Aliquota, TipoIva, DescrizioneBreve) VALUES (?, 7, 'I', 'sette')", {inTabella}},
            {"INSERT INTO FatTest (Anno, NumRif, FattDocumento, Moneta, Pagamento, DataRif)"
             " VALUES (2024, 9001, ?, ?, ?, '2024-05-02')",
             {scritto, scritto, scritto}},
            {"INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale)"
             " VALUES (2024, 9001, 1, 'M', ?, 1, 10, 10)",
             {scritto}},
        };
        // Inserted in this order so that each table holds its code before the header and the
        // detail row name it.
        for (const auto &[sql, valori] : righe)
            db.Esegui(gsConnDb, QString::fromLatin1(sql), valori);
        // Two added header columns, each reached only through a code joined from another table.
        const QStringList aggiunte{QStringLiteral("Causali.NotaVar"), QStringLiteral("PagTipi.Tracciabile")};
        // As the calculator reads them: PostgreSQL's Nulls have the column's
        // type, those of a join made in memory none.
        const auto testo = [](const RigaLetta &riga, int colonne) {
            QStringList celle;
            for (int i = 0; i < colonne; ++i)
                celle << (riga.cella(i).isNull() ? QStringLiteral("<nullo>") : riga.cella(i).toString());
            return celle;
        };
        // Only the header, detail and expense tables are set, so no level table is named for
        // either form.
        const auto leggi = [&](bool fissi) {
            scCalcPiedeFat calc;
            calc.osTabTesta = QStringLiteral("FatTest");
            calc.osTabDett = QStringLiteral("FatDett");
            calc.osTabSpese = QStringLiteral("FatSpese");
            calc.osColonneTestata = aggiunte;
            calc.obDatiFissi = fissi;
            // A run reads what precedes the document too.
            if (fissi)
                calc.RigaTestata(2024, 1);
            // A header that is not found leaves `celle` with only the detail cells, which the size
            // check catches.
            const std::optional<RigaLetta> testata = calc.RigaTestata(2024, 9001);
            QStringList celle;
            if (testata)
                celle = testo(*testata, ColTestata::PrimaAggiunta + int(aggiunte.size()));
            // Only the detail's base columns are kept, since no columns were added to the detail.
            for (const RigaLetta &riga : calc.RigheDettaglio(2024, 9001))
                celle << testo(riga, ColDettaglio::PrimaAggiunta);
            return celle;
        };
        const QStringList finestra = leggi(false);
        // Passes only when the header is found and the one detail row yields
        // ColDettaglio::PrimaIva plus ColIva::Numero cells.
        QCOMPARE(finestra.size(), ColTestata::PrimaAggiunta + aggiunte.size() + ColDettaglio::PrimaIva + ColIva::Numero);
        // A run must read exactly what the window reads for every spelling, including the codes
        // that stay unknown.
        QCOMPARE(leggi(true), finestra);
    }
};

// QTEST_MAIN builds the application and runs each private slot, running each _data function before
// the slot of the same name.
QTEST_MAIN(TstCasi)
#include "tst_casi.moc"
