#pragma once

#include "report/Report.h"

// The alphabetical film list, read from the auxiliary film table in the order
// of the titles: two lines per film in the full list, one in the short list
// (a white panel covers the second line and the band is cut above it). The
// genre chosen in the main window's filter menu (its property genreFilter)
// restricts it while the list is generated or previewed.
class TTiskFilmyDialog : public report::Report
{
    Q_OBJECT
public:
    explicit TTiskFilmyDialog(QObject *parent = nullptr);
    ~TTiskFilmyDialog() override;

    // The band height and the cover panel's left of the full and the short
    // list.
    void SetFullList(bool full);

    report::Band *PageHeaderBand1, *DetailBand1, *PageFooterBand1;
    report::Label *QRLabel9;
    report::Shape *panel1;

public slots:
    void TiskFilmyDialogBeforePrint();
    void TiskFilmyDialogAfterPrint();
    void TiskFilmyDialogAfterPreview();
};

extern TTiskFilmyDialog *TiskFilmyDialog;
