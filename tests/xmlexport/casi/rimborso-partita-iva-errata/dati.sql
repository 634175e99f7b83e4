-- Refunds whose VAT number, the refunded document's too, is too short,
-- too long or missing: each reported once, with its document.
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, CodFisc, flagOpposizione) VALUES ('1', '10', '1', 'Rossi', 'RSSMRA80A01H501U', 'N');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, FlagOper, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 1, '1', '10', '1', '1234567890', '.', 5, '2024-03-02', 'R', '.', 1, '2024-03-01');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, FlagOper, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 2, '1', '10', '1', '123456789012', '.', 6, '2024-03-02', 'R', '.', 2, '2024-03-01');
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, pIva, PreDoc, NumDoc, DataDoc, FlagOper, PreDocNC, NumDocNC, DataDocNC) VALUES (2024, 3, '1', '10', '1', '1234567890A', '.', 7, '2024-03-02', 'R', '.', 3, '2024-03-01');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 1, 1, 'FC', 4, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 2, 1, 'FC', 4, 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo, Aliquota) VALUES (2024, 3, 1, 'FC', 4, 10);
