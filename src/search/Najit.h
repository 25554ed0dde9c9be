#pragma once

#include <QWidget>

class QLabel;
class TShape;
namespace widgets {
class TOfficeButton;
class TOfficeLabel;
class tformshape;
} // namespace widgets

// The search-key dialog: a balloon beside the assistant offering six keys
// for the catalogue in Kontrola. Five open the preparation dialog beside it;
// the main-actor key runs the actor search at once. Made once at start; the
// record window's and the main window's find commands place and show it.
class TNajitDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TNajitDialog(QWidget *parent = nullptr);

    widgets::tformshape *tformshape1;
    QLabel *Label1;
    widgets::TOfficeLabel *OfficeLabel1, *OfficeLabel2, *OfficeLabel3, *OfficeLabel4, *OfficeLabel5,
        *OfficeLabel6;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1;
    QLabel *Kontrola;

public slots:
    void FormShow();
    void OfficeLabel1Click();
    void OfficeLabel2Click();
    void OfficeLabel3Click();
    void OfficeLabel4Click();
    void OfficeLabel5Click();
    void OfficeLabel6Click();
    void OfficeButton1Click();
    void FormKeyDown(int key);

private:
    // Opens the preparation dialog for the key, its top that far below.
    void OpenKey(const char *code, const QString &title, int topOffset);
};
