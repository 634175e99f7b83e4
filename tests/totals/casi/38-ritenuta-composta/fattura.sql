-- Withholding tax at the composite rate 2000.5 (20 % on half the base) passed
-- by the caller; only row 1 is subject to it.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PercRitAcc) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 15);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, SoggRitAcc) VALUES (2024, 1, 1, 'M', '22', 1, 1000, 1000, '4', '40', '4001', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', '22', 1, 200, 200, '4', '40', '4001');
