-- Two bank receipts on a taxable total of 300.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RB2', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '22', 1, 245.9, 245.9, '4', '40', '4001');
