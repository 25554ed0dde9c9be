#pragma once

#include "reports/LabelLayout.h"

// The business-card index card: a frame with "Kazeta číslo" and the cassette
// number reading upwards along its left edge, up to five film rows beside
// them, and a cut line below. In the design the film rows stand below the cut
// line, outside the frame, until the first card is placed.
class TTiskNavDialog : public TLabelLayout
{
    Q_OBJECT
public:
    explicit TTiskNavDialog(QObject *parent = nullptr);
    ~TTiskNavDialog() override;

    // The rows of a card with m films take the tops of the card's case for m
    // films; a hidden row goes off the page at its column's left.
    void PlaceFilmRows(const FilmRows &rows) override;

    report::Shape *QRShape1;
    report::AngledLabel *QRAngledLabel1;
    report::AngledDBText *C1;
    report::Shape *QRShape2;
};

// The one instance, created at program start with the other report layouts.
extern TTiskNavDialog *TiskNavDialog;
