-- The suite's common menu database, as far as this program reads it.
-- Decodifiche: decode rows by kind (TipoTab): the firm's own expense types
-- ("TsTipoSpesa": ordering prefix, blank, code, optionally "-" and the
-- digits of the modes that offer it) and the VAT natures ("FENatura").
CREATE TABLE Decodifiche (
    TipoTab VARCHAR(30) NOT NULL,
    Codice VARCHAR(30) NOT NULL,
    Descrizione VARCHAR(255),
    PRIMARY KEY (TipoTab, Codice)
);

-- Appoggio: texts kept by the menu program, one row per Codice, five pairs
-- of subject and text ("PdfEmail": the e-mail messages of the prints).
CREATE TABLE Appoggio (
    Codice VARCHAR(30) NOT NULL PRIMARY KEY,
    Descr1 VARCHAR(255), Memo1 TEXT,
    Descr2 VARCHAR(255), Memo2 TEXT,
    Descr3 VARCHAR(255), Memo3 TEXT,
    Descr4 VARCHAR(255), Memo4 TEXT,
    Descr5 VARCHAR(255), Memo5 TEXT
);
