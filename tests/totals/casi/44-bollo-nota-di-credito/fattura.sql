-- A credit note above the threshold: the document stamp is taken off; no
-- stamps on its due dates.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'NC', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RB2', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', 'E10', 1, 100, 100, '4', '40', '4010');
