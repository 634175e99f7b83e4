-- Groups that differ only by Null against a blank flag or nature, or a
-- Null rate against 0, are written alike: they come in the order of their
-- first line, on every backend.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1001', 'Rossi Mario', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento) VALUES (2024, 4, '1', '10', '1001', '11111111111', '.', 9, '2024-06-01', NULL, 'S', 'I', 40, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 1, 'SR', NULL, 1, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 2, 'SR', '', 2, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 3, 'SR', NULL, 4, 10, '');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 4, 'SR', NULL, 8, NULL, 'N2');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 5, 'SR', NULL, 16, 0, 'N2');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 6, 'SR', '', 32, 10, '');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 7, 'SR', '', 64, NULL, 'N2');
