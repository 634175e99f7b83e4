-- A group is named in the reports by its first line that the detailed file
-- writes: without lines of amount 0 the first of the others, with them the
-- first of all.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1001', 'Rossi Mario', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento) VALUES (2024, 4, '1', '10', '1001', '11111111111', '.', 9, '2024-06-01', NULL, 'S', 'I', 40, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 1, 'XX', NULL, 0, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 2, 'XX', NULL, 5, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 3, 'XX', NULL, 6, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 4, 'FC', '7', 0, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 5, 'FC', '7', 3, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 6, 'FC', '7', NULL, 10, NULL);
