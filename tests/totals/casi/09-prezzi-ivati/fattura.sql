-- Prices including VAT: each code's taxable amount is taken out of its gross
-- total.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PrezziIvati) VALUES (2024, 1, 'F', 'FV', 'C', 9, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 's');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', '22', 1, 122, 122, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'A', '22', 1, 0.36, 0.36, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'A', '10', 1, 11, 11, '4', '40', '4001');
