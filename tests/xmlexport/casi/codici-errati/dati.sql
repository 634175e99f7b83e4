-- VAT numbers of ten and twelve characters, the operation code in lower case.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 1, '1', '10', '1', '1234567890', '.', 1, '2024-08-01', 'i');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, FlagOper) VALUES (2024, 2, '1', '10', '1', '123456789012', '.', 2, '2024-08-02', 'I');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 1, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 1, 'FC', 2, 10);
