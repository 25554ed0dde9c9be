#include "data/InfoPropojit.h"

TInfoPropojitDialog::TInfoPropojitDialog()
    : TInfoDialog(
          {"InfoPropojitDialog", "Propojuji data s ostatními moduly", {8, 80}, "CopyFiles", 34})
{
}
