/*
 * Makes the conversion progress window from its own name, message, bar place and animation.
 */
#include "data/InfoPrevod.h"

TInfoPrevodDialog::TInfoPrevodDialog()
    : TInfoDialog({"InfoPrevodDialog", "Probíhá převod dat", {7, 80}, "CopyFiles", 34})
{
}
