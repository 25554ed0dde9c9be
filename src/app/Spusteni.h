#pragma once

#include <QWidget>

class QLabel;
class TShape;
namespace widgets {
class TGradProgress;
class TGradText;
} // namespace widgets

// The start-up window: on top and centred while the program builds its
// forms, its bar showing how far the building has come.
class TSpusteniDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TSpusteniDialog(QWidget *parent = nullptr);

    // Sets the bar and paints it at once: the building does not return to
    // the event loop between its steps.
    void SetBar(int position);

    QWidget *Panel1;
    QWidget *Panel2;
    widgets::TGradText *GradText1;
    widgets::TGradText *GradText2;
    QLabel *Label8;
    TShape *Shape2;
    QWidget *Panel6;
    TShape *Shape3;
    widgets::TGradProgress *Metr;
};
