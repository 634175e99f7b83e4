-- A credit note: its rows are stored positive, the document type carries
-- the sign. The exempt part stays below the stamp-duty threshold.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, PreDocOrig, NumDocOrig, DataDocOrig, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta) VALUES (2024, 7, 'N', 'NC', 'C', 1, '2024-04-02', '2024-04-02', '', 1, '2024-03-15', '3', '30', '3001', 'RD', 'EUR');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Articolo, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 7, 1, 'A', 'SIR01', '22', 1, 45.50, 45.50, '4', '40', '4001');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Descrizione, Iva, qta, ValUnitario, ValTotale, GruppoVen, MastroVen, ContoVen) VALUES (2024, 7, 2, 'M', 'Visita annullata', 'E10', 1, 60, 60, '4', '40', '4010');
