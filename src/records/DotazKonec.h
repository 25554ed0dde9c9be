#pragma once

#include "core/AppPath.h"

#include "shell/BalloonQuestion.h"

// The save question of a record window closed while it edits a record:
// "Chcete uložit právě prováděné změny v databázi ?". The closing window
// writes its catalogue number ("1" to "4") into Kontrola, places the
// question beside the assistant and shows it. "Ano" or Enter stores the
// record (with today's date and its free time) and closes the window; "Ne"
// or Esc drops the changes and closes the window. Either closes the
// catalogue's table too, unless the window's loan card is being edited.
// When the store fails, the message is shown, the question closes and the
// window stays open in edit mode. Made once at start; the dialog rule shows
// SBO6, plays "Dotaz.wav" and disables the main window and the assistant.
class TDotazKonecDialog : public TBalloonQuestion
{
    Q_OBJECT
public:
    explicit TDotazKonecDialog(QWidget *parent = nullptr);

    QLabel *Label3;
    QLabel *Kontrola;
    QLabel *Kontrola2;
    TAppPath AppPath1;

public slots:
    void FormShow();
    void OfficeButton1Click();
    void OfficeButton2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Runs an answer on the record window named in Kontrola and closes it.
    void Answer(bool store);
};
