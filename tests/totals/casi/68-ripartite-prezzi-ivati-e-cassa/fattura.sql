-- Prices including VAT: charges of 10 whose VAT follows the goods, and a
-- pension-fund contribution at 4 % on its own VAT code.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PrezziIvati) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, SoggRitAcc) VALUES (2024, 1, 1, 'M', '22', 1, 1220, 1220, '4', '40', '4001', 'S');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'INC', NULL, 10);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, CassaPrev, Gruppo, Mastro, Conto) VALUES (2024, 1, 2, 'ENP', '22', 4, 'S', '2', '20', '2001');
