#pragma once

#include <QWidget>

namespace widgets {
class TCoolForm;
}

// The assistant: a shaped picture in the lower right corner of the screen
// that the user can drag anywhere; the balloons of the program stand beside
// it. Its show and close write whether it is shown into the family ini.
class TPomocnikDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TPomocnikDialog(QWidget *parent = nullptr);

    widgets::TCoolForm *CoolForm1;

    void FormCreate();
    void FormShow();
    void FormClose();
    void FormClick();

signals:
    // After its close handler: a second copy ends here.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
