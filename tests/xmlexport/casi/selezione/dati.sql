-- What the selection keeps: March 2024, not discarded (in either case),
-- operations I and R only (a refund stored as "r" too), not another year.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 1, '1', '10', '1', '.', 1, '2024-03-01', 'I', 'N', NULL, NULL, NULL);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 2, '1', '10', '1', '.', 2, '2024-02-29', 'I', 'N', NULL, NULL, NULL);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 3, '1', '10', '1', '.', 3, '2024-04-01', 'I', 'N', NULL, NULL, NULL);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 4, '1', '10', '1', '.', 4, '2024-03-31', 'r', 'n', '.', 1, '2024-03-01');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 5, '1', '10', '1', '.', 5, '2024-03-10', 'I', 'S', NULL, NULL, NULL);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 6, '1', '10', '1', '.', 6, '2024-03-11', 'I', 's', NULL, NULL, NULL);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 7, '1', '10', '1', '.', 7, '2024-03-12', 'V', 'N', NULL, NULL, NULL);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 8, '1', '10', '1', '.', 8, '2024-03-13', 'c', 'N', NULL, NULL, NULL);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, Scartare, PreDocNC, NumDocNC, DataDocNC) VALUES (2023, 1, '1', '10', '1', '.', 9, '2024-03-14', 'I', 'N', NULL, NULL, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 1, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 1, 'FC', 2, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 3, 1, 'FC', 3, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 4, 1, 'FC', 4, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 5, 1, 'FC', 5, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 6, 1, 'FC', 6, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 7, 1, 'FC', 7, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 8, 1, 'FC', 8, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2023, 1, 1, 'FC', 9, 10);
