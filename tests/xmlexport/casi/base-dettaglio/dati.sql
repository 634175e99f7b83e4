-- A sale with a rate, an exempt line (nature N2.1) and a flagged expense
-- type; a receipt without payment date; a refund of the sale.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, flagOpposizione) VALUES ('1', '10', '1001', 'Rossi Mario', '3', 'RSSMRA80A01H501U', 'N');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, flagOpposizione) VALUES ('1', '10', '1002', 'Bianchi Anna', '3', 'bncnna75c41f205z', 'n');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, Scartare, TotDoc, pagamentoTracciato, tipoDocumento) VALUES (2024, 1, '1', '10', '1001', '', 'A', 123, '2024-03-05', '2024-03-10', 's', 'I', 'N', 45.5, 'S', 'F');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, Scartare, TotDoc, pagamentoTracciato, tipoDocumento) VALUES (2024, 2, '1', '10', '1002', '09876543210', '.', 7, '2024-03-06', '0100-01-01', 'N', 'v', 'n', 12, 'n', 'd');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, Scartare, TotDoc, pagamentoTracciato, tipoDocumento, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 3, '1', '10', '1001', NULL, 'B', 45, '2024-04-02', '2024-04-02', 'N', 'R', 'N', 10, 's', 'F', 'A', 123, '2024-03-05');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 1, 'FC', NULL, 20, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 2, 'SP', '', 15.5, 0, 'N2.1');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 3, 'TK', '1', 10, 22, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 2, 1, 'ad', NULL, 12, 4, '');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 3, 1, 'FC', NULL, 10, 10, NULL);
