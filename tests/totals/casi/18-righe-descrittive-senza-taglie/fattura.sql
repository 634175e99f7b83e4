-- Size levels: row 1 carries one (its values come from FatLiv, its quantity
-- from the row), row 2 has none; row 3 is descriptive and changes nothing.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 1, 'F', 'FV', 'C', 17, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, RigLiv) VALUES (2024, 1, 1, 'A', 'Calze elastiche', '22', 2, 9, 18, '4', '40', '4001', 1);
INSERT INTO FatLiv (Anno, NumRif, RigLiv, Progr, Livello1, Qta, ValUnitario, ValTotale) VALUES (2024, 1, 1, 1, 'M', 2, 10, 20);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen, RigLiv) VALUES (2024, 1, 2, 'a', 'Cerotti', '22', 1, 5, 5, '4', '40', '4001', NULL);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 1, 3, 'D', 'Riga di sola descrizione', '22', 1, 999, 999, '4', '40', '4001');
