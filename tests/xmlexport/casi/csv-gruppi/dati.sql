-- Three groups a line: a sale of five lines goes on two lines; refunds of
-- one and of four lines; an opposing customer; a customer without code;
-- the traceable payment flag in its forms.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'rssmra80a01h501u', 'N');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '2', 'Oppone', 'VRDLGU70B02F205X', 'S');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '3', 'Senza codice', NULL, 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 1, '1', '10', '1', 'B', 123, '2024-05-02', '2024-05-20', 'I', 125.5, 'N', 'F', NULL, NULL, NULL);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 2, '1', '10', '2', '.', 124, '2024-05-03', '0100-01-01', 'R', 4, '', 'd', '.', 100, '2024-01-15');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 3, '1', '10', '3', '.', 125, '2024-05-04', NULL, 'r', 10, 'S', 'F', 'A', 101, '2024-01-16');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, DataPag, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 4, '1', '10', '1', '.', 126, '2024-05-05', NULL, 'I', 2, 's', 'F', NULL, NULL, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 1, 'FC', NULL, 10, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 2, 'SP', NULL, 20.5, 0, 'N2.1');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 3, 'TK', '1', 30, 4, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 4, 'AD', NULL, 40, 22, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 5, 'SR', '2', 25, 22, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 2, 1, 'FC', NULL, 4, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 3, 1, 'FC', NULL, 1, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 3, 2, 'FC', NULL, 2, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 3, 3, 'FC', NULL, 3, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 3, 4, 'FC', NULL, 4, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 1, 'FC', NULL, 2, 10, NULL);
