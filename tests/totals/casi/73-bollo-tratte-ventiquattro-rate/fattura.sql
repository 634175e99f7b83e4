-- Twenty-four monthly bills with a bill-stamp row: equal shares need no
-- table of periods, so a term with more due dates than the table's columns
-- gives its schedule and a stamp per due date.
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('TR24', 'Tratte mensili 24 rate', 'TR', 24, 'F', 'M', 1);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-01-15', '2024-01-15', '3', '30', '3001', 'TR24', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '22', 1, 2459.02, 2459.02, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, TipoAddebito) VALUES (2024, 1, 1, 'BTR', 'E15', 0.125, 'T');
