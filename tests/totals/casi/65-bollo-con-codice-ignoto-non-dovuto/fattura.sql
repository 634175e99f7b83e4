-- The stamp table names a VAT code that TabIva does not know; this invoice,
-- without exempt amounts and paid cash, bears no stamp of any kind.
UPDATE TaBolli SET CodEseBollo = 'ZZ';
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', '22', 1, 100, 100, '4', '40', '4001');
