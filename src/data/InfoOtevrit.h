#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QFrame;
class QLabel;
namespace widgets {
class TAnimate;
class TGradProgress;
} // namespace widgets

// The progress window kind: a small centred window with an animation, a
// message and a gradient bar, made for one run and freed when it closes.
// Making it disables the main window; showing it shows its status-bar
// indicator, plays "Info.wav" and repaints the main window at once; closing
// it hides the indicator and enables the main window again.
//
// A run: make the window, start Animate1, set the message in Label2, show it
// (ShowNow), set Indikator's position at each step, stop Animate1 and close
// the window.
class TInfoDialog : public QWidget
{
    Q_OBJECT
public:
    // What tells the three instances apart.
    struct Kind
    {
        const char *name;      // the form's name
        const char *message;   // Label2's design caption
        QPoint bar;            // Indikator's place
        const char *animation; // the frames, copying one file or several
        int stopFrame;
        // The search's window is smaller, with a small animation beside
        // the message.
        QSize size{291, 107};
        QRect animationRect{8, 1, 272, 60};
        QRect messageRect{7, 62, 272, 15};
    };

    // Shows the window centred on the main window's screen and draws it at
    // once, so that it is seen before the run starts and keeps the event loop
    // waiting.
    void ShowNow();

    QFrame *Panel1;
    QWidget *Panel2;
    widgets::TAnimate *Animate1;
    QLabel *Label2;
    widgets::TGradProgress *Indikator;

protected:
    explicit TInfoDialog(const Kind &kind);
    void showEvent(QShowEvent *event) override;
};

// Opening a catalogue; the caller gives the message, the catalogue's name.
class TInfoOtevritDialog : public TInfoDialog
{
    Q_OBJECT
public:
    TInfoOtevritDialog();
};
