-- A health service exempt under art. 10 (nature N4), an out-of-scope amount
-- whose code keeps it out of the stamp-duty base, and a taxable row.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Bolli) VALUES (2024, 1, 'F', 'FV', 'C', 3, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 'N');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'M', 'Visita ortottica', 'E10', 1, 120, 120, '4', '40', '4010');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'A', 'SIR01', '22', 5, 10, 50, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'M', 'Servizio estero', 'N2', 1, 30, 30, '4', '40', '4011');
