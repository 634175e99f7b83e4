-- The suite's chart of accounts, as far as this program reads it.
-- Customers are the accounts of kind "3"; CodFisc is the fiscal code sent
-- to the Sistema Tessera Sanitaria, flagOpposizione "S" when the customer
-- opposes the transmission. MeseNoEf1/MeseNoEf2 are the months (1-12, 0
-- none) in which the customer takes no due date: one falling there moves to
-- the next month, on day GioMesSucc1/GioMesSucc2 when not 0. Email, Email2,
-- Email3 and Email4 are the customer's addresses by kind: main,
-- administrative, commercial, shipping.
CREATE TABLE PianoConti (
    Gruppo VARCHAR(10) NOT NULL,
    Mastro VARCHAR(10) NOT NULL,
    Conto VARCHAR(20) NOT NULL,
    Descrizione VARCHAR(100),
    Tipo VARCHAR(2),
    CodFisc VARCHAR(16),
    PartIva VARCHAR(20),
    StatoGiurid VARCHAR(2),
    Stato VARCHAR(3),
    flagOpposizione VARCHAR(1) DEFAULT 'N',
    TSIncluso VARCHAR(1),
    TSTipoSpesa VARCHAR(2),
    Email VARCHAR(100),
    Email2 VARCHAR(100),
    Email3 VARCHAR(100),
    Email4 VARCHAR(100),
    MeseNoEf1 SMALLINT DEFAULT 0,
    MeseNoEf2 SMALLINT DEFAULT 0,
    GioMesSucc1 SMALLINT DEFAULT 0,
    GioMesSucc2 SMALLINT DEFAULT 0,
    PRIMARY KEY (Gruppo, Mastro, Conto)
);
