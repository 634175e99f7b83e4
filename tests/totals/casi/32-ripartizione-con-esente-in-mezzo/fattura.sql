-- Codes in this order: taxable 10 % (100), exempt "11" (100), taxable 22 %
-- (100); the exempt code's part of 100 ends with the last taxable code.
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('11', 'Esente', 'Esente art. 10 n. 19', 0, '3', 'S', 'N4');
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Bolli) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 'N');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '10', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', '11', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'M', '22', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'INC', NULL, 10);
