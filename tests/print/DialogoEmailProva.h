#pragma once
// The print-options dialog as far as the e-mail data need it: a modal
// dialog holding the PDF and e-mail panel, registered as the program's
// dialog while the object lives.

#include "PicPdfEmail.h"
#include "SceltaStampa.h"

#include <QDialog>
#include <QVBoxLayout>

class DialogoEmailProva : public QDialog, public SceltaStampa
{
public:
    DialogoEmailProva()
    {
        setObjectName(QStringLiteral("FrmSceltaStam"));
        auto *disposizione = new QVBoxLayout(this);
        pannello = new PicPdfEmail(this);
        disposizione->addWidget(pannello);
        pannello->hide();
        gfFrmSceltaStam = [this] { return static_cast<SceltaStampa *>(this); };
    }
    ~DialogoEmailProva() override { gfFrmSceltaStam = nullptr; }

    PicPdfEmail *pannello;

    void setOgOpzSta(OpzioniStampa *opzioni) override { pannello->ogOpzSta = opzioni; }
    bool VisDecodOk() override { return true; }
    void MostraModale() override { exec(); }
    PicPdfEmail *PannelloPdfEmail() override { return pannello; }
};
