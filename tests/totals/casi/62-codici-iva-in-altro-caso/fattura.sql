-- VAT codes written in another letter case than their TabIva row, on a
-- row, an expense and the stamp table: the same codes, as the suite's
-- database joined them.
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('R22', 'Iva 22% R', 'Aliquota 22% per rivendita', 22, '1', 'S', NULL);
UPDATE TaBolli SET CodEseBollo = 'e15';
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', 'r22', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', 'e10', 1, 77.48, 77.48, '4', '40', '4010');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'TRA', 'r22', 10);
