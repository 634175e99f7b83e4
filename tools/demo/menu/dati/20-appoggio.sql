-- The e-mail messages of the prints: subject (DescrN) and text (MemoN);
-- the names between two "§" are filled in when a print is sent.
INSERT INTO Appoggio (Codice, Descr1, Memo1, Descr2, Memo2) VALUES ('PdfEmail',
    '§Titolo§ del §Data§',
    'Gentile cliente,
in allegato §Titolo§ di §DescAzie§.

Cordiali saluti',
    'Documento da §DescAzie§',
    'In allegato il documento richiesto (§CodSta§, §Data§).');
