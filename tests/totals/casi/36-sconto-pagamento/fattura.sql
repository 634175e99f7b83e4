-- A payment discount of 5 % on the rows and expenses marked for it: goods
-- at 22 % and 10 %, a gift of kind "I", a delivery charge subject to it; a
-- row at 4 % and a transport charge that are not.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, ScontoPag) VALUES (2024, 1, 'F', 'FV', 'C', 1, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', '5');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, FlScontoPag) VALUES (2024, 1, 1, 'M', '22', 1, 100, 100, '4', '40', '4001', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, FlScontoPag) VALUES (2024, 1, 2, 'M', '10', 1, 10.03, 10.03, '4', '40', '4001', 'S');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, FlScontoPag, Omaggio) VALUES (2024, 1, 3, 'M', '22', 1, 20, 20, '4', '40', '4001', 'S', 'I');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 4, 'M', '4', 1, 30, 30, '4', '40', '4001');
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 1, 'CON', '22', 10);
INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo) VALUES (2024, 1, 2, 'TRA', '4', 5);
