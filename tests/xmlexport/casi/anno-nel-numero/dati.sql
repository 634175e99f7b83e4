-- The personal parameter "StaAnnoDoc" appends the document's date to its
-- number, in the document and in the refunded one.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 1, '1', '10', '1', 'A', 123, '2024-10-01', 'R', '.', 45, '2023-12-30');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 11, 10);
