-- An SSA code of blanks alone is no code: the firm is no pharmacy.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 1, '1', '10', '1', '.', 1, '2024-07-01', 'I');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 2, '1', '10', '1', ' 12345678901 ', '.', 2, '2024-07-02', 'I');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 1, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 1, 'FC', 2, 10);
