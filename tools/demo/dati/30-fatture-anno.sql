-- The rest of the demo firm's year 2024 of invoicing (invoices 7 to 20),
-- so that an extraction of 2024 from the invoices has a full year to read:
-- private customers and those it leaves out (a VAT number, excluded by the
-- firm, a company), articles with and without an expense type, manual rows,
-- expenses, documents bearing stamp duty, credit notes.

-- Articles without a type (the window's default applies), one the firm
-- does not report, a service that takes the document's first type.
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('CERO', 'Cerotti assortiti', '22', NULL);
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('CREM', 'Crema idratante (cosmetico)', '22', 'NE');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('MISU', 'Misurazione della pressione', 'E10', 'PR');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('VISI', 'Visita specialistica in intramoenia', 'E10', 'S2');
-- An expense without a type (the window's type for "Spese" applies).
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto, TSTipoSpesa) VALUES ('CON', 'Consegna a domicilio', 'F', '', 'CO', 'N', '7', '70', '7005', NULL);

-- 7: medicines and an untyped article, cash.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 7, '3', 'FV', 'C', '', 6, '2024-06-04', '2024-06-04', '1', '10', '0002', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 7, 1, 'A', 'PARA', 'Paracetamolo 500 mg (20 cpr)', '10', 1, 4.35, 4.35, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 7, 2, 'A', 'CERO', 'Cerotti assortiti', '22', 2, 3.20, 6.40, '4', '40', '4001');

-- 8: a device delivered at home (typed expense and untyped one), by card.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 8, '3', 'FV', 'C', '', 7, '2024-06-18', '2024-06-18', '1', '10', '0003', 'POS', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 8, 1, 'A', 'MISP', 'Misuratore di pressione da braccio', '22', 1, 49.90, 49.90, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 8, 1, 'TRA', '22', 8);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 8, 2, 'CON', '22', 3);

-- 9: a visit in intramoenia and a measurement, exempt above the stamp threshold.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Bolli) VALUES (2024, 9, '3', 'FV', 'C', '', 8, '2024-07-02', '2024-07-02', '1', '10', '0001', 'POS', 'EUR', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 9, 1, 'A', 'VISI', 'Visita specialistica in intramoenia', 'E10', 1, 120, 120, '4', '40', '4010');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 9, 2, 'A', 'MISU', 'Misurazione della pressione', 'E10', 1, 10, 10, '4', '40', '4010');

-- 10: a manual row, and a cosmetic the firm does not report.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 10, '3', 'FV', 'C', '', 9, '2024-07-22', '2024-07-22', '1', '10', '0005', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 10, 1, 'M', 'Noleggio stampelle (una settimana)', '22', 1, 15, 15, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 10, 2, 'A', 'CREM', 'Crema idratante (cosmetico)', '22', 1, 9.90, 9.90, '4', '40', '4001');

-- 11: a company: not a private customer.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 11, '3', 'FV', 'C', '', 10, '2024-08-06', '2024-08-06', '1', '10', '0008', 'RB2', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 11, 1, 'A', 'SIR2', 'Siringhe sterili 2,5 ml (conf. 10)', '22', 50, 2.80, 140, '4', '40', '4001');

-- 12: a customer the firm excluded from the report.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 12, '3', 'FV', 'C', '', 11, '2024-09-03', '2024-09-03', '1', '10', '0007', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 12, 1, 'A', 'TERM', 'Termometro digitale', '22', 1, 12.50, 12.50, '4', '40', '4001');

-- 13: aids for the disabled with a chained discount.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 13, '3', 'FV', 'C', '', 12, '2024-09-19', '2024-09-19', '1', '10', '0002', 'POS', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 13, 1, 'A', 'DEAM', 'Deambulatore con ruote', '4', 1, 115, '10', 103.50, '4', '40', '4003');

-- 14: credit note for the intramoenia visit of invoice 9 (rows positive).
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, PreDocOrig, NumDocOrig, DataDocOrig, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 14, '3', 'NC', 'C', '', 2, '2024-10-01', '2024-10-01', '', 8, '2024-07-02', '1', '10', '0001', 'POS', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 14, 1, 'A', 'VISI', 'Visita specialistica in intramoenia - storno parziale', 'E10', 1, 20, 20, '4', '40', '4010');

-- 15: an electrocardiogram above the stamp threshold for the customer who
-- opposes the transmission (extracted: the export leaves out the code).
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 15, '3', 'FV', 'C', '', 13, '2024-10-15', '2024-10-15', '1', '10', '0004', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 15, 1, 'A', 'ECG', 'Elettrocardiogramma', 'E10', 2, 45, 90, '4', '40', '4010');

-- 16: a professional with a VAT number: not a private customer.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 16, '3', 'FV', 'C', '', 14, '2024-11-05', '2024-11-05', '1', '10', '0006', 'RB2', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 16, 1, 'A', 'HOLT', 'Holter pressorio 24 ore', 'E10', 1, 90, 90, '4', '40', '4010');

-- 17: medicines and a device, with a manual row of delivery.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 17, '3', 'FV', 'C', '', 15, '2024-11-28', '2024-11-28', '1', '10', '0003', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 17, 1, 'A', 'IBUP', 'Ibuprofene 200 mg (12 cpr)', '10', 2, 5.90, 11.80, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 17, 2, 'A', 'TERM', 'Termometro digitale', '22', 1, 12.50, 12.50, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 17, 3, 'M', 'Preparazione galenica', '10', 1, 18, 18, '4', '40', '4002');

-- 18: not yet issued (no state): never read.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 18, '3', 'FV', NULL, '', 0, '2024-12-20', '2024-12-20', '1', '10', '0001', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 18, 1, 'A', 'PARA', 'Paracetamolo 500 mg (20 cpr)', '10', 1, 4.35, 4.35, '4', '40', '4002');

-- 19: the year's last invoice: a wheelchair, delivered at home.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 19, '3', 'FV', 'C', '', 16, '2024-12-30', '2024-12-30', '1', '10', '0005', 'POS', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 19, 1, 'A', 'CARR', 'Carrozzina pieghevole', '4', 1, 320, 320, '4', '40', '4003');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 19, 1, 'TRA', '22', 15);

-- 20: the first invoice of 2025 (another year).
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2025, 1, '3', 'FV', 'C', '', 1, '2025-01-08', '2025-01-08', '1', '10', '0001', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2025, 1, 1, 'A', 'PARA', 'Paracetamolo 500 mg (20 cpr)', '10', 1, 4.35, 4.35, '4', '40', '4002');
