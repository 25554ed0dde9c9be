#pragma once

#include <QWidget>

class QFrame;
class QLabel;
namespace widgets {
class TOfficeButton;
class TOfficeLabel;
class tformshape;
} // namespace widgets

// The open-database dialog: a balloon beside the assistant that lists the
// four catalogues by their display names, crosses out those that cannot be
// opened and opens the chosen one (OpenCatalogue) under a progress window.
// Made once at start; the main window's open command places and shows it.
// The names its entries show are the catalogues' display names in the
// registry while it lives.
class TOtevreniDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TOtevreniDialog(QWidget *parent = nullptr);
    ~TOtevreniDialog() override;

    // The entry of catalogue n (1 to 4), OfficeLabel1 .. OfficeLabel4; its
    // caption is the catalogue's display name.
    widgets::TOfficeLabel *Entry(int number) const;
    // The two red lines crossing out entry n.
    QList<QFrame *> Lines(int number) const;

    // Opens catalogue n: marks it open in the product ini, opens its table
    // on the first row under the progress window and makes its record
    // window. A catalogue whose window is open has that window brought to
    // the front instead. One another copy has open (its table's lock, looked
    // at now, not when the balloon was shown) is refused with a message,
    // its mark left alone. When the table cannot be opened the progress
    // window closes, the key goes back to 0 and the engine's message is
    // shown.
    void OpenCatalogue(int number);

    widgets::tformshape *formshape1;
    QLabel *Label1;
    widgets::TOfficeLabel *OfficeLabel1, *OfficeLabel2, *OfficeLabel3, *OfficeLabel4;
    QFrame *C1, *C2, *C3, *C4, *C5, *C6, *C7, *C8;
    QFrame *Bevel1;
    widgets::TOfficeButton *OfficeButton1;

public slots:
    void FormShow();
    void OfficeButton1Click();
    void OfficeLabel1Click();
    void OfficeLabel2Click();
    void OfficeLabel3Click();
    void OfficeLabel4Click();
    void FormKeyDown(int key);
};
