#pragma once
// The suite's utility object: conversions and tests, SQL literals, rounding,
// INI access, command-line switches, paths and the few control
// helpers the windows share. Failures are thrown as ErroreVb.
//
// Numbers and dates follow the Italian conventions of the program: a comma
// separates decimals, a point groups thousands, dates read "dd/MM/yyyy".

#include "Importo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QWidget;

// Type codes of SQL literals and of the empty test.
enum TipoSql { SqlIntero = 2, SqlLungo = 3, SqlNumero = 5, SqlData = 7, SqlTesto = 8 };

class UtilGen
{
public:
    // The empty date: every reader treats 01/01/100 as no date.
    static QDate DataVuota() { return QDate(100, 1, 1); }
    // Serial of a date as the suite counts it (days from 30/12/1899); the
    // serial of the empty date, -657434, also marks an invalid date.
    static constexpr long SerialeNonValido = -657434;
    static long SerialeData(const QDate &data);

    QString ComponiPercorso(const QString &nome, const QString &unita, const QString &cartella) const;
    QString StringaSistema() const { return QStringLiteral(","); }
    QString TestoNumero(long numero) const { return QString::number(numero); }
    QString CartellaDi(const QString &percorso) const;
    bool EsisteFile(const QString &percorso) const;

    // Rounds to a multiple of passo × 10^esponente: "A" to the nearest
    // (halves away from zero), "S" upward, "I" downward, "T" toward zero,
    // "5" to the nearest with halves toward zero. Any other mode is "A".
    Decimale Arrotonda(const Decimale &valore, const QString &modo, const Decimale &passo = 1, int esponente = 0) const;
    // Quotient of two numbers; 0 when the divisor is 0.
    Decimale Dividi(const Decimale &dividendo, const Decimale &divisore) const;
    Decimale Massimo(const QList<Decimale> &numeri) const;
    Decimale Minimo(const QList<Decimale> &numeri) const;

    // Each pair (search, replacement) replaces every occurrence, left to
    // right, in the text left by the pairs before it.
    QString SostituisciMulti(const QString &testo, const QStringList &coppie) const;
    // The parts of a text around a separator; no separator gives one part.
    QStringList SeparaTesto(const QString &testo, const QString &separatore) const;

    // A number typed by a user or read from a setting: comma or point as the
    // decimal separator, a leading sign; empty is 0. False on other text.
    bool NumeroDaTesto(const QString &testo, Decimale &numero) const;
    // The same, but an empty text (or blanks) is no number: false.
    bool NumeroScritto(const QString &testo, Decimale &numero) const;
    Decimale Valore(const QVariant &valore) const;
    Decimale Valore(const QWidget *controllo) const;
    long long EsNumero(const QVariant &valore) const;
    long long EsNumero(const QWidget *controllo) const;

    // A date typed as "dd/MM/yyyy", "d/M/yy", "ddMMyyyy" or "ddMMyy"; the
    // empty date for an empty text; a null QDate for anything else.
    QDate ValoreData(const QVariant &valore) const;
    QDate ValoreData(const QWidget *controllo) const;
    // The serial of the box's date, 0 for an empty box, SerialeNonValido for
    // a wrong date, whose message goes to `messaggio`: the caller shows it.
    long VerificaData(const QWidget *casella, int valore, int &mostraMsg, QString *messaggio = nullptr) const;
    QDate FineMese(const QDate &data) const;
    // 1 when the first box's date (type 7) or number is later or larger, 0
    // when equal, -1 when earlier.
    int ConfrontaCampi(const QWidget *primo, const QWidget *secondo, int tipo) const;

    // True for Null, an invalid value and an empty text; type 7 also for a
    // value that holds no date; type 2, 3 or 5 with zeroConta also for 0.
    bool EVuoto(const QVariant &valore, int tipo = SqlTesto, bool zeroConta = false) const;

    // A one-letter (or longer) switch "/X:value" or "/X=value" of a command
    // line, ignoring case; a bare "/X" gives "/X"; "" when absent. A value
    // runs to the blank before the next switch and may hold blanks.
    QString ParametroRiga(const QString &riga, const QString &lettera) const;

    // The display mask of a number: the pattern, then "." and `decimali`
    // placeholders ("#,##0" with 2 gives "#,##0.00").
    QString MascheraNumero(int decimali, const QString &pattern, const QString &segnaposto = QStringLiteral("0")) const;
    // A number in the Italian display form with `decimali` decimals and the
    // thousands grouped when `raggruppa`.
    QString FormattaNumero(const Decimale &valore, int decimali, bool raggruppa = true) const;
    // A number by a display mask ("0", "#,###", "#,##0.00"): the decimals of
    // the placeholders after ".", thousands grouped when it holds ","; an
    // integer part without "0" shows no zero ("#,###" gives "" for 0).
    QString FormattaMaschera(const Decimale &valore, const QString &maschera) const;

    // The value as a literal of the firm's database, correct on SQLite and
    // PostgreSQL: Null as "Null", numbers with a point, dates 'yyyy-MM-dd',
    // texts quoted with their quotes doubled.
    QString ValoreSql(const QVariant &valore, int tipo) const;
    // The whole number that ValoreSql would paste for SqlIntero and
    // SqlLungo, to be bound instead: Null stays Null; ErroreVb 13 when the
    // value holds no number.
    QVariant InteroSql(const QVariant &valore) const;
    // A table or column name that may stand in a statement: a plain
    // identifier, never text that could add SQL of its own.
    bool NomeSqlValido(const QString &nome) const;

    // INI reading: the number of characters of the value found, 0 when the
    // key is missing (the default then lands in `valore`).
    int LeggiIniFile(const QString &sezione, const QString &chiave, const QString &predefinito, QString &valore,
                     const QString &file) const;
    // The main file first, then the secondary one.
    int LeggiIniDoppio(const QString &sezione, const QString &chiave, const QString &predefinito, QString &valore,
                       const QString &filePrincipale, const QString &fileSecondario) const;

    // Closing: true while a loaded window keeps the program alive, that is a
    // visible window other than the hidden main window ("frmPrincipale"), the
    // loading window ("frmConn") and the help window (caption "Aiuto").
    bool FormsChiudibili(const QList<QWidget *> &finestre) const;
    // Shows a window: stato 0 normal, 1 minimised, 2 maximised, -1 as it is;
    // stile 1 modal (waits until it is hidden), 0 not. 0 when shown; a
    // negative code when it could not be: -100 - the error number.
    int MostraModale(QWidget *finestra, int stato, int stile) const;
    // Repairs an SQLite file (indexes rebuilt, file rewritten): 0 when the
    // file then passes the integrity check, else the error number 3343 (an
    // empty file is left as it is).
    int RiparaDb(const QString &file) const;

    // The first control of the window painted in the error colour, with the
    // name and index of its control array ("txt_3" gives "txt" and 3, a
    // control outside an array -1).
    QWidget *CampoInErrore(QWidget *finestra, QString *nome = nullptr, int *indice = nullptr) const;

    // Combo items are "code -> description". Selects the item of the code,
    // ignoring case and blanks; none when no item has that code.
    void SelezionaCodice(QComboBox *combo, const QString &codice) const;
    QString CodiceSelezionato(const QComboBox *combo) const;

    // Account codes (CodiceConto.h): the code of the control in the form the
    // operator edits and the lookup expects (" 1100001"), and in its display
    // form (" 1-10-0001"); a text that is no account comes back unchanged.
    // Other kinds than "Conto" give the text without blanks around it.
    QString ValoreCodice(const QWidget *controllo, const QString &tipo) const;
    QString FormatoConto(const QWidget *controllo, const QString &tipo) const;

    // The position (from 1) of the last occurrence of `cercato` that begins
    // at or before `inizio` (from 1); 0 when none. modo 1 ignores case, 0
    // compares exactly.
    long CercaIndietro(long inizio, const QString &testo, const QString &cercato, int modo) const;

    // Field editing: PreparaCampo strips the display form as the box takes
    // the focus; FormattaCampo formats it as the box loses it (type 2 a
    // number by the mask, "#" a whole number; type 7 a date).
    void PreparaCampo(QLineEdit *casella, int tipo) const;
    void FormattaCampo(QLineEdit *casella, int tipo, const QString &maschera) const;

private:
    // The number a value of ValoreSql's number kinds holds; ErroreVb 13 when
    // it holds none.
    Decimale numeroSql(const QVariant &valore) const;
};

// The text of a control that holds one (line edit, combo, label, ...).
QString TestoControllo(const QWidget *controllo);
// Writes the text of such a control (a combo with an editable line takes the
// text, else the item that reads so); nothing for other controls.
void ImpostaTestoControllo(QWidget *controllo, const QString &testo);
