-- One group a line, and the document's year in its number.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 1, '1', '10', '1', 'A', 15, '2024-05-02', NULL, 'R', 7.5, 'S', 'F', 'A', 3, '2023-11-30');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 1, 'FC', NULL, 5, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 2, 'SP', NULL, 2.5, 0, 'N4');
