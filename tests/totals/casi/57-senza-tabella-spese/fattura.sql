-- A kind of document without an expense table: no expense is read, and the
-- payment discount and the VAT still run.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, ScontoPag) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', '2');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, FlScontoPag) VALUES (2024, 1, 1, 'M', '22', 1, 100, 100, '4', '40', '4001', 'S');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'TRA', '22', 10);
