-- The invoice of 01-iva-22-e-10 in its currency written in another letter
-- case than its Monete row: the same decimals, as the firm's parameters
-- read them.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'eur');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', 'SIR01', '22', 3, 10, 30, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale) VALUES (2024, 1, 2, 'A', 'FAR01', '10', 2, 7.35, 14.70);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'M', 'Termometro', '22', 1, 12.34, 12.34, '4', '40', '4001');
