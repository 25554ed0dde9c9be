#pragma once

#include <QWidget>

class QLabel;
class TShape;
namespace widgets {
class TOfficeLabel;
class tformshape;
} // namespace widgets

// The help balloon: either the list of the fourteen topics (Panel1 over the
// topic view) or one topic with its title, text and information. Its
// openers choose the view and place it beside the assistant; the dialog
// rule shows SBO8 and disables the main window and the assistant while it
// is open. Esc and "Opustit nápovědu" close it.
class TNapovedaDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TNapovedaDialog(QWidget *parent = nullptr);

    // The list of topics under the title "Seznam témat nápovědy".
    void ShowList();
    // The topic of that command label of the list.
    void ShowTopic(QStringView label);

    widgets::tformshape *FormShape1;
    QLabel *Label1;
    QLabel *Label2;
    TShape *Bevel2;
    QLabel *Label4;
    QLabel *Label3;
    TShape *Bevel1;
    widgets::TOfficeLabel *OfficeLabel1;
    widgets::TOfficeLabel *OfficeLabel2;
    QWidget *Panel1;

public slots:
    void FormKeyDown(int key);
    void OfficeLabel1Click();
    void OfficeLabel2Click();
    void OfficeLabel3Click();
    void OfficeLabel4Click();
    void OfficeLabel5Click();
    void OfficeLabel6Click();
    void OfficeLabel7Click();
    void OfficeLabel8Click();
    void OfficeLabel9Click();
    void OfficeLabel10Click();
    void OfficeLabel11Click();
    void OfficeLabel12Click();
    void OfficeLabel13Click();
    void OfficeLabel14Click();
    void OfficeLabel15Click();
    void OfficeLabel16Click();
};
