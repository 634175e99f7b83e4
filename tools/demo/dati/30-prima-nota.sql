-- The demo firm's general ledger of 2024, for an extraction from "Prima
-- Nota": sales registrations (first row on the customer's account, one row
-- per revenue account with its VAT, the VAT row marked "I"), a credit note,
-- till receipts, and registrations the extraction leaves out (made by the
-- invoicing, receipts of payments, a customer with a VAT number).

-- Revenue accounts with the expense type of what they record, one without
-- (the window's default applies), one not reported; the VAT account.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, TSTipoSpesa) VALUES ('4', '40', '4001', 'Vendita dispositivi medici', '4', 'AD');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, TSTipoSpesa) VALUES ('4', '40', '4002', 'Vendita farmaci', '4', 'FC');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, TSTipoSpesa) VALUES ('4', '40', '4003', 'Vendita ausili', '4', NULL);
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, TSTipoSpesa) VALUES ('4', '40', '4009', 'Vendita articoli non sanitari', '4', 'NE');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, TSTipoSpesa) VALUES ('4', '40', '4010', 'Prestazioni sanitarie', '4', 'SP');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('9', '90', '9001', 'Iva su vendite', '9');

INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('CO', 'Corrispettivi', 'V', 'CO', 'N', 'N');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('FVF', 'Fattura da fatturazione', 'V', 'FV', 'S', 'N');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('INC', 'Incasso da cliente', 'V', 'IS', 'N', 'N');

-- 1: devices and medicines.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 1, 'FV', '2024-01-16', 'Fattura 101', 'B', 101, '2024-01-16', 'POS');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 1, 1, '3', '1', '10', '0001', 'D', 68.13, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 1, 2, '4', '4', '40', '4001', 'A', 49.90, '22', 10.98);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 1, 3, '4', '4', '40', '4002', 'A', 6.59, '10', 0.66);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta, Forzatura) VALUES (2024, 1, 4, '9', '9', '90', '9001', 'A', 11.64, NULL, 0, 'I');

-- 2: an exempt health service.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 2, 'FV', '2024-02-20', 'Fattura 102', 'B', 102, '2024-02-20', 'CO');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 2, 1, '3', '1', '10', '0002', 'D', 90, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 2, 2, '4', '4', '40', '4010', 'A', 90, 'E10', 0);

-- 3: an aid without a type of its own, and a cosmetic not reported.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 3, 'FV', '2024-04-09', 'Fattura 103', 'B', 103, '2024-04-09', 'POS');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 3, 1, '3', '1', '10', '0003', 'D', 131.68, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 3, 2, '4', '4', '40', '4003', 'A', 115, '4', 4.60);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 3, 3, '4', '4', '40', '4009', 'A', 9.90, '22', 2.18);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta, Forzatura) VALUES (2024, 3, 4, '9', '9', '90', '9001', 'A', 6.78, NULL, 0, 'I');

-- 4: a credit note for part of registration 1.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, PreDocOrig, NumDocOrig, DataDocOrig, Pagamento) VALUES (2024, 4, 'NC', '2024-05-07', 'Nota di credito 5', 'N', 5, '2024-05-07', 'B', 101, '2024-01-16', 'POS');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 4, 1, '3', '1', '10', '0001', 'A', 7.25, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 4, 2, '4', '4', '40', '4002', 'D', 6.59, '10', 0.66);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta, Forzatura) VALUES (2024, 4, 3, '9', '9', '90', '9001', 'D', 0.66, NULL, 0, 'I');

-- 5: till receipts of a private customer.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 5, 'CO', '2024-07-31', 'Corrispettivi di luglio', 'C', 7, '2024-07-31', 'CO');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 5, 1, '3', '1', '10', '0005', 'D', 26.40, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 5, 2, '4', '4', '40', '4002', 'A', 24, '10', 2.40);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta, Forzatura) VALUES (2024, 5, 3, '9', '9', '90', '9001', 'A', 2.40, NULL, 0, 'I');

-- 6: a service for the customer who opposes the transmission.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 6, 'FV', '2024-09-12', 'Fattura 104', 'B', 104, '2024-09-12', 'CO');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 6, 1, '3', '1', '10', '0004', 'D', 45, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 6, 2, '4', '4', '40', '4010', 'A', 45, 'E10', 0);

-- 7: devices for the year's end.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 7, 'FV', '2024-12-17', 'Fattura 105', 'B', 105, '2024-12-17', 'POS');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 7, 1, '3', '1', '10', '0002', 'D', 15.25, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 7, 2, '4', '4', '40', '4001', 'A', 12.50, '22', 2.75);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta, Forzatura) VALUES (2024, 7, 3, '9', '9', '90', '9001', 'A', 2.75, NULL, 0, 'I');

-- Left out: a registration made by the invoicing, a receipt of payment, a
-- professional with a VAT number.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 8, 'FVF', '2024-06-04', 'Fattura 6 da fatturazione', '', 6, '2024-06-04', 'CO');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 8, 1, '3', '1', '10', '0002', 'D', 11.83, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 8, 2, '4', '4', '40', '4002', 'A', 10.75, '10', 1.08);
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 9, 'INC', '2024-06-30', 'Incasso fattura 102', '', 0, '2024-06-30', 'CO');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 9, 1, '3', '1', '10', '0002', 'A', 90, NULL, 0);
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, Descrizione, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 10, 'FV', '2024-10-22', 'Fattura 106', 'B', 106, '2024-10-22', 'RB2');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 10, 1, '3', '1', '10', '0006', 'D', 243.51, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 10, 2, '4', '4', '40', '4001', 'A', 199.60, '22', 43.91);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta, Forzatura) VALUES (2024, 10, 3, '9', '9', '90', '9001', 'A', 43.91, NULL, 0, 'I');
