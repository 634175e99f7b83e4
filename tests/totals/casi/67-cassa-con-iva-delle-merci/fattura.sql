-- A pension-fund contribution whose VAT follows the goods (AddebitoIva "R").
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Percentuale, Gruppo, Mastro, Conto) VALUES ('ENR', 'Contributo cassa, IVA delle merci', 'P', 'R', 'CP', 'N', 4, '7', '70', '7006');
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, SoggRitAcc) VALUES (2024, 1, 1, 'M', '22', 1, 1000, 1000, '4', '40', '4001', 'S');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, CassaPrev, Gruppo, Mastro, Conto) VALUES (2024, 1, 1, 'ENR', NULL, 4, 'S', '2', '20', '2001');
