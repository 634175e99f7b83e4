-- Two bank receipts on a total of 150: 75 each, within the first bracket,
-- whose stamp is 0.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RB2', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '22', 1, 122.95, 122.95, '4', '40', '4001');
