#pragma once
// The on-screen preview of a print ("Visualizzazione Stampa"). The engine
// hands it the job, draws each page on the canvas PicSec and waits in
// Continua; the navigation images show the pages already produced again
// from their page files, or ask the engine for the next one. The window
// refuses to close while a print runs; closing deletes the page files it
// wrote and resets the job, and the end of the program with the preview
// still open deletes them too. One preview at a time: FrmVStampaIstanza().
//
// Page files are BMP images in a private folder of the temporary folder
// (mode 0700), named after the job's base name, the minutes and seconds of
// the hand-over and the page number with at least three digits; exactly the
// files written are deleted on closing, with the folder. A page that cannot
// be stored (memory, disk, no folder of its own) switches storing off for the
// rest of the job.

#include "FinestreStampa.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class LavoroStampa;
class QPushButton;
class QScrollBar;
class QTemporaryDir;

// The frame, canvas and scroll bars laid out for the window's inner size
// (lengths in twips): the arrangement of the preview's layout.
struct DatiLayoutAnteprima
{
    bool minimizzata = false;
    int larghezza = 0;      // W: the window's inner width
    int altezza = 0;        // H: its inner height
    int barraTasti = 0;     // B: the button bar's height
    QSize tela;             // the canvas
    int larghezzaBarraV = 0; // the vertical scroll bar's width
    int altezzaBarraO = 0;  // the horizontal scroll bar's height
};

struct LayoutAnteprima
{
    bool calcolato = false;  // false for a minimised window
    bool entra = false;      // the canvas fits the frame: no scroll bars
    QRect cornice;
    bool barraV = false;
    bool barraO = false;
    int maxO = 0, maxV = 0;
    static constexpr int minimo = -100;
    int passoGrandeO = 0, passoPiccoloO = 0;
    int passoGrandeV = 0, passoPiccoloV = 0;
    QRect rettBarraO, rettBarraV;
    // The canvas's height after the sheet-length limit (32666 twips).
    int altezzaTela = 0;
    bool fogliTroppoLungo = false;
};

LayoutAnteprima CalcolaLayoutAnteprima(const DatiLayoutAnteprima &d);

// A navigation image: a picture that reports clicks while enabled.
class ImmagineNavigazione : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void cliccata();

protected:
    void mouseReleaseEvent(QMouseEvent *evento) override;
};

class TelaAnteprima;

class FrmVStampa : public QWidget, public FinestraAnteprima
{
    Q_OBJECT
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osKeySec MEMBER osKeySec)
    Q_PROPERTY(bool obAttivo READ obAttivo)

public:
    FrmVStampa();
    ~FrmVStampa() override;

    QString osRisVidKey;
    double odRisVidVal = 1;
    QString osKeySec;
    bool obAttivo() const { return m_attivo; }

    // FinestraAnteprima.
    void setOgStampa(LavoroStampa *lavoro) override;
    LavoroStampa *ogStampa() const override;
    void Mostra() override;
    QImage &Tela(const QSize &dimensione, double dpi) override;
    void TelaDisegnata() override;
    void Continua() override;
    void SistImgFrecce() override;
    void AbilitaImmagine(int indice, bool abilitata) override;
    void ImpostaMessaggio(const QString &testo) override;
    void Chiudi() override;

    void imaMuovi_Click(int indice);
    void ComEsci_Click();
    // The base name of the job's page files; the page file of a page.
    const QString &NomeBase() const { return msNomeBase; }
    QString FilePagina(int pagina) const;
    // The canvas as drawn now.
    const QImage &ImmagineTela() const { return m_tela; }

    QPushButton *ComEsci = nullptr;
    std::array<ImmagineNavigazione *, 5> imaMuovi{}; // 1 to 4
    QLabel *LabMsg = nullptr;
    QLabel *labPage = nullptr;
    QWidget *PicTasti = nullptr;
    QWidget *PicPrinc = nullptr;
    TelaAnteprima *PicSec = nullptr;
    QScrollBar *hscPosOri = nullptr;
    QScrollBar *vscPosVert = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void SistControlli();
    void MostraLabPage();
    void MostraPagina(int pagina);
    bool SalvaPagina();
    void MemorizzazioneDisabilitata(const QString &motivo);
    void ChiediPagina();

    QPointer<LavoroStampa> m_lavoro;
    QImage m_tela;
    std::array<QPixmap, 9> ImlFrecce;
    std::unique_ptr<QTemporaryDir> m_cartella;
    QString m_causaCartella; // why the folder could not be made
    QStringList m_fileScritti;
    QString msNomeBase;
    int miPaginaDa = 0;
    bool mbPagSucc = false;
    bool mbEsci = false;
    bool m_attivo = false;
};

// The program's preview, created on first use; cleared when it unloads.
FrmVStampa *FrmVStampaIstanza();
