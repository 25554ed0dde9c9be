#pragma once

#include "data/InfoOtevrit.h"

class QLabel;

// The progress window of a rebuild of the auxiliary film table. Its driver
// writes the run's parameters into the invisible labels before showing it:
// Kontrola3 the catalogue the table is built from ("1" to "4"; any other
// caption records nothing), Kontrola4 the close mode ("Tisk" brings nothing
// back), and for the search's own build Kontrola (the preparation dialog's
// top) and Kontrola2 (the key title).
class TInfoNajitDialog : public TInfoDialog
{
    Q_OBJECT
public:
    TInfoNajitDialog();

    // The end of a run that succeeded: records the catalogue in key Pomocna
    // of the product ini, then closes the window, whose close brings the
    // search dialogs back unless the mode is "Tisk". Throws when the ini
    // cannot be written; the window then stays for the driver to abandon.
    void Finish();
    // The end of a run that failed: closes the window recording nothing and
    // bringing nothing back; the main window is enabled again.
    void Abandon();

    QLabel *Kontrola, *Kontrola2, *Kontrola3, *Kontrola4;

public slots:
    void FormClose();
};

// Section and key of the product ini that name the catalogue the auxiliary
// table was last built from for the search; 0 when it is not current.
inline constexpr QStringView PomocnaSection = u"Kontrola";
inline constexpr QStringView PomocnaKey = u"Pomocna";

// Writes the number into key Pomocna; throws with a message for the user
// when the ini cannot be written.
void WritePomocna(int catalogue);
