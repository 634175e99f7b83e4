-- Prices including VAT, a payment discount of 2 % on goods and on a gift
-- of kind "I", a gift of kind "S", two accounts and two cost centres.
INSERT INTO FatTest (Anno, NumRif, Tipo, FattDocumento, Stato, NumDoc, DataDoc, DataRif, GruppoCli, MastroCli, ContoCli, Pagamento, Moneta, PrezziIvati, ScontoPag) VALUES (2024, 1, 'F', 'FV', 'C', 9, '2024-03-15', '2024-03-15', '3', '30', '3001', 'RD', 'EUR', 'S', '2');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, Omaggio, FlScontoPag, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 1, 'A', '22', 1, 61, 61, 'N', 'S', '4', '40', '4001', 'MAG');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, Omaggio, FlScontoPag, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 2, 'A', '22', 1, 61, 61, 'N', 'S', '4', '40', '4001', 'UFF');
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, Omaggio, FlScontoPag, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 3, 'A', '22', 1, 12.20, 12.20, 'S', 'N', '4', '40', '4002', NULL);
INSERT INTO FatDett (Anno, NumRif, RigDet, TipoRiga, Iva, qta, ValUnitario, ValTotale, Omaggio, FlScontoPag, GruppoVen, MastroVen, ContoVen, CentroDiCosto) VALUES (2024, 1, 4, 'A', '22', 1, 24.40, 24.40, 'I', 'S', '4', '40', '4002', NULL);
