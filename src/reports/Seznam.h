#pragma once

#include "reports/FollowUp.h"

struct FilmSlot;

// The film list's row of a film in the auxiliary table: both lists of leading
// actors joined by " , " (cut to the field's 100 characters), no loan mark.
void FilmListRow(const FilmSlot &film);

// The list chooser: the report-kind chooser's follow-up for the two lists.
// The list by number is output at once; the film list first rebuilds the
// auxiliary film table from the catalogue and then offers its full and
// short forms beside the report-kind chooser.
class TSeznamDialog : public TFollowUpChooser
{
    Q_OBJECT
public:
    explicit TSeznamDialog(QWidget *parent = nullptr);

public slots:
    void OfficeLabel1Click();
    void OfficeLabel2Click();
};
