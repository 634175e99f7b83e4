-- The suite's general ledger, as far as the extraction reads it: the
-- registration headers and their rows. A sales registration's first row
-- (RigReg 1) is on the customer's account with the document total; the
-- revenue rows carry their net amount (Importo), VAT code and VAT (Imposta);
-- the rows the suite writes for the VAT itself have Forzatura "I". The
-- protocol (PreProt, NumProt, DataProt) numbers and dates the document;
-- PreDocOrig/NumDocOrig/DataDocOrig name the document a credit note refers to.
CREATE TABLE MovPnTes (
    Anno SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    Causale VARCHAR(5),
    DataReg DATE,
    Descrizione VARCHAR(100),
    PreProt VARCHAR(5),
    NumProt INTEGER,
    DataProt DATE,
    PreDocOrig VARCHAR(5),
    NumDocOrig INTEGER,
    DataDocOrig DATE,
    Pagamento VARCHAR(5),
    PRIMARY KEY (Anno, NumReg)
);

-- DareAvere: "D" debit, "A" credit; TipoCPartita: the account's kind ("3" a
-- customer, "4" revenue, "9" VAT).
CREATE TABLE MovPnDett (
    Anno SMALLINT NOT NULL,
    NumReg INTEGER NOT NULL,
    RigReg INTEGER NOT NULL,
    TipoCPartita VARCHAR(2),
    GruppoPartita VARCHAR(10),
    MastroPartita VARCHAR(10),
    ContoPartita VARCHAR(20),
    DareAvere VARCHAR(1),
    Importo NUMERIC(19,4) DEFAULT 0,
    Iva VARCHAR(5),
    Imposta NUMERIC(19,4) DEFAULT 0,
    Forzatura VARCHAR(1),
    PRIMARY KEY (Anno, NumReg, RigReg)
);

-- The year of a document is read as a range of its dates.
CREATE INDEX MovPnTesDataProt ON MovPnTes (DataProt);
CREATE INDEX FatTestDataDoc ON FatTest (DataDoc);
