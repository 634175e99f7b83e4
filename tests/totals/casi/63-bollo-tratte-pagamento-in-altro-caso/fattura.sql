-- The bills of 50-bollo-tratte-per-scadenza under the payment written in
-- another letter case than its Pagamenti row: the same schedule, so the
-- same stamp per due date.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-01-15', '2024-01-15', '3', '30', '3001', 'tr3', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '22', 1, 2459.02, 2459.02, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, TipoAddebito) VALUES (2024, 1, 1, 'BTR', 'E15', 0.125, 'T');
