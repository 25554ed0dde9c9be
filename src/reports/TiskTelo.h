#pragma once

#include "reports/LabelLayout.h"

// The body label: a rounded frame with up to five films one below the other,
// each with its genre symbol, title and length, and a cut line under it.
class TTiskTeloDialog : public TLabelLayout
{
    Q_OBJECT
public:
    explicit TTiskTeloDialog(QObject *parent = nullptr);
    ~TTiskTeloDialog() override;

    // The rows share one column and spread over the frame by the number of
    // films; a hidden slot is moved above the page, at the column's lefts.
    void PlaceFilmRows(const FilmRows &rows) override;

    report::Shape *QRRoundRect2, *QRShape1;
};

// The one instance, created at program start with the other report layouts.
extern TTiskTeloDialog *TiskTeloDialog;
