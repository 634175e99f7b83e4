-- A pharmacy sends its region, ASL and SSA codes.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, PreDoc, NumDoc, DataDoc, FlagOper, tipoDocumento) VALUES (2024, 1, '1', '10', '1', '.', 31, '2024-08-01', 'I', 'D');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 8.9, 10);
