#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TShape;
namespace widgets {
class TOfficeButton;
} // namespace widgets

// Entry of an optional database's name, centred on the screen. Label2
// carries the database's number "1" to "3"; Edit1 starts with the name
// NovyDialog showed for it. "Ok" and Enter create or rename the database
// (CreateOptionalDatabase), "Storno" and Esc close without writing.
class TJmenoDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TJmenoDialog(QWidget *parent = nullptr);

    // The name as it is stored: line breaks and other control characters
    // become blanks (a pasted line break would otherwise start ini lines
    // of its own), and blanks around it are dropped.
    static QString CleanName(const QString &typed);

    // Writes the name after making the table files when they are missing;
    // the notice DotazJmenoDialog when the name is empty or the default
    // name. A failure names its file, writes nothing and keeps the window.
    void CreateOptionalDatabase();

    QWidget *Panel1, *Panel2;
    QLabel *Label1, *Label2;
    QLineEdit *Edit1;
    TShape *Bevel1;
    widgets::TOfficeButton *OfficeButton1, *OfficeButton2;

public slots:
    void FormShow();
    void FormKeyDown(int key);
    void OfficeButton1Click();
    void OfficeButton2Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
