-- Three 0.07 entries of one account at 22 %, and a half cent of VAT at 10 %.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 4, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 1, 'M', '22', 1, 0.07, 0.07, '4', '40', '4001', 'MAG');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 2, 'M', '22', 1, 0.07, 0.07, '4', '40', '4001', 'NEG');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 3, 'M', '22', 1, 0.07, 0.07, '4', '40', '4001', NULL);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 4, 'M', '10', 1, 0.25, 0.25, '4', '40', '4001');
