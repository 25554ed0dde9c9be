#pragma once

#include "data/InfoOtevrit.h"

// Linking a loan card to the address books, or unlinking it.
class TInfoPropojitDialog : public TInfoDialog
{
    Q_OBJECT
public:
    TInfoPropojitDialog();
};
