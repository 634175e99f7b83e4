-- Withholding tax at the header's 20 % and a pension-fund contribution of
-- 4 % that is not part of the amount to pay.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PercRitAcc) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 20);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, SoggRitAcc) VALUES (2024, 1, 1, 'M', '22', 1, 1000, 1000, '4', '40', '4001', 'S');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, Importo, CassaPrev, Gruppo, Mastro, Conto) VALUES (2024, 1, 1, 'ENF', '22', 4, 99, 'S', '2', '20', '2001');
