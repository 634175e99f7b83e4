-- A currency without decimals: row values are rounded to units, the VAT
-- upward (away from zero).
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 6, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'YEN');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', '22', 3, 333, 999.4, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, Scontotot, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'A', '10', 1, 1001, '5', 950.95, '4', '40', '4001');
