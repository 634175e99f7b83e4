-- The firm's own expense-type list: it replaces the program's built-in one.
-- Modes: 1 and 2 unused, 3 the extraction window, 4 the lines window (no
-- pseudo-codes there: T1, S2, NE and PR are offered only to the extraction).
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '01 TK', 'Ticket (quota fissa e/o differenza)');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '02 T1-123', 'Ticket di pronto soccorso');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '03 FC', 'Farmaco, anche omeopatico; dispositivo medico CE');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '04 FV', 'Farmaco per uso veterinario');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '05 SV', 'Spese veterinarie');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '06 SP', 'Prestazioni sanitarie');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '07 AD', 'Acquisto o affitto di dispositivo medico CE');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '08 AS', 'Spese sanitarie relative a ECG, spirometria, ...');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '09 SR', 'Prestazioni di specialistica ambulatoriale');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '10 S2-123', 'Visita in intramoenia');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '11 CT', 'Cure termali');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '12 PI', 'Protesica e integrativa');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '13 IC', 'Chirurgia estetica ambulatoriale o ospedaliera');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '14 AA', 'Altre spese');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '15 NE-123', 'Non estrarre');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '16 ND-34', 'Non definito');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('TsTipoSpesa', '17 PR-2', 'Primo tipo spesa definito nella fattura');

-- VAT natures of the electronic invoice, which the lines window checks.
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N1', 'Escluse ex art. 15 del DPR 633/72');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N2.1', 'Non soggette ad IVA ai sensi degli artt. da 7 a 7-septies del DPR 633/72');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N2.2', 'Non soggette - altri casi');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N3.1', 'Non imponibili - esportazioni');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N3.2', 'Non imponibili - cessioni intracomunitarie');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N3.3', 'Non imponibili - cessioni verso San Marino');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N3.4', 'Non imponibili - operazioni assimilate alle cessioni all''esportazione');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N3.5', 'Non imponibili - a seguito di dichiarazioni d''intento');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N3.6', 'Non imponibili - altre operazioni che non concorrono alla formazione del plafond');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N4', 'Esenti');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N5', 'Regime del margine / IVA non esposta in fattura');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N6.1', 'Inversione contabile - cessione di rottami e altri materiali di recupero');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N6.9', 'Inversione contabile - altri casi');
INSERT INTO Decodifiche (TipoTab, Codice, Descrizione) VALUES ('FENatura', 'N7', 'IVA assolta in altro stato UE');
