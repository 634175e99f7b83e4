-- Nine VAT codes, written in small letters on the rows, share an expense
-- to spread: past eight codes the summary finds them by an index.
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T1', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T2', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T3', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T4', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T5', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T6', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T7', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T8', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('T9', 'Iva 10%', 'Aliquota 10%', 10, '1', 'S', NULL);
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 2, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', 't1', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', 't2', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'M', 't3', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 4, 'M', 't4', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 5, 'M', 't5', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 6, 'M', 't6', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 7, 'M', 't7', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 8, 'M', 't8', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 9, 'M', 't9', 1, 10, 10, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'INC', NULL, 9);
