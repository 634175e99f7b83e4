-- The demo firm's customers (accounts of kind "3" under 1-10). The private
-- customers the program reports are natural persons (StatoGiurid "F")
-- without a VAT number and not excluded (TSIncluso "S"); the others show
-- the cases it leaves out or reports as missing.
-- Private customers with a fiscal code.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso, Email)
    VALUES ('1', '10', '0001', 'Rossi Mario', '3', 'RSSMRA80A01H501U', NULL, 'F', 'IT', 'N', 'S', 'mario.rossi@example.org');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso, Email)
    VALUES ('1', '10', '0002', 'Bianchi Anna', '3', 'BNCNNA75E45F205S', NULL, 'F', 'IT', 'N', 'S', NULL);
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso, Email)
    VALUES ('1', '10', '0003', 'Dell''Acqua Laura', '3', 'DLLLRA85D52H501Y', NULL, 'F', 'IT', 'N', 'S', NULL);
-- Opposes the transmission of its expenses.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso, Email)
    VALUES ('1', '10', '0004', 'Verdi Luca', '3', 'VRDLCU62C12L219G', NULL, 'F', 'IT', 'S', 'S', NULL);
-- Without a fiscal code.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso, Email)
    VALUES ('1', '10', '0005', 'Neri Giulia', '3', NULL, NULL, 'F', 'IT', 'N', 'S', NULL);
-- A professional with a VAT number: not a private customer.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso, Email)
    VALUES ('1', '10', '0006', 'Esposito Giuseppe - Studio medico', '3', 'ESPGPP70M10F839J', '02345678904', 'F', 'IT', 'N', 'S', NULL);
-- Excluded from the report by the firm.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso, Email)
    VALUES ('1', '10', '0007', 'Gallo Paolo', '3', 'GLLPLA55H20D612H', NULL, 'F', 'IT', 'N', 'N', NULL);
-- A company.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso, Email)
    VALUES ('1', '10', '0008', 'Sanitaria Nord S.r.l.', '3', '08765432102', '08765432102', 'G', 'IT', 'N', 'S', NULL);
-- Addresses by kind, for the customer lookup of the e-mail of a print.
UPDATE PianoConti SET Email2 = 'amministrazione.rossi@example.org' WHERE Gruppo = '1' AND Mastro = '10' AND Conto = '0001';
UPDATE PianoConti SET Email = 'anna.bianchi@example.org', Email3 = 'ordini.bianchi@example.org' WHERE Gruppo = '1' AND Mastro = '10' AND Conto = '0002';
UPDATE PianoConti SET Email = 'info@sanitarianord.example.org', Email2 = 'amministrazione@sanitarianord.example.org', Email4 = 'magazzino@sanitarianord.example.org' WHERE Gruppo = '1' AND Mastro = '10' AND Conto = '0008';
