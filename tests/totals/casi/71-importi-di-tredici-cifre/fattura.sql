-- Amounts of twelve and thirteen digits, taxable and exempt; the exempt one
-- bears the document stamp.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', '22', 1, 123456789012.34, NULL, 123456789012.34, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', 'E10', 1, 1000000000000, NULL, 1000000000000, '4', '40', '4001');
