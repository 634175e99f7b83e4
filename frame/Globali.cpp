/*
 * Creates the firm's database object on first call, then returns what goDb points to.
 */
#include "Globali.h"

GestoreDb &DbPrincipale()
{
    if (!goDb)
        goDb = new GestoreDb;
    return *goDb;
}
