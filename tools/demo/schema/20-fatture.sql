-- The suite's invoicing tables, as far as the totals engine and the
-- extraction read them: currencies, countries, VAT codes, causals, document
-- types, payment terms, articles, expense codes, the stamp-duty table, and
-- the invoices with their rows, size levels and expenses.
-- Flags are "S"/"N" texts; amounts are NUMERIC(19,4).

-- NumDecGest, Operatore and Cee: the currency's management decimals, its
-- exchange operator and membership of the euro area (company parameters).
CREATE TABLE Monete (
    Moneta VARCHAR(5) NOT NULL PRIMARY KEY,
    Descrizione VARCHAR(50),
    NumDec SMALLINT,
    NumDecGest SMALLINT,
    Operatore VARCHAR(1),
    Cee VARCHAR(1)
);

CREATE TABLE Stati (
    Stato VARCHAR(3) NOT NULL PRIMARY KEY,
    Descrizione VARCHAR(50),
    Cee VARCHAR(1),
    Iso VARCHAR(2)
);

-- TipoIva: "0"/"1" taxable, "2" to "5" exempt kinds (not taxable, exempt,
-- excluded, outside the scope); ApplBolloEse "N": the code's amounts do not
-- count towards the stamp-duty threshold; FENatura: the nature code of the
-- electronic invoice.
CREATE TABLE TabIva (
    Iva VARCHAR(5) NOT NULL PRIMARY KEY,
    DescrizioneBreve VARCHAR(30),
    Descrizione VARCHAR(100),
    DescrMemo VARCHAR(255),
    Aliquota NUMERIC(19,4),
    TipoIva VARCHAR(1),
    ApplBolloEse VARCHAR(1),
    FENatura VARCHAR(5)
);

CREATE TABLE Causali (
    Causale VARCHAR(5) NOT NULL PRIMARY KEY,
    Descrizione VARCHAR(50),
    TipoReg VARCHAR(1),
    TipoCausale VARCHAR(2),
    FattDett VARCHAR(1),
    NotaVar VARCHAR(1)
);

-- Segno: "+" an invoice, "-" a credit note (its rows are stored positive).
CREATE TABLE FattDocumenti (
    FattDocumento VARCHAR(5) NOT NULL PRIMARY KEY,
    Descrizione VARCHAR(50),
    Segno VARCHAR(1),
    RegimeMargine VARCHAR(1),
    Causale VARCHAR(5)
);

-- TipoEffetto: "1" bank receipts, "3" bills, other values no stamps on the
-- due dates; AddBolli "S": the due dates bear stamp duty.
CREATE TABLE PagTipi (
    PagTipo VARCHAR(5) NOT NULL PRIMARY KEY,
    Descrizione VARCHAR(50),
    TipoEffetto VARCHAR(1),
    AddBolli VARCHAR(1),
    Tracciabile VARCHAR(1)
);

-- Decorrenza: "F" end of month, "S" end of the next month, "D" fixed day,
-- else the date itself; Periodicita: "M" months, "G" days, "T" the table of
-- periods in months, "A" in days; TrattamIva: "U" the VAT as first
-- installment, "P" with the first installment, else spread.
CREATE TABLE Pagamenti (
    Pagamento VARCHAR(5) NOT NULL PRIMARY KEY,
    Descrizione VARCHAR(50),
    PagTipo VARCHAR(5),
    NumScad SMALLINT DEFAULT 0,
    Decorrenza VARCHAR(1),
    Periodicita VARCHAR(1),
    TrattamIva VARCHAR(1),
    GiornoFisso SMALLINT DEFAULT 0,
    NumGGMM SMALLINT DEFAULT 0,
    Periodo1 SMALLINT DEFAULT 0, Periodo2 SMALLINT DEFAULT 0, Periodo3 SMALLINT DEFAULT 0,
    Periodo4 SMALLINT DEFAULT 0, Periodo5 SMALLINT DEFAULT 0, Periodo6 SMALLINT DEFAULT 0,
    Periodo7 SMALLINT DEFAULT 0, Periodo8 SMALLINT DEFAULT 0, Periodo9 SMALLINT DEFAULT 0,
    Periodo10 SMALLINT DEFAULT 0, Periodo11 SMALLINT DEFAULT 0, Periodo12 SMALLINT DEFAULT 0,
    Percentuale1 NUMERIC(19,4) DEFAULT 0, Percentuale2 NUMERIC(19,4) DEFAULT 0, Percentuale3 NUMERIC(19,4) DEFAULT 0,
    Percentuale4 NUMERIC(19,4) DEFAULT 0, Percentuale5 NUMERIC(19,4) DEFAULT 0, Percentuale6 NUMERIC(19,4) DEFAULT 0,
    Percentuale7 NUMERIC(19,4) DEFAULT 0, Percentuale8 NUMERIC(19,4) DEFAULT 0, Percentuale9 NUMERIC(19,4) DEFAULT 0,
    Percentuale10 NUMERIC(19,4) DEFAULT 0, Percentuale11 NUMERIC(19,4) DEFAULT 0, Percentuale12 NUMERIC(19,4) DEFAULT 0,
    Tracciabile VARCHAR(1)
);

-- Cauzione "S": a returnable deposit. Inattivo "S": no longer sold.
CREATE TABLE Articoli (
    Articolo VARCHAR(20) NOT NULL PRIMARY KEY,
    Descrizione VARCHAR(100),
    Iva VARCHAR(5),
    Cauzione VARCHAR(1) DEFAULT 'N',
    TSTipoSpesa VARCHAR(2),
    Inattivo VARCHAR(1) DEFAULT 'N'
);

-- TipoAddebito: "P" a percentage of the goods, "S" an amount per unit of
-- weight, other values a fixed amount; AddebitoIva "R": the VAT follows the
-- goods; a row of kind "T" in FatSpese carries the stamps on bills, with its
-- rounding unit in ImportoLire and its limits in ImportoMin/ImportoMax.
CREATE TABLE Spese (
    Spesa VARCHAR(5) NOT NULL PRIMARY KEY,
    Descrizione VARCHAR(50),
    TipoAddebito VARCHAR(1),
    AddebitoIva VARCHAR(1),
    RifStampa VARCHAR(10),
    SoggScontoPagam VARCHAR(1) DEFAULT 'N',
    Percentuale NUMERIC(19,4) DEFAULT 0,
    Gruppo VARCHAR(10),
    Mastro VARCHAR(10),
    Conto VARCHAR(20),
    ImportoLire NUMERIC(19,4) DEFAULT 0,
    ImportoMin NUMERIC(19,4) DEFAULT 0,
    ImportoMax NUMERIC(19,4) DEFAULT 0,
    TSTipoSpesa VARCHAR(2)
);

-- One row: the stamp duty's VAT code and account, the threshold and amount
-- of the document stamp, the brackets of the stamp on bank receipts and the
-- rate per thousand on bills, in Euro and in Lire.
CREATE TABLE TaBolli (
    Chiave SMALLINT NOT NULL PRIMARY KEY,
    CodEseBollo VARCHAR(5),
    GruppoBol VARCHAR(10),
    MastroBol VARCHAR(10),
    ContoBol VARCHAR(20),
    PercBolloTratte NUMERIC(19,4) DEFAULT 0,
    MaxNoBollo NUMERIC(19,4) DEFAULT 0,
    MaxNoBolloLire NUMERIC(19,4) DEFAULT 0,
    BolloEsente NUMERIC(19,4) DEFAULT 0,
    BolloEsenteLire NUMERIC(19,4) DEFAULT 0,
    Arrotond NUMERIC(19,4) DEFAULT 0,
    ArrotondLire NUMERIC(19,4) DEFAULT 0,
    Sca1BolRB NUMERIC(19,4) DEFAULT 0, Sca2BolRB NUMERIC(19,4) DEFAULT 0, Sca3BolRB NUMERIC(19,4) DEFAULT 0,
    Sca4BolRB NUMERIC(19,4) DEFAULT 0, Sca5BolRB NUMERIC(19,4) DEFAULT 0,
    Sca1BolRBLire NUMERIC(19,4) DEFAULT 0, Sca2BolRBLire NUMERIC(19,4) DEFAULT 0, Sca3BolRBLire NUMERIC(19,4) DEFAULT 0,
    Sca4BolRBLire NUMERIC(19,4) DEFAULT 0, Sca5BolRBLire NUMERIC(19,4) DEFAULT 0,
    Bollo1RB NUMERIC(19,4) DEFAULT 0, Bollo2RB NUMERIC(19,4) DEFAULT 0, Bollo3RB NUMERIC(19,4) DEFAULT 0,
    Bollo4RB NUMERIC(19,4) DEFAULT 0, Bollo5RB NUMERIC(19,4) DEFAULT 0,
    Bollo1RBLire NUMERIC(19,4) DEFAULT 0, Bollo2RBLire NUMERIC(19,4) DEFAULT 0, Bollo3RBLire NUMERIC(19,4) DEFAULT 0,
    Bollo4RBLire NUMERIC(19,4) DEFAULT 0, Bollo5RBLire NUMERIC(19,4) DEFAULT 0
);

-- Invoice headers. Stato is empty until the invoice is issued; ScontoPag is
-- the payment discount chain (10+5); ScoPagSuDett "S": the payment discount
-- is taken on the rows; PercRitAcc may be composite (2000.5 = 20 % on 50 %).
-- FattAccomp tells the invoicing program's window for the invoice: "D" an
-- invoice of delivery notes, "S" an accompanying invoice, else a direct one.
CREATE TABLE FatTest (
    Anno SMALLINT NOT NULL,
    NumRif INTEGER NOT NULL,
    Tipo VARCHAR(1),
    FattDocumento VARCHAR(5),
    Stato VARCHAR(1),
    PreDoc VARCHAR(5),
    NumDoc INTEGER,
    DataDoc DATE,
    DataRif DATE,
    PreDocOrig VARCHAR(5),
    NumDocOrig INTEGER,
    DataDocOrig DATE,
    GruppoCli VARCHAR(10),
    MastroCli VARCHAR(10),
    ContoCli VARCHAR(20),
    Pagamento VARCHAR(5),
    Moneta VARCHAR(5),
    Iva VARCHAR(5),
    PrezziIvati VARCHAR(1) DEFAULT 'N',
    ScontoPag VARCHAR(30),
    ScoPagSuDett VARCHAR(1) DEFAULT 'N',
    Abbuono NUMERIC(19,4) DEFAULT 0,
    Acconto NUMERIC(19,4) DEFAULT 0,
    Bolli VARCHAR(1) DEFAULT 'S',
    Peso NUMERIC(19,4) DEFAULT 0,
    PercRitAcc NUMERIC(19,4) DEFAULT 0,
    FattAccomp VARCHAR(1),
    PRIMARY KEY (Anno, NumRif)
);

-- Invoice rows. TipoRiga: "A" article, "M" manual, others descriptive;
-- Omaggio: "N" goods, "I" gift whose VAT the seller bears, "S" gift charged
-- whole; Scontotot: the row's discount chain; the revenue account is
-- GruppoVen/MastroVen/ContoVen; CompGiornMens with DataCompDa/DataCompA the
-- competence period; RigLiv links the size levels of FatLiv.
CREATE TABLE FatDett (
    Anno SMALLINT NOT NULL,
    NumRif INTEGER NOT NULL,
    RigDet INTEGER NOT NULL,
    TipoRiga VARCHAR(1),
    Articolo VARCHAR(20),
    Descrizione VARCHAR(200),
    Iva VARCHAR(5),
    qta NUMERIC(19,6) DEFAULT 0,
    ValUnitario NUMERIC(19,4) DEFAULT 0,
    Scontotot VARCHAR(30),
    ValTotale NUMERIC(19,4) DEFAULT 0,
    Omaggio VARCHAR(1) DEFAULT 'N',
    FlScontoPag VARCHAR(1) DEFAULT 'N',
    SoggRitAcc VARCHAR(1) DEFAULT 'N',
    GruppoVen VARCHAR(10),
    MastroVen VARCHAR(10),
    ContoVen VARCHAR(20),
    CentroDiCosto VARCHAR(10),
    CompGiornMens VARCHAR(1),
    DataCompDa DATE,
    DataCompA DATE,
    BeneUsato VARCHAR(5),
    RigLiv INTEGER,
    PRIMARY KEY (Anno, NumRif, RigDet)
);

CREATE TABLE FatLiv (
    Anno SMALLINT NOT NULL,
    NumRif INTEGER NOT NULL,
    RigLiv INTEGER NOT NULL,
    Progr INTEGER NOT NULL,
    Livello1 VARCHAR(10),
    Qta NUMERIC(19,6) DEFAULT 0,
    ValUnitario NUMERIC(19,4) DEFAULT 0,
    ValTotale NUMERIC(19,4) DEFAULT 0,
    PRIMARY KEY (Anno, NumRif, RigLiv, Progr)
);

-- Invoice expenses. TipoAddebito "T" marks the row of the stamps on bills;
-- CassaPrev "S" the pension-fund contribution, whose account is
-- Gruppo/Mastro/Conto.
CREATE TABLE FatSpese (
    Anno SMALLINT NOT NULL,
    NumRif INTEGER NOT NULL,
    Riga INTEGER NOT NULL,
    Spesa VARCHAR(5),
    Iva VARCHAR(5),
    Percentuale NUMERIC(19,4) DEFAULT 0,
    Importo NUMERIC(19,4) DEFAULT 0,
    ImportoMin NUMERIC(19,4) DEFAULT 0,
    ImportoMax NUMERIC(19,4) DEFAULT 0,
    TipoAddebito VARCHAR(1),
    SoggRitAcc VARCHAR(1) DEFAULT 'N',
    CassaPrev VARCHAR(1) DEFAULT 'N',
    Gruppo VARCHAR(10),
    Mastro VARCHAR(10),
    Conto VARCHAR(20),
    PRIMARY KEY (Anno, NumRif, Riga)
);
