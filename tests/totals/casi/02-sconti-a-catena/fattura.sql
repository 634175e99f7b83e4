-- Chained discounts on three VAT codes.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 2, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', '22', 1, 10, NULL, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'A', '22', 2, 10, '10+5', 17.10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'A', '10', 1, 100, '10-5+3', 91.67, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 4, 'A', '4', 1, 50, '20', 40, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 5, 'A', '4', 2, 5, '0', 10, '4', '40', '4001');
