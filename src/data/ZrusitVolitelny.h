#pragma once

#include "shell/BalloonQuestion.h"

// The question whether to cancel an optional database with all its data.
// Label3 carries the database's number "1" to "3". "Ano" and Enter cancel
// it (CancelOptionalDatabase), "Ne" and Esc only close the question.
class TZrusitVolitelnyDialog : public TBalloonQuestion
{
    Q_OBJECT
public:
    explicit TZrusitVolitelnyDialog(QWidget *parent = nullptr);

    // Deletes the table files and writes the default name back. A file that
    // cannot be deleted, or a name that cannot be written, is named in a
    // message and the question stays open.
    void CancelOptionalDatabase();

    QLabel *Label3;

public slots:
    void OfficeButton1Click();
    void OfficeButton2Click();
};
