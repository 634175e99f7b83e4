-- The small firm of the extraction tests: the reference data the source
-- query and the totals engine read, the invoices and the general-ledger
-- registrations of 2024 (with a few of other years and of customers the
-- extraction leaves out), and the store as earlier work left it.
INSERT INTO Monete (Moneta, Descrizione, NumDec) VALUES ('EUR', 'Euro', 2);
INSERT INTO Stati (Stato, Descrizione, Cee, Iso) VALUES ('IT', 'Italia', 'S', 'IT');

INSERT INTO TabIva (Iva, DescrizioneBreve, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('22', 'Iva 22%', 22, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('10', 'Iva 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('E10', 'Esente art.10', 0, '3', 'S', 'N4');
INSERT INTO TabIva (Iva, DescrizioneBreve, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('E15', 'Escluso art.15', 0, '4', 'N', 'N1');

-- FV an invoice; NC a credit note (NotaVar "S"); NV a variation note whose
-- sign decides (NotaVar "T"); RI till receipts; FF registrations made by the
-- invoicing; IS receipts of payments; AC purchases.
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('FV', 'Fattura di vendita', 'V', 'FV', 'N', 'N');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('NC', 'Nota di credito', 'V', 'NC', 'N', 'S');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('NV', 'Nota di variazione', 'V', 'NC', 'N', 'T');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('RI', 'Corrispettivi', 'v', 'CO', 'n', 'N');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('FF', 'Fattura da fatturazione', 'V', 'FV', 'S', 'N');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('IS', 'Incasso', 'V', 'is', 'N', 'N');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('AC', 'Fattura di acquisto', 'A', 'FA', 'N', 'N');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('FV', 'Fattura', '+', 'N', 'FV');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('NC', 'Nota di credito', '-', 'N', 'NC');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('NT', 'Nota di variazione', '-', 'N', 'NV');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('NX', 'Reso senza causale', '-', 'N', NULL);
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('RIC', 'Ricevuta', '+', 'N', 'RI');

INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile) VALUES ('CO', 'Contanti', '0', 'N', 'N');
INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile) VALUES ('PO', 'Carta', '0', 'N', 'S');
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Tracciabile) VALUES ('CO', 'Contanti', 'CO', 0, 'T');
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Tracciabile) VALUES ('POS', 'Carta', 'PO', 0, 't');
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Tracciabile) VALUES ('BON', 'Bonifico', 'CO', 0, 'S');

-- Articles with and without a type, and with the pseudo-types.
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('FARM', 'Farmaco da banco', '10', 'FC');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('DISP', 'Dispositivo medico', '22', 'AD');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('SENZA', 'Articolo senza tipo', '22', NULL);
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('TICK', 'Ticket pronto soccorso', 'E10', 'T1');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('PRIMO', 'Come il primo', 'E10', 'PR');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('NOEST', 'Da non estrarre', '22', 'NE');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('INDEF', 'Tipo da decidere', '22', 'nd');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('INTRA', 'Visita intramoenia', 'E10', 's2');

-- Expenses: a fixed one with its type, a percentage one without, one not to
-- extract, and the stamps on bills (never read by the extraction).
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, Gruppo, Mastro, Conto, TSTipoSpesa) VALUES ('TRA', 'Trasporto', 'F', '', 'TR', '7', '70', '7001', 'AD');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, Gruppo, Mastro, Conto, TSTipoSpesa) VALUES ('IMB', 'Imballo', 'p', '', 'IM', '7', '70', '7002', NULL);
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, Gruppo, Mastro, Conto, TSTipoSpesa) VALUES ('INC', 'Spese di incasso', 'F', '', 'IN', '7', '70', '7004', 'ne');

INSERT INTO TaBolli (Chiave, CodEseBollo, GruppoBol, MastroBol, ContoBol, MaxNoBollo, BolloEsente, Arrotond) VALUES (1, 'E15', '9', '90', '9001', 77.47, 2.00, 0.10);

-- Customers: private (0001, 0002), with a VAT number (0006), excluded
-- (0007), without the inclusion flag (0009), a company (0008); revenue
-- accounts with their expense type (4001), without one (4002), not to
-- extract (4003); the VAT account.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso) VALUES ('1', '10', '0001', 'Rossi Mario', '3', 'RSSMRA80A01H501U', NULL, 'F', 'IT', 'N', 'S');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso) VALUES ('1', '10', '0002', 'Bianchi Anna', '3', 'BNCNNA75E45F205S', NULL, 'f', 'IT', 'N', 's');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso) VALUES ('1', '10', '0006', 'Studio medico', '3', 'ESPGPP70M10F839J', '02345678904', 'F', 'IT', 'N', 'S');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso) VALUES ('1', '10', '0007', 'Gallo Paolo', '3', 'GLLPLA55H20D612H', NULL, 'F', 'IT', 'N', 'n');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso) VALUES ('1', '10', '0008', 'Sanitaria Nord S.r.l.', '3', '08765432102', NULL, 'G', 'IT', 'N', 'S');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, PartIva, StatoGiurid, Stato, flagOpposizione, TSIncluso) VALUES ('1', '10', '0009', 'Conti Marta', '3', 'CNTMRT70A41F205X', NULL, 'F', 'IT', 'N', NULL);
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, TSTipoSpesa) VALUES ('4', '40', '4001', 'Vendita farmaci', '4', 'FC');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, TSTipoSpesa) VALUES ('4', '40', '4002', 'Vendita varie', '4', NULL);
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, TSTipoSpesa) VALUES ('4', '40', '4003', 'Vendita non sanitaria', '4', 'NE');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('9', '90', '9001', 'Iva su vendite', '9');

-- Invoice 1: articles (one row typed "a"), a manual row and a descriptive
-- one; a fixed expense with VAT, a percentage one, one not to extract.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PrezziIvati) VALUES (2024, 1, '3', 'FV', 'C', 'A', 11, '2024-02-10', '2024-02-10', '1', '10', '0001', 'POS', 'EUR', 'N');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', 'FARM', 'Farmaco da banco', '10', 2, 5, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'a', 'DISP', 'Dispositivo medico', '22', 1, 20, 20, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'M', 'DISP', 'Misurazione pressione', '22', 1, 5, 5, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale) VALUES (2024, 1, 4, 'D', 'Consegnato a mano', NULL, 0, 0, 0);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'TRA', '22', 5);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale) VALUES (2024, 1, 2, 'IMB', '22', 2);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 3, 'INC', '22', 1.5);

-- Invoice 2: exempt services above the stamp threshold; the ticket sets the
-- document's type, the rows "PR" follow it.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 2, '3', 'FV', 'C', 'A', 12, '2024-03-05', '2024-03-05', '1', '10', '0002', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 2, 1, 'A', 'PRIMO', 'Prestazione', 'E10', 1, 30, 30, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 2, 2, 'A', 'TICK', 'Ticket', 'E10', 1, 50, 50, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 2, 3, 'A', 'PRIMO', 'Prestazione', 'E10', 1, 40, 40, '4', '40', '4002');

-- Invoice 3: a credit note for part of invoice 1.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, PreDocOrig, NumDocOrig, DataDocOrig, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 3, '3', 'NC', 'C', 'N', 1, '2024-03-20', '2024-03-20', 'A', 11, '2024-02-10', '1', '10', '0001', 'POS', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 3, 1, 'A', 'FARM', 'Farmaco da banco - reso', '10', 1, 5, 5, '4', '40', '4001');

-- Left out: a customer with a VAT number, an excluded one, one without the
-- inclusion flag, a company, an invoice not yet issued, and invoices of the
-- years around.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 4, '3', 'FV', 'C', 'A', 14, '2024-04-01', '1', '10', '0006', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale) VALUES (2024, 4, 1, 'A', 'FARM', '10', 100);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 5, '3', 'FV', 'C', 'A', 15, '2024-04-02', '1', '10', '0007', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale) VALUES (2024, 5, 1, 'A', 'FARM', '10', 100);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 6, '3', 'FV', 'C', 'A', 16, '2024-04-03', '1', '10', '0009', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale) VALUES (2024, 6, 1, 'A', 'FARM', '10', 100);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 7, '3', 'FV', 'C', 'A', 17, '2024-04-04', '1', '10', '0008', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale) VALUES (2024, 7, 1, 'A', 'FARM', '10', 100);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 8, '3', 'FV', NULL, 'A', 18, '2024-04-05', '1', '10', '0001', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale) VALUES (2024, 8, 1, 'A', 'FARM', '10', 100);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2023, 30, '3', 'FV', 'C', 'A', 90, '2023-12-31', '1', '10', '0001', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale) VALUES (2023, 30, 1, 'A', 'FARM', '10', 100);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2025, 1, '3', 'FV', 'C', 'A', 1, '2025-01-01', '1', '10', '0001', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, ValTotale) VALUES (2025, 1, 1, 'A', 'FARM', '10', 100);

-- Invoice 9 (numbered in the year 2023 but dated 2024): prices with VAT,
-- a row without type, rows "PR" before and after the first real type, a row
-- not to extract, a till receipt.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PrezziIvati) VALUES (2023, 9, '3', 'RIC', 'C', 'R', 3, '2024-05-15', '2024-05-15', '1', '10', '0002', 'BON', 'EUR', 's');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2023, 9, 1, 'A', 'SENZA', 'Articolo senza tipo', '22', 1, 12.2, 12.2, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2023, 9, 2, 'A', 'PRIMO', 'Come il primo', '22', 1, 7, 7, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2023, 9, 3, 'A', 'NOEST', 'Da non estrarre', '22', 1, 3, 3, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2023, 9, 4, 'A', 'DISP', 'Dispositivo medico', '22', 1, 10, 10, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2023, 9, 5, 'A', 'PRIMO', 'Come il primo', '22', 1, 4.88, 4.88, '4', '40', '4002');

-- Invoice 10: a return without causal (sign "-"), a type written in lower
-- case.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, PreDocOrig, NumDocOrig, DataDocOrig, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 10, '3', 'NX', 'C', 'N', 2, '2024-06-01', '2024-06-01', 'A', 12, '2024-03-05', '1', '10', '0002', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 10, 1, 'A', 'INDEF', 'Tipo da decidere', '22', 1, 10, 10, '4', '40', '4002');

-- Invoice 11: a variation note (NotaVar "T", sign "-") with a visit in
-- intramoenia, paid by bank transfer; no payment on invoice 12.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, PreDocOrig, NumDocOrig, DataDocOrig, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 11, '3', 'NT', 'C', 'N', 3, '2024-07-01', '2024-07-01', 'A', 11, '2024-02-10', '1', '10', '0001', 'BON', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 11, 1, 'A', 'INTRA', 'Visita intramoenia', 'E10', 1, 60, 60, '4', '40', '4002');
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 12, '3', 'FV', 'C', 'A', 19, '2024-12-31', '2024-12-31', '1', '10', '0001', NULL, 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 12, 1, 'A', 'NOEST', 'Da non estrarre', '22', 1, 8, 8, '4', '40', '4002');

-- General ledger. Registration 1: a sale with a typed and an untyped
-- revenue row and the VAT row.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 1, 'FV', '2024-02-12', 'B', 101, '2024-02-12', 'POS');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 1, 1, '3', '1', '10', '0001', 'D', 34.2, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 1, 2, '4', '4', '40', '4001', 'A', 20, '10', 2);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 1, 3, '4', '4', '40', '4002', 'A', 10, '22', 2.2);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta, Forzatura) VALUES (2024, 1, 4, '9', '9', '90', '9001', 'A', 4.2, NULL, 0, 'i');
-- Registration 2: a credit note.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, PreProt, NumProt, DataProt, PreDocOrig, NumDocOrig, DataDocOrig, Pagamento) VALUES (2024, 2, 'NC', '2024-03-01', 'N', 5, '2024-03-01', 'B', 101, '2024-02-12', 'CO');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 2, 1, '3', '1', '10', '0002', 'A', 5.5, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 2, 2, '4', '4', '40', '4001', 'D', 5, '10', 0.5);
-- Registration 3: a row not to extract beside one to extract; till
-- receipts of a causal in the document-type list.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, PreProt, NumProt, DataProt, Pagamento) VALUES (2024, 3, 'RI', '2024-04-30', 'C', 7, '2024-04-30', 'BON');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 3, 1, '3', '1', '10', '0002', 'D', 18.3, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 3, 2, '4', '4', '40', '4003', 'A', 5, '22', 1.1);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 3, 3, '4', '4', '40', '4001', 'A', 11, '10', 1.1);
-- Left out: made by the invoicing, a receipt, a purchase, a first row on a
-- customer with a VAT number (a later one on a private customer), another year.
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, PreProt, NumProt, DataProt) VALUES (2024, 4, 'FF', '2024-05-02', 'A', 11, '2024-05-02');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 4, 1, '3', '1', '10', '0001', 'D', 11, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 4, 2, '4', '4', '40', '4001', 'A', 10, '10', 1);
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, PreProt, NumProt, DataProt) VALUES (2024, 5, 'IS', '2024-05-03', 'I', 1, '2024-05-03');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 5, 1, '3', '1', '10', '0001', 'A', 11, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 5, 2, '4', '4', '40', '4001', 'D', 11, NULL, 0);
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, PreProt, NumProt, DataProt) VALUES (2024, 6, 'AC', '2024-05-04', 'F', 1, '2024-05-04');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 6, 1, '3', '1', '10', '0001', 'A', 11, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 6, 2, '4', '4', '40', '4001', 'D', 10, '10', 1);
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, PreProt, NumProt, DataProt) VALUES (2024, 7, 'FV', '2024-05-05', 'B', 102, '2024-05-05');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 7, 1, '3', '1', '10', '0006', 'D', 11, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2024, 7, 2, '3', '1', '10', '0001', 'D', 11, NULL, 0);
INSERT INTO MovPnTes (Anno, NumReg, Causale, DataReg, PreProt, NumProt, DataProt) VALUES (2023, 8, 'FV', '2023-12-30', 'B', 99, '2023-12-30');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2023, 8, 1, '3', '1', '10', '0001', 'D', 11, NULL, 0);
INSERT INTO MovPnDett (Anno, NumReg, RigReg, TipoCPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, Iva, Imposta) VALUES (2023, 8, 2, '4', '4', '40', '4001', 'A', 10, '10', 1);

-- The store before the run. 2024: documents entered by hand (2 and 7) and
-- automatic ones of earlier runs (5 inside the usual range, 9 in December);
-- 2023: an automatic document the run must not touch; 2022: a line whose
-- header is gone.
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, PagAnt, FlagOper, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento) VALUES (2024, 2, '1', '10', '0001', '3', 'M', 'M', 1, '2024-01-15', 'N', 'I', 'N', 20, 20, 0, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 2, 1, 'SP', '', 20, 0, 'N4');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, PagAnt, FlagOper, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento) VALUES (2024, 5, '1', '10', '0002', '3', 'a', 'A', 40, '2024-02-01', 'N', 'I', 'N', 30, 30, 0, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura, AnnoFat, NumRifFat, RigDetFat) VALUES (2024, 5, 1, 'FC', '', 10, 10, '', 2024, 40, 1);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura, AnnoFat, NumRifFat, RigDetFat) VALUES (2024, 5, 2, 'AD', '', 20, 22, '', 2024, 40, 2);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, PagAnt, FlagOper, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento) VALUES (2024, 7, '1', '10', '0002', '3', 'M', 'M', 2, '2024-06-20', 'N', 'I', 'N', 15, 15, 0, 'N', 'D');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 7, 1, 'TK', '1', 15, 0, 'N4');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, PagAnt, FlagOper, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento) VALUES (2024, 9, '1', '10', '0001', '3', 'A', 'A', 41, '2024-12-10', 'N', 'I', 'N', 8, 8, 0, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura, AnnoFat, NumRifFat, RigDetFat) VALUES (2024, 9, 1, 'FC', '', 8, 10, '', 2024, 41, 1);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, PagAnt, FlagOper, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento) VALUES (2023, 1, '1', '10', '0001', '3', 'A', 'A', 90, '2023-12-31', 'N', 'I', 'N', 110, 110, 0, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura, AnnoFat, NumRifFat, RigDetFat) VALUES (2023, 1, 1, 'FC', '', 110, 10, '', 2023, 30, 1);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2022, 4, 1, 'FC', '', 1, 10, '');
