-- The withholding pass finds only a charge to be spread and no code to spread
-- it on: it fails, the message is shown, and the footer says it is not
-- complete.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PercRitAcc) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 20);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '22', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, SoggRitAcc) VALUES (2024, 1, 1, 'INC', NULL, 10, 'S');
