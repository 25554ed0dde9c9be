#pragma once

#include "reports/LabelLayout.h"

// The spine label: a strip of up to four films in two columns and two rows,
// each with its genre symbol, title and length, two small boxes with the
// cassette number beside it and a cut line under both.
class TTiskBokuDialog : public TLabelLayout
{
    Q_OBJECT
public:
    explicit TTiskBokuDialog(QObject *parent = nullptr);
    ~TTiskBokuDialog() override;

    // Four films fill the grid; three put the third in the right column at
    // middle height; one or two stand at middle height. A hidden slot is
    // moved off the page to the left, at the tops of its row in the case.
    void PlaceFilmRows(const FilmRows &rows) override;

    report::Shape *QRRoundRect1, *QRRoundRect3, *QRRoundRect4, *QRShape1;
    report::DBText *CI1, *CI2;
};

// The one instance, created at program start with the other report layouts.
extern TTiskBokuDialog *TiskBokuDialog;
