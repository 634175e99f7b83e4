-- Expenses with their own VAT code: a fixed amount, a percentage of the
-- goods, an amount per unit of weight, and two fixed amounts applied by the
-- goods total (a minimum alone: up to it; a maximum alone: from it on).
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Peso) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 12.345);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', '22', 1, 100, 100, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'M', '10', 1, 50, 50, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'TRA', '22', 10);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale) VALUES (2024, 1, 2, 'IMB', '22', 3);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 3, 'PES', '10', 0.50);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMin) VALUES (2024, 1, 4, 'TRA', '22', 5, 100);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, ImportoMax) VALUES (2024, 1, 5, 'TRA', '22', 3, 150);
