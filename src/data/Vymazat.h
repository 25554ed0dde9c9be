#pragma once

#include <QWidget>

class QLabel;
class TShape;
namespace widgets {
class TOfficeButton;
class tformshape;
} // namespace widgets

// The question whether to empty the standard database. "Ano" and Enter
// copy the empty templates over its files (ClearStandardDatabase) and
// close the question; "Ne" and Esc only close it. Loan cards, the
// address-book flags and the ini keys stay as they are.
class TVymazatDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TVymazatDialog(QWidget *parent = nullptr);

    // Closes the question; a failure is reported and changes nothing,
    // success is silent.
    void ClearStandardDatabase();

    widgets::tformshape *FormShape1;
    QLabel *Image1, *Label1, *Label2;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1, *OfficeButton2;

public slots:
    void OfficeButton1Click();
    void OfficeButton2Click();
    void FormKeyDown(int key);
};
