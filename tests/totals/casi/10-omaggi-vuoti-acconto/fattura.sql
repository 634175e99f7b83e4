-- Goods, a gift of which the customer pays the VAT alone ("I"), a gift
-- given whole, VAT too ("S"),
-- a row without gift code, a returnable deposit; an advance and a rounding
-- allowance on the header.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, Acconto, Abbuono) VALUES (2024, 1, 'F', 'FV', 'C', 10, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 50, 0.80);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale, Omaggio, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 1, 'A', 'SIR01', '22', 10, 10, 100, 'N', '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale, Omaggio, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 2, 'A', 'SIR01', '22', 2, 10, 20, 'i', '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale, Omaggio, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'A', 'SIR01', '22', 1, 10, 10, 'S', '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, Omaggio, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 4, 'M', 'Riga senza codice omaggio', '22', 1, 5, 5, '', '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale, Omaggio, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 5, 'A', 'BOMB', '22', 1, 15, 15, 'N', '4', '40', '4001');
