-- The demo firm's invoicing: a shop of health goods (medical devices,
-- over-the-counter medicines, aids for the disabled) that also offers a few
-- health services exempt from VAT. Customers are those of 10-clienti.sql
-- (accounts 1/10/0001 and following): private persons, one who opposes the
-- transmission, and a medical practice with a VAT number.

INSERT INTO Monete (Moneta, Descrizione, NumDec) VALUES ('EUR', 'Euro', 2);
INSERT INTO Monete (Moneta, Descrizione, NumDec) VALUES ('LIT', 'Lire italiane', 0);
INSERT INTO Stati (Stato, Descrizione, Cee, Iso) VALUES ('IT', 'Italia', 'S', 'IT');

INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('22', 'Iva 22%', 'Aliquota ordinaria 22%', 22, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('10', 'Iva 10%', 'Aliquota ridotta 10% (farmaci)', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('4', 'Iva 4%', 'Aliquota 4% (ausili per disabili)', 4, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, DescrMemo, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('E10', 'Esente art.10', 'Esente art. 10 n. 18 DPR 633/72', 'Prestazione sanitaria alla persona', 0, '3', 'S', 'N4');
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('E15', 'Escluso art.15', 'Escluso art. 15 DPR 633/72 (bollo)', 0, '4', 'N', 'N1');

INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('FV', 'Fattura di vendita', 'V', 'FV', 'N', 'N');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('NC', 'Nota di credito a cliente', 'V', 'NC', 'N', 'S');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('FV', 'Fattura', '+', 'N', 'FV');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('NC', 'Nota di credito', '-', 'N', 'NC');

INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile) VALUES ('CO', 'Contanti', '0', 'N', 'N');
INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile) VALUES ('PO', 'POS / carta', '0', 'N', 'S');
INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile) VALUES ('RB', 'Ricevuta bancaria', '1', 'S', 'S');
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad) VALUES ('CO', 'Contanti alla consegna', 'CO', 0);
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad) VALUES ('POS', 'Carta di pagamento', 'PO', 0);
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM, Tracciabile) VALUES ('RB2', 'Ri.Ba. 30/60 gg fine mese', 'RB', 2, 'F', 'M', 1, 'S');

INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('SIR2', 'Siringhe sterili 2,5 ml (conf. 10)', '22', 'AD');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('TERM', 'Termometro digitale', '22', 'AD');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('MISP', 'Misuratore di pressione da braccio', '22', 'AD');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('PARA', 'Paracetamolo 500 mg (20 cpr)', '10', 'FC');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('IBUP', 'Ibuprofene 200 mg (12 cpr)', '10', 'FC');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('CARR', 'Carrozzina pieghevole', '4', 'AD');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('DEAM', 'Deambulatore con ruote', '4', 'AD');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('HOLT', 'Holter pressorio 24 ore', 'E10', 'SP');
INSERT INTO Articoli (Articolo, Descrizione, Iva, TSTipoSpesa) VALUES ('ECG', 'Elettrocardiogramma', 'E10', 'SP');

INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto, TSTipoSpesa) VALUES ('TRA', 'Trasporto a domicilio', 'F', '', 'TR', 'N', '7', '70', '7001', 'AD');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto, TSTipoSpesa) VALUES ('IMB', 'Imballo (2% della merce)', 'P', '', 'IM', 'N', '7', '70', '7002', 'NE');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto, TSTipoSpesa) VALUES ('INC', 'Spese di incasso', 'F', 'R', 'IN', 'N', '7', '70', '7004', 'NE');

INSERT INTO TaBolli (Chiave, CodEseBollo, GruppoBol, MastroBol, ContoBol, PercBolloTratte, MaxNoBollo, BolloEsente, Arrotond, Sca1BolRB, Sca2BolRB, Sca3BolRB, Sca4BolRB, Sca5BolRB, Bollo1RB, Bollo2RB, Bollo3RB, Bollo4RB, Bollo5RB) VALUES (1, 'E15', '9', '90', '9001', 1.2, 77.47, 2.00, 0.10, 77.47, 516.46, 0, 0, 0, 0, 1.81, 2.00, 2.50, 3.00);

-- 1: medical devices and medicines, cash.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', '', 1, '2024-01-18', '2024-01-18', '1', '10', '0001', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', 'MISP', 'Misuratore di pressione da braccio', '22', 1, 49.90, 49.90, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'A', 'PARA', 'Paracetamolo 500 mg (20 cpr)', '10', 2, 4.35, 8.70, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'A', 'SIR2', 'Siringhe sterili 2,5 ml (conf. 10)', '22', 3, 2.80, 8.40, '4', '40', '4001');

-- 2: an exempt health service above the threshold bears the document stamp.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Bolli) VALUES (2024, 2, 'F', 'FV', 'C', '', 2, '2024-02-06', '2024-02-06', '1', '10', '0002', 'POS', 'EUR', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 2, 1, 'A', 'HOLT', 'Holter pressorio 24 ore', 'E10', 1, 90, 90, '4', '40', '4010');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 2, 2, 'A', 'TERM', 'Termometro digitale', '22', 1, 12.50, 12.50, '4', '40', '4001');

-- 3: aids for the disabled with a chained discount, delivered at home.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 3, 'F', 'FV', 'C', '', 3, '2024-03-12', '2024-03-12', '1', '10', '0003', 'POS', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 3, 1, 'A', 'CARR', 'Carrozzina pieghevole', '4', 1, 320, '10+5', 273.60, '4', '40', '4003');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 3, 2, 'A', 'DEAM', 'Deambulatore con ruote', '4', 1, 115, '10', 103.50, '4', '40', '4003');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 3, 1, 'TRA', '22', 15);

-- 4: a medical practice buys devices paid by two bank receipts, with the collection charges spread
-- over the VAT of the goods and packing as a percentage of them.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 4, 'F', 'FV', 'C', '', 4, '2024-04-22', '2024-04-22', '1', '10', '0006', 'RB2', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 4, 1, 'A', 'MISP', 'Misuratore di pressione da braccio', '22', 4, 49.90, 199.60, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 4, 2, 'A', 'IBUP', 'Ibuprofene 200 mg (12 cpr)', '10', 10, 5.90, 59, '4', '40', '4002');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 4, 1, 'INC', NULL, 4);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale) VALUES (2024, 4, 2, 'IMB', '22', 2);

-- 5: credit note for part of invoice 1 (rows stored positive).
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, PreDocOrig, NumDocOrig, DataDocOrig, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 5, 'N', 'NC', 'C', '', 1, '2024-01-25', '2024-01-25', '', 1, '2024-01-18', '1', '10', '0001', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 5, 1, 'A', 'SIR2', 'Siringhe sterili 2,5 ml (conf. 10) - reso', '22', 1, 2.80, 2.80, '4', '40', '4001');

-- 6: an electrocardiogram and medicines for a customer who opposes the
-- transmission; the exempt part stays below the stamp-duty threshold.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, PreDoc, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 6, 'F', 'FV', 'C', '', 5, '2024-05-09', '2024-05-09', '1', '10', '0004', 'CO', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 6, 1, 'A', 'ECG', 'Elettrocardiogramma', 'E10', 1, 45, 45, '4', '40', '4010');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 6, 2, 'A', 'IBUP', 'Ibuprofene 200 mg (12 cpr)', '10', 1, 5.90, 5.90, '4', '40', '4002');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale) VALUES (2024, 6, 3, 'D', 'Referto consegnato a mano', NULL, 0, 0, 0);
