#pragma once

#include "data/InfoOtevrit.h"

// Converting the databases of versions 3.0 and 4.0.
class TInfoPrevodDialog : public TInfoDialog
{
    Q_OBJECT
public:
    TInfoPrevodDialog();
};
