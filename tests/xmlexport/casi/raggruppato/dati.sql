-- Lines of the same expense type, flag, rate and nature become one with the
-- summed amount; lines that differ in the nature alone stay apart. The
-- document's own VAT number and advance payment come along.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1001', 'Rossi Mario', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento) VALUES (2024, 4, '1', '10', '1001', '11111111111', '.', 9, '2024-06-01', NULL, 'S', 'I', 40, 'S', 'F');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, TotDoc, pagamentoTracciato, tipoDocumento) VALUES (2024, 5, '1', '10', '1001', NULL, '.', 10, '2024-06-02', NULL, 'N', 'I', 3, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 1, 'FC', NULL, 5, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 2, 'SP', NULL, 3, 0, 'N2.1');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 3, 'FC', NULL, 7.25, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 4, 'SP', NULL, 4, 0, 'N2.2');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 5, 'SP', NULL, 0.75, 0, 'N2.1');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 6, 'TK', '1', 20, 22, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 5, 1, 'FC', NULL, 1, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 5, 2, 'FC', NULL, 2, 10, NULL);
