-- A refund whose refunded invoice has a number but no date.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 1, '1', '10', '1', 'A', 7, '2024-03-01', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 2, '1', '10', '1', 'B', 8, '2024-03-02', 'R', 'A', 7, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 10, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 1, 'FC', 4, 10);
