#include "AiutoHtml.h"

bool HHTastoF1(int &, Qt::KeyboardModifiers, QWidget *, bool)
{
    return false;
}
