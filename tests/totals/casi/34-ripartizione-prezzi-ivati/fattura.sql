-- Prices including VAT: charges of 10 spread onto the one taxable code.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PrezziIvati) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '22', 1, 122, 122, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'INC', NULL, 10);
