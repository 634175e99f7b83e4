-- Two pension-fund rows at 4 % and 2 % (the second with a maximum of 15) on
-- the base of the rows subject to withholding, with no withholding rate.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, SoggRitAcc) VALUES (2024, 1, 1, 'M', '22', 1, 1000, 1000, '4', '40', '4001', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', '22', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, CassaPrev, Gruppo, Mastro, Conto) VALUES (2024, 1, 1, 'ENP', '22', 4, 'S', '2', '20', '2001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, ImportoMax, CassaPrev, Gruppo, Mastro, Conto) VALUES (2024, 1, 2, 'ENP', '22', 2, 15, 'S', '2', '20', '2002');
