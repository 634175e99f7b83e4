-- Empty amounts on the header and on a row count as 0.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Acconto, Abbuono, ScontoPag) VALUES (2024, 1, 'F', 'FV', 'C', 16, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', NULL, NULL, NULL);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '10', NULL, NULL, NULL, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', '22', 1, 10, 10, '4', '40', '4001');
