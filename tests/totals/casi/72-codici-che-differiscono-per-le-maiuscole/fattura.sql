-- Reference rows whose codes differ from the base's only in letter case,
-- with other data: each code of the document finds its own row, once.
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('e10', 'Iva 21%', 'Aliquota 21%', 21, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('e15', 'Iva 20%', 'Aliquota 20%', 20, '1', 'S', NULL);
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Percentuale, Gruppo, Mastro, Conto) VALUES ('tra', 'Trasporto in percentuale', 'P', '', 'TX', 'N', 50, '7', '70', '7009');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('fv', 'Nota', '-', 'N', 'NC');
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('rd', 'Ri.Ba.', 'RB', 2, 'F', 'M', 1);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Bolli) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', 'E10', 1, 100, 100, '4', '40', '4010');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'TRA', 'E10', 10);
