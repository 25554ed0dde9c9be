#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class TShape;
namespace widgets {
class TOfficeLabel;
class tformshape;
} // namespace widgets

// The welcome balloon the assistant offers at start and on a double-click:
// the help topics, the electronic manual, or straight to work. Its check
// box is the family ini's switch Uvitani. It places itself above the
// assistant when shown; the dialog rule shows SBO8 and disables the main
// window and the assistant while it is open.
class TUvitaniDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TUvitaniDialog(QWidget *parent = nullptr);

    widgets::tformshape *FormShape1;
    QLabel *Label1;
    QLabel *Label2;
    widgets::TOfficeLabel *OfficeLabel2;
    widgets::TOfficeLabel *OfficeLabel3;
    widgets::TOfficeLabel *OfficeLabel4;
    TShape *Bevel1;
    QCheckBox *CheckBox1;

public slots:
    void FormShow();
    void FormKeyDown(int key);
    void OfficeLabel2Click();
    void OfficeLabel3Click();
    void OfficeLabel4Click();

private:
    // Writes Uvitani by the check box, gives the main window and the
    // assistant back and closes.
    void Leave();
};

// The welcome with the assistant as the start chain brings them (the main
// window's first showing, the tips dialog's first closing): the assistant
// goes to its work home when the welcome would not fit above it, the
// welcome comes with its box checked, and the assistant stands above it.
void ShowWelcomeAtStart();
