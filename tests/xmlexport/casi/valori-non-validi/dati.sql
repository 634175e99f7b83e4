-- Amounts beyond what the schema allows (written whole, reported), a rate
-- of zero without nature, document series that XML must escape or that the
-- schema refuses, a refund without the refunded document's date.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 1, '1', '10', '1', 'A&B', 123, '2024-09-01', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 2, '1', '10', '1', '<X>', 124, '2024-09-02', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 3, '1', '10', '1', 'SERIELUNGA', 1234567890, '2024-09-03', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 4, '1', '10', '1', '.', 126, '2024-09-04', 'r', 'C', 99, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 1, 'FC', 123456.78, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 2, 'FC', 99999.99, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 1, 3, 'FC', -5, 10, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 2, 1, 'SP', 4, 0, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 2, 2, 'SP', 5, 150, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 3, 1, 'SP', 6, 22, NULL);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota, Natura) VALUES (2024, 4, 1, 'SP', 7, 22, NULL);
