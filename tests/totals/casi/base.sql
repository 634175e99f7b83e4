-- Reference data shared by the footer cases.
INSERT INTO Monete (Moneta, Descrizione, NumDec) VALUES ('EUR', 'Euro', 2);
INSERT INTO Monete (Moneta, Descrizione, NumDec) VALUES ('LIT', 'Lire', 0);
INSERT INTO Monete (Moneta, Descrizione, NumDec) VALUES ('YEN', 'Yen', 0);
INSERT INTO Monete (Moneta, Descrizione, NumDec) VALUES ('USD', 'Dollaro', 2);
INSERT INTO Stati (Stato, Descrizione, Cee, Iso) VALUES ('IT', 'Italia', 'S', 'IT');

INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('22', 'Iva 22%', 'Aliquota ordinaria 22%', 22, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('10', 'Iva 10%', 'Aliquota ridotta 10%', 10, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('4', 'Iva 4%', 'Aliquota minima 4%', 4, '1', 'S', NULL);
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, DescrMemo, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('E10', 'Esente art.10', 'Esente art. 10 DPR 633/72', 'Prestazione sanitaria esente', 0, '3', 'S', 'N4');
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('E15', 'Escluso art.15', 'Escluso art. 15 DPR 633/72', 0, '4', 'N', 'N1');
INSERT INTO TabIva (Iva, DescrizioneBreve, Descrizione, Aliquota, TipoIva, ApplBolloEse, FENatura) VALUES ('N2', 'Non soggetto', 'Non soggetto art. 7', 0, '2', 'n', 'N2.2');

INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('FV', 'Fattura di vendita', 'V', 'FV', 'N', 'N');
INSERT INTO Causali (Causale, Descrizione, TipoReg, TipoCausale, FattDett, NotaVar) VALUES ('NC', 'Nota di credito', 'V', 'NC', 'N', 'S');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('FV', 'Fattura', '+', 'N', 'FV');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('NC', 'Nota di credito', '-', 'N', 'NC');
INSERT INTO FattDocumenti (FattDocumento, Descrizione, Segno, RegimeMargine, Causale) VALUES ('FM', 'Fattura beni usati', '+', 'S', 'FV');

INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile) VALUES ('RD', 'Rimessa diretta', '0', 'N', 'N');
INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile) VALUES ('RB', 'Ricevuta bancaria', '1', 'S', 'S');
INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli, Tracciabile) VALUES ('TR', 'Tratta', '3', 'S', 'S');
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('RD', 'Rimessa diretta', 'RD', 0, '', '', 0);
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('RB1', 'Ri.Ba. 30 gg fine mese', 'RB', 1, 'F', 'M', 1);
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('RB2', 'Ri.Ba. 30/60 gg fine mese', 'RB', 2, 'F', 'M', 1);
INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad, Decorrenza, Periodicita, NumGGMM) VALUES ('TR3', 'Tratte 30/60/90 fine mese', 'TR', 3, 'F', 'M', 1);

INSERT INTO Articoli (Articolo, Descrizione, Iva, Cauzione, TSTipoSpesa) VALUES ('SIR01', 'Siringhe sterili', '22', 'N', 'AD');
INSERT INTO Articoli (Articolo, Descrizione, Iva, Cauzione, TSTipoSpesa) VALUES ('FAR01', 'Farmaco da banco', '10', 'N', 'FC');
INSERT INTO Articoli (Articolo, Descrizione, Iva, Cauzione, TSTipoSpesa) VALUES ('BOMB', 'Bombola ossigeno (vuoto a rendere)', '22', 'S', 'AD');

INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto) VALUES ('TRA', 'Trasporto', 'F', '', 'TR', 'N', '7', '70', '7001');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto) VALUES ('IMB', 'Imballo', 'P', '', 'IM', 'N', '7', '70', '7002');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto) VALUES ('PES', 'Spedizione a peso', 'S', '', 'TR', 'N', '7', '70', '7003');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto) VALUES ('INC', 'Spese di incasso', 'F', 'R', 'IN', 'N', '7', '70', '7004');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto) VALUES ('CON', 'Consegna a domicilio', 'F', '', 'CO', 'S', '7', '70', '7005');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Percentuale, Gruppo, Mastro, Conto) VALUES ('ENP', 'Contributo cassa previdenza', 'P', '', 'CP', 'N', 4, '7', '70', '7006');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Percentuale, Gruppo, Mastro, Conto) VALUES ('ENF', 'Contributo cassa fisso', 'I', '', 'CP', 'N', 2, '7', '70', '7006');
INSERT INTO Spese (Spesa, Descrizione, TipoAddebito, AddebitoIva, RifStampa, SoggScontoPagam, Gruppo, Mastro, Conto, ImportoLire, ImportoMin, ImportoMax) VALUES ('BTR', 'Bolli su tratte', 'T', '', 'BT', 'A', '9', '90', '9002', 0.10, 1.00, 0);

INSERT INTO TaBolli (Chiave, CodEseBollo, GruppoBol, MastroBol, ContoBol, PercBolloTratte, MaxNoBollo, BolloEsente, Arrotond, Sca1BolRB, Sca2BolRB, Sca3BolRB, Sca4BolRB, Sca5BolRB, Bollo1RB, Bollo2RB, Bollo3RB, Bollo4RB, Bollo5RB, MaxNoBolloLire, BolloEsenteLire, ArrotondLire, Sca1BolRBLire, Sca2BolRBLire, Bollo1RBLire, Bollo2RBLire, Bollo3RBLire, Bollo4RBLire, Bollo5RBLire) VALUES (1, 'E15', '9', '90', '9001', 1.2, 77.47, 2.00, 0.10, 77.47, 516.46, 0, 0, 0, 0, 1.81, 2.00, 2.50, 3.00, 150000, 4000, 100, 150000, 1000000, 0, 3500, 4000, 5000, 6000);

INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, StatoGiurid, Stato, TSIncluso) VALUES ('3', '30', '3001', 'Bianchi Anna', '3', 'BNCNNA70A41F205X', 'F', 'IT', 'S');
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, StatoGiurid, Stato, TSIncluso, MeseNoEf1, GioMesSucc1) VALUES ('3', '30', '3002', 'Verdi Luca (niente agosto)', '3', 'VRDLCU65B12H501Y', 'F', 'IT', 'S', 8, 10);
INSERT INTO PianoConti (Gruppo, Mastro, Conto, Descrizione, Tipo, CodFisc, StatoGiurid, Stato, TSIncluso, MeseNoEf1, GioMesSucc1) VALUES ('3', '30', '3003', 'Neri Sara (niente agosto)', '3', 'NRESRA80C50L219Z', 'F', 'IT', 'S', 8, 0);
