#pragma once

#include "core/AppPath.h"

#include <QStringView>
#include <QWidget>

class QLabel;
class TFollowUpChooser;
class TShape;
namespace widgets {
class TOfficeButton;
class TOfficeLabel;
class tformshape;
} // namespace widgets

// The mode texts of the report-kind chooser's Label2.
inline constexpr QStringView PreviewModeText = u"náhledových sestav";
inline constexpr QStringView PrintModeText = u"tiskových sestav";

// The report-kind chooser: a work balloon beside the assistant through which
// every printed output is reached. Its openers (the main window's preview and
// print commands and the record window's popup) write the catalogue number
// into Kontrola and the mode into Label2, place it and show it. It outputs
// the genre symbol page itself and opens the label, index-card and list
// choosers beside itself.
class TNahledDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TNahledDialog(QWidget *parent = nullptr);

    // Opens a follow-up chooser: disables this chooser, places the follow-up
    // `distance` pixels to the left (100 to the right when that falls below
    // 5) and `below` pixels lower, hands it the mode as "N" or "T" and makes
    // its Kontrola designate this chooser's Kontrola, all anew at every
    // opening, and shows it. Nothing when the chooser is not there (yet).
    void OpenFollowUp(TFollowUpChooser *chooser, int distance, int below);

    widgets::tformshape *tformshape1;
    QLabel *Label1, *Label2;
    widgets::TOfficeLabel *OfficeLabel1, *OfficeLabel2, *OfficeLabel3, *OfficeLabel4;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;
    // The catalogue number "1" .. "4" of the label, card and list outputs.
    QLabel *Kontrola;
    TAppPath AppPath1;

public slots:
    void OfficeButton1Click();
    void FormKeyDown(int key);
    void OfficeLabel1Click();
    void OfficeLabel2Click();
    void OfficeLabel3Click();
    void OfficeLabel4Click();
};
