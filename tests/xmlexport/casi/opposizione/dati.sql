-- The citizen's code by the customer's account: opposing (with code),
-- not opposing (code in lower case), no code, no flag, no account at all,
-- and a flag holding an empty text.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Oppone', 'RSSMRA80A01H501U', 'S');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '2', 'Non oppone', 'vrdlgu70b02f205x', 'N');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '3', 'Senza codice', '', 'N');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '4', 'Senza flag', 'BNCNNA75C41F205Z', NULL);
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '6', 'Flag vuoto', 'GLLPLA60D01L219K', '');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 1, '1', '10', '1', '.', 1, '2024-07-01', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 2, '1', '10', '2', '.', 2, '2024-07-02', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 3, '1', '10', '3', '.', 3, '2024-07-03', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 4, '1', '10', '4', '.', 4, '2024-07-04', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 5, '1', '10', '5', '.', 5, '2024-07-05', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 6, '1', '10', '6', '.', 6, '2024-07-06', 'I');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 1, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 1, 'FC', 2, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 3, 1, 'FC', 3, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 4, 1, 'FC', 4, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 5, 1, 'FC', 5, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 6, 1, 'FC', 6, 10);
