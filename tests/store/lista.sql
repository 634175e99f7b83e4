-- The documents of the list window's tests, on the demo firm's tables.
-- Customers 1-10-0001, 0002, 0003 and ab01 (a code in lower case); the
-- ledger accounts 4-20-0001 and 0002. Documents (year/number):
--   2024/1  0001 VE 10 15/01/2024  100    = 100        FC 60, AD 40      ART1 ART2  4-20-0001
--   2024/2  0002 VE 11 10/02/2024  50.0001 / 50 (0.0001 apart) FC 50     ART3       1-10-0002
--   2024/3  0001 SC  5 05/03/2024  30 / 20   discarded lines  tk 20, AA 0  art1   4-20-0001
--   2024/4  0003 ve 12 31/12/2024  25 / no line sum, no lines                      4-20-0002
--   2023/1  0002 VE 99 30/06/2023  10 = 10   ND 10
--   2024/5  ab01 VE 13 05/05/2024  0 = 0     AA 0, no source
--   2024/6  0001 VE 14 01/06/2024  80.0001 = 80.0001  SR 80, AA 0.0001   ART2
--   2024/7  0002 VE 15 01/07/2024  no total, no line sum, no lines, no source
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc) VALUES ('1', '10', '0001', 'Rossi Mario', '3', 'RSSMRA80A01H501U');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc) VALUES ('1', '10', '0002', 'Bianchi Anna', '3', 'BNCNNA70B41F205X');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc) VALUES ('1', '10', '0003', 'Dell''Acqua Laura', '3', 'DLLLRA75C45F205Z');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc) VALUES ('1', '10', 'ab01', 'Verdi Luca', '3', 'VRDLCU60D01F205Q');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('4', '20', '0001', 'Ricavi farmaci', '1');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo) VALUES ('4', '20', '0002', 'Ricavi visite', '1');
INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('ART1', 'Paracetamolo 500 mg', 'N');
INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('ART2', 'Garza sterile', 'N');
INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES ('ART3', 'Termometro', 'N');

INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate, AnnoFat, NumRifFat) VALUES (2024, 1, '1', '10', '0001', 'A', 'VE', 10, '2024-01-15', 100, 100, 0, 'N', 2024, 1);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate, AnnoFat, NumRifFat) VALUES (2024, 2, '1', '10', '0002', 'A', 'VE', 11, '2024-02-10', 50.0001, 50, 0, 'N', 2024, 2);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate, AnnoFat, NumRifFat) VALUES (2024, 3, '1', '10', '0001', 'A', 'SC', 5, '2024-03-05', 30, 20, 0, 'S', 2024, 3);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate, AnnoFat, NumRifFat) VALUES (2024, 4, '1', '10', '0003', 'M', 've', 12, '2024-12-31', 25, NULL, 0, 'N', 2024, 4);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate, AnnoFat, NumRifFat) VALUES (2023, 1, '1', '10', '0002', 'A', 'VE', 99, '2023-06-30', 10, 10, 1, 'N', 2023, 7);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate, AnnoFat, NumRifFat) VALUES (2024, 5, '1', '10', 'ab01', 'M', 'VE', 13, '2024-05-05', 0, 0, 0, 'N', 0, 0);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate, AnnoFat, NumRifFat) VALUES (2024, 6, '1', '10', '0001', 'A', 'VE', 14, '2024-06-01', 80.0001, 80.0001, 0, 'N', 2024, 6);
INSERT INTO VitralTest (Anno, NumRif, GruppoCli, MastroCli, ContoCli, ManAut, PreDoc, NumDoc, DataDoc, TotDoc, TotRighe, RigheNonDef, RigheScartate, AnnoFat, NumRifFat) VALUES (2024, 7, '1', '10', '0002', 'M', 'VE', 15, '2024-07-01', NULL, NULL, NULL, 'N', NULL, NULL);

INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 1, 1, 'FC', 60);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 1, 2, 'AD', 40);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 2, 1, 'FC', 50);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 3, 1, 'tk', 20);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 3, 2, 'AA', 0);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2023, 1, 1, 'ND', 10);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 5, 1, 'AA', 0);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, FlagTipoSpesa, Importo) VALUES (2024, 6, 1, 'SR', '2', 80);
INSERT INTO VitralDett (Anno, NumRif, RigDet, TipoSpesa, Importo) VALUES (2024, 6, 2, 'AA', 0.0001);

INSERT INTO FatDett (Anno, NumRif, RigDet, Articolo) VALUES (2024, 1, 1, 'ART1');
INSERT INTO FatDett (Anno, NumRif, RigDet, Articolo) VALUES (2024, 1, 2, 'ART2');
INSERT INTO FatDett (Anno, NumRif, RigDet, Articolo) VALUES (2024, 2, 1, 'ART3');
INSERT INTO FatDett (Anno, NumRif, RigDet, Articolo) VALUES (2024, 3, 1, 'art1');
INSERT INTO FatDett (Anno, NumRif, RigDet, Articolo) VALUES (2024, 6, 1, 'ART2');

INSERT INTO MovPnDett (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita) VALUES (2024, 1, 1, '4', '20', '0001');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita) VALUES (2024, 2, 1, '1', '10', '0002');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita) VALUES (2024, 3, 1, '4', '20', '0001');
INSERT INTO MovPnDett (Anno, NumReg, RigReg, GruppoPartita, MastroPartita, ContoPartita) VALUES (2024, 4, 1, '4', '20', '0002');
