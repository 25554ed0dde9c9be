#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TShape;
namespace widgets {
class TDBText;
}

// Tips of the day: browses the tips table together with the main window's
// tips toolbar (one table, one data source, so both show the same tip). Its
// check box is the switch that shows it at start. Its first closing in a run
// brings the assistant and the welcome balloon, as the main window's start
// chain would have; later closings only store the check box. Centred on the
// screen by its openers; the dialog rule disables the main window and the
// assistant while it is open.
class TTipyDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TTipyDialog(QWidget *parent = nullptr);

    QFrame *Panel1;
    QFrame *Panel2;
    QLabel *Label1;
    QLabel *Label4;
    QLabel *Label2;
    QFrame *Panel3;
    QLabel *Image1;
    QLabel *Label3;
    widgets::TDBText *DBText1;
    QLabel *Label5;
    QPushButton *Button3;
    QPushButton *Button2;
    TShape *Bevel1;
    QPushButton *Button1;
    QCheckBox *CheckBox1;

    // The browse commands, shared with the tips toolbar: past either end
    // the tips start again at the other.
    static void PriorTip();
    static void NextTip();

public slots:
    void FormShow();
    void FormClose();
    void FormKeyDown(int key);
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowNotice(bool notice);
};
