-- Account 4001 with one 0.07 entry, account 4002 (added after it) with two.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 5, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 1, 'M', '22', 1, 0.07, 0.07, '4', '40', '4002', 'MAG');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 2, 'M', '22', 1, 0.07, 0.07, '4', '40', '4002', 'NEG');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'M', '22', 1, 0.07, 0.07, '4', '40', '4001');
