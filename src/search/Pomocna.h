#pragma once

#include <QWidget>

class QLabel;
class TShape;
namespace widgets {
class TOfficeButton;
class TOfficeLabel;
class tformshape;
} // namespace widgets

// The search preparation dialog: opened beside the search-key dialog for a
// key (Kontrola2) and a catalogue (Kontrola); it rebuilds the auxiliary film
// table, or starts the search when the table was last built from this
// catalogue (key Pomocna), the start command being struck through otherwise.
// Made once at start, only shown and hidden.
class TPomocnaDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TPomocnaDialog(QWidget *parent = nullptr);

    widgets::tformshape *tformshape1;
    QLabel *Label1;
    widgets::TOfficeLabel *OfficeLabel1, *OfficeLabel2;
    TShape *C1, *Bevel1;
    widgets::TOfficeButton *OfficeButton1;
    QLabel *Kontrola, *Kontrola2;

public slots:
    void FormShow();
    void OfficeLabel1Click();
    void OfficeLabel2Click();
    void OfficeButton1Click();
    void FormKeyDown(int key);
};
