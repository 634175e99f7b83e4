#include "Suono.h"

#include <QApplication>

void SegnaleAcustico()
{
    QApplication::beep();
}
