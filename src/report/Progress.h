#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

namespace report {

// The window behind Progress.
class ProgressWindow : public QProgressDialog
{
    Q_OBJECT
public:
    ProgressWindow(bool cancellable, QWidget *parent);

    // A new stage: a new message and range, the bar empty.
    void restart(const QString &text, int maximum);
    // Moves the bar; the text, when given, replaces the message. Only a few
    // steps a second redraw the window, but every one is announced.
    void step(int value, const QString &text);

public slots:
    void reject() override;

signals:
    void stepped(int value);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_cancellable;
    QElapsedTimer m_sinceUpdate;
};

// A small progress window for a long generation or print run. It appears only
// when the run lasts a while and keeps the user's input away from the other
// windows until the run is over. Cheap to update often.
//
// A run that can be stopped offers "Zrušit"; the button, Esc and closing the
// window all ask the run to stop, which it does at its next step. A window
// without the button cannot be closed.
class Progress
{
public:
    enum class Cancel { NotOffered, Offered };
    // A maximum of -1 or 0 shows a busy bar.
    Progress(const QString &title, const QString &text, int maximum,
             Cancel cancel = Cancel::NotOffered);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // A new stage of the same run: a new message and range, the bar empty.
    void restart(const QString &text, int maximum);
    // The text, when given, replaces the message.
    void setValue(int value, const QString &text = QString());
    // Whether the user has asked the run to stop.
    bool wasCancelled() const;

private:
    // A child of the window the run started from, which may close and take
    // it along before the run ends.
    QPointer<ProgressWindow> m_window;
    bool m_cancelled = false;
};

} // namespace report
