-- A few documents entered by hand (ManAut "M") in the health-expense store,
-- so that its windows and the export have something to show before any
-- extraction. An extraction keeps them, numbered 1 to 4, before its own.
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento)
    VALUES (2024, 1, '1', '10', '0001', '3', 'M', 'VE', 15, '2024-03-12', '2024-03-12', 'N', 'I', 'N', 37.5, 37.5, 0, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)
    VALUES (2024, 1, 1, 'FC', '', 12.5, 10, '');
-- An emergency-room ticket: stored as "TK" with flag "1".
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)
    VALUES (2024, 1, 2, 'TK', '1', 25, 0, 'N1');

-- A till receipt without a payment date (the empty date 01/01/100).
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, DataPag, PagAnt, FlagOper, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento)
    VALUES (2024, 2, '1', '10', '0002', '3', 'M', 'SC', 102, '2024-05-06', '0100-01-01', 'N', 'I', 'N', 48.3, 48.3, 0, 'N', 'D');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)
    VALUES (2024, 2, 1, 'AD', '', 48.3, 22, '');

-- The refund of part of the first document.
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, PagAnt, FlagOper, PreDocNC, NumDocNC, DataDocNC, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento)
    VALUES (2024, 3, '1', '10', '0001', '3', 'M', 'NC', 3, '2024-03-20', 'N', 'R', 'VE', 15, '2024-03-12', 'N', 12.5, 12.5, 0, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)
    VALUES (2024, 3, 1, 'FC', '', 12.5, 10, '');

-- A line whose type is still to be decided.
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, Tipo, ManAut, PreDoc, NumDoc, DataDoc, PagAnt, FlagOper, Scartare, TotDoc, TotRighe, RigheNonDef, pagamentoTracciato, tipoDocumento)
    VALUES (2024, 4, '1', '10', '0005', '3', 'M', 'VE', 31, '2024-06-18', 'N', 'I', 'N', 60, 60, 1, 'S', 'F');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)
    VALUES (2024, 4, 1, 'SP', '', 40, 0, 'N4');
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo, Aliquota, Natura)
    VALUES (2024, 4, 2, 'ND', '', 20, 22, '');
