#pragma once
// What the footer calculator reads: the document's header, detail and
// expense rows, the stamp table, the VAT codes and the menu program's
// settings. Each statement is built when the kind of document's tables
// change, with only the columns the calculator reads, which it then reads by
// position; whether a table has a column is asked of the catalogue once per
// table.
//
// Each calculation reads what it needs afresh, as a window showing one
// document at a time needs; the header's statement stays open to its end,
// so that on SQLite its statements see one state of the database, in one
// transaction. A run for which nothing it reads changes (it
// holds the program and works in one unit of work: `fissi`) reads the
// settings, the stamp table, the VAT codes and the headers' code tables once
// and joins them to the rows in memory (TabellaCodici); reading its blocks
// itself, it looks each article up once (CodiciCercati). It reads its
// documents in blocks of consecutive numbers (LettoreBlocchi), so that taking
// them in order costs a statement per block rather than three per document;
// on PostgreSQL it reads the next blocks in other threads meanwhile, on
// copies of the connection that see what is committed (the run changes none
// of what it reads).

#include "GestoreDb.h"
#include "LettoreBlocchi.h"
#include "RigaLetta.h"
#include "TabellaCodici.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Positions of the statements' columns. The VAT code's columns come last in
// the rows that carry them, from the position named PrimaIva.
struct ColIva
{
    enum { Aliquota, TipoIva, DescrizioneBreve, Descrizione, DescrMemo, ApplBolloEse, FENatura, Numero };
};
struct ColTestata
{
    enum {
        NumRif, Acconto, ScoPagSuDett, Abbuono, Bolli, DataRif, GruppoCli, MastroCli, ContoCli, PercRitAcc, Peso,
        Moneta, Pagamento, PrezziIvati, ScontoPag, RegimeMargine, Segno, NumDec, TipoEffetto, AddBolli, NumScad,
        // The columns a caller asks for besides (Tabelle::colonneTestata).
        PrimaAggiunta
    };
};
struct ColDettaglio
{
    enum {
        NumRif, RigDet, TipoRiga, SoggRitAcc, Omaggio, Conto, CentroDiCosto, CompGiornMens, DataCompDa, DataCompA, Iva,
        BeneUsato, ValTotale, FlScontoPag, ValUnitario, Qta, Scontotot, ArtCauzione,
        LivLivello1, LivValTotale, LivValUnitario, // of the size level, when read
        PrimaIva,
        // The columns a caller asks for besides (Tabelle::colonneDettaglio).
        PrimaAggiunta = PrimaIva + ColIva::Numero
    };
};
struct ColSpesa
{
    enum {
        NumRif, CassaPrev, SoggRitAcc, TipoAddebito, Iva, ImportoMax, ImportoMin, Riga, Percentuale, Importo, Gruppo,
        Mastro, Conto,
        // of the expense code (Spese)
        SpGruppo, SpMastro, SpConto, SpRifStampa, SpAddebitoIva, SpTipoAddebito, SpSoggScontoPagam, SpPercentuale,
        SpImportoLire, SpImportoMin, SpImportoMax,
        PrimaIva,
        // The columns a caller asks for besides (Tabelle::colonneSpese).
        PrimaAggiunta = PrimaIva + ColIva::Numero
    };
};
// Each amount of the stamp table in Euro, then in Lire; five brackets.
struct ColBolli
{
    enum {
        CodEseBollo, GruppoBol, MastroBol, ContoBol, PercBolloTratte, MaxNoBollo, BolloEsente = MaxNoBollo + 2,
        Arrotond = BolloEsente + 2, ScaBolRB = Arrotond + 2, BolloRB = ScaBolRB + 10, PrimaIva = BolloRB + 10
    };
};
struct ColTabIva
{
    enum { Iva, PrimaIva };
};

class FonteDocumento
{
public:
    struct Tabelle
    {
        QString testa, dett, liv, spese, tipoGest;
        // Columns of the detail rows read besides the calculator's own, from
        // ColDettaglio::PrimaAggiunta on: "table.column" of the detail table
        // or of Articoli.
        QStringList colonneDettaglio;
        // The same for the header, from ColTestata::PrimaAggiunta on: of the
        // header table, FattDocumenti and its Causali, Pagamenti, PagTipi;
        // and for the expense rows, from ColSpesa::PrimaAggiunta on: of the
        // expense table or of Spese.
        QStringList colonneTestata;
        QStringList colonneSpese;
    };
    struct Impostazioni
    {
        bool gesTaglie = false;
        QString contoVenDef;
        bool gestVuoti = false;
        bool cassaPrevNoImpon = false;
    };

    FonteDocumento() = default;
    FonteDocumento(const FonteDocumento &) = delete;
    FonteDocumento &operator=(const FonteDocumento &) = delete;

    // A calculation, from its start to its end, with the tables it reads; one
    // may run inside another (the withholding's second pass).
    class Calcolo
    {
    public:
        Calcolo(FonteDocumento &fonte, const Tabelle &tabelle, bool fissi);
        ~Calcolo();
        Calcolo(const Calcolo &) = delete;
        Calcolo &operator=(const Calcolo &) = delete;

    private:
        FonteDocumento &m_fonte;
    };

    const Impostazioni &impostazioni();
    bool onlus();
    std::optional<RigaLetta> testata(int anno, long numero);
    QList<RigaLetta> dettagli(int anno, long numero);
    QList<RigaLetta> spese(int anno, long numero);
    // The stamp table's row, with its VAT code's columns; none when empty.
    std::optional<RigaLetta> bolli();
    // Its amounts for documents in Lire or in Euro; brackets 1 to 5.
    struct ImportiBolli
    {
        Importo percBolloTratte, maxNoBollo, bolloEsente, arrotondamento;
        Importo scaglioni[6], bolli[6];
    };
    const ImportiBolli &importiBolli(bool lire);
    // The code's row of TabIva (ColTabIva); none when unknown.
    std::optional<RigaLetta> iva(const QString &codice);

private:
    void inizia(const Tabelle &tabelle, bool fissi);
    // Whether a run reads its blocks ahead, in other threads.
    bool leggeAvanti() const;
    void termina();
    bool esisteCampo(const QString &tabella, const QString &colonna);
    void colonneIva(ElencoColonne &c, bool daMemoria);
    void leggiCodiciIva();
    void completaIva(CelleRighe &celle, std::size_t inizio, const ColonneLette &colonne, int colonnaCodice,
                     int primaIva) const;
    LettoreBlocchi::Completa unisciIva(const std::shared_ptr<const ColonneLette> &colonne, int colonnaCodice,
                                       int primaIva);
    // A statement read whole, built once per connection.
    struct Istruzione
    {
        QString connessione;
        QString sql;
        std::shared_ptr<const ColonneLette> colonne;
    };
    const Istruzione &istruzioneBolli();
    const Istruzione &istruzioneIva();
    std::optional<RigaLetta> primaRiga(const Istruzione &istruzione, const QVariantList &valori = {});
    // The columns a caller asks for, of the tables named (the statement's
    // own table names): selected where the table has them. Returns the
    // tables they name.
    // `aggiungi`, when given, takes those of the tables after the first.
    using AggiungiColonna = std::function<void(const QString &tabella, const QString &colonna, bool presente)>;
    QStringList aggiungiColonne(ElencoColonne &c, const QStringList &colonne, const QStringList &tabelle,
                                const AggiungiColonna &aggiungi = {});
    void preparaTestata();
    // A code table that a run's headers join in memory: its statement (the
    // key first), where each header's code stands, and the header's columns
    // that the statement's columns after the key fill, in order.
    struct CodiciTestata
    {
        QString sql;
        std::shared_ptr<const ColonneLette> colonne;
        int da = -1;     // the table whose joined row holds the code; -1: the header
        int colonna = 0; // the code's position in that row
        QList<int> posizioni;
        TabellaCodici righe;
    };
    // The statement's joins of the code tables, for a header read by itself.
    QString unioniCodici(const QString &t, bool causali) const;
    // The code tables of a run's headers, with the header's columns they
    // fill (table -> position and column); adds the header's document type.
    static std::vector<CodiciTestata> codiciTestata(const QHash<QString, QList<std::pair<int, QString>>> &daCodici,
                                                    ElencoColonne &c, const QString &t, bool causali);
    void leggiCodiciTestata();
    void completaTestata(CelleRighe &celle, std::size_t inizio, const ColonneLette &colonne) const;
    void preparaDettagli();
    // The article columns a run's rows look up themselves (each one's
    // position in the rows and its column of Articoli), read once from
    // Articoli, and the rows' completion that copies them in after
    // `completa`'s, from the article each row's code (at `codiceArticolo`)
    // names.
    LettoreBlocchi::Completa cercaArticoli(const QList<std::pair<int, QString>> &daArticoli,
                                           const std::shared_ptr<const ColonneLette> &colonneLette, int codiceArticolo,
                                           LettoreBlocchi::Completa completa);
    void preparaSpese();

    Tabelle m_tab;
    bool m_fissi = false;
    QString m_conn;
    int m_calcoli = 0; // running, one inside the other
    // The header's statement of the outermost calculation of one document.
    std::optional<LettoreSql> m_testataAperta;

    std::optional<Impostazioni> m_impostazioni;
    std::optional<bool> m_onlus;
    std::optional<std::optional<RigaLetta>> m_bolli;
    std::optional<ImportiBolli> m_importiBolli[2]; // in Euro, in Lire
    // A run's VAT codes: their rows of TabIva (ColTabIva).
    TabellaCodici m_tabIva;
    std::vector<CodiciTestata> m_codiciTestata;
    // The articles a run's rows name, when it reads its blocks itself.
    CodiciCercati m_articoli;

    Istruzione m_bolliSql, m_ivaSql;
    // What each statement was built from.
    struct Chiave
    {
        QString connessione, tabella, altra;
        QStringList aggiunte;
        bool gestVuoti = false;
        bool fissi = false;
        bool operator==(const Chiave &) const = default;
    };
    Chiave m_chiaveTestata, m_chiaveDettagli, m_chiaveSpese;
    LettoreBlocchi m_testate, m_dettagli, m_spese;
    // The catalogue's columns by connection and table, case-folded.
    QHash<QString, QSet<QString>> m_campi;
};
