-- The payment discount handled on the rows: the rows are not marked for it,
-- and an expense subject to it is discounted as it is read.
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto) VALUES ('IMS', 'Imballo scontabile', 'P', '', 'IM', 'S', '7', '70', '7002');
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, ScontoPag, ScoPagSuDett) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', '2', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, FlScontoPag) VALUES (2024, 1, 1, 'M', '22', 1, 500, 500, '4', '40', '4001', 'S');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale) VALUES (2024, 1, 1, 'IMS', '22', 2);
