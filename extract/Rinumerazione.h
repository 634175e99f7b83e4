#pragma once
// After the earlier automatic documents are gone, the year's remaining
// documents are numbered 1, 2, 3 ... again in the order of their old
// numbers, each with its lines, so that the documents an extraction writes
// continue the sequence. Works on the firm's database (goDb, gsConnDb).

class RinumerazioneDocumenti
{
public:
    // Renumbers the year's headers and answers how many there are. The
    // moved headers and their lines are one unit of work (inside the
    // caller's one, a savepoint), a few statements for any number of them;
    // a failure rolls them all back and reaches the caller.
    long SpostaRegMan(int anno);
};
