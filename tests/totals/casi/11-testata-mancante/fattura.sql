-- Document 1 exists; the case asks for 125 of 2023.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 11, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale) VALUES (2024, 1, 1, 'M', '22', 1, 10, 10);
